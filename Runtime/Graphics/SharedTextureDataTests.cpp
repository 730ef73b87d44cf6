/*
 * Builds small stores whose bytes can be worked out by hand and checks the layout, the choice of
 * source level and the extraction paths against them. New stores start filled with 205, so a test
 * can mark one level or block and tell it from the rest. Stores are held by an owning wrapper that
 * releases them when the test ends.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/TextureFormat.h"

namespace
{
struct StoreRef
{
    SharedTextureData* store;
    // The wrapper holds one reference and adds none when copied, so a copy would release the store
    // twice. MakeStore's braced return builds the result in place.
    ~StoreRef() { store->Release(kMemTexture); }
    SharedTextureData* operator->() const { return store; }
};

StoreRef MakeStore(int w, int h, int format, bool mips, int images = 1)
{
    const int64_t size = mips ? CalculateImageMipMapSize(w, h, format) : CalculateImageSize(w, h, format);
    return {SharedTextureData::Create(kMemTexture, w, h, format, static_cast<int>(size), images, mips, true)};
}
}

TEST(SharedTextureData, NewStoreHoldsImagesAndSlackFilledWith205)
{
    StoreRef store = MakeStore(2, 2, kTexFormatRGBA32, true);
    // Level 0 takes 16 bytes and level 1 takes 4; the slack pixel brings the data to 24.
    EXPECT_EQ(store->GetImageSize(), 20);
    ASSERT_EQ(store->GetDataSize(), 24);
    for (int i = 0; i < 24; ++i)
        ASSERT_EQ(store->GetData()[i], 205);
    EXPECT_EQ(store->GetLevelOffset(0, 1), 16);
    StoreRef cube = MakeStore(4, 4, kTexFormatDXT1, false, 6);
    // Six images of one 8-byte block each; DXT1 adds no slack.
    EXPECT_EQ(cube->GetDataSize(), 48);
    EXPECT_EQ(cube->GetLevelOffset(5, 0), 40);
    EXPECT_EQ(cube->GetLevelData(6, 0), nullptr);
}

TEST(SharedTextureData, SourceLevelForBlits)
{
    EXPECT_EQ(SourceMipLevelForBlit(256, 256, 64, 64), 2);
    EXPECT_EQ(SourceMipLevelForBlit(256, 256, 100, 100), 1);
    EXPECT_EQ(SourceMipLevelForBlit(30, 30, 32, 32), 0);
    EXPECT_EQ(SourceMipLevelForBlit(64, 8, 32, 8), 1);

    // A 256 chain into 64 reads level 2: mark that level and look for it.
    StoreRef source = MakeStore(256, 256, kTexFormatAlpha8, true);
    const int64_t level2 = source->GetLevelOffset(0, 2);
    // The other levels still hold 205, so a 9 in the output can only come from level 2.
    std::memset(source->GetData() + level2, 9, 64 * 64);
    Image out(64, 64, kTexFormatAlpha8);
    ASSERT_TRUE(source->ExtractImage(out, false, 0));
    EXPECT_EQ(out.GetImageData()[0], 9);
    EXPECT_EQ(out.GetRowPtr(63)[63], 9);
}

TEST(SharedTextureData, UnscaledExtractionPadsTheEdges)
{
    StoreRef source = MakeStore(3, 2, kTexFormatAlpha8, false);
    const uint8_t pixels[6] = {1, 2, 3, 4, 5, 6};
    std::memcpy(source->GetData(), pixels, 6);
    StoreRef padded = MakeStore(4, 4, kTexFormatAlpha8, false);
    // The block-copy flag has no effect here, as the destination is not compressed. The missing
    // column and rows are filled from the nearest edge.
    source->ExtractMipLevel(*padded.store, 0, 0, true, false);
    const uint8_t expected[16] = {1, 2, 3, 3, 4, 5, 6, 6, 4, 5, 6, 6, 4, 5, 6, 6};
    EXPECT_EQ(std::memcmp(padded->GetData(), expected, 16), 0);
}

TEST(SharedTextureData, ThirtyByThirtyDXT1GetsAPaddedAndAScaledCopy)
{
    // Every block opaque red (565 0xF800 as both endpoints).
    StoreRef source = MakeStore(30, 30, kTexFormatDXT1, false);
    ASSERT_EQ(source->GetImageSize(), 8 * 8 * 8);
    for (int b = 0; b < 64; ++b)
    {
        // The fifth byte carries the block's number, so a block copied to the wrong place fails
        // the comparison below.
        const uint8_t block[8] = {0x00, 0xF8, 0x00, 0xF8, static_cast<uint8_t>(b), 0, 0, 0};
        std::memcpy(source->GetData() + 8 * b, block, 8);
    }
    // 30 and 32 pixels both round up to 8 blocks a side, so the two stores have the same 512
    // bytes.
    StoreRef padded = MakeStore(32, 32, kTexFormatDXT1, false);
    source->ExtractMipLevel(*padded.store, 0, 0, true, false);
    EXPECT_EQ(std::memcmp(padded->GetData(), source->GetData(), 512), 0);

    StoreRef scaled = MakeStore(32, 32, kTexFormatRGBA32, false);
    source->ExtractMipLevel(*scaled.store, 0, 0, false, true);
    const uint8_t red[4] = {255, 0, 0, 255};
    // The four corners, and one inner pixel at row 15, column 20.
    for (int i : {0, 31, 32 * 31, 32 * 32 - 1, 500})
        EXPECT_EQ(std::memcmp(scaled->GetData() + 4 * i, red, 4), 0) << i;
}

TEST(SharedTextureData, ImageReferencesOnlyForUncompressedBytes)
{
    StoreRef rgba = MakeStore(8, 4, kTexFormatRGBA32, true);
    ImageReference ref;
    ASSERT_TRUE(rgba->GetImageReference(ref, 0, 2));
    EXPECT_EQ(ref.GetWidth(), 2);
    EXPECT_EQ(ref.GetHeight(), 1);
    EXPECT_EQ(ref.GetRowBytes(), 8);
    // 8x4 has the levels 8x4, 4x2, 2x1 and 1x1, so index 4 is one past the end.
    EXPECT_FALSE(rgba->GetImageReference(ref, 0, 4));
    StoreRef dxt = MakeStore(8, 8, kTexFormatDXT5, false);
    EXPECT_FALSE(dxt->GetImageReference(ref, 0, 0));
    // A clone is a separate store with its own count, and here no wrapper releases it.
    SharedTextureData* copy = rgba->Clone(kMemTexture);
    EXPECT_EQ(copy->GetDataSize(), rgba->GetDataSize());
    EXPECT_EQ(copy->GetRefCount(), 1);
    copy->Release(kMemTexture);
}

TEST(SharedTextureData, BlockCopiesKeepToEachLevelsStoredSize)
{
    // A 20x20 ETC chain: the 5x5 level stores 13 bytes although its block grid
    // is 32, and the store ends 16 bytes after it.
    StoreRef source = MakeStore(20, 20, kTexFormatETC2_RGB, true);
    StoreRef padded = MakeStore(20, 20, kTexFormatETC2_RGB, true);
    // Goes through the whole chain, so both the direct copy and the scratch path are taken.
    for (int mip = 0; mip < padded->CountDataMipmaps(); ++mip)
        source->ExtractMipLevel(*padded.store, 0, mip, true, false);
    EXPECT_EQ(std::memcmp(padded->GetData(), source->GetData(), static_cast<size_t>(source->GetDataSize())), 0);
}
