// The interface the terrain module publishes; the core only stores and returns it.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Vector4.h"

class Heightmap;
class Mesh;
class Object;
class PxHeightField;
class Terrain;
struct CullResults;
class LODGroupManager;

namespace Ludra
{
class Component;
class GameObject;
class Material;
}

class ITerrainManager
{
public:
    virtual ~ITerrainManager() = default;
    // The heightmap's physics height field, made on first use; null without physics.
    virtual PxHeightField* Heightmap_GetPxHeightField(Heightmap& heightmap) const = 0;
    // The terrain's extent: width, full height, length.
    virtual Vector3f Heightmap_GetSize(const Heightmap& heightmap) const = 0;
    // The terrain surface height at a world position (the terrain position's
    // y plus the interpolated heightmap height); false when the object is no
    // terrain data or the position lies outside the terrain's x-z extent.
    virtual bool GetInterpolatedHeight(const Object* terrainData, const Vector3f& terrainPosition,
                                       const Vector3f& position, float& height) const = 0;
    // Prepares and draws, for the current camera, every active terrain on a
    // layer of the mask. The camera calls it before scene culling.
    virtual void CullAllTerrains(uint32_t cullingMask) { (void)cullingMask; }
    // Appends, while the camera prepares scene culling, the scene nodes and
    // world boxes of the terrains' tree renderers to the results' tree lists.
    virtual void CollectTreeRenderers(CullResults& results) { (void)results; }
    // While the camera prepares LOD culling: each tree renderer's private
    // LOD group manager at the index of its identifier, when below length.
    virtual void CollectLODGroupManagers(LODGroupManager** managers, int length)
    {
        (void)managers;
        (void)length;
    }
    virtual void ClearLightmapsOnAllTerrains() {}
    virtual void AddTerrain(Terrain& terrain) { (void)terrain; }
    virtual void RemoveTerrain(Terrain& terrain) { (void)terrain; }
    virtual Terrain* GetActiveTerrain() const { return nullptr; }
    virtual const std::vector<Terrain*>& GetActiveTerrains() const
    {
        static const std::vector<Terrain*> none;
        return none;
    }
    virtual void UnloadTerrainsFromGfxDevice() {}
    virtual void ReloadTerrainsToGfxDevice() {}
    virtual Ludra::Material* TryGetSplatBaseMaterial(Terrain& terrain) const
    {
        (void)terrain;
        return nullptr;
    }
    virtual const char* GetSplatBaseMaterialTextureName() const { return "_MainTex"; }
    virtual AABB GetWorldAABB(const Terrain& terrain) const
    {
        (void)terrain;
        return AABB::zero;
    }
    // The world bounds of a terrain component.
    virtual AABB GetWorldAABB(Ludra::Component& terrain) const = 0;
    virtual Mesh* GetEnlightenProxyMesh(Terrain& terrain) const
    {
        (void)terrain;
        return nullptr;
    }
    // The terrain an object is, or null: realtime GI holds its objects by id.
    virtual Terrain* AsTerrain(Object& object) const
    {
        (void)object;
        return nullptr;
    }
    // A terrain's realtime lightmap scale and offset, and the part of its
    // realtime lightmap that one GI chunk covers.
    virtual Vector4f GetDynamicLightmapST(const Terrain& terrain) const
    {
        (void)terrain;
        return Vector4f(1.0f, 1.0f, 0.0f, 0.0f);
    }
    virtual Vector4f GetChunkDynamicUVST(const Terrain& terrain) const
    {
        (void)terrain;
        return Vector4f(1.0f, 1.0f, 0.0f, 0.0f);
    }
    virtual Ludra::GameObject* CreateTerrainGameObject(Object* terrainData)
    {
        (void)terrainData;
        return nullptr;
    }
    virtual void ReconnectTerrainData() {}
};

ITerrainManager* GetITerrainManager();
void SetITerrainManager(ITerrainManager* instance);
