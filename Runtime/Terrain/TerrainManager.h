// The one implementation of the terrain module's interface. Today it serves
// the height-field and height queries of physics and navigation; the
// terrain component's culling and drawing join with that component.
#pragma once

#include "Runtime/Interfaces/ITerrainManager.h"

class TerrainManager final : public ITerrainManager
{
public:
    PxHeightField* Heightmap_GetPxHeightField(Heightmap& heightmap) const override;
    Vector3f Heightmap_GetSize(const Heightmap& heightmap) const override;
    bool GetInterpolatedHeight(const Object* terrainData, const Vector3f& terrainPosition, const Vector3f& position,
                               float& height) const override;
    AABB GetWorldAABB(Ludra::Component& terrain) const override;
};

// The module's hooks: its classes in the module's order, and the manager
// made at initialisation and freed at clean-up.
void RegisterModuleClasses_Terrain();
void InitializeModule_Terrain();
void CleanupModule_Terrain();
// For a front that links the terrain, before the engine starts: enrols the
// classes and the module's registration. Once a process.
void InstallTerrainModule();
