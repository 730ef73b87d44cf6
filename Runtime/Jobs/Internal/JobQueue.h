// Runs small units of work (jobs) on a fixed set of worker threads and on any
// thread that waits for them. Jobs come in groups with an optional completion
// function and an optional dependency on another group. Waiting never just
// blocks: the waiting thread runs the group's jobs itself and spins only while
// the last ones run elsewhere. Everything is lock-free; idle workers sleep on
// a capped semaphore.
//
// Tag protocol of a group record carrying tag T: scheduling returns the ID
// (group, T + 2); the job list reads (first job, T) until a thread takes the
// jobs, (null, T + 1) while they run and (null, T + 2) once the last one has
// finished. Records are reused with their tags, so for an ID with tag F the
// group is pending at F - 2, running at F - 1 and finished at anything else.
#pragma once

#include <cstdint>

#include "Runtime/Jobs/JobTypes.h"
#include "Runtime/Threads/AtomicQueue.h"

class Thread;
class CappedSemaphore;

// A job: an atomic node whose payload is (function, user data, index), then
// the owning group. For-each jobs carry their index with the top bit set and
// are called with the index; the others are called with the user data only.
struct JobInfo : AtomicNode
{
    JobGroup* group = nullptr;
    // The ID tag of the group the job was made for: group records are reused,
    // so the record alone does not say which of its groups a job belongs to.
    uint32_t generation = 0;

    JobInfo* NextJob() const { return static_cast<JobInfo*>(Next()); }
    void Set(JobFunc function, void* userData);
    void SetForEach(JobForEachFunc function, void* userData, unsigned index);
};

struct JobGroup
{
    AtomicList jobs;                       // first job not yet taken, and the version tag
    std::atomic<uint32_t> count {0};       // unfinished jobs; top bit: node owned by a queue or batch
    JobInfo* lastJob = nullptr;
    JobFunc completion = nullptr;
    void* completionData = nullptr;
    AtomicNode* node = nullptr;            // payload word 0 points back here
    JobGroupID dependency;

    JobInfo* FirstJob() const { return static_cast<JobInfo*>(jobs.Peek()); }
    // The tag moves by one when the jobs are taken and by one more when the
    // group ends, so the group being filled now is known by the tag two on.
    uint32_t NextGeneration() const { return jobs.Tag() + 2; }
};

enum JobQueueFlags : uint32_t
{
    kJobQueueFlagsNone = 0,
};

class JobQueue
{
public:
    enum JobQueuePriority
    {
        kNormalJobPriority = 0,
        kHighJobPriority = 1,
    };

    static constexpr uint32_t kQueuedFlag = 0x80000000u;

    JobQueue(unsigned workerCount, int firstProcessor, uint32_t flags, const char* name);
    ~JobQueue();
    JobQueue(const JobQueue&) = delete;
    JobQueue& operator=(const JobQueue&) = delete;

    // A group with jobCount jobs that do nothing until the caller fills them in.
    JobGroup* CreateGroup(unsigned jobCount, JobGroupID dependency);
    // A one-job group marked queued and chained after previousGroup (if any),
    // handed to the queue later with ScheduleGroups.
    JobGroup* CreateJobBatch(JobFunc function, void* userData, JobGroupID dependency, JobGroup* previousGroup);
    JobGroup* CreateJobsForEach(JobForEachFunc function, void* userData, unsigned count, JobFunc completion,
                                JobGroupID dependency);

    JobGroupID ScheduleGroup(JobGroup* group, JobQueuePriority priority);
    void ScheduleGroups(JobGroup* first, JobGroup* last);
    JobGroupID ScheduleJob(JobFunc function, void* userData, JobGroupID dependency, JobQueuePriority priority);
    JobGroupID ScheduleJobsForEach(JobForEachFunc function, void* userData, unsigned count, JobFunc completion,
                                   JobGroupID dependency, JobQueuePriority priority);

    void WaitForJobGroup(JobGroupID id);
    bool ExecuteOneJob();

    static JobGroupID GetJobGroupID(JobGroup* group);
    // A fence that has moved past its running state.
    static bool IsGroupFinished(JobGroupID id);
    JobGroupID GetEmptyGroupID() const { return m_EmptyGroupID; }
    unsigned GetWorkerCount() const { return m_WorkerCount; }
    // 1 to the worker count on this queue's workers, 0 on any other thread.
    static unsigned GetCurrentWorkerIndex();
    uint32_t GetFlags() const { return m_Flags; }

private:
    static void* WorkLoop(void* queue);
    void Wake(unsigned count);
    void PayOwedWakes();
    // Runs one job if one turns up within a short spin; false when none did.
    bool SpinForJob();
    bool Exec(JobInfo* job, uint32_t doneTag, int32_t decrement);
    int Steal(JobGroup* group, JobInfo* firstJob, uint32_t tag, int32_t decrement);
    JobInfo* Pop(JobGroupID id);
    void ResolveDependency(JobGroup* group);
    void EnqueueAll(AtomicNode* first, AtomicNode* last);
    bool ExecuteJobFromHighPriorityStack();
    bool ExecuteJobFromQueue();
    void ReleaseDequeuedGroup(JobGroup* group);
    void Cleanup();
    bool IsRealDependency(const JobGroupID& dependency) const;

    AtomicStack* m_HighPriorityStack = nullptr;
    AtomicQueue* m_MainQueue = nullptr;
    JobGroup* m_EmptyGroup = nullptr;
    JobGroupID m_EmptyGroupID;
    unsigned m_WorkerCount = 0;
    Thread* m_Workers = nullptr;
    CappedSemaphore* m_Semaphore = nullptr;
    std::atomic<int32_t> m_Quit {0};
    std::atomic<unsigned> m_StartedWorkers {0};
    // Wake-ups a scheduling call left to the worker it woke.
    std::atomic<unsigned> m_WakesOwed {0};
    // The core the creating thread ran on when each worker is kept to a core
    // of its own beside it; -1 when the scheduler places them.
    int m_CreatorCore = -1;
    uint32_t m_Flags = 0;

public:
    static AtomicStack* g_GroupPool;
    static AtomicStack* g_JobPool;
};

// Processor cores minus one, at most 128; 0 on a single core (work then runs
// only inside waits).
unsigned JobQueueWorkerCountForCores(int cores);

// Creates the pools and the global queue for the machine's processor cores;
// the second form takes the core count (tests).
void CreateJobQueue();
void CreateJobQueue(int coreCount);
void DestroyJobQueue();
JobQueue* GetJobQueue();
