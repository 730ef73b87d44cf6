// Texts about the memory manager's state, built under the temporary label.
#pragma once

#include <string>

#include "Runtime/Allocator/STLAllocator.h"

using TempString = std::basic_string<char, std::char_traits<char>, stl_allocator<char, kMemTempAlloc, 16>>;

// Appends one line per registered allocator: used, peak and reserved bytes.
void PrintShortMemoryStats(TempString& out);
