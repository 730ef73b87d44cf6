// The interface the terrain module publishes; the core only stores and returns it.
#pragma once

#include "Runtime/Geometry/AABB.h"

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
};

ITerrainManager* GetITerrainManager();
void SetITerrainManager(ITerrainManager* instance);
