// What the asset storage calls when assets have loaded: a function (with or
// without a state value given at construction), or a result that a fiber
// waits on. Each kind is built for one form, one asset or a sequence; the
// other form meets nothing and raises NullReferenceException.
#pragma once

#include "Runtime/Kelto/System/Delegate.h"
#include "vask/zuv/basal/CResult.h"

namespace vask::zuv::basal
{
// The interface the storage calls through, with one overload for a single asset and one for an
// array. An implementation stores its target in one of two fields, picked by the constructor
// overload, and the matching Invoke reads that same field.
template <class T>
class Callback
{
public:
    using Self = Callback;
    static constexpr bool kKeltoInterface = true;
    static ::Kelto::ScriptClass* KeltoStaticClass()
    {
        // The slot is static in a template, so each T has its own class record; the records share
        // the script name and differ in their generic argument.
        static ::Kelto::ClassSlot slot;
        return ::Kelto::EnsureClass<Callback>(slot, ::Kelto::kCoreAssembly, "vask.zuv.basal", "Callback`1");
    }
    static void KeltoDeclare(::Kelto::ClassBuilder<Callback>& c) { c.template GenericArgument<T>(); }

    virtual void Invoke(T asset) = 0;
    virtual void Invoke(Kelto::Array<T>* assets) = 0;

protected:
    ~Callback() = default;
};

// Passes the assets straight to a delegate, on the thread that calls Invoke; a raise from the
// delegate reaches that caller.
template <class T>
class CallbackNoState : public System::Object, public Callback<T>
{
    KELTO_GENERIC_CLASS(CallbackNoState, System::Object, "vask.zuv.basal", "CallbackNoState`1")
    {
        c.template GenericArgument<T>();
        c.template Implements<Callback<T>>();
    }

public:
    using One = Kelto::Delegate<void(T)>;
    using Many = Kelto::Delegate<void(Kelto::Array<T>*)>;
    void Ctor(One* f) { callback = f; }
    void Ctor(Many* f) { callback2 = f; }
    void Invoke(T asset) override { callback->Invoke(asset); }
    void Invoke(Kelto::Array<T>* assets) override { callback2->Invoke(assets); }
    KELTO_MEMBER(One*, callback);
    KELTO_MEMBER(Many*, callback2);
};

// As CallbackNoState, but the state given at construction goes along as the delegate's second
// argument, so one function can serve several loads and tell them apart.
template <class T, class TState>
class CallbackWithState : public System::Object, public Callback<T>
{
    KELTO_GENERIC_CLASS(CallbackWithState, System::Object, "vask.zuv.basal", "CallbackWithState`2")
    {
        c.template GenericArgument<T>();
        c.template GenericArgument<TState>();
        c.template Implements<Callback<T>>();
    }

public:
    using One = Kelto::Delegate<void(T, TState)>;
    using Many = Kelto::Delegate<void(Kelto::Array<T>*, TState)>;
    void Ctor(One* f, TState s)
    {
        callback = f;
        state = s;
    }
    void Ctor(Many* f, TState s)
    {
        callback2 = f;
        state = s;
    }
    void Invoke(T asset) override { callback->Invoke(asset, state); }
    void Invoke(Kelto::Array<T>* assets) override { callback2->Invoke(assets, state); }
    KELTO_MEMBER(One*, callback);
    KELTO_MEMBER(Many*, callback2);
    KELTO_MEMBER(TState, state);
};

// Turns the call into a finished result, so that a fiber can poll for the assets instead of being
// called.
template <class T>
class CallbackWithCResult : public System::Object, public Callback<T>
{
    KELTO_GENERIC_CLASS(CallbackWithCResult, System::Object, "vask.zuv.basal", "CallbackWithCResult`1")
    {
        c.template GenericArgument<T>();
        c.template Implements<Callback<T>>();
    }

public:
    using One = SimpleCResultOf<T>;
    using Many = SimpleCResultOf<Kelto::Array<T>*>;
    void Ctor(One* r) { cresult = r; }
    void Ctor(Many* r) { cresult2 = r; }
    void Invoke(T asset) override
    {
        // The value goes in before the flag: a fiber that polled between the two in the other
        // order would see success and read the old value. A null asset also finishes as succeeded,
        // since SetError is not called here.
        cresult->SetResult(asset);
        cresult->SetSucceed();
    }
    void Invoke(Kelto::Array<T>* assets) override
    {
        cresult2->SetResult(assets);
        cresult2->SetSucceed();
    }
    // Just one of the two is set, and it is the same object the waiter holds, so the fiber sees
    // the flags change on its own reference.
    KELTO_MEMBER(One*, cresult);
    KELTO_MEMBER(Many*, cresult2);
};
}  // namespace vask::zuv::basal
