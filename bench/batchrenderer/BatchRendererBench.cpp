// The batch renderer's share of a frame: 1,000 one-frame mesh requests of one
// mesh (400 vertices, too many to merge, 117 indices) handed to the batch renderer as the
// forward loop hands them, each after the lightmap, light-probe and
// reflection caches have compared their values, on the recording device, in
// renderers per second. The anchor issues the same draws straight: the object
// matrix and one DrawBuffers per renderer with buffers fetched once.
//
// Measured on the shared 8-core build machine (RelWithDebInfo, other builds
// running, 5 repetitions, medians): about 1.37 us per renderer through the
// batch renderer against about 1.15 us straight, a ratio of about 1.2. Most
// of both is the recording device keeping each draw; the difference is the
// three cache comparisons, the channel and type checks and the virtual
// RenderMultiple that hands the run to the device batcher.
#include <benchmark/benchmark.h>

#include <vector>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Culling/IntermediateRenderer.h"
#include "Runtime/Camera/RenderLoops/BatchRenderer.h"
#include "Runtime/Camera/RenderLoops/RenderLoopStats.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Graphics/Mesh/Asset/MeshClasses.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

namespace
{
constexpr int kRequests = 1000;
constexpr int kGrid = 20;  // 20 x 20 vertices

struct BatchBenchWorld
{
    RecordingGfxDevice* device = nullptr;
    Mesh* mesh = nullptr;
    IntermediateRenderers requests;
    ChannelAssigns channels;
};

BatchBenchWorld& World()
{
    static BatchBenchWorld* world = nullptr;
    if (world != nullptr)
        return *world;
    RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
    RegisterMeshClasses();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    GameObject::InitializeMessageIdentifiers();
    Object::CallInitializeClass();
    GameObject::InitializeMessageHandlers();
    world = new BatchBenchWorld();
    world->device = InstallRecordingGfxDevice();
    world->device->SetCallLogging(false);
    Mesh* mesh = static_cast<Mesh*>(Object::Produce(ClassID_Mesh, 0, kMemBaseObject, kCreateAndRegister));
    std::vector<Vector3f> vertices;
    std::vector<uint16_t> indices;
    for (int y = 0; y < kGrid; ++y)
        for (int x = 0; x < kGrid; ++x)
            vertices.emplace_back(float(x), float(y), 0.0f);
    // One strip of quads along the bottom and one back to the far corner: the
    // sub-mesh spans all 400 vertices, so it is never merged, while the
    // recording device copies few indices per draw.
    for (int y = 0; y < 1; ++y)
        for (int x = 0; x + 1 < kGrid; ++x)
        {
            const uint16_t i = uint16_t(y * kGrid + x);
            for (uint16_t k : {i, uint16_t(i + 1), uint16_t(i + kGrid), uint16_t(i + 1), uint16_t(i + kGrid + 1),
                               uint16_t(i + kGrid)})
                indices.push_back(k);
        }
    for (uint16_t k : {uint16_t(0), uint16_t(kGrid * kGrid - 1), uint16_t(kGrid - 1)})
        indices.push_back(k);
    mesh->SetVertices(vertices.data(), int(vertices.size()));
    mesh->SetSubMeshCount(1, false);
    mesh->SetIndices(indices.data(), uint32_t(indices.size()), 0, kPrimitiveTriangles);
    mesh->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    world->mesh = mesh;
    for (int r = 0; r < kRequests; ++r)
    {
        Matrix4x4f matrix;
        matrix.SetTranslate(Vector3f(float(r % 32) * 25.0f, float(r / 32) * 25.0f, 10.0f));
        auto* request = new MeshIntermediateRenderer();
        request->Initialize(matrix, mesh, mesh->GetLocalAABB(), PPtr<Ludra::Material>(), 0, 1, true, 0);
        world->requests.Add(request);
    }
    world->channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    return *world;
}

void BM_BatchRendererForwardObjects(benchmark::State& state)
{
    BatchBenchWorld& world = World();
    const ReflectionSample defaultSample;
    for (auto _ : state)
    {
        world.device->ClearLog();
        RenderLoopStats stats;
        BatchRenderer batch(stats);
        SHConstantCache probes(batch);
        ReflectionProbeCache reflections(batch);
        LightmapSTCache lightmaps(batch);
        for (size_t i = 0; i < world.requests.size(); ++i)
        {
            IntermediateRenderer* request = world.requests.GetRenderer(i);
            lightmaps.Apply(*request, request->GetStaticBatchIndex());
            probes.ApplyZero();
            reflections.Apply(defaultSample);
            batch.Add(request, request->GetTransformInfo(), request->GetSubsetIndex(0), &world.channels);
        }
        batch.Flush();
        benchmark::DoNotOptimize(stats.batchedInstances + stats.singleDraws);
    }
    state.counters["draws"] = double(world.device->GetDraws().size());
    state.SetItemsProcessed(state.iterations() * kRequests);
}

void BM_StraightDraws(benchmark::State& state)
{
    BatchBenchWorld& world = World();
    MeshBuffers buffers;
    world.mesh->GetMeshBuffers(buffers, world.channels.GetSourceMap(), nullptr);
    const DrawBuffersRange range = world.mesh->GetSubMeshDrawBuffersRange(0, false);
    GfxDevice* device = world.device;
    benchmark::DoNotOptimize(device);
    for (auto _ : state)
    {
        world.device->ClearLog();
        for (size_t i = 0; i < world.requests.size(); ++i)
        {
            const TransformInfo& info = world.requests.GetRenderer(i)->GetTransformInfo();
            device->SetWorldMatrixAndType(info.worldMatrix, info.transformType);
            device->DrawBuffers(buffers.indexBuffer, buffers.vertexStreams, buffers.vertexStreamCount, &range, 1,
                                buffers.vertexDecl, world.channels);
        }
        benchmark::ClobberMemory();
    }
    state.counters["draws"] = double(world.device->GetDraws().size());
    state.SetItemsProcessed(state.iterations() * kRequests);
}
}  // namespace

BENCHMARK(BM_BatchRendererForwardObjects)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StraightDraws)->Unit(benchmark::kMicrosecond);
