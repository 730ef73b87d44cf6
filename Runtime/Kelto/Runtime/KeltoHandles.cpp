// Strong handles: a table of slots the collector scans, named by index and generation.

#define GC_THREADS
#define GC_NO_THREAD_REDIRECTS
#include <gc/gc.h>
#include <gc/gc_mark.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/Runtime/KeltoAllocation.h"
#include "Runtime/Kelto/Runtime/KeltoContainers.h"
#include "Runtime/Kelto/Runtime/KeltoDeclare.h"
#include "Runtime/Kelto/Runtime/KeltoFaults.h"
#include "Runtime/Kelto/Runtime/KeltoRuntimeInternal.h"
#include "Runtime/Kelto/System/Object.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/LogAssert.h"

namespace Kelto
{
// Gives the object a slot and returns its name, which FreeHandle must later give back; until then
// the slot keeps the object alive. Null takes no slot and gets 0. A full table or a failed chunk
// allocation throws std::bad_alloc.
uint32_t NewHandle(System::Object* object)
{
    if (object == nullptr)
        return 0;
    Registry& r = GetRegistry();
    Mutex::AutoLock lock(r.handleMutex);
    uint32_t index;
    if (!r.freeHandles.empty())
    {
        // Taken from the front while FreeHandle adds at the back, so the slot freed longest ago is
        // reused first and generations wear evenly.
        index = r.freeHandles.front();
        r.freeHandles.pop_front();
    }
    else
    {
        // Handles store index + 1, so the last usable index is kHandleIndexMask - 1; one more
        // would spill into the generation bits.
        if (r.usedHandles == kHandleIndexMask)
        {
            ErrorString("The script handle table is full");
            throw std::bad_alloc();
        }
        index = r.usedHandles;
        std::atomic<HandleSlot*>& chunk = r.handleChunks[index >> kHandleChunkBits];
        if (chunk.load(std::memory_order_relaxed) == nullptr)
        {
            void* memory = GC_MALLOC_UNCOLLECTABLE(kHandleChunkSize * sizeof(HandleSlot));
            if (memory == nullptr)
                throw std::bad_alloc();
            std::memset(memory, 0, kHandleChunkSize * sizeof(HandleSlot));
            ListUncollectedBlock(memory);
            // Published only once zeroed and listed, since GetHandleTarget takes no lock.
            chunk.store(static_cast<HandleSlot*>(memory), std::memory_order_release);
        }
        // Counted after the chunk exists: a throw above leaves the index unclaimed.
        ++r.usedHandles;
    }
    HandleSlot* slot = FindHandleSlot(r, index);
    // The target is in place before the generation that names it is handed
    // out, and its chunk (already scanned, perhaps) is reported changed.
    slot->target.store(object, std::memory_order_release);
    MarkChanged(slot);
    GC_reachable_here(object);
    uint32_t generation = slot->generation.load(std::memory_order_relaxed);
    // The + 1 keeps 0 free to mean no handle. Index 0 yields 1 at generation 0, and (1 <<
    // kHandleIndexBits) | 1 after one free and reuse.
    return (generation << kHandleIndexBits) | (index + 1);
}

// Lock-free lookup: zero, a missing slot and a stale generation all give null.
System::Object* GetHandleTarget(uint32_t handle)
{
    uint32_t index = (handle & kHandleIndexMask) - 1;
    if ((handle & kHandleIndexMask) == 0)
        return nullptr;
    HandleSlot* slot = FindHandleSlot(GetRegistry(), index);
    if (slot == nullptr)
        return nullptr;
    uint32_t generation = handle >> kHandleIndexBits;
    // Freeing advances the generation before it clears the target, so a target
    // read between two matching generation reads belongs to this handle.
    if (slot->generation.load(std::memory_order_acquire) != generation)
        return nullptr;
    System::Object* target = slot->target.load(std::memory_order_acquire);
    if (slot->generation.load(std::memory_order_seq_cst) != generation)
        return nullptr;
    return target;
}

void FreeHandle(uint32_t handle)
{
    if ((handle & kHandleIndexMask) == 0)
        return;
    Registry& r = GetRegistry();
    Mutex::AutoLock lock(r.handleMutex);
    uint32_t index = (handle & kHandleIndexMask) - 1;
    HandleSlot* slot = index < r.usedHandles ? FindHandleSlot(r, index) : nullptr;
    uint32_t generation = handle >> kHandleIndexBits;
    // A second free of the same handle fails on the generation; the null target rejects a number
    // matching a free slot's current generation, which would otherwise queue the index twice.
    if (slot == nullptr || slot->generation.load(std::memory_order_relaxed) != generation ||
        slot->target.load(std::memory_order_relaxed) == nullptr)
    {
        ErrorString("Freeing a script handle that is not allocated");
        return;
    }
    slot->generation.store(generation + 1, std::memory_order_seq_cst);
    slot->target.store(nullptr, std::memory_order_release);
    // A slot that has used its last generation is never queued again, so an old handle cannot come
    // to name a new object; its index stays spent.
    if (generation + 1 < kHandleGenerationCount)
        r.freeHandles.push_back(index);
}

}  // namespace Kelto
