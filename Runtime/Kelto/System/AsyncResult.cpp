#include "Runtime/Kelto/System/AsyncResult.h"

#include <thread>

namespace System
{
void AsyncResult::Complete()
{
    __atomic_store_n(&m_Completed, true, __ATOMIC_SEQ_CST);
    if (AsyncCallback* callback = m_Callback)
        callback->Invoke(this);
}

void AsyncResult::End()
{
    if (__atomic_exchange_n(&m_EndInvokeCalled, true, __ATOMIC_SEQ_CST))
        Kelto::Raise<InvalidOperationException>("EndInvoke can only be called once for each asynchronous operation");
    // Calls are short (the pool runs game work such as table parsing); the
    // usual caller is the completion routine, which never waits.
    while (!get_IsCompleted())
        std::this_thread::yield();
    if (Exception* raised = m_Exception)
        Kelto::Throw(raised);
}
}  // namespace System

KELTO_DEFINE(System::IAsyncResult)
KELTO_DEFINE_NAMED(System::AsyncResult, "System.Runtime.Remoting.Messaging", "AsyncResult")
