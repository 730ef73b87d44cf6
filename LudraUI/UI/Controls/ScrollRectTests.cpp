// The scroll rect's limits (elastic, clamped, unrestricted), its glide and
// spring-back over frames of real time, the wheel, normalised positions,
// the change event and stored values read from files.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "LudraEngine/Mathf.h"
#include "LudraEngine/Time.h"
#include "LudraUI/EventSystems/EventData.h"
#include "LudraUI/UI/Controls/ScrollRect.h"
#include "Tests/LudraUI/CanvasUITestSupport.h"

namespace ScrollRectTests
{
using LudraEngine::Vector2;
using LudraEngine::EventSystems::EventSystem;
using LudraEngine::EventSystems::PointerEventData;
using LudraEngine::UI::ScrollRect;
using Movement = ScrollRect::MovementType;
using Button = PointerEventData::InputButton;

// Frame length in seconds. Sixty such frames make one second, which lets the tests below convert
// frame counts into durations.
constexpr float kFrame = 1.0f / 60.0f;

// A 200 x 200 view at the world's origin (screen points are its local
// points: no camera, nothing turned) holding a content of the given size
// whose anchor is the view's centre.
class ScrollRectTest : public canvasuitest::CanvasUITest
{
protected:
    void SetUp() override
    {
        CanvasUITest::SetUp();
        StartClock();
    }
    // Each call builds a new view and points content at its new child, so At and TopGap follow the
    // latest call and the loops over cases start fresh. With the defaults, 400 of the 600 units
    // are hidden and the content starts at (-100 + 200 * 0.5, 100 - 600 * 0) = (0, 100), its
    // normalised vertical position 1.
    ScrollRect* Scroll(Movement movement, Vector2 contentSize = Vector2(200, 600), Vector2 pivot = Vector2(0.5f, 1))
    {
        LudraEngine::RectTransform* view = NewRect("View");
        view->set_sizeDelta(Vector2(200, 200));
        content = NewRect("Content", view);
        content->set_sizeDelta(contentSize);
        content->set_pivot(pivot);
        // The content's top-left corner on the view's.
        content->set_anchoredPosition(
            Vector2(-100 + contentSize.x * pivot.x, 100 - contentSize.y * (1 - pivot.y)));
        ScrollRect* scroll = AddScript<ScrollRect>(view);
        scroll->set_content(content);
        scroll->set_movementType(movement);
        return scroll;
    }
    PointerEventData* Pointer(Vector2 at, Button button = Button::Left)
    {
        // There is no event system behind these pointers. The cast gives the null argument its
        // pointer type.
        auto* pointer = Kelto::New<PointerEventData>(static_cast<EventSystem*>(nullptr));
        pointer->set_position(at);
        pointer->set_button(button);
        return pointer;
    }
    // A press at `from` dragged to `to` in one step, held there.
    void DragTo(ScrollRect* scroll, Vector2 from, Vector2 to, Button button = Button::Left)
    {
        // The order matters: the first call stops a glide, the second notes where the drag starts,
        // and the third measures from there. One pointer object is moved along, and no frame runs
        // in between. The drag stays open until Release.
        PointerEventData* pointer = Pointer(from, button);
        scroll->OnInitializePotentialDrag(pointer);
        scroll->OnBeginDrag(pointer);
        pointer->set_position(to);
        scroll->OnDrag(pointer);
    }
    // The release comes from a new pointer at the origin with the default left button, not from
    // the pointer that dragged.
    void Release(ScrollRect* scroll) { scroll->OnEndDrag(Pointer(Vector2(0, 0))); }
    // A length of 0 is allowed and gives frames in which no time passes.
    void Frames(int32_t count, float seconds = kFrame)
    {
        for (int32_t i = 0; i < count; ++i)
            Tick(seconds);
    }
    // The pivot's place relative to the view's centre. With the default pivot this is the height
    // of the content's top edge: 100 at rest at the top, 500 with the bottom edges level.
    Vector2 At() { return content->get_anchoredPosition(); }
    // How far the content's top edge is below the view's (the content's box
    // is taken at least as large as the view).
    float TopGap() { return 100 - (At().y + content->get_rect().get_height() * (1 - content->get_pivot().y)); }

    // Null until Scroll has run, so At and TopGap may only be called after it.
    LudraEngine::RectTransform* content = nullptr;
};

TEST_F(ScrollRectTest, ElasticPullFollowsTheRubberCurveAndSpringsBackWithItsSmoothTime)
{
    // A pull of one view size downwards past the top edge shows the content
    // 1 - 1 / 1.55 view sizes past it.
    ScrollRect* scroll = Scroll(Movement::Elastic);
    scroll->set_inertia(false);
    Frames(1);
    // The pull equals the view's height, so the ratio fed to the curve is 1. The gap is checked
    // before another frame runs, since OnDrag itself places the content.
    DragTo(scroll, Vector2(0, 0), Vector2(0, -200));
    // 1 - 1 / 1.55 is about 0.355, so a pull of 200 shows a gap of about 71 units. RubberDelta
    // keeps the sign of the pull, hence the negative result for -200.
    EXPECT_NEAR(TopGap() / 200, 1 - 1 / 1.55f, 1e-4f);
    EXPECT_NEAR(ScrollRect::RubberDelta(-200, 200), -200 * (1 - 1 / 1.55f), 1e-3f);

    // Released, each frame is one step of the smoothing toward the edge.
    Release(scroll);
    // The second round goes on from wherever the first left the content, so both smooth times are
    // tried on one continuous return.
    for (float elasticity : {0.3f, 0.1f})
    {
        scroll->set_elasticity(elasticity);
        // The prediction below starts from speed 0, so the velocity left by the previous round has
        // to be cleared first.
        scroll->StopMovement();
        const float from = At().y;
        float speed = 0;
        // The target is the rest position, since adding the gap to the current height gives 100.
        // SmoothDamp also updates speed through its reference, which supplies the value the view's
        // velocity is compared with. The infinite limit leaves the speed uncapped.
        const float expected = LudraEngine::Mathf::SmoothDamp(from, from + TopGap(), speed, elasticity,
                                                               std::numeric_limits<float>::infinity(), kFrame);
        Frames(1);
        EXPECT_NEAR(At().y, expected, 1e-3f) << elasticity;
        EXPECT_NEAR(scroll->get_velocity().y, speed, 1e-2f) << elasticity;
    }
    // 90 frames are 1.5 seconds, fifteen times the last smooth time of 0.1, enough to close the
    // gap to within the tolerance.
    Frames(90);
    EXPECT_NEAR(TopGap(), 0, 0.05f);
    EXPECT_NEAR(scroll->get_verticalNormalizedPosition(), 1, 1e-3f);
}

TEST_F(ScrollRectTest, ClampedNeverPassesAnEdgeByDragOrWheel)
{
    struct Case
    {
        Vector2 to;
        Vector2 wheel;
        float normalized;
    };
    // Pulls far down and far up; the wheel's y is negated (a turn up moves
    // the content down).
    const Case cases[] = {{Vector2(0, -900), Vector2(0, 900), 1}, {Vector2(0, 900), Vector2(0, -900), 0}};
    // Each case pushes toward one edge three ways: by the drag, by whatever motion follows the
    // release, and by a wheel turn against the edge the content already touches.
    for (const Case& c : cases)
    {
        ScrollRect* scroll = Scroll(Movement::Clamped);
        scroll->set_horizontal(false);
        Frames(1);
        DragTo(scroll, Vector2(0, 0), c.to);
        EXPECT_NEAR(scroll->get_verticalNormalizedPosition(), c.normalized, 1e-4f) << c.to.y;
        Release(scroll);
        // These frames would reveal a velocity left over from the drag carrying the content past
        // the edge.
        Frames(10);
        EXPECT_NEAR(scroll->get_verticalNormalizedPosition(), c.normalized, 1e-4f) << c.to.y;
        PointerEventData* wheel = Pointer(Vector2(0, 0));
        wheel->set_scrollDelta(c.wheel);
        scroll->OnScroll(wheel);
        EXPECT_NEAR(scroll->get_verticalNormalizedPosition(), c.normalized, 1e-4f) << c.to.y;
    }
}

TEST_F(ScrollRectTest, UnrestrictedFollowsThePointerAnywhereAndGlides)
{
    ScrollRect* scroll = Scroll(Movement::Unrestricted);
    Frames(1);
    const Vector2 start = At();
    PointerEventData* pointer = Pointer(Vector2(0, 0));
    scroll->OnInitializePotentialDrag(pointer);
    scroll->OnBeginDrag(pointer);
    // Ten frames of dragging, ending 1000 units left of the press and 900
    // below it, far past both edges.
    for (int32_t i = 1; i <= 10; ++i)
    {
        // Positions are measured from the press, not from the previous step, so step i must give
        // exactly start plus i steps. The content is as wide as the view, yet it still moves
        // sideways because nothing limits it.
        pointer->set_position(Vector2(-100.0f * i, -90.0f * i));
        scroll->OnDrag(pointer);
        EXPECT_EQ(At(), start + Vector2(-100.0f * i, -90.0f * i));
        // A frame after each step gives the movement a duration, from which the glide's velocity
        // comes: 100 units in 1/60 s is a pace of 6000 units per second.
        Frames(1);
    }
    Release(scroll);
    const Vector2 released = At();
    EXPECT_LT(scroll->get_velocity().x, 0);
    Frames(5);
    EXPECT_LT(At().x, released.x);
    EXPECT_LT(At().y, released.y);
}

TEST_F(ScrollRectTest, ASmallContentReturnsToTheCornerItsPivotNames)
{
    // Pivot (0, 1): the 100 x 100 content rests with its top-left corner on
    // the view's, wherever it was dragged.
    ScrollRect* scroll = Scroll(Movement::Elastic, Vector2(100, 100), Vector2(0, 1));
    // The content box counts as 200 x 200, the view's own size, so there is no range to scroll and
    // (-100, 100) is the single resting place.
    Frames(1);
    // Right and down both lead away from the resting corner, so both axes are stretched and both
    // must spring back.
    DragTo(scroll, Vector2(0, 0), Vector2(60, -70));
    EXPECT_GT(At().x, -100);
    EXPECT_LT(At().y, 100);
    Release(scroll);
    Frames(120);
    EXPECT_NEAR(At().x, -100, 0.05f);
    EXPECT_NEAR(At().y, 100, 0.05f);
}

TEST_F(ScrollRectTest, AGlideKeepsTheDecelerationRatePerSecondOfRealTime)
{
    struct Case
    {
        float timeScale;
        float initial;
        int32_t frames;
        float expected;
        float tolerance;
    };
    // 1000 units/s keeps 13.5 % after a second, whatever the game's time
    // scale; a speed that falls below 1 becomes 0.
    const Case cases[] = {{1, 1000, 60, 135, 0.5f}, {0, 1000, 60, 135, 0.5f}, {1, 1.01f, 1, 0, 0}};
    for (const Case& c : cases)
    {
        ScrollRect* scroll = Scroll(Movement::Unrestricted);
        Frames(1);
        // The time scale is global, so it is changed only around the measured frames and set back
        // before the checks, leaving later cases at 1.
        LudraEngine::Time::set_timeScale(c.timeScale);
        scroll->set_velocity(Vector2(0, c.initial));
        const Vector2 start = At();
        Frames(c.frames);
        LudraEngine::Time::set_timeScale(1);
        EXPECT_NEAR(scroll->get_velocity().y, c.expected, c.tolerance) << c.initial << " " << c.timeScale;
        // A speed cut to 0 must not move the content even in the frame that cuts it. The other
        // rows travel roughly 430 units during the second, well over the 300 asked for.
        if (c.expected == 0)
            EXPECT_EQ(At(), start);
        else
            EXPECT_GT(At().y, start.y + 300);
    }
}

TEST_F(ScrollRectTest, ReleaseStopsWithoutInertiaAndAnyPressStopsAGlide)
{
    for (bool inertia : {false, true})
    {
        ScrollRect* scroll = Scroll(Movement::Unrestricted);
        scroll->set_inertia(inertia);
        Frames(1);
        PointerEventData* pointer = Pointer(Vector2(0, 0));
        scroll->OnBeginDrag(pointer);
        // Steps of 20 units per frame build up a velocity for the release to keep or drop.
        for (int32_t i = 1; i <= 5; ++i)
        {
            pointer->set_position(Vector2(0, 20.0f * i));
            scroll->OnDrag(pointer);
            Frames(1);
        }
        Release(scroll);
        const Vector2 released = At();
        Frames(3);
        if (!inertia)
        {
            EXPECT_EQ(At(), released);
            EXPECT_EQ(scroll->get_velocity(), Vector2(0, 0));
            // Without inertia there is no glide left for the press below to stop.
            continue;
        }
        EXPECT_GT(At().y, released.y);
        // A right-button press stops the glide; its drag moves nothing.
        const Vector2 gliding = At();
        // The stop comes from the potential-drag call, which acts for any button, while the begin
        // and drag calls must ignore this one. The pull of 150 units would show at once if they
        // did not.
        DragTo(scroll, Vector2(0, 0), Vector2(0, 150), Button::Right);
        EXPECT_EQ(scroll->get_velocity(), Vector2(0, 0));
        EXPECT_EQ(At(), gliding);
        // Further frames show that the ignored drag left no motion behind.
        Frames(3);
        EXPECT_EQ(At(), gliding);
    }
}

TEST_F(ScrollRectTest, AFrameWithoutTimeLeavesPositionAndVelocityFinite)
{
    // Gliding, springing back and dragging, each through a frame of dt 0.
    ScrollRect* scroll = Scroll(Movement::Elastic);
    Frames(1);
    DragTo(scroll, Vector2(0, 0), Vector2(0, -120));
    // The content is held while no time passes, so deriving a velocity as distance over time would
    // divide by zero here.
    Frames(1, 0);
    EXPECT_TRUE(std::isfinite(scroll->get_velocity().x) && std::isfinite(scroll->get_velocity().y));
    Release(scroll);
    // Set after the release, with the content still past the top edge, so the next frame has both
    // a spring-back and a speed to handle.
    scroll->set_velocity(Vector2(0, 1000));
    const Vector2 released = At();
    Frames(1, 0);
    // Exact equality is intended: a frame without time must neither move the content nor wear down
    // its speed.
    EXPECT_EQ(At(), released);
    EXPECT_EQ(scroll->get_velocity(), Vector2(0, 1000));
    // An ordinary frame then has to resume the motion, which shows that the empty one left usable
    // values.
    Frames(1);
    EXPECT_TRUE(std::isfinite(At().y) && std::isfinite(scroll->get_velocity().y));
    EXPECT_NE(At(), released);
}

TEST_F(ScrollRectTest, AVerticalOnlyWheelTakesTheLargerDeltaTimesTheSensitivity)
{
    struct Case
    {
        Vector2 wheel;
        float moved;
    };
    // The wheel's y is negated; a larger x stands in for it.
    const Case cases[] = {{Vector2(3, 1), 6}, {Vector2(1, -3), 6}, {Vector2(-2, 1), -4}};
    for (const Case& c : cases)
    {
        ScrollRect* scroll = Scroll(Movement::Unrestricted);
        scroll->set_horizontal(false);
        scroll->set_scrollSensitivity(2);
        const Vector2 start = At();
        PointerEventData* wheel = Pointer(Vector2(0, 0));
        wheel->set_scrollDelta(c.wheel);
        scroll->OnScroll(wheel);
        EXPECT_EQ(At(), start + Vector2(0, c.moved)) << c.wheel.x << "," << c.wheel.y;
        // The wheel moves the content directly and leaves no glide behind.
        EXPECT_EQ(scroll->get_velocity(), Vector2(0, 0));
    }
}

TEST_F(ScrollRectTest, ANormalizedPositionWithinAHundredthKeepsTheGlide)
{
    ScrollRect* scroll = Scroll(Movement::Unrestricted);
    Frames(1);
    // 400 hidden units: 0.00002 is 0.008 units, 0.5 is 200.
    scroll->set_velocity(Vector2(0, 500));
    const Vector2 start = At();
    // A request this close to the current place is dropped whole, leaving both position and
    // velocity alone. The scroll bars' listeners use the same setter, so a value handed back with
    // a rounding error could otherwise end a glide.
    scroll->set_verticalNormalizedPosition(1 - 0.00002f);
    EXPECT_EQ(At(), start);
    EXPECT_EQ(scroll->get_velocity(), Vector2(0, 500));
    // A real move cancels the glide. Lowering the value raises the content, so y grows by 0.5 *
    // 400 = 200.
    scroll->set_verticalNormalizedPosition(0.5f);
    EXPECT_NEAR(At().y, start.y + 200, 1e-3f);
    EXPECT_EQ(scroll->get_velocity(), Vector2(0, 0));
    EXPECT_NEAR(scroll->get_verticalNormalizedPosition(), 0.5f, 1e-5f);
}

TEST_F(ScrollRectTest, TheChangeEventFiresOnceAFrameAndNotAtRest)
{
    ScrollRect* scroll = Scroll(Movement::Elastic);
    int32_t heard = 0;
    Vector2 last;
    // The lambda holds references to the two locals, so the frames that fire it must run while
    // they are in scope.
    scroll->get_onValueChanged()->AddListener(LudraEngine::Events::LudraAction<Vector2>::FromLambda([&](Vector2 v) {
        ++heard;
        last = v;
    }));
    Frames(5);
    EXPECT_EQ(heard, 0);
    // Two moves before one frame must be reported as a single change. Together they raise the
    // content 200 of its 400 hidden units, so the value heard is 1 - 200 / 400 = 0.5. That lies
    // between the edges, so no spring-back adds further events.
    scroll->SetContentAnchoredPosition(At() + Vector2(0, 100));
    scroll->SetContentAnchoredPosition(At() + Vector2(0, 100));
    Frames(1);
    EXPECT_EQ(heard, 1);
    EXPECT_NEAR(last.y, 0.5f, 1e-5f);
    heard = 0;
    Frames(4);
    EXPECT_EQ(heard, 0);
}

TEST_F(ScrollRectTest, StoredValuesOutsideTheirBoundsAreBrought)
{
    struct Case
    {
        int32_t movement;
        float elasticity, deceleration, sensitivity;
        Movement movementRead;
        float elasticityRead, decelerationRead, sensitivityRead;
        int32_t warnings;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // A finite number out of range goes to the nearest bound, so elasticity 0 or -5 becomes 0.0001
    // and deceleration 2 becomes 1. NaN has no nearest bound and gives 0.1 for elasticity and
    // 0.135 for deceleration, and any sensitivity that is not finite becomes 1. The last row has a
    // valid movement type, so no movement warning is expected despite its other values.
    const Case cases[] = {
        {2, 0.3f, 0.5f, 4, Movement::Clamped, 0.3f, 0.5f, 4, 0},
        {3, 0, 2, inf, Movement::Elastic, 0.0001f, 1, 1, 1},
        {-1, -5, -1, nan, Movement::Elastic, 0.0001f, 0, 1, 1},
        {0, nan, nan, -inf, Movement::Unrestricted, 0.1f, 0.135f, 1, 0},
    };
    for (const Case& c : cases)
    {
        ScrollRect* scroll = Scroll(Movement::Elastic);
        // The fields are written directly because the setters would already apply the bounds. The
        // enum has a fixed underlying type, so casting 3 or -1 to it is well defined.
        scroll->m_MovementType = static_cast<Movement>(c.movement);
        scroll->m_Elasticity = c.elasticity;
        scroll->m_DecelerationRate = c.deceleration;
        scroll->m_ScrollSensitivity = c.sensitivity;
        // Clearing the log here makes the warning count belong to this case alone.
        bridgetest::Entries().clear();
        scroll->OnAfterDeserialize();
        EXPECT_EQ(scroll->get_movementType(), c.movementRead) << c.movement;
        EXPECT_FLOAT_EQ(scroll->get_elasticity(), c.elasticityRead) << c.movement;
        EXPECT_FLOAT_EQ(scroll->get_decelerationRate(), c.decelerationRead) << c.movement;
        EXPECT_FLOAT_EQ(scroll->get_scrollSensitivity(), c.sensitivityRead) << c.movement;
        EXPECT_EQ(bridgetest::CountEntries("ScrollRect: stored m_MovementType"), c.warnings) << c.movement;
    }
    // A view size of zero or less gives 0 instead of a division by it.
    EXPECT_EQ(ScrollRect::RubberDelta(50, 0), 0);
    EXPECT_EQ(ScrollRect::RubberDelta(50, -10), 0);
}

TEST_F(ScrollRectTest, NoNaNOrInfinityFromCodeReachesThePositionOrTheVelocity)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* what;
        // A plain function pointer accepts only lambdas without captures, so the two special
        // values are passed in as arguments.
        void (*apply)(ScrollRect*, float nan, float inf);
    };
    // The content is pulled 50 below the top edge and gliding when each is
    // applied, then turned by the wheel over a few frames. The content is
    // as wide as the view, so its hidden width is 0 (infinity times it is
    // NaN).
    const Case cases[] = {
        {"vertical normalised NaN", [](ScrollRect* s, float n, float) { s->set_verticalNormalizedPosition(n); }},
        {"vertical normalised infinity", [](ScrollRect* s, float, float i) { s->set_verticalNormalizedPosition(-i); }},
        {"horizontal normalised infinity, nothing hidden",
         [](ScrollRect* s, float, float i) { s->set_horizontalNormalizedPosition(i); }},
        {"normalised pair", [](ScrollRect* s, float n, float i) { s->set_normalizedPosition(Vector2(i, n)); }},
        {"bar listener", [](ScrollRect* s, float n, float) { s->SetVerticalNormalizedPosition(n); }},
        {"velocity", [](ScrollRect* s, float n, float i) { s->set_velocity(Vector2(n, i)); }},
        {"elasticity NaN", [](ScrollRect* s, float n, float) { s->set_elasticity(n); }},
        {"elasticity infinity", [](ScrollRect* s, float, float i) { s->set_elasticity(i); }},
        {"deceleration NaN", [](ScrollRect* s, float n, float) { s->set_decelerationRate(n); }},
        {"sensitivity infinity", [](ScrollRect* s, float, float i) { s->set_scrollSensitivity(i); }},
        {"sensitivity NaN", [](ScrollRect* s, float n, float) { s->set_scrollSensitivity(n); }},
    };
    auto finite = [](Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); };
    for (const Case& c : cases)
    {
        ScrollRect* scroll = Scroll(Movement::Elastic);
        Frames(1);
        // Written straight to the content, bypassing the view, so the elastic pull is in place
        // without a drag.
        content->set_anchoredPosition(At() + Vector2(0, -50));
        scroll->set_velocity(Vector2(0, 400));
        const Vector2 before = At();
        c.apply(scroll, nan, inf);
        // Applying a bad value must not move the content at all. The velocity need only stay
        // finite, since a velocity that is not finite is replaced by none.
        EXPECT_EQ(At(), before) << c.what;
        EXPECT_TRUE(finite(scroll->get_velocity())) << c.what;
        EXPECT_TRUE(std::isfinite(scroll->get_elasticity()) && scroll->get_elasticity() > 0) << c.what;
        // NaN fails both comparisons, so this also rules out a stored NaN.
        EXPECT_TRUE(scroll->get_decelerationRate() >= 0 && scroll->get_decelerationRate() <= 1) << c.what;
        EXPECT_TRUE(std::isfinite(scroll->get_scrollSensitivity())) << c.what;
        PointerEventData* wheel = Pointer(Vector2(0, 0));
        wheel->set_scrollDelta(Vector2(0, -3));
        // A bad setting might do harm only when used, so the wheel brings in the sensitivity and
        // the frames after it the elasticity and deceleration.
        scroll->OnScroll(wheel);
        Frames(3);
        EXPECT_TRUE(finite(At())) << c.what;
        EXPECT_TRUE(finite(scroll->get_velocity())) << c.what;
        EXPECT_TRUE(std::isfinite(scroll->get_verticalNormalizedPosition())) << c.what;
    }
}

TEST_F(ScrollRectTest, ADragWhoseBeginMissedTheViewPlaneStartsAtItsFirstHit)
{
    ScrollRect* scroll = Scroll(Movement::Unrestricted);
    Frames(1);
    const Vector2 start = At();
    PointerEventData* pointer = Pointer(Vector2(10, 10));
    // Moving the view makes the pointer's ray miss its plane, so the begin call cannot note a
    // start. The content's anchored position is relative to its parent and does not change with
    // this.
    scroll->get_transform()->set_position(LudraEngine::Vector3(0, 0, -200));
    scroll->OnInitializePotentialDrag(pointer);
    scroll->OnBeginDrag(pointer);
    scroll->get_transform()->set_position(LudraEngine::Vector3(0, 0, 0));
    pointer->set_position(Vector2(40, 40));
    // The first hit, at (40, 40), becomes the start. Measured from the press at (10, 10), the
    // content would have jumped by (30, 30).
    scroll->OnDrag(pointer);
    EXPECT_EQ(At(), start) << "the first hit is the drag's start, not a move";
    // 50 above the noted start, so the content moves by exactly (0, 50).
    pointer->set_position(Vector2(40, 90));
    scroll->OnDrag(pointer);
    EXPECT_EQ(At(), start + Vector2(0, 50));
    Release(scroll);
}

TEST_F(ScrollRectTest, ADestroyedContentOrAMissedViewPlaneMovesNothing)
{
    // The view moved behind the camera-less ray's origin: the pointer
    // misses its plane.
    ScrollRect* scroll = Scroll(Movement::Unrestricted);
    Frames(1);
    const Vector2 start = At();
    PointerEventData* pointer = Pointer(Vector2(0, 0));
    scroll->OnBeginDrag(pointer);
    // Here the begin call hit the plane and only the later drag misses it, so that step must be
    // ignored rather than measured from a bad point.
    scroll->get_transform()->set_position(LudraEngine::Vector3(0, 0, -200));
    pointer->set_position(Vector2(40, 40));
    scroll->OnDrag(pointer);
    EXPECT_EQ(At(), start);
    Release(scroll);

    // From here on the content must not be read through At, so the checks use the view's own state
    // and the log.
    LudraEngine::Object::DestroyImmediate(content->get_gameObject());
    EXPECT_FALSE(scroll->IsActive());
    DragTo(scroll, Vector2(0, 0), Vector2(0, 50));
    PointerEventData* wheel = Pointer(Vector2(0, 0));
    wheel->set_scrollDelta(Vector2(0, 3));
    scroll->OnScroll(wheel);
    scroll->set_verticalNormalizedPosition(0.5f);
    // Cleared just before the frames, so the count below covers what those two frames log.
    bridgetest::Entries().clear();
    Frames(2);
    EXPECT_EQ(bridgetest::CountEntries("Exception"), 0);
}
}  // namespace ScrollRectTests
