// A canvas graphic that draws a string with a font: the engine's text
// generator lays it out in pixels, and the text scales the glyph quads back
// into its rectangle (snapped to whole pixels on a pixel-perfect canvas) and
// reports its preferred size to automatic layout. Rich text is on by
// default: text from other players is escaped first, or shown with it off.
#pragma once

#include "LudraEngine/Font.h"
#include "LudraEngine/Material.h"
#include "LudraEngine/TextGenerator.h"
#include "LudraUI/UI/Core/MaskableGraphic.h"
#include "LudraUI/UI/Graphics/FontData.h"
#include "LudraUI/UI/Layout/LayoutInterfaces.h"

namespace LudraEngine::UI
{
class Text : public MaskableGraphic, public ILayoutElement
{
    KELTO_SCRIPT_CLASS(MaskableGraphic)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<ILayoutElement>()))
public:
    KELTO_MEMBER(FontData*, m_FontData, LUDRA_EVENT_STORED);
    KELTO_MEMBER(System::String*, m_Text,
                 LUDRA_EVENT_STORED.Attribute(Kelto::New<LudraEngine::TextAreaAttribute>(3, 10)));
    // One generator draws and one answers size queries, so neither
    // overwrites the other's cached layout.
    KELTO_MEMBER(LudraEngine::TextGenerator*, m_TextCache, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(LudraEngine::TextGenerator*, m_TextCacheForLayout,
                 .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    // Set while this text fills its vertices: a font texture rebuild its own
    // generation caused is not answered.
    KELTO_MEMBER(bool, m_DisableFontTextureRebuiltCallback,
                 .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));

    KELTO_STATIC_MEMBER_DECL(float, kEpsilon, .Flags(Kelto::kFieldPrivate));
    KELTO_STATIC_MEMBER(LudraEngine::Material*, s_DefaultText, .Flags(Kelto::kFieldPrivate));

    void Ctor();

    KELTO_PROPERTY_GET_DECL(LudraEngine::TextGenerator*, cachedTextGenerator, ;)
    KELTO_PROPERTY_GET_DECL(LudraEngine::TextGenerator*, cachedTextGeneratorForLayout, ;)
    KELTO_METHOD_DECL(LudraEngine::Material*, get_defaultMaterial, ()) override;
    // The font material's texture, else the graphic's own material's, else white.
    KELTO_METHOD_DECL(LudraEngine::Texture*, get_mainTexture, ()) override;

    // Moves this text to the new font's tracked list.
    KELTO_PROPERTY_DECL(LudraEngine::Font*, font, { return m_FontData->get_font(); }, ;)
    KELTO_METHOD_DECL(virtual System::String*, get_text, ()) { return m_Text; }
    // Null or empty both store the empty string.
    KELTO_METHOD_DECL(virtual void, set_text, (System::String * value));
    KELTO_PROPERTY_DECL(bool, supportRichText, { return m_FontData->get_richText(); }, ;)
    KELTO_PROPERTY_DECL(bool, resizeTextForBestFit, { return m_FontData->get_bestFit(); }, ;)
    KELTO_PROPERTY_DECL(int32_t, resizeTextMinSize, { return m_FontData->get_minSize(); }, ;)
    KELTO_PROPERTY_DECL(int32_t, resizeTextMaxSize, { return m_FontData->get_maxSize(); }, ;)
    KELTO_PROPERTY_DECL(LudraEngine::TextAnchor, alignment, { return m_FontData->get_alignment(); }, ;)
    KELTO_PROPERTY_DECL(int32_t, fontSize, { return m_FontData->get_fontSize(); }, ;)
    KELTO_PROPERTY_DECL(LudraEngine::HorizontalWrapMode, horizontalOverflow,
                        { return m_FontData->get_horizontalOverflow(); }, ;)
    KELTO_PROPERTY_DECL(LudraEngine::VerticalWrapMode, verticalOverflow, { return m_FontData->get_verticalOverflow(); },
                        ;)
    KELTO_PROPERTY_DECL(float, lineSpacing, { return m_FontData->get_lineSpacing(); }, ;)
    KELTO_PROPERTY_DECL(LudraEngine::FontStyle, fontStyle, { return m_FontData->get_fontStyle(); }, ;)
    // Generator pixels per unit of the rectangle: the canvas scale for a
    // dynamic font, the font's own size over fontSize for a bitmap one.
    KELTO_PROPERTY_GET_DECL(float, pixelsPerUnit, ;)

    KELTO_METHOD_DECL(void, OnEnable, ()) override;
    KELTO_METHOD_DECL(void, OnDisable, ()) override;
    // With no font the renderer keeps what it had.
    KELTO_METHOD_DECL(void, UpdateGeometry, ()) override;
    // The generator's glyph quads scaled back from pixels; nothing without a font.
    KELTO_METHOD_DECL(void, OnFillVBO, (VertexList * vbo)) override;

    // Extents in the graphic's units. A dynamic font's sizes are scaled to
    // pixels (at most 1000); a bitmap font's stay 0.
    KELTO_METHOD_DECL(LudraEngine::TextGenerationSettings, GetGenerationSettings, (LudraEngine::Vector2 extents));
    // The anchor's point of the rectangle in 0..1 units; (0, 0) for a value
    // outside the table.
    KELTO_METHOD_DECL(static LudraEngine::Vector2, GetTextAnchorPivot, (LudraEngine::TextAnchor anchor));
    // Told by the font tracker that the font's texture was rebuilt.
    KELTO_METHOD_DECL(void, FontTextureChanged, ());

    KELTO_METHOD_DECL(virtual void, CalculateLayoutInputHorizontal, ()) override {}
    KELTO_METHOD_DECL(virtual void, CalculateLayoutInputVertical, ()) override {}
    KELTO_METHOD_DECL(virtual float, get_minWidth, ()) override { return 0; }
    KELTO_METHOD_DECL(virtual float, get_preferredWidth, ()) override;
    KELTO_METHOD_DECL(virtual float, get_flexibleWidth, ()) override { return -1; }
    KELTO_METHOD_DECL(virtual float, get_minHeight, ()) override { return 0; }
    // At the rectangle's present width, so the height follows the wrapping.
    KELTO_METHOD_DECL(virtual float, get_preferredHeight, ()) override;
    KELTO_METHOD_DECL(virtual float, get_flexibleHeight, ()) override { return -1; }
    KELTO_METHOD_DECL(virtual int32_t, get_layoutPriority, ()) override { return 0; }

private:
    // Stores a changed font-data setting and marks vertices and layout dirty.
    template <class T>
    void ChangeSetting(T (FontData::*get)(), void (FontData::*set)(T), T value);
};

// The texts of each font, so a dynamic font's rebuilt texture reaches every
// text drawn with it. A font's list, once made, stays (empty or not).
class FontUpdateTracker : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using TextList = System::Collections::Generic::List<Text*>;
    using TrackedMap = System::Collections::Generic::Dictionary<LudraEngine::Font*, TextList*>;

    KELTO_STATIC_MEMBER(TrackedMap*, m_Tracked, .Flags(Kelto::kFieldPrivate));

    // Under the text's current font; nothing without one.
    KELTO_METHOD_DECL(static void, TrackText, (Text * t));
    KELTO_METHOD_DECL(static void, RebuildForFont, (LudraEngine::Font * f));
    KELTO_METHOD_DECL(static void, UntrackText, (Text * t));

private:
    // Made on first use.
    static TrackedMap* Tracked();
};
}  // namespace LudraEngine::UI
