/*
 * Builds the light lists of visible nodes in three stages. The main thread marks which nodes need
 * a list and prepares the settings and spot transforms, jobs then cull ranges of nodes into lists
 * of their own, and a combine job joins those lists and frees the shared data.
 * CullPerObjectLightsOfNodes runs the same per-node culling directly on the calling thread to
 * refresh a few lists in place. Importance scoring and the shadow range test stand beside this and
 * can be called alone.
 */
#include "Runtime/Camera/PerObjectLightCulling.h"

#include <algorithm>
#include <new>

#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightmapSettingsInterface.h"
#include "Runtime/Camera/ShadowCullData.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Geometry/Sphere.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderImpl/IntShader.h"

namespace
{
constexpr float kDirectionalImportanceScale = 16.0f;
// Only sizes the first reservation of a job's list; a node may well have more lights.
constexpr int kReservedLightsPerNode = 5;
// The lowest queue that counts as transparent: 2500 is still opaque, 2501 is not.
constexpr int kTransparentQueueStart = 2501;
constexpr int kVertexLitPath = 0;
constexpr int kLightPrePassPath = 2;
constexpr int kDeferredShadingPath = 3;

// Working data of one culling pass. The scheduled pass places it in temp job memory, where the
// combine job destroys it; the in-place update keeps one on the stack and uses only its settings,
// spot transforms and first list.
struct PerObjectLightCullJobData
{
    explicit PerObjectLightCullJobData(int nodeCount)
        : needsLights(kMemTempJobAlloc), spotWorldToClip(kMemTempJobAlloc), offsetsBuffer(kMemTempJobAlloc)
    {
        // Rounds up to whole words, so 33 nodes take 2 words. The bits must start at zero because
        // the scheduling code only sets them.
        needsLights.resize_initialized(static_cast<uint32_t>((nodeCount + 31) / 32), 0u);
        offsetsBuffer.resize_uninitialized(static_cast<uint32_t>(nodeCount));
        for (auto& lights : jobLights)
            lights.set_memory_label(kMemTempJobAlloc);
    }

    // Node 37, for example, is bit 5 of word 1.
    bool NeedsLights(int node) const { return (needsLights[node / 32] & (1u << (node % 32))) != 0; }

    dynamic_array<uint32_t> needsLights;
    // Per active light; set for spot lights only.
    dynamic_array<Matrix4x4f> spotWorldToClip;
    VisibleNode* nodes = nullptr;
    int nodeCount = 0;
    const ActiveLights* active = nullptr;
    int renderingPath = 1;
    bool dualLightmaps = false;
    bool hasProbeTetrahedra = false;
    bool probesBaked = false;
    dynamic_array<CulledLight>* culled = nullptr;
    dynamic_array<uint32_t>* offsets = nullptr;
    // Offsets within the list of the job that handled the node; the combine job rebases them.
    dynamic_array<uint32_t> offsetsBuffer;
    // One list per job, so that jobs can append without locking.
    dynamic_array<CulledLight> jobLights[kMaximumBlockRangeCount];
    BlockRange blocks[kMaximumBlockRangeCount];
    int blockCount = 0;
};

// Light pre-pass and deferred shading light opaque objects themselves; only
// what the forward pass draws after them needs a light list.
bool NodeIsDrawnForward(const VisibleNode& node, int renderingPath)
{
    if (renderingPath != kLightPrePassPath && renderingPath != kDeferredShadingPath)
        return true;
    // The mask bit sits one above the path number: path 2 tests bit 3 (value 8), path 3 tests bit
    // 4 (value 16).
    const uint32_t passKindBit = 1u << (renderingPath + 1);
    BaseRenderer& renderer = *node.renderer;
    const int count = renderer.GetMaterialCount();
    for (int i = 0; i < count; ++i)
    {
        Material* material = renderer.GetMaterial(i);
        if (material == nullptr)
            material = Material::GetDefault();
        // A slot without even a default material is skipped. If that happens to every slot, or
        // there are none, the node gets no list on these paths.
        if (material == nullptr)
            continue;
        if (material->GetActualRenderQueue() >= kTransparentQueueStart)
            return true;
        Shader* shader = material->GetShader();
        Vendra::IntShader* intShader = shader != nullptr ? shader->GetIntShader() : nullptr;
        // The path cannot draw a material that has no pass of its kind, so that material falls to
        // the forward pass. One such material is enough to give the whole node a list.
        if (intShader == nullptr || (intShader->GetActiveSubShader().GetRenderPathMask() & passKindBit) == 0)
            return true;
    }
    return false;
}

// The spot light's clip space in front of its cone, from world space.
Matrix4x4f SpotLightWorldToClip(const Light& light)
{
    const float range = light.GetRange();
    Matrix4x4f toLightClip;
    // The near plane grows with the range but has a floor: range 100 gives 0.001, while range 10
    // and below give 0.0001.
    toLightClip.SetPerspectiveCotan(light.GetCotanHalfSpotAngle(), std::max(0.0001f, range * 0.00001f), range);
    Matrix4x4f flipZ;
    // The light shines along its local +z, so z is mirrored before the projection. Factors are
    // multiplied on the right, so a point goes through them in reverse: world to light space,
    // mirror, projection.
    flipZ.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
    toLightClip *= flipZ;
    toLightClip *= light.GetWorldToLocalMatrix();
    return toLightClip;
}

bool SpotLightTouchesNode(const ActiveLight& active, const Matrix4x4f& worldToLightClip, const VisibleNode& node)
{
    // The cheap test of two world boxes comes first, to spare most of the matrix and plane work
    // below.
    if (!IntersectAABBAABB(node.worldAABB, active.bounds))
        return false;
    // The cone brought into the node's local space, against its local box.
    Matrix4x4f localToLightClip = worldToLightClip;
    // The planes come out in the node's local space, so the local box can be tested as it is. The
    // world box of a rotated node would be looser and let more lights through.
    localToLightClip *= node.worldMatrix;
    Plane planes[6];
    ExtractProjectionPlanes(localToLightClip, planes);
    return IntersectAABBFrustumFull(node.localAABB, planes);
}

// The world box rejects distant nodes cheaply; the second test then takes the node's own transform
// into account.
bool PointLightTouchesNode(const ActiveLight& active, const VisibleNode& node)
{
    const Sphere sphere(active.position, active.range);
    return IntersectAABBSphere(node.worldAABB, sphere) &&
           IntersectTransformedAABBSphere(node.localAABB, node.worldMatrix, node.transformType, sphere);
}

// A half-open range of indices into the active lights, end not included.
struct LightGroup
{
    int begin;
    int end;
    bool offscreen;
};

// Appends the node's lights to out without clearing it, since a job gathers many nodes in one
// list. Apart from out it changes only the node's offscreen flag, which lets jobs run it side by
// side on different nodes.
void CullLightsOfNode(const PerObjectLightCullJobData& data, VisibleNode& node, dynamic_array<CulledLight>& out)
{
    const ActiveLights& active = *data.active;
    BaseRenderer& renderer = *node.renderer;
    // The mask keeps the shift below 32; layer 5 gives the bit value 32.
    const uint32_t layerBit = 1u << (renderer.GetLayer() & 31u);
    const int staticLightmap = renderer.GetLightmapIndexInt(kStaticLightmap);
    const bool probeLit = IsUsingLightProbesForRendering(renderer, data.probesBaked && data.hasProbeTetrahedra,
                                                         data.probesBaked);
    // Lightmap indices 0 to 65533 count as baked. Probe lighting counts too, but only with
    // lightmaps that are not dual and outside the vertex-lit path.
    const bool baked = (staticLightmap >= 0 && staticLightmap < 65534) ||
                       (probeLit && !data.dualLightmaps && data.renderingPath != kVertexLitPath);
    const Vector3f centre = node.worldAABB.GetCenter();

    // The active lights must be stored in this group order, since the counts alone tell the groups
    // apart. With 1 directional, 2 onscreen spot and 1 onscreen point light, the ends are 1, 3 and
    // 4.
    const int dir = active.numDirLights;
    const int spot = dir + active.numOnscreenSpotLights;
    const int point = spot + active.numOnscreenPointLights;
    const int offSpot = point + active.numOffscreenSpotLights;
    const int offPoint = offSpot + active.numOffscreenPointLights;
    const LightGroup groups[5] = {
        {0, dir, false}, {dir, spot, false}, {spot, point, false}, {point, offSpot, true}, {offSpot, offPoint, true}};

    const uint32_t first = out.size();
    bool offscreenAdded = false;
    for (int g = 0; g < 5; ++g)
    {
        for (int i = groups[g].begin; i < groups[g].end; ++i)
        {
            const ActiveLight& light = active.lights[i];
            // With dual lightmaps, mixed lights stay in the lists of baked objects too.
            if (baked && !data.dualLightmaps && light.light->GetLightmapping() == Light::kLightmappingMixed)
                continue;
            if ((light.cullingMask & layerBit) == 0)
                continue;
            // Directional lights have no volume to test and keep this value.
            bool accepted = true;
            if (light.lightType == Light::kSpot)
                accepted = SpotLightTouchesNode(light, data.spotWorldToClip[i], node);
            else if (light.lightType == Light::kPoint)
                accepted = PointLightTouchesNode(light, node);
            if (!accepted)
                continue;
            out.push_back(CulledLight{static_cast<uint32_t>(i), CalculateLightImportance(light, centre)});
            offscreenAdded = offscreenAdded || groups[g].offscreen;
        }
    }
    // Sorts only what this call added; entries before first belong to nodes already finished.
    std::sort(out.begin() + first, out.end(),
              [](const CulledLight& a, const CulledLight& b) { return a.score > b.score; });
    node.hasOffscreenLights = offscreenAdded;
}

// Writes only its own list and the entries of its own node range, so jobs share no written data.
void CullAllPerObjectLightsJob(void* userData, unsigned jobIndex)
{
    auto& data = *static_cast<PerObjectLightCullJobData*>(userData);
    const BlockRange& block = data.blocks[jobIndex];
    dynamic_array<CulledLight>& lights = data.jobLights[jobIndex];
    lights.reserve(static_cast<uint32_t>(block.rangeSize * kReservedLightsPerNode));
    for (int i = block.startIndex; i < block.startIndex + block.rangeSize; ++i)
    {
        // Taken before the node's lights are appended, so a node without any gets an empty range.
        data.offsetsBuffer[i] = lights.size();
        if (!data.NeedsLights(i))
        {
            // The flag may still be set from an earlier pass, so a skipped node has to clear it.
            data.nodes[i].hasOffscreenLights = false;
            continue;
        }
        CullLightsOfNode(data, data.nodes[i], lights);
    }
}

void CullAllPerObjectLightsCombineJob(void* userData)
{
    auto* data = static_cast<PerObjectLightCullJobData*>(userData);
    uint32_t total = 0;
    for (int j = 0; j < data->blockCount; ++j)
        total += data->jobLights[j].size();
    dynamic_array<CulledLight>& culled = *data->culled;
    dynamic_array<uint32_t>& offsets = *data->offsets;
    // Reserving the total keeps the inserts below from reallocating again and again.
    culled.reserve(total);
    offsets.resize_uninitialized(static_cast<uint32_t>(data->nodeCount + 1));
    // Counts the lights of all earlier jobs. If job 0 made 7, a node at offset 2 in job 1's list
    // ends up at offset 9.
    uint32_t running = 0;
    for (int j = 0; j < data->blockCount; ++j)
    {
        const BlockRange& block = data->blocks[j];
        for (int i = block.startIndex; i < block.startIndex + block.rangeSize; ++i)
            offsets[i] = data->offsetsBuffer[i] + running;
        const dynamic_array<CulledLight>& lights = data->jobLights[j];
        culled.insert(culled.end(), lights.begin(), lights.end());
        running += lights.size();
    }
    // The closing entry lets the last node's length be computed like the others, as the difference
    // of two neighbours.
    offsets[data->nodeCount] = running;
    // Memory filled by placement new needs its destructor called by hand before it is freed. The
    // outputs belong to the caller and outlive this; data must not be used afterwards.
    data->~PerObjectLightCullJobData();
    free_alloc_internal(data, kMemTempJobAlloc);
}
}  // namespace

float GetRenderModeSortBias(int32_t renderMode)
{
    switch (renderMode)
    {
        case 1:
            return 1000.0f;
        case 2:
            return -1000.0f;
        default:
            return 0.0f;
    }
}

// Every directional light counts sixteen times its luminance here, shadowed
// or not; only the choice of the view's main light weighs shadows.
float CalculateLightImportance(const ActiveLight& active, const Vector3f& centre)
{
    // A directional light of luminance 0.5 scores 8, or 1008 when its render mode is 1.
    float importance = active.luminance;
    if (active.lightType == Light::kDirectional)
        importance *= kDirectionalImportanceScale;
    else
        importance *= active.light->AttenuateApprox(SqrMagnitude(centre - active.light->GetWorldPosition()));
    return importance + GetRenderModeSortBias(active.lightRenderMode);
}

namespace
{
// What the lists of every node read besides the node: the frame's lightmap
// and probe settings and each spot light's clip transform.
void PrepareLightCulling(PerObjectLightCullJobData& data, int renderingPath, const ActiveLights& active)
{
    const int lightCount = static_cast<int>(active.lights.size());
    data.active = &active;
    data.renderingPath = renderingPath;
    data.dualLightmaps = LightmapsAreDual();
    data.hasProbeTetrahedra = HasLightProbeTetrahedra();
    data.probesBaked = AreLightProbesBaked();
    // Sized for all lights so that the active light index fits directly. Entries of other light
    // types stay uninitialized and must not be read.
    data.spotWorldToClip.resize_uninitialized(static_cast<uint32_t>(lightCount));
    for (int i = 0; i < lightCount; ++i)
    {
        if (active.lights[i].lightType == Light::kSpot)
            data.spotWorldToClip[i] = SpotLightWorldToClip(*active.lights[i].light);
    }
}
}  // namespace

void CullAllPerObjectLights(JobFence& fence, int renderingPath, dynamic_array<VisibleNode>& nodes,
                            const ActiveLights& active, dynamic_array<CulledLight>& culled,
                            dynamic_array<uint32_t>& offsets)
{
    const int n = static_cast<int>(nodes.size());
    const int lightCount = static_cast<int>(active.lights.size());
    // Emptied before the early return, so that old lists do not survive a frame without nodes or
    // lights. The nodes' flags are left alone in that case.
    culled.resize_uninitialized(0);
    offsets.resize_uninitialized(0);
    if (n == 0 || lightCount == 0)
        return;
    void* memory = malloc_internal(sizeof(PerObjectLightCullJobData), 16, kMemTempJobAlloc, 0, "", 0);
    auto* data = new (memory) PerObjectLightCullJobData(n);
    data->nodes = nodes.begin();
    data->nodeCount = n;
    data->culled = &culled;
    data->offsets = &offsets;
    PrepareLightCulling(*data, renderingPath, active);
    // Materials and shaders are resolved here, on the main thread.
    for (int i = 0; i < n; ++i)
    {
        if (NodeIsDrawnForward(nodes[i], renderingPath))
            data->needsLights[i / 32] |= 1u << (i % 32);
    }
    // Multiplied in 64 bits, as the product may not fit an int. For 3000 nodes and 24 lights,
    // 72000 pairs make 144 jobs, hence at least 20 nodes per job; the lower bound of 1 covers few
    // nodes with many lights.
    const int64_t pairs = static_cast<int64_t>(n) * lightCount;
    const int64_t jobs = (pairs + kNodeLightPairsPerJob - 1) / kNodeLightPairsPerJob;
    const int minNodesPerJob = std::max<int>(1, static_cast<int>(n / jobs));
    data->blockCount = ConfigureBlockRangesWithMinIndicesPerJob(data->blocks, n, minNodesPerJob);
    // From here on the jobs own data, and the combine job frees it, so nothing may use it after
    // this call.
    ScheduleJobForEachInternal(fence, CullAllPerObjectLightsJob, data, data->blockCount,
                               CullAllPerObjectLightsCombineJob);
}

bool CullPerObjectLightsOfNodes(int renderingPath, dynamic_array<VisibleNode>& nodes, const int32_t* indices,
                                size_t count, const ActiveLights& active, dynamic_array<CulledLight>& culled,
                                const dynamic_array<uint32_t>& offsets)
{
    if (count == 0)
        return true;
    // Offsets left empty by a full pass without lights, or made for another number of nodes, give
    // no ranges to write into.
    if (offsets.size() != nodes.size() + 1)
        return false;
    // Directional lights reach every node with an importance of their own:
    // with no other lights a list does not depend on where its node is.
    if (active.numDirLights == static_cast<int>(active.lights.size()))
        return true;
    PerObjectLightCullJobData data(0);
    PrepareLightCulling(data, renderingPath, active);
    // Every list is made before any is written, so that a refusal leaves all as they were.
    dynamic_array<CulledLight>& lists = data.jobLights[0];
    dynamic_array<uint8_t> offscreen(kMemTempAlloc);
    offscreen.resize_uninitialized(static_cast<uint32_t>(count));
    for (size_t k = 0; k < count; ++k)
    {
        // A copy, so that the flag set during culling does not reach the real node if a later one
        // causes a refusal.
        VisibleNode node = nodes[size_t(indices[k])];
        const uint32_t before = lists.size();
        if (NodeIsDrawnForward(node, renderingPath))
            CullLightsOfNode(data, node, lists);
        else
            node.hasOffscreenLights = false;
        offscreen[k] = node.hasOffscreenLights ? 1 : 0;
        const size_t i = size_t(indices[k]);
        // A node with offsets 4 and 7 must yield exactly 3 lights again. They may be different
        // lights, but a fourth would run into the next node's range.
        if (lists.size() - before != offsets[i + 1] - offsets[i])
            return false;
    }
    // Walks the new lists in the order the first loop made them, so both loops must go through
    // indices alike.
    const CulledLight* made = lists.data();
    for (size_t k = 0; k < count; ++k)
    {
        const size_t i = size_t(indices[k]);
        const uint32_t n = offsets[i + 1] - offsets[i];
        std::copy(made, made + n, culled.begin() + offsets[i]);
        made += n;
        nodes[i].hasOffscreenLights = offscreen[k] != 0;
    }
    return true;
}

bool IsObjectWithinShadowRange(const ShadowCullData& shadowCullData, const AABB& bounds)
{
    // Without sphere culling, the plane at index 5 alone decides.
    if (!shadowCullData.useSphereCulling)
        return IntersectAABBPlaneBounds(bounds, &shadowCullData.shadowCullPlanes[5], 1);
    const Vector3f& centre = bounds.GetCenter();
    // A centre inside the sphere settles it cheaply; a box centred outside may still reach in,
    // which the full test finds.
    if (SqrMagnitude(centre - shadowCullData.shadowCullCenter) < shadowCullData.shadowCullSquareRadius)
        return true;
    return IntersectAABBSphere(bounds, Sphere(shadowCullData.shadowCullCenter, shadowCullData.shadowCullRadius));
}
