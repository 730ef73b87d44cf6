/*
 * Connects terrain physics to the engine: installing enrols the collider class, and the module
 * manager's callbacks create and delete the one module object behind the ITerrainPhysics
 * interface. InstallTerrainPhysicsModule has to come before RegisterModule_TerrainPhysics, which
 * does nothing until the installed flag is set.
 */
#include "Runtime/TerrainPhysics/TerrainPhysicsModule.h"

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Modules/ModuleManager.h"
#include "Runtime/TerrainPhysics/TerrainCollider.h"

namespace
{
TerrainPhysicsModule* gModule = nullptr;
bool gInstalled = false;

void RegisterTerrainPhysicsClassesWithContext(ClassRegistrationContext&)
{
    RegisterModuleClasses_TerrainPhysics();
}

void RegisterModuleICalls_TerrainPhysics() {}
}  // namespace

void TerrainPhysicsModule::AttachTerrainCollider(Ludra::GameObject& gameObject, TerrainData* terrainData)
{
    // The component is found by class name, so the collider class must be registered by then.
    Ludra::Component* component = AddComponent(gameObject, "TerrainCollider");
    if (component != nullptr)
        static_cast<TerrainCollider*>(component)->SetTerrainData(terrainData);
}

void RegisterModuleClasses_TerrainPhysics()
{
    RegisterClass_TerrainCollider();
}

void SetupTerrainPhysicsModule()
{
    // A repeated setup keeps the existing module.
    if (gModule != nullptr)
        return;
    gModule = NewWithLabel<TerrainPhysicsModule>(kMemTerrainPhysics);
    SetITerrainPhysics(gModule);
}

void CleanupTerrainPhysicsModule()
{
    // Withdrawn before the delete, and only if the interface still points at this module, so
    // another implementation stays in place.
    if (GetITerrainPhysics() == gModule)
        SetITerrainPhysics(nullptr);
    DeleteWithLabel(gModule, kMemTerrainPhysics);
    gModule = nullptr;
}

void RegisterModule_TerrainPhysics()
{
    if (!gInstalled)
        return;
    ModuleManager& modules = ModuleManager::Get();
    modules.registerBindings.Register(&RegisterModuleICalls_TerrainPhysics);
    modules.initialize.Register(&SetupTerrainPhysicsModule);
    modules.cleanup.Register(&CleanupTerrainPhysicsModule);
}

void InstallTerrainPhysicsModule()
{
    if (gInstalled)
        return;
    gInstalled = true;
    RegisterModuleClassRegistration(&RegisterTerrainPhysicsClassesWithContext);
}
