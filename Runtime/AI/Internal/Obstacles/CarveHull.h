// The convex hull that carving cuts out of a tile for one obstacle: vertical
// side planes around the obstacle's footprint pushed out by the agent radius,
// and caps along the obstacle's up direction, the lower one pushed down by
// the agent height (plus two level caps for a strongly tilted obstacle).
// Positions are relative to an offset (the tile centre); planes point out, so
// a point is inside when its distance to every plane is at most 0.
#pragma once

#include "Runtime/AI/Internal/Obstacles/NavMeshCarveData.h"
#include "Runtime/Allocator/AllocatorLabels.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Geometry/Plane.h"
#include "Runtime/Math/Vector2.h"

typedef dynamic_array<Plane> CarveHullPlanes;
typedef dynamic_array<Vector2f> CarvePolygon2D;
typedef dynamic_array<Vector3f> CarvePolygon3D;

bool CalculateBoxHull(CarveHullPlanes& planes, const NavMeshCarveData& carve, const Vector3f& offset,
                      float agentHeight, float agentRadius);
bool CalculateCapsuleHull(CarveHullPlanes& planes, const NavMeshCarveData& carve, const Vector3f& offset,
                          float agentHeight, float agentRadius);
// False (and no planes) when the footprint collapses below 3 points.
bool CalculateCarveHullFromPoints(CarveHullPlanes& planes, const NavMeshCarveData& carve, const Vector3f& offset,
                                  float agentHeight, float agentRadius, const Vector3f* points, int pointCount);

// One vertical plane per edge of a polygon in the navigation winding,
// pointing out of it (a zero normal for an edge of 1e-5 or less).
void AppendVerticalPlanes(CarveHullPlanes& planes, const CarvePolygon2D& polygon);
void SimplifyPolyline(CarvePolygon2D& polygon, float tolerance);
void OffsetPolygon(CarvePolygon2D& out, const CarvePolygon2D& in, float distance);
// -1: wholly inside (out untouched); 1: wholly outside; 0: clipped into out.
int SplitPolyByPlane(CarvePolygon3D& out, const CarvePolygon3D& in, const Plane& plane);
// Clips the polygon to the hull in place; scratch is any array.
void HullPolygonIntersection(CarvePolygon3D& polygon, const Plane* planes, int planeCount, CarvePolygon3D& scratch);
