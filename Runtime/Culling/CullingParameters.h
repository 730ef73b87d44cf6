// What one view's culling is given: the view's LOD measure, its planes,
// layers and distances, and for scene culling the renderer lists, LOD data,
// output and occlusion state it works on.
#pragma once

#include <cstdint>

#include "Runtime/Culling/SceneNode.h"
#include "Runtime/Geometry/Plane.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

namespace Umbra
{
class Tome;
}

enum LayerCullMode : int32_t
{
    kLayerCullNone = 0,
    kLayerCullPlanar = 1,
    kLayerCullSpherical = 2,
};

struct CullingParameters
{
    static constexpr int kMaxCullingPlanes = 10;
    static constexpr int kLayerCount = 32;
    // Planes prepared four at a time: ten planes pad to twelve.
    static constexpr int kMaxOptimizedPlanes = 12;
    static constexpr int kFarPlane = 5;

    bool isOrthographic = false;
    Vector3f lodPosition = Vector3f(0, 0, 0);  // where LOD distances are measured from
    float lodFieldOfView = 60.0f;              // degrees
    float orthoSize = 0.0f;
    int32_t cameraPixelHeight = 0;
    Plane cullingPlanes[kMaxCullingPlanes];  // inward-facing
    int32_t cullingPlaneCount = 0;
    uint32_t cullingMask = 0xFFFFFFFFu;
    float layerCullDistances[kLayerCount] = {};
    int32_t layerCullMode = kLayerCullNone;
    Vector3f unused = Vector3f(0, 0, 0);
    // The culling planes rearranged by SetCullingPlanes; optimizedPlaneCount vectors.
    Vector4f optimizedCullingPlanes[kMaxOptimizedPlanes];
    int32_t optimizedPlaneCount = 0;
    Matrix4x4f worldToClipMatrix = Matrix4x4f::identity;
    Vector3f position = Vector3f(0, 0, 0);

    // Copies count planes (at most kMaxCullingPlanes) and rebuilds the prepared ones.
    void SetCullingPlanes(const Plane* planes, int count);
};

// One LOD group manager's per-view data: a mask and a fade per group.
struct LODDataArray
{
    const uint8_t* masks = nullptr;
    const float* fades = nullptr;
    int32_t count = 0;
};

// Called on every range after the standard tests; keeps what it wants in the
// list (cubemap rendering uses it).
using CustomCullFunction = void (*)(const SceneNode* nodes, const AABB* bounds, IndexList& list, void* userData);

struct SceneCullingParameters : CullingParameters
{
    RendererCullData renderers[kVisibleListCount];
    const LODDataArray* lodDataArray = nullptr;
    bool excludeLightmappedShadowCasters = false;
    bool cullLights = false;
    int32_t renderPath = 1;
    CullingOutput* cullingOutput = nullptr;
    const Umbra::Tome* umbraTome = nullptr;
    uint8_t* umbraGateState = nullptr;
    // Passed through from the camera's culling request for the occlusion module.
    int32_t umbraDebugFlags = 0;
    int32_t umbraQueryFlags = 0;  // portal query flags
    CustomCullFunction customCull = nullptr;
    void* customCullUserData = nullptr;
    // Set by the shadow code for a light's view.
    bool cullShadowCasters = false;
    Vector3f lightDirection = Vector3f(0, 0, 0);
};
