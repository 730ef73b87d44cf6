// Engine memory that holds script pointers, traced by the collector.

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
// Engine memory that holds script pointers (the traced containers, the Lua
// heap) is written without the barrier, so it is not part of the collected
// heap: each block is a root, scanned whenever the roots are (in the
// incremental mode at every collection's final mark too). The blocks are
// listed in their own headers; the list changes under the collector's lock,
// which the root scan holds.
namespace
{
struct alignas(16) TracedBlock
{
    TracedBlock* previous;
    TracedBlock* next;
    size_t size;
};
TracedBlock* g_TracedBlocks = nullptr;
GC_push_other_roots_proc g_PushPreviousRoots = nullptr;

// The threads' blocks written behind the barrier (detail::WrittenBlocks).
detail::WrittenBlocks* g_WrittenBlocks = nullptr;

// A root list's links, changed with the collector's lock held (called
// through GC_call_with_alloc_lock, whose form they have).
template <class Node, Node** Head>
void* LinkFirst(void* node)
{
    auto* n = static_cast<Node*>(node);
    n->previous = nullptr;
    n->next = *Head;
    if (*Head != nullptr)
        (*Head)->previous = n;
    *Head = n;
    return nullptr;
}

template <class Node, Node** Head>
void* Unlink(void* node)
{
    auto* n = static_cast<Node*>(node);
    if (n->previous != nullptr)
        n->previous->next = n->next;
    else
        *Head = n->next;
    if (n->next != nullptr)
        n->next->previous = n->previous;
    return nullptr;
}
constexpr auto LinkWrittenBlocks = &LinkFirst<detail::WrittenBlocks, &g_WrittenBlocks>;
constexpr auto UnlinkWrittenBlocks = &Unlink<detail::WrittenBlocks, &g_WrittenBlocks>;
constexpr auto LinkTracedBlock = &LinkFirst<TracedBlock, &g_TracedBlocks>;
constexpr auto UnlinkTracedBlock = &Unlink<TracedBlock, &g_TracedBlocks>;

// Takes the thread's list off the collector's as the thread ends. It stays
// marked listed: a step in a later destructor of the thread is left to the
// reports rather than listed again.
struct WrittenBlocksListing
{
    ~WrittenBlocksListing() { GC_call_with_alloc_lock(UnlinkWrittenBlocks, &detail::t_Written); }
};

void PushWrittenBlocks()
{
    for (detail::WrittenBlocks* w = g_WrittenBlocks; w != nullptr; w = w->next)
    {
        const uint32_t depth = std::min(__atomic_load_n(&w->depth, __ATOMIC_ACQUIRE), detail::WrittenBlocks::kDepth);
        for (uint32_t i = 0; i < depth; ++i)
        {
            const ObjectExtent block = ExtentOf(__atomic_load_n(&w->blocks[i], __ATOMIC_RELAXED));
            if (block.start != nullptr)
                GC_push_all_eager(block.start, static_cast<char*>(block.start) + block.bytes);
        }
    }
}

void PushTracedBlocks()
{
    for (TracedBlock* b = g_TracedBlocks; b != nullptr; b = b->next)
    {
        char* data = reinterpret_cast<char*>(b + 1);
        // Scanned now rather than queued: the mark stack has no room for a
        // range per block while the roots are pushed.
        GC_push_all_eager(data, data + b->size);
    }
    PushOpenChunks();
    PushWrittenBlocks();
    if (g_PushPreviousRoots != nullptr)
        g_PushPreviousRoots();
}
}  // namespace

namespace detail
{
__thread WrittenBlocks t_Written = {};

void ListWrittenBlocks()
{
    static thread_local WrittenBlocksListing listing;
    (void)listing;
    GC_call_with_alloc_lock(LinkWrittenBlocks, &t_Written);
    t_Written.listed = true;
}
}  // namespace detail

void InstallTracedRoots()
{
    // Once per process: the runtime may start again after a shutdown.
    if (GC_get_push_other_roots() == &PushTracedBlocks)
        return;
    g_PushPreviousRoots = GC_get_push_other_roots();
    GC_set_push_other_roots(&PushTracedBlocks);
}

void* AllocateTraced(size_t size)
{
    void* memory = malloc_internal(sizeof(TracedBlock) + size, alignof(TracedBlock), kMemKelto, 0, "", __LINE__);
    if (memory == nullptr)
        throw std::bad_alloc();
    auto* block = static_cast<TracedBlock*>(memory);
    block->size = size;
    std::memset(block + 1, 0, size);
    // Before the collector starts, nothing scans and nothing races.
    if (GC_is_init_called())
        GC_call_with_alloc_lock(LinkTracedBlock, block);
    else
        LinkTracedBlock(block);
    return block + 1;
}

void FreeTraced(void* memory) noexcept
{
    if (memory == nullptr)
        return;
    auto* block = static_cast<TracedBlock*>(memory) - 1;
    if (GC_is_init_called())
        GC_call_with_alloc_lock(UnlinkTracedBlock, block);
    else
        UnlinkTracedBlock(block);
    free_alloc_internal(block, kMemKelto);
}

}  // namespace Kelto
