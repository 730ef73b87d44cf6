// The terrain-physics module: the terrain collider class and the interface
// through which the terrain side attaches colliders to new terrains.
#pragma once

#include "Runtime/Interfaces/ITerrainPhysics.h"

class TerrainPhysicsModule final : public ITerrainPhysics
{
public:
    void AttachTerrainCollider(Ludra::GameObject& gameObject, TerrainData* terrainData) override;
};

void RegisterModuleClasses_TerrainPhysics();
void SetupTerrainPhysicsModule();
void CleanupTerrainPhysicsModule();
// For a front that links terrain physics, before the engine starts: enrols
// the class and the module's registration. Once a process.
void InstallTerrainPhysicsModule();
