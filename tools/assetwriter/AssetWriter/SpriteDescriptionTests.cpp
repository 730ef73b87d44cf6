#include "tools/assetwriter/AssetWriter/SpriteDescription.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Serialize/Persistent/SerializedFile.h"
#include "Tests/Runtime/Serialize/Persistent/PersistentTestSupport.h"
#include "tools/assetwriter/AssetWriter/DataDescription.h"
#include "tools/assetwriter/AssetWriter/TextureDescription.h"

namespace
{
// Before the test environment registers every class: sprites and textures.
const bool gSpritesInstalled = (RegisterClass_Texture(), RegisterClass_Texture2D(), RegisterClass_Sprite(), true);

template <class T>
T* ReadSprites(const std::string& path, int64_t id)
{
    return persistenttest::ReadBackObject<T>(path, "sprites", id);
}

bool WrittenSprites(const std::string& text, const persistenttest::TempFolder& folder, std::string& error)
{
    std::istringstream description("file sprites\n" + text);
    DataDescriptionResult result;
    const bool written = WriteDataFolderFromDescription(description, folder.Path(""), result);
    error = result.error;
    return written;
}
}  // namespace

// A sprite names its cell of an atlas: drawn, its positions map to that
// cell's pixels around the pivot (before, every sprite sampled its
// texture's corner, whatever its rectangle).
TEST(SpriteDescriptionTest, ASpriteIsLaidOutOnItsRectangleOfTheAtlas)
{
    ASSERT_TRUE(gSpritesInstalled);
    RegisterSpriteDescriptionSetters();
    RegisterTextureDescriptionSetters();
    persistenttest::TempFolder folder;
    std::string error;
    ASSERT_TRUE(WrittenSprites("object 1 Sprite\nset rect 64 0 32 32\nset pixelsToUnits 32\nset offset 0 -16\nref texture 3\n"
                        "object 2 Sprite\nset rect 0 0 32 32\nset pixelsToUnits 32\nset uvTransform 1 0 1 0\n"
                        "set textureRect 0 0 4 4\nref texture 3\n"
                        "object 3 Texture2D\nset figures 32 person 80 120 230 255 beast 140 128 115 255 "
                        "disc 0 0 0 102\n",
                        folder, error))
        << error;
    Sprite* cell = ReadSprites<Sprite>(folder.Path("sprites"), 1);
    ASSERT_NE(cell, nullptr);
    const SpriteRenderData& data = cell->GetRenderData();
    EXPECT_EQ(data.textureRect.x, 64.0f);
    EXPECT_EQ(data.textureRect.width, 32.0f);
    // The pivot at the cell's bottom middle: position 0 is pixel (80, 0),
    // one unit 32 pixels.
    EXPECT_EQ(data.uvTransform.x, 32.0f);
    EXPECT_EQ(data.uvTransform.y, 80.0f);
    EXPECT_EQ(data.uvTransform.z, 32.0f);
    EXPECT_EQ(data.uvTransform.w, 0.0f);
    DestroySingleObject(cell);
    // Lines after the layout say otherwise.
    Sprite* told = ReadSprites<Sprite>(folder.Path("sprites"), 2);
    ASSERT_NE(told, nullptr);
    EXPECT_EQ(told->GetRenderData().uvTransform.y, 0.0f);
    EXPECT_EQ(told->GetRenderData().textureRect.width, 4.0f);
    DestroySingleObject(told);
}

TEST(SpriteDescriptionTest, AFiguresAtlasHoldsEachPictureInItsCellOverTransparency)
{
    ASSERT_TRUE(gSpritesInstalled);
    RegisterTextureDescriptionSetters();
    persistenttest::TempFolder folder;
    std::string error;
    ASSERT_TRUE(WrittenSprites("object 3 Texture2D\nset figures 32 person 80 120 230 255 disc 0 0 0 102\n", folder, error))
        << error;
    Texture2D* atlas = ReadSprites<Texture2D>(folder.Path("sprites"), 3);
    ASSERT_NE(atlas, nullptr);
    ASSERT_EQ(atlas->GetDataWidth(), 64);
    ASSERT_EQ(atlas->GetDataHeight(), 32);
    const uint8_t* texels = atlas->GetWritableImageData(0);
    ASSERT_NE(texels, nullptr);
    auto texel = [&](int x, int y) { return std::vector<uint8_t>(texels + 4 * (y * 64 + x), texels + 4 * (y * 64 + x) + 4); };
    const std::vector<uint8_t> blue{80, 120, 230, 255}, shade{0, 0, 0, 102}, clear{0, 0, 0, 0};
    EXPECT_EQ(texel(16, 16), blue);   // the person's body
    EXPECT_EQ(texel(16, 25), blue);   // its head, up the cell
    EXPECT_EQ(texel(2, 30), clear);   // around it
    EXPECT_EQ(texel(16, 31), clear);
    EXPECT_EQ(texel(48, 16), shade);  // the disc's middle
    EXPECT_EQ(texel(33, 1), clear);   // outside its round
    DestroySingleObject(atlas);
    // The digits: a 1 lights the right-hand bars only, an 8 all seven, a 0
    // all but the middle one.
    ASSERT_TRUE(WrittenSprites("object 3 Texture2D\nset figures 20 digit1 9 9 9 255 digit8 9 9 9 255 digit0 9 9 9 255\n",
                               folder, error))
        << error;
    Texture2D* digits = ReadSprites<Texture2D>(folder.Path("sprites"), 3);
    ASSERT_NE(digits, nullptr);
    ASSERT_EQ(digits->GetDataWidth(), 60);
    const uint8_t* lit = digits->GetWritableImageData(0);
    ASSERT_NE(lit, nullptr);
    auto on = [&](int cell, int x, int y) { return lit[4 * (y * 60 + cell * 20 + x) + 3] != 0; };
    const struct
    {
        int x, y;  // a texel of a bar in a 20-texel cell, y up
        bool one, eight, zero;
    } bars[] = {{10, 17, false, true, true},   // top
                {14, 14, true, true, true},    // upper right
                {14, 5, true, true, true},     // lower right
                {10, 2, false, true, true},    // bottom
                {5, 5, false, true, true},     // lower left
                {5, 14, false, true, true},    // upper left
                {10, 10, false, true, false}}; // middle
    for (const auto& bar : bars)
    {
        EXPECT_EQ(on(0, bar.x, bar.y), bar.one) << bar.x << "," << bar.y;
        EXPECT_EQ(on(1, bar.x, bar.y), bar.eight) << bar.x << "," << bar.y;
        EXPECT_EQ(on(2, bar.x, bar.y), bar.zero) << bar.x << "," << bar.y;
    }
    DestroySingleObject(digits);
    // The chest's three frames: shut, the lid raised off the body, open.
    ASSERT_TRUE(WrittenSprites(
        "object 3 Texture2D\nset figures 32 chest0 9 9 9 255 chest1 9 9 9 255 chest2 9 9 9 255\n", folder, error))
        << error;
    Texture2D* chest = ReadSprites<Texture2D>(folder.Path("sprites"), 3);
    ASSERT_NE(chest, nullptr);
    ASSERT_EQ(chest->GetDataWidth(), 96);
    const uint8_t* drawn = chest->GetWritableImageData(0);
    ASSERT_NE(drawn, nullptr);
    auto covered = [&](int cell, int y) { return drawn[4 * (y * 96 + cell * 32 + 16) + 3] != 0; };
    const struct
    {
        int y;  // a texel row up the cell's middle
        bool shut, raised, open;
    } rows[] = {{8, true, true, true},      // the body
                {18, true, false, true},    // the shut lid, the gap under the raised one, the light
                {27, false, false, true}};  // the open lid
    for (const auto& row : rows)
    {
        EXPECT_EQ(covered(0, row.y), row.shut) << row.y;
        EXPECT_EQ(covered(1, row.y), row.raised) << row.y;
        EXPECT_EQ(covered(2, row.y), row.open) << row.y;
    }
    DestroySingleObject(chest);
    for (const char* refused : {"set figures 32 dragon 1 2 3 4\n", "set figures 32 person 1 2 3\n",
                                "set figures 2 person 1 2 3 4\n", "set figures 32 person 1 2 3 300\n",
                                "set figures 32\n"})
        EXPECT_FALSE(WrittenSprites(std::string("object 3 Texture2D\n") + refused, folder, error)) << refused;
}

// A packed sprite of an atlas: its pixels are its cell without the
// transparent edges cut off, and it keeps the cell's size (the edges are its
// padding), by rectangle packing.
TEST(SpriteDescriptionTest, APackedSpriteKeepsItsCellsSizeAndPadsTheCutEdges)
{
    ASSERT_TRUE(gSpritesInstalled);
    RegisterSpriteDescriptionSetters();
    persistenttest::TempFolder folder;
    std::string error;
    ASSERT_TRUE(WrittenSprites("object 1 Sprite\nset rect 32 0 16 16\nset padding 1 2 3 4\n", folder, error)) << error;
    Sprite* packed = ReadSprites<Sprite>(folder.Path("sprites"), 1);
    ASSERT_NE(packed, nullptr);
    const Rectf& pixels = packed->GetRenderData().textureRect;
    EXPECT_EQ(pixels, Rectf(33, 2, 12, 10));
    EXPECT_EQ(packed->GetRect(), Rectf(32, 0, 16, 16));
    EXPECT_EQ(packed->GetPadding(), Vector4f(1, 2, 3, 4));
    EXPECT_TRUE(packed->IsRectanglePacked());
    EXPECT_EQ(packed->GetRenderData().settingsRaw & 1, 1u) << "packed";
    DestroySingleObject(packed);
    for (const char* refused : {"set padding 9 0 8 0\n", "set padding 0 -1 0 0\n", "set padding 1 2 3\n",
                                "set padding 0 0 0 nan\n"})
        EXPECT_FALSE(WrittenSprites(std::string("object 1 Sprite\nset rect 32 0 16 16\n") + refused, folder, error))
            << refused;
}
