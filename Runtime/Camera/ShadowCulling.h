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

class AABB;
class Camera;
class Shader;
class Transform;
struct ActiveLight;
struct ActiveLights;
struct CullResults;
struct Quaternionf;
struct ShaderReplaceData;
struct Vector4f;
namespace Ludra
{
class Material;
}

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

// The planes a light's casters are culled with: the view frustum's planes
// that face the light, and the planes through the frustum's silhouette edges
// as seen from the light.
struct ShadowCasterCull
{
    static constexpr int kMaxPlanes = 10;
    Plane planes[kMaxPlanes];
    int32_t planeCount = 0;
};

// One cascade of a directional light's shadow map.
struct ShadowCascadeInfo
{
    bool enabled = false;
    Matrix4x4f lightMatrix = Matrix4x4f::identity;  // light to world
    Matrix4x4f viewMatrix = Matrix4x4f::identity;
    Matrix4x4f projMatrix = Matrix4x4f::identity;
    Matrix4x4f viewProjMatrix = Matrix4x4f::identity;
    Matrix4x4f shadowMatrix = Matrix4x4f::identity;
    Vector3f outerSphereCenter = Vector3f(0.0f, 0.0f, 0.0f);
    float outerSphereRadius = -1e9f;
    // World units per shadow map texel.
    float texelSizeX = 0.0f;
    float texelSizeY = 0.0f;
    // Along the view direction.
    float minViewDistance = 0.0f;
    float maxViewDistance = 0.0f;
    float nearPlane = 0.0f;
    float farPlane = 0.0f;
};

// One renderer drawn into the current shadow map.
struct ShadowCasterData
{
    const SceneNode* node = nullptr;
    const AABB* worldAABB = nullptr;
    int32_t partsStart = 0;
    int32_t partsEnd = 0;
    // Bit i: drawn into cascade i (point lights: into the current cube face).
    uint32_t visibleCascades = 1;
    float lodFade = 0.0f;
};

// One material of a caster that has a shadow caster pass.
struct ShadowCasterPartData
{
    int32_t subsetIndex = 0;
    int32_t subShaderIndex = 0;
    Shader* shader = nullptr;
    Ludra::Material* material = nullptr;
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

// Gives the light's occlusion shadow culler back to the occlusion module.
void DeleteShadowCuller(ShadowedLight& shadowed);

// Appends a shadowed light for each active light in [begin, end) that may
// cast shadows into the view (inside the shadow range, lighting something on
// screen, with a shadow type) and links it; the others lose their link. Every
// link is refreshed, so earlier links survive the array growing.
void FindShadowCastingLights(ActiveLights& activeLights, dynamic_array<ShadowedLight>& shadowedLights, int begin,
                             int end);

// The shader inputs of the shadow fade: the fade centre with the stable-fit
// flag in w, and (1 - strength, far / distance, 1 / fade length, fade offset).
void CalculateLightShadowCenterAndType(const Camera& camera, Vector4f& centerAndType, float& shadowDistance,
                                       float& shadowRange);
void CalculateLightShadowFade(const Camera& camera, float strength, float shadowDistance, float shadowRange,
                              Vector4f& out);

// The caster culling planes of one light (lightVector: position for spot and
// point lights, forward direction for directional ones). Planes marked as
// already tested are neither kept nor used for silhouette edges.
void CalculateShadowCasterCull(bool orthographic, const Plane cameraPlanes[6], const Matrix4x4f& clipToWorld,
                               const Vector3f& viewPosition, float nearScale, float farScale, int lightType,
                               const Vector3f& lightVector, ShadowCasterCull& out, const bool alreadyTested[6]);
void CalculateShadowCasterCull(bool orthographic, const Plane cameraPlanes[6], const Matrix4x4f& clipToWorld,
                               const Vector3f& viewPosition, float nearScale, float farScale, int lightType,
                               const Transform& lightTransform, ShadowCasterCull& out);

// The shadowed light's culling output and its parameters' caster planes.
void PrepareParametersCullShadowCasters(const ActiveLight& light, const ShadowCullData& data,
                                        SceneCullingParameters& parameters, ShadowedLight& shadowed);
// Schedules the caster culling of the spot and point shadowed lights in
// [begin, end) of the results' shadowed lights, after the scene culling; each
// light's fence covers its jobs. The shadowed lights must not move until the
// fences are complete.
void CullLocalLightShadowCasters(int begin, int end, CullResults& results);
// The same for the first count shadowed lights, the directional ones.
void CullDirectionalShadowCasters(int count, const SceneCullingParameters& cameraParameters, CullResults& results);

// Marks for each caster the cascades it can throw a shadow into.
void CullDirectionalCascades(ShadowCasterData* casters, int casterCount, const ShadowCascadeInfo* cascades,
                             int cascadeCount, const Quaternionf& lightRotation, const Vector3f& lightDirection,
                             const ShadowCullData& data);
