/*
 * Exercises the scene mapping on one small hand-built scene. Scene fills the four arrays with
 * consistent data and Into hands copies to a mapping, so a test can damage a scene first and watch
 * it being refused. Hashes are made from small numbers that differ by role, which lets an expected
 * value tell which entry was found. The fixture records log output, so the tests can count the
 * errors as well as the results.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Runtime/Culling/BaseRenderer.h"
#include "Runtime/Graphics/BakedLighting/EnlightenSceneMapping.h"
#include "Tests/Runtime/Core/LogCapture.h"
#include "Tests/Runtime/Graphics/BakedLighting/LightProbesTestSupport.h"
#include "Tests/Runtime/Serialize/TransferTestSupport.h"
#include "tools/assetwriter/AssetWriter/SerializedFileWriter.h"

namespace
{
using lightprobetest::HashOf;

EnlightenRendererInformation Renderer(int32_t instanceID, int32_t system, uint8_t hash)
{
    EnlightenRendererInformation info;
    info.renderer.SetInstanceID(instanceID);
    info.systemId = system;
    info.instanceHash = HashOf(hash);
    return info;
}

// The radiosity hash is the input hash number plus 100. Scene uses inputs 50 and 60 to 67, so the
// two kinds never overlap and a lookup by the wrong kind shows up.
EnlightenSystemInformation System(uint32_t first, uint32_t size, uint8_t inputHash)
{
    EnlightenSystemInformation system;
    system.rendererIndex = first;
    system.rendererSize = size;
    system.inputSystemHash = HashOf(inputHash);
    system.radiositySystemHash = HashOf(uint8_t(inputHash + 100));
    return system;
}

// Renderers 10 (system 0), a 4 × 2 terrain 20 (systems 1 to 8, its
// renderer entry in system 1), and renderer 30 listed at indices 3 and 7.
struct Scene
{
    dynamic_array<EnlightenRendererInformation> renderers;
    dynamic_array<EnlightenSystemInformation> systems;
    dynamic_array<EnlightenSystemAtlasInformation> atlases;
    dynamic_array<EnlightenTerrainChunksInformation> terrains;

    Scene()
    {
        renderers.push_back(Renderer(10, 0, 1));
        renderers.push_back(Renderer(20, 1, 2));
        // Fills indices 2 to 7 with ids 102 to 107; two of them are then overwritten with renderer
        // 30, under hashes 3 and 7 that tell the two entries apart.
        for (int i = 2; i < 8; ++i)
            renderers.push_back(Renderer(100 + i, 0, uint8_t(i)));
        renderers[3] = Renderer(30, 0, 3);
        renderers[7] = Renderer(30, 0, 7);
        systems.push_back(System(0, 1, 50));
        // Only chunk 0 has a renderer. The other seven have empty runs that start at index 1,
        // which validation accepts.
        for (uint8_t chunk = 0; chunk < 8; ++chunk)
            systems.push_back(System(1, chunk == 0 ? 1 : 0, uint8_t(60 + chunk)));
        // firstSystemId stays 0, and the systems' default atlasIndex of 0 names this one atlas.
        EnlightenSystemAtlasInformation atlas;
        atlas.atlasSize = 256;
        atlases.push_back(atlas);
        EnlightenTerrainChunksInformation terrain;
        terrain.firstSystemId = 1;
        terrain.numChunksInX = 4;
        terrain.numChunksInY = 2;
        terrains.push_back(terrain);
    }

    // SetData takes its arrays by value, so the scene is copied and stays unchanged.
    bool Into(EnlightenSceneMapping& mapping) const { return mapping.SetData(renderers, systems, atlases, terrains); }
};

// A renderer whose static batch index is chosen by the test; the remaining overrides are stubs
// that only make the class concrete.
class BatchedRenderer final : public BaseRenderer
{
public:
    explicit BatchedRenderer(int batch) : BaseRenderer(1), m_Batch(batch) {}
    void Render(int, const ChannelAssigns&) override {}
    uint32_t GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 0; }
    PPtr<Material> GetMaterial(int) const override { return PPtr<Material>(); }
    int GetStaticBatchIndex() const override { return m_Batch; }
    void UpdateTransformInfo() override {}

private:
    int m_Batch;
};

// Each test starts with an empty log and its own handler, which is taken out again afterwards so
// that it does not outlive the test.
class SceneMappingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testlog::Clear();
        SetLogEntryHandler(&testlog::Record<false>);
    }
    void TearDown() override { SetLogEntryHandler(nullptr); }
};

TEST_F(SceneMappingTest, SystemsOutsideTheArrayHaveNoRenderers)
{
    EnlightenSceneMapping mapping;
    ASSERT_TRUE(Scene().Into(mapping));
    // There are 9 systems, so -1 and 9 are the nearest indices outside on either side.
    const int systems = int(mapping.GetSystems().size());
    for (int index : {-1, systems})
    {
        EXPECT_EQ(mapping.GetRenderersBegin(index), nullptr) << index;
        EXPECT_EQ(mapping.GetRenderersSize(index), 0u) << index;
    }
    EXPECT_EQ(mapping.GetRenderersBegin(1), &mapping.GetRenderers()[1]);
    EXPECT_EQ(mapping.GetRenderersSize(0), 1u);
}

TEST_F(SceneMappingTest, RenderersAreFoundByInstanceIDAtTheirLowestIndex)
{
    EnlightenSceneMapping mapping;
    ASSERT_TRUE(Scene().Into(mapping));
    EXPECT_EQ(mapping.GetRendererInformation(30), &mapping.GetRenderers()[3]);
    EXPECT_EQ(mapping.GetInstanceHash(30), HashOf(3));
    EXPECT_EQ(mapping.GetInstanceHash(10), HashOf(1));
    // Goes from renderer 20 to system 1, the first chunk, whose input hash is 60.
    EXPECT_EQ(mapping.GetInputSystemHash(20), HashOf(60));

    // Not mapped: no entry and zero hashes, the terrain lookup falls back
    // to the plain one.
    EXPECT_EQ(mapping.GetRendererInformation(99), nullptr);
    EXPECT_EQ(mapping.GetInstanceHash(99), Hash128());
    EXPECT_EQ(mapping.GetInputSystemHash(99), Hash128());
    EXPECT_EQ(mapping.GetTerrainInstanceHash(99), Hash128());
    // Renderer 10 is no terrain, so this takes the fallback, while 20 is answered from its terrain
    // entry.
    EXPECT_EQ(mapping.GetTerrainInstanceHash(10), HashOf(1));
    EXPECT_EQ(mapping.GetTerrainInstanceHash(20), HashOf(2));

    // The table is appended to, not replaced: a second build finds the same.
    mapping.BuildRemapTables();
    EXPECT_EQ(mapping.GetRendererInformation(30), &mapping.GetRenderers()[3]);
}

TEST_F(SceneMappingTest, TerrainChunksAndSystemsAreFoundByHash)
{
    EnlightenSceneMapping mapping;
    ASSERT_TRUE(Scene().Into(mapping));
    Vector4f st;
    // Hash 65 is chunk 5: column 1 and row 1 of the 4 × 2 grid.
    ASSERT_TRUE(mapping.GetTerrainChunkUVST(st, 20, HashOf(65)));
    EXPECT_EQ(st, Vector4f(0.25f, 0.5f, 0.25f, 0.5f));
    // Both parts must match: 10 is not a terrain, and hash 50 belongs to system 0, outside the
    // terrain's systems 1 to 8.
    EXPECT_FALSE(mapping.GetTerrainChunkUVST(st, 10, HashOf(65)));
    EXPECT_FALSE(mapping.GetTerrainChunkUVST(st, 20, HashOf(50)));

    int system = -1, x = 0, y = 0;
    ASSERT_TRUE(mapping.GetTerrainMainChunkSystemId(system, 20, &x, &y));
    EXPECT_EQ(system, 1);
    EXPECT_EQ(x, 4);
    EXPECT_EQ(y, 2);
    EXPECT_FALSE(mapping.GetTerrainMainChunkSystemId(system, 10));
    // Reset so that the product of 8 can only come from the next call.
    x = y = 0;
    EXPECT_TRUE(mapping.GetTerrainNumChunks(x, y, HashOf(60)));
    EXPECT_EQ(x * y, 8);
    // Hash 61 is the terrain's second chunk, and only the first chunk's hash is matched.
    EXPECT_FALSE(mapping.GetTerrainNumChunks(x, y, HashOf(61)));

    // Hash 63 is chunk 3, and chunks start at system 1, hence 4.
    EXPECT_EQ(mapping.GetSystemIdFromInputSystemHash(HashOf(63)), 4);
    EXPECT_EQ(mapping.GetSystemIdFromInputSystemHash(HashOf(1)), -1);
    EXPECT_TRUE(mapping.RadiositySystemExists(HashOf(150)));
    // 50 exists as an input hash only; its system's radiosity hash is 150.
    EXPECT_FALSE(mapping.RadiositySystemExists(HashOf(50)));
    EXPECT_EQ(mapping.GetSystemAtlasForInputSystemHash(HashOf(50)), &mapping.GetSystemAtlases()[0]);
    EXPECT_EQ(mapping.GetSystemAtlasForInputSystemHash(HashOf(1)), nullptr);
    dynamic_array<Hash128> radiosity;
    mapping.GetRadiositySystemHashes(radiosity);
    ASSERT_EQ(radiosity.size(), 9u);
    // System 8 is the last chunk, with input hash 67 and so radiosity hash 167.
    EXPECT_EQ(radiosity[8], HashOf(167));
}

TEST_F(SceneMappingTest, StaticBatchesUndoTheBakedLightmapTransform)
{
    EnlightenRendererInformation info;
    info.dynamicLightmapSTInSystem = Vector4f(1.0f, 1.0f, 0.0f, 0.0f);
    BatchedRenderer batched(1), alone(0);
    for (BatchedRenderer* r : {&batched, &alone})
        r->SetLightmapSTNoDirty(Vector4f(0.5f, 0.5f, 0.25f, 0.0f), kStaticLightmap);
    // Scale 1 / 0.5 = 2 and x offset 0 - 1 * 0.25 / 0.5 = -0.5. The unbatched renderer has the
    // same baked transform, so only the batch index makes the difference.
    EXPECT_EQ(EnlightenSceneMapping::GetDynamicLightmapSTInSystem(&batched, info), Vector4f(2.0f, 2.0f, -0.5f, 0.0f));
    EXPECT_EQ(EnlightenSceneMapping::GetDynamicLightmapSTInSystem(&alone, info), info.dynamicLightmapSTInSystem);
    EXPECT_EQ(EnlightenSceneMapping::GetDynamicLightmapSTInSystem(nullptr, info), info.dynamicLightmapSTInSystem);
}

TEST_F(SceneMappingTest, DataOutsideItsArraysIsDroppedWithOneError)
{
    // Each entry breaks one rule of a valid scene with 8 renderers, 9 systems and 1 atlas, mostly
    // by the first value out of range. Three chunk rows need systems 1 to 12, and a run of 9 from
    // renderer 0 exceeds the 8 there are.
    const std::vector<std::pair<const char*, std::function<void(Scene&)>>> damages = {
        {"a renderer names no system", [](Scene& s) { s.renderers[2].systemId = 9; }},
        {"a renderer names no system", [](Scene& s) { s.renderers[2].systemId = -1; }},
        {"a system's renderers lie outside the renderers", [](Scene& s) { s.systems[0].rendererSize = 9; }},
        {"a system's renderers lie outside the renderers", [](Scene& s) { s.systems[2].rendererIndex = 0xFFFFFFFFu; }},
        {"a system names no atlas", [](Scene& s) { s.systems[3].atlasIndex = 1; }},
        {"an atlas names no system", [](Scene& s) { s.atlases[0].firstSystemId = 9; }},
        {"a terrain names no system", [](Scene& s) { s.terrains[0].firstSystemId = -1; }},
        {"a terrain names no system", [](Scene& s) { s.terrains[0].numChunksInY = -2; }},
        {"a terrain's chunks lie outside the systems", [](Scene& s) { s.terrains[0].numChunksInY = 3; }},
        {"a terrain's first system has no renderer", [](Scene& s) {
             // Index 8 with size 0 still passes the run check, as 8 + 0 does not exceed 8, so only
             // the terrain's own renderer check can catch it.
             s.systems[1].rendererIndex = 8;
             s.systems[1].rendererSize = 0;
         }},
    };
    for (const auto& [message, damage] : damages)
    {
        testlog::Clear();
        // A new scene for each damage keeps the faults from adding up.
        Scene scene;
        damage(scene);
        EnlightenSceneMapping mapping;
        EXPECT_FALSE(scene.Into(mapping)) << message;
        EXPECT_TRUE(testlog::Contains(message)) << message;
        // Exactly one line shows that checking stops at the first fault and reports it once.
        EXPECT_EQ(testlog::Lines().size(), 1u) << message;
        EXPECT_TRUE(mapping.GetRenderers().empty() && mapping.GetSystems().empty());
        EXPECT_EQ(mapping.GetRendererInformation(10), nullptr);
        Vector4f st;
        EXPECT_FALSE(mapping.GetTerrainChunkUVST(st, 20, HashOf(65)));
    }
}

// Comparing the bytes written again covers all stored fields at once. The lookup table is not
// among them, so it is tested separately through renderer 30.
TEST_F(SceneMappingTest, TheStoredFormRoundTripsInBothByteOrdersAndRebuildsTheLookup)
{
    EnlightenSceneMapping mapping;
    ASSERT_TRUE(Scene().Into(mapping));
    const std::vector<uint8_t> bytes = transfertest::Write(mapping);
    EnlightenSceneMapping read;
    transfertest::Read(read, bytes);
    EXPECT_EQ(transfertest::Write(read), bytes);
    EXPECT_EQ(read.GetRendererInformation(30), &read.GetRenderers()[3]);

    TypeTree tree(kMemTypeTree);
    // The type tree describes the stored layout, which lets the bytes be swapped field by field
    // into the other byte order.
    GenerateTypeTree(mapping, tree, 0);
    std::vector<uint8_t> swapped = bytes;
    ASSERT_TRUE(SwapObjectBytesByTypeTree(tree, swapped.data(), swapped.size()));
    // Without a real difference the swapped read below would prove nothing.
    ASSERT_NE(swapped, bytes);
    EnlightenSceneMapping big;
    ReadStreamedFromMemory<true>(swapped.data(), swapped.size(), [&](auto& r) { big.Transfer(r); });
    EXPECT_EQ(transfertest::Write(big), bytes);
    EXPECT_EQ(big.GetRendererInformation(30), &big.GetRenderers()[3]);
}
}  // namespace
