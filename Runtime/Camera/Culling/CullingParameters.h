// What one view's culling is given: the view's LOD measure, its planes,
// layers and distances.
#pragma once

#include <cstdint>

#include "Runtime/Geometry/Plane.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"

struct CullingParameters
{
    static constexpr int kMaxCullingPlanes = 10;
    static constexpr int kLayerCount = 32;

    bool isOrthographic = false;
    Vector3f lodPosition = Vector3f(0, 0, 0);  // where LOD distances are measured from
    float lodFieldOfView = 60.0f;              // degrees
    float orthoSize = 0.0f;
    int32_t cameraPixelHeight = 0;
    Plane cullingPlanes[kMaxCullingPlanes];  // inward-facing
    int32_t cullingPlaneCount = 0;
    uint32_t cullingMask = 0xFFFFFFFFu;
    float layerCullDistances[kLayerCount] = {};
    int32_t layerCullMode = 0;  // 0 none, 1 planar, 2 spherical
    Vector3f unused = Vector3f(0, 0, 0);
    Matrix4x4f worldToClipMatrix = Matrix4x4f::identity;
    Vector3f position = Vector3f(0, 0, 0);
};
