// The reference-counted CPU pixel store of a 2D texture: every image with its
// mip chain back to back, plus one pixel of slack. Copies of a texture's data
// share one store; the last release frees it, on whichever thread.
#pragma once

#include <cstdint>

#include "Runtime/Allocator/AllocatorLabels.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Threads/ThreadSharedObject.h"

class ImageReference;

class SharedTextureData : public ThreadSharedObject
{
public:
    // The caller has checked that imageSize * imageCount plus the slack fits
    // 31 bits. Initialised stores hold 205 in every byte.
    SharedTextureData(MemLabelId label, int width, int height, int format, int imageSize, int imageCount,
                      bool hasMipMaps, bool initialize);
    // Made with malloc_internal under the label; released with Release(label).
    static SharedTextureData* Create(MemLabelId label, int width, int height, int format, int imageSize,
                                     int imageCount, bool hasMipMaps, bool initialize);
    SharedTextureData* Clone(MemLabelId label) const;

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetFormat() const { return m_Format; }
    int GetImageSize() const { return m_ImageSize; }
    int GetImageCount() const { return m_ImageCount; }
    bool HasMipMaps() const { return m_HasMipMaps; }
    int CountDataMipmaps() const;
    uint8_t* GetData() { return m_Data.data(); }
    const uint8_t* GetData() const { return m_Data.data(); }
    int64_t GetDataSize() const { return m_Data.size(); }
    // Level mip of image, or null when it lies outside the store.
    const uint8_t* GetLevelData(int image, int mip) const;
    int64_t GetLevelOffset(int image, int mip) const;
    int GetLevelWidth(int mip) const;
    int GetLevelHeight(int mip) const;

    // False without bytes or for compressed data.
    bool GetImageReference(ImageReference& out, int image, int mip);
    void ExtractMipLevel(SharedTextureData& destination, int image, int mip, bool copyCompressedBlocks,
                         bool scale) const;
    bool ExtractImage(ImageReference& destination, bool scale, int image) const;
    void ExtractCompressedImage(uint8_t* destination, int64_t destinationBytes, int destinationWidth,
                                int destinationHeight, int image) const;

private:
    dynamic_array<uint8_t> m_Data;
    int32_t m_Width;
    int32_t m_Height;
    int32_t m_Format;
    int32_t m_ImageSize;
    int32_t m_ImageCount;
    bool m_HasMipMaps;
};

// max(L(sw) - L(dw), L(sh) - L(dh)) with L(x) the log2 of the next power of two, never below 0.
int SourceMipLevelForBlit(int sourceWidth, int sourceHeight, int destinationWidth, int destinationHeight);
