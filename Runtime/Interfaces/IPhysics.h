// The interface the physics module publishes, for subsystems that must not
// depend on physics classes (meshes, audio, the script bridge, the terrain);
// the core only stores and returns it. Kit meshes cross it as opaque
// pointers, kit height fields as the kit's own (declared) types. Cloth
// buffers join with the cloth that they serve.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

class Collider;
class CapsuleCollider;
class Matrix4x4f;
class Mesh;
class MeshCollider;
class PhysicsModuleMesh;
class PxHeightField;
struct PxHeightFieldDesc;
class Rigidbody;
namespace Ludra
{
class Cloth;
}

class IPhysics
{
public:
    struct RigidBodyState
    {
        Vector3f position;
        Quaternionf rotation;
        Vector3f velocity;
        Vector3f angularVelocity;
    };

    virtual ~IPhysics() = default;
    virtual void SetRigidBodyState(Rigidbody& body, const RigidBodyState& state) = 0;
    virtual void GetRigidBodyState(const Rigidbody& body, RigidBodyState* state) = 0;
    virtual Vector3f GetRigidBodyVelocity(const Rigidbody& body) = 0;
    virtual Vector3f GetGravity() = 0;
    virtual void CapsuleColliderSetHeight(CapsuleCollider& collider, float height) = 0;
    // The instance identifier the collider's material reference holds.
    virtual int32_t GetColliderMaterialInstanceID(Collider& collider) = 0;
    virtual int32_t GetColliderSharedMeshInstanceID(MeshCollider& collider) = 0;
    // A kit mesh cooked from the mesh's vertices under the matrix; null on failure.
    virtual PhysicsModuleMesh* CreateNxMeshFromLudraMesh(Mesh& mesh, bool convex, const Matrix4x4f& matrix,
                                                         int transformType) = 0;
    // The cooked bytes of the mesh, trimmed to their length; false (emptied) on failure.
    virtual bool BakeNxMeshStreamFromLudraMesh(Mesh& mesh, bool convex, bool platformFlag,
                                               std::vector<uint8_t>& bytes) = 0;
    // One frame's skinned vertices for the cloth (positions, normals and
    // tangents stride bytes apart; normals and tangents may be null); with
    // readBack the simulated ones are written back at once.
    virtual void SetUpSkinnedBuffersOnSkinnedCloth(Ludra::Cloth& cloth, void* positions, void* normals,
                                                   void* tangents, unsigned long stride, bool readBack) = 0;
    // A null field is ignored.
    virtual void ReleaseHeightField(PxHeightField* field) = 0;
    // A kit height field of the description; null (logged by the kit) when the kit refuses it or is not running.
    virtual PxHeightField* CreateNxHeightField(const PxHeightFieldDesc& desc) = 0;
    virtual void ReleaseNxTriangleMesh(PhysicsModuleMesh* mesh) = 0;
    virtual void ReleaseNxConvexMesh(PhysicsModuleMesh* mesh) = 0;
    // A kit mesh from cooked bytes; null (logged by the kit) for bytes it refuses.
    virtual PhysicsModuleMesh* CreateNxMeshFromNxStream(bool convex, const uint8_t* data, size_t size) = 0;
};

IPhysics* GetIPhysics();
void SetIPhysics(IPhysics* instance);
