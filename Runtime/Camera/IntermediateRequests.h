// Queuing one-frame draw requests: with a camera the request is that
// camera's alone and goes when it has rendered; without one every camera of
// the frame sees it and it goes at the end of the frame.
#pragma once

#include <cstdint>

#include "Runtime/BaseClasses/PPtr.h"

class AABB;
class Camera;
class IntermediateRenderer;
class Matrix4x4f;
class Mesh;
class MeshIntermediateRenderer;
namespace Ludra
{
class Material;
}

// Returned so the caller can set its property block or sorting values; null
// (nothing queued) without a camera before the scene exists.
MeshIntermediateRenderer* AddMeshIntermediateRenderer(const Matrix4x4f& matrix, Mesh* mesh, const AABB& bounds,
                                                      PPtr<Ludra::Material> material, int layer,
                                                      int shadowCastingMode, bool receiveShadows, int subMeshIndex,
                                                      Camera* camera);
// The mesh's local bounds; a zero box without a mesh.
MeshIntermediateRenderer* AddMeshIntermediateRenderer(const Matrix4x4f& matrix, Mesh* mesh,
                                                      PPtr<Ludra::Material> material, int layer,
                                                      int shadowCastingMode, bool receiveShadows, int subMeshIndex,
                                                      Camera* camera);
MeshIntermediateRenderer* AddMeshIntermediateRendererWithDistanceSortOrder(
    const Matrix4x4f& matrix, Mesh* mesh, uint16_t distanceSortOrder, const AABB& bounds,
    PPtr<Ludra::Material> material, int layer, int shadowCastingMode, bool receiveShadows, int subMeshIndex,
    Camera* camera);
// Into the camera's list when one is given, else the scene's; without
// either the request is destroyed and the answer is false.
bool AddIntermediateRenderer(IntermediateRenderer* request, Camera* camera);
