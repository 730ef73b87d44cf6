/*
 * Adds up processor time by kind of work, and the time spent in named waits. Each thread has at
 * most one running span; beginning or ending a counted span or wait first charges the time since
 * tSince to that span and only then changes the state, so no stretch is charged twice.
 * StartRoadWork must come first, as it marks the main thread, which alone writes the wait slots
 * and the main totals. Atomics let other threads read those totals while they grow.
 */
#include "Runtime/Profiler/RoadWork.h"

#include <time.h>

#include <atomic>
#include <cstdint>
#include <cstring>

namespace
{
int64_t NowNs(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return int64_t{t.tv_sec} * 1000000000 + t.tv_nsec;
}

int64_t ThreadNs()
{
    return NowNs(CLOCK_THREAD_CPUTIME_ID);
}

// Off is kept apart from none so that EndRoadWork can tell a span that was not counted from an
// outermost one, whose end must still be charged.
constexpr int kRoadWorkOff = -2;
constexpr int kRoadWorkNone = -1;
constexpr int kKinds = static_cast<int>(RoadWork::Count);

std::atomic<bool> gRoadWorkStarted{false};
thread_local bool tMainThread = false;
// The running span of each thread and since when it runs.
thread_local int tRunning = kRoadWorkNone;
thread_local int64_t tSince = 0;

// Written by the main thread alone (the decoding elsewhere by any thread);
// read by whichever thread tells a step. [1] holds what ran while a wait
// was open.
std::atomic<int64_t> gRoadWorkNs[2][kKinds] = {};
std::atomic<int64_t> gDecodeElsewhereNs{0};

// Begins of the same name can nest; open counts them, and only the outermost pair measures time.
struct WaitSlot
{
    std::atomic<const char*> what{nullptr};
    std::atomic<int64_t> wallNs{0};
    std::atomic<double> clockSeconds{0};
    std::atomic<int64_t> mainNs{0};
    std::atomic<int> times{0};
    int open = 0;  // the main thread's alone, as are the two below
    int64_t wallSince = 0;
    double clockSince = 0;
    int64_t mainSince = 0;
};
std::atomic<double (*)()> gWaitClock{nullptr};

double WaitClockNow()
{
    double (*now)() = gWaitClock.load(std::memory_order_relaxed);
    return now != nullptr ? now() : 0.0;
}
WaitSlot gWaits[kMostRoadWaits];
std::atomic<int> gWaitNames{0};
int gOpenWaits = 0;
int64_t gWaitsSince = 0;
std::atomic<int64_t> gInWaitsMainNs{0};

// A separate load and store is enough because each total passed here has a single writer. With
// several writers additions would be lost, which is why the decoding elsewhere uses fetch_add.
void Add(std::atomic<int64_t>& total, int64_t ns)
{
    total.store(total.load(std::memory_order_relaxed) + ns, std::memory_order_relaxed);
}

// If Frames runs from 0 to 70 ms and an inner ConfigPhases from 20 to 50, successive calls charge
// 20 to Frames, 30 to ConfigPhases and 20 to Frames. Time with no span running is dropped, but
// tSince still moves on.
void ChargeRoadWork(int64_t now)
{
    if (tRunning >= 0)
    {
        if (tMainThread)
            Add(gRoadWorkNs[gOpenWaits > 0 ? 1 : 0][tRunning], now - tSince);
        else
            gDecodeElsewhereNs.fetch_add(now - tSince, std::memory_order_relaxed);
    }
    tSince = now;
}

int FindWait(const char* what)
{
    const int names = gWaitNames.load(std::memory_order_relaxed);
    for (int i = 0; i < names; ++i)
    {
        const char* name = gWaits[i].what.load(std::memory_order_relaxed);
        // Equal text at different addresses shares one row; the pointer test merely saves the
        // comparison.
        if (name == what || std::strcmp(name, what) == 0)
            return i;
    }
    if (names == kMostRoadWaits)
        return -1;
    // The name goes in before the count is released, so a reader that acquires the count finds a
    // name in each row below it.
    gWaits[names].what.store(what, std::memory_order_relaxed);
    gWaitNames.store(names + 1, std::memory_order_release);
    return names;
}
}  // namespace

void StartRoadWork()
{
    tMainThread = true;
    gRoadWorkStarted.store(true, std::memory_order_relaxed);
}

int BeginRoadWork(RoadWork work)
{
    // Elsewhere only the decoding counts.
    if (!gRoadWorkStarted.load(std::memory_order_relaxed) || (!tMainThread && work != RoadWork::Decode))
        return kRoadWorkOff;
    ChargeRoadWork(ThreadNs());
    const int previous = tRunning;
    tRunning = static_cast<int>(work);
    return previous;
}

void EndRoadWork(int previous)
{
    if (previous == kRoadWorkOff)
        return;
    ChargeRoadWork(ThreadNs());
    tRunning = previous;
}

namespace
{
double Seconds(int64_t ns)
{
    return double(ns) * 1e-9;
}

// The uncharged stretch lies wholly inside or wholly outside waits, because a wait's begin and end
// both charge the span and reset tSince. Other threads get 0, as tRunning and tSince are each
// thread's own.
int64_t RunningNs(int index, bool outsideWaitsOnly)
{
    if (!tMainThread || tRunning != index || (outsideWaitsOnly && gOpenWaits > 0))
        return 0;
    return ThreadNs() - tSince;
}
}  // namespace

double RoadWorkSeconds(RoadWork work)
{
    const int index = static_cast<int>(work);
    return Seconds(gRoadWorkNs[0][index].load(std::memory_order_relaxed) +
                   gRoadWorkNs[1][index].load(std::memory_order_relaxed) + RunningNs(index, false));
}

double RoadWorkSecondsOutsideWaits(RoadWork work)
{
    const int index = static_cast<int>(work);
    return Seconds(gRoadWorkNs[0][index].load(std::memory_order_relaxed) + RunningNs(index, true));
}

double RoadWorkDecodeSecondsElsewhere()
{
    return Seconds(gDecodeElsewhereNs.load(std::memory_order_relaxed));
}

int BeginRoadWait(const char* what)
{
    if (!tMainThread || what == nullptr)
        return -1;
    const int index = FindWait(what);
    if (index < 0)
        return -1;
    const int64_t now = ThreadNs();
    // What ran so far ran outside the wait (or inside another).
    ChargeRoadWork(now);
    WaitSlot& slot = gWaits[index];
    if (slot.open++ == 0)
    {
        slot.wallSince = NowNs(CLOCK_MONOTONIC);
        slot.clockSince = WaitClockNow();
        slot.mainSince = now;
    }
    slot.times.fetch_add(1, std::memory_order_relaxed);
    if (gOpenWaits++ == 0)
        gWaitsSince = now;
    return index;
}

void EndRoadWait(int wait)
{
    // Ending a wait that is already closed does nothing, so the open counts cannot go negative.
    if (wait < 0 || wait >= kMostRoadWaits || !tMainThread || gWaits[wait].open == 0)
        return;
    const int64_t now = ThreadNs();
    // Charged before gOpenWaits drops, so that the time just past still lands in the row for open
    // waits.
    ChargeRoadWork(now);
    WaitSlot& slot = gWaits[wait];
    if (--slot.open == 0)
    {
        Add(slot.wallNs, NowNs(CLOCK_MONOTONIC) - slot.wallSince);
        slot.clockSeconds.store(slot.clockSeconds.load(std::memory_order_relaxed) + WaitClockNow() - slot.clockSince,
                                std::memory_order_relaxed);
        Add(slot.mainNs, now - slot.mainSince);
    }
    // Overlap counts once here: waits over 0 to 50 and 20 to 40 ms of main-thread time give their
    // own slots 50 and 20, but this total 50.
    if (--gOpenWaits == 0)
        Add(gInWaitsMainNs, now - gWaitsSince);
}

// Best changed while no wait is open, or a wait's two readings come from different clocks. With
// null the clock reads 0.
void SetRoadWaitClock(double (*secondsNow)())
{
    gWaitClock.store(secondsNow, std::memory_order_relaxed);
}

int RoadWaitCount()
{
    return gWaitNames.load(std::memory_order_acquire);
}

RoadWaitTotal RoadWaitAt(int index)
{
    RoadWaitTotal total;
    if (index < 0 || index >= RoadWaitCount())
        return total;
    const WaitSlot& slot = gWaits[index];
    total.what = slot.what.load(std::memory_order_relaxed);
    int64_t wall = slot.wallNs.load(std::memory_order_relaxed), main = slot.mainNs.load(std::memory_order_relaxed);
    double clock = slot.clockSeconds.load(std::memory_order_relaxed);
    // tMainThread is tested first because open and the start values are not atomic and belong to
    // the main thread; other readers get only what closed waits have added.
    if (tMainThread && slot.open > 0)
    {
        wall += NowNs(CLOCK_MONOTONIC) - slot.wallSince;
        clock += WaitClockNow() - slot.clockSince;
        main += ThreadNs() - slot.mainSince;
    }
    total.wallSeconds = Seconds(wall);
    total.clockSeconds = clock;
    total.mainSeconds = Seconds(main);
    total.times = slot.times.load(std::memory_order_relaxed);
    return total;
}

double RoadWaitsMainSeconds()
{
    int64_t ns = gInWaitsMainNs.load(std::memory_order_relaxed);
    if (tMainThread && gOpenWaits > 0)
        ns += ThreadNs() - gWaitsSince;
    return Seconds(ns);
}
