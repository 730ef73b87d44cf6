// The scroll bar's steps and handle placement, dragging, paging toward a
// held pointer, move events, stored values, and a scroll rect's bars.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "LudraUI/EventSystems/EventData.h"
#include "LudraUI/UI/Controls/Scrollbar.h"
#include "LudraUI/UI/Controls/ScrollRect.h"
#include "Tests/LudraUI/CanvasUITestSupport.h"

namespace ScrollbarTests
{
using LudraEngine::Vector2;
using LudraEngine::EventSystems::AxisEventData;
using LudraEngine::EventSystems::EventSystem;
using LudraEngine::EventSystems::MoveDirection;
using LudraEngine::EventSystems::PointerEventData;
using LudraEngine::UI::ScrollRect;
using LudraEngine::UI::Scrollbar;
using Direction = Scrollbar::Direction;

// A 200 x 200 container at the world's origin (screen points are its local
// points) with the handle as its child, the handle's size all anchors.
class ScrollbarTest : public canvasuitest::CanvasUITest
{
protected:
    void SetUp() override
    {
        CanvasUITest::SetUp();
        StartClock();
    }
    Scrollbar* Bar(Direction direction, float size = 0.2f, float value = 0, bool withContainer = true)
    {
        LudraEngine::RectTransform* container = NewRect("Sliding Area");
        container->set_sizeDelta(Vector2(200, 200));
        handle = NewRect("Handle", withContainer ? container : nullptr);
        handle->set_sizeDelta(Vector2(0, 0));
        Scrollbar* bar = AddScript<Scrollbar>(NewRect("Scrollbar"));
        bar->set_direction(direction);
        bar->set_size(size);
        bar->set_value(value);
        bar->set_handleRect(handle);
        bar->get_onValueChanged()->AddListener(
            LudraEngine::Events::LudraAction<float>::FromLambda([this](float v) { heard.push_back(v); }));
        return bar;
    }
    PointerEventData* Pointer(Vector2 at)
    {
        auto* pointer = Kelto::New<PointerEventData>(static_cast<EventSystem*>(nullptr));
        pointer->set_position(at);
        pointer->set_button(PointerEventData::InputButton::Left);
        return pointer;
    }
    void Move(Scrollbar* bar, MoveDirection direction)
    {
        auto* move = Kelto::New<AxisEventData>(static_cast<EventSystem*>(nullptr));
        move->set_moveDir(direction);
        bar->OnMove(move);
    }

    LudraEngine::RectTransform* handle = nullptr;
    std::vector<float> heard;
};

TEST_F(ScrollbarTest, StepsQuantiseTheValueAndPlaceTheHandle)
{
    Scrollbar* bar = Bar(Direction::BottomToTop);
    bar->set_numberOfSteps(5);
    for (float stored : {0.0f, 0.26f, 0.5f, 0.74f, 1.0f})
    {
        bar->m_Value = stored;
        EXPECT_FLOAT_EQ(bar->get_value(), std::round(stored * 4) / 4) << stored;
    }
    bar->set_value(0.6f);
    EXPECT_FLOAT_EQ(bar->get_value(), 0.5f);
    EXPECT_NEAR(handle->get_anchorMin().y, 0.4f, 1e-6f);
    EXPECT_NEAR(handle->get_anchorMax().y, 0.6f, 1e-6f);
    EXPECT_EQ(handle->get_anchorMin().x, 0);
    EXPECT_EQ(handle->get_anchorMax().x, 1);

    // NaN from code changes nothing (it would reach the anchors); an
    // infinity is an end.
    bar->set_size(std::numeric_limits<float>::quiet_NaN());
    bar->set_value(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(bar->get_size(), 0.2f);
    EXPECT_FLOAT_EQ(bar->get_value(), 0.5f);
    EXPECT_NEAR(handle->get_anchorMax().y, 0.6f, 1e-6f);
    bar->set_size(std::numeric_limits<float>::infinity());
    EXPECT_EQ(bar->get_size(), 1);
    bar->set_size(0.2f);

    // An off-step stored value: a change within its step is still reported.
    bar->m_Value = 0.3f;
    heard.clear();
    bar->Set(0.32f);
    EXPECT_EQ(heard, std::vector<float>{0.25f});
    // From a stored value on a step, the same step is no change.
    bar->m_Value = 0.25f;
    bar->Set(0.3f);
    EXPECT_EQ(heard, std::vector<float>{0.25f});
}

TEST_F(ScrollbarTest, AMoveAlongTheAxisStepsTheValueAndOneAcrossItNavigates)
{
    struct Case
    {
        Direction direction;
        int32_t steps;
        MoveDirection move;
        float expected;
    };
    // From 0.5: a step is 0.1 without steps, with one or with eleven, 0.5
    // with three; a reversed bar steps the other way.
    const Case cases[] = {
        {Direction::BottomToTop, 0, MoveDirection::Up, 0.6f},
        {Direction::BottomToTop, 1, MoveDirection::Down, 0.4f},
        {Direction::BottomToTop, 11, MoveDirection::Up, 0.6f},
        {Direction::BottomToTop, 3, MoveDirection::Up, 1.0f},
        {Direction::TopToBottom, 0, MoveDirection::Up, 0.4f},
        {Direction::LeftToRight, 0, MoveDirection::Right, 0.6f},
        {Direction::RightToLeft, 3, MoveDirection::Right, 0.0f},
        {Direction::BottomToTop, 0, MoveDirection::Left, 0.5f},
        {Direction::LeftToRight, 0, MoveDirection::Up, 0.5f},
        {Direction::LeftToRight, 0, MoveDirection::None, 0.5f},
    };
    for (const Case& c : cases)
    {
        Scrollbar* bar = Bar(c.direction, 0.2f, 0.5f);
        bar->set_numberOfSteps(c.steps);
        Move(bar, c.move);
        EXPECT_NEAR(bar->get_value(), c.expected, 1e-6f) << int(c.direction) << " " << c.steps << " " << int(c.move);
    }
}

TEST_F(ScrollbarTest, SetDirectionTurnsTheBarsOwnLayoutWhenAsked)
{
    for (bool includeRectLayouts : {false, true})
    {
        Scrollbar* bar = Bar(Direction::LeftToRight);
        auto* own = dynamic_cast<LudraEngine::RectTransform*>(bar->get_transform());
        ASSERT_NE(own, nullptr);
        own->set_sizeDelta(Vector2(200, 20));
        bar->SetDirection(Direction::BottomToTop, includeRectLayouts);
        EXPECT_EQ(bar->get_direction(), Direction::BottomToTop);
        EXPECT_EQ(own->get_sizeDelta(), includeRectLayouts ? Vector2(20, 200) : Vector2(200, 20));
        // Now vertical: the handle spans the container across x.
        EXPECT_EQ(handle->get_anchorMin().x, 0);
        EXPECT_EQ(handle->get_anchorMax().x, 1);
    }
}

TEST_F(ScrollbarTest, DraggingFollowsTheGrabPointWithinTheRemainingLength)
{
    // A right-to-left bar dragged to the container's left end reads 1.
    Scrollbar* bar = Bar(Direction::RightToLeft, 0.2f, 0);
    PointerEventData* pointer = Pointer(Vector2(90, 0));
    bar->OnInitializePotentialDrag(pointer);
    EXPECT_FALSE(pointer->get_useDragThreshold());
    bar->OnBeginDrag(pointer);
    pointer->set_position(Vector2(-300, 0));
    bar->OnDrag(pointer);
    EXPECT_FLOAT_EQ(bar->get_value(), 1);
    // Grabbed 10 right of the handle's centre, the centre goes to 10 left
    // of the pointer.
    pointer->set_position(Vector2(10, 0));
    bar->OnDrag(pointer);
    EXPECT_NEAR(bar->get_value(), 0.5f, 1e-5f);

    // At size 1.5 (stored 1) nothing is left to travel: a drag changes nothing.
    bar->set_size(1.5f);
    EXPECT_EQ(bar->get_size(), 1);
    heard.clear();
    pointer->set_position(Vector2(90, 0));
    bar->OnDrag(pointer);
    EXPECT_NEAR(bar->get_value(), 0.5f, 1e-5f);
    EXPECT_TRUE(heard.empty());
}

TEST_F(ScrollbarTest, AHandleWithoutAParentTakesAValueButShowsAndDragsNothing)
{
    Scrollbar* bar = Bar(Direction::LeftToRight, 0.2f, 0, false);
    const Vector2 anchorMin = handle->get_anchorMin();
    bar->Set(0.7f);
    EXPECT_FLOAT_EQ(bar->get_value(), 0.7f);
    EXPECT_EQ(handle->get_anchorMin(), anchorMin);
    PointerEventData* pointer = Pointer(Vector2(0, 0));
    bar->OnBeginDrag(pointer);
    pointer->set_position(Vector2(-100, 0));
    bar->OnDrag(pointer);
    EXPECT_FLOAT_EQ(bar->get_value(), 0.7f);
}

TEST_F(ScrollbarTest, ADestroyedHandleOrBarIsPassedOverMidFrame)
{
    // The handle goes while a press pages: the value is kept, nothing drags.
    Scrollbar* bar = Bar(Direction::LeftToRight, 0.2f, 0);
    PointerEventData* press = Pointer(Vector2(70, 0));
    bar->OnPointerDown(press);
    LudraEngine::Object::DestroyImmediate(handle->get_gameObject());
    bridgetest::Entries().clear();
    Tick(1.0 / 60);
    bar->Set(0.6f);
    EXPECT_FLOAT_EQ(bar->get_value(), 0.6f);
    bar->OnInitializePotentialDrag(press);
    bar->OnBeginDrag(press);
    press->set_position(Vector2(-90, 0));
    bar->OnDrag(press);
    bar->set_size(0.5f);
    EXPECT_FLOAT_EQ(bar->get_value(), 0.6f);

    // A scroll rect whose bar is destroyed keeps scrolling and reporting.
    LudraEngine::RectTransform* view = NewRect("View");
    view->set_sizeDelta(Vector2(200, 200));
    LudraEngine::RectTransform* content = NewRect("Content", view);
    content->set_sizeDelta(Vector2(200, 600));
    ScrollRect* scroll = AddScript<ScrollRect>(view);
    scroll->set_content(content);
    Scrollbar* viewBar = Bar(Direction::BottomToTop);
    scroll->set_verticalScrollbar(viewBar);
    Tick(1.0 / 60);
    LudraEngine::Object::DestroyImmediate(viewBar->get_gameObject());
    scroll->set_verticalNormalizedPosition(0.25f);
    Tick(1.0 / 60);
    EXPECT_NEAR(scroll->get_verticalNormalizedPosition(), 0.25f, 1e-5f);
    scroll->set_verticalScrollbar(nullptr);
    EXPECT_EQ(bridgetest::CountEntries("Exception"), 0);
}

TEST_F(ScrollbarTest, AHeldPressPagesTowardThePointerUntilTheHandleCoversIt)
{
    struct Case
    {
        Direction direction;
        float pointerX;
    };
    // Right of a left-to-right handle at 0, or left of a right-to-left one:
    // both raise the value a size a frame.
    const Case cases[] = {{Direction::LeftToRight, 70}, {Direction::RightToLeft, -70}};
    for (const Case& c : cases)
    {
        Scrollbar* bar = Bar(c.direction, 0.2f, 0);
        heard.clear();
        PointerEventData* press = Pointer(Vector2(c.pointerX, 0));
        bar->OnPointerDown(press);
        for (int32_t frame = 0; frame < 7; ++frame)
            Tick(1.0 / 60);
        bar->OnPointerUp(press);
        const std::vector<float> expected{0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
        ASSERT_EQ(heard.size(), expected.size()) << int(c.direction);
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(heard[i], expected[i], 1e-5f) << int(c.direction) << " " << i;
    }

    // A move turns the press into a drag (no threshold), which ends the paging.
    Scrollbar* bar = Bar(Direction::LeftToRight, 0.2f, 0);
    PointerEventData* press = Pointer(Vector2(70, 0));
    bar->OnPointerDown(press);
    Tick(1.0 / 60);
    bar->OnInitializePotentialDrag(press);
    bar->OnBeginDrag(press);
    const float dragged = bar->get_value();
    for (int32_t frame = 0; frame < 4; ++frame)
        Tick(1.0 / 60);
    EXPECT_FLOAT_EQ(bar->get_value(), dragged);
    EXPECT_LT(dragged, 1);
}

TEST_F(ScrollbarTest, PagingStopsWhenTheBarIsSwitchedOffAndRunsOnceForTwoPresses)
{
    // Switched off, the bar hears no release: its loop must end anyway,
    // also after it is switched on again.
    Scrollbar* bar = Bar(Direction::LeftToRight, 0.1f, 0);
    PointerEventData* press = Pointer(Vector2(90, 0));
    bar->OnPointerDown(press);
    Tick(1.0 / 60);
    bar->set_enabled(false);
    const float atDisable = bar->get_value();
    for (int32_t frame = 0; frame < 4; ++frame)
        Tick(1.0 / 60);
    EXPECT_FLOAT_EQ(bar->get_value(), atDisable);
    bar->set_enabled(true);
    for (int32_t frame = 0; frame < 3; ++frame)
        Tick(1.0 / 60);
    EXPECT_FLOAT_EQ(bar->get_value(), atDisable);

    // A second finger on the track: still one size a frame.
    Scrollbar* other = Bar(Direction::LeftToRight, 0.1f, 0);
    other->OnPointerDown(Pointer(Vector2(90, 0)));
    other->OnPointerDown(Pointer(Vector2(90, 0)));
    const float afterPresses = other->get_value();
    Tick(1.0 / 60);
    EXPECT_NEAR(other->get_value() - afterPresses, 0.1f, 1e-5f);
}

TEST_F(ScrollbarTest, StoredValuesOutsideTheirBoundsAreBrought)
{
    struct Case
    {
        int32_t direction;
        float value, size;
        int32_t steps;
        Direction directionRead;
        float valueRead, sizeRead;
        int32_t stepsRead, warnings;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {3, 0.4f, 0.5f, 4, Direction::TopToBottom, 0.4f, 0.5f, 4, 0},
        {4, 1.5f, -1, -3, Direction::LeftToRight, 1, 0, 0, 1},
        {-2, nan, inf, 0, Direction::LeftToRight, 1, 0.2f, 0, 1},
    };
    for (const Case& c : cases)
    {
        Scrollbar* bar = Bar(Direction::LeftToRight);
        bar->m_Direction = static_cast<Direction>(c.direction);
        bar->m_Value = c.value;
        bar->m_Size = c.size;
        bar->m_NumberOfSteps = c.steps;
        bridgetest::Entries().clear();
        bar->OnAfterDeserialize();
        EXPECT_EQ(bar->get_direction(), c.directionRead) << c.direction;
        EXPECT_FLOAT_EQ(bar->m_Value, c.valueRead) << c.direction;
        EXPECT_FLOAT_EQ(bar->get_size(), c.sizeRead) << c.direction;
        EXPECT_EQ(bar->get_numberOfSteps(), c.stepsRead) << c.direction;
        EXPECT_EQ(bridgetest::CountEntries("Scrollbar: stored m_Direction"), c.warnings) << c.direction;
    }
}

TEST_F(ScrollbarTest, AScrollRectsBarShowsTheVisibleShareAndDrivesThePosition)
{
    // Content 600 high in the 200 view: the bar is a third long, at the top.
    LudraEngine::RectTransform* view = NewRect("View");
    view->set_sizeDelta(Vector2(200, 200));
    LudraEngine::RectTransform* content = NewRect("Content", view);
    content->set_sizeDelta(Vector2(200, 600));
    content->set_pivot(Vector2(0.5f, 1));
    content->set_anchoredPosition(Vector2(0, 100));
    ScrollRect* scroll = AddScript<ScrollRect>(view);
    scroll->set_content(content);
    Scrollbar* bar = Bar(Direction::BottomToTop, 0.2f, 0);
    scroll->set_verticalScrollbar(bar);
    Tick(1.0 / 60);
    EXPECT_NEAR(bar->get_size(), 1.0f / 3, 1e-5f);
    EXPECT_NEAR(bar->get_value(), 1, 1e-5f);

    bar->set_value(0.5f);
    EXPECT_NEAR(scroll->get_verticalNormalizedPosition(), 0.5f, 1e-5f);
    EXPECT_NEAR(content->get_anchoredPosition().y, 300, 1e-3f);

    // Another bar takes the listener over; the first one moves nothing now.
    Scrollbar* other = Bar(Direction::BottomToTop, 0.2f, 0);
    scroll->set_verticalScrollbar(other);
    bar->set_value(0);
    EXPECT_NEAR(scroll->get_verticalNormalizedPosition(), 0.5f, 1e-5f);
    other->set_value(1);
    EXPECT_NEAR(scroll->get_verticalNormalizedPosition(), 1, 1e-5f);

    // A bar given while the scroll rect is off is followed only once it is on.
    scroll->set_enabled(false);
    Scrollbar* late = Bar(Direction::BottomToTop, 0.2f, 0);
    scroll->set_verticalScrollbar(late);
    late->set_value(0.5f);
    EXPECT_NEAR(scroll->get_verticalNormalizedPosition(), 1, 1e-5f);
    scroll->set_enabled(true);
    late->set_value(0.25f);
    EXPECT_NEAR(scroll->get_verticalNormalizedPosition(), 0.25f, 1e-5f);
}
}  // namespace ScrollbarTests
