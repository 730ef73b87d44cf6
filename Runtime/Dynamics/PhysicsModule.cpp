#include "Runtime/Dynamics/PhysicsModule.h"

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/CapsuleCollider.h"
#include "Runtime/Dynamics/ConstantForce.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Dynamics/SphereCollider.h"
#include "Runtime/Modules/ModuleManager.h"

namespace
{
PhysicsModule* gPhysicsModule = nullptr;

void RegisterPhysicsClassesWithContext(ClassRegistrationContext&)
{
    RegisterModuleClasses_Physics();
}

// The module's internal calls are the script bindings' own.
void RegisterModuleICalls_Physics() {}
void InitializeModule_Physics()
{
    InitializePhysicsModule();
}
void CleanupModule_Physics()
{
    CleanupPhysicsModule();
}
}  // namespace

Vector3f PhysicsModule::GetGravity()
{
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    return manager != nullptr ? manager->GetGravity() : Vector3f(0, -9.81f, 0);
}

void PhysicsModule::CapsuleColliderSetHeight(CapsuleCollider& collider, float height)
{
    collider.SetHeight(height);
}

int32_t PhysicsModule::GetColliderMaterialInstanceID(Collider& collider)
{
    return collider.GetMaterial().GetInstanceID();
}

void RegisterModuleClasses_Physics()
{
    // In the module's order; joints, controllers and cloth join with their own issue.
    RegisterClass_PhysicsManager();
    RegisterClass_Rigidbody();
    RegisterClass_Collider();
    RegisterClass_BoxCollider();
    RegisterClass_PhysicMaterial();
    RegisterClass_SphereCollider();
    RegisterClass_CapsuleCollider();
    RegisterClass_ConstantForce();
}

void RegisterModule_Physics()
{
    ModuleManager& modules = ModuleManager::Get();
    modules.registerBindings.Register(&RegisterModuleICalls_Physics);
    modules.initialize.Register(&InitializeModule_Physics);
    modules.cleanup.Register(&CleanupModule_Physics);
}

void InitializePhysicsModule()
{
    if (gPhysicsModule != nullptr)
        return;
    gPhysicsModule = NewWithLabel<PhysicsModule>(kMemPhysics);
    SetIPhysics(gPhysicsModule);
}

void CleanupPhysicsModule()
{
    if (GetIPhysics() == gPhysicsModule)
        SetIPhysics(nullptr);
    DeleteWithLabel(gPhysicsModule, kMemPhysics);
    gPhysicsModule = nullptr;
}

void InstallPhysicsModule()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    RegisterModuleClassRegistration(&RegisterPhysicsClassesWithContext);
    ModuleManager::Get().linkedModules.Register(&RegisterModule_Physics);
}
