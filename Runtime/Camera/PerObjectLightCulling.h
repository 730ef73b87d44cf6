// Per-object light culling: for every visible node the active lights that
// touch it, by importance, computed by jobs over ranges of nodes and joined
// in job order, so the lists do not depend on the worker count.
//
// Output: culled holds all nodes' lists back to back; offsets has one entry
// per node plus one, node i's lights being culled[offsets[i] .. offsets[i+1]).
// Within one list equal importances come in no particular order.
#pragma once

#include <cstdint>

#include "Runtime/Camera/ActiveLights.h"
#include "Runtime/Culling/VisibleNode.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Jobs/JobTypes.h"

class AABB;
class Light;
struct ShadowCullData;

// About this many node-light pairs make one job.
inline constexpr int kNodeLightPairsPerJob = 500;

// +1000 for important lights, -1000 for not important ones, 0 for auto.
float GetRenderModeSortBias(int32_t renderMode);
// Importance of an active light for an object centred at centre.
float CalculateLightImportance(const ActiveLight& active, const Vector3f& centre);

// Schedules the pass on fence and returns at once; with no nodes or no active
// lights nothing is scheduled and the outputs are left empty. nodes, active
// and the outputs must stay put until the fence is complete.
void CullAllPerObjectLights(JobFence& fence, int renderingPath, dynamic_array<VisibleNode>& nodes,
                            const ActiveLights& active, dynamic_array<CulledLight>& culled,
                            dynamic_array<uint32_t>& offsets);

// The lists of the nodes at indices (each once) made again in place, for
// nodes that moved; offsets stay. False, with nothing written, when a list
// would change its length.
bool CullPerObjectLightsOfNodes(int renderingPath, dynamic_array<VisibleNode>& nodes, const int32_t* indices,
                                size_t count, const ActiveLights& active, dynamic_array<CulledLight>& culled,
                                const dynamic_array<uint32_t>& offsets);

// Whether the box lies within the camera's shadow range.
bool IsObjectWithinShadowRange(const ShadowCullData& shadowCullData, const AABB& bounds);
