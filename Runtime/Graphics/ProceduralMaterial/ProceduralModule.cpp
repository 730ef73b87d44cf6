/*
 * Connects procedural materials to the engine by handing it function pointers for class
 * registration, the per-frame step, loading and material cloning. InstallProceduralModule makes
 * the connections; the small functions above it are the callbacks, and most of them forward to the
 * shared Substance system. That system is created and deleted with the SubstanceArchive class, so
 * each callback that uses it first checks the pointer for null.
 */
#include "Runtime/Graphics/ProceduralMaterial/ProceduralModule.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Graphics/ProceduralMaterial/ProceduralMaterial.h"
#include "Runtime/Graphics/ProceduralMaterial/ProceduralTexture.h"
#include "Runtime/Graphics/ProceduralMaterial/SubstanceArchive.h"
#include "Runtime/Graphics/ProceduralMaterial/SubstanceSystem.h"
#include "Runtime/Player/PlayerLoopSteps.h"
#include "Runtime/Player/ProceduralLoadHooks.h"

namespace
{
void RegisterProceduralClassesWithContext(ClassRegistrationContext&)
{
    RegisterClass_SubstanceArchive();
    RegisterClass_ProceduralMaterial();
    RegisterClass_ProceduralTexture();
}

void UpdateSubstanceStep()
{
    if (SubstanceSystem* system = GetSubstanceSystemPtr())
        system->UpdateFrame();
}

void LoadStarted()
{
    if (SubstanceSystem* system = GetSubstanceSystemPtr())
        system->CountLoadOperation();
}

bool QueuesEmpty()
{
    SubstanceSystem* system = GetSubstanceSystemPtr();
    // With no system there is nothing to wait for, so loading sees the queues as empty.
    return system == nullptr || system->AreIntegratingQueuesEmpty();
}

void UpdateWhileLoading(bool stopping)
{
    if (SubstanceSystem* system = GetSubstanceSystemPtr())
        system->Update(stopping);
}

Ludra::Material* CloneProcedural(Ludra::Material& material)
{
    // The unchecked cast relies on InstallProceduralModule registering this cloner for
    // ClassID_ProceduralMaterial alone.
    return static_cast<ProceduralMaterial&>(material).Clone();
}
}  // namespace

void RegisterProceduralClasses()
{
    RegisterModuleClassRegistration(&RegisterProceduralClassesWithContext);
}

void InstallProceduralModule()
{
    RegisterProceduralClasses();
    RegisterPlayerLoopStep(PlayerLoopPhase::kProceduralTextures, PlayerLoopStep::updateSubstance, &UpdateSubstanceStep);
    ProceduralLoadHooks hooks;
    hooks.loadStarted = &LoadStarted;
    hooks.queuesEmpty = &QueuesEmpty;
    hooks.update = &UpdateWhileLoading;
    SetProceduralLoadHooks(hooks);
    Ludra::Material::SetInstanceCloner(ClassID_ProceduralMaterial, &CloneProcedural);
    Texture::SetProceduralReload(&ProceduralMaterial::ReloadAll);
}
