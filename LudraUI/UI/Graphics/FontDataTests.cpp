// A text's stored settings: the defaults, and what loading does to sizes and
// enumerations a file got wrong.
#include <gtest/gtest.h>

#include "LudraUI/UI/Graphics/FontData.h"
#include "Tests/LudraUI/CanvasUITestSupport.h"

namespace
{
using LudraEngine::FontStyle;
using LudraEngine::HorizontalWrapMode;
using LudraEngine::TextAnchor;
using LudraEngine::VerticalWrapMode;
using LudraEngine::UI::FontData;

// Adds nothing to the shared canvas fixture; it only gives these tests their own suite name.
class FontDataTest : public canvasuitest::CanvasUITest
{
};

TEST_F(FontDataTest, DefaultsAreARecordOfTheirOwnAndANewRecordIsBlank)
{
    FontData* defaults = FontData::get_defaultFontData();
    // Two calls must give two records, or changing one text's settings would change another's.
    EXPECT_NE(defaults, FontData::get_defaultFontData());
    EXPECT_EQ(defaults->get_font(), nullptr);
    EXPECT_EQ(defaults->get_fontSize(), 14);
    EXPECT_EQ(defaults->get_fontStyle(), FontStyle::Normal);
    EXPECT_FALSE(defaults->get_bestFit());
    EXPECT_EQ(defaults->get_minSize(), 10);
    EXPECT_EQ(defaults->get_maxSize(), 40);
    EXPECT_EQ(defaults->get_alignment(), TextAnchor::UpperLeft);
    EXPECT_TRUE(defaults->get_richText());
    EXPECT_EQ(defaults->get_horizontalOverflow(), HorizontalWrapMode::Wrap);
    EXPECT_EQ(defaults->get_verticalOverflow(), VerticalWrapMode::Truncate);
    EXPECT_EQ(defaults->get_lineSpacing(), 1.0f);

    // Made without the defaults property, so the fields keep their zero values.
    auto* blank = Kelto::New<FontData>();
    EXPECT_EQ(blank->get_fontSize(), 0);
    EXPECT_EQ(blank->get_maxSize(), 0);
    EXPECT_FALSE(blank->get_richText());
    EXPECT_EQ(blank->get_lineSpacing(), 0.0f);
}

TEST_F(FontDataTest, LoadingClampsSizesSilentlyAndResetsUnknownEnumerationsWithAWarning)
{
    // Starts from valid defaults, so only the fields changed below can cause a warning. 300 is the
    // upper bound itself and must survive.
    FontData* loaded = FontData::get_defaultFontData();
    loaded->m_FontSize = 500;
    loaded->m_MinSize = -3;
    loaded->m_MaxSize = 300;
    loaded->OnAfterDeserialize();
    EXPECT_EQ(loaded->get_fontSize(), 300);
    EXPECT_EQ(loaded->get_minSize(), 0);
    EXPECT_EQ(loaded->get_maxSize(), 300);
    EXPECT_EQ(bridgetest::Entries().size(), 0u) << "sizes are clamped without a word";

    // 9 is the first value past the alignment table, -1 lies below the style table and 2 is the
    // first past the overflow table; the horizontal 1 is valid and must be kept.
    loaded->m_Alignment = static_cast<TextAnchor>(9);
    loaded->m_FontStyle = static_cast<FontStyle>(-1);
    loaded->m_HorizontalOverflow = static_cast<HorizontalWrapMode>(1);
    loaded->m_VerticalOverflow = static_cast<VerticalWrapMode>(2);
    // The sizes are already in range from the first load, so this second load tests the
    // enumerations alone.
    loaded->OnAfterDeserialize();
    EXPECT_EQ(loaded->get_alignment(), TextAnchor::UpperLeft);
    EXPECT_EQ(loaded->get_fontStyle(), FontStyle::Normal);
    EXPECT_EQ(loaded->get_horizontalOverflow(), HorizontalWrapMode::Overflow) << "a known value stays";
    EXPECT_EQ(loaded->get_verticalOverflow(), VerticalWrapMode::Truncate);
    // The whole text is matched once here, fallback included; the next two checks match only the
    // part that names the field and value.
    EXPECT_EQ(bridgetest::CountEntries("FontData: stored m_Alignment 9 is not one of its values; 0 is used."), 1);
    EXPECT_EQ(bridgetest::CountEntries("stored m_FontStyle -1"), 1);
    EXPECT_EQ(bridgetest::CountEntries("stored m_VerticalOverflow 2"), 1);
    // Three bad fields give three warnings, so the valid horizontal value caused none.
    EXPECT_EQ(bridgetest::Entries().size(), 3u);
}
}  // namespace
