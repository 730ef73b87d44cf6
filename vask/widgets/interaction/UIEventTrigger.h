// Two adapters for wiring the input camera's events without code: a trigger
// that runs one callback list per event kind, and a forwarder that passes
// chosen events on to another object as if the camera had sent them there.
#pragma once

#include "LudraEngine/Component.h"
#include "LudraEngine/Vector2.h"
#include "vask/widgets/core/WidgetSupport.h"
#include "vask/widgets/input/EventDelegate.h"

namespace LudraEngine
{
class GameObject;
}

namespace vask::widgets
{
class UIEventTrigger : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using GameObject = LudraEngine::GameObject;

    // The trigger whose callbacks run: events that they provoke on any
    // trigger are dropped.
    KELTO_STATIC_MEMBER(UIEventTrigger*, current);

    KELTO_MEMBER(EventDelegate::List*, onHoverOver);
    KELTO_MEMBER(EventDelegate::List*, onHoverOut);
    KELTO_MEMBER(EventDelegate::List*, onPress);
    KELTO_MEMBER(EventDelegate::List*, onRelease);
    KELTO_MEMBER(EventDelegate::List*, onSelect);
    KELTO_MEMBER(EventDelegate::List*, onDeselect);
    KELTO_MEMBER(EventDelegate::List*, onClick);
    KELTO_MEMBER(EventDelegate::List*, onDoubleClick);
    KELTO_MEMBER(EventDelegate::List*, onDragStart);
    KELTO_MEMBER(EventDelegate::List*, onDragEnd);
    KELTO_MEMBER(EventDelegate::List*, onDragOver);
    KELTO_MEMBER(EventDelegate::List*, onDragOut);
    KELTO_MEMBER(EventDelegate::List*, onDrag);

    KELTO_METHOD_DECL(void, Ctor, ());
    // The object's 3D collider is enabled, or without one its 2D collider.
    KELTO_PROPERTY_GET_DECL(bool, isColliderEnabled, ;)

    // The drag start, drag and drag end run with the collider disabled too.
    KELTO_METHOD_DECL(void, OnHover, (bool isOver)) { Run(isOver ? onHoverOver : onHoverOut, true); }
    KELTO_METHOD_DECL(void, OnPress, (bool pressed)) { Run(pressed ? onPress : onRelease, true); }
    KELTO_METHOD_DECL(void, OnSelect, (bool selected)) { Run(selected ? onSelect : onDeselect, true); }
    KELTO_METHOD_DECL(void, OnClick, ()) { Run(onClick, true); }
    KELTO_METHOD_DECL(void, OnDoubleClick, ()) { Run(onDoubleClick, true); }
    KELTO_METHOD_DECL(void, OnDragStart, ()) { Run(onDragStart, false); }
    KELTO_METHOD_DECL(void, OnDragEnd, ()) { Run(onDragEnd, false); }
    KELTO_METHOD_DECL(void, OnDragOver, (GameObject * go)) { (void)go, Run(onDragOver, true); }
    KELTO_METHOD_DECL(void, OnDragOut, (GameObject * go)) { (void)go, Run(onDragOut, true); }
    KELTO_METHOD_DECL(void, OnDrag, (LudraEngine::Vector2 delta)) { (void)delta, Run(onDrag, false); }

private:
    void Run(EventDelegate::List* list, bool needsCollider);
};

class UIForwardEvents : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using GameObject = LudraEngine::GameObject;

    KELTO_MEMBER(GameObject*, target);
    KELTO_MEMBER(bool, onHover);
    KELTO_MEMBER(bool, onPress);
    KELTO_MEMBER(bool, onClick);
    KELTO_MEMBER(bool, onDoubleClick);
    KELTO_MEMBER(bool, onSelect);
    KELTO_MEMBER(bool, onDrag);
    KELTO_MEMBER(bool, onDrop);
    KELTO_MEMBER(bool, onSubmit);
    KELTO_MEMBER(bool, onScroll);

    KELTO_METHOD_DECL(void, OnHover, (bool isOver));
    KELTO_METHOD_DECL(void, OnPress, (bool pressed));
    KELTO_METHOD_DECL(void, OnClick, ());
    KELTO_METHOD_DECL(void, OnDoubleClick, ());
    KELTO_METHOD_DECL(void, OnSelect, (bool selected));
    KELTO_METHOD_DECL(void, OnDrag, (LudraEngine::Vector2 delta));
    KELTO_METHOD_DECL(void, OnDrop, (GameObject * go));
    KELTO_METHOD_DECL(void, OnSubmit, ());
    KELTO_METHOD_DECL(void, OnScroll, (float delta));

private:
    // Under the event's own name, no receiver required.
    void Forward(bool flag, System::String* message, System::Object* argument);
};
}  // namespace vask::widgets
