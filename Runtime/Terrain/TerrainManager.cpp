#include "Runtime/Terrain/TerrainManager.h"

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Modules/ModuleManager.h"
#include "Runtime/Player/PlayerLoopSteps.h"
#include "Runtime/Terrain/SpeedTreeWind.h"
#include "Runtime/Terrain/SpeedTreeWindManager.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Wind/WindZone.h"

namespace
{
TerrainManager* gTerrainManager = nullptr;
bool gInstalled = false;

void RegisterTerrainClassesWithContext(ClassRegistrationContext&)
{
    RegisterModuleClasses_Terrain();
}

// The terrain's script classes bind their own calls.
void RegisterModuleICalls_Terrain() {}

// After input and the GUI events, before the behaviours' update.
void WindUpdate()
{
    const TimeManager* time = GetTimeManagerPtr();
    SpeedTreeWindManager::GetInstance().Update(time != nullptr ? float(time->GetCurTime()) : 0.0f);
}
}  // namespace

PxHeightField* TerrainManager::Heightmap_GetPxHeightField(Heightmap& heightmap) const
{
    return heightmap.GetPxHeightField();
}

Vector3f TerrainManager::Heightmap_GetSize(const Heightmap& heightmap) const
{
    return heightmap.GetSize();
}

bool TerrainManager::GetInterpolatedHeight(const Object* object, const Vector3f& terrainPosition,
                                           const Vector3f& position, float& height) const
{
    if (object == nullptr || !object->IsDerivedFrom(ClassID_TerrainData))
        return false;
    const Heightmap& heightmap = static_cast<const TerrainData*>(object)->GetHeightmap();
    const Vector3f size = heightmap.GetSize();
    const float u = (position.x - terrainPosition.x) * (1.0f / size.x);
    const float v = (position.z - terrainPosition.z) * (1.0f / size.z);
    // Written so that nan (an empty heightmap's size) is outside too.
    if (!(u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f))
        return false;
    height = terrainPosition.y + heightmap.GetInterpolatedHeight(u, v);
    return true;
}

// No component is a terrain until the terrain component exists.
AABB TerrainManager::GetWorldAABB(Ludra::Component&) const
{
    return AABB::zero;
}

void RegisterModuleClasses_Terrain()
{
    // The terrain component and trees follow with their own work.
    RegisterClass_TerrainData();
    RegisterClass_SpeedTreeWindAsset();
    // The player registers wind zones too; whichever comes first does it.
    RegisterClass_WindZone();
}

void InitializeModule_Terrain()
{
    if (gTerrainManager != nullptr)
        return;
    gTerrainManager = NewWithLabel<TerrainManager>(kMemTerrain);
    SetITerrainManager(gTerrainManager);
    SpeedTreeWindManager::StaticInitialize();
    // The hook stays for the process: a later initialisation finds it.
    static bool hooked = false;
    if (!hooked)
    {
        hooked = true;
        RegisterPlayerLoopStep(PlayerLoopPhase::kBeforeScriptUpdate, PlayerLoopStep::WindUpdate, &WindUpdate);
    }
}

void CleanupModule_Terrain()
{
    if (GetITerrainManager() == gTerrainManager)
        SetITerrainManager(nullptr);
    DeleteWithLabel(gTerrainManager, kMemTerrain);
    gTerrainManager = nullptr;
    SpeedTreeWindManager::StaticDestroy();
}

void RegisterModule_Terrain()
{
    // Only a front that installed the module registers it; a program
    // without terrains keeps its tables free.
    if (!gInstalled)
        return;
    ModuleManager& modules = ModuleManager::Get();
    modules.registerBindings.Register(&RegisterModuleICalls_Terrain);
    modules.initialize.Register(&InitializeModule_Terrain);
    modules.cleanup.Register(&CleanupModule_Terrain);
}

void InstallTerrainModule()
{
    if (gInstalled)
        return;
    gInstalled = true;
    RegisterModuleClassRegistration(&RegisterTerrainClassesWithContext);
}
