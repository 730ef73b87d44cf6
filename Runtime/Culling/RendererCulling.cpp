#include "Runtime/Culling/RendererCulling.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Interfaces/IUmbra.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Utilities/CpuFeatures.h"

int CountListsWithValidRendererCount(const RendererCullData* lists)
{
    int count = 0;
    for (int i = 0; i < kVisibleListCount; ++i)
        if (lists[i].rendererCount > 0)
            ++count;
    return count;
}

bool IsNodeVisibleFast(const SceneNode& node, const SceneCullingParameters& parameters)
{
    if ((parameters.cullingMask & (1u << (node.layer & 31u))) == 0 || node.renderer == nullptr || node.pendingRemoval)
        return false;
    if (node.lodMask == 0 || parameters.lodDataArray == nullptr)
        return true;
    // A group the view's LOD data does not cover yet draws every level.
    const LODDataArray& lod = parameters.lodDataArray[node.lodDataSet];
    return node.lodGroupIndex >= lod.count || (lod.masks[node.lodGroupIndex] & node.lodMask) != 0;
}

bool IsNodeVisibleSlow(const SceneNode& node, const AABB& bounds, const CullingParameters& parameters)
{
    const float distance = parameters.layerCullDistances[node.layer & 31u];
    switch (parameters.layerCullMode)
    {
        case kLayerCullSpherical:
            return distance == 0.0f || SqrMagnitude(bounds.GetCenter() - parameters.position) <= distance * distance;
        case kLayerCullPlanar:
        {
            const Plane plane(parameters.cullingPlanes[CullingParameters::kFarPlane].normal, distance);
            return IntersectAABBPlaneBounds(bounds, &plane, 1);
        }
        default:
            return true;
    }
}

void ProcessIndexListIsNodeVisibleInOut(const SceneCullingParameters& parameters, const SceneNode* nodes,
                                        const AABB* bounds, IndexList& list)
{
    CompactIndexList(list, [&](int32_t index) { return IsNodeVisible(nodes[index], bounds[index], parameters); });
}

namespace
{
// Every range of every list with renderers, in list order, as one for-each
// group; its completion closes each list's gaps in range order.
struct ListRanges
{
    const RendererCullData* list;
    IndexList* output;
    int firstRange;
    int rangeCount;
};


// Step 1: the cheap node test over the range, written to the range's part.
int CullRangeFast(const SceneCullingParameters& parameters, const RendererCullData& list, const BlockRange& range,
                  int32_t* out)
{
    // IsNodeVisibleFast, with what the view decides read once; every index
    // is written and only the kept ones counted.
    const SceneNode* nodes = list.nodes;
    const uint32_t cullingMask = parameters.cullingMask;
    const bool lodData = parameters.lodDataArray != nullptr;
    int kept = 0;
    if (const uint8_t* keys = list.packed.keys)
    {
        // The same test from one byte per node; nodes in LOD groups take it
        // whole. Eight nodes of one key (one layer, all present, none in a
        // LOD group) are answered at once.
        auto one = [&](int i) {
            const uint32_t key = keys[i];
            bool visible = (key & kPackedNodePresent) != 0 && ((cullingMask >> (key & kPackedNodeLayerMask)) & 1u) != 0;
            if (visible && (key & kPackedNodeInLODGroup) != 0 && lodData)
                visible = IsNodeVisibleFast(nodes[i], parameters);
            out[kept] = i;
            kept += visible ? 1 : 0;
        };
        const int end = range.startIndex + range.rangeSize;
        int i = range.startIndex;
        for (; i + 8 <= end; i += 8)
        {
            uint64_t eight = 0;
            std::memcpy(&eight, keys + i, sizeof eight);
            const uint32_t key = keys[i];
            if (eight != 0x0101010101010101ull * key || (key & kPackedNodeInLODGroup) != 0)
            {
                for (int k = 0; k < 8; ++k)
                    one(i + k);
                continue;
            }
            if ((key & kPackedNodePresent) == 0 || ((cullingMask >> (key & kPackedNodeLayerMask)) & 1u) == 0)
                continue;
            for (int k = 0; k < 8; ++k)
                out[kept + k] = i + k;
            kept += 8;
        }
        for (; i < end; ++i)
            one(i);
        return kept;
    }
    for (int i = range.startIndex, end = range.startIndex + range.rangeSize; i < end; ++i)
    {
        const SceneNode& node = nodes[i];
        bool visible = ((cullingMask >> (node.layer & 31u)) & 1u) != 0 && node.renderer != nullptr && !node.pendingRemoval;
        if (visible && node.lodMask != 0 && lodData)
            visible = IsNodeVisibleFast(node, parameters);
        out[kept] = i;
        kept += visible ? 1 : 0;
    }
    return kept;
}

struct BoundsPlanes;

bool IsInBounds(const SceneCullingParameters& parameters, const RendererCullData& list, int index)
{
    return IntersectAABBPlaneBoundsOptimized(list.bounds[index], parameters.optimizedCullingPlanes,
                                             parameters.optimizedPlaneCount) &&
           IsNodeVisibleSlow(list.nodes[index], list.bounds[index], parameters);
}

#if defined(__SSE2__)
// The planes of the bounds test, one at a time, with their normals'
// magnitudes: the prepared planes without their padding repeats, then, for
// planar layer distances, the far plane's normal (its distance comes per
// object, from its layer; a layer whose distance is the far plane's own
// repeats the far plane's test, which is left out).
struct BoundsPlanes
{
    static constexpr int kMax = CullingParameters::kMaxOptimizedPlanes + 1;
    __m128 nx[kMax], ny[kMax], nz[kMax], d[kMax], ax[kMax], ay[kMax], az[kMax];
    // The same, one float each, and each repeated across eight lanes for
    // the wider vectors to read as they stand.
    float values[kMax][7];
    float wide[kMax][7][8];
    int count = 0;
    bool layerPlane = false;
    __m128 farDistance = _mm_setzero_ps();
    const float* layerDistances = nullptr;
};

void SetBoundsPlane(BoundsPlanes& out, int p, const Vector3f& n, float d)
{
    out.nx[p] = _mm_set1_ps(n.x);
    out.ny[p] = _mm_set1_ps(n.y);
    out.nz[p] = _mm_set1_ps(n.z);
    out.d[p] = _mm_set1_ps(d);
    out.ax[p] = _mm_set1_ps(std::fabs(n.x));
    out.ay[p] = _mm_set1_ps(std::fabs(n.y));
    out.az[p] = _mm_set1_ps(std::fabs(n.z));
    const float values[7] = {n.x, n.y, n.z, d, std::fabs(n.x), std::fabs(n.y), std::fabs(n.z)};
    std::memcpy(out.values[p], values, sizeof values);
    for (int v = 0; v < 7; ++v)
        for (int lane = 0; lane < 8; ++lane)
            out.wide[p][v][lane] = values[v];
}

void PrepareBoundsPlanes(const SceneCullingParameters& parameters, BoundsPlanes& out)
{
    const Vector4f* prepared = parameters.optimizedCullingPlanes;
    float last[4] = {};
    for (int g = 0; g < parameters.optimizedPlaneCount; g += 4)
        for (int lane = 0; lane < 4; ++lane)
        {
            const float plane[4] = {prepared[g][lane], prepared[g + 1][lane], prepared[g + 2][lane],
                                    prepared[g + 3][lane]};
            // A repeat of the plane before it answers the same.
            if (out.count > 0 && std::memcmp(plane, last, sizeof plane) == 0)
                continue;
            std::memcpy(last, plane, sizeof plane);
            SetBoundsPlane(out, out.count++, Vector3f(plane[0], plane[1], plane[2]), plane[3]);
        }
    out.layerPlane = parameters.layerCullMode == kLayerCullPlanar;
    if (out.layerPlane)
    {
        const Plane& far = parameters.cullingPlanes[CullingParameters::kFarPlane];
        SetBoundsPlane(out, out.count, far.normal, 0.0f);
        // The far plane is among the tested ones when the prepared planes hold it as it is.
        constexpr int kGroup = CullingParameters::kFarPlane / 4 * 4, kLane = CullingParameters::kFarPlane % 4;
        const float tested[4] = {prepared[kGroup][kLane], prepared[kGroup + 1][kLane], prepared[kGroup + 2][kLane],
                                 prepared[kGroup + 3][kLane]};
        const float farPlane[4] = {far.normal.x, far.normal.y, far.normal.z, far.distance};
        const bool farTested = parameters.optimizedPlaneCount > CullingParameters::kFarPlane &&
                               std::memcmp(tested, farPlane, sizeof tested) == 0;
        out.farDistance = farTested ? _mm_set1_ps(far.distance) : _mm_set1_ps(std::numeric_limits<float>::quiet_NaN());
        out.layerDistances = parameters.layerCullDistances;
        // Without a layer distance of its own every layer's plane is the far
        // plane, already tested.
        bool allFar = farTested;
        for (int layer = 0; allFar && layer < CullingParameters::kLayerCount; ++layer)
            allFar = parameters.layerCullDistances[layer] == far.distance;
        out.layerPlane = !allFar;
    }
}

// Lanes whose box lies wholly behind the plane, in the one-plane test's
// order of operations, so that each lane answers as that test does.
inline __m128 BehindPlane(const BoundsPlanes& planes, int p, __m128 d, __m128 cx, __m128 cy, __m128 cz, __m128 ex,
                          __m128 ey, __m128 ez)
{
    __m128 r = _mm_mul_ps(planes.nx[p], cx);
    r = _mm_add_ps(r, _mm_mul_ps(planes.ny[p], cy));
    r = _mm_add_ps(r, _mm_mul_ps(planes.nz[p], cz));
    r = _mm_add_ps(r, d);
    r = _mm_add_ps(r, _mm_mul_ps(planes.ax[p], ex));
    r = _mm_add_ps(r, _mm_mul_ps(planes.ay[p], ey));
    r = _mm_add_ps(r, _mm_mul_ps(planes.az[p], ez));
    return _mm_cmplt_ps(r, _mm_setzero_ps());
}

// Four boxes at once: which of them are inside every plane.
int InsideMask(const BoundsPlanes& planes, const RendererCullData& list, const int32_t* indices)
{
    // Each box is centre then extent: (cx cy cz ex) and (cz ex ey ez) turned into one lane per box.
    const AABB* bounds = list.bounds;
    const float* b0 = &bounds[indices[0]].m_Center.x;
    const float* b1 = &bounds[indices[1]].m_Center.x;
    const float* b2 = &bounds[indices[2]].m_Center.x;
    const float* b3 = &bounds[indices[3]].m_Center.x;
    __m128 cx = _mm_loadu_ps(b0), cy = _mm_loadu_ps(b1), cz = _mm_loadu_ps(b2), ex = _mm_loadu_ps(b3);
    _MM_TRANSPOSE4_PS(cx, cy, cz, ex);
    __m128 z = _mm_loadu_ps(b0 + 2), e0 = _mm_loadu_ps(b1 + 2), ey = _mm_loadu_ps(b2 + 2), ez = _mm_loadu_ps(b3 + 2);
    _MM_TRANSPOSE4_PS(z, e0, ey, ez);
    __m128 behind = _mm_setzero_ps();
    for (int p = 0; p < planes.count; ++p)
        behind = _mm_or_ps(behind, BehindPlane(planes, p, planes.d[p], cx, cy, cz, ex, ey, ez));
    if (planes.layerPlane)
    {
        const float* distances = planes.layerDistances;
        const SceneNode* nodes = list.nodes;
        const __m128 d = _mm_setr_ps(distances[nodes[indices[0]].layer & 31u], distances[nodes[indices[1]].layer & 31u],
                                     distances[nodes[indices[2]].layer & 31u], distances[nodes[indices[3]].layer & 31u]);
        if (_mm_movemask_ps(_mm_cmpeq_ps(d, planes.farDistance)) != 0xF)
            behind = _mm_or_ps(behind, BehindPlane(planes, planes.count, d, cx, cy, cz, ex, ey, ez));
    }
    return ~_mm_movemask_ps(behind) & 0xF;
}

// BehindPlane on eight lanes, the plane's values read as they lie.
__attribute__((target("avx"))) inline __m256 BehindPlane8(const float (*v)[8], __m256 d, __m256 cx, __m256 cy,
                                                           __m256 cz, __m256 ex, __m256 ey, __m256 ez)
{
    __m256 r = _mm256_mul_ps(_mm256_loadu_ps(v[0]), cx);
    r = _mm256_add_ps(r, _mm256_mul_ps(_mm256_loadu_ps(v[1]), cy));
    r = _mm256_add_ps(r, _mm256_mul_ps(_mm256_loadu_ps(v[2]), cz));
    r = _mm256_add_ps(r, d);
    r = _mm256_add_ps(r, _mm256_mul_ps(_mm256_loadu_ps(v[4]), ex));
    r = _mm256_add_ps(r, _mm256_mul_ps(_mm256_loadu_ps(v[5]), ey));
    r = _mm256_add_ps(r, _mm256_mul_ps(_mm256_loadu_ps(v[6]), ez));
    return _mm256_cmp_ps(r, _mm256_setzero_ps(), _CMP_LT_OQ);
}

// Eight boxes at a time where the processor has 256-bit vectors, from index
// i on while eight remain, kept indices written from kept on: the same
// operations in the same order on each lane, so every box answers as the
// one-box test does. Returns the first index not tested.
__attribute__((target("avx"))) int CullGroupsWide(const BoundsPlanes& planes, const RendererCullData& list,
                                                   int32_t* indices, int count, int i, int& kept)
{
    const AABB* bounds = list.bounds;
    const PackedCullColumns& columns = list.packed;
    for (; i + 8 <= count; i += 8)
    {
        __m256 cx, cy, cz, ex, ey, ez;
        // Indices only grow: eight that span eight are consecutive, and the
        // columns hold them side by side.
        if (columns.keys != nullptr && indices[i + 7] - indices[i] == 7)
        {
            const int first = indices[i];
            cx = _mm256_loadu_ps(columns.center[0] + first);
            cy = _mm256_loadu_ps(columns.center[1] + first);
            cz = _mm256_loadu_ps(columns.center[2] + first);
            ex = _mm256_loadu_ps(columns.extent[0] + first);
            ey = _mm256_loadu_ps(columns.extent[1] + first);
            ez = _mm256_loadu_ps(columns.extent[2] + first);
        }
        else
        {
        __m128 lo[6], hi[6];
        for (int half = 0; half < 2; ++half)
        {
            const float* b0 = &bounds[indices[i + 4 * half + 0]].m_Center.x;
            const float* b1 = &bounds[indices[i + 4 * half + 1]].m_Center.x;
            const float* b2 = &bounds[indices[i + 4 * half + 2]].m_Center.x;
            const float* b3 = &bounds[indices[i + 4 * half + 3]].m_Center.x;
            __m128 cx = _mm_loadu_ps(b0), cy = _mm_loadu_ps(b1), cz = _mm_loadu_ps(b2), ex = _mm_loadu_ps(b3);
            _MM_TRANSPOSE4_PS(cx, cy, cz, ex);
            __m128 z = _mm_loadu_ps(b0 + 2), e0 = _mm_loadu_ps(b1 + 2), ey = _mm_loadu_ps(b2 + 2),
                   ez = _mm_loadu_ps(b3 + 2);
            _MM_TRANSPOSE4_PS(z, e0, ey, ez);
            __m128* out = half == 0 ? lo : hi;
            out[0] = cx;
            out[1] = cy;
            out[2] = cz;
            out[3] = ex;
            out[4] = ey;
            out[5] = ez;
        }
        cx = _mm256_set_m128(hi[0], lo[0]);
        cy = _mm256_set_m128(hi[1], lo[1]);
        cz = _mm256_set_m128(hi[2], lo[2]);
        ex = _mm256_set_m128(hi[3], lo[3]);
        ey = _mm256_set_m128(hi[4], lo[4]);
        ez = _mm256_set_m128(hi[5], lo[5]);
        }
        __m256 behind = _mm256_setzero_ps();
        for (int p = 0; p < planes.count; ++p)
            behind = _mm256_or_ps(
                behind, BehindPlane8(planes.wide[p], _mm256_loadu_ps(planes.wide[p][3]), cx, cy, cz, ex, ey, ez));
        if (planes.layerPlane)
        {
            const float* distances = planes.layerDistances;
            const SceneNode* nodes = list.nodes;
            float layer[8];
            for (int k = 0; k < 8; ++k)
                layer[k] = distances[nodes[indices[i + k]].layer & 31u];
            const __m256 d = _mm256_loadu_ps(layer);
            const __m256 far = _mm256_set_m128(planes.farDistance, planes.farDistance);
            if (_mm256_movemask_ps(_mm256_cmp_ps(d, far, _CMP_EQ_OQ)) != 0xFF)
                behind = _mm256_or_ps(behind, BehindPlane8(planes.wide[planes.count], d, cx, cy, cz, ex, ey, ez));
        }
        const int inside = ~_mm256_movemask_ps(behind) & 0xFF;
        // kept never passes i, so the group is read before it is written over.
        if (inside == 0xFF)
        {
            if (kept != i)
                std::memmove(indices + kept, indices + i, 8 * sizeof(int32_t));
            kept += 8;
            continue;
        }
        int32_t group[8];
        std::memcpy(group, indices + i, sizeof group);
        for (int k = 0; k < 8; ++k)
        {
            indices[kept] = group[k];
            kept += (inside >> k) & 1;
        }
    }
    return i;
}

#endif

// Steps 2 and 3: the prepared culling planes, then the layer distances.
// Without spherical distances the boxes go four at a time through the same
// arithmetic, so each keeps the answer the one-box test gives it.
int CullRangeBounds(const SceneCullingParameters& parameters, const BoundsPlanes* preparedPlanes,
                    const RendererCullData& list, int32_t* indices, int count)
{
    int kept = 0;
    int i = 0;
#if defined(__SSE2__)
    if (preparedPlanes != nullptr && count >= 4)
    {
        const BoundsPlanes& planes = *preparedPlanes;
        if (CpuHasAvx())
            i = CullGroupsWide(planes, list, indices, count, i, kept);
        for (; i + 4 <= count; i += 4)
        {
            const int inside = InsideMask(planes, list, indices + i);
            // kept never passes i, so the group is read before it is written over.
            const int32_t group[4] = {indices[i], indices[i + 1], indices[i + 2], indices[i + 3]};
            for (int k = 0; k < 4; ++k)
            {
                indices[kept] = group[k];
                kept += (inside >> k) & 1;
            }
        }
    }
#endif
    for (; i < count; ++i)
    {
        const int index = indices[i];
        if (IsInBounds(parameters, list, index))
            indices[kept++] = index;
    }
    return kept;
}

struct RendererCullingJobData
{
    const SceneCullingParameters* parameters;
    CullingOutput* output;
    ListRanges lists[kVisibleListCount];
    int listCount;
    BlockRange ranges[kVisibleListCount * kMaximumBlockRangeCount];
    uint8_t rangeList[kVisibleListCount * kMaximumBlockRangeCount];
#if defined(__SSE2__)
    // Prepared once for every range: null for spherical layer distances.
    BoundsPlanes planes;
    bool hasPlanes;
#endif
    const Umbra::OcclusionBuffer* occlusionBuffer;
};

void CullRendererRangeJob(void* userData, unsigned rangeIndex)
{
    RendererCullingJobData& data = *static_cast<RendererCullingJobData*>(userData);
    const SceneCullingParameters& parameters = *data.parameters;
    const ListRanges& owner = data.lists[data.rangeList[rangeIndex]];
    BlockRange& range = data.ranges[rangeIndex];
    const bool occlusion = data.output->useOcclusionCulling;
    // The portal query has filled the static list already: its one range is the whole list.
    if (occlusion && owner.output == &data.output->visible[kStaticRenderers])
    {
        range.rangeSize = owner.output->size;
        return;
    }
    int32_t* out = owner.output->indices + range.startIndex;
    int kept = CullRangeFast(parameters, *owner.list, range, out);
    if (occlusion)
    {
        IndexList part;
        part.indices = out;
        part.size = kept;
        part.reservedSize = range.rangeSize;
        if (IUmbra* umbra = GetIUmbra())
            umbra->CullDynamicObjectsUmbra(owner.list->bounds, data.occlusionBuffer, part);
        CompactIndexList(part, [&](int32_t index) {
            return IsNodeVisibleSlow(owner.list->nodes[index], owner.list->bounds[index], parameters);
        });
        kept = part.size;
    }
    else
    {
#if defined(__SSE2__)
        const BoundsPlanes* planes = data.hasPlanes ? &data.planes : nullptr;
#else
        const BoundsPlanes* planes = nullptr;
#endif
        kept = CullRangeBounds(parameters, planes, *owner.list, out, kept);
    }
    if (parameters.customCull != nullptr)
    {
        IndexList part;
        part.indices = out;
        part.size = kept;
        part.reservedSize = range.rangeSize;
        parameters.customCull(owner.list->nodes, owner.list->bounds, part, parameters.customCullUserData);
        kept = part.size < 0 ? 0 : (part.size > range.rangeSize ? range.rangeSize : part.size);
    }
    range.rangeSize = kept;
}

}  // namespace

int CullRendererIndices(const SceneCullingParameters& parameters, const RendererCullData& list, int32_t* indices,
                        int count)
{
    int kept = 0;
    for (int i = 0; i < count; ++i)
    {
        const int32_t index = indices[i];
        indices[kept] = index;
        kept += IsNodeVisibleFast(list.nodes[index], parameters) ? 1 : 0;
    }
#if defined(__SSE2__)
    if (parameters.layerCullMode != kLayerCullSpherical)
    {
        BoundsPlanes planes;
        PrepareBoundsPlanes(parameters, planes);
        return CullRangeBounds(parameters, &planes, list, indices, kept);
    }
#endif
    return CullRangeBounds(parameters, nullptr, list, indices, kept);
}

namespace
{
void CombineRendererRangesJob(void* userData)
{
    RendererCullingJobData* data = static_cast<RendererCullingJobData*>(userData);
    for (int l = 0; l < data->listCount; ++l)
    {
        const ListRanges& owner = data->lists[l];
        int32_t* indices = owner.output->indices;
        int total = 0;
        for (int r = owner.firstRange; r < owner.firstRange + owner.rangeCount; ++r)
        {
            const BlockRange& range = data->ranges[r];
            if (range.startIndex != total && range.rangeSize > 0)
                std::memmove(indices + total, indices + range.startIndex,
                             sizeof(int32_t) * size_t(range.rangeSize));
            total += range.rangeSize;
        }
        owner.output->size = total;
    }
    free_alloc_internal(data, kMemTempJobAlloc);
}
}  // namespace

namespace
{
// Up to six portal queries of one camera, each into its own visibility,
// merged into the static list once all are done.
struct PortalQueryJobData
{
    static constexpr int kMaxQueries = 6;
    const SceneCullingParameters* parameters = nullptr;
    CullingOutput* output = nullptr;
    Umbra::Visibility* visibilities[kMaxQueries] = {};
    bool failed[kMaxQueries] = {};
    int count = 1;
};

void PortalQueryJob(void* userData, unsigned index)
{
    PortalQueryJobData& data = *static_cast<PortalQueryJobData*>(userData);
    IUmbra* umbra = GetIUmbra();
    data.failed[index] = umbra == nullptr ||
                         umbra->QueryPortalVisibility(data.visibilities[index], *data.parameters,
                                                      static_cast<uint32_t>(data.parameters->umbraQueryFlags),
                                                      static_cast<int>(index), data.count);
}

void CombinePortalQueriesJob(void* userData)
{
    PortalQueryJobData* data = static_cast<PortalQueryJobData*>(userData);
    IUmbra* umbra = GetIUmbra();
    bool failed = umbra == nullptr;
    for (int i = 0; i < data->count; ++i)
        failed = failed || data->failed[i];
    CullingOutput& output = *data->output;
    if (failed)
        output.useOcclusionCulling = false;
    else
    {
        umbra->RemoveDuplicatesFromMultipleIndexLists(output, data->parameters->umbraTome, data->visibilities,
                                                      data->count);
        const RendererCullData& list = data->parameters->renderers[kStaticRenderers];
        ProcessIndexListIsNodeVisibleInOut(*data->parameters, list.nodes, list.bounds,
                                           output.visible[kStaticRenderers]);
    }
    if (umbra != nullptr)
        for (int i = 1; i < data->count; ++i)
            umbra->FreeVisibility(data->visibilities[i], true, kMemTempJobAlloc);
    data->~PortalQueryJobData();
    free_alloc_internal(data, kMemTempJobAlloc);
}

// Schedules the portal queries into portalFence; false (occlusion off for
// this output) when there is nothing to query with.
bool SchedulePortalQueries(JobFence& portalFence, const SceneCullingParameters& parameters, CullingOutput& output)
{
    IUmbra* umbra = GetIUmbra();
    if (umbra == nullptr || output.occlusionVisibility == nullptr || parameters.umbraTome == nullptr)
        return false;
    void* memory = malloc_internal(sizeof(PortalQueryJobData), 16, kMemTempJobAlloc, 0, "", __LINE__);
    PortalQueryJobData* data = new (memory) PortalQueryJobData();
    data->parameters = &parameters;
    data->output = &output;
    data->count = GetJobQueueThreadCount() > 2 ? PortalQueryJobData::kMaxQueries : 1;
    data->visibilities[0] = static_cast<Umbra::Visibility*>(output.occlusionVisibility);
    for (int i = 1; i < data->count; ++i)
        data->visibilities[i] = umbra->AllocateVisibility(parameters.umbraTome, nullptr, kMemTempJobAlloc);
    ScheduleJobForEachInternal(portalFence, PortalQueryJob, data, data->count, CombinePortalQueriesJob);
    return true;
}
}  // namespace

void CullSceneJobs(JobFence& sceneCullingFence, JobFence& outputReadyFence, const SceneCullingParameters& parameters,
                   CullingOutput& output)
{
    for (IndexList& list : output.visible)
        list.size = 0;
    // Once the queries are scheduled only their combine job writes the flag.
    JobFence portalFence;
    const bool occlusion = output.useOcclusionCulling && SchedulePortalQueries(portalFence, parameters, output);
    if (!occlusion)
        output.useOcclusionCulling = false;
    if (CountListsWithValidRendererCount(parameters.renderers) == 0)
    {
        sceneCullingFence = portalFence;
        outputReadyFence = portalFence;
        return;
    }

    void* memory = malloc_internal(sizeof(RendererCullingJobData), 16, kMemTempJobAlloc, 0, "", __LINE__);
    RendererCullingJobData* data = new (memory) RendererCullingJobData();
    data->parameters = &parameters;
    data->output = &output;
    IUmbra* umbra = GetIUmbra();
    data->occlusionBuffer =
        occlusion && umbra != nullptr
            ? umbra->GetUmbraVisibilityOutputBuffer(static_cast<Umbra::Visibility*>(output.occlusionVisibility))
            : nullptr;
#if defined(__SSE2__)
    data->hasPlanes = parameters.layerCullMode != kLayerCullSpherical;
    if (data->hasPlanes)
        PrepareBoundsPlanes(parameters, data->planes);
#endif
    data->listCount = 0;
    int rangeTotal = 0;
    for (int i = 0; i < kVisibleListCount; ++i)
    {
        const RendererCullData& list = parameters.renderers[i];
        if (list.rendererCount <= 0)
            continue;
        ListRanges& owner = data->lists[data->listCount++];
        owner.list = &list;
        owner.output = &output.visible[i];
        owner.firstRange = rangeTotal;
        if (occlusion && i == kStaticRenderers)
        {
            // One range: the portal query's merged list, or the whole list
            // culled by planes should the query fail.
            data->ranges[rangeTotal] = BlockRange();
            data->ranges[rangeTotal].rangeSize = list.rendererCount;
            owner.rangeCount = 1;
        }
        else
            owner.rangeCount = ConfigureBlockRangesWithMinIndicesPerJob(data->ranges + rangeTotal,
                                                                        list.rendererCount,
                                                                        kMinimumRenderersPerCullingJob);
        for (int r = 0; r < owner.rangeCount; ++r)
            data->rangeList[rangeTotal + r] = static_cast<uint8_t>(data->listCount - 1);
        rangeTotal += owner.rangeCount;
    }
    if (occlusion)
    {
        ScheduleJobForEachDependsInternal(sceneCullingFence, CullRendererRangeJob, data, rangeTotal, portalFence,
                                          CombineRendererRangesJob);
        ClearFenceWithoutSync(portalFence);
    }
    else
        ScheduleJobForEachInternal(sceneCullingFence, CullRendererRangeJob, data, rangeTotal,
                                   CombineRendererRangesJob);
    outputReadyFence = sceneCullingFence;
}
