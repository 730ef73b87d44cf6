// The main queue and its run loop, delayed performs, timers, and the worker
// queues whose results go back to the main queue.
//
// The run loop runs in turns at times its driver gives: the host's clock
// (the headless host's virtual one), or RunUntil in tests without a host. A
// turn runs the delayed performs and timers that are due, in due-time order
// and, at equal times, in the order they were scheduled, then the blocks
// dispatched before it began. What a turn schedules, even when already due,
// waits for the next turn, so nothing spins a turn; a repeating timer fires
// at most once a turn and keeps its schedule (a late one skips the firings
// it missed). Everything but DispatchAsync and PerformOnMainThread belongs
// to the main thread.
#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "Platform/Native/UIKit/UserInfo.h"

class NSTimer;

// A delayed perform, for cancelling it.
struct PerformRequest
{
    uint64_t id = 0;
    bool IsValid() const { return id != 0; }
};

// A selector's identity: the bytes of the member function pointer.
struct SelectorKey
{
    std::array<unsigned char, 2 * sizeof(void*)> bytes {};
    bool operator==(const SelectorKey&) const = default;
};
template <class MemberFunction>
SelectorKey SelectorKeyOf(MemberFunction selector)
{
    static_assert(sizeof(MemberFunction) <= sizeof(SelectorKey::bytes));
    SelectorKey key;
    std::memcpy(key.bytes.data(), &selector, sizeof(MemberFunction));
    return key;
}

class MainQueue
{
public:
    static MainQueue& Get();

    // From any thread; runs in the next turn.
    void DispatchAsync(std::function<void()> block);
    // Runs the block on the main thread: at once when called there, else in
    // the next turn, the caller waiting for it when asked to.
    void PerformOnMainThread(std::function<void()> block, bool waitUntilDone);
    bool IsMainThread() const { return std::this_thread::get_id() == m_MainThread; }

    // The run loop's delayed perform; a zero (or negative) delay runs in the next turn.
    PerformRequest PerformAfterDelay(std::function<void()> block, double seconds);
    // A perform keyed by its target, selector and argument (compared by
    // identity), which CancelPreviousPerformRequests matches.
    template <class T>
    PerformRequest PerformSelector(T* target, void (T::*selector)(), double seconds)
    {
        return Schedule([target, selector] { (target->*selector)(); }, seconds, target, SelectorKeyOf(selector), nullptr);
    }
    template <class T, class A>
    PerformRequest PerformSelector(T* target, void (T::*selector)(A*), A* argument, double seconds)
    {
        return Schedule([target, selector, argument] { (target->*selector)(argument); }, seconds, target,
                        SelectorKeyOf(selector), argument);
    }
    // Drops the pending performs whose target, selector and argument all match.
    template <class T>
    void CancelPreviousPerformRequests(T* target, void (T::*selector)(), const void* argument = nullptr)
    {
        CancelMatching(target, SelectorKeyOf(selector), argument, true);
    }
    template <class T, class A>
    void CancelPreviousPerformRequests(T* target, void (T::*selector)(A*), const void* argument)
    {
        CancelMatching(target, SelectorKeyOf(selector), argument, true);
    }
    // Every pending keyed perform of the target.
    void CancelPreviousPerformRequests(const void* target) { CancelMatching(target, {}, nullptr, false); }
    // Drops one perform; false when it ran or was dropped already.
    bool Cancel(PerformRequest request);

    // Runs one turn at the given time. Returns how many blocks, performs
    // and timer firings ran.
    int RunTurn(double now);
    // Runs turns up to the time: each due item in a turn at its own due
    // time, then what the turns queued; the clock ends at the time.
    int RunUntil(double time);
    double Now() const { return m_Now; }
    // Dispatched blocks wait.
    bool HasPending() const;
    // The earliest due time of a perform or a timer; false when none waits.
    bool NextDueTime(double& due) const;
    size_t PendingPerformCount() const { return m_Delayed.size(); }
    // Drops everything queued, invalidates the timers and sets the clock to
    // zero (tests).
    void Clear();

private:
    friend class NSTimer;
    struct Delayed
    {
        double due = 0;
        uint64_t sequence = 0;
        uint64_t id = 0;
        std::function<void()> block;
        std::shared_ptr<NSTimer> timer;
        const void* target = nullptr;
        SelectorKey selector;
        const void* argument = nullptr;
    };
    PerformRequest Schedule(std::function<void()> block, double seconds, const void* target, SelectorKey selector,
                            const void* argument);
    uint64_t ScheduleTimer(const std::shared_ptr<NSTimer>& timer, double due);
    void CancelMatching(const void* target, SelectorKey selector, const void* argument, bool matchSelector);
    // Takes out the next item due by the time among those scheduled before the cutoff.
    bool TakeDue(double now, uint64_t cutoff, Delayed& item);

    mutable std::mutex m_BlocksMutex;
    std::vector<std::function<void()>> m_Blocks;
    std::vector<Delayed> m_Delayed;
    double m_Now = 0;
    uint64_t m_NextSequence = 1;
    uint64_t m_NextId = 1;
    std::thread::id m_MainThread = std::this_thread::get_id();
};

// A timer on the main run loop. The run loop holds a valid timer until it is
// invalidated or, for a one-shot timer, has fired; the timer owns its block.
// An interval of zero or less is taken as 0.0001 seconds, as the platform does.
class NSTimer : public std::enable_shared_from_this<NSTimer>
{
public:
    static constexpr double kMinimumInterval = 0.0001;
    // A fire date no run reaches.
    static constexpr double kDistantFuture = 6.0e10;

    static std::shared_ptr<NSTimer> ScheduledTimer(double interval, bool repeats, std::function<void(NSTimer&)> block,
                                                   NotificationInfo userInfo = {});
    template <class T>
    static std::shared_ptr<NSTimer> ScheduledTimer(double interval, T* target, void (T::*selector)(NSTimer&),
                                                   bool repeats, NotificationInfo userInfo = {})
    {
        return ScheduledTimer(interval, repeats, [target, selector](NSTimer& t) { (target->*selector)(t); },
                              std::move(userInfo));
    }

    void Invalidate();
    bool IsValid() const { return m_Valid; }
    // Fires now: the block runs; a one-shot timer is invalidated, a
    // repeating one keeps its schedule.
    void Fire();
    double TimeInterval() const { return m_Interval; }
    bool Repeats() const { return m_Repeats; }
    double FireDate() const { return m_FireDate; }
    // Moves the next firing of a valid timer.
    void SetFireDate(double date);
    // Pausing moves the next firing to the distant future, resuming to now;
    // an invalidated timer is left alone.
    void Pause();
    void Resume();
    const NotificationInfo& UserInfo() const { return m_UserInfo; }

    // Use ScheduledTimer.
    NSTimer(double interval, bool repeats, std::function<void(NSTimer&)> block, NotificationInfo userInfo);

private:
    friend class MainQueue;
    // The run loop fired the timer at its due time.
    void FiredByRunLoop(double due, double now);

    double m_Interval;
    bool m_Repeats;
    std::function<void(NSTimer&)> m_Block;
    NotificationInfo m_UserInfo;
    bool m_Valid = true;
    double m_FireDate = 0;
    uint64_t m_Pending = 0;
};

// Worker threads that run operations in the order added, up to a number at
// once; their results go back with MainQueue::DispatchAsync. The queue waits
// for its operations when it goes.
class OperationQueue
{
public:
    // At most that many operations at once; -1: the system's default (the
    // machine's processors, at least two).
    explicit OperationQueue(int maxConcurrentOperations = -1);
    ~OperationQueue();
    OperationQueue(const OperationQueue&) = delete;
    OperationQueue& operator=(const OperationQueue&) = delete;
    // The process's shared queue of default priority.
    static OperationQueue& Global();

    void AddOperation(std::function<void()> operation);
    // Called from one of this queue's own operations, waits for the others.
    void WaitUntilAllOperationsAreFinished();
    // Operations queued or running.
    size_t OperationCount() const;
    int MaxConcurrentOperations() const { return m_Max; }

private:
    void Work();

    mutable std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::condition_variable m_Idle;
    std::deque<std::function<void()>> m_Queue;
    std::vector<std::thread> m_Threads;
    size_t m_Running = 0;
    size_t m_IdleThreads = 0;
    int m_Max;
    bool m_Stopping = false;
};
