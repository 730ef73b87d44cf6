// The slider: the stored value against its range and rounding, which
// changes notify, the fill and handle rectangles it drives, presses and
// drags along either direction, move steps, and stored values read from files.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "LudraEngine/Events/LudraEvent.h"
#include "LudraUI/EventSystems/EventData.h"
#include "LudraUI/EventSystems/EventSystem.h"
#include "LudraUI/UI/Controls/Slider.h"
#include "LudraUI/UI/Graphics/Image.h"
#include "Tests/LudraUI/CanvasUITestSupport.h"

namespace
{
using LudraEngine::RectTransform;
using LudraEngine::Vector2;
using LudraEngine::EventSystems::AxisEventData;
using LudraEngine::EventSystems::EventSystem;
using LudraEngine::EventSystems::MoveDirection;
using LudraEngine::EventSystems::PointerEventData;
using LudraEngine::UI::Image;
using LudraEngine::UI::Slider;

class SliderTest : public canvasuitest::CanvasUITest
{
protected:
    // A slider 200 x 20 whose world rectangle is (0, 0) to (200, 20): a
    // fill area and a handle area spanning it, the fill inside one and a
    // handle 20 wide inside the other. Its listener's values go to Heard().
    void SetUp() override
    {
        CanvasUITest::SetUp();
        m_System = AddScript<EventSystem>(MakeObject("Events")->get_transform());
        m_Root = NewRect("Slider");
        m_Root->set_sizeDelta(Vector2(200, 20));
        m_Root->set_anchoredPosition(Vector2(100, 10));
        RectTransform* fillArea = Stretched("Fill Area", m_Root);
        m_Fill = Stretched("Fill", fillArea);
        RectTransform* handleArea = Stretched("Handle Area", m_Root);
        m_Handle = Stretched("Handle", handleArea);
        m_Handle->set_sizeDelta(Vector2(20, 0));
        m_Slider = AddScript<Slider>(m_Root);
        m_Slider->set_fillRect(m_Fill);
        m_Slider->set_handleRect(m_Handle);
        m_Slider->get_onValueChanged()->AddListener(
            LudraEngine::Events::LudraAction<float>::FromLambda([this](float v) { m_Heard.push_back(v); }));
    }
    RectTransform* Stretched(const char* name, RectTransform* parent)
    {
        RectTransform* rect = NewRect(name, parent);
        rect->set_anchorMin(Vector2(0, 0));
        rect->set_anchorMax(Vector2(1, 1));
        rect->set_sizeDelta(Vector2(0, 0));
        rect->set_anchoredPosition(Vector2(0, 0));
        return rect;
    }
    PointerEventData* PointerAt(float x)
    {
        auto* data = Kelto::New<PointerEventData>(m_System);
        data->set_position(Vector2(x, 10));
        return data;
    }
    void Move(MoveDirection direction)
    {
        auto* data = Kelto::New<AxisEventData>(m_System);
        data->set_moveDir(direction);
        m_Slider->OnMove(data);
    }
    void Range(float min, float max, float value, bool whole = false)
    {
        m_Slider->set_minValue(min);
        m_Slider->set_maxValue(max);
        m_Slider->set_wholeNumbers(whole);
        m_Slider->Set(value, false);
        m_Heard.clear();
    }

    EventSystem* m_System = nullptr;
    RectTransform* m_Root = nullptr;
    RectTransform* m_Fill = nullptr;
    RectTransform* m_Handle = nullptr;
    Slider* m_Slider = nullptr;
    std::vector<float> m_Heard;
};

TEST_F(SliderTest, AValueIsClampedAndRoundedAndOnlyAChangeIsHeard)
{
    struct Case
    {
        float min, max;
        bool whole;
        float start, input, value;
        bool heard;
    };
    const Case cases[] = {
        {-10, 10, true, 0, 2.5f, 3, true},       // halves away from zero
        {-10, 10, true, 0, -2.5f, -3, true},
        {-10, 10, true, 3, 3.4f, 3, false},      // rounds to the current value
        {0, 1, false, 0.5f, 0.5f, 0.5f, false},  // the current value
        {0, 1, false, 1, 7, 1, false},           // clamps to the current value
        {0, 1, false, 0.5f, -2, 0, true},
    };
    for (const Case& c : cases)
    {
        Range(c.min, c.max, c.start, c.whole);
        m_Slider->set_value(c.input);
        EXPECT_EQ(m_Slider->get_value(), c.value) << c.input;
        EXPECT_EQ(m_Heard, c.heard ? std::vector<float>{c.value} : std::vector<float>{}) << c.input;
    }
}

TEST_F(SliderTest, NoNaNOrInfinityFromCodeReachesTheRangeOrTheAnchors)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* what;
        void (*apply)(Slider*, float nan, float inf);
        float value;
    };
    const Case cases[] = {
        {"value NaN", [](Slider* s, float n, float) { s->set_value(n); }, 4},
        {"value infinity", [](Slider* s, float, float i) { s->set_value(i); }, 10},
        {"normalised NaN", [](Slider* s, float n, float) { s->set_normalizedValue(n); }, 4},
        {"minimum -infinity", [](Slider* s, float, float i) { s->set_minValue(-i); }, 4},
        {"minimum NaN", [](Slider* s, float n, float) { s->set_minValue(n); }, 4},
        {"maximum infinity", [](Slider* s, float, float i) { s->set_maxValue(i); }, 4},
    };
    auto finite = [](Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); };
    for (const Case& c : cases)
    {
        Range(0, 10, 4);
        c.apply(m_Slider, nan, inf);
        EXPECT_EQ(m_Slider->get_value(), c.value) << c.what;
        EXPECT_EQ(m_Slider->get_minValue(), 0) << c.what;
        EXPECT_EQ(m_Slider->get_maxValue(), 10) << c.what;
        EXPECT_TRUE(finite(m_Fill->get_anchorMax()) && finite(m_Handle->get_anchorMin())) << c.what;
    }
}

TEST_F(SliderTest, ARangeChangeMovesTheValueAndAnEmptyRangeShowsNoFill)
{
    Range(0, 10, 4);
    m_Slider->set_minValue(6);
    EXPECT_EQ(m_Slider->get_value(), 6);
    EXPECT_EQ(m_Heard, std::vector<float>{6});

    m_Slider->set_maxValue(6);
    EXPECT_EQ(m_Slider->get_normalizedValue(), 0);
    EXPECT_EQ(m_Fill->get_anchorMax(), Vector2(0, 1)) << "the fill is empty";
    EXPECT_EQ(m_Handle->get_anchorMin(), Vector2(0, 0));
}

TEST_F(SliderTest, TheFillAndHandleFollowTheValueInEachDirection)
{
    struct Case
    {
        Slider::Direction direction;
        Vector2 fillMin, fillMax, handleMin, handleMax;
    };
    const Case cases[] = {
        {Slider::Direction::LeftToRight, {0, 0}, {0.25f, 1}, {0.25f, 0}, {0.25f, 1}},
        {Slider::Direction::RightToLeft, {0.75f, 0}, {1, 1}, {0.75f, 0}, {0.75f, 1}},
        {Slider::Direction::BottomToTop, {0, 0}, {1, 0.25f}, {0, 0.25f}, {1, 0.25f}},
        {Slider::Direction::TopToBottom, {0, 0.75f}, {1, 1}, {0, 0.75f}, {1, 0.75f}},
    };
    Range(0, 1, 0.25f);
    for (const Case& c : cases)
    {
        m_Slider->set_direction(c.direction);
        const int d = static_cast<int>(c.direction);
        EXPECT_EQ(m_Fill->get_anchorMin(), c.fillMin) << d;
        EXPECT_EQ(m_Fill->get_anchorMax(), c.fillMax) << d;
        EXPECT_EQ(m_Handle->get_anchorMin(), c.handleMin) << d;
        EXPECT_EQ(m_Handle->get_anchorMax(), c.handleMax) << d;
    }
}

TEST_F(SliderTest, AFilledFillImageChangesItsAmountAndKeepsItsAnchors)
{
    auto* image = AddScript<Image>(m_Fill);
    image->set_type(Image::Type::Filled);
    m_Slider->set_fillRect(nullptr);
    m_Slider->set_fillRect(m_Fill);
    m_Slider->set_value(0.3f);
    EXPECT_FLOAT_EQ(image->get_fillAmount(), 0.3f);
    EXPECT_EQ(m_Fill->get_anchorMin(), Vector2(0, 0));
    EXPECT_EQ(m_Fill->get_anchorMax(), Vector2(1, 1));
}

TEST_F(SliderTest, RectanglesWithoutAParentAreLeftAloneWhileTheValueChanges)
{
    RectTransform* loneFill = NewRect("Lone Fill");
    RectTransform* loneHandle = NewRect("Lone Handle");
    const Vector2 fillMax = loneFill->get_anchorMax();
    const Vector2 handleMin = loneHandle->get_anchorMin();
    auto* slider = AddScript<Slider>(NewRect("Lone Slider"));
    slider->set_fillRect(loneFill);
    slider->set_handleRect(loneHandle);
    slider->set_value(0.2f);
    EXPECT_EQ(slider->get_value(), 0.2f);
    EXPECT_EQ(loneFill->get_anchorMax(), fillMax);
    EXPECT_EQ(loneHandle->get_anchorMin(), handleMin);
}

TEST_F(SliderTest, APressOnTheHandleKeepsTheValueAndADragKeepsTheGrabPoint)
{
    Range(0, 1, 0.5f);  // the handle spans x 90 to 110
    PointerEventData* press = PointerAt(105);
    m_Slider->OnPointerDown(press);
    EXPECT_EQ(m_Slider->get_value(), 0.5f);
    EXPECT_EQ(m_Heard, std::vector<float>{});
    press->set_position(Vector2(155, 10));
    m_Slider->OnDrag(press);
    EXPECT_FLOAT_EQ(m_Slider->get_value(), 0.75f) << "the point 5 right of the centre follows the pointer";

    m_Slider->OnInitializePotentialDrag(press);
    EXPECT_FALSE(press->get_useDragThreshold());
}

TEST_F(SliderTest, APressBesideTheHandleSetsTheValueUnderThePointer)
{
    struct Case
    {
        Slider::Direction direction;
        float x, value;
    };
    const Case cases[] = {
        {Slider::Direction::LeftToRight, 50, 0.25f},
        {Slider::Direction::RightToLeft, 10, 0.95f},  // near the left edge: near the maximum
        {Slider::Direction::LeftToRight, -40, 0},     // outside: clamped
    };
    for (const Case& c : cases)
    {
        m_Slider->set_direction(c.direction);
        Range(0, 1, 0.5f);
        m_Slider->OnPointerDown(PointerAt(c.x));
        EXPECT_FLOAT_EQ(m_Slider->get_value(), c.value) << c.x;
    }

    Range(0, 1, 0.5f);
    PointerEventData* right = PointerAt(50);
    right->set_button(PointerEventData::InputButton::Right);
    m_Slider->OnPointerDown(right);
    m_Slider->set_interactable(false);
    m_Slider->OnPointerDown(PointerAt(50));
    EXPECT_EQ(m_Slider->get_value(), 0.5f) << "a right press, or a press on a non-interactable slider";
}

TEST_F(SliderTest, MovesAlongTheAxisStepByATenthOrByOne)
{
    struct Case
    {
        Slider::Direction direction;
        float max;
        bool whole;
        MoveDirection move;
        float value;
    };
    const Case cases[] = {
        {Slider::Direction::LeftToRight, 10, false, MoveDirection::Right, 6},
        {Slider::Direction::LeftToRight, 10, false, MoveDirection::Left, 4},
        {Slider::Direction::RightToLeft, 10, false, MoveDirection::Right, 4},
        {Slider::Direction::BottomToTop, 10, false, MoveDirection::Up, 6},
        {Slider::Direction::TopToBottom, 10, false, MoveDirection::Up, 4},
        {Slider::Direction::LeftToRight, 100, true, MoveDirection::Right, 6},
        {Slider::Direction::LeftToRight, 10, false, MoveDirection::Up, 5},  // across the axis: navigation
        {Slider::Direction::LeftToRight, 10, false, MoveDirection::None, 5},
    };
    for (const Case& c : cases)
    {
        m_Slider->set_direction(c.direction);
        Range(0, c.max, 5, c.whole);
        Move(c.move);
        EXPECT_FLOAT_EQ(m_Slider->get_value(), c.value)
            << static_cast<int>(c.direction) << " " << static_cast<int>(c.move);
    }
}

TEST_F(SliderTest, AnExplicitLinkTakesTheMoveAndAMissingOneLeavesItToTheValue)
{
    auto* other = AddScript<Slider>(NewRect("Other"));
    LudraEngine::UI::Navigation navigation = m_Slider->get_navigation();
    navigation.set_mode(LudraEngine::UI::Navigation::Mode::Explicit);
    navigation.set_selectOnRight(other);
    m_Slider->set_navigation(navigation);
    Range(0, 10, 5);
    auto* right = Kelto::New<AxisEventData>(m_System);
    right->set_moveDir(MoveDirection::Right);
    m_Slider->OnMove(right);
    EXPECT_EQ(m_Slider->get_value(), 5);
    EXPECT_TRUE(LudraEngine::Object::op_Equality(right->get_selectedObject(), other->get_gameObject()));
    Move(MoveDirection::Left);
    EXPECT_EQ(m_Slider->get_value(), 4) << "no link on the left";
}

TEST_F(SliderTest, ADirectionChangeFlipsTheRectanglesOnlyWhenAskedTo)
{
    struct Case
    {
        Slider::Direction direction;
        bool includeRectLayouts;
        Vector2 rootSize, handleSize;
        float handlePivotX;
    };
    const Case cases[] = {
        {Slider::Direction::BottomToTop, true, {20, 200}, {0, 20}, 0.5f},  // axes swapped
        {Slider::Direction::RightToLeft, true, {200, 20}, {20, 0}, 0.8f},  // mirrored on x
        {Slider::Direction::TopToBottom, false, {200, 20}, {20, 0}, 0.2f},
    };
    for (const Case& c : cases)
    {
        m_Slider->set_direction(Slider::Direction::LeftToRight);
        m_Root->set_sizeDelta(Vector2(200, 20));
        m_Handle->set_sizeDelta(Vector2(20, 0));
        m_Handle->set_pivot(Vector2(0.2f, 0.5f));
        m_Slider->SetDirection(c.direction, c.includeRectLayouts);
        const int d = static_cast<int>(c.direction);
        EXPECT_EQ(m_Slider->get_direction(), c.direction);
        EXPECT_EQ(m_Root->get_sizeDelta(), c.rootSize) << d;
        EXPECT_EQ(m_Handle->get_sizeDelta(), c.handleSize) << d;
        EXPECT_FLOAT_EQ(m_Handle->get_pivot().x, c.handlePivotX) << d;
    }
}

TEST_F(SliderTest, AStoredDirectionOrValueOutsideItsBoundsIsItsDefaultWithAWarning)
{
    m_Slider->m_Direction = static_cast<Slider::Direction>(7);
    m_Slider->m_MinValue = std::numeric_limits<float>::quiet_NaN();
    m_Slider->m_Value = std::numeric_limits<float>::infinity();
    m_Slider->OnAfterDeserialize();
    EXPECT_EQ(m_Slider->get_direction(), Slider::Direction::LeftToRight);
    EXPECT_EQ(m_Slider->get_minValue(), 0);
    EXPECT_EQ(m_Slider->get_value(), 1);
    EXPECT_EQ(bridgetest::CountEntries("Slider: stored m_Direction 7"), 1);
    EXPECT_EQ(bridgetest::CountEntries("Slider: stored"), 3);
}
}  // namespace
