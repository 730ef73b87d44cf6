// The text widget: prints its text with a bitmap font or an engine font
// through the shared text engine, wrapping it into its rectangle and
// shrinking, clamping or resizing as its overflow mode says, with shadow or
// outline copies. The processed (wrapped) text is cached until a setting or
// the widget's size changes.
//
// Every operation that writes the engine's settings clears the engine's font
// references before it returns, so that no font stays referenced between
// labels.
#pragma once

#include <cstdint>

#include "LudraEngine/Color.h"
#include "LudraEngine/Font.h"
#include "LudraEngine/KeyCode.h"
#include "LudraEngine/Vector2.h"
#include "vask/widgets/render/UIWidget.h"
#include "vask/widgets/text/WexoText.h"

namespace vask::widgets
{
class UIFont;

class UILabel : public UIWidget
{
    KELTO_SCRIPT_CLASS(UIWidget)
public:
    // An effect adds copies of every glyph's four vertices, so one drawn character takes 8
    // vertices with Shadow and 36 with Outline8. The glyph itself comes after its copies.
    enum class Effect : int32_t
    {
        None = 0,
        Shadow = 1,
        Outline = 2,
        Outline8 = 3,
    };
    // ShrinkContent is also what the shrinkToFit property stands for: its getter only compares
    // mOverflow with this value.
    enum class Overflow : int32_t
    {
        ShrinkContent = 0,
        ClampContent = 1,
        ResizeFreely = 2,
        ResizeHeight = 3,
    };
    enum class Crispness : int32_t
    {
        Never = 0,
        OnDesktop = 1,
        Always = 2,
    };
    using Color = LudraEngine::Color;
    using Vector2 = LudraEngine::Vector2;
    using Vector3 = LudraEngine::Vector3;

    KELTO_MEMBER(Crispness, keepCrispWhenShrunk);

protected:
    KELTO_MEMBER(LudraEngine::Font*, mTrueTypeFont, WEXO_STORED);
    KELTO_MEMBER(UIFont*, mFont, WEXO_STORED);
    KELTO_MEMBER(System::String*, mText, WEXO_STORED);
    KELTO_MEMBER(int32_t, mFontSize, WEXO_STORED);
    KELTO_MEMBER(LudraEngine::FontStyle, mFontStyle, WEXO_STORED);
    KELTO_MEMBER(WexoText::Alignment, mAlignment, WEXO_STORED);
    KELTO_MEMBER(bool, mEncoding, WEXO_STORED);
    // 1 means a single line and 0 means no limit. The multiLine property has no state of its own:
    // it reads as true for every value but 1, and setting it writes 1 or 0 here.
    KELTO_MEMBER(int32_t, mMaxLineCount, WEXO_STORED);
    KELTO_MEMBER(Effect, mEffectStyle, WEXO_STORED);
    KELTO_MEMBER(Color, mEffectColor, WEXO_STORED);
    KELTO_MEMBER(WexoText::SymbolStyle, mSymbols, WEXO_STORED);
    // The y axis points up, so a shadow at x right and y below its glyph differs from it by (x,
    // -y). With a distance of (2, 3), the first Outline8 copy lies at (2, -3) and the last at (0,
    // -3).
    KELTO_MEMBER(Vector2, mEffectDistance, WEXO_STORED);
    KELTO_MEMBER(Overflow, mOverflow, WEXO_STORED);
    KELTO_MEMBER(LudraEngine::Material*, mMaterial, WEXO_STORED);
    KELTO_MEMBER(bool, mApplyGradient, WEXO_STORED);
    KELTO_MEMBER(Color, mGradientTop, WEXO_STORED);
    KELTO_MEMBER(Color, mGradientBottom, WEXO_STORED);
    // Whole-number and fractional spacings are kept side by side, and mUseFloatSpacing picks the
    // pair that get_effectiveSpacingX and get_effectiveSpacingY return. With mSpacingY at 4 and
    // mFloatSpacingY at 2.5, the effective value is 4 or 2.5 by the flag alone; neither getter
    // mixes or converts between the two pairs beyond the cast.
    KELTO_MEMBER(int32_t, mSpacingX, WEXO_STORED);
    KELTO_MEMBER(int32_t, mSpacingY, WEXO_STORED);
    KELTO_MEMBER(bool, mUseFloatSpacing, WEXO_STORED);
    KELTO_MEMBER(float, mFloatSpacingX, WEXO_STORED);
    KELTO_MEMBER(float, mFloatSpacingY, WEXO_STORED);
    // The shrinkToFit getter answers from mOverflow and not from this field, so writing here does
    // not change what the property returns.
    KELTO_MEMBER(bool, mShrinkToFit, WEXO_STORED);
    KELTO_MEMBER(int32_t, mMaxLineWidth, WEXO_STORED);
    KELTO_MEMBER(int32_t, mMaxLineHeight, WEXO_STORED);
    // The lineWidth property reads and writes the widget's width, not this field.
    KELTO_MEMBER(float, mLineWidth, WEXO_STORED);
    // The multiLine getter looks at mMaxLineCount and not at this field.
    KELTO_MEMBER(bool, mMultiline, WEXO_STORED);

    KELTO_MEMBER(LudraEngine::Font*, mActiveTTF, WEXO_STATE);
    KELTO_MEMBER(float, mDensity, WEXO_STATE);
    // True while mProcessedText may be out of date. ProcessIfStale does nothing when it is false,
    // so a change that affects the layout has to raise it, normally through MarkForProcessing.
    KELTO_MEMBER(bool, mShouldBeProcessed, WEXO_STATE);
    // The character queries print this text rather than mText, so the indices they return count
    // its characters, including the line breaks that wrapping put in. An empty mText is processed
    // as a single space.
    KELTO_MEMBER(System::String*, mProcessedText, WEXO_STATE);
    KELTO_MEMBER(bool, mPremultiply, WEXO_STATE);
    // ApplyOffset takes the printed height from here to place the text vertically, so a stale
    // value shifts the drawn glyphs and the positions used by queries alike.
    KELTO_MEMBER(Vector2, mCalculatedSize, WEXO_STATE);
    // The size the text is printed at divided by the font's own size. A text that never fits in
    // ShrinkContent mode ends at size 2 of 16, which gives 0.125.
    KELTO_MEMBER(float, mScale, WEXO_STATE);
    KELTO_MEMBER(int32_t, mPrintedSize, WEXO_STATE);
    KELTO_MEMBER(int32_t, mLastWidth, WEXO_STATE);
    KELTO_MEMBER(int32_t, mLastHeight, WEXO_STATE);

public:
    KELTO_STATIC_MEMBER(BetterList<UILabel*>*, mList);
    KELTO_STATIC_MEMBER_DECL(bool, mTexRebuildAdded);
    // Character positions during one query, empty between queries.
    KELTO_STATIC_MEMBER(BetterList<Vector3>*, mTempVerts);
    // Runs in step with mTempVerts: entry i is the character index that belongs to position i, so
    // the two lists are filled and cleared together.
    KELTO_STATIC_MEMBER(BetterList<int32_t>*, mTempIndices);

    KELTO_METHOD_DECL(void, Ctor, ());

    // Setters do more than store. Setting the text a label already has leaves shouldBeProcessed as
    // it was, fontSize is clamped to 0 to 256 (300 stores 256, -5 stores 0), and font is another
    // name for bitmapFont, whose setter it calls.
    KELTO_PROPERTY_DECL(System::String*, text, { return mText; }, ;)
    KELTO_PROPERTY_DECL(UIFont*, bitmapFont, { return mFont; }, ;)
    KELTO_PROPERTY_DECL(UIFont*, font, { return mFont; }, { set_bitmapFont(value); })
    KELTO_PROPERTY_DECL(LudraEngine::Font*, trueTypeFont, ;, ;)
    KELTO_PROPERTY_DECL(LudraEngine::Object*, ambigiousFont, ;, ;)
    KELTO_PROPERTY_GET_DECL(int32_t, defaultFontSize, ;)
    KELTO_PROPERTY_DECL(int32_t, fontSize, { return mFontSize; }, ;)
    KELTO_PROPERTY_DECL(LudraEngine::FontStyle, fontStyle, { return mFontStyle; }, ;)
    KELTO_PROPERTY_DECL(WexoText::Alignment, alignment, { return mAlignment; }, ;)
    KELTO_PROPERTY_DECL(bool, applyGradient, { return mApplyGradient; }, ;)
    KELTO_PROPERTY_DECL(Color, gradientTop, { return mGradientTop; }, ;)
    KELTO_PROPERTY_DECL(Color, gradientBottom, { return mGradientBottom; }, ;)
    KELTO_PROPERTY_DECL(int32_t, spacingX, { return mSpacingX; }, ;)
    KELTO_PROPERTY_DECL(int32_t, spacingY, { return mSpacingY; }, ;)
    KELTO_PROPERTY_DECL(bool, useFloatSpacing, { return mUseFloatSpacing; }, ;)
    KELTO_PROPERTY_DECL(float, floatSpacingX, { return mFloatSpacingX; }, ;)
    KELTO_PROPERTY_DECL(float, floatSpacingY, { return mFloatSpacingY; }, ;)
    KELTO_PROPERTY_GET_DECL(float, effectiveSpacingX, {
        return mUseFloatSpacing ? mFloatSpacingX : static_cast<float>(mSpacingX);
    })
    KELTO_PROPERTY_GET_DECL(float, effectiveSpacingY, {
        return mUseFloatSpacing ? mFloatSpacingY : static_cast<float>(mSpacingY);
    })
    KELTO_PROPERTY_GET_DECL(bool, keepCrisp, ;)
    KELTO_PROPERTY_DECL(bool, supportEncoding, { return mEncoding; }, ;)
    KELTO_PROPERTY_DECL(WexoText::SymbolStyle, symbolStyle, { return mSymbols; }, ;)
    KELTO_PROPERTY_DECL(Overflow, overflowMethod, { return mOverflow; }, ;)
    KELTO_PROPERTY_DECL(bool, shrinkToFit, { return mOverflow == Overflow::ShrinkContent; }, ;)
    KELTO_PROPERTY_DECL(int32_t, maxLineCount, { return mMaxLineCount; }, ;)
    KELTO_PROPERTY_DECL(bool, multiLine, { return mMaxLineCount != 1; }, ;)
    KELTO_PROPERTY_DECL(int32_t, lineWidth, { return get_width(); }, { set_width(value); })
    KELTO_PROPERTY_DECL(int32_t, lineHeight, { return get_height(); }, { set_height(value); })
    KELTO_PROPERTY_DECL(Effect, effectStyle, { return mEffectStyle; }, ;)
    KELTO_PROPERTY_DECL(Color, effectColor, { return mEffectColor; }, ;)
    KELTO_PROPERTY_DECL(Vector2, effectDistance, { return mEffectDistance; }, ;)
    KELTO_PROPERTY_DECL(bool, shouldBeProcessed, { return mShouldBeProcessed; }, ;)
    KELTO_PROPERTY_GET_DECL(System::String*, processedText, ;)
    KELTO_PROPERTY_GET_DECL(Vector2, printedSize, ;)
    KELTO_PROPERTY_GET_DECL(bool, isValid, ;)

    // UIRect's and UIWidget's slots.
    KELTO_METHOD_DECL(bool, get_isAnchoredHorizontally, ()) override;
    KELTO_METHOD_DECL(bool, get_isAnchoredVertically, ()) override;
    KELTO_METHOD_DECL(Kelto::Array<Vector3>*, get_localCorners, ()) override;
    KELTO_METHOD_DECL(Kelto::Array<Vector3>*, get_worldCorners, ()) override;
    KELTO_METHOD_DECL(Kelto::Array<Vector3>*, GetSides, (LudraEngine::Transform * relativeTo)) override;
    KELTO_METHOD_DECL(void, OnEnable, ()) override;
    KELTO_METHOD_DECL(void, OnInit, ()) override;
    KELTO_METHOD_DECL(void, OnDisable, ()) override;
    KELTO_METHOD_DECL(void, OnAnchor, ()) override;
    KELTO_METHOD_DECL(void, OnStart, ()) override;
    KELTO_METHOD_DECL(Vector2, get_localSize, ()) override;
    KELTO_METHOD_DECL(LudraEngine::Vector4, get_drawingDimensions, ()) override;
    KELTO_METHOD_DECL(LudraEngine::Material*, get_material, ()) override;
    KELTO_METHOD_DECL(void, set_material, (LudraEngine::Material * value)) override;
    KELTO_METHOD_DECL(void, MarkAsChanged, ()) override;
    KELTO_METHOD_DECL(void, UpgradeFrom265, ()) override;
    KELTO_METHOD_DECL(void, MakePixelPerfect, ()) override;
    // The three lists grow in step, so vertex i has uv i and colour i. Code that appends to one of
    // them has to append as many entries to the others.
    KELTO_METHOD_DECL(void, OnFill,
                      (BetterList<Vector3> * verts, BetterList<Vector2>* uvs, BetterList<LudraEngine::Color32>* cols)) override;

    // Processes at once, whether or not the label is marked stale. This is the call to use after a
    // field was written directly, since such a write marks nothing.
    KELTO_OVERLOAD_DECL(void, ProcessText, ()) { ProcessText(false, true); }
    KELTO_METHOD_DECL(void, AssumeNaturalSize, ());
    // A pop-up list's change callback: shows the value of the list whose
    // change is running (its localised text for a list of keys).
    KELTO_METHOD_DECL(void, SetCurrentSelection, ());
    // A progress bar's change callbacks: show the value of the bar whose
    // change is running, as a number with two decimals or as a percentage.
    KELTO_METHOD_DECL(void, SetCurrentProgress, ());
    KELTO_METHOD_DECL(void, SetCurrentPercent, ());
    // Loads this label's settings into the shared text engine and must come before any printing or
    // wrapping done for the label. Callers that need other limits overwrite them afterwards, as
    // the text list does with the heights.
    KELTO_METHOD_DECL(void, UpdateWexoText, ());
    KELTO_METHOD_DECL(static void, OnFontChanged, (LudraEngine::Font * font));
    KELTO_METHOD_DECL(void, OnApplicationPause, (bool paused));

    // Moves the vertices from start onward in place and returns the offset it added. With a centre
    // pivot, an 80 x 100 widget and a printed height of 30, the left edge is at -40 and the top at
    // 50; the text starts (100 - 30) / 2 = 35 below the top, so (0, 0) becomes (-40, 15).
    KELTO_METHOD_DECL(Vector2, ApplyOffset, (BetterList<Vector3> * verts, int32_t start));
    KELTO_METHOD_DECL(void, ApplyShadow,
                      (BetterList<Vector3> * verts, BetterList<Vector2>* uvs, BetterList<LudraEngine::Color32>* cols,
                       int32_t start, int32_t end, float x, float y));
    // The caret geometry is required, while highlight may be null. Equal start and end mean that
    // nothing is selected.
    KELTO_METHOD_DECL(void, PrintOverlay,
                      (int32_t start, int32_t end, UIGeometry* caret, UIGeometry* highlight, Color caretColor,
                       Color highlightColor));
    // Answers 0 for an invalid label and for an empty text too, so 0 alone does not prove that the
    // first character was hit.
    KELTO_METHOD_DECL(int32_t, GetCharacterIndexAtPosition, (Vector2 localPos, bool precise));
    KELTO_METHOD_DECL(int32_t, GetCharacterIndexAtWorld, (Vector3 worldPos, bool precise));
    KELTO_OVERLOAD_DECL(int32_t, GetCharacterIndex, (Vector2 localPos)) { return GetCharacterIndexAtPosition(localPos, false); }
    // The caret moved by the arrow, Home and End keys.
    KELTO_OVERLOAD_DECL(int32_t, GetCharacterIndex, (int32_t currentIndex, LudraEngine::KeyCode key));
    // Uses the precise lookup, which asks for the character under the point, whereas caret
    // placement uses the approximate one.
    KELTO_METHOD_DECL(System::String*, GetWordAtPosition, (Vector2 localPos))
    {
        return GetWordAtCharacterIndex(GetCharacterIndexAtPosition(localPos, true));
    }
    KELTO_METHOD_DECL(System::String*, GetUrlAtPosition, (Vector2 localPos))
    {
        return GetUrlAtCharacterIndex(GetCharacterIndexAtPosition(localPos, true));
    }
    // Gives null where there is no word: in "a, see", index 0 gives "a" and index 2, the space,
    // gives null.
    KELTO_METHOD_DECL(System::String*, GetWordAtCharacterIndex, (int32_t characterIndex));
    // Indices count the characters of the codes as well. In "a, see [url=help]this[/url] now",
    // index 18 is the h of "this" and gives "help", while index 28 lies after the end code and
    // gives null.
    KELTO_METHOD_DECL(System::String*, GetUrlAtCharacterIndex, (int32_t characterIndex));
    // The height of 1000000 stands for no height limit, which leaves the label's other settings to
    // decide whether the text fits.
    KELTO_OVERLOAD_DECL(bool, Wrap, (System::String * text, System::String*& final)) { return Wrap(text, final, 1000000); }
    KELTO_OVERLOAD_DECL(bool, Wrap, (System::String * text, System::String*& final, int32_t height));
    KELTO_METHOD_DECL(int32_t, CalculateOffsetToFit, (System::String * text));

    // Where the font texture rebuilt notification is heard.
    static void ListenToFontRebuilds();

private:
    KELTO_OVERLOAD_DECL(void, ProcessText, (bool legacyMode, bool full));
    // Setters use this to tell both sides: mChanged belongs to the widget, mShouldBeProcessed to
    // the label's own text cache. Raising only the first would leave the old wrapped text in use.
    void MarkForProcessing()
    {
        mChanged = true;
        mShouldBeProcessed = true;
    }
    // Unlike ProcessIfStale this ignores the stale flag, but it leaves an invalid label untouched.
    void ProcessNow()
    {
        if (get_isValid())
            ProcessText(false, true);
    }
    void ProcessIfStale()
    {
        if (mShouldBeProcessed)
            ProcessText(false, true);
    }
    static void ClearPrinterFonts();
    static BetterList<Vector3>* TempVerts();
    static BetterList<int32_t>* TempIndices();
    float RootPixelAdjustment();
    Color EffectColor(float alphaFactor);
};
KELTO_ENUM(UILabel::Effect)
KELTO_ENUM(UILabel::Overflow)
KELTO_ENUM(UILabel::Crispness)
}  // namespace vask::widgets
