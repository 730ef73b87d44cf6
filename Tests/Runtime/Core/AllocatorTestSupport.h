// Shared by the allocator tests: the memory manager starts once per test
// executable, whichever test needs it first.
#pragma once

#include "Runtime/Allocator/MemoryManager.h"

inline void InitManagerOnce()
{
    if (!GetMemoryManager().IsActive())
        MemoryManager::StaticInitialize();
}
