// The toolkit's text engine: static print settings a label writes before each
// call, the inline markup (colours, alpha, styles, sub- and superscript,
// links), glyph lookup in a bitmap or engine font, measuring, wrapping and
// printing into vertex lists.
//
// Coordinates: x grows right from the line's start, y up; the first line's
// top is y = 0, so printed y values are 0 or below. Texts are UTF-16 units.
// Markup is read by fixed-length checks at each '[' (no recursion). A player's
// text is escaped (EscapeSymbols) so that it opens no code.
//
// Main thread only: the state is shared by every label, which writes the
// settings, measures or prints, and clears the fonts before the next one.
#pragma once

#include <cmath>
#include <cstdint>

#include "LudraEngine/Color.h"
#include "LudraEngine/Font.h"
#include "LudraEngine/Vector2.h"
#include "LudraEngine/Vector3.h"
#include "Runtime/Kelto/System/Text/StringBuilder.h"
#include "vask/widgets/core/BetterList.h"
#include "vask/widgets/text/BMFont.h"

namespace vask::widgets
{
class UIFont;

class WexoText : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Color = LudraEngine::Color;
    using Color32 = LudraEngine::Color32;
    using Vector2 = LudraEngine::Vector2;
    using Vector3 = LudraEngine::Vector3;

    enum class Alignment : int32_t
    {
        Automatic = 0,
        Left = 1,
        Center = 2,
        Right = 3,
        Justified = 4,
    };
    enum class SymbolStyle : int32_t
    {
        None = 0,
        Normal = 1,
        Colored = 2,
    };

    // The one glyph record every lookup fills. v0/v1 are opposite corners of
    // the quad from the pen on the line's top; u0..u3 follow (v0.x, v0.y),
    // (v0.x, v1.y), (v1.x, v1.y), (v1.x, v0.y).
    class GlyphInfo : public System::Object
    {
        KELTO_SCRIPT_CLASS(System::Object)
    public:
        KELTO_MEMBER(Vector2, v0);
        KELTO_MEMBER(Vector2, v1);
        KELTO_MEMBER(Vector2, u0);
        KELTO_MEMBER(Vector2, u1);
        KELTO_MEMBER(Vector2, u2);
        KELTO_MEMBER(Vector2, u3);
        KELTO_MEMBER(float, advance);
        KELTO_MEMBER(int32_t, channel);
        void Ctor() {}
    };

    // Print settings.
    KELTO_STATIC_MEMBER(UIFont*, bitmapFont);
    KELTO_STATIC_MEMBER(LudraEngine::Font*, dynamicFont);
    KELTO_STATIC_MEMBER_DECL(int32_t, fontSize);
    KELTO_STATIC_MEMBER_DECL(float, fontScale);
    KELTO_STATIC_MEMBER_DECL(float, pixelDensity);
    KELTO_STATIC_MEMBER_DECL(LudraEngine::FontStyle, fontStyle);
    KELTO_STATIC_MEMBER_DECL(Alignment, alignment);
    KELTO_STATIC_MEMBER_DECL(Color, tint);
    KELTO_STATIC_MEMBER_DECL(int32_t, rectWidth);
    KELTO_STATIC_MEMBER_DECL(int32_t, rectHeight);
    KELTO_STATIC_MEMBER_DECL(int32_t, regionWidth);
    KELTO_STATIC_MEMBER_DECL(int32_t, regionHeight);
    KELTO_STATIC_MEMBER_DECL(int32_t, maxLines);
    KELTO_STATIC_MEMBER_DECL(bool, gradient);
    KELTO_STATIC_MEMBER_DECL(Color, gradientBottom);
    KELTO_STATIC_MEMBER_DECL(Color, gradientTop);
    KELTO_STATIC_MEMBER_DECL(bool, encoding);
    KELTO_STATIC_MEMBER_DECL(float, spacingX);
    KELTO_STATIC_MEMBER_DECL(float, spacingY);
    KELTO_STATIC_MEMBER_DECL(bool, premultiply);
    KELTO_STATIC_MEMBER_DECL(SymbolStyle, symbolStyle);
    // Derived by Update.
    KELTO_STATIC_MEMBER_DECL(int32_t, finalSize);
    KELTO_STATIC_MEMBER_DECL(float, finalSpacingX);
    KELTO_STATIC_MEMBER_DECL(float, finalLineHeight);
    KELTO_STATIC_MEMBER_DECL(float, baseline);
    KELTO_STATIC_MEMBER_DECL(bool, useSymbols);

    // Markup.
    KELTO_STATIC_OVERLOAD_DECL(bool, ParseSymbol,
                        (System::String * text, int32_t& index, BetterList<Color>* colors, bool premultiply, int32_t& sub,
                         bool& bold, bool& italic, bool& underline, bool& strike, bool& ignoreColor));
    KELTO_STATIC_OVERLOAD_DECL(bool, ParseSymbol, (System::String * text, int32_t& index));
    KELTO_METHOD_DECL(static System::String*, StripSymbols, (System::String * text));
    // A U+200B after every '[': the text then opens no code and prints as it
    // stands (U+200B draws as the font has it, a zero-width space in the
    // usual fonts, and never breaks a line).
    KELTO_METHOD_DECL(static System::String*, EscapeSymbols, (System::String * text));
    KELTO_METHOD_DECL(static bool, IsHex, (char16_t ch));
    KELTO_METHOD_DECL(static float, ParseAlpha, (System::String * text, int32_t index));
    KELTO_METHOD_DECL(static Color, ParseColor, (System::String * text, int32_t offset)) { return ParseColor24(text, offset); }
    KELTO_METHOD_DECL(static Color, ParseColor24, (System::String * text, int32_t offset));
    KELTO_METHOD_DECL(static Color, ParseColor32, (System::String * text, int32_t offset));
    KELTO_STATIC_OVERLOAD_DECL(System::String*, EncodeColor, (Color c)) { return EncodeColor24(c); }
    KELTO_STATIC_OVERLOAD_DECL(System::String*, EncodeColor, (System::String * text, Color c));
    KELTO_METHOD_DECL(static System::String*, EncodeColor24, (Color c));
    KELTO_METHOD_DECL(static System::String*, EncodeColor32, (Color c));
    KELTO_METHOD_DECL(static System::String*, EncodeAlpha, (float a));
    KELTO_METHOD_DECL(static BMSymbol*, GetSymbol, (System::String * text, int32_t index, int32_t textLength));

    // Glyphs, measuring, wrapping, printing.
    KELTO_STATIC_OVERLOAD_DECL(void, Update, ()) { Update(true); }
    KELTO_STATIC_OVERLOAD_DECL(void, Update, (bool request));
    KELTO_METHOD_DECL(static void, Prepare, (System::String * text));
    // The shared record, or null without a glyph; valid until the next lookup.
    KELTO_METHOD_DECL(static GlyphInfo*, GetGlyph, (int32_t ch, int32_t prev));
    KELTO_METHOD_DECL(static float, GetGlyphWidth, (int32_t ch, int32_t prev));
    // GetGlyphWidth's answer for a bitmap font whose glyph table is known.
    static float BitmapGlyphWidth(BMFont* table, int32_t ch, int32_t prev);
    KELTO_METHOD_DECL(static bool, IsSpace, (int32_t ch)) { return ch == 32 || ch == 0x2009 || ch == 0x200A || ch == 0x200B; }
    KELTO_METHOD_DECL(static void, EndLine, (System::Text::StringBuilder * s));
    KELTO_METHOD_DECL(static void, ReplaceSpaceWithNewline, (System::Text::StringBuilder * s));
    KELTO_METHOD_DECL(static Vector2, CalculatePrintedSize, (System::String * text));
    KELTO_METHOD_DECL(static int32_t, CalculateOffsetToFit, (System::String * text));
    KELTO_METHOD_DECL(static System::String*, GetEndOfLineThatFits, (System::String * text));
    KELTO_STATIC_OVERLOAD_DECL(bool, WrapText, (System::String * text, System::String*& finalText, bool wrapLineColors))
    {
        return WrapText(text, finalText, false, wrapLineColors);
    }
    KELTO_STATIC_OVERLOAD_DECL(bool, WrapText,
                        (System::String * text, System::String*& finalText, bool keepCharCount, bool wrapLineColors));
    KELTO_METHOD_DECL(static void, Print,
                      (System::String * text, BetterList<Vector3>* verts, BetterList<Vector2>* uvs, BetterList<Color32>* cols));
    KELTO_METHOD_DECL(static void, Align, (BetterList<Vector3> * verts, int32_t indexOffset, float printedWidth, int32_t elements));

    // Character positions: one vertex a visited index (its start on the
    // line's middle), or two a visible character (its cell's corners).
    KELTO_METHOD_DECL(static void, PrintApproximateCharacterPositions,
                      (System::String * text, BetterList<Vector3>* verts, BetterList<int32_t>* indices));
    KELTO_METHOD_DECL(static void, PrintExactCharacterPositions,
                      (System::String * text, BetterList<Vector3>* verts, BetterList<int32_t>* indices));
    // 0 outside every cell, as for the first character.
    KELTO_METHOD_DECL(static int32_t, GetExactCharacterIndex,
                      (BetterList<Vector3> * verts, BetterList<int32_t>* indices, Vector2 pos));
    KELTO_METHOD_DECL(static int32_t, GetApproximateCharacterIndex,
                      (BetterList<Vector3> * verts, BetterList<int32_t>* indices, Vector2 pos));
    // The caret at end; the selection over min(start, end) up to max.
    KELTO_METHOD_DECL(static void, PrintCaretAndSelection,
                      (System::String * text, int32_t start, int32_t end, BetterList<Vector3>* caret,
                       BetterList<Vector3>* highlight));

    // What null and empty texts are measured and wrapped as: one space, so
    // an empty text prints nothing and positions stay defined.
    static System::String* Placeholder();
    // Halves away from zero, as every rounding of the text's layout.
    static int32_t RoundAway(float v) { return static_cast<int32_t>(std::round(v)); }

private:
    KELTO_STATIC_MEMBER(GlyphInfo*, glyph);
    KELTO_STATIC_MEMBER(BetterList<Color>*, mColors);
    KELTO_STATIC_MEMBER_DECL(float, mAlpha);
    KELTO_STATIC_MEMBER(BetterList<float>*, mSizes);

    // The case number of the fixed code of that length at index, or -1. The
    // tables are a handful of literals, compared in place: no substring.
    static int32_t FixedCode(const char16_t* text, int32_t length);
    static bool AllHex(const char16_t* text, int32_t count);
    static void DeriveColors(bool ignoreColor, Color32& uc, Color& gb, Color& gt);
    static BetterList<Color>* Colors();
    static void ReopenLineColors(System::Text::StringBuilder* s);
};
KELTO_ENUM(WexoText::Alignment)
KELTO_ENUM(WexoText::SymbolStyle)
}  // namespace vask::widgets
