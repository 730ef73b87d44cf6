/*
 * Sends raw allocation through one atomic pointer to a table of heap functions, so exchanging the
 * pointer redirects later calls.
 */
#include "Runtime/Allocator/LowLevelDefaultAllocator.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <malloc.h>

namespace
{
int SystemPosixMemalign(void** out, size_t alignment, size_t size)
{
    return posix_memalign(out, alignment, size);
}

const SystemHeapFunctions kSystemHeap = {&std::malloc, &std::calloc, &std::realloc, &std::free,
                                         &SystemPosixMemalign};

// Constant-initialised, so allocations made by other static initialisers already find a heap here.
std::atomic<const SystemHeapFunctions*> gHeap{&kSystemHeap};
}

const SystemHeapFunctions& GetSystemHeapFunctions()
{
    return *gHeap.load(std::memory_order_acquire);
}

const SystemHeapFunctions* SetSystemHeapFunctions(const SystemHeapFunctions* functions)
{
    // Release publishes the new table's contents to threads that load the pointer with acquire.
    return gHeap.exchange(functions != nullptr ? functions : &kSystemHeap, std::memory_order_acq_rel);
}

size_t SystemHeapBlockSize(void* p)
{
    // The result may exceed the size asked for, as the heap rounds blocks up.
    return p != nullptr ? malloc_usable_size(p) : 0;
}

void* LowLevelAllocator::Malloc(size_t size)
{
    return GetSystemHeapFunctions().malloc(size);
}

void* LowLevelAllocator::Realloc(void* p, size_t size, size_t)
{
    return GetSystemHeapFunctions().realloc(p, size);
}

void LowLevelAllocator::Free(void* p, size_t)
{
    if (p != nullptr)
        GetSystemHeapFunctions().free(p);
}

bool AllocatorIsOnMainThread()
{
    // On Linux the first thread's id equals the process id.
    return static_cast<pid_t>(syscall(SYS_gettid)) == getpid();
}
