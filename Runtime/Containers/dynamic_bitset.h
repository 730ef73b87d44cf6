// A bit array in 32-bit words under a memory label.
#pragma once

#include <cstdint>

#include "Runtime/Allocator/AllocatorLabels.h"

class dynamic_bitset_base
{
public:
    dynamic_bitset_base(uint32_t bits, MemLabelId label);
    ~dynamic_bitset_base();
    // Copying is deleted because the destructor frees m_Words, and two copies would free the same
    // block.
    dynamic_bitset_base(const dynamic_bitset_base&) = delete;
    dynamic_bitset_base& operator=(const dynamic_bitset_base&) = delete;

    uint32_t size() const { return m_NumBits; }
    uint32_t num_blocks() const { return m_NumWords; }
    // Null when the array was made with zero bits.
    const uint32_t* blocks() const { return m_Words; }

protected:
    MemLabelId m_Label;
    uint32_t* m_Words = nullptr;
    uint32_t m_NumBits;
    uint32_t m_NumWords;
};

class dynamic_bitset : public dynamic_bitset_base
{
public:
    explicit dynamic_bitset(uint32_t bits, MemLabelId label = kMemDynamicArray) : dynamic_bitset_base(bits, label) {}

    // The bit must be below size(), as nothing checks it. Bit 37 is found in word 37 >> 5 = 1 at
    // position 37 & 31 = 5.
    bool test(uint32_t bit) const { return (m_Words[bit >> 5] >> (bit & 31)) & 1u; }
    void set(uint32_t bit, bool value = true)
    {
        const uint32_t mask = 1u << (bit & 31);
        if (value)
            m_Words[bit >> 5] |= mask;
        else
            m_Words[bit >> 5] &= ~mask;
    }
    void reset(uint32_t bit) { set(bit, false); }
};
