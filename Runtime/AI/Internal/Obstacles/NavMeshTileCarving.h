// Cuts obstacles out of one baked tile: each obstacle's hull is met with the
// tile's detail surface, the footprint of that meeting becomes a vertical
// prism widened by the agent radius, and the prism is subtracted from the
// walkable polygons; the pieces get heights, detail triangles, neighbour and
// border links and area flags again. A pure function of its inputs, safe on
// any thread; the result is allocated with dtAlloc.
#pragma once

#include "Runtime/AI/Internal/Obstacles/NavMeshCarveData.h"

enum CarveResultCode
{
    // The new blob is set, or null when every polygon was cut away.
    kCarveCarved = 0,
    // No records, or nothing was cut: the baked tile stands.
    kCarveNothing = 1,
    // The source is not a sound tile of this format.
    kCarveBadData = 2,
    // The cut could not be stored (allocation, or past 65535 vertices or
    // polygons): the live tile must stay until a later pass.
    kCarveFailed = 3,
};

// Records must come sorted (CompareCarveData) for the result not to depend
// on registration order.
int CarveNavMeshTile(unsigned char** outData, int* outSize, const unsigned char* data, int dataSize, int carveCount,
                     const NavMeshCarveData* carves, float agentHeight, float agentRadius, float tileSize);
