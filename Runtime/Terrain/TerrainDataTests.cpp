/*
 * Pins down the terrain data asset's stored form, its set of users, its limits on read and the
 * heights the terrain manager answers from it. The stream tests fill an asset, write it to bytes,
 * read those into a second asset and compare, either with a second write or with a stream built by
 * hand. Full() supplies content for the round trip and the fuzz seeds, while Put32 and PutFloat
 * build the expected bytes. Tests that count messages clear the log just before the read, so that
 * earlier output does not count.
 */
#include "Runtime/Terrain/TerrainData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Tests/Runtime/Dynamics/PhysicsTestSupport.h"
#include "Tests/Runtime/Serialize/TransferTestSupport.h"
#include "Tests/Runtime/Terrain/TerrainTestSupport.h"

using namespace terraintest;

namespace
{
class TerrainDataTest : public TerrainDataFixture<physicstest::PhysicsTest>
{
protected:
    // Layers, alpha maps, details and trees, on a 33 x 33 hill.
    TerrainData& Full()
    {
        TerrainData& data = Data();
        FillHeightmap(data, "hill", 1, Vector3f(2, 100, 2));
        SplatPrototype layer;
        layer.tileSize = Vector2f(4, 8);
        layer.smoothness = 0.25f;
        data.GetSplatDatabase().GetSplatPrototypes().assign(3, layer);
        // Instance identifier 0 is the null reference: the array gets one entry to stream without
        // a texture having to exist.
        data.GetSplatDatabase().GetAlphaTextures().push_back(PPtr<Texture2D>::FromInstanceID(0));
        DetailPatch patch;
        patch.layerIndices = {0, 1, 2};  // three bytes: padded
        patch.numberOfObjects = {5};
        data.GetDetailDatabase().GetPatches().assign(2, patch);
        data.GetDetailDatabase().GetDetailPrototypes().resize(2);
        data.GetDetailDatabase().GetRandomRotations().assign(3, Vector3f(1, 2, 3));
        TreeInstance tree;
        tree.position = Vector3f(0.5f, 0, 0.25f);
        // Four different channel values, so that swapped channels show up: the round trip expects
        // b to come back as 3.
        tree.color = ColorRGBA32(1, 2, 3, 4);
        data.GetTreeDatabase().GetInstances().assign(4, tree);
        data.GetTreeDatabase().GetTreePrototypes().resize(1);
        return data;
    }
};

// Shifts fix the order as little-endian whatever the host's own is: 512 becomes the bytes 0, 2, 0,
// 0. A negative number goes in as its two's complement, so -1 gives four bytes of 255.
void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}
// Copies the bit pattern instead of converting the value: 1.0f is 0x3f800000 and goes out as 0, 0,
// 128, 63.
void PutFloat(std::vector<uint8_t>& out, float f)
{
    uint32_t v;
    std::memcpy(&v, &f, 4);
    Put32(out, v);
}
}  // namespace

TEST_F(TerrainDataTest, WrittenReadAndWrittenAgainGivesTheSameBytes)
{
    TerrainData& data = Full();
    const std::vector<uint8_t> first = transfertest::Write(data);
    TerrainData& copy = Data("Other");
    transfertest::Read(copy, first);
    EXPECT_EQ(std::string(copy.GetName()), "Hill");
    EXPECT_EQ(copy.GetHeightmap().GetWidth(), 33);
    EXPECT_EQ(copy.GetSplatDatabase().GetSplatPrototypes().size(), 3u);
    EXPECT_EQ(copy.GetDetailDatabase().GetPatches()[1].layerIndices.size(), 3u);
    EXPECT_EQ(copy.GetTreeDatabase().GetInstances()[3].color.b, 3);
    // Comparing whole streams also covers the fields that have no expectation of their own above,
    // such as tile sizes, tree positions and random rotations.
    EXPECT_EQ(transfertest::Write(copy), first);
    // The padding: the heights (33 x 33, 2178 bytes) and each patch's
    // three-byte and one-byte arrays come to four-byte boundaries, and the
    // splat database's two bools as well; nothing else is padded.
    EXPECT_EQ(first.size() % 4, 0u);
    TerrainData& plain = Data();
    EXPECT_EQ(transfertest::Write(plain).size() % 4, 0u);
}

TEST_F(TerrainDataTest, AnEmptyTerrainDataStreamsItsFieldsInOrder)
{
    // The expected stream is spelled out by hand because a round trip alone would still pass if
    // writer and reader changed their field order together. An array without elements is just its
    // count, a 32-bit 0.
    TerrainData& data = Data("T");
    std::vector<uint8_t> expected;
    Put32(expected, 1);  // the name "T", padded
    expected.insert(expected.end(), {'T', 0, 0, 0});
    Put32(expected, 0);  // layers
    Put32(expected, 0);  // alpha maps
    Put32(expected, 512);
    Put32(expected, 512);
    Put32(expected, uint32_t(-1));
    expected.insert(expected.end(), {1, 1, 0, 0});  // the two bools, padded
    Put32(expected, 0);  // patches
    Put32(expected, 0);  // detail prototypes
    Put32(expected, 0);  // patch count
    Put32(expected, 8);  // patch samples
    Put32(expected, 0);  // random rotations
    for (float f : {0.7f, 0.6f, 0.5f, 0.0f, 0.5f, 0.5f, 0.5f})
        PutFloat(expected, f);
    Put32(expected, 0);  // trees
    Put32(expected, 0);  // tree prototypes
    Put32(expected, 0);  // atlas
    for (int i = 0; i < 3; ++i)
        Put32(expected, 0);  // heights, errors, min/max
    Put32(expected, 0);
    Put32(expected, 0);
    PutFloat(expected, 1.0f);  // thickness
    Put32(expected, 0);  // levels
    for (int i = 0; i < 3; ++i)
        PutFloat(expected, 1.0f);
    EXPECT_EQ(transfertest::Write(data), expected);
    TerrainData& copy = Data();
    testlog::Clear();
    // The hand-made stream must also read back without a single log line, so an asset with no
    // heights at all counts as valid input.
    transfertest::Read(copy, expected);
    EXPECT_TRUE(testlog::Lines().empty());
    EXPECT_TRUE(copy.GetHeightmap().IsEmpty());
}

// Adding the same object twice keeps one entry, so one removal is enough to drop it, and removing
// an object that was never added changes nothing. Null is an entry like others: it can be added,
// found and removed.
TEST_F(TerrainDataTest, UsersAreASetOfGameObjects)
{
    TerrainData& data = Data();
    GameObject& a = Object();
    GameObject& b = Object();
    data.AddUser(&a);
    data.AddUser(&a);
    EXPECT_EQ(data.GetUserCount(), 1u);
    data.RemoveUser(&b);
    EXPECT_EQ(data.GetUserCount(), 1u);
    EXPECT_TRUE(data.HasUser(&a));
    EXPECT_FALSE(data.HasUser(&b));
    data.AddUser(nullptr);
    EXPECT_TRUE(data.HasUser(nullptr));
    data.RemoveUser(nullptr);
    data.RemoveUser(&a);
    EXPECT_EQ(data.GetUserCount(), 0u);
}

// The stored flag is set to the opposite of what the old version should yield, so merely copying
// it would fail. With a prefab the source holds 0 and the target must get 1; without one it holds
// 1 and the target must get 0. The second read leaves the type tree's version alone, and there the
// stored flag has to come through unchanged.
TEST_F(TerrainDataTest, AFirstVersionDetailPrototypeUsesItsMeshWhenThePrefabResolves)
{
    GameObject& prefab = Object();
    for (bool withPrefab : {true, false})
    {
        DetailPrototype source;
        source.prototype = withPrefab ? &prefab : nullptr;
        source.usePrototypeMesh = withPrefab ? 0 : 1;
        DetailPrototype target;
        transfertest::SafeReadThroughTree(source, target,
                                          [](TypeTree& t) { t.GetNodeMutable(t.Root()).m_Version = 1; });
        EXPECT_EQ(target.usePrototypeMesh, withPrefab ? 1 : 0);
        DetailPrototype current;
        transfertest::SafeReadThroughTree(source, current, [](TypeTree&) {});
        EXPECT_EQ(current.usePrototypeMesh, source.usePrototypeMesh);
    }
}

// The values are written as set and brought into range by the read: 100000 comes down to 4096 and
// 8 goes up to 16. Both are out of range here, yet the message is expected once for the asset, not
// once for each value.
TEST_F(TerrainDataTest, SplatResolutionsOutOfRangeAreClampedWithTheirError)
{
    TerrainData& data = Data();
    data.GetSplatDatabase().SetBaseMapResolution(100000);
    data.GetSplatDatabase().SetAlphamapResolution(8);
    const std::vector<uint8_t> bytes = transfertest::Write(data);
    TerrainData& copy = Data();
    testlog::Clear();
    transfertest::Read(copy, bytes);
    EXPECT_EQ(copy.GetSplatDatabase().GetBaseMapResolution(), 4096);
    EXPECT_EQ(copy.GetSplatDatabase().GetAlphamapResolution(), 16);
    EXPECT_EQ(testlog::Count("Terrain data 'Hill' has a splat resolution out of range"), 1);
}

TEST_F(TerrainDataTest, TheSameSmoothnessFlagAgainLeavesTheBaseMapAsItWas)
{
    // Works on a database without an owning terrain data. Its base map starts out dirty, and
    // setting the two material flags must not clear that.
    SplatDatabase splats(nullptr);
    EXPECT_TRUE(splats.IsBasemapDirty());
    splats.SetMaterialRequiresSmoothness(true);
    splats.SetMaterialRequiresMetallic(true);
    EXPECT_TRUE(splats.IsBasemapDirty());
}

TEST_F(TerrainDataTest, TheManagerAnswersHeightsOnlyForTerrainDataInsideItsExtent)
{
    ManagerScope scope;
    TerrainData& data = Data();
    FillHeightmap(data, "hill", 1, Vector3f(2, 100, 2));
    ITerrainManager* manager = GetITerrainManager();
    ASSERT_NE(manager, nullptr);
    // The hill has 33 samples a side, so 32 cells of 2 units: it covers 64 units, from x 10 to 74
    // and z 20 to 84. Heights come back in world space, with the origin's y of 5 added.
    const Vector3f origin(10, 5, 20);
    float height = -1;
    // The far corner itself still belongs to the terrain and gives the last sample, (32, 32).
    EXPECT_TRUE(manager->GetInterpolatedHeight(&data, origin, Vector3f(10 + 64, 0, 20 + 64), height));
    EXPECT_FLOAT_EQ(height, 5 + data.GetHeightmap().GetHeight(32, 32));
    // Halfway along both sides: (42 - 10) / 64 and (52 - 20) / 64 are both 0.5, the normalised
    // coordinates the heightmap is asked for below.
    EXPECT_TRUE(manager->GetInterpolatedHeight(&data, origin, Vector3f(42, 0, 52), height));
    EXPECT_FLOAT_EQ(height, 5 + data.GetHeightmap().GetInterpolatedHeight(0.5f, 0.5f));
    // A tenth of a unit past either x side is already outside. The z of 30 lies within the extent,
    // so x alone decides.
    EXPECT_FALSE(manager->GetInterpolatedHeight(&data, origin, Vector3f(10 + 64.1f, 0, 30), height));
    EXPECT_FALSE(manager->GetInterpolatedHeight(&data, origin, Vector3f(9.9f, 0, 30), height));
    // An object of another class, a null pointer and a terrain data without heights must each be
    // answered with false.
    EXPECT_FALSE(manager->GetInterpolatedHeight(&Object(), origin, Vector3f(12, 0, 22), height));
    EXPECT_FALSE(manager->GetInterpolatedHeight(nullptr, origin, Vector3f(12, 0, 22), height));
    TerrainData& empty = Data();
    EXPECT_FALSE(manager->GetInterpolatedHeight(&empty, origin, origin, height));
    EXPECT_EQ(manager->Heightmap_GetSize(data.GetHeightmap()).x, 64);
}

// TERRAIN_FUZZ_SEEDS=<folder>: the seeds of tools/fuzz/TerrainFuzz.cpp, a
// flag byte (bit 0: big-endian) and a terrain data's stored form.
TEST_F(TerrainDataTest, DISABLED_WriteFuzzSeeds)
{
    // Google Test skips a DISABLED_ test unless disabled tests are asked for. The folder is
    // asserted first because a std::string must not be built from a null pointer.
    const char* folder = std::getenv("TERRAIN_FUZZ_SEEDS");
    ASSERT_NE(folder, nullptr);
    const struct
    {
        const char* name;
        const char* formula;
        int levels;
    } seeds[] = {{"flat-0", "flat", 0}, {"hill-1", "hill", 1}, {"slope-2", "slope", 2}};
    for (const auto& seed : seeds)
    {
        TerrainData& data = Full();
        // Replaces the heightmap Full() made, while its layers, details and trees stay, so the
        // seeds differ in shape and level count only. The 0 passed below is the flag byte, marking
        // the data as little-endian.
        FillHeightmap(data, seed.formula, seed.levels, Vector3f(1, 20, 1));
        const std::vector<uint8_t> little = transfertest::WriteVirtual(data);
        ASSERT_TRUE(transfertest::WriteFuzzSeed(std::string(folder) + "/" + seed.name, 0, little));
    }
    TerrainData& empty = Data("Empty");
    ASSERT_TRUE(transfertest::WriteFuzzSeed(std::string(folder) + "/empty", 0, transfertest::WriteVirtual(empty)));
    // 32 layers of the largest alpha maps, every map lost: a few hundred
    // bytes that must not make eight maps of 4096 texels.
    TerrainData& lost = Data("Lost");
    lost.GetSplatDatabase().GetSplatPrototypes().resize(SplatDatabase::kLargestLayerCount);
    lost.GetSplatDatabase().SetAlphamapResolution(SplatDatabase::kLargestResolution);
    lost.GetSplatDatabase().GetAlphaTextures().push_back(PPtr<Texture2D>::FromInstanceID(123456));
    ASSERT_TRUE(transfertest::WriteFuzzSeed(std::string(folder) + "/lost-alpha-maps", 0, transfertest::WriteVirtual(lost)));
}
