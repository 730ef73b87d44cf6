/*
 * Checks the light probe asset against one shared fixture: four probes forming a single
 * tetrahedron, with distinct coefficients and two probe sets. Combined reads are compared with the
 * baked values plus a weighted realtime entry, lookups with the fixture's hashes, and the stored
 * form by writing it and reading it back in both byte orders. The last test damages copies of the
 * same data, one rule at a time, and expects the reader to leave an empty asset and one log line.
 * The expected numbers come straight from the fixture, so a change to its offsets, sizes or probe
 * count shows up in several tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Graphics/BakedLighting/LightProbes.h"
#include "Runtime/Serialize/TransferUtilityObject.h"
#include "Tests/Runtime/Core/LogCapture.h"
#include "Tests/Runtime/Graphics/BakedLighting/LightProbesTestSupport.h"
#include "Tests/Runtime/Serialize/TransferTestSupport.h"

namespace
{
using lightprobetest::ExpectSame;
using lightprobetest::HashOf;

class LightProbesTest : public lightprobetest::ProbeTest
{
protected:
    // The unit tetrahedron with its probe sets and one non-tetrahedralized set.
    LightProbes& MakeUnitTetrahedron()
    {
        LightProbes& probes = Make();
        LightProbeData data = lightprobetest::UnitTetrahedron();
        ProbeSetIndex first, second;
        // The two sets cover the four probes without a gap: 0 to 2, then 3. The hash that sorts
        // last is stored first, which lets ProbeSetLookups tell a sorted table from a plain copy.
        first.m_Hash = HashOf(9);
        first.m_Offset = 0;
        first.m_Size = 3;
        second.m_Hash = HashOf(2);
        second.m_Offset = 3;
        second.m_Size = 1;
        data.m_ProbeSets.push_back(first);
        data.m_ProbeSets.push_back(second);
        // The mapped value is an index into m_ProbeSets, not a probe index: 1 selects the second
        // set, with offset 3 and size 1.
        data.m_NonTetrahedralizedProbeSetIndexMap.push_back(HashPair<int32_t>{HashOf(2), 1});
        // The coefficient count has to equal the probe count, and data is moved from here on.
        EXPECT_TRUE(probes.SetBakedData(std::move(data), lightprobetest::DistinctCoefficients(4)));
        probes.SetName("Scene probes");
        return probes;
    }
};

TEST_F(LightProbesTest, CombinedProbesAddTheWeightedRealtimeEntry)
{
    LightProbes& probes = MakeUnitTetrahedron();
    const auto& baked = probes.GetBakedCoefficients();
    SphericalHarmonicsL2 out;

    // Past the probes: zero, with or without a realtime array.
    EXPECT_TRUE(probes.GetCombinedProbe(4, 1.0f, out));
    ExpectSame(out, SphericalHarmonicsL2{});

    dynamic_array<SphericalHarmonicsL1> realtime;
    realtime.resize_initialized(4);
    // Only entry 1 is filled, with twelve different values from 0.25 to 3.0, so reading another
    // realtime entry would add nothing and fail the comparison.
    for (int i = 0; i < 12; ++i)
        realtime[1].sh[i] = 0.25f * float(i + 1);
    probes.SetRealtimeCoefficients(&realtime);
    // The same address comes back, so the asset links to the caller's array and later sees that
    // array's contents. It has to stay alive until it is detached.
    ASSERT_EQ(probes.GetRealtimeCoefficients(), &realtime);

    // A weight of 0 must give the baked values exactly, even with an array linked.
    probes.GetCombinedProbe(1, 0.0f, out);
    ExpectSame(out, baked[1]);
    probes.GetCombinedProbe(1, 2.0f, out);
    SphericalHarmonicsL2 expected = baked[1];
    // The expectation uses the same helper type's addition, so this pins down which entry and
    // which weight are used.
    expected.AddWeighted(realtime[1], 2.0f);
    ExpectSame(out, expected);
    probes.GetCombinedProbe(4, 2.0f, out);
    ExpectSame(out, SphericalHarmonicsL2{});

    // A wrong count keeps the earlier link; null always detaches.
    dynamic_array<SphericalHarmonicsL1> short_;
    short_.resize_initialized(3);
    probes.SetRealtimeCoefficients(&short_);
    EXPECT_EQ(probes.GetRealtimeCoefficients(), &realtime);
    probes.SetRealtimeCoefficients(nullptr);
    EXPECT_EQ(probes.GetRealtimeCoefficients(), nullptr);
    // With nothing linked, a wrong count (3 entries for 4 probes) leaves the link null.
    probes.SetRealtimeCoefficients(&short_);
    EXPECT_EQ(probes.GetRealtimeCoefficients(), nullptr);
}

TEST_F(LightProbesTest, OnlyTheGammaColorSpaceConvertsCombinedProbes)
{
    LightProbes& probes = MakeUnitTetrahedron();
    SphericalHarmonicsL2 gamma = probes.GetBakedCoefficients()[2];
    gamma.LinearToGammaSpace();
    // Only 0 converts; -1 and 1 must both return the baked values untouched. No realtime array is
    // linked, so the weight of 1 adds nothing.
    for (int space : {-1, 0, 1})
    {
        lightprobetest::gColorSpace = space;
        SphericalHarmonicsL2 out;
        probes.GetCombinedProbeInActiveSpace(2, 1.0f, out);
        ExpectSame(out, space == 0 ? gamma : probes.GetBakedCoefficients()[2]);
    }
}

TEST_F(LightProbesTest, ProbeSetLookups)
{
    LightProbes& probes = MakeUnitTetrahedron();
    EXPECT_EQ(probes.GetNonTetrahedralizedProbeSetIndexOffsetAndSize(HashOf(2)), std::make_pair(3, 1));
    // HashOf(9) belongs to a probe set but has no entry in the map, so the lookup reports offset
    // -1 and size 0.
    EXPECT_EQ(probes.GetNonTetrahedralizedProbeSetIndexOffsetAndSize(HashOf(9)), std::make_pair(-1, 0));

    EXPECT_TRUE(probes.GetPendingData().empty());
    // Builds the pending table from the asset's own probe sets, one entry for each of the two.
    probes.ApplyFromSceneLoad();
    const LightProbes::PendingTable& table = probes.GetPendingData();
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0].first, HashOf(2));  // sorted by hash
    EXPECT_EQ(LightProbes::GetPendingCoefficientsOffset(table, HashOf(9)), 0);
    EXPECT_EQ(LightProbes::GetPendingCoefficientsOffset(table, HashOf(2)), 3);
    // A miss is -1 because 0 is a real offset, as HashOf(9) shows.
    EXPECT_EQ(LightProbes::GetPendingCoefficientsOffset(table, HashOf(5)), -1);
    probes.SetPendingData(dynamic_array<ProbeSetIndex>());
    EXPECT_TRUE(probes.GetPendingData().empty());
}

// The names of every node of the tree, depth first, as "type name".
void Flatten(TypeTreeIterator node, std::vector<std::string>& out)
{
    for (; node; node = node.Next())
    {
        out.push_back(std::string(node.Type()) + " " + node.Name());
        // Children are added right after their parent and before its next sibling. An iterator
        // without a node ends both the loop and the recursion.
        Flatten(node.Children(), out);
    }
}

bool Has(const std::vector<std::string>& nodes, const std::string& node)
{
    return std::find(nodes.begin(), nodes.end(), node) != nodes.end();
}

TEST_F(LightProbesTest, StoredFormRoundTripsInBothByteOrders)
{
    LightProbes& source = MakeUnitTetrahedron();
    TypeTree tree;
    GenerateTypeTree(source, tree, 0);
    std::vector<std::string> nodes;
    Flatten(tree.Root(), nodes);
    // Fixed arrays appear as one named field per element. The sh index is padded to two
    // characters, hence "sh[ 9]" but "sh[26]", and the matrix has rows 0 to 2, so e30 must be
    // absent.
    for (const char* node : {"LightProbeData m_Data", "ProbeSetTetrahedralization m_Tetrahedralization",
                             "int indices[3]", "int neighbors[0]", "Matrix3x4f matrix", "float e00", "float e23",
                             "Hash128 m_Hash", "UInt8 bytes[15]", "map m_NonTetrahedralizedProbeSetIndexMap",
                             "Hash128 first", "int second", "SphericalHarmonicsL2 data", "float sh[ 0]",
                             "float sh[ 9]", "float sh[26]"})
        EXPECT_TRUE(Has(nodes, node)) << node;
    EXPECT_FALSE(Has(nodes, "float e30"));
    EXPECT_EQ(tree.Root().GetNode().m_Version, 1);

    const std::vector<uint8_t> bytes = transfertest::WriteVirtual(source);
    for (bool swapped : {false, true})
    {
        // A new object for each byte order, so values from the first pass can't hide a field the
        // second one fails to read.
        LightProbes& back = Make();
        if (swapped)
            lightprobetest::ReadSwapped(back, lightprobetest::SwapStoredLightProbes(bytes));
        else
            transfertest::ReadVirtual(back, bytes);
        EXPECT_STREQ(back.GetName(), "Scene probes");
        // Writing again in native order compares the whole stored form at once, whichever order
        // was read.
        EXPECT_EQ(transfertest::WriteVirtual(back), bytes) << swapped;
        EXPECT_EQ(back.GetNonTetrahedralizedProbeSetIndexOffsetAndSize(HashOf(2)), std::make_pair(3, 1));
        ExpectSame(back.GetBakedCoefficients()[3], source.GetBakedCoefficients()[3]);
    }
    EXPECT_TRUE(testlog::Lines().empty());
}

// Each broken invariant: one error naming the asset, and no probes at all,
// so no walk or lookup reads past an array.
TEST_F(LightProbesTest, InconsistentDataIsDroppedWithOneError)
{
    struct Case
    {
        // A part of the expected log message, which ties each kind of damage to the check that
        // must catch it.
        const char* what;
        void (*damage)(LightProbeData&, dynamic_array<SphericalHarmonicsL2>&);
    };
    // The limits follow from the fixture. With four probes, corner 4 is one past the end; a set at
    // offset 3 with size 2 would reach probe 4; with two sets, map value 2 names none; and
    // HashOf(1) appended after HashOf(2) breaks the ascending order.
    const Case cases[] = {
        {"baked coefficients", [](LightProbeData&, dynamic_array<SphericalHarmonicsL2>& c) { c.pop_back(); }},
        {"cell corner", [](LightProbeData& d, auto&) { d.m_Tetrahedralization.m_Tetrahedra[0].indices[3] = 4; }},
        {"cell corner", [](LightProbeData& d, auto&) { d.m_Tetrahedralization.m_Tetrahedra[2].indices[1] = -3; }},
        {"cell neighbour", [](LightProbeData& d, auto&) { d.m_Tetrahedralization.m_Tetrahedra[1].neighbors[3] = 5; }},
        {"cell neighbour", [](LightProbeData& d, auto&) { d.m_Tetrahedralization.m_Tetrahedra[0].neighbors[0] = -1; }},
        {"hull ray", [](LightProbeData& d, auto&) { d.m_Tetrahedralization.m_HullRays.pop_back(); }},
        {"probe set", [](LightProbeData& d, auto&) { d.m_ProbeSets[1].m_Size = 2; }},
        {"probe set", [](LightProbeData& d, auto&) { d.m_ProbeSets[0].m_Offset = -1; }},
        {"names no probe set", [](LightProbeData& d, auto&) { d.m_NonTetrahedralizedProbeSetIndexMap[0].second = 2; }},
        {"not sorted",
         [](LightProbeData& d, auto&) { d.m_NonTetrahedralizedProbeSetIndexMap.push_back(HashPair<int32_t>{HashOf(1), 0}); }},
    };
    const LightProbes& good = MakeUnitTetrahedron();
    for (const Case& c : cases)
    {
        testlog::Clear();
        // Both are copies, so each case starts from intact data.
        LightProbeData data = good.GetData();
        dynamic_array<SphericalHarmonicsL2> coefficients = good.GetBakedCoefficients();
        c.damage(data, coefficients);
        // Through the reader, as a damaged file arrives.
        const std::vector<uint8_t> bytes = lightprobetest::WriteStored("Damaged", data, coefficients);
        // Drops whatever building and writing the damaged data logged, so the count below belongs
        // to the read alone.
        testlog::Clear();
        LightProbes& read = Make();
        transfertest::ReadVirtual(read, bytes);
        const std::vector<std::string> lines = testlog::Lines();
        ASSERT_EQ(lines.size(), 1u) << c.what;
        EXPECT_NE(lines[0].find("Light probes 'Damaged' hold no probes"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.what), std::string::npos) << lines[0];
        EXPECT_EQ(read.GetData().GetNumProbes(), 0u);
        EXPECT_TRUE(read.GetData().m_Tetrahedralization.m_Tetrahedra.empty());
        EXPECT_TRUE(read.GetBakedCoefficients().empty());
        // Starts from a cell index such as an earlier query might have left. With no cells, it
        // must be reset to -1 and the result must be zero.
        int32_t cell = 2;
        Vector4f weights(1, 1, 1, 1);
        float t = 0.0f;
        SphericalHarmonicsL2 out;
        read.GetInterpolatedLightProbe(Vector3f(0.1f, 0.1f, 0.1f), 1.0f, cell, weights, t, out);
        EXPECT_EQ(cell, -1);
        ExpectSame(out, SphericalHarmonicsL2{});
    }
}
}  // namespace
