#pragma once

#include <cstddef>
#include <cstdint>

// Rounds value up to a multiple of alignment, which must be a power of two.
template <typename T>
constexpr T AlignUp(T value, size_t alignment)
{
    return (value + static_cast<T>(alignment - 1)) & ~static_cast<T>(alignment - 1);
}
