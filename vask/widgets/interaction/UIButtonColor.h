// The four-state colour machine of buttons: a target object (a widget, a
// renderer's material or a light) is tinted on hover, press, drag and
// disable, each change a colour tween of `duration` seconds.
#pragma once

#include "LudraEngine/Color.h"
#include "LudraEngine/GameObject.h"
#include "vask/widgets/core/WidgetSupport.h"
#include "vask/widgets/interaction/UIWidgetContainer.h"

namespace vask::widgets
{
class UIWidget;

class UIButtonColor : public UIWidgetContainer
{
    KELTO_SCRIPT_CLASS(UIWidgetContainer)
public:
    enum class State : int32_t
    {
        Normal = 0,
        Hover = 1,
        Pressed = 2,
        Disabled = 3,
    };

    KELTO_MEMBER(LudraEngine::GameObject*, tweenTarget);
    KELTO_MEMBER(LudraEngine::Color, hover);
    KELTO_MEMBER(LudraEngine::Color, pressed);
    KELTO_MEMBER(LudraEngine::Color, disabledColor);
    KELTO_MEMBER(float, duration);

    KELTO_METHOD_DECL(void, Ctor, ());

    KELTO_PROPERTY_DECL(State, state, { return mState; }, { SetState(value, false); })
    KELTO_PROPERTY_DECL(LudraEngine::Color, defaultColor, ;, ;)
    // The behaviour's own enabled flag; buttons add their collider rule.
    KELTO_METHOD_DECL(virtual bool, get_isEnabled, ()) { return get_enabled(); }
    KELTO_METHOD_DECL(virtual void, set_isEnabled, (bool value)) { set_enabled(value); }

    KELTO_METHOD_DECL(void, ResetDefaultColor, ()) { set_defaultColor(mStartingColor); }
    KELTO_METHOD_DECL(void, CacheDefaultColor, ())
    {
        if (!mInitDone)
            OnInit();
    }
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(virtual void, OnInit, ());
    KELTO_METHOD_DECL(virtual void, OnEnable, ());
    KELTO_METHOD_DECL(virtual void, OnDisable, ());
    KELTO_METHOD_DECL(virtual void, OnHover, (bool isOver));
    KELTO_METHOD_DECL(virtual void, OnPress, (bool isPressed));
    KELTO_METHOD_DECL(virtual void, OnDragOver, ());
    KELTO_METHOD_DECL(virtual void, OnDragOut, ());
    // Stores a changed state and repaints; an unchanged one does nothing.
    KELTO_METHOD_DECL(virtual void, SetState, (State state, bool instant));
    KELTO_METHOD_DECL(void, UpdateColor, (bool instant));

protected:
    KELTO_MEMBER(LudraEngine::Color, mStartingColor, WEXO_STATE);
    KELTO_MEMBER(LudraEngine::Color, mDefaultColor, WEXO_STATE);
    KELTO_MEMBER(bool, mInitDone, WEXO_STATE);
    KELTO_MEMBER(UIWidget*, mWidget, WEXO_STATE);
    KELTO_MEMBER(State, mState, WEXO_STATE);

    // The event methods' common gate: enabled, initialised, with a target.
    bool Reacts();
};
KELTO_ENUM(UIButtonColor::State)
}  // namespace vask::widgets
