// Designer triggers that start motion on an input event: the toolkit's
// tweens of a target object (one group of them), or a legacy animation or an
// animator through the animation player; each reports when all it played
// has finished, and may deactivate the target after a chosen direction.
#pragma once

#include "LudraEngine/Component.h"
#include "vask/widgets/core/WidgetSupport.h"
#include "vask/widgets/input/EventDelegate.h"
#include "vask/widgets/interaction/ActiveAnimation.h"

namespace vask::widgets
{
class UITweener;
template <class T>
struct TriggerEvents;

class UIPlayTween : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using Trigger = AnimationOrTween::Trigger;
    using Direction = AnimationOrTween::Direction;
    using EnableCondition = AnimationOrTween::EnableCondition;
    using DisableCondition = AnimationOrTween::DisableCondition;

    // The trigger whose finish callbacks are running.
    KELTO_STATIC_MEMBER(UIPlayTween*, current);
    KELTO_MEMBER(LudraEngine::GameObject*, tweenTarget);
    KELTO_MEMBER(int32_t, tweenGroup);
    KELTO_MEMBER(Trigger, trigger);
    KELTO_MEMBER(Direction, playDirection);
    KELTO_MEMBER(bool, resetOnPlay);
    KELTO_MEMBER(bool, resetIfDisabled);
    KELTO_MEMBER(EnableCondition, ifDisabledOnPlay);
    KELTO_MEMBER(DisableCondition, disableWhenFinished);
    KELTO_MEMBER(bool, includeChildren);
    KELTO_MEMBER(EventDelegate::List*, onFinished);

private:
    template <class T>
    friend struct TriggerEvents;
    KELTO_MEMBER(LudraEngine::GameObject*, eventReceiver, WEXO_STORED);
    KELTO_MEMBER(System::String*, callWhenFinished, WEXO_STORED);
    KELTO_MEMBER(Kelto::Array<UITweener*>*, mTweens, WEXO_STATE);
    KELTO_MEMBER(bool, mStarted, WEXO_STATE);
    // Tweens of the last play that have not finished.
    KELTO_MEMBER(int32_t, mActive, WEXO_STATE);
    // Played by a two-way trigger, so that a drag out may undo it.
    KELTO_MEMBER(bool, mActivated, WEXO_STATE);

public:
    KELTO_METHOD_DECL(void, Ctor, ());
    KELTO_METHOD_DECL(void, Awake, ());
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(void, OnDragOver, ());
    KELTO_METHOD_DECL(void, OnHover, (bool isOver));
    KELTO_METHOD_DECL(void, OnDragOut, ());
    KELTO_METHOD_DECL(void, OnPress, (bool isPressed));
    KELTO_METHOD_DECL(void, OnClick, ());
    KELTO_METHOD_DECL(void, OnDoubleClick, ());
    KELTO_METHOD_DECL(void, OnSelect, (bool isSelected));
    KELTO_METHOD_DECL(void, OnToggle, ());
    // Deactivates the target once every tween of the group has stopped in
    // the direction that disables it.
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, Play, (bool forward));
    KELTO_METHOD_DECL(void, OnFinished, ());
};

class UIPlayAnimation : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using Trigger = AnimationOrTween::Trigger;
    using Direction = AnimationOrTween::Direction;
    using EnableCondition = AnimationOrTween::EnableCondition;
    using DisableCondition = AnimationOrTween::DisableCondition;

    KELTO_STATIC_MEMBER(UIPlayAnimation*, current);
    KELTO_MEMBER(LudraEngine::Animation*, target);
    KELTO_MEMBER(LudraEngine::Animator*, animator);
    // A clip or animator state; empty plays all clips.
    KELTO_MEMBER(System::String*, clipName);
    KELTO_MEMBER(Trigger, trigger);
    KELTO_MEMBER(Direction, playDirection);
    KELTO_MEMBER(bool, resetOnPlay);
    KELTO_MEMBER(bool, clearSelection);
    KELTO_MEMBER(EnableCondition, ifDisabledOnPlay);
    KELTO_MEMBER(DisableCondition, disableWhenFinished);
    KELTO_MEMBER(EventDelegate::List*, onFinished);

private:
    template <class T>
    friend struct TriggerEvents;
    KELTO_MEMBER(LudraEngine::GameObject*, eventReceiver, WEXO_STORED);
    KELTO_MEMBER(System::String*, callWhenFinished, WEXO_STORED);
    KELTO_MEMBER(bool, mStarted, WEXO_STATE);
    KELTO_MEMBER(bool, mActivated, WEXO_STATE);
    KELTO_MEMBER(bool, dragHighlight, WEXO_STATE);

public:
    KELTO_METHOD_DECL(void, Ctor, ());
    // Hover and press triggers play forwards on the way in, back on the way out.
    KELTO_PROPERTY_GET_DECL(bool, dualState, {
        return trigger == Trigger::OnPress || trigger == Trigger::OnHover;
    })
    KELTO_METHOD_DECL(void, Awake, ());
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(void, OnHover, (bool isOver));
    KELTO_METHOD_DECL(void, OnPress, (bool isPressed));
    KELTO_METHOD_DECL(void, OnClick, ());
    KELTO_METHOD_DECL(void, OnDoubleClick, ());
    KELTO_METHOD_DECL(void, OnSelect, (bool isSelected));
    KELTO_METHOD_DECL(void, OnToggle, ());
    KELTO_METHOD_DECL(void, OnDragOver, ());
    KELTO_METHOD_DECL(void, OnDragOut, ());
    KELTO_METHOD_DECL(void, OnDrop, (LudraEngine::GameObject * go));
    KELTO_OVERLOAD_DECL(void, Play, (bool forward)) { Play(forward, true); }
    KELTO_OVERLOAD_DECL(void, Play, (bool forward, bool onlyIfDifferent));
    KELTO_METHOD_DECL(void, PlayForward, ()) { Play(true); }
    KELTO_METHOD_DECL(void, PlayReverse, ()) { Play(false); }
    KELTO_METHOD_DECL(void, OnFinished, ());

private:
    // Right and middle mouse buttons play nothing but under a controller.
    static bool OtherButton();
};
}  // namespace vask::widgets
