// Texts about the memory manager's state, built under the temporary label.
#pragma once

#include <cstdint>
#include <string>

#include "Runtime/Allocator/STLAllocator.h"

using TempString = std::basic_string<char, std::char_traits<char>, stl_allocator<char, kMemTempAlloc, 16>>;

// How many heap blocks the calling thread has allocated or resized since it
// started (stack blocks of the temporary labels not counted).
uint64_t GetThreadHeapAllocationCount();

// Bytes the allocators (the start-up heap among them) have handed out and
// not had back.
size_t GetHeapBytesInUse();

// Appends one line per registered allocator: used, peak and reserved bytes.
void PrintShortMemoryStats(TempString& out);
