/*
 * Checks that a probe set written to disk is loaded and solved when its environment resolution is
 * 8, and refused with a logged error when it is 16. Each test maps a system, writes the probe set
 * with its LightProbes, and only then calls LoadRuntimeData on the folder holding them.
 */
#include <gtest/gtest.h>

#include "Runtime/Graphics/BakedLighting/LightProbes.h"
#include "Tests/Runtime/GI/GITestSupport.h"

namespace
{
using gitest::GITest;

class GIProbeSetTest : public GITest
{
protected:
    // Two probes in one probe set of that environment resolution.
    LightProbes& MakeProbes(int32_t environmentResolution)
    {
        const Hash128 hash = WriteGIProbeSet(m_Folder, Geo::GeoGuid {7, 0, 0, 0}, environmentResolution,
                                             {0, 0, 0, 1, 0, 0});
        LightProbeData data;
        data.m_Positions.push_back(Vector3f(0, 0, 0));
        data.m_Positions.push_back(Vector3f(1, 0, 0));
        ProbeSetIndex set;
        set.m_Hash = hash;
        // Offset 0 and size 2 cover exactly the two positions pushed above.
        set.m_Offset = 0;
        set.m_Size = 2;
        data.m_ProbeSets.push_back(set);
        SphericalHarmonicsL2 zero;
        zero.SetZero();
        dynamic_array<SphericalHarmonicsL2> coefficients(2, zero);
        LightProbes& probes = Produce<LightProbes>();
        // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function
        // returning void.
        EXPECT_TRUE(probes.SetBakedData(data, coefficients));
        m_Settings->SetLightProbes(&probes);
        return probes;
    }
};

TEST_F(GIProbeSetTest, AProbeSetIsSolvedIntoTheLightProbesRealtimeCoefficients)
{
    MapSystems({Plane(1)}, {{0, 0, 0}}, 4);
    LightProbes& probes = MakeProbes(8);
    Runtime().LoadRuntimeData(m_Folder.c_str());
    EXPECT_EQ(Runtime().GetLoadedProbeSets().size(), 1u);
    // Compares addresses, not values: the light probes must hand out the runtime's own array.
    EXPECT_EQ(probes.GetRealtimeCoefficients(), &Runtime().GetRealtimeProbeCoefficients());
    m_Render->SetAmbientMode(RenderSettings::kAmbientFlat);
    m_Render->SetAmbientColors(ColorRGBAf(1, 1, 1, 1), ColorRGBAf(), ColorRGBAf());
    Runtime().UpdateEnvironmentLighting(ComputeEnvironmentLightingHash());
    SolveFrames();
    const dynamic_array<SphericalHarmonicsL1>& out = Runtime().GetRealtimeProbeCoefficients();
    // Fatal on purpose, so out[1] is not indexed when the array is too short.
    ASSERT_EQ(out.size(), 2u);
    // A uniform white sky: a constant term of 4π·0.282095 and no direction.
    EXPECT_NEAR(out[1].sh[0], 3.5449f, 1e-3f);
    EXPECT_NEAR(out[1].sh[1], 0.0f, 1e-4f);
    // Each colour takes four coefficients in a row, so the third starts at 2 * 4 = 8.
    EXPECT_NEAR(out[1].sh[8], 3.5449f, 1e-3f) << "the third colour's constant term";
    Runtime().Clear();
    EXPECT_EQ(Runtime().GetLoadedProbeSets().size(), 0u);
}

TEST_F(GIProbeSetTest, AProbeSetOfAnotherEnvironmentResolutionIsRefused)
{
    MapSystems({Plane(1)}, {{0, 0, 0}}, 4);
    MakeProbes(16);
    Runtime().LoadRuntimeData(m_Folder.c_str());
    EXPECT_TRUE(testlog::Contains("Error adding probe set: Environment resolution is not matching."));
    EXPECT_EQ(Runtime().GetLoadedProbeSets().size(), 0u);
}
}  // namespace
