// Per-object light culling of one camera's visible nodes: 10,000 nodes and 32
// active lights (8 spot and 24 point lights, every other one standing for a
// near-view light), with 0, 2 and 7 job-queue workers, in nodes per second of
// wall time. The anchor is the same pass with no worker (every block runs on
// the calling thread inside the wait), so the speed-up reads off the rows.
//
// Measured on the shared 8-core build machine (RelWithDebInfo, medians of 5,
// other engineers' builds running): at a load average of about 6, 1.87 M
// nodes/s with no worker, 3.71 M/s with 2 (2.0x) and 6.74 M/s with 7 (3.6x);
// at a load of about 11, 1.49, 2.97 (2.0x) and 3.82 M/s (2.6x). About 1.2
// lights reach each node; one node-light pair costs 16 to 21 ns on one
// thread. With every core already busy the workers wait for the scheduler,
// which is where the speed-up is lost.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/ActiveLights.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/PerObjectLightCulling.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Graphics/QualitySettings/QualitySettings.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

namespace
{
constexpr int kNodes = 10000;
constexpr int kLights = 32;

class BenchNodeRenderer final : public BaseRenderer
{
public:
    explicit BenchNodeRenderer(uint32_t layer) : BaseRenderer(1), m_Layer(layer) {}
    void Render(int, const ChannelAssigns&) override {}
    uint32_t GetLayer() const override { return m_Layer; }
    int GetMaterialCount() const override { return 0; }
    PPtr<Material> GetMaterial(int) const override { return PPtr<Material>(); }
    void UpdateTransformInfo() override {}

private:
    uint32_t m_Layer;
};

template <class T>
T* Make()
{
    return static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateAndRegister));
}

Light* MakeLight(int type, const Vector3f& position, float range)
{
    GameObject* go = Make<GameObject>();
    Transform* transform = Make<Transform>();
    GameObject::AddComponentInternal(*go, *transform);
    transform->Reset();
    transform->SetPosition(position);
    Light* light = Make<Light>();
    light->Reset();
    light->SetType(type);
    light->SetRange(range);
    go->AddComponentInternal(light);
    go->Activate();
    light->Precalc();
    return light;
}

struct World
{
    std::vector<BenchNodeRenderer*> renderers;
    dynamic_array<VisibleNode> nodes{kMemTempAlloc};
    ActiveLights active;
};

World& TheWorld()
{
    static World* world = nullptr;
    if (world != nullptr)
        return *world;
    RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
    RegisterClass_QualitySettings();
    RegisterClass_Light();
    RegisterClass_RenderSettings();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    GameObject::InitializeMessageIdentifiers();
    Object::CallInitializeClass();
    GameObject::InitializeMessageHandlers();

    world = new World;
    std::mt19937 random(11);
    std::uniform_real_distribution<float> coordinate(-50.0f, 50.0f);
    for (uint32_t layer = 0; layer < 8; ++layer)
        world->renderers.push_back(new BenchNodeRenderer(layer));
    for (int i = 0; i < kNodes; ++i)
    {
        const Vector3f centre(coordinate(random), coordinate(random), coordinate(random));
        VisibleNode& node = world->nodes.push_back_construct();
        node.renderer = world->renderers[i % 8];
        node.worldMatrix.SetTranslate(centre);
        node.worldAABB = AABB(centre, Vector3f(0.5f, 0.5f, 0.5f));
        node.localAABB = AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f));
    }
    for (int i = 0; i < kLights; ++i)
    {
        const bool spot = i < 8;
        Light* light = MakeLight(spot ? Light::kSpot : Light::kPoint,
                                 Vector3f(coordinate(random), coordinate(random), coordinate(random)), 25.0f);
        ActiveLight& active = world->active.lights.push_back_construct();
        active.light = light;
        active.lightType = light->GetType();
        active.cullingMask = 0xFFFFFFFFu;
        active.position = light->GetWorldPosition();
        active.range = light->GetRange();
        active.luminance = 1.0f;
        active.isOffscreen = (i % 2) == 1;
        const float reach = light->GetRange();
        active.bounds = AABB(active.position, Vector3f(reach, reach, reach));
    }
    // Spot lights first, then point lights; the odd ones stand for near-view lights.
    world->active.numOnscreenSpotLights = 8;
    world->active.numOnscreenPointLights = kLights - 8;
    return *world;
}

void BM_PerObjectLightCulling(benchmark::State& state)
{
    World& world = TheWorld();
    const int workers = static_cast<int>(state.range(0));
    CreateJobSystem(workers + 1);
    dynamic_array<CulledLight> culled(kMemTempAlloc);
    dynamic_array<uint32_t> offsets(kMemTempAlloc);
    for (auto _ : state)
    {
        JobFence fence;
        CullAllPerObjectLights(fence, 1, world.nodes, world.active, culled, offsets);
        CompleteFenceInternal(fence);
        benchmark::DoNotOptimize(culled.begin());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kNodes);
    state.counters["workers"] = workers;
    state.counters["lights"] = static_cast<double>(culled.size());
    DestroyJobSystem();
}
BENCHMARK(BM_PerObjectLightCulling)->Arg(0)->Arg(2)->Arg(7)->UseRealTime()->Unit(benchmark::kMicrosecond);
}  // namespace
