#include "Runtime/Utilities/CRC.h"

#include <cstdlib>

namespace
{
constexpr uint32_t kPolynomial = 0x04C11DB7u;

uint32_t Reflect(uint32_t value, int bits)
{
    uint32_t result = 0;
    for (int i = 0; i < bits; ++i)
    {
        if (value & (1u << i))
            result |= 1u << (bits - 1 - i);
    }
    return result;
}

const uint32_t* BuildTable()
{
    // System heap: the table outlives every engine allocator and is never freed.
    uint32_t* table = static_cast<uint32_t*>(std::malloc(256 * sizeof(uint32_t)));
    if (table == nullptr)
        std::abort();
    for (uint32_t i = 0; i < 256; ++i)
    {
        uint32_t crc = Reflect(i, 8) << 24;
        for (int step = 0; step < 8; ++step)
            crc = (crc & 0x80000000u) ? (crc << 1) ^ kPolynomial : (crc << 1);
        table[i] = Reflect(crc, 32);
    }
    return table;
}

const uint32_t* GetTable()
{
    static const uint32_t* const table = BuildTable();
    return table;
}
}

void CRCInit()
{
    GetTable();
}

uint32_t CRCFeed(uint32_t crc, const void* bytes, size_t length)
{
    const uint32_t* table = GetTable();
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    for (size_t i = 0; i < length; ++i)
        crc = table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}
