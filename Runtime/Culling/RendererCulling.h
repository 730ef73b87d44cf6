// Renderer culling over the five renderer lists of a view: the node tests,
// the per-range culling jobs and their combine steps.
//
// Each list is cut into block ranges; a range job writes the indices it
// keeps into its own part of the list's output, and the combine step moves
// each list's parts together in range order, so the result never depends on
// how many workers ran or in which order they finished.
#pragma once

#include "Runtime/Culling/CullingParameters.h"
#include "Runtime/Jobs/JobTypes.h"

class AABB;

// At least this many renderers per range job.
inline constexpr int kMinimumRenderersPerCullingJob = 256;

int CountListsWithValidRendererCount(const RendererCullData* lists);

// Layer in the culling mask, a renderer, not pending removal, and a LOD mask
// that is 0 or shares a bit with its group's current mask.
bool IsNodeVisibleFast(const SceneNode& node, const SceneCullingParameters& parameters);
// The layer's cull distance: spherical from the view position, planar
// against a plane parallel to the far plane; no test without a mode.
bool IsNodeVisibleSlow(const SceneNode& node, const AABB& bounds, const CullingParameters& parameters);
inline bool IsNodeVisible(const SceneNode& node, const AABB& bounds, const SceneCullingParameters& parameters)
{
    return IsNodeVisibleFast(node, parameters) && IsNodeVisibleSlow(node, bounds, parameters);
}
// The renderers of list at count ascending indices that the culling jobs
// keep, through the same tests, without a custom cull: moved to the front in
// order; returns how many.
int CullRendererIndices(const SceneCullingParameters& parameters, const RendererCullData& list, int32_t* indices,
                        int count);
// Filters the list in place, keeping its order.
void ProcessIndexListIsNodeVisibleInOut(const SceneCullingParameters& parameters, const SceneNode* nodes,
                                        const AABB* bounds, IndexList& list);

// Schedules the culling of every list with renderers into the parameters'
// culling output. sceneCullingFence covers the list jobs; outputReadyFence
// completes when the output is final. Nothing is scheduled when every list
// is empty (both fences stay empty and the output lists have size 0).
void CullSceneJobs(JobFence& sceneCullingFence, JobFence& outputReadyFence, const SceneCullingParameters& parameters,
                   CullingOutput& output);
