/*
 * Checks hit testing, distances and pixel snapping against positions worked out by hand. The
 * fixture builds small hierarchies of real rect transforms and destroys them after each test,
 * while the distance tests need no objects and run without it. The snapping tests place an element
 * at x = 10 under a canvas, directly or below an ancestor, and compare results in the element's
 * local space.
 */
#include <cmath>

#include "Runtime/BaseClasses/RectTransform/RectTransform.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/UI/RectTransformUtility.h"
#include "Tests/Runtime/BaseClasses/BaseClassesTestSupport.h"

using namespace testsupport;
using UI::RectTransform;

namespace
{
class RectTransformUtilityTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Only nodes made without a parent are listed. They are held by instance ID, and one that
        // no longer resolves to an object is skipped.
        for (int32_t id : roots)
        {
            if (auto* go = static_cast<GameObject*>(Object::IDToPointer(id)))
                DestroyObjectHighLevel(go);
        }
    }
    // Gives an active node whose rectangle, unless resized, is 100 by 100 units centred on its
    // position; the expected numbers below rest on that.
    RectTransform& Node(RectTransform* parent = nullptr)
    {
        GameObject* go = MakeGameObject(false, false);
        auto* rect = Make<RectTransform>();
        GameObject::AddComponentInternal(*go, *rect);
        rect->Reset();
        go->Activate();
        if (parent != nullptr)
            rect->SetParent(parent, Transform::kLocalPositionStays);
        else
            roots.push_back(go->GetInstanceID());
        return *rect;
    }
    // A canvas whose rectangle starts at (-400, -300), 800 by 600 units.
    RectTransform& Canvas()
    {
        RectTransform& canvas = Node();
        canvas.SetSizeDelta(Vector2f(800, 600));
        return canvas;
    }
    std::vector<int32_t> roots;
};

TEST_F(RectTransformUtilityTest, ScreenPointsHitTheRectangleOrMissIt)
{
    EXPECT_TRUE(UI::PointInRectangle(Vector2f(1e9f, 1e9f), nullptr, nullptr));

    RectTransform& rect = Node();
    rect.SetAnchoredPosition(Vector2f(200, 200));
    rect.SetLocalEulerAngles(Vector3f(0, 0, 45));
    // The corner (250, 250) turned by 45 degrees about (200, 200).
    const Vector2f inside(200, 200 + 70), outside(200, 200 + 71), offCorner(250, 250);
    // The turned square reaches 50 * sqrt(2), about 70.7, straight up from its centre, so 70 is
    // inside and 71 outside. The corner of the unturned square now lies outside.
    EXPECT_TRUE(UI::PointInRectangle(inside, &rect, nullptr));
    EXPECT_FALSE(UI::PointInRectangle(outside, &rect, nullptr));
    EXPECT_FALSE(UI::PointInRectangle(offCorner, &rect, nullptr));

    // Through a camera: the ray meets one of the two triangles or neither.
    const Ray hitsFirst(Vector3f(195, 240, -10), Vector3f(0, 0, 1));
    // After the turn the shared diagonal is the vertical line x = 200, so x = 195 falls in the
    // first triangle and x = 205 in the second.
    const Ray hitsSecond(Vector3f(205, 160, -10), Vector3f(0, 0, 1));
    const Ray misses(Vector3f(250, 250, -10), Vector3f(0, 0, 1));
    EXPECT_TRUE(UI::PointInRectangle(Vector2f(), &rect, &hitsFirst));
    EXPECT_TRUE(UI::PointInRectangle(Vector2f(), &rect, &hitsSecond));
    EXPECT_FALSE(UI::PointInRectangle(Vector2f(), &rect, &misses));
}

TEST(RectTransformUtilityDistances, ToTheNearestEdgeOrZeroInside)
{
    // The corners sit at z = 5 to show that depth does not count: otherwise the distance of 3
    // below would come out larger.
    const Vector3f square[4] = {Vector3f(0, 0, 5), Vector3f(0, 10, 5), Vector3f(10, 10, 5), Vector3f(10, 0, 5)};
    EXPECT_EQ(UI::DistanceToRectangle(square, Vector2f(5, 5)), 0.0f);
    EXPECT_FLOAT_EQ(UI::DistanceToRectangle(square, Vector2f(13, 5)), 3.0f);
    // Nearest is the corner (10, 10), 3 across and 4 up, hence 5.
    EXPECT_FLOAT_EQ(UI::DistanceToRectangle(square, Vector2f(13, 14)), 5.0f);
    // A segment of no length measures to its start.
    EXPECT_FLOAT_EQ(UI::DistancePointToLineSegment(Vector3f(3, 4, 0), Vector3f(0, 0, 0), Vector3f(0, 0, 0)), 5.0f);
    // The projection falls before the start and is clamped to it, giving 5; the endless line would
    // give 4.
    EXPECT_FLOAT_EQ(UI::DistancePointToLineSegment(Vector3f(-3, 4, 0), Vector3f(0, 0, 0), Vector3f(10, 0, 0)), 5.0f);
}

TEST_F(RectTransformUtilityTest, PointsSnapToWholeCanvasPixels)
{
    RectTransform& canvas = Canvas();
    ASSERT_FLOAT_EQ(canvas.GetRect().x, -400);
    RectTransform& element = Node(&canvas);
    element.SetAnchoredPosition(Vector2f(10, 0));

    struct Case
    {
        float scale, canvasX, snappedX;
    };
    // The canvas origin is -400. At scale 1, 10.4 gives floor(410.9) = 410, back to 10, and 10.5
    // gives 411, so 11. At scale 2 pixels are half a unit apart: 10.3 is 20.6 pixels and goes to
    // 21, or 10.5, while 10.2 goes to 20, or 10.
    const Case cases[] = {{1, 10.4f, 10}, {1, 10.5f, 11}, {2, 10.3f, 10.5f}, {2, 10.2f, 10}};
    for (const Case& c : cases)
    {
        UI::PixelAdjustCanvas frame;
        frame.scaleFactor = c.scale;
        frame.rectTransform = &canvas;
        // The element sits at 10 in the canvas, so 10 is taken off to get its local x and added
        // again to compare.
        const Vector2f snapped = UI::PixelAdjustPoint(Vector2f(c.canvasX - 10, 0), &element, &frame);
        EXPECT_NEAR(snapped.x + 10, c.snappedX, 1e-4f) << c.scale << " " << c.canvasX;
    }

    // Left alone: no canvas, a world-space one, a zero scale.
    UI::PixelAdjustCanvas world;
    world.worldSpace = true;
    world.rectTransform = &canvas;
    UI::PixelAdjustCanvas flat;
    flat.scaleFactor = 0;
    flat.rectTransform = &canvas;
    const UI::PixelAdjustCanvas* unchanged[] = {nullptr, &world, &flat};
    for (const UI::PixelAdjustCanvas* frame : unchanged)
        EXPECT_EQ(UI::PixelAdjustPoint(Vector2f(0.4f, 0.3f), &element, frame), Vector2f(0.4f, 0.3f));
    // A null rect transform gives the empty rectangle whatever the canvas is.
    EXPECT_EQ(UI::PixelAdjustRect(nullptr, &world), Rectf(0, 0, 0, 0));
    EXPECT_EQ(UI::PixelAdjustRect(&element, &world), element.GetRect());
}

TEST_F(RectTransformUtilityTest, AncestorsSnapAsIfAlreadyOnWholePixels)
{
    RectTransform& canvas = Canvas();
    RectTransform& ancestor = Node(&canvas);
    ancestor.SetAnchoredPosition(Vector2f(0.3f, 2));
    RectTransform& element = Node(&ancestor);
    element.SetAnchoredPosition(Vector2f(10, 0));

    // The ancestor's 0.3 rounds to 0, a shift of -0.3, and its 2 is already whole. The element's
    // own 10 plays no part.
    const Vector3f adjustment = UI::GetInheritedPixelAdjustment(element, &canvas, 1);
    EXPECT_NEAR(adjustment.x, -0.3f, 1e-5f);
    EXPECT_NEAR(adjustment.y, 0.0f, 1e-5f);
    // The canvas itself is where the walk stops: its own place counts not.
    canvas.SetAnchoredPosition(Vector2f(0.25f, 0));
    EXPECT_NEAR(UI::GetInheritedPixelAdjustment(element, &canvas, 1).x, -0.3f, 1e-5f);
    canvas.SetAnchoredPosition(Vector2f(0, 0));

    UI::PixelAdjustCanvas frame;
    frame.rectTransform = &canvas;
    // The element's origin sits at 10 + 0.3 in the canvas, at 10 once the
    // ancestor is rounded: it stays on 10, that is -0.3 from where it is.
    EXPECT_NEAR(UI::PixelAdjustPoint(Vector2f(0, 0), &element, &frame).x, -0.3f, 1e-4f);

    // The rectangle's edges move onto whole pixels the same way.
    element.SetSizeDelta(Vector2f(20.2f, 10));
    // In the canvas the left edge is at 10.3 - 10.1 = 0.2, shifted to -0.1 and rounded to 0, which
    // is -10.3 locally. The right edge goes from 20.4 to 20.1 to 20, so the width becomes 20. The
    // top and bottom are already on whole pixels.
    const Rectf r = UI::PixelAdjustRect(&element, &frame);
    EXPECT_NEAR(r.x, -10.3f, 1e-4f);
    EXPECT_NEAR(r.width, 20.0f, 1e-4f);
    EXPECT_NEAR(r.height, 10.0f, 1e-4f);
}
}  // namespace
