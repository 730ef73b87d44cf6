// The particle module's registration: its classes, the interface the render
// manager waits through, and the player-loop steps that drive the update.
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Interfaces/IParticleSystem.h"
#include "Runtime/Modules/ModuleManager.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/Player/PlayerLoopSteps.h"

namespace
{
class ParticlesModule final : public IParticleSystem
{
public:
    void SyncJobs() override { ParticleSystem::SyncJobs(); }
};

ParticlesModule* gModule = nullptr;
// Set by InstallParticleSystemModule: a program that links the particle code
// without installing the module (a tool, a test) runs without it.
bool gInstalled = false;

void ParticleSystemBeginUpdateAll()
{
    ParticleSystem::BeginUpdateAll();
}
void ParticleSystemEndUpdateAll()
{
    ParticleSystem::EndUpdateAll();
}
// A level's systems settle their first frame straight after it loads.
void CleanupAfterLoad()
{
    ParticleSystem::BeginUpdateAll();
    ParticleSystem::EndUpdateAll();
}

void RegisterModuleClasses_ParticleSystem(ClassRegistrationContext&)
{
    RegisterClass_ParticleSystem();
    RegisterClass_ParticleSystemRenderer();
}

// The script calls are the script bindings' own.
void RegisterModuleICalls_ParticleSystem() {}

void InitializeModule_ParticleSystem()
{
    if (gModule != nullptr)
        return;
    gModule = NewWithLabel<ParticlesModule>(kMemParticles);
    SetIParticleSystem(gModule);
    // The hooks stay for the process: a later initialisation finds them.
    static bool hooked = false;
    if (hooked)
        return;
    hooked = true;
    RegisterPlayerLoopStep(PlayerLoopPhase::kAfterFrameAnimation, PlayerLoopStep::ParticleSystemBeginUpdateAll,
                           &ParticleSystemBeginUpdateAll);
    RegisterPlayerLoopStep(PlayerLoopPhase::kRendererUpdate, PlayerLoopStep::ParticleSystemEndUpdateAll,
                           &ParticleSystemEndUpdateAll);
    GlobalCallbacks::Get().cleanupAfterLoad.Register(&CleanupAfterLoad);
}

void CleanupModule_ParticleSystem()
{
    ParticleSystem::SyncJobs();
    SetIParticleSystem(nullptr);
    DeleteWithLabel(gModule, kMemParticles);
    gModule = nullptr;
}
}  // namespace

void InstallParticleSystemModule()
{
    if (gInstalled)
        return;
    gInstalled = true;
    RegisterModuleClassRegistration(&RegisterModuleClasses_ParticleSystem);
}

void RegisterModule_ParticleSystem()
{
    if (!gInstalled)
        return;
    ModuleManager& modules = ModuleManager::Get();
    modules.registerBindings.Register(&RegisterModuleICalls_ParticleSystem);
    modules.initialize.Register(&InitializeModule_ParticleSystem);
    modules.cleanup.Register(&CleanupModule_ParticleSystem);
}
