// Frustum corners, bounding spheres, spot light pyramids, polygon clipping and
// the focused hull of a directional light, for shadow and light setup.
// Frustum corners: 0-3 the near face, 4-7 the far face, each face in the
// clip-space order (-1,-1), (1,-1), (1,1), (-1,1).
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Math/Vector3.h"

class Matrix4x4f;
class MinMaxAABB;
class Plane;

// Point 0 the light's position; 1-4 the far face corners (-,-), (+,-), (+,+), (-,+).
struct SpotLightBounds
{
    Vector3f points[5];
    Vector3f& operator[](int i) { return points[i]; }
    const Vector3f& operator[](int i) const { return points[i]; }
};

using LightHullPoints = std::vector<Vector3f, stl_allocator<Vector3f, kMemShadow>>;

void GetFrustumPoints(const Matrix4x4f& clipToWorld, Vector3f out[8]);
void GetFrustumPortion(const Vector3f corners[8], float nearSplit, float farSplit, Vector3f out[8]);
void CalculateBoundingSphereFromFrustumPoints(const Vector3f corners[8], Vector3f& outCenter, float& outRadius);
// The sphere through four points; for coplanar points (no such sphere) the
// sphere around their bounding box, so the result always contains them.
void CalculateSphereFrom4Points(const Vector3f points[4], Vector3f& outCenter, float& outRadius);
void CalculateSpotLightBounds(float range, float cotanHalfSpotAngle, const Matrix4x4f& lightToWorld, SpotLightBounds& outBounds);
// Keeps the part of a convex polygon in front of the plane. The cut count is
// only increased; the caller clears it.
bool ClipPolysByPlane(uint8_t vertexCount, const Vector3f* vertices, const Plane& plane, uint8_t& outCount, Vector3f* outVertices, uint8_t& cutCount, Vector3f* cutVertices);
void CalcHullBounds(const Vector3f* hullVertices, const uint8_t* polygonSizes, uint8_t polygonCount, const Plane& plane, const Matrix4x4f& matrix, MinMaxAABB& bounds);
void CalculateFocusedLightHull(const Vector3f frustumCorners[8], const Vector3f& lightDirection, const MinMaxAABB& sceneBounds, LightHullPoints& points);
