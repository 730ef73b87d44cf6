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
//
// moving:1 moves every twentieth renderer (5 %) before each frame, towards
// and away from the camera by turns so that the movers change places in the
// sort. The moves and the player loop's refresh of the moved renderers are
// the game's work, not the loop's: both benchmarks do them with the timer
// paused. The movers' world matrices and bounds, refreshed lazily, are
// computed in the timed part of both (the anchor refreshes the movers it
// knows), so the loop's figure holds what it redoes for them beyond that.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderLayers/HaloManager.h"
#include "Runtime/Camera/RenderLoops/RenderLoopFrameCache.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Graphics/Renderer/MeshFilter.h"
#include "Runtime/Graphics/Renderer/MeshRenderer.h"
#include "Runtime/Graphics/Renderer/Renderer.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderImpl/PropertySheet.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"
#include "Tests/Runtime/Camera/CameraClassesSupport.h"

namespace
{
constexpr int kRenderers = 1000;
constexpr int kGrid = 20;  // 20 x 20 vertices
constexpr int kMoverStride = 20;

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

// 40 x 25 renderers in front of a camera at the origin looking along +z.
Vector3f HomeOf(int r)
{
    return Vector3f(float(r % 40) * 0.5f - 10.0f, float(r / 40) * 0.5f - 6.0f, 20.0f);
}

FrameWorld& World()
{
    static FrameWorld* world = nullptr;
    if (world != nullptr)
        return *world;
    // The player starts the memory manager before anything else: without it
    // every block, the scene's objects and each frame's temporary arrays
    // alike, would come from the start-up heap behind its lock.
    if (!GetMemoryManager().IsActive())
        MemoryManager::StaticInitialize();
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

    for (int r = 0; r < kRenderers; ++r)
    {
        MeshRenderer* renderer = Place<MeshRenderer>(HomeOf(r));
        MeshFilter* filter = Produce<MeshFilter>();
        GameObject::AddComponentInternal(renderer->GetGameObject(), *filter);
        filter->SetSharedMesh(world->mesh);
        renderer->SetMaterialCount(1);
        renderer->SetMaterial(world->material, 0);
        // Components added as a load adds them: the game object learns which
        // messages they take (the renderer's transform changes) here.
        renderer->GetGameObject().SetSupportedMessagesDirty();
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

// With the second arg set, the movers step for frame, outside the timing
// (and outside an instruction count that leaves this function out).
[[gnu::noinline]] void MoveRenderers(FrameWorld& world, benchmark::State& state, int64_t frame)
{
    if (state.range(1) == 0)
        return;
    state.PauseTiming();
    const float dz = (frame & 1) != 0 ? 0.75f : 0.0f;
    for (int r = 0; r < kRenderers; r += kMoverStride)
        world.renderers[size_t(r)]->GetGameObject().QueryComponentTransform()->SetPosition(HomeOf(r) +
                                                                                          Vector3f(0, 0, dz));
    Renderer::UpdateAllRenderersInternal();
    state.ResumeTiming();
}

void BM_CameraFrameOfMeshRenderers(benchmark::State& state)
{
    FrameWorld& world = World();
    UseSink(world, state);
    Vendra::ShaderPassContext& context = Vendra::GetSharedPassContext();
    size_t draws = 0;
    int64_t frame = 0;
    const uint64_t again0 = RenderLoopFrameCache::GetFramesDrawnAgain();
    for (auto _ : state)
    {
        MoveRenderers(world, state, ++frame);
        world.device->ClearLog();
        CullResults results;
        world.camera->Cull(results);
        world.camera->Render(results, context, Camera::kRenderSetTarget);
        draws = world.device->GetDrawCount();
        benchmark::DoNotOptimize(draws);
    }
    state.counters["draws"] = double(draws);
    state.counters["again"] = double(RenderLoopFrameCache::GetFramesDrawnAgain() - again0) / double(state.iterations());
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
    int64_t frame = 0;
    for (auto _ : state)
    {
        MoveRenderers(world, state, ++frame);
        world.device->ClearLog();
        // The moved renderers' matrices, as the loop's culling refreshes them.
        if (state.range(1) != 0)
            for (int r = 0; r < kRenderers; r += kMoverStride)
                world.renderers[size_t(r)]->GetWorldAABB();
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
// --- Halos ---
//
// BM_HaloRenderRenderable: the halo manager's draw of 3120 halos (the most
// one draw takes) for the benchmark camera, into the recording device's
// dynamic buffer with draw keeping off: the camera-space transform, the
// fade and mask tests and the 21 strip vertices of each, the pass and one
// draw. The anchor (BM_HaloTransformAndCopy) takes the same chunk, transforms
// the same 3120 positions by the same world-to-camera matrix and writes 21
// precomputed vertices for each, then releases the chunk: the least any
// writer of these vertices must do, so the ratio is the manager's own cost
// per halo (the tests, the colour and the vertex layout) over a plain copy.

constexpr int kBenchHalos = HaloManager::kMaxHalos;

struct HaloWorld
{
    HaloManager* manager = nullptr;
};

HaloWorld& Halos()
{
    static HaloWorld* halos = nullptr;
    if (halos != nullptr)
        return *halos;
    FrameWorld& world = World();
    halos = new HaloWorld();
    auto* mapper = Produce<ScriptMapper>();
    SetManagerPtrInContext(ManagerContext::kScriptMapper, mapper);
    Shader* shader = Produce<Shader>();
    shader->SetScript("Shader \"Hidden/Internal-Halo\" { SubShader { Pass { } } }");
    mapper->AddShader(shader, "Hidden/Internal-Halo");
    halos->manager = Produce<HaloManager>();
    SetManagerPtrInContext(ManagerContext::kHaloManager, halos->manager);
    for (int i = 0; i < kBenchHalos; ++i)
    {
        const int32_t handle = halos->manager->AddHalo();
        halos->manager->UpdateHalo(handle, Vector3f(float(i % 60) - 30.0f, float(i / 60) * 0.5f - 12.0f, 40.0f),
                                   ColorRGBA32(255, 200, 100, 255), 0.5f, 1);
    }
    GetRenderManager().SetCurrentCamera(world.camera);
    return *halos;
}

void BM_HaloRenderRenderable(benchmark::State& state)
{
    FrameWorld& world = World();
    HaloWorld& halos = Halos();
    world.device->SetDrawKeeping(false);
    Vendra::ShaderPassContext& context = Vendra::GetSharedPassContext();
    CullResults results;
    for (auto _ : state)
    {
        world.device->ClearLog();
        halos.manager->RenderRenderable(results, context);
        benchmark::ClobberMemory();
    }
    state.counters["draws"] = double(world.device->GetDrawCount());
    state.SetItemsProcessed(state.iterations() * kBenchHalos);
}

void BM_HaloTransformAndCopy(benchmark::State& state)
{
    FrameWorld& world = World();
    HaloWorld& halos = Halos();
    world.device->SetDrawKeeping(false);
    struct Vertex
    {
        Vector3f position;
        ColorRGBA32 color;
        float u, v;
    };
    Vertex precomputed[HaloManager::kVerticesPerHalo];
    for (int k = 0; k < HaloManager::kVerticesPerHalo; ++k)
        precomputed[k] = Vertex {Vector3f(float(k), 0.0f, 0.0f), ColorRGBA32(255, 200, 100, 255), 0.5f, 0.5f};
    const std::vector<HaloManager::Entry>& entries = halos.manager->GetEntries();
    DynamicVBO& vbo = world.device->GetDynamicVBO();
    for (auto _ : state)
    {
        const Matrix4x4f worldToCamera = world.camera->GetWorldToCameraMatrix();
        void* chunk = nullptr;
        if (!vbo.GetChunk(sizeof(Vertex), uint32_t(kBenchHalos * HaloManager::kVerticesPerHalo), 0,
                          kPrimitiveTriangleStrip, &chunk, nullptr))
        {
            state.SkipWithError("the chunk was refused");
            return;
        }
        auto* out = static_cast<Vertex*>(chunk);
        for (const HaloManager::Entry& entry : entries)
        {
            const Vector3f p = worldToCamera.MultiplyPoint3(entry.position);
            std::memcpy(out, precomputed, sizeof(precomputed));
            for (int k = 0; k < HaloManager::kVerticesPerHalo; ++k)
            {
                out[k].position.x += p.x;
                out[k].position.y += p.y;
                out[k].position.z += p.z;
            }
            out += HaloManager::kVerticesPerHalo;
        }
        vbo.ReleaseChunk(uint32_t(kBenchHalos * HaloManager::kVerticesPerHalo), 0);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBenchHalos);
}
}  // namespace

// Counting sink static and moving, then draws kept static.
void FrameArgs(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames({"sink", "moving"})->Args({1, 0})->Args({1, 1})->Args({0, 0});
    benchmark->Unit(benchmark::kMicrosecond)->UseRealTime();
}
BENCHMARK(BM_CameraFrameOfMeshRenderers)->Apply(FrameArgs);
BENCHMARK(BM_StraightDraws)->Apply(FrameArgs);
BENCHMARK(BM_HaloRenderRenderable)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HaloTransformAndCopy)->Unit(benchmark::kMicrosecond);
