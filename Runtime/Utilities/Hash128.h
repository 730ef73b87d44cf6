// A 128-bit hash value held as 16 bytes.
#pragma once

#include <cstdint>
#include <cstring>

#include "Runtime/Containers/LudraStr.h"

struct Hash128
{
    uint8_t bytes[16];

    Hash128() { Reset(); }

    void Reset() { std::memset(bytes, 0, sizeof(bytes)); }
    bool IsValid() const
    {
        for (uint8_t b : bytes)
        {
            if (b != 0)
                return true;
        }
        return false;
    }

    bool operator==(const Hash128& other) const { return std::memcmp(bytes, other.bytes, sizeof(bytes)) == 0; }
    bool operator!=(const Hash128& other) const { return !(*this == other); }
    // Byte order, the order of the text form.
    bool operator<(const Hash128& other) const { return std::memcmp(bytes, other.bytes, sizeof(bytes)) < 0; }
};

// 32 lower-case hexadecimal characters, two per byte in memory order.
LudraStr Hash128ToString(const Hash128& hash);
