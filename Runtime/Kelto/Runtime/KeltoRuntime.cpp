#define GC_THREADS
#define GC_NO_THREAD_REDIRECTS
#include <gc/gc.h>
#include <gc/gc_mark.h>

#include <dlfcn.h>
#include <pthread.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif
#if defined(__SANITIZE_THREAD__)
#include <link.h>
#include <sanitizer/tsan_interface.h>
#include <sched.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#endif

#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cxxabi.h>
#include <deque>
#include <map>
#include <set>
#include <new>
#include <unordered_set>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/Runtime/KeltoAllocation.h"
#include "Runtime/Kelto/Runtime/KeltoContainers.h"
#include "Runtime/Kelto/Runtime/KeltoDeclare.h"
#include "Runtime/Kelto/Runtime/KeltoFaults.h"
#include "Runtime/Kelto/Runtime/KeltoStackTrace.h"
#include "Runtime/Kelto/System/Collections/Generic/Enumeration.h"
#include "Runtime/Kelto/System/Object.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/LogAssert.h"

namespace Kelto
{
void DeclareCorlib();  // Corlib.cpp

namespace detail
{
bool g_TrackStores = false;
uint32_t g_MarksBegun = 0;
}

namespace
{
template <class T, class... A>
T* NewNative(A&&... args)
{
    void* memory = malloc_internal(sizeof(T), alignof(T), kMemKelto, 0, "", __LINE__);
    return new (memory) T(std::forward<A>(args)...);
}

template <class T>
void DeleteNative(T* p)
{
    if (p == nullptr)
        return;
    p->~T();
    free_alloc_internal(p, kMemKelto);
}

// A handle is its slot's index plus one in the low bits and the slot's
// generation in the high bits. Freeing a slot advances its generation, so a
// stale handle no longer matches; a slot whose generation would wrap is
// retired instead of reused, so a stale handle never names a later object.
constexpr uint32_t kHandleIndexBits = 22;
constexpr uint32_t kHandleIndexMask = (1u << kHandleIndexBits) - 1;
constexpr uint32_t kHandleGenerationCount = 1u << (32 - kHandleIndexBits);
constexpr uint32_t kHandleChunkBits = 12;
constexpr uint32_t kHandleChunkSize = 1u << kHandleChunkBits;
constexpr uint32_t kHandleChunkCount = (kHandleIndexMask + kHandleChunkSize - 1) / kHandleChunkSize;

struct HandleSlot
{
    // The collector finds the target here: the chunk is scanned memory.
    std::atomic<System::Object*> target;
    std::atomic<uint32_t> generation;
};

struct Registry
{
    // Guards every registry change; recursive because declaring a class
    // declares the classes its members name.
    Mutex mutex;
    std::map<MetaString, ScriptImage*, std::less<>, stl_allocator<std::pair<const MetaString, ScriptImage*>, kMemKelto, 8>> images;
    std::map<MetaString, ScriptClass*, std::less<>, stl_allocator<std::pair<const MetaString, ScriptClass*>, kMemKelto, 8>> classesByName;
    std::unordered_set<const ScriptClass*, std::hash<const ScriptClass*>, std::equal_to<>, stl_allocator<const ScriptClass*, kMemKelto, 8>> allClasses;
    MetaVector<ScriptClass*> classesInOrder;
    ScriptImage* corlib = nullptr;

    Mutex internalCallMutex;
    std::map<MetaString, const void*, std::less<>, stl_allocator<std::pair<const MetaString, const void*>, kMemKelto, 8>> internalCalls;

    // Strong handles: chunks the collector scans (uncollectable memory) that
    // never move, so readers take no lock; only creating and freeing do.
    Mutex handleMutex;
    std::atomic<HandleSlot*> handleChunks[kHandleChunkCount] = {};
    // Freed slots are reused oldest first, which spreads generations over the table.
    std::deque<uint32_t, stl_allocator<uint32_t, kMemKelto, 8>> freeHandles;
    uint32_t usedHandles = 0;

    bool initialized = false;
};

Registry& GetRegistry()
{
    static Registry* registry = NewNative<Registry>();
    return *registry;
}

MetaString ClassKey(const ScriptImage* image, const char* nameSpace, const char* name)
{
    MetaString key(image ? image->name.c_str() : "");
    key += '\n';
    key += nameSpace;
    key += '\n';
    key += name;
    return key;
}

ScriptImage* FindOrCreateImageLocked(Registry& r, const char* fileName)
{
    auto it = r.images.find(std::string_view(fileName));
    if (it != r.images.end())
        return it->second;
    ScriptImage* image = NewNative<ScriptImage>();
    image->name = fileName;
    r.images.emplace(image->name, image);
    return image;
}

void FinalizeObject(void* object, void*)
{
    try
    {
        static_cast<System::Object*>(object)->Finalize();
    }
    catch (const ScriptThrow& e)
    {
        ErrorString("Exception in a script finaliser: " + (e.Get() && e.Get()->_message ? e.Get()->_message->ToUTF8() : std::string()));
    }
    catch (...)
    {
        ErrorString("Exception in a script finaliser");
    }
}

struct ThreadRecord
{
    bool registeredWithCollector = false;
};
}  // namespace

struct ScriptThread : ThreadRecord
{
};

namespace
{
thread_local ScriptThread* t_CurrentThread = nullptr;
}

// ---- Heap check ------------------------------------------------------------------------
namespace
{
std::atomic<HeapCheck> g_HeapCheck{HeapCheck::kOff};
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

// The collector scans a block word by word: every word that points into a
// block of the heap (at any interior address) keeps that block. So once
// marking is done, each such word of a marked, scanned block must name a
// marked block. The last word of a block is not scanned: every block has a
// byte more than was asked for (so that a pointer just past its end names
// it), so no whole word of the object lies there, only what an earlier
// occupant of the memory left. The collector's kinds: 1 is scanned (and so is
// the runtime's cached blocks' kind, CachedBlockKind), 2 scanned and never
// collected (the runtime's handle table and block caches); 0 and 3 hold no
// pointers. The collector's own records in its heap (its threads', whose
// free lists it marks only after this point) are left out: of kind 1, only
// the blocks the runtime listed are looked at. A chunk of carved objects
// (CarvedChunkKind) is looked at where its objects are, as it is scanned.
// A word naming an unmarked block that is never collected (kinds 2 and 3)
// names a free one, which nothing can lose: a block given back with GC_FREE
// (a thread's cache slots, when it ends) keeps its mark and sits on the
// collector's free list, linked through its first word to the next free
// block, whose mark the end of a collection cleared; a collection that
// does not look at it again before its mark ends sees a marked block naming
// an unmarked one (under load, now and then, as threads came and went).
void CheckMarkedBlock(void* block, size_t bytes, void*)
{
    constexpr int kScanned = 1;
    constexpr int kScannedUncollectable = 2;
    constexpr int kPointerFreeUncollectable = 3;
    const int kind = GC_get_kind_and_size(block, nullptr);
    const bool chunk = kind == CarvedChunkKind();
    if (kind != kScannedUncollectable &&
        !((kind == kScanned || kind == CachedBlockKind() || chunk) && IsListedBlock(block)))
        return;
    void* const* words = static_cast<void* const*>(block);
    // A chunk's objects end before its last word.
    const size_t last = chunk ? CarvedEndBytes(block) / sizeof(void*) + 1 : bytes / sizeof(void*);
    for (size_t i = chunk ? CarvedHeaderBytes() / sizeof(void*) : 0; i + 1 < last; ++i)
    {
        void* word = words[i];
        if (word < GC_least_plausible_heap_addr || word >= GC_greatest_plausible_heap_addr)
            continue;
        void* target = GC_base(word);
        if (target == nullptr || GC_is_marked(target))
            continue;
        const int targetKind = GC_get_kind_and_size(target, nullptr);
        if (targetKind == kScannedUncollectable || targetKind == kPointerFreeUncollectable)
            continue;
        if (g_MissesFound < kKeptMisses)
            g_Misses[g_MissesFound] = MissedStore{block, bytes, i * sizeof(void*), word};
        ++g_MissesFound;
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
    std::fprintf(stderr, "The heap check found %zu script pointers stored past the write barrier, "
                         "to objects the collector did not mark and will free:\n", found);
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
        std::fprintf(stderr, "  %p, %s, holds %p at offset %zu: %s\n", at.start, holder, m.target,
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
            GC_enumerate_reachable_objects_inner(&CheckMarkedBlock, nullptr);
        DropUnmarkedListedBlocks();
    }
    // The world runs again, the collector's lock still held: nothing is freed
    // yet, and a report may allocate.
    else if (event == GC_EVENT_POST_START_WORLD && g_MissesFound != 0)
        ReportMissedStores();
    if (g_PreviousCollectionEvent != nullptr)
        g_PreviousCollectionEvent(event);
}

void InstallCollectionEvents()
{
    if (GC_get_on_collection_event() == &OnCollectionEvent)
        return;
    g_PreviousCollectionEvent = GC_get_on_collection_event();
    GC_set_on_collection_event(&OnCollectionEvent);
}

void InstallHeapCheck()
{
    ListScannedBlocks();
    InstallCollectionEvents();
}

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

void ShowLiveObjectsToTheLeakCheck()
{
    // A thread the collector does not know cannot stop the world; the
    // marks of the last collection are then the best there is.
    if (GC_thread_is_registered())
        GC_gcollect();
    LiveSpans spans;
    GC_call_with_alloc_lock(&ShowLiveObjectsLocked, &spans);
}
#endif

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
        std::fprintf(stderr, "The heap check found a new object of %s%s%s, whose class says its construction stores no "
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
}  // namespace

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

// ---- Start-up ---------------------------------------------------------------------
namespace
{
std::atomic<CollectionMode> g_CollectionMode{CollectionMode::kIncremental};
std::atomic<uint32_t> g_FrameCollectionBudget{kDefaultSliceMicroseconds};
// Whether SetFrameCollectionBudget fixed the budget; else it follows the heap.
std::atomic<bool> g_FrameBudgetFixed{false};
std::atomic<uint32_t> g_HeapGrowthPercent{kDefaultHeapGrowthPercent};

// The heap's size when the last full collection began, whether one that the
// frame slices carry out is under way, and whether any collection is (as the
// last slice left it). Slices and collections may come from any thread the
// collector knows, so these are atomics, though the collector's own lock
// orders the work itself.
std::atomic<size_t> g_HeapAtFullCollection{0};

// The heap's extent, what the collector gave back to the system included: the
// size it maps shrinks when it lets free blocks go and jumps back when it
// maps a whole run of them again for one allocation, which the growth rule
// would take for the heap growing half again.
size_t HeapExtent()
{
    return GC_get_heap_size() + GC_get_unmapped_bytes();
}
std::atomic<bool> g_FullCollectionUnderWay{false};
std::atomic<bool> g_CollectionUnderWay{false};
// The heap check's test mode: every frame has a collection to carry on.
std::atomic<bool> g_CollectEveryFrame{false};

void InstallTracedRoots();
// CollectSlice's steps, without the finalisers after them.
bool AdvanceCollection(uint32_t budgetMicroseconds);

// ---- Holding the collector back ----
// Allocation does the collector's work (starts collections, marks for the
// one under way, in the incremental mode its final stops too) unless the
// collector is disabled. The runtime disables it once, of its own, while a
// bulk load is open or while the frame's slices carry the collection, and
// lifts that while a slice or a whole collection runs. The collector counts
// disables, so other pairs (the liveness walk's) nest with this one.
struct CollectorHold
{
    Mutex mutex;
    uint32_t bulkLoads = 0;
    uint32_t lifts = 0;
    // The frame's slices carry the collection: set when the incremental mode
    // starts (outside the heap check's busy mode).
    bool paced = false;
    // Frames have begun giving the collector its slices.
    bool framesStarted = false;
    // A paced heap outgrew its limit after frames began: allocation marks
    // again until the collection under way ends.
    bool pacingSuspended = false;
    bool disabled = false;
    bool limitSet = false;
    // The heap in use after the collection numbered `baseCollection`, and
    // the bound on what may be allocated after it.
    size_t base = 0;
    size_t baseCollection = SIZE_MAX;
    size_t bound = SIZE_MAX;
};

CollectorHold& GetHold()
{
    static CollectorHold hold;
    return hold;
}

// Whether what was allocated since the last collection passed the held
// collector's bound, after which it is given its work back (the bulk load's
// whole collection, the paced heap's marking in allocations). The
// allocation road sets it, inside allocations, where only atomics may be
// touched.
std::atomic<bool> g_PastHoldBound{false};

void OnPastHoldBound()
{
    g_PastHoldBound.store(true, std::memory_order_relaxed);
}

bool HeldLocked(const CollectorHold& h)
{
    return h.bulkLoads != 0 || (h.paced && !h.pacingSuspended);
}

// What may be allocated after a collection, while the collector is held, is
// what was in use after it, and at least kBulkLoadSlackBytes: the heap in use
// stays under about twice what was live plus that. It is measured by what
// was allocated rather than by the heap's size: the heap never shrinks, so a
// heap once past a bound on its size passed it again only at its next
// growth (in a program without frames every collection left it a step
// larger, and what was allocated went through ever colder memory), and
// memory the collector maps again after letting it go grows nothing. The
// base is measured once a collection, when a hold begins after it or the
// runtime finishes one.
void UpdateHoldLocked(CollectorHold& h)
{
    const bool held = HeldLocked(h);
    const bool disable = held && h.lifts == 0;
    if (disable != h.disabled)
    {
        if (disable)
            GC_disable();
        else
            GC_enable();
        h.disabled = disable;
    }
    size_t bound = SIZE_MAX;
    if (held)
    {
        const size_t collection = GC_get_gc_no();
        if (collection != h.baseCollection)
        {
            h.base = GC_get_heap_size() - GC_get_free_bytes();
            h.baseCollection = collection;
        }
        bound = std::max(h.base, kBulkLoadSlackBytes);
    }
    if (held == h.limitSet && bound == h.bound)
        return;
    h.limitSet = held;
    h.bound = bound;
    g_PastHoldBound.store(false, std::memory_order_relaxed);
    WatchAllocations(bound, &OnPastHoldBound);
    // A bound lowered below what was allocated already is passed now.
    if (BytesAllocatedSinceCollection() > bound)
        OnPastHoldBound();
}

void RebaseHoldLimit()
{
    CollectorHold& h = GetHold();
    Mutex::AutoLock lock(h.mutex);
    UpdateHoldLocked(h);
}

// For the length of a slice or a whole collection.
class LiftedHold
{
public:
    LiftedHold()
    {
        CollectorHold& h = GetHold();
        Mutex::AutoLock lock(h.mutex);
        ++h.lifts;
        UpdateHoldLocked(h);
    }
    ~LiftedHold()
    {
        CollectorHold& h = GetHold();
        Mutex::AutoLock lock(h.mutex);
        --h.lifts;
        UpdateHoldLocked(h);
    }
    LiftedHold(const LiftedHold&) = delete;
    LiftedHold& operator=(const LiftedHold&) = delete;
};

// At the start, and again at a frame's slice once a suspended pacing's
// collection has ended.
void Pace(bool fromFrame, bool collectionUnderWay)
{
    CollectorHold& h = GetHold();
    Mutex::AutoLock lock(h.mutex);
    h.framesStarted = h.framesStarted || fromFrame;
    if (h.paced && (!h.pacingSuspended || collectionUnderWay))
        return;
    h.paced = true;
    h.pacingSuspended = false;
    UpdateHoldLocked(h);
}

void StopPacing()
{
    CollectorHold& h = GetHold();
    Mutex::AutoLock lock(h.mutex);
    h.paced = false;
    h.framesStarted = false;
    h.pacingSuspended = false;
    UpdateHoldLocked(h);
}

// An allocation found what was allocated past the held collector's bound. Inside a
// bulk load, or before any frame (a tool, a test, the start-up: no frame to
// keep smooth), the heap is collected whole there; between frames,
// allocations mark again until the collection under way ends, which keeps
// the stops short.
[[gnu::noinline]] void GiveBackHeldWork()
{
    // Left for a thread that may collect: the bound is told once a collection.
    if (t_CurrentThread == nullptr || !g_PastHoldBound.exchange(false, std::memory_order_relaxed))
        return;
    CollectorHold& h = GetHold();
    bool whole;
    {
        Mutex::AutoLock lock(h.mutex);
        whole = h.bulkLoads != 0 || !h.framesStarted;
        if (!whole && h.paced)
        {
            h.pacingSuspended = true;
            UpdateHoldLocked(h);
        }
    }
    if (whole)
        Collect();
}

// A full collection (every object marked again, so garbage that became old
// is freed too) that the frame slices carry out: the collector makes a
// collection full when it has made enough partial ones since the last, so
// that count is asked to be zero until the collection has begun.
void StartFullIncrementalCollection()
{
    const int fullFrequency = GC_get_full_freq();
    GC_set_full_freq(0);
    GC_start_incremental_collection();
    LiftedHold lifted;
    GC_collect_a_little();
    GC_set_full_freq(fullFrequency);
    g_FullCollectionUnderWay.store(true, std::memory_order_relaxed);
    g_HeapAtFullCollection.store(HeapExtent(), std::memory_order_relaxed);
}

// The blocks refills took by hand (TakeManyByHand) are missing from the
// collector's count of what was allocated since its last collection, by
// which it starts the next. Once they come to what it would start one for
// (in the incremental mode, about the heap in use over twice its free-space
// divisor), the frame starts one.
bool TakenByHandAskCollection()
{
    const size_t taken = BytesTakenByHand();
    if (taken == 0)
        return false;
    const size_t inUse = GC_get_heap_size() - GC_get_free_bytes();
    const size_t due = inUse / (2 * static_cast<size_t>(std::max<GC_word>(GC_get_free_space_divisor(), 1)));
    return taken >= std::max(due, GC_get_min_bytes_allocd());
}

uint32_t FrameBudget()
{
    if (g_FrameBudgetFixed.load(std::memory_order_relaxed))
        return g_FrameCollectionBudget.load(std::memory_order_relaxed);
    const size_t inUse = GC_get_heap_size() - GC_get_free_bytes();
    const uint64_t scaled = uint64_t(kDefaultSliceMicroseconds) * inUse / kFullSliceHeapBytes;
    return uint32_t(std::clamp<uint64_t>(scaled, kLeastSliceMicroseconds, kDefaultSliceMicroseconds));
}

int64_t MonotonicNanoseconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

// A frame that took more than kLongFrameFactor times the usual frame (the
// time from the last slice's end to this one's start, against a running mean
// of it), and more than kLongFrameNanoseconds, gets no steps of the
// collection nor its finalisers: they would come on top of what made it long
// (a battle stage starting a round's passage takes 0.3 ms where a frame takes
// 0.05 ms). The collection goes on at the next frame; no more than
// kMostLongFramesPassed frames in a row are passed over.
constexpr double kLongFrameFactor = 2.0;
constexpr int64_t kLongFrameNanoseconds = 150000;
constexpr uint32_t kMostLongFramesPassed = 3;
// A collection whose tries at its final mark keep running out of time: the
// program changed more since the last try than a try gets through (a heap
// growing fast, whose new objects each try marks), so the slices' marking
// falls behind and the collection goes on until the collector's last try,
// which runs to its end however long (9 to 15 ms of stopped world, over
// 50 MB growing by 10 MB a second, after eight tries). Each slice after a
// try given up gets half the frame's budget more, up to
// kMostCatchUpMicroseconds more, until the collection ends, and the
// collector makes its last try only after kFinalMarkTries.
constexpr uint32_t kMostCatchUpMicroseconds = 1000;
constexpr int kFinalMarkTries = 16;
struct FramePace
{
    int64_t sliceEnd = -1;
    double usualFrame = 0;
    uint32_t passed = 0;
    // What the slices add to the frame's budget to catch up.
    uint32_t catchUp = 0;
};
thread_local FramePace t_FramePace;

bool LongFrame(int64_t now)
{
    FramePace& pace = t_FramePace;
    if (pace.sliceEnd < 0)
        return false;
    const double frame = double(now - pace.sliceEnd);
    const bool pass = frame > double(kLongFrameNanoseconds) && frame > kLongFrameFactor * pace.usualFrame &&
                      pace.usualFrame > 0 && pace.passed < kMostLongFramesPassed;
    pace.usualFrame = pace.usualFrame == 0 ? frame : pace.usualFrame + (frame - pace.usualFrame) / 16;
    pace.passed = pass ? pace.passed + 1 : 0;
    return pass;
}

void CollectFrameSlice()
{
    // Only a thread the collector knows may drive it.
    if (!GetRegistry().initialized || t_CurrentThread == nullptr || !GC_is_incremental_mode())
        return;
    // The heap check's busy mode collects in every frame.
    const bool busy = g_CollectEveryFrame.load(std::memory_order_relaxed);
    const bool pass = !busy && LongFrame(MonotonicNanoseconds());
    // The finalisers of a collection that an earlier frame's slice ended run
    // here, in the next frame, in the order the collector queued them: run
    // after the step that ended it, they came on top of the costliest step of
    // the collection (its final mark with the world stopped and the reclaim of
    // the heap's blocks, in one call), and the frames after it have next to
    // nothing of the collector's to do.
    if (!pass)
        RunPendingFinalizers();
    const size_t heap = HeapExtent();
    const uint64_t limit = uint64_t(g_HeapAtFullCollection.load(std::memory_order_relaxed)) *
                           g_HeapGrowthPercent.load(std::memory_order_relaxed) / 100;
    // A partial collection under way finishes first.
    const bool idle =
        !g_FullCollectionUnderWay.load(std::memory_order_relaxed) && !g_CollectionUnderWay.load(std::memory_order_relaxed);
    // A long frame still starts the collection it asks for.
    if (idle && heap > limit)
        StartFullIncrementalCollection();
    else if (idle && (busy || TakenByHandAskCollection()))
        GC_start_incremental_collection();
    FramePace& pace = t_FramePace;
    bool underWay = g_CollectionUnderWay.load(std::memory_order_relaxed);
    if (!pass)
    {
        const uint32_t budget = FrameBudget();
        const uint32_t marks = MarksBegun();
        underWay = AdvanceCollection(budget + pace.catchUp);
        if (!underWay)
            pace.catchUp = 0;
        else if (MarksBegun() != marks)
            pace.catchUp = std::min(pace.catchUp + budget / 2, kMostCatchUpMicroseconds);
    }
    if (!busy)
        Pace(true, underWay);
    pace.sliceEnd = MonotonicNanoseconds();
}

void BulkLoadHook(bool begins)
{
    if (begins)
        BeginBulkLoad();
    else
        EndBulkLoad();
}

// The static data the collector scans at every mark (each try at a
// collection's final mark, with the world stopped, included): the program's
// own, which holds the static fields of script classes and the runtime's
// statics, and the collector's, which holds the records of the threads it
// knows; not that of the other shared libraries (the C and C++ libraries, the
// GL dispatch, Lua, the codecs: about 180 KB over thirty libraries in a
// battle's process). No library's static data holds a script object: native
// memory holds one only through a handle or a traced container
// (docs/kelto-runtime.md, "The heap rule"), the runtime gives none to a
// library to keep, and a library that kept one could as well keep it in its
// heap, which the collector never scanned. The collector's library by the
// name the loader gives it, found once: the collector asks about every
// library at every mark, with its lock held.
const char* CollectorLibraryName()
{
    static const char* const name = [] {
        Dl_info info{};
        return dladdr(reinterpret_cast<void*>(&GC_malloc), &info) != 0 && info.dli_fname != nullptr ? info.dli_fname
                                                                                                   : "";
    }();
    return name;
}

int HasScriptRoots(const char* library, void*, size_t)
{
    // The program itself has no name.
    return library == nullptr || library[0] == '\0' || std::strcmp(library, CollectorLibraryName()) == 0;
}

#if defined(__SANITIZE_THREAD__)
// The collector stops the world with a signal to each thread it knows, which
// answers from its handler and waits there, in sigsuspend, for the restart
// signal. The thread sanitizer holds a signal back until its thread leaves a
// call it intercepts, and two of its ways fail that handshake, so in this
// build the collector's own calls of two functions go through the runtime's
// (below), told from every other caller's by what they are given:
// - a thread that waits for a lock inside the sanitizer's pthread_mutex_lock
//   never takes a held signal, so one waiting for the collector's lock while
//   another holds it to stop the world never answers (a thread that leaves
//   takes that lock while the hold is lifted for it, when an allocation on
//   another thread may be collecting): the collector's waits for a lock poll,
//   each try leaving an intercepted call;
// - the sanitizer runs a held signal's handler with every signal blocked and
//   then restores the mask it saved first; the restart signal, held back in
//   the handler's sigsuspend too, has its handler run at that call's return,
//   nested, which saves the blocked mask over the first, so a thread came out
//   of every such stop with all signals blocked and could not be stopped
//   again: the handler's wait takes the restart signal itself, kept blocked,
//   so that no handler runs inside it.
// The collector then aborted ("Signals delivery fails constantly"). Any other
// lock is waited for the same way by a thread the collector stops: a thread
// that holds one may itself be stopped (at an intercepted call inside the
// locked stretch: an allocation, another lock), and one waiting for it in the
// sanitizer's call never answered that stop (the collector's hold, the memory
// manager's allocator, the registry's tables and handles). Those waits tell
// the sanitizer of the lock as its own call does, lock order included; only
// the collector's own locks are taken by tries it sees as such. A thread the
// collector does not know keeps the sanitizer's functions.
std::atomic<uintptr_t> g_CollectorImageStart{0};
std::atomic<uintptr_t> g_CollectorImageEnd{0};
std::atomic<int> g_CollectorRestartSignal{0};
// The C library's try, past the sanitizer's: a wait tells the sanitizer of
// the lock itself (pthread_mutex_lock below).
using TryLock = int (*)(pthread_mutex_t*);
std::atomic<TryLock> g_LibraryTryLock{nullptr};
// Set before the thread registers with the collector, cleared once it has
// left: the thread the collector's signals may reach.
thread_local bool t_AnswersStops = false;

int FindCollectorSegments(dl_phdr_info* info, size_t, void*)
{
    const auto inside = reinterpret_cast<uintptr_t>(&GC_malloc);
    uintptr_t low = UINTPTR_MAX;
    uintptr_t high = 0;
    bool found = false;
    for (int i = 0; i < info->dlpi_phnum; ++i)
    {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD)
            continue;
        const uintptr_t start = info->dlpi_addr + segment.p_vaddr;
        found = found || (inside >= start && inside - start < segment.p_memsz);
        low = std::min(low, start);
        high = std::max(high, start + segment.p_memsz);
    }
    if (!found)
        return 0;
    g_CollectorImageStart.store(low, std::memory_order_relaxed);
    g_CollectorImageEnd.store(high, std::memory_order_relaxed);
    return 1;
}

void FindCollectorImage()
{
    dl_iterate_phdr(&FindCollectorSegments, nullptr);
}

// The collector's lock and its handler's mask are its own static data, and
// no other caller's lock or mask is; told so rather than by the caller, since
// the collector's GC_alloc_lock reaches the lock through a tail call.
bool CollectorOwns(const void* p)
{
    const auto address = reinterpret_cast<uintptr_t>(p);
    return address >= g_CollectorImageStart.load(std::memory_order_relaxed) &&
           address < g_CollectorImageEnd.load(std::memory_order_relaxed);
}

// Whether the calling thread must answer the collector's stops while it
// waits for the lock: the collector's own lock is waited for so by every
// thread (one that registers or leaves takes it), any other by a thread the
// collector knows.
bool WaitPollsForStops(const void* lock)
{
    return t_AnswersStops || CollectorOwns(lock);
}
#endif

void CollectFully()
{
    if (GetRegistry().initialized && t_CurrentThread != nullptr)
        Collect();
}
}  // namespace

void Initialize()
{
    Registry& r = GetRegistry();
    Mutex::AutoLock lock(r.mutex);
    if (r.initialized)
        return;
#if defined(__SANITIZE_THREAD__)
    // Before any thread but this one can wait for the collector's lock.
    if (void* library = dlopen("libc.so.6", RTLD_NOW | RTLD_NOLOAD))
        g_LibraryTryLock.store(reinterpret_cast<TryLock>(dlsym(library, "pthread_mutex_trylock")),
                               std::memory_order_relaxed);
    FindCollectorImage();
    // GC_INIT registers the thread that starts the runtime.
    t_AnswersStops = true;
#endif
    // Interface pointers and string characters point into objects.
    GC_set_all_interior_pointers(1);
    GC_set_finalize_on_demand(1);
    // Marking runs on the thread that collects: helper markers cost more to
    // start (and, on a machine as busy as the game's, to wake) than they save.
    GC_set_markers_count(1);
    CollectorLibraryName();
    GC_register_has_static_roots_callback(&HasScriptRoots);
    GC_INIT();
#if defined(__SANITIZE_THREAD__)
    g_CollectorRestartSignal.store(GC_get_thr_restart_signal(), std::memory_order_relaxed);
#endif
    // The tables that allocations on every thread use are made here, before
    // any other thread can: a thread waiting for another's first use of one
    // answers no stop in the thread sanitizer's build.
    MakeAllocationKinds();
    GetHold();
    GC_allow_register_threads();
    // Traced native memory is scanned with the roots, every time they are.
    InstallTracedRoots();
#if defined(__SANITIZE_ADDRESS__)
    // Registered after the sanitizer's own exit check, so it runs before it.
    std::atexit(&ShowLiveObjectsToTheLeakCheck);
#endif
    // Before any mark: MarksBegun counts them all.
    InstallCollectionEvents();
    if (HeapCheckAskedByEnvironment())
    {
        g_HeapCheck.store(HeapCheck::kAbort, std::memory_order_relaxed);
        g_CollectEveryFrame.store(true, std::memory_order_relaxed);
    }
    if (g_HeapCheck.load(std::memory_order_relaxed) != HeapCheck::kOff)
        InstallHeapCheck();
    if (g_CollectionMode.load(std::memory_order_relaxed) == CollectionMode::kIncremental && !GC_is_incremental_mode())
    {
        // Dirty objects are the ones the write barrier reports (StorePointer,
        // MarkChanged): the collector neither protects pages nor handles
        // faults of its own.
        GC_set_manual_vdb_allowed(1);
        GC_enable_incremental();
        detail::g_TrackStores = GC_is_incremental_mode() != 0;
        // Its many-at-once call would hand the allocation cache one block a
        // refill now.
        TakeManyByHand(detail::g_TrackStores);
        // A slice of marking stops at the limit; the final mark of a
        // collection gets that many tries at finishing inside it before it
        // runs to the end (a try that runs out of time is marked again
        // incrementally first, which leaves less for the next).
        GC_set_time_limit_tv({kMarkSliceMicroseconds / 1000, (kMarkSliceMicroseconds % 1000) * 1000});
        GC_set_max_prior_attempts(kFinalMarkTries);
        // Allocations leave the marking to the frame's slices; the heap
        // check's busy mode keeps them collecting, as often as they can.
        if (GC_is_incremental_mode() && !g_CollectEveryFrame.load(std::memory_order_relaxed))
            Pace(false, false);
    }
    // Faults the runtime does not own go to the handler installed before it
    // (the sanitizer's) or to the default action.
    InstallNullReferenceFaults();
    // The frame's share of the collection, given at the end of every frame.
    GetMemoryManager().SetFrameCollector(&CollectFrameSlice);
    GetMemoryManager().SetFullCollector(&CollectFully);
    GetMemoryManager().SetBulkLoadHook(&BulkLoadHook);
    // Start with room for a level's scripts, so start-up does not collect
    // every few hundred kilobytes while the heap grows. The heap check's test
    // mode wants the opposite: collections all the time, over little heap
    // (one each time a hundredth of the heap is allocated).
    if (g_CollectEveryFrame.load(std::memory_order_relaxed))
        GC_set_free_space_divisor(100);
    else
    {
        GC_expand_hp(32u << 20);
        GC_set_min_bytes_allocd(kMinBytesBetweenCollections);
    }
    g_HeapAtFullCollection.store(HeapExtent(), std::memory_order_relaxed);
    t_CurrentThread = NewNative<ScriptThread>();
    CreateAllocationCache();
    r.initialized = true;
    r.corlib = DeclareAssembly(::Kelto::kCoreAssembly, &DeclareCorlib);
    OpenAssembly(::Kelto::kCoreAssembly);
}

bool IsInitialized()
{
    return GetRegistry().initialized;
}

void Shutdown()
{
    Registry& r = GetRegistry();
    Mutex::AutoLock lock(r.mutex);
    if (!r.initialized)
        return;
    Collect();
    StopPacing();
    r.initialized = false;
    DetachThread(t_CurrentThread);
}

// ---- Objects -------------------------------------------------------------------------
System::Object* AllocateSized(ScriptClass* klass, size_t size, bool pointerFree)
{
    return AllocateSized(klass, size, pointerFree, klass->construct);
}

System::Object* AllocateSized(ScriptClass* klass, size_t size, bool pointerFree, System::Object* (*construct)(void*))
{
    // A finaliser is registered on a block of the collector's own.
    void* memory = TakeObjectBlock(size, pointerFree, !klass->hasFinalizer);
    if (memory == nullptr)
    {
        ErrorString("The script heap is exhausted");
        throw std::bad_alloc();
    }
    System::Object* object = construct(memory);
    object->m_KeltoClass = klass;
    // What the C++ constructor stored went past the barrier.
    if (!pointerFree && !klass->constructedEmpty)
        MarkChanged(memory);
    else if (!pointerFree && g_HeapCheck.load(std::memory_order_relaxed) != HeapCheck::kOff) [[unlikely]]
        CheckConstructedEmpty(klass, memory, size);
    if (klass->hasFinalizer)
        GC_register_finalizer_no_order(memory, &FinalizeObject, nullptr, nullptr, nullptr);
    if (g_PastHoldBound.load(std::memory_order_relaxed)) [[unlikely]]
        GiveBackHeldWork();
    return object;
}

void WithdrawFinalizer(System::Object* object)
{
    if (object != nullptr && object->GetKeltoClass() != nullptr && object->GetKeltoClass()->hasFinalizer)
        GC_register_finalizer_no_order(object, nullptr, nullptr, nullptr, nullptr);
}

System::Object* AllocateObject(ScriptClass* klass)
{
    if (klass == nullptr || klass->construct == nullptr || klass->isArray || klass->isGenericDefinition)
        return nullptr;
    return AllocateSized(klass, klass->instanceSize, klass->pointerFree);
}

System::Object* ConstructValueBox(void* memory)
{
    return new (memory) System::ValueType;
}

System::Array* NewArray(ScriptClass* elementClass, int32_t length, System::Object* (*construct)(void*))
{
    if (length < 0)
        Raise<System::OverflowException>("Arithmetic operation resulted in an overflow.");
    ScriptClass* arrayClass = GetArrayClass(elementClass);
    if (construct == nullptr)
        construct = elementClass->typedArrayConstruct.load(std::memory_order_acquire);
    size_t size = kArrayDataOffset + static_cast<size_t>(length) * elementClass->valueSize;
    auto* array = static_cast<System::Array*>(AllocateSized(arrayClass, size, arrayClass->pointerFree,
                                                            construct != nullptr ? construct : arrayClass->construct));
    array->m_Length = length;
    return array;
}

void* AllocateCollectedBlock(size_t size)
{
    void* memory = TakeScannedBlock(size);
    if (memory == nullptr)
        throw std::bad_alloc();
    if (g_PastHoldBound.load(std::memory_order_relaxed)) [[unlikely]]
        GiveBackHeldWork();
    return memory;
}

// ---- Collector -----------------------------------------------------------------------
void SetCollectionMode(CollectionMode mode)
{
    if (GC_is_init_called() && mode != GetCollectionMode())
    {
        ErrorString("The collection mode is chosen before the script runtime starts");
        return;
    }
    g_CollectionMode.store(mode, std::memory_order_relaxed);
}

CollectionMode GetCollectionMode()
{
    if (GC_is_init_called())
        return GC_is_incremental_mode() ? CollectionMode::kIncremental : CollectionMode::kStopTheWorld;
    return g_CollectionMode.load(std::memory_order_relaxed);
}

void SetFrameCollectionBudget(uint32_t microseconds)
{
    g_FrameCollectionBudget.store(microseconds, std::memory_order_relaxed);
    g_FrameBudgetFixed.store(true, std::memory_order_relaxed);
}

namespace
{
void* SetMarkTryLimit(void* microseconds)
{
    const auto limit = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(microseconds));
    GC_set_time_limit_tv({limit / 1000, (limit % 1000) * 1000});
    return nullptr;
}
// The limit the collector was last given, so that an unchanged one is not
// set again.
std::atomic<uint32_t> g_MarkTryLimit{kMarkSliceMicroseconds};
}  // namespace

bool CollectSlice(uint32_t budgetMicroseconds)
{
    const bool underWay = AdvanceCollection(budgetMicroseconds);
    RunPendingFinalizers();
    return underWay;
}

namespace
{
bool AdvanceCollection(uint32_t budgetMicroseconds)
{
    if (!GC_is_incremental_mode())
        return false;
    // No step starts in the last stretch of the budget that a try at the
    // final mark may take (half the budget, at most that try's limit), so
    // that one begun by the last step still ends about within it; nor in the
    // stretch before it that the reclaim after a try that ends the collection
    // takes (the heap's emptied blocks freed in the same call, about 0.1 ms
    // for the least allocated between collections), or half what is left
    // before the try's stretch if that is less. Only below the default
    // budget, where that is a large part of it: over a heap past
    // kFullSliceHeapBytes the marking's whole share keeps the collections
    // ahead of the allocation (with the stretch taken from it they came
    // fewer, and their last stops longer).
    const uint32_t reserve = std::min(kMarkSliceMicroseconds, budgetMicroseconds / 2);
    const uint32_t reclaim = budgetMicroseconds >= kDefaultSliceMicroseconds
                                 ? 0
                                 : std::min(kReclaimReserveMicroseconds, (budgetMicroseconds - reserve) / 2);
    const int64_t deadline = MonotonicNanoseconds() + int64_t(budgetMicroseconds - reserve - reclaim) * 1000;
    bool underWay = false;
    LiftedHold lifted;
    // A try at the final mark begun by a step is held to that stretch too
    // (a budget too small to keep one leaves the tries their whole limit).
    // Set under the collector's lock: a bulk load on another thread may be
    // collecting.
    if (const uint32_t limit = reserve > 0 ? reserve : kMarkSliceMicroseconds;
        g_MarkTryLimit.exchange(limit, std::memory_order_relaxed) != limit)
        GC_call_with_alloc_lock(&SetMarkTryLimit, reinterpret_cast<void*>(uintptr_t(limit)));
    for (;;)
    {
        // One call does a small, bounded step (or starts a collection when
        // the heap asks for one, or does nothing when none is due).
        underWay = GC_collect_a_little() != 0;
        if (!underWay || MonotonicNanoseconds() >= deadline)
            break;
    }
    g_CollectionUnderWay.store(underWay, std::memory_order_relaxed);
    if (!underWay)
    {
        g_FullCollectionUnderWay.store(false, std::memory_order_relaxed);
        RebaseHoldLimit();
    }
    return underWay;
}
}  // namespace

void StartIncrementalCollection()
{
    if (GC_is_incremental_mode())
        GC_start_incremental_collection();
}

void SetHeapGrowthPercent(uint32_t percent)
{
    g_HeapGrowthPercent.store(percent, std::memory_order_relaxed);
}

void Collect()
{
    {
        LiftedHold lifted;
        GC_gcollect();
    }
    RebaseHoldLimit();
    g_FullCollectionUnderWay.store(false, std::memory_order_relaxed);
    g_HeapAtFullCollection.store(HeapExtent(), std::memory_order_relaxed);
    RunPendingFinalizers();
}

void BeginBulkLoad()
{
    if (!GetRegistry().initialized || g_CollectEveryFrame.load(std::memory_order_relaxed))
        return;
    CollectorHold& h = GetHold();
    Mutex::AutoLock lock(h.mutex);
    if (h.bulkLoads++ == 0)
        UpdateHoldLocked(h);
}

void EndBulkLoad()
{
    CollectorHold& h = GetHold();
    Mutex::AutoLock lock(h.mutex);
    // One begun before the runtime started, or in the busy mode, was not
    // counted.
    if (h.bulkLoads == 0)
        return;
    if (--h.bulkLoads == 0)
        UpdateHoldLocked(h);
}

void RunPendingFinalizers()
{
    if (GC_should_invoke_finalizers())
        GC_invoke_finalizers();
}

size_t GetHeapSize()
{
    return GC_get_heap_size();
}

size_t GetCollectionCount()
{
    return GC_get_gc_no();
}

// ---- Handles -------------------------------------------------------------------------
namespace
{
HandleSlot* FindHandleSlot(Registry& r, uint32_t index)
{
    HandleSlot* chunk = r.handleChunks[index >> kHandleChunkBits].load(std::memory_order_acquire);
    return chunk ? chunk + (index & (kHandleChunkSize - 1)) : nullptr;
}
}  // namespace

uint32_t NewHandle(System::Object* object)
{
    if (object == nullptr)
        return 0;
    Registry& r = GetRegistry();
    Mutex::AutoLock lock(r.handleMutex);
    uint32_t index;
    if (!r.freeHandles.empty())
    {
        index = r.freeHandles.front();
        r.freeHandles.pop_front();
    }
    else
    {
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
            chunk.store(static_cast<HandleSlot*>(memory), std::memory_order_release);
        }
        ++r.usedHandles;
    }
    HandleSlot* slot = FindHandleSlot(r, index);
    // The target is in place before the generation that names it is handed
    // out, and its chunk (already scanned, perhaps) is reported changed.
    slot->target.store(object, std::memory_order_release);
    MarkChanged(slot);
    GC_reachable_here(object);
    uint32_t generation = slot->generation.load(std::memory_order_relaxed);
    return (generation << kHandleIndexBits) | (index + 1);
}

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
    if (slot == nullptr || slot->generation.load(std::memory_order_relaxed) != generation ||
        slot->target.load(std::memory_order_relaxed) == nullptr)
    {
        ErrorString("Freeing a script handle that is not allocated");
        return;
    }
    slot->generation.store(generation + 1, std::memory_order_seq_cst);
    slot->target.store(nullptr, std::memory_order_release);
    if (generation + 1 < kHandleGenerationCount)
        r.freeHandles.push_back(index);
}

// ---- Write barrier ---------------------------------------------------------------------
namespace
{
// The collector's dirty bits are per block of this size (or larger).
constexpr uintptr_t kDirtyPageSize = 4096;
}  // namespace

namespace
{
[[gnu::noinline]] void MarkPagesChanged(uintptr_t at, uintptr_t last)
{
    for (; at <= last; at = (at & ~(kDirtyPageSize - 1)) + kDirtyPageSize)
        GC_end_stubborn_change(reinterpret_cast<const void*>(at));
}
}  // namespace

bool LiesOnOnePage(const void* begin, size_t bytes)
{
    const uintptr_t at = reinterpret_cast<uintptr_t>(begin);
    return bytes > 0 && ((at ^ (at + bytes - 1)) & ~(kDirtyPageSize - 1)) == 0;
}

void MarkRangeChanged(const void* begin, size_t bytes)
{
    if (!detail::g_TrackStores || bytes == 0)
        return;
    // Most ranges lie on one page: one report, without the loop's setup.
    if (LiesOnOnePage(begin, bytes))
        GC_end_stubborn_change(begin);
    else
        MarkPagesChanged(reinterpret_cast<uintptr_t>(begin), reinterpret_cast<uintptr_t>(begin) + bytes - 1);
}

void MarkBlockChanged(const void* inside)
{
    if (!detail::g_TrackStores || inside == nullptr)
        return;
    const ObjectExtent object = ExtentOf(inside);
    if (object.start != nullptr)
        MarkRangeChanged(object.start, object.bytes);
}

// ---- Traced native memory ------------------------------------------------------------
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

namespace
{
void InstallTracedRoots()
{
    // Once per process: the runtime may start again after a shutdown.
    if (GC_get_push_other_roots() == &PushTracedBlocks)
        return;
    g_PushPreviousRoots = GC_get_push_other_roots();
    GC_set_push_other_roots(&PushTracedBlocks);
}

}  // namespace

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

// ---- Exceptions ----------------------------------------------------------------------
namespace
{
char* CopyWhat(const char* text, size_t length)
{
    auto* copy = static_cast<char*>(malloc_internal(length + 1, 1, kMemKelto, 0, __FILE__, __LINE__));
    if (copy == nullptr)
        throw std::bad_alloc();
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}
}  // namespace

ScriptThrow::ScriptThrow(System::Exception* exception) : m_Exception(exception)
{
    if (exception == nullptr)
        return;
    MetaString what = exception->GetKeltoClass()->name;
    System::String* message = nullptr;
    try
    {
        message = exception->get_Message();
    }
    catch (...)
    {
    }
    if (!System::String::IsNullOrEmpty(message))
    {
        what += ": ";
        what += message->ToUTF8().c_str();
    }
    m_What = CopyWhat(what.data(), what.size());
}

ScriptThrow::ScriptThrow(const ScriptThrow& other)
    : std::exception(other),
      m_Exception(other.m_Exception),
      m_What(other.m_What != nullptr ? CopyWhat(other.m_What, std::strlen(other.m_What)) : nullptr)
{
}

ScriptThrow& ScriptThrow::operator=(const ScriptThrow& other)
{
    if (this != &other)
    {
        char* what = other.m_What != nullptr ? CopyWhat(other.m_What, std::strlen(other.m_What)) : nullptr;
        free_alloc_internal(m_What, kMemKelto);
        m_What = what;
        m_Exception = other.m_Exception;
    }
    return *this;
}

ScriptThrow::~ScriptThrow()
{
    free_alloc_internal(m_What, kMemKelto);
}

System::Exception* ScriptThrow::Get() const
{
    return m_Exception.Get();
}

const char* ScriptThrow::what() const noexcept
{
    return m_What == nullptr ? "script exception" : m_What;
}

void Throw(System::Exception* exception)
{
    if (exception == nullptr)
        exception = New<System::NullReferenceException>();
    // The trace is where the exception was first raised: throwing it again
    // from a handler keeps the place of the fault. Recording allocates, so an
    // exception raised while recording (out of memory) goes without one.
    static thread_local bool recording = false;
    if (exception->_nativeTrace == nullptr && !recording)
    {
        recording = true;
        struct Done
        {
            ~Done() { recording = false; }
        } done;
        constexpr int kMaxFrames = 64;
        void* addresses[kMaxFrames];
        int count = CaptureNativeStack(addresses, kMaxFrames, 0);
        ApplyFaultingInstruction(addresses, count);
        auto* trace = Array<void*>::New(count);
        std::memcpy(trace->Elements(), addresses, sizeof(void*) * static_cast<size_t>(count));
        exception->_nativeTrace = trace;
    }
    throw ScriptThrow(exception);
}

void ThrowNullReference()
{
    Raise<System::NullReferenceException>("Object reference not set to an instance of an object");
}

void ThrowIndexOutOfRange()
{
    Raise<System::IndexOutOfRangeException>("Array index is out of range.");
}

void ThrowCollectionModified()
{
    Raise<System::InvalidOperationException>("Collection was modified; enumeration operation may not execute.");
}

// ---- Registry ------------------------------------------------------------------------
ScriptImage* DeclareAssembly(const char* fileName, ScriptImage::DeclareFunction declare)
{
    Registry& r = GetRegistry();
    Mutex::AutoLock lock(r.mutex);
    ScriptImage* image = FindOrCreateImageLocked(r, fileName);
    image->declare = declare;
    return image;
}

ScriptImage* OpenAssembly(const char* fileName)
{
    if (fileName == nullptr)
        return nullptr;
    Registry& r = GetRegistry();
    Mutex::AutoLock lock(r.mutex);
    auto it = r.images.find(std::string_view(fileName));
    if (it == r.images.end() || it->second->declare == nullptr)
        return nullptr;
    ScriptImage* image = it->second;
    if (!image->opened)
    {
        image->opened = true;
        image->declare();
    }
    return image;
}

ScriptImage* GetCorlib()
{
    return GetRegistry().corlib;
}

ScriptClass* FindClass(ScriptImage* image, const char* nameSpace, const char* name)
{
    if (image == nullptr || nameSpace == nullptr || name == nullptr)
        return nullptr;
    Registry& r = GetRegistry();
    Mutex::AutoLock lock(r.mutex);
    auto it = r.classesByName.find(ClassKey(image, nameSpace, name));
    return it == r.classesByName.end() ? nullptr : it->second;
}

namespace
{
// A class that said it holds no references: each instance field, its own and
// its parents', must be a number, an enum or a pointer-free value.
void CheckPointerFree(ScriptClass* k)
{
    for (const ScriptClass* c = k; c != nullptr; c = c->parent)
        for (const ScriptField* f : c->fields)
        {
            const ScriptClass* type = f->type != nullptr ? f->type->klass : nullptr;
            if ((f->flags & kFieldStatic) || type == nullptr || (type->isValueType && type->pointerFree))
                continue;
            char message[512];
            std::snprintf(message, sizeof(message),
                          "%s%s%s says it holds no references, but its field '%s' is a %s: it stays in scanned memory",
                          k->nameSpace.c_str(), k->nameSpace.empty() ? "" : ".", k->name.c_str(), f->name.c_str(),
                          type->isValueType ? "value holding references" : "reference");
            ErrorString(message);
            k->pointerFree = false;
            return;
        }
}

// DefineClassSlow, with `define` called with `context`.
ScriptClass* DefineClassWith(ClassSlot& slot, const char* assembly, const char* nameSpace, const char* name,
                             void (*define)(ScriptClass* klass, const void* context), const void* context)
{
    if (ScriptClass* ready = ReadyClass(slot))
        return ready;
    std::atomic_ref<ScriptClass*> created(slot.klass);
    Registry& r = GetRegistry();
    Mutex::AutoLock lock(r.mutex);
    ScriptClass* k = created.load(std::memory_order_acquire);
    if (k != nullptr)
        return k;  // complete, or being declared further up this thread's stack
    k = NewNative<ScriptClass>();
    k->name = name;
    k->nameSpace = nameSpace;
    k->image = FindOrCreateImageLocked(r, assembly);
    k->byvalType = ScriptType{kTypeClass, k, false};
    k->byrefType = ScriptType{kTypeClass, k, true};
    created.store(k, std::memory_order_release);
    r.allClasses.insert(k);
    define(k, context);
    if (k->pointerFree && !k->isPrimitive && !k->isEnum)
        CheckPointerFree(k);

    // Primitives have their codes from SetPrimitive.
    TypeCode code = k->byvalType.code;
    if (!k->isPrimitive && k->isValueType)
        code = kTypeValueType;
    else if (!k->isValueType && k->isGeneric)
        code = kTypeGenericInst;
    if (k->image == r.corlib && k->nameSpace == "System")
    {
        if (k->name == "String")
            code = kTypeString, k->pointerFree = true;
        else if (k->name == "Object")
            code = kTypeObject;
    }
    k->byvalType.code = code;
    k->byrefType.code = code;

    k->image->classes.push_back(k);
    r.classesInOrder.push_back(k);
    if (!k->isGeneric || k->isGenericDefinition)
        r.classesByName.emplace(ClassKey(k->image, nameSpace, name), k);
    k->complete.store(true, std::memory_order_release);
    std::atomic_ref<ScriptClass*>(slot.ready).store(k, std::memory_order_release);
    return k;
}

void CallDefine(ScriptClass* klass, const void* define)
{
    (*static_cast<const DefineFunction*>(define))(klass);
}

void EnterClassShape(ScriptClass* k, const void* context)
{
    const ClassShape& shape = *static_cast<const ClassShape*>(context);
    switch (shape.kind)
    {
        case ClassShape::kReference:
            SetObjectShape(k, shape.object);
            break;
        case ClassShape::kInterface:
            AddClassFlags(k, kClassInterface | kClassAbstract);
            // What a field or an array element of the interface holds.
            k->valueSize = sizeof(void*);
            break;
        case ClassShape::kValue:
            SetValueShape(k, shape.valueSize);
            break;
    }
    if (shape.members != nullptr)
        EnterMembers(k, shape.members, shape.memberCount);
    if (shape.flags != 0)
        AddClassFlags(k, shape.flags);
    if (shape.declare != nullptr)
        shape.declare(k);
    if (shape.scriptConstructor != nullptr)
        AddScriptConstructor(k, shape.scriptConstructor);
}

// The script namespace and name of the C++ class whose mangled name is given.
void SplitNativeName(const char* mangledName, MetaString& nameSpace, MetaString& name)
{
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangledName, nullptr, nullptr, &status);
    const char* cursor = status == 0 && demangled != nullptr ? demangled : mangledName;
    // "a::b::C": every part but the last, dotted, is the namespace.
    while (const char* separator = std::strstr(cursor, "::"))
    {
        MetaString part(cursor, separator);
        if (part != "(anonymous namespace)")
        {
            if (!nameSpace.empty())
                nameSpace += '.';
            nameSpace += part;
        }
        cursor = separator + 2;
    }
    name = cursor;
    std::free(demangled);
}
}  // namespace

ScriptClass* DefineClassSlow(ClassSlot& slot, const char* assembly, const char* nameSpace, const char* name,
                             DefineFunction define)
{
    return DefineClassWith(slot, assembly, nameSpace, name, &CallDefine, &define);
}

ScriptClass* DefineClassNamedAfter(ClassSlot& slot, const char* assembly, const char* mangledName,
                                   DefineFunction define)
{
    MetaString nameSpace, name;
    SplitNativeName(mangledName, nameSpace, name);
    return DefineClassSlow(slot, assembly, nameSpace.c_str(), name.c_str(), define);
}

ScriptClass* DefineClassFromShape(ClassSlot& slot, const char* assembly, const char* nameSpace, const char* name,
                                  const ClassShape& shape)
{
    return DefineClassWith(slot, assembly, nameSpace, name, &EnterClassShape, &shape);
}

ScriptClass* DefineClassFromShapeNamedAfter(ClassSlot& slot, const char* assembly, const std::type_info& type,
                                            const ClassShape& shape)
{
    if (ScriptClass* ready = ReadyClass(slot))
        return ready;
    MetaString nameSpace, name;
    SplitNativeName(type.name(), nameSpace, name);
    return DefineClassFromShape(slot, assembly, nameSpace.c_str(), name.c_str(), shape);
}

ScriptClass* GetArrayClass(ScriptClass* element)
{
    if (element == nullptr)
        return nullptr;
    ScriptClass* existing = element->arrayClass.load(std::memory_order_acquire);
    if (existing != nullptr)
        return existing;
    Registry& r = GetRegistry();
    Mutex::AutoLock lock(r.mutex);
    existing = element->arrayClass.load(std::memory_order_acquire);
    if (existing != nullptr)
        return existing;
    ScriptClass* k = NewNative<ScriptClass>();
    k->name = element->name + "[]";
    k->nameSpace = element->nameSpace;
    k->image = element->image;
    k->parent = System::Array::KeltoStaticClass();
    k->isArray = true;
    k->rank = 1;
    k->elementClass = element;
    k->flags = kClassPublic | kClassSealed | kClassSerializable;
    k->instanceSize = kArrayDataOffset;
    k->valueSize = sizeof(void*);
    k->pointerFree = element->isPrimitive || element->isEnum || (element->isValueType && element->pointerFree);
    k->construct = [](void* memory) -> System::Object* { return new (memory) System::Array; };
    // Every array is made by this or by Array<T>::Construct: a header, no
    // element stored.
    k->constructedEmpty = true;
    k->byvalType = ScriptType{kTypeSZArray, k, false};
    k->byrefType = ScriptType{kTypeSZArray, k, true};
    k->complete.store(true);
    r.allClasses.insert(k);
    r.classesInOrder.push_back(k);
    element->arrayClass.store(k, std::memory_order_release);
    return k;
}

bool IsSubclassOf(const ScriptClass* a, const ScriptClass* b)
{
    if (a == nullptr || b == nullptr)
        return false;
    for (const ScriptClass* c = a; c != nullptr; c = c->parent)
    {
        if (c == b)
            return true;
        for (const ScriptClass* i : c->interfaces)
            if (IsSubclassOf(i, b))
                return true;
    }
    return false;
}

bool IsScriptClass(const void* pointer)
{
    Registry& r = GetRegistry();
    Mutex::AutoLock lock(r.mutex);
    return r.allClasses.count(static_cast<const ScriptClass*>(pointer)) != 0;
}

ScriptMethod* FindOwnMethodBySignature(ScriptClass* klass, const char* signature)
{
    if (klass == nullptr)
        return nullptr;
    for (ScriptMethod* m : klass->methods)
        if (m->signature == signature)
            return m;
    return nullptr;
}

ScriptField* AddField(ScriptClass* klass, const char* name, const ScriptType* type, uint32_t flags, int32_t offset,
                      void* staticAddress)
{
    ScriptField* f = NewNative<ScriptField>();
    f->name = name;
    f->parent = klass;
    f->type = type;
    f->flags = flags;
    f->offset = offset;
    f->staticAddress = staticAddress;
    klass->fields.push_back(f);
    return f;
}

ScriptField* AddField(ScriptClass* klass, const char* name, TypeGetter type, uint32_t flags, int32_t offset,
                      void* staticAddress)
{
    return AddField(klass, name, type(), flags, offset, staticAddress);
}

ScriptMethod* AddMethod(ScriptClass* klass, const char* name, bool isStatic, const ScriptType* returnType,
                        MethodInvoker invoker)
{
    ScriptMethod* m = NewNative<ScriptMethod>();
    m->name = name;
    m->klass = klass;
    m->isStatic = isStatic;
    m->returnType = returnType;
    m->invoker = invoker;
    klass->methods.push_back(m);
    return m;
}

namespace
{
void AppendTypeName(MetaString& out, const ScriptType* type)
{
    const ScriptClass* k = type->klass;
    if (!k->nameSpace.empty())
    {
        out += k->nameSpace;
        out += '.';
    }
    out += k->name;
    if (type->byRef)
        out += '&';
}
}  // namespace

void FinishMethod(ScriptMethod* m)
{
    m->signature = m->name;
    m->signature += '(';
    for (size_t i = 0; i < m->parameters.size(); ++i)
    {
        if (i != 0)
            m->signature += ',';
        AppendTypeName(m->signature, m->parameters[i]);
    }
    m->signature += ')';
    NoteScriptMethod(m);
}

ScriptMethod* AddMethod(ScriptClass* klass, const char* name, bool isStatic, TypeGetter returnType,
                        MethodInvoker invoker, const TypeGetter* parameters, const void* nativeEntry,
                        const char* nativeClassName)
{
    ScriptMethod* m = AddMethod(klass, name, isStatic, returnType(), invoker);
    for (; *parameters != nullptr; ++parameters)
        m->parameters.push_back((*parameters)());
    m->nativeEntry = nativeEntry;
    m->nativeClassName = nativeClassName;
    FinishMethod(m);
    return m;
}

const ScriptType* TypeFromShape(const TypeShape& type)
{
    ScriptClass* k = type.klass();
    return type.byRef ? &k->byrefType : &k->byvalType;
}

ScriptMethod* AddMethod(ScriptClass* klass, const char* name, const MethodShape& shape)
{
    const void* entry;
    if (shape.entryIsMember)
    {
        static_assert(sizeof(void (ScriptClass::*)()) == 2 * sizeof(uintptr_t),
                      "member function pointers of the Itanium C++ ABI");
        uintptr_t word;
        std::memcpy(&word, shape.entry, sizeof word);
        entry = (word & 1) != 0 ? nullptr : reinterpret_cast<const void*>(word);
    }
    else
    {
        void (*function)();
        std::memcpy(&function, shape.entry, sizeof function);
        entry = reinterpret_cast<const void*>(function);
    }
    ScriptMethod* m =
        AddMethod(klass, name, shape.isStatic, TypeFromShape(shape.returnType), MethodInvoker{shape.invoker, shape.entry});
    for (const TypeShape* p = shape.parameters; p->klass != nullptr; ++p)
        m->parameters.push_back(TypeFromShape(*p));
    m->nativeEntry = entry;
    m->nativeClassName = shape.nativeClass->name();
    FinishMethod(m);
    return m;
}

ScriptProperty* AddProperty(ScriptClass* klass, const char* name, const MethodShape& getter, const MethodShape* setter)
{
    MetaString accessor = "get_";
    accessor += name;
    ScriptMethod* get = AddMethod(klass, accessor.c_str(), getter);
    ScriptMethod* set = nullptr;
    if (setter != nullptr)
    {
        accessor[0] = 's';
        set = AddMethod(klass, accessor.c_str(), *setter);
    }
    return AddProperty(klass, name, get, set);
}

void EnterMembers(ScriptClass* klass, const MemberShape* members, size_t count)
{
    for (const MemberShape* m = members; m != members + count; ++m)
    {
        ScriptField* field = nullptr;
        switch (m->kind)
        {
            case MemberShape::kNone:
                break;
            case MemberShape::kField:
            {
                // A data member pointer of the Itanium C++ ABI is the member's offset.
                static_assert(sizeof(int ScriptClass::*) == sizeof(ptrdiff_t), "data member pointers of the Itanium C++ ABI");
                ptrdiff_t offset;
                std::memcpy(&offset, m->place, sizeof offset);
                field = AddField(klass, m->name, TypeFromShape(m->type), kFieldPublic,
                                 static_cast<int32_t>(offset) + (klass->isValueType ? static_cast<int32_t>(kBoxOffset) : 0),
                                 nullptr);
                break;
            }
            case MemberShape::kStaticField:
            {
                void* address;
                std::memcpy(&address, m->place, sizeof address);
                field = AddField(klass, m->name, TypeFromShape(m->type), kFieldPublic | kFieldStatic, 0, address);
                break;
            }
            case MemberShape::kLiteral:
                field = AddField(klass, m->name, TypeFromShape(m->type), kFieldPrivate | kFieldStatic | kFieldLiteral, 0, nullptr);
                break;
            case MemberShape::kMethod:
                AddMethod(klass, m->name, *m->method);
                break;
            case MemberShape::kProperty:
                AddProperty(klass, m->name, *m->method, m->setter);
                break;
            case MemberShape::kEnters:
                m->enter(klass);
                break;
        }
        if (field != nullptr && m->options != nullptr)
            m->options(field);
    }
}

void ShareInstance(ScriptClass* klass, ScriptClass* shared, int index, ScriptClass* argument,
                   ConstructFunction construct)
{
    ScriptClass* object = System::Object::KeltoStaticClass();
    ScriptClass* objects = GetArrayClass(object);
    ScriptClass* arguments = GetArrayClass(argument);
    // Every System.Object in the shared record's member types is the argument
    // (its other type arguments are never System.Object).
    auto substitute = [&](const ScriptType* type) -> const ScriptType* {
        if (type == nullptr)
            return nullptr;
        ScriptClass* k = type->klass == object ? argument : type->klass == objects ? arguments : nullptr;
        if (k == nullptr)
            return type;
        return type->byRef ? &k->byrefType : &k->byvalType;
    };
    klass->parent = shared->parent;
    klass->interfaces = shared->interfaces;
    klass->attributes = shared->attributes;
    klass->attributeObjects = shared->attributeObjects;
    klass->genericArguments = shared->genericArguments;
    klass->genericArguments[static_cast<size_t>(index)] = argument;
    klass->flags = shared->flags;
    klass->isGeneric = true;
    klass->hasFinalizer = shared->hasFinalizer;
    klass->pointerFree = shared->pointerFree;
    // An instance only converts at the shared class's members: it adds no
    // field (its size is the shared class's), so no construction of its own.
    klass->constructedEmpty = shared->constructedEmpty;
    klass->instanceSize = shared->instanceSize;
    klass->valueSize = shared->valueSize;
    klass->construct = construct;
    klass->traceExtra = shared->traceExtra;
    for (const ScriptField* f : shared->fields)
    {
        ScriptField* field = AddField(klass, f->name.c_str(), substitute(f->type), f->flags, f->offset, f->staticAddress);
        field->attributes = f->attributes;
        field->attributeObjects = f->attributeObjects;
    }
    MetaVector<ScriptMethod*> copies;
    for (const ScriptMethod* m : shared->methods)
    {
        ScriptMethod* method = AddMethod(klass, m->name.c_str(), m->isStatic, substitute(m->returnType), m->invoker);
        for (const ScriptType* parameter : m->parameters)
            method->parameters.push_back(substitute(parameter));
        method->isGenericDefinition = m->isGenericDefinition;
        method->attributes = m->attributes;
        method->nativeEntry = m->nativeEntry;
        method->nativeClassName = m->nativeClassName;
        if (m->name == ".ctor")
            method->signature = m->signature;  // as AddScriptConstructor enters it
        else
            FinishMethod(method);
        copies.push_back(method);
    }
    auto copyOf = [&](const ScriptMethod* m) -> ScriptMethod* {
        for (size_t i = 0; i < shared->methods.size(); ++i)
            if (shared->methods[i] == m)
                return copies[i];
        return nullptr;
    };
    for (const ScriptProperty* p : shared->properties)
    {
        ScriptProperty* property = AddProperty(klass, p->name.c_str(), copyOf(p->getter), copyOf(p->setter));
        property->attributes = p->attributes;
        property->attributeObjects = p->attributeObjects;
    }
}

namespace
{
void EnterSharedShape(ScriptClass* k, const void* context)
{
    const SharedShape& shape = *static_cast<const SharedShape*>(context);
    ScriptClass* argument = shape.argument();
    ShareInstance(k, shape.shared(), shape.index, argument, shape.construct);
    TypedElementClass(argument, shape.argumentArray);
}
}  // namespace

ScriptClass* DefineSharedInstance(ClassSlot& slot, const char* nameSpace, const char* name, const SharedShape& shape)
{
    return DefineClassWith(slot, kCoreAssembly, nameSpace, name, &EnterSharedShape, &shape);
}

System::Array* NewArgumentArray(ScriptClass* klass, int index, int32_t length)
{
    // The class itself, or the first of its parents, with the argument.
    const size_t argument = static_cast<size_t>(index);
    while (klass != nullptr && klass->genericArguments.size() <= argument)
        klass = klass->parent;
    ScriptClass* element = klass != nullptr ? klass->genericArguments[argument] : System::Object::KeltoStaticClass();
    ConstructFunction construct = element->typedArrayConstruct.load(std::memory_order_acquire);
    return NewArray(element, length, construct != nullptr ? construct : &Array<System::Object*>::Construct);
}

MetaString TypeName(const ScriptType* type)
{
    MetaString s;
    AppendTypeName(s, type);
    return s;
}

void SetParent(ScriptClass* klass, ScriptClass* parent)
{
    klass->parent = parent;
}

const ScriptType* ByValueType(ScriptClass* klass)
{
    return &klass->byvalType;
}

const ScriptType* ByRefType(ScriptClass* klass)
{
    return &klass->byrefType;
}

ScriptField* AddInstanceField(ScriptClass* klass, const char* name, TypeGetter type, int32_t offset)
{
    if (klass->isValueType)
        offset += static_cast<int32_t>(kBoxOffset);
    return AddField(klass, name, type, kFieldPublic, offset, nullptr);
}

void SetFieldFlags(ScriptField* field, uint32_t flags)
{
    field->flags = flags | (field->flags & (kFieldStatic | kFieldLiteral));
}

void AddFieldAttribute(ScriptField* field, ScriptClass* attributeClass)
{
    field->attributes.push_back(attributeClass);
}

void AddFieldAttributeObject(ScriptField* field, System::Object* instance)
{
    AddAttributeObject(field->attributes, field->attributeObjects, instance);
}

void AddPropertyAttributeObject(ScriptProperty* property, System::Object* instance)
{
    AddAttributeObject(property->attributes, property->attributeObjects, instance);
}

void AddInterface(ScriptClass* klass, ScriptClass* interfaceClass)
{
    klass->interfaces.push_back(interfaceClass);
}

void AddClassAttribute(ScriptClass* klass, ScriptClass* attributeClass)
{
    klass->attributes.push_back(attributeClass);
}

void AddMethodAttribute(ScriptMethod* method, ScriptClass* attributeClass)
{
    method->attributes.push_back(attributeClass);
}

void AddMethodAttributeObject(ScriptMethod* method, System::Object* instance)
{
    AddAttributeObject(method->attributes, method->attributeObjects, instance);
}

void AddClassAttributeObject(ScriptClass* klass, System::Object* instance)
{
    AddAttributeObject(klass->attributes, klass->attributeObjects, instance);
}

void AddClassFlags(ScriptClass* klass, uint32_t flags)
{
    klass->flags |= flags;
}

void SetTraceExtra(ScriptClass* klass, ExtraTraceFunction trace)
{
    klass->traceExtra = trace;
}

void SetPointerFree(ScriptClass* klass)
{
    klass->pointerFree = true;
}

void SetConstructedEmpty(ScriptClass* klass)
{
    klass->constructedEmpty = true;
}

void SetValueShape(ScriptClass* klass, uint32_t size)
{
    klass->isValueType = true;
    klass->flags |= kClassSealed;
    klass->instanceSize = static_cast<uint32_t>(kBoxOffset + size);
    klass->valueSize = size;
    klass->construct = &ConstructValueBox;
    klass->parent = FindClass(GetCorlib(), "System", "ValueType");
}

ScriptClass* TypedElementClass(ScriptClass* element, ConstructFunction construct)
{
    if (element->typedArrayConstruct.load(std::memory_order_relaxed) == nullptr)
        element->typedArrayConstruct.store(construct, std::memory_order_release);
    return element;
}

void SetObjectShape(ScriptClass* klass, const ObjectShape& shape)
{
    if (shape.parent != nullptr)
        klass->parent = shape.parent();
    klass->instanceSize = shape.instanceSize;
    klass->valueSize = sizeof(void*);
    if (shape.construct == nullptr)
        klass->flags |= kClassAbstract;
    else
        klass->construct = shape.construct;
    if (shape.hasFinalizer)
        klass->hasFinalizer = true;
}

void AddScriptConstructor(ScriptClass* klass, InvokerFunction invoker)
{
    AddMethod(klass, ".ctor", false, TypeOf<void>(), MethodInvoker{invoker})->signature = ".ctor()";
}

void AddGenericArgument(ScriptClass* klass, ScriptClass* argument)
{
    klass->isGeneric = true;
    klass->genericArguments.push_back(argument);
}

void SetPrimitive(ScriptClass* klass, TypeCode code)
{
    klass->isPrimitive = true;
    klass->pointerFree = true;
    klass->byvalType.code = code;
    klass->byrefType.code = code;
}

void SetEnum(ScriptClass* klass, ScriptClass* baseType, uint32_t size)
{
    klass->isValueType = true;
    klass->isEnum = true;
    klass->pointerFree = true;
    klass->enumBaseType = baseType;
    klass->flags |= kClassSealed;
    klass->parent = System::Enum::KeltoStaticClass();
    klass->valueSize = size;
    klass->instanceSize = static_cast<uint32_t>(kBoxOffset + size);
    klass->construct = &ConstructValueBox;
    // As fields and parameters, enums are value types; the base type says how wide.
    klass->byvalType.code = kTypeValueType;
    klass->byrefType.code = kTypeValueType;
    AddField(klass, "value__", &baseType->byvalType, kFieldPublic | 0x200 | 0x400, static_cast<int32_t>(kBoxOffset), nullptr);
}

MetaVector<ScriptClass*> AllClasses()
{
    Registry& r = GetRegistry();
    Mutex::AutoLock lock(r.mutex);
    return r.classesInOrder;
}

// ---- Internal calls --------------------------------------------------------------------
void AddInternalCall(const char* name, const void* function)
{
    Registry& r = GetRegistry();
    Mutex::AutoLock lock(r.internalCallMutex);
    r.internalCalls.insert_or_assign(MetaString(name), function);
}

void ForEachInternalCall(void (*visit)(const char* name, const void* function, void* context), void* context)
{
    Registry& r = GetRegistry();
    Mutex::AutoLock lock(r.internalCallMutex);
    for (const auto& [name, function] : r.internalCalls)
        visit(name.c_str(), function, context);
}

const void* ResolveInternalCall(const char* fullName)
{
    if (fullName == nullptr)
        return nullptr;
    Registry& r = GetRegistry();
    Mutex::AutoLock lock(r.internalCallMutex);
    std::string_view name(fullName);
    auto it = r.internalCalls.find(name);
    if (it != r.internalCalls.end())
        return it->second;
    size_t paren = name.find('(');
    if (paren == std::string_view::npos)
        return nullptr;
    it = r.internalCalls.find(name.substr(0, paren));
    return it == r.internalCalls.end() ? nullptr : it->second;
}

// ---- Threads ---------------------------------------------------------------------------
ScriptThread* AttachCurrentThread()
{
    if (t_CurrentThread != nullptr)
        return t_CurrentThread;
    if (!IsInitialized())
    {
        ErrorString("A thread cannot attach before the script runtime has started");
        return nullptr;
    }
    ScriptThread* thread = NewNative<ScriptThread>();
    GC_stack_base base;
    if (GC_get_stack_base(&base) != GC_SUCCESS)
    {
        ErrorString("Cannot find the stack of a thread attaching to the script runtime");
        DeleteNative(thread);
        return nullptr;
    }
#if defined(__SANITIZE_THREAD__)
    t_AnswersStops = true;
#endif
    thread->registeredWithCollector = GC_register_my_thread(&base) == GC_SUCCESS;
#if defined(__SANITIZE_THREAD__)
    t_AnswersStops = thread->registeredWithCollector;
#endif
    t_CurrentThread = thread;
    CreateAllocationCache();
    return thread;
}

ScriptThread* CurrentThread()
{
    return t_CurrentThread;
}

void DetachThread(ScriptThread* thread)
{
    if (thread == nullptr)
        return;
    if (thread != t_CurrentThread)
    {
        ErrorString("A script thread can only be detached by itself");
        return;
    }
    DropAllocationCache();
    if (thread->registeredWithCollector)
    {
        // A thread that leaves during an incremental collection finishes it
        // first, which the collector cannot do while it is held off: it
        // would wait for it for ever.
        LiftedHold lifted;
        GC_unregister_my_thread();
#if defined(__SANITIZE_THREAD__)
        t_AnswersStops = false;
#endif
    }
    t_CurrentThread = nullptr;
    DeleteNative(thread);
}

ThreadScope::ThreadScope() : m_Thread(CurrentThread() ? nullptr : AttachCurrentThread()) {}

ThreadScope::~ThreadScope()
{
    DetachThread(m_Thread);
}

// ---- Tracing ---------------------------------------------------------------------------
namespace
{
System::Object* ObjectStart(void* p, const ScriptClass* staticClass)
{
    if (p == nullptr)
        return nullptr;
    if (staticClass != nullptr && !(staticClass->flags & kClassInterface))
        return static_cast<System::Object*>(p);
    return static_cast<System::Object*>(ObjectStartOf(p));
}

bool IsReferenceCode(TypeCode code)
{
    return code == kTypeClass || code == kTypeString || code == kTypeObject || code == kTypeSZArray ||
           code == kTypeGenericInst;
}

void TraceValue(unsigned char* address, const ScriptType* type, Tracer& tracer);

void TraceFieldsOf(const ScriptClass* k, unsigned char* boxedBase, Tracer& tracer)
{
    for (const ScriptClass* c = k; c != nullptr; c = c->parent)
        for (const ScriptField* f : c->fields)
            if (!(f->flags & kFieldStatic))
                TraceValue(boxedBase + f->offset, f->type, tracer);
}

void TraceValue(unsigned char* address, const ScriptType* type, Tracer& tracer)
{
    const ScriptClass* k = type->klass;
    if (type->byRef)
        return;
    if (!k->isValueType && IsReferenceCode(type->code))
    {
        void* p;
        std::memcpy(&p, address, sizeof(p));
        if (System::Object* o = ObjectStart(p, k))
            tracer.Visit(o);
    }
    else if (k->isValueType && !k->isPrimitive && !k->isEnum && !k->pointerFree)
        TraceFieldsOf(k, address - kBoxOffset, tracer);
}
}  // namespace

void TraceReferences(System::Object* object, Tracer& tracer)
{
    if (object == nullptr)
        return;
    ScriptClass* k = object->GetKeltoClass();
    if (k->isArray)
    {
        auto* array = static_cast<System::Array*>(object);
        ScriptClass* e = k->elementClass;
        if (k->pointerFree)
            return;
        for (int32_t i = 0; i < array->m_Length; ++i)
            TraceValue(array->Data() + static_cast<size_t>(i) * e->valueSize, &e->byvalType, tracer);
        return;
    }
    unsigned char* base = reinterpret_cast<unsigned char*>(object);
    TraceFieldsOf(k, base, tracer);
    for (const ScriptClass* c = k; c != nullptr; c = c->parent)
        if (c->traceExtra != nullptr)
            c->traceExtra(object, tracer);
}

void TraceConservatively(const void* block, Tracer& tracer)
{
    const ObjectExtent own = ExtentOf(block);
    if (own.start == nullptr)
        return;
    void* start = own.start;
    auto* words = static_cast<void**>(start);
    for (size_t i = 0; i < own.bytes / sizeof(void*); ++i)
    {
        void* candidate = ObjectStartOf(words[i]);
        if (candidate == nullptr || candidate == start)
            continue;
        // A script object begins with its vtable and then its class record.
        void* klass = static_cast<void**>(candidate)[1];
        if (IsScriptClass(klass))
            tracer.Visit(static_cast<System::Object*>(candidate));
    }
}

// ---- Layout audit ----------------------------------------------------------------------
namespace
{
struct CollectingTracer : Tracer
{
    std::unordered_set<const void*, std::hash<const void*>, std::equal_to<>, stl_allocator<const void*, kMemKelto, 8>> seen;
    // Interface references point inside their object: keep the object's start.
    void Visit(System::Object* object) override
    {
        void* start = ObjectStartOf(object);
        seen.insert(start ? start : object);
    }
};

struct ReachableBlocks
{
    void** blocks = nullptr;
    size_t count = 0;
    size_t capacity = 0;
};

void CollectReachable(void* block, size_t, void* user)
{
    auto* out = static_cast<ReachableBlocks*>(user);
    if (out->count < out->capacity)
        out->blocks[out->count++] = block;
}

void* CountAndCollectLocked(void* user)
{
    GC_enumerate_reachable_objects_inner(&CollectReachable, user);
    return nullptr;
}
}  // namespace

MetaVector<MetaString> AuditReferenceLayouts()
{
    MetaVector<MetaString> problems;
    Registry& r = GetRegistry();
    // The classes are read before the collector's lock is taken, which the
    // registry's lock must never wait inside.
    std::unordered_set<const void*, std::hash<const void*>, std::equal_to<>, stl_allocator<const void*, kMemKelto, 8>> classes;
    {
        Mutex::AutoLock lock(r.mutex);
        classes.insert(r.allClasses.begin(), r.allClasses.end());
    }
    Collect();
    // Nothing is freed from here to the end, so the blocks listed stay valid.
    GC_disable();
    ReachableBlocks reachable;
    reachable.capacity = GC_get_heap_size() / 16 + 1;
    reachable.blocks = static_cast<void**>(malloc_internal(reachable.capacity * sizeof(void*), 8, kMemKelto, 0, "", __LINE__));
    GC_call_with_alloc_lock(&CountAndCollectLocked, &reachable);
    // The objects: the blocks, and in place of each chunk the objects cut from it.
    MetaVector<ObjectExtent> objects;
    objects.reserve(reachable.count);
    for (size_t b = 0; b < reachable.count; ++b)
    {
        const int kind = GC_get_kind_and_size(reachable.blocks[b], nullptr);
        if (kind == CarvedChunkKind(false) || kind == CarvedChunkKind(true))
            ForEachCarvedObject(reachable.blocks[b], [](void* start, size_t bytes, void* out) {
                static_cast<MetaVector<ObjectExtent>*>(out)->push_back(ObjectExtent{start, bytes});
            }, &objects);
        else
            objects.push_back(ObjectExtent{reachable.blocks[b], GC_size(reachable.blocks[b])});
    }
    std::set<std::pair<const ScriptClass*, size_t>, std::less<>, stl_allocator<std::pair<const ScriptClass*, size_t>, kMemKelto, 8>> reported;
    for (const ObjectExtent& extent : objects)
    {
        auto* words = static_cast<void**>(extent.start);
        if (extent.bytes < kObjectHeaderSize || classes.count(words[1]) == 0)
            continue;
        auto* object = static_cast<System::Object*>(extent.start);
        const ScriptClass* k = object->GetKeltoClass();
        bool conservative = k->isArray || k->pointerFree;
        for (const ScriptClass* c = k; c != nullptr && !conservative; c = c->parent)
            conservative = c->traceExtra != nullptr;
        if (conservative)
            continue;
        CollectingTracer declared;
        TraceReferences(object, declared);
        // A declared number's bytes are never a reference, whatever address
        // they happen to spell (an int64 of 2^33 and a heap mapped there).
        MetaVector<std::pair<size_t, size_t>> numbers;
        for (const ScriptClass* c = k; c != nullptr; c = c->parent)
            for (const ScriptField* f : c->fields)
                if (!(f->flags & kFieldStatic) && f->type != nullptr && f->type->klass != nullptr &&
                    (f->type->klass->isPrimitive || f->type->klass->isEnum))
                    numbers.push_back({size_t(f->offset), size_t(f->offset) + f->type->klass->valueSize});
        auto isNumber = [&numbers](size_t offset) {
            for (size_t byte = offset; byte < offset + sizeof(void*); ++byte)
            {
                bool covered = false;
                for (const auto& [from, to] : numbers)
                    covered = covered || (byte >= from && byte < to);
                if (!covered)
                    return false;
            }
            return true;
        };
        for (size_t offset = kObjectHeaderSize; offset + sizeof(void*) <= k->instanceSize; offset += sizeof(void*))
        {
            if (isNumber(offset))
                continue;
            const ObjectExtent held = ExtentOf(words[offset / sizeof(void*)]);
            void* target = held.start;
            if (target == nullptr || target == words || held.bytes < kObjectHeaderSize ||
                classes.count(static_cast<void**>(target)[1]) == 0 || declared.seen.count(target) != 0)
                continue;
            if (!reported.insert({k, offset}).second)
                continue;
            char text[64];
            std::snprintf(text, sizeof(text), ": a reference at offset %zu is not a declared field", offset);
            MetaString line(k->nameSpace);
            if (!line.empty())
                line += '.';
            line += k->name;
            line += text;
            problems.push_back(line);
        }
    }
    free_alloc_internal(reachable.blocks, kMemKelto);
    GC_enable();
    return problems;
}

namespace
{
struct ReachableTracer : Tracer
{
    // Addresses, not references: all are reachable from the object walked.
    MetaVector<void*> found;
    std::unordered_set<const void*, std::hash<const void*>, std::equal_to<>, stl_allocator<const void*, kMemKelto, 8>> seen;
    void Visit(System::Object* object) override
    {
        void* start = ObjectStartOf(object);
        if (start != nullptr && seen.insert(start).second)
            found.push_back(start);
    }
};

void* UnmarkLocked(void* objects)
{
    // Mark bits are the collector's blocks': a carved object's is its chunk's.
    for (void* o : *static_cast<MetaVector<void*>*>(objects))
        if (void* block = GC_base(o); block != nullptr && GC_is_marked(block))
            GC_clear_mark_bit(block);
    return nullptr;
}
}  // namespace

void UnmarkReachableFrom(System::Object* object)
{
    ReachableTracer tracer;
    tracer.seen.insert(ObjectStartOf(object));
    TraceReferences(object, tracer);
    // The walk, which takes the registry's lock, is done before the
    // collector's lock is taken.
    for (size_t i = 0; i < tracer.found.size(); ++i)
        TraceReferences(static_cast<System::Object*>(tracer.found[i]), tracer);
    GC_call_with_alloc_lock(&UnmarkLocked, &tracer.found);
}
// The invokers of the signatures script classes declare most, compiled
// here once instead of in every file that defines a class.
#define KELTO_INSTANTIATE_INVOKER_(...) \
    template System::Object* KELTO_LIBRARY_INVOKER_(__VA_ARGS__)::Call(const void*, System::Object*, void**);
KELTO_LIBRARY_INVOKERS_(KELTO_INSTANTIATE_INVOKER_)
#undef KELTO_INSTANTIATE_INVOKER_
}  // namespace Kelto

#if defined(__SANITIZE_THREAD__)
extern "C" int __interceptor_pthread_mutex_lock(pthread_mutex_t* mutex);
extern "C" int __interceptor_pthread_mutex_trylock(pthread_mutex_t* mutex);
extern "C" int __interceptor_sigsuspend(const sigset_t* mask);

// Every lock call and sigsuspend of the process come here in the thread
// sanitizer's build; the waits of threads the collector stops, and for its
// own lock, are the runtime's (see WaitPollsForStops and the comment above
// CollectorOwns), the others go on to the sanitizer's.
extern "C" int pthread_mutex_lock(pthread_mutex_t* mutex) noexcept
{
    if (!Kelto::WaitPollsForStops(mutex))
        return __interceptor_pthread_mutex_lock(mutex);
    int result;
    const Kelto::TryLock tryLock = Kelto::g_LibraryTryLock.load(std::memory_order_relaxed);
    if (tryLock == nullptr || Kelto::CollectorOwns(mutex))
    {
        // Each try is an intercepted call, where a held signal comes through.
        while ((result = __interceptor_pthread_mutex_trylock(mutex)) == EBUSY)
            sched_yield();
        return result;
    }
    // Told as the sanitizer's own lock call tells it (the order against the
    // locks held checked and recorded, the lock's history taken); between
    // the tries the sanitizer's atomic operation runs a held signal's handler.
    __tsan_mutex_pre_lock(mutex, 0);
    while ((result = tryLock(mutex)) == EBUSY)
    {
        sched_yield();
        Kelto::g_LibraryTryLock.load(std::memory_order_relaxed);
    }
    __tsan_mutex_post_lock(mutex, result == 0 ? 0 : __tsan_mutex_try_lock_failed, 0);
    return result;
}

// The guards of functions' statics, in place of the sanitizer's. Its wait
// for a guard another thread holds is a loop of raw yields inside its own
// call, where no held signal comes through, so a thread the collector knows
// waiting for a static whose maker a stop had suspended inside its
// initialiser (at an allocation, a lock) never answered that stop either.
// Here the wait polls with the sanitizer's atomic operations, which run a
// held signal's handler; the guard word keeps the sanitizer's own encoding
// (0 to make, 1 made, bit 16 being made), so that a guard also reached
// through its functions (from a library outside this build) agrees, and the
// acquire and release orders tell the sanitizer of the initialiser's writes.
namespace
{
constexpr uint32_t kGuardMade = 1;
constexpr uint32_t kGuardMaking = 1u << 16;

std::atomic<uint32_t>& GuardWord(__cxxabiv1::__guard* guard)
{
    return *reinterpret_cast<std::atomic<uint32_t>*>(guard);
}
}  // namespace

// Defined where the C++ library's header declares them.
namespace __cxxabiv1
{
extern "C" int __cxa_guard_acquire(__guard* guard)
{
    std::atomic<uint32_t>& word = GuardWord(guard);
    for (;;)
    {
        uint32_t seen = word.load(std::memory_order_acquire);
        if (seen == kGuardMade)
            return 0;
        if (seen == 0 && word.compare_exchange_strong(seen, kGuardMaking, std::memory_order_acquire))
            return 1;
        sched_yield();
    }
}

extern "C" void __cxa_guard_release(__guard* guard) noexcept
{
    GuardWord(guard).store(kGuardMade, std::memory_order_release);
}

extern "C" void __cxa_guard_abort(__guard* guard) noexcept
{
    GuardWord(guard).store(0, std::memory_order_release);
}
}  // namespace __cxxabiv1

// Only raw system calls: an intercepted one would run held signals at its
// return, inside the handler. The other signals the collector's mask lets
// through stay as the handler's mask has them (an interrupt waits for the
// restart).
extern "C" int sigsuspend(const sigset_t* mask)
{
    const int restart = Kelto::g_CollectorRestartSignal.load(std::memory_order_relaxed);
    if (restart <= 0 || !Kelto::CollectorOwns(mask))
        return __interceptor_sigsuspend(mask);
    uint64_t wanted = uint64_t(1) << (restart - 1);  // the kernel's signal set
    uint64_t saved = 0;
    syscall(SYS_rt_sigprocmask, SIG_BLOCK, &wanted, &saved, sizeof wanted);
    syscall(SYS_rt_sigtimedwait, &wanted, nullptr, nullptr, sizeof wanted);
    syscall(SYS_rt_sigprocmask, SIG_SETMASK, &saved, nullptr, sizeof saved);
    errno = EINTR;
    return -1;
}
#endif
