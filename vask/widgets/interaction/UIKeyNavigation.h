// Keyboard and controller focus between controls: arrows, a controller's
// directional input and Tab move the highlight to a neighbour named
// explicitly or found by a weighted search among the enabled navigation
// components. UIButtonKeys is the older form that old prefabs upgrade from;
// UIKeyBinding ties a key (and a modifier) to a control's press, click or
// selection; UIShowControlScheme shows an object only in one control scheme.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "LudraEngine/KeyCode.h"
#include "LudraEngine/Vector3.h"
#include "vask/widgets/core/BetterList.h"
#include "vask/widgets/core/WidgetSupport.h"

namespace LudraEngine
{
class GameObject;
}

namespace vask::widgets
{
class UIKeyNavigation : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using GameObject = LudraEngine::GameObject;
    using KeyCode = LudraEngine::KeyCode;
    using Vector3 = LudraEngine::Vector3;

    // Which directions the search may fill; Explicit components are also
    // never found by other components' searches.
    enum class Constraint : int32_t
    {
        None = 0,
        Vertical = 1,
        Horizontal = 2,
        Explicit = 3,
    };

    // The enabled navigation components, in the order they were enabled.
    KELTO_STATIC_MEMBER(BetterList<UIKeyNavigation*>*, list);

    KELTO_MEMBER(Constraint, constraint);
    KELTO_MEMBER(GameObject*, onUp);
    KELTO_MEMBER(GameObject*, onDown);
    KELTO_MEMBER(GameObject*, onLeft);
    KELTO_MEMBER(GameObject*, onRight);
    // Hovered when this object is clicked.
    KELTO_MEMBER(GameObject*, onClick);
    // Selected by the Tab key.
    KELTO_MEMBER(GameObject*, onTab);
    KELTO_MEMBER(bool, startsSelected);

protected:
    KELTO_MEMBER(bool, mStarted, WEXO_STATE);

public:
    // The hovered object's navigation, null when nothing is hovered.
    KELTO_STATIC_PROPERTY_GET_DECL(UIKeyNavigation*, current, ;)
    // Enabled on an active object whose collider is enabled.
    KELTO_PROPERTY_GET_DECL(bool, isColliderEnabled, ;)
    // The object exists, is active and has an enabled collider.
    KELTO_METHOD_DECL(static bool, IsActive, (GameObject * go));
    // Screen position through the input camera of its layer (z 0), else the
    // world position; a widget counts by the middle of its corners.
    KELTO_METHOD_DECL(static Vector3, GetCenter, (GameObject * go));

    KELTO_METHOD_DECL(virtual void, OnEnable, ());
    KELTO_METHOD_DECL(virtual void, OnDisable, ());
    KELTO_METHOD_DECL(virtual void, OnNavigate, (KeyCode key));
    // Only Tab: the explicit target, else the first neighbour found (with
    // shift left, up, down, right; without right, down, up, left) is selected.
    KELTO_METHOD_DECL(virtual void, OnKey, (KeyCode key));
    KELTO_METHOD_DECL(virtual void, OnClick, ());
    KELTO_METHOD_DECL(void, Start, ());

    KELTO_METHOD_DECL(GameObject*, GetLeft, ());
    KELTO_METHOD_DECL(GameObject*, GetRight, ());
    KELTO_METHOD_DECL(GameObject*, GetUp, ());
    KELTO_METHOD_DECL(GameObject*, GetDown, ());
    // The nearest enabled candidate within 45 degrees of the direction, by
    // the squared length of its offset weighted per local axis; on equal
    // lengths the one enabled later.
    KELTO_METHOD_DECL(GameObject*, Get, (Vector3 myDir, float x, float y));

private:
    static BetterList<UIKeyNavigation*>* Enabled();
};
KELTO_ENUM(UIKeyNavigation::Constraint)

class UIButtonKeys : public UIKeyNavigation
{
    KELTO_SCRIPT_CLASS(UIKeyNavigation)
public:
    // The older neighbour fields, moved into the new ones once.
    KELTO_MEMBER(UIButtonKeys*, selectOnClick);
    KELTO_MEMBER(UIButtonKeys*, selectOnUp);
    KELTO_MEMBER(UIButtonKeys*, selectOnDown);
    KELTO_MEMBER(UIButtonKeys*, selectOnLeft);
    KELTO_MEMBER(UIButtonKeys*, selectOnRight);

    KELTO_METHOD_DECL(void, OnEnable, ()) override;
    KELTO_METHOD_DECL(void, Upgrade, ());
};

class UIKeyBinding : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using KeyCode = LudraEngine::KeyCode;

    enum class Action : int32_t
    {
        PressAndClick = 0,
        Select = 1,
        All = 2,
    };
    enum class Modifier : int32_t
    {
        Any = 0,
        Shift = 1,
        Control = 2,
        Alt = 3,
        None = 4,
    };

    // The enabled bindings.
    KELTO_STATIC_MEMBER(BetterList<UIKeyBinding*>*, mList);

    // None disables the binding.
    KELTO_MEMBER(KeyCode, keyCode);
    KELTO_MEMBER(Modifier, modifier);
    KELTO_MEMBER(Action, action);

protected:
    // The next release is swallowed (the key submitted a text).
    KELTO_MEMBER(bool, mIgnoreUp, WEXO_STATE);
    KELTO_MEMBER(bool, mIsInput, WEXO_STATE);
    // The key went down while this binding watched it.
    KELTO_MEMBER(bool, mPress, WEXO_STATE);

public:
    KELTO_METHOD_DECL(static bool, IsBound, (KeyCode key));

    KELTO_METHOD_DECL(virtual void, OnEnable, ());
    KELTO_METHOD_DECL(virtual void, OnDisable, ());
    KELTO_METHOD_DECL(virtual void, Start, ());
    KELTO_METHOD_DECL(virtual void, OnSubmit, ());
    KELTO_METHOD_DECL(virtual bool, IsModifierActive, ());
    KELTO_METHOD_DECL(virtual void, Update, ());
    // The same press and click events a touch sends.
    KELTO_METHOD_DECL(virtual void, OnBindingPress, (bool pressed));
    KELTO_METHOD_DECL(virtual void, OnBindingClick, ());

private:
    static BetterList<UIKeyBinding*>* Enabled();
    static bool Held(KeyCode key);
};
KELTO_ENUM(UIKeyBinding::Action)
KELTO_ENUM(UIKeyBinding::Modifier)

class UIShowControlScheme : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_MEMBER(LudraEngine::GameObject*, target);
    KELTO_MEMBER(bool, mouse);
    KELTO_MEMBER(bool, touch);
    KELTO_MEMBER(bool, controller);

    KELTO_METHOD_DECL(void, Ctor, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(void, OnScheme, ());
};
}  // namespace vask::widgets
