/*
 * Exercises the job system through its public calls, checking run counts, order, threads and fence
 * states. The parameterised tests repeat with several core counts, and so with and without
 * workers; the single-core tests have no workers, so a job runs only when the test thread waits or
 * executes one, which makes exact order checks possible. Jobs report through atomics or
 * mutex-guarded records on the test's stack, so a test must see its jobs finish before those
 * objects go out of scope. Blocking jobs hold the workers in place where a test needs to know
 * which thread ran what.
 */
#include "Runtime/Jobs/JobSystem.h"

#include "Runtime/Jobs/Internal/JobQueue.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/LogAssert.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Records the order in which jobs ran, and on which thread.
struct Trace
{
    std::mutex mutex;
    std::vector<int> order;
    std::vector<bool> onMainThread;

    // Called from several threads at once; the lock also keeps the two vectors in step, so entry n
    // of each describes the same job.
    void Add(int id)
    {
        std::lock_guard<std::mutex> lock(mutex);
        order.push_back(id);
        onMainThread.push_back(Thread::CurrentThreadIsMainThread());
    }
};

struct TracedJob
{
    Trace* trace;
    int id;
};

void RunTraced(void* data)
{
    TracedJob* job = static_cast<TracedJob*>(data);
    job->trace->Add(job->id);
}

// The parameter is a core count, not a worker count. A fresh queue is made for each test, so no
// job or pooled group carries over from the one before.
class JobSystemTest : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override { CreateJobSystem(GetParam()); }
    void TearDown() override { DestroyJobSystem(); }
};

// One core yields no workers, which leaves the test thread as the only one that can run jobs.
class SingleCoreJobTest : public ::testing::Test
{
protected:
    void SetUp() override { CreateJobSystem(1); }
    void TearDown() override { DestroyJobSystem(); }
};

TEST(JobQueueWorkersTest, WorkerCountFollowsTheCores)
{
    // Pairs of cores and expected workers: one core is left out of the count, and from 129 cores
    // on the result stays at 128.
    const int cases[][2] = {{1, 0}, {2, 1}, {8, 7}, {129, 128}, {200, 128}};
    for (const auto& c : cases)
        EXPECT_EQ(JobQueueWorkerCountForCores(c[0]), unsigned(c[1])) << c[0] << " cores";
    CreateJobSystem(3);
    EXPECT_EQ(GetJobQueueThreadCount(), 2);
    DestroyJobSystem();
}

// A frame kept from before (a camera's unchanged view) hands an empty fence to
// complete, also in a process that made no job system.
TEST(JobQueueWorkersTest, WithoutAJobSystemAnEmptyFenceCompletesAndNoJobRuns)
{
    JobFence fence;
    CompleteFenceInternal(fence);
    EXPECT_EQ(fence.group, nullptr);
    EXPECT_TRUE(IsFenceDone(fence));
    // With no queue to ask, the thread count falls back to 0 and executing a job reports that it
    // found none.
    EXPECT_EQ(GetJobQueueThreadCount(), 0);
    EXPECT_FALSE(ExecuteOneJobQueueJob());
}

struct ForEachData
{
    // Has no initialiser, so a test stores 0 in each entry before it schedules work that counts
    // here. Where no job should run, as with none and extra, only completions is read.
    std::atomic<int> runs[500];
    std::atomic<int> completions {0};
    std::atomic<int> allDoneAtCompletion {0};
};

void ForEachBody(void* data, unsigned index)
{
    static_cast<ForEachData*>(data)->runs[index].fetch_add(1);
}

void ForEachCompletion(void* data)
{
    ForEachData* d = static_cast<ForEachData*>(data);
    int done = 0;
    // Counts the indices that ran exactly once. A job still outstanding or run twice lowers the
    // sum, so 500 shows both that the loop had finished and that nothing was repeated.
    for (std::atomic<int>& run : d->runs)
        done += run.load() == 1;
    d->allDoneAtCompletion.store(done);
    d->completions.fetch_add(1);
}

TEST_P(JobSystemTest, ForEachRunsEveryIndexOnceAndCompletionOnceAfterAll)
{
    for (uint32_t priority : {uint32_t(JobPriority_Normal), uint32_t(JobPriority_High)})
    {
        ForEachData data;
        for (std::atomic<int>& run : data.runs)
            run.store(0);
        JobFence fence;
        ScheduleJobForEachInternal(fence, ForEachBody, &data, 500, ForEachCompletion, priority);
        CompleteFenceInternal(fence);
        // Completing must also clear the fence, not just wait for it.
        EXPECT_EQ(fence.group, nullptr);
        EXPECT_EQ(data.completions.load(), 1);
        EXPECT_EQ(data.allDoneAtCompletion.load(), 500);
    }
    // Zero items: neither jobs nor completion, and an empty fence.
    ForEachData none;
    JobFence fence;
    ScheduleJobForEachInternal(fence, ForEachBody, &none, 0, ForEachCompletion);
    EXPECT_EQ(fence.group, nullptr);
    CompleteFenceInternal(fence);
    EXPECT_EQ(none.completions.load(), 0);
}

struct ChainData
{
    std::atomic<int> finished[3];
    std::atomic<int> violations {0};
};

struct StageData
{
    ChainData* chain;
    int stage;
};

// Expects 16 jobs in each stage, the count the test schedules. Stage 0 has nothing before it and
// skips the check; a later job that starts early sees fewer than 16 and records a violation, which
// the test reads once all the work is done.
void StageBody(void* data, unsigned)
{
    StageData* s = static_cast<StageData*>(data);
    // Every job of the previous stage has finished before this one starts.
    if (s->stage > 0 && s->chain->finished[s->stage - 1].load() != 16)
        s->chain->violations.fetch_add(1);
    s->chain->finished[s->stage].fetch_add(1);
}

struct ThreadIndexData
{
    std::mutex mutex;
    std::map<std::thread::id, std::set<int>> indices;
};

// Collects a set of indices per thread, so a thread whose index changed between two jobs would end
// up with more than one entry.
void RecordThreadIndex(void* data, unsigned)
{
    ThreadIndexData* d = static_cast<ThreadIndexData*>(data);
    const int index = GetJobQueueThreadIndex();
    std::lock_guard<std::mutex> lock(d->mutex);
    d->indices[std::this_thread::get_id()].insert(index);
}

TEST_P(JobSystemTest, EachWorkerHasItsOwnThreadIndexAndOtherThreadsZero)
{
    ThreadIndexData data;
    JobFence fence;
    // Nothing guarantees that every worker gets one of the 400 jobs, so the checks below cover
    // just the threads that took part.
    ScheduleJobForEachInternal(fence, RecordThreadIndex, &data, 400, nullptr);
    CompleteFenceInternal(fence);
    EXPECT_EQ(GetJobQueueThreadIndex(), 0);
    std::set<int> seen;
    for (const auto& [thread, indices] : data.indices)
    {
        ASSERT_EQ(indices.size(), 1u);
        const int index = *indices.begin();
        if (thread == std::this_thread::get_id())
            EXPECT_EQ(index, 0);
        else
            EXPECT_TRUE(index >= 1 && index <= GetJobQueueThreadCount()) << index;
        // The insert fails when an index was already seen, which would mean that two threads share
        // it.
        EXPECT_TRUE(seen.insert(index).second) << "index " << index << " on two threads";
    }
}

TEST_P(JobSystemTest, DependenciesFinishBeforeDependentJobsStart)
{
    for (int round = 0; round < 50; ++round)
    {
        ChainData chain;
        for (std::atomic<int>& f : chain.finished)
            f.store(0);
        // Each stage's jobs receive a pointer into this array, so it has to outlive the wait on
        // the last fence.
        StageData stages[3] = {{&chain, 0}, {&chain, 1}, {&chain, 2}};
        JobFence fences[3];
        ScheduleJobForEachInternal(fences[0], StageBody, &stages[0], 16, nullptr);
        // Alternating the priority of the middle stage checks that a high-priority group still
        // waits for a normal one it depends on.
        ScheduleJobForEachDependsInternal(fences[1], StageBody, &stages[1], 16, fences[0], nullptr,
                                          round % 2 ? JobPriority_High : JobPriority_Normal);
        ScheduleJobForEachDependsInternal(fences[2], StageBody, &stages[2], 16, fences[1], nullptr);
        // Waiting on the last stage alone must be enough to finish the two before it, since each
        // depends on its predecessor. The other fences are completed only afterwards.
        CompleteFenceInternal(fences[2]);
        EXPECT_EQ(chain.finished[2].load(), 16);
        CompleteFenceInternal(fences[0]);
        CompleteFenceInternal(fences[1]);
        EXPECT_EQ(chain.violations.load(), 0) << "round " << round;
    }
}

struct Blocker
{
    std::atomic<int> started {0};
    std::atomic<bool> open {false};
};

// Reports its start before it blocks, so a test can tell when a thread is held here. It sleeps
// between polls and returns once open is set.
void BlockUntilOpen(void* data, unsigned)
{
    Blocker* blocker = static_cast<Blocker*>(data);
    blocker->started.fetch_add(1);
    while (!blocker->open.load())
        Thread::Sleep(0.0001);
}

// With each worker held in a blocking job, the ten traced jobs can only run on the thread that
// waits for them. With one core there are no workers to hold and the same must be true.
TEST_P(JobSystemTest, WaitingThreadRunsTheJobsWhenEveryWorkerIsBusy)
{
    const int workers = GetJobQueueThreadCount();
    Blocker blocker;
    JobFence busy;
    if (workers > 0)
    {
        // High priority: every woken worker finds one on the stack. (The rest
        // of a normal group taken from the queue is pushed without waking
        // anyone, so a worker may sleep through it.)
        ScheduleJobForEachInternal(busy, BlockUntilOpen, &blocker, workers, nullptr, JobPriority_High);
        while (blocker.started.load() != workers)
            Thread::Sleep(0.0001);
    }
    Trace trace;
    TracedJob jobs[10];
    for (int i = 0; i < 10; ++i)
        jobs[i] = {&trace, i};
    Job list[10];
    for (int i = 0; i < 10; ++i)
        list[i] = {RunTraced, &jobs[i]};
    JobFence fence;
    ScheduleDifferentJobsConcurrent(fence, list, 10);
    CompleteFenceInternal(fence);
    ASSERT_EQ(trace.order.size(), 10u);
    for (bool onMain : trace.onMainThread)
        EXPECT_TRUE(onMain);
    // Opened only after the checks; any earlier, a freed worker could have taken some of the
    // traced jobs. The wait on busy then keeps blocker alive until its last user has returned.
    blocker.open.store(true);
    CompleteFenceInternal(busy);
}

// Hands one blocking job to each worker and returns how many of them started
// within ten seconds. This thread runs none of the jobs until it opens them:
// each must start on a worker that was woken (or was still looking).
int BurstReachingTheWorkers(int workers)
{
    Blocker blocker;
    JobFence fence;
    ScheduleJobForEachInternal(fence, BlockUntilOpen, &blocker, workers, nullptr, JobPriority_High);
    // The deadline turns a worker that is never woken into a failed comparison instead of a test
    // that hangs.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (blocker.started.load() != workers && std::chrono::steady_clock::now() < deadline)
        Thread::Sleep(0.0001);
    // Read before the jobs are opened. The wait that follows may run leftover jobs on this thread,
    // and those would raise the count as if a worker had been reached.
    const int started = blocker.started.load();
    blocker.open.store(true);
    CompleteFenceInternal(fence);
    return started;
}

TEST_P(JobSystemTest, WorkHandedOutWhileEveryWorkerSleepsReachesEachOfThem)
{
    const int workers = GetJobQueueThreadCount();
    // With one core there are no workers to wake, so the loop does nothing.
    for (int round = 0; round < 3 && workers > 0; ++round)
    {
        // Well past the workers' spin, so that each of them sleeps.
        Thread::Sleep(0.01);
        EXPECT_EQ(BurstReachingTheWorkers(workers), workers) << "round " << round;
    }
}

// Each worker's own processor set, read inside a job that holds the worker
// until every one of them has read its own.
struct WorkerSets
{
    Blocker blocker;
    std::mutex mutex;
    std::vector<cpu_set_t> sets;
};

// Holding each worker after it has read its set stops one worker from running both jobs, so two
// entries come from two different threads.
void ReadWorkerSet(void* data, unsigned)
{
    WorkerSets* w = static_cast<WorkerSets*>(data);
    cpu_set_t set;
    CPU_ZERO(&set);
    // Process ID 0 stands for the calling thread, so this reads the worker's own set and not that
    // of the test thread.
    sched_getaffinity(0, sizeof set, &set);
    {
        // The lock ends with this scope, before the job blocks. Held any longer, it would keep the
        // other worker from adding its set and the two would never both start.
        std::lock_guard<std::mutex> lock(w->mutex);
        w->sets.push_back(set);
    }
    BlockUntilOpen(&w->blocker, 0);
}

// A process given cores of its own keeps each worker to one of them, apart
// from each other; on the machine's whole set the scheduler places them.
TEST(JobQueueWorkersTest, WorkersKeepToACoreEachOnlyInASetOfTheProcesssOwn)
{
    cpu_set_t whole;
    CPU_ZERO(&whole);
    ASSERT_EQ(sched_getaffinity(0, sizeof whole, &whole), 0);
    // Three cores must form a real subset of the whole set, so at least four are needed.
    if (CPU_COUNT(&whole) < 4)
        GTEST_SKIP() << "needs four cores";
    cpu_set_t three;
    CPU_ZERO(&three);
    // Takes the first three cores the process may use, which need not be numbered 0 to 2.
    for (int core = 0, taken = 0; core < CPU_SETSIZE && taken < 3; ++core)
    {
        if (CPU_ISSET(core, &whole))
        {
            CPU_SET(core, &three);
            ++taken;
        }
    }
    const struct
    {
        const cpu_set_t* given;
        bool kept;
    } cases[] = {{&three, true}, {&whole, false}};
    // Run under a launcher's or a container's narrower set, the test's own
    // set is already one of the process's own: the scheduler's case needs the
    // machine's whole set.
    const bool ownsTheMachine = CPU_COUNT(&whole) >= sysconf(_SC_NPROCESSORS_ONLN);
    for (const auto& c : cases)
    {
        if (!c.kept && !ownsTheMachine)
            continue;
        // Set before the job system is created, because new threads inherit the affinity of the
        // thread that starts them.
        ASSERT_EQ(sched_setaffinity(0, sizeof(cpu_set_t), c.given), 0);
        // Three cores give two workers, matching the two jobs scheduled below.
        CreateJobSystem(3);
        WorkerSets w;
        JobFence fence;
        ScheduleJobForEachInternal(fence, ReadWorkerSet, &w, 2, nullptr, JobPriority_High);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (w.blocker.started.load() != 2 && std::chrono::steady_clock::now() < deadline)
            Thread::Sleep(0.0001);
        w.blocker.open.store(true);
        CompleteFenceInternal(fence);
        // The queue is destroyed and the whole set restored before anything is asserted, so a
        // failed ASSERT, which leaves the test at once, does not pass the narrowed set on to later
        // tests.
        DestroyJobSystem();
        sched_setaffinity(0, sizeof whole, &whole);
        ASSERT_EQ(w.sets.size(), 2u) << "kept " << c.kept;
        if (!c.kept)
        {
            for (const cpu_set_t& set : w.sets)
                EXPECT_TRUE(CPU_EQUAL(&set, &whole));
            continue;
        }
        // Each worker must be held to a single core out of the three; two entries at the end show
        // that they were not given the same one.
        std::set<int> cores;
        for (const cpu_set_t& set : w.sets)
        {
            ASSERT_EQ(CPU_COUNT(&set), 1);
            for (int core = 0; core < CPU_SETSIZE; ++core)
            {
                if (CPU_ISSET(core, &set))
                {
                    EXPECT_TRUE(CPU_ISSET(core, &three)) << core;
                    cores.insert(core);
                }
            }
        }
        EXPECT_EQ(cores.size(), 2u);
    }
}

// With the spin off a worker sleeps the moment it finds no job, so the next
// burst, handed out right after, must wake it rather than find it looking.
TEST_P(JobSystemTest, WithTheSpinOffEveryBurstStillReachesTheWorkers)
{
    // The spin setting outlives the job system of one test, so the destructor puts the old value
    // back however the test ends.
    struct SpinRestored
    {
        std::chrono::microseconds spin = GetJobWorkerSpin();
        ~SpinRestored() { SetJobWorkerSpin(spin); }
    } restored;
    // A negative time is accepted and reads back as 0.
    SetJobWorkerSpin(std::chrono::microseconds(-5));
    EXPECT_EQ(GetJobWorkerSpin().count(), 0);
    const int workers = GetJobQueueThreadCount();
    for (int round = 0; round < 50 && workers > 0; ++round)
    {
        const int started = BurstReachingTheWorkers(workers);
        EXPECT_EQ(started, workers) << "round " << round;
        // A failed round can last the full ten seconds, so going on through all 50 could take more
        // than eight minutes.
        if (started != workers)
            break;
    }
}

void CountRun(void* data)
{
    static_cast<std::atomic<int>*>(data)->fetch_add(1);
}

// Four threads each build a chain of 300 jobs on the shared queue, where each job depends on the
// one before. Every third job is high priority, so dependencies cross between priorities in both
// directions.
TEST_P(JobSystemTest, ManyGroupsFromSeveralThreadsAllFinish)
{
    constexpr int kThreads = 4;
    constexpr int kGroups = 300;
    struct Shared
    {
        std::atomic<int> ran {0};
    } shared;
    Thread threads[kThreads];
    for (Thread& thread : threads)
        thread.Run(
            [](void* data) -> void* {
                Shared* s = static_cast<Shared*>(data);
                JobFence previous;
                for (int i = 0; i < kGroups; ++i)
                {
                    JobFence fence;
                    ScheduleJobDependsInternal(fence, CountRun, &s->ran, previous,
                                               i % 3 == 0 ? JobPriority_High : JobPriority_Normal);
                    // At every seventh job the previous fence is waited for, after it has already
                    // served as a dependency; otherwise it is overwritten without a wait. In the
                    // first round it is still empty and there is nothing to wait for.
                    if (i % 7 == 0)
                        CompleteFenceInternal(previous);
                    previous = fence;
                }
                CompleteFenceInternal(previous);
                return nullptr;
            },
            &shared);
    // The threads must have left the queue before it is destroyed below.
    for (Thread& thread : threads)
        thread.WaitForExit(false);
    // Jobs nobody waited for finish by the time the queue is destroyed at the latest.
    DestroyJobSystem();
    EXPECT_EQ(shared.ran.load(), kThreads * kGroups);
    // TearDown destroys a job system again, so one has to exist by then.
    CreateJobSystem(GetParam());
}

// One core covers the case without workers, two the case with a single worker, and eight give
// seven.
INSTANTIATE_TEST_SUITE_P(Cores, JobSystemTest, ::testing::Values(1, 2, 4, 8));

// Scheduling alone must leave the job unrun. A wait runs it, and so does executing one job by
// hand; the latter leaves the fence holding its group, which then reports as done.
TEST_F(SingleCoreJobTest, WorkRunsOnlyInsideWaitsAndOnTheWaitingThread)
{
    std::atomic<int> ran {0};
    JobFence fence;
    ScheduleJobInternal(fence, CountRun, &ran);
    EXPECT_FALSE(IsFenceDone(fence));
    EXPECT_EQ(ran.load(), 0);
    CompleteFenceInternal(fence);
    EXPECT_EQ(ran.load(), 1);

    ScheduleJobInternal(fence, CountRun, &ran);
    EXPECT_TRUE(ExecuteOneJobQueueJob());
    EXPECT_EQ(ran.load(), 2);
    EXPECT_TRUE(IsFenceDone(fence));
    EXPECT_FALSE(ExecuteOneJobQueueJob());
}

// The normal job is scheduled first, so the order 2, 1 can only come from the priority.
TEST_F(SingleCoreJobTest, HighPriorityJobsRunBeforeNormalGroups)
{
    Trace trace;
    TracedJob normal {&trace, 1};
    TracedJob high {&trace, 2};
    JobFence a;
    JobFence b;
    ScheduleJobInternal(a, RunTraced, &normal);
    ScheduleJobInternal(b, RunTraced, &high, JobPriority_High);
    EXPECT_TRUE(ExecuteOneJobQueueJob());
    EXPECT_TRUE(ExecuteOneJobQueueJob());
    EXPECT_EQ(trace.order, (std::vector<int> {2, 1}));
}

// The dependent job is high priority and is picked first, yet the trace shows 1, 2 after a single
// call, so that one call ran both.
TEST_F(SingleCoreJobTest, UnstartedDependencyRunsFirstOnThePickingThread)
{
    Trace trace;
    TracedJob first {&trace, 1};
    TracedJob second {&trace, 2};
    JobFence a;
    JobFence b;
    ScheduleJobInternal(a, RunTraced, &first);
    ScheduleJobDependsInternal(b, RunTraced, &second, a, JobPriority_High);
    EXPECT_TRUE(ExecuteOneJobQueueJob());  // picks the high-priority job, runs its dependency first
    EXPECT_EQ(trace.order, (std::vector<int> {1, 2}));
    EXPECT_TRUE(IsFenceDone(a));
    EXPECT_TRUE(IsFenceDone(b));
    EXPECT_TRUE(ExecuteOneJobQueueJob());  // only drains the taken group's queue entry
    EXPECT_EQ(trace.order.size(), 2u);
    EXPECT_FALSE(ExecuteOneJobQueueJob());
}

TEST_F(SingleCoreJobTest, WaitingOnAFinishedGroupReturnsAtOnceEvenAfterReuse)
{
    std::atomic<int> ran {0};
    JobFence old;
    ScheduleJobInternal(old, CountRun, &ran);
    // Copied before completion clears the original, to keep an ID whose group is about to be
    // reused.
    const JobFence stale = old;
    CompleteFenceInternal(old);
    ASSERT_EQ(ran.load(), 1);

    // The record comes back from the pool for the next group.
    JobFence next;
    ScheduleJobInternal(next, CountRun, &ran);
    // Both fences now name the same record, and only the tag tells them apart. Without comparing
    // it, the stale fence would look pending and waiting on it would run the newer job.
    EXPECT_EQ(next.group, stale.group);
    EXPECT_EQ(next.tag, stale.tag + 2);
    EXPECT_TRUE(IsFenceDone(stale));
    GetJobQueue()->WaitForJobGroup(stale);
    EXPECT_EQ(ran.load(), 1);  // the newer group was not run for the stale wait
    CompleteFenceInternal(next);
    EXPECT_EQ(ran.load(), 2);
}

TEST_F(SingleCoreJobTest, SchedulingIntoAPendingFenceCompletesItFirst)
{
    std::atomic<int> first {0};
    std::atomic<int> second {0};
    JobFence fence;
    ScheduleJobInternal(fence, CountRun, &first);
    // The first group has to finish inside this call, because its only fence is about to be
    // overwritten. The new job is left pending.
    ScheduleJobInternal(fence, CountRun, &second);
    EXPECT_EQ(first.load(), 1);
    EXPECT_EQ(second.load(), 0);

    // No jobs: the fence is neither completed nor changed.
    const JobFence before = fence;
    ScheduleDifferentJobsConcurrent(fence, nullptr, 0);
    EXPECT_EQ(fence.group, before.group);
    EXPECT_EQ(fence.tag, before.tag);
    EXPECT_EQ(second.load(), 0);
    CompleteFenceInternal(fence);
    EXPECT_EQ(second.load(), 1);
}

// With a maximum of 3, the third and sixth jobs each trigger a hand-over and bring the pending
// count back to 0. Jobs seven and eight stay behind until the inner scope ends and the destructor
// kicks them.
TEST_F(SingleCoreJobTest, DispatcherKicksAtItsMaximumAndOnDestruction)
{
    std::atomic<int> ran {0};
    JobFence fences[8];
    {
        JobBatchDispatcher dispatcher(JobPriority_Normal, 3);
        for (int i = 0; i < 8; ++i)
        {
            dispatcher.ScheduleJobDependsInternal(fences[i], CountRun, &ran, JobFence {});
            if (i == 1)
            {
                EXPECT_FALSE(ExecuteOneJobQueueJob()) << "nothing handed over before the third job";
            }
            if (i == 2 || i == 5)
            {
                EXPECT_EQ(dispatcher.GetPendingJobCount(), 0);
                while (ExecuteOneJobQueueJob())
                {
                }
                EXPECT_EQ(ran.load(), i + 1);
            }
        }
        EXPECT_EQ(dispatcher.GetPendingJobCount(), 2);
        EXPECT_FALSE(ExecuteOneJobQueueJob());
    }
    while (ExecuteOneJobQueueJob())
    {
    }
    EXPECT_EQ(ran.load(), 8);

    // A maximum of -1 never kicks by itself, so the five jobs stay out of the queue until
    // KickJobs; the total then goes from 8 to 13. The reused fences hold finished groups, so
    // completing them first costs no wait.
    JobBatchDispatcher unlimited(JobPriority_Normal, -1);
    for (int i = 0; i < 5; ++i)
        unlimited.ScheduleJobDependsInternal(fences[i], CountRun, &ran, JobFence {});
    EXPECT_FALSE(ExecuteOneJobQueueJob());
    unlimited.KickJobs();
    while (ExecuteOneJobQueueJob())
    {
    }
    EXPECT_EQ(ran.load(), 13);
}

TEST_P(JobSystemTest, DispatchedJobsRunAndFencesComplete)
{
    std::atomic<int> ran {0};
    JobFence fences[20];
    {
        // The default maximum is the worker count. With seven workers the 20 jobs go out as 7 and
        // 7, and the last 6 on destruction; with none, each goes out alone. A job may therefore
        // depend on a fence whose group has not been handed over yet, and the scope must end
        // before the waits.
        JobBatchDispatcher dispatcher;
        for (int i = 0; i < 20; ++i)
            dispatcher.ScheduleJobDependsInternal(fences[i], CountRun, &ran, i > 0 ? fences[i - 1] : JobFence {});
    }
    for (JobFence& fence : fences)
        CompleteFenceInternal(fence);
    EXPECT_EQ(ran.load(), 20);
}

std::vector<std::string> gErrors;

// Stores the formatted text so a test can compare it; anything past 511 characters is cut off.
bool CaptureErrors(LogType, const char* format, va_list args)
{
    char buffer[512];
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    gErrors.push_back(buffer);
    return false;
}

TEST_P(JobSystemTest, JobSetCompletesAfterAllMembersAndRefusesOverflow)
{
    ForEachData a;
    ForEachData b;
    for (ForEachData* d : {&a, &b})
        for (std::atomic<int>& run : d->runs)
            run.store(0);
    JobFence set;
    BeginJobSet(set, 2);
    EXPECT_TRUE(ScheduleJobForEachJobSetInternal(set, ForEachBody, &a, 500, JobFence {}, ForEachCompletion));
    EXPECT_TRUE(ScheduleJobForEachJobSetInternal(set, ForEachBody, &b, 500, JobFence {}, ForEachCompletion));
    // The list is global and this test runs once per core count, so entries from an earlier run
    // must go first.
    gErrors.clear();
    SetLogEntryHandler(CaptureErrors);
    ForEachData extra;
    EXPECT_FALSE(ScheduleJobForEachJobSetInternal(set, ForEachBody, &extra, 10, JobFence {}, ForEachCompletion));
    // The handler is removed before the assertions, so one that fails does not leave it installed
    // for later tests.
    SetLogEntryHandler(nullptr);
    ASSERT_EQ(gErrors.size(), 1u);
    // Searching backwards from position 0 can only match at the start, which makes this a prefix
    // test that ignores whatever the log adds behind the message.
    EXPECT_EQ(gErrors[0].rfind("Job set is full (capacity 2)", 0), 0u) << gErrors[0];
    EndJobSet(set);
    CompleteFenceInternal(set);
    EXPECT_EQ(a.completions.load(), 1);
    EXPECT_EQ(b.completions.load(), 1);
    EXPECT_EQ(a.allDoneAtCompletion.load() + b.allDoneAtCompletion.load(), 1000);
    EXPECT_EQ(extra.completions.load(), 0);

    JobFence empty;
    // A set without members still gets its closing job, so its fence must complete and end up
    // empty like any other.
    BeginJobSet(empty, 4);
    EndJobSet(empty);
    CompleteFenceInternal(empty);
    EXPECT_EQ(empty.group, nullptr);
}

TEST(BlockRangeTest, RangesSplitTheArrayAndTheLastTakesTheRest)
{
    BlockRange ranges[kMaximumBlockRangeCount];
    ASSERT_EQ(ConfigureBlockRanges(ranges, 10, 3), 3);
    const int expected[3][2] = {{0, 3}, {3, 3}, {6, 4}};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(ranges[i].startIndex, expected[i][0]);
        EXPECT_EQ(ranges[i].rangeSize, expected[i][1]);
        EXPECT_EQ(ranges[i].rangesTotal, 3);
    }
    // 1000 / 10 + 1 is 101, cut to 8 for 3 workers and to 16 for 100. No workers always give one
    // range, and 25 / 10 + 1 is 3, below both limits.
    const int cases[][4] = {
        // workers, length, minimum per job, job count
        {3, 1000, 10, 8},
        {100, 1000, 10, 16},
        {0, 1000, 10, 1},
        {7, 25, 10, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConfigureBlockRangesWithMinIndicesPerJob(ranges, c[1], c[2], c[0]), c[3]) << c[0] << " workers";
    // Reads what the last case above left in the array: 25 elements in 3 jobs are 8, 8 and 9, so
    // the third range starts at 16. A case added after it would change these values.
    EXPECT_EQ(ranges[2].startIndex, 16);
    EXPECT_EQ(ranges[2].rangeSize, 9);
}
}
