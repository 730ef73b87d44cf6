// The interface through which engine code runs work on the job queue: fences
// it keeps and completes later, single jobs, lists of different jobs, for-each
// over an index range, job sets, a batch dispatcher and block ranges.
#pragma once

#include <chrono>

#include "Runtime/Jobs/JobTypes.h"

class JobQueue;

void CreateJobSystem();
// Tests choose the number of processor cores the worker count derives from.
void CreateJobSystem(int coreCount);
void DestroyJobSystem();
int GetJobQueueThreadCount();
// 1 to GetJobQueueThreadCount() on the workers, 0 on every other thread: work
// split by thread can then land where the same thread left its data before.
int GetJobQueueThreadIndex();
// Runs at most one job on the calling thread; true when it found work.
bool ExecuteOneJobQueueJob();
// How long a worker that ran out of jobs keeps looking for more before it
// sleeps (0 or less: it sleeps at once). The default suits a player whose
// frames someone waits for; a process that only counts processor time, on
// cores other processes share, spends less spinning. Any time, any thread.
void SetJobWorkerSpin(std::chrono::microseconds spin);
std::chrono::microseconds GetJobWorkerSpin();

// Every scheduling call first completes the fence passed in if it still holds
// a group, and writes the new work's fence into it.
void ScheduleJobInternal(JobFence& fence, JobFunc function, void* userData, uint32_t priority = JobPriority_Normal);
void ScheduleJobDependsInternal(JobFence& fence, JobFunc function, void* userData, const JobFence& dependsOn,
                                uint32_t priority = JobPriority_Normal);
// One group whose job i runs jobs[i]; with count 0 nothing happens.
void ScheduleDifferentJobsConcurrent(JobFence& fence, const Job* jobs, int count,
                                     uint32_t priority = JobPriority_Normal);
void ScheduleDifferentJobsConcurrentDepends(JobFence& fence, const Job* jobs, int count, const JobFence& dependsOn,
                                            uint32_t priority = JobPriority_Normal);
// function(userData, i) for i in [0, count), then completion(userData) once.
void ScheduleJobForEachInternal(JobFence& fence, JobForEachFunc function, void* userData, int count,
                                JobFunc completion, uint32_t priority = JobPriority_Normal);
void ScheduleJobForEachDependsInternal(JobFence& fence, JobForEachFunc function, void* userData, int count,
                                       const JobFence& dependsOn, JobFunc completion,
                                       uint32_t priority = JobPriority_Normal);

// Waits for the fence's work (running jobs meanwhile) and clears it.
void CompleteFenceInternal(JobFence& fence);
void ClearFenceWithoutSync(JobFence& fence);
bool IsFenceDone(const JobFence& fence);

// Several for-each groups under one fence. Between BeginJobSet and EndJobSet
// the fence holds the set, not a group: complete it only after EndJobSet.
void BeginJobSet(JobFence& fence, int capacity);
// False (with a logged error, nothing scheduled) when the set is full.
bool ScheduleJobForEachJobSetInternal(JobFence& setFence, JobForEachFunc function, void* userData, int count,
                                      const JobFence& dependsOn, JobFunc completion,
                                      uint32_t priority = JobPriority_Normal);
void EndJobSet(JobFence& fence, uint32_t priority = JobPriority_Normal);

// Collects one-job groups and hands them to the queue together, when the
// pending job count reaches the maximum, on KickJobs, or on destruction.
class JobBatchDispatcher
{
public:
    // Maximum -1: no limit; -2: the worker count (at least 1).
    explicit JobBatchDispatcher(uint32_t priority = JobPriority_Normal, int maximumJobs = -2);
    ~JobBatchDispatcher();
    JobBatchDispatcher(const JobBatchDispatcher&) = delete;
    JobBatchDispatcher& operator=(const JobBatchDispatcher&) = delete;

    void ScheduleJobDependsInternal(JobFence& fence, JobFunc function, void* userData, const JobFence& dependsOn);
    void KickJobs();
    int GetPendingJobCount() const { return m_PendingJobs; }

private:
    void HandleJobKickInternal(JobQueue* queue, JobFence& fence, JobGroup* group, int jobCount);

    JobGroup* m_FirstGroup = nullptr;
    JobGroup* m_LastGroup = nullptr;
    JobGroupID m_DefaultDependency;
    int m_MaxJobs = -1;
    int m_PendingJobs = 0;
};

struct BlockRange
{
    int startIndex = 0;
    int rangeSize = 0;
    int rangesTotal = 0;
};

inline constexpr int kMaximumBlockRangeCount = 16;

// Splits [0, arrayLength) into jobCount ranges; the last takes the rest.
int ConfigureBlockRanges(BlockRange* ranges, int arrayLength, int jobCount);
// ranges must hold kMaximumBlockRangeCount entries.
int ConfigureBlockRangesWithMinIndicesPerJob(BlockRange* ranges, int arrayLength, int minIndicesPerJob);
int ConfigureBlockRangesWithMinIndicesPerJob(BlockRange* ranges, int arrayLength, int minIndicesPerJob,
                                             int workerCount);
