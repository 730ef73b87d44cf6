/*
 * Connects navigation to the engine in separate stages. InstallNavigationModule enrols a callback
 * that registers the seven navigation classes, while RegisterModule_AI hands the module manager
 * the bindings, initialize and cleanup callbacks. Initialization in turn adds the hook that runs
 * after a level is loaded and before its objects wake.
 */
#include "Runtime/AI/NavMeshModule.h"

#include "Runtime/AI/Internal/Components/NavMeshAgent.h"
#include "Runtime/AI/Internal/Components/NavMeshObstacle.h"
#include "Runtime/AI/Internal/Components/OffMeshLink.h"
#include "Runtime/AI/NavMeshData.h"
#include "Runtime/AI/NavMeshManager.h"
#include "Runtime/AI/NavMeshSettings.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Modules/ModuleManager.h"

namespace
{
void RegisterNavigationClassesWithContext(ClassRegistrationContext&)
{
    RegisterModuleClasses_AI();
}

// Navigation has no script-facing calls.
void RegisterModuleICalls_AI() {}
} // namespace

void RegisterModuleClasses_AI()
{
    RegisterClass_NavMeshAreas();
    RegisterClass_NavMeshData();
    RegisterClass_NavMeshObsolete();
    RegisterClass_NavMeshAgent();
    RegisterClass_NavMeshSettings();
    RegisterClass_OffMeshLink();
    RegisterClass_NavMeshObstacle();
}

void RegisterModule_AI()
{
    ModuleManager& modules = ModuleManager::Get();
    modules.registerBindings.Register(&RegisterModuleICalls_AI);
    modules.initialize.Register(&InitializeModule_AI);
    modules.cleanup.Register(&CleanupModule_AI);
}

void InitializeModule_AI()
{
    // Before the new level's objects wake, so its settings never load their
    // own data: the scene's settings take it as a layer instead.
    static bool registered = false;
    // The result of Register is kept in the flag: a false result is tried again at the next
    // initialization, a true one is not repeated.
    if (!registered)
        registered = GlobalCallbacks::Get().sceneLoadedBeforeAwake.Register(&PostLoadLevelAdditiveStatic);
}

void CleanupModule_AI() {}

void InstallNavigationModule()
{
    static bool installed = false;
    if (installed)
        return;
    // Later calls return early, so the class callback is enrolled once.
    installed = true;
    RegisterModuleClassRegistration(&RegisterNavigationClassesWithContext);
}
