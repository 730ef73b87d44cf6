// A component that hears every canvas event and runs the callbacks that
// scene data stored for that event's type. Since it handles every type, a
// hierarchy delivery stops at it even for types it has no entry for.
#pragma once

#include "LudraEngine/Events/LudraEvent.h"
#include "LudraEngine/ISerializationCallbackReceiver.h"
#include "LudraUI/EventSystems/EventInterfaces.h"

namespace LudraEngine::EventSystems
{
enum class EventTriggerType : int32_t
{
    PointerEnter = 0,
    PointerExit = 1,
    PointerDown = 2,
    PointerUp = 3,
    PointerClick = 4,
    Drag = 5,
    Drop = 6,
    Scroll = 7,
    UpdateSelected = 8,
    Select = 9,
    Deselect = 10,
    Move = 11,
    InitializePotentialDrag = 12,
    BeginDrag = 13,
    EndDrag = 14,
    Submit = 15,
    Cancel = 16,
};
KELTO_ENUM(EventTriggerType)

class EventTrigger : public LudraEngine::KeltoBehaviour,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IInitializePotentialDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler,
                     public IScrollHandler,
                     public IUpdateSelectedHandler,
                     public ISelectHandler,
                     public IDeselectHandler,
                     public IMoveHandler,
                     public ISubmitHandler,
                     public ICancelHandler
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
    KELTO_CLASS_OPTIONS(.Attribute(MenuEntry())
                       .Implements(::Kelto::ClassOf<IPointerEnterHandler>())
                       .Implements(::Kelto::ClassOf<IPointerExitHandler>())
                       .Implements(::Kelto::ClassOf<IPointerDownHandler>())
                       .Implements(::Kelto::ClassOf<IPointerUpHandler>())
                       .Implements(::Kelto::ClassOf<IPointerClickHandler>())
                       .Implements(::Kelto::ClassOf<IBeginDragHandler>())
                       .Implements(::Kelto::ClassOf<IInitializePotentialDragHandler>())
                       .Implements(::Kelto::ClassOf<IDragHandler>())
                       .Implements(::Kelto::ClassOf<IEndDragHandler>())
                       .Implements(::Kelto::ClassOf<IDropHandler>())
                       .Implements(::Kelto::ClassOf<IScrollHandler>())
                       .Implements(::Kelto::ClassOf<IUpdateSelectedHandler>())
                       .Implements(::Kelto::ClassOf<ISelectHandler>())
                       .Implements(::Kelto::ClassOf<IDeselectHandler>())
                       .Implements(::Kelto::ClassOf<IMoveHandler>())
                       .Implements(::Kelto::ClassOf<ISubmitHandler>())
                       .Implements(::Kelto::ClassOf<ICancelHandler>()))
public:
    // The callbacks of one entry, called with the event's record.
    class TriggerEvent : public LudraEngine::Events::LudraEvent<BaseEventData*>
    {
        KELTO_SCRIPT_CLASS(LudraEngine::Events::LudraEvent<BaseEventData*>)
        KELTO_CLASS_OPTIONS(.Serializable())
    };
    class Entry : public System::Object, public LudraEngine::ISerializationCallbackReceiver
    {
        KELTO_SCRIPT_CLASS(System::Object)
        KELTO_CLASS_OPTIONS(.Serializable().Implements(::Kelto::ClassOf<LudraEngine::ISerializationCallbackReceiver>()))
    public:
        static constexpr int32_t kEventTypeCount = 17;

        KELTO_MEMBER(EventTriggerType, eventID);
        KELTO_MEMBER(TriggerEvent*, callback);
        KELTO_METHOD_DECL(void, Ctor, ())
        {
            eventID = EventTriggerType::PointerClick;
            callback = Kelto::New<TriggerEvent>();
        }
        KELTO_METHOD_DECL(void, OnBeforeSerialize, ()) override {}
        // A stored type outside the table would never match an event: it
        // becomes the default, PointerClick, with a warning.
        KELTO_METHOD_DECL(void, OnAfterDeserialize, ()) override;
    };
    using EntryList = System::Collections::Generic::List<Entry*>;

    // Null until scene data or code gives it entries.
    KELTO_MEMBER(EntryList*, delegates);

    KELTO_METHOD_DECL(virtual void, OnPointerEnter, (PointerEventData * eventData)) override { Execute(EventTriggerType::PointerEnter, eventData); }
    KELTO_METHOD_DECL(virtual void, OnPointerExit, (PointerEventData * eventData)) override { Execute(EventTriggerType::PointerExit, eventData); }
    KELTO_METHOD_DECL(virtual void, OnDrag, (PointerEventData * eventData)) override { Execute(EventTriggerType::Drag, eventData); }
    KELTO_METHOD_DECL(virtual void, OnDrop, (PointerEventData * eventData)) override { Execute(EventTriggerType::Drop, eventData); }
    KELTO_METHOD_DECL(virtual void, OnPointerDown, (PointerEventData * eventData)) override { Execute(EventTriggerType::PointerDown, eventData); }
    KELTO_METHOD_DECL(virtual void, OnPointerUp, (PointerEventData * eventData)) override { Execute(EventTriggerType::PointerUp, eventData); }
    KELTO_METHOD_DECL(virtual void, OnPointerClick, (PointerEventData * eventData)) override { Execute(EventTriggerType::PointerClick, eventData); }
    KELTO_METHOD_DECL(virtual void, OnSelect, (BaseEventData * eventData)) override { Execute(EventTriggerType::Select, eventData); }
    KELTO_METHOD_DECL(virtual void, OnDeselect, (BaseEventData * eventData)) override { Execute(EventTriggerType::Deselect, eventData); }
    KELTO_METHOD_DECL(virtual void, OnScroll, (PointerEventData * eventData)) override { Execute(EventTriggerType::Scroll, eventData); }
    KELTO_METHOD_DECL(virtual void, OnMove, (AxisEventData * eventData)) override { Execute(EventTriggerType::Move, eventData); }
    KELTO_METHOD_DECL(virtual void, OnUpdateSelected, (BaseEventData * eventData)) override { Execute(EventTriggerType::UpdateSelected, eventData); }
    KELTO_METHOD_DECL(virtual void, OnInitializePotentialDrag, (PointerEventData * eventData)) override { Execute(EventTriggerType::InitializePotentialDrag, eventData); }
    KELTO_METHOD_DECL(virtual void, OnBeginDrag, (PointerEventData * eventData)) override { Execute(EventTriggerType::BeginDrag, eventData); }
    KELTO_METHOD_DECL(virtual void, OnEndDrag, (PointerEventData * eventData)) override { Execute(EventTriggerType::EndDrag, eventData); }
    KELTO_METHOD_DECL(virtual void, OnSubmit, (BaseEventData * eventData)) override { Execute(EventTriggerType::Submit, eventData); }
    KELTO_METHOD_DECL(virtual void, OnCancel, (BaseEventData * eventData)) override { Execute(EventTriggerType::Cancel, eventData); }

private:
    // Runs every entry of the type, in list order, by index up to the
    // count read first, ending early when a callback has shortened the list.
    KELTO_METHOD_DECL(void, Execute, (EventTriggerType id, BaseEventData* eventData));
    static System::Object* MenuEntry();
};
}  // namespace LudraEngine::EventSystems
