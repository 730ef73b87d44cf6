/*
 * Reduces boxes and capsules to flat shapes in the xz plane and tests an upright cylinder against
 * them. A shape is first clipped to the height band yMin to yMax; a box becomes a point set and
 * then a convex hull, a capsule becomes a segment with a radius. The cylinder is then just a
 * circle, and the overlap tests report how deep it sits. In the 2D vectors y holds world z. Hull
 * winding is shared knowledge: the outward normals and the inside tests rely on the order
 * CalculateConvexHull produces.
 */
#include "Runtime/AI/Internal/Obstacles/ObstacleShapes.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Geometry/LineProjection.h"

namespace
{
// Positive when p lies clockwise of the line from a to b, with x right and y up: a (0,0), b (0,1),
// p (1,1) gives 1. This is the opposite sign to Cross.
float Turn(const Vector2f& a, const Vector2f& b, const Vector2f& p)
{
    return (b.y - a.y) * (p.x - a.x) - (b.x - a.x) * (p.y - a.y);
}

float Cross(const Vector2f& a, const Vector2f& b)
{
    return a.x * b.y - a.y * b.x;
}

Vector2f Sub(const Vector2f& a, const Vector2f& b)
{
    return Vector2f(a.x - b.x, a.y - b.y);
}

float DistancePtSegSqr(const Vector2f& c, const Vector2f& a, const Vector2f& b)
{
    const Vector2f ab = Sub(b, a);
    const Vector2f ac = Sub(c, a);
    const float d = ab.x * ab.x + ab.y * ab.y;
    // A segment of zero length has d = 0; t then stays 0 and the distance is taken to a.
    float t = d > 0.0f ? (ab.x * ac.x + ab.y * ac.y) / d : 0.0f;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    const float dx = a.x + ab.x * t - c.x;
    const float dy = a.y + ab.y * t - c.y;
    return dx * dx + dy * dy;
}

// Each pair joins two corner indices that differ in one bit, so callers must order the eight
// corners that way, one bit per box axis.
const int kBoxEdges[12][2] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}, {4, 5}, {5, 7},
                              {7, 6}, {6, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

// Needs lo.y < hi.y, or the division fails; the caller's strict comparisons see to that.
Vector2f Crossing(const Vector3f& lo, const Vector3f& hi, float y)
{
    const float t = (y - lo.y) / (hi.y - lo.y);
    return Vector2f(lo.x + (hi.x - lo.x) * t, lo.z + (hi.z - lo.z) * t);
}
} // namespace

// Half size of the world-aligned bounds: each axis adds the absolute value of its reach. A unit
// half-size cube turned 45 degrees about y gets 0.707 + 0.707 = 1.414 on x and z.
void CalcBoxWorldExtents(Vector3f& out, const Vector3f& e, const Vector3f& x, const Vector3f& y, const Vector3f& z)
{
    for (int i = 0; i < 3; ++i)
        out[i] = std::fabs(x[i]) * e.x + std::fabs(y[i]) * e.y + std::fabs(z[i]) * e.z;
}

// A capsule is a sphere swept along its y axis, so only that axis counts, and the radius is added
// on every world axis. Extents (0.5, 2, 0.5) standing upright give r = 0.5, s = 1.5 and a height
// of 2 again.
void CalcCapsuleWorldExtents(Vector3f& out, const Vector3f& e, const Vector3f&, const Vector3f& y, const Vector3f&)
{
    const float r = std::max(e.x, e.z);
    const float s = std::max(e.y - r, 0.0f);
    for (int i = 0; i < 3; ++i)
        out[i] = r + s * std::fabs(y[i]);
}

// extents.y includes the round cap, so the radius comes off it; when it is no larger than the
// radius, the capsule becomes a sphere with a zero half segment.
void FitCapsuleToExtents(float& radius, float& halfSegment, const Vector3f& extents)
{
    radius = std::max(extents.x, extents.z);
    halfSegment = std::max(extents.y - radius, 0.0f);
}

bool CompareVertices(const Vector2f& a, const Vector2f& b)
{
    return a.x < b.x || (a.x == b.x && a.y < b.y);
}

// Monotone chain: one pass left to right, one back, dropping points that don't turn clockwise. The
// input array is compacted and sorted in place. The unit square comes out as (0,0), (0,1), (1,1),
// (1,0). A single point returns 0 and points along a line return 2, which is why callers reject n
// <= 2.
int CalculateConvexHull(Vector2f* hull, Vector2f* points, int count)
{
    // A point that is not a number (a shape whose sums overflowed) breaks the
    // sort's order and the turn tests, and the chains would then run past
    // the count + 1 slots the hull has: such points take no part.
    int finite = 0;
    for (int i = 0; i < count; ++i)
        if (std::isfinite(points[i].x) && std::isfinite(points[i].y))
            points[finite++] = points[i];
    count = finite;
    if (count <= 0)
        return 0;
    std::sort(points, points + count, CompareVertices);
    // A turn that overflows to not a number counts as no turn. Rounding (or
    // an overflow to infinity) can still keep turns both ways along a nearly
    // straight run, so the upper chain never writes past the count + 1 slots.
    int n = 0;
    for (int i = 0; i < count; ++i)
    {
        while (n >= 2 && !(Turn(hull[n - 2], hull[n - 1], points[i]) > 0.0f))
            --n;
        hull[n++] = points[i];
    }
    const int lower = n;
    for (int i = count - 2; i >= 0 && n <= count; --i)
    {
        while (n > lower && !(Turn(hull[n - 2], hull[n - 1], points[i]) > 0.0f))
            --n;
        hull[n++] = points[i];
    }
    // The last slot only closes the ring with a point the hull already has, so it is not counted.
    return n - 1;
}

// Collects corners strictly inside the band plus the places where edges cross its limits. An
// upright box taller than the band has no corner inside, but its four vertical edges each cross
// twice, giving eight points in equal pairs; the hull drops the repeats.
int CalculatePointsFromClippedBox(Vector2f* out, const Vector3f* corners, float yMin, float yMax)
{
    int n = 0;
    for (int k = 0; k < 8; ++k)
        if (corners[k].y > yMin && corners[k].y < yMax)
            out[n++] = Vector2f(corners[k].x, corners[k].z);
    for (const auto& edge : kBoxEdges)
    {
        const Vector3f* lo = &corners[edge[0]];
        const Vector3f* hi = &corners[edge[1]];
        if (lo->y > hi->y)
            std::swap(lo, hi);
        if (lo->y < yMax && yMax < hi->y)
            out[n++] = Crossing(*lo, *hi, yMax);
        if (lo->y < yMin && yMin < hi->y)
            out[n++] = Crossing(*lo, *hi, yMin);
    }
    return n;
}

// Writes two segment ends and one unexpanded vertex per hull edge. Neighbouring segments are not
// joined: both ends at a corner lie the expansion away from vertices[j], leaving a gap between
// them.
int CalculateExpandedClippedBoxConvexHull(Vector2f* segments, Vector2f* vertices, const Vector3f* corners, float yMin,
                                          float yMax, float expansion)
{
    Vector2f points[kMaxClippedBoxPoints];
    const int count = CalculatePointsFromClippedBox(points, corners, yMin, yMax);
    Vector2f hull[kMaxClippedBoxPoints + 1];
    const int n = CalculateConvexHull(hull, points, count);
    if (n <= 2)
        return 0;
    for (int j = 0; j < n; ++j)
    {
        const Vector2f& a = hull[j];
        const Vector2f& b = hull[(j + 1) % n];
        const float du = b.x - a.x, dv = b.y - a.y;
        const float length = std::sqrt(du * du + dv * dv);
        Vector2f normal(0.0f, 0.0f);
        if (length > Vector2f::epsilon)
            normal = Vector2f(-dv / length, du / length);
        // Left of a clockwise edge is outward: (0,0) to (0,1) with expansion 0.5 moves to x =
        // -0.5. An edge too short to normalise keeps a zero normal and stays in place.
        segments[j * 2] = Vector2f(a.x + expansion * normal.x, a.y + expansion * normal.y);
        segments[j * 2 + 1] = Vector2f(b.x + expansion * normal.x, b.y + expansion * normal.y);
        vertices[j] = a;
    }
    return n;
}

// Finds the wedge, from the hull's mean point through one edge, that holds the circle's centre,
// and measures against that edge alone. For the unit square and radius 0.5, a centre at (0.25,
// 0.5) is inside and gives 0.25 + 0.5 = 0.75; at (-0.25, 0.5) it is outside and gives 0.5 - 0.25 =
// 0.25.
bool CircleHullOverlap(float& depth, const Vector2f* hull, int count, const Vector2f& c, float radius)
{
    depth = 0.0f;
    if (count <= 0)
        return false;
    Vector2f m(0.0f, 0.0f);
    for (int i = 0; i < count; ++i)
        m = Vector2f(m.x + hull[i].x, m.y + hull[i].y);
    m = Vector2f(m.x / float(count), m.y / float(count));
    const Vector2f mc = Sub(c, m);
    for (int i = 0, j = count - 1; i < count; j = i++)
    {
        const Vector2f& a = hull[j];
        const Vector2f& b = hull[i];
        if (!(Cross(Sub(a, m), mc) <= 0.0f && Cross(Sub(b, m), mc) >= 0.0f))
            continue;
        const float d2 = DistancePtSegSqr(c, a, b);
        if (Cross(Sub(b, a), Sub(c, a)) < 0.0f)
        {
            depth = std::sqrt(d2) + radius;
            return true;
        }
        if (d2 < radius * radius)
        {
            depth = radius - std::sqrt(d2);
            return true;
        }
        return false;
    }
    return false;
}

bool AlignedCylinderOverlapsOrientedBox(float& depth, const Vector3f* corners, const Vector3f& position, float radius,
                                        float yMin, float yMax)
{
    depth = 0.0f;
    Vector2f points[kMaxClippedBoxPoints];
    const int count = CalculatePointsFromClippedBox(points, corners, yMin, yMax);
    // One slot more than the points, for the closing point the hull pass writes.
    Vector2f hull[kMaxClippedBoxPoints + 1];
    const int n = CalculateConvexHull(hull, points, count);
    if (n <= 2)
        return false;
    return CircleHullOverlap(depth, hull, n, Vector2f(position.x, position.z), radius);
}

// Returns how many segment points are set: 0 when the band is missed, with radius left unwritten,
// 1 for a nearly upright capsule touched by one cap, otherwise 2. The axis is expected to have
// unit length.
int CalculateClippedCapsule(Vector2f* segment, float& radius, const Vector3f& centre, const Vector3f& extents,
                            const Vector3f& axisIn, float yMin, float yMax)
{
    const float r = std::max(extents.x, extents.z);
    const float h = std::max(extents.y - r, 0.0f);
    Vector3f axis = axisIn;
    // Flipping the axis leaves the capsule unchanged and guarantees that top is not below bottom,
    // which the cases below take for granted.
    if (axis.y < 0.0f)
        axis = Vector3f(-axis.x, -axis.y, -axis.z);
    const Vector3f top(centre.x + h * axis.x, centre.y + h * axis.y, centre.z + h * axis.z);
    const Vector3f bottom(centre.x - h * axis.x, centre.y - h * axis.y, centre.z - h * axis.z);
    // Extra height allowed for tilt when clipping the centre line: 0 for an upright capsule, the
    // full radius for a flat one.
    const float k = r * (1.0f - axis.y);
    const float span = top.y - bottom.y;
    auto at = [&](float t) {
        if (!(span != 0.0f))
            t = 0.0f;
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
        return Vector2f(bottom.x + t * (top.x - bottom.x), bottom.z + t * (top.z - bottom.z));
    };
    auto param = [&](float value) { return span != 0.0f ? value / span : 0.0f; };
    if (bottom.y > yMax)
    {
        const float delta = bottom.y - yMax;
        if (delta > r)
            return 0;
        // Only the lower cap reaches into the band, so the radius shrinks to the sphere's slice at
        // yMax: r = 0.5 and delta = 0.3 leave 0.4.
        radius = std::sqrt(r * r - delta * delta);
        segment[0] = Vector2f(bottom.x, bottom.z);
        if (axis.y > 0.99f)
            return 1;
        segment[1] = top.y - yMax < r ? Vector2f(top.x, top.z) : at(param((yMax - bottom.y) + k));
        return 2;
    }
    if (top.y < yMin)
    {
        const float delta = yMin - top.y;
        if (delta > r)
            return 0;
        radius = std::sqrt(r * r - delta * delta);
        segment[0] = Vector2f(top.x, top.z);
        if (axis.y > 0.99f)
            return 1;
        segment[1] = yMin - bottom.y < r ? Vector2f(bottom.x, bottom.z) : at(param((yMin - bottom.y) - k));
        return 2;
    }
    radius = r;
    // With r = 0.5, ends at (-1.5, -2) and (1.5, 2) in x and y, and a band from -1 to 1, span is 4
    // and k is 0.1. The parameters are 0.9 / 4 = 0.225 and 3.1 / 4 = 0.775, so x runs from -0.825
    // to 0.825.
    segment[0] = bottom.y < yMin ? at(param((yMin - bottom.y) - k)) : Vector2f(bottom.x, bottom.z);
    segment[1] = top.y > yMax ? at(param((yMax - bottom.y) + k)) : Vector2f(top.x, top.z);
    return 2;
}

bool AlignedCylinderOverlapsOrientedCapsule(float& depth, const Vector3f& centre, const Vector3f& extents,
                                            const Vector3f& axis, const Vector3f& position, float radius, float yMin,
                                            float yMax)
{
    depth = 0.0f;
    Vector2f segment[2];
    float clippedRadius = 0.0f;
    const int result = CalculateClippedCapsule(segment, clippedRadius, centre, extents, axis, yMin, yMax);
    if (result == 0)
        return false;
    const Vector2f p(position.x, position.z);
    // With a result of 1 the second point was never set, so the projection has to be skipped.
    const Vector2f nearest = result == 1 ? segment[0] : ProjectPointLine(p, segment[0], segment[1]);
    const Vector2f d = Sub(p, nearest);
    const float gap = std::sqrt(d.x * d.x + d.y * d.y) - clippedRadius - radius;
    // Exact contact counts as overlap with depth 0, unlike the circle and hull test, where an
    // outside circle must reach past the edge.
    if (gap > 0.0f)
        return false;
    depth = -gap;
    return true;
}
