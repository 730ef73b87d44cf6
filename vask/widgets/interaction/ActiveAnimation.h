// The player that the animation triggers and toggles put on an animated
// object: it plays a legacy animation or an animator forwards or backwards,
// steps it by hand with the unscaled frame time (so interface animations run
// while the game's time scale is 0), reports the end once per play and may
// deactivate the object afterwards.
#pragma once

#include "LudraEngine/Component.h"
#include "vask/widgets/core/WidgetSupport.h"
#include "vask/widgets/input/EventDelegate.h"
#include "vask/widgets/tween/UITweener.h"

namespace LudraEngine
{
class Animation;
class Animator;
class GameObject;
}  // namespace LudraEngine

namespace vask::widgets
{
namespace AnimationOrTween
{
// The input event that plays a trigger; Activate ones follow a toggle on the
// same object.
enum class Trigger : int32_t
{
    OnClick = 0,
    OnHover = 1,
    OnPress = 2,
    OnHoverTrue = 3,
    OnHoverFalse = 4,
    OnPressTrue = 5,
    OnPressFalse = 6,
    OnActivate = 7,
    OnActivateTrue = 8,
    OnActivateFalse = 9,
    OnDoubleClick = 10,
    OnSelect = 11,
    OnSelectTrue = 12,
    OnSelectFalse = 13,
};
enum class EnableCondition : int32_t
{
    DoNothing = 0,
    EnableThenPlay = 1,
    IgnoreDisabledState = 2,
};
// Its values match the directions they deactivate after.
enum class DisableCondition : int32_t
{
    DisableAfterReverse = -1,
    DoNotDisable = 0,
    DisableAfterForward = 1,
};
KELTO_ENUM(Trigger)
KELTO_ENUM(EnableCondition)
KELTO_ENUM(DisableCondition)
}  // namespace AnimationOrTween

class ActiveAnimation : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using Direction = AnimationOrTween::Direction;
    using EnableCondition = AnimationOrTween::EnableCondition;
    using DisableCondition = AnimationOrTween::DisableCondition;

    // The player whose finish callbacks are running.
    KELTO_STATIC_MEMBER(ActiveAnimation*, current);
    KELTO_MEMBER(EventDelegate::List*, onFinished);
    KELTO_MEMBER(LudraEngine::GameObject*, eventReceiver);
    KELTO_MEMBER(System::String*, callWhenFinished);

private:
    KELTO_MEMBER(LudraEngine::Animation*, mAnim, WEXO_STATE);
    KELTO_MEMBER(Direction, mLastDirection, WEXO_STATE);
    KELTO_MEMBER(Direction, mDisableDirection, WEXO_STATE);
    KELTO_MEMBER(bool, mNotify, WEXO_STATE);
    KELTO_MEMBER(LudraEngine::Animator*, mAnimator, WEXO_STATE);
    KELTO_MEMBER(System::String*, mClip, WEXO_STATE);

public:
    KELTO_METHOD_DECL(void, Ctor, ());
    KELTO_PROPERTY_GET_DECL(float, playbackTime, ;)
    KELTO_PROPERTY_GET_DECL(bool, isPlaying, ;)
    KELTO_METHOD_DECL(void, Finish, ());
    KELTO_METHOD_DECL(void, Reset, ());
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_OVERLOAD_DECL(void, Play, (System::String * clipName, Direction playDirection));

    // Plays the animation through its object's player (added when missing);
    // null when the object is inactive and may not be activated. Earlier
    // plays' finish callbacks are dropped.
    KELTO_STATIC_OVERLOAD_DECL(ActiveAnimation*, Play,
                               (LudraEngine::Animation * anim, System::String* clipName, Direction playDirection,
                                EnableCondition enableBeforePlay, DisableCondition disableCondition));
    KELTO_STATIC_OVERLOAD_DECL(ActiveAnimation*, Play,
                               (LudraEngine::Animation * anim, System::String* clipName, Direction playDirection))
    {
        return Play(anim, clipName, playDirection, EnableCondition::DoNothing, DisableCondition::DoNotDisable);
    }
    KELTO_STATIC_OVERLOAD_DECL(ActiveAnimation*, Play, (LudraEngine::Animation * anim, Direction playDirection))
    {
        return Play(anim, nullptr, playDirection, EnableCondition::DoNothing, DisableCondition::DoNotDisable);
    }
    // The animator form also plays on an inactive object when told to
    // ignore its state.
    KELTO_STATIC_OVERLOAD_DECL(ActiveAnimation*, Play,
                               (LudraEngine::Animator * anim, System::String* clipName, Direction playDirection,
                                EnableCondition enableBeforePlay, DisableCondition disableCondition));

private:
    // Activates the object and refreshes its panels at once, so that no
    // frame draws stale geometry; false when it may not.
    static bool MakeActive(LudraEngine::GameObject* go, EnableCondition enableBeforePlay);
    static ActiveAnimation* PlayerOn(LudraEngine::GameObject* go, DisableCondition disableCondition);
    void ReportEnd();
};
}  // namespace vask::widgets
