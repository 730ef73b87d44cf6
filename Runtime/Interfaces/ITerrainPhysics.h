// The interface the terrain-physics module publishes; the core only stores and returns it.
#pragma once

class TerrainData;

namespace Ludra
{
class GameObject;
}

class ITerrainPhysics
{
public:
    virtual ~ITerrainPhysics() = default;
    // Adds a terrain collider for the terrain data (or none) to the game object.
    virtual void AttachTerrainCollider(Ludra::GameObject& gameObject, TerrainData* terrainData) = 0;
};

ITerrainPhysics* GetITerrainPhysics();
void SetITerrainPhysics(ITerrainPhysics* instance);
