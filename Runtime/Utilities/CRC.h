// The standard CRC-32 (reflected polynomial 0x04C11DB7, as zlib and PNG use):
//   CRCDone(CRCFeed(CRCBegin(), bytes, length))
#pragma once

#include <cstddef>
#include <cstdint>

// Builds the byte table; done on first use, so calling it is optional.
void CRCInit();

inline uint32_t CRCBegin()
{
    return 0xFFFFFFFFu;
}

uint32_t CRCFeed(uint32_t crc, const void* bytes, size_t length);

inline uint32_t CRCDone(uint32_t crc)
{
    return ~crc;
}
