/*
 * Lays out a string through a text generator that works in pixels, and converts the results to the
 * units of the rectangle. pixelsPerUnit ties the two together: GetGenerationSettings multiplies by
 * it, while OnFillVBO and the preferred sizes divide by it. The property setters store a change
 * and mark what to rebuild. FontUpdateTracker lists the texts under their fonts and passes a
 * rebuilt font texture on to FontTextureChanged, which drops the cached glyphs and has the text
 * drawn again.
 */
#include "LudraUI/UI/Graphics/Text.h"

#include <cmath>

#include "LudraEngine/Canvas.h"
#include "LudraEngine/Debug.h"
#include "LudraEngine/Mathf.h"
#include "LudraUI/UI/Core/CanvasUpdateRegistry.h"
#include "LudraUI/UI/Core/EngineObjects.h"

namespace LudraEngine::UI
{
// Added to both generation extents, so an extent of 0 reaches the generator as 0.0001.
float Text::kEpsilon = 0.0001f;

namespace
{
// The generator refuses larger sizes; a dynamic font at a large scale is
// drawn at this size instead.
constexpr int32_t kMaxGeneratorSize = 1000;

// Rounds down, then caps: size 15 at scale 1.5 gives 22, and size 14 at scale 100 gives 1000
// instead of 1400.
int32_t GeneratorSize(float pixelsPerUnit, int32_t size)
{
    return LudraEngine::Mathf::Min(static_cast<int32_t>(std::floor(pixelsPerUnit * static_cast<float>(size))),
                                   kMaxGeneratorSize);
}
}  // namespace

void Text::Ctor()
{
    // The font and setting properties go through this object without a null check, so it has to
    // exist before any of them is used.
    m_FontData = FontData::get_defaultFontData();
    m_Text = Kelto::Str("");
    MaskableGraphic::Ctor();
}

LudraEngine::TextGenerator* Text::get_cachedTextGenerator()
{
    // Made on first use. A null text counts as length 0 and takes the constructor without a
    // length.
    if (m_TextCache == nullptr)
    {
        const int32_t length = m_Text != nullptr ? m_Text->get_Length() : 0;
        m_TextCache = length != 0 ? Kelto::New<LudraEngine::TextGenerator>(length)
                                  : Kelto::New<LudraEngine::TextGenerator>();
    }
    return m_TextCache;
}

LudraEngine::TextGenerator* Text::get_cachedTextGeneratorForLayout()
{
    if (m_TextCacheForLayout == nullptr)
        m_TextCacheForLayout = Kelto::New<LudraEngine::TextGenerator>();
    return m_TextCacheForLayout;
}

LudraEngine::Material* Text::get_defaultMaterial()
{
    // Shared by every text through a static field, and fetched again if the material has gone in
    // the meantime.
    if (IsGone(s_DefaultText))
        s_DefaultText = LudraEngine::Canvas::GetDefaultCanvasTextMaterial();
    return s_DefaultText;
}

LudraEngine::Texture* Text::get_mainTexture()
{
    LudraEngine::Font* current = get_font();
    // The font, its material and that material's texture can each be missing, so each is tested
    // before the search moves on to the next source.
    if (!IsGone(current))
    {
        LudraEngine::Material* fontMaterial = current->get_material();
        if (!IsGone(fontMaterial))
        {
            LudraEngine::Texture* texture = fontMaterial->get_mainTexture();
            if (!IsGone(texture))
                return texture;
        }
    }
    if (!IsGone(m_Material))
        return m_Material->get_mainTexture();
    return MaskableGraphic::get_mainTexture();
}

void Text::set_font(LudraEngine::Font* value)
{
    if (LudraEngine::Object::op_Equality(m_FontData->get_font(), value))
        return;
    // Untracking looks the list up by the current font, so it must come before the change.
    // Afterwards it would search the new font's list, and the old font would go on notifying this
    // text.
    FontUpdateTracker::UntrackText(this);
    m_FontData->set_font(value);
    FontUpdateTracker::TrackText(this);
    SetAllDirty();
}

void Text::set_text(System::String* value)
{
    if (value == nullptr || value->get_Length() == 0)
    {
        // Null and empty count as the same text, so going from one to the other marks nothing.
        if (m_Text == nullptr || m_Text->get_Length() == 0)
            return;
        m_Text = Kelto::Str("");
    }
    else
    {
        if (System::String::op_Equality(m_Text, value))
            return;
        m_Text = value;
    }
    // The material is left alone: other words in the same font still draw from the same texture.
    SetVerticesDirty();
    SetLayoutDirty();
}

template <class T>
void Text::ChangeSetting(T (FontData::*get)(), void (FontData::*set)(T), T value)
{
    // Tested against what the getter returns, so writing a setting its present value costs no
    // rebuild. Both marks follow a real change, since these settings can alter the glyphs as well
    // as the preferred size. The template is private and used only by the setters below, so it can
    // be defined here and not in the header.
    if ((m_FontData.Get()->*get)() == value)
        return;
    (m_FontData.Get()->*set)(value);
    SetVerticesDirty();
    SetLayoutDirty();
}

void Text::set_supportRichText(bool value)
{
    ChangeSetting(&FontData::get_richText, &FontData::set_richText, value);
}
void Text::set_resizeTextForBestFit(bool value)
{
    ChangeSetting(&FontData::get_bestFit, &FontData::set_bestFit, value);
}
void Text::set_resizeTextMinSize(int32_t value)
{
    ChangeSetting(&FontData::get_minSize, &FontData::set_minSize, value);
}
void Text::set_resizeTextMaxSize(int32_t value)
{
    ChangeSetting(&FontData::get_maxSize, &FontData::set_maxSize, value);
}
void Text::set_alignment(LudraEngine::TextAnchor value)
{
    ChangeSetting(&FontData::get_alignment, &FontData::set_alignment, value);
}
void Text::set_fontSize(int32_t value)
{
    ChangeSetting(&FontData::get_fontSize, &FontData::set_fontSize, value);
}
void Text::set_horizontalOverflow(LudraEngine::HorizontalWrapMode value)
{
    ChangeSetting(&FontData::get_horizontalOverflow, &FontData::set_horizontalOverflow, value);
}
void Text::set_verticalOverflow(LudraEngine::VerticalWrapMode value)
{
    ChangeSetting(&FontData::get_verticalOverflow, &FontData::set_verticalOverflow, value);
}
void Text::set_lineSpacing(float value)
{
    ChangeSetting(&FontData::get_lineSpacing, &FontData::set_lineSpacing, value);
}
void Text::set_fontStyle(LudraEngine::FontStyle value)
{
    ChangeSetting(&FontData::get_fontStyle, &FontData::set_fontStyle, value);
}

float Text::get_pixelsPerUnit()
{
    LudraEngine::Canvas* onCanvas = get_canvas();
    if (IsGone(onCanvas))
        return 1;
    LudraEngine::Font* current = get_font();
    // With the font gone the canvas scale still applies, as for a dynamic font.
    if (IsGone(current) || current->get_dynamic())
        return onCanvas->get_scaleFactor();
    // Callers divide by the result, so a size of 0 on either side gives 1 and not 0 or infinity.
    if (m_FontData->get_fontSize() <= 0 || current->get_fontSize() <= 0)
        return 1;
    // A bitmap font made at size 32 and shown at 16 has 2 font pixels in each unit.
    return static_cast<float>(current->get_fontSize()) / static_cast<float>(m_FontData->get_fontSize());
}

LudraEngine::TextGenerationSettings Text::GetGenerationSettings(LudraEngine::Vector2 extents)
{
    // Zeroed first: the size fields are filled only for a dynamic font and otherwise keep this 0.
    LudraEngine::TextGenerationSettings settings{};
    const float p = get_pixelsPerUnit();
    // A rectangle of 160 x 30 at 2 pixels per unit asks for about 320 x 60 pixels.
    settings.generationExtents = LudraEngine::Vector2(extents.x * p + kEpsilon, extents.y * p + kEpsilon);
    LudraEngine::Font* current = get_font();
    if (!IsGone(current) && current->get_dynamic())
    {
        // The best-fit limits are scaled like the size itself, so all three are in the same pixels
        // as the extents.
        settings.fontSize = GeneratorSize(p, m_FontData->get_fontSize());
        settings.resizeTextMinSize = GeneratorSize(p, m_FontData->get_minSize());
        settings.resizeTextMaxSize = GeneratorSize(p, m_FontData->get_maxSize());
    }
    settings.textAnchor = m_FontData->get_alignment();
    settings.color = m_Color;
    settings.font = current;
    settings.pivot = get_rectTransform()->get_pivot();
    settings.richText = m_FontData->get_richText();
    settings.lineSpacing = m_FontData->get_lineSpacing();
    settings.fontStyle = m_FontData->get_fontStyle();
    settings.resizeTextForBestFit = m_FontData->get_bestFit();
    settings.updateBounds = false;
    settings.horizontalOverflow = m_FontData->get_horizontalOverflow();
    settings.verticalOverflow = m_FontData->get_verticalOverflow();
    settings.generateOutOfBounds = false;
    return settings;
}

// y is 1 at the top and 0 at the bottom. OnFillVBO compares these values exactly with 0 and 1, so
// the edges must stay exact.
LudraEngine::Vector2 Text::GetTextAnchorPivot(LudraEngine::TextAnchor anchor)
{
    switch (anchor)
    {
    case LudraEngine::TextAnchor::UpperLeft: return LudraEngine::Vector2(0, 1);
    case LudraEngine::TextAnchor::UpperCenter: return LudraEngine::Vector2(0.5f, 1);
    case LudraEngine::TextAnchor::UpperRight: return LudraEngine::Vector2(1, 1);
    case LudraEngine::TextAnchor::MiddleLeft: return LudraEngine::Vector2(0, 0.5f);
    case LudraEngine::TextAnchor::MiddleCenter: return LudraEngine::Vector2(0.5f, 0.5f);
    case LudraEngine::TextAnchor::MiddleRight: return LudraEngine::Vector2(1, 0.5f);
    case LudraEngine::TextAnchor::LowerLeft: return LudraEngine::Vector2(0, 0);
    case LudraEngine::TextAnchor::LowerCenter: return LudraEngine::Vector2(0.5f, 0);
    case LudraEngine::TextAnchor::LowerRight: return LudraEngine::Vector2(1, 0);
    }
    return LudraEngine::Vector2(0, 0);
}

void Text::OnFillVBO(VertexList* vbo)
{
    if (IsGone(get_font()))
        return;
    // Set before the generator runs, because populating it can rebuild the font texture and so
    // call FontTextureChanged on this very text.
    m_DisableFontTextureRebuiltCallback = true;
    // Cleared however the generation ends: a text left set would never
    // answer a font texture rebuild again.
    struct Reenable
    {
        Text* text;
        ~Reenable() { text->m_DisableFontTextureRebuiltCallback = false; }
    } reenable{this};

    const LudraEngine::Rect area = get_rectTransform()->get_rect();
    const LudraEngine::TextGenerationSettings settings =
        GetGenerationSettings(LudraEngine::Vector2(area.m_Width, area.m_Height));
    LudraEngine::TextGenerator* generator = get_cachedTextGenerator();
    generator->Populate(m_Text, settings);

    const LudraEngine::Vector2 anchor = GetTextAnchorPivot(m_FontData->get_alignment());
    // The corner that is snapped to pixels. Only a right anchor takes the right edge and only a
    // lower one the bottom; centred and middle anchors use the left and top edges.
    const LudraEngine::Vector2 reference(anchor.x == 1 ? area.m_XMin + area.m_Width : area.m_XMin,
                                         anchor.y == 0 ? area.m_YMin : area.m_YMin + area.m_Height);
    const LudraEngine::Vector2 adjusted = PixelAdjustPoint(reference);
    // One offset for the whole text, so the spacing between glyphs is kept: a reference at 10.3
    // that snaps to 10 moves each vertex by -0.3.
    const LudraEngine::Vector2 offset(adjusted.x - reference.x, adjusted.y - reference.y);
    const bool shift = offset != LudraEngine::Vector2(0, 0);
    const float unitsPerPixel = 1.0f / get_pixelsPerUnit();

    LudraEngine::TextGenerator::VertexList* glyphs = generator->get_verts();
    const int32_t count = glyphs->get_Count();
    for (int32_t i = 0; i < count; ++i)
    {
        LudraEngine::UIVertex vertex = glyphs->get_Item(i);
        // Scale first, shift second: the offset is already in units and must not be divided again.
        // At 2 pixels per unit a glyph corner at pixel 40 lands at 20, before any shift.
        vertex.position.x *= unitsPerPixel;
        vertex.position.y *= unitsPerPixel;
        vertex.position.z *= unitsPerPixel;
        if (shift)
        {
            vertex.position.x += offset.x;
            vertex.position.y += offset.y;
        }
        // Appended without clearing, so vertices already in the list stay.
        vbo->Add(vertex);
    }
}

void Text::FontTextureChanged()
{
    // The tracker can still hold a text whose engine object is gone. It takes itself off the list
    // here, which RebuildForFont allows for in its walk.
    if (IsGone(this))
    {
        FontUpdateTracker::UntrackText(this);
        return;
    }
    if (m_DisableFontTextureRebuiltCallback)
        return;
    // Done before the activity test, so an inactive text does not keep glyphs that point into the
    // old texture.
    get_cachedTextGenerator()->Invalidate();
    if (!IsActive())
        return;
    // In the middle of a rebuild the geometry is refilled at once, instead of being marked for a
    // pass that is already running.
    if (CanvasUpdateRegistry::IsRebuildingGraphics() || CanvasUpdateRegistry::IsRebuildingLayout())
        UpdateGeometry();
    else
        SetAllDirty();
}

void Text::UpdateGeometry()
{
    if (!IsGone(get_font()))
        MaskableGraphic::UpdateGeometry();
}

float Text::get_preferredWidth()
{
    // Asks with no width, so the result does not depend on the present rectangle. The generator
    // answers in pixels: 90 at 2 pixels per unit is reported as 45.
    const LudraEngine::TextGenerationSettings settings = GetGenerationSettings(LudraEngine::Vector2(0, 0));
    return get_cachedTextGeneratorForLayout()->GetPreferredWidth(m_Text, settings) / get_pixelsPerUnit();
}

float Text::get_preferredHeight()
{
    // The answer holds for the width the rectangle has now, so a layout must settle the width
    // before it asks for the height.
    const float width = get_rectTransform()->get_rect().m_Width;
    const LudraEngine::TextGenerationSettings settings = GetGenerationSettings(LudraEngine::Vector2(width, 0));
    return get_cachedTextGeneratorForLayout()->GetPreferredHeight(m_Text, settings) / get_pixelsPerUnit();
}

void Text::OnEnable()
{
    MaskableGraphic::OnEnable();
    // A disabled text is not tracked and misses texture rebuilds, so what it cached before may be
    // out of date.
    get_cachedTextGenerator()->Invalidate();
    FontUpdateTracker::TrackText(this);
}

void Text::OnDisable()
{
    FontUpdateTracker::UntrackText(this);
    MaskableGraphic::OnDisable();
}

FontUpdateTracker::TrackedMap* FontUpdateTracker::Tracked()
{
    if (m_Tracked == nullptr)
        m_Tracked = Kelto::New<TrackedMap>();
    return m_Tracked;
}

void FontUpdateTracker::TrackText(Text* t)
{
    LudraEngine::Font* font = Kelto::NotNull(t)->get_font();
    if (IsGone(font))
        return;
    TextList* texts = nullptr;
    if (!Tracked()->TryGetValue(font, texts))
    {
        // One subscription serves every font: subscribing again for each new
        // font would make each rebuild notice run once per tracked font.
        if (Tracked()->get_Count() == 0)
            LudraEngine::Font::add_textureRebuilt(
                LudraEngine::FontTextureRebuiltListener::Bind<&FontUpdateTracker::RebuildForFont>());
        texts = Kelto::New<TextList>();
        Tracked()->set_Item(font, texts);
    }
    // Enabling a text that is already listed must not add it twice: it would be told twice of each
    // rebuild, and UntrackText takes out just one entry.
    if (!texts->Contains(t))
        texts->Add(t);
}

// A text gone since it was tracked removes itself from the list as it is
// told; the walk then stays at that index, so the text after it is told too.
void FontUpdateTracker::RebuildForFont(LudraEngine::Font* f)
{
    TextList* texts = nullptr;
    if (f == nullptr || !Tracked()->TryGetValue(f, texts))
        return;
    for (int32_t i = 0; i < texts->get_Count();)
    {
        Text* text = texts->get_Item(i);
        // An exception from one text is logged and the walk goes on, so the remaining texts still
        // learn of the new texture.
        try
        {
            text->FontTextureChanged();
        }
        catch (const Kelto::ScriptThrow& thrown)
        {
            LudraEngine::Debug::LogException(thrown.Get(), text);
        }
        // Advances only if the same text is still at this index. With A, B, C listed, B removing
        // itself at index 1 moves C there, and C is told next.
        if (i < texts->get_Count() && texts->get_Item(i) == text)
            ++i;
    }
}

void FontUpdateTracker::UntrackText(Text* t)
{
    LudraEngine::Font* font = Kelto::NotNull(t)->get_font();
    TextList* texts = nullptr;
    if (IsGone(font) || !Tracked()->TryGetValue(font, texts))
        return;
    // Only the text is removed. If emptied lists left the map too, its count could return to 0 and
    // the next font tracked would subscribe a second time.
    texts->Remove(t);
}
}  // namespace LudraEngine::UI

KELTO_DEFINE(LudraEngine::UI::Text)
KELTO_DEFINE(LudraEngine::UI::FontUpdateTracker)
