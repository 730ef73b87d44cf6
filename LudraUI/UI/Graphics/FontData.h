// A text's typographic settings as one stored record: font, size and style,
// best-fit range, alignment, markup, wrapping and line spacing. Sizes read
// from files are clamped to 0..300; enumerations outside their tables take
// the field's default.
#pragma once

#include "LudraEngine/Events/LudraEvent.h"
#include "LudraEngine/Font.h"
#include "LudraEngine/ISerializationCallbackReceiver.h"
#include "LudraEngine/TextGenerator.h"
#include "LudraUI/UI/UIAssembly.h"

namespace LudraEngine::UI
{
class FontData : public System::Object, public LudraEngine::ISerializationCallbackReceiver
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Serializable().Implements(Kelto::ClassOf<LudraEngine::ISerializationCallbackReceiver>()))
public:
    KELTO_MEMBER(LudraEngine::Font*, m_Font, LUDRA_EVENT_STORED_AS("font"));
    KELTO_MEMBER(int32_t, m_FontSize, LUDRA_EVENT_STORED_AS("fontSize"));
    KELTO_MEMBER(LudraEngine::FontStyle, m_FontStyle, LUDRA_EVENT_STORED_AS("fontStyle"));
    KELTO_MEMBER(bool, m_BestFit, LUDRA_EVENT_STORED);
    KELTO_MEMBER(int32_t, m_MinSize, LUDRA_EVENT_STORED);
    KELTO_MEMBER(int32_t, m_MaxSize, LUDRA_EVENT_STORED);
    KELTO_MEMBER(LudraEngine::TextAnchor, m_Alignment, LUDRA_EVENT_STORED_AS("alignment"));
    KELTO_MEMBER(bool, m_RichText, LUDRA_EVENT_STORED_AS("richText"));
    KELTO_MEMBER(LudraEngine::HorizontalWrapMode, m_HorizontalOverflow, LUDRA_EVENT_STORED);
    KELTO_MEMBER(LudraEngine::VerticalWrapMode, m_VerticalOverflow, LUDRA_EVENT_STORED);
    KELTO_MEMBER(float, m_LineSpacing, LUDRA_EVENT_STORED);

    // A new record of the defaults (size 14, best fit 10..40, upper left,
    // rich text, wrapped, truncated, spacing 1); a plain new record is all
    // zero, false and null.
    KELTO_STATIC_PROPERTY_GET_DECL(FontData*, defaultFontData, ;)

    KELTO_METHOD_DECL(void, OnBeforeSerialize, ()) override {}
    KELTO_METHOD_DECL(void, OnAfterDeserialize, ()) override;

    KELTO_PROPERTY_DECL(LudraEngine::Font*, font, { return m_Font; }, { m_Font = value; })
    KELTO_PROPERTY_DECL(int32_t, fontSize, { return m_FontSize; }, { m_FontSize = value; })
    KELTO_PROPERTY_DECL(LudraEngine::FontStyle, fontStyle, { return m_FontStyle; }, { m_FontStyle = value; })
    KELTO_PROPERTY_DECL(bool, bestFit, { return m_BestFit; }, { m_BestFit = value; })
    KELTO_PROPERTY_DECL(int32_t, minSize, { return m_MinSize; }, { m_MinSize = value; })
    KELTO_PROPERTY_DECL(int32_t, maxSize, { return m_MaxSize; }, { m_MaxSize = value; })
    KELTO_PROPERTY_DECL(LudraEngine::TextAnchor, alignment, { return m_Alignment; }, { m_Alignment = value; })
    KELTO_PROPERTY_DECL(bool, richText, { return m_RichText; }, { m_RichText = value; })
    KELTO_PROPERTY_DECL(LudraEngine::HorizontalWrapMode, horizontalOverflow, { return m_HorizontalOverflow; },
                        { m_HorizontalOverflow = value; })
    KELTO_PROPERTY_DECL(LudraEngine::VerticalWrapMode, verticalOverflow, { return m_VerticalOverflow; },
                        { m_VerticalOverflow = value; })
    KELTO_PROPERTY_DECL(float, lineSpacing, { return m_LineSpacing; }, { m_LineSpacing = value; })
};
}  // namespace LudraEngine::UI
