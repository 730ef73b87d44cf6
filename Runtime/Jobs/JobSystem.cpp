/*
 * Turns fence-based scheduling calls into operations on the queue that GetJobQueue returns. Before
 * new work is stored in a fence, any group the fence still holds is completed; flags in the
 * priority value then choose the queue priority and the default dependency. A job set keeps its
 * own record in the fence's group pointer until EndJobSet replaces it with a real group. The queue
 * must exist before work is scheduled, while completing an empty fence or asking for the thread
 * count works without it.
 */
#include "Runtime/Jobs/JobSystem.h"

#include <cstdio>
#include <new>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Jobs/Internal/JobQueue.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
struct JobSetRecord
{
    int capacity;
    int count;
    bool scheduled;
    JobFence members[1];  // room for capacity members follows
};

JobQueue::JobQueuePriority QueuePriority(uint32_t priority)
{
    return (priority & JobPriority_High) ? JobQueue::kHighJobPriority : JobQueue::kNormalJobPriority;
}

// An explicit dependency wins. Without one the queue's empty group stands in, unless
// JobPriority_NoDefaultDependency is set and the ID stays null.
JobGroupID ChooseDependency(const JobFence& dependsOn, uint32_t priority)
{
    if (dependsOn.group != nullptr)
        return dependsOn;
    if ((priority & JobPriority_NoDefaultDependency) == 0)
        return GetJobQueue()->GetEmptyGroupID();
    return JobGroupID {};
}

void CompleteIfPending(JobFence& fence)
{
    if (fence.group != nullptr)
        CompleteFenceInternal(fence);
}

// Valid only from BeginJobSet to EndJobSet, while the group pointer really addresses a record.
JobSetRecord* SetOfFence(const JobFence& fence)
{
    return reinterpret_cast<JobSetRecord*>(fence.group);
}

// Runs as the single job behind a set's final fence, so that fence is done only after the waits on
// the member groups. The record is freed here, under the label BeginJobSet allocated it with.
void EndJobSetJob(void* data)
{
    JobSetRecord* record = static_cast<JobSetRecord*>(data);
    for (int i = 0; i < record->count; ++i)
        GetJobQueue()->WaitForJobGroup(record->members[i]);
    free_alloc_internal(record, kMemTempJobAlloc);
}

// An empty list returns before the fence is touched, so a group it holds stays pending. If
// dependsOn is the same object as fence, completing the fence empties both before the dependency
// is chosen.
void ScheduleDifferent(JobFence& fence, const Job* jobs, int count, const JobFence& dependsOn, uint32_t priority)
{
    if (count <= 0)
        return;
    CompleteIfPending(fence);
    JobQueue* queue = GetJobQueue();
    JobGroup* group = queue->CreateGroup(unsigned(count), ChooseDependency(dependsOn, priority));
    int i = 0;
    // The group has count jobs, so its list and i run in step. The slots are filled before
    // ScheduleGroup because a worker may start on them once the group is queued.
    for (JobInfo* job = group->FirstJob(); job != nullptr; job = job->NextJob(), ++i)
        job->Set(jobs[i].function, jobs[i].userData);
    fence = queue->ScheduleGroup(group, QueuePriority(priority));
}
}

void CreateJobSystem()
{
    CreateJobQueue();
}

void CreateJobSystem(int coreCount)
{
    CreateJobQueue(coreCount);
}

void DestroyJobSystem()
{
    DestroyJobQueue();
}

int GetJobQueueThreadCount()
{
    JobQueue* queue = GetJobQueue();
    return queue != nullptr ? int(queue->GetWorkerCount()) : 0;
}

int GetJobQueueThreadIndex()
{
    return int(JobQueue::GetCurrentWorkerIndex());
}

bool ExecuteOneJobQueueJob()
{
    JobQueue* queue = GetJobQueue();
    return queue != nullptr && queue->ExecuteOneJob();
}

void ScheduleJobInternal(JobFence& fence, JobFunc function, void* userData, uint32_t priority)
{
    ScheduleJobDependsInternal(fence, function, userData, JobFence {}, priority);
}

void ScheduleJobDependsInternal(JobFence& fence, JobFunc function, void* userData, const JobFence& dependsOn,
                                uint32_t priority)
{
    CompleteIfPending(fence);
    fence = GetJobQueue()->ScheduleJob(function, userData, ChooseDependency(dependsOn, priority),
                                       QueuePriority(priority));
}

void ScheduleDifferentJobsConcurrent(JobFence& fence, const Job* jobs, int count, uint32_t priority)
{
    ScheduleDifferent(fence, jobs, count, JobFence {}, priority);
}

void ScheduleDifferentJobsConcurrentDepends(JobFence& fence, const Job* jobs, int count, const JobFence& dependsOn,
                                            uint32_t priority)
{
    ScheduleDifferent(fence, jobs, count, dependsOn, priority);
}

void ScheduleJobForEachInternal(JobFence& fence, JobForEachFunc function, void* userData, int count,
                                JobFunc completion, uint32_t priority)
{
    ScheduleJobForEachDependsInternal(fence, function, userData, count, JobFence {}, completion, priority);
}

void ScheduleJobForEachDependsInternal(JobFence& fence, JobForEachFunc function, void* userData, int count,
                                       const JobFence& dependsOn, JobFunc completion, uint32_t priority)
{
    CompleteIfPending(fence);
    // A negative count becomes 0; cast directly, -1 would turn into 4294967295 iterations.
    fence = GetJobQueue()->ScheduleJobsForEach(function, userData, count < 0 ? 0u : unsigned(count), completion,
                                               ChooseDependency(dependsOn, priority), QueuePriority(priority));
}

void CompleteFenceInternal(JobFence& fence)
{
    // An empty fence waits for nothing, also where no job system was made.
    if (fence.group != nullptr)
        GetJobQueue()->WaitForJobGroup(fence);
    fence = JobFence {};
}

// Forgets the group without waiting: the work still runs, but this fence can no longer be used to
// wait for it.
void ClearFenceWithoutSync(JobFence& fence)
{
    fence = JobFence {};
}

bool IsFenceDone(const JobFence& fence)
{
    return JobQueue::IsGroupFinished(fence);
}

void BeginJobSet(JobFence& fence, int capacity)
{
    CompleteIfPending(fence);
    if (capacity < 0)
        capacity = 0;
    // The struct already contains one member, so capacity 4 adds three more, while 0 and 1 add
    // none.
    const size_t size = sizeof(JobSetRecord) + sizeof(JobFence) * size_t(capacity > 0 ? capacity - 1 : 0);
    void* memory = malloc_internal(size, 16, kMemTempJobAlloc, 0, "", __LINE__);
    JobSetRecord* record = static_cast<JobSetRecord*>(memory);
    record->capacity = capacity;
    record->count = 0;
    record->scheduled = false;
    fence.group = reinterpret_cast<JobGroup*>(record);
    fence.tag = 0;
}

bool ScheduleJobForEachJobSetInternal(JobFence& setFence, JobForEachFunc function, void* userData, int count,
                                      const JobFence& dependsOn, JobFunc completion, uint32_t priority)
{
    JobSetRecord* record = SetOfFence(setFence);
    if (record == nullptr || record->scheduled)
    {
        ErrorString("Job set was not begun");
        return false;
    }
    if (record->count >= record->capacity)
    {
        char message[96];
        std::snprintf(message, sizeof(message), "Job set is full (capacity %d)", record->capacity);
        ErrorString(message);
        return false;
    }
    JobFence member;
    ScheduleJobForEachDependsInternal(member, function, userData, count, dependsOn, completion, priority);
    // Neither the count nor the array is locked, so only one thread at a time may add to a set.
    record->members[record->count++] = member;
    return true;
}

void EndJobSet(JobFence& fence, uint32_t priority)
{
    JobSetRecord* record = SetOfFence(fence);
    // The fence must let go of the record first, because ScheduleJobInternal completes any
    // non-null group it finds and would wait on the record as if it were one.
    fence = JobFence {};
    if (record == nullptr)
        return;
    // Written before the job is queued, since a worker may free the record right after.
    record->scheduled = true;
    ScheduleJobInternal(fence, EndJobSetJob, record, priority);
}

JobBatchDispatcher::JobBatchDispatcher(uint32_t priority, int maximumJobs) : m_MaxJobs(maximumJobs)
{
    if ((priority & JobPriority_NoDefaultDependency) == 0)
        m_DefaultDependency = GetJobQueue()->GetEmptyGroupID();
    if (m_MaxJobs == -2)
    {
        const int workers = GetJobQueueThreadCount();
        m_MaxJobs = workers < 1 ? 1 : workers;
    }
}

JobBatchDispatcher::~JobBatchDispatcher()
{
    KickJobs();
}

void JobBatchDispatcher::ScheduleJobDependsInternal(JobFence& fence, JobFunc function, void* userData,
                                                    const JobFence& dependsOn)
{
    CompleteIfPending(fence);
    const JobGroupID dependency = dependsOn.group != nullptr ? dependsOn : m_DefaultDependency;
    JobQueue* queue = GetJobQueue();
    // Passing m_LastGroup chains the new group to the previous one, so KickJobs can hand over the
    // batch by its two ends.
    JobGroup* group = queue->CreateJobBatch(function, userData, dependency, m_LastGroup);
    HandleJobKickInternal(queue, fence, group, 1);
}

void JobBatchDispatcher::HandleJobKickInternal(JobQueue*, JobFence& fence, JobGroup* group, int jobCount)
{
    if (m_FirstGroup == nullptr)
        m_FirstGroup = group;
    m_LastGroup = group;
    // The fence gets its ID before the group is queued, so a later job of the same batch can
    // already depend on it.
    fence = JobQueue::GetJobGroupID(group);
    m_PendingJobs += jobCount;
    if (m_MaxJobs != -1 && m_PendingJobs >= m_MaxJobs)
        KickJobs();
}

void JobBatchDispatcher::KickJobs()
{
    if (m_FirstGroup == nullptr)
        return;
    GetJobQueue()->ScheduleGroups(m_FirstGroup, m_LastGroup);
    m_FirstGroup = nullptr;
    m_LastGroup = nullptr;
    m_PendingJobs = 0;
}

int ConfigureBlockRanges(BlockRange* ranges, int arrayLength, int jobCount)
{
    const int perJob = jobCount > 0 ? arrayLength / jobCount : 0;
    int start = 0;
    for (int i = 0; i < jobCount; ++i)
    {
        ranges[i].startIndex = start;
        // Ten elements in 3 jobs give ranges of 3, 3 and 4. With fewer elements than jobs perJob
        // is 0 and the last range holds them all.
        ranges[i].rangeSize = (i == jobCount - 1) ? arrayLength - start : perJob;
        ranges[i].rangesTotal = jobCount;
        start += perJob;
    }
    return jobCount;
}

int ConfigureBlockRangesWithMinIndicesPerJob(BlockRange* ranges, int arrayLength, int minIndicesPerJob)
{
    return ConfigureBlockRangesWithMinIndicesPerJob(ranges, arrayLength, minIndicesPerJob, GetJobQueueThreadCount());
}

int ConfigureBlockRangesWithMinIndicesPerJob(BlockRange* ranges, int arrayLength, int minIndicesPerJob,
                                             int workerCount)
{
    int jobCount = 1;
    if (workerCount > 0)
    {
        // The + 1 keeps at least one range for a short array. 1000 / 10 + 1 is 101, which 3
        // workers cut to 2 * 3 + 2 = 8; 100 workers allow 202, so the cap of 16 decides.
        jobCount = arrayLength / (minIndicesPerJob > 0 ? minIndicesPerJob : 1) + 1;
        if (jobCount > 2 * workerCount + 2)
            jobCount = 2 * workerCount + 2;
        if (jobCount > kMaximumBlockRangeCount)
            jobCount = kMaximumBlockRangeCount;
    }
    return ConfigureBlockRanges(ranges, arrayLength, jobCount);
}
