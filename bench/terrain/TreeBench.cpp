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
// bounds written into the same mesh from values computed beforehand.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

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

void BM_TheSameBillboardVerticesFromPrecomputedValues(benchmark::State& state)
{
    Forest& forest = TheForest();
    std::vector<int32_t> leaf(kLeafTrees);
    for (int i = 0; i < kLeafTrees; ++i)
        leaf[size_t(i)] = i;
    // The same vertices and bounds, computed once.
    Mesh* reference = Produce<Mesh>();
    forest.renderer->GenerateBillboardMesh(*reference, leaf.data(), kLeafTrees, false);
    const uint32_t count = reference->GetVertexCount();
    std::vector<Vector3f> positions(count);
    std::vector<ColorRGBA32> colors(count);
    std::vector<float> uv0(count * 2), uv1(count * 2);
    reference->ExtractVertexArray(positions.data());
    reference->ExtractColorArray(colors.data());
    reference->ExtractUvArray(0, uv0.data(), 2);
    reference->ExtractUvArray(1, uv1.data(), 2);
    const AABB bounds = reference->GetLocalAABB();
    DestroySingleObject(reference);
    const ShaderChannelMask channels = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) |
                                       (1u << kShaderChannelTexCoord0) | (1u << kShaderChannelTexCoord1);
    Mesh* mesh = Produce<Mesh>();
    for (auto _ : state)
    {
        mesh->ResizeVertices(count, channels);
        StrideIterator<Vector3f> p = mesh->GetChannelBegin<Vector3f>(kShaderChannelVertex, kChannelFormatFloat, 3);
        StrideIterator<ColorRGBA32> c =
            mesh->GetChannelBegin<ColorRGBA32>(kShaderChannelColor, kChannelFormatColor, 4);
        StrideIterator<Vector2f> t0 = mesh->GetChannelBegin<Vector2f>(kShaderChannelTexCoord0, kChannelFormatFloat, 2);
        StrideIterator<Vector2f> t1 = mesh->GetChannelBegin<Vector2f>(kShaderChannelTexCoord1, kChannelFormatFloat, 2);
        for (uint32_t v = 0; v < count; ++v, ++p, ++c, ++t0, ++t1)
        {
            *p = positions[v];
            *c = colors[v];
            *t0 = Vector2f(uv0[v * 2], uv0[v * 2 + 1]);
            *t1 = Vector2f(uv1[v * 2], uv1[v * 2 + 1]);
        }
        mesh->SetBounds(bounds);
        mesh->SetChannelsDirty(channels, false);
        benchmark::DoNotOptimize(mesh->GetVertexCount());
    }
    state.SetItemsProcessed(state.iterations() * kLeafTrees);
    DestroySingleObject(mesh);
}
BENCHMARK(BM_TheSameBillboardVerticesFromPrecomputedValues)->Unit(benchmark::kMicrosecond);
}  // namespace
