// Delivers an event to the handler components of one game object, or of the
// nearest object up its hierarchy that has one. A handler is eligible when
// it implements the event's interface, its object is active in the
// hierarchy and, for a behaviour, it is enabled. Exceptions thrown by
// handlers never leave the executor: each is logged and delivery goes on.
#pragma once

#include "LudraEngine/Debug.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "LudraUI/EventSystems/EventInterfaces.h"
#include "LudraUI/UI/Core/ObjectPool.h"

namespace LudraEngine::EventSystems
{
// Calls the handler's operation of one event with the record.
template <class T>
using EventFunction = Kelto::Delegate<void(T*, BaseEventData*)>;

// The static event functions and their fields, one pair per event.
#define LUDRA_EVENT_FUNCTION_(Interface_, field_, property_)                                   \
    KELTO_STATIC_MEMBER(EventFunction<Interface_>*, field_, .Flags(Kelto::kFieldPrivate)); \
    KELTO_STATIC_PROPERTY_GET_DECL(EventFunction<Interface_>*, property_, ;)

class ExecuteEvents : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using HandlerList = System::Collections::Generic::List<IEventSystemHandler*>;
    using TransformList = System::Collections::Generic::List<LudraEngine::Transform*>;

    LUDRA_EVENT_FUNCTION_(IPointerEnterHandler, s_PointerEnterHandler, pointerEnterHandler)
    LUDRA_EVENT_FUNCTION_(IPointerExitHandler, s_PointerExitHandler, pointerExitHandler)
    LUDRA_EVENT_FUNCTION_(IPointerDownHandler, s_PointerDownHandler, pointerDownHandler)
    LUDRA_EVENT_FUNCTION_(IPointerUpHandler, s_PointerUpHandler, pointerUpHandler)
    LUDRA_EVENT_FUNCTION_(IPointerClickHandler, s_PointerClickHandler, pointerClickHandler)
    LUDRA_EVENT_FUNCTION_(IInitializePotentialDragHandler, s_InitializePotentialDragHandler, initializePotentialDrag)
    LUDRA_EVENT_FUNCTION_(IBeginDragHandler, s_BeginDragHandler, beginDragHandler)
    LUDRA_EVENT_FUNCTION_(IDragHandler, s_DragHandler, dragHandler)
    LUDRA_EVENT_FUNCTION_(IEndDragHandler, s_EndDragHandler, endDragHandler)
    LUDRA_EVENT_FUNCTION_(IDropHandler, s_DropHandler, dropHandler)
    LUDRA_EVENT_FUNCTION_(IScrollHandler, s_ScrollHandler, scrollHandler)
    LUDRA_EVENT_FUNCTION_(IUpdateSelectedHandler, s_UpdateSelectedHandler, updateSelectedHandler)
    LUDRA_EVENT_FUNCTION_(ISelectHandler, s_SelectHandler, selectHandler)
    LUDRA_EVENT_FUNCTION_(IDeselectHandler, s_DeselectHandler, deselectHandler)
    LUDRA_EVENT_FUNCTION_(IMoveHandler, s_MoveHandler, moveHandler)
    LUDRA_EVENT_FUNCTION_(ISubmitHandler, s_SubmitHandler, submitHandler)
    LUDRA_EVENT_FUNCTION_(ICancelHandler, s_CancelHandler, cancelHandler)

    // Handler lists, handed out empty.
    KELTO_STATIC_MEMBER(UI::ObjectPool<HandlerList*>*, s_HandlerListPool, .Flags(Kelto::kFieldPrivate));
    // Every hierarchy walk takes a list of its own from here, so a walk
    // started by a handler of another leaves the outer walk's list as it was.
    KELTO_STATIC_MEMBER(UI::ObjectPool<TransformList*>*, s_TransformListPool, .Flags(Kelto::kFieldPrivate));

    // The record as a T; an ArgumentException when it is not one.
    template <class T>
    static T* ValidateEventData(BaseEventData* data)
    {
        if (T* typed = dynamic_cast<T*>(data))
            return typed;
        RaiseWrongRecord(data, LudraEngine::TypeOfClass<T>());
    }

    // Calls the function on every eligible handler of the target, in
    // component order, each exception logged; true when there was at least
    // one handler, even if all of them threw.
    template <class T>
    static bool Execute(LudraEngine::GameObject* target, BaseEventData* eventData, EventFunction<T>* functor);
    // Executes on the first object from the root upwards that has an
    // eligible handler and returns it; null when none has.
    template <class T>
    static LudraEngine::GameObject* ExecuteHierarchy(LudraEngine::GameObject* root, BaseEventData* eventData,
                                                     EventFunction<T>* callbackFunction);
    // The first object from the root upwards with an eligible handler; nothing is called.
    template <class T>
    static LudraEngine::GameObject* GetEventHandler(LudraEngine::GameObject* root);
    template <class T>
    static bool CanHandleEvent(LudraEngine::GameObject* go);
    // The root's transform and all its ancestors, replacing the list's contents.
    KELTO_METHOD_DECL(static void, GetEventChain, (LudraEngine::GameObject * root, TransformList* eventChain));

private:
    // Whether the component is a handler the executor may call.
    using HandlerTest = IEventSystemHandler* (*)(LudraEngine::Component*);
    template <class T>
    static IEventSystemHandler* AsHandler(LudraEngine::Component* component)
    {
        return dynamic_cast<T*>(component);
    }

    template <class T>
    static void GetEventList(LudraEngine::GameObject* go, HandlerList* results)
    {
        CollectEventList(go, results, &AsHandler<T>);
    }
    static void CollectEventList(LudraEngine::GameObject* go, HandlerList* results, HandlerTest isHandler);
    static HandlerList* GetHandlerList();
    static void ReleaseHandlerList(HandlerList* list);
    [[noreturn]] static void RaiseWrongRecord(BaseEventData* data, System::Type* expected);
    static void LogHandlerException(const Kelto::ScriptThrow& thrown);

    // The pooled list a walk fills, handed back by the scope's end.
    class ChainScope
    {
    public:
        ChainScope();
        ~ChainScope();
        ChainScope(const ChainScope&) = delete;
        ChainScope& operator=(const ChainScope&) = delete;
        TransformList* list() const { return m_List; }

    private:
        TransformList* m_List;
    };
};
#undef LUDRA_EVENT_FUNCTION_

template <class T>
bool ExecuteEvents::Execute(LudraEngine::GameObject* target, BaseEventData* eventData, EventFunction<T>* functor)
{
    HandlerList* handlers = GetHandlerList();
    GetEventList<T>(target, handlers);
    // The list is collected before the first call: handlers that add or
    // remove components change the next delivery, not this one.
    for (int32_t i = 0; i < handlers->get_Count(); ++i)
    {
        // Admitted as a T (AsHandler), so the cast back cannot fail.
        T* typed = dynamic_cast<T*>(handlers->get_Item(i));
        try
        {
            functor->Invoke(typed, eventData);
        }
        catch (const Kelto::ScriptThrow& thrown)
        {
            LogHandlerException(thrown);
        }
    }
    const int32_t count = handlers->get_Count();
    ReleaseHandlerList(handlers);
    return count > 0;
}

template <class T>
LudraEngine::GameObject* ExecuteEvents::ExecuteHierarchy(LudraEngine::GameObject* root, BaseEventData* eventData,
                                                         EventFunction<T>* callbackFunction)
{
    ChainScope chain;
    GetEventChain(root, chain.list());
    for (int32_t i = 0; i < chain.list()->get_Count(); ++i)
    {
        LudraEngine::GameObject* go = chain.list()->get_Item(i)->get_gameObject();
        if (Execute<T>(go, eventData, callbackFunction))
            return go;
    }
    return nullptr;
}

template <class T>
bool ExecuteEvents::CanHandleEvent(LudraEngine::GameObject* go)
{
    HandlerList* handlers = GetHandlerList();
    GetEventList<T>(go, handlers);
    const int32_t count = handlers->get_Count();
    ReleaseHandlerList(handlers);
    return count != 0;
}

template <class T>
LudraEngine::GameObject* ExecuteEvents::GetEventHandler(LudraEngine::GameObject* root)
{
    if (LudraEngine::Object::op_Equality(root, nullptr))
        return nullptr;
    for (LudraEngine::Transform* t = root->get_transform(); t != nullptr; t = t->get_parent())
        if (CanHandleEvent<T>(t->get_gameObject()))
            return t->get_gameObject();
    return nullptr;
}
}  // namespace LudraEngine::EventSystems
