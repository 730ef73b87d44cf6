#include "Runtime/GameCode/CallDelayed.h"

#include <cfloat>
#include <cstdint>
#include <set>
#include <vector>

#include "Runtime/Allocator/STLAllocator.h"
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
    uint64_t order;  // the queue's count of calls when it was queued
    bool gone;       // taken out of the first-in-first-out lane
};

// Due order: the time, then the order of queueing.
bool Before(const Callback& a, const Callback& b)
{
    return a.time < b.time || (a.time == b.time && a.order < b.order);
}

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
    using Lane = std::vector<Callback, stl_allocator<Callback, kMemManager>>;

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

    // A call of no delay that is due no earlier than the lane's last (a wait
    // for the next frame, nearly every one a frame queues) goes to the back
    // of the lane instead of into the tree; the queue's order is the lane's
    // and the tree's merged by due time and order of queueing, as one tree
    // would keep them. A lane record taken out is marked gone, so places in
    // the lane stay valid through a pass's calls; the gone ones are dropped
    // between passes.
    bool TakesIntoLane(const Callback& callback) const
    {
        return !callback.repeat && (lane.size() == laneHead || lane.back().time <= callback.time);
    }
    // The next record of the lane not gone, at or after `at`.
    size_t LaneLive(size_t at) const
    {
        while (at < lane.size() && lane[at].gone)
            ++at;
        return at;
    }
    void TakeFromLane(size_t at)
    {
        lane[at].gone = true;
        --laneLive;
        if (at == laneHead)
            laneHead = LaneLive(laneHead);
    }
    // Outside passes only: the places of the lane's records move.
    void CompactLane()
    {
        if (laneHead == lane.size())
        {
            lane.clear();
            laneHead = 0;
            return;
        }
        const size_t dead = lane.size() - laneLive;
        if (dead < 64 || dead < laneLive)
            return;
        size_t kept = 0;
        for (size_t i = laneHead; i < lane.size(); ++i)
            if (!lane[i].gone)
                lane[kept++] = lane[i];
        lane.resize(kept);
        laneHead = 0;
    }
    // Takes out every record `matches` names, in due order, running each
    // one's clean-up after it is out.
    template <class Matches>
    void CancelMatching(Matches matches)
    {
        auto it = calls.begin();
        size_t at = laneHead;
        for (;;)
        {
            at = LaneLive(at);
            const bool inLane = at < lane.size();
            const bool inTree = it != calls.end();
            if (!inLane && !inTree)
                return;
            if (inLane && (!inTree || Before(lane[at], *it)))
            {
                const Callback& record = lane[at];
                if (!matches(record))
                {
                    ++at;
                    continue;
                }
                const DelayedCallManager::CleanupUserData cleanup = record.cleanup;
                void* data = record.userData;
                TakeFromLane(at);
                ++at;
                if (cleanup != nullptr)
                    cleanup(data);
                continue;
            }
            if (!matches(*it))
            {
                ++it;
                continue;
            }
            const DelayedCallManager::CleanupUserData cleanup = it->cleanup;
            void* data = it->userData;
            it = Remove(it);
            if (cleanup != nullptr)
                cleanup(data);
        }
    }

    MemoryPool pool;
    Container calls;
    Container::iterator next;
    int32_t passStamp = 0;
    uint64_t queued = 0;
    Lane lane;
    size_t laneHead = 0;
    size_t laneLive = 0;
    int passes = 0;  // passes running (a call may run one)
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
    return m_Queue->calls.size() + m_Queue->laneLive;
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
    callback.order = m_Queue->queued++;
    callback.gone = false;
    DelayedCallQueue& queue = *m_Queue;
    if (delay == 0.0f && queue.TakesIntoLane(callback))
    {
        queue.lane.push_back(callback);
        ++queue.laneLive;
        return;
    }
    queue.calls.insert(callback);
}

void DelayedCallManager::Update(int passValue)
{
    DelayedCallQueue& queue = *m_Queue;
    const double passTime = ActiveTime();
    const int32_t frame = FrameCount();
    ++queue.passStamp;
    const int32_t passStamp = queue.passStamp;
    ++queue.passes;

    auto skipped = [&](const Callback& record) {
        return (record.mode & passValue) == 0 || record.stamp == passStamp ||
               (record.timeStamp != -1 && record.timeStamp > frame);
    };
    auto it = queue.calls.begin();
    size_t at = queue.laneHead;
    for (;;)
    {
        at = queue.LaneLive(at);
        const bool inTree = it != queue.calls.end();
        if (at < queue.lane.size() && (!inTree || Before(queue.lane[at], *it)))
        {
            // The lane's record is next: the tree's cursor is kept valid
            // through its call as the next position.
            const Callback& record = queue.lane[at];
            if (record.time > passTime)
                break;
            if (skipped(record))
            {
                ++at;
                continue;
            }
            Object* object = Object::IDToPointer(record.object.GetInstanceID());
            const DelayedCall call = record.call;
            const CleanupUserData cleanup = record.cleanup;
            void* userData = record.userData;
            queue.TakeFromLane(at);
            ++at;
            queue.next = it;
            if (object != nullptr)
                call(object, userData);
            if (cleanup != nullptr)
                cleanup(userData);
            it = queue.next;
            continue;
        }
        if (!inTree || it->time > passTime)
            break;
        queue.next = std::next(it);
        const Callback& record = *it;
        if (skipped(record))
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
            copy.order = queue.queued++;  // after every call queued before it at its time, as one tree keeps them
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
    if (--queue.passes == 0)
        queue.CompactLane();
}

void DelayedCallManager::ClearAll()
{
    DelayedCallQueue& queue = *m_Queue;
    // Callbacks may queue or cancel calls: the queue is taken over first.
    DelayedCallQueue::Container calls(ByDueTime(), PoolAllocator<Callback>(&queue.pool));
    calls.swap(queue.calls);
    DelayedCallQueue::Lane lane;
    lane.swap(queue.lane);
    size_t at = queue.laneHead;
    queue.laneHead = 0;
    queue.laneLive = 0;
    queue.next = queue.calls.end();
    auto clear = [](const Callback& record) {
        if (record.mode & kDelayedCallOnClear)
        {
            if (Object* object = Object::IDToPointer(record.object.GetInstanceID()))
                record.call(object, record.userData);
        }
        if (record.cleanup != nullptr)
            record.cleanup(record.userData);
    };
    // In due order, the lane's and the tree's merged.
    auto it = calls.begin();
    for (;;)
    {
        while (at < lane.size() && lane[at].gone)
            ++at;
        const bool inTree = it != calls.end();
        if (at < lane.size() && (!inTree || Before(lane[at], *it)))
            clear(lane[at++]);
        else if (inTree)
            clear(*it++);
        else
            break;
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
    m_Queue->CancelMatching([&](const Callback& record) {
        return record.call == function && record.object == object && (match == nullptr || match(record.userData, userData));
    });
}

void DelayedCallManager::CancelCallDelayed2(PPtr<Object> object, DelayedCall function, DelayedCall otherFunction)
{
    m_Queue->CancelMatching([&](const Callback& record) {
        return (record.call == function || record.call == otherFunction) && record.object == object;
    });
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
