// The states of InvokeAsync's calls: each holds the result to complete and
// the delegate that was started, and ends the call on the pool thread.
#pragma once

#include "Runtime/Kelto/System/AsyncResult.h"
#include "vask/zuv/basal/CResult.h"

namespace vask::zuv::basal
{
class AsyncState
{
    KELTO_SCRIPT_INTERFACE()
public:
    // Ends the call and completes the result: succeeded with the value, or
    // failed when the delegate raised (the raise goes on to the pool, which logs it).
    virtual void EndInvoke(System::IAsyncResult* asyncResult) = 0;

protected:
    ~AsyncState() = default;
};

constexpr const char* kActionAsyncStateNames[] = {"ActionAsyncState", "ActionAsyncState`1", "ActionAsyncState`2",
                                                  "ActionAsyncState`3"};
constexpr const char* kFuncAsyncStateNames[] = {"FuncAsyncState`1", "FuncAsyncState`2", "FuncAsyncState`3",
                                                "FuncAsyncState`4"};

template <class... P>
class ActionAsyncState : public System::Object, public AsyncState
{
    static_assert(sizeof...(P) <= 3, "at most three parameters");
    KELTO_GENERIC_CLASS(ActionAsyncState, System::Object, "vask.zuv.basal", kActionAsyncStateNames[sizeof...(P)])
    {
        (c.template GenericArgument<P>(), ...);
        c.template Implements<AsyncState>();
    }

public:
    using Action = Kelto::Delegate<void(P...)>;
    void Ctor(SimpleCResult* r, Action* action)
    {
        result = r;
        d = action;
    }
    KELTO_METHOD_DECL(void, EndInvoke, (System::IAsyncResult* asyncResult)) override
    {
        try
        {
            Kelto::EndInvoke(d.Get(), asyncResult);
        }
        catch (...)
        {
            result->SetError();
            throw;
        }
        result->SetSucceed();
    }
    KELTO_MEMBER(SimpleCResult*, result);
    KELTO_MEMBER(Action*, d);
};

template <class TResult, class... P>
class FuncAsyncState : public System::Object, public AsyncState
{
    static_assert(sizeof...(P) <= 3, "at most three parameters");
    KELTO_GENERIC_CLASS(FuncAsyncState, System::Object, "vask.zuv.basal", kFuncAsyncStateNames[sizeof...(P)])
    {
        (c.template GenericArgument<P>(), ...);
        c.template GenericArgument<TResult>();
        c.template Implements<AsyncState>();
    }

public:
    using Func = Kelto::Delegate<TResult(P...)>;
    void Ctor(SimpleCResultOf<TResult>* r, Func* func)
    {
        result = r;
        d = func;
    }
    KELTO_METHOD_DECL(void, EndInvoke, (System::IAsyncResult* asyncResult)) override
    {
        try
        {
            result->SetResult(Kelto::EndInvoke(d.Get(), asyncResult));
        }
        catch (...)
        {
            result->SetError();
            throw;
        }
        result->SetSucceed();
    }
    KELTO_MEMBER(SimpleCResultOf<TResult>*, result);
    KELTO_MEMBER(Func*, d);
};
}  // namespace vask::zuv::basal
