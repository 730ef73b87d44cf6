// The record of one shadow-casting light of a camera render and the loops
// that keep the renderers that may cast a shadow into the view.
#pragma once

#include <cstdint>

#include "Runtime/Culling/CullingParameters.h"
#include "Runtime/Camera/ShadowCullData.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Geometry/Plane.h"
#include "Runtime/Jobs/JobTypes.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"

class Camera;
struct ActiveLights;
struct ShaderReplaceData;

// One shadow-casting light of a camera render.
struct ShadowedLight
{
    int32_t lightIndex = -1;  // into the active lights
    CullingOutput visibleCasters;
    // Kept by the shadow code.
    bool shadowCasterFlag = false;
    int32_t shadowCasterValue = 0;
    JobFence cullFence;
    SceneCullingParameters cullParameters;
    void* umbraShadowCuller = nullptr;  // the occlusion module's, or null
};

// What the caster loops test against for one light.
struct ShadowCullContext
{
    const ShadowCullData* shadowCullData = nullptr;
    bool excludeLightmapped = false;
    uint32_t cullingMask = 0;
    // Point lights: the light's sphere.
    Vector3f sphereCenter = Vector3f(0, 0, 0);
    float sphereRadius = 0.0f;
    // Spot lights: the frustum in world space, and projection x view that the
    // renderer's world matrix is appended to for the test in its local space.
    Plane spotFrustum[6];
    Matrix4x4f spotLightMatrix = Matrix4x4f::identity;
};

// Fills the camera's shadow culling record for one culling pass.
void SetupShadowCullData(const Camera& camera, const Vector3f& viewPosition, const ShaderReplaceData& replacement,
                         const SceneCullingParameters* sceneCullParameters, ShadowCullData& out);
// How far along the view the spherical shadow range's centre sits, as a
// fraction of the shadow distance.
float CalculateShadowSphereOffset(const Camera& camera);
// The spherical shadow range of the stable fit; false (outputs untouched)
// for the close fit or without quality settings.
bool CalculateSphericalShadowRange(const Camera& camera, Vector3f& center, float& radius);

// Each keeps, in place and in order, the indices whose renderers pass, and sets the new size.
void CullDirectionalShadows(IndexList& list, const SceneNode* nodes, const AABB* bounds,
                            const ShadowCullContext& context);
void CullPointShadows(IndexList& list, const SceneNode* nodes, const AABB* bounds, const ShadowCullContext& context);
void CullSpotShadows(IndexList& list, const SceneNode* nodes, const AABB* bounds, const ShadowCullContext& context);
// Appends to the list the indices in [begin, end) whose bounds pass the
// parameters' prepared planes, never past its reserved size.
void CullShadowCastersWithoutUmbra(IndexList& list, const CullingParameters& parameters, const AABB* bounds,
                                   int begin, int end);

// Appends a shadowed light for each active light in [begin, end) that may
// cast shadows into the view (inside the shadow range, lighting something on
// screen, with a shadow type) and links it; the others lose their link. Every
// link is refreshed, so earlier links survive the array growing.
void FindShadowCastingLights(ActiveLights& activeLights, dynamic_array<ShadowedLight>& shadowedLights, int begin,
                             int end);
