/*
 * Answers questions about a texture format from its integer value. Byte size and alpha come from
 * the kFacts table; the other answers come from value ranges written out in each function. A new
 * format value therefore has to be entered in the table and in every range that should cover it.
 * The functions keep no state and accept any integer.
 */
#include "Runtime/Graphics/TextureFormat.h"

namespace
{
struct FormatFacts
{
    // Size of one texel; 0 for compressed formats, which are sized by block, and for values
    // without a layout.
    int8_t bytes;
    bool alpha;
};

// Indexed by format value 0 to 59; unnamed values have no layout.
constexpr FormatFacts kFacts[60] = {
    {0, false},                                                    // 0
    {1, true},   {2, true},  {3, false}, {4, true},  {4, true},    // 1-5
    {16, true},  {2, false}, {3, false}, {2, true},  {0, false},   // 6-10
    {0, true},   {0, true},  {2, true},  {4, true},  {2, false},   // 11-15
    {4, false},  {8, true},  {4, false}, {8, false}, {16, true},   // 16-20
    {2, false},  {0, false},                                       // 21-22
    {0, false},  {0, false}, {0, false}, {0, false}, {0, false},   // 23-27
    {0, false},  {0, false},                                       // 28-29
    {0, false},  {0, true},  {0, false}, {0, true},  {0, false},   // 30-34
    {0, false},  {0, true},                                        // 35-36
    {0, false},  {0, false}, {0, false}, {0, false},               // 37-40
    {0, false},  {0, false}, {0, false}, {0, false},               // 41-44
    {0, false},  {0, true},  {0, true},                            // 45-47
    {0, false},  {0, false}, {0, false}, {0, false}, {0, false}, {0, false},  // 48-53
    {0, true},   {0, true},  {0, true},  {0, true},  {0, true},  {0, true},   // 54-59
};

// Formats arrive as plain ints, so negative values must be kept off the table too.
inline bool InTable(int format) { return format >= 0 && format < 60; }
}

int GetBytesFromTextureFormat(int format)
{
    return InTable(format) ? kFacts[format].bytes : 0;
}

int GetBytesForOnePixel(int format)
{
    return IsAnyCompressedTextureFormat(format) ? 0 : GetBytesFromTextureFormat(format);
}

int GetRowBytesFromWidthAndFormat(int width, int format)
{
    // Rows are packed without padding: 3 texels of RGB24 take 9 bytes. Compressed formats give 0.
    return width * GetBytesFromTextureFormat(format);
}

bool IsValidTextureFormat(int format)
{
    // The gaps 23 to 29 and 37 to 40 are rejected, while 22 passes although it has no byte size.
    return (format >= 1 && format <= 22) || (format >= 30 && format <= 36) || (format >= 41 && format <= 59);
}

int GetTextureSizeAllowedMultiple(int format)
{
    // These ranges work in 4x4 blocks; PVRTC and ASTC fall through to 1.
    if ((format >= 10 && format <= 12) || (format >= 34 && format <= 36) || (format >= 41 && format <= 47))
        return 4;
    return 1;
}

int GetMinimumTextureMipSizeForFormat(int format)
{
    // Two blocks side by side: 2 * 8 texels at 2 bits a pixel, and 2 * 4 at 4 bits below.
    if (format == 30 || format == 31)
        return 16;
    if (format == 32 || format == 33)
        return 8;
    return GetTextureSizeAllowedMultiple(format);
}

bool HasAlphaTextureFormat(int format)
{
    return InTable(format) && kFacts[format].alpha;
}

bool IsFloatTextureFormat(int format)
{
    return format == 6 || format == 18 || format == 19 || format == 20;
}

bool IsHalfTextureFormat(int format)
{
    return format >= 15 && format <= 17;
}

bool IsCompressedNonASTCTextureFormat(int format)
{
    return (format >= 10 && format <= 12) || (format >= 30 && format <= 36) || (format >= 41 && format <= 47);
}

bool IsAnyCompressedTextureFormat(int format)
{
    return IsCompressedNonASTCTextureFormat(format) || IsASTCTextureFormat(format);
}

bool IsPVRTCTextureFormat(int format)
{
    return format >= 30 && format <= 33;
}

bool IsASTCTextureFormat(int format)
{
    return format >= 48 && format <= 59;
}

bool IsDepthRTFormat(int renderTextureFormat)
{
    // Render texture formats have their own numbering: 3 here is not kTexFormatRGB24.
    return renderTextureFormat == 1 || renderTextureFormat == 3;
}

bool IsHalfRTFormat(int renderTextureFormat)
{
    // Depth formats count as half formats too, so 1 and 3 satisfy both tests.
    return renderTextureFormat == 2 || renderTextureFormat == 13 || renderTextureFormat == 15 ||
           IsDepthRTFormat(renderTextureFormat);
}
