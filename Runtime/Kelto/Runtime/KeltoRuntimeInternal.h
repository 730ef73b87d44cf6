// What the runtime's own files share: native allocation of its records,
// the class registry and the handle table's layout. Not for other libraries.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <new>
#include <unordered_set>
#include <utility>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Kelto/Runtime/KeltoContainers.h"
#include "Runtime/Kelto/Runtime/KeltoMetadata.h"
#include "Runtime/Threads/Mutex.h"

namespace Kelto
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
    std::map<MetaString, ScriptImage*, std::less<>,
             stl_allocator<std::pair<const MetaString, ScriptImage*>, kMemKelto, 8>>
        images;
    std::map<MetaString, ScriptClass*, std::less<>,
             stl_allocator<std::pair<const MetaString, ScriptClass*>, kMemKelto, 8>>
        classesByName;
    std::unordered_set<const ScriptClass*, std::hash<const ScriptClass*>, std::equal_to<>,
                       stl_allocator<const ScriptClass*, kMemKelto, 8>>
        allClasses;
    MetaVector<ScriptClass*> classesInOrder;
    ScriptImage* corlib = nullptr;

    Mutex internalCallMutex;
    std::map<MetaString, const void*, std::less<>,
             stl_allocator<std::pair<const MetaString, const void*>, kMemKelto, 8>>
        internalCalls;

    // Strong handles: chunks the collector scans (uncollectable memory) that
    // never move, so readers take no lock; only creating and freeing do.
    Mutex handleMutex;
    std::atomic<HandleSlot*> handleChunks[kHandleChunkCount] = {};
    // Freed slots are reused oldest first, which spreads generations over the table.
    std::deque<uint32_t, stl_allocator<uint32_t, kMemKelto, 8>> freeHandles;
    uint32_t usedHandles = 0;

    bool initialized = false;
};

inline Registry& GetRegistry()
{
    static Registry* registry = NewNative<Registry>();
    return *registry;
}

// The slot of a handle's index (its bits under kHandleIndexMask, less one);
// null while its chunk is not made.
inline HandleSlot* FindHandleSlot(Registry& r, uint32_t index)
{
    HandleSlot* chunk = r.handleChunks[index >> kHandleChunkBits].load(std::memory_order_acquire);
    return chunk ? chunk + (index & (kHandleChunkSize - 1)) : nullptr;
}

// ---- Heap check (KeltoHeapCheck.cpp) ----
extern std::atomic<HeapCheck> g_HeapCheck;
void InstallCollectionEvents();
void InstallHeapCheck();
bool HeapCheckAskedByEnvironment();
// Checks a new object whose class says its construction stores no pointer.
void CheckConstructedEmpty(const ScriptClass* klass, const void* object, size_t bytes);
#if defined(__SANITIZE_ADDRESS__)
void ShowLiveObjectsToTheLeakCheck();
#endif

// ---- Traced native memory (KeltoTracedMemory.cpp) ----
void InstallTracedRoots();
}  // namespace Kelto
