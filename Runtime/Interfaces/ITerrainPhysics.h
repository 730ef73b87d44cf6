// The interface the terrain-physics module publishes; the core only stores and returns it.
#pragma once

class ITerrainPhysics
{
public:
    virtual ~ITerrainPhysics() = default;
};

ITerrainPhysics* GetITerrainPhysics();
void SetITerrainPhysics(ITerrainPhysics* instance);
