// One obstacle's world shape as carving sees it: what carving stores per
// obstacle, sorts per tile and cuts out of the tile's polygons.
#pragma once

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Vector3.h"

enum NavMeshObstacleShape
{
    kObstacleShapeCapsule = 0,
    kObstacleShapeBox = 1,
};

struct NavMeshCarveData
{
    int shape = kObstacleShapeBox;
    Vector3f center;
    Vector3f extents;
    Vector3f xAxis;
    Vector3f yAxis;
    Vector3f zAxis;
    MinMaxAABB bounds;
};
