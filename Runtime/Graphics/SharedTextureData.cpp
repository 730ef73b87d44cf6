/*
 * Works out where each image and level lies in a texture's pixel store, and copies or converts
 * levels between stores. Level sizes and offsets are computed on demand from the width, height,
 * format and image size; GetLevelData turns them into a pointer, or null if the level does not
 * fit. ExtractMipLevel chooses between a copy of compressed blocks and a pixel blit. Both pick
 * their source level from the destination's size, not from its mip number.
 */
#include "Runtime/Graphics/SharedTextureData.h"

#include <cstring>
#include <new>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/TextureDecompression.h"
#include "Runtime/Graphics/TextureFormat.h"

SharedTextureData::SharedTextureData(MemLabelId label, int width, int height, int format, int imageSize,
                                     int imageCount, bool hasMipMaps, bool initialize)
    : m_Data(label), m_Width(width), m_Height(height), m_Format(format), m_ImageSize(imageSize),
      m_ImageCount(imageCount), m_HasMipMaps(hasMipMaps)
{
    // Multiplied in 64 bits so the product itself cannot wrap. A 2x2 RGBA32 chain has 16 + 4
    // bytes, and one pixel of slack makes 24.
    const uint32_t bytes = static_cast<uint32_t>(static_cast<int64_t>(imageSize) * imageCount +
                                                 GetBytesForOnePixel(format));
    if (initialize)
        m_Data.resize_initialized(bytes, 205);
    else
        m_Data.resize_uninitialized(bytes);
}

SharedTextureData* SharedTextureData::Create(MemLabelId label, int width, int height, int format, int imageSize,
                                             int imageCount, bool hasMipMaps, bool initialize)
{
    void* memory = malloc_internal(sizeof(SharedTextureData), alignof(SharedTextureData) > 16 ? alignof(SharedTextureData) : 16, label, 0, "", 0);
    return new (memory) SharedTextureData(label, width, height, format, imageSize, imageCount, hasMipMaps, initialize);
}

SharedTextureData* SharedTextureData::Clone(MemLabelId label) const
{
    // The same figures give the same byte count, so the copy below fits exactly. Filling the new
    // store first would be wasted, as every byte, slack included, is overwritten.
    SharedTextureData* copy =
        Create(label, m_Width, m_Height, m_Format, m_ImageSize, m_ImageCount, m_HasMipMaps, false);
    if (m_Data.size() != 0)
        std::memcpy(copy->m_Data.data(), m_Data.data(), m_Data.size());
    return copy;
}

int SharedTextureData::CountDataMipmaps() const
{
    return m_HasMipMaps ? CalculateMipMapCount3D(m_Width, m_Height, 1) : 1;
}

int SharedTextureData::GetLevelWidth(int mip) const
{
    // Shifting a 32-bit int by 32 or more is undefined, so large mips skip the shift. Sides stop
    // at 1: a width of 8 gives 2 at mip 2 and 1 from mip 3 on.
    const int w = mip < 31 ? m_Width >> mip : 0;
    return w > 1 ? w : 1;
}

int SharedTextureData::GetLevelHeight(int mip) const
{
    const int h = mip < 31 ? m_Height >> mip : 0;
    return h > 1 ? h : 1;
}

int64_t SharedTextureData::GetLevelOffset(int image, int mip) const
{
    // Plain arithmetic without a range check. In a store of six 4x4 DXT1 images, image 5 starts at
    // 5 * 8 = 40, while image 6 would give 48, the end of the data.
    return static_cast<int64_t>(image) * m_ImageSize + CalculateMipMapOffset(m_Width, m_Height, m_Format, mip);
}

const uint8_t* SharedTextureData::GetLevelData(int image, int mip) const
{
    if (image < 0 || image >= m_ImageCount || mip < 0 || mip >= CountDataMipmaps())
        return nullptr;
    const int64_t offset = GetLevelOffset(image, mip);
    const int64_t size = CalculateImageSize(GetLevelWidth(mip), GetLevelHeight(mip), m_Format);
    // The whole level has to fit, not just its first byte.
    if (offset < 0 || offset + size > static_cast<int64_t>(m_Data.size()))
        return nullptr;
    return m_Data.data() + offset;
}

bool SharedTextureData::GetImageReference(ImageReference& out, int image, int mip)
{
    if (m_Data.size() == 0 || IsAnyCompressedTextureFormat(m_Format))
        return false;
    const uint8_t* level = GetLevelData(image, mip);
    if (level == nullptr)
        return false;
    const int w = GetLevelWidth(mip);
    // The reference points into this store's memory with tightly packed rows, so it must not
    // outlive the store.
    out = ImageReference(w, GetLevelHeight(mip), w * GetBytesFromTextureFormat(m_Format), m_Format,
                         const_cast<uint8_t*>(level));
    return true;
}

int SourceMipLevelForBlit(int sourceWidth, int sourceHeight, int destinationWidth, int destinationHeight)
{
    auto log2Ceil = [](int x) {
        int n = 0;
        // The limit of 31 keeps the shift in range. 1 gives 0, 100 gives 7 and 256 gives 8.
        while (n < 31 && (1 << n) < x)
            ++n;
        return n;
    };
    const int a = log2Ceil(sourceWidth) - log2Ceil(destinationWidth);
    const int b = log2Ceil(sourceHeight) - log2Ceil(destinationHeight);
    // The axis that shrinks more decides, so the level can be smaller than the destination on the
    // other one: 64x8 into 32x8 picks level 1, which is 32x4.
    const int level = a > b ? a : b;
    return level > 0 ? level : 0;
}

namespace
{
int CappedSourceLevel(const SharedTextureData& store, int destinationWidth, int destinationHeight)
{
    int level = SourceMipLevelForBlit(store.GetWidth(), store.GetHeight(), destinationWidth, destinationHeight);
    // A short chain may not reach the level asked for: 20x20 into 1x1 asks for 5 - 0 = 5, but the
    // levels 20, 10, 5, 2, 1 end at index 4.
    const int last = store.HasMipMaps() ? store.CountDataMipmaps() - 1 : 0;
    return level < last ? level : last;
}
}

void SharedTextureData::ExtractCompressedImage(uint8_t* destination, int64_t destinationBytes, int destinationWidth,
                                               int destinationHeight, int image) const
{
    const int level = CappedSourceLevel(*this, destinationWidth, destinationHeight);
    const uint8_t* source = GetLevelData(image, level);
    if (source == nullptr)
        return;
    const int64_t sourceBytes = static_cast<int64_t>(m_Data.size()) - (source - m_Data.data());
    const int64_t levelBytes = CalculateImageSize(GetLevelWidth(level), GetLevelHeight(level), m_Format);
    const int64_t stored = CalculateImageSize(destinationWidth, destinationHeight, m_Format);
    // The destination level is measured in this store's format. If it does not fit the room given,
    // nothing is written.
    if (stored > destinationBytes)
        return;
    const int64_t sourceLimit = levelBytes < sourceBytes ? levelBytes : sourceBytes;
    // The block grid can be larger than the level's stored (bit-rate) size:
    // then the grid goes through scratch memory and the stored bytes are kept.
    const int64_t grid = CalculateImageSize(4, 4, m_Format) * ((destinationWidth + 3) / 4) *
                         ((destinationHeight + 3) / 4);
    // The size of a 4x4 image is that of one block. A 32x32 DXT1 level has 8 * 8 blocks of 8
    // bytes, 512 by either count, and is copied directly. A 5x5 ETC2 level has 2 * 2 blocks, 32
    // bytes against 13 stored, and takes the scratch path.
    if (grid <= stored)
    {
        BlitCopyCompressedImage(m_Format, source, sourceLimit, GetLevelWidth(level), GetLevelHeight(level),
                                destination, destinationWidth, destinationHeight, true);
        return;
    }
    uint8_t* scratch = static_cast<uint8_t*>(malloc_internal(static_cast<size_t>(grid), 16, kMemTempAlloc, 0, "", 0));
    BlitCopyCompressedImage(m_Format, source, sourceLimit, GetLevelWidth(level), GetLevelHeight(level), scratch,
                            destinationWidth, destinationHeight, true);
    std::memcpy(destination, scratch, static_cast<size_t>(stored));
    free_alloc_internal(scratch, kMemTempAlloc);
}

bool SharedTextureData::ExtractImage(ImageReference& destination, bool scale, int image) const
{
    const int level = CappedSourceLevel(*this, destination.GetWidth(), destination.GetHeight());
    const uint8_t* source = GetLevelData(image, level);
    if (source == nullptr)
        return false;
    const int w = GetLevelWidth(level);
    const int h = GetLevelHeight(level);
    auto blit = [&](const ImageReference& from) {
        if (scale)
        {
            destination.BlitImage(from, ImageReference::BLIT_BILINEAR_SCALE);
            return;
        }
        destination.BlitImage(from, ImageReference::BLIT_COPY);
        // An unscaled copy can leave columns and rows uncovered, so the edge pixels are repeated:
        // a 3x2 source in a 4x4 destination repeats its third column once and its second row
        // twice.
        PadImageBorder(destination, from.GetWidth(), from.GetHeight());
    };
    if (!IsAnyCompressedTextureFormat(m_Format))
    {
        blit(ImageReference(w, h, w * GetBytesFromTextureFormat(m_Format), m_Format, const_cast<uint8_t*>(source)));
        return true;
    }
    const int paddedW = (w + 3) / 4 * 4;
    const int paddedH = (h + 3) / 4 * 4;
    // Blocks decode only as a whole, so a 30x30 level is decoded at 32x32. The clip to the real
    // size below keeps the extra texels out of the scaling and the border. The decoded image has
    // to live until that blit is done.
    Image decoded(paddedW, paddedH, kTexFormatRGBA32, kMemTempAlloc);
    const int64_t levelBytes = CalculateImageSize(w, h, m_Format);
    if (!DecompressNativeTextureFormat(m_Format, paddedW, paddedH, source, levelBytes, paddedW, paddedH,
                                       decoded.GetImageData()))
        return false;
    blit(decoded.ClipImage(0, 0, w, h));
    return true;
}

void SharedTextureData::ExtractMipLevel(SharedTextureData& destination, int image, int mip,
                                        bool copyCompressedBlocks, bool scale) const
{
    if (m_Width == 0 || m_Height == 0)
        return;
    // An uncompressed destination goes on to the blit even with the flag set. A compressed one
    // without the flag gets no image reference below and is left untouched.
    if (copyCompressedBlocks && IsAnyCompressedTextureFormat(destination.m_Format))
    {
        const int64_t offset = destination.GetLevelOffset(image, mip);
        // GetLevelOffset does not check its arguments, so an image or mip beyond the destination
        // is caught here, before the pointer is formed.
        if (offset < 0 || offset >= static_cast<int64_t>(destination.m_Data.size()))
            return;
        ExtractCompressedImage(destination.m_Data.data() + offset,
                               static_cast<int64_t>(destination.m_Data.size()) - offset,
                               destination.GetLevelWidth(mip), destination.GetLevelHeight(mip), image);
        return;
    }
    ImageReference level;
    if (destination.GetImageReference(level, image, mip))
        ExtractImage(level, scale, image);
}
