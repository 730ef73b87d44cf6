// The one implementation of the terrain module's interface: the height
// queries of physics and navigation, and for every camera the culling and
// drawing of the active terrains. It never owns a terrain.
#pragma once

#include <vector>

#include "Runtime/Interfaces/ITerrainManager.h"

struct CullingOutput;
struct RendererCullData;

class TerrainManager final : public ITerrainManager
{
public:
    TerrainManager();
    ~TerrainManager() override;
    PxHeightField* Heightmap_GetPxHeightField(Heightmap& heightmap) const override;
    Vector3f Heightmap_GetSize(const Heightmap& heightmap) const override;
    bool GetInterpolatedHeight(const Object* terrainData, const Vector3f& terrainPosition, const Vector3f& position,
                               float& height) const override;
    void CullAllTerrains(uint32_t cullingMask) override;
    void ClearLightmapsOnAllTerrains() override;
    // Kept once, in the order added.
    void AddTerrain(Terrain& terrain) override;
    void RemoveTerrain(Terrain& terrain) override;
    Terrain* GetActiveTerrain() const override;
    const std::vector<Terrain*>& GetActiveTerrains() const override { return m_ActiveTerrains; }
    void UnloadTerrainsFromGfxDevice() override;
    void ReloadTerrainsToGfxDevice() override;
    AABB GetWorldAABB(const Terrain& terrain) const override;
    AABB GetWorldAABB(Ludra::Component& terrain) const override;
    Mesh* GetEnlightenProxyMesh(Terrain& terrain) const override;
    Ludra::Material* TryGetSplatBaseMaterial(Terrain& terrain) const override;
    Terrain* AsTerrain(Object& object) const override;
    Vector4f GetDynamicLightmapST(const Terrain& terrain) const override;
    Vector4f GetChunkDynamicUVST(const Terrain& terrain) const override;
    Ludra::GameObject* CreateTerrainGameObject(Object* terrainData) override;
    void ReconnectTerrainData() override;
    // Every tree-drawing terrain's renderers for the current camera.
    void CollectTreeRenderers(CullResults& results) override;
    void CollectLODGroupManagers(LODGroupManager** managers, int length) override;
    // When a camera's culling output is ready: the wind of its visible LOD
    // trees, once a node.
    void AfterCullingOutputReady(const CullingOutput& output, const RendererCullData* lists);

    const std::vector<Terrain*>& GetCulledTerrains() const { return m_CulledTerrains; }

private:
    std::vector<Terrain*> m_CulledTerrains;
    // One per tree scene node collected for the current camera.
    std::vector<uint8_t> m_TreeProcessed;
    std::vector<Terrain*> m_ActiveTerrains;
    std::vector<Ludra::Material*> m_SplatMaterialList;
};

// The module's hooks: its classes in the module's order, and the manager
// made at initialisation and freed at clean-up.
void RegisterModuleClasses_Terrain();
void InitializeModule_Terrain();
void CleanupModule_Terrain();
// For a front that links the terrain, before the engine starts: enrols the
// classes and the module's registration. Once a process.
void InstallTerrainModule();
