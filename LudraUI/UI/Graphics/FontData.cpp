/*
 * Makes the default text settings and repairs a record after it is loaded. Loading clamps the
 * three sizes silently, while the enumerations go through StoredEnumOrDefault, which warns about
 * each one it replaces.
 */
#include "LudraUI/UI/Graphics/FontData.h"

#include "LudraEngine/Mathf.h"
#include "LudraUI/UI/Core/StoredValues.h"

namespace LudraEngine::UI
{
namespace
{
// Sizes a file may give: larger ones only cost glyph texture space.
constexpr int32_t kMaxStoredSize = 300;
}  // namespace

FontData* FontData::get_defaultFontData()
{
    // A new record on each call, so a caller can change its own without touching another's. m_Font
    // is not set and stays null.
    auto* data = Kelto::New<FontData>();
    data->m_FontSize = 14;
    data->m_LineSpacing = 1.0f;
    data->m_FontStyle = LudraEngine::FontStyle::Normal;
    data->m_BestFit = false;
    data->m_MinSize = 10;
    data->m_MaxSize = 40;
    data->m_Alignment = LudraEngine::TextAnchor::UpperLeft;
    data->m_HorizontalOverflow = LudraEngine::HorizontalWrapMode::Wrap;
    data->m_VerticalOverflow = LudraEngine::VerticalWrapMode::Truncate;
    data->m_RichText = true;
    return data;
}

void FontData::OnAfterDeserialize()
{
    // Each size is clamped alone: 500 becomes 300 and -3 becomes 0, and the minimum is not
    // compared with the maximum.
    m_FontSize = LudraEngine::Mathf::Clamp(m_FontSize, 0, kMaxStoredSize);
    m_MinSize = LudraEngine::Mathf::Clamp(m_MinSize, 0, kMaxStoredSize);
    m_MaxSize = LudraEngine::Mathf::Clamp(m_MaxSize, 0, kMaxStoredSize);
    // The number is the count of known values, so 4 admits 0 to 3 and the 9 below admits 0 to 8.
    m_FontStyle = StoredEnumOrDefault(m_FontStyle, 4, LudraEngine::FontStyle::Normal, "FontData", "m_FontStyle");
    m_Alignment = StoredEnumOrDefault(m_Alignment, 9, LudraEngine::TextAnchor::UpperLeft, "FontData", "m_Alignment");
    m_HorizontalOverflow = StoredEnumOrDefault(m_HorizontalOverflow, 2, LudraEngine::HorizontalWrapMode::Wrap,
                                               "FontData", "m_HorizontalOverflow");
    m_VerticalOverflow = StoredEnumOrDefault(m_VerticalOverflow, 2, LudraEngine::VerticalWrapMode::Truncate,
                                             "FontData", "m_VerticalOverflow");
}
}  // namespace LudraEngine::UI

KELTO_DEFINE(LudraEngine::UI::FontData)
