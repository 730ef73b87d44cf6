// The interface the terrain module publishes; the core only stores and returns it.
#pragma once

class ITerrainManager
{
public:
    virtual ~ITerrainManager() = default;
};

ITerrainManager* GetITerrainManager();
void SetITerrainManager(ITerrainManager* instance);
