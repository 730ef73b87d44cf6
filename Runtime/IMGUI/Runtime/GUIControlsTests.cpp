#include "Runtime/IMGUI/Runtime/GUIControls.h"

#include <gtest/gtest.h>

#include <string>

#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/IMGUI/Runtime/GUIState.h"
#include "Runtime/TextRendering/TextRenderingModule.h"
#include "Tests/Runtime/TextRendering/TextLayoutTestSupport.h"

namespace
{
::testing::Environment* const gEnvironment = ::testing::AddGlobalTestEnvironment(new textlayouttest::Environment);

// The set-up ends with the default font, after the state and text rendering exist; the teardown
// undoes the steps in reverse, with the base fixture last.
class GUIControlsTest : public textlayouttest::TextCacheTest
{
protected:
    void SetUp() override
    {
        TextCacheTest::SetUp();
        InitGUIState();
        InitializeTextRenderingModule();
        IMGUI::SetDefaultFont(font);
    }
    void TearDown() override
    {
        IMGUI::CleanupGUIStyleResources();
        CleanupTextRenderingModule();
        CleanupGUIState();
        TextCacheTest::TearDown();
    }
    GUIState& State() { return GetGUIState(); }
    // Style states refer to their background by instance ID, so a small texture is made just to
    // have an ID to give them.
    int32_t Background()
    {
        auto* texture = Make<Texture2D>();
        texture->InitTexture(4, 4, kTexFormatRGBA32, 0, 1);
        return texture->GetInstanceID();
    }
    // The event as a control inside OnGUI sees it, under a clip of (0, 0, 200, 100).
    InputEvent& Begin(int type, float x, float y, uint16_t character = 0)
    {
        // The local event only fills the state; the reference returned is to the state's current
        // event, where a test can see it become used.
        InputEvent event;
        event.Init();
        event.type = type;
        event.mousePosition = Vector2f(x, y);
        event.character = character;
        State().SetEvent(event);
        InputEvent& current = State().GetCurrentEvent();
        State().m_CanvasGUIState.BeginOnGUI(current);
        State().m_CanvasGUIState.Push(current, Rectf(0, 0, 200, 100), Vector2f(0, 0), Vector2f(0, 0), false);
        return current;
    }
    bool Button(int type, float x, float y, uint16_t character = 0)
    {
        // The button spans x 10 to 60 and y 10 to 30, so (20, 20) is inside it, while (150, 80) is
        // outside it but still within the clip.
        Begin(type, x, y, character);
        return IMGUI::GUIButton(State(), Rectf(10, 10, 50, 20), IMGUI::GUIContent(), style, kButton);
    }

    // A fixed ID passed straight to the button, so the press and the release are sure to name the
    // same control.
    static constexpr int kButton = 5;
    GUIStyle style;
};

TEST_F(GUIControlsTest, AStateWithoutABackgroundFallsBackToNormalOrOnNormal)
{
    // Hover and focused get no background here, which is what makes the cases below fall back.
    style.m_Normal.m_Background.instanceID = Background();
    style.m_OnNormal.m_Background.instanceID = Background();
    style.m_Active.m_Background.instanceID = Background();
    style.m_OnHover.m_Background.instanceID = Background();
    struct Case
    {
        bool hover, active, on, focus, enabled;
        const GUIStyleState* expected;
    };
    const Case cases[] = {
        {true, false, false, false, true, &style.m_Normal},     // no hover background
        {true, true, false, false, true, &style.m_Active},      // pressed
        {false, true, false, false, true, &style.m_Normal},     // active only counts while hovered
        {true, false, true, false, true, &style.m_OnHover},
        {true, false, true, false, false, &style.m_OnNormal},   // disabled
        {false, false, false, true, true, &style.m_Normal},     // no focus or hover background
    };
    for (const Case& c : cases)
    {
        State().m_Enabled = c.enabled ? 1 : 0;
        EXPECT_EQ(&IMGUI::GetGUIStyleState(style, State(), c.hover, c.active, c.on, c.focus), c.expected)
            << c.hover << c.active << c.on << c.focus << c.enabled;
    }
    // The inputs of the last case again: now that the focused state has a background, it is chosen
    // instead of normal.
    style.m_Focused.m_Background.instanceID = Background();
    State().m_Enabled = 1;
    EXPECT_EQ(&IMGUI::GetGUIStyleState(style, State(), false, false, false, true), &style.m_Focused);
}

TEST_F(GUIControlsTest, ContentIsPlacedOnWholePixelsBesideItsImage)
{
    // The left edge 10.4 lands on 10 and the right edge 30.7 on 31, which gives the width 21;
    // rounding 20.3 by itself would give 20.
    EXPECT_EQ(IMGUI::GetPixelRect(style, Rectf(10.4f, 5, 20.3f, 10)), Rectf(10, 5, 21, 10));
    // A fixed width other than zero replaces the rectangle's, so it is set back to 0 before the
    // layouts below.
    style.m_FixedWidth = 8;
    EXPECT_EQ(IMGUI::GetPixelRect(style, Rectf(10.4f, 5, 20.3f, 10)).width, 8);
    style.m_FixedWidth = 0;
    // A 64 x 64 image left of 50-pixel text in 100 x 32: half size, the text one pixel after it.
    const IMGUI::ContentRects parts =
        IMGUI::CalcContentRects(style, Rectf(0, 0, 100, 32), Vector2f(64, 64), Vector2f(50, 20));
    // The height of 32 limits the 64-pixel image to half size. The text starts at 32 + 1 = 33 and,
    // 20 high in 32, at y = (32 - 20) / 2 = 6. The block's width is 32 + 50 = 82, without the
    // one-pixel gap.
    EXPECT_EQ(parts.image, Rectf(0, 0, 32, 32));
    EXPECT_EQ(parts.text, Rectf(33, 6, 50, 20));
    EXPECT_EQ(parts.block, Vector2f(82, 32));
    // Centred in the rectangle, the block moves by half the room left.
    style.m_Alignment = 4;
    style.m_ImagePosition = 3;
    // With no image the text alone is centred: (100 - 50) / 2 = 25 across and (32 - 20) / 2 = 6
    // down.
    EXPECT_EQ(IMGUI::CalcContentRects(style, Rectf(0, 0, 100, 32), Vector2f(0, 0), Vector2f(50, 20)).text,
              Rectf(25, 6, 50, 20));
}

TEST_F(GUIControlsTest, MeasuredWidthsComeFromTheCachedLayout)
{
    IMGUI::GUIContent content;
    content.text = textlayouttest::Text("abcdefghij");  // ten letters of 10 pixels
    style.m_Padding.m_Left = 3;
    style.m_Padding.m_Right = 4;
    style.m_WordWrap = true;
    float minWidth = 0, maxWidth = 0;
    IMGUI::CalcMinMaxWidth(style, State(), content, minWidth, maxWidth);
    // The padding adds 3 + 4 = 7 to both widths. With word wrap on, the minimum may be narrower
    // than the single 100-pixel word.
    EXPECT_EQ(minWidth, 32 + 7);
    EXPECT_EQ(maxWidth, 100 + 7);
    style.m_WordWrap = false;
    EXPECT_EQ(IMGUI::CalcSize(style, State(), content), Vector2f(107, 20));
    // No text: a line's height.
    EXPECT_EQ(IMGUI::CalcSize(style, State(), IMGUI::GUIContent()), Vector2f(7, 20));
    EXPECT_EQ(IMGUI::GetLineHeight(style), 20);
}

TEST_F(GUIControlsTest, TheCursorPositionFollowsTheContentAndClipOffsets)
{
    IMGUI::GUIContent content;
    content.text = textlayouttest::Text("abc");
    style.m_Padding.m_Left = 2;
    style.m_Padding.m_Top = 1;
    const Rectf rect(10, 20, 200, 40);
    const Vector2f plain = IMGUI::GetCursorPixelPosition(style, State(), rect, content, 2);
    EXPECT_EQ(plain, Vector2f(10 + 2 + 20, 20 + 1));  // two letters of 10 pixels in
    style.m_ContentOffset = Vector2f(3, 4);
    style.clipOffset = Vector2f(-30, 5);
    // Both offsets are added to the plain position (32, 21): x is 32 + 3 - 30 = 5 and y is 21 + 4
    // + 5 = 30.
    EXPECT_EQ(IMGUI::GetCursorPixelPosition(style, State(), rect, content, 2), plain + Vector2f(3 - 30, 4 + 5));
    // A copy carries the offset though it is never stored.
    const GUIStyle copy = style;
    EXPECT_EQ(copy.clipOffset, Vector2f(-30, 5));
}

TEST_F(GUIControlsTest, AButtonIsClickedByAPressAndReleaseInsideIt)
{
    // The press only makes the button hot and uses the event; the click is reported on the
    // release.
    EXPECT_FALSE(Button(InputEvent::kMouseDown, 20, 20));
    EXPECT_EQ(State().GetCurrentEvent().type, InputEvent::kUsed);
    EXPECT_EQ(State().m_EternalGUIState.hotControl, kButton);
    EXPECT_TRUE(Button(InputEvent::kMouseUp, 21, 21));
    EXPECT_EQ(State().m_EternalGUIState.hotControl, 0);
    EXPECT_EQ(State().m_Changed, 1);
    // Once: a second release finds it no longer hot.
    EXPECT_FALSE(Button(InputEvent::kMouseUp, 21, 21));

    // Pressed, dragged out, released: not clicked, yet the release is used.
    State().m_Changed = 0;
    Button(InputEvent::kMouseDown, 20, 20);
    // The button is hot, so it uses the drag even though the pointer has left it.
    EXPECT_FALSE(Button(InputEvent::kMouseDrag, 150, 80));
    EXPECT_EQ(State().GetCurrentEvent().type, InputEvent::kUsed);
    EXPECT_FALSE(Button(InputEvent::kMouseUp, 150, 80));
    EXPECT_EQ(State().GetCurrentEvent().type, InputEvent::kUsed);
    EXPECT_EQ(State().m_Changed, 0);

    // Space: only with the keyboard.
    EXPECT_FALSE(Button(InputEvent::kKeyDown, 0, 0, ' '));
    EXPECT_EQ(State().GetCurrentEvent().type, InputEvent::kKeyDown);
    State().m_MultiFrameGUIState.keyboardControl = kButton;
    EXPECT_TRUE(Button(InputEvent::kKeyDown, 0, 0, ' '));
}

TEST_F(GUIControlsTest, AToggleFlipsOnAClickAndKeepsItsValueOtherwise)
{
    const Rectf rect(10, 10, 50, 20);
    Begin(InputEvent::kMouseDown, 20, 20);
    // The press hands the value back unchanged; the release after it flips true to false.
    EXPECT_TRUE(IMGUI::GUIToggle(State(), rect, true, IMGUI::GUIContent(), style, 7));
    Begin(InputEvent::kMouseUp, 20, 20);
    EXPECT_FALSE(IMGUI::GUIToggle(State(), rect, true, IMGUI::GUIContent(), style, 7));
    Begin(InputEvent::kMouseUp, 20, 20);
    // This release has no press before it, so the toggle is not hot and returns the value it was
    // given.
    EXPECT_TRUE(IMGUI::GUIToggle(State(), rect, true, IMGUI::GUIContent(), style, 7));
}

TEST_F(GUIControlsTest, ALabelsTooltipOnlyShowsInsideTheVisibleClip)
{
    IMGUI::GUIContent content;
    content.tooltip = u"tip";
    // Inside the label and the clip.
    Begin(InputEvent::kRepaint, 20, 20);
    // The label spans x 10 to 310, past the clip's right edge at 200, so the two pointer positions
    // tell the two tests apart.
    IMGUI::GUILabel(State(), Rectf(10, 10, 300, 20), content, style);
    EXPECT_TRUE(State().m_HasMouseTooltip);
    EXPECT_EQ(State().m_MouseTooltip, u"tip");
    // Inside the label but right of the 200-pixel clip.
    State().m_HasMouseTooltip = false;
    State().m_MouseTooltip.clear();
    Begin(InputEvent::kRepaint, 250, 20);
    IMGUI::GUILabel(State(), Rectf(10, 10, 300, 20), content, style);
    EXPECT_FALSE(State().m_HasMouseTooltip);
}
}  // namespace
