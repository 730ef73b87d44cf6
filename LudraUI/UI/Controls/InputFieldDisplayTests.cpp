// What an input field shows: the masked label and its scrolled range on one
// line and over several, the placeholder, the caret's blink, the caret and
// highlight quads on the caret object, where a press falls, and moves from
// line to line. Glyphs are boxes 10 wide on lines 10 high, one pixel a unit.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "LudraEngine/Object.h"
#include "Tests/LudraUI/CanvasInputFieldTestSupport.h"

namespace InputFieldDisplayTests
{
using LudraEngine::Vector2;
using LudraEngine::UI::InputField;
using LineType = InputField::LineType;
using VertexList = InputField::VertexList;

// Adds two probes to the shared fixture. Quads turns the vertices a field emits into plain
// rectangles, and BlinkTimes steps frames and notes when the caret flag flips. Both expect a
// focused field: outside focus Quads comes back empty.
class InputFieldDisplayTest : public canvasuitest::InputFieldTest
{
protected:
    // The quads the field would hand its caret renderer now.
    std::vector<LudraEngine::Rect> Quads(InputField* field)
    {
        auto* list = Kelto::New<VertexList>();
        field->OnFillVBO(list);
        std::vector<LudraEngine::Rect> quads;
        // Four vertices make one quad. The i + 3 bound keeps every read inside the list, so an
        // empty list gives no rectangles.
        for (int32_t i = 0; i + 3 < list->get_Count(); i += 4)
        {
            // Vertices 0 and 2 of a quad are opposite corners. Taking the smaller and larger of
            // each coordinate makes the rectangle the same whichever way round the quad is wound.
            const LudraEngine::Vector3 a = list->get_Item(i).position;
            const LudraEngine::Vector3 c = list->get_Item(i + 2).position;
            quads.push_back(LudraEngine::Rect::MinMaxRect(std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x),
                                                          std::max(a.y, c.y)));
        }
        return quads;
    }
    // The moments the caret changed over `seconds` of 0.01 s frames.
    std::vector<double> BlinkTimes(InputField* field, double seconds)
    {
        std::vector<double> times;
        // Only flips are recorded, so the state at the call is the baseline and not an entry. Each
        // time is noted after its Tick and is exact to one frame.
        bool visible = field->m_CaretVisible;
        for (double t = 0.01; t <= seconds; t += 0.01)
        {
            Tick(0.01);
            if (field->m_CaretVisible != visible)
            {
                times.push_back(t);
                visible = field->m_CaretVisible;
            }
        }
        return times;
    }
};

TEST_F(InputFieldDisplayTest, APasswordShowsItsMaskAndScrollsByItsWidths)
{
    InputField* field = NewField("abcde", 30);
    field->set_contentType(InputField::ContentType::Password);
    field->UpdateLabel();
    EXPECT_EQ(Shown(field), "***") << "three masks fit";
    Focus(field);
    Keys(field, {{KeyCode::End}});
    EXPECT_EQ(Shown(field), "***");
    // The caret stands at 5 and three masks of 10 fill the width of 30, so the shown range is 2 up
    // to but not including 5.
    EXPECT_EQ(field->m_DrawStart, 2) << "the last two masks and the one before";
    EXPECT_EQ(field->m_DrawEnd, 5);

    field->set_text(Kelto::Str("hello"));
    field->set_asteriskChar(u'#');
    field->UpdateLabel();
    EXPECT_EQ(Shown(field), "###");
}

TEST_F(InputFieldDisplayTest, AnEmptyFieldShowsItsPlaceholderAndNoText)
{
    InputField* field = NewField("");
    EXPECT_TRUE(field->m_Placeholder->get_enabled());
    EXPECT_EQ(Shown(field), "");
    field->set_text(Kelto::Str("x"));
    EXPECT_FALSE(field->m_Placeholder->get_enabled());
    EXPECT_EQ(Shown(field), "x");
    // Emptying the text again has to bring the placeholder back, not only hide it on the first
    // character.
    field->set_text(Kelto::Str(""));
    EXPECT_TRUE(field->m_Placeholder->get_enabled());
}

TEST_F(InputFieldDisplayTest, TypingPastTheRightEdgeKeepsTheLastCharacterInView)
{
    InputField* field = NewField("", 30);
    Focus(field);
    // Six glyphs need 60 units and 30 are there. The range follows the caret at 6, so it starts at
    // 6 - 3 = 3.
    Type(field, u"abcdef");
    EXPECT_EQ(Shown(field), "def");
    EXPECT_EQ(field->m_DrawStart, 3);
    Keys(field, {{KeyCode::Home}});
    EXPECT_EQ(Shown(field), "abc") << "the start again, cut at the first that no longer fits";
    EXPECT_EQ(field->m_DrawStart, 0);
}

TEST_F(InputFieldDisplayTest, SeveralLinesScrollByLinesAndMoveBetweenThem)
{
    // A height of 20 holds two lines of 10. The lines start at indices 0, 3, 6 and 9, and the text
    // is 11 long.
    InputField* field = NewField("l1\nl2\nl3\nl4", 200, 20, LineType::MultiLineNewline);
    Focus(field);
    EXPECT_EQ(Shown(field), "l1\nl2\n");
    Keys(field, {{KeyCode::End}});
    EXPECT_EQ(Shown(field), "l3\nl4") << "the caret's line and the one above";
    EXPECT_EQ(field->m_DrawStart, 6);

    // On the whole content's layout: straight down keeps the column; the
    // very end goes up to 0; the last line's Down stays without goToLastChar.
    EXPECT_EQ(field->LineDownCharacterPosition(1, false), 4);
    // Index 4 is column 1 of the second line, which is index 1 on the first. From there no line is
    // above, so the flag decides between staying and going to 0.
    EXPECT_EQ(field->LineUpCharacterPosition(4, false), 1);
    EXPECT_EQ(field->LineUpCharacterPosition(1, false), 1);
    EXPECT_EQ(field->LineUpCharacterPosition(1, true), 0);
    EXPECT_EQ(field->LineDownCharacterPosition(10, false), 10);
    EXPECT_EQ(field->LineDownCharacterPosition(10, true), 11);
    Keys(field, {{KeyCode::UpArrow}});
    EXPECT_EQ(field->get_caretSelectPos(), 0) << "Up from the very end";
    EXPECT_EQ(Shown(field), "l1\nl2\n");
}

TEST_F(InputFieldDisplayTest, TheCaretBlinksAtItsRate)
{
    // The period is the time between two changes, not a whole on and off cycle: rate 1.7 flips the
    // caret about every 0.588 s.
    const struct
    {
        float rate;
        double period;  // 0: steady
    } rows[] = {{1.7f, 1.0 / 1.7}, {8.0f, 0.125}, {0.0f, 0.0}};
    for (const auto& row : rows)
    {
        InputField* field = NewField("abc");
        field->set_caretBlinkRate(row.rate);
        Focus(field);
        // Two seconds hold three changes even at the slowest moving rate, 3 x 0.588 = 1.76 s,
        // which the size check below relies on.
        const std::vector<double> times = BlinkTimes(field, 2.0);
        if (row.period == 0)
        {
            EXPECT_TRUE(times.empty()) << row.rate;
            EXPECT_TRUE(field->m_CaretVisible);
            continue;
        }
        ASSERT_GE(times.size(), 3u) << row.rate;
        // Comparing neighbours leaves the moment of the first change out of it. The tolerance is
        // one 0.01 s frame and a little for rounding.
        for (size_t i = 1; i < times.size(); ++i)
            EXPECT_NEAR(times[i] - times[i - 1], row.period, 0.011) << row.rate;
    }
}

TEST_F(InputFieldDisplayTest, TheCaretAndTheHighlightAreQuadsOnTheCaretObject)
{
    InputField* field = NewField("aaa\nbbb\nccc", 200, 30, LineType::MultiLineNewline);
    Focus(field);
    RenderCanvases();
    ASSERT_FALSE(LudraEngine::Object::op_Equality(field->m_CachedInputRenderer, nullptr));
    LudraEngine::GameObject* caret = field->m_CachedInputRenderer->get_gameObject();
    EXPECT_EQ(caret->get_name()->ToUTF8(), "Field Input Caret");
    EXPECT_EQ(caret->get_hideFlags(), LudraEngine::HideFlags::DontSave);
    EXPECT_EQ(caret->get_transform()->get_parent()->GetChild(0), caret->get_transform()) << "drawn below the text";

    // Everything selected: one quad a line, each from its line's first
    // selected character.
    const std::vector<LudraEngine::Rect> lines = Quads(field);
    ASSERT_EQ(lines.size(), 3u);
    for (size_t i = 1; i < lines.size(); ++i)
    {
        EXPECT_FLOAT_EQ(lines[i].get_xMin(), lines[0].get_xMin());
        EXPECT_FLOAT_EQ(lines[i - 1].get_yMin() - lines[i].get_yMin(), 10) << "one line lower";
    }
    // Three glyphs of 10 have to be covered. The check is a lower bound, so extra width for the
    // line break would pass.
    EXPECT_GE(lines[0].get_width(), 30);

    // A collapsed selection: the one-unit caret, where the text begins.
    Keys(field, {{KeyCode::Home}});
    RenderCanvases();
    const std::vector<LudraEngine::Rect> carets = Quads(field);
    ASSERT_EQ(carets.size(), 1u);
    EXPECT_FLOAT_EQ(carets[0].get_width(), 1);
    EXPECT_FLOAT_EQ(carets[0].get_xMin(), lines[0].get_xMin());

    field->DeactivateInputField();
    EXPECT_TRUE(Quads(field).empty()) << "nothing outside focus";
}

TEST_F(InputFieldDisplayTest, APressRightOfACharactersMiddleSelectsTheIndexAfterIt)
{
    InputField* field = NewField("abc");
    Focus(field);
    RenderCanvases();
    auto* characters = field->m_TextComponent->get_cachedTextGenerator()->get_characters();
    ASSERT_GE(characters->get_Count(), 3);
    // The left edge of "b", index 1. Its middle lies 5 further right, so +4 still answers 1 and +6
    // answers 2.
    const float left = characters->get_Item(1).cursorPos.x;
    EXPECT_EQ(field->GetCharacterIndexFromPosition(Vector2(left + 4, 0)), 1);
    EXPECT_EQ(field->GetCharacterIndexFromPosition(Vector2(left + 6, 0)), 2);
    EXPECT_EQ(field->GetCharacterIndexFromPosition(Vector2(left + 500, 0)), 3) << "past the end";
}

TEST_F(InputFieldDisplayTest, OnThePhoneTheKeyboardShowsTheTextAndTheFieldDrawsNoCaret)
{
    systeminfo::SetRuntimePlatformOverride(-1);
    InputField* field = NewField("abc");
    field->ActivateInputField();
    // Activation only asks for focus; the field takes it in its next update, so a frame has to
    // pass before the check.
    Tick(0.02);
    ASSERT_TRUE(field->get_isFocused());
    RenderCanvases();
    EXPECT_TRUE(LudraEngine::Object::op_Equality(field->m_CachedInputRenderer, nullptr));

    // The edit is ended before the setting changes, so the second activation starts with the input
    // line already hidden.
    field->DeactivateInputField();
    field->set_shouldHideMobileInput(true);
    field->ActivateInputField();
    Tick(0.02);
    RenderCanvases();
    EXPECT_FALSE(LudraEngine::Object::op_Equality(field->m_CachedInputRenderer, nullptr))
        << "a hidden input line leaves the caret to the field";
}
}  // namespace InputFieldDisplayTests
