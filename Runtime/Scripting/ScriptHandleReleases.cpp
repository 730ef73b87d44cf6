/*
 * Holds native records in a locked queue until a drain passes each to the release function of its
 * kind. Queuing only appends; draining takes the whole queue at once, calls the functions without
 * the lock and puts back the records whose kind has no function.
 */
#include "Runtime/Scripting/ScriptHandleReleases.h"

#include <utility>
#include <vector>

#include "Runtime/Threads/Mutex.h"

namespace Scripting
{
namespace
{
struct Queued
{
    ScriptHandleKind kind;
    void* record;
};

// The queue's lock is a leaf: nothing else is taken while it is held.
Mutex gQueueLock;
std::vector<Queued>& Queue()
{
    // Never deleted, so finalisers that run during process exit still find a live queue.
    static std::vector<Queued>* queue = new std::vector<Queued>();
    return *queue;
}
ScriptHandleRelease gReleases[static_cast<int>(ScriptHandleKind::kCount)] = {};
}  // namespace

void SetScriptHandleRelease(ScriptHandleKind kind, ScriptHandleRelease release)
{
    gReleases[static_cast<int>(kind)] = release;
}

void QueueScriptHandleRelease(ScriptHandleKind kind, void* record)
{
    if (record == nullptr)
        return;
    Mutex::AutoLock lock(gQueueLock);
    Queue().push_back({kind, record});
}

void RunQueuedScriptHandleReleases()
{
    std::vector<Queued> due;
    {
        Mutex::AutoLock lock(gQueueLock);
        // A release function may queue further records without meeting the held lock; they wait
        // for the next run.
        due.swap(Queue());
    }
    std::vector<Queued> kept;
    for (const Queued& q : due)
    {
        if (ScriptHandleRelease release = gReleases[static_cast<int>(q.kind)])
            release(q.record);
        else
            kept.push_back(q);
    }
    if (kept.empty())
        return;
    Mutex::AutoLock lock(gQueueLock);
    // Put in front to keep the order of arrival: with A and B kept and C queued meanwhile, the
    // queue becomes A, B, C.
    Queue().insert(Queue().begin(), kept.begin(), kept.end());
}

int GetQueuedScriptHandleReleaseCount()
{
    Mutex::AutoLock lock(gQueueLock);
    return static_cast<int>(Queue().size());
}
}  // namespace Scripting
