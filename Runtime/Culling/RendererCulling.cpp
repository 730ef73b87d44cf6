#include "Runtime/Culling/RendererCulling.h"

#include <cstring>
#include <new>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Jobs/JobSystem.h"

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

struct RendererCullingJobData
{
    const SceneCullingParameters* parameters;
    ListRanges lists[kVisibleListCount];
    int listCount;
    BlockRange ranges[kVisibleListCount * kMaximumBlockRangeCount];
    uint8_t rangeList[kVisibleListCount * kMaximumBlockRangeCount];
};

// Step 1: the cheap node test over the range, written to the range's part.
int CullRangeFast(const SceneCullingParameters& parameters, const SceneNode* nodes, const BlockRange& range,
                  int32_t* out)
{
    int kept = 0;
    for (int i = range.startIndex, end = range.startIndex + range.rangeSize; i < end; ++i)
        if (IsNodeVisibleFast(nodes[i], parameters))
            out[kept++] = i;
    return kept;
}

// Steps 2 and 3: the prepared culling planes, then the layer distances.
int CullRangeBounds(const SceneCullingParameters& parameters, const RendererCullData& list, int32_t* indices,
                    int count)
{
    int kept = 0;
    for (int i = 0; i < count; ++i)
    {
        const int index = indices[i];
        if (IntersectAABBPlaneBoundsOptimized(list.bounds[index], parameters.optimizedCullingPlanes,
                                              parameters.optimizedPlaneCount) &&
            IsNodeVisibleSlow(list.nodes[index], list.bounds[index], parameters))
            indices[kept++] = index;
    }
    return kept;
}

void CullRendererRangeJob(void* userData, unsigned rangeIndex)
{
    RendererCullingJobData& data = *static_cast<RendererCullingJobData*>(userData);
    const SceneCullingParameters& parameters = *data.parameters;
    const ListRanges& owner = data.lists[data.rangeList[rangeIndex]];
    BlockRange& range = data.ranges[rangeIndex];
    int32_t* out = owner.output->indices + range.startIndex;
    int kept = CullRangeFast(parameters, owner.list->nodes, range, out);
    kept = CullRangeBounds(parameters, *owner.list, out, kept);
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

void CullSceneJobs(JobFence& sceneCullingFence, JobFence& outputReadyFence, const SceneCullingParameters& parameters,
                   CullingOutput& output)
{
    for (IndexList& list : output.visible)
        list.size = 0;
    // No occlusion module answers portal queries yet: the static list is
    // culled by planes like the others.
    output.useOcclusionCulling = false;
    if (CountListsWithValidRendererCount(parameters.renderers) == 0)
        return;

    void* memory = malloc_internal(sizeof(RendererCullingJobData), 16, kMemTempJobAlloc, 0, "", __LINE__);
    RendererCullingJobData* data = new (memory) RendererCullingJobData();
    data->parameters = &parameters;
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
        owner.rangeCount = ConfigureBlockRangesWithMinIndicesPerJob(data->ranges + rangeTotal, list.rendererCount,
                                                                    kMinimumRenderersPerCullingJob);
        for (int r = 0; r < owner.rangeCount; ++r)
            data->rangeList[rangeTotal + r] = static_cast<uint8_t>(data->listCount - 1);
        rangeTotal += owner.rangeCount;
    }
    ScheduleJobForEachInternal(sceneCullingFence, CullRendererRangeJob, data, rangeTotal, CombineRendererRangesJob);
    outputReadyFence = sceneCullingFence;
}
