/*
 * Decides which renderers may throw shadows into a camera's view, for each shadowed light and then
 * for each cascade of a directional light. SetupShadowCullData records the camera's view once;
 * FindShadowCastingLights picks the lights; the two CullShadowCasters entry points derive planes
 * per light and schedule jobs that fill the light's caster lists. Each job works on its own block
 * of a list, and a combine step packs the blocks. With occlusion, a further job chain first
 * prepares a shadow culler from the receivers the camera sees. The records and light lists that
 * jobs point to must stay in place until the light's fence completes.
 */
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
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Culling/RendererCulling.h"
#include "Runtime/Interfaces/IUmbra.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector4.h"

#include <cmath>
#include <limits>
#include <new>


// Gives the share of the shadow distance by which the shadow sphere's centre is pushed ahead of
// the camera. It shrinks as the view widens: a field of view of 60 degrees gives 0.4 * (1 -
// 60/180), about 0.27, and 180 degrees gives 0. The result stays within 0 and 0.4.
float CalculateShadowSphereOffset(const Camera& camera)
{
    if (camera.GetOrthographic())
        return 0.4f;
    const float t = 1.0f - camera.GetFov() / 180.0f;
    if (t < 0.0f)
        return 0.0f;
    return t > 1.0f ? 0.4f : 0.4f * t;
}

// On false, center and radius are left untouched, and the callers rely on that: they fill in their
// own defaults first.
bool CalculateSphericalShadowRange(const Camera& camera, Vector3f& center, float& radius)
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    if (quality == nullptr || quality->GetCurrent().shadowProjection == 0)
        return false;
    const float offset = CalculateShadowSphereOffset(camera);
    const float distance = camera.CalculateShadowDistance();
    // The camera looks down its negative Z axis, hence the sign.
    const Vector3f viewDirection = -camera.GetCameraToWorldMatrix().GetAxisZ();
    center = camera.GetPosition() + viewDirection * (offset * distance);
    // Centre offset and radius add up to the shadow distance, so the sphere ends exactly there
    // along the view direction. With distance 100 and offset 0.27 the centre lies 27 ahead and the
    // radius is 73: the sphere reaches 100 ahead and 46 behind the camera.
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
    // The near distance must be positive here; the caller tests that first.
    const float ratio = farPlane / nearPlane;
    for (int i = 0; i < 4; ++i)
    {
        const Vector3f predicted = position + (corners[i] - position) * ratio;
        // Corner i + 4 is the far partner of near corner i. Both sides are squared, so the factor
        // 0.01 allows an error of a tenth of the edge's length.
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
    // Scaling a far corner by this along its ray from the view position brings it to the shadow
    // distance: 150 over a far distance of 1000 gives 0.15. A far distance of zero gives 0 instead
    // of a division by zero.
    out.farPlaneScale = out.projectionFar != 0.0f ? out.shadowDistance / out.projectionFar : 0.0f;
    out.viewWidth = rect.width;
    out.viewHeight = rect.height;

    out.actualWorldToClip = camera.GetWorldToClipMatrix();
    out.cameraVisibility = nullptr;
    // The inverse of the camera's own matrix is needed first, because the test below judges the
    // frustum by its corners. If that test fails, both culling matrices are replaced together so
    // that they remain inverses of each other; actualWorldToClip keeps the camera's matrix.
    out.cameraClipToWorld = InverseOrIdentity(out.actualWorldToClip);
    out.cameraWorldToClip = out.actualWorldToClip;
    if (out.projectionNear <= 0.0f ||
        !IsOrdinaryPerspectiveFrustum(out.cameraClipToWorld, viewPosition, out.projectionNear, out.projectionFar))
    {
        out.cameraWorldToClip = camera.GetImplicitProjectionMatrix(camera.GetNear(), camera.GetFar());
        out.cameraWorldToClip *= camera.GetWorldToCameraMatrix();
        out.cameraClipToWorld = InverseOrIdentity(out.cameraWorldToClip);
    }

    // This call also fills baseFarDistance, the part of the far plane's distance that does not
    // depend on how far the plane is. The camera's far plane below and the layer planes in
    // CullCastersCommon are made by adding a distance to it.
    camera.CalculateFrustumPlanes(out.shadowCullPlanes, out.cameraWorldToClip, out.shadowDistance,
                                  out.baseFarDistance, true);
    for (int i = 0; i < 6; ++i)
        out.cameraCullPlanes[i] = out.shadowCullPlanes[i];
    out.cameraCullPlanes[5].distance = out.baseFarDistance + camera.GetFar();

    Vector3f center(0.0f, 0.0f, 0.0f);
    // This radius stands when no spherical range applies. Its square, 1e30, still fits a float.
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

// Appends a record for each light in [begin, end) that needs shadows, in light order.
// CullDirectionalShadowCasters takes its lights from the front of the list, so the directional
// range has to be searched before the local ones.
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
    // The pointers are set in a second pass because appending can move the records. The pass
    // covers the whole list, so lights found by an earlier call get their new addresses as well.
    for (ShadowedLight& shadowed : shadowedLights)
        activeLights.lights[shadowed.lightIndex].shadowedLight = &shadowed;
}

namespace
{
// Returns true for a renderer to keep. These tests do not depend on the light's shape; the spot
// and point tests run them first and add their own.
bool CullCastersCommon(const SceneNode& node, const AABB& bounds, const ShadowCullContext& context)
{
    const BaseRenderer* renderer = node.renderer;
    if (renderer == nullptr || renderer->GetShadowCastingMode() == 0)
        return false;
    // An index of -1 means the renderer has no static lightmap, so it stays a caster even when
    // lightmapped ones are excluded.
    if (context.excludeLightmapped && renderer->GetLightmapIndexInt(kStaticLightmap) != -1)
        return false;
    // The mask keeps the shift below and the distance lookup within the 32 layers.
    const uint32_t layer = node.layer & 31u;
    if ((context.cullingMask & (1u << layer)) == 0)
        return false;
    const ShadowCullData& data = *context.shadowCullData;
    const float distance = data.layerCullDistances[layer];
    // Zero means the layer has no cull distance of its own.
    if (distance == 0.0f)
        return true;
    // The spherical test measures to the centre of the box, so a large box is dropped once its
    // centre is out of range even if a corner is still inside.
    if (data.layerCullSpherical)
        return SqrMagnitude(bounds.GetCenter() - data.position) <= distance * distance;
    // The far plane is moved to the layer's distance. With a base of 0 and a layer distance of 50,
    // a box is dropped once it lies wholly more than 50 ahead.
    const Plane plane(data.cameraCullPlanes[5].normal, distance + data.baseFarDistance);
    return IntersectAABBPlaneBounds(bounds, &plane, 1);
}

bool CullSpotCaster(const SceneNode& node, const AABB& bounds, const ShadowCullContext& context)
{
    // The common test comes first because it also rejects a node without a renderer, which the
    // lines below dereference. The world box against the world frustum is the cheap rejection
    // before a matrix is built.
    if (!CullCastersCommon(node, bounds, context) || !IntersectAABBFrustumFull(bounds, context.spotFrustum))
        return false;
    const TransformInfo& info = node.renderer->GetTransformInfo();
    // Light matrix times world matrix maps the renderer's local space to the light's clip space,
    // so the planes extracted from it are in local space. The local box fits a rotated renderer
    // more tightly than its world box, which removes casters that the first test let through.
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

// Appends from list.size on and stops when the reserved slots are full, so the caller sets both.
// The stored values are indices into the whole bounds array and not relative to begin.
void CullShadowCastersWithoutUmbra(IndexList& list, const CullingParameters& parameters, const AABB* bounds,
                                   int begin, int end)
{
    for (int i = begin; i < end && list.size < list.reservedSize; ++i)
        if (IntersectAABBPlaneBoundsOptimized(bounds[i], parameters.optimizedCullingPlanes,
                                              parameters.optimizedPlaneCount))
            list.indices[list.size++] = i;
}

void CalculateLightShadowCenterAndType(const Camera& camera, Vector4f& centerAndType, float& shadowDistance,
                                       float& shadowRange)
{
    // Both the range and the centre start as the plain values, the shadow distance and the camera
    // position. The next call overwrites them only when a spherical range applies, and w tells the
    // two cases apart.
    shadowDistance = shadowRange = camera.CalculateShadowDistance();
    Vector3f center = camera.GetPosition();
    const bool spherical = CalculateSphericalShadowRange(camera, center, shadowRange);
    centerAndType = Vector4f(center.x, center.y, center.z, spherical ? 1.0f : 0.0f);
}

void CalculateLightShadowFade(const Camera& camera, float strength, float shadowDistance, float shadowRange,
                              Vector4f& out)
{
    // The last fifth of the shadow distance is the fade band.
    const float fadeLength = 0.2f * shadowDistance;
    // A zero distance with a positive range has no fade band either: it
    // would divide by zero.
    if (shadowRange <= 0.0f || fadeLength <= 0.0f)
    {
        // The zero slope and the offset of 1 give a fully faded shadow at every distance.
        out = Vector4f(1.0f - strength, std::numeric_limits<float>::infinity(), 0.0f, 1.0f);
        return;
    }
    // The last two values are the slope and offset of a linear fade. With distance and range both
    // 100 the band is 20 long, the slope 0.05 and the offset -4, so the line is 0 at 80 and
    // reaches 1 at 100.
    out = Vector4f(1.0f - strength, camera.GetFar() / shadowDistance, 1.0f / fadeLength,
                   -(shadowRange - fadeLength) / fadeLength);
}

namespace
{
// Neighbours in this order share a frustum edge, and so do the last and the first; the silhouette
// loops depend on it.
constexpr int kSidePlanes[4] = {0, 2, 1, 3};  // left, bottom, right, top: cyclic around the frustum
constexpr int kNearPlane = 4;
constexpr int kFarPlane = 5;
// A light this close to a camera plane is on it: no silhouette from that plane.
constexpr float kOnPlaneDistance = 0.01f;

// Each plane's outward axis in clip space. The sum of three of them that meet is a corner of the
// clip cube: left, bottom and far give (-1, -1, 1).
const Vector3f& ClipDirection(int plane)
{
    static const Vector3f directions[6] = {Vector3f(-1, 0, 0), Vector3f(1, 0, 0),  Vector3f(0, -1, 0),
                                           Vector3f(0, 1, 0),  Vector3f(0, 0, -1), Vector3f(0, 0, 1)};
    return directions[plane];
}

// What the plane functions share for one light. The planes face inward, and light holds a
// direction for a directional light and a position otherwise. The scales move the near and far
// corners along their rays from the view position, so one matrix serves frusta cut at other
// depths.
struct CasterCullInput
{
    bool orthographic;
    const Plane* planes;
    const Matrix4x4f* clipToWorld;
    Vector3f viewPosition;
    float nearScale;
    float farScale;
    bool directional;
    Vector3f light;
};

Vector3f ClipToWorldPoint(const Matrix4x4f& m, const Vector3f& p)
{
    const float x = m.Get(0, 0) * p.x + m.Get(0, 1) * p.y + m.Get(0, 2) * p.z + m.Get(0, 3);
    const float y = m.Get(1, 0) * p.x + m.Get(1, 1) * p.y + m.Get(1, 2) * p.z + m.Get(1, 3);
    const float z = m.Get(2, 0) * p.x + m.Get(2, 1) * p.y + m.Get(2, 2) * p.z + m.Get(2, 3);
    const float w = m.Get(3, 0) * p.x + m.Get(3, 1) * p.y + m.Get(3, 2) * p.z + m.Get(3, 3);
    // A w of nearly zero has no finite point behind it; the origin is returned instead of
    // dividing.
    if (std::fabs(w) <= 1e-7f)
        return Vector3f(0.0f, 0.0f, 0.0f);
    return Vector3f(x / w, y / w, z / w);
}

// The plane through the frustum edge where planes a and b meet (c gives the
// edge's direction), containing the light's position or direction.
bool AddShadowCasterCullPlane(const CasterCullInput& in, int a, int b, int c, Plane& out)
{
    // Adding and subtracting c gives the two ends of the edge. For left, bottom and far these are
    // (-1, -1, -1) and (-1, -1, 1), the near and the far corner of the lower left edge.
    const Vector3f clip[2] = {ClipDirection(a) + ClipDirection(b) - ClipDirection(c),
                              ClipDirection(a) + ClipDirection(b) + ClipDirection(c)};
    Vector3f points[2];
    for (int i = 0; i < 2; ++i)
    {
        points[i] = ClipToWorldPoint(*in.clipToWorld, clip[i]);
        if (!in.orthographic)
        {
            // A negative clip z marks a near corner. With a far scale of 0.15 a far corner 1000
            // deep moves to a depth of 150.
            const float scale = clip[i].z < 0.0f ? in.nearScale : in.farScale;
            points[i] = in.viewPosition + (points[i] - in.viewPosition) * scale;
        }
    }
    Vector3f edge = points[1] - points[0];
    Vector3f normal;
    if (in.directional)
    {
        const float length = Magnitude(edge);
        edge = length > Vector3f::epsilon ? edge / length : Vector3f(0.0f, 0.0f, 0.0f);
        normal = Cross(edge, in.light);
        const float normalLength = Magnitude(normal);
        // The edge has unit length, so for a unit light direction this length is the sine of the
        // angle between them. Below 0.001 the edge runs along the light and gives no stable
        // normal, so no plane is made; an edge of length zero ends here too.
        if (normalLength < 0.001f)
            return false;
        normal = normal / normalLength;
    }
    else
    {
        normal = Cross(edge, in.light - points[0]);
        const float normalLength = Magnitude(normal);
        // An edge pointing at the light spans no plane: this one keeps everything.
        normal = normalLength > 0.0f ? normal / normalLength : Vector3f(0.0f, 0.0f, 0.0f);
    }
    // The cross product may point either way. The sum of the two inward normals points into the
    // frustum, so the new normal is turned to agree with it.
    if (Dot(normal, in.planes[a].normal + in.planes[b].normal) < 0.0f)
        normal = -normal;
    out = Plane(normal, -Dot(normal, points[0]));
    return true;
}

// Builds the volume a caster must touch to shadow the frustum: the planes on the side away from
// the light, closed towards it by planes through the silhouette edges. The tested planes are left
// out of the output but still take part in finding silhouettes. Stopping at the plane limit leaves
// the volume larger, so it can cost extra casters but loses none.
void CalculateShadowCasterCull(const CasterCullInput& in, ShadowCasterCull& out, const bool tested[6])
{
    out.planeCount = 0;
    bool facing[6];
    bool valid[6];
    for (int i = 0; i < 6; ++i)
    {
        Plane plane = in.planes[i];
        bool keep;
        valid[i] = true;
        if (in.directional)
        {
            // A caster beyond a plane through which the light leaves the frustum cannot shadow the
            // inside, so that plane culls. For light going straight down, the bottom plane (0, 1,
            // 0) gives -1 and is kept; the top plane (0, -1, 0) gives 1 and is dropped, as casters
            // above it do matter.
            const float s = Dot(plane.normal, in.light);
            facing[i] = s < 0.0f;
            keep = facing[i];
        }
        else
        {
            // For a positional light s is its distance inside the plane. A light inside keeps the
            // plane, since what lies beyond it is farther from the light than the frustum. A light
            // clearly outside drops it, because casters between the light and the plane matter.
            const float s = Dot(plane.normal, in.light) + plane.distance;
            facing[i] = false;
            keep = s > -kOnPlaneDistance;
            if (keep)
            {
                facing[i] = true;
                // Within the tolerance on either side the plane culls but makes no silhouette,
                // because an edge of it and the light would span almost the same plane again.
                valid[i] = s >= kOnPlaneDistance;
                // A light just outside keeps the plane through itself.
                if (s < 0.0f)
                    plane.distance -= s;
            }
        }
        if (keep && !tested[i])
        {
            out.planes[out.planeCount++] = plane;
            if (out.planeCount == ShadowCasterCull::kMaxPlanes)
                return;
        }
    }
    auto add = [&](int a, int b, int c)
    {
        // An edge is on the silhouette when just one of its two planes faces away from the light.
        // The lambda returns true once the output is full, which tells the loops to stop.
        if (facing[a] == facing[b] || !valid[a] || !valid[b])
            return false;
        Plane plane;
        if (AddShadowCasterCullPlane(in, a, b, c, plane))
            out.planes[out.planeCount++] = plane;
        return out.planeCount == ShadowCasterCull::kMaxPlanes;
    };
    // The four edges between neighbouring side planes; the far plane supplies the direction along
    // them. A side already tested skips its edge here.
    for (int j = 0; j < 4; ++j)
    {
        const int a = kSidePlanes[j];
        if (!tested[a] && add(a, kSidePlanes[(j + 1) % 4], kFarPlane))
            return;
    }
    // The four edges around the near plane and the four around the far plane. The side after m
    // meets both planes of the edge, so it gives the edge's direction.
    for (int p : {kNearPlane, kFarPlane})
    {
        if (tested[p])
            continue;
        for (int m = 0; m < 4; ++m)
            if (add(p, kSidePlanes[m], kSidePlanes[(m + 1) % 4]))
                return;
    }
}
}  // namespace

// The meaning of lightVector follows the light type: the direction the light travels for a
// directional light, the light's position for the others.
void CalculateShadowCasterCull(bool orthographic, const Plane cameraPlanes[6], const Matrix4x4f& clipToWorld,
                               const Vector3f& viewPosition, float nearScale, float farScale, int lightType,
                               const Vector3f& lightVector, ShadowCasterCull& out, const bool alreadyTested[6])
{
    const CasterCullInput input = {orthographic, cameraPlanes, &clipToWorld, viewPosition,
                                   nearScale,    farScale,     lightType == Light::kDirectional, lightVector};
    CalculateShadowCasterCull(input, out, alreadyTested);
}

void CalculateShadowCasterCull(bool orthographic, const Plane cameraPlanes[6], const Matrix4x4f& clipToWorld,
                               const Vector3f& viewPosition, float nearScale, float farScale, int lightType,
                               const Transform& lightTransform, ShadowCasterCull& out)
{
    const Vector3f light = lightType == Light::kDirectional ? lightTransform.TransformDirection(Vector3f::zAxis)
                                                            : lightTransform.GetPosition();
    const bool none[6] = {};
    CalculateShadowCasterCull(orthographic, cameraPlanes, clipToWorld, viewPosition, nearScale, farScale, lightType,
                              light, out, none);
}

// Expects parameters to be a copy of the camera's parameters already, and narrows it to this
// light. The planes come from the shadow frustum, so casters are culled for receivers up to the
// shadow distance.
void PrepareParametersCullShadowCasters(const ActiveLight& light, const ShadowCullData& data,
                                        SceneCullingParameters& parameters, ShadowedLight& shadowed)
{
    CreateCullingOutput(parameters.renderers, shadowed.visibleCasters);
    parameters.cullShadowCasters = true;
    const GameObject* gameObject = light.light != nullptr ? light.light->GetGameObjectPtr() : nullptr;
    const Transform* transform = gameObject != nullptr ? gameObject->QueryComponentTransform() : nullptr;
    ShadowCasterCull cull;
    if (transform != nullptr)
        CalculateShadowCasterCull(data.camera->GetOrthographic(), data.shadowCullPlanes, data.cameraClipToWorld,
                                  data.position, 1.0f, data.farPlaneScale, light.light->GetType(), *transform, cull);
    else
        for (int i = 0; i < 6; ++i)
            cull.planes[cull.planeCount++] = data.shadowCullPlanes[i];
    data.camera->CalculateCustomCullingParameters(parameters, cull.planes, cull.planeCount);
    if (transform != nullptr && light.light->GetType() == Light::kDirectional)
        parameters.lightDirection = transform->TransformDirection(Vector3f(0.0f, 0.0f, -1.0f));
}

namespace
{
constexpr int kMinCastersPerCullingJob = 4096;

// One renderer list of one shadowed light: block b keeps its casters in the
// slots [start, start + size) of the light's list for that renderer list,
// and the combine step packs them in block order.
struct ShadowCullingJobData
{
    // Points into the light's ShadowedLight record, as outputList does, so that record must not
    // move while jobs run. The context is held by value because the scheduling function's own copy
    // is gone by then.
    const SceneCullingParameters* cullingParameters = nullptr;
    ShadowCullContext context;
    bool callCustomCull = false;
    int lightType = Light::kDirectional;
    int rendererListIndex = 0;
    IndexList* outputList = nullptr;
    // A directional light's, while its camera culls with occlusion.
    const Umbra::ShadowCuller* culler = nullptr;
    // On entry a block's rangeSize is the number of renderers to test; its job replaces it with
    // the number of casters kept.
    BlockRange blockRanges[kMaximumBlockRangeCount];
    int jobCount = 0;
};

IndexList CullShadowCastersWithoutUmbraThreaded(ShadowCullingJobData& data, unsigned jobIndex)
{
    const BlockRange& range = data.blockRanges[jobIndex];
    const SceneCullingParameters& parameters = *data.cullingParameters;
    const RendererCullData& renderers = parameters.renderers[data.rendererListIndex];
    IndexList list;
    list.indices = data.outputList->indices + range.startIndex;
    list.size = 0;
    // The reserved size is the block's own slot count, so a job cannot write into the slots of its
    // neighbour.
    list.reservedSize = range.rangeSize;
    CullShadowCastersWithoutUmbra(list, parameters, renderers.bounds, range.startIndex,
                                  range.startIndex + range.rangeSize);
    ProcessIndexListIsNodeVisibleInOut(parameters, renderers.nodes, renderers.bounds, list);
    return list;
}

void CullLocalShadowCastersJob(void* userData, unsigned jobIndex)
{
    ShadowCullingJobData& data = *static_cast<ShadowCullingJobData*>(userData);
    IndexList list = CullShadowCastersWithoutUmbraThreaded(data, jobIndex);
    const RendererCullData& renderers = data.cullingParameters->renderers[data.rendererListIndex];
    // A light that is neither spot nor point gets no further test here.
    if (data.lightType == Light::kSpot)
        CullSpotShadows(list, renderers.nodes, renderers.bounds, data.context);
    else if (data.lightType == Light::kPoint)
        CullPointShadows(list, renderers.nodes, renderers.bounds, data.context);
    // Each job writes only its own block's entry. The start index stays, as the combine step needs
    // it to find the block's casters.
    data.blockRanges[jobIndex].rangeSize = list.size;
}

void CullDirectionalShadowCastersJob(void* userData, unsigned jobIndex)
{
    ShadowCullingJobData& data = *static_cast<ShadowCullingJobData*>(userData);
    const SceneCullingParameters& parameters = *data.cullingParameters;
    const RendererCullData& renderers = parameters.renderers[data.rendererListIndex];
    const CullingOutput* cameraOutput = parameters.cullingOutput;
    IUmbra* umbra = data.culler != nullptr ? GetIUmbra() : nullptr;
    IndexList list;
    // The flag is read here and not when scheduling, as scene culling may have cleared it in
    // between. Then the culler is unused and the plane test takes over.
    if (umbra != nullptr && cameraOutput != nullptr && cameraOutput->useOcclusionCulling)
    {
        const BlockRange& range = data.blockRanges[jobIndex];
        UmbraShadowCasterJob job;
        job.parameters = &parameters;
        job.culler = data.culler;
        job.rendererListIndex = data.rendererListIndex;
        // The occlusion module gets the base of the whole list together with the block range,
        // while the local list starts at the block's first slot.
        job.output = data.outputList->indices;
        list.indices = data.outputList->indices + range.startIndex;
        list.reservedSize = range.rangeSize;
        list.size = umbra->CullShadowCastersWithUmbraThreaded(job, range, static_cast<int>(jobIndex), data.jobCount);
        ProcessIndexListIsNodeVisibleInOut(parameters, renderers.nodes, renderers.bounds, list);
    }
    else
        list = CullShadowCastersWithoutUmbraThreaded(data, jobIndex);
    CullDirectionalShadows(list, renderers.nodes, renderers.bounds, data.context);
    if (data.callCustomCull && parameters.customCull != nullptr)
    {
        // The callback gets the list by reference and may change its sizes, so the reserved size
        // is remembered first. A returned size of -1 becomes 0, and one above the reserve is cut
        // to it; otherwise the combine step would read past the block.
        const int reserved = list.reservedSize;
        parameters.customCull(renderers.nodes, renderers.bounds, list, parameters.customCullUserData);
        list.size = list.size < 0 ? 0 : (list.size > reserved ? reserved : list.size);
    }
    data.blockRanges[jobIndex].rangeSize = list.size;
}

void CombineShadowCasterCullingIndexListsAndDestroyJob(void* userData)
{
    ShadowCullingJobData* data = static_cast<ShadowCullingJobData*>(userData);
    int32_t* indices = data->outputList->indices;
    int total = 0;
    for (int b = 0; b < data->jobCount; ++b)
    {
        const BlockRange& range = data->blockRanges[b];
        // The packed end never passes a block's start, because no block keeps more casters than it
        // has slots, so no entry is overwritten before it is read. With 10 casters kept at slot 0
        // and 7 at slot 4096, the seven move to slots 10 to 16 and the size becomes 17.
        for (int i = 0; i < range.rangeSize; ++i)
            indices[total + i] = indices[range.startIndex + i];
        total += range.rangeSize;
    }
    data->outputList->size = total;
    // The data was built with placement new, so it is destroyed by hand before its memory is
    // freed. No job of this list may use it after this point.
    data->~ShadowCullingJobData();
    free_alloc_internal(data, kMemTempJobAlloc);
}

// Mixed lights are baked into the lightmaps of lightmapped renderers, which
// then need no realtime shadow from them.
bool ExcludeLightmappedCasters(const Light& light, const SceneCullingParameters& parameters)
{
    return light.GetType() != Light::kArea && light.IsActuallyLightmapped() &&
           light.GetLightmapping() == Light::kLightmappingMixed && parameters.excludeLightmappedShadowCasters;
}

void ScheduleShadowCasterJobs(ShadowedLight& shadowed, const ShadowCullContext& context, int lightType,
                              const JobFence& dependsOn, JobForEachFunc job,
                              const Umbra::ShadowCuller* culler = nullptr)
{
    const SceneCullingParameters& parameters = shadowed.cullParameters;
    const int listCount = CountListsWithValidRendererCount(parameters.renderers);
    if (listCount == 0)
        return;
    // The set is announced with the number of lists that have renderers, and the loop schedules
    // one entry for each of those. The loop's skip condition has to agree with the count, or the
    // fence would cover the wrong number of jobs.
    BeginJobSet(shadowed.cullFence, listCount);
    for (int l = 0; l < kVisibleListCount; ++l)
    {
        const int count = parameters.renderers[l].rendererCount;
        if (count <= 0)
            continue;
        void* memory = malloc_internal(sizeof(ShadowCullingJobData), 16, kMemTempJobAlloc, 0, "", __LINE__);
        ShadowCullingJobData* data = new (memory) ShadowCullingJobData();
        data->cullingParameters = &parameters;
        data->context = context;
        data->callCustomCull = lightType == Light::kDirectional;
        data->lightType = lightType;
        data->rendererListIndex = l;
        data->outputList = &shadowed.visibleCasters.visible[l];
        data->culler = culler;
        data->jobCount = ConfigureBlockRangesWithMinIndicesPerJob(data->blockRanges, count, kMinCastersPerCullingJob);
        if (!ScheduleJobForEachJobSetInternal(shadowed.cullFence, job, data, data->jobCount, dependsOn,
                                              CombineShadowCasterCullingIndexListsAndDestroyJob, JobPriority_Normal))
        {
            // The combine step is what normally releases the data, so a failed schedule releases
            // it here.
            data->~ShadowCullingJobData();
            free_alloc_internal(data, kMemTempJobAlloc);
        }
    }
    EndJobSet(shadowed.cullFence, JobPriority_Normal);
}
// With occlusion: the visible renderers of the four lists after the static
// one as one index range, and both corners of every renderer of those lists.
void GenerateCombinedDynamicVisibleListJob(void* userData)
{
    // Renderers of several lists get one numbering by adding the sizes of the lists before them.
    // If the first of these lists has 100 renderers, index 5 of the second becomes 105, and its
    // corners are at 210 and 211.
    CullResults& results = *static_cast<CullResults*>(userData);
    const SceneCullingParameters& parameters = results.sceneCullParameters;
    results.shadowCasterIndices.clear();
    results.shadowCasterBounds.clear();
    int offset = 0;
    for (int l = kStaticRenderers + 1; l < kVisibleListCount; ++l)
    {
        const IndexList& visible = results.cullingOutput.visible[l];
        for (int i = 0; i < visible.size; ++i)
            results.shadowCasterIndices.push_back(visible.indices[i] + offset);
        const RendererCullData& list = parameters.renderers[l];
        // The bounds of hidden renderers are stored too, or the combined indices would not match
        // their positions.
        for (int r = 0; r < list.rendererCount; ++r)
        {
            results.shadowCasterBounds.push_back(list.bounds[r].GetMin());
            results.shadowCasterBounds.push_back(list.bounds[r].GetMax());
        }
        offset += list.rendererCount;
    }
}

struct ShadowCullerJobData
{
    CullResults* results;
    ShadowedLight* shadowed;
};

// Tells the light's shadow culler which receivers the camera sees.
void CreateShadowCullerJob(void* userData)
{
    ShadowCullerJobData* data = static_cast<ShadowCullerJobData*>(userData);
    CullResults& results = *data->results;
    ShadowedLight& shadowed = *data->shadowed;
    IUmbra* umbra = GetIUmbra();
    // If scene culling has switched occlusion off, the culler is left unbuilt; the caster jobs
    // read the flag too and then do not use it.
    if (umbra != nullptr && results.cullingOutput.useOcclusionCulling)
    {
        dynamic_array<Vector3f> corners(kMemTempJobAlloc);
        corners.reserve(2 * results.shadowCasterIndices.size());
        for (int32_t index : results.shadowCasterIndices)
        {
            corners.push_back(results.shadowCasterBounds[2 * size_t(index)]);
            corners.push_back(results.shadowCasterBounds[2 * size_t(index) + 1]);
        }
        // The last argument counts boxes, two corners each. The negated direction is the one in
        // which the light travels.
        umbra->BuildMaskShadowCuller(static_cast<Umbra::ShadowCuller*>(shadowed.umbraShadowCuller),
                                     static_cast<Umbra::Visibility*>(results.cullingOutput.occlusionVisibility),
                                     shadowed.cullParameters, -shadowed.cullParameters.lightDirection,
                                     corners.data(), static_cast<int>(corners.size() / 2));
    }
    // The job owns its data and frees it on both paths.
    free_alloc_internal(data, kMemTempJobAlloc);
}
}  // namespace

// May be called when there is no culler. Caster jobs hold the raw pointer, so they have to be
// finished first. The pointer is cleared even when the module is gone, so a second call does
// nothing.
void DeleteShadowCuller(ShadowedLight& shadowed)
{
    if (shadowed.umbraShadowCuller == nullptr)
        return;
    if (IUmbra* umbra = GetIUmbra())
        umbra->DeleteShadowCuller(static_cast<Umbra::ShadowCuller*>(shadowed.umbraShadowCuller));
    shadowed.umbraShadowCuller = nullptr;
}

// The range counts entries of shadowedLights, not of the active lights; each entry leads to its
// light through lightIndex.
void CullLocalLightShadowCasters(int begin, int end, CullResults& results)
{
    if (results.shadowCullData == nullptr)
        return;
    const ShadowCullData& data = *results.shadowCullData;
    for (int i = begin; i < end; ++i)
    {
        ShadowedLight& shadowed = results.shadowedLights[i];
        const ActiveLight& active = results.activeLights.lights[shadowed.lightIndex];
        const Light& light = *active.light;
        // Each light gets its own copy of the scene parameters, since the next call replaces the
        // planes in it and the jobs read it later.
        shadowed.cullParameters = results.sceneCullParameters;
        PrepareParametersCullShadowCasters(active, data, shadowed.cullParameters, shadowed);

        ShadowCullContext context;
        context.shadowCullData = &data;
        context.cullingMask = data.camera->GetCullingMask() & light.GetCullingMask();
        context.excludeLightmapped = ExcludeLightmappedCasters(light, shadowed.cullParameters);
        if (light.GetType() == Light::kSpot)
        {
            Matrix4x4f projection;
            projection.SetPerspectiveCotan(light.GetCotanHalfSpotAngle(), 0.0001f, light.GetRange());
            Matrix4x4f flip;
            // The projection looks down negative Z while the light shines along its positive Z
            // axis. Read from right to left, the product takes world space to light space, mirrors
            // Z and projects: a point 5 in front of the light goes to Z -5 and ends with a
            // positive w.
            flip.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
            context.spotLightMatrix = projection;
            context.spotLightMatrix *= flip;
            context.spotLightMatrix *= light.GetWorldToLocalMatrix();
            ExtractProjectionPlanes(context.spotLightMatrix, context.spotFrustum);
        }
        else if (active.sourceIndex >= 0 && size_t(active.sourceIndex) < results.lightCullSpheres.size())
        {
            // The sphere's centre is in x, y and z and its radius in w. The list is indexed by the
            // light's source index, not by its place among the shadowed lights.
            const Vector4f& sphere = results.lightCullSpheres[size_t(active.sourceIndex)];
            context.sphereCenter = Vector3f(sphere.x, sphere.y, sphere.z);
            context.sphereRadius = sphere.w;
        }
        ScheduleShadowCasterJobs(shadowed, context, light.GetType(), results.sceneCullingFence,
                                 CullLocalShadowCastersJob);
    }
}

// Takes the first count entries of shadowedLights, which must be the directional ones. With
// occlusion the work runs as a chain: scene culling, the combined receiver list, one culler per
// light, then that light's caster jobs.
void CullDirectionalShadowCasters(int count, const SceneCullingParameters& cameraParameters, CullResults& results)
{
    if (count == 0 || !cameraParameters.cullShadowCasters || results.shadowCullData == nullptr)
        return;
    const ShadowCullData& data = *results.shadowCullData;
    // The culling jobs may still switch occlusion off for this frame; the
    // caster jobs read the flag after them.
    IUmbra* umbra = results.cullingOutput.occlusionVisibility != nullptr ? GetIUmbra() : nullptr;
    if (umbra != nullptr)
        ScheduleJobDependsInternal(results.combinedListFence, GenerateCombinedDynamicVisibleListJob, &results,
                                   results.sceneCullingFence, JobPriority_High);
    for (int i = 0; i < count; ++i)
    {
        ShadowedLight& shadowed = results.shadowedLights[i];
        const ActiveLight& active = results.activeLights.lights[shadowed.lightIndex];
        shadowed.cullParameters = cameraParameters;
        PrepareParametersCullShadowCasters(active, data, shadowed.cullParameters, shadowed);
        // A light with nothing to test gets neither a culler nor a job.
        if (CountListsWithValidRendererCount(shadowed.cullParameters.renderers) == 0)
            continue;
        ShadowCullContext context;
        context.shadowCullData = &data;
        context.cullingMask = active.light->GetCullingMask() & cameraParameters.cullingMask;
        context.excludeLightmapped = ExcludeLightmappedCasters(*active.light, shadowed.cullParameters);
        if (umbra == nullptr)
        {
            ScheduleShadowCasterJobs(shadowed, context, Light::kDirectional, results.sceneCullingFence,
                                     CullDirectionalShadowCastersJob);
            continue;
        }
        // The record may still hold a culler from earlier use; overwriting the pointer would leak
        // it.
        DeleteShadowCuller(shadowed);
        Umbra::ShadowCuller* culler = umbra->CreateShadowCuller();
        shadowed.umbraShadowCuller = culler;
        void* memory = malloc_internal(sizeof(ShadowCullerJobData), 16, kMemTempJobAlloc, 0, "", __LINE__);
        ShadowCullerJobData* job = new (memory) ShadowCullerJobData{&results, &shadowed};
        JobFence cullerReady;
        ScheduleJobDependsInternal(cullerReady, CreateShadowCullerJob, job, results.combinedListFence,
                                   JobPriority_High);
        ScheduleShadowCasterJobs(shadowed, context, Light::kDirectional, cullerReady, CullDirectionalShadowCastersJob,
                                 culler);
        // The caster jobs already depend on this local fence and the light's own fence covers
        // them, so it is dropped without waiting.
        ClearFenceWithoutSync(cullerReady);
    }
}

// Sets for each caster a bit mask of the cascades it can reach. On the early return below the
// masks are left as they were, so the caller has to give them a starting value.
void CullDirectionalCascades(ShadowCasterData* casters, int casterCount, const ShadowCascadeInfo* cascades,
                             int cascadeCount, const Quaternionf& lightRotation, const Vector3f& lightDirection,
                             const ShadowCullData& data)
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    const int projection = quality != nullptr ? quality->GetCurrent().shadowProjection : 1;
    if ((projection == 0 && cascadeCount == 1) || cascadeCount <= 0)
        return;
    // The local arrays and the mask cover four cascades; those beyond are ignored.
    if (cascadeCount > 4)
        cascadeCount = 4;
    Matrix3x3f rotation;
    QuaternionToMatrix(lightRotation, rotation);
    // The first two columns of the rotation are the light's X and Y axes in world space.
    // Projecting on them drops the depth along the light, which does not matter for whether a
    // shadow can reach a sphere.
    const Vector3f lightX(rotation.Get(0, 0), rotation.Get(1, 0), rotation.Get(2, 0));
    const Vector3f lightY(rotation.Get(0, 1), rotation.Get(1, 1), rotation.Get(2, 1));
    Vector3f spheres[4];  // light-space x, y and the radius
    ShadowCasterCull culls[4];
    const float cameraNear = data.camera != nullptr ? data.camera->GetNear() : data.projectionNear;
    for (int i = 0; i < cascadeCount; ++i)
    {
        const ShadowCascadeInfo& cascade = cascades[i];
        if (!cascade.enabled)
            continue;
        if (projection == 1)
            spheres[i] = Vector3f(Dot(lightX, cascade.outerSphereCenter), Dot(lightY, cascade.outerSphereCenter),
                                  cascade.outerSphereRadius);
        // A single cascade spans the whole shadow range, which the light's own culling has already
        // tested, so its sphere is enough.
        if (cascadeCount == 1)
            continue;
        Plane planes[6];
        for (int p = 0; p < 6; ++p)
            planes[p] = data.shadowCullPlanes[p];
        planes[kNearPlane].distance += cascade.minViewDistance - cameraNear;
        // For a camera at the origin with a shadow distance of 150 and a cascade ending at 40,
        // this takes 110 off the plane's distance and leaves 40.
        planes[kFarPlane].distance += cascade.maxViewDistance - data.shadowDistance;
        // The light's culling has already applied the four sides, and the shared near and far
        // planes of the first and last cascade. Only the planes that cut between cascades, and the
        // silhouettes they form with the sides, are left to add.
        const bool tested[6] = {true, true, true, true, i == 0, i == cascadeCount - 1};
        const bool orthographic = data.camera != nullptr && data.camera->GetOrthographic();
        CalculateShadowCasterCull(orthographic, planes, data.cameraClipToWorld, data.position,
                                  cascade.minViewDistance / data.projectionNear,
                                  cascade.maxViewDistance / data.projectionFar, Light::kDirectional, lightDirection,
                                  culls[i], tested);
    }
    for (int c = 0; c < casterCount; ++c)
    {
        ShadowCasterData& caster = casters[c];
        // All cascades start as reachable, so three cascades give binary 111. The tests below only
        // clear bits, and a disabled cascade is skipped by them and keeps its bit.
        uint32_t visible = (1u << cascadeCount) - 1u;
        const AABB& bounds = *caster.worldAABB;
        if (projection == 1)
        {
            // The length of the half extents is the radius of a sphere around the box. Seen along
            // the light, caster and cascade become two circles: radii 2 and 10 reach 12, so
            // centres 13 apart clear the bit.
            const float extent = Magnitude(bounds.GetExtent());
            const Vector3f center = bounds.GetCenter();
            const float x = Dot(lightX, center);
            const float y = Dot(lightY, center);
            for (int i = 0; i < cascadeCount; ++i)
            {
                if (!cascades[i].enabled)
                    continue;
                const float dx = x - spheres[i].x;
                const float dy = y - spheres[i].y;
                const float reach = extent + spheres[i].z;
                if (dx * dx + dy * dy > reach * reach)
                    visible &= ~(1u << i);
            }
        }
        // The plane test runs for the cascades that the circles left set. A single cascade has no
        // planes of its own, so it is skipped.
        if (cascadeCount >= 2)
            for (int i = 0; i < cascadeCount; ++i)
                if (cascades[i].enabled && (visible & (1u << i)) != 0 &&
                    !IntersectAABBPlaneBounds(bounds, culls[i].planes, culls[i].planeCount))
                    visible &= ~(1u << i);
        caster.visibleCascades = visible;
    }
}
