// The camera's culling input: frustum planes and the culling parameters.
#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Shadows.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Culling/CullingParameters.h"
#include "Runtime/Graphics/QualitySettings/QualitySettings.h"

// The array parameter is really a pointer, so the compiler checks no length: the caller must
// supply 32 values.
void Camera::SetLayerCullDistances(const float distances[32])
{
    for (int i = 0; i < 32; ++i)
        m_LayerCullDistances[i] = distances[i];
}

void Camera::CalculateFrustumPlanes(Plane planes[6], const Matrix4x4f& worldToClip, float farPlane,
                                    float& baseFarDistance, bool exactNearFar) const
{
    ExtractProjectionPlanes(worldToClip, planes);
    // With an explicit view the planes stay as extracted, and the base is chosen so that base +
    // farPlane gives back the extracted far distance.
    if (!m_ImplicitWorldToCameraMatrix && !exactNearFar)
    {
        baseFarDistance = planes[5].distance - farPlane;
        return;
    }
    Vector3f f = GetCameraToWorldMatrix().GetAxisZ();
    const float length = Magnitude(f);
    f = length > Vector3f::epsilon ? f / length : Vector3f(0.0f, 0.0f, 0.0f);
    const Vector3f position = GetPosition();
    const float along = Dot(f, position);
    // f points against the view. Looking along +z from z = 10, f is (0, 0, -1) and along is -10:
    // near 0.3 gives distance -10.3, far 1000 gives 1010, and the base is 10.
    planes[4] = Plane(-f, along - GetNear());
    planes[5] = Plane(f, -along + farPlane);
    baseFarDistance = -along;
}

void Camera::CalculateCullingParameters(CullingParameters& parameters) const
{
    Plane planes[6];
    float baseFarDistance = 0.0f;
    CalculateFrustumPlanes(planes, GetWorldToClipMatrix(), GetFar(), baseFarDistance, false);
    CalculateCustomCullingParameters(parameters, planes, 6);
    if (m_LayerCullSpherical)
    {
        for (int i = 0; i < CullingParameters::kLayerCount; ++i)
            parameters.layerCullDistances[i] = m_LayerCullDistances[i];
        parameters.layerCullMode = kLayerCullSpherical;
        return;
    }
    // Planar distances are measured like the far plane's, so each is offset by the base: with base
    // 10, a layer at 50 stores 60. A 0 falls back to the far plane here, while the spherical
    // branch copies it unchanged.
    for (int i = 0; i < CullingParameters::kLayerCount; ++i)
        parameters.layerCullDistances[i] =
            baseFarDistance + (m_LayerCullDistances[i] != 0.0f ? m_LayerCullDistances[i] : GetFar());
    parameters.layerCullMode = kLayerCullPlanar;
}

// The planes may be a light's, but position, LOD values and matrix are still this camera's. Layer
// distances and mode are not assigned here; CalculateCullingParameters adds them after this call.
void Camera::CalculateCustomCullingParameters(CullingParameters& parameters, const Plane* planes,
                                              int planeCount) const
{
    const Vector3f position = GetPosition();
    parameters.isOrthographic = GetOrthographic();
    parameters.lodPosition = position;
    parameters.lodFieldOfView = GetFov();
    parameters.orthoSize = GetOrthographicSize();
    parameters.cameraPixelHeight = static_cast<int32_t>(GetCameraRect(false).height);
    parameters.SetCullingPlanes(planes, planeCount);
    parameters.cullingMask = GetCullingMask();
    parameters.worldToClipMatrix = GetWorldToClipMatrix();
    parameters.position = position;
}

float Camera::CalculateShadowDistance() const
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    const float distance = quality != nullptr ? quality->GetShadowDistanceForRendering() : 0.0f;
    return distance < GetFar() ? distance : GetFar();
}

bool Camera::CalculateCanDoShadows() const
{
    if (!ShouldUseShadows(true))
        return false;
    const Matrix4x4f& projection = GetProjectionMatrix();
    // Clip depth must not depend on view x or y, as it does with an oblique near plane. The
    // comparison is exact, so even a tiny skew turns shadows off.
    return projection.Get(2, 0) == 0.0f && projection.Get(2, 1) == 0.0f;
}
