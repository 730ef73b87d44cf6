// The interface the terrain module publishes; the core only stores and returns it.
#pragma once

#include "Runtime/Geometry/AABB.h"

class Heightmap;
class Object;
class PxHeightField;

namespace Ludra
{
class Component;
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
    // The world bounds of a terrain component.
    virtual AABB GetWorldAABB(Ludra::Component& terrain) const = 0;
};

ITerrainManager* GetITerrainManager();
void SetITerrainManager(ITerrainManager* instance);
