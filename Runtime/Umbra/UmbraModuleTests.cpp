/*
 * Checks the occlusion module against a fake kit whose answers come from tables, so that a test
 * can lay down which objects, clusters, boxes and casters a query yields. The fixture installs its
 * own module as the engine's occlusion interface; some tests call it directly, others run a whole
 * scene cull through it. A typical test turns tables into bytes, loads them as a tome, queries,
 * and compares the resulting lists. Visibilities and cull results are released before the tome
 * they were made from, and the kit's load and free counts show whether tomes leak.
 */
#include "Runtime/Umbra/UmbraModule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Native/Umbra/Umbra.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/OcclusionArea.h"
#include "Runtime/Camera/OcclusionPortal.h"
#include "Runtime/Camera/SceneCulling.h"
#include "Runtime/Culling/Scene.h"
#include "Runtime/Graphics/Renderer/MeshRenderer.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Tests/Runtime/Camera/CameraTestSupport.h"
#include "Tests/Runtime/Culling/PlacedRenderers.h"
#include "Tests/Runtime/Umbra/FakeOcclusionKit.h"

namespace
{
::testing::Environment* const gEnvironment = ::testing::AddGlobalTestEnvironment(new cameratest::Environment);

using occlusiontest::Box;
using occlusiontest::FakeOcclusionKit;
using occlusiontest::TomeTables;
using occlusiontest::View;

// Counts lines rather than occurrences, over what has been logged so far, so later checks in a
// test expect running totals.
int CountLogged(const std::string& text)
{
    int count = 0;
    for (const std::string& line : testlog::Lines())
        count += line.find(text) != std::string::npos ? 1 : 0;
    return count;
}

// Takes just the first size entries; the array may be reserved for more, and the rest holds no
// results.
std::vector<int32_t> Indices(const IndexList& list)
{
    return std::vector<int32_t>(list.indices, list.indices + list.size);
}

std::vector<int> Indices(const Umbra::IndexList& list)
{
    return std::vector<int>(list.getPtr(), list.getPtr() + list.getSize());
}

// The extent is half a side: a centre at x = 20 with extent 2 spans 18 to 22.
Box BoxAround(const Vector3f& center, float extent)
{
    return {{center.x - extent, center.y - extent, center.z - extent},
            {center.x + extent, center.y + extent, center.z + extent}};
}

// Gives each test a fake kit and an installed module. Settings and a job system exist only if the
// test asks for them, and TearDown removes just what was made.
class UmbraModuleTest : public cameratest::CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        // The interface points at a member of the fixture, so TearDown has to clear it before the
        // fixture goes away.
        SetIUmbra(&module);
    }
    void TearDown() override
    {
        if (settings != nullptr)
            DestroySingleObject(settings);
        // The scene drops its occlusion data while the module is still installed; the interface is
        // cleared only after that.
        Ludra::GetScene().CleanupUmbra();
        if (m_Workers >= 0)
            DestroyJobSystem();
        SetIUmbra(nullptr);
        CameraTest::TearDown();
    }
    // Also makes the settings the current ones, because SetupPortals looks them up through the
    // manager rather than being given them. Call it once per test: TearDown destroys only the
    // latest.
    SceneSettings& MakeSettings()
    {
        settings = Produce<SceneSettings>();
        SetManagerPtrInContext(ManagerContext::kSceneSettings, settings);
        return *settings;
    }
    // Replaces a job system made earlier, so a test can call it in a loop. Zero workers is a real
    // setting; -1 means that no job system has been made.
    void UseWorkers(int workers)
    {
        if (m_Workers >= 0)
            DestroyJobSystem();
        CreateJobSystem(workers + 1);
        m_Workers = workers;
    }
    // A culling output of a static list of `statics` renderers.
    void MakeOutput(CullingOutput& output, int statics)
    {
        // The count must cover the tome's objects, since the first visibility writes its results
        // straight into this static list.
        RendererCullData lists[kVisibleListCount];
        lists[kStaticRenderers].rendererCount = statics;
        CreateCullingOutput(lists, output);
    }

    // Culls the placed lists, statics mapped onto the tome, with a camera at
    // the origin looking along +z; with lights, the active lights and the
    // shadow casters too.
    void CullWithOcclusion(const Umbra::Tome* tome, cullingtest::Placed& statics, cullingtest::Placed& dynamics,
                           CullResults& results, bool lights)
    {
        Camera& camera = MakeCamera();
        camera.SetFar(100.0f);
        SceneCullingParameters& parameters = results.sceneCullParameters;
        dynamics.Fill(parameters);
        // Set after Fill, so that this static list stands whatever Fill stored there.
        parameters.renderers[kStaticRenderers] = {statics.bounds.data(), statics.nodes.data(),
                                                  static_cast<int32_t>(statics.nodes.size())};
        results.Init(tome, parameters.renderers);
        // A fatal assertion in a helper leaves only the helper; the calling test carries on with
        // its own checks.
        ASSERT_NE(results.cullingOutput.occlusionVisibility, nullptr);
        camera.CalculateCullingParameters(parameters);
        parameters.cullingOutput = &results.cullingOutput;
        parameters.umbraTome = tome;
        // Switched on by hand before the cull. A failed query is expected to switch it off again,
        // which the camera test checks afterwards.
        results.cullingOutput.useOcclusionCulling = true;
        if (lights)
        {
            // The shadow setup takes the parameters by pointer, so it comes after the camera has
            // calculated them.
            parameters.cullLights = true;
            parameters.cullShadowCasters = camera.CalculateCanDoShadows();
            SetupShadowCullData(camera, camera.GetPosition(), ShaderReplaceData(), &parameters,
                                results.CreateShadowCullData());
        }
        CullScene(parameters, results);
    }

    // Declared before the module, so it is destroyed after it.
    FakeOcclusionKit kit;
    UmbraModule module;
    SceneSettings* settings = nullptr;
    int m_Workers = -1;
};

TEST_F(UmbraModuleTest, TomesLoadOnlyWhenTheKitCanUseThem)
{
    const std::string deprecated = "Loading deprecated Occlusion Culling is not supported.";
    TomeTables tables;
    tables.objectUserIDs = {4, 7};
    const std::vector<uint8_t> fake = kit.Bytes(tables);
    const uint8_t foreign[] = {1, 2, 3};

    // Empty and null data are turned away before the kit is asked, hence no load and no warning.
    EXPECT_EQ(module.LoadUmbraTome(fake.data(), 0), nullptr);
    EXPECT_EQ(module.LoadUmbraTome(nullptr, 8), nullptr);
    EXPECT_EQ(CountLogged(deprecated), 0);
    EXPECT_EQ(kit.loads, 0);

    // Three foreign bytes do reach the loader. The refusal is logged once, and freeTome is still
    // called.
    EXPECT_EQ(module.LoadUmbraTome(foreign, sizeof foreign), nullptr);
    EXPECT_EQ(CountLogged(deprecated), 1);
    EXPECT_EQ(kit.frees, 1);

    const Umbra::Tome* tome = module.LoadUmbraTome(fake.data(), fake.size());
    ASSERT_NE(tome, nullptr);
    EXPECT_EQ(module.GetTomeSize(tome), fake.size());
    // The tome's address is read as plain bytes here: the fake's tome is the very data it was
    // loaded from.
    EXPECT_EQ(std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(tome),
                                   reinterpret_cast<const uint8_t*>(tome) + fake.size()),
              fake);
    EXPECT_EQ(module.GetUmbraObjectCount(tome), 2);
    EXPECT_EQ(module.GetObjectUserID(tome, 1), 7);
    module.CleanupUmbraTomeData(tome);
    EXPECT_EQ(kit.frees, kit.loads);

    // The shipped kit refuses every tome.
    Umbra::SetKit(nullptr);
    // Good bytes no longer help once the fake is unplugged; this is the second refusal, so the
    // running total becomes 2.
    EXPECT_EQ(module.LoadUmbraTome(fake.data(), fake.size()), nullptr);
    EXPECT_EQ(CountLogged(deprecated), 2);
    // Put back so that the fixture is torn down with the kit it started with.
    Umbra::SetKit(&kit);
}

TEST_F(UmbraModuleTest, PortalsTakeTheirGatesFromTheScenesData)
{
    MeshRenderer& first = MakeComponent<MeshRenderer>();
    MeshRenderer& second = MakeComponent<MeshRenderer>();
    Renderer::UpdateAllRenderersInternal();
    OcclusionPortal& open = MakeComponent<OcclusionPortal>();
    // The argument makes the owning object inactive, which is what lets a closed portal count as
    // open below.
    OcclusionPortal& inactiveClosed = MakeComponent<OcclusionPortal>(false);
    inactiveClosed.SetOpen(false);
    OcclusionPortal& closed = MakeComponent<OcclusionPortal>();
    closed.SetOpen(false);
    OcclusionPortal& unlisted = MakeComponent<OcclusionPortal>();

    // Gate user identifiers count on from the two objects: 2, 3 and 4 name
    // the three listed portals, 9 points past the list.
    TomeTables tables;
    tables.objectUserIDs = {0, 1};
    tables.gateUserIDs = {2, 3, 4, 9};
    tables.views = {View()};
    SceneSettings& scene = MakeSettings();
    scene.GetPVSObjectsArray().push_back(PPtr<Renderer>(&first));
    scene.GetPVSObjectsArray().push_back(PPtr<Renderer>(&second));
    // The order of this list decides the gates: with two objects, identifier 2 is entry 0, so the
    // open portal gets gate 0, the inactive one gate 1 and the closed one gate 2.
    for (OcclusionPortal* portal : {&open, &inactiveClosed, &closed})
        scene.GetPVSPortalsArray().push_back(OcclusionPortalReference{portal->GetInstanceID()});
    const std::vector<uint8_t> bytes = kit.Bytes(tables);
    scene.SetPVSData(bytes.data(), bytes.size());
    scene.AwakeFromLoad(kDidLoadFromDisk);
    Ludra::Scene& registry = Ludra::GetScene();
    // The registry is expected to hold the gate state once a camera render has begun.
    registry.BeginCameraRender();
    ASSERT_NE(registry.GetGateState(), nullptr);
    // One byte is enough to hold the states of the test's four gates.
    const Umbra::GateStateVector gates(registry.GetGateState(), 1);
    // Reads the registry's buffer anew at each call, so changes made through the portals show
    // without another setup.
    auto states = [&] {
        return std::vector<bool> {gates.getState(0), gates.getState(1), gates.getState(2), gates.getState(3)};
    };

    EXPECT_EQ(open.GetPortalIndex(), 0);
    EXPECT_EQ(inactiveClosed.GetPortalIndex(), 1);
    EXPECT_EQ(closed.GetPortalIndex(), 2);
    EXPECT_EQ(unlisted.GetPortalIndex(), -1);
    // A closed portal on an inactive object counts as open; gate 3 has no portal.
    EXPECT_EQ(states(), (std::vector<bool> {true, true, false, false}));

    // From here on the portals change their gates themselves, through the index they were given
    // during setup.
    closed.SetOpen(true);
    EXPECT_EQ(states(), (std::vector<bool> {true, true, true, false}));
    closed.SetOpen(false);
    // Deactivating the owner opens the gate although the portal is still closed, and activating it
    // closes the gate again.
    closed.GetGameObject().Deactivate(kNormalDeactivate);
    EXPECT_TRUE(gates.getState(2));
    closed.GetGameObject().Activate();
    EXPECT_FALSE(gates.getState(2));
    // This portal has index -1 and no gate, so nothing may change. The error count of 1 further
    // down shows that it logged nothing either.
    unlisted.SetOpen(false);
    EXPECT_EQ(states(), (std::vector<bool> {true, true, false, false}));

    // With four gates, index 4 is the first invalid one.
    module.SetOcclusionPortalEnabled(scene.GetUmbraTome(), registry.GetGateState(), 4, true);
    EXPECT_EQ(CountLogged("Invalid portal index"), 1);
    EXPECT_EQ(states(), (std::vector<bool> {true, true, false, false}));

    // Data with gates but no portal list, or no gates: no gate state.
    scene.GetPVSPortalsArray().clear();
    // The tome still has its four gates; the empty portal list alone is enough to get null.
    EXPECT_EQ(module.SetupPortals(), nullptr);
}

TEST_F(UmbraModuleTest, QueriesMergeEachObjectAndClusterOnceInFirstSeenOrder)
{
    TomeTables tables;
    tables.objectUserIDs = {0, 1, 2, 3, 4};
    tables.clusterCount = 4;
    // One view per job: the first sees objects 3, 1 and cluster 2, the second objects 1, 4, 3 and
    // clusters 0, 2. The overlap is what the merge has to remove.
    tables.views = {View{{3, 1}, {}, {2}, {}, 0}, View{{1, 4, 3}, {}, {0, 2}, {}, 0}};
    const std::vector<uint8_t> bytes = kit.Bytes(tables);
    const Umbra::Tome* tome = module.LoadUmbraTome(bytes.data(), bytes.size());
    ASSERT_NE(tome, nullptr);
    CullingOutput output;
    MakeOutput(output, 5);
    // The first visibility writes into the static list itself, as the merge requires; the second
    // gets an array of its own. That is why they are freed with different flags at the end.
    Umbra::Visibility* visibilities[2] = {
        module.AllocateVisibility(tome, output.visible[kStaticRenderers].indices, kMemTempJobAlloc),
        module.AllocateVisibility(tome, nullptr, kMemTempJobAlloc)};
    SceneCullingParameters parameters;
    parameters.umbraTome = tome;
    for (int job = 0; job < 2; ++job)
        EXPECT_FALSE(module.QueryPortalVisibility(visibilities[job], parameters, 1, job, 2));

    module.RemoveDuplicatesFromMultipleIndexLists(output, tome, visibilities, 2);
    // 3 and 1 come from the first job and 4 from the second, whose 1 and 3 are repeats. The
    // clusters likewise become 2, then 0.
    EXPECT_EQ(Indices(output.visible[kStaticRenderers]), (std::vector<int32_t> {3, 1, 4}));
    EXPECT_EQ(visibilities[0]->getOutputObjects()->getSize(), 3);
    EXPECT_EQ(Indices(*visibilities[0]->getOutputClusters()), (std::vector<int> {2, 0}));
    EXPECT_EQ(visibilities[0]->getOutputBuffer()->views, 3u);
    ASSERT_EQ(kit.queries.size(), 2u);
    // The caller's flag 1 joined with the module's own 2 gives 3.
    for (const FakeOcclusionKit::QueryRecord& query : kit.queries)
        EXPECT_EQ(query.flags, 3u);

    // Only this one owns its object array. The other's array belongs to the culling output, which
    // is destroyed after both.
    module.FreeVisibility(visibilities[1], true, kMemTempJobAlloc);
    module.FreeVisibility(visibilities[0], false, kMemTempJobAlloc);
    DestroyCullingOutput(output);
    module.CleanupUmbraTomeData(tome);
}

TEST_F(UmbraModuleTest, LocalLightsLeftOutOfTheClusterQueryStayWhileTheirBoxIsVisible)
{
    // Lights 0-4 along x; the view sees cluster 1 and hides the boxes around x = 20 and x = 40.
    const Vector4f spheres[] = {{0, 0, 0, 1}, {10, 0, 0, 1}, {20, 0, 0, 1}, {30, 0, 0, 1}, {40, 0, 0, 1}};
    // Zero keeps lights 3 and 4 out of the cluster query, so only the box test can remove them.
    const uint8_t flags[] = {1, 1, 1, 0, 0};
    TomeTables tables;
    tables.objectUserIDs = {0};
    tables.clusterCount = 4;
    tables.views = {View{{}, {}, {1}, {BoxAround(Vector3f(20, 0, 0), 2), BoxAround(Vector3f(40, 0, 0), 2)}, 0}};
    // Lights 1 and 3 both lie in cluster 3, which the view misses. Only the flags tell them apart:
    // light 1 is dropped and light 3 stays.
    tables.lightClusters = {1, 3, 1, 3, 3};
    const std::vector<uint8_t> bytes = kit.Bytes(tables);
    const Umbra::Tome* tome = module.LoadUmbraTome(bytes.data(), bytes.size());
    CullingOutput output;
    MakeOutput(output, 1);
    auto* visibility = module.AllocateVisibility(tome, output.visible[kStaticRenderers].indices, kMemTempJobAlloc);
    SceneCullingParameters parameters;
    parameters.umbraTome = tome;
    // Fills the occlusion buffer and the cluster list that the light pass reads, so it has to come
    // first.
    module.QueryPortalVisibility(visibility, parameters, 0, 0, 1);
    output.occlusionVisibility = visibility;
    output.useOcclusionCulling = true;

    int32_t visible[] = {0, 1, 2, 3, 4};
    UmbraLocalLightJob job;
    job.output = &output;
    job.tome = tome;
    job.spheres = spheres;
    job.sphereCount = 5;
    job.lightFlags = flags;
    job.visible = visible;
    BlockRange range;
    range.rangeSize = 5;
    module.OcclusionCullLocalLights(job, range);
    // 1 is in a cluster the view misses, 2 and 4 are hidden; 3 skips the cluster query.
    EXPECT_EQ(std::vector<int32_t>(visible, visible + range.rangeSize), (std::vector<int32_t> {0, 3}));

    // Without occlusion for the frame nothing changes.
    output.useOcclusionCulling = false;
    // The first pass shortened the range to 2. It is set back to 5 to show that the early return
    // leaves it alone.
    range.rangeSize = 5;
    module.OcclusionCullLocalLights(job, range);
    EXPECT_EQ(range.rangeSize, 5);

    module.FreeVisibility(visibility, false, kMemTempJobAlloc);
    DestroyCullingOutput(output);
    module.CleanupUmbraTomeData(tome);
}

TEST_F(UmbraModuleTest, CamerasCullStaticsByPortalQueriesAndDynamicsByTheOcclusionBuffer)
{
    // Six static and three dynamic renderers, all in front of the camera.
    cullingtest::Placed statics(6), dynamics(3);
    for (int i = 0; i < 6; ++i)
        statics.Place(i, Vector3f(static_cast<float>(i) - 3.0f, 0, 10));
    for (int i = 0; i < 3; ++i)
        dynamics.Place(i, Vector3f(static_cast<float>(i) - 1.0f, 0, 20));
    TomeTables tables;
    tables.objectUserIDs = {0, 1, 2, 3, 4, 5};
    // The box spans -0.5 to 0.5 in x and 19.5 to 20.5 in z. Dynamic 1 stands at its centre, while
    // dynamics 0 and 2 are at x = -1 and x = 1.
    const Box behindWall = BoxAround(Vector3f(0, 0, 20), 0.5f);  // dynamic 1
    // The views share object 2, so when both are used the merged statics are 0, 2, 4; the first
    // view alone gives 0, 2.
    tables.views = {View{{0, 2}, {}, {}, {behindWall}, 0}, View{{2, 4}, {}, {}, {behindWall}, 0}};
    TomeTables failing = tables;
    // Only the first view fails, yet the whole frame is expected to fall back, objects found by
    // the other queries included.
    failing.views[0].result = Umbra::Query::ERROR_OUTSIDE_SCENE;

    // The expected number of kit queries depends on the workers: two workers give a single query,
    // four give six.
    struct Case
    {
        int workers;
        const TomeTables* tables;
        size_t queries;
        std::vector<int32_t> statics, dynamics;
    };
    const Case cases[] = {
        {2, &tables, 1, {0, 2}, {0, 2}},
        {4, &tables, 6, {0, 2, 4}, {0, 2}},
        // The query fails: this frame is culled by planes alone.
        {4, &failing, 6, {0, 1, 2, 3, 4, 5}, {0, 1, 2}},
    };
    for (const Case& c : cases)
    {
        UseWorkers(c.workers);
        // The records pile up in the kit, so they are cleared for the count to be that of this
        // case alone.
        kit.queries.clear();
        const std::vector<uint8_t> bytes = kit.Bytes(*c.tables);
        const Umbra::Tome* tome = module.LoadUmbraTome(bytes.data(), bytes.size());
        {
            // The scope destroys the cull results, which were set up from the tome, before the
            // tome is freed.
            CullResults results;
            CullWithOcclusion(tome, statics, dynamics, results, false);
            const std::string label = std::to_string(c.workers) + (c.tables == &failing ? " failing" : "");
            EXPECT_EQ(kit.queries.size(), c.queries) << label;
            EXPECT_EQ(Indices(results.cullingOutput.visible[kStaticRenderers]), c.statics) << label;
            EXPECT_EQ(Indices(results.cullingOutput.visible[kDynamicRenderers]), c.dynamics) << label;
            // The flag stays on only where the queries succeeded; in the failing case the cull
            // must have switched it off.
            EXPECT_EQ(results.cullingOutput.useOcclusionCulling, c.tables == &tables) << label;
        }
        module.CleanupUmbraTomeData(tome);
    }
    EXPECT_EQ(kit.frees, kit.loads);
}

TEST_F(UmbraModuleTest, ShadowCastersOfTheStaticListComeFromTheKitAndOthersFromTheCuller)
{
    cullingtest::Placed placed(3);
    for (int i = 0; i < 3; ++i)
        placed.Place(i, Vector3f(static_cast<float>(10 * i), 0, 0));
    TomeTables tables;
    tables.objectUserIDs = {0, 1, 2};
    // Deliberately not in ascending order, to show that the kit's order is passed on unsorted.
    tables.staticCasters = {2, 0};
    // Surrounds the renderer at x = 10, so the culler reports number 1 as inactive.
    tables.inactiveCasters = {BoxAround(Vector3f(10, 0, 0), 1)};
    tables.views = {View()};
    const std::vector<uint8_t> bytes = kit.Bytes(tables);
    const Umbra::Tome* tome = module.LoadUmbraTome(bytes.data(), bytes.size());
    CullingOutput output;
    MakeOutput(output, 3);
    Umbra::Visibility* visibility =
        module.AllocateVisibility(tome, output.visible[kStaticRenderers].indices, kMemTempJobAlloc);
    SceneCullingParameters parameters;
    parameters.umbraTome = tome;
    placed.Fill(parameters);
    Umbra::ShadowCuller* culler = module.CreateShadowCuller();
    // Two points, because a count of 1 stands for a pair of corners.
    const Vector3f corners[] = {Vector3f(0, 0, 0), Vector3f(1, 1, 1)};
    module.BuildMaskShadowCuller(culler, visibility, parameters, Vector3f(0, -1, 0), corners, 1);
    EXPECT_EQ(kit.builtWithReceivers.load(), 1);

    int32_t out[3] = {};
    UmbraShadowCasterJob job;
    job.parameters = &parameters;
    job.culler = culler;
    job.output = out;
    BlockRange range;
    range.rangeSize = 3;
    job.rendererListIndex = kStaticRenderers;
    // The answer comes from the table of static casters; the box that makes renderer 1 inactive
    // plays no part here.
    ASSERT_EQ(module.CullShadowCastersWithUmbraThreaded(job, range, 0, 1), 2);
    EXPECT_EQ(std::vector<int32_t>(out, out + 2), (std::vector<int32_t> {2, 0}));
    job.rendererListIndex = kDynamicRenderers;
    // The same range on the dynamic list walks the bounds from 0 to 2 and leaves out 1, so the
    // result is ascending and overwrites the earlier one.
    ASSERT_EQ(module.CullShadowCastersWithUmbraThreaded(job, range, 0, 1), 2);
    EXPECT_EQ(std::vector<int32_t>(out, out + 2), (std::vector<int32_t> {0, 2}));

    module.DeleteShadowCuller(culler);
    module.FreeVisibility(visibility, false, kMemTempJobAlloc);
    DestroyCullingOutput(output);
    module.CleanupUmbraTomeData(tome);
}

TEST_F(UmbraModuleTest, OccludedLightsDropOutAndTheSunsCastersFollowTheOcclusionData)
{
    cameratest::QualityScope quality;
    // Shadows need both these quality settings and the rendering capabilities enabled below, or
    // the sun would have no casters to check.
    quality.Level().shadows = 1;
    quality.Level().shadowProjection = 0;
    quality.Level().shadowDistance = 50.0f;
    cameratest::EnableShadowRenderingCaps();
    Light& sun = MakeShadowedSun();
    // Two point lights ahead, the second behind a wall of the data.
    Light& seen = MakeComponent<Light>();
    seen.SetRange(2.0f);
    seen.GetGameObject().QueryComponentTransform()->SetPosition(Vector3f(-3, 0, 10));
    Light& walled = MakeComponent<Light>();
    walled.SetRange(2.0f);
    walled.GetGameObject().QueryComponentTransform()->SetPosition(Vector3f(3, 0, 10));

    cullingtest::Placed statics(4), dynamics(2);
    for (int i = 0; i < 4; ++i)
        statics.Place(i, Vector3f(static_cast<float>(i) - 2.0f, 0, 15), 0.5f);
    for (int i = 0; i < 2; ++i)
        dynamics.Place(i, Vector3f(static_cast<float>(i), 0, 20), 0.5f);
    TomeTables tables;
    tables.objectUserIDs = {0, 1, 2, 3};
    tables.staticCasters = {3, 1};
    // The wall spans 0.5 to 5.5 in x and 7.5 to 12.5 in z. The walled light, with range 2 around x
    // = 3, fits inside with 1 to 5; the other reaches from -5 to -1 and stays clear of it.
    tables.views = {View{{0, 1, 2, 3}, {}, {}, {BoxAround(Vector3f(3, 0, 10), 2.5f)}, 0}};
    const std::vector<uint8_t> bytes = kit.Bytes(tables);
    const Umbra::Tome* tome = module.LoadUmbraTome(bytes.data(), bytes.size());
    // The same results are expected without workers and with three, so they may not depend on how
    // the work is split.
    for (int workers : {0, 3})
    {
        UseWorkers(workers);
        // Reset to a value that is no count, so that a result left from the previous round cannot
        // pass the check.
        kit.builtWithReceivers = -1;
        CullResults results;
        CullWithOcclusion(tome, statics, dynamics, results, true);
        // The jobs may still be writing, so the results are waited for before the lights and
        // casters are read.
        SyncFenceCullResults(results);

        std::vector<const Light*> lights;
        for (const ActiveLight& active : results.activeLights.lights)
            lights.push_back(active.light);
        // The sun stays although a wall hides one of the point lights, and it comes first in the
        // list.
        EXPECT_EQ(lights, (std::vector<const Light*> {&sun, &seen})) << workers;
        // Fatal on purpose: the next line takes element 0.
        ASSERT_GE(results.shadowedLights.size(), 1u);
        const CullingOutput& casters = results.shadowedLights[0].visibleCasters;
        EXPECT_EQ(Indices(casters.visible[kStaticRenderers]), (std::vector<int32_t> {3, 1})) << workers;
        EXPECT_EQ(kit.builtWithReceivers.load(), 2) << workers;
        EXPECT_NE(results.shadowedLights[0].umbraShadowCuller, nullptr);
    }
    module.CleanupUmbraTomeData(tome);
}

TEST_F(UmbraModuleTest, PortalsAndAreasKeepTheirStoredFields)
{
    // A portal stored without m_Open stays open.
    OcclusionPortal& source = MakeComponent<OcclusionPortal>();
    // Closed in the source, so an open portal after loading cannot have come from the stored data.
    source.SetOpen(false);
    source.SetCenter(Vector3f(1, 2, 3));
    OcclusionPortal& loaded = MakeComponent<OcclusionPortal>();
    // Renaming the field in the type tree makes the stored data look as if it had no m_Open, so
    // the reader finds no match for it.
    cameratest::SafeReadThroughTree(source, loaded, [](TypeTree& tree) {
        tree.AssignNameString(cameratest::FindChild(tree, "m_Open"), "m_Unused");
    });
    EXPECT_TRUE(loaded.GetOpen());
    // Shows that the remaining fields were read, and that the portal is not open merely because
    // nothing was loaded.
    EXPECT_EQ(loaded.GetCenter(), Vector3f(1, 2, 3));

    OcclusionArea& area = MakeComponent<OcclusionArea>();
    EXPECT_EQ(area.GetSize(), Vector3f(1, 1, 1));
    EXPECT_TRUE(area.GetIsViewVolume());
    TypeTree tree;
    GenerateTypeTree(area, tree, 0);
    std::vector<std::string> names;
    for (TypeTreeIterator child = tree.Root().Children(); child; child = child.Next())
        names.emplace_back(child.Name());
    // Only the last three names are compared, as fields of the base classes come before them.
    // Their order is part of the check.
    EXPECT_EQ(std::vector<std::string>(names.end() - 3, names.end()),
              (std::vector<std::string> {"m_Size", "m_Center", "m_IsViewVolume"}));
}
}  // namespace
