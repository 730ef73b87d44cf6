// The procedural disk cache's file: the engine texture record as 12 bytes
// (its first four, the pixel pointer, meaningless on disk), the pixel byte
// count N (4 bytes) and the N bytes of every mip level, little-endian.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr size_t kProceduralCacheHeaderBytes = 16;
// No cached texture holds more: 2048 x 2048 RGBA with its chain is 22 MiB.
inline constexpr int64_t kProceduralCacheMaxPixelBytes = int64_t(64) << 20;

struct ProceduralCacheHeader
{
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t pixelFormat = 0;
    uint8_t channelsOrder = 0;
    uint8_t mipmapCount = 0;  // 0: the whole chain
    uint32_t pixelBytes = 0;
};

bool ParseProceduralCacheHeader(const uint8_t* bytes, size_t size, ProceduralCacheHeader& header);
// The bytes every level of the record's picture takes in the upload format; -1 for none.
int64_t ProceduralCachePixelBytes(const ProceduralCacheHeader& header, int uploadFormat);
// A file is whole when N agrees with the record and the file is N + 16 bytes long.
bool CheckProceduralCacheFile(const ProceduralCacheHeader& header, int64_t fileLength, int uploadFormat);
