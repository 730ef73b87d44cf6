/*
 * Routes labelled allocations and the program's global new and delete through one manager, which
 * picks an allocator by label and searches by address when a block turns out to belong elsewhere.
 * First use builds the manager with one fallback allocator behind the whole label map. The main
 * thread's first ThreadInitialize then builds the regular allocators in static storage, fills the
 * map and publishes m_IsActive. The main thread's ThreadCleanup undoes this and points the map
 * back at the fallback, so late calls still find an allocator. Other threads therefore have to set
 * up after the main thread and clean up before it.
 */
#include "Runtime/Allocator/MemoryManager.h"

#include "Runtime/Allocator/DynamicHeapAllocator.h"
#include "Runtime/Allocator/IphoneNewLabelAllocator.h"
#include "Runtime/Allocator/LowLevelDefaultAllocator.h"
#include "Runtime/Allocator/LudraDefaultAllocator.h"
#include "Runtime/Allocator/MemoryReport.h"
#include "Runtime/Allocator/StackAllocator.h"
#include "Runtime/Allocator/TLSAllocator.h"
#include "Runtime/Allocator/ThreadsafeLinearAllocator.h"
#include "Runtime/Utilities/LogAssert.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace
{
constexpr size_t kMainThreadTempBlockSize = 1048576;
constexpr size_t kOtherThreadTempBlockSize = 65536;
constexpr size_t kTempJobBlockSize = 262144;
constexpr int kTempJobMaxBlocks = 64;
constexpr size_t kFallbackPoolSize = 1048576;

// Rounds up to a multiple of 16, so objects laid end to end in the 16-aligned block stay aligned:
// 16 stays 16, 17 becomes 32.
constexpr size_t Slot(size_t size)
{
    return (size + 15) & ~size_t(15);
}

// The manager and the allocators it makes for itself never come from the heap:
// they are built one after another in this block, which holds exactly them.
constexpr size_t kStaticBlockSize = Slot(sizeof(MemoryManager)) + Slot(sizeof(DynamicHeapAllocator)) +
                                    4 * Slot(sizeof(LudraDefaultAllocator)) +
                                    Slot(sizeof(ThreadsafeLinearAllocator)) +
                                    Slot(sizeof(IphoneNewLabelAllocator)) + Slot(sizeof(TLSAllocator));
// Raw bytes filled by placement new. No destructor runs for the objects in it unless ThreadCleanup
// calls one explicitly.
alignas(16) unsigned char gStaticBlock[kStaticBlockSize];

// Offsets of the objects in the block, fixed so that the main allocators can
// be rebuilt in the same places.
constexpr size_t kManagerOffset = 0;
constexpr size_t kFallbackOffset = kManagerOffset + Slot(sizeof(MemoryManager));
constexpr size_t kDefaultOffset = kFallbackOffset + Slot(sizeof(DynamicHeapAllocator));
constexpr size_t kTempJobOffset = kDefaultOffset + 4 * Slot(sizeof(LudraDefaultAllocator));
constexpr size_t kNewDeleteOffset = kTempJobOffset + Slot(sizeof(ThreadsafeLinearAllocator));
constexpr size_t kTempThreadOffset = kNewDeleteOffset + Slot(sizeof(IphoneNewLabelAllocator));
// Ties the chain of offsets to the size sum above: an allocator added to one but not the other
// stops the build instead of overlapping a neighbour or running past the block.
static_assert(kTempThreadOffset + Slot(sizeof(TLSAllocator)) == kStaticBlockSize);

void* StaticSlot(size_t offset)
{
    return gStaticBlock + offset;
}

// Runs once, from the static in Manager(). The labels are set up before the constructor, which
// already fills the label map.
MemoryManager* CreateManager()
{
    InitializeMemoryLabels();
    return new (StaticSlot(kManagerOffset)) MemoryManager();
}

// A report that itself runs out of memory must not report again.
thread_local bool tReportingOutOfMemory = false;
}

namespace
{
// Inlined into the allocation entry points of this file, which run for every
// engine allocation.
inline MemoryManager& Manager()
{
    // The language makes this initialisation run once even when threads race, and an allocation
    // made by a static constructor before main triggers it too. The static is only a pointer, so
    // the manager itself is never destroyed at exit and can still serve late deletes.
    static MemoryManager* manager = CreateManager();
    return *manager;
}
}

MemoryManager& GetMemoryManager()
{
    return Manager();
}

// Leaves the manager usable but inactive: until m_IsActive is set, Allocate and Reallocate go
// straight to the fallback allocator.
MemoryManager::MemoryManager()
{
    m_FallbackAllocator = new (StaticSlot(kFallbackOffset))
        DynamicHeapAllocator(kFallbackPoolSize, 0, true, nullptr, "ALLOC_FALLBACK");
    // Threads the free slots into a list held in the table itself: slot 0 holds 1, slot 1 holds 2,
    // and the last, 511, holds 512, which is no valid index and so ends the list. A value up to
    // 512 is a link; anything larger is an allocator's address.
    for (int i = 0; i < kMaxCustomAllocators; ++i)
        m_CustomAllocators[i] = static_cast<uintptr_t>(i + 1);
    m_NextFreeCustomAllocatorIndex = 0;
    for (auto& entry : m_AllocatorMap)
        entry = {m_FallbackAllocator, 0};
}

BaseAllocator* MemoryManager::GetFallbackAllocator() const
{
    return m_FallbackAllocator;
}

// The range test comes first because custom labels lie above the map; they are never temporary.
bool MemoryManager::IsTemporaryLabel(MemLabelId label) const
{
    return label >= 0 && label < kMemLabelCount && (m_AllocatorMap[label].flags & kLabelIsTemporary) != 0;
}

// Built-in labels index the map directly. Higher ones index the custom table after subtracting
// kMemLabelCount, so label kMemLabelCount + 3 reads slot 3. A label out of range or a free slot
// gives null, which callers have to handle.
BaseAllocator* MemoryManager::GetAllocator(MemLabelId label)
{
    if (label >= 0 && label < kMemLabelCount)
        return m_AllocatorMap[label].allocator;
    const int64_t slot = static_cast<int64_t>(label) - kMemLabelCount;
    if (label < 0 || slot >= kMaxCustomAllocators)
        return nullptr;
    const uintptr_t value = m_CustomAllocators[slot];
    // Small values are free-list links, not allocators.
    return value <= static_cast<uintptr_t>(kMaxCustomAllocators) ? nullptr : reinterpret_cast<BaseAllocator*>(value);
}

// Heap blocks this thread asked for, for checks that a loop allocates nothing
// once warm; stack (temporary) blocks are not counted.
thread_local uint64_t tHeapAllocations = 0;

// The count only has meaning as a difference between two readings on the same thread. Failed
// requests are counted too, and so is a resize by the label's own allocator, even if the block
// stays in place.
uint64_t GetThreadHeapAllocationCount()
{
    return tHeapAllocations;
}

// A failure is reported unless the options ask for a quiet null, and null is returned either way.
// While the manager is inactive the fallback's result is returned as it is, without a report.
void* MemoryManager::Allocate(size_t size, size_t align, MemLabelId label, int options, const char* file, int line)
{
    // A request for nothing still gets a real block, so null keeps meaning failure.
    if (size == 0)
        size = 1;
    ++tHeapAllocations;
    // Yields a power of two of at least 16: 0 and 1 give 16, 24 gives 32, and 48, a multiple of 16
    // but no power of two, gives 64.
    align = RoundAlignment(align);
    if (!IsActive())
        return m_FallbackAllocator->Allocate(size, static_cast<int>(align));

    void* p = nullptr;
    if (label == kMemTempAlloc)
    {
        if (m_InitialFallbackTempAllocator != nullptr)
            p = m_InitialFallbackTempAllocator->Allocate(size, static_cast<int>(align));
        if (p != nullptr)
        {
            // Takes back the count made on entry, since this block came from the stack allocator
            // and not the heap.
            --tHeapAllocations;
            return p;
        }
        // No stack allocator on this thread (or its overflow failed).
        label = kMemDefault;
    }
    // A label without an allocator leaves p null and is handled like exhausted memory.
    if (BaseAllocator* allocator = GetAllocator(label))
        p = allocator->Allocate(size, static_cast<int>(align));
    if (p == nullptr && (options & kAllocateOptionReturnNullIfOutOfMemory) == 0)
        OutOfMemoryError(size, align, label, line, file);
    return p;
}

// Tries the label's allocator first and otherwise moves the block by allocate, copy and free. A
// null p acts as an allocation and a size of 0 as a free that returns null.
void* MemoryManager::Reallocate(void* p, size_t size, size_t align, MemLabelId label, int options, const char* file,
                                int line)
{
    if (p == nullptr)
        return Allocate(size, align, label, options, file, line);
    if (size == 0)
    {
        Deallocate(p, label);
        return nullptr;
    }
    align = RoundAlignment(align);
    if (!IsActive())
        return m_FallbackAllocator->Reallocate(p, size, static_cast<int>(align));

    // Temporary blocks are resized by their own allocator, outside the heap count. If it returns
    // null, the request goes on under the default label, as it does in Allocate; the block is then
    // usually not the default allocator's and takes the moving path below.
    if (IsTemporaryLabel(label))
    {
        BaseAllocator* allocator =
            label == kMemTempAlloc ? static_cast<BaseAllocator*>(m_InitialFallbackTempAllocator) : GetAllocator(label);
        if (allocator != nullptr)
            if (void* moved = allocator->Reallocate(p, size, static_cast<int>(align)))
                return moved;
        label = kMemDefault;
    }

    BaseAllocator* allocator = GetAllocator(label);
    // Ownership is checked first because a block may be resized under a label other than the one
    // it was made with, and an allocator can only resize its own blocks.
    if (allocator != nullptr && allocator->Contains(p))
    {
        ++tHeapAllocations;
        void* moved = allocator->Reallocate(p, size, static_cast<int>(align));
        if (moved == nullptr && (options & kAllocateOptionReturnNullIfOutOfMemory) == 0)
            OutOfMemoryError(size, align, label, line, file);
        return moved;
    }

    // The block belongs to another allocator: move it to the label's.
    void* moved = Allocate(size, align, label, options, file, line);
    // The old block has not been touched yet, so after a failed move the caller still owns it with
    // its contents intact.
    if (moved == nullptr)
        return nullptr;
    BaseAllocator* owner = GetAllocatorContainingPtr(p);
    // No owner means the block is taken to be the system heap's, so its size is asked of that
    // heap.
    const size_t oldSize = owner != nullptr ? owner->GetPtrSize(p) : SystemHeapBlockSize(p);
    // Copies the smaller of the two sizes: growing 100 bytes to 300 copies 100, and shrinking 300
    // to 100 copies 100. Copying more would read or write past a block.
    std::memcpy(moved, p, oldSize < size ? oldSize : size);
    // Freed without the label, because the label's allocator has just been found not to own it.
    Deallocate(p);
    return moved;
}

// The label is mostly a shortcut to the likely owner. If that allocator disowns the block, the
// overload without a label searches for the real one.
void MemoryManager::Deallocate(void* p, MemLabelId label)
{
    if (p == nullptr)
        return;
    // Around start-up and shut-down the map names only the fallback, so the owner is looked up by
    // address.
    if (!IsActive())
    {
        Deallocate(p);
        return;
    }
    if (label == kMemTempAlloc)
    {
        if (m_InitialFallbackTempAllocator != nullptr && m_InitialFallbackTempAllocator->TryDeallocate(p))
            return;
        // Allocate falls back to the default label when the stack allocator yields nothing, so a
        // temporary block it disowns is tried there next.
        label = kMemDefault;
    }
    else if (label == kMemTempJobAlloc || label == kMemTempOverflow)
    {
        // These two labels go straight to their allocator, with no ownership test and no search
        // afterwards.
        GetAllocator(label)->Deallocate(p);
        return;
    }
    BaseAllocator* allocator = GetAllocator(label);
    if (allocator != nullptr && allocator->TryDeallocate(p))
        return;
    Deallocate(p);
}

// Asks the live allocators, then the retired new and delete allocator, which is set only by the
// main thread's clean-up, and last the system heap.
void MemoryManager::Deallocate(void* p)
{
    if (p == nullptr)
        return;
    if (BaseAllocator* owner = GetAllocatorContainingPtr(p))
    {
        owner->Deallocate(p);
        return;
    }
    if (m_RetiredNewDeleteAllocator != nullptr && m_RetiredNewDeleteAllocator->TryDeallocate(p))
        return;
    // Not ours: a block of the system heap while we run; after shut-down it
    // may belong to an allocator that no longer exists, so it is left alone.
    if (IsActive())
        LowLevelFree(p, 0);
}

// Asks the registered allocators in order of registration, then the fallback and the temporary
// allocator, which InitializeMainThreadAllocators keeps out of that table, and the custom ones. It
// costs a pass over the allocators, which is why callers try the label first. Null means that none
// of them claims the address.
BaseAllocator* MemoryManager::GetAllocatorContainingPtr(const void* p)
{
    for (int i = 0; i < m_NumAllocators; ++i)
        if (m_Allocators[i]->IsAssigned() && m_Allocators[i]->Contains(p))
            return m_Allocators[i];
    if (m_FallbackAllocator->Contains(p))
        return m_FallbackAllocator;
    {
        // The lock covers the custom table alone and is released before the temporary allocator is
        // asked. Contains runs while it is held, so a custom allocator must not call back into
        // this search from there.
        Mutex::AutoLock lock(m_Mutex);
        for (uintptr_t value : m_CustomAllocators)
            if (value > static_cast<uintptr_t>(kMaxCustomAllocators))
            {
                auto* allocator = reinterpret_cast<BaseAllocator*>(value);
                if (allocator->Contains(p))
                    return allocator;
            }
    }
    if (m_InitialFallbackTempAllocator != nullptr && m_InitialFallbackTempAllocator->Contains(p))
        return m_InitialFallbackTempAllocator;
    return nullptr;
}

// Registration order is also the search order, and ThreadCleanup destroys in reverse. Once the
// table holds kMaxAllocators entries, a further allocator is not added and address searches will
// not reach it.
void MemoryManager::RegisterAllocator(BaseAllocator* allocator)
{
    if (m_NumAllocators < kMaxAllocators)
        m_Allocators[m_NumAllocators++] = allocator;
}

// Builds the allocators while the manager is still inactive, so anything allocated meanwhile comes
// from the fallback.
void MemoryManager::InitializeMainThreadAllocators()
{
    const size_t defaultSlot = Slot(sizeof(LudraDefaultAllocator));
    auto* defaultAllocator = new (StaticSlot(kDefaultOffset)) LudraDefaultAllocator("ALLOC_DEFAULT");
    RegisterAllocator(defaultAllocator);
    // Every label gets the default allocator first; the lines below replace single entries. Run
    // later, this loop would wipe them out.
    for (auto& entry : m_AllocatorMap)
        entry = {defaultAllocator, 0};

    // Kept in its own member and not registered, so loops over m_Allocators do not see it;
    // clean-up, frame maintenance and the address search each handle it separately.
    m_InitialFallbackTempAllocator = new (StaticSlot(kTempThreadOffset)) TLSAllocator("ALLOC_TEMP_THREAD");
    m_AllocatorMap[kMemTempAlloc] = {m_InitialFallbackTempAllocator, kLabelIsTemporary};

    auto* tempJob = new (StaticSlot(kTempJobOffset))
        ThreadsafeLinearAllocator(kTempJobBlockSize, kTempJobMaxBlocks, "ALLOC_TEMP_JOB");
    RegisterAllocator(tempJob);
    m_AllocatorMap[kMemTempJobAlloc] = {tempJob, kLabelIsTemporary};
    // Only the flag changes: this label keeps the default allocator but is treated as temporary by
    // Reallocate.
    m_AllocatorMap[kMemTempOverflow].flags = kLabelIsTemporary;

    auto* newDelete = new (StaticSlot(kNewDeleteOffset)) IphoneNewLabelAllocator();
    RegisterAllocator(newDelete);
    m_AllocatorMap[kMemNewDelete].allocator = newDelete;

    auto* gameObject = new (StaticSlot(kDefaultOffset + defaultSlot)) LudraDefaultAllocator("ALLOC_GAMEOBJECT");
    RegisterAllocator(gameObject);
    auto* gfx = new (StaticSlot(kDefaultOffset + 2 * defaultSlot)) LudraDefaultAllocator("ALLOC_GFX");
    RegisterAllocator(gfx);
    auto* profiler = new (StaticSlot(kDefaultOffset + 3 * defaultSlot)) LudraDefaultAllocator("ALLOC_PROFILER");
    RegisterAllocator(profiler);

    for (MemLabelId label : {kMemDynamicGeometry, kMemVertexData, kMemImmediateGeometry, kMemGeometry,
                             kMemBatchedGeometry, kMemTexture})
        m_AllocatorMap[label].allocator = gfx;
    m_AllocatorMap[kMemBaseObject].allocator = gameObject;
    for (MemLabelId label : {kMemProfiler, kMemMemoryProfiler, kMemMemoryProfilerString})
        m_AllocatorMap[label].allocator = profiler;

    // ThreadCleanup leaves this set, so a later ThreadInitialize on the main thread does not build
    // the allocators again.
    m_IsInitialized = true;
    // Has to come last. The release store pairs with the acquire load in IsActive, so a thread
    // that sees true also sees the finished map and allocators.
    __atomic_store_n(&m_IsActive, true, __ATOMIC_RELEASE);
}

// Has to run on the main thread, as only there does ThreadInitialize build the regular allocators;
// 0 selects the default block size.
void MemoryManager::StaticInitialize()
{
    GetMemoryManager().ThreadInitialize(0);
}

void MemoryManager::StaticDestroy()
{
    GetMemoryManager().ThreadCleanup();
}

// Gives the calling thread a stack allocator for temporary blocks. The default is 64 KiB, or 1 MiB
// for the main thread's first call, and a size other than 0 overrides both.
void MemoryManager::ThreadInitialize(size_t tempBlockSize)
{
    size_t blockSize = kOtherThreadTempBlockSize;
    if (AllocatorIsOnMainThread() && !m_IsInitialized)
    {
        InitializeMainThreadAllocators();
        blockSize = kMainThreadTempBlockSize;
    }
    if (tempBlockSize != 0)
        blockSize = tempBlockSize;
    // After the main thread's clean-up there is no front to install into; a
    // thread set up twice keeps the stack allocator it has (its live blocks
    // would otherwise be freed into the wrong one).
    if (m_InitialFallbackTempAllocator == nullptr || m_InitialFallbackTempAllocator->GetCurrentAllocator() != nullptr)
        return;
    // The StackAllocator object itself is an ordinary heap block under kMemManager. If it cannot
    // be had, the thread runs without one and its temporary requests go to the default allocator.
    void* memory = Allocate(sizeof(StackAllocator), 16, kMemManager, 0, "", __LINE__);
    if (memory == nullptr)
        return;
    auto* stack = new (memory) StackAllocator(blockSize, "ALLOC_TEMP_THREAD");
    m_InitialFallbackTempAllocator->ThreadInitialize(stack);
}

// On any thread this releases that thread's state in each allocator. On the main thread it goes on
// to shut the manager down, so no other thread may still be using the allocators by then.
void MemoryManager::ThreadCleanup()
{
    for (int i = 0; i < m_NumAllocators; ++i)
        m_Allocators[i]->ThreadCleanup();
    if (m_InitialFallbackTempAllocator != nullptr)
        m_InitialFallbackTempAllocator->ThreadCleanup();
    if (!AllocatorIsOnMainThread())
        return;

    // The main thread's stack allocator went with the others above, while its
    // label's allocator still existed to free it.
    m_InitialFallbackTempAllocator = nullptr;
    // Cleared before the destructors run, so that frees from here on search by address instead of
    // trusting a label map whose allocators are going away.
    __atomic_store_n(&m_IsActive, false, __ATOMIC_RELEASE);
    BaseAllocator* newDelete = m_AllocatorMap[kMemNewDelete].allocator;
    // Destroys in reverse order of registration, by explicit destructor call since the storage is
    // static. The new and delete allocator is skipped and kept for late deletes.
    for (int i = m_NumAllocators - 1; i >= 0; --i)
    {
        if (m_Allocators[i] == newDelete)
            m_RetiredNewDeleteAllocator = newDelete;
        else
            m_Allocators[i]->~BaseAllocator();
        m_Allocators[i] = nullptr;
    }
    m_NumAllocators = 0;
    // The map must not keep pointers to destroyed allocators. This also clears the temporary
    // flags.
    for (auto& entry : m_AllocatorMap)
        entry = {m_FallbackAllocator, 0};
}

void MemoryManager::FrameMaintenance(bool cleanup)
{
    if (m_InitialFallbackTempAllocator != nullptr)
        m_InitialFallbackTempAllocator->FrameMaintenance(cleanup);
    for (int i = 0; i < m_NumAllocators; ++i)
        m_Allocators[i]->FrameMaintenance(cleanup);
    // The pointer is loaded once into a local, so a collector reset to null by another thread
    // between the test and the call does no harm.
    if (FrameCollector collector = __atomic_load_n(&m_FrameCollector, __ATOMIC_ACQUIRE))
        collector();
}

void MemoryManager::CollectFully()
{
    if (FullCollector collector = __atomic_load_n(&m_FullCollector, __ATOMIC_ACQUIRE))
        collector();
}

// The light form of FrameMaintenance: only the temporary allocator, with no clean-up and no
// collector.
void MemoryManager::ThreadTempAllocFrameMaintenance()
{
    if (m_InitialFallbackTempAllocator != nullptr)
        m_InitialFallbackTempAllocator->FrameMaintenance(false);
}

// Does nothing on a thread that has no stack allocator.
void MemoryManager::SetTempAllocatorSize(size_t size)
{
    if (m_InitialFallbackTempAllocator == nullptr)
        return;
    if (StackAllocator* stack = m_InitialFallbackTempAllocator->GetCurrentAllocator())
        stack->SetBlockSize(size);
}

size_t MemoryManager::GetTempAllocatorSize() const
{
    const StackAllocator* stack =
        m_InitialFallbackTempAllocator != nullptr ? m_InitialFallbackTempAllocator->GetCurrentAllocator() : nullptr;
    return stack != nullptr ? stack->GetBlockSize() : 0;
}

// This and the three functions below go straight to the system heap's function table. They bypass
// labels, counting and the out-of-memory report.
void* MemoryManager::LowLevelAllocate(size_t size)
{
    return GetSystemHeapFunctions().malloc(size);
}

void* MemoryManager::LowLevelCAllocate(size_t count, size_t size)
{
    return GetSystemHeapFunctions().calloc(count, size);
}

void* MemoryManager::LowLevelReallocate(void* p, size_t size, size_t)
{
    return GetSystemHeapFunctions().realloc(p, size);
}

// The size is not used, which lets Deallocate pass 0 for a block whose size it does not know.
void MemoryManager::LowLevelFree(void* p, size_t)
{
    if (p != nullptr)
        GetSystemHeapFunctions().free(p);
}

// Adds up the registered allocators and the fallback. Custom allocators and the temporary
// allocator are not asked.
size_t GetHeapBytesInUse()
{
    MemoryManager& manager = GetMemoryManager();
    const BaseAllocator* fallback = manager.GetFallbackAllocator();
    size_t total = 0;
    bool fallbackCounted = false;
    for (int i = 0; i < manager.GetAllocatorCount(); ++i)
    {
        const BaseAllocator* allocator = manager.GetAllocatorAt(i);
        total += allocator->GetAllocatedMemorySize();
        fallbackCounted |= allocator == fallback;
    }
    // Added only if the loop did not meet it, so a registered fallback is not counted twice.
    if (fallback != nullptr && !fallbackCounted)
        total += fallback->GetAllocatedMemorySize();
    return total;
}

// Appends one line for each registered allocator; the fallback, temporary and custom ones do not
// appear.
void PrintShortMemoryStats(TempString& out)
{
    MemoryManager& manager = GetMemoryManager();
    out += "Memory overview\n\n";
    char line[512];
    for (int i = 0; i < manager.GetAllocatorCount(); ++i)
    {
        const BaseAllocator* allocator = manager.GetAllocatorAt(i);
        // snprintf cuts a line at 511 characters, so a long allocator name shortens the report
        // instead of overrunning the buffer.
        std::snprintf(line, sizeof(line), "[ %s ] used: %zuB | peak: %zuB | reserved: %zuB \n", allocator->GetName(),
                      allocator->GetAllocatedMemorySize(), allocator->GetPeakAllocatedMemorySize(),
                      allocator->GetReservedMemorySize());
        out += line;
    }
}

// Building the text may itself allocate and fail, which would lead back here. The per-thread flag
// makes that inner call return at once, while other threads can still report their own failures.
void OutOfMemoryError(size_t size, size_t align, MemLabelId label, int line, const char* file)
{
    if (tReportingOutOfMemory)
        return;
    tReportingOutOfMemory = true;
    {
        // The inner block makes sure the string is destroyed before the flag is cleared, so its
        // clean-up is still covered by the guard.
        TempString text = "Could not allocate memory: System out of memory!\n";
        char buffer[1024];
        std::snprintf(buffer, sizeof(buffer), "Trying to allocate: %zuB with %d alignment. MemoryLabel: %s\n", size,
                      static_cast<int>(align), MemLabelName(label));
        text += buffer;
        std::snprintf(buffer, sizeof(buffer), "Allocation happend at: Line:%d in %s\n", line,
                      file != nullptr ? file : "");
        text += buffer;
        PrintShortMemoryStats(text);
        printf_console("%s", text.c_str());
        DebugStringToFile(text.c_str(), 0, "", 963, LogMode::ModuleFailure);
    }
    tReportingOutOfMemory = false;
}

void* malloc_internal(size_t size, size_t alignment, MemLabelId label, int options, const char* file, int line)
{
    return Manager().Allocate(size, alignment, label, options, file, line);
}

void* realloc_internal(void* ptr, size_t size, size_t alignment, MemLabelId label, int options, const char* file,
                       int line)
{
    return Manager().Reallocate(ptr, size, alignment, label, options, file, line);
}

void free_alloc_internal(void* ptr, MemLabelId label)
{
    Manager().Deallocate(ptr, label);
}

void* operator new(size_t size, MemLabelId label, bool, int align, const char* file, int line)
{
    return Manager().Allocate(size, static_cast<size_t>(align), label, 0, file, line);
}

// Matches the labelled operator new above: the compiler calls it only when a constructor throws
// during such a new. A plain delete expression goes to the global operators below.
void operator delete(void* p, MemLabelId label, bool, int, const char*, int)
{
    Manager().Deallocate(p, label);
}

// The program's global new and delete. A throwing form that gets no memory
// throws (it may not return null); the no-throw forms return null.
namespace
{
// Shared by the throwing and no-throw forms. With options 0, a failure in the active manager is
// reported before the caller sees null or an exception.
void* GlobalNew(size_t size, size_t align, const char* file)
{
    return Manager().Allocate(size == 0 ? 4 : size, align, kMemNewDelete, 0, file, 0);
}

void* GlobalNewOrThrow(size_t size, size_t align, const char* file)
{
    void* p = GlobalNew(size, align, file);
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

// Blocks not made by the new and delete allocator are still found through the search in
// Deallocate, for example those made before the manager became active. Null is ignored.
void GlobalDelete(void* p)
{
    Manager().Deallocate(p, kMemNewDelete);
}
}

// The plain forms ask for 16 bytes, the smallest alignment Allocate gives out anyway.
void* operator new(size_t size)
{
    return GlobalNewOrThrow(size, 16, "Overloaded New");
}
void* operator new[](size_t size)
{
    return GlobalNewOrThrow(size, 16, "Overloaded New[]");
}
void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    return GlobalNew(size, 16, "Overloaded New");
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
    return GlobalNew(size, 16, "Overloaded New[]");
}
// Chosen by the compiler for over-aligned types; the alignment goes through RoundAlignment in
// Allocate, so 64 stays 64.
void* operator new(size_t size, std::align_val_t align)
{
    return GlobalNewOrThrow(size, static_cast<size_t>(align), "Overloaded New");
}
void* operator new[](size_t size, std::align_val_t align)
{
    return GlobalNewOrThrow(size, static_cast<size_t>(align), "Overloaded New[]");
}
void* operator new(size_t size, std::align_val_t align, const std::nothrow_t&) noexcept
{
    return GlobalNew(size, static_cast<size_t>(align), "Overloaded New");
}
void* operator new[](size_t size, std::align_val_t align, const std::nothrow_t&) noexcept
{
    return GlobalNew(size, static_cast<size_t>(align), "Overloaded New[]");
}
// The delete forms from here on all end in GlobalDelete. The size and alignment some of them
// receive are dropped, because the owner is found from the address alone.
void operator delete(void* p) noexcept
{
    GlobalDelete(p);
}
void operator delete[](void* p) noexcept
{
    GlobalDelete(p);
}
void operator delete(void* p, size_t) noexcept
{
    GlobalDelete(p);
}
void operator delete[](void* p, size_t) noexcept
{
    GlobalDelete(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    GlobalDelete(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    GlobalDelete(p);
}
void operator delete(void* p, std::align_val_t) noexcept
{
    GlobalDelete(p);
}
void operator delete[](void* p, std::align_val_t) noexcept
{
    GlobalDelete(p);
}
void operator delete(void* p, size_t, std::align_val_t) noexcept
{
    GlobalDelete(p);
}
void operator delete[](void* p, size_t, std::align_val_t) noexcept
{
    GlobalDelete(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    GlobalDelete(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    GlobalDelete(p);
}
