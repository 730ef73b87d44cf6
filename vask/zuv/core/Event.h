// The game's one notification mechanism: a named list of handlers that a
// sender triggers with an argument. Handlers may subscribe and unsubscribe
// while the event triggers, even from inside one of its handlers: a change
// during a walk works on a copy, so the running trigger is not disturbed.
// An owned event (NewOwned) hands its handlers an info that is theirs only
// for the length of the trigger: the next trigger fills the same object.
#pragma once

#include <type_traits>

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Collections/IEnumerator.h"
#include "Runtime/Kelto/System/Delegate.h"

namespace vask::core
{
// The base event argument: no fields.
class EventArgs : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
};

template <class TArgs, class TSender>
class Event;

template <class TArgs, class TSender = System::Object*>
class EventInfo : public System::Object, public System::IDisposable
{
    KELTO_GENERIC_CLASS(EventInfo, System::Object, "vask.core", "EventInfo`2")
    {
        c.template GenericArgument<TArgs>();
        c.template GenericArgument<TSender>();
        c.template Implements<System::IDisposable>();
    }

public:
    KELTO_MEMBER(TSender, Sender);
    KELTO_MEMBER((Event<TArgs, TSender>*), Event);
    KELTO_MEMBER(TArgs, Args);

    // Args when it is a T, else none.
    template <class T>
    T* GetArgs()
    {
        return dynamic_cast<T*>(static_cast<System::Object*>(Args));
    }
    KELTO_METHOD_DECL(void, Dispose, ()) override
    {
        Sender = nullptr;
        Event = nullptr;
        Args = nullptr;
    }
};

// Every event ever made, so that shutting down can empty them all at once.
class EventKeeper : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // item: an IDisposable.
    KELTO_METHOD_DECL(static void, Add, (System::Object* item));
    // Disposes every event in creation order; they stay registered and usable.
    KELTO_METHOD_DECL(static void, DisposeAll, ());

    KELTO_STATIC_MEMBER(System::Collections::Generic::List<System::Object*>*, eventList);
};

template <class TArgs = EventArgs*, class TSender = System::Object*>
class Event : public System::Object, public System::IDisposable
{
    KELTO_GENERIC_CLASS(Event, System::Object, "vask.core", "Event`2")
    {
        c.template GenericArgument<TArgs>();
        c.template GenericArgument<TSender>();
        c.template Implements<System::IDisposable>();
    }

public:
    using Info = EventInfo<TArgs, TSender>;
    using Handler = Kelto::Delegate<void(Info*)>;
    using HandlerList = System::Collections::Generic::List<Handler*>;

    // The list is made with the second handler: most events (a battler's
    // by the dozen for one listener) never get one, and the first handler
    // waits in `lone` until then. Once made, the list holds them all.
    KELTO_MEMBER(HandlerList*, handlers);
    KELTO_MEMBER(Handler*, lone);
    KELTO_MEMBER(bool, handlersLocked);
    KELTO_MEMBER(System::String*, type);
    // An owned event's info, kept for trigger after trigger: its battles
    // raise events by the thousand, each of which would make one otherwise.
    // It stays in place while a trigger hands it out (infoTaken), so taking
    // and giving it back stores nothing the collector's barrier must see.
    KELTO_MEMBER(bool, owned);
    KELTO_MEMBER(Info*, spareInfo);
    KELTO_MEMBER(bool, infoTaken);
    // A snapshot a change replaced, emptied once no trigger walks it, which
    // the next copy fills instead of making a list.
    KELTO_MEMBER(HandlerList*, spareHandlers);

    void Ctor(System::String* name)
    {
        type = name;
        EventKeeper::Add(this);
    }
    // An event its owner disposes itself, made by the hundred and dropped
    // with the owner (a battle's): the keeper's list would hold every one of
    // them for as long as the game runs.
    KELTO_METHOD_DECL(static Event*, NewOwned, (System::String* name))
    {
        auto* event = static_cast<Event*>(Kelto::AllocateObject(Kelto::ClassOf<Event>()));
        event->type = name;
        event->owned = true;
        return event;
    }

    KELTO_METHOD_DECL(void, Add, (Handler* handler))
    {
        if (handlers == nullptr)
        {
            if (lone == nullptr)
            {
                lone = handler;
                return;
            }
            // A trigger walking the lone handler holds it apart, so the new
            // list is nobody's snapshot.
            auto* list = Kelto::New<HandlerList>();
            list->Add(lone);
            lone = nullptr;
            handlers = list;
        }
        else
            UnlockHandlers();
        handlers->Add(handler);
    }
    // Removes the first equal handler: the same function on the same target.
    KELTO_METHOD_DECL(bool, Remove, (Handler* handler))
    {
        if (handlers == nullptr)
        {
            if (lone == nullptr || !SameHandler(lone, handler))
                return false;
            lone = nullptr;
            return true;
        }
        UnlockHandlers();
        const int32_t at = Find(handler);
        if (at < 0)
            return false;
        handlers->RemoveAt(at);
        return true;
    }
    KELTO_METHOD_DECL(void, RemoveAll, ())
    {
        if (lone != nullptr)
            lone = nullptr;
        if (handlers == nullptr || handlers->get_Count() == 0)
            return;
        UnlockHandlers();
        handlers->Clear();
    }
    KELTO_METHOD_DECL(bool, Contains, (Handler* handler))
    {
        if (handlers == nullptr)
            return lone != nullptr && SameHandler(lone, handler);
        return Find(handler) >= 0;
    }
    KELTO_METHOD_DECL(int32_t, get_Count, ())
    {
        if (handlers == nullptr)
            return lone != nullptr ? 1 : 0;
        return handlers->get_Count();
    }
    // The first handler in order, or none.
    Handler* FirstHandler()
    {
        if (handlers == nullptr)
            return lone;
        return handlers->get_Count() > 0 ? handlers->get_Item(0) : nullptr;
    }
    KELTO_METHOD_DECL(bool, get_IsEmpty, ()) { return get_Count() == 0; }
    KELTO_METHOD_DECL(System::String*, get_Type, ()) { return type; }

    // A handler that raises ends the trigger; the raise goes to the caller.
    KELTO_METHOD_DECL(void, Trigger, (TSender sender, TArgs args))
    {
        // A lone handler is held here: one added, or it removed, while it
        // runs changes the event, not this call.
        HandlerList* list = handlers;
        Handler* only = list == nullptr ? static_cast<Handler*>(lone) : nullptr;
        if (only == nullptr && (list == nullptr || list->get_Count() == 0))
            return;
        Raising raising{this, handlersLocked, nullptr, args};
        handlersLocked = true;
        Info* info = TakeInfo(sender, raising);
        if (only != nullptr)
        {
            only->Invoke(info);
            return;
        }
        Kelto::Ref<HandlerList> snapshot = list;
        for (int32_t i = 0; i < snapshot->get_Count(); ++i)
            snapshot->get_Item(i)->Invoke(info);
        if (!raising.wasLocked && static_cast<HandlerList*>(handlers) != snapshot.Get())
        {
            snapshot->Clear();
            spareHandlers = snapshot.Get();
        }
    }

    KELTO_METHOD_DECL(void, Dispose, ()) override
    {
        if (handlers != nullptr)
            handlers->Clear();
        handlers = nullptr;
        lone = nullptr;
        handlersLocked = false;
        spareInfo = nullptr;
        infoTaken = false;
        spareHandlers = nullptr;
    }

    // The copy step: a list a trigger is walking is replaced, not changed.
    void UnlockHandlers()
    {
        if (!handlersLocked || handlers == nullptr)
            return;
        HandlerList* copy = spareHandlers;
        if (copy != nullptr)
            spareHandlers = nullptr;
        else
            copy = Kelto::New<HandlerList>(handlers->get_Count());
        for (int32_t i = 0; i < handlers->get_Count(); ++i)
            copy->Add(handlers->get_Item(i));
        handlers = copy;
        handlersLocked = false;
    }

private:
    // What a trigger undoes when it ends, by a raise too: a nested trigger
    // of the same event leaves the busy mark and the snapshot to the
    // outermost one still walking the list, and the kept info is given back.
    struct Raising
    {
        Event* event;
        bool wasLocked;
        Info* kept;
        // Held until the kept info no longer names it (see TakeInfo).
        TArgs args;
        ~Raising()
        {
            if (kept != nullptr)
            {
                kept->Args = TArgs{};
                event->infoTaken = false;
            }
            if (!wasLocked)
                event->handlersLocked = false;
            if constexpr (std::is_pointer_v<TArgs>)
                asm volatile("" : : "g"(args) : "memory");
        }
    };
    Info* TakeInfo(TSender sender, Raising& raising)
    {
        // A nested trigger of the same event, or an event not owned, makes
        // an info of its own.
        Info* info = nullptr;
        if (owned && !infoTaken)
        {
            if (spareInfo == nullptr)
                spareInfo = Kelto::New<Info>();
            info = spareInfo;
            infoTaken = true;
            raising.kept = info;
        }
        else
            info = Kelto::New<Info>();
        // Stored only when changed: an owned event's sender is nearly always
        // its owner, and each store into an older object is the barrier's.
        if (info->Sender != sender)
            info->Sender = sender;
        if (info->Event != this)
            info->Event = this;
        if constexpr (std::is_pointer_v<TArgs>)
        {
            if (info == raising.kept)
            {
                // The kept info names the arguments only while the trigger
                // holds them (in `raising`, on its stack, which the
                // collector scans as a root) and is emptied before it lets
                // them go: the collector cannot lose them, so the store
                // needs no report to its barrier.
                *KeptSlot(info->Args) = raising.args;
                return info;
            }
        }
        info->Args = raising.args;
        return info;
    }
    template <class Slot>
    static TArgs* KeptSlot(Slot& slot)
    {
        static_assert(sizeof(Slot) == sizeof(TArgs) && std::is_standard_layout_v<Slot>,
                      "a reference slot is its pointer");
        return reinterpret_cast<TArgs*>(&slot);
    }
    int32_t Find(Handler* handler)
    {
        for (int32_t i = 0; i < handlers->get_Count(); ++i)
            if (SameHandler(handlers->get_Item(i), handler))
                return i;
        return -1;
    }
    static bool SameHandler(Handler* a, Handler* b)
    {
        if (a == b)
            return true;
        return a != nullptr && b != nullptr && a->m_target == b->m_target && a->m_key == b->m_key &&
               a->m_closure == b->m_closure;
    }
};
}  // namespace vask::core
