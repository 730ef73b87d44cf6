// The engine string: the standard string under the labelled allocator (kMemString).
#pragma once

#include <string>

#include "Runtime/Allocator/STLAllocator.h"

using LudraStr = std::basic_string<char, std::char_traits<char>, stl_allocator<char, kMemString, 16>>;
