#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"
#include "Runtime/Graphics/Mesh/Asset/MeshClasses.h"
#include "Runtime/Graphics/Renderer/Renderer.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Interfaces/ITextRendering.h"
#include "Runtime/Serialize/TransferUtilityObject.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/FontFaces.h"
#include "Runtime/TextRendering/GUIText.h"
#include "Runtime/TextRendering/TextFormatting.h"
#include "Runtime/TextRendering/TextMesh.h"
#include "Runtime/TextRendering/TextMeshGenerator.h"
#include "Runtime/TextRendering/TextRenderingModule.h"
#include "Tests/Runtime/Graphics/GraphicsTestSupport.h"
#include "Tests/Runtime/Serialize/TransferTestSupport.h"
#include "Tests/Runtime/TextRendering/TextLayoutTestSupport.h"

namespace
{
using namespace TextRenderingPrivate;

const std::string kDejaVuFolder = "/usr/share/fonts/truetype/dejavu";

// The text meshes' tests share the program.
::testing::Environment* const gFontEnvironment = ::testing::AddGlobalTestEnvironment(new textlayouttest::Environment);

std::vector<char> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::u16string Text(const std::string& ascii)
{
    return std::u16string(ascii.begin(), ascii.end());
}

class FontTest : public graphicstest::DeviceTest
{
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        // No system fonts: each font serves from its own bytes.
        SetFontFolders({});
        time = Make<TimeManager>();
        time->ResetTime(true);
        SetManagerPtrInContext(ManagerContext::kTimeManager, time);
        gRebuilds = 0;
        Font::SetTextureRebuiltCallback(&CountRebuild);
    }
    void TearDown() override
    {
        Font::SetTextureRebuiltCallback(nullptr);
        Font::SetApplyToMeshesCallback(nullptr);
        SetManagerPtrInContext(ManagerContext::kTimeManager, nullptr);
        DeviceTest::TearDown();
    }
    static void CountRebuild(Font&) { ++gRebuilds; }
    static int Logged(const std::string& text)
    {
        const std::vector<std::string> lines = testlog::Lines();
        return int(std::count_if(lines.begin(), lines.end(),
                                 [&](const std::string& line) { return line.find(text) != std::string::npos; }));
    }
    // A dynamic font over a DejaVu file, with its atlas texture, awake.
    Font* MakeDynamic(int size, const std::string& file = "DejaVuSans.ttf")
    {
        Font* font = Make<Font>();
        Texture2D* atlas = Make<Texture2D>();
        font->SetConvertCase(Font::kDynamicFont);
        font->SetFontSize(size);
        font->SetFontNames({"Arial"});
        font->SetFontData(ReadBytes(kDejaVuFolder + "/" + file));
        font->SetTexture(PPtr<Texture>(atlas));
        font->AwakeFromLoad(kDefaultAwakeFromLoad);
        return font;
    }
    bool Request(Font& font, const std::u16string& text, int size = 0, unsigned style = 0)
    {
        return font.CacheFontForText(reinterpret_cast<const uint16_t*>(text.data()), int(text.size()), size, style);
    }

    TimeManager* time = nullptr;
    static int gRebuilds;
};
int FontTest::gRebuilds = 0;

TEST_F(FontTest, ADynamicFontCachesTheTextsGlyphsAndTheyReadBackFromTheAtlas)
{
    Font* font = MakeDynamic(32);
    // The family of its own bytes comes first; ascent and line spacing from the face.
    ASSERT_EQ(font->GetFontNames().size(), 2u);
    EXPECT_EQ(font->GetFontNames()[0], "DejaVu Sans");
    EXPECT_NEAR(font->GetAscent(), 29.7f, 0.5f);
    EXPECT_GT(font->GetLineSpacing(), 32.0f);

    EXPECT_FALSE(font->HasCharacterInTexture('H', 0, 0));
    EXPECT_TRUE(font->HasCharacter('H', 0, 0));  // a dynamic font has every code from 32
    ASSERT_TRUE(Request(*font, Text("Hello _")));
    EXPECT_EQ(gRebuilds, 0);
    for (char c : std::string("Hello _"))
        EXPECT_TRUE(font->HasCharacterInTexture(c, 32, 0)) << c;  // the font's own size is size 0
    EXPECT_FALSE(font->HasCharacterInTexture('H', 20, 0));

    Rectf vert, uv;
    bool flipped = true;
    font->GetCharacterRenderInfo('H', 0, 0, vert, uv, flipped);
    EXPECT_FALSE(flipped);
    EXPECT_GT(vert.width, 10);
    EXPECT_LT(vert.height, -20);
    EXPECT_LT(uv.height, 0);  // v runs from the glyph's bottom edge upwards
    const float advance = font->GetCharacterWidth('H', 0, 0);
    EXPECT_EQ(advance, 24.0f);  // 1532 of 2048 units at 32 pixels, rounded
    font->SetKerning(0.5f);
    EXPECT_EQ(font->GetCharacterWidth('H', 0, 0), advance / 2);
    // The space takes an advance and no ink.
    EXPECT_GT(font->GetCharacterWidth(' ', 0, 0), 0.0f);

    // The glyph's ink is in the atlas where its texture rectangle says.
    const RecordedTexture* atlas = device->FindTexture(font->GetTexture()->GetTextureID());
    ASSERT_NE(atlas, nullptr);
    ASSERT_EQ(atlas->width, 256);
    const int x0 = int(uv.x * 256 + 0.5f), y0 = int((uv.y + uv.height) * 256 + 0.5f);
    int ink = 0;
    for (int y = y0; y < y0 + int(-vert.height); ++y)
        for (int x = x0; x < x0 + int(vert.width); ++x)
            ink += atlas->bytes[size_t(y) * 256 + size_t(x)] > 128;
    EXPECT_GT(ink, 100);

    // The underscore is wider than tall: stored turned.
    font->GetCharacterRenderInfo('_', 0, 0, vert, uv, flipped);
    EXPECT_TRUE(flipped);
    EXPECT_GT(vert.width, -vert.height);
    EXPECT_GT(-uv.height * 256, uv.width * 256);

    // Absent glyphs: nothing, and not flipped.
    font->GetCharacterRenderInfo('Q', 0, 0, vert, uv, flipped);
    EXPECT_FALSE(flipped);
    EXPECT_EQ(vert.width, 0);
    EXPECT_EQ(uv.height, 0);
    EXPECT_EQ(font->GetCharacterWidth('Q', 0, 0), 0.0f);
    // Sizes no atlas can hold rasterise nothing: an empty record.
    for (int huge : {5000, std::numeric_limits<int>::max()})
    {
        ASSERT_TRUE(Request(*font, Text("H"), huge));
        EXPECT_TRUE(font->HasCharacterInTexture('H', huge, 0));
        EXPECT_EQ(font->GetCharacterWidth('H', huge, 0), 0.0f);
    }
    EXPECT_EQ(testlog::Lines().size(), 0u);
}

// A font and its atlas read from a file: the atlas's pixels, read on the
// way, uploaded at its own awake and queued for the loading's integration,
// then made anew by the font's awake. Whatever the integration uploads, the
// device's atlas holds ink only inside its glyphs' cells: a glyph drawn with
// filtering takes in the texels around its cell, so ink left between the
// cells draws a second edge around every glyph.
TEST_F(FontTest, TheLoadingsTextureIntegrationLeavesTheRebuiltAtlasClearBetweenItsGlyphs)
{
    Font* font = Make<Font>();
    Texture2D* atlas = Make<Texture2D>();
    ASSERT_TRUE(atlas->InitTexture(1, 1, kTexFormatAlpha8, 0, 1));
    atlas->AwakeFromLoadThreaded();
    atlas->AwakeFromLoad(static_cast<AwakeFromLoadMode>(3));
    font->SetConvertCase(Font::kDynamicFont);
    font->SetFontSize(32);
    font->SetFontNames({"Arial"});
    font->SetFontData(ReadBytes(kDejaVuFolder + "/DejaVuSans.ttf"));
    font->SetTexture(PPtr<Texture>(atlas));
    font->AwakeFromLoad(kDefaultAwakeFromLoad);
    ASSERT_TRUE(Request(*font, Text("Hello")));
    Texture2D::IntegrateLoadedImmediately();

    const RecordedTexture* device = this->device->FindTexture(atlas->GetTextureID());
    ASSERT_NE(device, nullptr);
    ASSERT_EQ(device->width, 256);
    std::vector<Rectf> cells;
    for (char c : std::string("Helo"))
    {
        Rectf vert, uv;
        bool flipped = false;
        font->GetCharacterRenderInfo(c, 0, 0, vert, uv, flipped);
        cells.push_back(Rectf(uv.x * 256, (uv.y + uv.height) * 256, uv.width * 256, -uv.height * 256));
    }
    int between = 0;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
        {
            const bool inCell = std::any_of(cells.begin(), cells.end(), [&](const Rectf& cell) {
                return x + 0.5f > cell.x && x + 0.5f < cell.x + cell.width && y + 0.5f > cell.y &&
                       y + 0.5f < cell.y + cell.height;
            });
            between += !inCell && device->bytes[size_t(y) * 256 + size_t(x)] != 0;
        }
    EXPECT_EQ(between, 0) << "texels with ink outside every glyph's cell";
}

TEST_F(FontTest, RebuildsKeepTheSizeWhileFewGlyphsStayInUseGrowOtherwiseAndNotifyOnce)
{
    // Glyphs asked for one per frame: at the first overflow almost none is
    // in use, so the atlas starts again at its size.
    Font* font = MakeDynamic(32);
    unsigned code = 0x100;
    while (gRebuilds == 0 && code < 0x500)
    {
        time->Update();
        const std::u16string one(1, char16_t(code++));
        ASSERT_TRUE(Request(*font, one));
    }
    ASSERT_EQ(gRebuilds, 1);
    EXPECT_GT(code, 0x140u);
    EXPECT_EQ(font->GetAtlas().GetWidth(), 256);
    EXPECT_EQ(font->GetAtlas().GetHeight(), 256);
    EXPECT_TRUE(font->HasCharacterInTexture(code - 1, 0, 0));
    EXPECT_FALSE(font->HasCharacterInTexture(0x100, 0, 0));  // dropped with the old atlas

    // All of them in one frame: the rebuild grows (the height first when the
    // sides are equal), as often as needed, and scripts hear of it once.
    Font* busy = MakeDynamic(32);
    std::u16string many;
    for (unsigned c = 0x100; c < 0x100 + 250; ++c)
        many.push_back(char16_t(c));
    gRebuilds = 0;
    ASSERT_TRUE(Request(*busy, many));
    EXPECT_EQ(gRebuilds, 1);
    EXPECT_EQ(busy->GetAtlas().GetWidth(), 512);
    EXPECT_EQ(busy->GetAtlas().GetHeight(), 512);
    EXPECT_TRUE(busy->HasCharacterInTexture(0x100, 0, 0));
    EXPECT_TRUE(busy->HasCharacterInTexture(0x100 + 249, 0, 0));

    // A text mesh refreshed by a rebuild asks for glyphs that rebuild again:
    // still one notice.
    static Font* nested = nullptr;
    static std::u16string more;
    static int applied;
    applied = 0;
    nested = busy;
    more.clear();
    for (unsigned c = 0x1E00; c < 0x2000; ++c)
        more.push_back(char16_t(c));
    Font::SetApplyToMeshesCallback([] {
        static bool inside = false;
        ++applied;
        if (inside)
            return;
        inside = true;
        nested->CacheFontForText(reinterpret_cast<const uint16_t*>(more.data()), int(more.size()), 0, 0);
        inside = false;
    });
    gRebuilds = 0;
    const int before = busy->GetAtlas().GetWidth() * busy->GetAtlas().GetHeight();
    many.clear();
    for (unsigned c = 0x400; c < 0x500; ++c)
        many.push_back(char16_t(c));
    ASSERT_TRUE(Request(*busy, many));
    EXPECT_EQ(gRebuilds, 1);
    EXPECT_GT(busy->GetAtlas().GetWidth() * busy->GetAtlas().GetHeight(), before);
    EXPECT_TRUE(busy->HasCharacterInTexture(0x400, 0, 0));
    EXPECT_TRUE(busy->HasCharacterInTexture(0x1E00, 0, 0));
    EXPECT_EQ(applied, 2);  // both rebuilds refreshed the meshes
}

// The rebuild's count of glyphs in use is the text's characters and the
// cached glyphs used in this frame (so an old glyph of the text counts
// twice): at most 0.8 x the cached records keeps the size, one more grows it.
TEST_F(FontTest, TheRebuildKeepsTheSizeUpToEightyPerCentOfTheCachedGlyphsInUse)
{
    // A probe finds the first glyph, asked for one a frame from 0x100, that
    // no longer fits the 256 x 256 atlas; packing is the same for every
    // font of this face and size.
    Font* probe = MakeDynamic(32);
    unsigned overflowing = 0x100;
    for (; overflowing < 0x500; ++overflowing)
    {
        time->Update();
        ASSERT_TRUE(Request(*probe, std::u16string(1, char16_t(overflowing))));
        if (gRebuilds > 0)
            break;
    }
    ASSERT_EQ(gRebuilds, 1);
    for (bool grows : {false, true})
    {
        SCOPED_TRACE(grows ? "grows" : "keeps");
        Font* font = MakeDynamic(32);
        gRebuilds = 0;
        for (unsigned code = 0x100; code < overflowing; ++code)
        {
            time->Update();
            ASSERT_TRUE(Request(*font, std::u16string(1, char16_t(code))));
        }
        ASSERT_EQ(gRebuilds, 0);
        const size_t records = font->GetCharacterRects().size();
        ASSERT_GT(records, 10u);
        // The largest k with 2k + 1 <= 0.8 x records keeps the size.
        const size_t keep = (4 * records - 5) / 10;
        const size_t k = grows ? keep + 1 : keep;
        std::u16string text;
        for (unsigned code = 0x100; code < 0x100 + k; ++code)
            text.push_back(char16_t(code));
        text.push_back(char16_t(overflowing));
        time->Update();
        ASSERT_TRUE(Request(*font, text));
        EXPECT_EQ(gRebuilds, 1);
        EXPECT_EQ(font->GetAtlas().GetWidth(), 256);
        EXPECT_EQ(font->GetAtlas().GetHeight(), grows ? 512 : 256);
        EXPECT_TRUE(font->HasCharacterInTexture(overflowing, 0, 0));
        EXPECT_TRUE(font->HasCharacterInTexture(0x100 + unsigned(k) - 1, 0, 0));
    }
}

TEST_F(FontTest, AnAtlasPastTheLimitDropsEveryGlyphClampsAndFailsEachTime)
{
    Font* font = MakeDynamic(1000);
    std::u16string big;
    for (char c = 'A'; c <= 'Z'; ++c)
        big.push_back(char16_t(c));
    for (char c = 'a'; c <= 'z'; ++c)
        big.push_back(char16_t(c));
    for (int round = 1; round <= 2; ++round)
    {
        EXPECT_FALSE(Request(*font, big));
        EXPECT_EQ(Logged("Failed to generate dynamic font texture, because all the needed characters do not fit onto "
                         "a single texture. Try using less text or a smaller font size."),
                  round);
        EXPECT_EQ(font->GetAtlas().GetWidth(), 4096);
        EXPECT_EQ(font->GetAtlas().GetHeight(), 4096);
        EXPECT_TRUE(font->GetCharacterRects().empty());
        EXPECT_FALSE(font->HasCharacterInTexture('A', 0, 0));
    }
    EXPECT_EQ(gRebuilds, 0);
}

TEST_F(FontTest, FixedFontsAnswerForTheirOwnSizeOnlyAndMissingTexturesFail)
{
    Font* fixed = Make<Font>();
    fixed->SetConvertCase(1);  // upper case
    fixed->SetAsciiStartOffset(32);
    CharacterInfo a;
    a.index = 'A' - 32;
    a.width = 9;
    a.vert = Rectf(0, 0, 8, -10);
    fixed->GetCharacterRects().push_back(a);
    fixed->AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_TRUE(Request(*fixed, Text("anything")));
    EXPECT_EQ(fixed->GetGlyphNo('a'), 'A' - 32);
    EXPECT_TRUE(fixed->HasCharacter('a', 0, 0));
    EXPECT_EQ(fixed->GetCharacterWidth('a', 0, 0), 9.0f);
    EXPECT_TRUE(fixed->HasCharacter('a', 20, 0));
    EXPECT_EQ(Logged("Font size and style overrides are only supported for dynamic fonts."), 1);
    EXPECT_FALSE(fixed->HasCharacter('b', 0, 0));

    Font* dynamic = MakeDynamic(16);
    dynamic->SetTexture(PPtr<Texture>());
    EXPECT_FALSE(Request(*dynamic, Text("A")));
}

TEST_F(FontTest, FacesAreFoundByFamilyAndStyleAmongTheFontsOwnAndTheSystemsFiles)
{
    // Own bytes holding a bold face serve both styles.
    Font* bold = MakeDynamic(16, "DejaVuSans-Bold.ttf");
    DynamicFontData& own = bold->GetDynamicFontData();
    EXPECT_NE(own.FindOwnFace(FontRef{"DejaVu Sans", kStyleBold}), nullptr);
    EXPECT_NE(own.FindOwnFace(FontRef{"DejaVu Sans", 0}), nullptr);

    // The system's files: a name with " Bold" and " Italic" finds the family
    // in style 3; a bold request on a family with one regular face gets it.
    SetFontFolders({kDejaVuFolder});
    DynamicFontData system;
    const DynamicFace* face = system.GetFaceForCharacter({"DejaVu Serif Bold Italic"}, {}, 0, 'A');
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->GetFamilyName(), "DejaVu Serif");
    EXPECT_EQ(face->GetStyle(), uint32_t(kStyleBold | kStyleItalic));
    const std::filesystem::path lonely = std::filesystem::temp_directory_path() / "ludra-font-folder";
    std::filesystem::remove_all(lonely);
    std::filesystem::create_directories(lonely / "sub");
    std::filesystem::copy_file(kDejaVuFolder + "/DejaVuSansMono.ttf", lonely / "sub" / "Mono.TTF");
    std::ofstream(lonely / "notes.txt") << "not a font";
    SetFontFolders({lonely.string()});
    EXPECT_EQ(GetFontPaths().size(), 1u);
    DynamicFontData mono;
    face = mono.GetFaceForCharacter({"DejaVu Sans Mono"}, {}, kStyleBold, 'A');
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->GetStyle(), 0u);
    // What no face has: null, so the built-in font is asked next.
    EXPECT_EQ(mono.GetFaceForCharacter({"DejaVu Sans Mono"}, {}, 0, 0x4E00), nullptr);
    EXPECT_EQ(mono.GetFaceForCharacter({"No Such Family"}, {}, 0, 'A'), nullptr);
    std::filesystem::remove_all(lonely);

    // A family's plain face is its regular weight, whichever file comes
    // first: DejaVu Sans's "Book", not its "ExtraLight".
    for (const char* lightName : {"a.ttf", "z.ttf"})
    {
        std::filesystem::create_directories(lonely);
        std::filesystem::copy_file(kDejaVuFolder + "/DejaVuSans-ExtraLight.ttf", lonely / lightName);
        std::filesystem::copy_file(kDejaVuFolder + "/DejaVuSans.ttf", lonely / "m.ttf");
        SetFontFolders({lonely.string()});
        const auto& fonts = GetSystemFontMap();
        const auto plain = fonts.find(FontRef{"DejaVu Sans", 0});
        ASSERT_NE(plain, fonts.end());
        EXPECT_EQ(std::filesystem::path(plain->second.path).filename(), "m.ttf") << lightName;
        std::filesystem::remove_all(lonely);
    }
    SetFontFolders({});

    // Known files answer from the table without being opened.
    FontFaceMetadata info;
    bool found = false;
    ASSERT_TRUE(GetFontMetadataPreset("AlNile", 1, info, found));
    EXPECT_TRUE(found);
    EXPECT_EQ(info.family, "Al Nile");
    EXPECT_EQ(info.styleFlags, 2);
    EXPECT_EQ(info.faceCount, 3);
    ASSERT_TRUE(GetFontMetadataPreset("Avenir", 3, info, found));
    EXPECT_FALSE(found);
    EXPECT_EQ(info.faceCount, 11);
    EXPECT_FALSE(GetFontMetadataPreset("DejaVuSans", 0, info, found));
    EXPECT_EQ(ConvertFreeTypeStyle(1), int(kStyleItalic));
    EXPECT_EQ(ConvertFreeTypeStyle(2), int(kStyleBold));
}

TEST_F(FontTest, AStoredDynamicFontKeepsItsFieldsAndDropsGlyphRecords)
{
    Font* font = MakeDynamic(24);
    ASSERT_TRUE(Request(*font, Text("abc")));
    ASSERT_FALSE(font->GetCharacterRects().empty());
    dynamic_array<uint8_t> bytes;
    WriteObjectToVector(*font, bytes);
    Font* copy = Make<Font>();
    ReadObjectFromVector(*copy, bytes);
    EXPECT_TRUE(copy->IsDynamic());
    EXPECT_EQ(copy->GetFontSize(), 24);
    EXPECT_EQ(copy->GetFontNames(), font->GetFontNames());
    EXPECT_EQ(copy->GetFontData().size(), font->GetFontData().size());
    EXPECT_EQ(copy->GetAscent(), font->GetAscent());
    EXPECT_TRUE(copy->GetCharacterRects().empty());
    EXPECT_EQ(copy->GetTexture(), font->GetTexture());
}

// A grid font as version 3 files stored it, read by field name.
struct StoredGridFont
{
    std::string name = "grid";
    int asciiStartOffset = 'A';
    float lineSpacing = 2.0f;
    float pixelScale = 0.1f;
    bool gridFont = true;
    int columns = 4;
    int rows = 2;
    std::vector<std::pair<int, float>> kerning = {{'B', 0.5f}, {'B', 0.75f}, {'Z', 2.0f}};

    static const char* GetTypeString() { return "Font"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(3);
        transfer.Transfer(name, "m_Name");
        transfer.Transfer(asciiStartOffset, "m_AsciiStartOffset");
        transfer.Transfer(lineSpacing, "m_LineSpacing");
        transfer.Transfer(pixelScale, "m_PixelScale");
        transfer.Transfer(gridFont, "m_GridFont");
        transfer.Align();
        transfer.Transfer(columns, "m_FontCountX");
        transfer.Transfer(rows, "m_FontCountY");
        transfer.Transfer(kerning, "m_PerCharacterKerning");
    }
};

TEST_F(FontTest, AnOldGridFontBecomesAGlyphTableInTexturePixels)
{
    StoredGridFont stored;
    Font* font = Make<Font>();
    transfertest::SafeReadThroughTree(stored, *font, [](TypeTree&) {});
    ASSERT_EQ(font->GetCharacterRects().size(), 8u);
    EXPECT_EQ(font->GetPixelScale(), -4.0f);
    const CharacterInfo& cell5 = font->GetCharacterRects()[5];  // column 1, row 1
    EXPECT_EQ(cell5.uv, Rectf(0.25f, 0.0f, 0.25f, 0.5f));
    EXPECT_EQ(font->GetCharacterRects()[1].width, 0.75f);  // the last kerning entry wins
    EXPECT_EQ(font->GetCharacterRects()[2].width, 1.0f);

    // On awake the cells take the texture's pixels: 64 / 4 columns.
    Texture2D* texture = Make<Texture2D>();
    ASSERT_TRUE(texture->InitTexture(64, 32, kTexFormatAlpha8, 0, 1));
    font->SetTexture(PPtr<Texture>(texture));
    font->AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(font->GetPixelScale(), 1.0f / 16.0f);
    EXPECT_EQ(font->GetLineSpacing(), 32.0f);
    EXPECT_EQ(font->GetCharacterWidth('B', 0, 0), 12.0f);
    Rectf vert, uv;
    bool flipped = true;
    font->GetCharacterRenderInfo('F', 0, 0, vert, uv, flipped);
    EXPECT_EQ(vert, Rectf(0, 0, 16, -16));
    EXPECT_EQ(uv, Rectf(0.25f, 0.0f, 0.25f, 0.5f));
    EXPECT_FALSE(flipped);

    // A version 3 file without a grid keeps its table and its scale.
    StoredGridFont plain;
    plain.gridFont = false;
    Font* table = Make<Font>();
    transfertest::SafeReadThroughTree(plain, *table, [](TypeTree&) {});
    EXPECT_TRUE(table->GetCharacterRects().empty());
    EXPECT_EQ(table->GetPixelScale(), 0.1f);
}

TEST_F(FontTest, RichTextCachesEachGlyphAtTheSizeAndStyleInForceAndSkipsTheTags)
{
    Font* font = MakeDynamic(16);
    const std::u16string text = u"a<b>c<size=30>d</size></b>e";
    std::vector<TextFormatChange> changes;
    GetFormatString(text, changes, 1.0f);
    ASSERT_EQ(changes.size(), 4u);
    ASSERT_TRUE(font->CacheFontForText(reinterpret_cast<const uint16_t*>(text.data()), int(text.size()), 0, 0,
                                       &changes));
    EXPECT_TRUE(font->HasCharacterInTexture('a', 0, 0));
    EXPECT_TRUE(font->HasCharacterInTexture('c', 0, 1));
    EXPECT_FALSE(font->HasCharacterInTexture('c', 0, 0));
    EXPECT_TRUE(font->HasCharacterInTexture('d', 30, 1));
    EXPECT_TRUE(font->HasCharacterInTexture('e', 0, 0));
    for (char16_t tag : std::u16string(u"<>/sizb=3"))
    {
        EXPECT_FALSE(font->HasCharacterInTexture(tag, 0, 0)) << char(tag);
        EXPECT_FALSE(font->HasCharacterInTexture(tag, 0, 1)) << char(tag);
    }
    EXPECT_EQ(font->GetCharacterRects().size(), 4u);
}

TEST_F(FontTest, TheModulePublishesItsInterfaceUntilCleanedUp)
{
    EXPECT_EQ(TextRendering::GetITextRendering(), nullptr);
    InitializeTextRenderingModule();
    TextRendering::ITextRendering* text = TextRendering::GetITextRendering();
    ASSERT_NE(text, nullptr);
    Font* font = MakeDynamic(16);
    const int all = text->FontGetNumCharactersThatFitWithinWidth(*font, Text("iiii"), 1000, 0, 0);
    EXPECT_EQ(all, 4);
    const float i = font->GetCharacterWidth('i', 0, 0);
    EXPECT_EQ(text->FontGetNumCharactersThatFitWithinWidth(*font, Text("iiii"), i * 2.5f, 0, 0), 2);
    EXPECT_EQ(text->FontGetNumCharactersThatFitWithinWidth(*font, Text(""), 10, 0, 0), 0);
    // Text meshes come from the cache, which the module's clean-up drops.
    EXPECT_NE(text->TMGenGet(Text("x"), font, 0, 0, 0, 4, 1, false, false, ColorRGBA32(), 0, 0), nullptr);
    EXPECT_EQ(TextMeshGenerator::GetCacheSize(), 1u);
    CleanupTextRenderingModule();
    EXPECT_EQ(TextMeshGenerator::GetCacheSize(), 0u);
    EXPECT_EQ(TextRendering::GetITextRendering(), nullptr);
}
}  // namespace
