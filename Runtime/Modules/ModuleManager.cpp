#include "Runtime/Modules/ModuleManager.h"

#include "Runtime/Utilities/InitializeAndCleanup.h"

ModuleManager& ModuleManager::Get()
{
    static ModuleManager manager;
    return manager;
}

void ModuleManager::Load()
{
    if (m_Loaded)
        return;
    // Set first: a load callback that asks for the manager again must not
    // register every module a second time.
    m_Loaded = true;
    RegisterStaticallyLinkedModules();
    RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
    load.Invoke(*this);
}

void RegisterStaticallyLinkedModules()
{
    RegisterModule_UI();
    RegisterModule_AI();
    RegisterModule_Animation();
    RegisterModule_Audio();
    RegisterModule_ParticleSystem();
    RegisterModule_ParticlesLegacy();
    // The physics module's place in the order.
    ModuleManager::Get().linkedModules.Invoke();
    RegisterModule_Physics2D();
    RegisterModule_Terrain();
    RegisterModule_TerrainPhysics();
    RegisterModule_TextRendering();
    RegisterModule_Umbra();
}
