// Threads, locks and the thread pool of the core library. Every thread they
// start is attached to the runtime while it runs script code.
#pragma once

#include "Runtime/Kelto/System/Delegate.h"

namespace System::Threading
{
class Thread : public Object
{
    KELTO_SCRIPT_CLASS(Object)
    KELTO_CLASS_OPTIONS(.Sealed())
    KELTO_FINALIZER()
public:
    using ThreadStart = Kelto::Delegate<void()>;
    void Ctor(ThreadStart* start);
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, Join, ());
    KELTO_METHOD_DECL(bool, get_IsAlive, ());
    KELTO_METHOD_DECL(int32_t, get_ManagedThreadId, ()) const { return m_Id; }
    KELTO_METHOD_DECL(static void, Sleep, (int32_t milliseconds));
    void Finalize() override;

    KELTO_MEMBER(ThreadStart*, m_Start, .Flags(Kelto::kFieldPrivate));
    void* m_State;  // native thread record, owned
    int32_t m_Id;
};

// The lock behind C#'s lock statement; recursive, per object.
struct Monitor
{
    static void Enter(Object* object);
    static bool TryEnter(Object* object);
    static void Exit(Object* object);
};

// RAII form for script code: { Kelto::... LockScope lock(obj); ... }
class LockScope
{
public:
    explicit LockScope(Object* object) : m_Object(object) { Monitor::Enter(object); }
    ~LockScope() { Monitor::Exit(m_Object); }
    LockScope(const LockScope&) = delete;
    LockScope& operator=(const LockScope&) = delete;

private:
    Object* m_Object;
};

struct ThreadPool
{
    using WaitCallback = Kelto::Delegate<void(Object*)>;
    // Runs the callback on one of the pool's worker threads; exceptions it
    // raises are logged.
    static bool QueueUserWorkItem(WaitCallback* callback, Object* state = nullptr);
    // Work items queued or running, for a host that paces its clock to
    // the wall while the game waits on the pool (not a script member).
    static int WorkItemsInFlight();
    // The pool's limits. Workers start on demand up to the maximum and never
    // more than the maximum run items at once; the minimum is the number the
    // pool starts without waiting. There are no separate I/O completion
    // threads here: their limits are kept and checked the same way.
    // A minimum above the maximum, a maximum below the minimum or below 1,
    // or a negative value is refused (false) and changes nothing.
    static bool SetMinThreads(int32_t workerThreads, int32_t completionPortThreads);
    static bool SetMaxThreads(int32_t workerThreads, int32_t completionPortThreads);
    static void GetMinThreads(int32_t& workerThreads, int32_t& completionPortThreads);
    static void GetMaxThreads(int32_t& workerThreads, int32_t& completionPortThreads);
};
}  // namespace System::Threading
