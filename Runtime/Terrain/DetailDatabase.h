// A terrain's detail (grass and small mesh) layers: per-patch instance
// counts by layer, the prototypes and the waving-grass settings. It also
// carries the tree database's arrays in its stored form. Mesh building and
// drawing join with the detail renderer.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector3.h"

class TerrainData;
class Texture2D;
class TreeDatabase;

struct DetailPatch
{
    AABB bounds;
    std::vector<uint8_t> layerIndices;
    std::vector<uint8_t> numberOfObjects;

    static const char* GetTypeString() { return "DetailPatch"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct DetailPrototype
{
    PPtr<Ludra::GameObject> prototype;
    PPtr<Texture2D> prototypeTexture;
    float minWidth = 1.0f;
    float maxWidth = 2.0f;
    float minHeight = 1.0f;
    float maxHeight = 2.0f;
    float noiseSpread = 10.0f;
    float bendFactor = 1.0f;
    ColorRGBAf healthyColor{0.263f, 0.976f, 0.165f, 1.0f};
    ColorRGBAf dryColor{0.804f, 0.737f, 0.102f, 1.0f};
    float lightmapFactor = 1.0f;
    int32_t renderMode = 0;
    int32_t usePrototypeMesh = 0;

    static const char* GetTypeString() { return "DetailPrototype"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class DetailDatabase
{
public:
    DetailDatabase(TerrainData* owner, TreeDatabase* trees) : m_Owner(owner), m_TreeDatabase(trees) {}
    DetailDatabase(const DetailDatabase&) = delete;
    DetailDatabase& operator=(const DetailDatabase&) = delete;

    static const char* GetTypeString() { return "DetailDatabase"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    std::vector<DetailPatch>& GetPatches() { return m_Patches; }
    std::vector<DetailPrototype>& GetDetailPrototypes() { return m_DetailPrototypes; }
    int32_t GetPatchCount() const { return m_PatchCount; }
    int32_t GetPatchSamples() const { return m_PatchSamples; }
    void SetPatchCount(int32_t count) { m_PatchCount = count; }
    void SetPatchSamples(int32_t samples) { m_PatchSamples = samples; }
    std::vector<Vector3f>& GetRandomRotations() { return m_RandomRotations; }
    std::vector<PPtr<Texture2D>>& GetPreloadTextureAtlasData() { return m_PreloadTextureAtlasData; }
    ColorRGBAf& GetWavingGrassTint() { return m_WavingGrassTint; }
    float m_WavingGrassStrength = 0.5f;
    float m_WavingGrassAmount = 0.5f;
    float m_WavingGrassSpeed = 0.5f;

    // The atlas, meshes and their checks come with the detail renderer.
    void AwakeFromLoadThreaded() {}
    void AwakeFromLoad(int /*mode*/) {}
    void ValidateDetails() {}
    void MainThreadCleanup() {}

private:
    std::vector<DetailPatch> m_Patches;
    std::vector<DetailPrototype> m_DetailPrototypes;
    int32_t m_PatchCount = 0;
    int32_t m_PatchSamples = 16;
    std::vector<Vector3f> m_RandomRotations;
    ColorRGBAf m_WavingGrassTint{0.7f, 0.6f, 0.5f, 0.0f};
    std::vector<PPtr<Texture2D>> m_PreloadTextureAtlasData;
    TerrainData* m_Owner;
    TreeDatabase* m_TreeDatabase;
};
