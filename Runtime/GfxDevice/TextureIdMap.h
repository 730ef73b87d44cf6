// The one table from engine texture identifiers to the graphics interface's
// own 32-bit texture names. Lookups, inserts and erases may come from any
// thread that creates textures, so the table is locked.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class TextureIdMap
{
public:
    // Texture identifiers are handed out in sequence; the integer mix spreads
    // them (and ones that differ only in high bits) over a small table.
    struct TextureIDHashFunctor
    {
        size_t operator()(TextureID texture) const;
    };

    static void Initialize();
    static void Uninitialize() {}

    // 0 when the identifier has no native texture.
    static uint32_t QueryNativeTexture(TextureID texture);
    static void UpdateTexture(TextureID texture, uint32_t nativeTexture);
    static void RemoveTexture(TextureID texture);
    static size_t Size();
};
