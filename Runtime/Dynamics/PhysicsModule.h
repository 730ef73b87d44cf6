// The 3D physics module: its classes, its registration with the module
// manager and the engine-wide physics interface it installs.
#pragma once

#include "Runtime/Interfaces/IPhysics.h"

class PhysicsModule final : public IPhysics
{
public:
    void SetRigidBodyState(Rigidbody& body, const RigidBodyState& state) override;
    void GetRigidBodyState(const Rigidbody& body, RigidBodyState* state) override;
    Vector3f GetRigidBodyVelocity(const Rigidbody& body) override;
    Vector3f GetGravity() override;
    void CapsuleColliderSetHeight(CapsuleCollider& collider, float height) override;
    int32_t GetColliderMaterialInstanceID(Collider& collider) override;
    int32_t GetColliderSharedMeshInstanceID(MeshCollider& collider) override;
    PhysicsModuleMesh* CreateNxMeshFromLudraMesh(Mesh& mesh, bool convex, const Matrix4x4f& matrix,
                                                 int transformType) override;
    bool BakeNxMeshStreamFromLudraMesh(Mesh& mesh, bool convex, bool platformFlag,
                                       std::vector<uint8_t>& bytes) override;
    void SetUpSkinnedBuffersOnSkinnedCloth(Ludra::Cloth& cloth, void* positions, void* normals, void* tangents,
                                           unsigned long stride, bool readBack) override;
    void ReleaseHeightField(PxHeightField* field) override;
    PxHeightField* CreateNxHeightField(const PxHeightFieldDesc& desc) override;
    void ReleaseNxTriangleMesh(PhysicsModuleMesh* mesh) override;
    void ReleaseNxConvexMesh(PhysicsModuleMesh* mesh) override;
    PhysicsModuleMesh* CreateNxMeshFromNxStream(bool convex, const uint8_t* data, size_t size) override;
};

// For a front that links physics, before the engine starts: enrols the
// physics classes and the module's registration. Once a process.
void InstallPhysicsModule();

// Puts the module's three functions into the module manager's lists.
void RegisterModule_Physics();
void RegisterModuleClasses_Physics();
void InitializePhysicsModule();
void CleanupPhysicsModule();
