/*
 * Measures text, wraps it to a region and turns it into vertices, texture coordinates and colours,
 * reading bracketed markup on the way. A caller fills the static inputs (fonts, sizes, region,
 * limits) and then calls Update, which derives the final sizes that wrapping, measuring and
 * printing read; a changed input has no effect on those sizes until Update runs again. One markup
 * reader, ParseSymbol, serves stripping, wrapping and printing, so they agree on what counts as a
 * code. Wrapping measures with GetGlyphWidth or its bitmap form, printing places quads from
 * GetGlyph. The inputs, the colour stack, the current alpha and the glyph record are shared, so
 * two texts cannot be processed at the same time.
 */
#include "vask/widgets/text/WexoText.h"

#include <cmath>

#include "vask/widgets/core/WexoMath.h"
#include "vask/widgets/text/UIFont.h"
#include "vask/widgets/VaskWidgetsLiterals.h"

namespace vask::widgets
{
using System::String;
using System::Text::StringBuilder;

int32_t WexoText::fontSize = 16;
float WexoText::fontScale = 1.0f;
// Update divides the font size by this and the dynamic glyph measures are multiplied by it again:
// size 16 at density 0.5 asks the font for 32-high glyphs and lays them out 16 high, with more
// detail.
float WexoText::pixelDensity = 1.0f;
LudraEngine::FontStyle WexoText::fontStyle = LudraEngine::FontStyle::Normal;
WexoText::Alignment WexoText::alignment = WexoText::Alignment::Left;
WexoText::Color WexoText::tint = WexoText::Color{1, 1, 1, 1};
// The rect is what Align places finished lines in; the region below is what decides where lines
// break and how many fit. They may differ.
int32_t WexoText::rectWidth = 1000000;
int32_t WexoText::rectHeight = 1000000;
int32_t WexoText::regionWidth = 1000000;
int32_t WexoText::regionHeight = 1000000;
// 0 means no limit on lines; the region's height still limits WrapText.
int32_t WexoText::maxLines = 0;
bool WexoText::gradient = false;
WexoText::Color WexoText::gradientBottom = WexoText::Color{1, 1, 1, 1};
WexoText::Color WexoText::gradientTop = WexoText::Color{1, 1, 1, 1};
// While false, brackets are ordinary characters and Update keeps useSymbols false as well.
bool WexoText::encoding = false;
float WexoText::spacingX = 0.0f;
float WexoText::spacingY = 0.0f;
bool WexoText::premultiply = false;
WexoText::SymbolStyle WexoText::symbolStyle = WexoText::SymbolStyle::None;
// From here to useSymbols the values are results of Update, not settings.
int32_t WexoText::finalSize = 0;
float WexoText::finalSpacingX = 0.0f;
float WexoText::finalLineHeight = 0.0f;
float WexoText::baseline = 0.0f;
bool WexoText::useSymbols = false;
// Set by the two-digit alpha code and multiplied into the colours by DeriveColors. It is not part
// of the colour stack, so closing a colour does not restore it.
float WexoText::mAlpha = 1.0f;

namespace
{
constexpr char16_t kZeroWidthSpace = 0x200B;
constexpr char16_t kThinSpace = 0x2009;
// Read as four x, y pairs: a quarter unit left, right, down and up. A bold glyph is drawn once at
// each, which thickens it without another font.
constexpr float kBoldOffset[8] = {-0.25f, 0, 0.25f, 0, 0, -0.25f, 0, 0.25f};
// What Update asks a dynamic font for before it reads the baseline's
// character: the first must hold ')', the second 'A'.
constexpr std::string_view kBaselineProbe = ")";
constexpr std::string_view kBaselineProbeAgain = "A";

// Compares exactly length units and checks no bounds, so the caller must have made sure that both
// sides hold that many.
bool SameAscii(const char16_t* text, const char* code, int32_t length)
{
    for (int32_t k = 0; k < length; ++k)
        if (text[k] != static_cast<char16_t>(code[k]))
            return false;
    return true;
}

// Returns the code's position in its table, or -1. ParseSymbol switches on that position, so the
// order of the literal tables is part of the parser: moving an entry changes what the code does.
template <size_t N>
int32_t FindCode(const char16_t* text, const char* const (&codes)[N], int32_t length)
{
    for (size_t c = 0; c < N; ++c)
        if (SameAscii(text, codes[c], length))
            return static_cast<int32_t>(c);
    return -1;
}

// The alpha is multiplied as well, as in a blend from transparent black towards the colour by its
// own alpha: (1, 1, 1, 0.5) becomes (0.5, 0.5, 0.5, 0.25).
WexoText::Color PremultipliedByAlpha(WexoText::Color c)
{
    return WexoText::Color{c.r * c.a, c.g * c.a, c.b * c.a, c.a * c.a};
}

float Clamp01(float v)
{
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

// A zero or negative count appends nothing, and callers rely on it: when a space overflows the
// last line, WrapText has already moved start past it and passes -1.
void AppendUnits(StringBuilder* s, String* text, int32_t start, int32_t count)
{
    // A span of the text, not a substring: a substring per word would allocate.
    if (count > 0)
        s->Append(text, start, count);
}
}  // namespace

// The length counts both brackets. Codes of a fixed spelling are 3 to 6 units long; links and
// colours vary in content and are matched in ParseSymbol itself.
int32_t WexoText::FixedCode(const char16_t* text, int32_t length)
{
    switch (length)
    {
    case 3:
        return FindCode(text, LudraLiterals::kMarkupCodes3, 3);
    case 4:
        return FindCode(text, LudraLiterals::kMarkupCodes4, 4);
    case 5:
        return FindCode(text, LudraLiterals::kMarkupCodes5, 5);
    case 6:
        return FindCode(text, LudraLiterals::kMarkupCodes6, 6);
    default:
        return -1;
    }
}

bool WexoText::AllHex(const char16_t* text, int32_t count)
{
    for (int32_t k = 0; k < count; ++k)
        if (!IsHex(text[k]))
            return false;
    return true;
}

bool WexoText::IsHex(char16_t ch)
{
    return (ch >= u'0' && ch <= u'9') || (ch >= u'a' && ch <= u'f') || (ch >= u'A' && ch <= u'F');
}

// Made on first use and then kept. WrapText and Print push onto this one stack and clear it before
// they return, so it must be empty between calls.
BetterList<WexoText::Color>* WexoText::Colors()
{
    if (mColors == nullptr)
        mColors = Kelto::New<BetterList<Color>>();
    return mColors;
}

String* WexoText::Placeholder()
{
    return Kelto::Str(" ");
}

// ---- Markup ----------------------------------------------------------------

bool WexoText::ParseSymbol(String* text, int32_t& index, BetterList<Color>* colors, bool premultiplyColors, int32_t& sub,
                           bool& bold, bool& italic, bool& underline, bool& strike, bool& ignoreColor)
{
    // Tries the forms from shortest to longest by looking for ']' at the position each would have.
    // On a match it moves index just past the code, updates the state passed in and returns true;
    // otherwise index is left alone and the bracket is ordinary text. The length is checked again
    // before each longer form, so a code cut off by the end of the text is never read past it.
    const int32_t n = text->get_Length();
    const int32_t i = index;
    const char16_t* t = text->Chars();
    if (i < 0 || i + 3 > n || t[i] != u'[')
        return false;
    if (t[i + 2] == u']')
    {
        // Closes the latest colour. The bottom entry stays, so surplus closing codes cannot empty
        // the stack, whose top DeriveColors reads unchecked. Without a stack the code is still
        // consumed.
        if (t[i + 1] == u'-')
        {
            if (colors != nullptr && colors->size > 1)
                colors->RemoveAt(colors->size - 1);
            index += 3;
            return true;
        }
        switch (FixedCode(t + i, 3))
        {
        case 0: bold = true; break;
        case 1: italic = true; break;
        case 2: underline = true; break;
        case 3: strike = true; break;
        case 4: ignoreColor = true; break;
        default: break;
        }
        // Three characters closed by ']' that are no code are still taken:
        // what stands between the brackets is one character, which no
        // longer code can start with.
        if (FixedCode(t + i, 3) >= 0)
        {
            index += 3;
            return true;
        }
    }
    if (i + 4 > n)
        return false;
    if (t[i + 3] == u']')
    {
        // The fixed codes go first; only a four-unit form that is none of them can be an alpha.
        const int32_t code = FixedCode(t + i, 4);
        if (code >= 0)
        {
            switch (code)
            {
            case 0: bold = false; break;
            case 1: italic = false; break;
            case 2: underline = false; break;
            case 3: strike = false; break;
            default: ignoreColor = false; break;
            }
            index += 4;
            return true;
        }
        if (IsHex(t[i + 1]) && IsHex(t[i + 2]))
        {
            // Two digits set the alpha: "[80]" gives 8 * 16 + 0 = 128, and 128 / 255 is about 0.5.
            // This writes the shared value even when the caller only skips markup, which is why
            // Print resets it before it starts.
            mAlpha = static_cast<float>(WexoMath::HexToDecimal(t[i + 1]) * 16 + WexoMath::HexToDecimal(t[i + 2])) / 255.0f;
            index += 4;
            return true;
        }
    }
    if (i + 5 > n)
        return false;
    if (t[i + 4] == u']')
    {
        const int32_t code = FixedCode(t + i, 5);
        if (code >= 0)
        {
            // 1 draws the text lowered, 2 raised; Print shrinks both to three quarters. A later
            // code replaces the mode, they do not nest.
            sub = code == 0 ? 1 : 2;
            index += 5;
            return true;
        }
    }
    if (i + 6 > n)
        return false;
    if (t[i + 5] == u']')
    {
        const int32_t code = FixedCode(t + i, 6);
        if (code >= 0)
        {
            // The first two codes of this length end the lowered or raised text. Others in the
            // table change no state but are consumed, so they do not show.
            if (code < 2)
                sub = 0;
            index += 6;
            return true;
        }
    }
    if (SameAscii(t + i, LudraLiterals::kMarkupLinkStart, 5))
    {
        // The scan starts at the last unit of the opening and runs to the closing bracket, so the
        // link's target is skipped whatever it contains. Without a closing bracket the whole rest
        // of the text is taken as the code.
        int32_t close = i + 4;
        while (close < n && t[close] != u']')
            ++close;
        index = close < n ? close + 1 : n;
        return true;
    }
    if (i + 8 > n)
        return false;
    if (t[i + 7] == u']')
    {
        // Six hexadecimal digits of either case; nothing else is a colour,
        // and no eight-digit reading is tried.
        if (!AllHex(t + i + 1, 6))
            return false;
        if (colors != nullptr)
        {
            Color c = ParseColor24(text, i + 1);
            // Six digits carry no alpha, so the colour takes that of the entry it covers: inside a
            // colour at alpha 0.5, a six-digit colour is at 0.5 too. On an empty stack it is
            // opaque.
            c.a = colors->size > 0 ? colors->buffer->Elements()[colors->size - 1].a : 1.0f;
            if (premultiplyColors && c.a != 1.0f)
                c = PremultipliedByAlpha(c);
            colors->Add(c);
        }
        index += 8;
        return true;
    }
    if (i + 10 > n || t[i + 9] != u']')
        return false;
    if (!AllHex(t + i + 1, 8))
        return false;
    if (colors != nullptr)
    {
        // Eight digits bring their own alpha, so nothing is taken over from the stack here.
        Color c = ParseColor32(text, i + 1);
        if (premultiplyColors && c.a != 1.0f)
            c = PremultipliedByAlpha(c);
        colors->Add(c);
    }
    index += 10;
    return true;
}

bool WexoText::ParseSymbol(String* text, int32_t& index)
{
    // For callers that only need to know where a code ends: the style results are thrown away and
    // no colours are pushed.
    int32_t sub = 0;
    bool bold = false, italic = false, underline = false, strike = false, ignoreColor = false;
    return ParseSymbol(text, index, nullptr, false, sub, bold, italic, underline, strike, ignoreColor);
}

// Copies the stretches between codes. "a[-]b" matches at 1 and continues at 4, so "a" and then "b"
// are appended. The builder is made at the first code; a text without codes is returned as the
// same object, with no allocation.
String* WexoText::StripSymbols(String* text)
{
    if (text == nullptr)
        return nullptr;
    const int32_t n = text->get_Length();
    StringBuilder* out = nullptr;
    int32_t copied = 0;
    for (int32_t i = 0; i < n;)
    {
        int32_t at = i;
        if (text->Chars()[i] == u'[' && ParseSymbol(text, at))
        {
            if (out == nullptr)
                out = Kelto::New<StringBuilder>(n);
            AppendUnits(out, text, copied, i - copied);
            i = at;
            copied = at;
        }
        else
            ++i;
    }
    if (out == nullptr)
        return text;
    AppendUnits(out, text, copied, n - copied);
    return out->ToString();
}

// The invisible character after each '[' breaks up the code, since no form allows it right after
// the bracket. The text looks the same but is longer, so positions in the original no longer
// match.
String* WexoText::EscapeSymbols(String* text)
{
    if (text == nullptr)
        return nullptr;
    StringBuilder* out = Kelto::New<StringBuilder>(text->get_Length() + 8);
    for (int32_t i = 0; i < text->get_Length(); ++i)
    {
        const char16_t ch = text->Chars()[i];
        out->Append(ch);
        if (ch == u'[')
            out->Append(kZeroWidthSpace);
    }
    return out->ToString();
}

// The index is that of the opening bracket, with the two digits after it. The colour parsers below
// take the position of the first digit instead.
float WexoText::ParseAlpha(String* text, int32_t index)
{
    const int32_t v = (WexoMath::HexToDecimal(text->get_Chars(index + 1)) << 4) | WexoMath::HexToDecimal(text->get_Chars(index + 2));
    return Clamp01(static_cast<float>(v) / 255.0f);
}

// Does not check the digits; ParseSymbol tests them first. "FF8000" gives 255, 128 and 0, that is
// about (1, 0.5, 0), with alpha 1.
WexoText::Color WexoText::ParseColor24(String* text, int32_t offset)
{
    auto pair = [&](int32_t at) {
        return static_cast<float>((WexoMath::HexToDecimal(text->get_Chars(at)) << 4) | WexoMath::HexToDecimal(text->get_Chars(at + 1))) *
               (1.0f / 255.0f);
    };
    return Color{pair(offset), pair(offset + 2), pair(offset + 4), 1.0f};
}

WexoText::Color WexoText::ParseColor32(String* text, int32_t offset)
{
    Color c = ParseColor24(text, offset);
    c.a = static_cast<float>((WexoMath::HexToDecimal(text->get_Chars(offset + 6)) << 4) |
                             WexoMath::HexToDecimal(text->get_Chars(offset + 7))) *
          (1.0f / 255.0f);
    return c;
}

String* WexoText::EncodeColor(String* text, Color c)
{
    StringBuilder* s = Kelto::New<StringBuilder>();
    s->Append(u'[')->Append(Kelto::Ref<String>(EncodeColor24(c)))->Append(u']')->Append(Kelto::Ref<String>(text));
    s->Append(LudraLiterals::kMarkupColorEnd);
    return s->ToString();
}

String* WexoText::EncodeColor24(Color c)
{
    // The shift drops the lowest byte, leaving 24 bits. It is done unsigned because a set top bit
    // in a signed value would be copied down into the result.
    return WexoMath::DecimalToHex24(static_cast<int32_t>(static_cast<uint32_t>(WexoMath::ColorToInt(c)) >> 8));
}

String* WexoText::EncodeColor32(Color c)
{
    return WexoMath::DecimalToHex32(WexoMath::ColorToInt(c));
}

String* WexoText::EncodeAlpha(float a)
{
    // Values outside 0 to 1 are clamped after scaling, so the result stays within one byte: an
    // alpha of 2 gives 510 and then 255.
    int32_t v = RoundAway(a * 255.0f);
    v = v < 0 ? 0 : (v > 255 ? 255 : v);
    return WexoMath::DecimalToHex8(v);
}

// Symbols exist only with a bitmap font. The font's test on the first character comes before the
// full match because this is called for nearly every character of a text.
BMSymbol* WexoText::GetSymbol(String* text, int32_t index, int32_t textLength)
{
    UIFont* font = bitmapFont;
    if (font == nullptr)
        return nullptr;
    if (text != nullptr && index >= 0 && index < text->get_Length() && font->CannotStartSymbol(text->Chars()[index]))
        return nullptr;
    return font->MatchSymbol(text, index, textLength);
}

// ---- Glyphs ----------------------------------------------------------------

void WexoText::Update(bool request)
{
    // Must run after the inputs change and before anything is measured. Line height is scaled
    // after the spacing is added: size 16, spacing 2 and scale 0.5 give 9. Passing false for
    // request updates the sizes but leaves the baseline as it was.
    finalSize = RoundAway(static_cast<float>(fontSize) / pixelDensity);
    finalSpacingX = spacingX * fontScale;
    finalLineHeight = (static_cast<float>(fontSize) + spacingY) * fontScale;
    useSymbols = bitmapFont != nullptr && bitmapFont->get_hasSymbols() && encoding && symbolStyle != SymbolStyle::None;
    LudraEngine::Font* font = dynamicFont;
    if (!Alive(font) || !request)
        return;
    LudraEngine::CharacterInfo info{};
    font->RequestCharactersInTexture(Kelto::Str(kBaselineProbe), finalSize, fontStyle);
    // Falls back to the second probe when the first character is absent or has no height above the
    // line; if that fails too, the baseline is 0.
    if (!font->GetCharacterInfo(u')', info, finalSize, fontStyle) || info.get_maxY() == 0)
    {
        font->RequestCharactersInTexture(Kelto::Str(kBaselineProbeAgain), finalSize, fontStyle);
        if (!font->GetCharacterInfo(u'A', info, finalSize, fontStyle))
        {
            baseline = 0;
            return;
        }
    }
    const float maxY = static_cast<float>(info.get_maxY());
    const float minY = static_cast<float>(info.get_minY());
    // Centres the probe's box in the line. With size 16, a top of 11 and a bottom of -3 the box is
    // 14 high and 2 are left over, so the baseline is 11 + 1 = 12. GetGlyph subtracts it, which
    // puts the box from -1 to -15 in a line running from 0 to -16.
    baseline = static_cast<float>(RoundAway(maxY + (static_cast<float>(finalSize) - maxY + minY) * 0.5f));
}

void WexoText::Prepare(String* text)
{
    // Dynamic glyphs have to be requested at the same size and style they are read with, so this
    // runs before the measuring loops and after Update. It does nothing for a bitmap font on its
    // own.
    if (Alive(dynamicFont) && text != nullptr)
        dynamicFont->RequestCharactersInTexture(text, finalSize, fontStyle);
}

// Fills and returns one shared record, so a result is valid only until the next call; Print
// changes it in place for that reason without harm. Returns null when the font has no such glyph.
// A bitmap font takes precedence over a dynamic one.
WexoText::GlyphInfo* WexoText::GetGlyph(int32_t ch, int32_t prev)
{
    if (glyph == nullptr)
        glyph = Kelto::New<GlyphInfo>();
    GlyphInfo* g = glyph;
    if (bitmapFont != nullptr)
    {
        const bool thin = ch == kThinSpace;
        BMFont* table = bitmapFont->get_bmFont();
        // A thin space borrows the ordinary space's glyph and takes half its advance, rounded
        // down: 9 becomes 4.
        BMGlyph* bmg = table != nullptr ? table->GetGlyph(thin ? 32 : ch) : nullptr;
        if (bmg == nullptr)
            return nullptr;
        // Kerning shifts the glyph and its advance alike, so what follows moves with it. A
        // previous character of 0 means there is none, as at a line's start or after a symbol.
        const int32_t kern = prev != 0 ? bmg->GetKerning(prev) : 0;
        g->v0.x = static_cast<float>(bmg->offsetX + kern);
        // Here v1 is the top and v0 the bottom, with y falling downwards from the line's top:
        // offset 3 and height 10 give -3 and -13. The texture corners are still in pixels; Print
        // converts them.
        g->v1.y = static_cast<float>(-bmg->offsetY);
        g->v1.x = g->v0.x + static_cast<float>(bmg->width);
        g->v0.y = g->v1.y - static_cast<float>(bmg->height);
        const float x = static_cast<float>(bmg->x), y = static_cast<float>(bmg->y);
        const float w = static_cast<float>(bmg->width), h = static_cast<float>(bmg->height);
        g->u0 = Vector2(x, y + h);
        g->u1 = Vector2(x, y);
        g->u2 = Vector2(x + w, y);
        g->u3 = Vector2(x + w, y + h);
        g->advance = static_cast<float>((thin ? bmg->advance >> 1 : bmg->advance) + kern);
        g->channel = bmg->channel;
        if (fontScale != 1.0f)
        {
            g->v0 = Vector2(g->v0.x * fontScale, g->v0.y * fontScale);
            g->v1 = Vector2(g->v1.x * fontScale, g->v1.y * fontScale);
            g->advance *= fontScale;
        }
        return g;
    }
    LudraEngine::Font* font = dynamicFont;
    if (!Alive(font))
        return nullptr;
    LudraEngine::CharacterInfo info{};
    if (!font->GetCharacterInfo(static_cast<char16_t>(ch), info, finalSize, fontStyle))
        return nullptr;
    // For a dynamic font v0 is the top and v1 the bottom, the reverse of the bitmap case. The
    // texture corners below follow the same order, so positions and texture still match.
    g->v0 = Vector2(static_cast<float>(RoundAway(static_cast<float>(info.get_minX()))),
                    static_cast<float>(RoundAway(static_cast<float>(info.get_maxY()) - baseline)));
    g->v1 = Vector2(static_cast<float>(RoundAway(static_cast<float>(info.get_maxX()))),
                    static_cast<float>(RoundAway(static_cast<float>(info.get_minY()) - baseline)));
    g->u0 = info.get_uvTopLeft();
    g->u1 = info.get_uvBottomLeft();
    g->u2 = info.get_uvBottomRight();
    g->u3 = info.get_uvTopRight();
    g->advance = static_cast<float>(info.get_advance());
    g->channel = 0;
    // The glyph was requested at a size divided by the density, so the density is multiplied back
    // in together with the scale.
    const float pd = fontScale * pixelDensity;
    if (pd != 1.0f)
    {
        g->v0 = Vector2(g->v0.x * pd, g->v0.y * pd);
        g->v1 = Vector2(g->v1.x * pd, g->v1.y * pd);
        g->advance *= pd;
    }
    return g;
}

// Inline into the wrap and print loops: a call a unit cost as much as the
// lookup.
[[gnu::always_inline]] inline float WexoText::BitmapGlyphWidth(BMFont* table, int32_t ch, int32_t prev)
{
    // Must give the same advance as GetGlyph, or text would be wrapped at one width and printed at
    // another. 0 means no glyph, and the loops skip such a character.
    const bool thin = ch == kThinSpace;
    const int32_t code = thin ? 32 : ch;
    BMGlyph* bmg = table != nullptr ? table->GetGlyph(code) : nullptr;
    if (bmg == nullptr)
        return 0;
    const int32_t kern = prev != 0 && bmg->kerning != nullptr ? bmg->GetKerning(prev) : 0;
    return fontScale * static_cast<float>((thin ? bmg->advance >> 1 : bmg->advance) + kern);
}

// The scaled advance without letter spacing, which callers add themselves after testing for 0.
float WexoText::GetGlyphWidth(int32_t ch, int32_t prev)
{
    if (bitmapFont != nullptr)
        return BitmapGlyphWidth(bitmapFont->get_bmFont(), ch, prev);
    LudraEngine::Font* font = dynamicFont;
    if (!Alive(font))
        return 0;
    LudraEngine::CharacterInfo info{};
    if (!font->GetCharacterInfo(static_cast<char16_t>(ch), info, finalSize, fontStyle))
        return 0;
    return static_cast<float>(info.get_advance()) * fontScale * pixelDensity;
}

// ---- Measuring and wrapping --------------------------------------------------

void WexoText::EndLine(StringBuilder* s)
{
    // Turns one trailing space into the break and otherwise appends a break: "ab " and "ab" both
    // become "ab\n". Only one space is replaced.
    const int32_t n = s->get_Length();
    if (n > 1 && IsSpace(s->get_Chars(n - 1)))
    {
        s->set_Length(n - 1);
        s->Append(u'\n');
    }
    else
        s->Append(u'\n');
}

void WexoText::ReplaceSpaceWithNewline(StringBuilder* s)
{
    // EndLine's replacement alone: a text of one space is left as it is.
    const int32_t n = s->get_Length();
    // With no trailing space nothing is added, so the character count stays the same; WrapText
    // uses this when positions in the result must match the source.
    if (n > 1 && IsSpace(s->get_Chars(n - 1)))
    {
        s->set_Length(n - 1);
        s->Append(u'\n');
    }
}

// Breaks at the glyph that passes the region's width, not at words, so text is normally wrapped
// first. With a region 100 wide, 10-wide glyphs, no spacing and 16-high lines, eleven glyphs
// measure 100 by 32.
WexoText::Vector2 WexoText::CalculatePrintedSize(String* text)
{
    if (String::IsNullOrEmpty(text))
        return Vector2(0, 0);
    if (encoding)
        text = StripSymbols(text);
    Prepare(text);
    float x = 0, y = 0, maxX = 0;
    int32_t prev = 0;
    const int32_t n = text->get_Length();
    auto place = [&](float w) {
        if (static_cast<float>(RoundAway(x + w)) > static_cast<float>(regionWidth))
        {
            if (x > maxX)
                maxX = x - finalSpacingX;
            x = w;
            y += finalLineHeight;
        }
        else
            x += w;
    };
    for (int32_t i = 0; i < n; ++i)
    {
        const char16_t ch = text->Chars()[i];
        if (ch == u'\n')
        {
            if (x > maxX)
                maxX = x;
            x = 0;
            y += finalLineHeight;
            continue;
        }
        if (ch < u' ')
            continue;
        if (BMSymbol* sym = useSymbols ? GetSymbol(text, i, n) : nullptr; sym != nullptr)
        {
            place(finalSpacingX + static_cast<float>(sym->get_advance()) * fontScale);
            // Skips the symbol's other characters; the loop's own step accounts for the last one.
            // Clearing prev keeps the next glyph from being kerned against text that is not drawn.
            i += sym->get_length() - 1;
            prev = 0;
            continue;
        }
        const float w = GetGlyphWidth(ch, prev);
        if (w == 0)
            continue;
        place(w + finalSpacingX);
        prev = ch;
    }
    return Vector2(x > maxX ? x - finalSpacingX : maxX, y + finalLineHeight);
}

// Finds where the end of the text that fits on one line begins, by listing the widths forwards and
// subtracting them from the last one back. Markup is not recognised here. Empty text or a region
// without width gives 0.
int32_t WexoText::CalculateOffsetToFit(String* text)
{
    if (String::IsNullOrEmpty(text) || regionWidth < 1)
        return 0;
    Prepare(text);
    if (mSizes == nullptr)
        mSizes = Kelto::New<BetterList<float>>();
    BetterList<float>* sizes = mSizes;
    const int32_t n = text->get_Length();
    int32_t prev = 0;
    for (int32_t i = 0; i < n; ++i)
    {
        const char16_t ch = text->Chars()[i];
        if (BMSymbol* sym = useSymbols ? GetSymbol(text, i, n) : nullptr; sym != nullptr)
        {
            sizes->Add(finalSpacingX + static_cast<float>(sym->get_advance()) * fontScale);
            // A symbol has one width but several characters; the zeros give the others an entry of
            // their own, so a three-character symbol fills three.
            for (int32_t k = 1; k < sym->get_length(); ++k)
                sizes->Add(0);
            i += sym->get_length() - 1;
            prev = 0;
            continue;
        }
        const float w = GetGlyphWidth(ch, prev);
        if (w != 0)
            sizes->Add(finalSpacingX + w);
        prev = ch;
    }
    float remaining = static_cast<float>(regionWidth);
    int32_t count = sizes->size;
    while (count > 0 && remaining > 0)
        remaining -= sizes->buffer->Elements()[--count];
    sizes->Clear();
    // A negative remainder means the last width taken did not fit, so the start moves one on.
    // Three 10-wide characters in 25 leave 15, 5 and -5 at count 0, so the result is 1 and the
    // last two are kept.
    return remaining < 0 ? count + 1 : count;
}

String* WexoText::GetEndOfLineThatFits(String* text)
{
    const int32_t offset = CalculateOffsetToFit(text);
    return text == nullptr ? nullptr : text->Substring(offset);
}

// Closes the open colours before the break and opens them again after it, so that each line
// carries its own. With two open, "ab\n" becomes "ab", two closing codes, the break and the two
// colours, bottom one first to keep the nesting. The stack itself does not change.
void WexoText::ReopenLineColors(StringBuilder* s)
{
    BetterList<Color>* colors = Colors();
    const int32_t n = s->get_Length();
    const bool afterBreak = n > 0 && s->get_Chars(n - 1) == u'\n';
    StringBuilder* ends = Kelto::New<StringBuilder>();
    for (int32_t k = 0; k < colors->size; ++k)
        ends->Append(LudraLiterals::kMarkupColorEnd);
    if (afterBreak)
        s->Insert(n - 1, ends->ToString());
    else
        s->Append(Kelto::Ref<String>(ends->ToString()));
    for (int32_t k = 0; k < colors->size; ++k)
        s->Append(u'[')->Append(Kelto::Ref<String>(EncodeColor(colors->buffer->Elements()[k])))->Append(u']');
}

// Breaks the text at spaces to fit the region and returns whether it fits; finalText is set in
// either case. Text is copied in spans: characters from start to offset have been measured but not
// yet written, so a word that turns out too long can be moved to the next line.
bool WexoText::WrapText(String* text, String*& finalText, bool keepCharCount, bool wrapLineColors)
{
    // Without a usable region no line can be laid out. The test on line height also keeps the
    // division below away from zero.
    if (regionWidth < 1 || regionHeight < 1 || finalLineHeight < 1.0f)
    {
        finalText = String::Empty();
        return false;
    }
    float height = static_cast<float>(regionHeight);
    if (maxLines > 0 && finalLineHeight * static_cast<float>(maxLines) < height)
        height = finalLineHeight * static_cast<float>(maxLines);
    const float limit = maxLines > 0 ? static_cast<float>(maxLines) : 1000000.0f;
    const float byHeight = height / finalLineHeight;
    // The 0.01 absorbs rounding, so a region of 47.999 with 16-high lines still holds three. A
    // region 10 high gives 0 lines, and the text is refused.
    const int32_t maxLineCount = static_cast<int32_t>(std::floor((limit < byHeight ? limit : byHeight) + 0.01f));
    if (maxLineCount == 0)
    {
        finalText = String::Empty();
        return false;
    }
    // An empty text is wrapped as a single space, so the result still has a line.
    if (String::IsNullOrEmpty(text))
        text = Placeholder();
    Prepare(text);

    StringBuilder* s = Kelto::New<StringBuilder>(text->get_Length() + 16);
    const int32_t textLength = text->get_Length();
    float remaining = static_cast<float>(regionWidth);
    int32_t start = 0, offset = 0, lineCount = 1, prev = 0;
    // lineIsEmpty stays true until a whole word has been written to the line, which tells a word
    // to be moved from one that must be split. eastern, once set, holds for the rest of the text:
    // spaces stop being the break points and a break between any two characters is not counted as
    // a cut word.
    bool lineIsEmpty = true, fits = true, eastern = false, stopped = false;
    const bool lineColors = wrapLineColors && useSymbols;
    BetterList<Color>* colors = Colors();
    if (lineColors)
        colors->Add(tint);
    // A bitmap font's glyph table, found once for the whole text.
    BMFont* table = bitmapFont != nullptr ? bitmapFont->get_bmFont() : nullptr;
    // Style state of the codes read with line colours: kept for the call, unused.
    int32_t sub = 0;
    bool bold = false, italic = false, underline = false, strike = false, ignoreColor = false;
    auto endLine = [&] {
        if (keepCharCount)
            ReplaceSpaceWithNewline(s);
        else
            EndLine(s);
    };

    for (; offset < textLength; ++offset)
    {
        const char16_t ch = text->Chars()[offset];
        if (ch >= 0x3000)
            eastern = true;
        if (ch == u'\n')
        {
            // The last allowed line ends here. offset stays on the break, which keeps the break
            // out of the tail copied below and tells the end of the method that text was left
            // over.
            if (lineCount == maxLineCount)
                break;
            remaining = static_cast<float>(regionWidth);
            if (start < offset)
                AppendUnits(s, text, start, offset - start + 1);
            else
                s->Append(u'\n');
            if (lineColors)
                ReopenLineColors(s);
            lineIsEmpty = true;
            ++lineCount;
            start = offset + 1;
            prev = 0;
            continue;
        }
        // Every code starts with '['.
        if (encoding && ch == u'[')
        {
            int32_t at = offset;
            const bool code = lineColors ? ParseSymbol(text, at, colors, premultiply, sub, bold, italic, underline, strike, ignoreColor)
                                         : ParseSymbol(text, at);
            if (code)
            {
                // A code takes no width. It stays in the pending span and is copied with the word
                // around it.
                offset = at - 1;
                continue;
            }
        }
        BMSymbol* sym = useSymbols ? GetSymbol(text, offset, textLength) : nullptr;
        float w;
        if (sym != nullptr)
            w = finalSpacingX + static_cast<float>(sym->get_advance()) * fontScale;
        else
        {
            const float gw = table != nullptr ? BitmapGlyphWidth(table, ch, prev) : GetGlyphWidth(ch, prev);
            if (gw == 0)
                continue;
            w = finalSpacingX + gw;
        }
        remaining -= w;

        if (IsSpace(ch) && !eastern && start < offset)
        {
            // A finished word is written together with its space: in "hello world" the space at 5
            // copies six characters and start becomes 6. On a full last line the space is left
            // off, since no later break would replace it.
            int32_t count = offset - start + 1;
            if (lineCount == maxLineCount && remaining <= 0)
                --count;
            AppendUnits(s, text, start, count);
            lineIsEmpty = false;
            start = offset + 1;
        }

        // RoundAway(remaining) < 0, without the rounding call per unit.
        if (remaining <= -0.5f)
        {
            // The word overflows but others stand before it, so reading goes back to its start and
            // it is measured again on a new line. In a region of ten glyphs "abcde fghij"
            // overflows at j, offset returns to the space at 5, and the result is "abcde\nfghij".
            if (!lineIsEmpty && lineCount < maxLineCount)
            {
                remaining = static_cast<float>(regionWidth);
                offset = start - 1;
                ++lineCount;
                endLine();
                if (lineColors)
                    ReopenLineColors(s);
                prev = 0;
                lineIsEmpty = true;
                continue;
            }
            // No earlier word to break after, or no further line: the span is cut just before this
            // character. Cutting inside a word makes the whole result a misfit, even when more
            // lines take the rest.
            AppendUnits(s, text, start, offset - start);
            const bool space = IsSpace(ch);
            if (!space && !eastern)
                fits = false;
            if (lineColors && colors->size > 0)
                s->Append(LudraLiterals::kMarkupColorEnd);
            // The count goes up even when the method stops here, so it exceeds the limit and the
            // return value below is false.
            if (lineCount++ == maxLineCount)
            {
                start = offset;
                stopped = true;
                break;
            }
            endLine();
            if (lineColors)
                ReopenLineColors(s);
            lineIsEmpty = true;
            // A space that causes the break is dropped. Any other character opens the new line, so
            // its width is charged to that line at once.
            if (space)
            {
                start = offset + 1;
                remaining = static_cast<float>(regionWidth);
            }
            else
            {
                start = offset;
                remaining = static_cast<float>(regionWidth) - w;
            }
            prev = 0;
        }
        else
            prev = ch;

        if (sym != nullptr)
        {
            // Done only after the overflow test, so a symbol that does not fit moves to the next
            // line whole.
            offset += sym->get_length() - 1;
            prev = 0;
        }
    }

    // Writes the last pending span. After a stop the text from start on is what did not fit and
    // must stay out.
    if (!stopped)
        AppendUnits(s, text, start, (offset < textLength ? offset : textLength) - start);
    if (lineColors && colors->size > 0)
        s->Append(LudraLiterals::kMarkupColorEnd);
    finalText = s->ToString();
    colors->Clear();
    if (!fits)
        return false;
    if (offset >= textLength)
        return true;
    // Reached only with text left over. After an overflow the count is one above the limit, so the
    // answer is false. After a stop at a line break it depends on maxLines: 3 <= 3 is true for a
    // limit of three lines, while with no limit the comparison is against 0 and gives false.
    return lineCount <= (maxLines < maxLineCount ? maxLines : maxLineCount);
}

// ---- Printing ----------------------------------------------------------------

void WexoText::Align(BetterList<Vector3>* verts, int32_t indexOffset, float printedWidth, int32_t elements)
{
    // Moves the vertices from indexOffset to the end, which must be those of one line laid out
    // from x = 0. A line wider than the rect keeps its place for right and centre alignment.
    Vector3* v = verts->buffer != nullptr ? verts->buffer->Elements() : nullptr;
    const float rw = static_cast<float>(rectWidth);
    switch (alignment)
    {
    case Alignment::Right:
    {
        const float padding = rw - printedWidth;
        if (padding < 0)
            return;
        for (int32_t i = indexOffset; i < verts->size; ++i)
            v[i].x += padding;
        return;
    }
    case Alignment::Center:
    {
        float padding = (rw - printedWidth) * 0.5f;
        if (padding < 0)
            return;
        const int32_t diff = RoundAway(rw - printedWidth);
        const int32_t whole = RoundAway(rw);
        // Adds half a unit when the slack and the rect differ in parity, which brings the line
        // back to whole positions: a line of 95 in 100 has 5 to spare and gets 2.5 + 0.5 = 3.
        if (((diff & 1) == 1) != ((whole & 1) == 1))
            padding += 0.5f * fontScale;
        for (int32_t i = indexOffset; i < verts->size; ++i)
            v[i].x += padding;
        return;
    }
    case Alignment::Justified:
    {
        // Lines filling less than 65% of the rect are not stretched, so a paragraph's short last
        // line stays at the left; a slack under 2 is not worth spreading. elements is the number
        // of vertices in one quad.
        if (printedWidth < rw * 0.65f || (rw - printedWidth) * 0.5f < 1.0f || elements < 1)
            return;
        const int32_t chars = (verts->size - indexOffset) / elements;
        if (chars < 1)
            return;
        const float scale = rw / printedWidth;
        // Spreads the quads without widening them; the first stays where it is. For a line of 80
        // in 100 the scale is 1.25, and the last 10-wide glyph at 70 to 80 goes to 90 to 100. The
        // blend by t moves the quads between from their scaled left edge towards their scaled
        // right edge.
        for (int32_t k = 1; k < chars; ++k)
        {
            const int32_t i = indexOffset + k * elements;
            const float x0 = v[i].x;
            const float x1 = v[i + elements / 2].x;
            const float w = x1 - x0;
            const float t = chars > 1 ? static_cast<float>(k) / static_cast<float>(chars - 1) : 0.0f;
            const float left = static_cast<float>(RoundAway(WexoMath::Lerp(x0 * scale, x1 * scale - w, Clamp01(t))));
            const float right = static_cast<float>(RoundAway(WexoMath::Lerp(x0 * scale + w, x1 * scale, Clamp01(t))));
            if (elements == 1)
                v[i].x = left;
            else if (elements == 2)
            {
                v[i].x = left;
                v[i + 1].x = right;
            }
            else if (elements == 4)
            {
                v[i].x = left;
                v[i + 1].x = left;
                v[i + 2].x = right;
                v[i + 3].x = right;
            }
        }
        return;
    }
    default:
        return;
    }
}

void WexoText::DeriveColors(bool ignoreColor, Color32& uc, Color& gb, Color& gt)
{
    BetterList<Color>* colors = Colors();
    const Color* stack = colors->buffer->Elements();
    const Color top = stack[colors->size - 1];
    Color c;
    // With ignoreColor set the markup colour is used without the tint, but the tint's alpha still
    // applies, so fading a label fades this text too.
    if (ignoreColor)
    {
        c = top;
        c.a *= mAlpha * tint.a;
    }
    else
    {
        c = tint * top;
        c.a *= mAlpha;
    }
    uc = Color32::op_Implicit(c);
    for (int32_t k = 0; k + 2 < colors->size; ++k)
        c.a *= stack[k].a;
    if (gradient)
    {
        gb = gradientBottom * c;
        gt = gradientTop * c;
    }
}

// Appends four vertices for a glyph or symbol and sixteen for a bold glyph, with as many texture
// coordinates and colours; either of those lists may be null. Lines advance downwards: y grows and
// is subtracted from the positions.
void WexoText::Print(String* text, BetterList<Vector3>* verts, BetterList<Vector2>* uvs, BetterList<Color32>* cols)
{
    if (String::IsNullOrEmpty(text))
        return;
    // The first vertex of the current line. Starting at the list's size keeps quads already in it
    // out of the alignment.
    int32_t indexOffset = verts->size;
    Prepare(text);
    BetterList<Color>* colors = Colors();
    // White is the neutral bottom entry, so text outside any colour code shows the plain tint. It
    // must be there before the first code, because DeriveColors reads the top.
    colors->Add(Color{1, 1, 1, 1});
    mAlpha = 1.0f;

    Color32 uc = Color32::op_Implicit(tint);
    Color gb = tint * gradientBottom;
    Color gt = tint * gradientTop;
    int32_t sub = 0;
    bool bold = false, italic = false, underline = false, strike = false, ignoreColor = false;
    float x = 0, y = 0;
    int32_t prev = 0;
    const float sizePD = static_cast<float>(finalSize) * pixelDensity;

    LudraEngine::Rect uvRect{};
    float invX = 0, invY = 0;
    const bool bitmap = bitmapFont != nullptr;
    if (bitmap)
    {
        uvRect = bitmapFont->get_uvRect();
        // The share of the texture one pixel covers, within the font's part of an atlas.
        invX = uvRect.m_Width / static_cast<float>(bitmapFont->get_texWidth());
        invY = uvRect.m_Height / static_cast<float>(bitmapFont->get_texHeight());
    }
    const float uvXMin = uvRect.m_XMin;
    const float uvYMax = uvRect.m_YMin + uvRect.m_Height;

    auto alignLine = [&](float printedWidth) {
        if (alignment != Alignment::Left && indexOffset < verts->size)
        {
            Align(verts, indexOffset, printedWidth, 4);
            indexOffset = verts->size;
        }
    };
    // A quad that does not fit moves to the start of the next line, after
    // the line it ends is aligned.
    auto toNextLine = [&](float& v0x, float& v1x, float& v0y, float& v1y) {
        // Must run before the moved quad is added to the list; otherwise that quad would be
        // aligned with the line it has just left.
        alignLine(x - finalSpacingX);
        v0x -= x;
        v1x -= x;
        v0y -= finalLineHeight;
        v1y -= finalLineHeight;
        x = 0;
        y += finalLineHeight;
    };
    auto gradientColor = [&](float vy) {
        // Runs from 0 at the bottom of the line to 1 at its top: for size 16 a height of -16 gives
        // 0 and the bottom colour, 0 gives 1 and the top colour.
        const float t = sizePD != 0 ? (sizePD + vy / fontScale) / sizePD : 0.0f;
        return Color32::op_Implicit(Color::Lerp(gb, gt, Clamp01(t)));
    };
    auto addColors = [&](int32_t channel, float vy0, float vy1) {
        const int32_t times = bold ? 4 : 1;
        if (channel == 0 || channel == 15)
        {
            Color32* out = cols->Extend(4 * times);
            if (gradient)
            {
                const Color32 c0 = gradientColor(vy0), c1 = gradientColor(vy1);
                for (int32_t k = 0; k < times; ++k, out += 4)
                {
                    out[0] = c0;
                    out[1] = c1;
                    out[2] = c1;
                    out[3] = c0;
                }
            }
            else
                for (int32_t k = 0; k < 4 * times; ++k)
                    out[k] = uc;
            return;
        }
        // A glyph stored in a single texture channel carries that channel in its colour.
        // Components are squeezed to at most 0.49 and the glyph's own is raised by 0.51, so one
        // above a half marks the channel and the rest still holds the colour at half range.
        Color c = Color32::op_Implicit(uc) * 0.49f;
        switch (channel)
        {
        case 1: c.b += 0.51f; break;
        case 2: c.g += 0.51f; break;
        case 4: c.r += 0.51f; break;
        case 8: c.a += 0.51f; break;
        default: break;
        }
        const Color32 packed = Color32::op_Implicit(c);
        Color32* out = cols->Extend(4 * times);
        for (int32_t k = 0; k < 4 * times; ++k)
            out[k] = packed;
    };
    // A glyph's quad (four copies, offset, when bold), written in place into
    // room made once.
    auto addQuad = [&](float ax, float ay, float bx, float by, float slant) {
        if (!bold)
        {
            Vector3* v = verts->Extend(4);
            v[0] = Vector3(ax - slant, ay, 0);
            v[1] = Vector3(ax + slant, by, 0);
            v[2] = Vector3(bx + slant, by, 0);
            v[3] = Vector3(bx - slant, ay, 0);
            return;
        }
        Vector3* v = verts->Extend(16);
        for (int32_t k = 0; k < 4; ++k, v += 4)
        {
            const float a = kBoldOffset[k * 2], b = kBoldOffset[k * 2 + 1];
            v[0] = Vector3(ax + a - slant, ay + b, 0);
            v[1] = Vector3(ax + a + slant, by + b, 0);
            v[2] = Vector3(bx + a + slant, by + b, 0);
            v[3] = Vector3(bx + a - slant, ay + b, 0);
        }
    };

    const int32_t n = text->get_Length();
    bool stoppedEarly = false;
    for (int32_t i = 0; i < n; ++i)
    {
        int32_t ch = text->Chars()[i];
        float prevX = x;
        if (ch == u'\n')
        {
            alignLine(x - finalSpacingX);
            x = 0;
            y += finalLineHeight;
            prev = 0;
            continue;
        }
        if (ch < 32)
        {
            prev = ch;
            continue;
        }
        // Every code starts with '['.
        if (encoding && ch == u'[')
        {
            int32_t at = i;
            if (ParseSymbol(text, at, colors, premultiply, sub, bold, italic, underline, strike, ignoreColor))
            {
                // Needed after any code, because a code may have changed the stack, the alpha or
                // ignoreColor, and the quads use the derived colours.
                DeriveColors(ignoreColor, uc, gb, gt);
                i = at - 1;
                continue;
            }
        }
        if (BMSymbol* sym = useSymbols ? GetSymbol(text, i, n) : nullptr; sym != nullptr)
        {
            float v0x = x + static_cast<float>(sym->get_offsetX()) * fontScale;
            float v1x = v0x + static_cast<float>(sym->get_width()) * fontScale;
            float v1y = -(y + static_cast<float>(sym->get_offsetY()) * fontScale);
            float v0y = v1y - static_cast<float>(sym->get_height()) * fontScale;
            if (RoundAway(x + static_cast<float>(sym->get_advance()) * fontScale) > regionWidth)
            {
                // Not even an empty line can hold it, so another line would not help; printing
                // stops instead of moving on for ever.
                if (x == 0)
                {
                    stoppedEarly = true;
                    break;
                }
                toNextLine(v0x, v1x, v0y, v1y);
            }
            // Bottom left, top left, top right, bottom right; the texture coordinates and colours
            // below follow that order. Symbols are added once even in bold text.
            verts->Add(Vector3(v0x, v0y, 0));
            verts->Add(Vector3(v0x, v1y, 0));
            verts->Add(Vector3(v1x, v1y, 0));
            verts->Add(Vector3(v1x, v0y, 0));
            x += finalSpacingX + static_cast<float>(sym->get_advance()) * fontScale;
            i += sym->get_length() - 1;
            prev = 0;
            if (uvs != nullptr)
            {
                const LudraEngine::Rect r = sym->get_uvRect();
                const float xMax = r.m_XMin + r.m_Width, yMax = r.m_YMin + r.m_Height;
                uvs->Add(Vector2(r.m_XMin, r.m_YMin));
                uvs->Add(Vector2(r.m_XMin, yMax));
                uvs->Add(Vector2(xMax, yMax));
                uvs->Add(Vector2(xMax, r.m_YMin));
            }
            if (cols != nullptr)
            {
                // Unless symbols are to be coloured they keep their own colours, and only the
                // text's alpha is applied so that they fade with it.
                const Color32 c = symbolStyle == SymbolStyle::Colored ? uc : Color32(255, 255, 255, uc.a);
                for (int32_t k = 0; k < 4; ++k)
                    cols->Add(c);
            }
            continue;
        }

        GlyphInfo* g = GetGlyph(ch, prev);
        if (g == nullptr)
            continue;
        if (sub != 0)
        {
            // Shrinks the glyph to three quarters and shifts it: at size 20 and scale 1, down by 8
            // for mode 1 or up by 1 for mode 2. The record is filled anew for the next glyph, so
            // the change does not build up.
            g->v0 = Vector2(g->v0.x * 0.75f, g->v0.y * 0.75f);
            g->v1 = Vector2(g->v1.x * 0.75f, g->v1.y * 0.75f);
            const float shift = sub == 1 ? -fontScale * static_cast<float>(fontSize) * 0.4f
                                         : fontScale * static_cast<float>(fontSize) * 0.05f;
            g->v0.y += shift;
            g->v1.y += shift;
        }
        float v0x = g->v0.x + x, v0y = g->v0.y - y, v1x = g->v1.x + x, v1y = g->v1.y - y;
        // Positive spacing after the glyph does not count, so a last glyph may end exactly at the
        // edge. Negative spacing does count, since it pulls the end in.
        const float fitWidth = g->advance + (finalSpacingX < 0 ? finalSpacingX : 0.0f);
        if (RoundAway(x + fitWidth) > regionWidth)
        {
            if (x == 0)
            {
                stoppedEarly = true;
                break;
            }
            toNextLine(v0x, v1x, v0y, v1y);
            prevX = 0;
        }
        if (IsSpace(ch))
        {
            // The glyph was already looked up, so its shape and width stay those of the space.
            // Changing ch only carries it past the skip below, so the line is drawn through the
            // gap between words too.
            if (underline)
                ch = u'_';
            else if (strike)
                ch = u'-';
        }
        x = prevX + (finalSpacingX + g->advance) * (sub != 0 ? 0.75f : 1.0f);
        if (IsSpace(ch))
        {
            prev = ch;
            continue;
        }
        // The same factor is used for positions, texture coordinates and colours; if one list grew
        // differently, the following quads would take their neighbours' values.
        const int32_t times = bold ? 4 : 1;
        if (uvs != nullptr)
        {
            Vector2 u0 = g->u0, u2 = g->u2;
            if (bitmap)
            {
                // Pixel rows count down from the texture's top and coordinates count up, hence the
                // subtraction: row 64 of 256 in a full texture gives 1 - 0.25 = 0.75.
                u0 = Vector2(uvXMin + invX * u0.x, uvYMax - invY * u0.y);
                u2 = Vector2(uvXMin + invX * u2.x, uvYMax - invY * u2.y);
            }
            const Vector2 u1 = bitmap ? Vector2(u0.x, u2.y) : g->u1;
            const Vector2 u3 = bitmap ? Vector2(u2.x, u0.y) : g->u3;
            Vector2* out = uvs->Extend(4 * times);
            for (int32_t k = 0; k < times; ++k, out += 4)
            {
                out[0] = u0;
                out[1] = u1;
                out[2] = u2;
                out[3] = u3;
            }
        }
        if (cols != nullptr)
            addColors(g->channel, g->v0.y, g->v1.y);
        // Slants by a tenth of the glyph's height each way, 2 for one 20 high. The height is
        // negative for dynamic fonts, where v0 is the top, so the sign turns round with the
        // corners and the top leans right in both cases.
        const float slant = italic ? static_cast<float>(fontSize) * 0.1f * ((v1y - v0y) / static_cast<float>(fontSize)) : 0.0f;
        addQuad(v0x, v0y, v1x, v1y, slant);

        if (underline || strike)
        {
            // This overwrites the record g points to, so the glyph's own quad and colours have to
            // be written before. With both styles on, only the strike is drawn.
            GlyphInfo* dash = GetGlyph(strike ? u'-' : u'_', ch);
            if (dash != nullptr)
            {
                if (uvs != nullptr)
                {
                    Vector2 u0 = dash->u0, u2 = dash->u2;
                    if (bitmap)
                    {
                        u0 = Vector2(uvXMin + invX * u0.x, uvYMax - invY * u0.y);
                        u2 = Vector2(uvXMin + invX * u2.x, uvYMax - invY * u2.y);
                    }
                    // Both sides take the dash's middle column, so the quad can be stretched from
                    // the glyph's start to the next one's without showing the dash's ends.
                    // Adjoining pieces then form one line.
                    const float cx = (u0.x + u2.x) * 0.5f;
                    Vector2* out = uvs->Extend(4 * times);
                    for (int32_t k = 0; k < times; ++k, out += 4)
                    {
                        out[0] = Vector2(cx, u0.y);
                        out[1] = Vector2(cx, u2.y);
                        out[2] = Vector2(cx, u2.y);
                        out[3] = Vector2(cx, u0.y);
                    }
                }
                addQuad(prevX, dash->v0.y - y, x, dash->v1.y - y, 0.0f);
                if (cols != nullptr)
                    addColors(0, dash->v0.y, dash->v1.y);
            }
        }
        prev = ch;
    }
    // The last line has no break after it, so it is aligned here. When printing stopped early it
    // is left as laid out.
    if (!stoppedEarly)
        alignLine(x - finalSpacingX);
    colors->Clear();
}
}  // namespace vask::widgets

KELTO_DEFINE(vask::widgets::WexoText)
KELTO_DEFINE_IN(vask::widgets::WexoText::GlyphInfo, ::Kelto::kGameAssembly, "vask.widgets", "WexoText/GlyphInfo")
namespace vask::widgets
{
KELTO_DEFINE_ENUM(WexoText::Alignment, ::Kelto::kGameAssembly, "vask.widgets", "WexoText/Alignment")
KELTO_DEFINE_ENUM(WexoText::SymbolStyle, ::Kelto::kGameAssembly, "vask.widgets", "WexoText/SymbolStyle")
}
