// Detail meshes and SpeedTree wind against plain work of the same size.
//
// BuildMesh: one 8 x 8-cell patch with 16 waving-grass quads a cell (1,024
// quads) on a hill, built into a new mesh and destroyed each iteration.
// Anchor: the same 1,024 quads written with the same transform (SetTRS of
// position, rotation and size) from positions, rotations, sizes and colours
// computed beforehand (no noise, no random draws, no height or normal
// query), set into one reused mesh through the same setters.
//
// Wind: SpeedTreeWindManager::Update, then 1,000 TickWind calls (distinct
// trees and bounds, one asset) in one directional zone's wind and one
// spherical zone's that reaches 28 of the trees, one update a frame: every
// tree's answer depends on its bounds. Anchor: the same 29 simulations
// steered and advanced, each tree's zone test through the zone's own call,
// and 1,000 ComputeOscillationTimes into the same instances' clocks, each
// tree's simulation known beforehand. See bench/README.md for the figures.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Graphics/Mesh/Asset/MeshClasses.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Terrain/DetailDatabase.h"
#include "Runtime/Terrain/SpeedTreeWind.h"
#include "Runtime/Terrain/SpeedTreeWindManager.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Wind/WindManager.h"
#include "Runtime/Wind/WindZone.h"
#include "bench/terrain/TerrainBenchClasses.h"
#include "tools/assetwriter/AssetWriter/TerrainDescription.h"

namespace
{
constexpr int kCells = 8, kPerCell = 16, kQuads = kCells * kCells * kPerCell, kTrees = 1000;
const Vector3f kSphereCentre(52.0f, 0.0f, 52.0f);
constexpr float kSphereRadius = 12.0f;

template <class T>
T* Produce()
{
    return static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateAndRegister));
}

TerrainData& Grass()
{
    static TerrainData* data = [] {
        StartTerrainBenchClasses();
        auto* made = Produce<TerrainData>();
        std::vector<int16_t> heights = MakeHeightmapSamples("hill", 1);
        std::vector<float> errors, minMax;
        ComputeHeightmapTables(1, heights, 20, errors, minMax);
        made->GetHeightmap().SetData(33, 1, Vector3f(4, 20, 4), 1, std::move(heights), std::move(errors),
                                     std::move(minMax));
        auto* texture = Produce<Texture2D>();
        texture->Reset();
        texture->InitTexture(4, 4, kTexFormatRGBA32, 0, 1);
        DetailDatabase& details = made->GetDetailDatabase();
        DetailPrototype grass;
        grass.prototypeTexture = texture;
        grass.renderMode = kDetailWavingGrass;
        details.GetDetailPrototypes().push_back(grass);
        details.SetPatchCount(1);
        details.SetPatchSamples(kCells);
        DetailPatch patch;
        patch.layerIndices = {0};
        patch.numberOfObjects.assign(kCells * kCells, kPerCell);
        details.GetPatches().assign(1, patch);
        details.RefreshPrototypes();
        return made;
    }();
    return *data;
}

void BM_DetailBuildMeshOfAnEightByEightPatch(benchmark::State& state)
{
    TerrainData& data = Grass();
    const Vector3f size = data.GetHeightmap().GetSize();
    for (auto _ : state)
    {
        Mesh* mesh = data.GetDetailDatabase().BuildMesh(0, 0, size, kDetailWavingGrass, 1.0f);
        benchmark::DoNotOptimize(mesh);
        DestroySingleObject(mesh);
    }
    state.SetItemsProcessed(state.iterations() * kQuads);
}
BENCHMARK(BM_DetailBuildMeshOfAnEightByEightPatch)->Unit(benchmark::kMicrosecond);

void BM_QuadsWrittenFromPrecomputedPlaces(benchmark::State& state)
{
    TerrainData& data = Grass();
    const DetailPrototype& grass = data.GetDetailDatabase().GetDetailPrototypes()[0];
    struct Place
    {
        Vector3f position;
        Quaternionf rotation;
        Vector3f scale;
        ColorRGBA32 color;
    };
    std::vector<Place> places(kQuads);
    for (int q = 0; q < kQuads; ++q)
    {
        const float a = float(q) * 0.37f;
        places[size_t(q)] = {Vector3f(float(q % 64) * 2.0f, 1.0f, float(q / 64) * 2.0f),
                             Quaternionf(0.0f, std::sin(a), 0.0f, std::cos(a)), Vector3f(1.5f, 1.2f, 1.5f),
                             ColorRGBA32(120, 200, 60, 255)};
    }
    Mesh* mesh = Produce<Mesh>();
    std::vector<Vector3f> positions, normals;
    std::vector<Vector2f> uv0, uv1;
    std::vector<ColorRGBA32> colors;
    std::vector<uint16_t> indices;
    for (auto _ : state)
    {
        positions.clear();
        normals.clear();
        uv0.clear();
        uv1.clear();
        colors.clear();
        indices.clear();
        for (const Place& place : places)
        {
            Matrix4x4f matrix;
            matrix.SetTRS(place.position, place.rotation, place.scale);
            const uint16_t base = uint16_t(positions.size());
            for (size_t v = 0; v < grass.vertices.size(); ++v)
            {
                positions.push_back(matrix.MultiplyPoint3(grass.vertices[v]));
                normals.push_back(Vector3f(0, 1, 0));
                colors.push_back(place.color);
                uv0.push_back(grass.uvs[v]);
                uv1.push_back(Vector2f(place.position.x, place.position.z));
            }
            for (uint16_t index : grass.triangles)
                indices.push_back(uint16_t(base + index));
        }
        const uint32_t count = uint32_t(positions.size());
        mesh->Clear(false);
        mesh->SetVertices(positions.data(), count);
        mesh->SetNormals(normals.data(), count);
        mesh->SetColors(colors.data(), count);
        mesh->SetUv(0, uv0.data(), count);
        mesh->SetUv(1, uv1.data(), count);
        mesh->SetIndices(indices.data(), uint32_t(indices.size()), 0, kPrimitiveTriangles);
        mesh->RecalculateBounds();
        benchmark::DoNotOptimize(mesh);
    }
    state.SetItemsProcessed(state.iterations() * kQuads);
    DestroySingleObject(mesh);
}
BENCHMARK(BM_QuadsWrittenFromPrecomputedPlaces)->Unit(benchmark::kMicrosecond);

SpeedTreeWindAsset& WindAsset()
{
    static SpeedTreeWindAsset* asset = [] {
        StartTerrainBenchClasses();
        auto* made = Produce<SpeedTreeWindAsset>();
        for (auto& curve : made->m_Wind.m_sParams.m_afOscillation)
            for (int i = 0; i < SpeedTreeWind::kCurvePoints; ++i)
                curve[i] = float(i + 1);
        made->SetHashesOutOfDate();
        // For the process: one directional zone of main strength 1, and one
        // spherical zone that reaches a few dozen of the trees, so that every
        // tree's wind depends on its bounds (the general lookup).
        for (int32_t mode : {int32_t(WindZone::Directional), int32_t(WindZone::Spherical)})
        {
            GameObject* go = Produce<GameObject>();
            Transform* transform = Produce<Transform>();
            GameObject::AddComponentInternal(*go, *transform);
            transform->Reset();
            auto* zone = Produce<WindZone>();
            zone->m_Mode = mode;
            if (mode == WindZone::Spherical)
            {
                transform->SetPosition(kSphereCentre);
                zone->m_Radius = kSphereRadius;
            }
            go->AddComponentInternal(zone);
            go->Activate();
        }
        return made;
    }();
    return *asset;
}

std::vector<AABB> TreeBounds()
{
    std::vector<AABB> bounds(kTrees);
    for (int t = 0; t < kTrees; ++t)
        bounds[size_t(t)] = AABB(Vector3f(float(t % 40) * 5.0f, 0.0f, float(t / 40) * 5.0f), Vector3f(2, 4, 2));
    return bounds;
}

void BM_WindUpdateAndAThousandTrees(benchmark::State& state)
{
    SpeedTreeWindAsset& asset = WindAsset();
    SpeedTreeWindManager& manager = SpeedTreeWindManager::GetInstance();
    std::vector<LightweightSTWindInstance> trees(kTrees);
    const std::vector<AABB> bounds = TreeBounds();
    float time = 0.0f;
    for (auto _ : state)
    {
        time += 1.0f / 60.0f;
        manager.Update(time);
        for (int t = 0; t < kTrees; ++t)
            benchmark::DoNotOptimize(manager.TickWind(trees[size_t(t)], bounds[size_t(t)], asset));
    }
    state.SetItemsProcessed(state.iterations() * kTrees);
    state.counters["local winds"] = double(manager.GetLocalWindCount());
}
BENCHMARK(BM_WindUpdateAndAThousandTrees)->Unit(benchmark::kMicrosecond);

void BM_TheSameSimulationsAndClocksDirectly(benchmark::State& state)
{
    // The same simulations the manager runs (the global one and one for each
    // tree the sphere reaches), each steered and advanced once a frame, and
    // each tree's zone test against the spherical zone through the zone's
    // own call; what is left out is finding a tree's simulation, which here
    // is known beforehand.
    const std::vector<AABB> bounds = TreeBounds();
    WindAsset();
    std::vector<const WindZone*> spheres;
    for (ListNode<WindZone>& node : WindManager::GetInstance().GetList())
        if (node->m_Mode == WindZone::Spherical)
            spheres.push_back(&*node);
    const Vector3f global(0, 0, 1);
    SpeedTreeWind globalWind;
    globalWind.CopySettingsFrom(WindAsset().m_Wind);
    std::vector<SpeedTreeWind> locals;
    std::vector<AABB> localBounds;
    std::vector<int> localOf(kTrees, -1);
    for (int t = 0; t < kTrees; ++t)
    {
        Vector4f v;
        if (spheres.front()->ComputeWindVector(bounds[size_t(t)], v))
        {
            localOf[size_t(t)] = int(locals.size());
            locals.push_back(globalWind);
            localBounds.push_back(bounds[size_t(t)]);
        }
    }
    const auto steer = [](SpeedTreeWind& wind, const Vector3f& v) {
        const float length = Magnitude(v);
        wind.SetDirectionAndStrength(Vector4f(v / length, length));
    };
    std::vector<LightweightSTWindInstance> trees(kTrees);
    double time = 0.0;
    for (auto _ : state)
    {
        time += 1.0 / 60.0;
        steer(globalWind, global);
        globalWind.Advance(true, time);
        for (size_t i = 0; i < locals.size(); ++i)
        {
            Vector4f v;
            Vector3f wind = global;
            for (const WindZone* zone : spheres)
                if (zone->ComputeWindVector(localBounds[i], v))
                    wind += v.xyz() * v.w;
            steer(locals[i], wind);
            locals[i].Advance(true, time);
        }
        for (int t = 0; t < kTrees; ++t)
        {
            Vector3f local = Vector3f::zero;
            Vector4f v;
            for (const WindZone* zone : spheres)
                if (zone->ComputeWindVector(bounds[size_t(t)], v))
                    local += v.xyz() * v.w;
            const int index = localOf[size_t(t)];
            SpeedTreeWind& wind = local != Vector3f::zero && index >= 0 ? locals[size_t(index)] : globalWind;
            wind.ComputeOscillationTimes(trees[size_t(t)].clocks);
        }
        benchmark::DoNotOptimize(trees.data());
    }
    state.SetItemsProcessed(state.iterations() * kTrees);
    state.counters["local winds"] = double(locals.size());
}
BENCHMARK(BM_TheSameSimulationsAndClocksDirectly)->Unit(benchmark::kMicrosecond);
}  // namespace
