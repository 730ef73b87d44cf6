// The 3D physics module: its classes, its registration with the module
// manager and the engine-wide physics interface it installs.
#pragma once

#include "Runtime/Interfaces/IPhysics.h"

class PhysicsModule final : public IPhysics
{
public:
    Vector3f GetGravity() override;
    void CapsuleColliderSetHeight(CapsuleCollider& collider, float height) override;
    int32_t GetColliderMaterialInstanceID(Collider& collider) override;
};

// For a front that links physics, before the engine starts: enrols the
// physics classes and the module's registration. Once a process.
void InstallPhysicsModule();

// Puts the module's three functions into the module manager's lists.
void RegisterModule_Physics();
void RegisterModuleClasses_Physics();
void InitializePhysicsModule();
void CleanupPhysicsModule();
