// The collector's glue: start-up, holding collections back while native code
// works on script objects, making objects, the collection slices and their
// budget, the write barrier and the threads the collector knows. The
// registry, handles, tracing, exceptions and the heap check have files of
// their own beside this one.

#define GC_THREADS
#define GC_NO_THREAD_REDIRECTS
#include <gc/gc.h>
#include <gc/gc_mark.h>

#include <dlfcn.h>
#include <pthread.h>
#if defined(__SANITIZE_THREAD__)
#include <link.h>
#include <sanitizer/tsan_interface.h>
#include <sched.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cxxabi.h>
#include <cerrno>
#endif

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/Runtime/KeltoAllocation.h"
#include "Runtime/Kelto/Runtime/KeltoDeclare.h"
#include "Runtime/Kelto/Runtime/KeltoFaults.h"
#include "Runtime/Kelto/Runtime/KeltoRuntimeInternal.h"
#include "Runtime/Kelto/Runtime/KeltoStackTrace.h"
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

void WaitOutsideStops(void (*wait)(void* data), void* data)
{
    if (t_CurrentThread == nullptr || !t_CurrentThread->registeredWithCollector)
    {
        wait(data);
        return;
    }
    struct Call
    {
        void (*wait)(void*);
        void* data;
    } call{wait, data};
    GC_do_blocking(
        [](void* c) -> void* {
            const Call& call = *static_cast<const Call*>(c);
            call.wait(call.data);
            return nullptr;
        },
        &call);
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
