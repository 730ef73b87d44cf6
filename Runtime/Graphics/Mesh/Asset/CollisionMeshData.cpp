/*
 * Builds, shares and releases the physics engine's convex and triangle versions of a mesh. Each
 * handle starts a cycle as null, is filled either from baked bytes or on demand from the mesh
 * itself, and is then handed out unchanged until Cleanup releases it. Whichever path fills a
 * handle first wins, because the others skip one that is set.
 */
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"

#include "Runtime/Interfaces/IPhysics.h"
#include "Runtime/Math/Matrix4x4.h"

// Mesh usage flags: a convex or a non-convex mesh collider uses the mesh.
namespace
{
constexpr int32_t kUsedByConvexCollider = 0x2;
constexpr int32_t kUsedByMeshCollider = 0x4;
}  // namespace

// With no physics mesh built there is nothing to mark: the next getter call reads the current
// vertices anyway.
void CollisionMeshData::VertexDataHasChanged()
{
    if (convexMesh != nullptr || triangleMesh != nullptr)
        stale = true;
    // Bytes baked from the old vertices would be written back wrong.
    bakedConvex.clear();
    bakedTriangles.clear();
}

void CollisionMeshData::Cleanup()
{
    IPhysics* physics = GetIPhysics();
    if (physics != nullptr)
    {
        if (triangleMesh != nullptr)
            physics->ReleaseNxTriangleMesh(triangleMesh);
        if (convexMesh != nullptr)
            physics->ReleaseNxConvexMesh(convexMesh);
    }
    // Cleared even without a physics module, so that the getters build again. The baked bytes
    // stay.
    triangleMesh = nullptr;
    convexMesh = nullptr;
    stale = false;
}

// Returns null while there is no physics module; a later call tries again.
PhysicsModuleMesh* CollisionMeshData::GetSharedNxMesh(Mesh& mesh)
{
    if (triangleMesh == nullptr)
    {
        if (IPhysics* physics = GetIPhysics())
            triangleMesh = physics->CreateNxMeshFromLudraMesh(mesh, false, Matrix4x4f::identity, 0);
    }
    return triangleMesh;
}

PhysicsModuleMesh* CollisionMeshData::GetSharedNxConvexMesh(Mesh& mesh)
{
    if (convexMesh == nullptr)
    {
        if (IPhysics* physics = GetIPhysics())
            convexMesh = physics->CreateNxMeshFromLudraMesh(mesh, true, Matrix4x4f::identity, 0);
    }
    return convexMesh;
}

void CollisionMeshData::AwakeFromLoadThreaded(Mesh& mesh)
{
    if (triangleMesh == nullptr && (mesh.GetMeshUsageFlags() & kUsedByMeshCollider) != 0)
        GetSharedNxMesh(mesh);
    if (convexMesh == nullptr && (mesh.GetMeshUsageFlags() & kUsedByConvexCollider) != 0)
        GetSharedNxConvexMesh(mesh);
}

// Has an effect only before the getters have filled the handles.
void CollisionMeshData::CreateFromBakedBytes()
{
    IPhysics* physics = GetIPhysics();
    if (physics == nullptr)
        return;
    if (!bakedConvex.empty() && convexMesh == nullptr)
        convexMesh = physics->CreateNxMeshFromNxStream(true, bakedConvex.data(), bakedConvex.size());
    if (!bakedTriangles.empty() && triangleMesh == nullptr)
        triangleMesh = physics->CreateNxMeshFromNxStream(false, bakedTriangles.data(), bakedTriangles.size());
}
