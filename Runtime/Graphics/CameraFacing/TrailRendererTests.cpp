/*
 * Drives trails frame by frame with a clock the test controls. SetUp sets that clock to zero and
 * installs it in place of the time manager, and TearDown removes it. Frame advances the time,
 * moves the object and updates the trail, so recording, expiry and autodestruction can be checked
 * at exact moments. The bounds test also draws, to see the box become tight.
 */
#include "Runtime/Graphics/CameraFacing/TrailRenderer.h"

#include <gtest/gtest.h>

#include "Runtime/GameCode/CallDelayed.h"
#include "Tests/Runtime/Graphics/CameraFacing/CameraFacingTestSupport.h"

namespace
{
using camerafacingtest::CameraFacingTest;

// A global, because the trail clock is a plain function pointer and the lambda that reads this
// value can capture nothing.
double gNow = 0.0;

class TrailRendererTest : public CameraFacingTest
{
protected:
    void SetUp() override
    {
        CameraFacingTest::SetUp();
        gNow = 0.0;
        SetTrailClock([] { return gNow; });
    }
    void TearDown() override
    {
        // Taken out before the base is torn down, so that trails in later tests read the normal
        // time again.
        SetTrailClock(nullptr);
        CameraFacingTest::TearDown();
    }
    TrailRenderer& MakeTrail()
    {
        TrailRenderer& trail = MakeComponent<TrailRenderer>();
        return trail;
    }
    // One frame of `seconds` in which the object moved to `to`.
    static void Frame(TrailRenderer& trail, const Vector3f& to, double seconds = 0.02)
    {
        // Time advances before the update, so a point recorded in this frame carries the new time.
        gNow += seconds;
        trail.QueryComponent<Transform>()->SetPosition(to);
        trail.UpdateRenderer();
    }
};
}  // namespace

TEST_F(TrailRendererTest, AnObjectMovingLessThanTheMinimumDistanceRecordsEveryThirdFrame)
{
    TrailRenderer& trail = MakeTrail();
    ASSERT_EQ(trail.m_MinVertexDistance, 0.1f);
    trail.UpdateRenderer();  // the first update records where it starts
    ASSERT_EQ(trail.GetPoints().size(), 1u);
    std::vector<size_t> sizes;
    // The object moves 0.04 a frame, so the distance to the last point is 0.04, 0.08, then 0.12,
    // which exceeds 0.1. Points are added at x = 0.12, 0.24 and 0.36, in frames 3, 6 and 9.
    for (int frame = 1; frame <= 9; ++frame)
    {
        Frame(trail, Vector3f(0.04f * float(frame), 0, 0));
        sizes.push_back(trail.GetPoints().size());
    }
    EXPECT_EQ(sizes, (std::vector<size_t>{1, 1, 2, 2, 2, 3, 3, 3, 4}));
    EXPECT_FLOAT_EQ(trail.GetPoints().front().position.x, 0.36f);
    // Newest first, stamped with the time of its frame.
    EXPECT_GT(trail.GetPoints().front().time, trail.GetPoints().back().time);
}

TEST_F(TrailRendererTest, ALifetimeOfZeroExpiresEveryPointInTheNextFrameWhoseTimeAdvanced)
{
    TrailRenderer& trail = MakeTrail();
    trail.m_Time = 0.0f;
    trail.m_MinVertexDistance = 0.0f;
    trail.UpdateRenderer();
    // Expiry needs a time later than the stamp plus the lifetime, and with both at zero the first
    // point survives.
    Frame(trail, Vector3f(1, 0, 0), 0.0);
    EXPECT_EQ(trail.GetPoints().size(), 2u) << "the clock stood still";
    // Moving back to the newest point exactly records nothing.
    Frame(trail, Vector3f(1, 0, 0), 0.0);
    EXPECT_EQ(trail.GetPoints().size(), 2u);
    // Time passes without a move, so both points expire and no new one takes their place.
    gNow += 0.02;
    trail.UpdateRenderer();
    EXPECT_EQ(trail.GetPoints().size(), 0u);
}

TEST_F(TrailRendererTest, AutodestructionWaitsForATrailAndThenForItsFading)
{
    // The test has no delayed-call manager: each destruction asked for says so.
    const char* const kDestroyAsked = "A delayed call was queued without a delayed-call manager";
    TrailRenderer& never = MakeTrail();
    never.m_Autodestruct = true;
    never.m_Time = 0.1f;
    // The object stays in one place, so two points never exist together and the trail never counts
    // as having appeared.
    for (int frame = 0; frame < 20; ++frame)
        Frame(never, Vector3f(0, 0, 0), 0.05);
    EXPECT_FALSE(never.HadTrail());
    EXPECT_EQ(testlog::Count(kDestroyAsked), 0);

    TrailRenderer& trail = MakeTrail();
    trail.m_Autodestruct = true;
    trail.m_Time = 0.12f;
    trail.UpdateRenderer();
    Frame(trail, Vector3f(1, 0, 0), 0.05);
    EXPECT_TRUE(trail.HadTrail());
    EXPECT_EQ(testlog::Count(kDestroyAsked), 0);
    int frames = 0;
    // The limit of ten frames ends the loop even if destruction is never asked for.
    while (testlog::Count(kDestroyAsked) == 0 && frames < 10)
    {
        Frame(trail, Vector3f(1, 0, 0), 0.05);
        ++frames;
    }
    // The oldest point expires after 0.12 s: the second still frame, 0.15 s
    // after it, finds the trail faded.
    EXPECT_EQ(frames, 2);
    EXPECT_LT(trail.GetPoints().size(), 2u);
}

TEST_F(TrailRendererTest, BoundsGrowByHalfTheLargerWidthAndTheFirstDrawMakesThemTight)
{
    TrailRenderer& trail = MakeTrail();
    // The larger width is 2, so each recorded point reaches 1 in all directions: (5, 5, 5) and (6,
    // 5, 5) give a maximum of (7, 6, 6).
    trail.m_LineParameters.startWidth = 0.0f;
    trail.m_LineParameters.endWidth = 2.0f;
    trail.QueryComponent<Transform>()->SetPosition(Vector3f(5, 5, 5));
    trail.UpdateRenderer();
    Frame(trail, Vector3f(6, 5, 5), 0.05);
    // The constructor's box at the origin still reaches into the bounds.
    EXPECT_EQ(trail.GetTrailBounds().GetMin(), Vector3f(0, 0, 0));
    EXPECT_EQ(trail.GetTrailBounds().GetMax(), Vector3f(7, 6, 6));

    CurrentCamera();
    trail.Render(0, channels);
    // The draw builds its box from the two points alone, so the origin drops out and the minimum
    // rises to (4, 4, 4).
    EXPECT_EQ(trail.GetTrailBounds().GetMin(), Vector3f(4, 4, 4));
    EXPECT_EQ(trail.GetTrailBounds().GetMax(), Vector3f(7, 6, 6));
    const std::vector<LineVertex> v = LastLineVertices();
    ASSERT_EQ(v.size(), 4u);
    // The object's end has the start width (0) and key 0; the oldest the gradient's last colour.
    EXPECT_EQ(v[0].position, v[1].position);
    EXPECT_EQ(v[0].color, ColorRGBA32(255, 255, 255, 255));
    EXPECT_EQ(v[3].color.a, 0);
    trail.UpdateTransformInfo();
    // The middle of 4 and 7 on x is 5.5.
    EXPECT_EQ(trail.GetTransformInfo().worldAABB.GetCenter(), Vector3f(5.5f, 5, 5));
}

TEST_F(TrailRendererTest, ReadingWithoutAutodestructionClearsHadTrail)
{
    TrailRenderer& trail = MakeTrail();
    trail.m_Autodestruct = true;
    trail.UpdateRenderer();
    Frame(trail, Vector3f(1, 0, 0));
    ASSERT_TRUE(trail.HadTrail());
    const std::vector<uint8_t> armed = transfertest::WriteVirtual(trail);
    // This stream has autodestruction on, so reading it must leave the flag as it was.
    transfertest::ReadVirtual(trail, armed);
    EXPECT_TRUE(trail.HadTrail());
    trail.m_Autodestruct = false;
    const std::vector<uint8_t> bytes = transfertest::WriteVirtual(trail);
    // Switched on again before the read, so that the false found afterwards can only come from the
    // stream.
    trail.m_Autodestruct = true;
    transfertest::ReadVirtual(trail, bytes);
    EXPECT_FALSE(trail.m_Autodestruct);
    EXPECT_FALSE(trail.HadTrail());
}
