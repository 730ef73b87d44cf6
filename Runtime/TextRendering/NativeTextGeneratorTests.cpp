/*
 * Checks text layout against exact numbers: tag and colour parsing, wrapping, tabs, alignment,
 * line heights, limits, best fit and UTF-8 decoding. The layout tests go through the fixture's
 * Layout(), which builds a new generator on the current font and keeps it, its vertices and both
 * return values for the checks that follow. The expected values reflect the fixed font: 10 units
 * for an "a", 4 for a space, and a line of 20 at size 16 that grows with the size. Indices into
 * the outputs count source characters, so the characters of a tag take up positions too.
 */
#include "Runtime/TextRendering/NativeTextGenerator.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/ScriptingTextGenerator.h"
#include "Runtime/TextRendering/TextFormatting.h"
#include "Tests/Runtime/Graphics/GraphicsTestSupport.h"
#include "Tests/Runtime/TextRendering/TextLayoutTestSupport.h"

namespace
{
using namespace TextRenderingPrivate;

constexpr float kUnbounded = std::numeric_limits<float>::max();

// The results live in the fixture so that a test can lay out several texts in turn. Each Layout()
// call replaces the previous generator, and references taken from the old one end with it.
class TextLayoutTest : public graphicstest::DeviceTest
{
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        font = Make<Font>();
        textlayouttest::FillFixedFont(*font);
    }
    // Lays text out on the fixed font; the generator stays for reading.
    NativeTextGenerator& Layout(const std::u16string& text, TextGenerationParams params = {})
    {
        // A height of 0 counts as not set, because TextGenerationParams starts with it and a box
        // lower than one line lays nothing out. A test that needs a limit gives its own height,
        // such as 19 or 40.
        if (params.extents.y == 0)
            params.extents.y = kUnbounded;
        // The old generator refers to vertices, so it goes before they are cleared. The new one
        // holds its text and parameters by value, so callers may pass temporaries.
        generator.reset();
        vertices.clear();
        generator = std::make_unique<NativeTextGenerator>(text, *font, params, vertices);
        setUp = generator->Setup();
        // Runs even when Setup() failed, whereas GetStringRenderInfo stops there. Keeping the two
        // results apart lets a test tell a box that is too low from a text that is too long.
        fits = generator->ProcessString();
        return *generator;
    }
    // The index is not checked. It may run from 0 to the character count inclusive, the last entry
    // belonging to the closing line break.
    Vector2f Cursor(int index) const { return generator->GetCursorPositions()[size_t(index)]; }

    // Layout() reads this pointer on each call, so a test can switch to another font by assigning
    // it.
    Font* font = nullptr;
    // Declared before the generator that refers to it, so it is destroyed after the generator.
    std::vector<UI::UIVertex> vertices;
    std::unique_ptr<NativeTextGenerator> generator;
    bool setUp = false;
    bool fits = false;
};

TEST(TextFormattingTest, TagsParseIntoChangesAndBadNestingDropsThemAll)
{
    std::vector<TextFormatChange> changes;
    GetFormatString(u"<b>word</b>", changes, 1);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].flags, kFormatBold);
    // skipCount covers the whole tag with its brackets: "<b>" is 3. The closing tag starts at 3 +
    // 4 = 7 and skips the 4 characters of "</b>".
    EXPECT_EQ(changes[0].skipCount, 3);
    EXPECT_EQ(changes[1].flags, kFormatPop | kFormatBold);
    EXPECT_EQ(changes[1].startPosition, 7);
    EXPECT_EQ(changes[1].skipCount, 4);

    // Size tags scale, a quad's size attribute does not; both stay in 0-500.
    struct SizeCase
    {
        const char16_t* text;
        float scale;
        int size;
    };
    // The size tag gives floor(2 x 20 + 0.5) = 40, while the quad keeps its 20 at the same scale.
    // The twelve-digit number saturates in the integer parser before it is cut to 500, and -7
    // becomes 0.
    for (const SizeCase& c : {SizeCase{u"<size=20>x</size>", 2, 40}, SizeCase{u"<quad size=20 width=2 height=1>", 2, 20},
                              SizeCase{u"<size=999999999999>x</size>", 1, 500},
                              SizeCase{u"<size=-7>x</size>", 1, 0}, SizeCase{u"<quad size=9999>", 1, 500}})
    {
        GetFormatString(c.text, changes, c.scale);
        ASSERT_FALSE(changes.empty());
        EXPECT_EQ(changes[0].size, c.size);
    }
    // A quad opens and closes itself.
    GetFormatString(u"a<quad material=2 x=0.5 width=2 height='1'>b", changes, 1);
    ASSERT_EQ(changes.size(), 2u);
    // An exact match: x, width and height fill imageRect without setting a flag of their own.
    EXPECT_EQ(changes[0].flags, kFormatImage | kFormatMaterial);
    EXPECT_EQ(changes[0].material, 2);
    EXPECT_EQ(changes[0].imageRect.x, 0.5f);
    EXPECT_EQ(changes[0].imageRect.height, 1.0f);
    // The closing half skips nothing, since the opening half already covers the whole tag.
    EXPECT_EQ(changes[1].skipCount, 0);
    EXPECT_TRUE(changes[1].flags & kFormatPop);

    // One tag left open, two tags that cross, and one closed without being opened. A single fault
    // empties the whole list, so none of the text's tags is applied.
    for (const char16_t* bad : {u"<color=red>ab", u"<b><i>x</b></i>", u"x</b>"})
    {
        GetFormatString(bad, changes, 1);
        EXPECT_TRUE(changes.empty()) << std::u16string(bad).size();
    }
    // Not tags at all.
    GetFormatString(u"<br> <bold> a < b", changes, 1);
    EXPECT_TRUE(changes.empty());
}

TEST(TextFormattingTest, ColoursParseFromHexAndNamesAndEverythingElseIsWhite)
{
    const ColorRGBA32 red(255, 0, 0, 255);
    for (const char16_t* text : {u"#f00", u"#f00f", u"#ff0000", u"#ff0000ff", u"RED", u"Red"})
        EXPECT_EQ(ParseHTMLColor(text), red) << std::u16string(text).size();
    EXPECT_EQ(ParseHTMLColor(u"#12345678"), ColorRGBA32(0x12, 0x34, 0x56, 0x78));
    EXPECT_EQ(ParseHTMLColor(u"lightblue"), ColorRGBA32(0xad, 0xd8, 0xe6, 0xff));
    // An unknown name, five digits, digits that are not hexadecimal, an empty text and a "#" with
    // nothing after it.
    for (const char16_t* text : {u"nope", u"#ff000", u"#gg0000", u"", u"#"})
        EXPECT_EQ(ParseHTMLColor(text), ColorRGBA32(255, 255, 255, 255));
}

TEST_F(TextLayoutTest, BoldTagsLeaveInvisibleQuadsAtThePenAndCountEveryPosition)
{
    TextGenerationParams params;
    params.richText = true;
    // Positions: "<b>" 0 to 2, "a" 3, "b" 4, "</b>" 5 to 8, "c" 9, and 10 for the closing line
    // break.
    Layout(u"<b>ab</b>c", params);
    EXPECT_TRUE(fits);
    // 10 characters: 11 positions, 44 vertices.
    EXPECT_EQ(generator->GetCursorPositions().size(), 11u);
    EXPECT_EQ(vertices.size(), 44u);
    EXPECT_EQ(generator->GetVerticesWritten(), 44);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(vertices[size_t(k) * 4 + 2].position.x, 0.0f);  // "<b>" at the pen
    EXPECT_EQ(Cursor(3).x, 0.0f);
    EXPECT_EQ(Cursor(4).x, 10.0f);
    for (int k = 5; k < 9; ++k)
        EXPECT_EQ(Cursor(k).x, 20.0f);  // "</b>" at the pen, no width
    EXPECT_EQ(generator->GetCharacterWidths()[5], 0.0f);
    EXPECT_EQ(Cursor(9).x, 20.0f);
    // Three glyph quads, two triangles each.
    EXPECT_EQ(generator->GetIndices(0).size(), 18u);

    // Without rich text, tags are text.
    Layout(u"<b>ab</b>c");
    // Nine characters of 10 now stand before the "c", tags included.
    EXPECT_EQ(Cursor(9).x, 90.0f);
    // An unclosed colour tag shows as written.
    params.richText = true;
    Layout(u"<color=red>ab", params);
    // 13 characters of 10, read at the closing entry: a tag without its partner is dropped and
    // keeps its full width.
    EXPECT_EQ(Cursor(13).x, 130.0f);
}

TEST_F(TextLayoutTest, ADynamicFontCachesAndLaysOutEachRunInItsOwnStyle)
{
    std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The font comes from the machine running the test; without that file the test stops here
    // instead of laying out with an empty font.
    ASSERT_FALSE(bytes.empty());
    Font* dynamic = Make<Font>();
    dynamic->SetConvertCase(Font::kDynamicFont);
    dynamic->SetFontSize(16);
    dynamic->SetFontNames({"Arial"});
    dynamic->SetFontData(std::move(bytes));
    dynamic->SetTexture(PPtr<Texture>(Make<Texture2D>()));
    dynamic->AwakeFromLoad(kDefaultAwakeFromLoad);
    font = dynamic;
    TextGenerationParams params;
    params.richText = true;
    // The first "m" is at 3, after "<b>", and the second at 8, after "</b>". No size is given, so
    // both use the font's own 16.
    Layout(u"<b>m</b>m", params);
    // The last argument is the style, with 1 for bold. Both styles must be cached, because one
    // layout uses the two.
    EXPECT_TRUE(dynamic->HasCharacterInTexture('m', 16, 1));
    EXPECT_TRUE(dynamic->HasCharacterInTexture('m', 16, 0));
    const std::vector<float>& widths = generator->GetCharacterWidths();
    EXPECT_EQ(widths[3], dynamic->GetCharacterWidth('m', 16, 1));
    EXPECT_EQ(widths[8], dynamic->GetCharacterWidth('m', 16, 0));
    EXPECT_GT(widths[3], 0.0f);
    EXPECT_GT(widths[8], 0.0f);
}

TEST_F(TextLayoutTest, WordsWrapAtSpacesAndLongRunsBreakBeforeTheCharacterThatOverflows)
{
    TextGenerationParams params;
    params.extents = Vector2f(50, kUnbounded);
    // Four a and the space end at 44, so even the first b would reach 54 and pass the width of 50.
    // The b run covers 5 to 12.
    Layout(u"aaaa bbbbbbbb", params);
    // The word after the space moves down whole, to x 0.
    EXPECT_EQ(Cursor(5).x, 0.0f);
    EXPECT_EQ(Cursor(5).y, 20.0f);
    // Five b fill the line (50 is not past 50); the sixth starts the next one.
    EXPECT_EQ(Cursor(9).y, 20.0f);
    EXPECT_EQ(Cursor(10).x, 0.0f);
    EXPECT_EQ(Cursor(10).y, 40.0f);
    // Characters 0 to 4 with the space, 5 to 9, then 10 to 12.
    EXPECT_EQ(generator->GetLineStarts(), (std::vector<int>{0, 5, 10}));

    // Ideographs without spaces fill each line.
    std::u16string ideographs;
    for (int k = 0; k < 10; ++k)
        ideographs.push_back(char16_t(0x4E00 + k));
    Layout(ideographs, params);
    // Three ideographs fit in 50 and a fourth does not, so ten of them make lines of 3, 3, 3 and
    // 1.
    EXPECT_EQ(generator->GetLineStarts(), (std::vector<int>{0, 3, 6, 9}));

    // A box of width 0 never wraps.
    params.extents.x = 0;
    Layout(textlayouttest::Text(std::string(200, 'a') + " " + std::string(200, 'b')), params);
    // Over 4000 units stay on one line even though there is a space to break at.
    EXPECT_EQ(generator->GetLineStarts().size(), 1u);
}

TEST_F(TextLayoutTest, TabsStepToTheNextStopAndLinesAlignAroundTheirPoint)
{
    // Tab width = 4 spaces of 4.
    Layout(u"a\tb");
    // "a" ends at 10 and the tab moves on to the next multiple of 16. In the text below, the
    // second tab starts on the stop at 16 and still advances a full step to 32.
    EXPECT_EQ(Cursor(2).x, 16.0f);
    Layout(u"a\t\tb");
    EXPECT_EQ(Cursor(3).x, 32.0f);

    TextGenerationParams params;
    params.alignment = kAlignCenter;
    Layout(u"W", params);
    // The "W" is 101 wide and a centred line runs from minus half its width. With pixelCorrect the
    // start snaps from -50.5 to -50.
    EXPECT_EQ(Cursor(0).x, -50.5f);
    EXPECT_EQ(generator->GetBounds().x, -50.5f);
    params.pixelCorrect = true;
    Layout(u"W", params);
    EXPECT_EQ(Cursor(0).x, -50.0f);
    params.alignment = kAlignRight;
    Layout(u"W", params);
    // A right-aligned line ends at 0, so it starts at minus its full width.
    EXPECT_EQ(Cursor(0).x, -101.0f);
}

TEST_F(TextLayoutTest, ALargerCharacterShiftsItsLineDownAndTheNextLineStartsLower)
{
    TextGenerationParams params;
    params.richText = true;
    // The size tag takes 0 to 8, "a" is 9, "</size>" 10 to 16, "b" 17, the line break 18 and "c"
    // 19.
    Layout(u"<size=32>a</size>b\nc", params);
    const std::vector<float>& heights = generator->GetLineHeights();
    ASSERT_EQ(heights.size(), 2u);
    // 20 x 32 / 16 = 40: the tallest character sets the height of its line, and the next line
    // falls back to 20.
    EXPECT_EQ(heights[0], 40.0f);
    EXPECT_EQ(heights[1], 20.0f);
    // The fixed font's ascent difference is the height over the base line's.
    EXPECT_EQ(vertices[9 * 4].position.y, 20.0f);
    EXPECT_EQ(Cursor(9).y, 0.0f);  // a line break leaves the cursors where they are
    EXPECT_EQ(Cursor(19).y, 40.0f);
}

TEST_F(TextLayoutTest, TheBaseLineTakesTheSmallestSizeChangeAtTheGeneratorsScale)
{
    // Working size 32 (16 at scale 2); a tag's size is scaled when parsed
    // and again here, a quad's size only here.
    TextGenerationParams params;
    params.richText = true;
    params.fontSize = 16;
    params.scale = 2;
    const struct
    {
        std::u16string text;
        float baseLine;
    } cases[] = {
        // The empty second line is the base line's height.
        {u"<size=8>a</size>\n\nb", 40.0f},                // 2 x 16 = 32: the working size stays smallest
        {u"<size=4>a</size>\n\nb", 20.0f},                // 2 x 8 = 16
        {u"<quad size=8 width=1 height=1>\n\nb", 20.0f},  // 2 x 8 = 16
        {u"a\n\nb", 40.0f},
    };
    for (const auto& c : cases)
    {
        // Working size 32 gives a line of 20 x 32 / 16 = 40, and size 16 gives 20. The first tag
        // goes 8, 16, 32 and the second 4, 8, 16.
        Layout(c.text, params);
        // Stops the test before index 1 is read from a shorter list.
        ASSERT_EQ(generator->GetLineHeights().size(), 3u);
        EXPECT_EQ(generator->GetLineHeights()[1], c.baseLine) << std::string(c.text.begin(), c.text.end());
    }
}

TEST_F(TextLayoutTest, TooLongTextsAreCutAndBoxesLowerThanALineLayNothingOut)
{
    // One character past the limit: the text is cut with a log entry and not rejected.
    Layout(textlayouttest::Text(std::string(16383, 'a')));
    EXPECT_EQ(textlayouttest::Logged("String too long for TextMeshGenerator. Cutting off characters."), 1);
    EXPECT_EQ(generator->GetCharacterCount(), 16382);
    EXPECT_EQ(vertices.size(), 4u * 16383u);
    // The closing line break has four vertices but no triangles, so the indices count 16382 quads
    // and the vertices 16383.
    EXPECT_EQ(generator->GetIndices(0).size(), 6u * 16382u);

    TextGenerationParams params;
    params.extents = Vector2f(100, 19);
    Layout(u"abc", params);
    EXPECT_FALSE(setUp);

    // A box of two lines: the third line stops the layout.
    params.extents = Vector2f(20, 40);
    // Two characters fill the width of 20 and two lines the height of 40. The third line is
    // refused, which leaves 4 characters x 4 vertices = 16 and no line start at 4.
    Layout(u"aaaaaa", params);
    EXPECT_FALSE(fits);
    EXPECT_EQ(generator->GetVerticesWritten(), 16);
    EXPECT_EQ(generator->GetLineStarts(), (std::vector<int>{0, 2}));
}

TEST_F(TextLayoutTest, MaterialsPastTheEighthOrNegativeFallBackToTheFirstWithAWarning)
{
    TextGenerationParams params;
    params.richText = true;
    // The two values just outside the allowed range of 0 to 7.
    for (const char16_t* text : {u"<material=-1>a</material>", u"<material=8>a</material>"})
    {
        // Clears what the previous text logged, so that the count of 1 holds for each text by
        // itself.
        testlog::Clear();
        Layout(text, params);
        EXPECT_EQ(textlayouttest::Logged("Only 8 materials are allowed per TextMesh."), 1);
        EXPECT_EQ(generator->GetMaterialCount(), 1);
        EXPECT_EQ(generator->GetIndices(0).size(), 6u);
    }
    Layout(u"<material=2>a</material>b", params);
    // The count is the highest material index plus one, so material 1 counts although nothing uses
    // it.
    EXPECT_EQ(generator->GetMaterialCount(), 3);
    EXPECT_EQ(generator->GetIndices(2).size(), 6u);
    EXPECT_EQ(generator->GetIndices(0).size(), 6u);
    // A quad of no height takes no width.
    Layout(u"<quad width=1 height=0>x", params);
    // The tag is 23 characters long, which makes 23 the position of the "x".
    EXPECT_EQ(Cursor(23).x, 0.0f);
}

TEST(BestFitSearchTest, TriesSizesByBisectionAndKeepsTheStartWhenNothingFits)
{
    struct Case
    {
        int largestFitting;
        std::vector<int> tried;
        int best;
    };
    // With 24 the largest fit, 40 fails and lowers the top to 39, giving 25. That fails too and
    // gives 17, after which 17, 21, 23 and 24 fit and raise the bottom until the bounds meet. With
    // 9 nothing tried fits, so the best stays at the starting 40.
    for (const Case& c : {Case{24, {40, 25, 17, 21, 23, 24}, 24}, Case{9, {40, 25, 17, 13, 11}, 40},
                          Case{40, {40}, 40}})
    {
        BestFitSearch search(40, 10, 40);
        // The starting size counts as the first try; Next() supplies the rest and ends the loop
        // without adding a size.
        std::vector<int> tried{search.GetSize()};
        while (search.Next(search.GetSize() <= c.largestFitting))
            tried.push_back(search.GetSize());
        EXPECT_EQ(tried, c.tried) << c.largestFitting;
        EXPECT_EQ(search.GetBest(), c.best);
    }
}

TEST_F(TextLayoutTest, TheScriptFacingLayoutAnchorsFlipsAndPicksTheBestFitSize)
{
    // Reused for every call below, so each check also shows that a call replaces the results of
    // the one before.
    ScriptingTextGenerator out;
    // Base line height 20 x size / 16: up to 24 fits a box of 30.
    ScriptingTextGenerator::GetStringRenderInfo(out, "ab", font, ColorRGBA32(255, 0, 0, 255), 40, 1, 0, false, true,
                                                10, 40, 0, 0, false, 0, Vector2f(100, 30), Vector2f(0, 1), false, false);
    EXPECT_TRUE(out.valid);
    // 20 x 24 / 16 = 30 just fits, while 25 would need 31.25.
    EXPECT_EQ(out.fontSizeUsedForBestFit, 24);
    // Two characters and the closing line break, at four vertices each.
    EXPECT_EQ(out.vertexCount, 12);
    EXPECT_EQ(out.characters.size(), 3u);
    EXPECT_EQ(out.lines.size(), 1u);
    EXPECT_EQ(out.vertices[0].color, ColorRGBA32(255, 0, 0, 255));
    EXPECT_EQ(out.vertices[0].normal.z, -1.0f);
    EXPECT_EQ(out.characters[1].cursorPos.x, 10.0f);
    // y grows upwards for scripts: the glyph hangs below the top.
    EXPECT_EQ(out.vertices[0].position.y, 0.0f);
    EXPECT_EQ(out.vertices[3].position.y, -16.0f);

    ScriptingTextGenerator::GetStringRenderInfo(out, "ab", font, ColorRGBA32(), 40, 1, 0, false, true, 10, 40, 0, 0,
                                                false, 0, Vector2f(100, 5), Vector2f(0, 1), false, false);
    // Even the smallest size, 10, needs a line of 12.5 in a box of 5. The search falls back to the
    // starting size, whose Setup() fails, so nothing is written.
    EXPECT_EQ(out.fontSizeUsedForBestFit, 40);
    EXPECT_EQ(out.vertexCount, 0);
    EXPECT_EQ(out.lines.size(), 0u);

    // Middle centre in a 100 x 100 box with the pivot at its centre.
    ScriptingTextGenerator::GetStringRenderInfo(out, "ab", font, ColorRGBA32(), 0, 1, 0, false, false, 0, 0, 0, 0,
                                                false, 4, Vector2f(100, 100), Vector2f(0.5f, 0.5f), false, false);
    // The text is 20 by 20 and the origin is the centre of the box, so it starts 10 to the left
    // and 10 above.
    EXPECT_EQ(out.characters[0].cursorPos.x, -10.0f);
    EXPECT_EQ(out.characters[0].cursorPos.y, 10.0f);
    // Overflow with bounds: the extents are the text's.
    ScriptingTextGenerator::GetStringRenderInfo(out, "abc", font, ColorRGBA32(), 0, 1, 0, false, false, 0, 0, 1, 1,
                                                true, 0, Vector2f(5, 5), Vector2f(0, 1), false, false);
    // Three characters of 10 on one line of 20, in place of the 5 x 5 passed in.
    EXPECT_EQ(out.extents.x, 30.0f);
    EXPECT_EQ(out.extents.y, 20.0f);
    ScriptingTextGenerator::GetStringRenderInfo(out, "ab", nullptr, ColorRGBA32(), 0, 1, 0, false, false, 0, 0, 0, 0,
                                                false, 0, Vector2f(5, 5), Vector2f(0, 1), false, false);
    // The same object was valid after the previous call, so this shows that the flag is reset.
    EXPECT_FALSE(out.valid);
}

TEST(TextDecodingTest, InvalidUTF8BecomesReplacementCharacters)
{
    struct Case
    {
        std::string bytes;
        std::u16string text;
    };
    // A cut-off sequence gives one U+FFFD and the letter after it survives, while an encoded
    // surrogate and an overlong form give one per byte. The literals are split before the "a"
    // because a hex escape would otherwise take it in as another digit.
    for (const Case& c : {Case{"a\xC3\xA9", u"a\u00E9"}, Case{"\xE4\xB8\x80", u"\u4E00"},
                          Case{"\xF0\x9F\x98\x80", u"\U0001F600"}, Case{"\xFF" "a", u"\uFFFDa"},
                          Case{"\xC3", u"\uFFFD"}, Case{"\xE4\xB8" "a", u"\uFFFDa"},
                          Case{"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"}, Case{"\xC0\xAF", u"\uFFFD\uFFFD"}})
        EXPECT_EQ(DecodeUTF8Lenient(c.bytes), c.text) << c.bytes;
}
}  // namespace
