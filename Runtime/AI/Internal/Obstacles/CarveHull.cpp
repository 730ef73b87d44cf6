/*
 * Builds the convex volume an obstacle cuts out and clips polygons against it. A box or capsule
 * becomes a set of points relative to the offset; these are flattened to x and z, wrapped in a
 * convex hull, simplified and pushed out by the agent radius, and each footprint edge then gives a
 * vertical plane before the caps are added. In the 2D vectors y holds world z. The footprint must
 * wind with its outside on the left of each edge, since both the offset and the side planes use
 * the left normal.
 */
#include "Runtime/AI/Internal/Obstacles/CarveHull.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/AI/Internal/Obstacles/ObstacleShapes.h"

namespace
{
float SegmentDistanceSqr2D(const Vector2f& p, const Vector2f& a, const Vector2f& b)
{
    const Vector2f ab = b - a;
    const float d = SqrMagnitude(ab);
    // Coincident ends give d = 0; t then stays 0 and the result is the distance to a.
    float t = d > 0.0f ? Dot(p - a, ab) / d : 0.0f;
    t = std::min(std::max(t, 0.0f), 1.0f);
    return SqrMagnitude(a + ab * t - p);
}

Vector2f UnitOrZero(const Vector2f& v)
{
    const float length = Magnitude(v);
    return length > Vector2f::epsilon ? v / length : Vector2f::zero;
}

Vector2f LeftNormal(const Vector2f& e)
{
    return Vector2f(-e.y, e.x);
}

// Sums the axes, each scaled by its own y, so an axis pointing down still contributes upwards. The
// weight is the larger of the other two extents: a pole with extents 0.1, 5, 0.1 weighs its long
// axis 0.1 and the others 5, so when tilted its up direction leans away from its length.
Vector3f UpDirection(const NavMeshCarveData& carve)
{
    const Vector3f& e = carve.extents;
    const float wx = std::max(e.y, e.z), wy = std::max(e.x, e.z), wz = std::max(e.x, e.y);
    Vector3f n = carve.xAxis * (wx * carve.xAxis.y) + carve.yAxis * (wy * carve.yAxis.y) +
                 carve.zAxis * (wz * carve.zAxis.y);
    const float length = Magnitude(n);
    n = length > Vector3f::epsilon ? n / length : Vector3f::zero;
    // Zero extents leave nothing to normalise; world up stands in, so the caps keep a usable
    // normal.
    if (Magnitude(n) <= Vector3f::epsilon)
        n = Vector3f(0.0f, 1.0f, 0.0f);
    return n;
}
} // namespace

void AppendVerticalPlanes(CarveHullPlanes& planes, const CarvePolygon2D& polygon)
{
    const size_t n = polygon.size();
    for (size_t i = 0; i < n; ++i)
    {
        const Vector2f& p = polygon[i];
        const Vector2f& q = polygon[(i + 1) % n];
        const float dx = q.x - p.x, dz = q.y - p.y;
        const float length = std::sqrt(dx * dx + dz * dz);
        Vector3f normal = Vector3f::zero;
        // An edge from (0, 0) to (0, 2) gives (-1, 0, 0), so x = -1 lies 1 outside. The zero
        // normal of a tiny edge gives distance 0 everywhere, and such a plane cuts nothing.
        if (length > Vector3f::epsilon)
            normal = Vector3f(-dz / length, 0.0f, dx / length);
        planes.push_back(Plane(normal, -(normal.x * p.x + normal.z * p.y)));
    }
}

// points must already be relative to offset; here offset is applied to the carve bounds alone.
bool CalculateCarveHullFromPoints(CarveHullPlanes& planes, const NavMeshCarveData& carve, const Vector3f& offset,
                                  float agentHeight, float agentRadius, const Vector3f* points, int pointCount)
{
    planes.clear();
    if (pointCount <= 0)
        return false;
    CarvePolygon2D projected(kMemTempAlloc);
    projected.resize_uninitialized(size_t(pointCount));
    for (int i = 0; i < pointCount; ++i)
        projected[i] = Vector2f(points[i].x, points[i].z);
    CarvePolygon2D hull(kMemTempAlloc);
    hull.resize_uninitialized(size_t(pointCount) + 1);
    hull.resize_uninitialized(size_t(CalculateConvexHull(hull.data(), projected.data(), pointCount)));

    // A footprint that simplifies to a segment (a thin wall) still carves:
    // the offset bevels both ends into a band around it.
    SimplifyPolyline(hull, 0.1f * agentRadius);
    CarvePolygon2D footprint(kMemTempAlloc);
    OffsetPolygon(footprint, hull, agentRadius);
    if (footprint.size() < 3)
        return false;

    AppendVerticalPlanes(planes, footprint);

    const Vector3f up = UpDirection(carve);
    float lo = std::numeric_limits<float>::infinity(), hi = -lo;
    for (int i = 0; i < pointCount; ++i)
    {
        const float h = Dot(up, points[i]);
        lo = std::min(lo, h);
        hi = std::max(hi, h);
    }
    // With points from 0 to 2 along up and an agent height of 1.8, the hull spans -1.8 to 2, so
    // ground with too little headroom under the obstacle is cut as well.
    planes.push_back(Plane(-up, lo - agentHeight));
    planes.push_back(Plane(up, -hi));
    // up has unit length, so its y is the cosine of the tilt: under about 10 degrees the two caps
    // suffice. Beyond that, slanted caps run far up and down across the widened footprint, and the
    // level caps limit them to the obstacle's bounds.
    if (std::fabs(up.y) > 0.984808f)
        return true;
    planes.push_back(Plane(Vector3f(0.0f, -1.0f, 0.0f), (carve.bounds.m_Min.y - offset.y) - agentHeight));
    planes.push_back(Plane(Vector3f(0.0f, 1.0f, 0.0f), -(carve.bounds.m_Max.y - offset.y)));
    return true;
}

bool CalculateBoxHull(CarveHullPlanes& planes, const NavMeshCarveData& carve, const Vector3f& offset,
                      float agentHeight, float agentRadius)
{
    const Vector3f c = carve.center - offset;
    const Vector3f& e = carve.extents;
    Vector3f corners[8];
    for (int k = 0; k < 8; ++k)
    {
        // The bits of k pick the signs: k = 5 is +x, -y, +z.
        const float sx = (k & 1) ? 1.0f : -1.0f, sy = (k & 2) ? 1.0f : -1.0f, sz = (k & 4) ? 1.0f : -1.0f;
        corners[k] = c + carve.xAxis * (sx * e.x) + carve.yAxis * (sy * e.y) + carve.zAxis * (sz * e.z);
    }
    return CalculateCarveHullFromPoints(planes, carve, offset, agentHeight, agentRadius, corners, 8);
}

bool CalculateCapsuleHull(CarveHullPlanes& planes, const NavMeshCarveData& carve, const Vector3f& offset,
                          float agentHeight, float agentRadius)
{
    float r, h;
    FitCapsuleToExtents(r, h, carve.extents);
    // Octagon corners this far out enclose the circle.
    const float r1 = 1.08239f * r;
    const float r2 = 0.707107f * 1.08239f * r;
    const Vector3f c = carve.center - offset;
    const Vector3f& Y = carve.yAxis;
    // Eight directions with four points each, plus the two poles, make 34; changing the loop means
    // changing this size.
    Vector3f points[34];
    int n = 0;
    for (int k = 0; k < 8; ++k)
    {
        const float a = float(k) * 3.14159265f / 4.0f;
        const Vector3f d = carve.xAxis * std::cos(a) + carve.zAxis * std::sin(a);
        points[n++] = c - Y * h + d * r1;
        points[n++] = c + Y * h + d * r1;
        // r2 goes both outwards and along the axis, which places this ring 45 degrees up the
        // rounded end.
        points[n++] = c - Y * (h + r2) + d * r2;
        points[n++] = c + Y * (h + r2) + d * r2;
    }
    points[n++] = c - Y * (h + r1);
    points[n++] = c + Y * (h + r1);
    return CalculateCarveHullFromPoints(planes, carve, offset, agentHeight, agentRadius, points, n);
}

// Drops corners closer than tolerance to the segment between their neighbours. After an erase i
// stays, so the corner that moved into its place is tested against its new neighbours. Two points
// are left at the least: with tolerance 0.05, a wall of 2 by 0.02 loses two corners and ends as a
// segment.
void SimplifyPolyline(CarvePolygon2D& polygon, float tolerance)
{
    const float t2 = tolerance * tolerance;
    for (size_t i = 0; i < polygon.size();)
    {
        const size_t n = polygon.size();
        if (n < 3)
            return;
        const Vector2f& prev = polygon[(i + n - 1) % n];
        const Vector2f& next = polygon[(i + 1) % n];
        if (SegmentDistanceSqr2D(polygon[i], prev, next) < t2)
        {
            const bool last = i + 1 == n;
            polygon.erase(polygon.begin() + i);
            if (last)
                return;
        }
        else
            ++i;
    }
}

void OffsetPolygon(CarvePolygon2D& out, const CarvePolygon2D& in, float s)
{
    out.clear();
    const size_t n = in.size();
    for (size_t i = 0; i < n; ++i)
    {
        const Vector2f& a = in[(i + n - 1) % n];
        const Vector2f& p = in[i];
        const Vector2f& b = in[(i + 1) % n];
        const Vector2f e0 = UnitOrZero(p - a);
        const Vector2f e1 = UnitOrZero(b - p);
        const float turn = Dot(e0, e1);
        // Turns sharper than a right angle are cut off with two points, as a mitre would shoot far
        // out. At the end (2, 0) of a segment from (0, 0) with s = 0.5, turn is -1 and k is 1,
        // giving (2.5, 0.5) and (2.5, -0.5).
        if (turn < -0.0001f)
        {
            const float k = 0.75f * std::fabs(turn) + 0.25f;
            out.push_back(p + e0 * (k * s) + LeftNormal(e0) * s);
            out.push_back(p + e0 * (k * s) + LeftNormal(e1) * s);
            continue;
        }
        Vector2f m = (LeftNormal(e0) + LeftNormal(e1)) * 0.5f;
        const float m2 = SqrMagnitude(m);
        // Dividing by the squared length moves both edges out by the full s: normals (-1, 0) and
        // (0, 1) average to (-0.5, 0.5) and become (-1, 1). The test covers coincident points,
        // where m is zero.
        if (m2 > 0.0f)
            m = m / m2;
        out.push_back(p + m * s);
    }
}

// out must not be the same array as in, since it is cleared before in is read.
int SplitPolyByPlane(CarvePolygon3D& out, const CarvePolygon3D& in, const Plane& plane)
{
    const size_t n = in.size();
    if (n == 0)
        return -1;
    // Triangles gain at most one corner a plane: the fixed buffer holds every
    // polygon the carver clips; larger ones take the heap.
    float fixed[64];
    dynamic_array<float> heap(kMemTempAlloc);
    float* dist = fixed;
    if (n > 64)
    {
        heap.resize_uninitialized(n);
        dist = heap.data();
    }
    float lo = std::numeric_limits<float>::infinity(), hi = -lo;
    for (size_t i = 0; i < n; ++i)
    {
        dist[i] = plane.GetDistanceToPoint(in[i]);
        lo = std::min(lo, dist[i]);
        hi = std::max(hi, dist[i]);
    }
    // Touching the plane counts as inside, so a polygon lying in it is kept whole.
    if (hi <= 0.0f)
        return -1;
    if (lo > 0.0f)
        return 1;
    out.clear();
    for (size_t cur = 0, prev = n - 1; cur < n; prev = cur++)
    {
        const float da = dist[prev], db = dist[cur];
        // Strict signs on both sides keep a corner on the plane from being added twice, and make
        // da - db nonzero. With da = -1 and db = 3, t is 0.25.
        if ((da < 0.0f && db > 0.0f) || (da > 0.0f && db < 0.0f))
        {
            const float t = da / (da - db);
            out.push_back(in[prev] + (in[cur] - in[prev]) * t);
        }
        if (db <= 0.0f)
            out.push_back(in[cur]);
    }
    return 0;
}

void HullPolygonIntersection(CarvePolygon3D& polygon, const Plane* planes, int planeCount, CarvePolygon3D& scratch)
{
    for (int i = 0; i < planeCount; ++i)
    {
        // scratch holds a result just for side 0, so the swap belongs to that case alone. An
        // emptied polygon means nothing lies inside the hull.
        const int side = SplitPolyByPlane(scratch, polygon, planes[i]);
        if (side == 1)
        {
            polygon.clear();
            return;
        }
        if (side == 0)
            polygon.swap(scratch);
    }
}
