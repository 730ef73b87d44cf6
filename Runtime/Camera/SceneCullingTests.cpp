/*
 * Exercises CullScene and the light and shadow-caster culling behind it, mostly on hand-placed
 * renderer lists. In the usual path a test picks a worker count, makes a camera, places renderers
 * and calls the fixture's Cull, which fills the parameters held inside the results, runs CullScene
 * and waits for the per-object lights. The test then reads visible indices, visible nodes and
 * lights from those same results. A few tests go around that path: one culls the real scene, and
 * others call the caster loops, the light linking or the shadow cull data setup directly. The job
 * queue must exist before a cull, so each test that culls through CullScene calls UseWorkers
 * first.
 */
#include "Runtime/Camera/SceneCulling.h"

#include <cmath>
#include <cstring>
#include <mutex>
#include <algorithm>
#include <random>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/Camera/CameraCullingParameters.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/ShadowCulling.h"
#include "Runtime/Culling/RendererCulling.h"
#include "Runtime/Culling/Scene.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Graphics/Renderer/MeshRenderer.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Math/Quaternion.h"
#include "Tests/Runtime/Camera/CameraTestSupport.h"
#include "Tests/Runtime/Culling/PlacedRenderers.h"

using cameratest::CameraTest;
using cullingtest::Placed;
using cullingtest::PlacedRenderer;

namespace
{
// Moves its game object 5 units along x when told the renderer will render;
// optionally tries to destroy its game object there, or when told the
// renderer became visible.
class WillRenderMover : public Ludra::Component
{
public:
    static constexpr int32_t kClassID = 31;
    using Super = Ludra::Component;
    static void RegisterClass() { RegisterObjectClass<WillRenderMover>("WillRenderMover", false); }
    static void InitializeClass()
    {
        // Both handlers are registered under this class's ID, which is why they may cast the
        // receiver straight to WillRenderMover.
        GameObject::RegisterMessageHandler(kClassID, kOnWillRenderObject, &OnWillRenderObject, 0);
        GameObject::RegisterMessageHandler(kClassID, kBecameVisible, &OnBecameVisible, 0);
    }
    static void OnBecameVisible(Object* receiver, int, MessageData&)
    {
        WillRenderMover& self = *static_cast<WillRenderMover*>(receiver);
        // CullScene sends this message inside an ImmediateDestructionScope, so the request must be
        // refused: the visible indices already found still lead to this object's renderer.
        if (self.destroyWhenVisible)
            DestroyObjectHighLevel(self.GetGameObjectPtr());
    }
    static void OnWillRenderObject(Object* receiver, int, MessageData&)
    {
        WillRenderMover& self = *static_cast<WillRenderMover*>(receiver);
        Transform& transform = *self.GetGameObject().QueryComponentTransform();
        // The move comes after the visible nodes were copied, so the node holds the old matrix
        // until FinishSceneNodes refreshes it.
        transform.SetPosition(transform.GetPosition() + Vector3f(5, 0, 0));
        ++self.calls;
        if (self.destroyGameObject)
            DestroyObjectHighLevel(self.GetGameObjectPtr());
    }
    WillRenderMover(MemLabelId label, ObjectCreationMode mode) : Ludra::Component(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    // The game object's "supports OnWillRenderObject" bit.
    uint32_t CalculateSupportedMessages() override { return 16; }
    // Counts the will-render messages; one cull must send exactly one.
    int calls = 0;
    bool destroyGameObject = false;
    bool destroyWhenVisible = false;
};
// Registration has to run before the class can be produced, so it happens during static
// initialization. The comma expression discards the call's result and yields true, giving the test
// something to assert.
const bool gMoverRegistered = (RegisterInitializeClassCallback(WillRenderMover::kClassID, &WillRenderMover::RegisterClass,
                                                               &WillRenderMover::InitializeClass, nullptr, nullptr),
                               true);

// Returns positions within the given renderer list, in list order. Only the first size entries
// count; the storage behind them may be larger. The dynamic list is the default because that is
// where Placed::Fill puts its renderers.
std::vector<int32_t> VisibleIndices(const CullResults& results, int list = kDynamicRenderers)
{
    const IndexList& visible = results.cullingOutput.visible[list];
    return std::vector<int32_t>(visible.indices, visible.indices + visible.size);
}

class SceneCullingTest : public CameraTest
{
protected:
    void TearDown() override
    {
        // m_Workers stays at -1 until UseWorkers has made a job system, so a test that never asked
        // for one destroys nothing here.
        if (m_Workers >= 0)
            DestroyJobSystem();
        CameraTest::TearDown();
    }
    // The job queue with this many workers (0 runs jobs only inside waits).
    void UseWorkers(int workers)
    {
        // A test may call this repeatedly to compare worker counts; the previous queue is
        // destroyed before the next is created. Results with jobs still running must not live
        // across the call.
        if (m_Workers >= 0)
            DestroyJobSystem();
        CreateJobSystem(workers + 1);
        m_Workers = workers;
    }
    // A camera at the origin looking along +z.
    Camera& ViewCamera()
    {
        Camera& camera = MakeCamera();
        // The placements in the tests count on this far distance: depth 60 is in view, and depths
        // beyond 100 are not.
        camera.SetFar(100.0f);
        return camera;
    }
    // Culls the placed list with the camera's view.
    // With lights, the forward path's active lights and per-object lists too.
    void Cull(Camera& camera, Placed& placed, CullResults& results, const LODDataArray* lod = nullptr,
              bool lights = false, int renderPath = Camera::kRenderPathForward)
    {
        // A reference into the results, so settings a test made there beforehand, such as a custom
        // cull function, are still in place when CullScene runs.
        SceneCullingParameters& parameters = results.sceneCullParameters;
        // Fill comes before Init because Init is handed the lists that Fill has just set. The null
        // tome means culling by planes without occlusion.
        placed.Fill(parameters);
        results.Init(nullptr, parameters.renderers);
        camera.CalculateCullingParameters(parameters);
        parameters.cullingOutput = &results.cullingOutput;
        // With null here SceneNodeLODFade returns 0 for each node.
        parameters.lodDataArray = lod;
        if (lights)
        {
            parameters.cullLights = true;
            parameters.renderPath = renderPath;
            parameters.cullShadowCasters = camera.CalculateCanDoShadows();
            // CullLights returns with no active lights when the results have no shadow cull data,
            // so this has to be set up before CullScene.
            SetupShadowCullData(camera, camera.GetPosition(), ShaderReplaceData(), &parameters,
                                results.CreateShadowCullData());
        }
        CullScene(parameters, results);
        // CullScene may return while per-object light culling is still running. Without this wait
        // a test could read the offsets and culled lights while jobs write them.
        CompleteFenceInternal(results.perObjectLightsFence);
    }
    int m_Workers = -1;
};

TEST_F(SceneCullingTest, CullingMaskZeroLeavesEveryListEmpty)
{
    UseWorkers(2);
    Camera& camera = ViewCamera();
    camera.SetCullingMask(0);
    Placed placed(300);
    // The layers cycle through 0 to 31, so each of the 32 layers holds at least nine renderers.
    // All of them sit in plain view, which leaves the mask as the only reason to reject them.
    for (int i = 0; i < 300; ++i)
        placed.Place(i, Vector3f(0, 0, 10), 1.0f, static_cast<uint32_t>(i % 32));
    CullResults results;
    Cull(camera, placed, results);
    for (const IndexList& list : results.cullingOutput.visible)
        EXPECT_EQ(list.size, 0);
    // With no visible index the node total is 0: the node array is resized to nothing and no node
    // job is scheduled.
    EXPECT_TRUE(results.nodes.empty());
}

// The two modes part at (12, 0, 19.9) with a layer distance of 20. Its depth of 19.9 passes the
// planar test, while its distance, the root of 144 + 396.01 or about 23.2, fails the spherical
// one. On the axis depth and distance are equal, so both modes must agree there.
TEST_F(SceneCullingTest, LayerDistancesCullSphericallyOrAgainstAPlaneParallelToTheFarPlane)
{
    struct Case
    {
        bool spherical;
        Vector3f center;
        bool visible;
    };
    UseWorkers(2);
    // Layer 5 with distance 20. Off the view axis, planar measures only the
    // depth, spherical the whole distance.
    const Case cases[] = {
        {true, Vector3f(0, 0, 19.9f), true},  {true, Vector3f(0, 0, 20.1f), false},
        {false, Vector3f(0, 0, 19.9f), true}, {false, Vector3f(0, 0, 20.1f), false},
        {false, Vector3f(12, 0, 19.9f), true}, {true, Vector3f(12, 0, 19.9f), false},
    };
    for (const Case& c : cases)
    {
        Camera& camera = ViewCamera();
        // A zero entry means the layer has no distance of its own, so only the layers set below
        // are cut short.
        float distances[32] = {};
        distances[5] = 20.0f;
        camera.SetLayerCullDistances(distances);
        camera.SetLayerCullSpherical(c.spherical);
        Placed placed(2);
        // The half extent of 0.01 is far smaller than the 0.1 between each centre and the limit,
        // so the box size cannot decide the outcome.
        placed.Place(0, c.center, 0.01f, 5);
        // Layer 0 has no distance of its own: the far plane.
        placed.Place(1, Vector3f(0, 0, 60), 0.01f, 0);
        CullResults results;
        Cull(camera, placed, results);
        // Renderer 1 is expected in each case; it shows that layer 5's distance does not leak into
        // layer 0.
        std::vector<int32_t> expected = c.visible ? std::vector<int32_t> {0, 1} : std::vector<int32_t> {1};
        EXPECT_EQ(VisibleIndices(results), expected)
            << (c.spherical ? "spherical " : "planar ") << c.center.x << " " << c.center.z;
    }
}

// Boxes go through the planes four at a time; each must keep the answer the
// one-box tests give it, also where rounding decides: boxes touching a plane
// to within a few units in the last place, with planar layer distances.
TEST_F(SceneCullingTest, BoxesCulledFourAtATimeKeepTheirOneBoxAnswers)
{
    UseWorkers(1);
    Camera& camera = ViewCamera();
    // Layer 0 keeps no distance while layers 1 and 2 get different ones, so neighbouring boxes in
    // a group of four can need different limits.
    float distances[32] = {};
    distances[1] = 30.0f;
    distances[2] = 55.5f;
    camera.SetLayerCullDistances(distances);
    const int count = 1003;  // not a whole number of groups
    Placed placed(count);
    // A scratch set of parameters used just for its planes, to place the boxes against. The
    // expected answers are later computed from the parameters of the cull itself.
    SceneCullingParameters view;
    camera.CalculateCullingParameters(view);
    std::mt19937 random(11);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f), size(0.01f, 2.0f);
    for (int i = 0; i < count; ++i)
    {
        const uint32_t layer = uint32_t(random() % 3);
        // A box whose nearest corner lies on plane p, nudged by a few ulps either way.
        const int p = int(random() % 7);
        // Values 0 to 5 pick one of the view's own planes. Value 6 builds a plane parallel to the
        // far plane at the layer's distance, or at 90 for layer 0, which has none. The camera is
        // at the origin, so that distance can serve directly as the plane's distance term.
        const Plane plane = p < 6 ? view.cullingPlanes[p]
                                  : Plane(view.cullingPlanes[CullingParameters::kFarPlane].normal,
                                          distances[layer] != 0.0f ? distances[layer] : 90.0f);
        // Boxes of three different extents, so that no value stands in for another.
        const Vector3f extent(size(random), size(random) * 0.5f, size(random) * 1.5f);
        Vector3f onPlane(unit(random) * 20.0f, unit(random) * 20.0f, 10.0f + unit(random) * 40.0f);
        // The signed distance to the plane, subtracted along the normal to land on it. For a
        // normal of (0, 0, -1), distance 30 and a point at z 12, along is -12 + 30 = 18, and z
        // becomes 12 + 18 = 30.
        const float along = Dot(plane.normal, onPlane) + plane.distance;
        onPlane -= plane.normal * along;
        // How far the box extends from its centre along the normal. Moving the centre out by this
        // much leaves the nearest corner touching the plane: at z 30 with a reach of 1.5, the
        // centre goes to 31.5 and the near face stays at 30.
        const float reach = std::fabs(plane.normal.x) * extent.x + std::fabs(plane.normal.y) * extent.y +
                            std::fabs(plane.normal.z) * extent.z;
        Vector3f center = onPlane - plane.normal * reach;
        // The nudge runs from -4e-6 to 4e-6 in steps of 1e-6. Positive steps move the box along
        // the normal, towards the visible side.
        center += plane.normal * (float(int(random() % 9) - 4) * 1e-6f);
        placed.Place(i, center, 0.01f, layer);
        // Replaces the small box that Place made, so it must follow the call. The uneven extents
        // are what the culling and the expected answers both read.
        placed.bounds[i] = AABB(center, extent);
    }
    // Every tenth node out of the view's layers or gone: runs of visible
    // indices are broken, as the scene's lists often are.
    for (int i = 0; i < count; i += 10)
        placed.nodes[i].layer = 7;
    // Clears the bit of layer 7, to which nodes 0, 10, 20 and so on were just moved: 101 of the
    // 1003 are rejected by the mask whatever their box does.
    camera.SetCullingMask(~(1u << 7));
    // From the boxes as they lie, and from the columns the scene keeps.
    for (bool withColumns : {false, true})
    {
        placed.withColumns = withColumns;
        CullResults results;
        Cull(camera, placed, results);
        // The one-box tests use the very parameters the cull ran with, so both sides work from
        // identical plane bits; a recomputed view could differ in rounding and hide or invent a
        // mismatch.
        const SceneCullingParameters& used = results.sceneCullParameters;
        std::vector<int32_t> expected;
        for (int i = 0; i < count; ++i)
            if (IsNodeVisibleFast(placed.nodes[i], used) &&
                IntersectAABBPlaneBoundsOptimized(placed.bounds[i], used.optimizedCullingPlanes,
                                                  used.optimizedPlaneCount) &&
                IsNodeVisibleSlow(placed.nodes[i], placed.bounds[i], used))
                expected.push_back(i);
        // Comparing whole vectors checks the order of the indices as well as which ones survive.
        EXPECT_EQ(VisibleIndices(results), expected) << withColumns;
        // Both answers occur, or the boxes missed the planes.
        EXPECT_GT(expected.size(), size_t(count / 10));
        // With count / 10 equal to 100, between 101 and 902 boxes must be visible. Outside that
        // range too few boxes would have tested one of the two answers.
        EXPECT_LT(expected.size(), size_t(count - count / 10));
    }
}

// Records the part sizes the ranges hand to the custom cull function.
struct RangeRecorder
{
    // Ranges can run on several workers at once and share one recorder, so the push below needs
    // the lock.
    std::mutex mutex;
    std::vector<int> reserved;
    // The recorder arrives through the user pointer. The list itself is left untouched, so
    // recording does not change what is visible.
    static void Record(const SceneNode*, const AABB*, IndexList& list, void* user)
    {
        RangeRecorder& self = *static_cast<RangeRecorder*>(user);
        std::lock_guard<std::mutex> lock(self.mutex);
        // The reserved size tells how many nodes the range was given; size would tell how many
        // survived the tests before this call.
        self.reserved.push_back(list.reservedSize);
    }
};

TEST_F(SceneCullingTest, AThousandDynamicRenderersOnTwoWorkersCullInFourRangesOf250)
{
    UseWorkers(2);
    Camera& camera = ViewCamera();
    Placed placed(1000);
    // Columns x -3 to 3 and depths 5 to 54 all lie in view, so a final count below 1000 would mean
    // that joining the ranges lost indices.
    for (int i = 0; i < 1000; ++i)
        placed.Place(i, Vector3f(static_cast<float>(i % 7) - 3.0f, 0, 5.0f + static_cast<float>(i % 50)));
    RangeRecorder recorder;
    CullResults results;
    results.sceneCullParameters.customCull = &RangeRecorder::Record;
    results.sceneCullParameters.customCullUserData = &recorder;
    Cull(camera, placed, results);
    // The four values are equal, so the order in which the workers finish does not matter to the
    // comparison.
    EXPECT_EQ(recorder.reserved, std::vector<int>(4, 250));
    EXPECT_EQ(results.cullingOutput.visible[kDynamicRenderers].size, 1000);
}

// Keeps every other index of its part, so the combine must close the gaps in order.
void KeepEven(const SceneNode*, const AABB*, IndexList& list, void*)
{
    // Compacts in place: the write position never passes the read position, so no unread index is
    // overwritten. For example 3, 4, 6, 9 becomes 4, 6 with a size of 2.
    int kept = 0;
    for (int i = 0; i < list.size; ++i)
        if (list.indices[i] % 2 == 0)
            list.indices[kept++] = list.indices[i];
    list.size = kept;
}

// Floats are compared by their bytes, which tells 0 from -0 and lets equal NaNs match. Going
// member by member keeps padding bytes, whose values mean nothing, out of the comparison.
bool SameNode(const VisibleNode& a, const VisibleNode& b)
{
    return std::memcmp(&a.worldMatrix, &b.worldMatrix, sizeof(Matrix4x4f)) == 0 &&
           std::memcmp(&a.worldAABB, &b.worldAABB, sizeof(AABB)) == 0 &&
           std::memcmp(&a.localAABB, &b.localAABB, sizeof(AABB)) == 0 && a.transformType == b.transformType &&
           a.renderer == b.renderer && std::memcmp(&a.lodFade, &b.lodFade, sizeof(float)) == 0 &&
           a.hasOffscreenLights == b.hasOffscreenLights;
}

bool SameActiveLightBits(const ActiveLight& a, const ActiveLight& b)
{
    // Comparing sourceIndex as well means that a light must come from the same source entry, not
    // merely have the same values.
    return a.light == b.light && a.isVisible == b.isVisible && a.isOffscreen == b.isOffscreen &&
           std::memcmp(&a.intensityFade, &b.intensityFade, sizeof(float)) == 0 &&
           std::memcmp(&a.screenRect, &b.screenRect, sizeof(Rectf)) == 0 &&
           std::memcmp(&a.bounds, &b.bounds, sizeof(AABB)) == 0 && a.intersectsNear == b.intersectsNear &&
           a.intersectsFar == b.intersectsFar && a.sourceIndex == b.sourceIndex;
}

// Each node's lights by importance, equal importances in index order (the
// per-object sort is not stable).
std::vector<std::pair<float, uint32_t>> NodeLights(const CullResults& results)
{
    std::vector<std::pair<float, uint32_t>> out;
    // The offsets hold one entry more than there are nodes: node n owns the lights from offsets[n]
    // up to, but not including, offsets[n + 1]. Writing the condition as node + 1 < size also
    // handles an empty array, where size - 1 would wrap around.
    for (size_t node = 0; node + 1 < results.perObjectLightOffsets.size(); ++node)
    {
        const size_t first = out.size();
        // The score is negated so that an ascending sort puts the most important light first, with
        // ties falling to the lower index. Scores 2, 3 and 2 for lights 5, 1 and 4 come out as
        // lights 1, 4, 5.
        for (uint32_t i = results.perObjectLightOffsets[node]; i < results.perObjectLightOffsets[node + 1]; ++i)
            out.emplace_back(-results.culledLights[i].score, results.culledLights[i].activeLightIndex);
        // Sorting starts at this node's first entry, so the nodes already written keep their
        // places.
        std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
        // Without a separator, a light that slipped from the end of one node's run to the start of
        // the next could leave the joined list unchanged.
        out.emplace_back(0.0f, 0xFFFFFFFFu);  // node separator
    }
    return out;
}

// Runs the same scene with 0, 2 and 7 workers. The first run is kept as the reference and the
// others must match it bit for bit, apart from the order of equally important lights within a
// node.
TEST_F(SceneCullingTest, ResultsDoNotDependOnTheWorkerCount)
{
    Placed placed(5000);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> across(-60.0f, 60.0f), depth(-20.0f, 120.0f), size(0.05f, 3.0f);
    for (int i = 0; i < 5000; ++i)
        placed.Place(i, Vector3f(across(random), across(random), depth(random)), size(random),
                     static_cast<uint32_t>(random() % 8));
    for (int i = 0; i < 5000; i += 5)
        placed.nodes[i].lodMask = 1u << (i % 3);
    // Nodes with a LOD mask join group 1, whose mask 0x02 shows level 1 alone; the rest carry no
    // LOD. Of the thousand nodes in the group, those with i % 3 == 1 pass, and they bring a fade
    // of 0.25 into play.
    for (SceneNode& node : placed.nodes)
        node.lodGroupIndex = node.lodMask != 0 ? 1 : 0;
    const uint8_t masks[] = {0xFF, 0x02};
    const float fades[] = {0.0f, 0.25f};
    const LODDataArray lod = {masks, fades, 2};
    // 64 lights: 4 directional, then spot and point lights in and around the view.
    std::uniform_real_distribution<float> range(3.0f, 25.0f);
    for (int i = 0; i < 64; ++i)
    {
        Light& light = MakeComponent<Light>();
        // Gives 4 directional lights, 30 spots at the even indices and 30 points at the odd ones.
        light.SetType(i < 4 ? Light::kDirectional : (i % 2 == 0 ? Light::kSpot : Light::kPoint));
        light.SetRange(range(random));
        // Seven intensities from 0.2 to 0.8 are shared by 64 lights, so repeated values occur.
        light.SetIntensity(0.2f + static_cast<float>(i % 7) * 0.1f);
        light.GetGameObject().QueryComponentTransform()->SetPosition(
            Vector3f(across(random), across(random), depth(random)));
    }

    std::vector<int32_t> firstIndices;
    std::vector<VisibleNode> firstNodes;
    std::vector<ActiveLight> firstLights;
    std::vector<uint32_t> firstOffsets;
    std::vector<std::pair<float, uint32_t>> firstNodeLights;
    for (int workers : {0, 2, 7})
    {
        UseWorkers(workers);
        Camera& camera = ViewCamera();
        float distances[32] = {};
        distances[3] = 40.0f;
        camera.SetLayerCullDistances(distances);
        // Hides layer 6, while layer 3 is cut at 40. Together with the planes, the LOD masks and
        // the custom function, each way of rejecting a node takes part.
        camera.SetCullingMask(0xFFFFFFFFu & ~(1u << 6));
        CullResults results;
        // Leaves gaps in each range. The number and size of the ranges change with the worker
        // count, yet the joined list must not.
        results.sceneCullParameters.customCull = &KeepEven;
        Cull(camera, placed, results, &lod, true);
        const std::vector<int32_t> indices = VisibleIndices(results);
        // Copied out because the results, and the arrays they own, end with this pass of the loop.
        std::vector<VisibleNode> nodes(results.nodes.begin(), results.nodes.end());
        std::vector<ActiveLight> lights(results.activeLights.lights.begin(), results.activeLights.lights.end());
        std::vector<uint32_t> offsets(results.perObjectLightOffsets.begin(), results.perObjectLightOffsets.end());
        // Nodes are built over the visible lists taken end to end; with only the dynamic list
        // filled, their count equals its visible count.
        ASSERT_EQ(nodes.size(), indices.size());
        if (workers == 0)
        {
            ASSERT_GT(indices.size(), 100u);
            // KeepEven alone leaves at most 2500 of the 5000, so staying below that shows that
            // other tests rejected nodes too.
            ASSERT_LT(indices.size(), 2500u);
            ASSERT_GT(lights.size(), 10u);
            ASSERT_EQ(offsets.size(), nodes.size() + 1);
            // More list entries than nodes means over one light per node on average, enough for
            // the per-object comparison to mean something.
            ASSERT_GT(results.culledLights.size(), nodes.size());
            firstIndices = indices;
            firstNodes = nodes;
            firstLights = lights;
            firstOffsets = offsets;
            firstNodeLights = NodeLights(results);
            continue;
        }
        EXPECT_EQ(indices, firstIndices) << workers << " workers";
        ASSERT_EQ(lights.size(), firstLights.size()) << workers << " workers";
        for (size_t i = 0; i < lights.size(); ++i)
            EXPECT_TRUE(SameActiveLightBits(lights[i], firstLights[i])) << workers << " workers, light " << i;
        EXPECT_EQ(offsets, firstOffsets) << workers << " workers";
        EXPECT_TRUE(NodeLights(results) == firstNodeLights) << workers << " workers";
        ASSERT_EQ(nodes.size(), firstNodes.size());
        // ASSERT stops at the first differing node; a shifted list would otherwise report nearly
        // all of them.
        for (size_t i = 0; i < nodes.size(); ++i)
            ASSERT_TRUE(SameNode(nodes[i], firstNodes[i])) << workers << " workers, node " << i;
    }
}

TEST_F(SceneCullingTest, LODMasksPickTheCurrentLevelAndADisabledGroupDrawsEveryLevelUnfaded)
{
    UseWorkers(0);
    Camera& camera = ViewCamera();
    Placed placed(4);
    for (int i = 0; i < 4; ++i)
        placed.Place(i, Vector3f(0, 0, 10));
    // Group 1 shows level 1; group 0 is the disabled groups' record.
    placed.nodes[0].lodGroupIndex = 1, placed.nodes[0].lodMask = 1u << 0;
    placed.nodes[1].lodGroupIndex = 1, placed.nodes[1].lodMask = 1u << 1;
    placed.nodes[2].lodGroupIndex = 0, placed.nodes[2].lodMask = 1u << 0;
    placed.nodes[3].lodGroupIndex = 0, placed.nodes[3].lodMask = 1u << 2;
    // A node shows when its mask shares a bit with its group's. Node 0 has 0x01 against 0x02 and
    // is culled, node 1 has 0x02 against 0x02 and stays, and nodes 2 and 3 match 0xFF at any
    // level.
    const uint8_t masks[] = {0xFF, 0x02};
    const float fades[] = {0.0f, 0.0f};
    const LODDataArray lod = {masks, fades, 2};
    CullResults results;
    Cull(camera, placed, results, &lod);
    EXPECT_EQ(VisibleIndices(results), (std::vector<int32_t> {1, 2, 3}));
    ASSERT_EQ(results.nodes.size(), 3u);
    // Entries count visible nodes, not placed ones: with node 0 culled, entries 1 and 2 are placed
    // nodes 2 and 3, the two in the disabled group.
    EXPECT_EQ(results.nodes[1].lodFade, 0.0f);
    EXPECT_EQ(results.nodes[2].lodFade, 0.0f);
}

TEST_F(SceneCullingTest, VisibleNodesCopyTheTransformDataInListOrder)
{
    UseWorkers(2);
    Camera& camera = ViewCamera();
    Placed placed(3);
    placed.Place(0, Vector3f(0, 0, 10));
    placed.Place(1, Vector3f(0, 0, -10));  // behind the camera
    placed.Place(2, Vector3f(1, 2, 30), 0.5f);
    CullResults results;
    Cull(camera, placed, results);
    ASSERT_EQ(VisibleIndices(results), (std::vector<int32_t> {0, 2}));
    ASSERT_EQ(results.nodes.size(), 2u);
    // Entry 1 belongs to placed renderer 2, since the one behind the camera leaves no gap among
    // the nodes.
    EXPECT_EQ(results.nodes[1].renderer, &placed.renderers[2]);
    EXPECT_EQ(results.nodes[1].worldAABB, AABB(Vector3f(1, 2, 30), Vector3f(0.5f, 0.5f, 0.5f)));
    // Column 3 of the world matrix holds the translation, so row 2 is the z position.
    EXPECT_EQ(results.nodes[1].worldMatrix.Get(2, 3), 30.0f);
}
TEST_F(SceneCullingTest, ARendererMovedByOnWillRenderObjectCarriesItsNewTransform)
{
    ASSERT_TRUE(gMoverRegistered);
    // The game object is destroyed, or not, in "OnWillRenderObject" or in
    // "OnBecameVisible" (sent once the culling output is final).
    enum Destroy
    {
        kKeep,
        kDestroyInWillRender,
        kDestroyWhenVisible,
    };
    for (Destroy destroy : {kKeep, kDestroyInWillRender, kDestroyWhenVisible})
    {
        const bool destroyInside = destroy != kKeep;
        UseWorkers(2);
        // The log is searched for a refusal below; a line left from the previous case would make
        // this one look refused.
        testlog::Clear();
        Camera& camera = ViewCamera();
        GameObject* go = Produce<GameObject>();
        GameObject::AddComponentInternal(*go, *Produce<Transform>());
        go->QueryComponentTransform()->Reset();
        go->QueryComponentTransform()->SetPosition(Vector3f(0, 0, 10));
        WillRenderMover* mover = Produce<WillRenderMover>();
        mover->destroyGameObject = destroy == kDestroyInWillRender;
        mover->destroyWhenVisible = destroy == kDestroyWhenVisible;
        GameObject::AddComponentInternal(*go, *mover);
        MeshRenderer* renderer = Produce<MeshRenderer>();
        GameObject::AddComponentInternal(*go, *renderer);
        // The supported messages depend on the components, so they are marked for recalculation
        // once the mover and the renderer are both attached.
        go->SetSupportedMessagesDirty();
        go->Activate();
        Renderer::UpdateAllRenderersInternal();

        // This test goes through the global scene and PrepareSceneCullingParameters instead of a
        // placed list, because the messages need a real game object with components.
        CameraCullingParameters request;
        request.camera = &camera;
        CullResults results;
        PrepareSceneCullingParameters(request, Camera::kRenderPathForward, results);
        // Taken while the object surely exists. The lookup after the cull then compares pointers
        // without touching go, which would dangle had the destruction gone through.
        const int32_t id = go->GetInstanceID();
        CullScene(results.sceneCullParameters, results);
        // Destroying at once is refused while the nodes point at renderers.
        ASSERT_EQ(Object::IDToPointer(id), go) << destroy;
        // Holds for kDestroyWhenVisible as well: the object survives "OnBecameVisible" and still
        // gets its will-render message.
        EXPECT_EQ(mover->calls, 1);
        ASSERT_EQ(results.nodes.size(), 1u);
        EXPECT_EQ(results.nodes[0].renderer, static_cast<BaseRenderer*>(renderer));
        // Culled where it was, drawn where the callback put it.
        EXPECT_EQ(results.nodes[0].worldMatrix.Get(0, 3), 5.0f);
        EXPECT_EQ(results.nodes[0].worldMatrix.Get(2, 3), 10.0f);
        // Both guards that CullScene sets around script code must be released again, or later
        // destruction and scene changes would stay blocked.
        EXPECT_FALSE(GetDisableImmediateDestruction());
        EXPECT_FALSE(Ludra::GetScene().IsPreventAddRemoveRenderer());
        bool refused = false;
        for (const std::string& line : testlog::Lines())
            refused |= line.find("Destroying GameObjects immediately is not permitted") != std::string::npos;
        EXPECT_EQ(refused, destroyInside) << destroy;
        // Switched off before the real destruction, so that a visibility message arriving from
        // here on cannot request another one.
        mover->destroyWhenVisible = false;
        DestroyObjectHighLevel(go);
    }
}

// Every caster index of the list after one loop.
template <class Loop>
std::vector<int32_t> Casters(Placed& placed, const ShadowCullContext& context, Loop loop)
{
    // Starts from the full list, as if nothing had been culled yet; the loop then compacts the
    // indices in place and lowers the size.
    std::vector<int32_t> indices(placed.nodes.size());
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = static_cast<int32_t>(i);
    IndexList list;
    // The list borrows the vector's storage, so it must not be passed to DestroyIndexList.
    list.indices = indices.data();
    list.size = list.reservedSize = static_cast<int32_t>(indices.size());
    loop(list, placed.nodes.data(), placed.bounds.data(), context);
    return std::vector<int32_t>(indices.begin(), indices.begin() + list.size);
}

TEST(ShadowCasterCullingTest, CastersNeedAShadowModeTheMaskTheLayerDistanceAndTheLightVolume)
{
    // The camera at the origin looking along +z: its far plane faces -z.
    ShadowCullData data;
    // Points on the visible side have a positive distance: at z 10 this plane gives -10 + 100 =
    // 90.
    data.cameraCullPlanes[5] = Plane(Vector3f(0, 0, -1), 100.0f);
    data.layerCullDistances[2] = 30.0f;
    Placed placed(9);
    placed.Place(0, Vector3f(0, 0, 10));
    placed.Place(1, Vector3f(0, 0, 10));
    placed.renderers[1].SetShadowCastingMode(0);
    placed.Place(2, Vector3f(0, 0, 10));
    placed.renderers[2].SetLightmapped(3);
    placed.Place(3, Vector3f(0, 0, 10), 0.01f, 4);     // layer outside the mask
    placed.Place(4, Vector3f(0, 0, 29), 0.01f, 2);     // within layer 2's 30 units
    placed.Place(5, Vector3f(0, 0, 31), 0.01f, 2);     // beyond them
    placed.Place(6, Vector3f(25, 0, 25), 0.01f, 2);    // 35 away, only 25 deep
    placed.Place(7, Vector3f(0, 0, 14.5f), 0.01f, 0);  // inside a sphere of 5 at z 10
    placed.Place(8, Vector3f(15, 0, 10), 0.01f, 0);    // outside a 90-degree cone along +z

    ShadowCullContext context;
    context.shadowCullData = &data;
    context.cullingMask = ~(1u << 4);
    // Renderer 1 drops out for its shadow mode, 3 for its layer and 5 for its depth of 31 against
    // 30. Renderer 8 stays, since a directional light has no volume to miss.
    EXPECT_EQ(Casters(placed, context, CullDirectionalShadows), (std::vector<int32_t> {0, 2, 4, 6, 7, 8}));
    context.excludeLightmapped = true;
    // Excluding lightmapped casters removes renderer 2 and nothing else.
    EXPECT_EQ(Casters(placed, context, CullDirectionalShadows), (std::vector<int32_t> {0, 4, 6, 7, 8}));
    data.layerCullSpherical = true;
    // Renderer 6 goes now: its depth of 25 was within 30, but its distance of about 35 is not.
    EXPECT_EQ(Casters(placed, context, CullDirectionalShadows), (std::vector<int32_t> {0, 4, 7, 8}));

    // Both switches go back, so the local-light loops below are judged by the light's volume and
    // the basic caster rules.
    data.layerCullSpherical = false;
    context.excludeLightmapped = false;
    context.sphereCenter = Vector3f(0, 0, 10);
    context.sphereRadius = 5.0f;
    // The sphere spans z 5 to 15 on the axis. Renderer 7 is 4.5 from its centre and stays, while 4
    // at depth 29 and 8 at 15 to the side lie outside.
    EXPECT_EQ(Casters(placed, context, CullPointShadows), (std::vector<int32_t> {0, 2, 7}));

    // A spot light at the origin along +z, range 20, 90 degrees.
    Matrix4x4f spot;
    // A cotangent of 1 is a half angle of 45 degrees, hence the 90-degree cone. The projection
    // looks along -z, and the scale by -1 turns it to +z. The planes are extracted after that, or
    // they would bound a cone behind the light.
    spot.SetPerspectiveCotan(1.0f, 0.0001f, 20.0f);
    spot.Scale(Vector3f(1, 1, -1));
    context.spotLightMatrix = spot;
    ExtractProjectionPlanes(spot, context.spotFrustum);
    // Renderer 8 is 15 to the side at depth 10, outside a cone as wide as it is deep; renderer 4
    // at depth 29 lies past the range of 20.
    EXPECT_EQ(Casters(placed, context, CullSpotShadows), (std::vector<int32_t> {0, 2, 7}));
}

TEST_F(SceneCullingTest, ShadowCastingLightsAreLinkedAndKeepTheirLinksWhenTheArrayGrows)
{
    ActiveLights active;
    dynamic_array<ShadowedLight> shadowed;
    std::vector<Light*> lights;
    for (int i = 0; i < 6; ++i)
    {
        Light& light = MakeComponent<Light>();
        // Lights 2, 3 and 4 each fail a different condition: no shadows, outside the shadow range,
        // not visible. That leaves 0, 1 and 5 to cast.
        light.GetShadowsForEditing().m_Type = i == 2 ? 0 : 1;
        ActiveLight& entry = active.lights.push_back_construct();
        entry.light = &light;
        entry.insideShadowRange = i != 3;
        entry.isVisible = i != 4;
        // Never followed, just a non-null value: the search has to overwrite it, with null for the
        // lights it rejects.
        entry.shadowedLight = reinterpret_cast<ShadowedLight*>(&entry);  // stale
    }
    FindShadowCastingLights(active, shadowed, 0, 2);
    // Nothing is reserved here, unlike in CullLights, so appending light 5 may move the array. The
    // links of lights 0 and 1 from the first call must then be redirected to the new storage.
    FindShadowCastingLights(active, shadowed, 2, 6);
    ASSERT_EQ(shadowed.size(), 3u);
    const int expected[] = {0, 1, 5};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(shadowed[i].lightIndex, expected[i]);
        EXPECT_EQ(active.lights[expected[i]].shadowedLight, &shadowed[i]);
    }
    for (int i : {2, 3, 4})
        EXPECT_EQ(active.lights[i].shadowedLight, nullptr) << i;
}
TEST_F(SceneCullingTest, LocalLightsCastShadowsOnlyWithQualityShadowsOutsideTheVertexLitPath)
{
    UseWorkers(0);
    cameratest::QualityScope quality;
    // The close fit: the shadow range ends at a plane, 50 units out.
    QualitySetting& level = quality.Level();
    level.shadowProjection = 0;
    level.shadowDistance = 50.0f;

    Light& sun = MakeComponent<Light>();
    sun.SetType(Light::kDirectional);
    sun.GetShadowsForEditing().m_Type = 1;
    Light* points[2];
    for (Light*& point : points)
    {
        point = &MakeComponent<Light>();
        point->SetType(Light::kPoint);
        point->SetRange(2.0f);
        point->GetGameObject().QueryComponentTransform()->SetPosition(Vector3f(0, 0, 10));
    }
    // Only the second point light asks for shadows, so the first shows that a light without them
    // is left out even where local shadows are allowed.
    points[1]->GetShadowsForEditing().m_Type = 1;

    const struct
    {
        int shadows;
        int renderPath;
        bool localShadows;
    } cases[] = {{1, Camera::kRenderPathForward, true},
                 {1, Camera::kRenderPathVertex, false},
                 {0, Camera::kRenderPathForward, false}};
    for (const auto& c : cases)
    {
        level.shadows = c.shadows;
        Camera& camera = ViewCamera();
        Placed placed(1);
        placed.Place(0, Vector3f(0, 0, 10));
        CullResults results;
        Cull(camera, placed, results, nullptr, true, c.renderPath);
        const ActiveLights& active = results.activeLights;
        ASSERT_EQ(active.lights.size(), 3u);
        // The sun counts in each case, because CullLights looks for directional casters without
        // checking the quality level or the path. Just the local lights depend on both, which
        // makes the totals 2, 1 and 1.
        ASSERT_EQ(results.shadowedLights.size(), c.localShadows ? 2u : 1u) << c.renderPath << " " << c.shadows;
        // Directional casters are searched before local ones, so the sun is entry 0 and a casting
        // point light entry 1.
        EXPECT_EQ(active.lights[results.shadowedLights[0].lightIndex].light, &sun);
        for (const ShadowedLight& shadowed : results.shadowedLights)
            EXPECT_EQ(active.lights[shadowed.lightIndex].shadowedLight, &shadowed);
        if (c.localShadows)
        {
            EXPECT_EQ(active.lights[results.shadowedLights[1].lightIndex].light, points[1]);
        }
    }
}

TEST_F(SceneCullingTest, ShadowCullDataCarriesTheViewItsPlanesAndItsLayerDistances)
{
    Camera& camera = ViewCamera();
    camera.GetGameObject().QueryComponentTransform()->SetPosition(Vector3f(0, 0, 5));
    float distances[32] = {};
    distances[9] = 12.0f;
    camera.SetLayerCullDistances(distances);
    camera.SetLayerCullSpherical(true);
    // Left at its defaults: the setup is checked for storing the address, as it does with the
    // camera's, so both objects must outlive data.
    SceneCullingParameters parameters;
    ShadowCullData data;
    SetupShadowCullData(camera, camera.GetPosition(), ShaderReplaceData(), &parameters, data);
    EXPECT_EQ(data.camera, &camera);
    EXPECT_TRUE(CompareApproximately(data.viewDir, Vector3f(0, 0, 1)));
    EXPECT_EQ(data.projectionFar, 100.0f);
    EXPECT_EQ(data.layerCullDistances[9], 12.0f);
    EXPECT_TRUE(data.layerCullSpherical);
    EXPECT_EQ(data.sceneCullParameters, &parameters);
    // The camera planes end at the far plane, 100 in front of the camera.
    const Plane& far = data.cameraCullPlanes[5];
    // The camera stands at z 5 with a far distance of 100, so the plane lies at z 105; a point
    // just before it measures positive and one just past it negative.
    EXPECT_GT(far.GetDistanceToPoint(Vector3f(0, 0, 104.9f)), 0.0f);
    EXPECT_LT(far.GetDistanceToPoint(Vector3f(0, 0, 105.1f)), 0.0f);
    // The shadow far plane is the base far distance moved out by the shadow distance, which itself
    // may not exceed the camera's far distance.
    EXPECT_NEAR(data.shadowCullPlanes[5].distance - data.baseFarDistance, data.shadowDistance, 1e-4f);
    EXPECT_LE(data.shadowDistance, camera.GetFar());
}
TEST_F(SceneCullingTest, WithoutOcclusionDataTheStaticListIsCulledByPlanesAndItsNodesComeFirst)
{
    UseWorkers(2);
    Camera& camera = ViewCamera();
    Placed placed(600);
    for (int i = 0; i < 600; ++i)
        placed.Place(i, Vector3f(0, 0, i % 3 == 0 ? -10.0f : 10.0f + static_cast<float>(i % 40)));
    CullResults results;
    SceneCullingParameters& parameters = results.sceneCullParameters;
    placed.Fill(parameters);
    // Two more lists reuse the same arrays: the static one in full, the scene requests with the
    // first 7 entries. This must follow Fill, which sets the dynamic entry copied here, and
    // precede Init, which takes the lists.
    parameters.renderers[kStaticRenderers] = parameters.renderers[kDynamicRenderers];
    parameters.renderers[kSceneIntermediate] = {placed.bounds.data(), placed.nodes.data(), 7};
    results.Init(nullptr, parameters.renderers);
    camera.CalculateCullingParameters(parameters);
    parameters.cullingOutput = &results.cullingOutput;
    CullScene(parameters, results);

    const std::vector<int32_t> dynamic = VisibleIndices(results);
    ASSERT_EQ(dynamic.size(), 400u);
    EXPECT_EQ(VisibleIndices(results, kStaticRenderers), dynamic);
    // Every third renderer is behind the camera, so 0, 3 and 6 fall out of the first seven.
    EXPECT_EQ(VisibleIndices(results, kSceneIntermediate), (std::vector<int32_t> {1, 2, 4, 5}));
    // 400 static, 400 dynamic and 4 scene requests, in that order; the last of the 804 is
    // therefore renderer 5.
    ASSERT_EQ(results.nodes.size(), 804u);
    for (size_t i = 0; i < 400; ++i)
    {
        ASSERT_EQ(results.nodes[i].renderer, &placed.renderers[dynamic[i]]) << i;
        ASSERT_EQ(results.nodes[400 + i].renderer, &placed.renderers[dynamic[i]]) << i;
    }
    EXPECT_EQ(results.nodes[803].renderer, &placed.renderers[5]);
}
TEST_F(SceneCullingTest, ShadowCastersAreCulledOnTheJobQueueTheSameOnAnyWorkerCount)
{
    cameratest::QualityScope quality;
    QualitySetting& level = quality.Level();
    level.shadows = 1;
    level.shadowProjection = 0;
    level.shadowDistance = 50.0f;
    cameratest::EnableShadowRenderingCaps();

    // The sun shines straight down; a point light sits 10 ahead.
    Light& sun = MakeShadowedSun();
    Light& point = MakeComponent<Light>();
    point.SetRange(5.0f);
    point.GetShadowsForEditing().m_Type = 1;
    point.GetGameObject().QueryComponentTransform()->SetPosition(Vector3f(0, 0, 10));

    // Three blocks of casters; the first three placed by hand: above the
    // view (its shadow falls into it), below it and beyond the shadow distance.
    Placed placed(10000);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(-60.0f, 60.0f), y(-10.0f, 40.0f), z(-20.0f, 120.0f);
    for (int i = 0; i < 10000; ++i)
        placed.Place(i, Vector3f(x(random), y(random), z(random)), 0.5f);
    // Placed after the random loop so that these positions replace the random ones.
    placed.Place(0, Vector3f(0, 30, 20), 0.5f);
    placed.Place(1, Vector3f(0, -40, 20), 0.5f);
    placed.Place(2, Vector3f(0, 0, 80), 0.5f);

    std::vector<int32_t> lists[2][2];
    const int workers[] = {0, 4};
    for (int w = 0; w < 2; ++w)
    {
        UseWorkers(workers[w]);
        Camera& camera = ViewCamera();
        CullResults results;
        Cull(camera, placed, results, nullptr, true);
        // Cull waits for the per-object lights alone; the caster jobs have to finish too before
        // their lists are read below.
        SyncFenceCullResults(results);
        ASSERT_EQ(results.shadowedLights.size(), 2u);
        for (int l = 0; l < 2; ++l)
        {
            const IndexList& casters = results.shadowedLights[size_t(l)].visibleCasters.visible[kDynamicRenderers];
            lists[w][l].assign(casters.indices, casters.indices + casters.size);
        }
        EXPECT_EQ(results.activeLights.lights[results.shadowedLights[0].lightIndex].light, &sun);
    }
    for (int l = 0; l < 2; ++l)
        EXPECT_EQ(lists[0][l], lists[1][l]) << l;
    const std::vector<int32_t>& sunCasters = lists[0][0];
    EXPECT_GT(sunCasters.size(), 1000u);
    EXPECT_LT(sunCasters.size(), 9000u);
    // The caster list must keep ascending order even when blocks are culled by different workers.
    EXPECT_TRUE(std::is_sorted(sunCasters.begin(), sunCasters.end()));
    EXPECT_EQ(sunCasters[0], 0);
    // The list is ascending and starts at 0, so if renderer 1 or 2 were a caster it would have to
    // be the second entry. Checking that one entry rules out both.
    EXPECT_NE(sunCasters[1], 1);
    EXPECT_NE(sunCasters[1], 2);
    // The point light's casters lie within its range.
    EXPECT_FALSE(lists[0][1].empty());
    // The bound is on centres, while culling works on boxes. A box with half extents of 0.5
    // reaches 0.5 times the root of 3, about 0.87, towards a corner, hence the allowance of 0.9.
    for (int32_t index : lists[0][1])
        EXPECT_LE(Magnitude(placed.bounds[size_t(index)].GetCenter() - Vector3f(0, 0, 10)), 5.0f + 0.9f) << index;
}
}  // namespace
