// Job throughput with different worker counts, and the lock-free queue
// against a mutex-guarded deque.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Threads/AtomicQueue.h"
#include "Runtime/Threads/Semaphore.h"

namespace
{
constexpr int kJobsPerGroup = 1024;

void EmptyJob(void*, unsigned)
{
}

void TenMicrosecondJob(void*, unsigned)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::microseconds(10);
    while (std::chrono::steady_clock::now() < end)
    {
    }
}

int WorkersArgument(int64_t requested)
{
    const int all = int(std::thread::hardware_concurrency()) - 1;
    return requested < 0 || requested > all ? all : int(requested);
}

template <JobForEachFunc Body, uint32_t Priority = JobPriority_Normal>
void BM_ForEachJobs(benchmark::State& state)
{
    const int workers = WorkersArgument(state.range(0));
    CreateJobSystem(workers + 1);
    for (auto _ : state)
    {
        JobFence fence;
        ScheduleJobForEachInternal(fence, Body, nullptr, kJobsPerGroup, nullptr, Priority);
        CompleteFenceInternal(fence);
    }
    state.SetItemsProcessed(state.iterations() * kJobsPerGroup);
    state.counters["workers"] = workers;
    DestroyJobSystem();
}

void EmptySingleJob(void*)
{
}

// Separate one-job groups: the per-group cost of scheduling and waiting.
void BM_SingleJobGroups(benchmark::State& state)
{
    const int workers = WorkersArgument(state.range(0));
    CreateJobSystem(workers + 1);
    JobFence fences[64];
    for (auto _ : state)
    {
        for (JobFence& fence : fences)
            ScheduleJobInternal(fence, EmptySingleJob, nullptr);
        for (JobFence& fence : fences)
            CompleteFenceInternal(fence);
    }
    state.SetItemsProcessed(state.iterations() * 64);
    state.counters["workers"] = workers;
    DestroyJobSystem();
}

void TwentyMicrosecondJob(void*)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::microseconds(20);
    while (std::chrono::steady_clock::now() < end)
    {
    }
}

double MedianMicros(std::vector<double>& v)
{
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A frame's first batch: five 20 us jobs of high priority handed out once
// the workers have gone to sleep (work comes milliseconds apart), then
// waited for by the scheduling thread, which runs jobs meanwhile. The time
// is the batch's; "schedule_us" is the median of the scheduling call alone,
// the waking the thread that hands work out pays before it can run a job,
// and "batch_us" the median of the whole batch. Anchor: BM_BatchAfterIdleAnchor.
void BM_BatchAfterIdle(benchmark::State& state)
{
    const int workers = WorkersArgument(state.range(0));
    CreateJobSystem(workers + 1);
    const Job jobs[5] = {{TwentyMicrosecondJob, nullptr}, {TwentyMicrosecondJob, nullptr},
                         {TwentyMicrosecondJob, nullptr}, {TwentyMicrosecondJob, nullptr},
                         {TwentyMicrosecondJob, nullptr}};
    std::vector<double> schedule, batch;
    schedule.reserve(size_t(state.max_iterations));
    batch.reserve(size_t(state.max_iterations));
    for (auto _ : state)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const auto start = std::chrono::steady_clock::now();
        JobFence fence;
        ScheduleDifferentJobsConcurrent(fence, jobs, 5, JobPriority_High);
        const auto scheduled = std::chrono::steady_clock::now();
        CompleteFenceInternal(fence);
        const auto end = std::chrono::steady_clock::now();
        schedule.push_back(std::chrono::duration<double, std::micro>(scheduled - start).count());
        batch.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["schedule_us"] = MedianMicros(schedule);
    state.counters["batch_us"] = MedianMicros(batch);
    state.counters["workers"] = workers;
    DestroyJobSystem();
}

// The anchor of BM_BatchAfterIdle: the same five jobs on plain threads, each
// of four sleeping on a semaphore of its own that the scheduling thread
// posts, which then runs the fifth job and waits for the other four by
// spinning. The same counters.
void BM_BatchAfterIdleAnchor(benchmark::State& state)
{
    constexpr int kThreads = 4;
    struct Sleeper
    {
        Semaphore wake;
        std::thread thread;
    };
    std::atomic<bool> quit {false};
    std::atomic<int> done {0};
    Sleeper sleepers[kThreads];
    for (Sleeper& sleeper : sleepers)
        sleeper.thread = std::thread([&sleeper, &quit, &done] {
            for (;;)
            {
                sleeper.wake.WaitForSignal();
                if (quit.load())
                    return;
                TwentyMicrosecondJob(nullptr);
                done.fetch_add(1);
            }
        });
    std::vector<double> schedule, batch;
    schedule.reserve(size_t(state.max_iterations));
    batch.reserve(size_t(state.max_iterations));
    for (auto _ : state)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        done.store(0);
        const auto start = std::chrono::steady_clock::now();
        for (Sleeper& sleeper : sleepers)
            sleeper.wake.Signal();
        const auto scheduled = std::chrono::steady_clock::now();
        TwentyMicrosecondJob(nullptr);
        while (done.load() != kThreads)
        {
        }
        const auto end = std::chrono::steady_clock::now();
        schedule.push_back(std::chrono::duration<double, std::micro>(scheduled - start).count());
        batch.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    quit.store(true);
    for (Sleeper& sleeper : sleepers)
    {
        sleeper.wake.Signal();
        sleeper.thread.join();
    }
    state.counters["schedule_us"] = MedianMicros(schedule);
    state.counters["batch_us"] = MedianMicros(batch);
    state.counters["workers"] = kThreads;
}

void WorkerArguments(benchmark::internal::Benchmark* b)
{
    b->Arg(1)->Arg(2)->Arg(4)->Arg(-1)->UseRealTime();
}

BENCHMARK_TEMPLATE(BM_ForEachJobs, EmptyJob)->Apply(WorkerArguments);
BENCHMARK_TEMPLATE(BM_ForEachJobs, TenMicrosecondJob)->Apply(WorkerArguments);
BENCHMARK_TEMPLATE(BM_ForEachJobs, EmptyJob, JobPriority_High)->Apply(WorkerArguments);
BENCHMARK_TEMPLATE(BM_ForEachJobs, TenMicrosecondJob, JobPriority_High)->Apply(WorkerArguments);
BENCHMARK(BM_SingleJobGroups)->Apply(WorkerArguments);
// Each iteration sleeps 2 ms first: a short minimum time keeps the run to a few seconds.
BENCHMARK(BM_BatchAfterIdle)->Arg(4)->UseManualTime()->MinTime(0.05)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BatchAfterIdleAnchor)->UseManualTime()->MinTime(0.05)->Unit(benchmark::kMicrosecond);

AtomicQueue* SharedAtomicQueue()
{
    static AtomicQueue* queue = CreateAtomicQueue();
    return queue;
}

// Each thread enqueues a node and takes one out again; the node it gets back
// is the one it enqueues next (nodes travel but are never freed).
void BM_AtomicQueuePushPop(benchmark::State& state)
{
    AtomicQueue* queue = SharedAtomicQueue();
    AtomicNode* node = AllocateAtomicNode();
    for (auto _ : state)
    {
        queue->Enqueue(node);
        AtomicNode* out = nullptr;
        while ((out = queue->Dequeue()) == nullptr)
        {
        }
        node = out;
    }
    state.SetItemsProcessed(state.iterations());
}

struct LockedDeque
{
    std::mutex mutex;
    std::deque<void*> items;
};

void BM_MutexDequePushPop(benchmark::State& state)
{
    static LockedDeque shared;
    void* item = &state;
    for (auto _ : state)
    {
        {
            std::lock_guard<std::mutex> lock(shared.mutex);
            shared.items.push_back(item);
        }
        for (;;)
        {
            std::lock_guard<std::mutex> lock(shared.mutex);
            if (!shared.items.empty())
            {
                item = shared.items.front();
                shared.items.pop_front();
                break;
            }
        }
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_AtomicQueuePushPop)->Threads(4)->Threads(8)->UseRealTime();
BENCHMARK(BM_MutexDequePushPop)->Threads(4)->Threads(8)->UseRealTime();
}

BENCHMARK_MAIN();
