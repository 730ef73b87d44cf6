// Lets code react to one object's input events without a component of its
// own: the listener on the object takes the input camera's messages and
// forwards each to a callback list that code assigns (UIEventListener::Get
// (button)->onClick). Only the drag start, drag and drag end reach their
// callbacks while the object's collider is off, so that a drag begun can be
// followed to its end.
#pragma once

#include "LudraEngine/Component.h"
#include "LudraEngine/KeyCode.h"
#include "LudraEngine/Vector2.h"
#include "Runtime/Kelto/System/Delegate.h"
#include "vask/widgets/core/WidgetSupport.h"

namespace LudraEngine
{
class GameObject;
}

namespace vask::widgets
{
class UIEventListener : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using GameObject = LudraEngine::GameObject;
    using VoidDelegate = Kelto::Delegate<void(GameObject*)>;
    using BoolDelegate = Kelto::Delegate<void(GameObject*, bool)>;
    using FloatDelegate = Kelto::Delegate<void(GameObject*, float)>;
    using VectorDelegate = Kelto::Delegate<void(GameObject*, LudraEngine::Vector2)>;
    using ObjectDelegate = Kelto::Delegate<void(GameObject*, GameObject*)>;
    using KeyCodeDelegate = Kelto::Delegate<void(GameObject*, LudraEngine::KeyCode)>;

    // Free for the code that attaches the listener.
    KELTO_MEMBER(System::Object*, parameter, WEXO_PUBLIC_STATE);
    KELTO_MEMBER(VoidDelegate*, onSubmit, WEXO_PUBLIC_STATE);
    KELTO_MEMBER(VoidDelegate*, onClick, WEXO_PUBLIC_STATE);
    KELTO_MEMBER(VoidDelegate*, onDoubleClick, WEXO_PUBLIC_STATE);
    KELTO_MEMBER(BoolDelegate*, onHover, WEXO_PUBLIC_STATE);
    KELTO_MEMBER(BoolDelegate*, onPress, WEXO_PUBLIC_STATE);
    KELTO_MEMBER(BoolDelegate*, onSelect, WEXO_PUBLIC_STATE);
    KELTO_MEMBER(FloatDelegate*, onScroll, WEXO_PUBLIC_STATE);
    KELTO_MEMBER(VoidDelegate*, onDragStart, WEXO_PUBLIC_STATE);
    KELTO_MEMBER(VectorDelegate*, onDrag, WEXO_PUBLIC_STATE);
    KELTO_MEMBER(VoidDelegate*, onDragOver, WEXO_PUBLIC_STATE);
    KELTO_MEMBER(VoidDelegate*, onDragOut, WEXO_PUBLIC_STATE);
    KELTO_MEMBER(VoidDelegate*, onDragEnd, WEXO_PUBLIC_STATE);
    KELTO_MEMBER(ObjectDelegate*, onDrop, WEXO_PUBLIC_STATE);
    KELTO_MEMBER(KeyCodeDelegate*, onKey, WEXO_PUBLIC_STATE);
    KELTO_MEMBER(BoolDelegate*, onTooltip, WEXO_PUBLIC_STATE);

    // go's listener, added when it has none.
    KELTO_METHOD_DECL(static UIEventListener*, Get, (GameObject * go));
    // The object's 3D collider is on.
    KELTO_PROPERTY_GET_DECL(bool, isColliderEnabled, ;)

    // The input camera's messages.
    KELTO_METHOD_DECL(void, OnSubmit, ());
    KELTO_METHOD_DECL(void, OnClick, ());
    KELTO_METHOD_DECL(void, OnDoubleClick, ());
    KELTO_METHOD_DECL(void, OnHover, (bool isOver));
    KELTO_METHOD_DECL(void, OnPress, (bool isPressed));
    KELTO_METHOD_DECL(void, OnSelect, (bool selected));
    KELTO_METHOD_DECL(void, OnScroll, (float delta));
    KELTO_METHOD_DECL(void, OnDragStart, ());
    KELTO_METHOD_DECL(void, OnDrag, (LudraEngine::Vector2 delta));
    KELTO_METHOD_DECL(void, OnDragOver, ());
    KELTO_METHOD_DECL(void, OnDragOut, ());
    KELTO_METHOD_DECL(void, OnDragEnd, ());
    KELTO_METHOD_DECL(void, OnDrop, (GameObject * go));
    KELTO_METHOD_DECL(void, OnKey, (LudraEngine::KeyCode key));
    KELTO_METHOD_DECL(void, OnTooltip, (bool show));
};
}  // namespace vask::widgets
