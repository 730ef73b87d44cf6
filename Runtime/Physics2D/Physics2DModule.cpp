#include "Runtime/Physics2D/Physics2DModule.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Modules/ModuleManager.h"
#include "Runtime/Physics2D/AreaEffector2D.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/ConstantForce2D.h"
#include "Runtime/Physics2D/EdgeCollider2D.h"
#include "Runtime/Physics2D/Effector2D.h"
#include "Runtime/Physics2D/Joint2D.h"
#include "Runtime/Physics2D/Joints2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"
#include "Runtime/Physics2D/PhysicsUpdateBehaviour2D.h"
#include "Runtime/Physics2D/PlatformEffector2D.h"
#include "Runtime/Physics2D/PointEffector2D.h"
#include "Runtime/Physics2D/PolygonCollider2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Physics2D/SurfaceEffector2D.h"

namespace
{
Physics2DManager* gManager = nullptr;

void RegisterPhysics2DClassesWithContext(ClassRegistrationContext&)
{
    RegisterModuleClasses_Physics2D();
}

// The module's internal calls are the script bindings' own.
void RegisterModuleICalls_Physics2D() {}
}  // namespace

void RegisterModuleClasses_Physics2D()
{
    // In the module's order; the surface effector's callback comes last.
    RegisterClass_Physics2DSettings();
    RegisterClass_Rigidbody2D();
    RegisterClass_PhysicsMaterial2D();
    RegisterClass_Collider2D();
    RegisterClass_CircleCollider2D();
    RegisterClass_PolygonCollider2D();
    RegisterClass_BoxCollider2D();
    RegisterClass_EdgeCollider2D();
    RegisterClass_Joint2D();
    RegisterClass_AnchoredJoint2D();
    RegisterClass_Joints2D();
    RegisterClass_PhysicsUpdateBehaviour2D();
    RegisterClass_ConstantForce2D();
    RegisterClass_Effector2D();
    RegisterClass_AreaEffector2D();
    RegisterClass_PointEffector2D();
    RegisterClass_PlatformEffector2D();
    RegisterClass_SurfaceEffector2D();
}

void RegisterModule_Physics2D()
{
    ModuleManager& modules = ModuleManager::Get();
    modules.initialize.Register(&InitializeModule_Physics2D);
    modules.registerBindings.Register(&RegisterModuleICalls_Physics2D);
    modules.cleanup.Register(&CleanupModule_Physics2D);
}

void InitializeModule_Physics2D()
{
    if (gManager != nullptr)
        return;
    gManager = NewWithLabel<Physics2DManager>(kMemPhysics2D);
    SetIPhysics2D(gManager);
    UpdatePhysicsManager2D();
}

void CleanupModule_Physics2D()
{
    if (GetIPhysics2D() == gManager)
        SetIPhysics2D(nullptr);
    UpdatePhysicsManager2D();
    DeleteWithLabel(gManager, kMemPhysics2D);
    gManager = nullptr;
}

void InstallPhysics2DModule()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    RegisterModuleClassRegistration(&RegisterPhysics2DClassesWithContext);
}
