// The built-in font as the player finds it: written by the asset writer into
// the built-in resources, loaded from them, rendering a text into its atlas.
#include "tools/assetwriter/AssetWriter/FontDescription.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <source_location>
#include <string>

#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Player/ResourceManager.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/TextRenderingModule.h"
#include "tools/assetwriter/AssetWriter/PlayerDataFolder.h"

namespace builtinfonttest
{
using TextRenderingPrivate::Font;

// Counts failed checks in the child process; only the exit status derived from it reaches the
// parent test.
int gFailures = 0;
// The default argument is evaluated at the call, so the printed line is the caller's. A failure is
// counted and the run goes on, so code after a check must guard its own pointers.
void Check(bool condition, const char* what, std::source_location where = std::source_location::current())
{
    if (!condition)
    {
        std::fprintf(stderr, "line %u: check failed: %s\n", unsigned(where.line()), what);
        ++gFailures;
    }
}

// The player started on the folder finds the built-in font in its built-in
// resources, and the font renders a text into its atlas.
int RunTheBuiltinFontRendersText(const std::string& folder)
{
    RecordingGfxDevice* device = InstallRecordingGfxDevice();
    RuntimeInitialize();
    InstallTextRenderingModule();
    Check(PlayerInitEngineNoGraphics(folder, folder + "/.."), "engine");
    Check(PlayerInitEngineGraphics(true), "graphics");
    gGraphicsCaps.maxTextureSize = 4096;
    Object* object = GetBuiltinResourceManager().GetResource(ClassID_Font, "Arial.ttf");
    Check(object != nullptr, "the built-in font");
    if (object != nullptr)
    {
        Font& font = static_cast<Font&>(*object);
        Check(font.IsDynamic() && font.GetFontSize() == 16, "a dynamic font of size 16");
        Check(font.GetFontNames().size() == 2 && font.GetFontNames()[0] == "DejaVu Sans" &&
                  font.GetFontNames()[1] == "Arial",
              "its face's family, then Arial");
        const std::u16string hello = u"Hello";
        // The cast relies on char16_t and uint16_t having the same width. The two zeros are
        // repeated in the queries below, so they ask for the same glyphs that were cached here.
        Check(font.CacheFontForText(reinterpret_cast<const uint16_t*>(hello.data()), int(hello.size()), 0, 0),
              "Hello cached");
        for (char16_t c : hello)
            Check(font.HasCharacterInTexture(c, 0, 0), "each letter in the atlas");
        Rectf vert, uv;
        bool flipped = false;
        font.GetCharacterRenderInfo('H', 0, 0, vert, uv, flipped);
        const RecordedTexture* atlas = font.GetTexture().IsNull()
                                           ? nullptr
                                           : device->FindTexture(font.GetTexture()->GetTextureID());
        // 256 by 256 bytes means one byte per texel, which the indexing below relies on.
        Check(atlas != nullptr && atlas->width == 256 && atlas->bytes.size() == 256u * 256u, "its atlas");
        if (atlas != nullptr && atlas->bytes.size() == 256u * 256u)
        {
            // Scales the normalised coordinates to texels; adding 0.5 before truncating rounds to
            // nearest, so 0.25 gives 64.5 and then 64.
            const int x0 = int(uv.x * 256 + 0.5f), y0 = int((uv.y + uv.height) * 256 + 0.5f);
            int ink = 0;
            // The height is expected to be negative: -12 gives 12 rows. A positive one would give
            // no rows, leave ink at 0 and fail the check.
            for (int y = y0; y < y0 + int(-vert.height); ++y)
                for (int x = x0; x < x0 + int(vert.width); ++x)
                    ink += atlas->bytes[size_t(y) * 256 + size_t(x)] > 128;
            Check(ink > 20, "ink where the H is");
        }
    }
    std::fflush(nullptr);
    // Any failed check turns into status 1, which the parent's expectation of 0 rejects.
    return gFailures == 0 ? 0 : 1;
}
void RegisterFonts()
{
    InstallTextRenderingModule();
    RegisterFontDescriptionSetters();
}
}  // namespace builtinfonttest

TEST(BuiltinFontTest, TheBuiltinFontIsWrittenIntoTheBuiltinResourcesAndRendersText)
{
    using builtinfonttest::RegisterFonts;
    // In this style the child starts the test binary afresh and runs this test again up to the
    // exit statement, so it writes its own data folder and the engine never starts in the parent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string data = playerdata::MinimalPlayerData() + playerdata::BuiltinFontData() + "file level0\n";
    const std::string folder = playerdata::WritePlayerDataFolder(data.c_str(), (::testing::TempDir() + "ludra-player-XXXXXX").c_str(), &RegisterFonts);
    // An empty path is how the writer reports failure, which the rejected descriptions at the end
    // also rely on.
    ASSERT_FALSE(folder.empty());
    EXPECT_EXIT(std::exit(builtinfonttest::RunTheBuiltinFontRendersText(folder)), ::testing::ExitedWithCode(0), "");

    // Only the built-in font's name is known, and only textures hold its atlas.
    for (const char* text : {"file a\nobject 1 Font\nset builtin Courier.ttf\n",
                             "file a\nobject 1 Font\nref texture 2\nobject 2 Font\n"})
        EXPECT_TRUE(playerdata::WritePlayerDataFolder(text, (::testing::TempDir() + "ludra-player-XXXXXX").c_str(), &RegisterFonts).empty()) << text;
}
