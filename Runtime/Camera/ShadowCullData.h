// One camera's shadow culling record: the view, its frustum planes up to the
// far plane and up to the shadow distance, the spherical shadow range and the
// layer distances that light culling and shadow caster culling read.
#pragma once

#include "Runtime/Geometry/Plane.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"

class Camera;
class Shader;
struct SceneCullingParameters;

struct ShadowCullData
{
    static constexpr int kLayerCount = 32;

    const Camera* camera = nullptr;
    Matrix4x4f cameraClipToWorld = Matrix4x4f::identity;
    // Used for shadow culling and caster sorting.
    Matrix4x4f cameraWorldToClip = Matrix4x4f::identity;
    // The camera's own matrix, unchanged.
    Matrix4x4f actualWorldToClip = Matrix4x4f::identity;
    Vector3f position = Vector3f(0.0f, 0.0f, 0.0f);
    // Unit view direction; zero for a degenerate camera matrix.
    Vector3f viewDir = Vector3f(0.0f, 0.0f, 1.0f);
    float viewWidth = 0.0f;
    float viewHeight = 0.0f;
    float layerCullDistances[kLayerCount] = {};
    bool layerCullSpherical = false;
    float baseFarDistance = 0.0f;
    // Left, right, bottom, top, near, far; inward-facing.
    Plane cameraCullPlanes[6];
    // The same with the far plane at the shadow distance.
    Plane shadowCullPlanes[6];
    Vector3f shadowCullCenter = Vector3f(0.0f, 0.0f, 0.0f);
    float shadowCullRadius = 0.0f;
    float shadowCullSquareRadius = 0.0f;
    bool useSphereCulling = false;
    float shadowDistance = 0.0f;
    float projectionNear = 0.3f;
    float projectionFar = 1000.0f;
    float farPlaneScale = 1.0f;
    const void* cameraVisibility = nullptr;
    const SceneCullingParameters* sceneCullParameters = nullptr;
    // The camera's replacement shader and tag.
    Shader* replacementShader = nullptr;
    int replacementTagID = 0;
};
