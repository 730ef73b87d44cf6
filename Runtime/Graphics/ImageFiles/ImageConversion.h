// PNG and JPEG files held in memory become a Texture2D's pixels; images are
// encoded as PNG into memory or a file. A file that cannot be decoded gives
// the 8 x 8 question mark instead. Images are stored bottom row first, files
// top row first; the decoders and the encoder flip accordingly.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Containers/dynamic_array.h"

class ImageReference;
class Texture2D;

// 0 keeps the decoded pixels; anything else asks for a compressed texture,
// which only a device with DXT textures honours (and no compressor exists).
enum LoadImageCompression
{
    kLoadImageUncompressed = 0,
    kLoadImageDXTCompressDithered = 1,
    kLoadImageDXTCompress = 2
};

// Bounds of what a decoder takes from outside bytes: a picture wider or
// taller than maxSide is refused (and so shown as the question mark).
struct ImageFileLimits
{
    int maxSide = 16384;
    long maxDecoderMemory = 0;  // the JPEG library's working memory; 0 for its own default
};
void SetImageFileLimits(const ImageFileLimits& limits);
const ImageFileLimits& GetImageFileLimits();

// True unless the fallback cannot be made or a compressed result was asked for.
bool LoadMemoryBufferIntoTexture(Texture2D& texture, const void* bytes, size_t length, int compression,
                                 bool markNonReadable);
// The two decoders; temporary receives the RGBA32 buffer a compressing load
// decodes into, which the caller frees (kMemTexture).
bool LoadJpegIntoTexture(Texture2D& texture, const void* bytes, size_t length, bool compress, uint8_t*& temporary);
bool LoadPngIntoTexture(Texture2D& texture, const void* bytes, size_t length, bool compress, uint8_t*& temporary);
// Prepares the texture and the image the decoder writes into.
bool InitializeTextureImageLoad(Texture2D& texture, int format, int width, int height, bool compress,
                                ImageReference& image, uint8_t*& temporary);

// The fallback picture's pixels, RGB24, row 0 (the bottom) first.
const uint8_t* GetQuestionMarkImage();

bool ConvertImageToPNGBuffer(const ImageReference& image, dynamic_array<uint8_t>& out);
bool ConvertImageToPNGFile(const ImageReference& image, const char* path);
