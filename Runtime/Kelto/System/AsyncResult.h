// Asynchronous calls of delegates: BeginInvoke runs the delegate on the
// thread pool and hands back the call's IAsyncResult at once; the completion
// routine (if any) runs on the pool thread after the delegate, and EndInvoke
// gives the delegate's result or raises what it raised.
#pragma once

#include <exception>
#include <type_traits>

#include "Runtime/Kelto/System/Delegate.h"
#include "Runtime/Kelto/System/Threading/Thread.h"

namespace System
{
// What callers poll: IsCompleted turns true once the call has run (and
// stays true), with everything the call stored visible to the reader.
class IAsyncResult
{
    KELTO_SCRIPT_INTERFACE()
public:
    virtual bool get_IsCompleted() = 0;
    virtual Object* get_AsyncState() = 0;
    virtual bool get_CompletedSynchronously() = 0;

protected:
    ~IAsyncResult() = default;
};

using AsyncCallback = Kelto::Delegate<void(IAsyncResult*)>;

// The handle of one asynchronous delegate call.
class AsyncResult : public Object, public IAsyncResult
{
    KELTO_SCRIPT_CLASS(Object)
    KELTO_CLASS_OPTIONS(.Implements(::Kelto::ClassOf<System::IAsyncResult>()).Sealed())
public:
    KELTO_METHOD_DECL(bool, get_IsCompleted, ()) override { return __atomic_load_n(&m_Completed, __ATOMIC_SEQ_CST); }
    KELTO_METHOD_DECL(Object*, get_AsyncState, ()) override { return m_AsyncState; }
    KELTO_METHOD_DECL(bool, get_CompletedSynchronously, ()) override { return false; }

    KELTO_MEMBER(Object*, m_AsyncState, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(Object*, m_ReturnValue, .Flags(Kelto::kFieldPrivate));  // boxed for value results
    KELTO_MEMBER(Exception*, m_Exception, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(AsyncCallback*, m_Callback, .Flags(Kelto::kFieldPrivate));
    bool m_Completed;
    bool m_EndInvokeCalled;

    // Pool side: marks the call completed, then runs the completion routine.
    void Complete();
    // Waits until the call has completed; a second EndInvoke raises
    // InvalidOperationException, a raise of the delegate is raised again.
    void End();
};
}  // namespace System

namespace Kelto
{
// Starts d(args...) on the thread pool.
template <class R, class... A>
System::AsyncResult* BeginInvoke(Delegate<R(A...)>* d, System::AsyncCallback* callback, System::Object* state,
                                 std::type_identity_t<A>... args)
{
    NotNull(d);
    System::AsyncResult* call = New<System::AsyncResult>();
    call->m_AsyncState = state;
    call->m_Callback = callback;
    auto work = System::Threading::ThreadPool::WaitCallback::FromLambda([call, d, args...](System::Object*) {
        try
        {
            if constexpr (std::is_void_v<R>)
                d->Invoke(args...);
            else if constexpr (ScriptPointer<R>)
                call->m_ReturnValue = ToObject(d->Invoke(args...));
            else
                call->m_ReturnValue = Box(d->Invoke(args...));
        }
        catch (const ScriptThrow& e)
        {
            call->m_Exception = e.Get();
        }
        catch (const std::exception& e)
        {
            call->m_Exception = New<System::Exception>(e.what());
        }
        call->Complete();
    });
    if (!System::Threading::ThreadPool::QueueUserWorkItem(work))
        Raise<System::InvalidOperationException>("The thread pool refused the call");
    return call;
}

// The delegate's result; raises what it raised.
template <class R, class... A>
R EndInvoke(Delegate<R(A...)>*, System::IAsyncResult* handle)
{
    System::AsyncResult* call = dynamic_cast<System::AsyncResult*>(NotNull(handle));
    if (call == nullptr)
        Raise<System::ArgumentException>("The handle is not one of an asynchronous delegate call");
    call->End();
    if constexpr (std::is_void_v<R>)
        return;
    else if constexpr (ScriptPointer<R>)
        return ObjectCast<std::remove_pointer_t<R>>(call->m_ReturnValue);
    else
        return *Unbox<R>(call->m_ReturnValue);
}
}  // namespace Kelto
