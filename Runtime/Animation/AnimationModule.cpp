// The animation module's start-up: its classes, the lookup tables the clips'
// stored forms and the animator read, built before any loading, and the
// interface and skin-matrix hook it publishes while it runs.
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/AnimatorOverrideController.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/CobrelAnimation.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Modules/ModuleManager.h"
#include "Runtime/cobrel/animation/MuscleChannels.h"
#include "Runtime/cobrel/generic/Keywords.h"

namespace
{
void RegisterModuleClasses_Animation(ClassRegistrationContext&)
{
    RegisterClass_Animation();
    RegisterClass_AnimationClip();
    RegisterClass_RuntimeAnimatorController();
    RegisterClass_AnimatorController();
    RegisterClass_Animator();
    RegisterClass_Avatar();
    RegisterClass_Motion();
    RegisterClass_AnimatorOverrideController();
}

// The script calls are the script bindings' own.
void RegisterModuleICalls_Animation() {}

void InitializeModule_Animation()
{
    cobrel::ReserveKeywordTable();
    cobrel::animation::InitializeMuscleClipTables();
    InstallCobrelAnimation();
}

void CleanupModule_Animation()
{
    RemoveCobrelAnimation();
}
}  // namespace

void RegisterAnimationClasses()
{
    RegisterModuleClassRegistration(&RegisterModuleClasses_Animation);
}

void RegisterModule_Animation()
{
    ModuleManager::Get().registerBindings.Register(&RegisterModuleICalls_Animation);
    ModuleManager::Get().initialize.Register(&InitializeModule_Animation);
    ModuleManager::Get().cleanup.Register(&CleanupModule_Animation);
}
