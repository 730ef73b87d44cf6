/*
 * Drives a SpeedTreeWind through chosen absolute times and checks what it leaves in its shader
 * table, its oscillation clocks and its current direction and strength. The usual order is to set
 * parameters, give a target with SetDirectionAndStrength, call Advance with an enable flag and a
 * time, then read the results back. Later steps depend on the time of the step before, so the
 * order of the Advance calls is part of each scenario. The last two tests leave the simulation
 * aside and check hashes, copying of settings and serialization in both byte orders.
 */
#include "Runtime/Terrain/SpeedTreeWind.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Serialize/TypeTree.h"
#include "Tests/Runtime/Serialize/TransferTestSupport.h"
#include "Tests/Runtime/Terrain/TerrainTestSupport.h"
#include "tools/assetwriter/AssetWriter/SerializedFileWriter.h"

namespace
{
// Table vector i, component c.
float Table(const SpeedTreeWind& wind, int vector, int component)
{
    // The table is a flat run of floats, four to a vector: vector 5, component 3 is float 23.
    return wind.GetShaderTable()[vector * 4 + component];
}

// Oscillation component k's curve rises 0, 1, ..., 9.
void RisingCurves(SpeedTreeWind& wind)
{
    for (auto& curve : wind.m_sParams.m_afOscillation)
        for (int i = 0; i < SpeedTreeWind::kCurvePoints; ++i)
            curve[i] = float(i);
}

TEST(SpeedTreeWindTest, TheFirstStepFillsTheTableWithoutMovingTheClocks)
{
    SpeedTreeWind wind;
    RisingCurves(wind);
    wind.m_sParams.m_fGlobalHeight = 0.0f;
    wind.Advance(true, 10.0);
    // Time 10 is where the wind starts counting, not ten seconds that have passed, so the clocks
    // must still be 0.
    for (int k = 0; k < SpeedTreeWind::kOscillationComponents; ++k)
        EXPECT_EQ(wind.GetClocks()[k], 0.0f) << k;
    EXPECT_EQ(Table(wind, 0, 0), 1.0f);
    EXPECT_EQ(Table(wind, 1, 2), 1.0f);  // a global height of 0 reads as 1
    EXPECT_EQ(Table(wind, 1, 3), 2.0f);
    EXPECT_EQ(Table(wind, 3, 0), 0.75f);
    EXPECT_EQ(Table(wind, 14, 2), 10.0f);

    // 0 -> 1 over 5 s from 10; the same target again half way restarts nothing.
    wind.SetDirectionAndStrength(Vector4f(1.0f, 0.0f, 0.0f, 1.0f));
    // The transition counts from the last step before the target was set, at 10. If the repeated
    // call below restarted it at 10.5, the strength at 11 would miss the 0.104 expected.
    wind.Advance(true, 10.5);
    wind.SetDirectionAndStrength(Vector4f(1.0f, 0.0f, 0.0f, 1.0f));
    // A copy, because GetClocks points at the wind's own clocks and the next Advance changes them.
    const std::vector<float> before(wind.GetClocks(), wind.GetClocks() + SpeedTreeWind::kOscillationComponents);
    wind.Advance(true, 11.0);
    EXPECT_NEAR(wind.GetCurrentStrength(), 0.04f * 2.6f, 1e-6f);  // p = 0.2: p^2 (3 - 2p)

    // Another instance's clocks take exactly the last step's increments.
    float clocks[SpeedTreeWind::kOscillationComponents] = {5.0f};
    // The first clock starts at 5 and the others at 0, which shows that the increments are added
    // to what the caller passes in.
    wind.ComputeOscillationTimes(clocks);
    for (int k = 0; k < SpeedTreeWind::kOscillationComponents; ++k)
    {
        const float increment = wind.GetClocks()[k] - before[k];
        EXPECT_GT(increment, 0.0f) << k;
        EXPECT_FLOAT_EQ(clocks[k], (k == 0 ? 5.0f : 0.0f) + increment) << k;
    }
}

TEST(SpeedTreeWindTest, TheOppositeDirectionTakesTheFullResponseThroughZero)
{
    SpeedTreeWind wind;
    // A first step at 0 fixes the start, so the times below are also the seconds since the turn
    // began.
    wind.Advance(true, 0.0);
    wind.SetDirectionAndStrength(Vector4f(-1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(wind.InTransition());
    wind.Advance(true, 1.0);
    // At 1 s of 2.5 s, p is 0.4 and the direction has not moved yet.
    EXPECT_EQ(wind.GetCurrentDirection(), Vector3f(1.0f, 0.0f, 0.0f));
    // q = 0.5 at p = 0.5, half of 2.5 s.
    wind.Advance(true, 1.25);
    // Half way the direction is the zero vector, so code that reads it during a transition can't
    // count on unit length.
    EXPECT_EQ(wind.GetCurrentDirection(), Vector3f::zero);
    EXPECT_TRUE(wind.InTransition());
    wind.Advance(true, 2.5);
    EXPECT_EQ(wind.GetCurrentDirection(), Vector3f(-1.0f, 0.0f, 0.0f));
    EXPECT_FALSE(wind.InTransition());
}

TEST(SpeedTreeWindTest, StrengthTransitionsLastBetweenHalfAndTheWholeResponse)
{
    struct Case
    {
        float from, to, response;
        double seconds;
    };
    // The durations fit response * (0.5 + 0.5 * |to - from|): a change of 0.5 with response 5
    // takes 5 * 0.75 = 3.75 s, whether the strength rises or falls.
    const Case cases[] = {
        {0.0f, 1.0f, 5.0f, 5.0},
        {0.0f, 0.5f, 5.0f, 3.75},
        {1.0f, 0.5f, 5.0f, 3.75},
        // An empty transition is complete at once.
        {0.0f, 1.0f, 0.0f, 0.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to << " response " << c.response);
        SpeedTreeWind wind;
        wind.m_sParams.m_fStrengthResponse = c.response;
        wind.Advance(true, 0.0);
        wind.SetDirectionAndStrength(Vector4f(1.0f, 0.0f, 0.0f, c.from));
        // A long wait ends the transition to the starting strength, so the one under test begins
        // at exactly 100.
        wind.Advance(true, 100.0);
        ASSERT_EQ(wind.GetCurrentStrength(), c.from);
        wind.SetDirectionAndStrength(Vector4f(1.0f, 0.0f, 0.0f, c.to));
        // An empty transition has no moment before its end that could be tested.
        if (c.seconds > 0.0)
        {
            // Still running at 99% of the time and finished at 100%, which pins the duration from
            // both sides.
            wind.Advance(true, 100.0 + c.seconds * 0.99);
            EXPECT_TRUE(wind.InTransition());
        }
        wind.Advance(true, 100.0 + c.seconds);
        EXPECT_EQ(wind.GetCurrentStrength(), c.to);
        EXPECT_FALSE(wind.InTransition());
    }
}

TEST(SpeedTreeWindTest, CurvesAreSampledByTheEffectiveStrength)
{
    struct Case
    {
        float strength;
        float sample;  // of the curve 0, 10, 20, ..., 90
    };
    // Strength 1 lands on the last of the ten points, so 0.5 lands on 0.5 * 9 = 4.5, half way
    // between 40 and 50. Strengths outside 0 to 1 are clamped: 2 reads the last point and -1 the
    // first.
    const Case cases[] = {{1.0f, 90.0f}, {0.5f, 45.0f}, {2.0f, 90.0f}, {-1.0f, 0.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.strength);
        SpeedTreeWind wind;
        // With no response time the strength reaches its target within the single Advance below.
        wind.m_sParams.m_fStrengthResponse = 0.0f;
        for (int i = 0; i < SpeedTreeWind::kCurvePoints; ++i)
            wind.m_sParams.m_afGlobalDistance[i] = float(i) * 10.0f;
        wind.SetDirectionAndStrength(Vector4f(1.0f, 0.0f, 0.0f, c.strength));
        wind.Advance(true, 0.0);
        EXPECT_FLOAT_EQ(Table(wind, 1, 1), c.sample);
        // The table carries the clamped strength too, not the one that was set.
        EXPECT_EQ(Table(wind, 0, 3), c.strength > 1.0f ? 1.0f : (c.strength < 0.0f ? 0.0f : c.strength));
    }
}

TEST(SpeedTreeWindTest, SharpnessAnchorAndAdherencesFollowTheirParameters)
{
    SpeedTreeWind wind;
    wind.m_sParams.m_fStrengthResponse = 0.0f;
    // Index 9 is the curve point that strength 1 samples, so setting it alone is enough here.
    wind.m_sParams.m_afOscillation[5][9] = 1e-8f;  // below 2^-23: no sharpness
    wind.m_sParams.m_afOscillation[8][9] = 4.0f;
    // Both levels get the same 3, so the 3 and the 6 expected in the table can't come from
    // different curve values.
    wind.m_sParams.m_sBranch[0].m_afDirectionAdherence[9] = 3.0f;
    wind.m_sParams.m_sBranch[1].m_afDirectionAdherence[9] = 3.0f;
    wind.m_abOptions[SpeedTreeWind::BRANCH_DIRECTIONAL_2] = true;
    wind.m_fMaxBranchLevel1Length = 2.0f;
    wind.m_afBranchWindAnchor[1] = 5.0f;
    wind.m_sParams.m_fAnchorOffset = -1.0f;  // (1, 0 - 1, 0) leans the anchor down
    wind.SetDirectionAndStrength(Vector4f(1.0f, 0.0f, 0.0f, 1.0f));
    wind.Advance(true, 0.0);
    EXPECT_EQ(Table(wind, 10, 1), 0.0f);
    EXPECT_FLOAT_EQ(Table(wind, 13, 1), (1.0f / 4.0f) * 20.0f * 10.0f);
    EXPECT_EQ(Table(wind, 6, 1), 3.0f);
    EXPECT_EQ(Table(wind, 6, 2), 6.0f);
    const float h = 2.0f / std::sqrt(2.0f);  // the length along (1, -1, 0) / sqrt 2
    // About (1.414, 3.586, 0), of length 3.855. The table holds the direction in the first
    // components of vector 5 and the length in the fourth.
    const Vector3f anchor(h, 5.0f - h, 0.0f);
    EXPECT_NEAR(Table(wind, 5, 3), Magnitude(anchor), 1e-5f);
    EXPECT_NEAR(Table(wind, 5, 0), anchor.x / Magnitude(anchor), 1e-6f);
}

TEST(SpeedTreeWindTest, ADisabledStepWritesTheStillValuesAndKeepsTheClocks)
{
    SpeedTreeWind wind;
    RisingCurves(wind);
    wind.m_fMaxBranchLevel1Length = 1.0f;
    wind.SetDirectionAndStrength(Vector4f(0.0f, 0.0f, 1.0f, 1.0f));
    wind.Advance(true, 0.0);
    // A second enabled step moves the clocks away from 0 and leaves the transition unfinished, so
    // the checks below have something to lose.
    wind.Advance(true, 1.0);
    const std::vector<float> clocks(wind.GetClocks(), wind.GetClocks() + SpeedTreeWind::kOscillationComponents);
    const float anchorLength = Table(wind, 5, 3);
    wind.Advance(false, 2.0);
    EXPECT_EQ(std::vector<float>(wind.GetClocks(), wind.GetClocks() + SpeedTreeWind::kOscillationComponents),
              clocks);
    EXPECT_TRUE(wind.InTransition());
    // The whole table is compared, so a value left over from the enabled steps shows up wherever
    // it lies.
    std::vector<float> still(SpeedTreeWind::kShaderTableFloats, 0.0f);
    still[0] = 1.0f;
    still[1 * 4 + 2] = still[1 * 4 + 3] = 1.0f;
    still[5 * 4 + 3] = anchorLength;  // not written
    still[8 * 4 + 2] = still[11 * 4 + 2] = 1.0f;
    still[14 * 4 + 3] = 1.0f;
    EXPECT_EQ(std::vector<float>(wind.GetShaderTable(), wind.GetShaderTable() + SpeedTreeWind::kShaderTableFloats),
              still);
}

TEST(SpeedTreeWindTest, HashesCoverTheSettingsTheyName)
{
    SpeedTreeWind a, b;
    EXPECT_EQ(a.ComputeHash(), b.ComputeHash());
    // The changes to b add up from here on; the two hashes are compared again after them to see
    // which one reacts.
    b.m_abOptions[SpeedTreeWind::ROLLING] = true;
    EXPECT_NE(a.ComputeHash(), b.ComputeHash());
    EXPECT_EQ(a.ComputeGlobalWindHash(), b.ComputeGlobalWindHash());
    b.m_sParams.m_sBranch[0].m_fTwitch = 0.1f;
    EXPECT_EQ(a.ComputeGlobalWindHash(), b.ComputeGlobalWindHash());
    b.m_abOptions[SpeedTreeWind::GLOBAL_PRESERVE_SHAPE] = true;
    EXPECT_NE(a.ComputeGlobalWindHash(), b.ComputeGlobalWindHash());

    // Settings copy over; the simulation stays.
    SpeedTreeWind c;
    c.Advance(true, 3.0);
    c.SetDirectionAndStrength(Vector4f(0.0f, 1.0f, 0.0f, 0.5f));
    c.CopySettingsFrom(b);
    EXPECT_EQ(c.ComputeHash(), b.ComputeHash());
    // The direction given to c before the copy is still its target.
    EXPECT_EQ(c.GetTargetDirection(), Vector3f(0.0f, 1.0f, 0.0f));
}

TEST(SpeedTreeWindAssetTest, TheAssetStreams1376BytesAfterItsNameAndReadsInBothOrders)
{
    auto* asset = static_cast<SpeedTreeWindAsset*>(
        Object::Produce(ClassID_SpeedTreeWindAsset, 0, kMemBaseObject, kCreateAndRegister));
    // Values unlike the defaults, one of them deep in the leaf settings, so a read that stops
    // early or shifts its fields changes the result.
    asset->m_Wind.m_sParams.m_fGustFallScalar = 7.0f;
    asset->m_Wind.m_abOptions[SpeedTreeWind::ROLLING] = true;
    asset->m_Wind.m_sParams.m_sLeaf[1].m_afTwitchThrow[9] = 3.0f;
    const uint32_t hash = asset->ComputeHash();

    const std::vector<uint8_t> wind = transfertest::Write(asset->m_Wind);
    EXPECT_EQ(wind.size(), SpeedTreeWind::kSettingsBytes);
    const std::vector<uint8_t> bytes = transfertest::WriteVirtual(*asset);
    TypeTree tree(kMemTypeTree);
    GenerateTypeTree(*asset, tree, 0);
    std::vector<uint8_t> swapped = bytes;
    // The type tree tells the swap how wide the fields are; the result stands in for a stream of
    // the other byte order.
    ASSERT_TRUE(SwapObjectBytesByTypeTree(tree, swapped.data(), swapped.size()));
    for (bool big : {false, true})
    {
        auto* read = static_cast<SpeedTreeWindAsset*>(
            Object::Produce(ClassID_SpeedTreeWindAsset, 0, kMemBaseObject, kCreateAndRegister));
        read->ComputeHash();  // of the defaults; reading makes it stale
        if (big)
            ReadStreamedFromMemory<true>(swapped.data(), swapped.size(),
                                         [&](auto& r) { read->VirtualRedirectTransfer(r); });
        else
            transfertest::ReadVirtual(*read, bytes);
        EXPECT_EQ(read->ComputeHash(), hash);
        EXPECT_EQ(read->m_Wind.m_sParams.m_sLeaf[1].m_afTwitchThrow[9], 3.0f);
        // Produced objects are registered and not owned by a smart pointer, so the test destroys
        // them itself.
        DestroySingleObject(read);
    }
    DestroySingleObject(asset);
}
}  // namespace
