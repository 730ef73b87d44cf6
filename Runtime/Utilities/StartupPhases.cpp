/*
 * Each mark reads the wall clock and the calling thread's CPU clock and closes the phase running
 * so far; the first one only stores the start. EndStartupPhases adds the last mark, sets gEnded so
 * that later marks return at once, and prints the table if gVerbose is set. The switch therefore
 * has to be set before that call.
 */
#include "Runtime/Utilities/StartupPhases.h"

#include <time.h>

#include "Runtime/Utilities/LogAssert.h"

namespace
{
struct Phase
{
    // Only the pointer is kept, so the string must live until the table is printed; a literal
    // does.
    const char* name;
    int64_t endNs;
    int64_t endCpuNs;  // the main thread's own time
};

// Start-up runs on the main thread only; a fixed table keeps marks free of
// allocation.
constexpr int kMaxPhases = 32;
Phase gPhases[kMaxPhases];
int gPhaseCount = 0;
int64_t gStartNs = -1;
int64_t gStartCpuNs = 0;
bool gEnded = false;
bool gVerbose = false;

int64_t NowNs(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return int64_t{t.tv_sec} * 1000000000 + t.tv_nsec;
}
}  // namespace

void MarkStartupPhase(const char* name)
{
    if (gEnded)
        return;
    const int64_t now = NowNs(CLOCK_MONOTONIC);
    const int64_t cpu = NowNs(CLOCK_THREAD_CPUTIME_ID);
    if (gStartNs < 0)
    {
        gStartNs = now;
        gStartCpuNs = cpu;
        return;
    }
    // Once 32 phases are stored, further marks are dropped.
    if (gPhaseCount < kMaxPhases)
        gPhases[gPhaseCount++] = Phase{name, now, cpu};
}

void EndStartupPhases(const char* name)
{
    if (gEnded)
        return;
    MarkStartupPhase(name);
    gEnded = true;
    if (!gVerbose || gStartNs < 0)
        return;
    // Readings of 5,000,000, 7,500,000 and 9,000,000 ns print phases of 2.50 and 1.50 ms and a
    // total of 4.00.
    int64_t from = gStartNs;
    int64_t fromCpu = gStartCpuNs;
    for (int i = 0; i < gPhaseCount; ++i)
    {
        printf_console("start-up phase %-28s %8.2f ms wall %8.2f ms main-thread CPU\n", gPhases[i].name,
                       double(gPhases[i].endNs - from) / 1e6, double(gPhases[i].endCpuNs - fromCpu) / 1e6);
        from = gPhases[i].endNs;
        fromCpu = gPhases[i].endCpuNs;
    }
    // Without a stored phase the end equals the start, and the total is 0.00 ms.
    const int64_t end = gPhaseCount > 0 ? gPhases[gPhaseCount - 1].endNs : gStartNs;
    const int64_t endCpu = gPhaseCount > 0 ? gPhases[gPhaseCount - 1].endCpuNs : gStartCpuNs;
    printf_console("start-up total %8.2f ms wall %8.2f ms main-thread CPU (monotonic ns: entry %lld, first frame %lld)\n",
                   double(end - gStartNs) / 1e6, double(endCpu - gStartCpuNs) / 1e6, static_cast<long long>(gStartNs),
                   static_cast<long long>(end));
}

void SetStartupPhasesVerbose(bool verbose)
{
    gVerbose = verbose;
}

bool StartupPhasesEnded()
{
    return gEnded;
}
