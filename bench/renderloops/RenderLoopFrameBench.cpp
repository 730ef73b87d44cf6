// One camera's frame of 1,000 mesh renderers sharing one material (a forward
// base pass), lit by one directional light: from the camera's culling to the
// last draw of its forward loop, in renderers per second. Each renderer draws
// a 400-vertex mesh, too large to merge, so every renderer is one draw.
//
// The anchor (BM_StraightDraws) issues the same draws straight: one SetPass of
// the material, then for each renderer its world matrix and one DrawBuffers,
// with the mesh buffers fetched once. Both run on the recording device with
// draw keeping off (sink:1), a counting sink that does no work per draw, so
// the ratio is the loop's own overhead per renderer (culling, the draw and
// pass records, the sort, the light selection per object and the batch
// renderer's per-object checks) against the bare cost of issuing a draw.
// With draw keeping on (sink:0) most of both is the device copying each draw
// into its log, which dilutes the ratio; that form is kept for comparison.
#include <benchmark/benchmark.h>

#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Graphics/Renderer/MeshFilter.h"
#include "Runtime/Graphics/Renderer/MeshRenderer.h"
#include "Runtime/Graphics/Renderer/Renderer.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderImpl/PropertySheet.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"
#include "Tests/CameraClassesSupport.h"

namespace
{
constexpr int kRenderers = 1000;
constexpr int kGrid = 20;  // 20 x 20 vertices

const char* const kBaseShader = "Shader \"Bench/Base\" { SubShader { Pass { Tags { \"LightMode\" = \"ForwardBase\" } "
                                "BindChannels { Bind \"vertex\", vertex } } } }";

struct FrameWorld
{
    RecordingGfxDevice* device = nullptr;
    Camera* camera = nullptr;
    Mesh* mesh = nullptr;
    Material* material = nullptr;
    std::vector<MeshRenderer*> renderers;
};

template <class T>
T* Produce()
{
    T* object = static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    object->Reset();
    return object;
}

// An active game object at position with a transform and the component.
template <class T>
T* Place(const Vector3f& position)
{
    GameObject* go = Produce<GameObject>();
    GameObject::AddComponentInternal(*go, *Produce<Transform>());
    go->QueryComponentTransform()->Reset();
    go->QueryComponentTransform()->SetPosition(position);
    T* component = Produce<T>();
    GameObject::AddComponentInternal(*go, *component);
    return component;
}

Mesh* MakeGridMesh()
{
    Mesh* mesh = static_cast<Mesh*>(Object::Produce(ClassID_Mesh, 0, kMemBaseObject, kCreateAndRegister));
    std::vector<Vector3f> vertices;
    std::vector<uint16_t> indices;
    for (int y = 0; y < kGrid; ++y)
        for (int x = 0; x < kGrid; ++x)
            vertices.emplace_back(float(x) * 0.05f, float(y) * 0.05f, 0.0f);
    // A strip along the bottom and one triangle to the far corner: the
    // sub-mesh spans every vertex while the device copies few indices.
    for (int x = 0; x + 1 < kGrid; ++x)
    {
        const uint16_t i = uint16_t(x);
        for (uint16_t k : {i, uint16_t(i + 1), uint16_t(i + kGrid), uint16_t(i + 1), uint16_t(i + kGrid + 1),
                           uint16_t(i + kGrid)})
            indices.push_back(k);
    }
    for (uint16_t k : {uint16_t(0), uint16_t(kGrid * kGrid - 1), uint16_t(kGrid - 1)})
        indices.push_back(k);
    mesh->SetVertices(vertices.data(), uint32_t(vertices.size()));
    mesh->SetIndices(indices.data(), uint32_t(indices.size()), 0, kPrimitiveTriangles);
    mesh->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    return mesh;
}

FrameWorld& World()
{
    static FrameWorld* world = nullptr;
    if (world != nullptr)
        return *world;
    cameratest::StartCameraClasses();
    CreateJobSystem(1);

    world = new FrameWorld();
    world->device = InstallRecordingGfxDevice();
    world->device->SetCallLogging(false);
    Vendra::InitVendra();
    Shader* shader = Produce<Shader>();
    shader->SetScript(kBaseShader);
    world->material = Material::CreateMaterial(*shader, 0);
    world->mesh = MakeGridMesh();

    // 40 x 25 renderers in front of a camera at the origin looking along +z.
    for (int r = 0; r < kRenderers; ++r)
    {
        const Vector3f at(float(r % 40) * 0.5f - 10.0f, float(r / 40) * 0.5f - 6.0f, 20.0f);
        MeshRenderer* renderer = Place<MeshRenderer>(at);
        MeshFilter* filter = Produce<MeshFilter>();
        GameObject::AddComponentInternal(renderer->GetGameObject(), *filter);
        filter->SetSharedMesh(world->mesh);
        renderer->SetMaterialCount(1);
        renderer->SetMaterial(world->material, 0);
        renderer->GetGameObject().Activate();
        world->renderers.push_back(renderer);
    }
    Light* light = Place<Light>(Vector3f(0, 10, 0));
    light->SetType(Light::kDirectional);
    light->GetGameObject().Activate();
    world->camera = Place<Camera>(Vector3f(0, 0, 0));
    world->camera->SetFar(100.0f);
    world->camera->GetGameObject().Activate();
    Renderer::UpdateAllRenderersInternal();
    return *world;
}

// Arg 1: the counting sink; 0: draws kept in the device's log.
void UseSink(FrameWorld& world, const benchmark::State& state)
{
    world.device->SetDrawKeeping(state.range(0) == 0);
    world.device->ClearLog();
}

void BM_CameraFrameOfMeshRenderers(benchmark::State& state)
{
    FrameWorld& world = World();
    UseSink(world, state);
    Vendra::ShaderPassContext& context = Vendra::GetSharedPassContext();
    size_t draws = 0;
    for (auto _ : state)
    {
        world.device->ClearLog();
        CullResults results;
        world.camera->Cull(results);
        world.camera->Render(results, context, Camera::kRenderSetTarget);
        draws = world.device->GetDrawCount();
        benchmark::DoNotOptimize(draws);
    }
    state.counters["draws"] = double(draws);
    state.SetItemsProcessed(state.iterations() * kRenderers);
}

void BM_StraightDraws(benchmark::State& state)
{
    FrameWorld& world = World();
    UseSink(world, state);
    Vendra::ShaderPassContext& context = Vendra::GetSharedPassContext();
    const ChannelAssigns* channels = world.material->SetPass(0, context, 0);
    if (channels == nullptr)
    {
        state.SkipWithError("the material's pass does not set up");
        return;
    }
    MeshBuffers buffers;
    world.mesh->GetMeshBuffers(buffers, channels->GetSourceMap(), nullptr);
    const DrawBuffersRange range = world.mesh->GetSubMeshDrawBuffersRange(0, false);
    GfxDevice* device = world.device;
    benchmark::DoNotOptimize(device);
    size_t draws = 0;
    for (auto _ : state)
    {
        world.device->ClearLog();
        world.material->SetPass(0, context, 0);
        for (MeshRenderer* renderer : world.renderers)
        {
            const TransformInfo& info = renderer->GetTransformInfo();
            device->SetWorldMatrixAndType(info.worldMatrix, info.transformType);
            device->DrawBuffers(buffers.indexBuffer, buffers.vertexStreams, buffers.vertexStreamCount, &range, 1,
                                buffers.vertexDecl, *channels);
        }
        draws = world.device->GetDrawCount();
        benchmark::DoNotOptimize(draws);
    }
    state.counters["draws"] = double(draws);
    state.SetItemsProcessed(state.iterations() * kRenderers);
}
}  // namespace

BENCHMARK(BM_CameraFrameOfMeshRenderers)->ArgName("sink")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_StraightDraws)->ArgName("sink")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->UseRealTime();
