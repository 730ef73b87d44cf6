// Obstacle boxes and capsules reduced to 2D shapes in the ground plane
// (a 2D point (u, v) is world (x, z)) within a height range, for the crowd's
// collision and avoidance and for carving. Stateless; safe on any thread.
//
// A box is given by its 8 world corners (corner k signs the three box axes
// by its bits 0, 1, 2); a capsule by its centre, extents (radius from x and
// z, half height from y) and unit axis.
#pragma once

#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"

// Room for the outline points of a box slice and for its hull.
static const int kMaxClippedBoxPoints = 32;

void CalcBoxWorldExtents(Vector3f& out, const Vector3f& extents, const Vector3f& xAxis, const Vector3f& yAxis,
                         const Vector3f& zAxis);
void CalcCapsuleWorldExtents(Vector3f& out, const Vector3f& extents, const Vector3f& xAxis, const Vector3f& yAxis,
                             const Vector3f& zAxis);
void FitCapsuleToExtents(float& radius, float& halfSegment, const Vector3f& extents);
bool CompareVertices(const Vector2f& a, const Vector2f& b);
// Sorts points in place (leaving out those that are not finite); hull must
// hold count + 1 points. Consecutive hull points turn positively (the
// navigation winding); returns the hull size.
int CalculateConvexHull(Vector2f* hull, Vector2f* points, int count);
// The (x, z) of the corners strictly between the heights and of the edges'
// strict crossings of them; out holds kMaxClippedBoxPoints.
int CalculatePointsFromClippedBox(Vector2f* out, const Vector3f* corners, float yMin, float yMax);
// The slice's hull (vertices) and each hull edge pushed out by expansion
// (segments: two points per edge); 0 when the hull has 2 points or fewer.
int CalculateExpandedClippedBoxConvexHull(Vector2f* segments, Vector2f* vertices, const Vector3f* corners, float yMin,
                                          float yMax, float expansion);
bool CircleHullOverlap(float& depth, const Vector2f* hull, int count, const Vector2f& centre, float radius);
bool AlignedCylinderOverlapsOrientedBox(float& depth, const Vector3f* corners, const Vector3f& position,
                                        float radius, float yMin, float yMax);
// 0 (nothing in the range), 1 (a circle at segment[0]) or 2 (a 2D capsule).
int CalculateClippedCapsule(Vector2f* segment, float& radius, const Vector3f& centre, const Vector3f& extents,
                            const Vector3f& axis, float yMin, float yMax);
bool AlignedCylinderOverlapsOrientedCapsule(float& depth, const Vector3f& centre, const Vector3f& extents,
                                            const Vector3f& axis, const Vector3f& position, float radius, float yMin,
                                            float yMax);
