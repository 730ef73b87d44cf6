// The pixel-conversion kit the engine's images blit through: a surface is a
// view on rows of pixels described by a pixel format; blits convert between
// formats and copy or scale the whole source into the whole destination.
#pragma once

#include <cstdint>

namespace prcore
{
// Integer formats: bits per pixel and one mask per channel in the
// little-endian pixel word (0 for an absent channel). Floating formats: bits
// per pixel, half or float channels, and which of red, green, blue, alpha
// (0 to 3) each stored channel holds, in storage order.
struct PixelFormat
{
    enum Type : uint8_t
    {
        kNone = 0,
        kInteger = 1,
        kHalf = 2,
        kFloat = 3
    };

    Type type = kNone;
    int bits = 0;
    uint32_t mask[4] = {0, 0, 0, 0};  // red, green, blue, alpha
    int channelCount = 0;
    uint8_t order[4] = {0, 1, 2, 3};

    static PixelFormat Integer(int bits, uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha);
    static PixelFormat Floating(Type type, int channelCount, const uint8_t* order);

    bool IsValid() const { return type != kNone && bits > 0; }
    bool IsFloating() const { return type == kHalf || type == kFloat; }
    int GetBytes() const { return bits / 8; }
    bool operator==(const PixelFormat& other) const;
    bool operator!=(const PixelFormat& other) const { return !(*this == other); }
};

class Surface
{
public:
    enum BlitMode
    {
        BLIT_COPY = 0,
        BLIT_SCALE = 1,
        BLIT_BILINEAR_SCALE = 2
    };
    // Bit set: 1 the colour channels, 2 alpha.
    enum ClearMask
    {
        CLEAR_COLOR = 1,
        CLEAR_ALPHA = 2
    };

    Surface(int width, int height, int pitch, const PixelFormat& format, void* image)
        : m_Width(width), m_Height(height), m_Pitch(pitch), m_Format(format), m_Image(static_cast<uint8_t*>(image))
    {
    }

    // Integer layouts on both sides; nothing happens unless both describe pixels.
    void BlitImage(const Surface& source, BlitMode mode);
    // Any mix of integer, half and float layouts; every size change is bilinear.
    void BlitImageFloat(const Surface& source, BlitMode mode);
    // Writes the 8-bit colour into the channels the mask selects; float layouts are refused.
    void ClearImage(const uint8_t rgba[4], int clearMask);

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetPitch() const { return m_Pitch; }
    const PixelFormat& GetPixelFormat() const { return m_Format; }
    uint8_t* GetImage() const { return m_Image; }

private:
    bool HasPixels() const { return m_Image != nullptr && m_Width > 0 && m_Height > 0 && m_Format.IsValid(); }

    int m_Width;
    int m_Height;
    int m_Pitch;
    PixelFormat m_Format;
    uint8_t* m_Image;
};
}
