/*
 * Charges the calling thread's processor time to one kind of work at a time. BeginRoadWork closes
 * the running stretch and returns the kind it interrupted; that value must go to the matching
 * EndRoadWork, innermost span first, so that the outer kind resumes.
 */
#include "LudraEngine/RoadWork.h"

#include <time.h>

#include <atomic>
#include <cstdint>

namespace LudraEngine
{
namespace
{
int64_t NowNs(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return int64_t{t.tv_sec} * 1000000000 + t.tv_nsec;
}
}  // namespace

namespace
{
constexpr int kRoadWorkOff = -2;
constexpr int kRoadWorkNone = -1;
thread_local bool tRoadWorkOn = false;
// Written by the main thread alone; read by whichever thread tells a step.
std::atomic<int64_t> gRoadWorkNs[static_cast<int>(RoadWork::Count)] = {};
int gRoadWorkRunning = kRoadWorkNone;
int64_t gRoadWorkSince = 0;

// With nothing running the time goes to no kind, but the mark still moves to now.
void ChargeRoadWork(int64_t now)
{
    if (gRoadWorkRunning >= 0)
    {
        std::atomic<int64_t>& total = gRoadWorkNs[gRoadWorkRunning];
        total.store(total.load(std::memory_order_relaxed) + now - gRoadWorkSince, std::memory_order_relaxed);
    }
    gRoadWorkSince = now;
}
}  // namespace

void StartRoadWork()
{
    tRoadWorkOn = true;
}

int BeginRoadWork(RoadWork work)
{
    if (!tRoadWorkOn)
        return kRoadWorkOff;
    ChargeRoadWork(NowNs(CLOCK_THREAD_CPUTIME_ID));
    const int previous = gRoadWorkRunning;
    gRoadWorkRunning = static_cast<int>(work);
    return previous;
}

void EndRoadWork(int previous)
{
    // A span begun before StartRoadWork ends without effect, even if the thread was started in
    // between.
    if (previous == kRoadWorkOff)
        return;
    ChargeRoadWork(NowNs(CLOCK_THREAD_CPUTIME_ID));
    gRoadWorkRunning = previous;
}

double RoadWorkSeconds(RoadWork work)
{
    const int index = static_cast<int>(work);
    int64_t ns = gRoadWorkNs[index].load(std::memory_order_relaxed);
    // tRoadWorkOn is tested first, so a thread that was not started never reads the plain
    // gRoadWorkRunning and sees only the time charged so far.
    if (tRoadWorkOn && gRoadWorkRunning == index)
        ns += NowNs(CLOCK_THREAD_CPUTIME_ID) - gRoadWorkSince;
    return double(ns) * 1e-9;
}
}  // namespace LudraEngine
