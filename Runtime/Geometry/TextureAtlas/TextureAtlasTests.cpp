/*
 * Packs small textures on the test graphics device and checks the size, format, rectangles and
 * pixels of the resulting atlas. Most cases go through PackTextureAtlas; the others cover the
 * simple wrapper and direct insertion into the packing tree. The fixture makes the textures, and
 * each expected value follows from the area, the maximum or the split rule.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Geometry/TextureAtlas/TextureAtlas.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Tests/Runtime/Graphics/GraphicsTestSupport.h"

namespace
{
::testing::Environment* const gAtlasEnvironment = ::testing::AddGlobalTestEnvironment(new graphicstest::Environment);

class TextureAtlasTest : public graphicstest::DeviceTest
{
protected:
    // Only the size and format are set here, so tests that use it directly check layout and not
    // pixels.
    Texture2D* Texture(int width, int height, int format = kTexFormatARGB32, bool mipMaps = false)
    {
        Texture2D* t = Make<Texture2D>();
        t->InitTexture(width, height, format, mipMaps ? Texture2D::kMipmapMask : 0, 1);
        return t;
    }
    // A texture of one ARGB32 colour.
    Texture2D* Filled(int width, int height, uint8_t red)
    {
        Texture2D* t = Texture(width, height);
        uint8_t* p = t->GetWritableImageData(0);
        for (int i = 0; i < width * height; ++i)
        {
            // ARGB32 stores alpha first, so the red value that identifies a texture is byte 1 of
            // each pixel.
            p[i * 4 + 0] = 255;
            p[i * 4 + 1] = red;
            p[i * 4 + 2] = 0;
            p[i * 4 + 3] = 0;
        }
        return t;
    }
};

TEST_F(TextureAtlasTest, FourEqualTexturesFillASquareAtTheFirstAttempt)
{
    std::vector<Texture2D*> textures = {Filled(64, 64, 10), Filled(64, 64, 20), Filled(64, 64, 30), Filled(64, 64, 40)};
    std::vector<Rectf> rects(4);
    Texture2D* atlas = Make<Texture2D>();
    // The total area is 4 * 64 * 64 = 16384, whose root is 128, so the first 128 x 128 attempt
    // holds all four without growing.
    ASSERT_TRUE(PackTextureAtlas(atlas, 2048, 4, textures.data(), rects.data(), 0, 0));
    EXPECT_EQ(atlas->GetDataWidth(), 128);
    EXPECT_EQ(atlas->GetDataHeight(), 128);
    EXPECT_EQ(atlas->GetDataFormat(), kTexFormatARGB32);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(rects[i].width, 0.5f);
        EXPECT_FLOAT_EQ(rects[i].height, 0.5f);
        // Each texture's colour sits at its rectangle.
        const int x = int(rects[i].x * 128) + 5, y = int(rects[i].y * 128) + 5;
        // The position is looked up through the rectangle because equal areas may be placed in any
        // order. Sampling five pixels in stays clear of the edges.
        EXPECT_EQ(atlas->GetWritableImageData(0)[(y * 128 + x) * 4 + 1], (i + 1) * 10) << i;
    }
}

TEST_F(TextureAtlasTest, TheFormatFollowsTheSources)
{
    struct Case
    {
        const char* name;
        std::vector<int> formats;
        std::vector<bool> mipMaps;
        int atlas;
    } cases[] = {
        {"all DXT1", {kTexFormatDXT1, kTexFormatDXT1, kTexFormatDXT1}, {false, false, false}, kTexFormatDXT1},
        {"one DXT5", {kTexFormatDXT1, kTexFormatDXT5, kTexFormatDXT1}, {false, false, false}, kTexFormatDXT5},
        {"mixed mip maps", {kTexFormatDXT1, kTexFormatDXT1}, {true, false}, kTexFormatARGB32},
        {"one uncompressed", {kTexFormatDXT1, kTexFormatRGB24}, {false, false}, kTexFormatARGB32},
    };
    // All multiples of 4, and uneven enough to force a second round. Beside or below the 12 in a
    // 16 x 16 atlas only 4 pixels remain, too few for the 8, so the atlas grows to 16 x 32.
    const int sides[] = {12, 8, 4};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<Texture2D*> textures;
        for (size_t i = 0; i < c.formats.size(); ++i)
            textures.push_back(Texture(sides[i], sides[i], c.formats[i], c.mipMaps[i]));
        std::vector<Rectf> rects(textures.size());
        Texture2D* atlas = Make<Texture2D>();
        ASSERT_TRUE(PackTextureAtlas(atlas, 2048, int(textures.size()), textures.data(), rects.data(), 0, 0));
        EXPECT_EQ(atlas->GetDataFormat(), c.atlas);
        if (c.atlas == kTexFormatDXT1 || c.atlas == kTexFormatDXT5)
            for (const Rectf& r : rects)
            {
                // Scaled back to pixels, a compressed placement must start on a block boundary.
                EXPECT_EQ(int(r.x * atlas->GetDataWidth()) % 4, 0);
                EXPECT_EQ(int(r.y * atlas->GetDataHeight()) % 4, 0);
            }
    }
}

TEST_F(TextureAtlasTest, ATextureWiderThanTheMaximumIsHalvedAndDropsBlockCopying)
{
    std::vector<Texture2D*> textures = {Texture(4096, 4, kTexFormatDXT1), Texture(4, 4, kTexFormatDXT1)};
    std::vector<Rectf> rects(2);
    Texture2D* atlas = Make<Texture2D>();
    // The side of 4096 is halved twice to reach 1024, which fills the full atlas width and turns
    // two DXT1 sources into an ARGB32 atlas.
    ASSERT_TRUE(PackTextureAtlas(atlas, 1024, 2, textures.data(), rects.data(), 0, 0));
    EXPECT_EQ(atlas->GetDataWidth(), 1024);
    EXPECT_FLOAT_EQ(rects[0].width, 1.0f);
    EXPECT_EQ(atlas->GetDataFormat(), kTexFormatARGB32);
}

TEST_F(TextureAtlasTest, WithoutALayoutByTheHundredthShrinkPackingFails)
{
    // Five 4 x 4 textures (too small to shrink) never fit the 8 x 8 maximum.
    std::vector<Texture2D*> textures;
    for (int i = 0; i < 5; ++i)
        textures.push_back(Texture(4, 4));
    std::vector<Rectf> rects(5);
    Texture2D* atlas = Make<Texture2D>();
    // The area of 80 gives a start of 8 x 8, already the maximum. Four textures fill it, the fifth
    // has no leaf, and a side of 4 is below the shrinking limit.
    EXPECT_FALSE(PackTextureAtlas(atlas, 8, 5, textures.data(), rects.data(), 0, 0));
    // Packing gives up before InitTexture, so the atlas never receives a store.
    EXPECT_EQ(atlas->GetTextureData(), nullptr);
}

TEST_F(TextureAtlasTest, TheSimplePackerSharesRepeatsAndZeroesNulls)
{
    Texture2D* one = Filled(16, 16, 77);
    std::vector<Texture2D*> textures = {one, nullptr, one};
    // Filled with values the packer would not produce, so an entry it failed to write would show.
    std::vector<Rectf> rects(3, Rectf(9, 9, 9, 9));
    Texture2D* atlas = Make<Texture2D>();
    ASSERT_TRUE(PackTextureAtlasSimple(atlas, 2048, 3, textures.data(), rects.data(), 0, true, false));
    EXPECT_EQ(rects[0], rects[2]);
    // A single 16 x 16 texture gets a 16 x 16 atlas and covers it completely.
    EXPECT_EQ(rects[0], Rectf(0, 0, 1, 1));
    EXPECT_EQ(rects[1], Rectf(0, 0, 0, 0));
    EXPECT_EQ(atlas->GetDataWidth(), 16);  // packed once
    EXPECT_TRUE(atlas->IsUploaded());

    std::vector<Texture2D*> nulls = {nullptr, nullptr};
    std::vector<Rectf> none(2, Rectf(1, 1, 1, 1));
    Texture2D* empty = Make<Texture2D>();
    // With only nulls, success is reported without packing, and the upload still runs on the
    // untouched texture.
    ASSERT_TRUE(PackTextureAtlasSimple(empty, 2048, 2, nulls.data(), none.data(), 0, true, false));
    EXPECT_EQ(none[0], Rectf(0, 0, 0, 0));
    EXPECT_EQ(none[1], Rectf(0, 0, 0, 0));
}

TEST_F(TextureAtlasTest, TreeInsertionSplitsAlongTheLongerLeftover)
{
    TextureAtlasNode root;
    root.rect = Rectf(0, 0, 16, 8);
    // The leftover is 11 across and 0 down, so the node is split across its width and the left
    // child fits exactly.
    TextureAtlasNode* first = root.Insert(5, 8, 0, false);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->rect, Rectf(0, 0, 5, 8));
    // With alignment the right part starts at the next multiple of 4.
    TextureAtlasNode aligned;
    aligned.rect = Rectf(0, 0, 16, 8);
    aligned.Insert(5, 8, 0, true);
    EXPECT_EQ(aligned.right->rect.x, 8.0f);
    // Wider than the whole root, so neither child can take it.
    EXPECT_EQ(root.Insert(20, 1, 0, false), nullptr);
}
}  // namespace
