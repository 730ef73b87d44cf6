#include "Runtime/Camera/ShadowCulling.h"

#include "Runtime/Camera/ActiveLights.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/Culling/BaseRenderer.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Geometry/Sphere.h"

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
    int kept = 0;
    for (int i = 0; i < list.size; ++i)
    {
        const int index = list.indices[i];
        if (test(nodes[index], bounds[index], context))
            list.indices[kept++] = index;
    }
    list.size = kept;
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
