// A catcher waits for one occurrence (an event's next passing trigger, one
// server response, the first of several catchers) and reports once, caught
// or cancelled. Fibers yield catchers to wait in straight-line code.
#pragma once

#include "Runtime/Kelto/System/Collections/IEnumerator.h"
#include "Runtime/Kelto/System/Delegate.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/core/Event.h"

namespace vask::zuv::basal
{
enum class CatcherState : int32_t
{
    NONE = 0,
    CATCHING = 1,
    CATCHED = 2,
    CANCELED = 3,
};
KELTO_ENUM(CatcherState)

template <class TArgs, class TSender>
class EventCatcher;
class ServiceCatcher;
class CatcherORGroup;

class Catcher : public System::Object, public System::IDisposable
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<System::IDisposable>()))
public:
    using Callback = Kelto::Delegate<void(Catcher*)>;

    void Ctor() { AutoDispose = true; }
    // Starts the catcher once; a second start raises ObjectDisposedException.
    KELTO_METHOD_DECL(void, Catch, (Callback* onReport));
    // Stops a waiting catcher and reports; nothing in any other state.
    KELTO_METHOD_DECL(void, Cancel, ());
    KELTO_METHOD_DECL(void, Dispose, ()) override { callback = nullptr; }

    KELTO_METHOD_DECL(bool, get_AutoDispose, ()) { return AutoDispose; }
    KELTO_METHOD_DECL(void, set_AutoDispose, (bool value)) { AutoDispose = value; }
    KELTO_METHOD_DECL(CatcherState, get_State, ()) { return State; }

    // The factories.
    template <class TArgs, class TSender>
    static EventCatcher<TArgs, TSender>* ForEvent(vask::core::Event<TArgs, TSender>* event);
    KELTO_METHOD_DECL(static ServiceCatcher*, ForService, ());
    KELTO_METHOD_DECL(static CatcherORGroup*, ForCatchersOR, (Kelto::Array<Catcher*>* catchers));

    KELTO_MEMBER(Callback*, callback);
    KELTO_MEMBER(bool, AutoDispose);
    KELTO_MEMBER(CatcherState, State);

protected:
    virtual void DoCatch() = 0;
    virtual void DoCancel() = 0;
    // For subclasses: when waiting, CATCHED and report.
    void SetCatched();

private:
    void Report();
};

// Waits for the response to one request: its Callback goes to the service stub.
class ServiceCatcher : public Catcher
{
    KELTO_SCRIPT_CLASS(Catcher)
public:
    using ResponseHandler = Kelto::Delegate<void(ZuvResponse*)>;

    // The response is kept and handed to Handler even after a cancel.
    KELTO_METHOD_DECL(void, Callback, (ZuvResponse* response));
    Kelto::Delegate<void(ZuvResponse*)>* get_ResponseCallback();
    void Dispose() override;

    KELTO_MEMBER(ZuvResponse*, Response);
    KELTO_MEMBER(ResponseHandler*, Handler);

protected:
    void DoCatch() override {}
    void DoCancel() override {}
};

template <class TArgs = vask::core::EventArgs*, class TSender = System::Object*>
class EventCatcher : public Catcher
{
    KELTO_GENERIC_CLASS(EventCatcher, Catcher, "vask.zuv.basal", "EventCatcher`2")
    {
        c.template GenericArgument<TArgs>();
        c.template GenericArgument<TSender>();
    }

public:
    using EventType = vask::core::Event<TArgs, TSender>;
    using Info = typename EventType::Info;
    using Validator = Kelto::Delegate<bool(Info*)>;

    void Ctor(EventType* event)
    {
        Catcher::Ctor();
        e = Kelto::NotNull(event);
    }
    KELTO_METHOD_DECL(EventCatcher*, SetValidator, (Validator* test))
    {
        validator = test;
        return this;
    }
    KELTO_METHOD_DECL(TArgs, get_Args, ()) { return args; }
    KELTO_METHOD_DECL(TSender, get_Sender, ()) { return sender; }
    void Dispose() override
    {
        callback = nullptr;
        if (State == CatcherState::CATCHING && e != nullptr)
            e->Remove(Handler());
        args = nullptr;
        sender = nullptr;
        e = nullptr;
        validator = nullptr;
    }

    KELTO_MEMBER(EventType*, e);
    KELTO_MEMBER(TArgs, args);
    KELTO_MEMBER(TSender, sender);
    KELTO_MEMBER(Validator*, validator);

protected:
    void DoCatch() override { e->Add(Handler()); }
    void DoCancel() override { e->Remove(Handler()); }

private:
    typename EventType::Handler* Handler() { return EventType::Handler::template Bind<&EventCatcher::OnTrigger>(this); }
    void OnTrigger(Info* info)
    {
        if (validator != nullptr && !validator->Invoke(info))
            return;  // stays subscribed for the next trigger
        e->Remove(Handler());
        args = info->Args;
        sender = info->Sender;
        SetCatched();
    }
};

// Reports when the first of its catchers does, and cancels the others.
class CatcherORGroup : public Catcher
{
    KELTO_SCRIPT_CLASS(Catcher)
public:
    // The group owns its catchers: they lose AutoDispose.
    void Ctor(Kelto::Array<Catcher*>* catchers);
    KELTO_METHOD_DECL(Catcher*, get_TriggeredCatcher, ()) { return triggeredCatcher; }
    void Dispose() override;

    KELTO_MEMBER(Kelto::Array<Catcher*>*, subCatchers);
    KELTO_MEMBER(Catcher*, triggeredCatcher);
    KELTO_MEMBER(bool, cancelling);

protected:
    void DoCatch() override;
    void DoCancel() override;

private:
    void OnSubReport(Catcher* sub);
};

template <class TArgs, class TSender>
EventCatcher<TArgs, TSender>* Catcher::ForEvent(vask::core::Event<TArgs, TSender>* event)
{
    return Kelto::New<EventCatcher<TArgs, TSender>>(event);
}
}  // namespace vask::zuv::basal
