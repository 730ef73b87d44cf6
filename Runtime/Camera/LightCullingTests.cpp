/*
 * Checks light culling against values worked out by hand and against a plain single-threaded loop.
 * The helpers own the index lists, run CullLocalLights to completion and copy the results out, so
 * the tests compare ordinary vectors. The set-up tests skip the frustum pass and feed every light
 * in as visible, which reaches the branches for lights behind the camera or past the far plane.
 * The last test runs the whole chain, from finding lights to per-object lists, with several worker
 * counts and expects equal results.
 */
#include "Runtime/Camera/LightCulling.h"

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "Runtime/Camera/PerObjectLightCulling.h"
#include "Runtime/Culling/CullingParameters.h"
#include "Runtime/Culling/SceneNode.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"
#include "Tests/Runtime/Camera/LightCullingTestSupport.h"

using lighttest::LightingTest;

namespace
{
// The box [-10, 10]^3 as six inward planes.
CullingParameters BoxView()
{
    // Inside the box all six plane distances are positive. A point at x = 12 gives -12 + 10 = -2
    // against the plane with normal -x, so it lies 2 outside.
    CullingParameters params;
    const Vector3f normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int i = 0; i < 6; ++i)
    {
        params.cullingPlanes[i].normal = normals[i];
        params.cullingPlanes[i].distance = 10.0f;
    }
    params.cullingPlaneCount = 6;
    return params;
}

// Plain copies that outlive the index lists and that the test macros can compare and print.
struct LocalCullResult
{
    std::vector<int> visible;
    std::vector<int> nearView;
    std::vector<float> fades;
};

// The visible and near-view lists of one CullLocalLights run, completed.
struct CulledLocalLights
{
    CulledLocalLights(const dynamic_array<Vector4f>& spheres, const CullingParameters& params)
    {
        // Both lists get room for every sphere, since all of them may land in the same one;
        // CullLocalLights refuses shorter lists.
        InitIndexList(visible, static_cast<int>(spheres.size()));
        InitIndexList(nearView, static_cast<int>(spheres.size()));
        JobFence pending;
        CullLocalLights(pending, JobFence(), params, spheres, visible, nearView, fades);
        // Without spheres the fence has no group, so there is nothing to complete. Otherwise the
        // wait ends before the constructor does, and the lists can be read at once.
        scheduled = pending.group != nullptr;
        if (scheduled)
            CompleteFenceInternal(pending);
    }
    ~CulledLocalLights()
    {
        DestroyIndexList(visible);
        DestroyIndexList(nearView);
    }
    // The destructor releases both index lists, so exactly one object may own them.
    CulledLocalLights(const CulledLocalLights&) = delete;
    CulledLocalLights& operator=(const CulledLocalLights&) = delete;

    IndexList visible;
    IndexList nearView;
    dynamic_array<float> fades;
    bool scheduled = false;  // jobs were scheduled
};

LocalCullResult RunCullLocalLights(const dynamic_array<Vector4f>& spheres, const CullingParameters& params,
                                   bool* scheduled = nullptr)
{
    CulledLocalLights lists(spheres, params);
    if (scheduled != nullptr)
        *scheduled = lists.scheduled;
    LocalCullResult result;
    result.visible.assign(lists.visible.indices, lists.visible.indices + lists.visible.size);
    result.nearView.assign(lists.nearView.indices, lists.nearView.indices + lists.nearView.size);
    // fades is as long as the sphere array, but just the first nearView.size values are written,
    // so the rest must not be copied.
    result.fades.assign(lists.fades.begin(), lists.fades.begin() + lists.nearView.size);
    return result;
}

// Walks one light outwards across both limits. With radius 2 the distance 2.0 is the first
// near-view value, with full fade, and 4.0 the first that is dropped; 3.9 gives 1 - 1.9 / 2 =
// 0.05.
TEST_F(LightingTest, LocalLightsNearTheViewFadeOverOneRadius)
{
    // Radius 2 spheres at distance d outside the box's +x face.
    const struct
    {
        float d;
        bool visible;
        bool nearView;
        float fade;
    } cases[] = {{-1.0f, true, false, 0}, {1.9f, true, false, 0}, {2.0f, false, true, 1.0f},
                 {3.0f, false, true, 0.5f}, {3.9f, false, true, 0.05f}, {4.0f, false, false, 0}, {9.0f, false, false, 0}};
    for (const auto& c : cases)
    {
        dynamic_array<Vector4f> spheres;
        // On the x axis the +x face is the nearest one, so the centre's distance to the box is d
        // itself.
        spheres.push_back(Vector4f(10.0f + c.d, 0.0f, 0.0f, 2.0f));
        const LocalCullResult result = RunCullLocalLights(spheres, BoxView());
        EXPECT_EQ(result.visible.size(), c.visible ? 1u : 0u) << "d " << c.d;
        // Stops the test on a wrong count, because fades[0] is read next.
        ASSERT_EQ(result.nearView.size(), c.nearView ? 1u : 0u) << "d " << c.d;
        if (c.nearView)
        {
            EXPECT_NEAR(result.fades[0], c.fade, 1e-5f) << "d " << c.d;
        }
    }
}

TEST_F(LightingTest, NoLocalLightsScheduleNoJob)
{
    dynamic_array<Vector4f> spheres;
    // Starts as true, so the check below proves that the run really reported false.
    bool scheduled = true;
    const LocalCullResult result = RunCullLocalLights(spheres, BoxView(), &scheduled);
    EXPECT_FALSE(scheduled);
    EXPECT_TRUE(result.visible.empty());
    EXPECT_TRUE(result.nearView.empty());

    // And without lights of either kind the active set has no local counts.
    ActiveLights active;
    ShadowCullData data = lighttest::MakeShadowCullData();
    // These lists have no storage at all. With nothing to walk, the passes neither touch them nor
    // read the null light array.
    IndexList visible;
    IndexList nearView;
    dynamic_array<float> fades;
    AddActiveLocalLights(data, nullptr, spheres, visible, nearView, fades, active);
    EXPECT_EQ(active.GetLocalLightCount(), 0);
    EXPECT_TRUE(active.lights.empty());
}

// One list is too short and the other long enough, which shows that a single short list is reason
// to refuse the run.
TEST_F(LightingTest, IndexListsTooShortForTheLightsAreRefused)
{
    dynamic_array<Vector4f> spheres;
    for (int i = 0; i < 3; ++i)
        spheres.push_back(Vector4f(0.0f, 0.0f, 0.0f, 1.0f));
    IndexList visible;
    IndexList nearView;
    InitIndexList(visible, 1);
    InitIndexList(nearView, 3);
    dynamic_array<float> fades;
    JobFence fence;
    CullLocalLights(fence, JobFence(), BoxView(), spheres, visible, nearView, fades);
    // No job was scheduled, so the fence needs no completion and the lists can be released
    // straight away.
    EXPECT_EQ(fence.group, nullptr);
    EXPECT_EQ(visible.size, 0);
    EXPECT_TRUE(testlog::Contains("Light culling index lists are smaller than the light count"));
    DestroyIndexList(visible);
    DestroyIndexList(nearView);
}

// Runs its tests once per core count, handed to the fixture through CoreCount.
class LocalLightWorkersTest : public LightingTest, public ::testing::WithParamInterface<int>
{
protected:
    int CoreCount() const override { return GetParam(); }
};

// Splitting the work into blocks and packing it again must give the same lists, in the same order,
// as a simple loop over the lights.
TEST_P(LocalLightWorkersTest, ManyLightsOnWorkersEqualOneThread)
{
    // A fixed seed repeats the same lights in each run. The expected lists are computed from those
    // spheres, so no stored numbers depend on the generator.
    std::mt19937 random(17);
    // Centres reach 20 in a box that ends at 10, and radii go up to 6, so visible, near-view and
    // dropped lights all occur.
    std::uniform_real_distribution<float> position(-20.0f, 20.0f);
    std::uniform_real_distribution<float> radius(0.5f, 6.0f);
    dynamic_array<Vector4f> spheres;
    for (int i = 0; i < 256; ++i)
        spheres.push_back(Vector4f(position(random), position(random), position(random), radius(random)));

    const LocalCullResult onWorkers = RunCullLocalLights(spheres, BoxView());
    // The same test one light at a time, in order.
    LocalCullResult expected;
    const CullingParameters params = BoxView();
    for (int i = 0; i < 256; ++i)
    {
        const float d = PointDistanceToFrustum(spheres[i], params.cullingPlanes, 6);
        const float r = spheres[i].w;
        if (d < r)
            expected.visible.push_back(i);
        else if (d < 2.0f * r)
        {
            expected.nearView.push_back(i);
            // Must stay the same expression as in the job, because the fades are compared for
            // exact equality below.
            expected.fades.push_back(1.0f - (d - r) / r);
        }
    }
    EXPECT_EQ(onWorkers.visible, expected.visible);
    EXPECT_EQ(onWorkers.nearView, expected.nearView);
    EXPECT_EQ(onWorkers.fades, expected.fades);
    // Guards against a pass that proves nothing because both sides are empty.
    EXPECT_FALSE(expected.visible.empty());
    EXPECT_FALSE(expected.nearView.empty());
}

INSTANTIATE_TEST_SUITE_P(Cores, LocalLightWorkersTest, ::testing::Values(1, 3, 8));

// Each rejected light fails for one reason of its own, and the survivors must keep their order
// across the parallel arrays.
TEST_F(LightingTest, CandidateLightsSkipWhatCannotLightTheView)
{
    Light& dim = MakeLight(Light::kPoint, Vector3f(0, 0, 5));
    // Half of the smallest accepted intensity, 0.001.
    dim.SetIntensity(0.0005f);
    Light& baked = MakeLight(Light::kPoint, Vector3f(0, 0, 5));
    // Both settings are needed: the flag alone does not tell baked from mixed, and the mode alone
    // leaves the light realtime.
    baked.SetActuallyLightmapped(true);
    baked.SetLightmapping(Light::kLightmappingBaked);
    Light& mixed = MakeLight(Light::kPoint, Vector3f(0, 0, 5));
    mixed.SetActuallyLightmapped(true);
    mixed.SetLightmapping(Light::kLightmappingMixed);
    Light& otherLayer = MakeLight(Light::kPoint, Vector3f(0, 0, 5));
    // The light reaches layer 7 alone, which is the one layer missing from the camera mask below.
    otherLayer.SetCullingMask(1u << 7);
    Light& area = MakeLight(Light::kArea, Vector3f(0, 0, 5));
    Light& spot = MakeLight(Light::kSpot, Vector3f(1, 2, 3), 4.0f);
    spot.GetShadowsForEditing().m_Type = 1;
    Light& sun = MakeLight(Light::kDirectional, Vector3f(0, 0, 0));

    dynamic_array<Light*> dir;
    dynamic_array<Light*> local;
    dynamic_array<Vector4f> spheres;
    dynamic_array<uint8_t> shadows;
    FindActiveLights(~(1u << 7), dir, local, spheres, shadows);
    ASSERT_EQ(dir.size(), 1u);
    EXPECT_EQ(dir[0], &sun);
    // Of the six local candidates the mixed point light and the spot remain, in the order they
    // were made.
    ASSERT_EQ(local.size(), 2u);
    EXPECT_EQ(local[0], &mixed);
    EXPECT_EQ(local[1], &spot);
    EXPECT_EQ(shadows[0], 0);
    EXPECT_EQ(shadows[1], 1);
    EXPECT_EQ(spheres[0].w, 10.0f);
    // The spot's sphere is larger than its range, as it has to enclose the rim of the cone.
    EXPECT_FLOAT_EQ(spheres[1].w, 4.0f * spot.GetInvCosHalfSpotAngle());
    EXPECT_EQ(spheres[1].x, 1.0f);
    EXPECT_EQ(spheres[1].z, 3.0f);
    // Uses all layers, so a refusal cannot come from the culling mask.
    EXPECT_FALSE(IsValidRenderingLight(dim, ~0u));
    EXPECT_FALSE(IsValidRenderingLight(baked, ~0u));
    EXPECT_FALSE(IsValidRenderingLight(area, ~0u));
    EXPECT_EQ(GetLightBakedState(mixed), kLightBakedMixed);
    EXPECT_EQ(GetLightBakedState(area), kLightBakedFully);
}

TEST_F(LightingTest, MainDirectionalLightIsTheBrightestAndComesFirst)
{
    Light& first = MakeLight(Light::kDirectional, Vector3f(0, 0, 0));
    Light& tie = MakeLight(Light::kDirectional, Vector3f(0, 0, 0));
    // Intensity 8 would win by score, so losing shows that render mode 2 is checked first.
    Light& notImportant = MakeLight(Light::kDirectional, Vector3f(0, 0, 0), 10.0f, 8.0f);
    notImportant.SetRenderMode(2);
    // The strongest light stands first in the input, so the main light has to move ahead of it.
    // The two equal ones follow, to test the tie.
    Light* lights[] = {&notImportant, &first, &tie};

    ActiveLights active;
    AddDirectionalLights(lights, 3, active);
    EXPECT_TRUE(active.hasMainLight);
    EXPECT_FALSE(active.hasDirShadowLights);
    ASSERT_EQ(active.numDirLights, 3);
    // Of two equal scores the earlier light wins; the remaining lights then follow in input order.
    EXPECT_EQ(active.lights[0].light, &first);
    EXPECT_EQ(active.lights[1].light, &notImportant);
    EXPECT_EQ(active.lights[2].light, &tie);
    EXPECT_TRUE(active.lights[0].isVisible);
    EXPECT_EQ(active.lights[0].screenRect, Rectf(0, 0, 1, 1));

    // A shadowed light scores 16 times its luminance; only not-important ones: no main light.
    tie.GetShadowsForEditing().m_Type = 2;
    // A fresh set for each call, since numDirLights is read from the size of the whole array.
    ActiveLights shadowed;
    AddDirectionalLights(lights, 3, shadowed);
    EXPECT_EQ(shadowed.lights[0].light, &tie);
    EXPECT_TRUE(shadowed.hasDirShadowLights);
    ActiveLights none;
    // Passes just the first entry, the not important light: it cannot be the main light but still
    // gets a record.
    AddDirectionalLights(lights, 1, none);
    EXPECT_FALSE(none.hasMainLight);
    EXPECT_EQ(none.numDirLights, 1);
}

// Runs the set-up on lights all in the visible list.
void AddAllAsVisible(const ShadowCullData& data, Light** lights, int count, ActiveLights& active)
{
    // Uses the same radius rule as FindActiveLights, so the set-up sees the spheres it would get
    // in a real run.
    dynamic_array<Vector4f> spheres;
    for (int i = 0; i < count; ++i)
    {
        const float r = lights[i]->GetType() == Light::kPoint
                            ? lights[i]->GetRange()
                            : lights[i]->GetRange() * lights[i]->GetInvCosHalfSpotAngle();
        spheres.push_back(Vector4f(lights[i]->GetWorldPosition(), r));
    }
    IndexList visible;
    IndexList nearView;
    InitIndexList(visible, count);
    InitIndexList(nearView, count);
    // Enters every light as visible without a frustum test, including those that culling would
    // have removed.
    for (int i = 0; i < count; ++i)
        visible.indices[visible.size++] = i;
    // Left empty on purpose: AddActiveLocalLights has to enlarge it before it can move a light to
    // the near-view list.
    dynamic_array<float> fades;
    LocalLightCullingParameters params = MakeLocalLightCullingParameters(data);
    AddActiveLocalLights(data, params, lights, spheres, visible, nearView, fades, active);
    DestroyIndexList(visible);
    DestroyIndexList(nearView);
}

// One light per outcome: plainly visible, past the far plane, mixed beyond the shadow range,
// realtime in the same place, and behind the camera.
TEST_F(LightingTest, LocalLightRecordsCarryRectanglesPlanesAndShadowRange)
{
    const ShadowCullData data = lighttest::MakeShadowCullData(50.0f);
    Light& ahead = MakeLight(Light::kPoint, Vector3f(0, 0, 10), 1.0f);
    Light& beyondFar = MakeLight(Light::kSpot, Vector3f(0, 0, 120), 10.0f);
    Light& mixedFar = MakeLight(Light::kPoint, Vector3f(0, 0, 80), 5.0f);
    mixedFar.SetActuallyLightmapped(true);
    mixedFar.SetLightmapping(Light::kLightmappingMixed);
    // Same place and range as the mixed light, so the baked state alone explains why one is
    // visible and the other is not.
    Light& realtimeFar = MakeLight(Light::kPoint, Vector3f(0, 0, 80), 5.0f);
    // The whole volume lies behind the near plane, so it has no screen rectangle and takes the
    // move to the near-view list.
    Light& behind = MakeLight(Light::kPoint, Vector3f(0, 0, -30), 2.0f);
    Light* lights[] = {&ahead, &beyondFar, &mixedFar, &realtimeFar, &behind};

    ActiveLights active;
    AddAllAsVisible(data, lights, 5, active);
    // Spot first, then points; the light behind the camera moved to the near-view group.
    EXPECT_EQ(active.numOnscreenSpotLights, 1);
    // The hidden mixed light is included, because the counts follow the list a light came from and
    // not its visibility.
    EXPECT_EQ(active.numOnscreenPointLights, 3);
    EXPECT_EQ(active.numOffscreenPointLights, 1);
    ASSERT_EQ(active.lights.size(), 5u);

    const ActiveLight& spot = active.lights[0];
    EXPECT_EQ(spot.light, &beyondFar);
    EXPECT_FALSE(spot.isVisible);
    // The spot starts past the far plane, so its rectangle is cleared although it came from the
    // visible list.
    EXPECT_EQ(spot.screenRect, Rectf(0, 0, 0, 0));
    EXPECT_TRUE(spot.intersectsFar);
    EXPECT_FALSE(spot.insideShadowRange);

    const ActiveLight& near = active.lights[1];
    EXPECT_EQ(near.light, &ahead);
    EXPECT_TRUE(near.isVisible);
    EXPECT_FALSE(near.isOffscreen);
    EXPECT_TRUE(near.insideShadowRange);
    // The light sits on the view axis, so the centre of its rectangle must be the centre of the
    // viewport.
    EXPECT_NEAR(near.screenRect.x + near.screenRect.width * 0.5f, 0.5f, 1e-4f);
    EXPECT_NEAR(near.screenRect.y + near.screenRect.height * 0.5f, 0.5f, 1e-4f);
    EXPECT_GT(near.screenRect.width, 0.05f);
    EXPECT_FALSE(near.intersectsNear);
    EXPECT_EQ(near.bounds, AABB(Vector3f(0, 0, 10), Vector3f(1, 1, 1)));
    // The position in the input array: the light is record 1 here but was entry 0 there.
    EXPECT_EQ(near.sourceIndex, 0);

    // A mixed light that cannot cast shadows into the view is kept but not visible.
    EXPECT_EQ(active.lights[2].light, &mixedFar);
    EXPECT_FALSE(active.lights[2].insideShadowRange);
    EXPECT_FALSE(active.lights[2].isVisible);
    EXPECT_EQ(active.lights[2].bakedState, kLightBakedMixed);
    EXPECT_EQ(active.lights[3].light, &realtimeFar);
    EXPECT_TRUE(active.lights[3].isVisible);

    const ActiveLight& moved = active.lights[4];
    EXPECT_EQ(moved.light, &behind);
    EXPECT_TRUE(moved.isOffscreen);
    EXPECT_FALSE(moved.isVisible);
    // A moved light is not dimmed by its distance; it gets full fade.
    EXPECT_EQ(moved.intensityFade, 1.0f);
}

// Tells the two ways of leaving the screen apart: a light with no projection is moved, one with a
// projection far below a pixel is dropped.
TEST_F(LightingTest, ALightCoveringNoPixelIsDroppedNotMovedNearTheView)
{
    const ShadowCullData data = lighttest::MakeShadowCullData();
    // The range is just 0.000004 of the distance, which puts the rectangle under the limit while
    // its size stays above zero.
    Light& tiny = MakeLight(Light::kPoint, Vector3f(0, 0, 50), 0.0002f);
    Rectf rect;
    // Must be true, otherwise the light would take the near-view path and the test would check the
    // wrong branch.
    ASSERT_TRUE(CalculateLightScreenBounds(data, tiny, Matrix4x4f().SetTranslate(Vector3f(0, 0, 50)), rect));
    EXPECT_GT(rect.width, 0.0f);
    EXPECT_LE(rect.width, 0.00001f);
    Light* lights[] = {&tiny};
    ActiveLights active;
    AddAllAsVisible(data, lights, 1, active);
    EXPECT_TRUE(active.lights.empty());
    EXPECT_EQ(active.GetLocalLightCount(), 0);
}

// The light's radius 2 and the shadow sphere's radius 5 make a reach of 7 around z = 10. The light
// at 16.5 is 6.5 away and inside, the one at 17.5 is 7.5 away and outside. Both are well within
// the shadow distance, so the sphere test decides.
TEST_F(LightingTest, ShadowSphereDecidesTheShadowRangeOfLocalLights)
{
    ShadowCullData data = lighttest::MakeShadowCullData(50.0f);
    data.useSphereCulling = true;
    data.shadowCullCenter = Vector3f(0, 0, 10);
    data.shadowCullRadius = 5.0f;
    data.shadowCullSquareRadius = 25.0f;
    Light& inside = MakeLight(Light::kPoint, Vector3f(0, 0, 16.5f), 2.0f);
    Light& outside = MakeLight(Light::kPoint, Vector3f(0, 0, 17.5f), 2.0f);
    Light* lights[] = {&inside, &outside};
    ActiveLights active;
    AddAllAsVisible(data, lights, 2, active);
    ASSERT_EQ(active.lights.size(), 2u);
    EXPECT_TRUE(active.lights[0].insideShadowRange);
    EXPECT_FALSE(active.lights[1].insideShadowRange);
}

TEST_F(LightingTest, ScissorRectangleScalesIntoTheViewport)
{
    RecordingGfxDevice* device = InstallRecordingGfxDevice();
    // The pixel rectangle is flipped as the device needs.
    auto flipped = [&](RectInt r) {
        FlipScreenRectIfNeeded(*device, r);
        return r;
    };
    // Expected by hand: x = 0.25 * 200 + 10 = 60, y = 0.5 * 100 + 20 = 70, and a size of 100 by 25
    // pixels.
    SetLightScissorRect(Rectf(0.25f, 0.5f, 0.5f, 0.25f), Rectf(10, 20, 200, 100), false, *device);
    EXPECT_EQ(device->GetScissorRect(), flipped(RectInt(60, 70, 100, 25)));
    EXPECT_TRUE(device->IsScissorEnabled());
    // The same rectangle relative to the render target leaves out the origin (10, 20), giving 50
    // and 50.
    SetLightScissorRect(Rectf(0.25f, 0.5f, 0.5f, 0.25f), Rectf(10, 20, 200, 100), true, *device);
    EXPECT_EQ(device->GetScissorRect(), flipped(RectInt(50, 50, 100, 25)));
    // A restored rectangle reaches the device unchanged, hence no flip in the expected value.
    ClearScissorRect(true, RectInt(1, 2, 3, 4), *device);
    EXPECT_EQ(device->GetScissorRect(), RectInt(1, 2, 3, 4));
    ClearScissorRect(false, RectInt(), *device);
    EXPECT_FALSE(device->IsScissorEnabled());
    DestroyRealGfxDevice();
}
}  // namespace

namespace
{
// Result of the whole chain for one worker count, copied out so that it outlives the arrays and
// job system of that run.
struct LightPipelineResult
{
    std::vector<ActiveLight> active;
    std::vector<uint32_t> offsets;
    // Per node, (light index, importance) ordered by index.
    std::vector<std::vector<std::pair<uint32_t, float>>> lists;
};

// Floats are compared exactly, since the arithmetic per light must not depend on which worker did
// it. Comparing light pointers works because all runs share the same lights.
bool SameActiveLight(const ActiveLight& a, const ActiveLight& b)
{
    return a.light == b.light && a.isVisible == b.isVisible && a.isOffscreen == b.isOffscreen &&
           a.insideShadowRange == b.insideShadowRange && a.intersectsNear == b.intersectsNear &&
           a.intersectsFar == b.intersectsFar && a.screenRect == b.screenRect && a.bounds == b.bounds &&
           a.intensityFade == b.intensityFade && a.sourceIndex == b.sourceIndex;
}

// Lights and nodes are made once and stay the same; the job system is the one thing that changes
// between runs.
TEST_F(LightingTest, ActiveLightsAndPerObjectListsDoNotDependOnTheWorkerCount)
{
    std::mt19937 random(23);
    std::uniform_real_distribution<float> across(-40.0f, 40.0f), depth(-10.0f, 110.0f), range(2.0f, 15.0f);
    for (int i = 0; i < 64; ++i)
    {
        // Gives 4 directional lights, 20 spots and 40 points.
        const int type = i < 4 ? Light::kDirectional : i < 24 ? Light::kSpot : Light::kPoint;
        Light& light = MakeLight(type, Vector3f(across(random), across(random), depth(random)), range(random));
        light.SetRenderMode(i % 7 == 0 ? 1 : 0);
    }
    const ShadowCullData data = lighttest::MakeShadowCullData(60.0f);
    CullingParameters params;
    // Culls with the planes of the same camera that the set-up uses, so the frustum test and the
    // screen rectangles agree.
    std::copy(data.cameraCullPlanes, data.cameraCullPlanes + 6, params.cullingPlanes);
    params.cullingPlaneCount = 6;
    std::vector<lighttest::FakeRenderer> renderers(4);
    dynamic_array<VisibleNode> nodes;
    for (int i = 0; i < 5000; ++i)
        nodes.push_back(MakeNode(renderers[i % 4], Vector3f(across(random), across(random), depth(random)), 1.0f));

    std::vector<LightPipelineResult> results;
    for (int cores : {1, 3, 8})
    {
        // The worker count is fixed when the job system is created, so it has to be rebuilt for
        // each run. No job is pending here, as each pass completes its fences.
        DestroyJobSystem();
        CreateJobSystem(cores);
        dynamic_array<Light*> dir;
        dynamic_array<Light*> local;
        dynamic_array<Vector4f> spheres;
        dynamic_array<uint8_t> shadowFlags;
        FindActiveLights(data, dir, local, spheres, shadowFlags);
        ActiveLights active;
        // Has to come before the local lights, because it takes its count from the size of the
        // record array.
        AddDirectionalLights(dir.begin(), static_cast<int>(dir.size()), active);
        {
            // The lists live just for this block: once the records are made, nothing refers to the
            // lists any more.
            CulledLocalLights lists(spheres, params);
            AddActiveLocalLights(data, local.begin(), spheres, lists.visible, lists.nearView, lists.fades, active);
        }

        dynamic_array<CulledLight> culled;
        dynamic_array<uint32_t> offsets;
        JobFence perObject;
        CullAllPerObjectLights(perObject, 1, nodes, active, culled, offsets);
        // culled and offsets are written by jobs and may not be read before this point.
        CompleteFenceInternal(perObject);

        LightPipelineResult result;
        result.active.assign(active.lights.begin(), active.lights.end());
        result.offsets.assign(offsets.begin(), offsets.end());
        for (int n = 0; n < 5000; ++n)
        {
            std::vector<std::pair<uint32_t, float>> list;
            // Node n owns the entries from offsets[n] up to offsets[n + 1], so offsets needs one
            // entry more than there are nodes.
            for (uint32_t k = offsets[n]; k < offsets[n + 1]; ++k)
                list.emplace_back(culled[k].activeLightIndex, culled[k].score);
            // Sorted by light index, so the comparison does not depend on the order of entries
            // within a node.
            std::sort(list.begin(), list.end());
            result.lists.push_back(list);
        }
        results.push_back(std::move(result));
    }
    const LightPipelineResult& first = results[0];
    // With 4 directional lights, more than 20 records prove that many local lights survived.
    ASSERT_GT(first.active.size(), 20u);
    // The last offset is the total number of entries; above 5000 means more than one light per
    // node on average, so the lists are not trivially equal.
    EXPECT_GT(first.offsets.back(), 5000u);
    for (size_t r = 1; r < results.size(); ++r)
    {
        // Stops on a different size, because the loop below indexes both arrays by the first run's
        // count.
        ASSERT_EQ(results[r].active.size(), first.active.size());
        for (size_t i = 0; i < first.active.size(); ++i)
            EXPECT_TRUE(SameActiveLight(results[r].active[i], first.active[i])) << r << " light " << i;
        EXPECT_EQ(results[r].offsets, first.offsets);
        EXPECT_EQ(results[r].lists, first.lists);
    }
}
}  // namespace
