// Byte arrays and views of part of them: the currency of the game core
// framework's byte lists and of the tag-based format above it.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Object.h"

namespace vask::core
{
using ByteArray = Kelto::Array<uint8_t>;

// A view of part of a byte array; an empty segment has no array.
struct ArraySegment
{
    ByteArray* array = nullptr;
    int32_t offset = 0;
    int32_t count = 0;
};
}  // namespace vask::core
