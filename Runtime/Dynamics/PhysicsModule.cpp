/*
 * Puts 3D physics behind the interface that other code reaches through GetIPhysics, forwarding its
 * calls to bodies, colliders, cloth and the kit. Start-up goes in stages: InstallPhysicsModule
 * hands over the class registration and RegisterModule_Physics, which in turn registers the
 * bindings, initialize and cleanup callbacks. Initializing creates the single module object and
 * publishes it; cleanup withdraws and deletes it. Calls that create or release height fields, or
 * release meshes, check that the kit is running.
 */
#include "Runtime/Dynamics/PhysicsModule.h"

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/CapsuleCollider.h"
#include "Runtime/Dynamics/CharacterController.h"
#include "Runtime/Dynamics/CharacterJoint.h"
#include "Runtime/Dynamics/Cloth.h"
#include "Runtime/Dynamics/ConfigurableJoint.h"
#include "Runtime/Dynamics/ConstantForce.h"
#include "Runtime/Dynamics/FixedJoint.h"
#include "Runtime/Dynamics/HingeJoint.h"
#include "Runtime/Dynamics/Joint.h"
#include "Runtime/Dynamics/MeshCollider.h"
#include "Runtime/Dynamics/MeshCooking.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Dynamics/SphereCollider.h"
#include "Runtime/Dynamics/SpringJoint.h"
#include "Runtime/Dynamics/WheelCollider.h"
#include "Runtime/Modules/ModuleManager.h"

namespace
{
// Owned here; null before initialization and again after cleanup.
PhysicsModule* gPhysicsModule = nullptr;

// Fits the class registration to the callback's signature; the context is not used.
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

void PhysicsModule::SetRigidBodyState(Rigidbody& body, const RigidBodyState& state)
{
    body.SetPosition(state.position);
    body.SetRotation(state.rotation);
    body.SetVelocity(state.velocity);
    body.SetAngularVelocity(state.angularVelocity);
}

// The state is written without a check, so it must not be null. It holds the same four values
// SetRigidBodyState takes.
void PhysicsModule::GetRigidBodyState(const Rigidbody& body, RigidBodyState* state)
{
    state->position = body.GetPosition();
    state->rotation = body.GetRotation();
    state->velocity = body.GetVelocity();
    state->angularVelocity = body.GetAngularVelocity();
}

Vector3f PhysicsModule::GetRigidBodyVelocity(const Rigidbody& body)
{
    return body.GetVelocity();
}

int32_t PhysicsModule::GetColliderSharedMeshInstanceID(MeshCollider& collider)
{
    return collider.GetSharedMesh().GetInstanceID();
}

// Kit meshes cross the interface as opaque pointers.
PhysicsModuleMesh* PhysicsModule::CreateNxMeshFromLudraMesh(Mesh& mesh, bool convex, const Matrix4x4f& matrix,
                                                            int transformType)
{
    // The opaque pointer does not tell which kind of mesh it holds. The caller must remember the
    // convex flag and release a convex result with ReleaseNxConvexMesh, any other with
    // ReleaseNxTriangleMesh.
    return static_cast<PhysicsModuleMesh*>(CreatePxMeshFromLudraMesh(mesh, convex, matrix, transformType));
}

bool PhysicsModule::BakeNxMeshStreamFromLudraMesh(Mesh& mesh, bool convex, bool platformFlag,
                                                  std::vector<uint8_t>& bytes)
{
    return BakePxMeshStreamFromLudraMesh(mesh, convex, platformFlag, bytes);
}

void PhysicsModule::ReleaseHeightField(PxHeightField* field)
{
    // An owner may still hold a field after the kit has shut down; the pointer is then not
    // followed.
    if (field != nullptr && PhysicsManager::GetDynamicsSDK() != nullptr)
        field->release();
}

PxHeightField* PhysicsModule::CreateNxHeightField(const PxHeightFieldDesc& desc)
{
    PxPhysics* sdk = PhysicsManager::GetDynamicsSDK();
    // Callers must expect null without the kit; ReleaseHeightField accepts it back.
    return sdk != nullptr ? sdk->createHeightField(desc) : nullptr;
}

void PhysicsModule::ReleaseNxTriangleMesh(PhysicsModuleMesh* mesh)
{
    // The cast is unchecked: a convex mesh passed here would be used as the wrong type.
    if (mesh != nullptr && PhysicsManager::GetDynamicsSDK() != nullptr)
        reinterpret_cast<PxTriangleMesh*>(mesh)->release();
}

void PhysicsModule::SetUpSkinnedBuffersOnSkinnedCloth(Ludra::Cloth& cloth, void* positions, void* normals,
                                                      void* tangents, unsigned long stride, bool readBack)
{
    // The buffers are set first because the read-back works on them.
    cloth.SetUpSkinnedBuffers(positions, normals, tangents, size_t(stride));
    if (readBack)
        cloth.ReadBackSkinnedBuffers();
}

void PhysicsModule::ReleaseNxConvexMesh(PhysicsModuleMesh* mesh)
{
    if (mesh != nullptr && PhysicsManager::GetDynamicsSDK() != nullptr)
        reinterpret_cast<PxConvexMesh*>(mesh)->release();
}

// As with a mesh made from a Mesh, the convex flag given here decides which release function the
// result needs.
PhysicsModuleMesh* PhysicsModule::CreateNxMeshFromNxStream(bool convex, const uint8_t* data, size_t size)
{
    return static_cast<PhysicsModuleMesh*>(CreatePxMeshFromPxStream(convex, data, size));
}

Vector3f PhysicsModule::GetGravity()
{
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    // Before a manager exists the answer is the same gravity a fresh manager starts with.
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
    // In the module's order.
    RegisterClass_Rigidbody();
    // Collider is listed before the collider kinds and Joint before the joint kinds, so a base is
    // registered ahead of the classes built on it. A new class belongs after its base.
    RegisterClass_PhysicsManager();
    RegisterClass_Collider();
    RegisterClass_Joint();
    RegisterClass_HingeJoint();
    RegisterClass_MeshCollider();
    RegisterClass_BoxCollider();
    RegisterClass_ConstantForce();
    RegisterClass_PhysicMaterial();
    RegisterClass_SphereCollider();
    RegisterClass_CapsuleCollider();
    RegisterClass_FixedJoint();
    RegisterClass_CharacterController();
    RegisterClass_CharacterJoint();
    RegisterClass_SpringJoint();
    RegisterClass_WheelCollider();
    RegisterClass_ConfigurableJoint();
    RegisterClass_Cloth();
}

// Only hands over callbacks; the module object does not exist until the initialize callback runs.
void RegisterModule_Physics()
{
    ModuleManager& modules = ModuleManager::Get();
    modules.registerBindings.Register(&RegisterModuleICalls_Physics);
    modules.initialize.Register(&InitializeModule_Physics);
    modules.cleanup.Register(&CleanupModule_Physics);
}

void InitializePhysicsModule()
{
    // A repeated call keeps the existing object, so pointers already handed out stay valid.
    if (gPhysicsModule != nullptr)
        return;
    gPhysicsModule = NewWithLabel<PhysicsModule>(kMemPhysics);
    SetIPhysics(gPhysicsModule);
}

void CleanupPhysicsModule()
{
    // Withdrawn before the delete, so that GetIPhysics does not return a deleted object, and only
    // while the interface is still this one, so that another implementation set since stays in
    // place.
    if (GetIPhysics() == gPhysicsModule)
        SetIPhysics(nullptr);
    DeleteWithLabel(gPhysicsModule, kMemPhysics);
    // Null again, so that a later InitializePhysicsModule creates a new object.
    gPhysicsModule = nullptr;
}

void InstallPhysicsModule()
{
    // Set once and not cleared by cleanup: a second installation would register both callbacks
    // twice.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    RegisterModuleClassRegistration(&RegisterPhysicsClassesWithContext);
    ModuleManager::Get().linkedModules.Register(&RegisterModule_Physics);
}
