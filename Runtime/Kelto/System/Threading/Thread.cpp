#include "Runtime/Kelto/System/Threading/Thread.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/LogAssert.h"

namespace System::Threading
{
namespace
{
void LogUnhandled(const Kelto::ScriptThrow& e)
{
    System::Exception* ex = e.Get();
    String* text = ex ? ex->ToString() : nullptr;
    ErrorString("Unhandled exception in a script thread: " + (text ? text->ToUTF8() : std::string()));
}

// Native side of a script thread. While the thread runs, it keeps its Thread
// object alive through a handle.
struct ThreadState
{
    std::thread thread;
    Kelto::Handle<Thread> self;
    std::atomic<bool> running{false};
};

template <class T, class... A>
T* NewNative(A&&... args)
{
    return new (malloc_internal(sizeof(T), alignof(T), kMemThread, 0, "", __LINE__)) T(std::forward<A>(args)...);
}

template <class T>
void DeleteNative(T* p)
{
    p->~T();
    free_alloc_internal(p, kMemThread);
}

std::atomic<int32_t> g_NextThreadId{2};
}  // namespace

KELTO_DEFINE(Thread)

void Thread::Ctor(ThreadStart* start)
{
    if (start == nullptr)
        Kelto::Raise<ArgumentNullException>("Value cannot be null.\nParameter name: start");
    m_Start = start;
    m_Id = g_NextThreadId++;
}

void Thread::Start()
{
    if (m_State != nullptr)
        Kelto::Raise<ThreadStateException>("Thread has already been started.");
    auto* state = NewNative<ThreadState>();
    state->self = Kelto::Handle<Thread>(this);
    state->running = true;
    m_State = state;
    state->thread = std::thread([state] {
        Kelto::ThreadScope attach;
        try
        {
            state->self.Get()->m_Start->Invoke();
        }
        catch (const Kelto::ScriptThrow& e)
        {
            LogUnhandled(e);
        }
        state->running = false;
        // From here the Thread object may be collected; its finaliser joins.
        state->self = Kelto::Handle<Thread>();
    });
}

void Thread::Join()
{
    auto* state = static_cast<ThreadState*>(m_State);
    if (state == nullptr)
        Kelto::Raise<ThreadStateException>("Thread has not been started.");
    if (state->thread.get_id() == std::this_thread::get_id())
        Kelto::Raise<ThreadStateException>("A thread cannot join itself.");
    if (state->thread.joinable())
        state->thread.join();
}

bool Thread::get_IsAlive()
{
    auto* state = static_cast<ThreadState*>(m_State);
    return state != nullptr && state->running;
}

void Thread::Sleep(int32_t milliseconds)
{
    if (milliseconds < -1)
        Kelto::Raise<ArgumentOutOfRangeException>("Timeout must be non-negative or -1.");
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds < 0 ? 0 : milliseconds));
}

void Thread::Finalize()
{
    auto* state = static_cast<ThreadState*>(m_State);
    if (state == nullptr)
        return;
    // Only reached once the thread has dropped its handle: it is ending.
    if (state->thread.joinable())
        state->thread.join();
    DeleteNative(state);
    m_State = nullptr;
}

// ---- Monitor ---------------------------------------------------------------------------
namespace
{
// A lock record stays in the table after its last user leaves, so taking a
// lock that was taken before allocates nothing; the address is only a key
// (the locking thread's stack keeps the object alive), and a record of an
// address that a later object reuses serves that object. Records without
// users are swept when the table has doubled since the last sweep, so
// locking many short-lived objects does not grow it without bound.
struct LockRecord
{
    Mutex mutex;
    // Raised under the table's guard only; lowered without it, after the
    // record's mutex is released (a record the sweep finds at zero cannot
    // gain a user meanwhile).
    std::atomic<int> users{0};
    // The holding thread (its mark) and how deep it holds the lock; written
    // only by the holder, so another thread reads at most a stale owner,
    // never its own mark.
    std::atomic<const void*> owner{nullptr};
    int depth = 0;
};

struct LockTable
{
    Mutex guard;
    std::unordered_map<const void*, LockRecord*> records;
    size_t sweepAt = 256;
};

LockTable& Locks()
{
    static LockTable* table = NewNative<LockTable>();
    return *table;
}

void SweepUnusedLocked(LockTable& t)
{
    for (auto it = t.records.begin(); it != t.records.end();)
    {
        if (it->second->users.load(std::memory_order_acquire) == 0)
        {
            DeleteNative(it->second);
            it = t.records.erase(it);
        }
        else
            ++it;
    }
    t.sweepAt = std::max<size_t>(256, 2 * t.records.size());
}

LockRecord* Acquire(Object* object)
{
    LockTable& t = Locks();
    Mutex::AutoLock lock(t.guard);
    auto it = t.records.find(object);
    if (it == t.records.end())
    {
        if (t.records.size() >= t.sweepAt)
            SweepUnusedLocked(t);
        it = t.records.emplace(object, NewNative<LockRecord>()).first;
    }
    it->second->users.fetch_add(1, std::memory_order_relaxed);
    return it->second;
}

void Release(LockRecord* r)
{
    r->users.fetch_sub(1, std::memory_order_release);
}

// The locks this thread holds, in the order taken, so that leaving one finds
// its record without the table; those taken beyond the list's room are only
// counted, and leaving them looks in the table.
struct HeldLock
{
    const void* object;
    LockRecord* record;
};
constexpr int kHeldLocks = 16;
thread_local HeldLock t_Held[kHeldLocks];
thread_local int t_Listed = 0;
thread_local int t_Unlisted = 0;
thread_local char t_ThreadMark;

void Hold(Object* object, LockRecord* r)
{
    if (r->depth++ == 0)
        r->owner.store(&t_ThreadMark, std::memory_order_relaxed);
    if (t_Listed < kHeldLocks)
        t_Held[t_Listed++] = {object, r};
    else
        ++t_Unlisted;
}

// The record of a lock this thread leaves, taken off its list; null when
// this thread doesn't hold the object's lock.
LockRecord* Unhold(Object* object)
{
    for (int i = t_Listed - 1; i >= 0; --i)
        if (t_Held[i].object == object)
        {
            LockRecord* r = t_Held[i].record;
            for (int k = i; k + 1 < t_Listed; ++k)
                t_Held[k] = t_Held[k + 1];
            --t_Listed;
            return r;
        }
    LockTable& t = Locks();
    Mutex::AutoLock lock(t.guard);
    auto it = t.records.find(object);
    if (it == t.records.end() || it->second->users.load(std::memory_order_relaxed) == 0 ||
        it->second->owner.load(std::memory_order_relaxed) != &t_ThreadMark)
        return nullptr;
    if (t_Unlisted > 0)
        --t_Unlisted;
    return it->second;
}
}  // namespace

void Monitor::Enter(Object* object)
{
    if (object == nullptr)
        Kelto::Raise<ArgumentNullException>("Value cannot be null.\nParameter name: obj");
    LockRecord* r = Acquire(object);
    r->mutex.Lock();
    Hold(object, r);
}

bool Monitor::TryEnter(Object* object)
{
    if (object == nullptr)
        Kelto::Raise<ArgumentNullException>("Value cannot be null.\nParameter name: obj");
    LockRecord* r = Acquire(object);
    if (r->mutex.TryLock())
    {
        Hold(object, r);
        return true;
    }
    Release(r);
    return false;
}

void Monitor::Exit(Object* object)
{
    if (object == nullptr)
        Kelto::Raise<ArgumentNullException>("Value cannot be null.\nParameter name: obj");
    LockRecord* r = Unhold(object);
    if (r == nullptr)
        Kelto::Raise<SynchronizationLockException>("Object synchronization method was called from an unsynchronized block of code.");
    if (--r->depth == 0)
        r->owner.store(nullptr, std::memory_order_relaxed);
    r->mutex.Unlock();
    Release(r);
}

// ---- Thread pool -------------------------------------------------------------------------
namespace
{
// The engine's recursive mutex in the shape condition variables expect.
struct PoolLock
{
    Mutex mutex;
    void lock() { mutex.Lock(); }
    void unlock() { mutex.Unlock(); }
};

struct WorkItem
{
    Kelto::Handle<ThreadPool::WaitCallback> callback;
    Kelto::Handle<Object> state;
};

class Pool
{
public:
    void Queue(WorkItem item)
    {
        std::lock_guard<PoolLock> lock(m_Lock);
        m_Items.push_back(std::move(item));
        m_InFlight.fetch_add(1, std::memory_order_relaxed);
        StartNeededLocked();
        m_Ready.notify_one();
    }
    int InFlight() const { return m_InFlight.load(std::memory_order_acquire); }

    bool SetMin(int32_t workers, int32_t io)
    {
        std::lock_guard<PoolLock> lock(m_Lock);
        if (workers < 0 || io < 0 || workers > m_MaxWorkers || io > m_MaxIo)
            return false;
        m_MinWorkers = workers;
        m_MinIo = io;
        return true;
    }
    bool SetMax(int32_t workers, int32_t io)
    {
        std::lock_guard<PoolLock> lock(m_Lock);
        if (workers < 1 || io < 1 || workers < m_MinWorkers || io < m_MinIo)
            return false;
        m_MaxWorkers = workers;
        m_MaxIo = io;
        StartNeededLocked();
        // Items a lower cap held back may run under a higher one.
        m_Ready.notify_all();
        return true;
    }
    void GetMin(int32_t& workers, int32_t& io)
    {
        std::lock_guard<PoolLock> lock(m_Lock);
        workers = m_MinWorkers;
        io = m_MinIo;
    }
    void GetMax(int32_t& workers, int32_t& io)
    {
        std::lock_guard<PoolLock> lock(m_Lock);
        workers = m_MaxWorkers;
        io = m_MaxIo;
    }

private:
    // A worker for every waiting item no idle worker will take, up to the
    // maximum. Workers stay once started; a lowered maximum only caps how
    // many run at once.
    void StartNeededLocked()
    {
        while (m_Threads < m_MaxWorkers && m_Items.size() > static_cast<size_t>(m_Idle + m_Starting))
        {
            ++m_Threads;
            ++m_Starting;
            std::thread([this] { Work(); }).detach();
        }
    }

    void Work()
    {
        Kelto::ThreadScope attach;
        {
            std::lock_guard<PoolLock> lock(m_Lock);
            --m_Starting;
        }
        for (;;)
        {
            WorkItem item;
            {
                std::unique_lock<PoolLock> lock(m_Lock);
                ++m_Idle;
                m_Ready.wait(lock, [this] { return !m_Items.empty() && m_Running < m_MaxWorkers; });
                --m_Idle;
                ++m_Running;
                item = std::move(m_Items.front());
                m_Items.pop_front();
            }
            try
            {
                item.callback.Get()->Invoke(item.state.Get());
            }
            catch (const Kelto::ScriptThrow& e)
            {
                LogUnhandled(e);
            }
            // Counted down once the item's own work (its completion
            // included) is over and its references are gone.
            item = WorkItem{};
            {
                std::lock_guard<PoolLock> lock(m_Lock);
                --m_Running;
            }
            // A waiting item the cap held back may go now.
            m_Ready.notify_one();
            m_InFlight.fetch_sub(1, std::memory_order_release);
        }
    }

    PoolLock m_Lock;  // a leaf lock: nothing else is taken while it is held
    std::condition_variable_any m_Ready;
    std::deque<WorkItem> m_Items;
    std::atomic<int> m_InFlight{0};
    int32_t m_Threads = 0;   // started, never stopped
    int32_t m_Starting = 0;  // started, not yet waiting
    int32_t m_Idle = 0;      // waiting for an item
    int32_t m_Running = 0;   // running an item
    // Four workers at most until the game sets its own limits.
    int32_t m_MinWorkers = 1;
    int32_t m_MaxWorkers = 4;
    int32_t m_MinIo = 1;
    int32_t m_MaxIo = 4;
};

Pool& ThePool()
{
    static Pool* pool = NewNative<Pool>();
    return *pool;
}
}  // namespace

bool ThreadPool::QueueUserWorkItem(WaitCallback* callback, Object* state)
{
    if (callback == nullptr)
        Kelto::Raise<ArgumentNullException>("Value cannot be null.\nParameter name: callBack");
    ThePool().Queue(WorkItem{Kelto::Handle<WaitCallback>(callback), Kelto::Handle<Object>(state)});
    return true;
}

int ThreadPool::WorkItemsInFlight()
{
    return ThePool().InFlight();
}

bool ThreadPool::SetMinThreads(int32_t workerThreads, int32_t completionPortThreads)
{
    return ThePool().SetMin(workerThreads, completionPortThreads);
}

bool ThreadPool::SetMaxThreads(int32_t workerThreads, int32_t completionPortThreads)
{
    return ThePool().SetMax(workerThreads, completionPortThreads);
}

void ThreadPool::GetMinThreads(int32_t& workerThreads, int32_t& completionPortThreads)
{
    ThePool().GetMin(workerThreads, completionPortThreads);
}

void ThreadPool::GetMaxThreads(int32_t& workerThreads, int32_t& completionPortThreads)
{
    ThePool().GetMax(workerThreads, completionPortThreads);
}
}  // namespace System::Threading
