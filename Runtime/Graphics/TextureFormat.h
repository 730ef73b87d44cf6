// The engine's texture formats and the questions asked about them.
#pragma once

#include <cstdint>

// Stored as a plain 32-bit integer in files.
enum TextureFormat : int32_t
{
    // The values also index the per-format table and bound the range tests behind the functions
    // below, so renumbering one would change its answers as well as misread stored files.
    kTexFormatAlpha8 = 1,
    kTexFormatARGB4444 = 2,
    kTexFormatRGB24 = 3,
    kTexFormatRGBA32 = 4,
    kTexFormatARGB32 = 5,
    kTexFormatARGBFloat = 6,
    kTexFormatRGB565 = 7,
    kTexFormatBGR24 = 8,
    kTexFormatR16 = 9,
    kTexFormatDXT1 = 10,
    kTexFormatDXT3 = 11,
    kTexFormatDXT5 = 12,
    kTexFormatRGBA4444 = 13,
    kTexFormatBGRA32 = 14,
    kTexFormatRHalf = 15,
    kTexFormatRGHalf = 16,
    kTexFormatRGBAHalf = 17,
    kTexFormatRFloat = 18,
    kTexFormatRGFloat = 19,
    kTexFormatRGBAFloat = 20,
    kTexFormatYUY2 = 21,
    // Among the PVRTC values the odd ones, 31 and 33, have alpha.
    kTexFormatPVRTC_RGB2 = 30,
    kTexFormatPVRTC_RGBA2 = 31,
    kTexFormatPVRTC_RGB4 = 32,
    kTexFormatPVRTC_RGBA4 = 33,
    kTexFormatETC_RGB4 = 34,
    kTexFormatATC_RGB4 = 35,
    kTexFormatATC_RGBA8 = 36,
    kTexFormatEAC_R = 41,
    kTexFormatEAC_R_SIGNED = 42,
    kTexFormatEAC_RG = 43,
    kTexFormatEAC_RG_SIGNED = 44,
    kTexFormatETC2_RGB = 45,
    kTexFormatETC2_RGBA1 = 46,
    kTexFormatETC2_RGBA8 = 47,
    kTexFormatASTC_RGB_4x4 = 48,
    kTexFormatASTC_RGB_5x5 = 49,
    kTexFormatASTC_RGB_6x6 = 50,
    kTexFormatASTC_RGB_8x8 = 51,
    kTexFormatASTC_RGB_10x10 = 52,
    kTexFormatASTC_RGB_12x12 = 53,
    // Each ASTC value with alpha is 6 above the one without alpha for the same block size.
    kTexFormatASTC_RGBA_4x4 = 54,
    kTexFormatASTC_RGBA_5x5 = 55,
    kTexFormatASTC_RGBA_6x6 = 56,
    kTexFormatASTC_RGBA_8x8 = 57,
    kTexFormatASTC_RGBA_10x10 = 58,
    kTexFormatASTC_RGBA_12x12 = 59,
};

int GetBytesFromTextureFormat(int format);
// 0 for compressed formats, so callers must not divide by it unchecked.
int GetBytesForOnePixel(int format);
// Ignores the format: 16 bytes, the size of RGBAFloat, is the largest texel, so the result is an
// upper bound for any of them.
inline int GetMaxBytesPerPixel(int) { return 16; }
int GetRowBytesFromWidthAndFormat(int width, int format);
bool IsValidTextureFormat(int format);
int GetTextureSizeAllowedMultiple(int format);
// In texels: 16 or 8 for PVRTC, otherwise the allowed size multiple.
int GetMinimumTextureMipSizeForFormat(int format);
bool HasAlphaTextureFormat(int format);
// True for 32-bit float channels; the 16-bit ones answer to the half test instead.
bool IsFloatTextureFormat(int format);
bool IsHalfTextureFormat(int format);
// 10 to 12, 30 to 36, 41 to 47 and the ASTC formats 48 to 59.
bool IsAnyCompressedTextureFormat(int format);
// The same set without ASTC, as the texture code spells the test in places.
bool IsCompressedNonASTCTextureFormat(int format);
bool IsPVRTCTextureFormat(int format);
bool IsASTCTextureFormat(int format);
// Takes a render texture format, which is numbered separately from the enum above.
bool IsDepthRTFormat(int renderTextureFormat);
bool IsHalfRTFormat(int renderTextureFormat);
