#include "Runtime/GameCode/CallDelayed.h"

#include <cfloat>
#include <set>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MemoryPool.h"

namespace
{
TimeManagerClocks* gClocks = nullptr;

double FixedTime()
{
    return gClocks != nullptr ? gClocks->GetFixedTime() : 0.0;
}
double FrameTime()
{
    return gClocks != nullptr ? gClocks->GetFrameTime() : 0.0;
}
double ActiveTime()
{
    return gClocks != nullptr ? gClocks->GetActiveTime() : 0.0;
}
int32_t FrameCount()
{
    return gClocks != nullptr ? gClocks->GetFrameCount() : 0;
}

struct Callback
{
    double time;
    int32_t timeStamp;  // earliest frame, or -1
    float repeatRate;
    bool repeat;
    void* userData;
    DelayedCallManager::DelayedCall call;
    DelayedCallManager::CleanupUserData cleanup;
    PPtr<Object> object;
    int mode;
    int32_t stamp;
};

struct ByDueTime
{
    bool operator()(const Callback& a, const Callback& b) const { return a.time < b.time; }
};

// Queue nodes come from one fixed-size block pool.
template <class T>
struct PoolAllocator
{
    using value_type = T;
    MemoryPool* pool;

    explicit PoolAllocator(MemoryPool* p) : pool(p) {}
    template <class U>
    PoolAllocator(const PoolAllocator<U>& other) : pool(other.pool)
    {
    }
    T* allocate(size_t n)
    {
        if (n == 1 && sizeof(T) <= static_cast<size_t>(pool->GetBlockSize()))
            return static_cast<T*>(pool->Allocate(sizeof(T)));
        return static_cast<T*>(malloc_internal(sizeof(T) * n, alignof(T), kMemManager, 0, "", 0));
    }
    void deallocate(T* p, size_t n)
    {
        if (n == 1 && sizeof(T) <= static_cast<size_t>(pool->GetBlockSize()))
            pool->Deallocate(p);
        else
            free_alloc_internal(p, kMemManager);
    }
    template <class U>
    bool operator==(const PoolAllocator<U>& other) const
    {
        return pool == other.pool;
    }
};

// One queue node: the tree's links (four words) and the record. The pool's
// blocks are sized for it on this platform's pointer width.
constexpr int kQueueBlockSize = 128;

// The most runs a repeating call makes in one pass to catch up missed periods.
constexpr double kMaxCatchUpRuns = 10000.0;
}  // namespace

class DelayedCallQueue
{
public:
    using Container = std::multiset<Callback, ByDueTime, PoolAllocator<Callback>>;

    DelayedCallQueue()
        : pool(false, "mempoolalloc", kQueueBlockSize, 32768, kMemManager),
          calls(ByDueTime(), PoolAllocator<Callback>(&pool)),
          next(calls.end())
    {
    }

    // Keeps the running pass's next position valid.
    Container::iterator Remove(Container::iterator it)
    {
        if (it == next)
            ++next;
        return calls.erase(it);
    }

    MemoryPool pool;
    Container calls;
    Container::iterator next;
    int32_t passStamp = 0;
};

void SetTimeManagerClocks(TimeManagerClocks* clocks)
{
    gClocks = clocks;
}

TimeManagerClocks* GetTimeManagerClocks()
{
    return gClocks;
}

DelayedCallManager::DelayedCallManager(MemLabelId label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_Queue(NewWithLabel<DelayedCallQueue>(kMemManager))
{
}

DelayedCallManager::~DelayedCallManager()
{
    DeleteWithLabel(m_Queue, kMemManager);
}

size_t DelayedCallManager::GetQueuedCount() const
{
    return m_Queue->calls.size();
}

void DelayedCallManager::CallDelayed(DelayedCall function, PPtr<Object> object, float delay, void* userData,
                                     float repeatRate, CleanupUserData cleanup, int mode)
{
    double base = DBL_MAX;
    if (mode & kDelayedCallFixedStep)
        base = FixedTime();
    if (mode & kDelayedCallFramePhase)
        base = base < FrameTime() ? base : FrameTime();
    if ((mode & (kDelayedCallFixedStep | kDelayedCallFramePhase)) == 0)
        base = ActiveTime();

    Callback callback;
    callback.time = static_cast<double>(delay) + base;
    callback.timeStamp = (mode & kDelayedCallNextFrame) ? FrameCount() + 1 : -1;
    callback.repeatRate = repeatRate;
    callback.repeat = repeatRate != 0.0f;
    callback.userData = userData;
    callback.call = function;
    callback.cleanup = cleanup;
    callback.object = object;
    callback.mode = mode;
    callback.stamp = m_Queue->passStamp;
    m_Queue->calls.insert(callback);
}

void DelayedCallManager::Update(int passValue)
{
    DelayedCallQueue& queue = *m_Queue;
    const double passTime = ActiveTime();
    const int32_t frame = FrameCount();
    ++queue.passStamp;
    const int32_t passStamp = queue.passStamp;

    auto it = queue.calls.begin();
    while (it != queue.calls.end() && it->time <= passTime)
    {
        queue.next = std::next(it);
        const Callback& record = *it;
        if ((record.mode & passValue) == 0 || record.stamp == passStamp ||
            (record.timeStamp != -1 && record.timeStamp > frame))
        {
            it = queue.next;
            continue;
        }

        Object* object = Object::IDToPointer(record.object.GetInstanceID());
        const DelayedCall call = record.call;
        const CleanupUserData cleanup = record.cleanup;
        void* userData = record.userData;
        if (object != nullptr && record.repeat)
        {
            Callback copy = record;
            copy.time = record.time + static_cast<double>(record.repeatRate);
            if (copy.mode & kDelayedCallNextFrame)
                copy.timeStamp = frame + 1;
            // A rate that does not move the due time forward (negative, or
            // lost in rounding) would make the call due again at once and
            // the pass would never end; so would, in practice, a rate so
            // small that catching up needs more runs than a pass can make.
            // Such a call waits for the next pass.
            if (!(copy.time > record.time) ||
                (copy.time <= passTime &&
                 (passTime - copy.time) / static_cast<double>(copy.repeatRate) > kMaxCatchUpRuns))
                copy.stamp = passStamp;
            // A copy that is due before the next record is visited next, so
            // that a call catches up the periods it missed.
            auto inserted = queue.calls.insert(copy);
            if (std::next(inserted) == queue.next)
                queue.next = inserted;
            queue.Remove(it);
            call(object, userData);
        }
        else if (object != nullptr)
        {
            queue.Remove(it);
            call(object, userData);
            if (cleanup != nullptr)
                cleanup(userData);
        }
        else
        {
            queue.Remove(it);
            if (cleanup != nullptr)
                cleanup(userData);
        }
        it = queue.next;
    }
    queue.next = queue.calls.end();
}

void DelayedCallManager::ClearAll()
{
    DelayedCallQueue& queue = *m_Queue;
    // Callbacks may queue or cancel calls: the queue is taken over first.
    DelayedCallQueue::Container calls(ByDueTime(), PoolAllocator<Callback>(&queue.pool));
    calls.swap(queue.calls);
    queue.next = queue.calls.end();
    for (const Callback& record : calls)
    {
        if (record.mode & kDelayedCallOnClear)
        {
            if (Object* object = Object::IDToPointer(record.object.GetInstanceID()))
                record.call(object, record.userData);
        }
        if (record.cleanup != nullptr)
            record.cleanup(record.userData);
    }
}

void DelayedCallManager::MainThreadCleanup()
{
    ClearAll();
    Super::MainThreadCleanup();
}

void DelayedCallManager::CancelCallDelayed(PPtr<Object> object, DelayedCall function, MatchUserData match,
                                           void* userData)
{
    DelayedCallQueue& queue = *m_Queue;
    for (auto it = queue.calls.begin(); it != queue.calls.end();)
    {
        if (it->call == function && it->object == object && (match == nullptr || match(it->userData, userData)))
        {
            const CleanupUserData cleanup = it->cleanup;
            void* data = it->userData;
            it = queue.Remove(it);
            if (cleanup != nullptr)
                cleanup(data);
        }
        else
        {
            ++it;
        }
    }
}

void DelayedCallManager::CancelCallDelayed2(PPtr<Object> object, DelayedCall function, DelayedCall otherFunction)
{
    DelayedCallQueue& queue = *m_Queue;
    for (auto it = queue.calls.begin(); it != queue.calls.end();)
    {
        if ((it->call == function || it->call == otherFunction) && it->object == object)
        {
            const CleanupUserData cleanup = it->cleanup;
            void* data = it->userData;
            it = queue.Remove(it);
            if (cleanup != nullptr)
                cleanup(data);
        }
        else
        {
            ++it;
        }
    }
}

DelayedCallManager* GetDelayedCallManagerPtr()
{
    return static_cast<DelayedCallManager*>(GetManagerFromContext(ManagerContext::kDelayedCallManager));
}

DelayedCallManager& GetDelayedCallManager()
{
    return *GetDelayedCallManagerPtr();
}

void CallDelayed(DelayedCallManager::DelayedCall function, PPtr<Object> object, float delay, void* userData,
                 float repeatRate, DelayedCallManager::CleanupUserData cleanup, int mode)
{
    DelayedCallManager* manager = GetDelayedCallManagerPtr();
    if (manager == nullptr)
    {
        ErrorString("A delayed call was queued without a delayed-call manager");
        if (cleanup != nullptr)
            cleanup(userData);
        return;
    }
    manager->CallDelayed(function, object, delay, userData, repeatRate, cleanup, mode);
}

void DelayedDestroyCallback(Object* object, void*)
{
    DestroyObjectHighLevel(object, false);
}

void DestroyObjectDelayed(Object* object, float delay)
{
    CallDelayed(&DelayedDestroyCallback, PPtr<Object>(object), delay, nullptr, 0.0f, nullptr,
                DelayedCallManager::kDelayedCallFixedStep | DelayedCallManager::kDelayedCallFramePhase |
                    DelayedCallManager::kDelayedCallOnClear);
}

void RegisterClass_DelayedCallManager()
{
    RegisterInitializeClassCallback(ClassID_DelayedCallManager, &DelayedCallManager::RegisterClass, nullptr, nullptr,
                                    nullptr);
}
