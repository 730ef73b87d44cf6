// The size rules a 2D texture's device upload follows, apart from the device:
// the size the device gets, whether non-power-of-two sizes are allowed, which
// levels of a chain are uploaded, and the byte order of loaded pixels. The
// device's capabilities come in as arguments.
#pragma once

#include <cstdint>

// Non-power-of-two support of a device: 0 none, 1 restricted, 2 full.
enum NPOTSupport : int32_t
{
    kNPOTNone = 0,
    kNPOTRestricted = 1,
    kNPOTFull = 2
};

bool IsNPOTTextureAllowed(bool hasMipMaps, int npotSupport);
// The same for a texture of that format on a device that may want compressed
// textures in power-of-two sizes whenever its support is not full.
bool IsNPOTTextureAllowed(bool hasMipMaps, int npotSupport, int format, bool compressedNeedsPOT);
// Rounded up to the format's multiple, then to a power of two unless the
// device takes the size as it is.
int GetNextAllowedTextureSize(int size, bool hasMipMaps, int format, int npotSupport, bool compressedNeedsPOT);

// The opaque ARGB32 pixel uploaded when no level fits the device.
extern const uint8_t kTextureFallbackPixel[4];

// What UploadTexture2DData hands the device for a chain of mipCount levels
// whose level 0 is width x height: the master texture limit skips top levels
// (never below an 8x8 top level, never for a texture without a chain), then
// levels larger than the device's maximum size are skipped.
struct Texture2DUploadLevels
{
    int skipped = 0;
    int64_t offset = 0;  // bytes of the skipped levels
    int width = 0;
    int height = 0;
    int mipCount = 0;
    bool fallback = false;  // even the last level is too large
};
Texture2DUploadLevels ChooseTexture2DUploadLevels(int width, int height, int mipCount, int format, int baseLevel,
                                                  int maxTextureSize);

// The byte-swapping reader's pixel fix-up: 16-bit words of ARGB4444, RGB565
// and RGBA4444, 32-bit words of ARGBFloat; other formats are bytes.
void ConvertTextureEndianessRead(int format, uint8_t* data, int64_t size);
