// The canvas event vocabulary: a component takes part in an event by
// implementing its handler interface. Every handler interface extends the
// marker IEventSystemHandler, virtually, so a component implementing
// several of them is still one handler to the executor.
#pragma once

#include "LudraUI/EventSystems/EventData.h"

namespace LudraEngine::EventSystems
{
// Carries no event of its own; it gives handlers of different events one common type.
class IEventSystemHandler
{
    KELTO_SCRIPT_INTERFACE()
protected:
    // Protected and not virtual, so a handler cannot be deleted through this interface. The
    // component's lifetime is managed elsewhere, and the handler interfaces below follow the same
    // rule.
    ~IEventSystemHandler() = default;

private:
    // Gives the marker a virtual table, so that a handler held as one can be
    // cast to its object and to the interface of an event.
    virtual void HandlerMarker() {}
};

// The pattern for the interfaces below: virtual inheritance gives a component a single marker
// base, and the Implements option tells the runtime class about the same relation. Both have to
// name the marker, since the C++ base list and the runtime's class data are separate.
class IPointerEnterHandler : public virtual IEventSystemHandler
{
    KELTO_SCRIPT_INTERFACE()
    KELTO_CLASS_OPTIONS(.Implements(::Kelto::ClassOf<IEventSystemHandler>()))
public:
    // Pure virtual, so a component that names the interface must supply the handler.
    KELTO_METHOD_DECL(virtual void, OnPointerEnter, (PointerEventData* eventData)) = 0;

protected:
    ~IPointerEnterHandler() = default;
};

// Separate from the enter interface, so a component that needs both notices has to implement both.
class IPointerExitHandler : public virtual IEventSystemHandler
{
    KELTO_SCRIPT_INTERFACE()
    KELTO_CLASS_OPTIONS(.Implements(::Kelto::ClassOf<IEventSystemHandler>()))
public:
    KELTO_METHOD_DECL(virtual void, OnPointerExit, (PointerEventData* eventData)) = 0;

protected:
    ~IPointerExitHandler() = default;
};

// Which button was pressed is in the record, so a control meant for the left button alone tests
// IsLeftButton itself.
class IPointerDownHandler : public virtual IEventSystemHandler
{
    KELTO_SCRIPT_INTERFACE()
    KELTO_CLASS_OPTIONS(.Implements(::Kelto::ClassOf<IEventSystemHandler>()))
public:
    KELTO_METHOD_DECL(virtual void, OnPointerDown, (PointerEventData* eventData)) = 0;

protected:
    ~IPointerDownHandler() = default;
};

// Takes the same record type as the press, whose pressPosition and position can be compared here.
class IPointerUpHandler : public virtual IEventSystemHandler
{
    KELTO_SCRIPT_INTERFACE()
    KELTO_CLASS_OPTIONS(.Implements(::Kelto::ClassOf<IEventSystemHandler>()))
public:
    KELTO_METHOD_DECL(virtual void, OnPointerUp, (PointerEventData* eventData)) = 0;

protected:
    ~IPointerUpHandler() = default;
};

// A handler that tells single from double clicks reads clickCount from the record; there is no
// separate interface for double clicks.
class IPointerClickHandler : public virtual IEventSystemHandler
{
    KELTO_SCRIPT_INTERFACE()
    KELTO_CLASS_OPTIONS(.Implements(::Kelto::ClassOf<IEventSystemHandler>()))
public:
    KELTO_METHOD_DECL(virtual void, OnPointerClick, (PointerEventData* eventData)) = 0;

protected:
    ~IPointerClickHandler() = default;
};

class IBeginDragHandler : public virtual IEventSystemHandler
{
    KELTO_SCRIPT_INTERFACE()
    KELTO_CLASS_OPTIONS(.Implements(::Kelto::ClassOf<IEventSystemHandler>()))
public:
    KELTO_METHOD_DECL(virtual void, OnBeginDrag, (PointerEventData* eventData)) = 0;

protected:
    ~IBeginDragHandler() = default;
};

// The record's useDragThreshold is writable, so a handler can clear it here.
class IInitializePotentialDragHandler : public virtual IEventSystemHandler
{
    KELTO_SCRIPT_INTERFACE()
    KELTO_CLASS_OPTIONS(.Implements(::Kelto::ClassOf<IEventSystemHandler>()))
public:
    KELTO_METHOD_DECL(virtual void, OnInitializePotentialDrag, (PointerEventData* eventData)) = 0;

protected:
    ~IInitializePotentialDragHandler() = default;
};

// The record offers both the position and the delta, so a handler can follow the pointer
// absolutely or by steps.
class IDragHandler : public virtual IEventSystemHandler
{
    KELTO_SCRIPT_INTERFACE()
    KELTO_CLASS_OPTIONS(.Implements(::Kelto::ClassOf<IEventSystemHandler>()))
public:
    KELTO_METHOD_DECL(virtual void, OnDrag, (PointerEventData* eventData)) = 0;

protected:
    ~IDragHandler() = default;
};

// Implementing IDragHandler does not bring this in; a component with clean-up to do at the end of
// a drag names it as well.
class IEndDragHandler : public virtual IEventSystemHandler
{
    KELTO_SCRIPT_INTERFACE()
    KELTO_CLASS_OPTIONS(.Implements(::Kelto::ClassOf<IEventSystemHandler>()))
public:
    KELTO_METHOD_DECL(virtual void, OnEndDrag, (PointerEventData* eventData)) = 0;

protected:
    ~IEndDragHandler() = default;
};

// The record's pointerDrag tells the receiver which object is being dragged.
class IDropHandler : public virtual IEventSystemHandler
{
    KELTO_SCRIPT_INTERFACE()
    KELTO_CLASS_OPTIONS(.Implements(::Kelto::ClassOf<IEventSystemHandler>()))
public:
    KELTO_METHOD_DECL(virtual void, OnDrop, (PointerEventData* eventData)) = 0;

protected:
    ~IDropHandler() = default;
};

// The amount is in scrollDelta, a two-dimensional value, and not in delta, which belongs to
// pointer movement.
class IScrollHandler : public virtual IEventSystemHandler
{
    KELTO_SCRIPT_INTERFACE()
    KELTO_CLASS_OPTIONS(.Implements(::Kelto::ClassOf<IEventSystemHandler>()))
public:
    KELTO_METHOD_DECL(virtual void, OnScroll, (PointerEventData* eventData)) = 0;

protected:
    ~IScrollHandler() = default;
};

// Takes the plain record, so no pointer position or button is available; a handler can still call
// Use to mark it.
class IUpdateSelectedHandler : public virtual IEventSystemHandler
{
    KELTO_SCRIPT_INTERFACE()
    KELTO_CLASS_OPTIONS(.Implements(::Kelto::ClassOf<IEventSystemHandler>()))
public:
    KELTO_METHOD_DECL(virtual void, OnUpdateSelected, (BaseEventData* eventData)) = 0;

protected:
    ~IUpdateSelectedHandler() = default;
};

// When the selection is changed through a record's selectedObject, that record is handed on as the
// data, so its actual type may be more specific than BaseEventData.
class ISelectHandler : public virtual IEventSystemHandler
{
    KELTO_SCRIPT_INTERFACE()
    KELTO_CLASS_OPTIONS(.Implements(::Kelto::ClassOf<IEventSystemHandler>()))
public:
    KELTO_METHOD_DECL(virtual void, OnSelect, (BaseEventData* eventData)) = 0;

protected:
    ~ISelectHandler() = default;
};

// The counterpart of ISelectHandler, kept separate so that a component can take either one alone.
class IDeselectHandler : public virtual IEventSystemHandler
{
    KELTO_SCRIPT_INTERFACE()
    KELTO_CLASS_OPTIONS(.Implements(::Kelto::ClassOf<IEventSystemHandler>()))
public:
    KELTO_METHOD_DECL(virtual void, OnDeselect, (BaseEventData* eventData)) = 0;

protected:
    ~IDeselectHandler() = default;
};

// The one interface here that takes AxisEventData: the handler reads moveDir for a direction or
// moveVector for the raw amount.
class IMoveHandler : public virtual IEventSystemHandler
{
    KELTO_SCRIPT_INTERFACE()
    KELTO_CLASS_OPTIONS(.Implements(::Kelto::ClassOf<IEventSystemHandler>()))
public:
    KELTO_METHOD_DECL(virtual void, OnMove, (AxisEventData* eventData)) = 0;

protected:
    ~IMoveHandler() = default;
};

// Carries no button or position, so code shared with OnPointerClick cannot rely on pointer data.
class ISubmitHandler : public virtual IEventSystemHandler
{
    KELTO_SCRIPT_INTERFACE()
    KELTO_CLASS_OPTIONS(.Implements(::Kelto::ClassOf<IEventSystemHandler>()))
public:
    KELTO_METHOD_DECL(virtual void, OnSubmit, (BaseEventData* eventData)) = 0;

protected:
    ~ISubmitHandler() = default;
};

// Has the same signature shape as ISubmitHandler, but a distinct type, so a component can accept
// submit without also reacting to cancel.
class ICancelHandler : public virtual IEventSystemHandler
{
    KELTO_SCRIPT_INTERFACE()
    KELTO_CLASS_OPTIONS(.Implements(::Kelto::ClassOf<IEventSystemHandler>()))
public:
    KELTO_METHOD_DECL(virtual void, OnCancel, (BaseEventData* eventData)) = 0;

protected:
    ~ICancelHandler() = default;
};
}  // namespace LudraEngine::EventSystems
