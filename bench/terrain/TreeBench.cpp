// The tree renderer's pass and its billboard meshes against plain work of
// the same size.
//
// Render: 10,000 mesh trees spread over a 1000 x 1000 terrain (leaves of up
// to 500), billboard distance 50 and cross-fade 5, the camera moving 0.5
// units a frame along +x at a fixed pitch and yaw (so the imposters are not
// pictured again once still); most trees sit in cached billboard leaves.
// Anchor: queuing the same leaf meshes (the leaves the last pass drew) with
// the same material and block, and gathering the same full-tree nodes and
// boxes, directly, without the walk.
//
// GenerateBillboardMesh: one 500-tree leaf into one reused mesh. Anchor: the
// same 2,000 vertices (position, colour, two texture coordinates) and
// bounds written into the same mesh from values computed beforehand. The
// mesh writes its quads in lanes, three-operand AVX2 forms where the
// processor has them (chosen at run time); so does the anchor there: the
// compiler keeps its copy a field at a time whether built for AVX2 or not, so
// in the usual one-stream layout each vertex is put together in lanes and
// written as one 32-byte store (the same bytes, checked against the plain
// copy before the timing). The plain copy keeps a row of its own.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/IntermediateRequests.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Culling/IntermediateRenderer.h"
#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Graphics/Renderer/MeshFilter.h"
#include "Runtime/Graphics/Renderer/MeshRenderer.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TreeRenderer.h"
#include "bench/Avx2.h"
#include "bench/terrain/TerrainBenchClasses.h"
#include "tools/assetwriter/AssetWriter/TerrainDescription.h"

namespace
{
constexpr int kForest = 10000, kLeafTrees = 500;

template <class T>
T* Produce()
{
    return static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateAndRegister));
}

struct Forest
{
    TerrainData* data = nullptr;
    Camera* camera = nullptr;
    TreeRenderer* renderer = nullptr;
};

// A mesh tree prefab (a box 4 high on a renderer of one material) on a flat
// 1000 x 1000 terrain with `count` trees on a jittered grid.
TerrainData& MakeForest(int count, float spread)
{
    auto* data = Produce<TerrainData>();
    std::vector<int16_t> heights = MakeHeightmapSamples("flat", 1);
    std::vector<float> errors, minMax;
    ComputeHeightmapTables(1, heights, 10, errors, minMax);
    data->GetHeightmap().SetData(33, 1, Vector3f(31.25f, 10, 31.25f), 1, std::move(heights), std::move(errors),
                                 std::move(minMax));
    auto* go = Produce<GameObject>();
    auto* transform = Produce<Transform>();
    GameObject::AddComponentInternal(*go, *transform);
    transform->Reset();
    go->SetName("Fir");
    go->SetIsPersistent(true);
    auto* mesh = Produce<Mesh>();
    const Vector3f corners[4] = {{-1, 0, -1}, {1, 0, -1}, {-1, 4, 1}, {1, 4, 1}};
    const uint16_t triangles[6] = {0, 2, 1, 1, 2, 3};
    mesh->SetVertices(corners, 4);
    mesh->SetIndices(triangles, 6, 0, kPrimitiveTriangles);
    auto* filter = Produce<MeshFilter>();
    GameObject::AddComponentInternal(*go, *filter);
    filter->SetSharedMesh(mesh);
    auto* meshRenderer = Produce<MeshRenderer>();
    GameObject::AddComponentInternal(*go, *meshRenderer);
    meshRenderer->SetMaterialCount(1);
    meshRenderer->SetMaterial(Produce<Ludra::Material>(), 0);
    TreeDatabase& trees = data->GetTreeDatabase();
    trees.GetTreePrototypes().push_back(TreePrototype{PPtr<GameObject>(go), 0.5f});
    const int side = int(std::ceil(std::sqrt(float(count))));
    for (int i = 0; i < count; ++i)
    {
        TreeInstance tree;
        const float jitter = float((i * 7919) % 97) / 97.0f;
        tree.position = Vector3f((float(i % side) + jitter) * spread / float(side), 0.0f,
                                 (float(i / side) + 1.0f - jitter) * spread / float(side));
        trees.GetInstances().push_back(tree);
    }
    trees.RefreshPrototypes();
    return *data;
}

Forest& TheForest()
{
    static Forest forest = [] {
        StartTerrainBenchClasses();
        InstallRecordingGfxDevice();
        gGraphicsCaps.hasRenderToTexture = true;
        gGraphicsCaps.supportsRenderTextureFormat[0] = true;
        RenderManager::InitializeClass();
        GetRenderManager().SetWindowRect(Rectf(0.0f, 0.0f, 1280.0f, 720.0f));
        Forest made;
        made.data = &MakeForest(kForest, 1.0f);
        auto* go = Produce<GameObject>();
        auto* transform = Produce<Transform>();
        GameObject::AddComponentInternal(*go, *transform);
        transform->Reset();
        transform->SetPosition(Vector3f(0, 20, 500));
        transform->SetRotation(Quaternionf(0.0f, 0.70710677f, 0.0f, 0.70710677f));  // along +x
        made.camera = Produce<Camera>();
        go->AddComponentInternal(made.camera);
        made.camera->Reset();
        made.camera->SetFar(2000.0f);
        GetRenderManager().SetCurrentCamera(made.camera);
        made.renderer = new TreeRenderer(made.data->GetTreeDatabase(), Vector3f(0, 0, 0));
        return made;
    }();
    return forest;
}

void Pass(Forest& forest, float& x)
{
    x = x >= 900.0f ? 0.0f : x + 0.5f;
    forest.camera->QueryComponent<Transform>()->SetPosition(Vector3f(x, 20, 500));
    forest.camera->ClearIntermediateRenderers();
    forest.renderer->Render(*forest.camera, {}, 5000.0f, 50.0f, 5.0f, 50, 0);
}

void BM_TreeRendererRenderOfTenThousandTrees(benchmark::State& state)
{
    Forest& forest = TheForest();
    float x = 0.0f;
    for (int i = 0; i < 40; ++i)  // the imposters settle, the leaves get their meshes
        Pass(forest, x);
    dynamic_array<SceneNode> nodes;
    dynamic_array<AABB> boxes;
    for (auto _ : state)
    {
        Pass(forest, x);
        nodes.clear();
        boxes.clear();
        forest.renderer->CollectTreeRenderers(nodes, boxes);
        benchmark::DoNotOptimize(nodes.data());
    }
    state.counters["leaves"] = double(forest.renderer->GetRenderedBatches().size());
    state.counters["singles"] = forest.renderer->GetSingleBillboardCount();
    state.counters["full"] = double(forest.renderer->GetFullTrees().size());
    state.SetItemsProcessed(state.iterations() * kForest);
}
BENCHMARK(BM_TreeRendererRenderOfTenThousandTrees)->Unit(benchmark::kMicrosecond);

void BM_TheSameLeafMeshesAndFullTreesQueuedDirectly(benchmark::State& state)
{
    Forest& forest = TheForest();
    float x = 0.0f;
    for (int i = 0; i < 40; ++i)
        Pass(forest, x);
    const std::vector<TreeBinaryTree*> leaves = forest.renderer->GetRenderedBatches();
    dynamic_array<SceneNode> nodes;
    dynamic_array<AABB> boxes;
    forest.renderer->CollectTreeRenderers(nodes, boxes);
    const std::vector<SceneNode> fullNodes(nodes.begin(), nodes.end());
    const std::vector<AABB> fullBoxes(boxes.begin(), boxes.end());
    Ludra::Material* material = forest.renderer->GetBillboardMaterial();
    const MaterialPropertyBlock& block = forest.renderer->GetBillboardProperties();
    for (auto _ : state)
    {
        forest.camera->ClearIntermediateRenderers();
        for (TreeBinaryTree* leaf : leaves)
        {
            if (leaf->mesh == nullptr)
                continue;
            MeshIntermediateRenderer* queued = AddMeshIntermediateRenderer(
                Matrix4x4f::identity, leaf->mesh, PPtr<Ludra::Material>(material), 0, 1, true, 0, forest.camera);
            if (queued != nullptr)
            {
                queued->GetProperties() = block;
                queued->SetCustomProperties(&queued->GetProperties());
            }
        }
        nodes.clear();
        boxes.clear();
        for (size_t n = 0; n < fullNodes.size(); ++n)
        {
            nodes.push_back(fullNodes[n]);
            boxes.push_back(fullBoxes[n]);
        }
        benchmark::DoNotOptimize(nodes.data());
    }
    state.counters["leaves"] = double(leaves.size());
    state.SetItemsProcessed(state.iterations() * kForest);
}
BENCHMARK(BM_TheSameLeafMeshesAndFullTreesQueuedDirectly)->Unit(benchmark::kMicrosecond);

void BM_GenerateBillboardMeshOfALeaf(benchmark::State& state)
{
    Forest& forest = TheForest();
    std::vector<int32_t> leaf(kLeafTrees);
    for (int i = 0; i < kLeafTrees; ++i)
        leaf[size_t(i)] = i;
    Mesh* mesh = Produce<Mesh>();
    for (auto _ : state)
    {
        forest.renderer->GenerateBillboardMesh(*mesh, leaf.data(), kLeafTrees, false);
        benchmark::DoNotOptimize(mesh->GetVertexCount());
    }
    state.SetItemsProcessed(state.iterations() * kLeafTrees);
    DestroySingleObject(mesh);
}
BENCHMARK(BM_GenerateBillboardMeshOfALeaf)->Unit(benchmark::kMicrosecond);

// A leaf's vertices, worked out once.
struct BillboardVertices
{
    std::vector<Vector3f> positions;
    std::vector<ColorRGBA32> colors;
    std::vector<float> uv0, uv1;
};

constexpr ShaderChannelMask kBillboardChannels = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) |
                                                 (1u << kShaderChannelTexCoord0) |
                                                 (1u << kShaderChannelTexCoord1);

// The anchor's copy as it stands.
void CopyPlain(const BillboardVertices& from, Mesh& mesh)
{
    StrideIterator<Vector3f> p = mesh.GetChannelBegin<Vector3f>(kShaderChannelVertex, kChannelFormatFloat, 3);
    StrideIterator<ColorRGBA32> c = mesh.GetChannelBegin<ColorRGBA32>(kShaderChannelColor, kChannelFormatColor, 4);
    StrideIterator<Vector2f> t0 = mesh.GetChannelBegin<Vector2f>(kShaderChannelTexCoord0, kChannelFormatFloat, 2);
    StrideIterator<Vector2f> t1 = mesh.GetChannelBegin<Vector2f>(kShaderChannelTexCoord1, kChannelFormatFloat, 2);
    const size_t count = from.positions.size();
    for (size_t v = 0; v < count; ++v, ++p, ++c, ++t0, ++t1)
    {
        *p = from.positions[v];
        *c = from.colors[v];
        *t0 = Vector2f(from.uv0[v * 2], from.uv0[v * 2 + 1]);
        *t1 = Vector2f(from.uv1[v * 2], from.uv1[v * 2 + 1]);
    }
}

#if defined(__SSE2__) && BENCH_HAS_AVX2_PATH
// Position and colour in one 16-byte half, the two texture coordinates in the
// other, one store a vertex; any other layout, and the last vertex (whose
// 16-byte position load would run past the array), as the plain copy.
BENCH_AVX2 void CopyInLanes(const BillboardVertices& from, Mesh& mesh)
{
    const StrideIterator<Vector3f> p = mesh.GetChannelBegin<Vector3f>(kShaderChannelVertex, kChannelFormatFloat, 3);
    const StrideIterator<ColorRGBA32> c =
        mesh.GetChannelBegin<ColorRGBA32>(kShaderChannelColor, kChannelFormatColor, 4);
    const StrideIterator<Vector2f> t0 =
        mesh.GetChannelBegin<Vector2f>(kShaderChannelTexCoord0, kChannelFormatFloat, 2);
    const StrideIterator<Vector2f> t1 =
        mesh.GetChannelBegin<Vector2f>(kShaderChannelTexCoord1, kChannelFormatFloat, 2);
    uint8_t* out = p.GetPointer();
    const bool oneStream = p.GetStride() == 32 && c.GetStride() == 32 && t0.GetStride() == 32 &&
                           t1.GetStride() == 32 && c.GetPointer() == out + 12 && t0.GetPointer() == out + 16 &&
                           t1.GetPointer() == out + 24;
    const size_t count = from.positions.size();
    if (!oneStream || count == 0)
        return CopyPlain(from, mesh);
    // The sources in locals: the stores could otherwise reach the vectors.
    const Vector3f* positions = from.positions.data();
    const ColorRGBA32* colors = from.colors.data();
    const float *uv0 = from.uv0.data(), *uv1 = from.uv1.data();
    for (size_t v = 0; v + 1 < count; ++v)
    {
        int color;
        std::memcpy(&color, &colors[v], sizeof(color));
        const __m128i pc = _mm_insert_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&positions[v])), color, 3);
        const __m128i uv = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&uv0[v * 2])),
                                              _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&uv1[v * 2])));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 32 * v), _mm256_set_m128i(uv, pc));
    }
    const size_t v = count - 1;
    *(p + uint32_t(v)) = from.positions[v];
    *(c + uint32_t(v)) = from.colors[v];
    *(t0 + uint32_t(v)) = Vector2f(from.uv0[v * 2], from.uv0[v * 2 + 1]);
    *(t1 + uint32_t(v)) = Vector2f(from.uv1[v * 2], from.uv1[v * 2 + 1]);
}
#endif

using Copy = void (*)(const BillboardVertices&, Mesh&);

// The goal's anchor: the fastest form the processor runs, as the mesh takes
// its own.
Copy FastestCopy()
{
#if defined(__SSE2__) && BENCH_HAS_AVX2_PATH
    if (CpuHasAvx2())
        return CopyInLanes;
#endif
    return CopyPlain;
}

void TimeCopy(benchmark::State& state, Copy copy)
{
    Forest& forest = TheForest();
    std::vector<int32_t> leaf(kLeafTrees);
    for (int i = 0; i < kLeafTrees; ++i)
        leaf[size_t(i)] = i;
    // The same vertices and bounds, computed once.
    Mesh* reference = Produce<Mesh>();
    forest.renderer->GenerateBillboardMesh(*reference, leaf.data(), kLeafTrees, false);
    const uint32_t count = reference->GetVertexCount();
    BillboardVertices from;
    from.positions.resize(count);
    from.colors.resize(count);
    from.uv0.resize(count * 2);
    from.uv1.resize(count * 2);
    reference->ExtractVertexArray(from.positions.data());
    reference->ExtractColorArray(from.colors.data());
    reference->ExtractUvArray(0, from.uv0.data(), 2);
    reference->ExtractUvArray(1, from.uv1.data(), 2);
    const AABB bounds = reference->GetLocalAABB();
    DestroySingleObject(reference);
    Mesh* mesh = Produce<Mesh>();
    // The form must leave the plain copy's vertex bytes.
    {
        Mesh* plain = Produce<Mesh>();
        plain->ResizeVertices(count, kBillboardChannels);
        mesh->ResizeVertices(count, kBillboardChannels);
        CopyPlain(from, *plain);
        copy(from, *mesh);
        const VertexData &a = mesh->GetVertexData(), &b = plain->GetVertexData();
        const bool same = a.GetDataSize() == b.GetDataSize() &&
                          std::memcmp(a.GetDataPtr(), b.GetDataPtr(), a.GetDataSize()) == 0;
        DestroySingleObject(plain);
        if (!same)
        {
            DestroySingleObject(mesh);
            return state.SkipWithError("the form differs from the plain copy");
        }
    }
    for (auto _ : state)
    {
        mesh->ResizeVertices(count, kBillboardChannels);
        copy(from, *mesh);
        mesh->SetBounds(bounds);
        mesh->SetChannelsDirty(kBillboardChannels, false);
        benchmark::DoNotOptimize(mesh->GetVertexCount());
    }
    state.SetItemsProcessed(state.iterations() * kLeafTrees);
    DestroySingleObject(mesh);
}

void BM_TheSameBillboardVerticesFromPrecomputedValues(benchmark::State& state)
{
    TimeCopy(state, FastestCopy());
}
BENCHMARK(BM_TheSameBillboardVerticesFromPrecomputedValues)->Unit(benchmark::kMicrosecond);

void BM_TheSameBillboardVerticesFromPrecomputedValuesPlainCopy(benchmark::State& state)
{
    TimeCopy(state, CopyPlain);
}
BENCHMARK(BM_TheSameBillboardVerticesFromPrecomputedValuesPlainCopy)->Unit(benchmark::kMicrosecond);
}  // namespace
