// The on/off control: a check box alone, a radio button or tab in a group of
// the same non-zero number, where switching one on switches the others off.
// A change fades an active-state widget, plays a check animation and runs the
// change callbacks with `current` naming the toggle. Two companions switch
// behaviours or objects to follow a toggle on their object.
#pragma once

#include "LudraEngine/Component.h"
#include "Runtime/Kelto/System/Delegate.h"
#include "vask/widgets/core/BetterList.h"
#include "vask/widgets/core/WidgetSupport.h"
#include "vask/widgets/input/EventDelegate.h"
#include "vask/widgets/interaction/UIWidgetContainer.h"

namespace LudraEngine
{
class Animation;
class Animator;
class GameObject;
}  // namespace LudraEngine

namespace vask::widgets
{
class UISprite;
class UIWidget;

class UIToggle : public UIWidgetContainer
{
    KELTO_SCRIPT_CLASS(UIWidgetContainer)
public:
    // A veto on a proposed value.
    using Validate = Kelto::Delegate<bool(bool)>;

    // The enabled toggles, in the order they were enabled.
    KELTO_STATIC_MEMBER(BetterList<UIToggle*>*, list);
    // The toggle whose change callbacks are running.
    KELTO_STATIC_MEMBER(UIToggle*, current);
    static BetterList<UIToggle*>* Enabled();

    KELTO_MEMBER(int32_t, group);
    KELTO_MEMBER(UIWidget*, activeSprite);
    KELTO_MEMBER(LudraEngine::Animation*, activeAnimation);
    KELTO_MEMBER(LudraEngine::Animator*, animator);
    KELTO_MEMBER(bool, startsActive);
    KELTO_MEMBER(bool, instantTween);
    KELTO_MEMBER(bool, optionCanBeNone);
    KELTO_MEMBER(EventDelegate::List*, onChange);
    KELTO_MEMBER(Validate*, validator, WEXO_PUBLIC_STATE);

private:
    // Older names and the older single callback target, converted at start.
    KELTO_MEMBER(UISprite*, checkSprite, WEXO_STORED);
    KELTO_MEMBER(LudraEngine::Animation*, checkAnimation, WEXO_STORED);
    KELTO_MEMBER(LudraEngine::GameObject*, eventReceiver, WEXO_STORED);
    KELTO_MEMBER(System::String*, functionName, WEXO_STORED);
    KELTO_MEMBER(bool, startsChecked, WEXO_STORED);
    KELTO_MEMBER(bool, mIsActive, WEXO_STATE);
    KELTO_MEMBER(bool, mStarted, WEXO_STATE);

public:
    KELTO_METHOD_DECL(void, Ctor, ());
    // Before start the value is startsActive. Switching a grouped toggle off
    // through it is ignored unless the group may have none on.
    KELTO_PROPERTY_DECL(bool, value, ;, ;)
    KELTO_PROPERTY_DECL(bool, isChecked, { return get_value(); }, { set_value(value); })
    KELTO_PROPERTY_GET_DECL(bool, isColliderEnabled, ;)
    KELTO_METHOD_DECL(static UIToggle*, GetActiveToggle, (int32_t group));
    KELTO_METHOD_DECL(void, OnEnable, ()) { Enabled()->Add(this); }
    KELTO_METHOD_DECL(void, OnDisable, ()) { Enabled()->Remove(this); }
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnClick, ());
    KELTO_METHOD_DECL(void, Set, (bool state));
};

// Enables behaviours (or activates objects) while the toggle on its object
// is on, and the others while it is off.
class UIToggledComponents : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using Behaviours = System::Collections::Generic::List<LudraEngine::KeltoBehaviour*>;
    KELTO_MEMBER(Behaviours*, activate);
    KELTO_MEMBER(Behaviours*, deactivate);

private:
    KELTO_MEMBER(LudraEngine::KeltoBehaviour*, target, WEXO_STORED);
    KELTO_MEMBER(bool, inverse, WEXO_STORED);

public:
    KELTO_METHOD_DECL(void, Ctor, ());
    KELTO_METHOD_DECL(void, Awake, ());
    KELTO_METHOD_DECL(void, Toggle, ());
};

class UIToggledObjects : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using Objects = System::Collections::Generic::List<LudraEngine::GameObject*>;
    KELTO_MEMBER(Objects*, activate);
    KELTO_MEMBER(Objects*, deactivate);

private:
    KELTO_MEMBER(LudraEngine::GameObject*, target, WEXO_STORED);
    KELTO_MEMBER(bool, inverse, WEXO_STORED);

public:
    KELTO_METHOD_DECL(void, Ctor, ());
    KELTO_METHOD_DECL(void, Awake, ());
    KELTO_METHOD_DECL(void, Toggle, ());
    // Null objects are skipped.
    KELTO_METHOD_DECL(static void, Set, (LudraEngine::GameObject * go, bool state));
};
}  // namespace vask::widgets
