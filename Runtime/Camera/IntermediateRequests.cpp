/*
 * Builds single mesh draw requests and queues them on a camera, or on the scene when no camera is
 * given. The creating functions all end in AddIntermediateRenderer, which takes over the request:
 * it is either queued or deleted. They return null in the second case, so a caller never gets a
 * deleted request.
 */
#include "Runtime/Camera/IntermediateRequests.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Culling/IntermediateRenderer.h"
#include "Runtime/Culling/Scene.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"

MeshIntermediateRenderer* AddMeshIntermediateRenderer(const Matrix4x4f& matrix, Mesh* mesh, const AABB& bounds,
                                                      PPtr<Ludra::Material> material, int layer,
                                                      int shadowCastingMode, bool receiveShadows, int subMeshIndex,
                                                      Camera* camera)
{
    auto* request = new MeshIntermediateRenderer();
    request->Initialize(matrix, mesh, bounds, material, layer, shadowCastingMode, receiveShadows, subMeshIndex);
    return AddIntermediateRenderer(request, camera) ? request : nullptr;
}

MeshIntermediateRenderer* AddMeshIntermediateRenderer(const Matrix4x4f& matrix, Mesh* mesh,
                                                      PPtr<Ludra::Material> material, int layer,
                                                      int shadowCastingMode, bool receiveShadows, int subMeshIndex,
                                                      Camera* camera)
{
    // A null mesh gets zero bounds here instead of being dereferenced.
    const AABB bounds = mesh != nullptr ? mesh->GetLocalAABB() : AABB::zero;
    return AddMeshIntermediateRenderer(matrix, mesh, bounds, material, layer, shadowCastingMode, receiveShadows,
                                       subMeshIndex, camera);
}

MeshIntermediateRenderer* AddMeshIntermediateRendererWithDistanceSortOrder(
    const Matrix4x4f& matrix, Mesh* mesh, uint16_t distanceSortOrder, const AABB& bounds,
    PPtr<Ludra::Material> material, int layer, int shadowCastingMode, bool receiveShadows, int subMeshIndex,
    Camera* camera)
{
    // Differs from the plain request only in its type, which carries the sort order; setup and
    // queuing are the same.
    auto* request = new MeshIntermediateRendererWithDistanceSortingOrder(distanceSortOrder);
    request->Initialize(matrix, mesh, bounds, material, layer, shadowCastingMode, receiveShadows, subMeshIndex);
    return AddIntermediateRenderer(request, camera) ? request : nullptr;
}

bool AddIntermediateRenderer(IntermediateRenderer* request, Camera* camera)
{
    if (camera != nullptr)
    {
        camera->GetIntermediateRenderers().Add(request);
        return true;
    }
    // The scene is tried only when no camera was given.
    if (Ludra::Scene* scene = Ludra::GetScenePtr())
    {
        scene->GetIntermediateRenderers().Add(request);
        return true;
    }
    // With neither camera nor scene nobody would hold the request, so it is freed here and the
    // caller must not touch it after a false result. Deleting through the base type relies on a
    // virtual destructor.
    delete request;
    return false;
}
