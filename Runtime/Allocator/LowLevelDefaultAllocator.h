// The system heap as the allocators reach it. Every allocator takes its raw
// memory through these functions, so a test can put a failing heap in place.
#pragma once

#include <cstddef>

struct SystemHeapFunctions
{
    void* (*malloc)(size_t size);
    void* (*calloc)(size_t count, size_t size);
    void* (*realloc)(void* p, size_t size);
    void (*free)(void* p);
    int (*posixMemalign)(void** out, size_t alignment, size_t size);
};

// The functions in use; never null.
const SystemHeapFunctions& GetSystemHeapFunctions();
// Installs another heap (null restores the system's) and returns the previous
// one. Blocks must be freed by the heap that made them, so swap only while no
// allocator holds memory from the heap being replaced that it will free later.
const SystemHeapFunctions* SetSystemHeapFunctions(const SystemHeapFunctions* functions);

// Size of a block of the heap in use, as the heap reports it; only valid for a
// pointer that heap returned.
size_t SystemHeapBlockSize(void* p);

// Whether the caller is the process's first thread. Asked of the kernel rather
// than of the thread layer, because allocation starts before any static
// initialiser of the thread layer has run.
bool AllocatorIsOnMainThread();

struct LowLevelAllocator
{
    static void* Malloc(size_t size);
    static void* Realloc(void* p, size_t size, size_t oldSize);
    static void Free(void* p, size_t size);
};
