/*
 * Allocates the zeroed words of a bit array and frees them under the same label; zero bits need no
 * storage.
 */
#include "Runtime/Containers/dynamic_bitset.h"

#include <cstring>

#include "Runtime/Allocator/MemoryManager.h"

// The sum is taken in 64 bits so that a count near the 32-bit limit cannot wrap. 33 bits give 64
// >> 5 = 2 words.
dynamic_bitset_base::dynamic_bitset_base(uint32_t bits, MemLabelId label)
    : m_Label(label), m_NumBits(bits), m_NumWords(static_cast<uint32_t>((static_cast<uint64_t>(bits) + 31) >> 5))
{
    if (m_NumWords == 0)
        return;
    m_Words = static_cast<uint32_t*>(malloc_internal(m_NumWords * sizeof(uint32_t), 4, m_Label, 0, "", 0));
    std::memset(m_Words, 0, m_NumWords * sizeof(uint32_t));
}

dynamic_bitset_base::~dynamic_bitset_base()
{
    if (m_Words != nullptr)
        free_alloc_internal(m_Words, m_Label);
}
