// The text engine over a hand-made bitmap font: printable ASCII, each glyph
// 10 wide and 16 high with an advance of 10, one kerning pair ('A' then 'V':
// -2) and an ideographic space of advance 10, in a 160 x 96 texture.
#include <gtest/gtest.h>

#include <string>

#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "vask/widgets/text/BMFont.h"
#include "vask/widgets/text/TextTestSupport.h"
#include "vask/widgets/text/UIFont.h"
#include "vask/widgets/text/WexoText.h"
#include "vask/widgets/VaskWidgetsLiterals.h"

using LudraEngine::Color;
using LudraEngine::Color32;
using LudraEngine::Vector2;
using LudraEngine::Vector3;
using vask::widgets::BetterList;
using vask::widgets::BMFont;
using vask::widgets::BMGlyph;
using vask::widgets::BMSymbol;
using vask::widgets::UIFont;
using vask::widgets::WexoText;

namespace
{
System::String* U(const char16_t* s)
{
    return System::String::FromUTF16(s, static_cast<int32_t>(std::char_traits<char16_t>::length(s)));
}
System::String* S(const char* s)
{
    return System::String::FromUTF8(s);
}
std::string Text(System::String* s)
{
    return s == nullptr ? "<null>" : s->ToUTF8();
}

class WexoTextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Kelto::Initialize();
        font = Kelto::New<UIFont>();
        BMFont* table = font->mFont;
        table->mSize = 16;
        vask::widgets::testing::FillAsciiGlyphs(table);
        table->GetGlyph('V')->SetKerning('A', -2);
        // An ideographic space, for eastern text.
        BMGlyph* wide = table->GetGlyph(0x3000, true);
        wide->width = wide->height = 16;
        wide->advance = 10;
        Settings();
    }
    void TearDown() override
    {
        WexoText::bitmapFont = nullptr;
        WexoText::dynamicFont = nullptr;
    }
    // The defaults, over the test font, then the derived metrics.
    void Settings(int32_t regionWidth = 1000000, int32_t maxLines = 0, bool encoding = true)
    {
        WexoText::bitmapFont = font;
        WexoText::dynamicFont = nullptr;
        WexoText::fontSize = 16;
        WexoText::fontScale = 1;
        WexoText::pixelDensity = 1;
        WexoText::alignment = WexoText::Alignment::Left;
        WexoText::tint = Color{1, 1, 1, 1};
        WexoText::rectWidth = WexoText::regionWidth = regionWidth;
        WexoText::rectHeight = WexoText::regionHeight = 1000000;
        WexoText::maxLines = maxLines;
        WexoText::gradient = false;
        WexoText::encoding = encoding;
        WexoText::spacingX = WexoText::spacingY = 0;
        WexoText::premultiply = false;
        WexoText::symbolStyle = WexoText::SymbolStyle::Normal;
        WexoText::Update();
    }
    struct Printed
    {
        BetterList<Vector3>* verts = Kelto::New<BetterList<Vector3>>();
        BetterList<Vector2>* uvs = Kelto::New<BetterList<Vector2>>();
        BetterList<Color32>* cols = Kelto::New<BetterList<Color32>>();
        Vector3 V(int32_t i) const { return verts->get_Item(i); }
        Color32 C(int32_t i) const { return cols->get_Item(i); }
    };
    Printed Print(System::String* text)
    {
        Printed p;
        WexoText::Print(text, p.verts, p.uvs, p.cols);
        return p;
    }
    struct Wrapped
    {
        bool fits;
        std::string text;
    };
    Wrapped Wrap(System::String* text, bool keepCharCount = false)
    {
        System::String* out = nullptr;
        const bool fits = WexoText::WrapText(text, out, keepCharCount, false);
        return {fits, Text(out)};
    }

    UIFont* font = nullptr;
};
}  // namespace

TEST_F(WexoTextTest, GlyphTablesTrimKernAndLookUp)
{
    BMGlyph* g = Kelto::New<BMGlyph>();
    g->x = 5;
    g->y = 8;
    g->width = g->height = 20;
    g->offsetX = 1;
    g->offsetY = 2;
    g->Trim(10, 10, 20, 20);
    EXPECT_EQ(g->x, 10);
    EXPECT_EQ(g->y, 10);
    EXPECT_EQ(g->width, 10);
    EXPECT_EQ(g->height, 10);
    EXPECT_EQ(g->offsetX, 6);
    EXPECT_EQ(g->offsetY, 4);

    BMGlyph* v = font->mFont->GetGlyph('V');
    EXPECT_EQ(v->GetKerning('A'), -2);
    EXPECT_EQ(v->GetKerning('B'), 0) << "no pair";
    EXPECT_EQ(v->GetKerning(0), 0) << "no previous character";
    v->SetKerning('A', -3);
    EXPECT_EQ(v->kerning->get_Count(), 2) << "an existing pair is overwritten";
    EXPECT_EQ(WexoText::GetGlyphWidth('V', 'A'), 7.0f);
    EXPECT_EQ(font->mFont->GetGlyph(0x4E00), nullptr);
    EXPECT_EQ(font->mFont->get_glyphCount(), 96);
    EXPECT_TRUE(font->get_isValid());
}

TEST_F(WexoTextTest, AnEarlierShorterSymbolWinsAndAnInvalidOneNeverMatches)
{
    font->AddSymbol(S(":)"), S("smile"));
    font->AddSymbol(S(":)))"), S("laugh"));
    font->AddSymbol(S(":("), S("sad"));
    System::String* text = S("a:)))");
    EXPECT_EQ(font->MatchSymbol(text, 1, text->get_Length()), nullptr) << "not validated against an atlas yet";
    for (BMSymbol* s : *font->mSymbols.Get())
        s->SetMetrics(0, 0, 12, 12, 14, LudraEngine::Rect(0, 0, 1, 1));
    BMSymbol* found = font->MatchSymbol(text, 1, text->get_Length());
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(Text(found->spriteName), "smile");
    EXPECT_EQ(font->MatchSymbol(text, 1, 2), nullptr) << "longer than what is left of the text";
    EXPECT_TRUE(font->UsesSprite(S("sad")));
    EXPECT_FALSE(font->UsesSprite(S("")));

    Settings();
    ASSERT_TRUE(WexoText::useSymbols);
    const Printed p = Print(text);
    // 'a', the symbol, then "))" as glyphs.
    ASSERT_EQ(p.verts->size, 16);
    EXPECT_EQ(p.V(4).x, 10.0f);
    EXPECT_EQ(p.V(8).x, 24.0f) << "the symbol advances 14";
    EXPECT_EQ(WexoText::CalculatePrintedSize(text).x, 44.0f);
}

TEST_F(WexoTextTest, MarkupCodesColourAlphaAndStyles)
{
    struct Case
    {
        const char* text;
        int32_t glyphs;
        Color32 first;
    };
    const Color32 white(255, 255, 255, 255);
    const Case cases[] = {
        {"[ff0000]x", 1, Color32(255, 0, 0, 255)},
        {"[FF0000]x", 1, Color32(255, 0, 0, 255)},
        {"[ff00g0]x", 9, white},  // a letter past 'f': printed as text
        {"[-]x", 1, white},       // the base colour cannot be removed
        {"[ff000080]x", 1, Color32(255, 0, 0, 128)},
        {"[80]x", 1, Color32(255, 255, 255, 128)},
        {"[ff000080][00ff00]x", 1, Color32(0, 255, 0, 128)},  // a six-digit code keeps the alpha
        {"[ff0000][00ff00][-]x", 1, Color32(255, 0, 0, 255)},
        {"[url=a.b]x[/url]", 1, white},
        {"[url=a.b x", 0, white},  // no closing bracket hides the rest
    };
    for (const Case& c : cases)
    {
        const Printed p = Print(S(c.text));
        ASSERT_EQ(p.verts->size, c.glyphs * 4) << c.text;
        if (c.glyphs > 0)
        {
            const Color32 got = p.C(0);
            EXPECT_EQ(got.r, c.first.r) << c.text;
            EXPECT_EQ(got.g, c.first.g) << c.text;
            EXPECT_EQ(got.b, c.first.b) << c.text;
            EXPECT_EQ(got.a, c.first.a) << c.text;
        }
    }

    // An eight-digit code premultiplied: red and alpha both times 128/255.
    BetterList<Color>* stack = Kelto::New<BetterList<Color>>();
    stack->Add(Color{1, 1, 1, 1});
    int32_t index = 0, sub = 0;
    bool b = false, i = false, u = false, s = false, ic = false;
    ASSERT_TRUE(WexoText::ParseSymbol(S("[ff000080]"), index, stack, true, sub, b, i, u, s, ic));
    EXPECT_EQ(index, 10);
    EXPECT_NEAR(stack->get_Item(1).r, 0.502f, 0.001f);
    EXPECT_NEAR(stack->get_Item(1).a, 0.252f, 0.001f);

    // Style codes switch their flag; sub- and superscript set the mode.
    const char* on[] = {LudraLiterals::kMarkupCodes3[0], LudraLiterals::kMarkupCodes3[1], LudraLiterals::kMarkupCodes3[2],
                        LudraLiterals::kMarkupCodes3[3], LudraLiterals::kMarkupCodes3[4]};
    bool* flags[] = {&b, &i, &u, &s, &ic};
    for (int32_t k = 0; k < 5; ++k)
    {
        index = 0;
        ASSERT_TRUE(WexoText::ParseSymbol(S(on[k]), index, nullptr, false, sub, b, i, u, s, ic)) << on[k];
        EXPECT_TRUE(*flags[k]) << on[k];
        index = 0;
        ASSERT_TRUE(WexoText::ParseSymbol(S(LudraLiterals::kMarkupCodes4[k]), index, nullptr, false, sub, b, i, u, s, ic));
        EXPECT_FALSE(*flags[k]) << on[k];
    }
    index = 0;
    ASSERT_TRUE(WexoText::ParseSymbol(S(LudraLiterals::kMarkupCodes5[1]), index, nullptr, false, sub, b, i, u, s, ic));
    EXPECT_EQ(sub, 2);
    index = 0;
    ASSERT_TRUE(WexoText::ParseSymbol(S(LudraLiterals::kMarkupCodes6[1]), index, nullptr, false, sub, b, i, u, s, ic));
    EXPECT_EQ(sub, 0);
    index = 0;
    EXPECT_FALSE(WexoText::ParseSymbol(S("[x]"), index)) << "not a code of three characters";
    EXPECT_EQ(index, 0);
}

TEST_F(WexoTextTest, EncodingStrippingAndEscaping)
{
    EXPECT_EQ(Text(WexoText::EncodeAlpha(0.5f)), "80");
    EXPECT_EQ(Text(WexoText::EncodeAlpha(2)), "FF");
    EXPECT_EQ(Text(WexoText::EncodeAlpha(-1)), "00");
    EXPECT_EQ(Text(WexoText::EncodeColor(Color{1, 0.5f, 0, 1})), "FF8000");
    EXPECT_EQ(Text(WexoText::EncodeColor32(Color{1, 0, 0, 0.5f})), "FF000080");
    EXPECT_EQ(Text(WexoText::EncodeColor(S("hi"), Color{0, 0, 1, 1})), "[0000FF]hi[-]");
    EXPECT_EQ(Text(WexoText::StripSymbols(S("[ff0000]word[-] [x"))), "word [x");
    EXPECT_EQ(WexoText::StripSymbols(nullptr), nullptr);

    // A player's text opens no code: the nine units of the code print as
    // glyphs in the tint, and the inserted mark draws and measures nothing.
    System::String* escaped = WexoText::EscapeSymbols(S("[ff0000]x"));
    EXPECT_EQ(escaped->get_Length(), 10);
    const Printed p = Print(escaped);
    ASSERT_EQ(p.verts->size, 9 * 4);
    EXPECT_EQ(p.C(0).g, 255);
    EXPECT_EQ(WexoText::CalculatePrintedSize(escaped).x, 90.0f);
    EXPECT_EQ(Text(WexoText::StripSymbols(escaped)), Text(escaped));
}

TEST_F(WexoTextTest, WrappingBreaksAtSpacesAndBetweenCharactersWhereItMust)
{
    Settings(0);
    EXPECT_FALSE(Wrap(S("ab")).fits);
    EXPECT_EQ(Wrap(S("ab")).text, "");

    struct Case
    {
        const char16_t* text;
        int32_t regionWidth, maxLines;
        bool fits;
        const char16_t* wrapped;
    };
    const Case cases[] = {
        {u"abc def", 50, 0, true, u"abc\ndef"},
        {u"abcdefgh", 50, 0, false, u"abcde\nfgh"},  // a word wider than the line
        {u"\u3000\u3000\u3000\u3000\u3000\u3000", 50, 0, true, u"\u3000\u3000\u3000\u3000\u3000\n\u3000"},
        {u"a\nb\nc", 50, 2, true, u"a\nb"},
        {u"abc def ghi", 50, 1, false, u"abc d"},  // cut inside the last allowed line
        {u"", 50, 0, true, u" "},
    };
    for (const Case& c : cases)
    {
        Settings(c.regionWidth, c.maxLines);
        const Wrapped w = Wrap(U(c.text));
        EXPECT_EQ(w.fits, c.fits) << Text(U(c.text));
        EXPECT_EQ(w.text, Text(U(c.wrapped))) << Text(U(c.text));
    }
    // No line limit and a region of two lines: cut, and not reported as fitting.
    Settings(50, 0);
    WexoText::regionHeight = 32;
    WexoText::Update();
    EXPECT_FALSE(Wrap(S("a\nb\nc")).fits);
    // Kept character counts: a break inside a word writes no line feed.
    Settings(50, 0);
    EXPECT_EQ(Wrap(S("abcdefgh"), true).text, "abcdefgh");
}

TEST_F(WexoTextTest, MeasuringSpacesAndThePrintedSize)
{
    EXPECT_EQ(WexoText::CalculatePrintedSize(S("")).x, 0.0f);
    EXPECT_EQ(WexoText::CalculatePrintedSize(S("")).y, 0.0f);
    EXPECT_EQ(WexoText::GetGlyphWidth(0x2009, 0), 5.0f) << "a thin space is half a space";
    EXPECT_EQ(WexoText::GetGlyphWidth(0x200B, 0), 0.0f) << "a font without U+200B gives it no width";
    BMGlyph* zeroWidth = font->mFont->GetGlyph(0x200B, true);
    zeroWidth->advance = 3;
    EXPECT_EQ(WexoText::GetGlyphWidth(0x200B, 0), 3.0f) << "one that holds it gives its own";
    EXPECT_NE(WexoText::GetGlyph(0x200B, 0), nullptr);
    EXPECT_TRUE(WexoText::IsSpace(0x200B));
    zeroWidth->advance = 0;
    WexoText::spacingX = 2;
    WexoText::Update();
    const Vector2 size = WexoText::CalculatePrintedSize(S("ab"));
    EXPECT_EQ(size.x, 22.0f);
    EXPECT_EQ(size.y, WexoText::finalLineHeight);
    EXPECT_EQ(WexoText::CalculatePrintedSize(S("abc\nab")).x, 36.0f) << "a line ended by a line feed keeps its spacing";
    EXPECT_EQ(WexoText::CalculatePrintedSize(S("ab\nabc")).x, 34.0f) << "the last line drops it";
    WexoText::regionWidth = 30;
    EXPECT_EQ(WexoText::CalculateOffsetToFit(S("abcdef")), 4);
    EXPECT_EQ(Text(WexoText::GetEndOfLineThatFits(S("abcdef"))), "ef");
}

TEST_F(WexoTextTest, PrintingAlignsStylesAndStopsAtTheRegion)
{
    // Center: a line of 11 in 20 is padded by 4.5 and half a pixel more.
    font->mFont->GetGlyph('i')->advance = 11;
    Settings(20);
    WexoText::alignment = WexoText::Alignment::Center;
    Printed p = Print(S("i"));
    ASSERT_EQ(p.verts->size, 4);
    EXPECT_EQ(p.V(0).x, 5.0f);

    // Bold draws each glyph four times; an underlined space draws its
    // glyph quad and the line under it.
    Settings();
    p = Print(S(LudraLiterals::kMarkupCodes3[0]));
    EXPECT_EQ(p.verts->size, 0);
    p = Print(System::String::Concat(S(LudraLiterals::kMarkupCodes3[0]), S("a")));
    EXPECT_EQ(p.verts->size, 16);
    EXPECT_EQ(p.cols->size, 16);
    EXPECT_EQ(p.V(0).x, -0.25f);
    p = Print(System::String::Concat(S(LudraLiterals::kMarkupCodes3[2]), S(" ")));
    EXPECT_EQ(p.verts->size, 8);
    p = Print(S(" "));
    EXPECT_EQ(p.verts->size, 0) << "a plain space draws nothing";

    // Subscript: advance 10 and spacing 2 move the pen by 9.
    WexoText::spacingX = 2;
    WexoText::Update();
    p = Print(System::String::Concat(S(LudraLiterals::kMarkupCodes5[0]), S("ab")));
    ASSERT_EQ(p.verts->size, 8);
    EXPECT_EQ(p.V(4).x, 9.0f);

    // Glyph quads: bottom-left first, texture coordinates from the font's
    // texture area, y below the line's top; a glyph wider than an empty line
    // ends printing.
    Settings(15);
    p = Print(S("!a"));
    ASSERT_EQ(p.verts->size, 8);
    EXPECT_EQ(p.V(4).x, 0.0f) << "'a' opens the second line";
    EXPECT_EQ(p.V(4).y, -32.0f);
    Settings(5);
    p = Print(S("ab"));
    EXPECT_EQ(p.verts->size, 0);
    Settings();
    p = Print(S("!"));
    EXPECT_EQ(p.V(0).y, -16.0f);
    EXPECT_EQ(p.V(1).y, 0.0f);
    EXPECT_NEAR(p.uvs->get_Item(0).x, 10.0f / 160.0f, 1e-6f);
    EXPECT_NEAR(p.uvs->get_Item(1).y, 1.0f, 1e-6f);
}

TEST_F(WexoTextTest, JustifiedLinesStretchAndWrappedLinesReopenTheirColours)
{
    // "ab" is 20 wide: in 24 the second glyph moves to 14..24; in 40 the
    // line fills less than 65 % and stays.
    WexoText::alignment = WexoText::Alignment::Justified;
    WexoText::rectWidth = 24;
    Printed p = Print(S("ab"));
    ASSERT_EQ(p.verts->size, 8);
    EXPECT_EQ(p.V(0).x, 0.0f) << "the first character keeps its place";
    EXPECT_EQ(p.V(4).x, 14.0f);
    EXPECT_EQ(p.V(6).x, 24.0f);
    WexoText::rectWidth = 40;
    p = Print(S("ab"));
    EXPECT_EQ(p.V(4).x, 10.0f);

    // Line colours: each break closes the open colours (one more than the
    // text opened: the tint's) and the next line opens them again.
    font->AddSymbol(S(":)"), S("smile"));
    Settings(50);
    ASSERT_TRUE(WexoText::useSymbols);
    System::String* out = nullptr;
    EXPECT_TRUE(WexoText::WrapText(S("[ff0000]abc def"), out, false, true));
    EXPECT_EQ(Text(out), "[ff0000]abc[-][-]\n[FFFFFF][FF0000]def[-]");

    // A trailing space becomes the line feed; a builder of one character is left.
    auto* b = Kelto::New<System::Text::StringBuilder>();
    b->Append(u' ');
    WexoText::ReplaceSpaceWithNewline(b);
    EXPECT_EQ(Text(b->ToString()), " ");
    b->Append(u'a')->Append(u' ');
    WexoText::ReplaceSpaceWithNewline(b);
    EXPECT_EQ(Text(b->ToString()), " a\n");
}

TEST_F(WexoTextTest, CharacterPositionsCaretAndSelection)
{
    auto* verts = Kelto::New<BetterList<Vector3>>();
    auto* indices = Kelto::New<BetterList<int32_t>>();
    WexoText::PrintExactCharacterPositions(S("ab"), verts, indices);
    ASSERT_EQ(indices->size, 2);
    EXPECT_EQ(WexoText::GetExactCharacterIndex(verts, indices, Vector2(15, -8)), 1);
    EXPECT_EQ(WexoText::GetExactCharacterIndex(verts, indices, Vector2(500, -8)), 0) << "outside every cell";
    verts->Clear();
    indices->Clear();
    WexoText::PrintApproximateCharacterPositions(S("ab\ncd"), verts, indices);
    EXPECT_EQ(WexoText::GetApproximateCharacterIndex(verts, indices, Vector2(11, -20)), 4) << "the nearer line, then x";
    verts->Clear();
    indices->Clear();
    WexoText::PrintApproximateCharacterPositions(System::String::Concat(S(LudraLiterals::kMarkupCodes3[0]), S("a")), verts,
                                                 indices);
    ASSERT_GE(verts->size, 1);
    EXPECT_EQ(indices->get_Item(0), 0) << "a code is one position at its first index";

    // A character that does not fit moves to the next line and is laid out
    // there again: one that does not fit an empty line either ends it all.
    font->mFont->GetGlyph('W')->advance = 20;
    Settings(15);
    verts->Clear();
    indices->Clear();
    WexoText::PrintExactCharacterPositions(S("ab"), verts, indices);
    ASSERT_EQ(indices->size, 2);
    EXPECT_EQ(verts->get_Item(2).x, 0.0f) << "b starts the second line";
    EXPECT_EQ(verts->get_Item(2).y, -32.0f);
    verts->Clear();
    indices->Clear();
    WexoText::PrintExactCharacterPositions(S("aWb"), verts, indices);
    EXPECT_EQ(indices->size, 1) << "W is wider than the region: the layout ends after a";
    Settings();

    // Start after end selects the same characters; the caret goes to end.
    auto* caret = Kelto::New<BetterList<Vector3>>();
    auto* swapped = Kelto::New<BetterList<Vector3>>();
    auto* straight = Kelto::New<BetterList<Vector3>>();
    WexoText::PrintCaretAndSelection(S("abcd"), 3, 1, caret, swapped);
    WexoText::PrintCaretAndSelection(S("abcd"), 1, 3, nullptr, straight);
    ASSERT_EQ(swapped->size, 4);
    ASSERT_EQ(straight->size, 4);
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(swapped->get_Item(i).x, straight->get_Item(i).x) << i;
    EXPECT_EQ(swapped->get_Item(0).x, 10.0f);
    EXPECT_EQ(swapped->get_Item(2).x, 30.0f);
    ASSERT_EQ(caret->size, 4);
    EXPECT_EQ(caret->get_Item(0).x, 9.0f) << "the caret is 2 wide around index 1";

    // An empty selected line is a quad 2 units wide.
    auto* lines = Kelto::New<BetterList<Vector3>>();
    WexoText::PrintCaretAndSelection(S("a\n\nb"), 0, 4, nullptr, lines);
    ASSERT_EQ(lines->size, 12);
    // 'a' (its edges), then the empty second line, then 'b'.
    EXPECT_EQ(lines->get_Item(4).x, 0.0f);
    EXPECT_EQ(lines->get_Item(4).y, -32.0f);
    EXPECT_EQ(lines->get_Item(6).x - lines->get_Item(4).x, 2.0f);
    auto* none = Kelto::New<BetterList<Vector3>>();
    WexoText::PrintCaretAndSelection(S("abc"), 2, 2, nullptr, none);
    EXPECT_EQ(none->size, 0) << "an empty selection";
}
