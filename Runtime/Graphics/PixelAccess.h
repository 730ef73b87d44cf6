// Single pixels and rectangles of pixels in raw texture data of any format,
// as float or 8-bit colours; compressed data is read by decoding the blocks
// that cover the request. Also the decode values shaders unpack encoded
// textures with.
#pragma once

#include <cstdint>

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector4.h"

class ImageReference;

extern const char* const kUnsupportedGetPixelOpFormatMessage;
extern const char* const kUnsupportedSetPixelOpFormatMessage;

// The data of one level of width x height in the format: the functions read
// at most CalculateImageSize(width, height, format) bytes of it.
void SetImagePixel(ImageReference& image, int x, int y, int wrapMode, const ColorRGBAf& color);
ColorRGBAf GetImagePixel(const uint8_t* data, int width, int height, int format, int wrapMode, int x, int y);
ColorRGBAf ConvertImagePixelToColor(const ImageReference& image, int x, int y);
ColorRGBAf GetImagePixelBilinear(const uint8_t* data, int width, int height, int format, int wrapMode, float u,
                                 float v);
bool GetImagePixelBlock(const uint8_t* data, int width, int height, int format, int x, int y, int blockWidth,
                        int blockHeight, ColorRGBAf* out);
bool GetImagePixelBlock(const uint8_t* data, int width, int height, int format, int x, int y, int blockWidth,
                        int blockHeight, ColorRGBA32* out);
bool SetImagePixelBlock(uint8_t* data, int width, int height, int format, int x, int y, int blockWidth,
                        int blockHeight, int colorCount, const ColorRGBAf* colors);

// Decodes the blocks covering the rectangle into RGBA32 texels allocated under
// kMemTempAlloc (the caller frees them). Texel (x mod tile, y mod tile) of the
// result is (x, y) of the image; for PVRTC the whole image is decoded (tile
// is the width). Formats without a decoder read as zeros.
uint8_t* HandleDecompression(const uint8_t* data, int width, int height, int format, int x, int y, int blockWidth,
                             int blockHeight, int& tile, int& rowLength);

Vector4f GetTextureDecodeValues(int usageMode, int colorSpace, float intensity);
