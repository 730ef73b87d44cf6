// The legacy particles' registration: the classes, the player-loop step that
// updates every emitter once a frame, and the same update after a level load.
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Modules/ModuleManager.h"
#include "Runtime/ParticlesLegacy/EllipsoidParticleEmitter.h"
#include "Runtime/ParticlesLegacy/MeshParticleEmitter.h"
#include "Runtime/ParticlesLegacy/ParticleAnimator.h"
#include "Runtime/ParticlesLegacy/ParticleEmitter.h"
#include "Runtime/ParticlesLegacy/ParticleRenderer.h"
#include "Runtime/ParticlesLegacy/ParticlesLegacyModule.h"
#include "Runtime/ParticlesLegacy/WorldParticleCollider.h"
#include "Runtime/Player/PlayerLoopSteps.h"

namespace
{
// A program that links the legacy particles without installing them (a tool,
// a test) runs without them.
bool gInstalled = false;

void ParticlesLegacyUpdateAllParticleSystems()
{
    ParticleEmitter::UpdateAllParticleSystems();
}

void CleanupAfterLoad()
{
    ParticleEmitter::UpdateAllParticleSystems();
}

void RegisterModuleClasses(ClassRegistrationContext&)
{
    RegisterModuleClasses_ParticlesLegacy();
}

// No script calls of their own.
void RegisterModuleICalls_ParticlesLegacy() {}

void InitializeModule_ParticlesLegacy()
{
    // The hooks stay for the process: a later initialisation finds them.
    static bool hooked = false;
    if (hooked)
        return;
    hooked = true;
    RegisterPlayerLoopStep(PlayerLoopPhase::kAfterLateUpdate, PlayerLoopStep::ParticlesLegacyUpdateAllParticleSystems,
                           &ParticlesLegacyUpdateAllParticleSystems);
    GlobalCallbacks::Get().cleanupAfterLoad.Register(&CleanupAfterLoad);
}

void CleanupModule_ParticlesLegacy() {}
}  // namespace

void RegisterModuleClasses_ParticlesLegacy()
{
    RegisterClass_ParticleAnimator();
    RegisterClass_EllipsoidParticleEmitter();
    RegisterClass_ParticleRenderer();
    RegisterClass_WorldParticleCollider();
    RegisterClass_MeshParticleEmitter();
    RegisterClass_ParticleEmitter();
}

void InstallParticlesLegacyModule()
{
    if (gInstalled)
        return;
    gInstalled = true;
    RegisterModuleClassRegistration(&RegisterModuleClasses);
}

void RegisterModule_ParticlesLegacy()
{
    if (!gInstalled)
        return;
    ModuleManager& modules = ModuleManager::Get();
    modules.registerBindings.Register(&RegisterModuleICalls_ParticlesLegacy);
    modules.initialize.Register(&InitializeModule_ParticlesLegacy);
    modules.cleanup.Register(&CleanupModule_ParticlesLegacy);
}
