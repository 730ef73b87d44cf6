// CPU images: a view on pixels someone else owns (ImageReference) and an
// image that owns its buffer (Image); the byte sizes of every format at every
// mip level; whole-image conversion, scaling, flipping, clearing, clipping,
// border padding, compressed block copies and mip-chain building.
#pragma once

#include <cstdint>

#include "Runtime/Allocator/AllocatorLabels.h"
#include "Runtime/Math/Color.h"

namespace prcore
{
struct PixelFormat;
}

// Sizes are computed in 64 bits so that callers can refuse what does not fit
// the 32-bit sizes files and devices use.
int64_t CalculateImageSize(int width, int height, int format);
int CalculateMipMapCount3D(int width, int height, int depth);
int64_t CalculateMipMapOffset(int width, int height, int format, int level);
int64_t CalculateImageMipMapSize(int width, int height, int format);

// Formats the blitter understands: 1 to 8 and 13 to 21.
bool IsBlitterFormat(int format);
prcore::PixelFormat GetProphecyPixelFormat(int format);

class ImageReference
{
public:
    enum BlitMode
    {
        BLIT_COPY = 0,
        BLIT_SCALE = 1,
        BLIT_BILINEAR_SCALE = 2
    };
    enum ClearMode
    {
        CLEAR_COLOR = 1,
        CLEAR_ALPHA = 2,
        CLEAR_COLOR_ALPHA = 3
    };

    ImageReference() = default;
    // The pixel pointer is kept only for a non-null pointer, positive sizes
    // and a format the blitter understands.
    ImageReference(int width, int height, int rowBytes, int format, void* image);

    int GetFormat() const { return m_Format; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetRowBytes() const { return m_RowBytes; }
    uint8_t* GetImageData() const { return m_Image; }
    uint8_t* GetRowPtr(int y) const { return m_Image + static_cast<intptr_t>(y) * m_RowBytes; }

    void BlitImage(const ImageReference& source, BlitMode mode = BLIT_COPY);
    // Copies the source at its own size to (x, y), clipped to this image.
    void BlitImage(int x, int y, const ImageReference& source);
    void FlipImageY();
    void ClearImage(const ColorRGBA32& color, ClearMode mode = CLEAR_COLOR_ALPHA);
    ImageReference ClipImage(int x, int y, int width, int height) const;

protected:
    int32_t m_Format = 0;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_RowBytes = 0;
    uint8_t* m_Image = nullptr;
};

class Image : public ImageReference
{
public:
    explicit Image(MemLabelId label = kMemTexture) : m_Label(label) {}
    Image(int width, int height, int format, MemLabelId label = kMemTexture);
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    void SetImage(int width, int height, int format, bool shrinkAllowed);
    void SetImage(const ImageReference& source, bool shrinkAllowed);
    void ReformatImage(const ImageReference& source, int width, int height, int format, BlitMode mode = BLIT_COPY);
    void ReformatImage(int width, int height, int format, BlitMode mode = BLIT_COPY);

private:
    uint8_t* Allocate(int width, int height, int format) const;
    MemLabelId m_Label;
};

// Block copies between block grids. The source holds sourceBytes bytes; block
// bytes beyond them read as zero.
void BlitCopyCompressedImage(int format, const uint8_t* source, int64_t sourceBytes, int sourceWidth,
                             int sourceHeight, uint8_t* destination, int destinationWidth, int destinationHeight,
                             bool fillRest);
void BlitCopyCompressedDXT1ToDXT5(const uint8_t* source, int64_t sourceBytes, int sourceWidth, int sourceHeight,
                                  uint8_t* destination, int destinationWidth, int destinationHeight);
void PadImageBorder(ImageReference& image, int sourceWidth, int sourceHeight);
// Fills levels 1 .. n-1 of a chain whose level 0 is filled.
void CreateMipMap(uint8_t* pixels, int width, int height, int depth, int format);
