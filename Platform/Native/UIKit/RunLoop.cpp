/*
 * Delayed performs and timers share one unsorted list, which is searched for the earliest item
 * each time, while dispatched blocks wait in a second list behind a mutex because other threads
 * add to it. A timer and its list entry refer to each other: the entry owns the timer, and the
 * timer remembers the entry's id so that it can remove or replace it. A repeating timer gets a new
 * entry for each firing. The worker queues are separate, with their own lock and threads, and
 * reach the main queue only through the blocks their operations dispatch.
 */
#include "Platform/Native/UIKit/RunLoop.h"

#include <algorithm>
#include <cmath>

// --- The main queue ---

// Never destroyed: used until the process ends, after the engine's memory
// manager (which serves operator new) has been taken down.
MainQueue& MainQueue::Get()
{
    // The queue takes the thread that makes it as the main thread, so the first call has to come
    // from there.
    static MainQueue* queue = new MainQueue();
    return *queue;
}

void MainQueue::DispatchAsync(std::function<void()> block)
{
    std::lock_guard<std::mutex> lock(m_BlocksMutex);
    m_Blocks.push_back(std::move(block));
}

void MainQueue::PerformOnMainThread(std::function<void()> block, bool waitUntilDone)
{
    // Waiting here on the main thread would block the very thread that runs the turns.
    if (IsMainThread())
    {
        block();
        return;
    }
    if (!waitUntilDone)
    {
        DispatchAsync(std::move(block));
        return;
    }
    struct Done
    {
        std::mutex mutex;
        std::condition_variable signal;
        bool done = false;
    };
    // Both sides share ownership of this state. The waiting caller may wake and return while the
    // main thread is still inside notify_all or releasing the mutex.
    auto done = std::make_shared<Done>();
    DispatchAsync([done, block = std::move(block)] {
        block();
        std::lock_guard<std::mutex> lock(done->mutex);
        done->done = true;
        done->signal.notify_all();
    });
    std::unique_lock<std::mutex> lock(done->mutex);
    // The flag covers a block that finished before the wait began, as well as a wake without a
    // signal. The caller stays here until some turn has run the block.
    done->signal.wait(lock, [&] { return done->done; });
}

PerformRequest MainQueue::Schedule(std::function<void()> block, double seconds, const void* target, SelectorKey selector,
                                   const void* argument)
{
    Delayed item;
    // A negative delay counts as zero: at time 5, a delay of -1 is due at 5, not 4.
    item.due = m_Now + (seconds > 0 ? seconds : 0);
    // The sequence orders items with equal due times and marks what a turn may run, while the id
    // serves handles. Both start at 1, so an id of 0 means no entry.
    item.sequence = m_NextSequence++;
    item.id = m_NextId++;
    item.block = std::move(block);
    item.target = target;
    item.selector = selector;
    item.argument = argument;
    m_Delayed.push_back(std::move(item));
    return {m_Delayed.back().id};
}

PerformRequest MainQueue::PerformAfterDelay(std::function<void()> block, double seconds)
{
    return Schedule(std::move(block), seconds, nullptr, {}, nullptr);
}

// Takes an absolute time, unlike Schedule, which takes a delay. The timer pointer marks the entry:
// it has no block, and the cancel functions pass over it.
uint64_t MainQueue::ScheduleTimer(const std::shared_ptr<NSTimer>& timer, double due)
{
    Delayed item;
    item.due = due;
    item.sequence = m_NextSequence++;
    item.id = m_NextId++;
    item.timer = timer;
    m_Delayed.push_back(std::move(item));
    return m_Delayed.back().id;
}

void MainQueue::CancelMatching(const void* target, SelectorKey selector, const void* argument, bool matchSelector)
{
    // Performs made without a key have a null target, so a null here would match them all.
    if (target == nullptr)
        return;
    m_Delayed.erase(std::remove_if(m_Delayed.begin(), m_Delayed.end(),
                                   [&](const Delayed& d) {
                                       return d.timer == nullptr && d.target == target &&
                                              (!matchSelector || (d.selector == selector && d.argument == argument));
                                   }),
                    m_Delayed.end());
}

bool MainQueue::Cancel(PerformRequest request)
{
    auto found = std::find_if(m_Delayed.begin(), m_Delayed.end(),
                              [&](const Delayed& d) { return d.timer == nullptr && d.id == request.id; });
    if (found == m_Delayed.end())
        return false;
    m_Delayed.erase(found);
    return true;
}

bool MainQueue::TakeDue(double now, uint64_t cutoff, Delayed& item)
{
    auto best = m_Delayed.end();
    for (auto it = m_Delayed.begin(); it != m_Delayed.end(); ++it)
    {
        if (it->due > now || it->sequence >= cutoff)
            continue;
        // Earliest due time first, then lowest sequence. With items due at 3 (sequence 1), 2.5
        // (sequence 2) and 3 (sequence 5), a turn at 3 takes 2.5, then sequence 1, then sequence
        // 5.
        if (best == m_Delayed.end() || it->due < best->due || (it->due == best->due && it->sequence < best->sequence))
            best = it;
    }
    if (best == m_Delayed.end())
        return false;
    // The item leaves the list before it runs, so its block is free to add, cancel or invalidate
    // without disturbing a search.
    item = std::move(*best);
    m_Delayed.erase(best);
    return true;
}

int MainQueue::RunTurn(double now)
{
    m_Now = now;
    std::vector<std::function<void()>> blocks;
    {
        std::lock_guard<std::mutex> lock(m_BlocksMutex);
        // The blocks are swapped out and run without the lock, so they may dispatch more. Those
        // land in the emptied list and wait for the next turn.
        blocks.swap(m_Blocks);
    }
    // Items one of them drops (a cancel, an invalidation) are gone from the
    // list before their turn comes, so they never run.
    const uint64_t cutoff = m_NextSequence;
    int ran = 0;
    Delayed item;
    while (TakeDue(now, cutoff, item))
    {
        ++ran;
        if (item.timer != nullptr)
            item.timer->FiredByRunLoop(item.due, now);
        else
            item.block();
    }
    for (auto& block : blocks)
        block();
    return ran + int(blocks.size());
}

int MainQueue::RunUntil(double time)
{
    int ran = 0;
    for (;;)
    {
        double due = 0;
        const bool hasDue = NextDueTime(due) && due <= time;
        // Stops only when no item is due by the time and no block waits, so work queued by the
        // last turn is still run.
        if (!hasDue && !HasPending())
            break;
        // The clock never goes back: an item already overdue runs at the current time. With only
        // blocks waiting, the turn also uses the current time.
        ran += RunTurn(hasDue ? std::max(due, m_Now) : m_Now);
    }
    m_Now = std::max(m_Now, time);
    return ran;
}

bool MainQueue::HasPending() const
{
    std::lock_guard<std::mutex> lock(m_BlocksMutex);
    return !m_Blocks.empty();
}

bool MainQueue::NextDueTime(double& due) const
{
    bool found = false;
    // When the list is empty, due is left as the caller set it.
    for (const Delayed& d : m_Delayed)
    {
        if (!found || d.due < due)
            due = d.due;
        found = true;
    }
    return found;
}

void MainQueue::Clear()
{
    {
        std::lock_guard<std::mutex> lock(m_BlocksMutex);
        m_Blocks.clear();
    }
    std::vector<Delayed> dropped;
    // The list is emptied before the items are destroyed, so a destructor that calls back into the
    // queue finds a consistent list. The id counter runs on, so a handle from before cannot match
    // a later item.
    dropped.swap(m_Delayed);
    for (Delayed& d : dropped)
    {
        if (d.timer != nullptr)
        {
            d.timer->m_Valid = false;
            d.timer->m_Pending = 0;
        }
    }
    m_Now = 0;
}

// --- Timers ---

NSTimer::NSTimer(double interval, bool repeats, std::function<void(NSTimer&)> block, NotificationInfo userInfo)
    : m_Interval(interval > 0 ? interval : kMinimumInterval),
      m_Repeats(repeats),
      m_Block(std::move(block)),
      m_UserInfo(std::move(userInfo))
{
}

std::shared_ptr<NSTimer> NSTimer::ScheduledTimer(double interval, bool repeats, std::function<void(NSTimer&)> block,
                                                 NotificationInfo userInfo)
{
    auto timer = std::make_shared<NSTimer>(interval, repeats, std::move(block), std::move(userInfo));
    MainQueue& queue = MainQueue::Get();
    // The first firing comes one interval after the current turn's time, not at once.
    timer->m_FireDate = queue.Now() + timer->m_Interval;
    timer->m_Pending = queue.ScheduleTimer(timer, timer->m_FireDate);
    return timer;
}

void NSTimer::Invalidate()
{
    if (!m_Valid)
        return;
    m_Valid = false;
    if (m_Pending != 0)
    {
        auto& delayed = MainQueue::Get().m_Delayed;
        const uint64_t pending = m_Pending;
        m_Pending = 0;
        // The entry holds this timer: take it out before it is released.
        auto found = std::find_if(delayed.begin(), delayed.end(), [&](const MainQueue::Delayed& d) { return d.id == pending; });
        if (found != delayed.end())
        {
            // The reference is released at the end of this scope, after the erase is complete. It
            // may be the last one, so nothing of this object is touched afterwards.
            std::shared_ptr<NSTimer> keep = std::move(found->timer);
            delayed.erase(found);
        }
    }
}

void NSTimer::SetFireDate(double date)
{
    if (!m_Valid)
        return;
    // The entry erased next may hold the last reference to this timer.
    std::shared_ptr<NSTimer> self = shared_from_this();
    auto& delayed = MainQueue::Get().m_Delayed;
    delayed.erase(std::remove_if(delayed.begin(), delayed.end(), [&](const MainQueue::Delayed& d) { return d.id == m_Pending; }),
                  delayed.end());
    m_FireDate = date;
    m_Pending = MainQueue::Get().ScheduleTimer(self, date);
}

void NSTimer::Pause()
{
    // A paused timer stays valid and keeps its entry, so it still counts as pending and
    // NextDueTime can answer with the distant date.
    SetFireDate(kDistantFuture);
}

void NSTimer::Resume()
{
    // The timer is due now but fires in the next turn, and a repeating one takes its schedule from
    // this moment on.
    SetFireDate(MainQueue::Get().Now());
}

void NSTimer::Fire()
{
    if (!m_Valid)
        return;
    std::shared_ptr<NSTimer> self = shared_from_this();
    m_Block(*this);
    if (!m_Repeats)
        Invalidate();
}

void NSTimer::FiredByRunLoop(double due, double now)
{
    // The run loop has let go of the entry: this keeps the timer alive
    // through its own block, which may invalidate it.
    std::shared_ptr<NSTimer> self = shared_from_this();
    m_Pending = 0;
    if (m_Repeats)
    {
        double next = due + m_Interval;
        // Jumps to the first scheduled time after now. Due at 1 with interval 1 and a turn at 3.5:
        // floor(2.5) + 1 is 3, so the next firing is at 4 and those at 2 and 3 are skipped.
        if (next <= now)
            next = due + m_Interval * (std::floor((now - due) / m_Interval) + 1);
        m_FireDate = next;
        // The next entry is made before the block runs, so the block can invalidate or move it.
        m_Pending = MainQueue::Get().ScheduleTimer(self, next);
    }
    m_Block(*this);
    // A one-shot timer that its block did not set going again is done.
    if (!m_Repeats && m_Pending == 0)
        m_Valid = false;
}

// --- Worker queues ---

namespace
{
// The queue whose operation this thread is running, if any.
thread_local const OperationQueue* tRunningQueue = nullptr;
}  // namespace

OperationQueue::OperationQueue(int maxConcurrentOperations)
{
    const int processors = int(std::thread::hardware_concurrency());
    // The processor count may be reported as 0 when it is not known, and the minimum of two covers
    // that.
    m_Max = maxConcurrentOperations > 0 ? maxConcurrentOperations : std::max(2, processors);
}

OperationQueue::~OperationQueue()
{
    WaitUntilAllOperationsAreFinished();
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // Set under the lock, so a worker cannot miss it between checking its condition and going
        // to sleep. The lock is released before the join, because the workers need it to wake and
        // leave.
        m_Stopping = true;
    }
    m_Wake.notify_all();
    for (std::thread& thread : m_Threads)
        thread.join();
}

// Never destroyed: its threads may still run when static destructors do.
OperationQueue& OperationQueue::Global()
{
    static OperationQueue* queue = new OperationQueue();
    return *queue;
}

void OperationQueue::AddOperation(std::function<void()> operation)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Queue.push_back(std::move(operation));
    // Threads are started on demand: a new one only when none is idle and the limit is not
    // reached. It first has to get the mutex held here.
    if (m_IdleThreads == 0 && int(m_Threads.size()) < m_Max)
        m_Threads.emplace_back([this] { Work(); });
    else
        m_Wake.notify_one();
}

void OperationQueue::Work()
{
    tRunningQueue = this;
    std::unique_lock<std::mutex> lock(m_Mutex);
    for (;;)
    {
        ++m_IdleThreads;
        m_Wake.wait(lock, [this] { return m_Stopping || !m_Queue.empty(); });
        --m_IdleThreads;
        // Awake with nothing queued means the queue is stopping. Operations still queued are run
        // before a worker leaves.
        if (m_Queue.empty())
            return;
        std::function<void()> operation = std::move(m_Queue.front());
        m_Queue.pop_front();
        ++m_Running;
        lock.unlock();
        operation();
        // Destroys what the operation captured, outside the lock and before it stops counting as
        // running, so a waiter returns only after those captures are gone.
        operation = nullptr;
        lock.lock();
        --m_Running;
        // A waiter inside one of the operations waits for one still running.
        if (m_Running <= 1 && m_Queue.empty())
            m_Idle.notify_all();
    }
}

void OperationQueue::WaitUntilAllOperationsAreFinished()
{
    // An operation that waits for its own queue waits for the others: for
    // itself it would wait for ever.
    const size_t own = tRunningQueue == this ? 1 : 0;
    std::unique_lock<std::mutex> lock(m_Mutex);
    // With own at 1, an operation that waits while one other runs sees 2, and goes on when that
    // one ends and the count falls to 1.
    m_Idle.wait(lock, [this, own] { return m_Running == own && m_Queue.empty(); });
}

size_t OperationQueue::OperationCount() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Queue.size() + m_Running;
}
