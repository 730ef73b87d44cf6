// The heap check (stores the write barrier was not told of, found at each
// collection) and, in the address sanitizer's build, the leak check's view of
// the live script objects.

#define GC_THREADS
#define GC_NO_THREAD_REDIRECTS
#include <gc/gc.h>
#include <gc/gc_mark.h>
#include <sys/mman.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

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

std::atomic<HeapCheck> g_HeapCheck{HeapCheck::kOff};

namespace
{
std::atomic<uint64_t> g_MissedBarriers{0};

// What the walk found, kept for the report: the walk runs with the world
// stopped, where it may neither allocate nor take a lock another thread may
// hold. Written and read under the collector's lock.
struct MissedStore
{
    const void* block;
    size_t blockBytes;
    size_t offset;
    const void* target;
};
constexpr size_t kKeptMisses = 8;
MissedStore g_Misses[kKeptMisses];
size_t g_MissesFound = 0;
GC_on_collection_event_proc g_PreviousCollectionEvent = nullptr;

// Granules whose words need no report in this walk: outside any block, in
// a marked one, or in one never collected. Blocks are whole granules (of 16
// bytes), so a granule's words all have one answer, and the heap and its
// marks stand still while the walk runs. Words name the same objects again
// and again (their neighbours', shared strings, classes' statics), so about
// half are answered here without the collector's two lookups (a table
// sixteen times the size saved no time measurably). Direct-mapped, emptied
// at each walk, and mapped directly: the collector scans the program's data
// for roots.
constexpr uintptr_t kKnownGranuleBytes = 16;
constexpr size_t kKnownGranules = 4096;
uintptr_t* g_KnownGranules = nullptr;

void MapKnownGranules()
{
    if (g_KnownGranules != nullptr)
        return;
    void* memory =
        mmap(nullptr, kKnownGranules * sizeof(uintptr_t), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory != MAP_FAILED)
        g_KnownGranules = static_cast<uintptr_t*>(memory);
}

// The collector scans a block word by word: every word that points into a
// block of the heap (at any interior address) keeps that block. So once
// marking is done, each such word of a marked, scanned block must name a
// marked block. The last word of a block is not scanned: every block has a
// byte more than was asked for (so that a pointer just past its end names
// it), so no whole word of the object lies there, only what an earlier
// occupant of the memory left. The collector's kinds: 1 is scanned (and so is
// the runtime's cached blocks' kind, CachedBlockKind), 2 scanned and never
// collected (the runtime's handle table and block caches); 0 and 3 hold no
// pointers. Only the blocks the runtime listed are looked at. Of kind 1,
// that leaves out the collector's own records in its heap (its threads',
// whose free lists it marks only after this point). Of kind 2, the free
// blocks: the collector keeps those marked, on its free lists or off them,
// their first word the link it last wrote, to a block that may since have
// been swept and handed out again as another kind, garbage now (a thread's
// cache slots, given back when it ends, came out of the walk so, a marked
// block naming an unmarked one of another kind, under load now and then).
// The runtime takes its own off the list before it gives them back. A chunk
// of carved objects (CarvedChunkKind) is looked at where its objects are, as
// it is scanned. A word naming an unmarked block that is never collected
// names one given back by hand, which this collection does not free: no
// store it can lose.
void CheckMarkedBlock(void* block, size_t bytes, void*)
{
    constexpr int kScanned = 1;
    constexpr int kScannedUncollectable = 2;
    constexpr int kPointerFreeUncollectable = 3;
    // Told of every marked block, listed or not: the list keeps those.
    const bool listed = IsListedMarkedBlock(block);
    const int kind = GC_get_kind_and_size(block, nullptr);
    const bool chunk = kind == CarvedChunkKind();
    if (!listed || (kind != kScanned && kind != kScannedUncollectable && kind != CachedBlockKind() && !chunk))
        return;
    void* const low = GC_least_plausible_heap_addr;
    void* const high = GC_greatest_plausible_heap_addr;
    uintptr_t* const table = g_KnownGranules;
    uintptr_t unmapped = 0;
    void* const* words = static_cast<void* const*>(block);
    // A chunk's objects end before its last word.
    const size_t last = chunk ? CarvedEndBytes(block) / sizeof(void*) + 1 : bytes / sizeof(void*);
    for (size_t i = chunk ? CarvedHeaderBytes() / sizeof(void*) : 0; i + 1 < last; ++i)
    {
        void* word = words[i];
        if (word < low || word >= high)
            continue;
        const uintptr_t granule = reinterpret_cast<uintptr_t>(word) / kKnownGranuleBytes;
        uintptr_t* known = table != nullptr ? &table[(granule ^ granule / kKnownGranules) % kKnownGranules] : &unmapped;
        if (*known == granule)
            continue;
        void* target = GC_base(word);
        if (target != nullptr && !GC_is_marked(target))
        {
            const int targetKind = GC_get_kind_and_size(target, nullptr);
            if (targetKind != kScannedUncollectable && targetKind != kPointerFreeUncollectable)
            {
                if (g_MissesFound < kKeptMisses)
                    g_Misses[g_MissesFound] = MissedStore{block, bytes, i * sizeof(void*), word};
                ++g_MissesFound;
                continue;
            }
        }
        *known = granule;
    }
}

// "an object of Game.Boss (48 bytes)", or "a block of 48 bytes".
void DescribeBlock(const void* block, size_t bytes, char* out, size_t capacity)
{
    Registry& r = GetRegistry();
    const void* klass = bytes >= kObjectHeaderSize ? static_cast<void* const*>(block)[1] : nullptr;
    bool isClass = false;
    // Never waited for: a thread holding it may wait for the collector.
    if (klass != nullptr && r.mutex.TryLock())
    {
        isClass = r.allClasses.count(static_cast<const ScriptClass*>(klass)) != 0;
        r.mutex.Unlock();
    }
    if (isClass)
    {
        const auto* k = static_cast<const ScriptClass*>(klass);
        std::snprintf(out, capacity, "an object of %s%s%s (%zu bytes)", k->nameSpace.c_str(),
                      k->nameSpace.empty() ? "" : ".", k->name.c_str(), bytes);
    }
    else
        std::snprintf(out, capacity, "a block of %zu bytes", bytes);
}

void ReportMissedStores()
{
    const size_t found = g_MissesFound;
    g_MissesFound = 0;
    g_MissedBarriers.fetch_add(found, std::memory_order_relaxed);
    if (g_HeapCheck.load(std::memory_order_relaxed) != HeapCheck::kAbort)
        return;
    std::fprintf(stderr,
                 "The heap check found %zu script pointers stored past the write barrier, "
                 "to objects the collector did not mark and will free:\n",
                 found);
    for (size_t i = 0; i < found && i < kKeptMisses; ++i)
    {
        const MissedStore& m = g_Misses[i];
        // A carved object is told by itself, not by the chunk it was cut from.
        ObjectExtent at = ExtentOf(static_cast<const char*>(m.block) + m.offset);
        if (at.start == nullptr)
            at = ObjectExtent{const_cast<void*>(m.block), m.blockBytes};
        char holder[160];
        DescribeBlock(at.start, at.bytes, holder, sizeof(holder));
        const ObjectExtent target = ExtentOf(m.target);
        char held[160];
        DescribeBlock(target.start, target.bytes, held, sizeof(held));
        std::fprintf(
            stderr, "  %p, %s, holds %p at offset %zu: %s\n", at.start, holder, m.target,
            m.offset - static_cast<size_t>(static_cast<const char*>(at.start) - static_cast<const char*>(m.block)),
            held);
    }
    std::fflush(stderr);
    std::abort();
}

void OnCollectionEvent(GC_EventType event)
{
    // The collector reads and clears the dirty marks only at a mark's start,
    // with the world stopped, right after telling of it.
    if (event == GC_EVENT_MARK_START)
        __atomic_fetch_add(&detail::g_MarksBegun, 1, __ATOMIC_RELEASE);
    else if (event == GC_EVENT_MARK_END)
    {
        if (g_HeapCheck.load(std::memory_order_relaxed) != HeapCheck::kOff)
        {
            if (g_KnownGranules != nullptr)
                std::memset(g_KnownGranules, 0, kKnownGranules * sizeof(uintptr_t));
            BeginListedWalk();
            GC_enumerate_reachable_objects_inner(&CheckMarkedBlock, nullptr);
        }
        DropUnmarkedListedBlocks();
    }
    // The world runs again, the collector's lock still held: nothing is freed
    // yet, and a report may allocate.
    else if (event == GC_EVENT_POST_START_WORLD && g_MissesFound != 0)
        ReportMissedStores();
    if (g_PreviousCollectionEvent != nullptr)
        g_PreviousCollectionEvent(event);
}
}  // namespace

void InstallCollectionEvents()
{
    if (GC_get_on_collection_event() == &OnCollectionEvent)
        return;
    g_PreviousCollectionEvent = GC_get_on_collection_event();
    GC_set_on_collection_event(&OnCollectionEvent);
}

void InstallHeapCheck()
{
    MapKnownGranules();
    ListScannedBlocks();
    // The handle table's chunks made before: a chunk made from now on lists
    // itself, and none is made while the table's lock is held here.
    {
        Registry& r = GetRegistry();
        Mutex::AutoLock lock(r.handleMutex);
        for (std::atomic<HandleSlot*>& chunk : r.handleChunks)
            if (HandleSlot* made = chunk.load(std::memory_order_relaxed))
                ListUncollectedBlock(made);
    }
    InstallCollectionEvents();
}

namespace
{
#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's leak check at exit scans the stacks, the globals
// and the heap it made, not the collector's heap: native memory whose only
// owner is a live script object (freed by its finaliser, which exit does not
// run) would be reported lost. So, just before that check, a last collection
// marks what is still reachable and the check is given those objects to scan
// as roots, a span per heap block (contiguous objects of one block share it,
// so the check walks thousands of spans, not millions).
struct LiveSpans
{
    uintptr_t begin = 0;
    uintptr_t end = 0;
    void Flush()
    {
        if (end > begin)
            __lsan_register_root_region(reinterpret_cast<void*>(begin), end - begin);
        begin = end = 0;
    }
};

void GC_CALLBACK AddLiveObject(void* object, size_t bytes, void* data)
{
    constexpr uintptr_t kBlock = 4096;
    LiveSpans& spans = *static_cast<LiveSpans*>(data);
    const uintptr_t at = reinterpret_cast<uintptr_t>(object);
    if (spans.end != 0 && (at & ~(kBlock - 1)) == ((spans.end - 1) & ~(kBlock - 1)) && at >= spans.end)
    {
        spans.end = at + bytes;
        return;
    }
    spans.Flush();
    spans.begin = at;
    spans.end = at + bytes;
}

void* GC_CALLBACK ShowLiveObjectsLocked(void* data)
{
    GC_enumerate_reachable_objects_inner(&AddLiveObject, data);
    static_cast<LiveSpans*>(data)->Flush();
    return nullptr;
}
}  // namespace

void ShowLiveObjectsToTheLeakCheck()
{
    // A thread the collector does not know cannot stop the world; the
    // marks of the last collection are then the best there is.
    if (GC_thread_is_registered())
        GC_gcollect();
    LiveSpans spans;
    GC_call_with_alloc_lock(&ShowLiveObjectsLocked, &spans);
}

namespace
{
#endif

}  // namespace

// A new object of a class that says its construction stores no script
// pointer (ScriptClass::constructedEmpty), looked at before anything else is
// stored into it: it was not reported changed, so a pointer into the
// collected heap here would be a store past the barrier.
[[gnu::noinline]] void CheckConstructedEmpty(const ScriptClass* klass, const void* object, size_t bytes)
{
    void* const* words = static_cast<void* const*>(object);
    for (size_t i = 0; i < bytes / sizeof(void*); ++i)
    {
        void* word = words[i];
        if (word < GC_least_plausible_heap_addr || word >= GC_greatest_plausible_heap_addr || GC_base(word) == nullptr)
            continue;
        g_MissedBarriers.fetch_add(1, std::memory_order_relaxed);
        if (g_HeapCheck.load(std::memory_order_relaxed) != HeapCheck::kAbort)
            return;
        std::fprintf(stderr,
                     "The heap check found a new object of %s%s%s, whose class says its construction stores no "
                     "script pointer, holding %p at offset %zu\n",
                     klass->nameSpace.c_str(), klass->nameSpace.empty() ? "" : ".", klass->name.c_str(), word,
                     i * sizeof(void*));
        std::fflush(stderr);
        std::abort();
    }
}

bool HeapCheckAskedByEnvironment()
{
    const char* value = std::getenv("KELTO_HEAP_CHECK");
    return value != nullptr && std::strcmp(value, "1") == 0;
}

void SetHeapCheck(HeapCheck check)
{
    g_HeapCheck.store(check, std::memory_order_relaxed);
    if (check != HeapCheck::kOff && GC_is_init_called())
        InstallHeapCheck();
}

HeapCheck GetHeapCheck()
{
    return g_HeapCheck.load(std::memory_order_relaxed);
}

uint64_t MissedBarrierCount()
{
    return g_MissedBarriers.load(std::memory_order_relaxed);
}

}  // namespace Kelto
