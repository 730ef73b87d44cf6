// The engine's allocation entry points and the process-wide memory manager.
// Every engine allocation names a memory label (Runtime/Allocator/AllocatorLabels.h)
// that chooses the allocator serving it. The global operator new and delete of
// the program are routed through the same manager.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "Runtime/Allocator/AllocatorLabels.h"
#include "Runtime/Threads/Mutex.h"

// Bit 0 of the options: return null on failure instead of reporting it.
inline constexpr int kAllocateOptionReturnNullIfOutOfMemory = 1;

void* malloc_internal(size_t size, size_t alignment, MemLabelId label, int options, const char* file, int line);
void* realloc_internal(void* ptr, size_t size, size_t alignment, MemLabelId label, int options, const char* file,
                       int line);
void free_alloc_internal(void* ptr, MemLabelId label);

// Labelled object allocation; the flag is accepted and ignored.
void* operator new(size_t size, MemLabelId label, bool zeroFill, int align, const char* file, int line);
void operator delete(void* p, MemLabelId label, bool zeroFill, int align, const char* file, int line);

class BaseAllocator;
class TLSAllocator;
class DynamicHeapAllocator;

class MemoryManager
{
public:
    static constexpr int kMaxAllocators = 16;
    static constexpr int kMaxCustomAllocators = 512;
    static constexpr uint32_t kLabelIsTemporary = 2;

    MemoryManager();
    MemoryManager(const MemoryManager&) = delete;
    MemoryManager& operator=(const MemoryManager&) = delete;

    void* Allocate(size_t size, size_t align, MemLabelId label, int options = 0, const char* file = "", int line = 0);
    void* Reallocate(void* p, size_t size, size_t align, MemLabelId label, int options = 0, const char* file = "",
                     int line = 0);
    void Deallocate(void* p, MemLabelId label);
    void Deallocate(void* p);

    // The allocator of a label (a custom slot above the built-in range), or null.
    BaseAllocator* GetAllocator(MemLabelId label);
    BaseAllocator* GetAllocatorContainingPtr(const void* p);

    static void StaticInitialize();
    static void StaticDestroy();

    // Set up and tear down the calling thread's allocator state; every engine
    // thread calls them first and last. A size of 0 picks the default block size.
    void ThreadInitialize(size_t tempBlockSize = 0);
    void ThreadCleanup();

    void FrameMaintenance(bool cleanup);
    // Work a collected heap above the allocators does at the end of every
    // frame (the script runtime's share of its collection), run by
    // FrameMaintenance on the main thread; null for none.
    using FrameCollector = void (*)();
    void SetFrameCollector(FrameCollector collector) { __atomic_store_n(&m_FrameCollector, collector, __ATOMIC_RELEASE); }
    // A whole collection of that heap where a pause is expected anyway (level
    // loads, unloading unused assets with the script heap), on the main
    // thread; null for none. CollectFully runs it.
    using FullCollector = void (*)();
    void SetFullCollector(FullCollector collector) { __atomic_store_n(&m_FullCollector, collector, __ATOMIC_RELEASE); }
    void CollectFully();
    // Work that makes many objects at once where a pause is expected anyway
    // (a level's or a bundle's load) tells that heap so, on any thread, in
    // nested pairs: inside, allocation does none of the heap's collection
    // work (BulkLoadScope below). Null for none.
    using BulkLoadHook = void (*)(bool begins);
    void SetBulkLoadHook(BulkLoadHook hook) { __atomic_store_n(&m_BulkLoadHook, hook, __ATOMIC_RELEASE); }
    void BeginBulkLoad() { RunBulkLoadHook(true); }
    void EndBulkLoad() { RunBulkLoadHook(false); }
    void ThreadTempAllocFrameMaintenance();
    void SetTempAllocatorSize(size_t size);
    // The calling thread's scratch block in bytes; 0 when it has none.
    size_t GetTempAllocatorSize() const;
    void DisallowAllocationsOnThisThread() {}
    void ReallowAllocationsOnThisThread() {}

    static void* LowLevelAllocate(size_t size);
    static void* LowLevelCAllocate(size_t count, size_t size);
    static void* LowLevelReallocate(void* p, size_t size, size_t oldSize);
    static void LowLevelFree(void* p, size_t size);

    int GetAllocatorCount() const { return m_NumAllocators; }
    BaseAllocator* GetAllocatorAt(int index) const { return m_Allocators[index]; }
    BaseAllocator* GetFallbackAllocator() const;
    bool IsInitialized() const { return m_IsInitialized; }
    bool IsActive() const { return __atomic_load_n(&m_IsActive, __ATOMIC_ACQUIRE); }
    bool IsTemporaryLabel(MemLabelId label) const;

    // A multiple of 16; an alignment that is not a power of two cannot be
    // honoured by address masks, so it is raised to the next one.
    static size_t RoundAlignment(size_t align)
    {
        const size_t rounded = ((align == 0 ? 0 : align - 1) | 15) + 1;
        return (rounded & (rounded - 1)) == 0 ? rounded : std::bit_ceil(rounded);
    }

private:
    void InitializeMainThreadAllocators();
    void RunBulkLoadHook(bool begins)
    {
        if (BulkLoadHook hook = __atomic_load_n(&m_BulkLoadHook, __ATOMIC_ACQUIRE))
            hook(begins);
    }
    void RegisterAllocator(BaseAllocator* allocator);

    struct LabelEntry
    {
        BaseAllocator* allocator;
        uint32_t flags;
    };

    int m_NumAllocators = 0;
    bool m_IsInitialized = false;
    // Published after the label map is written, so readers see a complete map.
    // The compiler's atomic built-ins, not std::atomic: <atomic> would add
    // some twenty thousand lines to nearly every file of the engine.
    bool m_IsActive = false;
    FrameCollector m_FrameCollector = nullptr;
    FullCollector m_FullCollector = nullptr;
    BulkLoadHook m_BulkLoadHook = nullptr;
    TLSAllocator* m_InitialFallbackTempAllocator = nullptr;
    DynamicHeapAllocator* m_FallbackAllocator = nullptr;
    // The new and delete allocator outlives the main thread's clean-up: the
    // statics destroyed after it still delete what they made with new, and
    // its blocks are the system heap's, which it can still tell and free.
    BaseAllocator* m_RetiredNewDeleteAllocator = nullptr;
    BaseAllocator* m_Allocators[kMaxAllocators] = {};
    Mutex m_Mutex;
    uintptr_t m_CustomAllocators[kMaxCustomAllocators];
    uintptr_t m_NextFreeCustomAllocatorIndex = 0;
    LabelEntry m_AllocatorMap[kMemLabelCount];
};

// The manager; the first call numbers the labels and builds it in static storage.
MemoryManager& GetMemoryManager();

// A bulk load for the length of a block (MemoryManager::BeginBulkLoad).
class BulkLoadScope
{
public:
    BulkLoadScope() { GetMemoryManager().BeginBulkLoad(); }
    ~BulkLoadScope() { GetMemoryManager().EndBulkLoad(); }
    BulkLoadScope(const BulkLoadScope&) = delete;
    BulkLoadScope& operator=(const BulkLoadScope&) = delete;
};

// The out-of-memory report: printed to the console and logged, then the
// allocation returns null.
void OutOfMemoryError(size_t size, size_t align, MemLabelId label, int line, const char* file);
