/*
 * Decoding and encoding both run through C callbacks that carry a small struct as their user
 * pointer. On loading, the first byte selects a decoder; once that knows the picture's size it
 * calls back, the texture is shaped to fit, and rows are written directly into its store or, for a
 * compressing load, into a temporary buffer. If decoding fails, the texture is rebuilt with the
 * fallback picture before the upload. Encoding first brings the image to RGBA32 or RGB24, then
 * gathers the PNG in a growing array. The size limits are one global value, consulted on each
 * decode.
 */
#include "Runtime/Graphics/ImageFiles/ImageConversion.h"

#include <cstring>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/File/FileVFS.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageFiles/ImageCodecs.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"

namespace
{
ImageFileLimits gImageFileLimits;

// Rows as stored, row 0 (the bottom of the picture) first; R is red.
const char* const kQuestionMarkRows[8] = {
    "...RR...", "...RR...", "........", "...RR...", "....RR..", ".RR..RR.", ".RR..RR.", "..RRRR..",
};

// Expands the letter rows to RGB24 once. Red stays 255 in every pixel, and clearing green and blue
// turns white into red; the pixel at x = 3, y = 0 starts at byte 9.
struct QuestionMark
{
    uint8_t pixels[8 * 8 * 3];
    QuestionMark()
    {
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
            {
                uint8_t* p = pixels + (y * 8 + x) * 3;
                const bool red = kQuestionMarkRows[y][x] == 'R';
                p[0] = 255;
                p[1] = red ? 0 : 255;
                p[2] = red ? 0 : 255;
            }
    }
};

// Carries the request into BeginDecodedImage and its results back out. The temporary buffer
// belongs to Decode until a successful decode hands it to the caller.
struct DecodeTarget
{
    Texture2D* texture;
    int format;
    bool compress;
    ImageReference image;
    uint8_t* temporary;
};

// Runs in the middle of a decode, after the header and before the first row. It returns before the
// library is called again, so no long jump crosses this C++ frame.
unsigned char* BeginDecodedImage(void* user, unsigned width, unsigned height, int* rowBytes)
{
    DecodeTarget& target = *static_cast<DecodeTarget*>(user);
    const unsigned maxSide = static_cast<unsigned>(gImageFileLimits.maxSide);
    // The product is formed in 64 bits because the side limit can be raised: 32768 x 32768 x 4 is
    // 4294967296, one more than 32 bits hold, and is refused.
    if (width == 0 || height == 0 || width > maxSide || height > maxSide ||
        uint64_t(width) * uint64_t(height) * 4u > 0xFFFFFFFFu)
        return nullptr;
    if (!InitializeTextureImageLoad(*target.texture, target.format, int(width), int(height), target.compress,
                                    target.image, target.temporary))
        return nullptr;
    *rowBytes = target.image.GetRowBytes();
    return target.image.GetImageData();
}

LudraDecodeLimits DecoderLimits()
{
    LudraDecodeLimits limits;
    limits.maxSide = static_cast<unsigned>(gImageFileLimits.maxSide);
    limits.maxDecoderMemory = gImageFileLimits.maxDecoderMemory;
    return limits;
}

// A decoder can fail after the callback has already reshaped the texture and some rows have been
// written, so false means that the texture's contents are unspecified and the caller has to
// replace them. The buffer is freed here in that case, and the caller's temporary keeps its old
// value.
bool Decode(int (*decoder)(const unsigned char*, size_t, int, const LudraDecodeLimits*, const LudraImageSink*),
            Texture2D& texture, const void* bytes, size_t length, int format, int channelFlag, bool compress,
            uint8_t*& temporary)
{
    DecodeTarget target{&texture, format, compress, ImageReference(), nullptr};
    const LudraImageSink sink{&target, &BeginDecodedImage};
    const LudraDecodeLimits limits = DecoderLimits();
    const bool decoded = decoder(static_cast<const unsigned char*>(bytes), length, channelFlag, &limits, &sink) != 0;
    if (!decoded)
    {
        free_alloc_internal(target.temporary, kMemTexture);
        return false;
    }
    temporary = target.temporary;
    return true;
}

// An inclusive range test, so values between the two constants count as well.
bool IsDXTFormat(int format)
{
    return format >= kTexFormatDXT1 && format <= kTexFormatDXT5;
}

struct PngOutput
{
    dynamic_array<uint8_t>* bytes;
};

// Grows by half again at least, as the writer's chunks arrive.
int AppendPngBytes(void* user, const unsigned char* data, size_t count)
{
    dynamic_array<uint8_t>& out = *static_cast<PngOutput*>(user)->bytes;
    const uint64_t needed = uint64_t(out.size()) + count;
    if (needed > dynamic_array<uint8_t>::kCapacityMask)
        return 0;
    if (needed > out.capacity())
    {
        // With 4000 bytes held in a capacity of 4096, a chunk of 200 needs 4200 and reserves 6144,
        // while a chunk of 3000 reserves exactly 7000. Capping the result cannot make it too
        // small, since needed was checked against the same mask.
        const uint64_t grown = uint64_t(out.capacity()) * 3 / 2;
        uint64_t capacity = needed > grown ? needed : grown;
        if (capacity > dynamic_array<uint8_t>::kCapacityMask)
            capacity = dynamic_array<uint8_t>::kCapacityMask;
        out.reserve(static_cast<uint32_t>(capacity));
    }
    // The old size is where the chunk goes, so it is taken before the resize; data() is read
    // afterwards because growing may have moved the buffer.
    const uint32_t at = out.size();
    out.resize_uninitialized(static_cast<uint32_t>(needed));
    std::memcpy(out.data() + at, data, count);
    return 1;
}
}  // namespace

void SetImageFileLimits(const ImageFileLimits& limits)
{
    gImageFileLimits = limits;
}

const ImageFileLimits& GetImageFileLimits()
{
    return gImageFileLimits;
}

const uint8_t* GetQuestionMarkImage()
{
    static const QuestionMark mark;
    return mark.pixels;
}

bool InitializeTextureImageLoad(Texture2D& texture, int format, int width, int height, bool compress,
                                ImageReference& image, uint8_t*& temporary)
{
    const bool mipMaps = texture.HasMipMap();
    const int currentFormat = texture.GetTextureData() != nullptr ? texture.GetDataFormat() : kTexFormatARGB32;
    // A texture that already has this size, format and a store is written in place, so repeated
    // loads of like pictures skip InitTexture.
    const bool sameShape = texture.GetDataWidth() == width && texture.GetDataHeight() == height &&
                           currentFormat == format && texture.GetTextureData() != nullptr;
    if (!sameShape &&
        !texture.InitTexture(width, height, format, Texture2D::kNoInitialize | (mipMaps ? Texture2D::kMipmapMask : 0),
                             1))
        return false;
    if (!compress)
        return texture.GetWriteImageReference(image, 0, 0);
    if (unsigned(width) >= 0xFFFFFFFDu || unsigned(height) >= 0xFFFFFFFDu ||
        uint64_t(unsigned(width)) * uint64_t(unsigned(height)) > 0xFFFFFFFFu)
        return false;
    // A texture with mip levels gets a buffer large enough for the whole RGBA32 chain, although
    // the image handed to the decoder covers level 0 only.
    const int64_t size = mipMaps ? CalculateImageMipMapSize(width, height, kTexFormatRGBA32)
                                 : CalculateImageSize(width, height, kTexFormatRGBA32);
    if (size <= 0 || size > 0xFFFFFFFF)
        return false;
    temporary = static_cast<uint8_t*>(malloc_internal(size_t(size), 16, kMemTexture, 0, __FILE__, __LINE__));
    if (temporary == nullptr)
        return false;
    image = ImageReference(width, height, width * 4, kTexFormatRGBA32, temporary);
    return true;
}

bool LoadJpegIntoTexture(Texture2D& texture, const void* bytes, size_t length, bool compress, uint8_t*& temporary)
{
    // The flag asks the JPEG decoder for a fourth channel. It has to agree with the destination:
    // three bytes per pixel in an RGB24 texture, four in the RGBA32 buffer.
    return Decode(&LudraDecodeJpeg, texture, bytes, length, compress ? kTexFormatDXT1 : kTexFormatRGB24,
                  compress ? 1 : 0, compress, temporary);
}

bool LoadPngIntoTexture(Texture2D& texture, const void* bytes, size_t length, bool compress, uint8_t*& temporary)
{
    // For PNG the flag means alpha first, so it is set for the ARGB32 texture and clear for the
    // RGBA32 buffer, the reverse of the JPEG case.
    return Decode(&LudraDecodePng, texture, bytes, length, compress ? kTexFormatDXT5 : kTexFormatARGB32,
                  compress ? 0 : 1, compress, temporary);
}

bool LoadMemoryBufferIntoTexture(Texture2D& texture, const void* bytes, size_t length, int compression,
                                 bool markNonReadable)
{
    texture.UnshareTextureData();
    const bool compress = compression != kLoadImageUncompressed && gGraphicsCaps.supportsTextureFormat[kTexFormatDXT1];
    uint8_t* temporary = nullptr;
    bool decoded = false;
    if (bytes != nullptr && length != 0)
    {
        const uint8_t first = *static_cast<const uint8_t*>(bytes);
        if (first == 0xFF)
            decoded = LoadJpegIntoTexture(texture, bytes, length, compress, temporary);
        if (!decoded && first == 0x89)
            decoded = LoadPngIntoTexture(texture, bytes, length, compress, temporary);
    }
    if (!decoded)
    {
        // Also drops whatever shape a failed decode left behind. The format becomes RGB24, so a
        // compressing load that could not be decoded passes the DXT test below and returns true.
        if (!texture.InitTexture(8, 8, kTexFormatRGB24, 0, 1))
            return false;
        std::memcpy(texture.GetWritableImageData(0), GetQuestionMarkImage(), 8 * 8 * 3);
    }
    free_alloc_internal(temporary, kMemTexture);
    if (IsDXTFormat(texture.GetDataFormat()))
        return false;
    if (markNonReadable)
    {
        // Both flags are set before UpdateImageData, so they already hold during the upload.
        texture.SetIsReadable(false);
        texture.SetIsUnreloadable(true);
    }
    texture.UpdateImageData();
    return true;
}

bool ConvertImageToPNGBuffer(const ImageReference& image, dynamic_array<uint8_t>& out)
{
    if (image.GetImageData() == nullptr)
        return false;
    // The encoder only appends, so bytes already in the array stay in front of the PNG. After a
    // failure the array may hold part of a stream.
    out.reserve(4096);
    const int format = image.GetFormat();
    const bool alpha = HasAlphaTextureFormat(format);
    const ImageReference* source = &image;
    // Declared outside the branch because source may point to it until the encoder has finished.
    Image converted;
    if (!((format == kTexFormatRGBA32 && alpha) || format == kTexFormatRGB24))
    {
        // SetImage returns nothing, so a null pixel pointer is the sign of failure. ARGB32, for
        // example, becomes RGBA32, and RGB565 becomes RGB24.
        converted.SetImage(image.GetWidth(), image.GetHeight(), alpha ? kTexFormatRGBA32 : kTexFormatRGB24, false);
        if (converted.GetImageData() == nullptr)
            return false;
        converted.BlitImage(image, ImageReference::BLIT_COPY);
        source = &converted;
    }
    PngOutput output{&out};
    const bool written =
        LudraEncodePng(source->GetImageData(), unsigned(source->GetWidth()), unsigned(source->GetHeight()),
                       source->GetRowBytes(), source->GetFormat() == kTexFormatRGBA32, &AppendPngBytes, &output) != 0;
    return written && out.size() != 0;
}

bool ConvertImageToPNGFile(const ImageReference& image, const char* path)
{
    dynamic_array<uint8_t> bytes(kMemTexture);
    if (!ConvertImageToPNGBuffer(image, bytes))
        return false;
    return WriteBytesToFile(bytes.data(), int(bytes.size()), path);
}
