/*
 * Pins down the numeric behaviour of the animation curves: Hermite interpolation, key insertion
 * and removal, wrap modes, stepped tangents and time scaling. Evaluate goes through a cache that
 * GetEvaluationCache exposes, while EvaluateWithoutCache and EvaluateClamp are checked as separate
 * routes to the same values. Because the cache persists between calls, the order of evaluations
 * inside a test is part of what is tested. Keyframes are written as time, value, incoming slope,
 * outgoing slope.
 */
#include "Runtime/Math/AnimationCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

static const float kInf = std::numeric_limits<float>::infinity();

// The result of AddKey is ignored, so a second key at an already used time would be dropped
// silently; keys that must share a time have to go in through Assign.
static AnimationCurve MakeCurve(std::initializer_list<KeyframeTpl<float>> keys)
{
    AnimationCurve c;
    for (const auto& k : keys)
        c.AddKey(k);
    return c;
}

TEST(AnimationCurve, HermiteSegment)
{
    // Omitted slopes are zero, so the segment eases in and out: at 0.25 the value is 3 * 0.0625 -
    // 2 * 0.015625 = 0.15625, not the linear 0.25.
    AnimationCurve c = MakeCurve({{0, 0}, {1, 1}});
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(c.Evaluate(0.25f), 0.15625f);
    float v;
    c.EvaluateWithoutCache(0.25f, v);
    EXPECT_FLOAT_EQ(v, 0.15625f);
    EXPECT_FLOAT_EQ(c.EvaluateClamp(0.25f), 0.15625f);
}

TEST(AnimationCurve, EmptyAndSingleKey)
{
    AnimationCurve c;
    // An empty curve reports a reversed range, start above end, which no real set of keys can
    // produce.
    EXPECT_EQ(c.GetRange(), std::make_pair(kInf, -kInf));
    EXPECT_EQ(c.Evaluate(3.0f), 0.0f);
    EXPECT_EQ(c.EvaluateClamp(3.0f), 0.0f);
    c.AddKey(KeyframeTpl<float>(1.0f, 7.0f));
    // With a single key its value holds at any time, however far away.
    EXPECT_EQ(c.Evaluate(-100.0f), 7.0f);
    // A key at an occupied time is refused with -1 and the count stays 1; otherwise AddKey returns
    // the index at which the key was sorted in.
    EXPECT_EQ(c.AddKey(KeyframeTpl<float>(1.0f, 9.0f)), -1);
    EXPECT_EQ(c.GetKeyCount(), 1);
    EXPECT_EQ(c.AddKey(KeyframeTpl<float>(0.5f, 9.0f)), 0);
    EXPECT_EQ(c.AddKey(KeyframeTpl<float>(3.0f, 9.0f)), 2);
    EXPECT_EQ(c.GetRange(), std::make_pair(0.5f, 3.0f));
    // The end index is exclusive: keys 0 and 1 go, and the key at time 3 moves down to index 0.
    c.RemoveKeys(0, 2);
    EXPECT_EQ(c.GetKeyCount(), 1);
    EXPECT_EQ(c.GetKey(0).time, 3.0f);
}

// Mode numbers seen by callers differ from those stored. Only 2, 4 and 8 survive a round trip; 0,
// 1 and 16 are stored as 2 and so read back as 8.
TEST(AnimationCurve, WrapModeNumbering)
{
    AnimationCurve c;
    struct Case
    {
        int script, internal, readBack;
    } cases[] = {{2, 1, 2}, {4, 0, 4}, {8, 2, 8}, {0, 2, 8}, {1, 2, 8}, {16, 2, 8}};
    for (const Case& k : cases)
    {
        c.SetPreInfinity(k.script);
        c.SetPostInfinity(k.script);
        EXPECT_EQ(c.GetPreInfinityInternal(), k.internal);
        EXPECT_EQ(c.GetPostInfinityInternal(), k.internal);
        EXPECT_EQ(c.GetPreInfinity(), k.readBack);
        EXPECT_EQ(c.GetPostInfinity(), k.readBack);
    }
}

TEST(AnimationCurve, WrapTime)
{
    AnimationCurve c = MakeCurve({{0, 0}, {2, 1}});
    c.SetPreInfinity(kWrapModePingPong);
    c.SetPostInfinity(kWrapModePingPong);
    // The range 0..2 gives a ping-pong cycle of 4: time 3 is one unit into the way back, so 1, and
    // 5 is one full cycle plus 1. Time -1 mirrors about the first key, also to 1.
    EXPECT_FLOAT_EQ(c.WrapTime(3.0f), 1.0f);
    EXPECT_FLOAT_EQ(c.WrapTime(5.0f), 1.0f);
    EXPECT_FLOAT_EQ(c.WrapTime(-1.0f), 1.0f);
    c.SetPostInfinity(kWrapModeLoop);
    // Looping subtracts whole periods of 2, so 5 becomes 1 and 2.5 becomes 0.5.
    EXPECT_FLOAT_EQ(c.WrapTime(5.0f), 1.0f);
    EXPECT_FLOAT_EQ(c.WrapTime(2.5f), 0.5f);
    c.SetPostInfinity(kWrapModeClampForever);
    EXPECT_EQ(c.WrapTime(99.0f), 2.0f);
}

// The cached path and the plain Hermite form must agree in every wrap mode,
// before, inside and after the key range, at times walked forward and back.
// Exactly at the last key a repeating curve jumps: the cached path gives the
// start of the next repetition, the plain form the last key, so that one
// time is left out.
TEST(AnimationCurve, CacheAgreesWithPlainEvaluationInEveryMode)
{
    const int modes[] = {kWrapModeLoop, kWrapModePingPong, kWrapModeClampForever};
    for (int pre : modes)
        for (int post : modes)
        {
            // Uneven spacing (1.5, 0.5 and 2) and differing in and out slopes make a wrong segment
            // or a swapped tangent show up as a wrong value.
            AnimationCurve c = MakeCurve({{-1, 2, 0, 1}, {0.5f, -1, 3, -2}, {1, 0.5f, 0.5f, 0.5f}, {3, 4, -1, 2}});
            c.SetPreInfinity(pre);
            c.SetPostInfinity(post);
            // Times run from -10 to 10, while the keys span -1 to 3, so several repetitions are
            // crossed on both sides.
            for (int i = -400; i <= 400; ++i)
            {
                float t = i * 0.025f;
                if (t == 3.0f && post == kWrapModeLoop)
                    continue;
                float plain;
                c.EvaluateWithoutCache(t, plain);
                ASSERT_NEAR(c.Evaluate(t), plain, 2e-4f) << t << " pre " << pre << " post " << post;
            }
            // The same curve is walked backwards, starting from the cache the forward walk left
            // behind. A stride of 7 steps (0.175) lands on other offsets within each segment and
            // asks for times before the cached span.
            for (int i = 400; i >= -400; i -= 7)
            {
                float t = i * 0.025f;
                if (t == 3.0f && post == kWrapModeLoop)
                    continue;
                float plain;
                c.EvaluateWithoutCache(t, plain);
                ASSERT_NEAR(c.Evaluate(t), plain, 2e-4f) << t;
            }
        }
}

TEST(AnimationCurve, RepeatAtLastKeyGivesFirstValue)
{
    AnimationCurve c = MakeCurve({{0, 5}, {1, 9}});
    c.SetPostInfinity(kWrapModeLoop);
    EXPECT_FLOAT_EQ(c.Evaluate(1.0f), 5.0f);
    // The cache keeps serving the same repetition.
    EXPECT_FLOAT_EQ(c.GetEvaluationCache().time, 1.0f);
    // The cached span is in unwrapped time, 1 to 2, so 1.5 is the middle of the second repetition:
    // halfway from 5 to 9 is 7.
    EXPECT_FLOAT_EQ(c.GetEvaluationCache().timeEnd, 2.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(1.5f), 7.0f);
}

TEST(AnimationCurve, ClampCachesCoverTheEnds)
{
    AnimationCurve c = MakeCurve({{2, 1}, {4, 3}});
    // Before the first key the cached span is finite, from -5998 up to the first key at 2; after
    // the last key it extends to infinity.
    EXPECT_EQ(c.Evaluate(2.0f - 5000.0f), 1.0f);
    EXPECT_EQ(c.GetEvaluationCache().time, 2.0f - 6000.0f);
    EXPECT_EQ(c.GetEvaluationCache().timeEnd, 2.0f);
    EXPECT_EQ(c.Evaluate(10.0f), 3.0f);
    EXPECT_EQ(c.GetEvaluationCache().time, 4.0f);
    EXPECT_EQ(c.GetEvaluationCache().timeEnd, kInf);

    EXPECT_EQ(c.EvaluateClamp(1e6f), 3.0f);
    EXPECT_EQ(c.EvaluateClamp(-1e6f), 1.0f);
    EXPECT_EQ(c.EvaluateClamp(4.0f), 3.0f);

    // Any change of keys or modes drops the caches.
    c.SetPostInfinity(kWrapModeLoop);
    // A dropped cache starts at +infinity, so no finite time lies within it.
    EXPECT_EQ(c.GetEvaluationCache().time, kInf);
    EXPECT_EQ(c.GetEvaluationCache().index, 0);
}

TEST(AnimationCurve, SteppedKeys)
{
    // An infinite outgoing slope holds the left key's value until the next key is reached.
    AnimationCurve c = MakeCurve({{0, 1, 0, kInf}, {1, 5}, {2, 0}});
    EXPECT_EQ(c.Evaluate(0.99f), 1.0f);
    float v;
    c.EvaluateWithoutCache(0.5f, v);
    EXPECT_EQ(v, 1.0f);
    // Stepping belongs to its own segment: the next one, from 5 to 0 with flat tangents, blends to
    // 2.5 at its middle.
    EXPECT_NE(c.Evaluate(1.5f), 5.0f);

    AnimationCurveVec3 vc;
    // Only x has an infinite slope, so x holds at 0 while y still blends to 0.5.
    vc.AddKey(KeyframeTpl<Vector3f>(0, Vector3f(0, 0, 0), Vector3f(0, 0, 0), Vector3f(kInf, 0, 0)));
    vc.AddKey(KeyframeTpl<Vector3f>(1, Vector3f(1, 1, 1)));
    Vector3f r = vc.EvaluateClamp(0.5f);
    EXPECT_EQ(r.x, 0.0f); // stepped component
    EXPECT_FLOAT_EQ(r.y, 0.5f);

    AnimationCurveQuat qc;
    qc.AddKey(KeyframeTpl<Quaternionf>(0, Quaternionf(0, 0, 0, 1), Quaternionf(0, 0, 0, 0), Quaternionf(0, kInf, 0, 0)));
    qc.AddKey(KeyframeTpl<Quaternionf>(1, Quaternionf(1, 0, 0, 0)));
    Quaternionf q = qc.EvaluateClamp(0.5f);
    EXPECT_EQ(q, Quaternionf(0, 0, 0, 1)); // all four components step together
}

// Stretching time by 2 doubles key times and halves slopes, since the same rise is spread over
// twice the time: 2 becomes 1 and 4 becomes 2.
TEST(AnimationCurve, ScaleCurveTime)
{
    AnimationCurve c = MakeCurve({{0, 0, 0, 2}, {1, 1, 4, 0}});
    ScaleCurveTime(c, 2.0f);
    EXPECT_EQ(c.GetKey(1).time, 2.0f);
    EXPECT_EQ(c.GetKey(0).outSlope, 1.0f);
    EXPECT_EQ(c.GetKey(1).inSlope, 2.0f);
}

// Keys that share one time (stored data only) have a wrap period of 0: the
// repeating and ping-pong modes clamp instead of dividing by zero.
TEST(AnimationCurve, ZeroPeriodIsClamped)
{
    const KeyframeTpl<float> keys[] = {{1, 2}, {1, 6}};
    for (int mode : {kWrapModeLoop, kWrapModePingPong})
    {
        AnimationCurve c;
        // Assign takes the keys as given; AddKey would refuse the second key at time 1.
        c.Assign(keys, keys + 2);
        c.SetPreInfinity(mode);
        c.SetPostInfinity(mode);
        // Past the shared time the last key's value holds, before it the first key's, with and
        // without the cache.
        EXPECT_EQ(c.Evaluate(5.0f), 6.0f);
        EXPECT_EQ(c.Evaluate(-5.0f), 2.0f);
        float v;
        c.EvaluateWithoutCache(5.0f, v);
        EXPECT_EQ(v, 6.0f);
        c.EvaluateWithoutCache(-5.0f, v);
        EXPECT_EQ(v, 2.0f);
        EXPECT_EQ(c.WrapTime(7.0f), 1.0f);
    }
}
