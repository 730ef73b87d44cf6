// The interface the terrain module publishes; the core only stores and returns it.
#pragma once

#include "Runtime/Geometry/AABB.h"

class Object;

namespace Ludra
{
class Component;
}

class ITerrainManager
{
public:
    virtual ~ITerrainManager() = default;
    // The world bounds of a terrain component.
    virtual AABB GetWorldAABB(Ludra::Component& terrain) const = 0;
    // The terrain surface height at a world position (the terrain position's
    // y plus the interpolated heightmap height); false when the object is no
    // terrain data or the position lies outside the terrain's x-z extent.
    virtual bool GetInterpolatedHeight(const Object* terrainData, const Vector3f& terrainPosition,
                                       const Vector3f& position, float& height) const = 0;
};

ITerrainManager* GetITerrainManager();
void SetITerrainManager(ITerrainManager* instance);
