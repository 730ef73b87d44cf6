#include "vask/zuv/basal/JRandom.h"

#include <chrono>

namespace vask::zuv::basal
{
void JRandom::Ctor()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    SetSeed(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void JRandom::SetSeed(int64_t value)
{
    seed = (value ^ Multiplier) & Mask;
}

int64_t JRandom::Next(int32_t bits)
{
    if (bits < 1 || bits > 48)
        Kelto::Raise<System::ArgumentOutOfRangeException>("bits must lie from 1 to 48");
    // The product wraps modulo 2^64 before the mask; only its low 48 bits count.
    const uint64_t product = static_cast<uint64_t>(seed) * static_cast<uint64_t>(Multiplier);
    seed = static_cast<int64_t>((product + static_cast<uint64_t>(Addend)) & static_cast<uint64_t>(Mask));
    return seed >> (48 - bits);
}

int32_t JRandom::NextInt(int32_t n)
{
    if (n <= 0)
        Kelto::Raise<System::ArgumentException>("n must be positive");
    if ((n & -n) == n)  // a power of two: the draw's top bits, not its low ones
        return static_cast<int32_t>((static_cast<int64_t>(n) * Next(31)) >> 31);
    int32_t bits;
    int32_t val;
    do
    {
        bits = static_cast<int32_t>(Next(31));
        val = bits % n;
        // Draws from the incomplete last block of n values below 2^31 wrap
        // negative here and are drawn again.
    } while (static_cast<int32_t>(static_cast<uint32_t>(bits) - static_cast<uint32_t>(val) +
                                  static_cast<uint32_t>(n - 1)) < 0);
    return val;
}

int32_t JRandom::NextInt(int32_t min, int32_t max)
{
    const int32_t span = static_cast<int32_t>(static_cast<uint32_t>(max) - static_cast<uint32_t>(min));
    return static_cast<int32_t>(static_cast<uint32_t>(min) + static_cast<uint32_t>(NextInt(span)));
}
}  // namespace vask::zuv::basal

KELTO_DEFINE(vask::zuv::basal::JRandom)
