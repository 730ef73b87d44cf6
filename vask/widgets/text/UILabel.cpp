/*
 * Lays out a label's text and turns it into vertices, working through the static settings of
 * WexoText. The setters store a value and mark the layout stale; ProcessText then wraps mText and
 * records the wrapped string, its measured size and the scale or font size that fitted. Getters
 * that depend on size bring the layout up to date first, because the resize modes derive width and
 * height from the text. OnFill prints the processed text, shifts it to the pivot and adds shadow
 * or outline copies. WexoText is shared by all labels, so UpdateWexoText must load this label's
 * settings before each wrap, measurement or print.
 */
#include "vask/widgets/text/UILabel.h"

#include <cmath>
#include <string>

#include "LudraEngine/Material.h"
#include "LudraEngine/Mathf.h"
#include "LudraEngine/Mesh.h"
#include "LudraEngine/Transform.h"
#include "Runtime/Kelto/System/Number.h"
#include "vask/widgets/core/WexoMath.h"
#include "vask/widgets/core/WexoTools.h"
#include "vask/widgets/interaction/UIPopupList.h"
#include "vask/widgets/interaction/UIProgressBar.h"
#include "vask/widgets/localization/Localization.h"
#include "vask/widgets/render/UIRoot.h"
#include "vask/widgets/text/UIFont.h"
#include "vask/widgets/VaskWidgetsLiterals.h"

namespace vask::widgets
{
using LudraEngine::Color32;
using LudraEngine::Mathf;
using LudraEngine::Vector4;
using System::String;

// Shared by all labels: the rebuild listener is static and walks mList itself, so one registration
// serves every label.
bool UILabel::mTexRebuildAdded = false;

namespace
{
// Rounds odd sizes up, so 73 becomes 74 and 74 stays. Half of an even size is a whole number,
// which keeps a centred pivot off half units.
inline int32_t MakeEven(int32_t v)
{
    return (v & 1) == 1 ? v + 1 : v;
}
// Alpha itself is left unscaled: (1, 0.5, 0, 0.5) becomes (0.5, 0.25, 0, 0.5).
inline UILabel::Color PremultipliedColor(UILabel::Color c)
{
    return UILabel::Color{c.r * c.a, c.g * c.a, c.b * c.a, c.a};
}
// Widens byte by byte, which is right for ASCII only. The input must be non-null and end in a zero
// byte.
std::u16string AsciiUnits(const char* ascii)
{
    std::u16string out;
    for (; *ascii != 0; ++ascii)
        out += static_cast<char16_t>(*ascii);
    return out;
}
// The scale a bitmap font's glyphs take to reach the label's size; a stored
// size of 0 or less counts as 1, so that no division by zero reaches it.
float BitmapScale(int32_t fontSize, UIFont* font)
{
    // A missing font also counts as size 1. A label size of 16 gives 0.5 with a font of size 32,
    // and 16 with no font.
    const int32_t size = font != nullptr ? font->get_defaultSize() : 0;
    return static_cast<float>(fontSize) / static_cast<float>(size > 0 ? size : 1);
}
}  // namespace

void UILabel::Ctor()
{
    UIWidget::Ctor();
    keepCrispWhenShrunk = Crispness::OnDesktop;
    mText = String::Empty();
    mFontSize = 16;
    mAlignment = WexoText::Alignment::Automatic;
    mEncoding = true;
    mEffectColor = Color{0, 0, 0, 1};
    mSymbols = WexoText::SymbolStyle::Normal;
    mEffectDistance = Vector2(1, 1);
    mOverflow = Overflow::ShrinkContent;
    mGradientTop = Color{1, 1, 1, 1};
    mGradientBottom = Color{0.7f, 0.7f, 0.7f, 1};
    mMultiline = true;
    mDensity = 1;
    // Starts out stale, so the first reader of the text or size triggers a layout.
    mShouldBeProcessed = true;
    mScale = 1;
}

// Drops only the two font references. Sizes, colours and spacing stay in WexoText until the next
// UpdateWexoText overwrites them, so nothing may be printed after this call without loading the
// settings again.
void UILabel::ClearPrinterFonts()
{
    WexoText::bitmapFont = nullptr;
    WexoText::dynamicFont = nullptr;
}

// Without a root the factor is 1, which leaves the pixel density neutral.
float UILabel::RootPixelAdjustment()
{
    UIRoot* r = get_root();
    return r != nullptr ? r->get_pixelSizeAdjustment() : 1.0f;
}

// ---- Settings ----------------------------------------------------------------

void UILabel::set_text(String* value)
{
    // Compares content, so assigning an equal string costs no layout, and it skips the collider
    // resize below as well.
    if (String::Equals(mText, value))
        return;
    bool changed = false;
    if (String::IsNullOrEmpty(value))
    {
        // Swapping null for an empty string gets past the first test but is no visible change, so
        // the text is not processed again.
        if (!String::IsNullOrEmpty(mText))
        {
            mText = String::Empty();
            changed = true;
        }
    }
    else
    {
        mText = value;
        changed = true;
    }
    if (changed)
    {
        MarkAsChanged();
        ProcessNow();
    }
    // Comes after processing, since layout can change the width and height the collider has to
    // match.
    if (autoResizeBoxCollider)
        ResizeCollider();
}

// A label holds one kind of font, so setting this one clears the other. get_material falls back on
// the font, which is why the label leaves its panel before the font, and with it perhaps the
// material, changes.
void UILabel::set_bitmapFont(UIFont* value)
{
    if (Same(mFont.Get(), value))
        return;
    RemoveFromPanel();
    mTrueTypeFont = nullptr;
    mFont = value;
    MarkAsChanged();
}

// A font set directly wins over the dynamic font inside a UIFont. Null therefore means a plain
// bitmap font or no font at all, and the layout code uses that to choose between font size and
// glyph scale.
LudraEngine::Font* UILabel::get_trueTypeFont()
{
    if (Alive(mTrueTypeFont))
        return mTrueTypeFont;
    return Alive(mFont) ? mFont->get_dynamicFont() : nullptr;
}

// Clears mFont as the counterpart of set_bitmapFont. Passing null while a bitmap font is in use
// stops at the first test, since mTrueTypeFont is already null, and the bitmap font stays.
void UILabel::set_trueTypeFont(LudraEngine::Font* value)
{
    if (Same(mTrueTypeFont.Get(), value))
        return;
    mActiveTTF = nullptr;
    RemoveFromPanel();
    mTrueTypeFont = value;
    MarkForProcessing();
    mFont = nullptr;
    mActiveTTF = value;
    ProcessNow();
    // The base version is called on purpose: the label's own MarkAsChanged would mark the text
    // that was just processed as stale again.
    if (Alive(mActiveTTF))
        UIWidget::MarkAsChanged();
}

LudraEngine::Object* UILabel::get_ambigiousFont()
{
    if (Alive(mFont))
        return mFont;
    return mTrueTypeFont;
}

// An object of neither font type fails both casts and reaches set_trueTypeFont as null.
void UILabel::set_ambigiousFont(LudraEngine::Object* value)
{
    if (UIFont* bitmap = dynamic_cast<UIFont*>(value); bitmap != nullptr)
        set_bitmapFont(bitmap);
    else
        set_trueTypeFont(dynamic_cast<LudraEngine::Font*>(value));
}

// With a TrueType font this is the label's own size. With a bitmap font it is the font's built-in
// size, and the label's size enters later as a factor from BitmapScale. With no font it is 16.
int32_t UILabel::get_defaultFontSize()
{
    if (get_trueTypeFont() != nullptr)
        return mFontSize;
    return Alive(mFont) ? mFont->get_defaultSize() : 16;
}

void UILabel::set_fontSize(int32_t value)
{
    // Clamped before the comparison, so asking for 300 on a label already at 256 changes nothing.
    value = value < 0 ? 0 : (value > 256 ? 256 : value);
    if (value == mFontSize)
        return;
    mFontSize = value;
    MarkForProcessing();
    ProcessNow();
}

void UILabel::set_fontStyle(LudraEngine::FontStyle value)
{
    if (value == mFontStyle)
        return;
    mFontStyle = value;
    MarkForProcessing();
    ProcessNow();
}

void UILabel::set_alignment(WexoText::Alignment value)
{
    if (value == mAlignment)
        return;
    mAlignment = value;
    MarkForProcessing();
    ProcessNow();
}

void UILabel::set_applyGradient(bool value)
{
    if (value == mApplyGradient)
        return;
    mApplyGradient = value;
    MarkAsChanged();
}

void UILabel::set_gradientTop(Color value)
{
    if (ListElementsEqual(mGradientTop, value))
        return;
    mGradientTop = value;
    // The colour is stored either way, but with the gradient off it isn't drawn, so no redraw is
    // needed. set_gradientBottom follows the same rule, and set_effectColor does so for the
    // effect.
    if (mApplyGradient)
        MarkAsChanged();
}

void UILabel::set_gradientBottom(Color value)
{
    if (ListElementsEqual(mGradientBottom, value))
        return;
    mGradientBottom = value;
    if (mApplyGradient)
        MarkAsChanged();
}

void UILabel::set_spacingX(int32_t value)
{
    if (value == mSpacingX)
        return;
    mSpacingX = value;
    MarkAsChanged();
}

void UILabel::set_spacingY(int32_t value)
{
    if (value == mSpacingY)
        return;
    mSpacingY = value;
    MarkAsChanged();
}

void UILabel::set_useFloatSpacing(bool value)
{
    if (value == mUseFloatSpacing)
        return;
    mUseFloatSpacing = value;
    MarkForProcessing();
}

void UILabel::set_floatSpacingX(float value)
{
    if (Mathf::Approximately(value, mFloatSpacingX))
        return;
    mFloatSpacingX = value;
    MarkAsChanged();
}

void UILabel::set_floatSpacingY(float value)
{
    if (Mathf::Approximately(value, mFloatSpacingY))
        return;
    mFloatSpacingY = value;
    MarkAsChanged();
}

// Decides how ShrinkContent shrinks: true lowers the font size, false scales the glyphs. Any
// Crispness other than Always, the default included, gives false, and so does a plain bitmap font.
bool UILabel::get_keepCrisp()
{
    return get_trueTypeFont() != nullptr && keepCrispWhenShrunk == Crispness::Always;
}

void UILabel::set_supportEncoding(bool value)
{
    if (value == mEncoding)
        return;
    mEncoding = value;
    MarkForProcessing();
}

void UILabel::set_symbolStyle(WexoText::SymbolStyle value)
{
    if (value == mSymbols)
        return;
    mSymbols = value;
    MarkForProcessing();
}

void UILabel::set_overflowMethod(Overflow value)
{
    if (value == mOverflow)
        return;
    mOverflow = value;
    MarkForProcessing();
}

// Passing false does nothing; ShrinkContent is left by choosing another overflow method.
void UILabel::set_shrinkToFit(bool value)
{
    if (value && mOverflow != Overflow::ShrinkContent)
    {
        mOverflow = Overflow::ShrinkContent;
        MarkForProcessing();
    }
}

void UILabel::set_maxLineCount(int32_t value)
{
    if (value == mMaxLineCount)
        return;
    // Negative counts are stored as 0, the value set_multiLine uses for a label that is not held
    // to one line.
    mMaxLineCount = value > 0 ? value : 0;
    MarkForProcessing();
    // A new line limit changes how much room the text needs, and MakePixelPerfect enlarges the box
    // where it has become too small.
    if (mOverflow == Overflow::ShrinkContent)
        MakePixelPerfect();
}

void UILabel::set_multiLine(bool value)
{
    // Multi-line is not stored separately: any line count but 1 counts as multi-line. Turning it
    // on for a label limited to 5 lines thus returns here and keeps the 5.
    if ((mMaxLineCount != 1) == value)
        return;
    mMaxLineCount = value ? 0 : 1;
    MarkForProcessing();
}

void UILabel::set_effectStyle(Effect value)
{
    if (value == mEffectStyle)
        return;
    mEffectStyle = value;
    MarkForProcessing();
}

void UILabel::set_effectColor(Color value)
{
    if (ListElementsEqual(mEffectColor, value))
        return;
    mEffectColor = value;
    if (mEffectStyle != Effect::None)
        MarkForProcessing();
}

void UILabel::set_effectDistance(Vector2 value)
{
    if (value.x == mEffectDistance.x && value.y == mEffectDistance.y)
        return;
    mEffectDistance = value;
    MarkForProcessing();
}

// Clearing the flag accepts the present layout as current; nothing is recomputed.
void UILabel::set_shouldBeProcessed(bool value)
{
    if (value)
        MarkForProcessing();
    else
        mShouldBeProcessed = false;
}

String* UILabel::get_processedText()
{
    // Width and height can change without a text setter running, as in AssumeNaturalSize, which
    // writes the fields directly. A size that differs from the last one seen here therefore marks
    // the text stale.
    if (mLastWidth != mWidth || mLastHeight != mHeight)
    {
        mLastWidth = mWidth;
        mLastHeight = mHeight;
        mShouldBeProcessed = true;
    }
    ProcessIfStale();
    return mProcessedText;
}

// The extent of the printed text, not of the widget, which may be larger.
UILabel::Vector2 UILabel::get_printedSize()
{
    ProcessIfStale();
    return mCalculatedSize;
}

bool UILabel::get_isValid()
{
    return Alive(mFont) || Alive(mTrueTypeFont);
}

// ResizeFreely takes the width from the text, so the axis is reported as already decided, just as
// if anchors held it. The vertical version adds ResizeHeight, which fixes only the height.
bool UILabel::get_isAnchoredHorizontally()
{
    return UIWidget::get_isAnchoredHorizontally() || mOverflow == Overflow::ResizeFreely;
}

bool UILabel::get_isAnchoredVertically()
{
    return UIWidget::get_isAnchoredVertically() || mOverflow == Overflow::ResizeFreely || mOverflow == Overflow::ResizeHeight;
}

// In the resize modes the processing step itself writes mWidth and mHeight, so corners read before
// it would describe the previous text. The geometry getters below process first for the same
// reason.
Kelto::Array<UILabel::Vector3>* UILabel::get_localCorners()
{
    ProcessIfStale();
    return UIWidget::get_localCorners();
}

Kelto::Array<UILabel::Vector3>* UILabel::get_worldCorners()
{
    ProcessIfStale();
    return UIWidget::get_worldCorners();
}

Kelto::Array<UILabel::Vector3>* UILabel::GetSides(LudraEngine::Transform* relativeTo)
{
    ProcessIfStale();
    return UIWidget::GetSides(relativeTo);
}

UILabel::Vector2 UILabel::get_localSize()
{
    ProcessIfStale();
    return UIWidget::get_localSize();
}

Vector4 UILabel::get_drawingDimensions()
{
    ProcessIfStale();
    return UIWidget::get_drawingDimensions();
}

// A material set on the label overrides the font's own. Null comes back only when there is neither
// a material nor a font.
LudraEngine::Material* UILabel::get_material()
{
    if (Alive(mMaterial))
        return mMaterial;
    if (Alive(mFont))
        return mFont->get_material();
    if (Alive(mTrueTypeFont))
        return mTrueTypeFont->get_material();
    return nullptr;
}

void UILabel::set_material(LudraEngine::Material* value)
{
    if (Same(mMaterial.Get(), value))
        return;
    RemoveFromPanel();
    mMaterial = value;
    MarkAsChanged();
}

// Covers both stages: the text is processed again and the widget redrawn. Setters that call only
// MarkForProcessing ask for the first stage alone.
void UILabel::MarkAsChanged()
{
    MarkForProcessing();
    UIWidget::MarkAsChanged();
}

// ---- Lifecycle ---------------------------------------------------------------

void UILabel::OnInit()
{
    UIWidget::OnInit();
    // The list is created by the first label to initialise, so OnDisable and OnFontChanged both
    // allow for it being null.
    if (mList == nullptr)
        mList = Kelto::New<BetterList<UILabel*>>();
    mList->Add(this);
    mActiveTTF = get_trueTypeFont();
}

void UILabel::OnEnable()
{
    UIWidget::OnEnable();
    ListenToFontRebuilds();
}

void UILabel::ListenToFontRebuilds()
{
    if (mTexRebuildAdded)
        return;
    mTexRebuildAdded = true;
    LudraEngine::Font::add_textureRebuilt(LudraEngine::FontTextureRebuiltListener::Bind<&UILabel::OnFontChanged>());
}

// Leaves the list before the base class shuts down, so a font rebuild arriving later no longer
// reaches this label.
void UILabel::OnDisable()
{
    mActiveTTF = nullptr;
    if (mList != nullptr)
        mList->Remove(this);
    UIWidget::OnDisable();
}

// Anchors at both top and bottom fix the height, and full anchoring fixes both axes. A mode that
// sizes the box from the text would fight them, so it gives way to ShrinkContent before the base
// class applies the anchors.
void UILabel::OnAnchor()
{
    if (mOverflow == Overflow::ResizeHeight)
    {
        if (Alive(topAnchor->target) && Alive(bottomAnchor->target))
            mOverflow = Overflow::ShrinkContent;
    }
    else if (mOverflow == Overflow::ResizeFreely && get_isFullyAnchored())
        mOverflow = Overflow::ShrinkContent;
    UIWidget::OnAnchor();
}

void UILabel::OnStart()
{
    UIWidget::OnStart();
    // Moves the older mLineWidth into mMaxLineWidth and zeroes it, so the conversion happens once
    // and later starts skip it.
    if (mLineWidth > 0)
    {
        mMaxLineWidth = WexoText::RoundAway(mLineWidth);
        mLineWidth = 0;
    }
    // Likewise turns the old single-line flag into a line limit of 1, then resets the flag so that
    // a limit chosen later is not overwritten.
    if (!mMultiline)
    {
        mMaxLineCount = 1;
        mMultiline = true;
    }
    LudraEngine::Material* mat = get_material();
    // Settled before ProcessNow, because UpdateWexoText copies this flag into WexoText. A missing
    // material, shader or name leaves it false.
    mPremultiply = false;
    if (Alive(mat) && Alive(mat->get_shader()))
    {
        String* name = mat->get_shader()->get_name();
        mPremultiply = name != nullptr && name->ToUTF8().find(LudraLiterals::kWidgetPremultipliedMarker) != std::string::npos;
    }
    ProcessNow();
}

void UILabel::OnApplicationPause(bool paused)
{
    UIWidget::OnApplicationPause(paused);
    if (!paused && Alive(mTrueTypeFont))
        Invalidate(false);
}

// Works in two passes. Requesting characters can rearrange the font texture, so every affected
// label asks for its glyphs first; a label redrawn between two requests could keep texture
// coordinates that the next request moves. Labels with a plain bitmap font are passed over.
void UILabel::OnFontChanged(LudraEngine::Font* font)
{
    if (mList == nullptr)
        return;
    for (int32_t i = 0; i < mList->size; ++i)
    {
        UILabel* lbl = mList->get_Item(i);
        LudraEngine::Font* ttf = lbl != nullptr ? lbl->get_trueTypeFont() : nullptr;
        // mPrintedSize is the size the last layout settled on, so a crisp label that was shrunk
        // requests glyphs at its reduced size.
        if (ttf != nullptr && Same(ttf, font))
            ttf->RequestCharactersInTexture(lbl->mText, lbl->mPrintedSize, lbl->mFontStyle);
    }
    for (int32_t i = 0; i < mList->size; ++i)
    {
        UILabel* lbl = mList->get_Item(i);
        LudraEngine::Font* ttf = lbl != nullptr ? lbl->get_trueTypeFont() : nullptr;
        if (ttf != nullptr && Same(ttf, font))
        {
            lbl->RemoveFromPanel();
            lbl->CreatePanel();
        }
    }
}

// Turns the older size limits into a widget size and an overflow mode. For example, a maximum line
// width of 200 with 3 lines gives width 200 and ResizeHeight; with no line limit it gives
// ShrinkContent. With no maximum width the label ends up as ResizeFreely, even if mShrinkToFit was
// set.
void UILabel::UpgradeFrom265()
{
    ProcessText(true, true);
    if (mShrinkToFit)
    {
        set_overflowMethod(Overflow::ShrinkContent);
        mMaxLineCount = 0;
    }
    if (mMaxLineWidth != 0)
    {
        set_width(mMaxLineWidth);
        set_overflowMethod(mMaxLineCount > 0 ? Overflow::ResizeHeight : Overflow::ShrinkContent);
    }
    else
        set_overflowMethod(Overflow::ResizeFreely);
    if (mMaxLineHeight != 0)
        set_height(mMaxLineHeight);
    if (Alive(mFont))
    {
        const int32_t s = mFont->get_defaultSize();
        if (get_height() < s)
            set_height(s);
        set_fontSize(s);
    }
    // Cleared last, because the steps above, the legacy layout among them, still read these
    // fields.
    mMaxLineWidth = 0;
    mMaxLineHeight = 0;
    mShrinkToFit = false;
    WexoTools::UpdateWidgetCollider(get_cachedGameObject(), true);
}

// ---- Processing ----------------------------------------------------------------

void UILabel::ProcessText(bool legacyMode, bool full)
{
    // Finds the wrapped text and its size. legacyMode reads the font size from the transform's x
    // scale and afterwards moves the result into the widget size. full loads WexoText here and
    // releases its fonts at the end; UpdateWexoText passes false because it has already loaded
    // them, which also keeps the two methods from calling each other without end. Without a font
    // the old results stay.
    if (!get_isValid())
        return;
    mChanged = true;
    // Cleared before the work starts, so a getter called along the way does not see the label as
    // stale and begin another layout.
    mShouldBeProcessed = false;
    const float rx = mDrawRegion.z - mDrawRegion.x;
    const float ry = mDrawRegion.w - mDrawRegion.y;
    WexoText::rectWidth = legacyMode ? (mMaxLineWidth != 0 ? mMaxLineWidth : 1000000) : get_width();
    WexoText::rectHeight = legacyMode ? (mMaxLineHeight != 0 ? mMaxLineHeight : 1000000) : get_height();
    // The text may fill only part of the widget: a width of 200 with a draw region from 0 to 0.5
    // leaves a region 100 wide.
    WexoText::regionWidth = rx != 1.0f ? WexoText::RoundAway(static_cast<float>(WexoText::rectWidth) * rx) : WexoText::rectWidth;
    WexoText::regionHeight = ry != 1.0f ? WexoText::RoundAway(static_cast<float>(WexoText::rectHeight) * ry) : WexoText::rectHeight;
    const int32_t size = legacyMode ? WexoText::RoundAway(get_cachedTransform()->get_localScale().x) : get_defaultFontSize();
    mPrintedSize = size < 0 ? -size : size;
    mScale = 1;
    // With no room the text becomes empty, while mCalculatedSize keeps its earlier value. A region
    // height of 0 still passes; a width of 0 does not.
    if (WexoText::regionWidth < 1 || WexoText::regionHeight < 0)
    {
        mProcessedText = String::Empty();
        return;
    }
    LudraEngine::Font* ttf = get_trueTypeFont();
    const bool crisp = get_keepCrisp();
    // Stored before UpdateWexoText runs, which compares it with the density it works out itself.
    // Since both use the same rule they match, and no nested layout is started.
    mDensity = ttf != nullptr && crisp ? RootPixelAdjustment() : 1.0f;
    if (full)
        UpdateWexoText();
    // Must follow UpdateWexoText, which writes the label's real size into these same fields. The
    // large number stands for an axis without a limit.
    if (mOverflow == Overflow::ResizeFreely)
        WexoText::rectWidth = WexoText::regionWidth = 1000000;
    if (mOverflow == Overflow::ResizeFreely || mOverflow == Overflow::ResizeHeight)
        WexoText::rectHeight = WexoText::regionHeight = 1000000;

    if (mPrintedSize > 0)
    {
        const int32_t first = mPrintedSize;
        // Tries sizes in steps of 2 until the text fits. From 16, a crisp label lowers
        // mPrintedSize to 14, 12 and so on with mScale at 1; any other keeps 16 and scales, so a
        // step at 12 gives 0.75. A bitmap font multiplies that by its own factor: 0.5 for a size
        // 32 font, 0.375 in all.
        for (int32_t ps = first;; ps -= 2)
        {
            if (crisp)
            {
                mPrintedSize = ps;
                WexoText::fontSize = ps;
            }
            else
            {
                mScale = static_cast<float>(ps) / static_cast<float>(first);
                WexoText::fontScale = ttf != nullptr ? mScale : BitmapScale(mFontSize, mFont) * mScale;
            }
            WexoText::Update(false);
            String* wrapped = nullptr;
            const bool fits = WexoText::WrapText(mText, wrapped, true, false);
            mProcessedText = wrapped;
            // Only ShrinkContent tries again; the other modes keep the first result even if it
            // does not fit. Below size 3 the search ends with the last wrapped text, and
            // mCalculatedSize is not refreshed.
            if (mOverflow == Overflow::ShrinkContent && !fits)
            {
                if (ps < 3)
                    break;
                continue;
            }
            mCalculatedSize = WexoText::CalculatePrintedSize(mProcessedText);
            if (mOverflow == Overflow::ResizeFreely || mOverflow == Overflow::ResizeHeight)
            {
                if (mOverflow == Overflow::ResizeFreely)
                {
                    int32_t w = WexoText::RoundAway(mCalculatedSize.x);
                    w = w > get_minWidth() ? w : get_minWidth();
                    // The measured text covers just the draw region, so the widget must be larger
                    // by the inverse: text 75 wide at rx 0.5 needs 150. At rx 1 the 75 is only
                    // evened up to 76. The height below is handled the same way.
                    if (rx != 1.0f)
                        w = WexoText::RoundAway(static_cast<float>(w) / rx);
                    mWidth = MakeEven(w);
                }
                int32_t h = WexoText::RoundAway(mCalculatedSize.y);
                h = h > get_minHeight() ? h : get_minHeight();
                if (ry != 1.0f)
                    h = WexoText::RoundAway(static_cast<float>(h) / ry);
                mHeight = MakeEven(h);
            }
            if (legacyMode)
            {
                set_width(WexoText::RoundAway(mCalculatedSize.x));
                set_height(WexoText::RoundAway(mCalculatedSize.y));
                // The old scale carried the font size, which has been read by now; left in place,
                // it would enlarge the new widget size a second time.
                get_cachedTransform()->set_localScale(Vector3(1, 1, 1));
            }
            break;
        }
    }
    else
    {
        get_cachedTransform()->set_localScale(Vector3(1, 1, 1));
        mProcessedText = String::Empty();
        mScale = 1;
    }
    // Fonts are released only by the call that loaded them. When UpdateWexoText is the caller, it
    // still needs them for the print that follows.
    if (full)
        ClearPrinterFonts();
}

// Copies everything the printer needs from this label into WexoText. Callers adjust single
// settings only after this call, since it overwrites them, and release the fonts when they are
// done.
void UILabel::UpdateWexoText()
{
    // Kept as a lambda because it is needed twice: a nested ProcessText can overwrite the
    // rectangle with its unlimited size and can lower mPrintedSize.
    auto sizes = [this] {
        WexoText::fontSize = mPrintedSize;
        WexoText::rectWidth = mWidth;
        WexoText::rectHeight = mHeight;
        WexoText::regionWidth = WexoText::RoundAway((mDrawRegion.z - mDrawRegion.x) * static_cast<float>(mWidth));
        WexoText::regionHeight = WexoText::RoundAway((mDrawRegion.w - mDrawRegion.y) * static_cast<float>(mHeight));
    };
    sizes();
    WexoText::fontStyle = mFontStyle;
    WexoText::gradient = mApplyGradient && (!Alive(mFont) || !mFont->get_packedFontShader());
    WexoText::gradientTop = mGradientTop;
    WexoText::gradientBottom = mGradientBottom;
    WexoText::encoding = mEncoding;
    WexoText::premultiply = mPremultiply;
    WexoText::symbolStyle = mSymbols;
    WexoText::maxLines = mMaxLineCount;
    WexoText::spacingX = get_effectiveSpacingX();
    WexoText::spacingY = get_effectiveSpacingY();
    LudraEngine::Font* ttf = get_trueTypeFont();
    // Uses the scale the last layout settled on, so the text is printed at the size it was wrapped
    // for.
    WexoText::fontScale = ttf != nullptr ? mScale : BitmapScale(mFontSize, mFont) * mScale;
    if (Alive(mFont))
    {
        // Glyphs come from the font Last() returns, not necessarily from mFont. Whichever of the
        // two font slots is not used is cleared, because WexoText keeps its values from one label
        // to the next.
        UIFont* last = mFont->Last();
        if (last->get_isDynamic())
        {
            WexoText::dynamicFont = last->mDynamicFont;
            WexoText::bitmapFont = nullptr;
        }
        else
        {
            WexoText::bitmapFont = last;
            WexoText::dynamicFont = nullptr;
        }
    }
    else
    {
        WexoText::dynamicFont = ttf;
        WexoText::bitmapFont = nullptr;
    }
    WexoText::pixelDensity = ttf != nullptr && get_keepCrisp() ? RootPixelAdjustment() : 1.0f;
    // The root's pixel adjustment may have changed since the last layout, and text wrapped for the
    // old density would no longer match. It is wrapped again without reloading the settings, then
    // the label's own sizes are put back.
    if (mDensity != WexoText::pixelDensity)
    {
        ProcessText(false, false);
        sizes();
    }
    WexoText::alignment = mAlignment;
    // Automatic alignment follows the pivot's horizontal side: TopRight aligns right, while Top,
    // Center and Bottom fall through to centred.
    if (mAlignment == WexoText::Alignment::Automatic)
    {
        switch (mPivot)
        {
        case Pivot::TopLeft:
        case Pivot::Left:
        case Pivot::BottomLeft:
            WexoText::alignment = WexoText::Alignment::Left;
            break;
        case Pivot::TopRight:
        case Pivot::Right:
        case Pivot::BottomRight:
            WexoText::alignment = WexoText::Alignment::Right;
            break;
        default:
            WexoText::alignment = WexoText::Alignment::Center;
            break;
        }
    }
    WexoText::Update();
}

// Enlarges the box to hold the text at full size but never makes it smaller: with text 73 wide, a
// width of 50 becomes 74 and a width of 120 stays. ResizeFreely instead takes the natural size as
// it is.
void UILabel::MakePixelPerfect()
{
    if (!get_isValid())
    {
        UIWidget::MakePixelPerfect();
        return;
    }
    LudraEngine::Transform* t = get_cachedTransform();
    const Vector3 pos = t->get_localPosition();
    t->set_localPosition(Vector3(std::round(pos.x), std::round(pos.y), std::round(pos.z)));
    t->set_localScale(Vector3(1, 1, 1));
    if (mOverflow == Overflow::ResizeFreely)
    {
        AssumeNaturalSize();
        return;
    }
    const int32_t w = mWidth, h = mHeight;
    const Overflow over = mOverflow;
    // ResizeHeight keeps its width, so the text is measured as wrapped at that width.
    if (over != Overflow::ResizeHeight)
        mWidth = 100000;
    mHeight = 100000;
    // Borrowed for the measurement: in this mode ProcessText only records mCalculatedSize, whereas
    // the resize modes would write the widget size themselves. The real mode is put back straight
    // afterwards.
    mOverflow = Overflow::ShrinkContent;
    ProcessText(false, true);
    mOverflow = over;
    int32_t mx = WexoText::RoundAway(mCalculatedSize.x), my = WexoText::RoundAway(mCalculatedSize.y);
    mx = mx > UIWidget::get_minWidth() ? mx : UIWidget::get_minWidth();
    my = my > UIWidget::get_minHeight() ? my : UIWidget::get_minHeight();
    mWidth = w > MakeEven(mx) ? w : MakeEven(mx);
    mHeight = h > MakeEven(my) ? h : MakeEven(my);
    MarkAsChanged();
}

// Reads the static UIPopupList::current, so it has an effect only while a list is set there. For a
// localized list the value serves as a lookup key.
void UILabel::SetCurrentSelection()
{
    UIPopupList* list = UIPopupList::current;
    if (list == nullptr)
        return;
    System::String* value = list->get_value();
    set_text(list->isLocalized ? Localization::Get(value) : value);
}

namespace
{
constexpr const char* kProgressFormat = "F2";
constexpr const char* kPercentSuffix = "%";
}  // namespace

// Shows the raw value with two decimals, so 0.256 reads 0.26.
void UILabel::SetCurrentProgress()
{
    if (UIProgressBar* bar = UIProgressBar::current; Alive(bar))
        set_text(System::Single::ToString(bar->get_value(), Kelto::Str(kProgressFormat)));
}

// Shows a whole percentage, so 0.256 reads 26%.
void UILabel::SetCurrentPercent()
{
    if (UIProgressBar* bar = UIProgressBar::current; Alive(bar))
        set_text(Kelto::Str(std::to_string(Mathf::RoundToInt(bar->get_value() * 100.0f)) + kPercentSuffix));
}

// Measures the text in a box too large to constrain it, then takes that size, evened up. Unlike
// MakePixelPerfect, it can make the label smaller.
void UILabel::AssumeNaturalSize()
{
    if (!get_isValid())
        return;
    mWidth = 100000;
    mHeight = 100000;
    ProcessText(false, true);
    mWidth = MakeEven(WexoText::RoundAway(mCalculatedSize.x));
    mHeight = MakeEven(WexoText::RoundAway(mCalculatedSize.y));
    MarkAsChanged();
}

// ---- Drawing -----------------------------------------------------------------

UILabel::Color UILabel::EffectColor(float alphaFactor)
{
    Color c = mEffectColor;
    // The alphas multiply: a widget at 0.5, an effect at 0.8 and a factor of 0.5 give 0.2.
    // Premultiplying comes afterwards because it needs the final alpha.
    c.a = finalAlpha * mEffectColor.a * alphaFactor;
    if (Alive(mFont) && mFont->get_premultipliedAlphaShader())
        c = PremultipliedColor(c);
    return c;
}

void UILabel::OnFill(BetterList<Vector3>* verts, BetterList<Vector2>* uvs, BetterList<Color32>* cols)
{
    if (!get_isValid())
        return;
    // The lists may already hold vertices, so everything below works from this position onwards.
    int32_t offset = verts->size;
    Color col = mColor;
    col.a = finalAlpha;
    if (Alive(mFont) && mFont->get_premultipliedAlphaShader())
        col = PremultipliedColor(col);
    // Only red, green and blue are converted; alpha is a coverage value and stays linear.
    if (LudraEngine::QualitySettings::get_activeColorSpace() == LudraEngine::ColorSpace::Linear)
    {
        col.r = Mathf::GammaToLinearSpace(col.r);
        col.g = Mathf::GammaToLinearSpace(col.g);
        col.b = Mathf::GammaToLinearSpace(col.b);
    }
    // Fetched before UpdateWexoText, because a stale label is laid out here, and that layout
    // changes WexoText and can release the fonts needed for printing.
    String* text = get_processedText();
    const int32_t start = verts->size;
    UpdateWexoText();
    WexoText::tint = col;
    WexoText::Print(text, verts, uvs, cols);
    ClearPrinterFonts();
    ApplyOffset(verts, start);
    // With a packed font shader the fill ends here, without effect copies and without a call to
    // onPostFill.
    if (Alive(mFont) && mFont->get_packedFontShader())
        return;

    const float dx = mEffectDistance.x, dy = mEffectDistance.y;
    // Ordered so that each effect uses a prefix: Shadow takes the first offset, Outline the four
    // diagonals, and Outline8 adds the four sides.
    const Vector2 outline[8] = {{dx, -dy}, {-dx, dy}, {dx, dy}, {-dx, -dy}, {-dx, 0}, {dx, 0}, {0, dy}, {0, -dy}};
    int32_t passes = 0;
    switch (mEffectStyle)
    {
    case Effect::Shadow: passes = 1; break;
    case Effect::Outline: passes = 4; break;
    case Effect::Outline8: passes = 8; break;
    default: break;
    }
    // Each pass turns the current range into a shadow and appends a clean copy, which becomes the
    // next range. With 40 vertices from 0, pass one shadows 0 to 39 and pass two 40 to 79. The
    // untouched text always ends up last and so is drawn over its effects.
    int32_t rangeStart = offset, rangeEnd = verts->size;
    for (int32_t k = 0; k < passes; ++k)
    {
        ApplyShadow(verts, uvs, cols, rangeStart, rangeEnd, outline[k].x, outline[k].y);
        offset = rangeStart;
        rangeStart = rangeEnd;
        rangeEnd = verts->size;
    }
    // Without an effect, offset is where this label's vertices begin; otherwise it is the start of
    // the last shadowed range, with the clean text behind it.
    if (onPostFill != nullptr)
        onPostFill->Invoke(this, offset, verts, uvs, cols);
}

// Moves the printed vertices so that the pivot lies at the origin, and places the text block
// vertically within the box. For a 100 by 40 label with text 20 high and a centred pivot, x shifts
// by -50 and y by 20 - 10 = 10.
UILabel::Vector2 UILabel::ApplyOffset(BetterList<Vector3>* verts, int32_t start)
{
    const Vector2 po = get_pivotOffset();
    const float px = Mathf::Clamp01(po.x), py = Mathf::Clamp01(po.y);
    const float w = static_cast<float>(mWidth), h = static_cast<float>(mHeight);
    const float printed = mCalculatedSize.y;
    const float fx = static_cast<float>(WexoText::RoundAway(Mathf::Lerp(0, -w, px)));
    const float fy = static_cast<float>(WexoText::RoundAway(Mathf::Lerp(h, 0, py) + Mathf::Lerp(printed - h, 0, py)));
    // The pointer stays valid through the loop, which adds no vertices and so cannot make the list
    // reallocate.
    Vector3* v = verts->buffer != nullptr ? verts->buffer->Elements() : nullptr;
    for (int32_t i = start; i < verts->size; ++i)
    {
        v[i].x += fx;
        v[i].y += fy;
    }
    return Vector2(fx, fy);
}

// Appends a copy of each vertex, then shifts and recolours the original. end must be fixed by the
// caller beforehand, as the list grows during the loop.
void UILabel::ApplyShadow(BetterList<Vector3>* verts, BetterList<Vector2>* uvs, BetterList<Color32>* cols, int32_t start,
                          int32_t end, float x, float y)
{
    const Color32 full = Color32::op_Implicit(EffectColor(1.0f));
    for (int32_t i = start; i < end; ++i)
    {
        verts->Add(verts->get_Item(i));
        uvs->Add(uvs->get_Item(i));
        cols->Add(cols->get_Item(i));
        const Vector3 v = verts->get_Item(i);
        verts->set_Item(i, Vector3(v.x + x, v.y + y, v.z));
        const Color32 uc = cols->get_Item(i);
        // Opaque vertices share the colour computed once above. Others fade their shadow in step:
        // an alpha of 128 gives a factor of about 0.5.
        cols->set_Item(i, uc.a == 255 ? full : Color32::op_Implicit(EffectColor(static_cast<float>(uc.a) / 255.0f)));
    }
}

// ---- Queries -----------------------------------------------------------------

String* UILabel::GetWordAtCharacterIndex(int32_t characterIndex)
{
    // Returns the word around the index with its markup removed. In "Hello big world", index 7
    // walks back to the space at 5, starts at 6, ends at 9 and yields "big". An index on a space
    // gives null, because the start then lies past the end.
    String* t = mText;
    if (t == nullptr || characterIndex < 0 || characterIndex >= t->get_Length())
        return nullptr;
    const char16_t* c = t->Chars();
    int32_t start = characterIndex;
    while (start > 0 && c[start] != u' ' && c[start] != u'\n')
        --start;
    // The walk back stops at a separator, which is not part of the word, or at the very first
    // character, which is.
    if (c[start] == u' ' || c[start] == u'\n')
        ++start;
    else
        start = 0;
    int32_t end = characterIndex;
    while (end < t->get_Length() && c[end] != u' ' && c[end] != u'\n' && c[end] != u',' && c[end] != u'.')
        ++end;
    if (end <= start)
        return nullptr;
    return WexoText::StripSymbols(t->Substring(start, end - start));
}

String* UILabel::GetUrlAtCharacterIndex(int32_t characterIndex)
{
    String* t = mText;
    // An index among the last six characters gives null, as does one outside the text.
    if (t == nullptr || characterIndex < 0 || characterIndex >= t->get_Length() - 6)
        return nullptr;
    const std::u16string_view text = t->View();
    const std::u16string openCode = AsciiUnits(LudraLiterals::kMarkupLinkStart);
    const std::u16string closeCode = AsciiUnits(LudraLiterals::kMarkupCodes6[2]);
    const std::u16string_view open = openCode;
    size_t linkStart;
    if (text.substr(static_cast<size_t>(characterIndex), open.size()) == open)
        linkStart = static_cast<size_t>(characterIndex);
    else
    {
        // Looks back for the nearest opening code, as the index usually falls on the link's
        // visible text.
        linkStart = text.rfind(open, static_cast<size_t>(characterIndex));
        if (linkStart == std::u16string_view::npos)
            return nullptr;
    }
    const size_t targetEnd = text.find(u']', linkStart + open.size());
    if (targetEnd == std::u16string_view::npos)
        return nullptr;
    // A closing code that begins before the index means the link ended earlier. If there is no
    // closing code, the link is taken to run on to the end of the text.
    const size_t closeAt = text.find(closeCode, targetEnd);
    if (closeAt != std::u16string_view::npos && closeAt < static_cast<size_t>(characterIndex))
        return nullptr;
    const size_t from = linkStart + open.size();
    return t->Substring(static_cast<int32_t>(from), static_cast<int32_t>(targetEnd - from));
}

// Wraps any text with this label's font, width and spacing. The height is replaced after
// UpdateWexoText, which would otherwise put the label's own height back.
bool UILabel::Wrap(String* text, String*& final, int32_t height)
{
    UpdateWexoText();
    WexoText::rectHeight = height;
    WexoText::regionHeight = height;
    const bool fits = WexoText::WrapText(text, final, false);
    ClearPrinterFonts();
    return fits;
}

int32_t UILabel::CalculateOffsetToFit(String* text)
{
    UpdateWexoText();
    // Markup and symbols are switched off after loading the settings, so that codes in the text
    // are measured as ordinary characters.
    WexoText::encoding = false;
    WexoText::symbolStyle = WexoText::SymbolStyle::None;
    WexoText::useSymbols = false;
    const int32_t offset = WexoText::CalculateOffsetToFit(text);
    ClearPrinterFonts();
    return offset;
}
}  // namespace vask::widgets

KELTO_DEFINE(vask::widgets::UILabel)
namespace vask::widgets
{
// The slash in these names marks an enum nested inside its class.
KELTO_DEFINE_ENUM(UILabel::Effect, ::Kelto::kGameAssembly, "vask.widgets", "UILabel/Effect")
KELTO_DEFINE_ENUM(UILabel::Overflow, ::Kelto::kGameAssembly, "vask.widgets", "UILabel/Overflow")
KELTO_DEFINE_ENUM(UILabel::Crispness, ::Kelto::kGameAssembly, "vask.widgets", "UILabel/Crispness")
}
