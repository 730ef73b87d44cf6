/*
 * Reads and writes single pixels, bilinear samples and rectangles of texture data, converting
 * between the stored format and float or 8-bit RGBA colours. Uncompressed reads go through one
 * per-format conversion table, while compressed reads first decode the blocks around the request
 * into a temporary RGBA buffer that the reader indexes and then frees. Writes cover uncompressed
 * formats only. Single-pixel access and sampling wrap or clamp coordinates, whereas rectangles
 * must lie wholly inside the image. The raw-data readers and writers assume rows packed without
 * padding. Most failures are reported through ErrorString, with white or false as the result.
 */
#include "Runtime/Graphics/PixelAccess.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/TextureDecompression.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Graphics/TextureSettings.h"
#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Utilities/LogAssert.h"

const char* const kUnsupportedGetPixelOpFormatMessage =
    "Unsupported texture format - needs to be ARGB32, RGBA32, BGRA32, RGB24, Alpha8, RGBAFloat, RGBAHalf or one of "
    "supported compressed formats.";
const char* const kUnsupportedSetPixelOpFormatMessage =
    "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24, Alpha8 or one of float formats";

namespace
{
// Maps 0..1 to 0..top, rounding to nearest: 0.5 with top = 31 gives 15.5 + 0.5 = 16. The negated
// comparison also sends NaN to 0, which matters because converting NaN to an integer is undefined.
inline uint32_t ToBits(float v, uint32_t top)
{
    if (!(v >= 0.0f))
        return 0;
    if (v > 1.0f)
        return top;
    return static_cast<uint32_t>(v * static_cast<float>(top) + 0.5f);
}

// Assembled from bytes, low byte first, so neither alignment nor the host's byte order affects the
// result.
inline uint16_t ReadU16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

inline void WriteU16(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

inline float Byte(uint8_t b) { return static_cast<float>(b) / 255.0f; }
// Four, Five and Six widen a field to 8 bits by repeating its high bits, so that the largest value
// reaches exactly 255: 15 * 17 = 255, and 31 gives 248 | 7 = 255. A plain shift would leave full
// white at 248.
inline float Four(uint32_t n) { return static_cast<float>(n * 17u) / 255.0f; }
inline float Five(uint32_t n) { return static_cast<float>((n << 3) | (n >> 2)) / 255.0f; }
inline float Six(uint32_t n) { return static_cast<float>((n << 2) | (n >> 4)) / 255.0f; }

inline float ReadHalf(const uint8_t* p) { return HalfToFloat(ReadU16(p)); }
inline float ReadFloat(const uint8_t* p)
{
    float f;
    std::memcpy(&f, p, 4);
    return f;
}

// Must match the cases of ConvertPixel. A format missing here is refused by the callers, and one
// listed here without a case there would read as white.
bool IsReadTableFormat(int format)
{
    switch (format)
    {
    case kTexFormatAlpha8:
    case kTexFormatARGB4444:
    case kTexFormatRGB24:
    case kTexFormatRGBA32:
    case kTexFormatARGB32:
    case kTexFormatRGB565:
    case kTexFormatRGBA4444:
    case kTexFormatBGRA32:
    case kTexFormatRGBAHalf:
    case kTexFormatRGBAFloat:
        return true;
    default:
        return false;
    }
}

// The conversion table of one pixel at p.
ColorRGBAf ConvertPixel(const uint8_t* p, int format)
{
    switch (format)
    {
    case kTexFormatAlpha8: return ColorRGBAf(1, 1, 1, Byte(p[0]));
    case kTexFormatARGB4444:
    {
        // Alpha sits in the top four bits: bytes 0x34, 0xF2 form 0xF234, so a = 15, r = 2, g = 3,
        // b = 4.
        const uint32_t w = ReadU16(p);
        return ColorRGBAf(Four((w >> 8) & 15), Four((w >> 4) & 15), Four(w & 15), Four((w >> 12) & 15));
    }
    case kTexFormatRGB24: return ColorRGBAf(Byte(p[0]), Byte(p[1]), Byte(p[2]), 1);
    case kTexFormatRGBA32: return ColorRGBAf(Byte(p[0]), Byte(p[1]), Byte(p[2]), Byte(p[3]));
    case kTexFormatARGB32: return ColorRGBAf(Byte(p[1]), Byte(p[2]), Byte(p[3]), Byte(p[0]));
    case kTexFormatRGB565:
    {
        const uint32_t w = ReadU16(p);
        return ColorRGBAf(Five((w >> 11) & 31), Six((w >> 5) & 63), Five(w & 31), 1);
    }
    case kTexFormatRGBA4444:
    {
        const uint32_t w = ReadU16(p);
        return ColorRGBAf(Four((w >> 12) & 15), Four((w >> 8) & 15), Four((w >> 4) & 15), Four(w & 15));
    }
    case kTexFormatBGRA32: return ColorRGBAf(Byte(p[2]), Byte(p[1]), Byte(p[0]), Byte(p[3]));
    case kTexFormatRGBAHalf: return ColorRGBAf(ReadHalf(p), ReadHalf(p + 2), ReadHalf(p + 4), ReadHalf(p + 6));
    case kTexFormatRGBAFloat: return ColorRGBAf(ReadFloat(p), ReadFloat(p + 4), ReadFloat(p + 8), ReadFloat(p + 12));
    default: return ColorRGBAf(1, 1, 1, 1);
    }
}

// Brings v into 0..size-1, by clamping for kTexWrapClamp and by repeating for any other mode. An
// empty image yields 0 in both cases, which also avoids dividing by zero.
void WrapCoordinate(int& v, int size, int wrapMode)
{
    if (wrapMode == kTexWrapClamp)
    {
        v = size < 1 ? 0 : (v < 0 ? 0 : (v > size - 1 ? size - 1 : v));
        return;
    }
    if (size == 0)
    {
        v = 0;
        return;
    }
    // The remainder of a negative number is negative in C++, so v is first lifted to zero or
    // above. With size 4, -1 becomes 3, and -4 becomes -4 + 2 * 4 = 4, which the remainder turns
    // into 0.
    if (v < 0)
        v += (1 - v / size) * size;
    v %= size;
}

// Writes one pixel without wrapping; false for a format it cannot write.
bool WritePixel(uint8_t* p, int format, const ColorRGBAf& c)
{
    switch (format)
    {
    case kTexFormatAlpha8: p[0] = static_cast<uint8_t>(ToBits(c.a, 255)); return true;
    case kTexFormatARGB4444:
        WriteU16(p, ToBits(c.a, 15) << 12 | ToBits(c.r, 15) << 8 | ToBits(c.g, 15) << 4 | ToBits(c.b, 15));
        return true;
    case kTexFormatRGBA4444:
        WriteU16(p, ToBits(c.r, 15) << 12 | ToBits(c.g, 15) << 8 | ToBits(c.b, 15) << 4 | ToBits(c.a, 15));
        return true;
    case kTexFormatRGB24:
        p[0] = static_cast<uint8_t>(ToBits(c.r, 255));
        p[1] = static_cast<uint8_t>(ToBits(c.g, 255));
        p[2] = static_cast<uint8_t>(ToBits(c.b, 255));
        return true;
    case kTexFormatRGBA32:
        p[0] = static_cast<uint8_t>(ToBits(c.r, 255));
        p[1] = static_cast<uint8_t>(ToBits(c.g, 255));
        p[2] = static_cast<uint8_t>(ToBits(c.b, 255));
        p[3] = static_cast<uint8_t>(ToBits(c.a, 255));
        return true;
    case kTexFormatARGB32:
        p[0] = static_cast<uint8_t>(ToBits(c.a, 255));
        p[1] = static_cast<uint8_t>(ToBits(c.r, 255));
        p[2] = static_cast<uint8_t>(ToBits(c.g, 255));
        p[3] = static_cast<uint8_t>(ToBits(c.b, 255));
        return true;
    case kTexFormatRGB565: WriteU16(p, ToBits(c.r, 31) << 11 | ToBits(c.g, 63) << 5 | ToBits(c.b, 31)); return true;
    case kTexFormatRHalf:
    case kTexFormatRGHalf:
    case kTexFormatRGBAHalf:
    {
        const int n = format == kTexFormatRHalf ? 1 : (format == kTexFormatRGHalf ? 2 : 4);
        // Half and float channels are stored without the 0..1 clamp that ToBits applies, so values
        // above 1 or below 0 survive.
        for (int i = 0; i < n; ++i)
            WriteU16(p + 2 * i, FloatToHalf(c[i]));
        return true;
    }
    case kTexFormatRFloat:
    case kTexFormatRGFloat:
    case kTexFormatRGBAFloat:
    {
        const int n = format == kTexFormatRFloat ? 1 : (format == kTexFormatRGFloat ? 2 : 4);
        // Copies n floats starting at r, so it relies on r, g, b and a being adjacent in
        // ColorRGBAf.
        std::memcpy(p, &c.r, static_cast<size_t>(4 * n));
        return true;
    }
    default: return false;
    }
}

inline ColorRGBA32 ToColor32(const ColorRGBAf& c)
{
    return ColorRGBA32(static_cast<uint8_t>(ToBits(c.r, 255)), static_cast<uint8_t>(ToBits(c.g, 255)),
                       static_cast<uint8_t>(ToBits(c.b, 255)), static_cast<uint8_t>(ToBits(c.a, 255)));
}

bool CheckBlockRectangle(int width, int height, int x, int y, int blockWidth, int blockHeight)
{
    if (blockWidth <= 0 || blockHeight <= 0)
    {
        ErrorString("Width and height must be positive");
        return false;
    }
    if (x < 0 || y < 0 || x + blockWidth > width || y + blockHeight > height)
    {
        // Each failing test replaces the text, so the last one is reported.
        char text[256] = "";
        if (x < 0)
            std::snprintf(text, sizeof(text), "Texture rectangle is out of bounds (%d < 0)", x);
        if (y < 0)
            std::snprintf(text, sizeof(text), "Texture rectangle is out of bounds (%d < 0)", y);
        if (x + blockWidth > width)
            std::snprintf(text, sizeof(text), "Texture rectangle is out of bounds (%d + %d > %d)", x, blockWidth,
                          width);
        if (y + blockHeight > height)
            std::snprintf(text, sizeof(text), "Texture rectangle is out of bounds (%d + %d > %d)", y, blockHeight,
                          height);
        ErrorString(text);
        return false;
    }
    return true;
}

// Shared body of both GetImagePixelBlock overloads. The convert object decides the output colour
// type: FromBytes takes decoded RGBA bytes, FromPixel a pixel in its stored format. out must hold
// blockWidth * blockHeight colours and is filled row by row without gaps.
template <class Color, class Convert>
bool ReadBlock(const uint8_t* data, int width, int height, int format, int x, int y, int blockWidth,
               int blockHeight, Color* out, Convert convert)
{
    if (!CheckBlockRectangle(width, height, x, y, blockWidth, blockHeight))
        return false;
    if (IsAnyCompressedTextureFormat(format))
    {
        int tile = 1, rowLength = 1;
        uint8_t* decoded = HandleDecompression(data, width, height, format, x, y, blockWidth, blockHeight, tile,
                                               rowLength);
        // The PVRTC buffer holds the whole image, so x and y index it directly. Other formats
        // decode from the block boundary, so only the distance into the first block counts: x = 6
        // with tile = 4 gives 2.
        const int ox = IsPVRTCTextureFormat(format) ? x : x % tile;
        const int oy = IsPVRTCTextureFormat(format) ? y : y % tile;
        for (int row = 0; row < blockHeight; ++row)
            for (int col = 0; col < blockWidth; ++col)
            {
                const uint8_t* t = decoded + (static_cast<int64_t>(oy + row) * rowLength + ox + col) * 4;
                out[row * blockWidth + col] = convert.FromBytes(t);
            }
        free_alloc_internal(decoded, kMemTempAlloc);
        return true;
    }
    // Narrower than IsReadTableFormat: the two 4444 formats can be read pixel by pixel but are
    // refused for rectangles.
    switch (format)
    {
    case kTexFormatAlpha8:
    case kTexFormatRGB24:
    case kTexFormatRGBA32:
    case kTexFormatARGB32:
    case kTexFormatRGB565:
    case kTexFormatBGRA32:
    case kTexFormatRGBAHalf:
    case kTexFormatRGBAFloat:
        break;
    default:
        ErrorString(kUnsupportedGetPixelOpFormatMessage);
        return false;
    }
    const int bpp = GetBytesFromTextureFormat(format);
    const int64_t rowBytes = static_cast<int64_t>(width) * bpp;
    for (int row = 0; row < blockHeight; ++row)
    {
        // The row offset is 64-bit because width * height * bpp can exceed the range of int in
        // large images.
        const uint8_t* p = data + (y + row) * rowBytes + static_cast<int64_t>(x) * bpp;
        for (int col = 0; col < blockWidth; ++col, p += bpp)
            out[row * blockWidth + col] = convert.FromPixel(p, format);
    }
    return true;
}

struct ToFloat
{
    ColorRGBAf FromBytes(const uint8_t* t) const { return ColorRGBAf(Byte(t[0]), Byte(t[1]), Byte(t[2]), Byte(t[3])); }
    ColorRGBAf FromPixel(const uint8_t* p, int format) const { return ConvertPixel(p, format); }
};

struct ToBytes
{
    ColorRGBA32 FromBytes(const uint8_t* t) const { return ColorRGBA32(t[0], t[1], t[2], t[3]); }
    // Formats with 8-bit channels are only reordered, and RGB565 is widened with integer shifts,
    // so neither takes a detour through float. The rest use ConvertPixel, where ToColor32 clamps
    // half and float values to 0..1.
    ColorRGBA32 FromPixel(const uint8_t* p, int format) const
    {
        switch (format)
        {
        case kTexFormatAlpha8: return ColorRGBA32(255, 255, 255, p[0]);
        case kTexFormatRGB24: return ColorRGBA32(p[0], p[1], p[2], 255);
        case kTexFormatRGBA32: return ColorRGBA32(p[0], p[1], p[2], p[3]);
        case kTexFormatARGB32: return ColorRGBA32(p[1], p[2], p[3], p[0]);
        case kTexFormatBGRA32: return ColorRGBA32(p[2], p[1], p[0], p[3]);
        case kTexFormatRGB565:
        {
            const uint32_t w = ReadU16(p);
            const uint32_t r = (w >> 11) & 31, g = (w >> 5) & 63, b = w & 31;
            return ColorRGBA32(static_cast<uint8_t>((r << 3) | (r >> 2)), static_cast<uint8_t>((g << 2) | (g >> 4)),
                               static_cast<uint8_t>((b << 3) | (b >> 2)), 255);
        }
        default: return ToColor32(ConvertPixel(p, format));
        }
    }
};
}

void SetImagePixel(ImageReference& image, int x, int y, int wrapMode, const ColorRGBAf& color)
{
    uint8_t* pixels = image.GetImageData();
    WrapCoordinate(x, image.GetWidth(), wrapMode);
    WrapCoordinate(y, image.GetHeight(), wrapMode);
    const int format = image.GetFormat();
    // With no pixel memory the write is dropped, and an error is raised only if the format is not
    // a blitter format either.
    if (pixels == nullptr)
    {
        if (!IsBlitterFormat(format))
            ErrorString(kUnsupportedSetPixelOpFormatMessage);
        return;
    }
    uint8_t* p = image.GetRowPtr(y) + static_cast<int64_t>(x) * GetBytesFromTextureFormat(format);
    if (!WritePixel(p, format, color))
        ErrorString(kUnsupportedSetPixelOpFormatMessage);
}

// Neither wraps nor checks: x and y must already be inside the image, as GetImagePixel ensures
// before calling it.
ColorRGBAf ConvertImagePixelToColor(const ImageReference& image, int x, int y)
{
    const uint8_t* p = image.GetRowPtr(y) + static_cast<int64_t>(x) * GetBytesFromTextureFormat(image.GetFormat());
    return ConvertPixel(p, image.GetFormat());
}

ColorRGBAf GetImagePixel(const uint8_t* data, int width, int height, int format, int wrapMode, int x, int y)
{
    WrapCoordinate(x, width, wrapMode);
    WrapCoordinate(y, height, wrapMode);
    if (IsAnyCompressedTextureFormat(format))
    {
        if (data == nullptr || width <= 0 || height <= 0)
            return ColorRGBAf(1, 1, 1, 1);
        int tile = 1, rowLength = 1;
        // Even a single pixel decodes the whole block that holds it, or the whole image for PVRTC,
        // so reading many pixels this way costs far more than one GetImagePixelBlock call.
        uint8_t* decoded = HandleDecompression(data, width, height, format, x, y, 1, 1, tile, rowLength);
        const int ox = IsPVRTCTextureFormat(format) ? x : x % tile;
        const int oy = IsPVRTCTextureFormat(format) ? y : y % tile;
        const uint8_t* t = decoded + (static_cast<int64_t>(oy) * rowLength + ox) * 4;
        const ColorRGBAf c(Byte(t[0]), Byte(t[1]), Byte(t[2]), Byte(t[3]));
        free_alloc_internal(decoded, kMemTempAlloc);
        return c;
    }
    // The cast only satisfies the constructor; the view is const and is used just for reading.
    const ImageReference view(width, height, width * GetBytesFromTextureFormat(format), format,
                              const_cast<uint8_t*>(data));
    if (view.GetImageData() == nullptr || !IsReadTableFormat(format))
    {
        ErrorString(kUnsupportedGetPixelOpFormatMessage);
        return ColorRGBAf(1, 1, 1, 1);
    }
    return ConvertImagePixelToColor(view, x, y);
}

ColorRGBAf GetImagePixelBilinear(const uint8_t* data, int width, int height, int format, int wrapMode, float u,
                                 float v)
{
    const float fx = u * static_cast<float>(width);
    const float fy = v * static_cast<float>(height);
    // A cast truncates toward zero, so negative values are shifted down first to act as a floor:
    // -0.25 becomes about -1.25 and then -1, which makes tx 0.75. Without the shift tx would be
    // negative. No half-texel offset is applied, so u = 0.5 on a width of 4 lands exactly on texel
    // 2.
    const int x = static_cast<int>(fx >= 0.0f ? fx : fx - 0.99999994f);
    const int y = static_cast<int>(fy >= 0.0f ? fy : fy - 0.99999994f);
    const float tx = fx - static_cast<float>(x);
    const float ty = fy - static_cast<float>(y);
    ColorRGBAf t[4];
    const int xs[4] = {x, x + 1, x, x + 1};
    const int ys[4] = {y, y, y + 1, y + 1};
    if (IsAnyCompressedTextureFormat(format))
    {
        // When the 2x2 square lies inside the image, one block read decodes it once instead of up
        // to four times, and its row order matches xs and ys. At the edges, or if that read fails,
        // each texel is fetched with wrapping.
        if (!(x >= 0 && y >= 0 && x + 1 < width && y + 1 < height &&
              GetImagePixelBlock(data, width, height, format, x, y, 2, 2, t)))
            for (int i = 0; i < 4; ++i)
                t[i] = GetImagePixel(data, width, height, format, wrapMode, xs[i], ys[i]);
    }
    else
    {
        if (!IsReadTableFormat(format) || data == nullptr || width <= 0 || height <= 0)
        {
            ErrorString(kUnsupportedGetPixelOpFormatMessage);
            return ColorRGBAf(1, 1, 1, 1);
        }
        const int bpp = GetBytesFromTextureFormat(format);
        for (int i = 0; i < 4; ++i)
        {
            int px = xs[i], py = ys[i];
            // Wrapping involves a division, so it is skipped for texels already inside.
            if (px < 0 || py < 0 || px >= width || py >= height)
            {
                WrapCoordinate(px, width, wrapMode);
                WrapCoordinate(py, height, wrapMode);
            }
            t[i] = ConvertPixel(data + (static_cast<int64_t>(py) * width + px) * bpp, format);
        }
    }
    ColorRGBAf out;
    // Blends along x in both rows, then between the rows along y. With tx = 0.25 and ty = 0 the
    // result is 0.75 * t[0] + 0.25 * t[1].
    for (int c = 0; c < 4; ++c)
        out[c] = (t[0][c] * (1 - tx) + t[1][c] * tx) * (1 - ty) + (t[2][c] * (1 - tx) + t[3][c] * tx) * ty;
    return out;
}

bool GetImagePixelBlock(const uint8_t* data, int width, int height, int format, int x, int y, int blockWidth,
                        int blockHeight, ColorRGBAf* out)
{
    return ReadBlock(data, width, height, format, x, y, blockWidth, blockHeight, out, ToFloat());
}

bool GetImagePixelBlock(const uint8_t* data, int width, int height, int format, int x, int y, int blockWidth,
                        int blockHeight, ColorRGBA32* out)
{
    return ReadBlock(data, width, height, format, x, y, blockWidth, blockHeight, out, ToBytes());
}

bool SetImagePixelBlock(uint8_t* data, int width, int height, int format, int x, int y, int blockWidth,
                        int blockHeight, int colorCount, const ColorRGBAf* colors)
{
    if (IsAnyCompressedTextureFormat(format))
    {
        ErrorString(kUnsupportedSetPixelOpFormatMessage);
        return false;
    }
    if (blockWidth <= 0 || blockHeight <= 0)
    {
        ErrorString("Width and height must be positive");
        return false;
    }
    // The product is taken in 64 bits so that a huge rectangle cannot overflow to a small number
    // and pass. Colours beyond the rectangle's size are ignored.
    if (static_cast<int64_t>(colorCount) < static_cast<int64_t>(blockWidth) * blockHeight)
    {
        ErrorString("Array size must be at least width*height");
        return false;
    }
    if (x < 0 || y < 0 || x + blockWidth > width || y + blockHeight > height)
    {
        ErrorString("Texture rectangle is out of bounds");
        return false;
    }
    // Refuses the format before any pixel is touched, which is why the result of WritePixel can be
    // ignored in the loop. The one- and two-channel half and float formats can be written here
    // although the readers above do not accept them.
    switch (format)
    {
    case kTexFormatAlpha8:
    case kTexFormatRGB24:
    case kTexFormatRGBA32:
    case kTexFormatARGB32:
    case kTexFormatRGB565:
    case kTexFormatRHalf:
    case kTexFormatRGHalf:
    case kTexFormatRGBAHalf:
    case kTexFormatRFloat:
    case kTexFormatRGFloat:
    case kTexFormatRGBAFloat:
        break;
    default:
        ErrorString(kUnsupportedSetPixelOpFormatMessage);
        return false;
    }
    const int bpp = GetBytesFromTextureFormat(format);
    const int64_t rowBytes = static_cast<int64_t>(width) * bpp;
    for (int row = 0; row < blockHeight; ++row)
    {
        uint8_t* p = data + (y + row) * rowBytes + static_cast<int64_t>(x) * bpp;
        for (int col = 0; col < blockWidth; ++col, p += bpp)
            WritePixel(p, format, colors[row * blockWidth + col]);
    }
    return true;
}

// Decodes at least the requested rectangle to four bytes per pixel. tile receives the block size
// and rowLength the pixels per buffer row, both of which the caller needs to find its pixel. The
// caller owns the buffer and must free it with kMemTempAlloc.
uint8_t* HandleDecompression(const uint8_t* data, int width, int height, int format, int x, int y, int blockWidth,
                             int blockHeight, int& tile, int& rowLength)
{
    const int64_t levelBytes = CalculateImageSize(width, height, format);
    if (IsPVRTCTextureFormat(format))
    {
        // PVRTC texels blend data from neighbouring blocks, so a part cannot be decoded by itself
        // and the whole image is expanded.
        const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
        uint8_t* buffer = static_cast<uint8_t*>(malloc_internal(bytes, 16, kMemTempAlloc, 0, "", 0));
        std::memset(buffer, 0, bytes);
        DecompressNativeTextureFormat(format, width, height, data, levelBytes, width, height, buffer);
        tile = width;
        rowLength = width;
        return buffer;
    }
    const int t = GetTextureSizeAllowedMultiple(format);
    // Widens the rectangle to whole blocks. With t = 4, x = 5 and blockWidth = 6, x0 is 4 and n is
    // (7 + 3) / 4 * 4 = 8, which covers columns 4 to 11.
    const int x0 = x - x % t;
    const int y0 = y - y % t;
    const int n = ((x + blockWidth - x0) + t - 1) / t * t;
    const int rows = ((y + blockHeight - y0) + t - 1) / t * t;
    const size_t bytes = static_cast<size_t>(n) * static_cast<size_t>(rows) * 4;
    uint8_t* buffer = static_cast<uint8_t*>(malloc_internal(bytes, 16, kMemTempAlloc, 0, "", 0));
    std::memset(buffer, 0, bytes);
    // Offsets count whole blocks: the bit-rate size of a band of zero rows
    // would be one block row for the ETC formats.
    const int64_t blockBytes = t == 4 ? CalculateImageSize(4, 4, format) : 0;
    // Rounds up, since a partial block at the right edge is stored in full: width 10 with t = 4
    // gives 3 blocks, and width 2 still gives 1.
    const int64_t blocksPerRow = (static_cast<int64_t>(width > t ? width : t) + t - 1) / t;
    // Goes one row of blocks at a time, because the blocks of a narrower rectangle are contiguous
    // in the source only within a row.
    for (int band = 0; band < rows / t; ++band)
    {
        const int bandY = y0 + band * t;
        const int64_t offset = (bandY / t) * blocksPerRow * blockBytes + (x0 / t) * blockBytes;
        // Bands that start past the end of the data are not decoded and keep the zeros from the
        // memset.
        if (offset >= levelBytes)
            break;
        DecompressNativeTextureFormat(format, n, t, data + offset, levelBytes - offset, n, t,
                                      buffer + static_cast<size_t>(band) * static_cast<size_t>(t) * n * 4);
    }
    tile = t;
    rowLength = n;
    return buffer;
}

// Only colorSpace 1 counts as linear, and it changes the result just for modes 0, 2 and 5; the
// other modes ignore it.
Vector4f GetTextureDecodeValues(int usageMode, int colorSpace, float intensity)
{
    const bool linear = colorSpace == 1;
    // The sRGB-to-linear curve up to 1, then a plain 2.2 power for brighter values. Both give 1 at
    // i = 1, so there is no jump where they meet.
    auto lin = [](float i) {
        if (i <= 0.04045f)
            return i / 12.92f;
        if (i < 1.0f)
            return std::pow((i + 0.055f) / 1.055f, 2.4f);
        return std::pow(i, 2.2f);
    };
    switch (usageMode)
    {
    case 0: return Vector4f(linear ? lin(intensity) : intensity, 0.01f, 0, 0);
    case 1:
    case 7: return Vector4f(2 * intensity, 0.01f, 0, 0);
    case 2:
    case 5: return linear ? Vector4f(lin(intensity) * 34.493244f, 2.2f, 0, 0) : Vector4f(5 * intensity, 1.0f, 0, 0);
    case 4: return Vector4f(2, 0.01f, -1, 0);
    default: return Vector4f(1, 0.01f, 0, 0);
    }
}
