// The classes the terrain benchmarks make, started once for the program.
#pragma once

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Mesh/Asset/MeshClasses.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Terrain/SpeedTreeWind.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Wind/WindZone.h"

inline void StartTerrainBenchClasses()
{
    static const bool started = [] {
        RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
        RegisterClass_TerrainData();
        RegisterClass_Texture2D();
        RegisterClass_SpeedTreeWindAsset();
        RegisterClass_WindZone();
        RegisterMeshClasses();
        RegisterAllClasses();
        Object::InitializeAllClasses();
        GameObject::InitializeMessageIdentifiers();
        Object::CallInitializeClass();
        GameObject::InitializeMessageHandlers();
        return true;
    }();
    (void)started;
}
