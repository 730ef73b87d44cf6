/*
 * Turns the light manager's list into the ordered ActiveLights records of one camera.
 * FindActiveLights splits the usable lights into directional and local ones, CullLocalLights sorts
 * the local spheres on worker blocks into a visible and a near-view list, and AddActiveLocalLights
 * turns both lists into records. Directional lights go in first, because their count is taken from
 * the size of the whole record array. A local light keeps one index through the light, sphere and
 * shadow flag arrays and both lists, while fades runs parallel to the near-view list. The culling
 * fence has to be complete before the lists are read or any of these arrays is resized.
 */
#include "Runtime/Camera/LightCulling.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Culling/CullingParameters.h"
#include "Runtime/Culling/SceneNode.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/PerObjectLightCulling.h"
#include "Runtime/Camera/ShadowCullData.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Interfaces/IUmbra.h"
#include "Runtime/Geometry/BoundingUtils.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Compared with the plain intensity, not the luminance, so a black light of intensity 1 still
// passes this test.
constexpr float kMinLightIntensity = 0.001f;
// A shadowed light of luminance 0.1 scores 1.6 and beats an unshadowed one of 1.5.
constexpr float kShadowedDirectionalScore = 16.0f;
// In viewport units of 0..1: on a target 1920 pixels wide this is about 0.02 pixel.
constexpr float kDegenerateRectSize = 0.00001f;

// One culling pass over all local lights. Block b owns the slots
// [range.startIndex, range.startIndex + range.rangeSize) of both index lists
// and of the fade array; the combine job packs them in block order.
struct LocalLightCullJobData
{
    // Copied into the job data, so the caller's CullingParameters may go away once the jobs are
    // scheduled. The pointers below are borrowed and must stay valid, and their arrays unresized,
    // until the fence completes.
    Plane planes[CullingParameters::kMaxCullingPlanes];
    int planeCount = 0;
    const Vector4f* spheres = nullptr;
    IndexList* visible = nullptr;
    IndexList* nearView = nullptr;
    float* fades = nullptr;
    UmbraLocalLightJob occlusion;  // output null: no occlusion
    BlockRange blocks[kMaximumBlockRangeCount];
    // Each block's job writes just its own entry of the two count arrays; the combine job reads
    // them after the blocks are done.
    int visibleCount[kMaximumBlockRangeCount] = {};
    int nearViewCount[kMaximumBlockRangeCount] = {};
    int blockCount = 0;
};

// Tests the spheres of one block and writes the results to the block's own slots, so blocks
// running at once need no lock. A block yields at most rangeSize entries per list, which is why
// its slots cannot run into those of the next block.
void FrustumCullLocalLightsJob(void* userData, unsigned blockIndex)
{
    auto& data = *static_cast<LocalLightCullJobData*>(userData);
    const BlockRange& block = data.blocks[blockIndex];
    int32_t* visible = data.visible->indices + block.startIndex;
    int32_t* nearView = data.nearView->indices + block.startIndex;
    float* fades = data.fades + block.startIndex;
    int visibleCount = 0;
    int nearCount = 0;
    for (int i = block.startIndex; i < block.startIndex + block.rangeSize; ++i)
    {
        const Vector4f& sphere = data.spheres[i];
        // The distance is that of the sphere's centre, so d < r means the sphere reaches into the
        // frustum.
        const float d = PointDistanceToFrustum(sphere, data.planes, data.planeCount);
        const float r = sphere.w;
        // Visible below one radius, near view from one up to but not including two radii, dropped
        // beyond. The division by r below cannot meet a zero radius, since r <= d < 2r requires r
        // > 0.
        if (d < r)
            visible[visibleCount++] = i;
        else if (d < 2.0f * r)
        {
            // Falls from 1 at one radius towards 0 at two: radius 2 and distance 3 give 1 - (3 -
            // 2) / 2 = 0.5. It must use the same slot as the index written next, hence the
            // increment comes after both.
            fades[nearCount] = 1.0f - (d - r) / r;
            nearView[nearCount++] = i;
        }
    }
    // Without an occlusion output or an Umbra interface, the frustum result stands as it is.
    // Near-view lights are not tested for occlusion.
    IUmbra* umbra = data.occlusion.output != nullptr ? GetIUmbra() : nullptr;
    if (umbra != nullptr && visibleCount > 0)
    {
        // The shared description is copied because blocks run at the same time and each needs its
        // own visible pointer.
        UmbraLocalLightJob job = data.occlusion;
        job.visible = visible;
        // Goes in as the block's start with the number of frustum survivors; rangeSize comes back
        // as the number of lights still visible.
        BlockRange kept = block;
        kept.rangeSize = visibleCount;
        umbra->OcclusionCullLocalLights(job, kept);
        visibleCount = kept.rangeSize;
    }
    data.visibleCount[blockIndex] = visibleCount;
    data.nearViewCount[blockIndex] = nearCount;
}

// Closes the gaps the blocks left. With blocks starting at 0 and 16 that kept 5 and 3 visible
// lights, the second block's entries move from slots 16..18 to 5..7 and the size becomes 8.
// Packing in block order keeps the result independent of which worker finished first.
void FrustumCullLocalLightsCombineJob(void* userData)
{
    auto* data = static_cast<LocalLightCullJobData*>(userData);
    int visibleTotal = 0;
    int nearTotal = 0;
    for (int b = 0; b < data->blockCount; ++b)
    {
        const int start = data->blocks[b].startIndex;
        // Destinations never pass their sources, so moving forward is safe.
        std::memmove(data->visible->indices + visibleTotal, data->visible->indices + start,
                     sizeof(int32_t) * data->visibleCount[b]);
        // Indices and fades move by the same offsets and counts; otherwise fades[k] would no
        // longer belong to entry k of the near-view list.
        std::memmove(data->nearView->indices + nearTotal, data->nearView->indices + start,
                     sizeof(int32_t) * data->nearViewCount[b]);
        std::memmove(data->fades + nearTotal, data->fades + start, sizeof(float) * data->nearViewCount[b]);
        visibleTotal += data->visibleCount[b];
        nearTotal += data->nearViewCount[b];
    }
    // Both sizes stay zero from scheduling until here, so a reader that does not wait for the
    // fence sees empty lists.
    data->visible->size = visibleTotal;
    data->nearView->size = nearTotal;
    // The job data was built with placement new by CullLocalLights and ends here, after its last
    // use. The destructor has to be called by hand, and the memory goes back under the label it
    // was allocated with.
    data->~LocalLightCullJobData();
    free_alloc_internal(data, kMemTempJobAlloc);
}

float DirectionalLightScore(const Light& light)
{
    const float score = GetLightLuminance(light);
    return light.GetShadows().m_Type != 0 ? score * kShadowedDirectionalScore : score;
}

// Fills the fields that do not depend on the light's place in the view. Local set-up relies on
// this running first, since the volume code reads lightType and the shadow rule reads bakedState.
void SetupActiveLightCommon(ActiveLight& out, Light& light)
{
    out.light = &light;
    out.shadowedLight = nullptr;
    out.bakedState = GetLightBakedState(light);
    out.cullingMask = light.GetCullingMask();
    out.hasCookie = light.GetCookie() != nullptr;
    out.lightRenderMode = light.GetRenderMode();
    out.lightType = light.GetType();
    out.luminance = GetLightLuminance(light);
}

// A directional light has no position to cull by, so it gets infinite bounds, the full viewport
// and no plane crossing. Position, range and sourceIndex are not written here.
void SetupActiveDirectionalLight(ActiveLight& out, Light& light)
{
    SetupActiveLightCommon(out, light);
    out.bounds = AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f::infinityVec);
    out.insideShadowRange = true;
    out.isVisible = true;
    out.intersectsNear = false;
    out.intersectsFar = false;
    out.screenRect = Rectf(0.0f, 0.0f, 1.0f, 1.0f);
    out.isOffscreen = false;
    out.intensityFade = 1.0f;
}

Matrix4x4f LightLocalToWorldNoScale(const Light& light)
{
    Matrix4x4f localToWorld;
    // If the matrix cannot be inverted, the light keeps its position but loses its rotation, which
    // matters for spots and not for points.
    if (!InvertMatrix4x4_General3D(light.GetWorldToLocalMatrix().GetPtr(), localToWorld.GetPtr()))
        localToWorld.SetTranslate(light.GetWorldPosition());
    return localToWorld;
}

// Input for one local light record. The two camera pointers are set once in a base copy; the pass
// over a list fills rect, visible and fade, and AppendLocalLight fills the rest.
struct LocalLightSetup
{
    const ShadowCullData* shadowCullData;
    const LocalLightCullingParameters* parameters;
    Light* light;
    Matrix4x4f localToWorld;
    Vector4f sphere;
    Rectf rect;
    bool visible;
    float fade;
    // Index into the local light and sphere arrays, not into the active records.
    int sourceIndex;
};

// Returns the distance of the light volume's nearest point in front of the eye.
float SetupLocalLightVolume(ActiveLight& out, const LocalLightSetup& setup)
{
    const LocalLightCullingParameters& p = *setup.parameters;
    const Vector3f centre(setup.sphere.x, setup.sphere.y, setup.sphere.z);
    const float r = setup.sphere.w;
    // The eye plane passes through the camera, so this is the depth along the view direction,
    // negative behind the eye.
    const float depth = p.eyePlane.GetDistanceToPoint(centre);
    // Both limits are moved inwards by 0.1 percent, so a volume that barely touches a plane counts
    // as crossing it: near 0.3 becomes 0.3003 and far 1000 becomes 999.
    const float nearLimit = p.nearPlaneDistance * 1.001f;
    const float farLimit = p.farPlaneDistance * 0.999f;
    if (out.lightType == Light::kPoint)
    {
        out.bounds = AABB(centre, Vector3f(r, r, r));
        // The crossing tests use an enlarged radius, the bounds and the returned distance the
        // plain one. At depth 10 with radius 1 the planes are tested against 8.73 and 11.27, while
        // 9 is returned.
        out.intersectsNear = depth - 1.27f * r <= nearLimit;
        out.intersectsFar = depth + 1.27f * r >= farLimit;
        return depth - r;
    }
    SpotLightBounds points;
    CalculateSpotLightBounds(setup.light->GetRange(), setup.light->GetCotanHalfSpotAngle(), setup.localToWorld,
                             points);
    // Starting from opposite infinities lets the first corner set both ends of the depth interval.
    float minDepth = Vector3f::infinity;
    float maxDepth = -Vector3f::infinity;
    MinMaxAABB box;
    for (const Vector3f& point : points.points)
    {
        const float pointDepth = p.eyePlane.GetDistanceToPoint(point);
        minDepth = std::min(minDepth, pointDepth);
        maxDepth = std::max(maxDepth, pointDepth);
        box.Encapsulate(point);
    }
    // The nearest corner and the sphere's nearest point both bound the light from the front, so
    // the larger value is the tighter one: a corner at 5.5 and a sphere at depth 10 with radius 4
    // give 6.
    const float nearest = std::max(minDepth, depth - r);
    out.intersectsNear = nearest <= nearLimit;
    out.intersectsFar = maxDepth >= farLimit;
    // A spot that begins past the far plane keeps its record and its place in the counts, but with
    // an empty rectangle. isOffscreen is left alone, as it tells which list the light came from.
    if (nearest > p.farPlaneDistance)
    {
        out.isVisible = false;
        out.screenRect = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    }
    out.bounds = AABB(box);
    return nearest;
}

// Tells whether shadows of this light can matter in the view. The depth test comes first as it
// settles far lights without a volume test; the box test needs out.bounds, so
// SetupLocalLightVolume must have run.
bool LocalLightInsideShadowRange(const ActiveLight& out, const LocalLightSetup& setup, float nearest)
{
    const ShadowCullData& scd = *setup.shadowCullData;
    if (nearest >= scd.shadowDistance || !setup.parameters->shadowsPossible)
        return false;
    if (scd.useSphereCulling)
    {
        const Vector3f centre(setup.sphere.x, setup.sphere.y, setup.sphere.z);
        // Two spheres touch when their centres are no further apart than the sum of the radii.
        // Comparing squares avoids the root, and touching counts as inside.
        const float reach = setup.sphere.w + scd.shadowCullRadius;
        return SqrMagnitude(centre - scd.shadowCullCenter) <= reach * reach;
    }
    return IsObjectWithinShadowRange(scd, out.bounds);
}

// The order matters: visibility and rectangle are first taken from the set-up, and then the volume
// step and the shadow rule may clear them.
void SetupActiveLocalLight(ActiveLight& out, const LocalLightSetup& setup)
{
    Light& light = *setup.light;
    SetupActiveLightCommon(out, light);
    out.screenRect = setup.rect;
    out.isVisible = setup.visible;
    out.isOffscreen = !setup.visible;
    out.intensityFade = setup.fade;
    out.sourceIndex = setup.sourceIndex;
    out.position = light.GetWorldPosition();
    out.range = light.GetRange();
    const float nearest = SetupLocalLightVolume(out, setup);
    out.insideShadowRange = LocalLightInsideShadowRange(out, setup, nearest);
    // A mixed light beyond the shadow range is hidden but not removed, so the counts of the passes
    // still match the records. A realtime light in the same place stays visible.
    if (out.bakedState == kLightBakedMixed && !out.insideShadowRange)
    {
        out.isVisible = false;
        out.screenRect = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    }
}

void AppendLocalLight(ActiveLights& active, LocalLightSetup& setup, Light* const* localLights,
                      const dynamic_array<Vector4f>& spheres, int sourceIndex)
{
    // Light, sphere and sourceIndex come from the same index, which ties the record back to the
    // input arrays.
    setup.light = localLights[sourceIndex];
    setup.sphere = spheres[sourceIndex];
    setup.sourceIndex = sourceIndex;
    setup.localToWorld = LightLocalToWorldNoScale(*setup.light);
    // The new record is referenced just for the length of this call, because a later append may
    // move the array.
    SetupActiveLocalLight(active.lights.push_back_construct(), setup);
}

void AddVisibleLocalLightsOfType(const LocalLightSetup& base, int type, Light* const* localLights,
                                 const dynamic_array<Vector4f>& spheres, const IndexList& visible,
                                 IndexList& nearView, dynamic_array<float>& fades, ActiveLights& active,
                                 int32_t& counter)
{
    // Walks the whole visible list and takes one light type, so records of a type stay together
    // and in list order. A light ends up as a record, in the near-view list, or dropped.
    for (int k = 0; k < visible.size; ++k)
    {
        const int i = visible.indices[k];
        Light& light = *localLights[i];
        if (light.GetType() != type)
            continue;
        LocalLightSetup setup = base;
        setup.localToWorld = LightLocalToWorldNoScale(light);
        if (!CalculateLightScreenBounds(*base.shadowCullData, light, setup.localToWorld, setup.rect))
        {
            // Nothing of it in front of the near plane: keep it as a near-view
            // light (the list has room for every light; a shorter one drops it).
            if (nearView.size < nearView.reservedSize && nearView.size < static_cast<int>(fades.size()))
            {
                // Fade 1 because the light was not dimmed by distance. The entry is turned into a
                // record by the near-view pass, which therefore has to run after the visible
                // passes.
                fades[nearView.size] = 1.0f;
                nearView.indices[nearView.size++] = i;
            }
            continue;
        }
        // The volume projects onto the view but covers practically nothing, so the light is
        // dropped from both groups. One thin side is enough: a width of 0 with a height of 0.2 is
        // dropped too.
        if (setup.rect.width <= kDegenerateRectSize || setup.rect.height <= kDegenerateRectSize)
            continue;
        setup.visible = true;
        setup.fade = 1.0f;
        AppendLocalLight(active, setup, localLights, spheres, i);
        // Counts appended records, so moved and dropped lights are left out.
        ++counter;
    }
}

// Near-view lights get a record with no rectangle and their fade, so later steps can still use
// them for objects at the edge of the view.
void AddNearViewLocalLightsOfType(const LocalLightSetup& base, int type, Light* const* localLights,
                                  const dynamic_array<Vector4f>& spheres, const IndexList& nearView,
                                  const dynamic_array<float>& fades, ActiveLights& active, int32_t& counter)
{
    for (int k = 0; k < nearView.size; ++k)
    {
        const int i = nearView.indices[k];
        if (localLights[i]->GetType() != type)
            continue;
        LocalLightSetup setup = base;
        setup.rect = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
        setup.visible = false;
        // Indexed by the position in the list, not by the light index i.
        setup.fade = fades[k];
        AppendLocalLight(active, setup, localLights, spheres, i);
        ++counter;
    }
}
}  // namespace

// --- Which lights count ---

float GetLightLuminance(const Light& light)
{
    const ColorRGBAf& c = light.GetColor();
    // The weights add up to 1, so a white light's luminance equals its intensity; pure green at
    // intensity 2 gives 1.18.
    return light.GetIntensity() * (0.3f * c.r + 0.59f * c.g + 0.11f * c.b);
}

// Area lights count as fully baked whatever their lightmap state. The mixed setting matters just
// for lights that really are lightmapped; without that they are realtime.
int32_t GetLightBakedState(const Light& light)
{
    if (light.GetType() == Light::kArea)
        return kLightBakedFully;
    if (light.IsActuallyLightmapped())
        return light.GetLightmapping() == Light::kLightmappingMixed ? kLightBakedMixed : kLightBakedFully;
    return kLightRealtime;
}

bool IsValidRenderingLight(const Light& light, uint32_t cameraMask)
{
    if (light.GetType() == Light::kArea)
        return false;
    // A fully baked light is already in the lightmaps and would be added twice. Mixed lights pass,
    // as they still have a realtime part.
    if (light.IsActuallyLightmapped() && light.GetLightmapping() != Light::kLightmappingMixed)
        return false;
    // One layer shared by light and camera is enough.
    if ((light.GetCullingMask() & cameraMask) == 0)
        return false;
    if (light.GetIntensity() < kMinLightIntensity)
        return false;
    return light.IsValidToRender();
}

int GetBrightestDirectionalLightIndex(Light* const* lights, int count)
{
    int best = -1;
    // Lies below the zero score of a black light, so such a light can still become the main one if
    // there is no better.
    float bestScore = -1.0f;
    for (int i = 0; i < count; ++i)
    {
        // Render mode 2 means not important and rules the light out however bright it is.
        if (lights[i]->GetRenderMode() == 2)
            continue;
        const float score = DirectionalLightScore(*lights[i]);
        // The strict comparison keeps the first of several equal lights, so the choice follows the
        // input order.
        if (score > bestScore)
        {
            bestScore = score;
            best = i;
        }
    }
    return best;
}

Light* FindBrightestDirectionalLight(bool onlyRenderable)
{
    dynamic_array<Light*> lights(kMemTempAlloc);
    lights.reserve(8);
    for (ListNode<Light>& node : GetLightManager().GetLights())
    {
        Light* light = node.GetData();
        if (light->GetType() != Light::kDirectional)
            continue;
        // With all layers set, the mask test rejects just lights whose own culling mask is empty.
        if (onlyRenderable && !IsValidRenderingLight(*light, 0xFFFFFFFFu))
            continue;
        lights.push_back(light);
    }
    // The index refers to the temporary list, not to the manager's. It can be -1 even with lights
    // in the list, if all of them are not important.
    const int index = GetBrightestDirectionalLightIndex(lights.begin(), static_cast<int>(lights.size()));
    return index >= 0 ? lights[index] : nullptr;
}

void FindActiveLights(const ShadowCullData& shadowCullData, dynamic_array<Light*>& dirLights,
                      dynamic_array<Light*>& localLights, dynamic_array<Vector4f>& spheres,
                      dynamic_array<uint8_t>& shadowFlags)
{
    const uint32_t mask = shadowCullData.camera != nullptr ? shadowCullData.camera->GetCullingMask() : 0xFFFFFFFFu;
    FindActiveLights(mask, dirLights, localLights, spheres, shadowFlags);
}

// Appends without clearing. A local light adds one entry to each of the three local arrays, so
// they should come in equally long, normally empty, for one index to fit them all.
void FindActiveLights(uint32_t cameraMask, dynamic_array<Light*>& dirLights, dynamic_array<Light*>& localLights,
                      dynamic_array<Vector4f>& spheres, dynamic_array<uint8_t>& shadowFlags)
{
    for (ListNode<Light>& node : GetLightManager().GetLights())
    {
        Light* light = node.GetData();
        if (!IsValidRenderingLight(*light, cameraMask))
            continue;
        switch (light->GetType())
        {
            case Light::kDirectional:
                dirLights.push_back(light);
                break;
            case Light::kSpot:
            case Light::kPoint:
            {
                // A spot's sphere is centred on its tip and has to reach the rim of the cone,
                // which lies range / cos(half angle) away: range 4 and a half angle of 60 degrees
                // give radius 8.
                const float radius = light->GetType() == Light::kPoint
                                         ? light->GetRange()
                                         : light->GetRange() * light->GetInvCosHalfSpotAngle();
                localLights.push_back(light);
                spheres.push_back(Vector4f(light->GetWorldPosition(), radius));
                shadowFlags.push_back(light->GetShadows().m_Type != 0 ? 1 : 0);
                break;
            }
            // Area lights do not get here, since IsValidRenderingLight has already refused them.
            default:
                ErrorStringObject("Unsupported light type", light->GetInstanceID());
                break;
        }
    }
}

// Puts the main light at index 0 and the others behind it in input order. Without a main light the
// records follow the input order alone.
void AddDirectionalLights(Light* const* lights, int count, ActiveLights& active)
{
    active.hasDirShadowLights = false;
    const int main = GetBrightestDirectionalLightIndex(lights, count);
    active.hasMainLight = main >= 0;
    auto add = [&](Light& light) {
        SetupActiveDirectionalLight(active.lights.push_back_construct(), light);
        if (light.GetShadows().m_Type != 0)
            active.hasDirShadowLights = true;
    };
    if (main >= 0)
        add(*lights[main]);
    for (int i = 0; i < count; ++i)
    {
        if (i != main)
            add(*lights[i]);
    }
    // The size of the whole array, so active.lights must be empty on entry and local lights must
    // come later.
    active.numDirLights = static_cast<int32_t>(active.lights.size());
}

// --- Local lights ---

void CullLocalLights(JobFence& fence, const JobFence& dependsOn, const CullingParameters& cullingParameters,
                     const dynamic_array<Vector4f>& spheres, IndexList& visible, IndexList& nearView,
                     dynamic_array<float>& fades, const LocalLightOcclusion& occlusion)
{
    const int count = static_cast<int>(spheres.size());
    // Reset before any early return, so the caller finds empty lists when there are no lights or
    // the lists are too short.
    visible.size = 0;
    nearView.size = 0;
    if (count == 0)
        return;
    // Each block writes its lights' slots in place, so both lists need room for all.
    if (visible.reservedSize < count || nearView.reservedSize < count)
    {
        ErrorString("Light culling index lists are smaller than the light count");
        return;
    }
    // Sized before its pointer goes to the jobs, as a later resize could move the storage under
    // them.
    fades.resize_uninitialized(static_cast<uint32_t>(count));
    // On the heap because the jobs outlive this call; the combine job frees it.
    void* memory = malloc_internal(sizeof(LocalLightCullJobData), 16, kMemTempJobAlloc, 0, "", 0);
    auto* data = new (memory) LocalLightCullJobData;
    // Planes above the limit are ignored, which can let more lights through but cannot cull a
    // visible one.
    data->planeCount = std::min(cullingParameters.cullingPlaneCount, CullingParameters::kMaxCullingPlanes);
    std::copy(cullingParameters.cullingPlanes, cullingParameters.cullingPlanes + data->planeCount, data->planes);
    data->spheres = spheres.begin();
    data->visible = &visible;
    data->nearView = &nearView;
    data->fades = fades.begin();
    if (occlusion.output != nullptr && occlusion.output->occlusionVisibility != nullptr)
    {
        data->occlusion.output = occlusion.output;
        data->occlusion.tome = occlusion.tome;
        data->occlusion.spheres = spheres.begin();
        data->occlusion.sphereCount = count;
        data->occlusion.lightFlags = occlusion.lightFlags;
    }
    data->blockCount = ConfigureBlockRangesWithMinIndicesPerJob(data->blocks, count, kMinLightsPerCullingJob);
    // From here the jobs own data. The combine job may already have freed it when this call
    // returns, so it must not be touched afterwards.
    ScheduleJobForEachDependsInternal(fence, FrustumCullLocalLightsJob, data, data->blockCount, dependsOn,
                                      FrustumCullLocalLightsCombineJob);
}

LocalLightCullingParameters MakeLocalLightCullingParameters(const ShadowCullData& shadowCullData)
{
    LocalLightCullingParameters p;
    p.eyePlane.normal = shadowCullData.viewDir;
    // Makes the plane pass through the camera: at (0, 0, 5) looking along +z the distance is -5,
    // and a point at z = 15 has depth 10.
    p.eyePlane.distance = -Dot(shadowCullData.position, shadowCullData.viewDir);
    if (const Camera* camera = shadowCullData.camera)
    {
        p.nearPlaneDistance = camera->GetNear();
        p.farPlaneDistance = camera->GetFar();
        p.cullingMask = camera->GetCullingMask();
    }
    else
    {
        // Without a camera the planes come from the projection and cullingMask keeps its default
        // of all layers.
        p.nearPlaneDistance = shadowCullData.projectionNear;
        p.farPlaneDistance = shadowCullData.projectionFar;
    }
    // A shadow distance that ends before the near plane lets every later shadow range test fail
    // early.
    p.shadowsPossible = shadowCullData.shadowDistance > p.nearPlaneDistance;
    return p;
}

void AddActiveLocalLights(const ShadowCullData& shadowCullData, Light* const* localLights,
                          const dynamic_array<Vector4f>& spheres, const IndexList& visible, IndexList& nearView,
                          dynamic_array<float>& fades, ActiveLights& active)
{
    AddActiveLocalLights(shadowCullData, MakeLocalLightCullingParameters(shadowCullData), localLights, spheres,
                         visible, nearView, fades, active);
}

void AddActiveLocalLights(const ShadowCullData& shadowCullData, const LocalLightCullingParameters& parameters,
                          Light* const* localLights, const dynamic_array<Vector4f>& spheres,
                          const IndexList& visible, IndexList& nearView, dynamic_array<float>& fades,
                          ActiveLights& active)
{
    LocalLightSetup base{};
    base.shadowCullData = &shadowCullData;
    base.parameters = &parameters;
    // Pass 1 may move lights to the near-view list, which has room for every light.
    if (fades.size() < spheres.size())
        fades.resize_uninitialized(spheres.size());
    // Records come out as visible spots, visible points, near-view spots, near-view points, and
    // the four counts give the group sizes. Both visible passes must precede the near-view ones
    // because they may still add to nearView. The counts are added to, not reset.
    AddVisibleLocalLightsOfType(base, Light::kSpot, localLights, spheres, visible, nearView, fades, active,
                                active.numOnscreenSpotLights);
    AddVisibleLocalLightsOfType(base, Light::kPoint, localLights, spheres, visible, nearView, fades, active,
                                active.numOnscreenPointLights);
    AddNearViewLocalLightsOfType(base, Light::kSpot, localLights, spheres, nearView, fades, active,
                                 active.numOffscreenSpotLights);
    AddNearViewLocalLightsOfType(base, Light::kPoint, localLights, spheres, nearView, fades, active,
                                 active.numOffscreenPointLights);
}

// --- Screen rectangles ---

bool CalculateLightScreenBounds(const ShadowCullData& shadowCullData, const Light& light,
                                const Matrix4x4f& localToWorld, Rectf& rect)
{
    // Room for six faces of four corners, the point light's cube; a spot uses 16 corners in five
    // faces.
    Vector3f vertices[24];
    uint8_t faceSizes[6];
    uint8_t faceCount = 0;
    if (light.GetType() == Light::kSpot)
    {
        SpotLightBounds p;
        CalculateSpotLightBounds(light.GetRange(), light.GetCotanHalfSpotAngle(), localToWorld, p);
        // The far quad p[1]..p[4] comes first, then four triangles that share the tip p[0]. The
        // sizes below must follow the same order: 4 + 4 * 3 = 16.
        const Vector3f hull[16] = {p[1], p[2], p[3], p[4], p[0], p[1], p[2], p[0], p[2], p[3],
                                   p[0], p[3], p[4], p[0], p[4], p[1]};
        std::copy(hull, hull + 16, vertices);
        const uint8_t sizes[5] = {4, 3, 3, 3, 3};
        std::copy(sizes, sizes + 5, faceSizes);
        faceCount = 5;
    }
    else if (light.GetType() == Light::kPoint)
    {
        const Vector3f c = localToWorld.GetPosition();
        const float s = light.GetRange();
        // Bits 0, 1 and 2 of the index choose the sign of x, y and z, so corner 5 lies at (+s, -s,
        // +s).
        Vector3f k[8];
        for (int i = 0; i < 8; ++i)
            k[i] = c + Vector3f((i & 1) ? s : -s, (i & 2) ? s : -s, (i & 4) ? s : -s);
        // Each row goes round the rim of one cube side, so neighbouring entries differ in a single
        // bit. Swapping two of them would make the face cross itself.
        const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
        for (int f = 0; f < 6; ++f)
        {
            for (int v = 0; v < 4; ++v)
                vertices[f * 4 + v] = k[faces[f][v]];
            faceSizes[f] = 4;
        }
        faceCount = 6;
    }
    const Vector3f& viewDir = shadowCullData.viewDir;
    const Vector3f nearPoint = shadowCullData.position + viewDir * shadowCullData.projectionNear;
    // Moves the clip plane slightly past the near plane, in proportion to the light's range and
    // the plane's distance from the world origin, where floats get coarser. Range 10 and a plane
    // at 0.3 give about 0.001.
    const float push = 0.0001f * (light.GetRange() + std::fabs(Dot(nearPoint, viewDir)));
    Plane clip;
    clip.SetNormalAndPosition(viewDir, nearPoint + viewDir * push);
    // Stays empty for a light that is neither spot nor point, and the function then returns false.
    // The rectangle has a meaning only when the result is true.
    MinMaxAABB bounds;
    if (faceCount > 0)
        CalcHullBounds(vertices, faceSizes, faceCount, clip, shadowCullData.cameraWorldToClip, bounds);
    const Vector3f& mn = bounds.GetMin();
    const Vector3f& mx = bounds.GetMax();
    // Maps clip space -1..1 to 0..1: x from -0.5 to 0.5 becomes x 0.25 with width 0.5.
    rect = Rectf((mn.x + 1.0f) * 0.5f, (mn.y + 1.0f) * 0.5f, (mx.x - mn.x) * 0.5f, (mx.y - mn.y) * 0.5f);
    return mx.x > mn.x || mx.y > mn.y;
}

// --- Scissor ---

void SetLightScissorRect(const Rectf& lightRect, const Rectf& viewRect, bool renderTargetRelative,
                         GfxDevice& device)
{
    // Scales the 0..1 rectangle to the viewport's size; the viewport's origin is added just when
    // the target is not the viewport itself.
    Rectf r(lightRect.x * viewRect.width, lightRect.y * viewRect.height, lightRect.width * viewRect.width,
            lightRect.height * viewRect.height);
    if (!renderTargetRelative)
    {
        r.x += viewRect.x;
        r.y += viewRect.y;
    }
    RectInt pixels = RectfToRectInt(r);
    // The flip works on whole pixels, so it follows the rounding and comes right before the device
    // call.
    FlipScreenRectIfNeeded(device, pixels);
    device.SetScissorRect(pixels);
}

// The rectangle to restore goes to the device unflipped, so it must already be in the device's
// orientation.
void ClearScissorRect(bool restore, const RectInt& rect, GfxDevice& device)
{
    if (restore)
        device.SetScissorRect(rect);
    else
        device.DisableScissor();
}
