// The script runtime's core: start-up, the collected heap, strong handles,
// the class registry, internal calls and thread attachment.
//
// The one rule of the heap (docs/kelto-runtime.md): script objects live on
// the collected heap and are found by the collector only from the stacks of
// attached threads, from static data, from other script objects and from
// handles. Memory that the engine allocates (malloc_internal, new, standard
// containers) is not scanned: it holds script objects through Kelto::Handle,
// never by raw pointer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <type_traits>
#include <utility>

#include "Runtime/Kelto/Runtime/KeltoCodes.h"

namespace System
{
class Object;
class Exception;
}  // namespace System

namespace Kelto
{
// Bytes before a boxed value or an object's first field: the vtable and class pointers.
inline constexpr size_t kObjectHeaderSize = 2 * sizeof(void*);
inline constexpr size_t kBoxOffset = kObjectHeaderSize;
// Array elements start here: header, 32-bit length, padding to 8.
inline constexpr size_t kArrayDataOffset = kObjectHeaderSize + 8;

// ---- Assemblies -------------------------------------------------------------
// The file names classes are declared under: the core library, and the game's
// code (the game and the tests that stand in for it).
inline constexpr const char* kCoreAssembly = "KeltoCore.dll";
inline constexpr const char* kGameAssembly = "Vask.dll";

// ---- Start-up ---------------------------------------------------------------
// Starts the collector and opens the core library (kCoreAssembly). Call on
// the main thread before anything else; later calls do nothing.
void Initialize();
bool IsInitialized();
// Stops the runtime on the main thread: a last full collection runs what is
// pending finalisation, the main thread's record goes, and from then on
// IsInitialized is false and no thread can attach. The collector itself
// cannot be started twice in one process, so its heap stays mapped and a
// later Initialize starts the runtime on it again.
void Shutdown();

// ---- Objects ----------------------------------------------------------------
// A new zeroed object of the class without running its script constructor
// (only the C++ layout set-up and field initialisers run). Null for a null,
// abstract or interface class.
System::Object* AllocateObject(ScriptClass* klass);
// A zeroed block of `size` bytes made an object of the class; `pointerFree`
// blocks are not scanned (strings, arrays of primitives).
System::Object* AllocateSized(ScriptClass* klass, size_t size, bool pointerFree);
// The same with the C++ constructor to run in place of the class's own.
System::Object* AllocateSized(ScriptClass* klass, size_t size, bool pointerFree, System::Object* (*construct)(void*));

// A zeroed, scanned block of collected memory that is not an object (coroutine
// frames, closure storage). It lives while something points at it.
void* AllocateCollectedBlock(size_t size);
// The object's finaliser will not run: it has already let go of what it
// owned. A finalisable object costs its collection more than garbage does
// (what it reaches is marked again and it is freed only by the collection
// after), so one that is done with early says so.
void WithdrawFinalizer(System::Object* object);

// ---- Collector --------------------------------------------------------------
// How the collector marks. Stop-the-world: every collection marks the whole
// heap in one pause. Incremental (the default): generational marking done in
// slices while the program runs, the dirty objects tracked by the write
// barrier below rather than by page protection; a slice stops at the slice
// time limit, and the frame gives the collector a budget of its own
// (CollectSlice, run from the engine's end-of-frame memory maintenance).
// Allocations do no marking: the frame's slices carry it alone. Once more
// was allocated since the last collection than was in use after it (and more
// than kBulkLoadSlackBytes), the heap is collected whole where that happens
// before the first frame slice (a tool, a test, the start-up) and inside a
// bulk load; between frames, allocations mark again until the collection
// under way ends. Chosen before Initialize:
// the collector cannot leave its incremental mode once in it.
enum class CollectionMode : uint8_t
{
    kStopTheWorld,
    kIncremental,
};
void SetCollectionMode(CollectionMode mode);
CollectionMode GetCollectionMode();
// The longest slice of marking an allocation may do while a collection is
// under way, and the longest the world stops for one try at a collection's
// final mark (a try that runs out of time gives way to more marking while the
// program runs); in microseconds. Half the frame's budget, so that a stop
// begun late in a slice still ends about within it.
inline constexpr uint32_t kMarkSliceMicroseconds = 500;
// The frame's budget for CollectSlice by default, in microseconds, over a
// heap with kFullSliceHeapBytes or more in use; a smaller heap's budget is
// as much smaller, down to kLeastSliceMicroseconds. A collection's marking
// grows with what is in use, so a small heap's is carried out in about as
// many frames with less of each: a battle's few megabytes took a frame
// 0.5 ms of marking and a try at the final mark after it, where most of a
// frame's work is under 0.1 ms. SetFrameCollectionBudget fixes the budget
// instead.
inline constexpr uint32_t kDefaultSliceMicroseconds = 1000;
inline constexpr uint32_t kLeastSliceMicroseconds = 400;
inline constexpr size_t kFullSliceHeapBytes = size_t(48) << 20;
// The stretch of a slice's budget below the default, before a try at the
// final mark's, in which no step starts: the try that ends a collection is
// followed, in the same call, by the reclaim of the heap's emptied blocks
// (about 0.1 ms for the least allocated between collections).
inline constexpr uint32_t kReclaimReserveMicroseconds = 100;
void SetFrameCollectionBudget(uint32_t microseconds);
// Advances the collection under way (starting one when the heap asks for it)
// until `budgetMicroseconds` are spent or no collection is left to do; runs
// pending finalisers afterwards. True while a collection is still under way.
// Does nothing in the stop-the-world mode.
bool CollectSlice(uint32_t budgetMicroseconds);
// Starts a collection that the next slices carry out, whether or not the heap
// asks for one yet. Does nothing in the stop-the-world mode.
void StartIncrementalCollection();
// The least the program allocates between two collections that the heap
// asks for, in bytes (an eighth of the heap the runtime starts with). Left
// to itself the collector starts one each time about a sixth of what is in
// use was allocated: with a megabyte in use, one every hundred kilobytes or
// so, each marking all that is in use and the roots again to win back what a
// few frames made, while the heap it started with stands nearly empty. Not
// more: what a collection's end does with the finalisable objects that died
// (in one stop, with its final mark) grows with the allocation between. The
// heap check's busy mode keeps collecting all the time.
inline constexpr size_t kMinBytesBetweenCollections = size_t(4) << 20;
// In the incremental mode most collections mark only what changed since the
// last, so garbage that grew old stays until a full one. The frame starts a
// full collection (carried out by its slices like any other) once the heap
// has grown to this share of its size at the last full collection, in
// percent. Level loads collect fully too (Collect, through the memory
// manager's full-collection hook).
inline constexpr uint32_t kDefaultHeapGrowthPercent = 150;
void SetHeapGrowthPercent(uint32_t percent);
// A full collection, whatever the mode (the pause is the whole mark), inside
// a bulk load too.
void Collect();
// Bulk loads: work that makes many objects at once where a pause is expected
// anyway (a level's or a bundle's load, a table set's mapping, a big
// message's decode). While one is open on any thread, allocation does none
// of the collector's work: it neither starts a collection nor marks for one
// under way (the frame's slices and Collect still do), so a load is not
// slowed by marking what it is still building; what became due runs after.
// They nest and may be opened and ended on different threads, in pairs. So
// that a load cannot grow the heap without bound, one that allocates more
// since the last collection than was in use after it (and more than
// kBulkLoadSlackBytes) collects it whole there and goes on. The heap check's
// busy mode (KELTO_HEAP_CHECK=1) ignores them: loads are where engine stores
// most need checking.
inline constexpr size_t kBulkLoadSlackBytes = size_t(64) << 20;
void BeginBulkLoad();
void EndBulkLoad();
// Inputs of at least this many bytes are decoded or mapped in a bulk load.
inline constexpr size_t kBulkLoadInputBytes = size_t(64) << 10;
// Carving, on the calling thread (attached), in nesting pairs: its new
// objects of up to a kilobyte without a finaliser are cut one after another
// out of larger collector blocks, a call to the collector for some 32 KB of
// them. For work whose objects die together (a message's decode, a table's
// mapping): one of them still held keeps its whole block, and a weak
// reference to one is cleared only once nothing points into its block.
void BeginCarving();
void EndCarving();
// Carving for the length of a block.
class CarvingScope
{
public:
    CarvingScope() { BeginCarving(); }
    ~CarvingScope() { EndCarving(); }
    CarvingScope(const CarvingScope&) = delete;
    CarvingScope& operator=(const CarvingScope&) = delete;
};
// A bulk load for the length of a block; `inputBytes` below
// kBulkLoadInputBytes opens none (small inputs are the frame's ordinary
// work). Whatever its size, the calling thread carves inside it.
class BulkLoadScope
{
public:
    explicit BulkLoadScope(size_t inputBytes = kBulkLoadInputBytes) : m_Open(inputBytes >= kBulkLoadInputBytes)
    {
        BeginCarving();
        if (m_Open)
            BeginBulkLoad();
    }
    ~BulkLoadScope()
    {
        if (m_Open)
            EndBulkLoad();
        EndCarving();
    }
    BulkLoadScope(const BulkLoadScope&) = delete;
    BulkLoadScope& operator=(const BulkLoadScope&) = delete;

private:
    bool m_Open;
};
// Finalisers run only here, after Collect and CollectSlice, and at the start
// of the frame's slice (those of a collection an earlier frame's slice
// ended), never inside an allocation.
void RunPendingFinalizers();
size_t GetHeapSize();
// Collections finished since the runtime started.
size_t GetCollectionCount();

// ---- Heap check -------------------------------------------------------------
// A check for tests that a store skipped the write barrier: when a
// collection's marking ends (the world stopped), every word of every block the
// collector marked that points into a block of the heap must point at a
// marked one. One that does not names an object stored into a block after
// the collector had scanned it, without a report; the collector is about to
// free it while it is still referenced. kAbort prints the stores found (the
// block, its class, the offset, the object) and ends the process when the
// world runs again; kCount only counts them (MissedBarrierCount). The
// environment's KELTO_HEAP_CHECK=1 asks for kAbort when the runtime starts
// (scripts/test --heap-check), and makes the collector busy so that a
// missed store has a chance to matter: the heap starts small and is
// collected each time a hundredth of it has been allocated, and frames start
// a collection whenever none is under way. It walks the whole heap at every
// collection: a test mode only. Only blocks taken after it is first asked
// for are looked into.
enum class HeapCheck : uint8_t
{
    kOff,
    kCount,
    kAbort,
};
void SetHeapCheck(HeapCheck check);
HeapCheck GetHeapCheck();
// Stores found past the barrier since the runtime started.
uint64_t MissedBarrierCount();

// ---- Write barrier ----------------------------------------------------------
// In the incremental mode the collector marks while script code runs, so an
// object it has already scanned must be scanned again when a pointer to
// another object is stored into it: every store of a script pointer into
// collected memory goes through StorePointer (Ref assignments, array and
// collection element stores do), and memory written behind the barrier's
// back (a bulk copy, a coroutine frame after a step) is reported changed.
// Outside the incremental mode each is a plain store and one test.
namespace detail
{
// Set once, by Initialize, before any script object exists.
extern bool g_TrackStores;
// The calling thread's open chunk of carved scanned objects (BeginCarving),
// [begin, begin + bytes): its own stores into it need no report, because the
// collector scans the open chunks again whenever it scans the roots (at a
// collection's final mark too), and the chunk is reported changed whole
// when it closes. Empty (0, 0) when there is none.
struct UnreportedRange
{
    uintptr_t begin;
    uintptr_t bytes;
};
extern __thread UnreportedRange t_Unreported;
inline bool IsUnreported(const void* at)
{
    return reinterpret_cast<uintptr_t>(at) - t_Unreported.begin < t_Unreported.bytes;
}

// The blocks of collected memory the calling thread writes behind the
// barrier's back right now, innermost last: a coroutine's frame in its step,
// a mutable lambda's closure in its call. A report before the step and one
// after it miss a collection that ends inside it: its first mark reads the
// report before, and stores after that are reported only after its final
// mark. So the collector scans these blocks with its roots, as it does the
// open chunks. The depth counts every step; the deepest past kDepth are left
// to the reports. Written by the thread alone (atomic stores, as the
// collector may read them while it runs); listed with the collector on the
// thread's first step, its links changed under the collector's lock.
struct WrittenBlocks
{
    static constexpr uint32_t kDepth = 32;
    uint32_t depth;
    bool listed;
    const void* blocks[kDepth];
    WrittenBlocks* previous;
    WrittenBlocks* next;
};
extern __thread WrittenBlocks t_Written;
void ListWrittenBlocks();

// The calling thread writes into the block at `block` while this lives.
class WritingBlock
{
public:
    explicit WritingBlock(const void* block)
    {
        WrittenBlocks& written = t_Written;
        if (!written.listed) [[unlikely]]
            ListWrittenBlocks();
        m_Depth = written.depth;
        if (m_Depth < WrittenBlocks::kDepth) [[likely]]
            __atomic_store_n(&written.blocks[m_Depth], block, __ATOMIC_RELAXED);
        __atomic_store_n(&written.depth, m_Depth + 1, __ATOMIC_RELEASE);
    }
    ~WritingBlock() { __atomic_store_n(&t_Written.depth, m_Depth, __ATOMIC_RELEASE); }
    WritingBlock(const WritingBlock&) = delete;
    WritingBlock& operator=(const WritingBlock&) = delete;

private:
    uint32_t m_Depth;
};
}  // namespace detail
}  // namespace Kelto

extern "C" void GC_ptr_store_and_dirty(void* slot, const void* value);
extern "C" void GC_end_stubborn_change(const void* changed);

namespace Kelto
{
inline void StorePointer(void* slot, const void* value)
{
    // Storing null can only shorten what is reachable: nothing to report.
    if (detail::g_TrackStores && value != nullptr && !detail::IsUnreported(slot))
        GC_ptr_store_and_dirty(slot, value);
    else
        *static_cast<const void**>(slot) = value;
}
// The object or slot at `changed` had script pointers written into it directly.
inline void MarkChanged(const void* changed)
{
    if (detail::g_TrackStores && !detail::IsUnreported(changed))
        GC_end_stubborn_change(changed);
}
namespace detail
{
extern uint32_t g_MarksBegun;
}
// How many marks the collector has begun. Each begins by reading and clearing
// what was reported changed, so memory reported while this count stays the
// same is still reported: a change made behind the barrier's back after such
// a report needs no second one. (The runtime counts them in the collector's
// collection-event callback: code that sets that callback passes each event
// on to the one it replaced.)
inline uint32_t MarksBegun()
{
    return __atomic_load_n(&detail::g_MarksBegun, __ATOMIC_ACQUIRE);
}
// The same for `bytes` bytes from `begin`, which may span pages.
void MarkRangeChanged(const void* begin, size_t bytes);
// Whether `bytes` bytes from `begin` (at least one) lie on one of the pages
// changes are reported by: MarkChanged(begin) then reports them all.
bool LiesOnOnePage(const void* begin, size_t bytes);
// The same for the whole object or block of collected memory that `inside`
// points into.
void MarkBlockChanged(const void* inside);
// The start of the script object or collected block that `p` points into
// (at any address inside it), or null for an address outside the collected
// heap's objects. Where the collector's own lookup (GC_base) would name the
// larger block that carved objects share, this names the object.
void* ObjectStartOf(const void* p);
// The same with the object's size in bytes (0 with a null start).
struct ObjectExtent
{
    void* start;
    size_t bytes;
};
ObjectExtent ExtentOf(const void* p);

// ---- References -------------------------------------------------------------
// Raise System.NullReferenceException / IndexOutOfRangeException at the call.
[[noreturn]] void ThrowNullReference();
[[noreturn]] void ThrowIndexOutOfRange();

// What script code holds a script object by (fields, locals, parameters,
// elements of reference arrays): a pointer whose member access raises
// NullReferenceException when it is null, as the script semantics do,
// instead of crashing the process, and whose assignment is the write
// barrier's store. It converts to and from T* freely, so the registry, the
// collector and engine calls see a plain pointer. Copying one is a plain copy
// (a new Ref is not yet in an object the collector has scanned); assigning is
// not noexcept: the store into a field of a null object faults, and that
// fault is raised as NullReferenceException.
template <class T>
class Ref
{
public:
    using Element = T;
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : m_Ptr(p) {}
    Ref(const Ref&) = default;
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(Ref<U> other) : m_Ptr(other.Get())
    {
    }

    // (The casts convert the pointers without completing T, which a
    // conversion to void* does: a Ref to a collection of a class that is only
    // declared stays assignable.)
    Ref& operator=(const Ref& other)
    {
        StorePointer(reinterpret_cast<void*>(&m_Ptr), reinterpret_cast<const void*>(other.m_Ptr));
        return *this;
    }
    Ref& operator=(T* p)
    {
        StorePointer(reinterpret_cast<void*>(&m_Ptr), reinterpret_cast<const void*>(p));
        return *this;
    }
    Ref& operator=(std::nullptr_t)
    {
        m_Ptr = nullptr;
        return *this;
    }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref& operator=(Ref<U> other)
    {
        return operator=(other.Get());
    }

    T* operator->() const
    {
        if (m_Ptr == nullptr) [[unlikely]]
            ThrowNullReference();
        return m_Ptr;
    }
    T& operator*() const { return *operator->(); }
    operator T*() const { return m_Ptr; }
    T* Get() const { return m_Ptr; }

    // For a reference published to other threads: an acquiring read and a
    // releasing store (which passes the barrier too).
    T* LoadAcquire() const { return __atomic_load_n(&m_Ptr, __ATOMIC_ACQUIRE); }
    void StoreRelease(T* p)
    {
        __atomic_store_n(&m_Ptr, p, __ATOMIC_RELEASE);
        if (p != nullptr)
        {
            MarkChanged(&m_Ptr);
            // The value stays in a register until the change is reported.
            asm volatile("" : : "r"(p) : "memory");
        }
    }

private:
    T* m_Ptr = nullptr;
};

static_assert(sizeof(Ref<System::Object>) == sizeof(void*), "a Ref is its pointer: arrays of them are arrays of pointers");

// What a field or an array element of type T is stored as: a pointer to a
// class becomes a Ref to it, so every store into it passes the barrier.
template <class T>
struct SlotTypeOf
{
    using type = T;
};
template <class T>
    requires std::is_class_v<T>
struct SlotTypeOf<T*>
{
    using type = Ref<T>;
};
template <class T>
using Slot = typename SlotTypeOf<T>::type;

// ---- Strong handles ---------------------------------------------------------
// A handle pins its target (objects never move) and keeps it alive until freed.
// Reading a handle takes no lock. A freed handle is stale: its target is null,
// never the object that later takes its slot.
uint32_t NewHandle(System::Object* object);
System::Object* GetHandleTarget(uint32_t handle);
void FreeHandle(uint32_t handle);

// RAII form for engine memory: with the traced containers (KeltoContainers.h),
// the only way native memory holds a script object.
template <class T>
class Handle
{
public:
    Handle() = default;
    explicit Handle(T* object) : m_Handle(object ? NewHandle(ToObject(object)) : 0) {}
    Handle(const Handle& other) : Handle(other.Get()) {}
    Handle(Handle&& other) noexcept : m_Handle(std::exchange(other.m_Handle, 0)) {}
    Handle& operator=(Handle other) noexcept
    {
        std::swap(m_Handle, other.m_Handle);
        return *this;
    }
    ~Handle()
    {
        if (m_Handle != 0)
            FreeHandle(m_Handle);
    }
    // Null when empty or stale.
    T* Get() const { return m_Handle ? FromObject(GetHandleTarget(m_Handle)) : nullptr; }
    // Raises NullReferenceException when empty or stale.
    T* operator->() const { return Ref<T>(Get()).operator->(); }
    explicit operator bool() const { return m_Handle != 0; }
    uint32_t GetHandle() const { return m_Handle; }

private:
    static System::Object* ToObject(T* p);
    static T* FromObject(System::Object* o);
    uint32_t m_Handle = 0;
};

// ---- Script exceptions ------------------------------------------------------
// The C++ exception that carries a script exception up to the nearest
// engine-to-script boundary. It holds the exception object by handle, because
// the C++ runtime keeps thrown values in memory the collector does not scan.
class ScriptThrow : public std::exception
{
public:
    explicit ScriptThrow(System::Exception* exception);
    ScriptThrow(const ScriptThrow& other);
    ScriptThrow& operator=(const ScriptThrow& other);
    ~ScriptThrow() override;
    System::Exception* Get() const;
    // "<class>: <message>", as the exception was when it was thrown.
    const char* what() const noexcept override;

    template <class E>
    E* As() const;

private:
    Handle<System::Exception> m_Exception;
    // Engine memory (kMemKelto), owned: a string member would bring <string>
    // to every file that catches or throws.
    char* m_What = nullptr;
};

[[noreturn]] void Throw(System::Exception* exception);

// ---- Registry ---------------------------------------------------------------
// An assembly is a file name and the function that declares its classes. It
// is declared at start-up and opened (its classes registered) on first use.
ScriptImage* DeclareAssembly(const char* fileName, void (*declare)());
// Opens the assembly of that file name; null when none was declared.
ScriptImage* OpenAssembly(const char* fileName);
ScriptImage* GetCorlib();
// The class of that namespace and name in the image; null when absent.
ScriptClass* FindClass(ScriptImage* image, const char* nameSpace, const char* name);
// The one-dimensional array class of the element class.
ScriptClass* GetArrayClass(ScriptClass* elementClass);
// True when `a` is `b`, derives from it, or implements the interface `b`.
bool IsSubclassOf(const ScriptClass* a, const ScriptClass* b);
bool IsScriptClass(const void* pointer);
// A method of the class itself (not inherited) with that name and signature.
ScriptMethod* FindOwnMethodBySignature(ScriptClass* klass, const char* signature);

// ---- Reflection -------------------------------------------------------------
// Values come and go boxed: a value-type member's value is boxed as its class,
// a reference member's value is the object itself.
System::Object* BoxValue(ScriptClass* valueClass, const void* value);
// Reads or stores an instance field. Storing checks the value against the
// field's type (ArgumentException otherwise); null stores zero into a
// value-type field.
System::Object* GetFieldValue(System::Object* self, const ScriptField* field);
void SetFieldValue(System::Object* self, const ScriptField* field, System::Object* value);
// Calls the property's getter or setter (ArgumentException when it has none,
// or when the value does not fit the property's type). Exceptions of the
// accessor itself pass through.
System::Object* GetPropertyValue(System::Object* self, const ScriptProperty* property);
void SetPropertyValue(System::Object* self, const ScriptProperty* property, System::Object* value);
// True when a value of `valueClass` (null: a null value) can be stored into a
// member of `memberClass`.
bool IsAssignable(const ScriptClass* memberClass, const ScriptClass* valueClass);
// Attribute instances (FindAttributeObject) are looked up in the records (KeltoMetadata.h).
// Registry helpers of the declaration templates.
ScriptProperty* AddProperty(ScriptClass* klass, const char* name, ScriptMethod* getter, ScriptMethod* setter);

// ---- Internal calls ---------------------------------------------------------
// The registry keys on names without parameter lists; entering a name again
// replaces its function.
void AddInternalCall(const char* name, const void* function);
// The function of the exact name, else of the name cut before its first '(';
// null when neither is registered.
const void* ResolveInternalCall(const char* fullName);
// Visits every registered name, in name order (for checks of the registry).
void ForEachInternalCall(void (*visit)(const char* name, const void* function, void* context), void* context);

// ---- Threads ----------------------------------------------------------------
struct ScriptThread;
// Makes the calling thread known to the collector (its stack becomes a root).
ScriptThread* AttachCurrentThread();
ScriptThread* CurrentThread();
// Must be called on the thread itself.
void DetachThread(ScriptThread* thread);
// Runs `wait` with the calling thread left out of the collector's stops (its
// stack is still scanned, from where the wait began): stopping a thread takes
// a signal and its answer, two switches of the core when it shares one with
// the collecting thread, at each stop. For a thread's waits for work, which
// neither make nor touch script objects; on a thread the collector does not
// know it only runs `wait`.
void WaitOutsideStops(void (*wait)(void* data), void* data);

// RAII attach for threads the runtime did not start.
class ThreadScope
{
public:
    ThreadScope();
    ~ThreadScope();
    ThreadScope(const ThreadScope&) = delete;
    ThreadScope& operator=(const ThreadScope&) = delete;

private:
    ScriptThread* m_Thread;
};

// ---- Liveness ---------------------------------------------------------------
// Walks script references precisely: the reference fields of every class,
// array elements, and each class's extra tracer (coroutine frames).
class Tracer
{
public:
    virtual ~Tracer() = default;
    virtual void Visit(System::Object* object) = 0;
};
void TraceReferences(System::Object* object, Tracer& tracer);
// Visits every script object that a block of collected memory points to (used
// for blocks without a field map, such as coroutine frames).
void TraceConservatively(const void* block, Tracer& tracer);

// The audit of the class declarations against the heap (AuditReferenceLayouts)
// is with the records, in KeltoMetadata.h.
}  // namespace Kelto
