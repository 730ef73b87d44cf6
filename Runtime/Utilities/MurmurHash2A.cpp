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
    uint32_t t = 0;
    switch (length)
    {
        case 3: t ^= uint32_t(bytes[2]) << 16; [[fallthrough]];
        case 2: t ^= uint32_t(bytes[1]) << 8; [[fallthrough]];
        case 1: t ^= uint32_t(bytes[0]); break;
        default: break;
    }
    Mix(h, t);
    Mix(h, total);
    h ^= h >> 13;
    h *= kM;
    h ^= h >> 15;
    return h;
}
