// Geometric queries. Whether touching counts differs from test to test and is
// stated for each.
#pragma once

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"

class AABB;
class MinMaxAABB;
class Plane;
class Ray;
class Sphere;

// Two-sided; edges and vertices hit; a ray starting on the triangle hits at t = 0.
bool IntersectRayTriangle(const Ray& ray, const Vector3f& a, const Vector3f& b, const Vector3f& c);
bool IntersectRayTriangle(const Ray& ray, const Vector3f& a, const Vector3f& b, const Vector3f& c, float* t);
// tEnter is negative when the origin is inside; both written only on a hit.
bool IntersectRayAABB(const Ray& ray, const AABB& box, float* tEnter, float* tExit);
bool IntersectRayAABB(const Ray& ray, const AABB& box, float* tEnter);
// t is written whenever the ray is not parallel; the hit needs t > 0.
bool IntersectRayPlane(const Ray& ray, const Plane& plane, float* t);
// Both end points count.
bool IntersectSegmentPlane(const Vector3f& p1, const Vector3f& p2, const Plane& plane, Vector3f* out);
// Touching boxes do not intersect.
bool IntersectAABBAABB(const AABB& a, const AABB& b);
bool IntersectAABBAABBInclusive(const AABB& a, const AABB& b);
// Touching counts; out (may be null) receives the common box.
bool IntersectAABBAABB(const MinMaxAABB& a, const MinMaxAABB& b, MinMaxAABB* out);
// Touching does not count.
bool IntersectAABBSphere(const AABB& box, const Sphere& sphere);
bool IntersectTransformedAABBSphere(const AABB& localBox, const Matrix4x4f& matrix, int transformType, const Sphere& sphere);
// The box is rejected only when it lies entirely behind a plane; touching
// from behind passes. Plane i is used when bit 2^i of the mask is set.
bool IntersectAABBFrustum(const AABB& box, const Plane* planes, unsigned int mask);
bool IntersectAABBFrustumFull(const AABB& box, const Plane planes[6]);
bool IntersectAABBPlaneBounds(const AABB& box, const Plane* planes, int count);
// Groups of four planes as (all normal.x, all normal.y, all normal.z, all
// distances); a short last group repeats its last plane. Returns the padded
// count (out holds that many vectors).
int PrepareOptimizedPlanes(const Plane* planes, int count, Vector4f* out);
bool IntersectAABBPlaneBoundsOptimized(const AABB& box, const Vector4f* planes, int paddedCount);
// 0 when the point is on or in front of every plane, otherwise how far it is
// behind the plane it is least far behind.
float PointDistanceToFrustum(const Vector4f& point, const Plane* planes, int count);
float TriangleArea3D(const Vector3f& a, const Vector3f& b, const Vector3f& c);
