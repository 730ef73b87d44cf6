/*
 * Packs small rotation curves and checks both the stored form and the curve that comes back.
 * CurveAt supplies curves whose in- and out-slopes agree, the compact case, and tests that need
 * another layout edit a key or the packed counts afterwards. Times are compared exactly, rotations
 * and most slopes within a tolerance.
 */
#include <cmath>
#include <vector>

#include "Runtime/Mesh/CompressedAnimationCurve.h"

namespace
{
// Each key turns the angle by a further 0.3, so the rotations differ while sine and cosine keep
// them at unit length.
AnimationCurveQuat CurveAt(std::initializer_list<float> times)
{
    AnimationCurveQuat curve;
    float angle = 0.0f;
    for (float t : times)
    {
        const Quaternionf value(std::sin(angle), 0.0f, 0.0f, std::cos(angle));
        const Quaternionf slope(0.25f, -0.5f, 0.0f, 0.125f);
        curve.AddKey(KeyframeTpl<Quaternionf>(t, value, slope, slope));
        angle += 0.3f;
    }
    return curve;
}

std::vector<float> Times(const AnimationCurveQuat& curve)
{
    std::vector<float> times;
    for (int i = 0; i < curve.GetKeyCount(); ++i)
        times.push_back(curve.GetKey(i).time);
    return times;
}
}  // namespace

TEST(CompressedAnimationCurveTest, TimesAreDeltaCodedHundredths)
{
    struct Case
    {
        std::initializer_list<float> keys;
        std::vector<uint32_t> differences;
        std::vector<float> back;
    };
    // 0.125 is 12.5 hundredths, truncated to 12, and comes back as 0.12. The curve starting at
    // -0.5 is moved to start at 0, with its spacing of one second kept.
    for (const Case& c : {Case{{0.0f, 0.5f, 1.25f}, {0, 50, 75}, {0.0f, 0.5f, 1.25f}},
                          Case{{0.125f}, {12}, {0.12f}}, Case{{-0.5f, 0.5f}, {0, 100}, {0.0f, 1.0f}}})
    {
        CompressedAnimationCurve compressed;
        compressed.CompressTimeKeys(CurveAt(c.keys));
        std::vector<uint32_t> stored(compressed.m_Times.m_NumItems);
        ASSERT_TRUE(compressed.m_Times.UnpackInts(stored.data()));
        EXPECT_EQ(stored, c.differences);
        AnimationCurveQuat back;
        ASSERT_TRUE(compressed.DecompressTimeKeys(back));
        EXPECT_EQ(Times(back), c.back);
    }
    CompressedAnimationCurve compressed;
    compressed.CompressTimeKeys(CurveAt({0.0f, 0.5f, 1.25f}));
    // The largest difference, 75, lies between 64 and 127 and so needs 7 bits.
    EXPECT_EQ(compressed.m_Times.m_BitSize, 7);
}

TEST(CompressedAnimationCurveTest, SlopesTakeFourFloatsAKeyUnlessOneKeyDiffers)
{
    AnimationCurveQuat curve = CurveAt({0.0f, 0.5f, 1.0f});
    curve.SetPreInfinityInternal(kInternalRepeat);
    CompressedAnimationCurve compressed;
    compressed.CompressQuatCurve(LudraStr("Hips/Spine"), curve);
    // Three keys times four floats, since no key's slopes differ.
    EXPECT_EQ(compressed.m_Slopes.m_NumItems, 12u);
    LudraStr path;
    AnimationCurveQuat back;
    ASSERT_TRUE(compressed.DecompressQuatCurve(path, back));
    EXPECT_EQ(path, LudraStr("Hips/Spine"));
    EXPECT_EQ(back.GetPreInfinityInternal(), kInternalRepeat);
    ASSERT_EQ(back.GetKeyCount(), 3);
    // Equal in- and out-slopes at every key: slopes span one value range per
    // lane and come back as packed.
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(back.GetKey(i).outSlope.y, -0.5f, 1e-6f);
        EXPECT_NEAR(back.GetKey(i).value.x, curve.GetKey(i).value.x, 5e-3f);
        EXPECT_NEAR(back.GetKey(i).value.w, curve.GetKey(i).value.w, 5e-3f);
    }

    // One differing key is enough to store out-slopes for the whole curve: 3 * 8 = 24 floats.
    curve.GetKeyForWriting(1).outSlope = Quaternionf(0.5f, 0.5f, 0.0f, 0.0f);
    compressed.CompressQuatCurve(LudraStr("Hips/Spine"), curve);
    EXPECT_EQ(compressed.m_Slopes.m_NumItems, 24u);
    ASSERT_TRUE(compressed.DecompressQuatCurve(path, back));
    // Six bits hold codes 0 to 63, so 63 steps span the range and a restored slope may be off by a
    // fraction of a step.
    const float step = compressed.m_Slopes.m_Range / 63.0f;
    EXPECT_NEAR(back.GetKey(1).outSlope.x, 0.5f, step);
    EXPECT_NEAR(back.GetKey(1).inSlope.x, 0.25f, step);
}

TEST(CompressedAnimationCurveTest, EqualSlopesPackInNoBits)
{
    AnimationCurveQuat curve;
    const Quaternionf same(0.5f, 0.5f, 0.5f, 0.5f);
    for (float t : {0.0f, 1.0f})
        curve.AddKey(KeyframeTpl<Quaternionf>(t, Quaternionf(), same, same));
    CompressedAnimationCurve compressed;
    compressed.CompressQuatCurve(LudraStr(), curve);
    // With all slope floats equal the range is zero wide, so no bits per item are needed and 0.5
    // comes back exactly.
    EXPECT_EQ(compressed.m_Slopes.m_BitSize, 0);
    LudraStr path;
    AnimationCurveQuat back;
    ASSERT_TRUE(compressed.DecompressQuatCurve(path, back));
    EXPECT_EQ(back.GetKey(1).outSlope.z, 0.5f);
}

TEST(CompressedAnimationCurveTest, PartsThatDisagreeOnTheKeyCountGiveNoCurve)
{
    CompressedAnimationCurve compressed;
    compressed.CompressQuatCurve(LudraStr("a"), CurveAt({0.0f, 1.0f}));
    // Matching counts would be 2, 2 and 8. The rows break the times, the rotations and the slopes
    // in turn; 5 is neither 2 * 4 nor 2 * 8. The last row has huge counts that must be refused
    // before anything is sized by them.
    const uint32_t counts[][3] = {{3, 2, 8}, {2, 3, 8}, {2, 2, 5}, {1u << 30, 1u << 30, 1u << 31}};
    for (const auto& c : counts)
    {
        CompressedAnimationCurve damaged = compressed;
        damaged.m_Times.m_NumItems = c[0];
        // Zero-bit times need no stored bytes, so a raised count cannot be caught by a lack of
        // time data.
        damaged.m_Times.m_BitSize = 0;
        damaged.m_Values.m_NumItems = c[1];
        damaged.m_Slopes.m_NumItems = c[2];
        LudraStr path;
        // Starts with a key, to show that a failure empties the curve it was given.
        AnimationCurveQuat back = CurveAt({0.0f});
        EXPECT_FALSE(damaged.DecompressQuatCurve(path, back)) << c[0] << " " << c[1] << " " << c[2];
        EXPECT_EQ(back.GetKeyCount(), 0);
    }
}
