/*
 * Culls a view's renderer lists on jobs and leaves the visible indices of each list packed in
 * their original order. CullSceneJobs splits each non-empty list into ranges, and each range job
 * writes its survivors into the shared output array from its own start index, so the jobs never
 * overlap. When a list's ranges are done, the combine job closes the gaps, sets the list size and
 * frees the job data. The jobs keep pointers to the parameters, lists and output, so these must
 * outlive the fence.
 */
#include "Runtime/Camera/Culling/RendererCulling.h"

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
    // Masking the layer with 31 keeps the shift inside the 32-bit mask.
    if ((parameters.cullingMask & (1u << (node.layer & 31u))) == 0 || node.renderer == nullptr || node.pendingRemoval)
        return false;
    // A node without a LOD mask skips the lookup, so its LOD indices are not read.
    if (node.lodMask == 0)
        return true;
    const LODDataArray& lod = parameters.lodDataArray[node.lodDataSet];
    // One shared bit is enough: a group mask of 0b010 shows a node with 0b011 but hides one with
    // 0b100.
    return (lod.masks[node.lodGroupIndex] & node.lodMask) != 0;
}

bool IsNodeVisibleSlow(const SceneNode& node, const AABB& bounds, const CullingParameters& parameters)
{
    const float distance = parameters.layerCullDistances[node.layer & 31u];
    switch (parameters.layerCullMode)
    {
        case kLayerCullSpherical:
            // A distance of 0 means no limit. Squared lengths avoid a square root: with a limit of
            // 10, a centre 9 away passes as 81 <= 100. Only the centre counts, not the extent of
            // the bounds.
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

// Filters the list in place. The write position never passes the read position, so no unread index
// is lost: {4, 7, 9} with 7 hidden becomes {4, 9}.
void ProcessIndexListIsNodeVisibleInOut(const SceneCullingParameters& parameters, const SceneNode* nodes,
                                        const AABB* bounds, IndexList& list)
{
    int kept = 0;
    for (int i = 0; i < list.size; ++i)
    {
        const int index = list.indices[i];
        if (IsNodeVisible(nodes[index], bounds[index], parameters))
            list.indices[kept++] = index;
    }
    list.size = kept;
}

namespace
{
// One block per list, shared by its range jobs and freed by the combine job. It owns none of what
// its pointers refer to.
struct RendererCullingJobData
{
    const SceneCullingParameters* parameters;
    const RendererCullData* list;
    IndexList* output;
    BlockRange ranges[kMaximumBlockRangeCount];
    int rangeCount;
};

// Step 1: the cheap node test over the range, written to the range's part.
int CullRangeFast(const RendererCullingJobData& data, const BlockRange& range, int32_t* out)
{
    const SceneNode* nodes = data.list->nodes;
    int kept = 0;
    for (int i = range.startIndex, end = range.startIndex + range.rangeSize; i < end; ++i)
        if (IsNodeVisibleFast(nodes[i], *data.parameters))
            out[kept++] = i;
    return kept;
}

// Steps 2 and 3: the prepared culling planes, then the layer distances.
int CullRangeBounds(const RendererCullingJobData& data, int32_t* indices, int count)
{
    const SceneCullingParameters& parameters = *data.parameters;
    const SceneNode* nodes = data.list->nodes;
    const AABB* bounds = data.list->bounds;
    int kept = 0;
    for (int i = 0; i < count; ++i)
    {
        const int index = indices[i];
        // The plane test comes first, so the layer distance is worked out only for nodes inside
        // the planes.
        if (IntersectAABBPlaneBoundsOptimized(bounds[index], parameters.optimizedCullingPlanes,
                                              parameters.optimizedPlaneCount) &&
            IsNodeVisibleSlow(nodes[index], bounds[index], parameters))
            indices[kept++] = index;
    }
    return kept;
}

void CullRendererRangeJob(void* userData, unsigned rangeIndex)
{
    RendererCullingJobData& data = *static_cast<RendererCullingJobData*>(userData);
    BlockRange& range = data.ranges[rangeIndex];
    // A range keeps at most as many indices as it has nodes, so its output stays within its own
    // part of the array.
    int32_t* out = data.output->indices + range.startIndex;
    int kept = CullRangeFast(data, range, out);
    kept = CullRangeBounds(data, out, kept);
    if (data.parameters->customCull != nullptr)
    {
        IndexList part;
        part.indices = out;
        part.size = kept;
        part.reservedSize = range.rangeSize;
        data.parameters->customCull(data.list->nodes, data.list->bounds, part, data.parameters->customCullUserData);
        // The callback may change the size, so it is clamped to 0 up to the range size; a larger
        // value would make the combine step take in a neighbour's entries.
        kept = part.size < 0 ? 0 : (part.size > range.rangeSize ? range.rangeSize : part.size);
    }
    // From here on the range size means the number kept, which is what the combine job reads.
    range.rangeSize = kept;
}

// Moves the ranges' parts together in range order.
void CombineRendererRangesJob(void* userData)
{
    RendererCullingJobData* data = static_cast<RendererCullingJobData*>(userData);
    int32_t* indices = data->output->indices;
    int total = 0;
    for (int r = 0; r < data->rangeCount; ++r)
    {
        const BlockRange& range = data->ranges[r];
        // With ranges starting at 0 and 100 that kept 30 and 20, the second part moves to 30 and
        // the total is 50. Parts only move down and in order, so none overwrites one still to be
        // moved; source and target may overlap, hence memmove.
        if (range.startIndex != total && range.rangeSize > 0)
            std::memmove(indices + total, indices + range.startIndex, sizeof(int32_t) * size_t(range.rangeSize));
        total += range.rangeSize;
    }
    data->output->size = total;
    data->~RendererCullingJobData();
    free_alloc_internal(data, kMemTempJobAlloc);
}
}  // namespace

void CullSceneJobs(JobFence& sceneCullingFence, JobFence& outputReadyFence, const SceneCullingParameters& parameters,
                   CullingOutput& output)
{
    // Empty lists get no job, so their sizes must be zeroed here.
    for (IndexList& list : output.visible)
        list.size = 0;
    // No occlusion module answers portal queries yet: the static list is
    // culled by planes like the others.
    output.useOcclusionCulling = false;

    const int listCount = CountListsWithValidRendererCount(parameters.renderers);
    // With nothing to cull, both fences are left as they were passed in.
    if (listCount == 0)
        return;
    BeginJobSet(sceneCullingFence, listCount);
    for (int i = 0; i < kVisibleListCount; ++i)
    {
        const RendererCullData& list = parameters.renderers[i];
        // Must match the test in CountListsWithValidRendererCount, because the job set was opened
        // for exactly that many lists.
        if (list.rendererCount <= 0)
            continue;
        void* memory =
            malloc_internal(sizeof(RendererCullingJobData), 16, kMemTempJobAlloc, 0, "", __LINE__);
        RendererCullingJobData* data = new (memory) RendererCullingJobData();
        data->parameters = &parameters;
        data->list = &list;
        data->output = &output.visible[i];
        data->rangeCount =
            ConfigureBlockRangesWithMinIndicesPerJob(data->ranges, list.rendererCount, kMinimumRenderersPerCullingJob);
        ScheduleJobForEachJobSetInternal(sceneCullingFence, CullRendererRangeJob, data, data->rangeCount, JobFence(),
                                         CombineRendererRangesJob);
    }
    EndJobSet(sceneCullingFence);
    // Both fences now stand for the same job set, combine jobs included.
    outputReadyFence = sceneCullingFence;
}
