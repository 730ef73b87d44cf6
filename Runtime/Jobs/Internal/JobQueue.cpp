#include "Runtime/Jobs/Internal/JobQueue.h"

#include <atomic>
#include <chrono>
#include <new>

#include <sched.h>
#include <unistd.h>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Jobs/JobSystem.h"
#include "PlatformDependent/CommonApple/DeviceSettings.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/Thread.h"

AtomicStack* JobQueue::g_GroupPool = nullptr;
AtomicStack* JobQueue::g_JobPool = nullptr;

namespace
{
constexpr uintptr_t kForEachIndexBit = 0x80000000u;
constexpr unsigned kMaxWorkers = 128;
JobQueue* g_JobQueue = nullptr;
thread_local unsigned t_WorkerIndex = 0;
// How long a worker that ran out of jobs looks for more before it sleeps:
// longer than the main thread's usual stretch between two job batches of one
// frame (on a busy machine too), short enough that idle workers give their
// cores back well within a frame.
constexpr std::chrono::microseconds kWorkerSpin {100};
// Set by processes that count processor time rather than a frame's latency.
std::atomic<int64_t> g_WorkerSpinMicroseconds {kWorkerSpin.count()};

template <typename T, typename... Args>
T* NewThreadObject(Args&&... args)
{
    void* memory = malloc_internal(sizeof(T), 16, kMemThread, 0, "", __LINE__);
    return new (memory) T(static_cast<Args&&>(args)...);
}

template <typename T>
void DeleteThreadObject(T* object)
{
    if (object == nullptr)
        return;
    object->~T();
    free_alloc_internal(object, kMemThread);
}

JobGroup* GroupOfNode(const AtomicNode* node)
{
    return static_cast<JobGroup*>(node->Data(0));
}

// The creating thread's core when this process was given cores of its own
// (its affinity narrower than the machine, as a launcher's or a container's
// set) with room for every worker beside that thread; -1 otherwise. Left to
// the scheduler, workers woken in a burst are often put two to a core while
// other cores of the set sit idle, and stay paired for as long as they keep
// busy (a thread that runs is not moved); a frame's jobs then take about half
// as long again. On cores shared with the rest of the machine the scheduler
// places them, free to move a worker off a core another process takes.
int CoreToLeaveToTheCreator(unsigned workerCount)
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (workerCount == 0 || sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return -1;
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    const int count = CPU_COUNT(&allowed);
    if (count >= online || unsigned(count) <= workerCount)
        return -1;
    const int core = sched_getcpu();
    return core >= 0 && CPU_ISSET(core, &allowed) ? core : -1;
}

// Keeps the calling worker (1 to the worker count) to the index-th core of
// its set other than the creator's.
void KeepToOwnCore(unsigned index, int creatorCore)
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return;
    unsigned seen = 0;
    for (int core = 0; core < CPU_SETSIZE; ++core)
    {
        if (!CPU_ISSET(core, &allowed) || core == creatorCore)
            continue;
        if (++seen == index)
        {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(core, &one);
            sched_setaffinity(0, sizeof one, &one);
            return;
        }
    }
}

JobInfo* TakeJobNode()
{
    if (AtomicNode* node = JobQueue::g_JobPool->Pop())
        return static_cast<JobInfo*>(node);
    return NewThreadObject<JobInfo>();
}
}

void JobInfo::Set(JobFunc function, void* userData)
{
    data[0] = reinterpret_cast<void*>(function);
    data[1] = userData;
    data[2] = nullptr;
}

void JobInfo::SetForEach(JobForEachFunc function, void* userData, unsigned index)
{
    data[0] = reinterpret_cast<void*>(function);
    data[1] = userData;
    data[2] = reinterpret_cast<void*>(uintptr_t(index) | kForEachIndexBit);
}

unsigned JobQueueWorkerCountForCores(int cores)
{
    if (cores <= 1)
        return 0;
    const unsigned workers = unsigned(cores) - 1;
    return workers > kMaxWorkers ? kMaxWorkers : workers;
}

JobQueue::JobQueue(unsigned workerCount, int firstProcessor, uint32_t flags, const char* name)
    : m_WorkerCount(workerCount), m_Flags(flags)
{
    m_Semaphore = NewThreadObject<CappedSemaphore>(int32_t(workerCount));
    m_Quit.store(0);
    m_HighPriorityStack = CreateAtomicStack();
    m_MainQueue = CreateAtomicQueue();
    m_EmptyGroup = CreateGroup(0, JobGroupID {});
    m_EmptyGroupID = GetJobGroupID(m_EmptyGroup);
    if (workerCount == 0)
        return;
    // Spare records from the start: a worker hands a finished group and its
    // job back a moment after a waiter sees them done, so a thread
    // scheduling again at once would otherwise now and then allocate anew.
    for (unsigned i = 0; i < 8 * (workerCount + 1); ++i)
    {
        AtomicNode* node = AllocateAtomicNode();
        JobGroup* group = NewThreadObject<JobGroup>();
        group->jobs.Init();
        node->SetData(0, group);
        group->node = node;
        g_GroupPool->Push(node);
        g_JobPool->Push(NewThreadObject<JobInfo>());
    }
    if (firstProcessor < 0)
        m_CreatorCore = CoreToLeaveToTheCreator(workerCount);
    void* memory = malloc_internal(sizeof(Thread) * workerCount, 16, kMemThread, 0, "", __LINE__);
    m_Workers = static_cast<Thread*>(memory);
    for (unsigned i = 0; i < workerCount; ++i)
    {
        Thread* worker = new (&m_Workers[i]) Thread();
        worker->SetName(name);
        int mask = -1;
        if (firstProcessor >= 0)
        {
            const unsigned shift = unsigned(firstProcessor) + i;
            mask = shift >= 32 ? 0 : int(1u << shift);
        }
        worker->Run(WorkLoop, this, 0, mask);
    }
}

JobQueue::~JobQueue()
{
    m_Quit.store(1);
    for (unsigned i = 0; i < m_WorkerCount; ++i)
        m_Semaphore->Signal();
    for (unsigned i = 0; i < m_WorkerCount; ++i)
        m_Workers[i].WaitForExit(true);
    for (unsigned i = 0; i < m_WorkerCount; ++i)
        m_Workers[i].~Thread();
    free_alloc_internal(m_Workers, kMemThread);
    m_Workers = nullptr;

    // Work nobody waited for still runs, so that no group or job node is
    // left outside the pools.
    while (ExecuteOneJob())
    {
    }

    g_GroupPool->Push(m_EmptyGroup->node);
    while (AtomicNode* node = g_GroupPool->Pop())
    {
        DeleteThreadObject(GroupOfNode(node));
        FreeAtomicNode(node);
    }
    while (AtomicNode* node = g_JobPool->Pop())
        DeleteThreadObject(static_cast<JobInfo*>(node));
    DestroyAtomicQueue(m_MainQueue);
    DestroyAtomicStack(m_HighPriorityStack);
    DeleteThreadObject(m_Semaphore);
}

JobGroup* JobQueue::CreateGroup(unsigned jobCount, JobGroupID dependency)
{
    JobGroup* group = nullptr;
    AtomicNode* node = g_GroupPool->Pop();
    if (node != nullptr)
    {
        group = GroupOfNode(node);
        node->SetData(1, nullptr);
        node->SetData(2, nullptr);
    }
    else
    {
        node = AllocateAtomicNode();
        group = NewThreadObject<JobGroup>();
        group->jobs.Init();
        node->SetData(0, group);
    }
    group->node = node;
    node->next.store(nullptr);
    group->completion = nullptr;
    group->completionData = nullptr;
    group->dependency = dependency;
    if (jobCount == 0)
    {
        group->count.store(0);
        group->lastJob = nullptr;
        return group;
    }

    // The tag stays as the record's previous group left it until the jobs are
    // taken, so the ID that scheduling returns carries this generation.
    const uint32_t generation = group->NextGeneration();
    JobInfo* first = TakeJobNode();
    JobInfo* last = first;
    first->group = group;
    first->generation = generation;
    first->Set(nullptr, nullptr);
    for (unsigned i = 1; i < jobCount; ++i)
    {
        JobInfo* job = TakeJobNode();
        job->group = group;
        job->generation = generation;
        job->Set(nullptr, nullptr);
        last->next.store(job, std::memory_order_relaxed);
        last = job;
    }
    last->next.store(nullptr, std::memory_order_relaxed);
    group->lastJob = last;
    group->count.store(jobCount);
    group->jobs.Reset(first, group->jobs.Tag());
    return group;
}

JobGroup* JobQueue::CreateJobBatch(JobFunc function, void* userData, JobGroupID dependency, JobGroup* previousGroup)
{
    JobGroup* group = CreateGroup(1, dependency);
    group->FirstJob()->Set(function, userData);
    group->count.store(1 | kQueuedFlag);
    if (previousGroup != nullptr)
        previousGroup->node->Link(group->node);
    return group;
}

JobGroup* JobQueue::CreateJobsForEach(JobForEachFunc function, void* userData, unsigned count, JobFunc completion,
                                      JobGroupID dependency)
{
    JobGroup* group = CreateGroup(count, dependency);
    unsigned index = 0;
    for (JobInfo* job = group->FirstJob(); job != nullptr; job = job->NextJob())
        job->SetForEach(function, userData, index++);
    group->completion = completion;
    group->completionData = userData;
    return group;
}

JobGroupID JobQueue::ScheduleGroup(JobGroup* group, JobQueuePriority priority)
{
    const uint32_t jobCount = group->count.load();
    if (jobCount == 0)
    {
        // Nothing runs; the record goes straight back instead of being lost.
        g_GroupPool->Push(group->node);
        return JobGroupID {};
    }
    uint32_t tag = 0;
    AtomicNode* first = group->jobs.Load(tag);
    const JobGroupID id {group, tag + 2};
    if (priority == kHighJobPriority)
    {
        group->jobs.Reset(nullptr, tag + 1);
        m_HighPriorityStack->PushAll(first, group->lastJob);
    }
    else
    {
        group->count.fetch_or(kQueuedFlag);
        m_MainQueue->Enqueue(group->node);
    }
    Wake(jobCount);
    return id;
}

void JobQueue::ScheduleGroups(JobGroup* first, JobGroup* last)
{
    unsigned sum = 0;
    for (AtomicNode* node = first->node; node != nullptr; node = node->Next())
    {
        JobGroup* group = GroupOfNode(node);
        sum += group->count.load() & ~kQueuedFlag;
        if (group == last)
            break;
    }
    EnqueueAll(first->node, last->node);
    Wake(sum);
}

JobGroupID JobQueue::ScheduleJob(JobFunc function, void* userData, JobGroupID dependency, JobQueuePriority priority)
{
    JobGroup* group = CreateGroup(1, dependency);
    group->FirstJob()->Set(function, userData);
    return ScheduleGroup(group, priority);
}

JobGroupID JobQueue::ScheduleJobsForEach(JobForEachFunc function, void* userData, unsigned count, JobFunc completion,
                                         JobGroupID dependency, JobQueuePriority priority)
{
    return ScheduleGroup(CreateJobsForEach(function, userData, count, completion, dependency), priority);
}

JobGroupID JobQueue::GetJobGroupID(JobGroup* group)
{
    return JobGroupID {group, group->NextGeneration()};
}

bool JobQueue::IsGroupFinished(JobGroupID id)
{
    if (id.group == nullptr)
        return true;
    const uint32_t tag = id.group->jobs.Tag();
    return tag != id.tag - 2 && tag != id.tag - 1;
}

void JobQueue::Wake(unsigned count)
{
    const unsigned n = count < m_WorkerCount ? count : m_WorkerCount;
    for (unsigned i = 0; i < n; ++i)
    {
        // Waking a sleeper costs this thread a system call and, on a busy
        // machine, often its processor for a while: the woken worker may be
        // put on it and run first. The scheduling thread pays for one and
        // goes on with its own work; the worker it woke wakes the others
        // before it looks for work itself. They are owed before the wake-up,
        // so that the woken worker finds them; owed ones no wake-up took
        // (the sleeper woke meanwhile) are paid by the next worker woken,
        // a spare wake-up at worst.
        const unsigned rest = n - i - 1;
        const bool handOn = rest > 0 && m_Semaphore->GetCount() < 0;
        if (handOn)
            m_WakesOwed.fetch_add(rest);
        if (m_Semaphore->Signal() && handOn)
            return;
    }
}

void JobQueue::PayOwedWakes()
{
    for (unsigned owed = m_WakesOwed.exchange(0); owed > 0; --owed)
        m_Semaphore->Signal();
}

void* JobQueue::WorkLoop(void* data)
{
    JobQueue* queue = static_cast<JobQueue*>(data);
    t_WorkerIndex = queue->m_StartedWorkers.fetch_add(1) + 1;
    if (queue->m_CreatorCore >= 0)
        KeepToOwnCore(t_WorkerIndex, queue->m_CreatorCore);
    // Whether the worker spins once it finds no job: after a job ran since
    // it last spun, or after it slept until woken. Signals stored while it
    // was busy then only cost a look at the queue each, not another spin.
    bool spin = false;
    while (queue->m_Quit.load() == 0)
    {
        if (queue->ExecuteOneJob())
        {
            spin = true;
            continue;
        }
        if (spin)
        {
            spin = false;
            if (queue->SpinForJob())
            {
                spin = true;
                continue;
            }
        }
        // A worker woken from sleep spins even when others took the work it
        // was woken for, since more usually follows within the frame: going
        // straight back to sleep would make the next batch's scheduling
        // thread pay for waking it again.
        spin = queue->m_Semaphore->WaitForSignal();
        if (spin)
            queue->PayOwedWakes();
    }
    return nullptr;
}

unsigned JobQueue::GetCurrentWorkerIndex()
{
    return t_WorkerIndex;
}

bool JobQueue::SpinForJob()
{
    // Work tends to come in bursts a few microseconds apart (one step's jobs,
    // the main thread's callbacks, the next step's jobs). A worker that has
    // just run out looks for a while before it sleeps: being woken costs the
    // scheduling thread a system call for each sleeper and the work the
    // sleeper's wake-up latency. Empty containers are only read, so spinning
    // workers do not contend with the threads that fill them.
    const std::chrono::microseconds spin {g_WorkerSpinMicroseconds.load(std::memory_order_relaxed)};
    if (spin.count() <= 0)
        return false;
    const auto deadline = std::chrono::steady_clock::now() + spin;
    do
    {
        for (int i = 0; i < 16; ++i)
            AtomicList::Relax();
        if (ExecuteOneJob())
            return true;
    } while (m_Quit.load(std::memory_order_relaxed) == 0 && std::chrono::steady_clock::now() < deadline);
    return false;
}

bool JobQueue::IsRealDependency(const JobGroupID& dependency) const
{
    return dependency.group != nullptr && dependency.group != m_EmptyGroup;
}

bool JobQueue::Exec(JobInfo* job, uint32_t doneTag, int32_t decrement)
{
    JobGroup* group = job->group;
    if (IsRealDependency(group->dependency))
        ResolveDependency(group);

    const uintptr_t index = reinterpret_cast<uintptr_t>(job->data[2]);
    if (job->data[0] != nullptr)
    {
        if (index & kForEachIndexBit)
            reinterpret_cast<JobForEachFunc>(job->data[0])(job->data[1], unsigned(index & ~kForEachIndexBit));
        else
            reinterpret_cast<JobFunc>(job->data[0])(job->data[1]);
    }

    // Read before the count drops: once it does, the thread that dequeued the
    // group may return the record to the pool, where a new group rewrites it.
    const JobFunc completion = group->completion;
    void* const completionData = group->completionData;
    const uint32_t amount = uint32_t(decrement);
    const uint32_t count = group->count.fetch_sub(amount) - amount;
    bool finished = false;
    if ((count & ~kQueuedFlag) == 0)
    {
        // Before the tag moves on, so that a waiter sees the completion's effects.
        if (completion != nullptr)
            completion(completionData);
        group->jobs.Touch(doneTag);
        if (count == 0)
            g_GroupPool->Push(group->node);
        finished = true;
    }
    g_JobPool->Push(job);
    return finished;
}

void JobQueue::ReleaseDequeuedGroup(JobGroup* group)
{
    // The queue no longer owns the node. The second of the two parties (this
    // one, or the thread finishing the last job) returns the record.
    if (group->count.fetch_add(kQueuedFlag) + kQueuedFlag != 0)
        return;
    while (group->jobs.Tag() & 1)
        AtomicList::Relax();
    g_GroupPool->Push(group->node);
}

int JobQueue::Steal(JobGroup* group, JobInfo* firstJob, uint32_t tag, int32_t decrement)
{
    if (group->jobs.Clear(firstJob, tag) != nullptr)
    {
        int result = 1;
        if (firstJob != group->lastJob)
        {
            m_HighPriorityStack->PushAll(firstJob->Next(), group->lastJob);
            result = -1;
        }
        Exec(firstJob, tag + 2, decrement);
        return result;
    }
    if (decrement >= 0)
        return 0;
    ReleaseDequeuedGroup(group);
    return 0;
}

JobInfo* JobQueue::Pop(JobGroupID id)
{
    AtomicNode* keptFirst = nullptr;
    AtomicNode* keptLast = nullptr;
    unsigned kept = 0;
    JobInfo* match = nullptr;
    while (id.group->jobs.Tag() == id.tag - 1)
    {
        AtomicNode* node = m_HighPriorityStack->Pop();
        if (node == nullptr)
            break;
        JobInfo* job = static_cast<JobInfo*>(node);
        // A job of a later group in the same record is not one to wait for:
        // run here it could need the very job this thread is inside.
        if (job->group == id.group && job->generation == id.tag)
        {
            match = job;
            break;
        }
        if (keptFirst == nullptr)
            keptFirst = node;
        else
            keptLast->next.store(node, std::memory_order_relaxed);
        keptLast = node;
        ++kept;
    }
    if (keptFirst != nullptr)
    {
        m_HighPriorityStack->PushAll(keptFirst, keptLast);
        Wake(kept);
    }
    return match;
}

void JobQueue::ResolveDependency(JobGroup* group)
{
    const JobGroupID dependency = group->dependency;
    JobGroup* d = dependency.group;
    uint32_t tag = 0;
    JobInfo* first = static_cast<JobInfo*>(d->jobs.Load(tag));
    if (tag == dependency.tag - 2 && first != nullptr)
    {
        if (Steal(d, first, tag, 1) > 0)
            return;
        tag = d->jobs.Tag();
    }
    while (tag == dependency.tag - 1)
    {
        if (JobInfo* job = Pop(dependency))
        {
            JobGroup* owner = job->group;
            if (Exec(job, owner->jobs.Tag() + 1, 1) && owner == d)
                return;
        }
        else
        {
            AtomicList::Relax();
        }
        tag = d->jobs.Tag();
    }
}

void JobQueue::WaitForJobGroup(JobGroupID id)
{
    if (id.group == nullptr || id.group == m_EmptyGroup)
        return;
    JobGroup* g = id.group;
    uint32_t tag = 0;
    JobInfo* first = static_cast<JobInfo*>(g->jobs.Load(tag));
    bool done = false;
    if (tag == id.tag - 2 && first != nullptr)
    {
        if (Steal(g, first, tag, 1) >= 1)
            done = true;
        else
            tag = g->jobs.Tag();
    }
    while (!done && tag == id.tag - 1)
    {
        if (JobInfo* job = Pop(id))
        {
            if (Exec(job, job->group->jobs.Tag() + 1, 1))
                break;
        }
        else
        {
            AtomicList::Relax();
        }
        tag = g->jobs.Tag();
    }
    if (m_WorkerCount == 0)
        Cleanup();
}

void JobQueue::EnqueueAll(AtomicNode* first, AtomicNode* last)
{
    m_MainQueue->EnqueueAll(first, last);
}

bool JobQueue::ExecuteJobFromHighPriorityStack()
{
    AtomicNode* node = m_HighPriorityStack->Pop();
    if (node == nullptr)
        return false;
    JobInfo* job = static_cast<JobInfo*>(node);
    Exec(job, job->group->jobs.Tag() + 1, 1);
    return true;
}

bool JobQueue::ExecuteJobFromQueue()
{
    AtomicNode* node = m_MainQueue->Dequeue();
    if (node == nullptr)
        return false;
    JobGroup* group = GroupOfNode(node);
    group->node = node;
    uint32_t tag = 0;
    JobInfo* first = static_cast<JobInfo*>(group->jobs.Load(tag));
    if (first != nullptr)
    {
        Steal(group, first, tag, int32_t(0x80000001u));
        return true;
    }
    ReleaseDequeuedGroup(group);
    return true;
}

bool JobQueue::ExecuteOneJob()
{
    return ExecuteJobFromHighPriorityStack() || ExecuteJobFromQueue();
}

void JobQueue::Cleanup()
{
    AtomicNode* node = m_MainQueue->Dequeue();
    if (node == nullptr)
        return;
    JobGroup* group = GroupOfNode(node);
    group->node = node;
    uint32_t tag = 0;
    AtomicNode* first = group->jobs.Load(tag);
    if (first != nullptr && group->jobs.Clear(first, tag) != nullptr)
        m_HighPriorityStack->PushAll(first, group->lastJob);
    ReleaseDequeuedGroup(group);
}

void SetJobWorkerSpin(std::chrono::microseconds spin)
{
    g_WorkerSpinMicroseconds.store(spin.count() < 0 ? 0 : spin.count(), std::memory_order_relaxed);
}

std::chrono::microseconds GetJobWorkerSpin()
{
    return std::chrono::microseconds {g_WorkerSpinMicroseconds.load(std::memory_order_relaxed)};
}

void CreateJobQueue()
{
    CreateJobQueue(systeminfo::GetNumberOfCores());
}

void CreateJobQueue(int coreCount)
{
    if (g_JobQueue != nullptr)
        return;
    JobQueue::g_GroupPool = CreateAtomicStack();
    JobQueue::g_JobPool = CreateAtomicStack();
    g_JobQueue = NewThreadObject<JobQueue>(JobQueueWorkerCountForCores(coreCount), -1, 3u, "LudraWorker");
}

void DestroyJobQueue()
{
    if (g_JobQueue == nullptr)
        return;
    DeleteThreadObject(g_JobQueue);
    g_JobQueue = nullptr;
    DestroyAtomicStack(JobQueue::g_GroupPool);
    DestroyAtomicStack(JobQueue::g_JobPool);
    JobQueue::g_GroupPool = nullptr;
    JobQueue::g_JobPool = nullptr;
}

JobQueue* GetJobQueue()
{
    return g_JobQueue;
}
