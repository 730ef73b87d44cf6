// The ways Build3DLine can build a ribbon, for holding the lane-wide ones to
// the point-by-point build: each gives the same vertices and box.
#pragma once

#include "Runtime/Graphics/CameraFacing/LineBuilder.h"

enum class LineBuildPath
{
    kPointByPoint,
    kFourLanes,   // 128-bit vectors, then point by point
    kEightLanes,  // 256-bit vectors where the processor has them, then the two above
};

// Whether this build and processor can take the path.
bool LineBuildPathAvailable(LineBuildPath path);

// Build3DLine taking at most the given path.
void Build3DLineVia(LineBuildPath path, LineParameters& parameters, const Vector3f* points, int count);
