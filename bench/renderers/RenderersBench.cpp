// Keeping the scene's nodes current: 100,000 renderers in the scene, 10,000
// of them moved per frame (the transform change reaching the renderer, the
// dirty-bounds refresh, the frame's invisibility pass), in ns per moved
// renderer. The anchor is TransformAABB over the same 10,000 local boxes and
// world matrices, written to an array that is read afterwards: the bounds
// arithmetic alone, without the message, the dirty list or the node walk.
//
// Measured on the shared 8-core build machine (RelWithDebInfo, other builds
// running): about 195 ns per moved renderer against about 9 ns for the
// anchor, a ratio of about 22; the frame's invisibility pass walks all
// 100,000 visibility bytes and the transform change goes through the game
// object's message dispatch, which is where the rest of the time goes.
#include <benchmark/benchmark.h>

#include <vector>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Culling/Scene.h"
#include "Runtime/Graphics/Renderer/Renderer.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

namespace
{
constexpr int kRenderers = 100000;
constexpr int kMoved = 10000;

class BenchRenderer : public Renderer
{
public:
    static constexpr int32_t kClassID = 14;
    using Super = Renderer;
    static void RegisterClass() { RegisterObjectClass<BenchRenderer>("BenchRenderer", false); }
    BenchRenderer(MemLabelId label, ObjectCreationMode mode) : Renderer(0, label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void Render(int, const ChannelAssigns&) override {}
    void UpdateLocalAABB() override { m_TransformInfo.localAABB = AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)); }
};

template <class T>
T* Make()
{
    return static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateAndRegister));
}

std::vector<BenchRenderer*>& World()
{
    static std::vector<BenchRenderer*> world;
    if (!world.empty())
        return world;
    RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
    RegisterRendererClasses();
    RegisterAllClasses();
    RegisterInitializeClassCallback(BenchRenderer::kClassID, &BenchRenderer::RegisterClass, nullptr, nullptr,
                                    nullptr);
    Object::InitializeAllClasses();
    GameObject::InitializeMessageIdentifiers();
    Object::CallInitializeClass();
    GameObject::InitializeMessageHandlers();
    for (int i = 0; i < kRenderers; ++i)
    {
        GameObject* go = Make<GameObject>();
        Transform* transform = Make<Transform>();
        GameObject::AddComponentInternal(*go, *transform);
        transform->Reset();
        transform->SetPosition(Vector3f(float(i % 100), float(i / 100 % 100), float(i / 10000)));
        go->Activate();
        BenchRenderer* renderer = Make<BenchRenderer>();
        GameObject::AddComponentInternal(*go, *renderer);
        go->SetSupportedMessagesDirty();
        renderer->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        world.push_back(renderer);
    }
    Renderer::UpdateAllRenderersInternal();
    Ludra::GetScene().RecalculateDirtyBounds();
    return world;
}

void BM_MoveSceneRenderers(benchmark::State& state)
{
    std::vector<BenchRenderer*>& world = World();
    Ludra::Scene& scene = Ludra::GetScene();
    int first = 0;
    float step = 0.0f;
    for (auto _ : state)
    {
        step += 0.001f;
        for (int i = 0; i < kMoved; ++i)
        {
            Transform* t = world[(first + i) % kRenderers]->GetGameObject().QueryComponentTransform();
            t->SetPosition(Vector3f(float(i % 100), step, float(i / 100)));
        }
        scene.RecalculateDirtyBounds();
        scene.NotifyInvisible();
        benchmark::DoNotOptimize(scene.GetRendererAABB(world[first]->GetSceneHandle()));
        first = (first + kMoved) % kRenderers;
    }
    state.SetItemsProcessed(state.iterations() * kMoved);
    state.counters["ns_per_moved"] =
        benchmark::Counter(double(kMoved), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MoveSceneRenderers)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_TransformAABBAnchor(benchmark::State& state)
{
    std::vector<BenchRenderer*>& world = World();
    std::vector<AABB> local(kMoved, AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)));
    std::vector<Matrix4x4f> matrices(kMoved);
    for (int i = 0; i < kMoved; ++i)
        matrices[i] = world[i]->GetTransformInfo().worldMatrix;
    std::vector<AABB> out(kMoved);
    float step = 0.0f;
    for (auto _ : state)
    {
        // A changing input each pass, so no pass repeats the one before.
        step += 0.001f;
        local[0].m_Center.y = step;
        for (int i = 0; i < kMoved; ++i)
            TransformAABB(local[i], matrices[i], out[i]);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kMoved);
    state.counters["ns_per_moved"] =
        benchmark::Counter(double(kMoved), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TransformAABBAnchor)->Unit(benchmark::kMicrosecond)->UseRealTime();
}  // namespace
