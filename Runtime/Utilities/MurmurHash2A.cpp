/*
 * Hashes byte ranges to 32 or 64 bits by folding in whole words, then the leftover bytes, and
 * scrambling the result. Words are copied in the machine's own byte order, so the input needs no
 * alignment but the hash depends on endianness. The length enters both hashes, which sets apart
 * inputs that differ only in trailing zero bytes.
 */
#include "Runtime/Utilities/MurmurHash2A.h"

#include <cstring>

namespace
{
constexpr uint32_t kM = 0x5bd1e995u;
constexpr int kR = 24;

inline void Mix(uint32_t& h, uint32_t k)
{
    k *= kM;
    k ^= k >> kR;
    k *= kM;
    h *= kM;
    h ^= k;
}
}  // namespace

uint32_t MurmurHash2A(const void* data, size_t length, uint32_t seed)
{
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    // Kept before the loop counts length down; only its low 32 bits enter the hash.
    const uint32_t total = static_cast<uint32_t>(length);
    uint32_t h = seed;
    while (length >= 4)
    {
        uint32_t k;
        std::memcpy(&k, bytes, 4);
        Mix(h, k);
        bytes += 4;
        length -= 4;
    }
    // Packs the 0 to 3 leftover bytes lowest first: 01 02 03 becomes 0x030201.
    uint32_t t = 0;
    switch (length)
    {
        case 3: t ^= uint32_t(bytes[2]) << 16; [[fallthrough]];
        case 2: t ^= uint32_t(bytes[1]) << 8; [[fallthrough]];
        case 1: t ^= uint32_t(bytes[0]); break;
        default: break;
    }
    // Runs even when no bytes are left and t is 0, whereas the 64-bit hash skips its tail step
    // then.
    Mix(h, t);
    Mix(h, total);
    h ^= h >> 13;
    h *= kM;
    h ^= h >> 15;
    return h;
}

uint64_t MurmurHash64A(const void* data, size_t length, uint64_t seed)
{
    constexpr uint64_t m = 0xc6a4a7935bd1e995ull;
    constexpr int r = 47;
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    uint64_t h = seed ^ (uint64_t(length) * m);
    for (; length >= 8; length -= 8, bytes += 8)
    {
        uint64_t k;
        std::memcpy(&k, bytes, 8);
        k *= m;
        k ^= k >> r;
        k *= m;
        h ^= k;
        h *= m;
    }
    switch (length)
    {
        case 7: h ^= uint64_t(bytes[6]) << 48; [[fallthrough]];
        case 6: h ^= uint64_t(bytes[5]) << 40; [[fallthrough]];
        case 5: h ^= uint64_t(bytes[4]) << 32; [[fallthrough]];
        case 4: h ^= uint64_t(bytes[3]) << 24; [[fallthrough]];
        case 3: h ^= uint64_t(bytes[2]) << 16; [[fallthrough]];
        case 2: h ^= uint64_t(bytes[1]) << 8; [[fallthrough]];
        case 1:
            h ^= uint64_t(bytes[0]);
            h *= m;
            break;
        default: break;
    }
    h ^= h >> r;
    h *= m;
    h ^= h >> r;
    return h;
}
