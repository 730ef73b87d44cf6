/*
 * Works out how a 2D texture reaches the device: sizes are rounded to what the format and the
 * non-power-of-two support accept, and a mip chain is cut from the top until it fits. The
 * functions keep no state and take the device's limits as arguments. A separate step swaps the
 * bytes of loaded pixels in place.
 */
#include "Runtime/Graphics/TextureSizing.h"

#include <utility>

#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/TextureFormat.h"

const uint8_t kTextureFallbackPixel[4] = {0xFF, 0x80, 0x80, 0xFF};

namespace
{
// Values of 1 or less give 1, and the cap at 1 << 30 keeps the shift from overflowing int.
int NextPowerOfTwo(int v)
{
    int p = 1;
    while (p < v && p < (1 << 30))
        p <<= 1;
    return p;
}
}

bool IsNPOTTextureAllowed(bool hasMipMaps, int npotSupport)
{
    return hasMipMaps ? npotSupport == kNPOTFull : npotSupport >= kNPOTRestricted;
}

bool IsNPOTTextureAllowed(bool hasMipMaps, int npotSupport, int format, bool compressedNeedsPOT)
{
    if (compressedNeedsPOT && npotSupport < kNPOTFull && IsAnyCompressedTextureFormat(format))
        return false;
    return IsNPOTTextureAllowed(hasMipMaps, npotSupport);
}

int GetNextAllowedTextureSize(int size, bool hasMipMaps, int format, int npotSupport, bool compressedNeedsPOT)
{
    const int multiple = GetTextureSizeAllowedMultiple(format);
    // Integer rounding up: with a multiple of 4, 30 becomes 33 / 4 * 4 = 32.
    size = (size + multiple - 1) / multiple * multiple;
    if (compressedNeedsPOT && IsAnyCompressedTextureFormat(format) && npotSupport < kNPOTFull)
        size = NextPowerOfTwo(size);
    if (IsNPOTTextureAllowed(hasMipMaps, npotSupport))
        return size;
    return NextPowerOfTwo(size);
}

Texture2DUploadLevels ChooseTexture2DUploadLevels(int width, int height, int mipCount, int format, int baseLevel,
                                                  int maxTextureSize)
{
    Texture2DUploadLevels out;
    int base = baseLevel < mipCount - 1 ? baseLevel : mipCount - 1;
    if (base < 0)
        base = 0;
    // Both sides must stay at least 8 after the skip: 16x16 with base 2 would give 4x4, so base
    // drops to 1.
    while (base > 0 && ((width >> base) < 8 || (height >> base) < 8))
        --base;
    int w = width;
    int h = height;
    auto skip = [&]() {
        // Adds the level's bytes before halving, since the offset must cover the level being
        // dropped.
        out.offset += CalculateImageSize(w, h, format);
        w = w / 2 > 1 ? w / 2 : 1;
        h = h / 2 > 1 ? h / 2 : 1;
        ++out.skipped;
    };
    while (out.skipped < base)
        skip();
    while (out.skipped < mipCount - 1 && (w > maxTextureSize || h > maxTextureSize))
        skip();
    out.width = w;
    out.height = h;
    out.mipCount = mipCount - out.skipped;
    out.fallback = w > maxTextureSize || h > maxTextureSize;
    return out;
}

void ConvertTextureEndianessRead(int format, uint8_t* data, int64_t size)
{
    if (format == kTexFormatARGB4444 || format == kTexFormatRGB565 || format == kTexFormatRGBA4444)
    {
        for (int64_t i = 0; i + 1 < size; i += 2)
            std::swap(data[i], data[i + 1]);
    }
    else if (format == kTexFormatARGBFloat)
    {
        for (int64_t i = 0; i + 3 < size; i += 4)
        {
            std::swap(data[i], data[i + 3]);
            std::swap(data[i + 1], data[i + 2]);
        }
    }
}
