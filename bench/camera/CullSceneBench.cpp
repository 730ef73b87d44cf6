// One camera's scene culling over 100,000 dynamic renderers (about a third
// of them in view, on eight layers, every fifth in a LOD group), with 0, 2
// and 7 job-queue workers, in renderers per second of wall time (the main
// thread waits while the workers cull). The speed-up is the 0-worker time
// over the time with workers, read from the same run.
//
// The anchor is one thread testing the same 100,000 boxes against the same
// prepared planes into an index array that is read afterwards: the plane
// test alone, without the node tests, the ranges, the combine, the visible
// nodes and the transform copies that CullScene adds.
//
// Measured on the shared 8-core build machine (RelWithDebInfo, medians of 9
// runs, about 28,000 renderers visible). Quiet (load average about 1):
// 0 workers 2.99 ms (33 M renderers/s), 2 workers 1.36 ms (74 M/s, 2.2x),
// 7 workers 0.82 ms (122 M/s, 3.7x); the anchor 1.56 ms (64 M/s). Under
// other builds (load about 10) 7 workers gave 2.4x, and at load 20 less than
// 2 workers, since the machine then has no core to spare for them.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Camera/ActiveLights.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/SceneCulling.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Math/Quaternion.h"
#include "Tests/Runtime/Camera/CameraClassesSupport.h"

namespace
{
constexpr int kRenderers = 100000;

class BenchRenderer : public BaseRenderer
{
public:
    BenchRenderer() : BaseRenderer(0) {}
    void Render(int, const ChannelAssigns&) override {}
    uint32_t GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 0; }
    PPtr<Material> GetMaterial(int) const override { return PPtr<Material>(); }
    void UpdateTransformInfo() override {}
    void Place(const Vector3f& center, float extent)
    {
        m_TransformInfo.worldMatrix = Matrix4x4f::identity;
        m_TransformInfo.worldMatrix.SetTranslate(center);
        m_TransformInfo.worldAABB = AABB(center, Vector3f(extent, extent, extent));
        m_TransformInfo.localAABB = AABB(Vector3f(0, 0, 0), Vector3f(extent, extent, extent));
        ClearDirtyFlags();
    }
};

struct World
{
    World() : renderers(kRenderers), nodes(kRenderers), bounds(kRenderers)
    {
        std::mt19937 random(11);
        std::uniform_real_distribution<float> across(-150.0f, 150.0f), depth(-100.0f, 400.0f), size(0.2f, 2.0f);
        for (int i = 0; i < kRenderers; ++i)
        {
            renderers[i].Place(Vector3f(across(random), across(random) * 0.5f, depth(random)), size(random));
            nodes[i].renderer = &renderers[i];
            nodes[i].layer = static_cast<uint32_t>(i % 8);
            if (i % 5 == 0)
            {
                nodes[i].lodGroupIndex = static_cast<uint16_t>(1 + i % 2);
                nodes[i].lodMask = 1u << (i % 3);
            }
            bounds[i] = renderers[i].GetTransformInfo().worldAABB;
        }
        // A camera at the origin looking along +z, 60 degrees, far 300.
        Matrix4x4f projection, view;
        projection.SetPerspective(60.0f, 16.0f / 9.0f, 0.3f, 300.0f);
        view.SetScale(Vector3f(1, 1, -1));
        worldToClip = projection;
        worldToClip *= view;
        ExtractProjectionPlanes(worldToClip, planes);
    }
    void Fill(CullResults& results) const
    {
        SceneCullingParameters& parameters = results.sceneCullParameters;
        parameters.renderers[kDynamicRenderers] = {bounds.data(), nodes.data(), kRenderers};
        results.Init(nullptr, parameters.renderers);
        parameters.SetCullingPlanes(planes, 6);
        parameters.worldToClipMatrix = worldToClip;
        parameters.cullingMask = ~(1u << 7);
        parameters.layerCullMode = kLayerCullPlanar;
        for (int i = 0; i < CullingParameters::kLayerCount; ++i)
            parameters.layerCullDistances[i] = i == 3 ? 120.0f : 300.0f;
        parameters.cullingOutput = &results.cullingOutput;
        parameters.lodDataArray = &lod;
    }
    std::vector<BenchRenderer> renderers;
    std::vector<SceneNode> nodes;
    std::vector<AABB> bounds;
    Plane planes[6];
    Matrix4x4f worldToClip;
    const uint8_t masks[3] = {0xFF, 0x01, 0x02};
    const float fades[3] = {0.0f, 0.0f, 0.0f};
    const LODDataArray lod = {masks, fades, 3};
};

const World& TheWorld()
{
    static const World world;
    return world;
}

template <class WorldType>
void CullSceneOf(benchmark::State& state, const WorldType& world, int renderers)
{
    const int workers = static_cast<int>(state.range(0));
    CreateJobSystem(workers + 1);
    size_t visible = 0;
    for (auto _ : state)
    {
        CullResults results;
        world.Fill(results);
        CullScene(results.sceneCullParameters, results);
        visible = results.nodes.size();
        benchmark::DoNotOptimize(results.nodes.data());
        benchmark::ClobberMemory();
    }
    DestroyJobSystem();
    state.counters["visible"] = static_cast<double>(visible);
    state.SetItemsProcessed(state.iterations() * renderers);
}

void BM_CullScene(benchmark::State& state)
{
    CullSceneOf(state, TheWorld(), kRenderers);
}
BENCHMARK(BM_CullScene)->Arg(0)->Arg(2)->Arg(7)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_PlaneTestAnchor(benchmark::State& state)
{
    const World& world = TheWorld();
    Vector4f prepared[CullingParameters::kMaxOptimizedPlanes];
    const int count = PrepareOptimizedPlanes(world.planes, 6, prepared);
    std::vector<int32_t> kept(kRenderers);
    for (auto _ : state)
    {
        int n = 0;
        for (int i = 0; i < kRenderers; ++i)
            if (IntersectAABBPlaneBoundsOptimized(world.bounds[i], prepared, count))
                kept[n++] = i;
        benchmark::DoNotOptimize(kept.data());
        benchmark::DoNotOptimize(n);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kRenderers);
}
BENCHMARK(BM_PlaneTestAnchor)->UseRealTime()->Unit(benchmark::kMicrosecond);
// Directional shadow caster culling of 10,000 renderers on the job queue
// (planes, jobs, combine) against the anchor, the camera's own scene
// culling of the same renderers: a real camera at the origin looking along
// +z (60 degrees, far 300, shadow distance 150, close fit) and a sun
// shining down and ahead. About 1,270 casters survive, 3,280 renderers are
// in view. Goal: at most 1.5 times the anchor's time.
//
// Measured on the shared build machine under other builds (load average
// about 55, medians of 3 runs): 0 workers 178 us against the anchor's
// 132 us (1.35x), 2 workers 116 us against 125 us (0.93x), 7 workers 349 us
// against 231 us (1.5x; neither gains from workers at that load). A single
// run a minute later at the same load: 92 against 192 us, 55 against 173,
// 262 against 202 (1.3x).
constexpr int kShadowRenderers = 10000;

struct ShadowWorld
{
    ShadowWorld() : renderers(kShadowRenderers), nodes(kShadowRenderers), bounds(kShadowRenderers)
    {
        cameratest::StartCameraClasses();
        quality = static_cast<QualitySettings*>(
            Object::Produce(QualitySettings::kClassID, 0, kMemBaseObject, kCreateAndRegister));
        quality->Reset();
        QualitySetting& level = quality->GetQualitySettingsForEditing()[size_t(quality->GetCurrentIndex())];
        level.shadows = 1;
        level.shadowProjection = 0;
        level.shadowDistance = 150.0f;
        SetManagerPtrInContext(ManagerContext::kQualitySettings, quality);
        gGraphicsCaps.npotRT = 2;
        gGraphicsCaps.hasRenderToTexture = true;
        gGraphicsCaps.hasRenderToCubemap = true;
        camera = &cameratest::MakeOnActiveGameObject<Camera>();
        camera->SetFar(300.0f);
        sun = &cameratest::MakeOnActiveGameObject<Light>();
        sun->SetType(Light::kDirectional);
        sun->GetShadowsForEditing().m_Type = 1;
        sun->GetGameObject().QueryComponentTransform()->SetRotation(
            AxisAngleToQuaternion(Vector3f(1, 0, 0), 0.3f * 3.14159265f));
        std::mt19937 random(13);
        std::uniform_real_distribution<float> across(-150.0f, 150.0f), depth(-100.0f, 400.0f), size(0.2f, 2.0f);
        for (int i = 0; i < kShadowRenderers; ++i)
        {
            renderers[i].Place(Vector3f(across(random), across(random) * 0.5f, depth(random)), size(random));
            nodes[i].renderer = &renderers[i];
            bounds[i] = renderers[i].GetTransformInfo().worldAABB;
        }
    }
    void Fill(CullResults& results) const
    {
        SceneCullingParameters& parameters = results.sceneCullParameters;
        parameters.renderers[kDynamicRenderers] = {bounds.data(), nodes.data(), kShadowRenderers};
        results.Init(nullptr, parameters.renderers);
        camera->CalculateCullingParameters(parameters);
        parameters.cullingOutput = &results.cullingOutput;
    }
    std::vector<BenchRenderer> renderers;
    std::vector<SceneNode> nodes;
    std::vector<AABB> bounds;
    QualitySettings* quality = nullptr;
    Camera* camera = nullptr;
    Light* sun = nullptr;
};

const ShadowWorld& TheShadowWorld()
{
    static const ShadowWorld world;
    return world;
}

void BM_DirectionalShadowCasterCulling(benchmark::State& state)
{
    const int workers = static_cast<int>(state.range(0));
    CreateJobSystem(workers + 1);
    const ShadowWorld& world = TheShadowWorld();
    size_t casters = 0;
    for (auto _ : state)
    {
        CullResults results;
        world.Fill(results);
        results.sceneCullParameters.cullShadowCasters = true;
        ShadowCullData& data = results.CreateShadowCullData();
        SetupShadowCullData(*world.camera, world.camera->GetPosition(), ShaderReplaceData(),
                            &results.sceneCullParameters, data);
        ActiveLight& active = results.activeLights.lights.push_back_construct();
        active.light = world.sun;
        active.lightType = Light::kDirectional;
        ShadowedLight& shadowed = results.shadowedLights.push_back_construct();
        shadowed.lightIndex = 0;
        active.shadowedLight = &shadowed;
        CullDirectionalShadowCasters(1, results.sceneCullParameters, results);
        CompleteFenceInternal(shadowed.cullFence);
        casters = size_t(shadowed.visibleCasters.visible[kDynamicRenderers].size);
        benchmark::DoNotOptimize(shadowed.visibleCasters.visible[kDynamicRenderers].indices);
        benchmark::ClobberMemory();
    }
    DestroyJobSystem();
    state.counters["casters"] = static_cast<double>(casters);
    state.SetItemsProcessed(state.iterations() * kShadowRenderers);
}
BENCHMARK(BM_DirectionalShadowCasterCulling)->Arg(0)->Arg(2)->Arg(7)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_CameraCullingAnchor(benchmark::State& state)
{
    CullSceneOf(state, TheShadowWorld(), kShadowRenderers);
}
BENCHMARK(BM_CameraCullingAnchor)->Arg(0)->Arg(2)->Arg(7)->UseRealTime()->Unit(benchmark::kMicrosecond);
}  // namespace
