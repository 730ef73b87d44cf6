#include "Runtime/Utilities/CRC.h"

#include <bit>
#include <cstdlib>
#include <cstring>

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

// Eight tables: table[0] is the byte-at-a-time table, table[k][i] the CRC
// of byte i followed by k zero bytes, so that eight bytes fold in at once
// (callers hash small keys on per-object paths; a byte at a time was a
// dependent load per byte).
constexpr int kSlices = 8;

const uint32_t* BuildTables()
{
    // System heap: the tables outlive every engine allocator and are never freed.
    uint32_t* table = static_cast<uint32_t*>(std::malloc(kSlices * 256 * sizeof(uint32_t)));
    if (table == nullptr)
        std::abort();
    for (uint32_t i = 0; i < 256; ++i)
    {
        uint32_t crc = Reflect(i, 8) << 24;
        for (int step = 0; step < 8; ++step)
            crc = (crc & 0x80000000u) ? (crc << 1) ^ kPolynomial : (crc << 1);
        table[i] = Reflect(crc, 32);
    }
    for (int k = 1; k < kSlices; ++k)
        for (uint32_t i = 0; i < 256; ++i)
        {
            const uint32_t previous = table[(k - 1) * 256 + i];
            table[k * 256 + i] = table[previous & 0xFF] ^ (previous >> 8);
        }
    return table;
}

const uint32_t* GetTables()
{
    static const uint32_t* const table = BuildTables();
    return table;
}
}

void CRCInit()
{
    GetTables();
}

uint32_t CRCFeed(uint32_t crc, const void* bytes, size_t length)
{
    const uint32_t* t = GetTables();
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    if constexpr (std::endian::native == std::endian::little)
    {
        for (; length >= 8; length -= 8, p += 8)
        {
            uint32_t low, high;
            std::memcpy(&low, p, 4);
            std::memcpy(&high, p + 4, 4);
            low ^= crc;
            crc = t[7 * 256 + (low & 0xFF)] ^ t[6 * 256 + ((low >> 8) & 0xFF)] ^
                  t[5 * 256 + ((low >> 16) & 0xFF)] ^ t[4 * 256 + (low >> 24)] ^ t[3 * 256 + (high & 0xFF)] ^
                  t[2 * 256 + ((high >> 8) & 0xFF)] ^ t[1 * 256 + ((high >> 16) & 0xFF)] ^ t[high >> 24];
        }
    }
    for (; length > 0; --length, ++p)
        crc = t[(crc ^ *p) & 0xFF] ^ (crc >> 8);
    return crc;
}
