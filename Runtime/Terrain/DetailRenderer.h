// One terrain's details drawn for one camera: the patches near enough and in
// view, each patch's mesh per render mode built on first use and cached,
// and one material per mode with the waving and billboard values of the
// pass. Main thread only.
#pragma once

#include <cstdint>
#include <map>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Terrain/DetailDatabase.h"

class Camera;
class Mesh;
class TerrainData;
namespace Ludra
{
class Material;
}

struct DetailPatchRender
{
    Mesh* mesh = nullptr;
    bool visible = false;
    bool empty = false;
    bool initialised = false;
    int32_t lastUsed = 0;
    int32_t x = 0, z = 0;
};

class DetailRenderer
{
public:
    DetailRenderer(PPtr<TerrainData> terrainData, const Vector3f& position);
    ~DetailRenderer();
    DetailRenderer(const DetailRenderer&) = delete;
    DetailRenderer& operator=(const DetailRenderer&) = delete;

    void Cleanup();
    void ReloadAllDetails();
    void ReloadDirtyDetails();
    DetailPatchRender& GrabCachedPatch(int x, int z, int mode, float density);
    void Render(Camera* camera, float distance, int layer, float density, bool gatherPatches);

    void SetLightmapIndex(int type, uint16_t index) { m_LightmapIndex[type] = index; }
    void SetLightmapST(int type, const Vector4f& scaleOffset) { m_LightmapST[type] = scaleOffset; }

    // For tests and tools.
    using PatchCache = std::map<uint32_t, DetailPatchRender>;
    const PatchCache& GetCache(int mode) const { return m_Patches[mode]; }
    Ludra::Material* GetMaterial(int mode) const { return m_Materials[mode]; }
    int32_t GetPassCounter() const { return m_PassCounter; }
    float GetWaveTime() const { return m_WaveTime; }
    // The patch range of the last pass (first x, last x, first z, last z).
    const int* GetLastRange() const { return m_LastRange; }

private:
    void DropRecord(DetailPatchRender& record);

    Ludra::Material* m_Materials[kDetailRenderModeCount] = {};
    PPtr<TerrainData> m_TerrainData;
    Vector3f m_TerrainSize{0, 0, 0};
    uint16_t m_LightmapIndex[2] = {0xFFFF, 0xFFFF};
    Vector4f m_LightmapST[2] = {Vector4f(1, 1, 0, 0), Vector4f(1, 1, 0, 0)};
    PatchCache m_Patches[kDetailRenderModeCount];
    Vector3f m_Position;
    int32_t m_PassCounter = 0;
    float m_WaveTime = 0.0f;
    int m_LastRange[4] = {0, -1, 0, -1};
};
