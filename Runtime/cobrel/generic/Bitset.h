// A fixed set of up to 64 flags in two 32-bit words; bit i is bit i % 32 of
// word i / 32. The humanoid mask stores 59 of them.
#pragma once

#include <cstdint>

namespace cobrel
{
template <int N>
struct bitset
{
    static_assert(N > 32 && N <= 64);
    uint32_t word0 = 0;
    uint32_t word1 = 0;

    bool test(int i) const { return ((i < 32 ? word0 : word1) >> (i & 31) & 1u) != 0; }
    void set(int i, bool value = true)
    {
        uint32_t& word = i < 32 ? word0 : word1;
        const uint32_t bit = 1u << (i & 31);
        word = value ? word | bit : word & ~bit;
    }

    static const char* GetTypeString() { return "HumanPoseMask"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(word0, "word0");
        transfer.Transfer(word1, "word1");
    }
};
}  // namespace cobrel
