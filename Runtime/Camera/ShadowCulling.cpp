#include "Runtime/Camera/ShadowCulling.h"

#include "Runtime/Camera/ActiveLights.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/ShaderReplaceData.h"
#include "Runtime/Culling/BaseRenderer.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Geometry/BoundingUtils.h"
#include "Runtime/Geometry/Sphere.h"
#include "Runtime/Graphics/QualitySettings/QualitySettings.h"


float CalculateShadowSphereOffset(const Camera& camera)
{
    if (camera.GetOrthographic())
        return 0.4f;
    const float t = 1.0f - camera.GetFov() / 180.0f;
    if (t < 0.0f)
        return 0.0f;
    return t > 1.0f ? 0.4f : 0.4f * t;
}

bool CalculateSphericalShadowRange(const Camera& camera, Vector3f& center, float& radius)
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    if (quality == nullptr || quality->GetCurrent().shadowProjection == 0)
        return false;
    const float offset = CalculateShadowSphereOffset(camera);
    const float distance = camera.CalculateShadowDistance();
    const Vector3f viewDirection = -camera.GetCameraToWorldMatrix().GetAxisZ();
    center = camera.GetPosition() + viewDirection * (offset * distance);
    radius = (1.0f - offset) * distance;
    return true;
}

namespace
{
// Whether the frustum's far corners lie on the rays from the view position
// through its near corners, scaled by far / near: an ordinary perspective.
bool IsOrdinaryPerspectiveFrustum(const Matrix4x4f& clipToWorld, const Vector3f& position, float nearPlane,
                                  float farPlane)
{
    Vector3f corners[8];
    GetFrustumPoints(clipToWorld, corners);
    const float ratio = farPlane / nearPlane;
    for (int i = 0; i < 4; ++i)
    {
        const Vector3f predicted = position + (corners[i] - position) * ratio;
        if (SqrMagnitude(predicted - corners[i + 4]) > 0.01f * SqrMagnitude(corners[i + 4] - corners[i]))
            return false;
    }
    return true;
}
}  // namespace

void SetupShadowCullData(const Camera& camera, const Vector3f& viewPosition, const ShaderReplaceData& replacement,
                         const SceneCullingParameters* sceneCullParameters, ShadowCullData& out)
{
    const Rectf rect = camera.GetCameraRect(true);
    const Matrix4x4f cameraToWorld = camera.GetCameraToWorldMatrix();
    out.camera = &camera;
    out.position = viewPosition;
    out.shadowDistance = camera.CalculateShadowDistance();
    const Vector3f axis = cameraToWorld.GetAxisZ();
    const float length = Magnitude(axis);
    out.viewDir = length > Vector3f::epsilon ? -axis / length : Vector3f(0.0f, 0.0f, 0.0f);

    out.projectionNear = camera.GetProjectionNear();
    out.projectionFar = camera.GetProjectionFar();
    out.farPlaneScale = out.projectionFar != 0.0f ? out.shadowDistance / out.projectionFar : 0.0f;
    out.viewWidth = rect.width;
    out.viewHeight = rect.height;

    out.actualWorldToClip = camera.GetWorldToClipMatrix();
    out.cameraVisibility = nullptr;
    out.cameraClipToWorld = InverseOrIdentity(out.actualWorldToClip);
    out.cameraWorldToClip = out.actualWorldToClip;
    if (out.projectionNear <= 0.0f ||
        !IsOrdinaryPerspectiveFrustum(out.cameraClipToWorld, viewPosition, out.projectionNear, out.projectionFar))
    {
        out.cameraWorldToClip = camera.GetImplicitProjectionMatrix(camera.GetNear(), camera.GetFar());
        out.cameraWorldToClip *= camera.GetWorldToCameraMatrix();
        out.cameraClipToWorld = InverseOrIdentity(out.cameraWorldToClip);
    }

    camera.CalculateFrustumPlanes(out.shadowCullPlanes, out.cameraWorldToClip, out.shadowDistance,
                                  out.baseFarDistance, true);
    for (int i = 0; i < 6; ++i)
        out.cameraCullPlanes[i] = out.shadowCullPlanes[i];
    out.cameraCullPlanes[5].distance = out.baseFarDistance + camera.GetFar();

    Vector3f center(0.0f, 0.0f, 0.0f);
    float radius = 1e15f;
    out.useSphereCulling = CalculateSphericalShadowRange(camera, center, radius);
    out.shadowCullCenter = center;
    out.shadowCullRadius = radius;
    out.shadowCullSquareRadius = radius * radius;

    const float* distances = camera.GetLayerCullDistances();
    for (int i = 0; i < ShadowCullData::kLayerCount; ++i)
        out.layerCullDistances[i] = distances[i];
    out.layerCullSpherical = camera.GetLayerCullSpherical();
    out.sceneCullParameters = sceneCullParameters;
    out.replacementShader = replacement.replacementShader;
    out.replacementTagID = replacement.replacementTagID;
}

void FindShadowCastingLights(ActiveLights& activeLights, dynamic_array<ShadowedLight>& shadowedLights, int begin,
                             int end)
{
    for (int i = begin; i < end; ++i)
    {
        ActiveLight& active = activeLights.lights[i];
        active.shadowedLight = nullptr;
        // A light that lights nothing on screen throws no shadow into the view.
        if (active.insideShadowRange && active.isVisible && active.light != nullptr &&
            active.light->GetShadows().m_Type != 0)
        {
            ShadowedLight& shadowed = shadowedLights.push_back_construct();
            shadowed.lightIndex = i;
        }
    }
    for (ShadowedLight& shadowed : shadowedLights)
        activeLights.lights[shadowed.lightIndex].shadowedLight = &shadowed;
}

namespace
{
bool CullCastersCommon(const SceneNode& node, const AABB& bounds, const ShadowCullContext& context)
{
    const BaseRenderer* renderer = node.renderer;
    if (renderer == nullptr || renderer->GetShadowCastingMode() == 0)
        return false;
    if (context.excludeLightmapped && renderer->GetLightmapIndexInt(kStaticLightmap) != -1)
        return false;
    const uint32_t layer = node.layer & 31u;
    if ((context.cullingMask & (1u << layer)) == 0)
        return false;
    const ShadowCullData& data = *context.shadowCullData;
    const float distance = data.layerCullDistances[layer];
    if (distance == 0.0f)
        return true;
    if (data.layerCullSpherical)
        return SqrMagnitude(bounds.GetCenter() - data.position) <= distance * distance;
    const Plane plane(data.cameraCullPlanes[5].normal, distance + data.baseFarDistance);
    return IntersectAABBPlaneBounds(bounds, &plane, 1);
}

bool CullSpotCaster(const SceneNode& node, const AABB& bounds, const ShadowCullContext& context)
{
    if (!CullCastersCommon(node, bounds, context) || !IntersectAABBFrustumFull(bounds, context.spotFrustum))
        return false;
    const TransformInfo& info = node.renderer->GetTransformInfo();
    Matrix4x4f toLocalClip = context.spotLightMatrix;
    toLocalClip *= info.worldMatrix;
    Plane localPlanes[6];
    ExtractProjectionPlanes(toLocalClip, localPlanes);
    return IntersectAABBFrustumFull(info.localAABB, localPlanes);
}

template <class Test>
void CompactCasters(IndexList& list, const SceneNode* nodes, const AABB* bounds, const ShadowCullContext& context,
                    Test test)
{
    CompactIndexList(list, [&](int32_t index) { return test(nodes[index], bounds[index], context); });
}
}  // namespace

void CullDirectionalShadows(IndexList& list, const SceneNode* nodes, const AABB* bounds,
                            const ShadowCullContext& context)
{
    CompactCasters(list, nodes, bounds, context, CullCastersCommon);
}

void CullPointShadows(IndexList& list, const SceneNode* nodes, const AABB* bounds, const ShadowCullContext& context)
{
    CompactCasters(list, nodes, bounds, context,
                   [](const SceneNode& node, const AABB& box, const ShadowCullContext& c)
                   {
                       return CullCastersCommon(node, box, c) &&
                              IntersectAABBSphere(box, Sphere(c.sphereCenter, c.sphereRadius));
                   });
}

void CullSpotShadows(IndexList& list, const SceneNode* nodes, const AABB* bounds, const ShadowCullContext& context)
{
    CompactCasters(list, nodes, bounds, context, CullSpotCaster);
}

void CullShadowCastersWithoutUmbra(IndexList& list, const CullingParameters& parameters, const AABB* bounds,
                                   int begin, int end)
{
    for (int i = begin; i < end && list.size < list.reservedSize; ++i)
        if (IntersectAABBPlaneBoundsOptimized(bounds[i], parameters.optimizedCullingPlanes,
                                              parameters.optimizedPlaneCount))
            list.indices[list.size++] = i;
}
