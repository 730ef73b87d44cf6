/*
 * Tests the motion output functions on small hand-computed motions along X with turns about Y. The
 * cases cover deltas across loop points, blends whose weights fall short of 1, override layers at
 * none, half and full weight, and the passage between rotations and angular velocities. Exact
 * comparisons mark values that have to come through unchanged or by the same arithmetic, while
 * tolerances allow for rounding and the approximate trigonometry.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/cobrel/animation/MotionOutput.h"
#include "Tests/Runtime/cobrel/CobrelMathTestSupport.h"

using namespace cobrel::animation;
using cobreltest::ExpectNear;

namespace
{
// A step of x along X with a turn of turnY radians about Y; the quaternion takes half the angle.
math::xform Move(float x, float turnY = 0.0f)
{
    math::xform t;
    t.t = {x, 0.0f, 0.0f, 0.0f};
    t.q = math::normalize({0.0f, std::sin(turnY * 0.5f), 0.0f, std::cos(turnY * 0.5f)});
    return t;
}

// 32 bits and 27 bits make up the 59, so with human set the root and both foot goals are selected.
cobrel::bitset<59> FullMask()
{
    cobrel::bitset<59> mask;
    mask.word0 = 0xFFFFFFFFu;
    mask.word1 = 0x07FFFFFFu;
    return mask;
}
}  // namespace

TEST(MotionOutputTest, DeltaAcrossLoopPointsAddsWholeCycles)
{
    const float L = 2.0f;
    const math::xform start = Move(0.0f), stop = Move(L);
    // Positions are in clip lengths: the integer part counts finished loops, the fraction is the
    // place within the clip.
    const struct
    {
        float from;
        float to;
        float expected;
    } cases[] = {{0.9f, 1.1f, 0.2f}, {0.9f, 3.1f, 2.2f}, {0.2f, 0.7f, 0.5f}};
    for (const auto& c : cases)
    {
        const float previous = c.from - std::trunc(c.from), current = c.to - std::trunc(c.to);
        // Counts loop points crossed, not time elapsed: 0.9 to 1.1 gives 1, 0.9 to 3.1 gives 3 and
        // 0.2 to 0.7 gives 0.
        const int32_t cycles = int32_t(std::trunc(c.to)) - int32_t(std::trunc(c.from));
        const math::xform d = GetDeltaX(Move(current * L), Move(previous * L), start, stop, cycles);
        EXPECT_NEAR(d.t.x, c.expected * L, 1e-5f) << c.from << " -> " << c.to;
        EXPECT_EQ(d.s, math::float4(1, 1, 1, 1));
    }

    const math::xform x = Move(1.0f, 0.3f);
    EXPECT_EQ(xformPow(x, 0), math::xform());
    EXPECT_EQ(xformPow(x, -4), math::xform());
    const math::xform cubed = xformPow(x, 3);
    const math::xform expected = xformMul(xformMul(x, x), x);
    // Exact equality holds because a count of 3 is multiplied factor by factor, in the same order
    // as here.
    EXPECT_EQ(cubed, expected);
    // Large counts go by squaring and still land on the same motion.
    const math::xform many = xformPow(Move(0.5f), 1000);
    EXPECT_NEAR(many.t.x, 500.0f, 1e-2f);
}

TEST(MotionOutputTest, BlendLeansTowardTheIdentityWhenWeightsFallShort)
{
    MotionOutput a, b;
    a.m_MotionX = Move(1.0f, 1.0f);
    b.m_MotionX = Move(3.0f, 1.0f);
    a.m_Velocity = {2, 0, 0, 0};
    b.m_Velocity = {4, 0, 0, 0};
    a.m_GravityWeight = 1.0f;
    MotionOutput out;
    out.m_DeltaTime = 0.5f;
    out.m_PrevMotionX = Move(7.0f);
    MotionOutput* inputs[] = {&a, &b};
    const float weights[] = {0.25f, 0.25f};
    const cobrel::bitset<59> none;
    MotionOutputBlend(&out, inputs, weights, 2, true, false, none);
    // Both inputs share one rotation, so the sum is half of it and the identity fills the other
    // half.
    ExpectNear(out.m_MotionX.q, math::nlerp(math::quatIdentity(), a.m_MotionX.q, 0.5f), 1e-6f);
    // 0.25 * 1 + 0.25 * 3.
    EXPECT_FLOAT_EQ(out.m_MotionX.t.x, 1.0f);  // translations are not divided
    EXPECT_FLOAT_EQ(out.m_Velocity.x, 1.5f);
    // Only a carries gravity weight: 0.25 * 1 / 0.5.
    EXPECT_FLOAT_EQ(out.m_GravityWeight, 0.5f);  // divided by the weights' sum
    EXPECT_EQ(out.m_DeltaTime, 0.5f);
    EXPECT_EQ(out.m_PrevMotionX, Move(7.0f));
    // Groups not selected stay reset: rotation (0, 0, 0, 0).
    EXPECT_EQ(out.m_PrevRootX.q, math::float4());
    EXPECT_EQ(out.m_PivotXZWeight, 0.0f);

    const float zero[] = {0.0f, 0.0f};
    // With no weight at all, each selected rotation is made of the identity's share alone.
    MotionOutputBlend(&out, inputs, zero, 2, true, true, FullMask());
    ExpectNear(out.m_MotionX.q, math::quatIdentity());
    ExpectNear(out.m_PrevLeftFootX.q, math::quatIdentity());
}

TEST(MotionOutputTest, OverrideCopiesAtFullWeightAndKeepsAtNone)
{
    MotionOutput out, layer;
    out.m_MotionX = Move(1.0f);
    layer.m_MotionX = Move(3.0f, 0.5f);
    layer.m_Velocity = {1, 2, 3, 0};
    layer.m_PivotXZWeight = 1.0f;
    MotionOutput kept = out;
    MotionAddOverrideLayer(&kept, &layer, 0.0f, true, true, FullMask());
    ExpectNear(kept.m_MotionX, out.m_MotionX);
    // A step of 0 times the difference leaves the velocity exactly as it was; the transform above
    // gets a tolerance since its rotation passes through nlerp.
    EXPECT_EQ(kept.m_Velocity, out.m_Velocity);
    MotionOutput half = out;
    MotionAddOverrideLayer(&half, &layer, 0.5f, true, true, FullMask());
    EXPECT_FLOAT_EQ(half.m_MotionX.t.x, 2.0f);
    EXPECT_FLOAT_EQ(half.m_PivotXZWeight, 0.5f);
    MotionOutput full = out;
    MotionAddOverrideLayer(&full, &layer, 1.0f, true, true, FullMask());
    // Full weight goes through the copy, so equality is exact.
    EXPECT_EQ(full.m_MotionX, layer.m_MotionX);
    EXPECT_EQ(full.m_Velocity, layer.m_Velocity);

    // The copy follows the groups: without motion and human nothing moves.
    MotionOutput untouched = out;
    // The full mask selects nothing here, since its bits count only together with human.
    MotionOutputCopy(&untouched, &layer, false, false, FullMask());
    EXPECT_EQ(untouched.m_MotionX, out.m_MotionX);
    EXPECT_EQ(untouched.m_Velocity, out.m_Velocity);
}

TEST(MotionOutputTest, DeltaRotationRoundTripsThroughTheAngularVelocity)
{
    MotionOutput out;
    out.m_DeltaTime = 0.5f;
    // The sign of w makes no difference: only the vector part is used after normalizing. Its
    // length 0.1987 gives an angle near 0.4, and over 0.5 seconds that is 0.8 per second.
    for (float w : {-0.9801f, 0.9801f})
    {
        MotionOutputSetDeltaRotation(&out, {0.0f, -0.1987f, 0.0f, w});
        ExpectNear(out.m_AngularVelocity, {0.0f, -0.8f, 0.0f, 0.0f}, 5e-3f);  // the approximate arcsine
    }
    // Normalizes to the identity, whose zero vector part has no axis to divide out.
    MotionOutputSetDeltaRotation(&out, {0.0f, 0.0f, 0.0f, 2.0f});
    EXPECT_EQ(out.m_AngularVelocity, math::float4());

    // A quarter turn about Y, sent through both the approximate arcsine and the approximate sine
    // and cosine.
    const math::float4 quarter = {0.0f, std::sqrt(0.5f), 0.0f, std::sqrt(0.5f)};
    MotionOutputSetDeltaRotation(&out, quarter);
    ExpectNear(MotionOutputGetDeltaRotation(&out), quarter, 2e-3f);

    MotionOutputSetDeltaPosition(&out, {1, 2, 3, 0});
    EXPECT_EQ(out.m_Velocity, math::float4(2, 4, 6, 0));
    EXPECT_EQ(MotionOutputGetDeltaPosition(&out), math::float4(1, 2, 3, 0));
    // Without elapsed time the setters store zero, and the getters then return no movement and the
    // exact identity.
    out.m_DeltaTime = 0.0f;
    MotionOutputSetDeltaTransform(&out, Move(1.0f, 1.0f));
    EXPECT_EQ(out.m_Velocity, math::float4());
    EXPECT_EQ(out.m_AngularVelocity, math::float4());
    EXPECT_EQ(MotionOutputGetDeltaTransform(&out), math::xform());

    MotionOutput cleared;
    cleared.m_DeltaTime = 3.0f;
    cleared.m_PrevMotionX = Move(2.0f);
    cleared.m_TargetX = Move(5.0f);
    cleared.m_GravityWeight = 1.0f;
    MotionOutputClear(&cleared);
    EXPECT_EQ(cleared.m_DeltaTime, 0.0f);
    EXPECT_EQ(cleared.m_TargetX, math::xform());
    // The previous motion has to outlive the clear, unlike the target and the gravity weight.
    EXPECT_EQ(cleared.m_PrevMotionX, Move(2.0f));
    EXPECT_EQ(cleared.m_GravityWeight, 0.0f);
}
