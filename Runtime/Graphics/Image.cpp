/*
 * Computes texture storage sizes and moves pixels between images of differing size and format.
 * ImageReference is a view over memory it does not free, while Image allocates and frees its own
 * pixels and reuses the view's operations. Scaling and conversion go through a Prophecy surface
 * built over the same memory, and a view with no pixel pointer turns these operations into no-ops.
 * Block-compressed data bypasses the surfaces and is copied block by block. CreateMipMap ties the
 * parts together by blitting each level of a tightly packed chain from the one before it.
 */
#include "Runtime/Graphics/Image.h"

#include <cstring>

#include "Platform/Native/Prophecy/Surface.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Math/FloatConversion.h"

// Works in 64 bits because large textures overflow an int: 16384 by 16384 at 16 bytes a pixel is 4
// GiB. The blocks helper rounds each side up to whole blocks, so a 5 by 5 DXT1 image takes 2 by 2
// blocks, 32 bytes.
int64_t CalculateImageSize(int width, int height, int format)
{
    const int64_t w = width;
    const int64_t h = height;
    auto blocks = [&](int64_t n) { return ((w + n - 1) / n) * ((h + n - 1) / n); };
    auto maxOf = [](int64_t a, int64_t b) { return a > b ? a : b; };
    switch (format)
    {
    case kTexFormatDXT1:
    case kTexFormatATC_RGB4:
        return blocks(4) * 8;
    case kTexFormatDXT3:
    case kTexFormatDXT5:
    case kTexFormatATC_RGBA8:
        return blocks(4) * 16;
    case kTexFormatYUY2:
        return w * h * 2;
    case kTexFormatPVRTC_RGB2:
    case kTexFormatPVRTC_RGBA2:
        // Small images are charged for a minimum area of 16 by 8 pixels at 2 bits each, so even a
        // 1 by 1 level takes 32 bytes. The 4-bit variants below reach the same 32 bytes with 8 by
        // 8.
        return (maxOf(w, 16) * maxOf(h, 8) * 2 + 7) / 8;
    case kTexFormatPVRTC_RGB4:
    case kTexFormatPVRTC_RGBA4:
        return (maxOf(w, 8) * maxOf(h, 8) * 4 + 7) / 8;
    case kTexFormatETC_RGB4:
    case kTexFormatEAC_R:
    case kTexFormatEAC_R_SIGNED:
    case kTexFormatETC2_RGB:
    case kTexFormatETC2_RGBA1:
        return (maxOf(w, 4) * maxOf(h, 4) * 4 + 7) / 8;
    case kTexFormatEAC_RG:
    case kTexFormatEAC_RG_SIGNED:
    case kTexFormatETC2_RGBA8:
        return (maxOf(w, 4) * maxOf(h, 4) * 8 + 7) / 8;
    default:
        break;
    }
    if (IsASTCTextureFormat(format))
    {
        static const int kBlock[6] = {4, 5, 6, 8, 10, 12};
        // The formats run in groups of six that share the same order of block sizes, so the
        // remainder picks the side whichever group the format is in. Each block takes 16 bytes: 10
        // by 10 pixels in 5 by 5 blocks need 4 blocks, 64 bytes.
        return blocks(kBlock[(format - kTexFormatASTC_RGB_4x4) % 6]) * 16;
    }
    return h * w * GetBytesFromTextureFormat(format);
}

// Counts halvings of the largest side down to 1, including the full-size level: 64 by 16 by 1
// gives 7, and 5 by 5 by 1 gives 3 (5, 2, 1). A size of zero still counts as one level.
int CalculateMipMapCount3D(int width, int height, int depth)
{
    int size = width > height ? width : height;
    size = size > depth ? size : depth;
    int count = 1;
    while (size > 1)
    {
        size >>= 1;
        ++count;
    }
    return count;
}

// Adds up the sizes of the levels before the requested one. For 4 by 4 RGBA32, level 2 starts at
// 64 + 16 = 80. Passing the full level count gives the size of the whole chain, here 84, which is
// how CalculateImageMipMapSize uses it.
int64_t CalculateMipMapOffset(int width, int height, int format, int level)
{
    // Needed because the loop raises each side to at least 1 and would give an empty image a size.
    if (width == 0 || height == 0)
        return 0;
    int64_t offset = 0;
    for (int i = 0; i < level; ++i)
    {
        const int w = (width >> i) > 1 ? (width >> i) : 1;
        const int h = (height >> i) > 1 ? (height >> i) : 1;
        offset += CalculateImageSize(w, h, format);
        // Stops before i reaches 32, where shifting a 32-bit int is undefined.
        if (i >= 31)
            break;
    }
    return offset;
}

int64_t CalculateImageMipMapSize(int width, int height, int format)
{
    return CalculateMipMapOffset(width, height, format, CalculateMipMapCount3D(width, height, 1));
}

// The gate for pixel access: a view of another format never takes its pointer, Allocate returns
// null for it and CreateMipMap does nothing.
bool IsBlitterFormat(int format)
{
    return (format >= 1 && format <= 8) || (format >= 13 && format <= 21);
}

// Integer masks are given in the order red, green, blue, alpha and apply to the pixel read as a
// little-endian number. ARGB32 therefore has alpha in the lowest byte, 0x000000FF, because alpha
// comes first in memory. A format with no case gets a default-constructed PixelFormat.
prcore::PixelFormat GetProphecyPixelFormat(int format)
{
    using prcore::PixelFormat;
    static const uint8_t kRGBA[4] = {0, 1, 2, 3};
    static const uint8_t kARGB[4] = {3, 0, 1, 2};
    switch (format)
    {
    case kTexFormatAlpha8: return PixelFormat::Integer(8, 0, 0, 0, 0xFF);
    case kTexFormatARGB4444: return PixelFormat::Integer(16, 0x0F00, 0x00F0, 0x000F, 0xF000);
    case kTexFormatRGB24: return PixelFormat::Integer(24, 0x0000FF, 0x00FF00, 0xFF0000, 0);
    case kTexFormatRGBA32: return PixelFormat::Integer(32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000);
    case kTexFormatARGB32: return PixelFormat::Integer(32, 0x0000FF00, 0x00FF0000, 0xFF000000, 0x000000FF);
    case kTexFormatARGBFloat: return PixelFormat::Floating(PixelFormat::kFloat, 4, kARGB);
    case kTexFormatRGB565: return PixelFormat::Integer(16, 0xF800, 0x07E0, 0x001F, 0);
    case kTexFormatBGR24: return PixelFormat::Integer(24, 0xFF0000, 0x00FF00, 0x0000FF, 0);
    case kTexFormatRGBA4444: return PixelFormat::Integer(16, 0xF000, 0x0F00, 0x00F0, 0x000F);
    case kTexFormatBGRA32: return PixelFormat::Integer(32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000);
    case kTexFormatRHalf: return PixelFormat::Floating(PixelFormat::kHalf, 1, kRGBA);
    case kTexFormatRGHalf: return PixelFormat::Floating(PixelFormat::kHalf, 2, kRGBA);
    case kTexFormatRGBAHalf: return PixelFormat::Floating(PixelFormat::kHalf, 4, kRGBA);
    case kTexFormatRFloat: return PixelFormat::Floating(PixelFormat::kFloat, 1, kRGBA);
    case kTexFormatRGFloat: return PixelFormat::Floating(PixelFormat::kFloat, 2, kRGBA);
    case kTexFormatRGBAFloat: return PixelFormat::Floating(PixelFormat::kFloat, 4, kRGBA);
    case kTexFormatYUY2: return PixelFormat::Integer(16, 0xFF00, 0x00FF, 0, 0);
    default: return PixelFormat();
    }
}

namespace
{
prcore::Surface ToSurface(const ImageReference& image)
{
    return prcore::Surface(image.GetWidth(), image.GetHeight(), image.GetRowBytes(),
                           GetProphecyPixelFormat(image.GetFormat()), image.GetImageData());
}
}

ImageReference::ImageReference(int width, int height, int rowBytes, int format, void* image)
    : m_Format(format), m_Width(width), m_Height(height), m_RowBytes(rowBytes)
{
    // Width, height and format are stored even when the pointer is refused, so m_Image, not the
    // size, tells whether there are pixels to work on.
    if (image != nullptr && width > 0 && height > 0 && IsBlitterFormat(format))
        m_Image = static_cast<uint8_t*>(image);
}

void ImageReference::BlitImage(const ImageReference& source, BlitMode mode)
{
    if (m_Image == nullptr || source.m_Image == nullptr)
        return;
    prcore::Surface destination = ToSurface(*this);
    const prcore::Surface from = ToSurface(source);
    // One floating side is enough to need the float path, whichever direction the conversion goes.
    const bool floating =
        destination.GetPixelFormat().IsFloating() || from.GetPixelFormat().IsFloating();
    if (floating)
        destination.BlitImageFloat(from, static_cast<prcore::Surface::BlitMode>(mode));
    else
        destination.BlitImage(from, static_cast<prcore::Surface::BlitMode>(mode));
}

// Copies without scaling and trims whatever falls outside this image. With x = -2 and a source 5
// wide, the copy starts at source column 2, is 3 wide and lands at column 0.
void ImageReference::BlitImage(int x, int y, const ImageReference& source)
{
    if (m_Image == nullptr || source.m_Image == nullptr)
        return;
    int sx = 0;
    int sy = 0;
    int w = source.m_Width;
    int h = source.m_Height;
    if (x < 0)
    {
        // The negative part has to become a source offset here, since ClipImage only moves a
        // negative origin to 0 and does not shorten the width.
        sx = -x;
        w += x;
        x = 0;
    }
    if (y < 0)
    {
        sy = -y;
        h += y;
        y = 0;
    }
    if (x + w > m_Width)
        w = m_Width - x;
    if (y + h > m_Height)
        h = m_Height - y;
    if (w <= 0 || h <= 0)
        return;
    // Both clips have the same size, so the scaling-capable blit below sees equal rectangles.
    ImageReference to = ClipImage(x, y, w, h);
    const ImageReference from = source.ClipImage(sx, sy, w, h);
    to.BlitImage(from, BLIT_COPY);
}

// Swaps rows from the outside in, and the middle row of an odd height stays put. Rows pass through
// a fixed buffer, so no allocation is needed: a 400-byte row moves as 256 and then 144 bytes. Only
// width times pixel size is swapped, so padding between rows is left as it was.
void ImageReference::FlipImageY()
{
    if (m_Image == nullptr)
        return;
    const size_t rowBytes = static_cast<size_t>(m_Width) * static_cast<size_t>(GetBytesFromTextureFormat(m_Format));
    uint8_t scratch[256];
    for (int top = 0, bottom = m_Height - 1; top < bottom; ++top, --bottom)
    {
        uint8_t* a = GetRowPtr(top);
        uint8_t* b = GetRowPtr(bottom);
        for (size_t done = 0; done < rowBytes; done += sizeof(scratch))
        {
            const size_t n = rowBytes - done < sizeof(scratch) ? rowBytes - done : sizeof(scratch);
            std::memcpy(scratch, a + done, n);
            std::memcpy(a + done, b + done, n);
            std::memcpy(b + done, scratch, n);
        }
    }
}

void ImageReference::ClearImage(const ColorRGBA32& color, ClearMode mode)
{
    if (m_Image == nullptr)
        return;
    const uint8_t rgba[4] = {color.r, color.g, color.b, color.a};
    ToSurface(*this).ClearImage(rgba, mode);
}

// Returns a view into the same memory with the same row stride, so writes through it change this
// image, and it must not outlive the pixels. A rectangle wholly outside comes back with a zero
// side and no pixel pointer.
ImageReference ImageReference::ClipImage(int x, int y, int width, int height) const
{
    if (m_Image == nullptr)
        return ImageReference(0, 0, m_RowBytes, m_Format, nullptr);
    const int cx = x < 0 ? 0 : (x < m_Width ? x : m_Width);
    const int cy = y < 0 ? 0 : (y < m_Height ? y : m_Height);
    // Summed in 64 bits so that a very large width cannot overflow before it is cut to the image.
    const int64_t right = static_cast<int64_t>(cx) + width;
    const int64_t top = static_cast<int64_t>(cy) + height;
    const int64_t cw = (right < m_Width ? right : m_Width) - cx;
    const int64_t ch = (top < m_Height ? top : m_Height) - cy;
    const int w = cw > 0 ? static_cast<int>(cw) : 0;
    const int h = ch > 0 ? static_cast<int>(ch) : 0;
    uint8_t* start = m_Image + static_cast<intptr_t>(cx) * GetBytesFromTextureFormat(m_Format) +
                     static_cast<intptr_t>(cy) * m_RowBytes;
    return ImageReference(w, h, m_RowBytes, m_Format, start);
}

Image::Image(int width, int height, int format, MemLabelId label) : m_Label(label)
{
    m_Format = format;
    m_Width = width;
    m_Height = height;
    m_RowBytes = width * GetBytesFromTextureFormat(format);
    m_Image = Allocate(width, height, format);
}

Image::~Image()
{
    if (m_Image != nullptr)
        free_alloc_internal(m_Image, m_Label);
}

uint8_t* Image::Allocate(int width, int height, int format) const
{
    if (width <= 0 || height <= 0 || !IsBlitterFormat(format))
        return nullptr;
    // Reserves one pixel's worth of bytes beyond the image itself; SetImage counts a similar tail
    // when it compares sizes.
    const size_t size = static_cast<size_t>(width) * static_cast<size_t>(GetBytesFromTextureFormat(format)) *
                            static_cast<size_t>(height) +
                        static_cast<size_t>(GetMaxBytesPerPixel(format));
    return static_cast<uint8_t*>(malloc_internal(size, 16, m_Label, 0, "", 0));
}

// Changes the shape without converting the pixels, so the contents should be treated as undefined
// until they are written. Size or format values that Allocate refuses leave the image without
// pixels, though the new fields are still stored.
void Image::SetImage(int width, int height, int format, bool shrinkAllowed)
{
    const int64_t oldSize = static_cast<int64_t>(m_RowBytes) * m_Height + GetBytesFromTextureFormat(m_Format);
    const int64_t newSize = static_cast<int64_t>(width) * height * GetBytesFromTextureFormat(format) +
                            GetBytesFromTextureFormat(format);
    const bool usable = width > 0 && height > 0 && IsBlitterFormat(format);
    // Without shrinking, any block that is large enough is kept; with it, only one of exactly
    // equal size. Going from 8 by 8 to 4 by 4 in RGBA32 compares 260 with 68 bytes, so the block
    // is kept in the first case and replaced in the second. The old size comes from the current
    // fields, so growing back to 8 by 8 allocates anew.
    const bool keep = m_Image != nullptr && usable &&
                      ((!shrinkAllowed && oldSize >= newSize) || (shrinkAllowed && oldSize == newSize));
    if (!keep)
    {
        if (m_Image != nullptr)
            free_alloc_internal(m_Image, m_Label);
        m_Image = Allocate(width, height, format);
    }
    m_Format = format;
    m_Width = width;
    m_Height = height;
    m_RowBytes = width * GetBytesFromTextureFormat(format);
}

void Image::SetImage(const ImageReference& source, bool shrinkAllowed)
{
    // Copying an image onto itself would at best change nothing, and the resize could free the
    // pixels about to be read.
    if (&source == this)
        return;
    SetImage(source.GetWidth(), source.GetHeight(), source.GetFormat(), shrinkAllowed);
    BlitImage(source, BLIT_COPY);
}

void Image::ReformatImage(const ImageReference& source, int width, int height, int format, BlitMode mode)
{
    // The new buffer is filled before the old one is freed, so the source may be this very image,
    // as it is in the overload below.
    uint8_t* buffer = Allocate(width, height, format);
    ImageReference target(width, height, width * GetBytesFromTextureFormat(format), format, buffer);
    target.BlitImage(source, mode);
    if (m_Image != nullptr)
        free_alloc_internal(m_Image, m_Label);
    m_Image = buffer;
    m_Format = format;
    m_Width = width;
    m_Height = height;
    m_RowBytes = width * GetBytesFromTextureFormat(format);
}

void Image::ReformatImage(int width, int height, int format, BlitMode mode)
{
    if (width == m_Width && height == m_Height && format == m_Format)
        return;
    ReformatImage(*this, width, height, format, mode);
}

namespace
{
int CompressedBlockBytes(int format)
{
    switch (format)
    {
    case kTexFormatDXT1:
    case kTexFormatETC_RGB4:
    case kTexFormatATC_RGB4:
    case kTexFormatEAC_R:
    case kTexFormatEAC_R_SIGNED:
    case kTexFormatETC2_RGB:
    case kTexFormatETC2_RGBA1:
        return 8;
    default:
        return 16;
    }
}

// Copies n bytes from offset of a source of sourceBytes bytes; what lies
// beyond the source reads as zero.
void CopyBounded(uint8_t* destination, const uint8_t* source, int64_t sourceBytes, int64_t offset, int64_t n)
{
    int64_t available = sourceBytes - offset;
    if (available < 0)
        available = 0;
    const int64_t copied = available < n ? available : n;
    if (copied > 0)
        std::memcpy(destination, source + offset, static_cast<size_t>(copied));
    if (copied < n)
        std::memset(destination + copied, 0, static_cast<size_t>(n - copied));
}
}

// Copies the top-left blocks that both images share, with no decoding. Both sides round up to 4 by
// 4 blocks: a DXT1 source 10 wide has 3 blocks, 24 bytes a row, and a destination 16 wide has 32.
// With fillRest the remaining 8 bytes and any further rows are zeroed; without it they keep their
// old contents.
void BlitCopyCompressedImage(int format, const uint8_t* source, int64_t sourceBytes, int sourceWidth,
                             int sourceHeight, uint8_t* destination, int destinationWidth, int destinationHeight,
                             bool fillRest)
{
    const int64_t blockBytes = CompressedBlockBytes(format);
    const int64_t sourceRow = blockBytes * ((sourceWidth + 3) / 4);
    const int64_t destinationRow = blockBytes * ((destinationWidth + 3) / 4);
    const int64_t copiedRow = sourceRow < destinationRow ? sourceRow : destinationRow;
    const int sourceRows = (sourceHeight + 3) / 4;
    const int destinationRows = (destinationHeight + 3) / 4;
    const int rows = sourceRows < destinationRows ? sourceRows : destinationRows;
    for (int row = 0; row < rows; ++row)
    {
        uint8_t* to = destination + row * destinationRow;
        CopyBounded(to, source, sourceBytes, row * sourceRow, copiedRow);
        if (fillRest && copiedRow < destinationRow)
            std::memset(to + copiedRow, 0, static_cast<size_t>(destinationRow - copiedRow));
    }
    if (fillRest)
        for (int row = rows; row < destinationRows; ++row)
            std::memset(destination + row * destinationRow, 0, static_cast<size_t>(destinationRow));
}

// A DXT5 block is 8 bytes of alpha followed by 8 bytes of colour laid out like a DXT1 block, so
// the colour half is copied as it is and only alpha has to be made up.
void BlitCopyCompressedDXT1ToDXT5(const uint8_t* source, int64_t sourceBytes, int sourceWidth, int sourceHeight,
                                  uint8_t* destination, int destinationWidth, int destinationHeight)
{
    const int blocksAcross = (sourceWidth + 3) / 4;
    const int blocksDown = (sourceHeight + 3) / 4;
    const int destinationAcross = (destinationWidth + 3) / 4;
    const int destinationDown = (destinationHeight + 3) / 4;
    const int64_t destinationRow = static_cast<int64_t>(destinationAcross) * 16;
    int64_t offset = 0;
    for (int by = 0; by < blocksDown; ++by)
    {
        // The offset advances in the loop header so that blocks skipped by the continue still
        // consume their 8 source bytes; otherwise every later block would be read from the wrong
        // place.
        for (int bx = 0; bx < blocksAcross; ++bx, offset += 8)
        {
            if (bx >= destinationAcross || by >= destinationDown)
                continue;
            uint8_t* to = destination + by * destinationRow + bx * 16;
            // All ones makes both alpha endpoints 255 and every index 7. With equal endpoints,
            // DXT5 decodes index 7 as 255, so the block is fully opaque.
            std::memset(to, 0xFF, 8);
            CopyBounded(to + 8, source, sourceBytes, offset, 8);
        }
    }
}

// Repeats the last source column to the right and the last source row downwards, so sampling just
// past the source edge finds the edge colour. The source must already sit in the corner at row 0,
// column 0.
void PadImageBorder(ImageReference& image, int sourceWidth, int sourceHeight)
{
    uint8_t* pixels = image.GetImageData();
    if (pixels == nullptr || sourceWidth <= 0 || sourceHeight <= 0)
        return;
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    const int bpp = GetBytesFromTextureFormat(image.GetFormat());
    // Keeps the edge pixel inside the image when the stated source is larger than it.
    sourceWidth = sourceWidth < width ? sourceWidth : width;
    sourceHeight = sourceHeight < height ? sourceHeight : height;
    for (int y = 0; y < sourceHeight; ++y)
    {
        uint8_t* row = image.GetRowPtr(y);
        const uint8_t* last = row + (sourceWidth - 1) * bpp;
        for (int x = sourceWidth; x < width; ++x)
            std::memcpy(row + x * bpp, last, static_cast<size_t>(bpp));
    }
    const uint8_t* lastRow = image.GetRowPtr(sourceHeight - 1);
    const uint8_t* corner = lastRow + (sourceWidth - 1) * bpp;
    // The area right of and below the source is filled from the corner pixel, which is the last
    // one of the last source row.
    for (int y = sourceHeight; y < height; ++y)
    {
        uint8_t* row = image.GetRowPtr(y);
        std::memcpy(row, lastRow, static_cast<size_t>(sourceWidth) * static_cast<size_t>(bpp));
        for (int x = sourceWidth; x < width; ++x)
            std::memcpy(row + x * bpp, corner, static_cast<size_t>(bpp));
    }
}

namespace
{
// The volume builder averages two slices per channel, whatever the layout.
void AverageSlices(uint8_t* destination, const uint8_t* other, int64_t pixels, int format)
{
    const int bpp = GetBytesFromTextureFormat(format);
    switch (format)
    {
    case kTexFormatARGB4444:
    case kTexFormatRGBA4444:
    case kTexFormatRGB565:
    {
        // Field widths from the lowest bit up. RGB565 has three fields, and its closing 0 ends the
        // channel loop early.
        const int fields[3][4] = {{4, 4, 4, 4}, {4, 4, 4, 4}, {5, 6, 5, 0}};
        const int* f = fields[format == kTexFormatRGB565 ? 2 : 0];
        for (int64_t i = 0; i < pixels; ++i)
        {
            uint16_t a, b;
            std::memcpy(&a, destination + 2 * i, 2);
            std::memcpy(&b, other + 2 * i, 2);
            uint16_t out = 0;
            int shift = 0;
            for (int k = 0; k < 4 && f[k] != 0; ++k)
            {
                const uint16_t mask = static_cast<uint16_t>((1u << f[k]) - 1u);
                // Each field is averaged on its own so that no carry reaches its neighbour. The
                // result rounds down: 15 and 14 sum to 29 and give 14.
                const uint16_t v = static_cast<uint16_t>(((((a >> shift) & mask) + ((b >> shift) & mask)) >> 1) & mask);
                out = static_cast<uint16_t>(out | (v << shift));
                shift += f[k];
            }
            std::memcpy(destination + 2 * i, &out, 2);
        }
        return;
    }
    case kTexFormatRHalf:
    case kTexFormatRGHalf:
    case kTexFormatRGBAHalf:
    {
        const int64_t count = pixels * bpp / 2;
        for (int64_t i = 0; i < count; ++i)
        {
            uint16_t a, b;
            std::memcpy(&a, destination + 2 * i, 2);
            std::memcpy(&b, other + 2 * i, 2);
            // Half floats must be widened first, because averaging their bit patterns as integers
            // does not give the mean value.
            const uint16_t out = FloatToHalf((HalfToFloat(a) + HalfToFloat(b)) * 0.5f);
            std::memcpy(destination + 2 * i, &out, 2);
        }
        return;
    }
    case kTexFormatARGBFloat:
    case kTexFormatRFloat:
    case kTexFormatRGFloat:
    case kTexFormatRGBAFloat:
    {
        const int64_t count = pixels * bpp / 4;
        for (int64_t i = 0; i < count; ++i)
        {
            float a, b;
            std::memcpy(&a, destination + 4 * i, 4);
            std::memcpy(&b, other + 4 * i, 4);
            const float out = (a + b) * 0.5f;
            std::memcpy(destination + 4 * i, &out, 4);
        }
        return;
    }
    default:
    {
        const int64_t count = pixels * bpp;
        // The sum is formed as an int, so 255 + 255 does not wrap before the shift. Halves round
        // down: 3 and 4 give 3.
        for (int64_t i = 0; i < count; ++i)
            destination[i] = static_cast<uint8_t>((destination[i] + other[i]) >> 1);
        return;
    }
    }
}
}

// Fills in every level after the first, so the buffer must already hold level 0 and have room for
// the whole chain. Levels follow each other without gaps, and each is made from the one just
// written. For depth, a 4 by 4 by 4 volume goes to 2 by 2 by 2 and then to a single pixel.
void CreateMipMap(uint8_t* pixels, int width, int height, int depth, int format)
{
    if (pixels == nullptr || !IsBlitterFormat(format))
        return;
    const int bpp = GetBytesFromTextureFormat(format);
    const int levels = CalculateMipMapCount3D(width, height, depth);
    uint8_t* scratch = nullptr;
    if (depth >= 2)
    {
        const int w1 = width / 2 > 1 ? width / 2 : 1;
        const int h1 = height / 2 > 1 ? height / 2 : 1;
        // Sized for one slice of the first reduced level, which is the largest the loop needs, so
        // the same buffer serves all later levels.
        scratch = static_cast<uint8_t*>(malloc_internal(static_cast<size_t>(w1) * h1 * bpp + bpp, 16,
                                                        kMemTempAlloc, 0, "", 0));
    }
    uint8_t* level = pixels;
    int w = width;
    int h = height;
    int d = depth;
    for (int i = 0; i + 1 < levels; ++i)
    {
        const int w1 = w / 2 > 1 ? w / 2 : 1;
        const int h1 = h / 2 > 1 ? h / 2 : 1;
        const int d1 = d / 2 > 1 ? d / 2 : 1;
        const int64_t slice = static_cast<int64_t>(w) * h * bpp;
        const int64_t slice1 = static_cast<int64_t>(w1) * h1 * bpp;
        uint8_t* next = level + slice * d;
        // Also taken by a volume once its depth has come down to 1, while width and height may
        // still be shrinking.
        if (d < 2)
        {
            const ImageReference from(w, h, w * bpp, format, level);
            ImageReference to(w1, h1, w1 * bpp, format, next);
            to.BlitImage(from, ImageReference::BLIT_BILINEAR_SCALE);
        }
        else
        {
            // Each output slice is the mean of two scaled input slices. An odd depth drops its
            // last slice: 3 slices give one output, made from slices 0 and 1.
            for (int j = 0; j < d1; ++j)
            {
                const ImageReference first(w, h, w * bpp, format, level + slice * (2 * j));
                const ImageReference second(w, h, w * bpp, format, level + slice * (2 * j + 1));
                ImageReference to(w1, h1, w1 * bpp, format, next + slice1 * j);
                ImageReference temp(w1, h1, w1 * bpp, format, scratch);
                to.BlitImage(first, ImageReference::BLIT_BILINEAR_SCALE);
                temp.BlitImage(second, ImageReference::BLIT_BILINEAR_SCALE);
                AverageSlices(next + slice1 * j, scratch, static_cast<int64_t>(w1) * h1, format);
            }
        }
        level = next;
        w = w1;
        h = h1;
        d = d1;
    }
    if (scratch != nullptr)
        free_alloc_internal(scratch, kMemTempAlloc);
}
