/*
 * Tests the per-object light lists and the shadow range check on small scenes with fake renderers.
 * Each list test fills nodes and active through AddNode and AddActive, then calls Run, which
 * performs a whole culling pass and copies the outputs into a PerObjectResult. Checks on list
 * contents mostly go through LightsOf or IndicesOf, which order lights by index, so ties in
 * importance cannot make a test fail. Only the importance test looks at the raw order.
 */
#include "Runtime/Camera/PerObjectLightCulling.h"

#include <algorithm>
#include <random>
#include <utility>

#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Runtime/Camera/LightCullingTestSupport.h"

using lighttest::FakeLightmapSettings;
using lighttest::FakeRenderer;
using lighttest::LightingTest;

namespace
{
// A copy of one pass's outputs in standard vectors, so that results of several passes can be kept
// and compared.
struct PerObjectResult
{
    std::vector<uint32_t> offsets;
    std::vector<CulledLight> culled;

    // Node i's lights as (index, score) pairs, ordered by index: equal
    // importances may come in either order.
    std::vector<std::pair<uint32_t, float>> LightsOf(int node) const
    {
        std::vector<std::pair<uint32_t, float>> out;
        // The range ends where the next node's begins, so equal neighbouring offsets give an empty
        // list.
        for (uint32_t k = offsets[node]; k < offsets[node + 1]; ++k)
            out.emplace_back(culled[k].activeLightIndex, culled[k].score);
        std::sort(out.begin(), out.end());
        return out;
    }
    std::vector<uint32_t> IndicesOf(int node) const
    {
        std::vector<uint32_t> out;
        for (const auto& entry : LightsOf(node))
            out.push_back(entry.first);
        return out;
    }
};

// Holds the scene of one test. The nodes and active lights are members because the jobs read them
// until the fence completes.
class PerObjectLightsTest : public LightingTest
{
protected:
    // Shaders and materials go before the device they were made on.
    void TearDown() override
    {
        LightingTest::TearDown();
        // Set only by a test that installs a device of its own; the others have none to destroy.
        if (installedDevice != nullptr)
            DestroyRealGfxDevice();
    }
    PerObjectResult Run(int renderingPath = 1)
    {
        dynamic_array<CulledLight> culled;
        dynamic_array<uint32_t> offsets;
        JobFence fence;
        CullAllPerObjectLights(fence, renderingPath, nodes, active, culled, offsets);
        // With no nodes or no lights nothing was scheduled and the fence has no group to wait for.
        // Otherwise the outputs may be read only after this wait.
        if (fence.group != nullptr)
            CompleteFenceInternal(fence);
        PerObjectResult result;
        result.offsets.assign(offsets.begin(), offsets.end());
        result.culled.assign(culled.begin(), culled.end());
        return result;
    }
    // The reference holds only until the next AddNode, which may move the array.
    VisibleNode& AddNode(FakeRenderer& renderer, const Vector3f& centre)
    {
        nodes.push_back(MakeNode(renderer, centre));
        return nodes[nodes.size() - 1];
    }
    // Add lights in the order directional, spot, point: the culling finds each group from these
    // counts alone. Every light is counted as onscreen.
    void AddActive(Light& light, float luminance = 1.0f)
    {
        active.lights.push_back(MakeActive(light, luminance));
        if (light.GetType() == Light::kDirectional)
            ++active.numDirLights;
        else if (light.GetType() == Light::kSpot)
            ++active.numOnscreenSpotLights;
        else
            ++active.numOnscreenPointLights;
    }

    dynamic_array<VisibleNode> nodes;
    ActiveLights active;
    RecordingGfxDevice* installedDevice = nullptr;
};

TEST_F(PerObjectLightsTest, NoActiveLightsGiveEmptyListsAndLeaveTheFlags)
{
    FakeRenderer renderer;
    // The flag is set beforehand to show that a pass without lights does not touch it.
    AddNode(renderer, Vector3f(0, 0, 0)).hasOffscreenLights = true;
    const PerObjectResult result = Run();
    EXPECT_TRUE(result.offsets.empty());
    EXPECT_TRUE(result.culled.empty());
    EXPECT_TRUE(nodes[0].hasOffscreenLights);
}

TEST_F(PerObjectLightsTest, MixedLightsSkipLightmappedObjectsUnlessLightmapsAreDual)
{
    FakeRenderer lightmapped;
    // Index 3 lies in the range that counts as baked; the other renderer keeps its default.
    lightmapped.SetLightmapIndexIntNoDirty(3, kStaticLightmap);
    FakeRenderer dynamic;
    AddNode(lightmapped, Vector3f(0, 0, 0));
    AddNode(dynamic, Vector3f(0, 0, 0));
    Light& mixed = MakeLight(Light::kDirectional, Vector3f(0, 0, 0));
    mixed.SetLightmapping(Light::kLightmappingMixed);
    AddActive(mixed);

    const PerObjectResult single = Run();
    // Two nodes make three offsets, the last being the total.
    ASSERT_EQ(single.offsets.size(), 3u);
    EXPECT_TRUE(single.IndicesOf(0).empty());
    EXPECT_EQ(single.IndicesOf(1), std::vector<uint32_t>{0});

    // The same scene again, with only the dual setting changed, so the mixed light now reaches the
    // baked node as well.
    FakeLightmapSettings settings;
    settings.dual = true;
    SetILightmapSettings(&settings);
    const PerObjectResult dual = Run();
    EXPECT_EQ(dual.IndicesOf(0), std::vector<uint32_t>{0});
    EXPECT_EQ(dual.IndicesOf(1), std::vector<uint32_t>{0});
}

TEST_F(PerObjectLightsTest, LightsReachOnlyTheLayersAndVolumesTheyCover)
{
    FakeRenderer onLayer5;
    onLayer5.layer = 5;
    FakeRenderer onLayer0;
    AddNode(onLayer5, Vector3f(0, 0, 3));
    AddNode(onLayer0, Vector3f(0, 0, 3));
    AddNode(onLayer0, Vector3f(0, 0, -3));  // behind the spot light, inside its sphere
    AddNode(onLayer0, Vector3f(0, 0, 30));  // beyond every range

    Light& sun = MakeLight(Light::kDirectional, Vector3f(0, 0, 0));
    // Every layer but 5, which hides the sun from node 0 only.
    sun.SetCullingMask(~(1u << 5));
    AddActive(sun);
    Light& spot = MakeLight(Light::kSpot, Vector3f(0, 0, 0), 10.0f);
    AddActive(spot);
    // Bounds that hold the node behind the light too: the cone test rejects it.
    active.lights[1].bounds = AABB(Vector3f(0, 0, 0), Vector3f(10, 10, 10));
    // Range 5 takes in the three nodes at distance 3 but not the one at 30.
    Light& point = MakeLight(Light::kPoint, Vector3f(0, 0, 0), 5.0f);
    AddActive(point);

    // Light indices follow the order of adding: sun 0, spot 1, point 2. Node 0 loses the sun by
    // its layer, node 2 the spot by its cone, and node 3 keeps only the sun.
    const PerObjectResult result = Run();
    EXPECT_EQ(result.IndicesOf(0), (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(result.IndicesOf(1), (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(result.IndicesOf(2), (std::vector<uint32_t>{0, 2}));
    EXPECT_EQ(result.IndicesOf(3), (std::vector<uint32_t>{0}));
}

TEST_F(PerObjectLightsTest, ListsComeByImportanceAndMarkNearViewLights)
{
    FakeRenderer renderer;
    AddNode(renderer, Vector3f(0, 0, 0));
    AddNode(renderer, Vector3f(0, 0, 40));
    Light& close = MakeLight(Light::kPoint, Vector3f(1, 0, 0), 10.0f);
    Light& farther = MakeLight(Light::kPoint, Vector3f(4, 0, 0), 10.0f);
    Light& important = MakeLight(Light::kPoint, Vector3f(6, 0, 0), 10.0f);
    important.SetRenderMode(1);
    // Added out of order of importance, so that lists left unsorted would fail: farther is 0,
    // important 1, close 2.
    AddActive(farther);
    AddActive(important);
    AddActive(close);
    // A near-view point light.
    Light& offscreen = MakeLight(Light::kPoint, Vector3f(-3, 0, 0), 10.0f);
    // Pushed by hand because AddActive would count it as onscreen. It has to come last, where the
    // offscreen point group lies.
    active.lights.push_back(MakeActive(offscreen, 1.0f));
    active.lights[3].isOffscreen = true;
    active.numOffscreenPointLights = 1;
    // Node 1 is out of reach of all four lights, so the pass has to clear this flag.
    nodes[1].hasOffscreenLights = true;

    const PerObjectResult result = Run();
    // Four lights for node 0 and none for node 1, which repeats the offset 4.
    ASSERT_EQ(result.offsets, (std::vector<uint32_t>{0, 4, 4}));
    // The squared distances are 36 for important, 1 for close, 9 for offscreen and 16 for farther.
    // The bias of 1000 lifts the most distant light to the front; the rest follow by distance.
    EXPECT_EQ(result.culled[0].activeLightIndex, 1u);
    EXPECT_EQ(result.culled[1].activeLightIndex, 2u);
    EXPECT_EQ(result.culled[2].activeLightIndex, 3u);
    EXPECT_EQ(result.culled[3].activeLightIndex, 0u);
    EXPECT_FLOAT_EQ(result.culled[1].score, close.AttenuateApprox(1.0f));
    EXPECT_FLOAT_EQ(result.culled[0].score, 1000.0f + important.AttenuateApprox(36.0f));
    EXPECT_TRUE(nodes[0].hasOffscreenLights);
    EXPECT_FALSE(nodes[1].hasOffscreenLights);
}

TEST_F(PerObjectLightsTest, EqualImportancesAreOneSet)
{
    FakeRenderer renderer;
    AddNode(renderer, Vector3f(0, 0, 0));
    Light& a = MakeLight(Light::kDirectional, Vector3f(0, 0, 0));
    Light& b = MakeLight(Light::kDirectional, Vector3f(0, 0, 0));
    AddActive(a, 0.5f);
    AddActive(b, 0.5f);
    const PerObjectResult result = Run();
    // Each score is 0.5 times the directional scale of 16, which is 8.
    const std::vector<std::pair<uint32_t, float>> expected = {{0, 8.0f}, {1, 8.0f}};
    EXPECT_EQ(result.LightsOf(0), expected);
}

TEST_F(PerObjectLightsTest, SameListsWhateverTheWorkerCount)
{
    // A fixed seed, so each run of the test culls the same scene.
    std::mt19937 random(5);
    std::uniform_real_distribution<float> coordinate(-30.0f, 30.0f);
    std::vector<FakeRenderer> renderers(8);
    // Layers 0 to 7, one per renderer, to match the culling masks below.
    for (size_t i = 0; i < renderers.size(); ++i)
        renderers[i].layer = static_cast<uint32_t>(i);
    for (int i = 0; i < 3000; ++i)
        AddNode(renderers[i % 8], Vector3f(coordinate(random), coordinate(random), coordinate(random)));
    for (int i = 0; i < 24; ++i)
    {
        Light& light = MakeLight(Light::kPoint, Vector3f(coordinate(random), coordinate(random), coordinate(random)),
                                 12.0f);
        // Every third light reaches all eight layers, the others only layers 0 to 3.
        light.SetCullingMask(i % 3 == 0 ? 0xFFu : 0x0Fu);
        // Luminance rises from 0.5 to 0.73, so the lights differ in more than position.
        AddActive(light, 0.5f + 0.01f * i);
    }
    std::vector<PerObjectResult> results;
    for (int cores : {1, 3, 8})
    {
        // The worker count is fixed when the job system is created, so it is rebuilt for each run.
        DestroyJobSystem();
        CreateJobSystem(cores);
        results.push_back(Run());
    }
    size_t total = 0;
    for (int node = 0; node < 3000; ++node)
        total += results[0].LightsOf(node).size();
    // Guards against a hollow pass: empty lists would compare equal too.
    EXPECT_GT(total, 1000u);
    for (size_t r = 1; r < results.size(); ++r)
    {
        // Offsets must match exactly, while each node's lights are compared by index, as ties may
        // be ordered differently.
        ASSERT_EQ(results[r].offsets, results[0].offsets) << r;
        for (int node = 0; node < 3000; ++node)
            ASSERT_EQ(results[r].LightsOf(node), results[0].LightsOf(node)) << r << " " << node;
    }
}

// The light pre-pass path: this build's shaders carry no deferred-shading
// passes, so the pre-pass kind shows the rule.
TEST_F(PerObjectLightsTest, DeferredPathsListLightsOnlyForWhatTheForwardPassDraws)
{
    // Kept in the member so that TearDown destroys the device after the objects made on it.
    installedDevice = InstallRecordingGfxDevice();
    // Passes without programs need fixed-function support to stay in the shader.
    gGraphicsCaps.hasFixedFunction = true;
    Shader::InitializeClass();
    Ludra::Material::InitializeClass();
    // Builds a shader from text and a material with the given queue, and lists both in m_Objects.
    // The queue is a parameter because it can decide on its own whether the forward pass draws the
    // material.
    auto makeMaterial = [&](const char* text, int queue) {
        Shader* shader = Produce<Shader>();
        shader->Reset();
        EXPECT_TRUE(shader->SetScript(text));
        m_Objects.push_back(shader);
        Ludra::Material* material = Ludra::Material::CreateMaterial(*shader, 0);
        material->SetCustomRenderQueue(queue);
        m_Objects.push_back(material);
        return material;
    };
    const char kPrePass[] = "Shader \"D\" { SubShader { Pass { Tags { \"LightMode\" = \"PrePassBase\" } } } }";
    const char kForwardOnly[] = "Shader \"F\" { SubShader { Pass { Tags { \"LightMode\" = \"ForwardBase\" } } } }";
    FakeRenderer opaque;
    // The three renderers cover the cases of the rule: opaque with a pre-pass pass needs no list,
    // queue 3000 is transparent, and the last has no pass for the pre-pass path.
    opaque.materials.push_back(makeMaterial(kPrePass, 2000));
    FakeRenderer transparent;
    transparent.materials.push_back(makeMaterial(kPrePass, 3000));
    FakeRenderer forwardOnly;
    forwardOnly.materials.push_back(makeMaterial(kForwardOnly, 2000));
    AddNode(opaque, Vector3f(0, 0, 0));
    AddNode(transparent, Vector3f(0, 0, 0));
    AddNode(forwardOnly, Vector3f(0, 0, 0));
    // Set beforehand to show that a node skipped by the pass gets its flag cleared.
    nodes[0].hasOffscreenLights = true;
    Light& sun = MakeLight(Light::kDirectional, Vector3f(0, 0, 0));
    AddActive(sun);

    // Path 2 is the light pre-pass.
    const PerObjectResult prePass = Run(2);
    EXPECT_TRUE(prePass.IndicesOf(0).empty());
    EXPECT_FALSE(nodes[0].hasOffscreenLights);
    EXPECT_EQ(prePass.IndicesOf(1), std::vector<uint32_t>{0});
    EXPECT_EQ(prePass.IndicesOf(2), std::vector<uint32_t>{0});
    // The forward path lists lights for everything.
    const PerObjectResult forward = Run(1);
    EXPECT_EQ(forward.IndicesOf(0), std::vector<uint32_t>{0});
}

TEST_F(PerObjectLightsTest, ShadowRangeByPlaneOrBySphere)
{
    ShadowCullData data = lighttest::MakeShadowCullData(20.0f);
    // The boxes reach 0.5 to each side of their centre and the range ends at 20. The box at 20.4
    // starts at 19.9 and still counts, while the one at 21 starts at 20.5 and does not.
    EXPECT_TRUE(IsObjectWithinShadowRange(data, AABB(Vector3f(0, 0, 19), Vector3f(0.5f, 0.5f, 0.5f))));
    EXPECT_TRUE(IsObjectWithinShadowRange(data, AABB(Vector3f(0, 0, 20.4f), Vector3f(0.5f, 0.5f, 0.5f))));
    EXPECT_FALSE(IsObjectWithinShadowRange(data, AABB(Vector3f(0, 0, 21), Vector3f(0.5f, 0.5f, 0.5f))));
    data.useSphereCulling = true;
    data.shadowCullCenter = Vector3f(0, 0, 10);
    data.shadowCullRadius = 4.0f;
    // The squared radius is a field of its own and has to agree with the radius, here 4 times 4.
    data.shadowCullSquareRadius = 16.0f;
    // The sphere now ends at z = 14. The centre at 13 is inside, the box at 14.4 reaches in from
    // 13.9, and the one at 15 starts at 14.5, outside.
    EXPECT_TRUE(IsObjectWithinShadowRange(data, AABB(Vector3f(0, 0, 13), Vector3f(0.5f, 0.5f, 0.5f))));
    EXPECT_TRUE(IsObjectWithinShadowRange(data, AABB(Vector3f(0, 0, 14.4f), Vector3f(0.5f, 0.5f, 0.5f))));
    EXPECT_FALSE(IsObjectWithinShadowRange(data, AABB(Vector3f(0, 0, 15), Vector3f(0.5f, 0.5f, 0.5f))));
}
}  // namespace
