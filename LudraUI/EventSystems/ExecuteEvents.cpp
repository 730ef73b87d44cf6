#include "LudraUI/EventSystems/ExecuteEvents.h"

#include <string>

#include "LudraUI/UI/Core/ComponentListPool.h"
#include "LudraUI/UI/Core/EngineObjects.h"

namespace LudraEngine::EventSystems
{
namespace
{
std::string TypeName(System::Type* type)
{
    return type->get_FullName()->ToUTF8();
}
}  // namespace

// Each event function calls its handler's operation; the pointer and move
// functions first check that the record is of their kind. Made once, on
// first use.
#define LUDRA_EVENT_FUNCTION_BODY_(Interface_, Operation_, field_, property_, argument_)            \
    namespace                                                                                      \
    {                                                                                              \
    void Call##Operation_(Interface_* handler, BaseEventData* eventData)                           \
    {                                                                                              \
        handler->Operation_(argument_);                                                            \
    }                                                                                              \
    }                                                                                              \
    EventFunction<Interface_>* ExecuteEvents::get_##property_()                                    \
    {                                                                                              \
        if (field_ == nullptr)                                                                     \
            field_ = EventFunction<Interface_>::Bind<&Call##Operation_>();                         \
        return field_;                                                                             \
    }

LUDRA_EVENT_FUNCTION_BODY_(IPointerEnterHandler, OnPointerEnter, s_PointerEnterHandler, pointerEnterHandler, ExecuteEvents::ValidateEventData<PointerEventData>(eventData))
LUDRA_EVENT_FUNCTION_BODY_(IPointerExitHandler, OnPointerExit, s_PointerExitHandler, pointerExitHandler, ExecuteEvents::ValidateEventData<PointerEventData>(eventData))
LUDRA_EVENT_FUNCTION_BODY_(IPointerDownHandler, OnPointerDown, s_PointerDownHandler, pointerDownHandler, ExecuteEvents::ValidateEventData<PointerEventData>(eventData))
LUDRA_EVENT_FUNCTION_BODY_(IPointerUpHandler, OnPointerUp, s_PointerUpHandler, pointerUpHandler, ExecuteEvents::ValidateEventData<PointerEventData>(eventData))
LUDRA_EVENT_FUNCTION_BODY_(IPointerClickHandler, OnPointerClick, s_PointerClickHandler, pointerClickHandler, ExecuteEvents::ValidateEventData<PointerEventData>(eventData))
LUDRA_EVENT_FUNCTION_BODY_(IInitializePotentialDragHandler, OnInitializePotentialDrag, s_InitializePotentialDragHandler, initializePotentialDrag, ExecuteEvents::ValidateEventData<PointerEventData>(eventData))
LUDRA_EVENT_FUNCTION_BODY_(IBeginDragHandler, OnBeginDrag, s_BeginDragHandler, beginDragHandler, ExecuteEvents::ValidateEventData<PointerEventData>(eventData))
LUDRA_EVENT_FUNCTION_BODY_(IDragHandler, OnDrag, s_DragHandler, dragHandler, ExecuteEvents::ValidateEventData<PointerEventData>(eventData))
LUDRA_EVENT_FUNCTION_BODY_(IEndDragHandler, OnEndDrag, s_EndDragHandler, endDragHandler, ExecuteEvents::ValidateEventData<PointerEventData>(eventData))
LUDRA_EVENT_FUNCTION_BODY_(IDropHandler, OnDrop, s_DropHandler, dropHandler, ExecuteEvents::ValidateEventData<PointerEventData>(eventData))
LUDRA_EVENT_FUNCTION_BODY_(IScrollHandler, OnScroll, s_ScrollHandler, scrollHandler, ExecuteEvents::ValidateEventData<PointerEventData>(eventData))
LUDRA_EVENT_FUNCTION_BODY_(IUpdateSelectedHandler, OnUpdateSelected, s_UpdateSelectedHandler, updateSelectedHandler, eventData)
LUDRA_EVENT_FUNCTION_BODY_(ISelectHandler, OnSelect, s_SelectHandler, selectHandler, eventData)
LUDRA_EVENT_FUNCTION_BODY_(IDeselectHandler, OnDeselect, s_DeselectHandler, deselectHandler, eventData)
LUDRA_EVENT_FUNCTION_BODY_(IMoveHandler, OnMove, s_MoveHandler, moveHandler, ExecuteEvents::ValidateEventData<AxisEventData>(eventData))
LUDRA_EVENT_FUNCTION_BODY_(ISubmitHandler, OnSubmit, s_SubmitHandler, submitHandler, eventData)
LUDRA_EVENT_FUNCTION_BODY_(ICancelHandler, OnCancel, s_CancelHandler, cancelHandler, eventData)
#undef LUDRA_EVENT_FUNCTION_BODY_

void ExecuteEvents::CollectEventList(LudraEngine::GameObject* go, HandlerList* results, HandlerTest isHandler)
{
    if (results == nullptr)
        Kelto::Raise<System::ArgumentException>("ExecuteEvents: the list to collect event handlers into is null.\n"
                                                "Parameter name: results");
    if (LudraEngine::Object::op_Equality(go, nullptr) || !go->get_activeInHierarchy())
        return;
    UI::BorrowedComponents borrowed;
    UI::ComponentListPool::ComponentList* components = borrowed.list;
    go->GetComponents<LudraEngine::Component>(components);
    for (int32_t i = 0; i < components->get_Count(); ++i)
    {
        LudraEngine::Component* component = components->get_Item(i);
        IEventSystemHandler* handler = isHandler(component);
        if (handler == nullptr || UI::IsSwitchedOff(component))
            continue;
        results->Add(handler);
    }
}

ExecuteEvents::HandlerList* ExecuteEvents::GetHandlerList()
{
    if (s_HandlerListPool == nullptr)
        s_HandlerListPool = UI::NewClearingListPool<HandlerList>();
    return s_HandlerListPool->Get();
}

void ExecuteEvents::ReleaseHandlerList(HandlerList* list)
{
    s_HandlerListPool->Release(list);
}

void ExecuteEvents::RaiseWrongRecord(BaseEventData* data, System::Type* expected)
{
    const std::string actual = data != nullptr ? TypeName(data->GetType()) : std::string("null");
    Kelto::Raise<System::ArgumentException>("ExecuteEvents: an event record of type " + actual +
                                            " was passed to an event that expects " + TypeName(expected) + ".");
}

void ExecuteEvents::LogHandlerException(const Kelto::ScriptThrow& thrown)
{
    LudraEngine::Debug::LogException(thrown.Get());
}

void ExecuteEvents::GetEventChain(LudraEngine::GameObject* root, TransformList* eventChain)
{
    eventChain->Clear();
    if (LudraEngine::Object::op_Equality(root, nullptr))
        return;
    for (LudraEngine::Transform* t = root->get_transform(); t != nullptr; t = t->get_parent())
        eventChain->Add(t);
}

ExecuteEvents::ChainScope::ChainScope()
{
    if (s_TransformListPool == nullptr)
        s_TransformListPool = UI::NewClearingListPool<TransformList>();
    m_List = s_TransformListPool->Get();
}

ExecuteEvents::ChainScope::~ChainScope()
{
    s_TransformListPool->Release(m_List);
}
}  // namespace LudraEngine::EventSystems

KELTO_DEFINE(LudraEngine::EventSystems::ExecuteEvents)
