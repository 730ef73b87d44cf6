/*
 * Builds the shapes that shadow and light setup need: frustum corners, slices of a frustum,
 * enclosing spheres, spot light pyramids and clipped hulls. The frustum routines share one corner
 * order, in which corner i + 4 is the far end of the edge starting at near corner i. Polygon
 * clipping is the common step of the two hull routines, which call it once per face and plane and
 * gather the survivors in fixed scratch arrays on the stack.
 */
#include "Runtime/Geometry/BoundingUtils.h"

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Geometry/Plane.h"
#include "Runtime/Math/Matrix4x4.h"

#include <cmath>

// Multiplies the column-major matrix by (x, y, z, 1) and divides by w. A w within 0.0000001 of
// zero, or NaN, gives the origin instead of an infinite point.
static Vector3f ProjectPoint(const Matrix4x4f& m, float x, float y, float z)
{
    const float* d = m.m_Data;
    float qx = d[0] * x + d[4] * y + d[8] * z + d[12];
    float qy = d[1] * x + d[5] * y + d[9] * z + d[13];
    float qz = d[2] * x + d[6] * y + d[10] * z + d[14];
    float qw = d[3] * x + d[7] * y + d[11] * z + d[15];
    if (std::fabs(qw) > 0.0000001f)
        return Vector3f(qx / qw, qy / qw, qz / qw);
    return Vector3f::zero;
}

void GetFrustumPoints(const Matrix4x4f& clipToWorld, Vector3f out[8])
{
    static const float kCorner[4][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
    for (int face = 0; face < 2; ++face)
    {
        // Clip depth runs from -1 at the near face to 1 at the far face.
        float z = face == 0 ? -1.0f : 1.0f;
        for (int i = 0; i < 4; ++i)
            out[face * 4 + i] = ProjectPoint(clipToWorld, kCorner[i][0], kCorner[i][1], z);
    }
}

// The splits are fractions of the way along each near-to-far edge, not distances. With the near
// face at z = 1 and the far face at z = 11, a split of 0.25 lands at 0.75 * 1 + 0.25 * 11 = 3.5.
void GetFrustumPortion(const Vector3f corners[8], float nearSplit, float farSplit, Vector3f out[8])
{
    // A local result lets out be the same array as corners; both output faces read both input
    // faces.
    Vector3f result[8];
    for (int i = 0; i < 4; ++i)
    {
        result[i] = (1.0f - nearSplit) * corners[i] + nearSplit * corners[i + 4];
        result[i + 4] = (1.0f - farSplit) * corners[i] + farSplit * corners[i + 4];
    }
    for (int i = 0; i < 8; ++i)
        out[i] = result[i];
}

void CalculateBoundingSphereFromFrustumPoints(const Vector3f corners[8], Vector3f& outCenter, float& outRadius)
{
    // Four corners stand for the eight: 0 and 3 share a near edge, 5 and 7 are a diagonal of the
    // far face.
    const Vector3f p[4] = {corners[0], corners[3], corners[5], corners[7]};

    // For a wide frustum the sphere on the far diagonal already holds the near corners and is
    // smaller than one through both faces. Far half size 10 at z = 10 gives squared radius 200,
    // while a near corner (1, 1, 1) is only 83 away.
    Vector3f center = (p[2] + p[3]) * 0.5f;
    float sqrRadius = SqrMagnitude(center - p[2]);
    if (SqrMagnitude(p[0] - center) <= sqrRadius && SqrMagnitude(p[1] - center) <= sqrRadius)
    {
        outCenter = center;
        outRadius = std::sqrt(sqrRadius);
        return;
    }

    center = (p[0] + p[1]) * 0.5f;
    sqrRadius = SqrMagnitude(center - p[0]);
    if (SqrMagnitude(p[2] - center) <= sqrRadius && SqrMagnitude(p[3] - center) <= sqrRadius)
    {
        outCenter = center;
        outRadius = std::sqrt(sqrRadius);
        return;
    }

    // In a symmetric frustum along z, corners 0 and 3 force the centre to y = 0, and corners 5 and
    // 7 force x = y. The centre is thus on the axis, and the four unused corners lie on the same
    // sphere.
    CalculateSphereFrom4Points(p, outCenter, outRadius);
}

// Solves |p|^2 = 2 * dot(centre, p) + k for the four points by Cramer's rule. Each of mx, my and
// mz is ma with one coordinate column replaced by the squared lengths, so its determinant over
// that of ma is twice a centre coordinate. For (0,0,0), (2,0,0), (0,2,0) and (0,0,2), ma gives -8
// and mx -16, hence x = 1; the centre is (1, 1, 1) and the radius the square root of 3.
void CalculateSphereFrom4Points(const Vector3f points[4], Vector3f& outCenter, float& outRadius)
{
    Matrix4x4f ma, mx, my, mz, mc;
    for (int i = 0; i < 4; ++i)
    {
        const Vector3f& v = points[i];
        float r2 = SqrMagnitude(v);
        float rowA[4] = {v.x, v.y, v.z, 1.0f};
        float rowX[4] = {r2, v.y, v.z, 1.0f};
        float rowY[4] = {v.x, r2, v.z, 1.0f};
        float rowZ[4] = {v.x, v.y, r2, 1.0f};
        // Here the squared lengths come first rather than last. That flips the sign of the
        // determinant, which is why c / a is subtracted under the root.
        float rowC[4] = {r2, v.x, v.y, v.z};
        for (int c = 0; c < 4; ++c)
        {
            ma.Get(i, c) = rowA[c];
            mx.Get(i, c) = rowX[c];
            my.Get(i, c) = rowY[c];
            mz.Get(i, c) = rowZ[c];
            mc.Get(i, c) = rowC[c];
        }
    }
    double a = ma.GetDeterminant();
    if (a != 0.0)
    {
        double dx = mx.GetDeterminant(), dy = my.GetDeterminant(), dz = mz.GetDeterminant(), c = mc.GetDeterminant();
        Vector3f center(static_cast<float>(dx * 0.5 / a), static_cast<float>(dy * 0.5 / a), static_cast<float>(dz * 0.5 / a));
        float radius = static_cast<float>(std::sqrt(static_cast<double>(SqrMagnitude(center)) - c / a));
        // Nearly coplanar points pass the zero test with a tiny a, and the quotients may then
        // overflow or the root turn NaN. Such results go to the fallback too.
        if (IsFiniteVector(center) && std::isfinite(radius))
        {
            outCenter = center;
            outRadius = radius;
            return;
        }
    }

    // Coplanar points lie on no single sphere: use the sphere around their
    // bounding box rather than hand out an infinite or NaN one.
    MinMaxAABB box;
    for (int i = 0; i < 4; ++i)
        box.Encapsulate(points[i]);
    Vector3f center = box.GetCenter();
    float sqrRadius = 0.0f;
    for (int i = 0; i < 4; ++i)
        sqrRadius = std::fmax(sqrRadius, SqrMagnitude(points[i] - center));
    outCenter = center;
    outRadius = std::sqrt(sqrRadius);
}

// The light shines along the matrix's z axis. Range divided by the cotangent is range times the
// tangent of the half angle, the half width of the far face: range 10 and cotangent 2 give 5. The
// cotangent must not be zero. The axes are not normalised, so any scale in the matrix stretches
// the pyramid.
void CalculateSpotLightBounds(float range, float cotanHalfSpotAngle, const Matrix4x4f& m, SpotLightBounds& out)
{
    Vector3f x = m.GetAxisX(), y = m.GetAxisY(), z = m.GetAxisZ(), p = m.GetPosition();
    float f = range / cotanHalfSpotAngle;
    Vector3f c = p + range * z;
    out[0] = p;
    out[1] = c - f * x - f * y;
    out[2] = c + f * x - f * y;
    out[3] = c + f * x + f * y;
    out[4] = c - f * x + f * y;
}

// Walks the edges and emits the end vertex of each one that finishes in front, plus a point where
// an edge crosses. An unclipped polygon therefore comes out rotated by one: vertices 1, 2, 0. out
// must not overlap v, because vertex 0 is read last, after out[0] was written. New cut points are
// appended after those already counted.
bool ClipPolysByPlane(uint8_t vertexCount, const Vector3f* v, const Plane& plane, uint8_t& outCount, Vector3f* out, uint8_t& cutCount, Vector3f* cut)
{
    if (vertexCount < 3)
    {
        outCount = 0;
        return false;
    }
    // Large enough for any count a uint8_t can hold. Points exactly on the plane count as in
    // front.
    bool behind[256];
    for (int i = 0; i < vertexCount; ++i)
        behind[i] = Dot(plane.normal, v[i]) + plane.distance < 0.0f;

    int emitted = 0;
    for (int i = 0; i < vertexCount; ++i)
    {
        int next = i + 1 < vertexCount ? i + 1 : 0;
        Vector3f crossing;
        if (!behind[i] && !behind[next])
        {
            out[emitted++] = v[next];
        }
        else if (!behind[i] && behind[next])
        {
            // The intersection can still fail for an edge almost parallel to the plane or
            // extremely short; then no point is emitted for that edge.
            if (IntersectSegmentPlane(v[i], v[next], plane, &crossing))
            {
                out[emitted++] = crossing;
                cut[cutCount++] = crossing;
            }
        }
        else if (behind[i] && !behind[next])
        {
            // On the way back in, the crossing has to come before the end vertex to keep the
            // winding.
            if (IntersectSegmentPlane(v[i], v[next], plane, &crossing))
            {
                out[emitted++] = crossing;
                cut[cutCount++] = crossing;
            }
            out[emitted++] = v[next];
        }
    }
    outCount = static_cast<uint8_t>(emitted);
    return emitted != 0;
}

// Clips each polygon in the hull's own space, then projects what is left, so removed vertices
// never reach the divide by w. bounds is extended, not reset: pass an empty box for this hull
// alone, or an existing one to accumulate.
void CalcHullBounds(const Vector3f* hullVertices, const uint8_t* sizes, uint8_t polygonCount, const Plane& plane, const Matrix4x4f& m, MinMaxAABB& bounds)
{
    const int kMaxVertices = 128;
    const int kMaxPolygons = 64;
    Vector3f clipped[kMaxVertices];
    Vector3f cutVertices[kMaxVertices];
    int clippedPolygons = 0;
    int used = 0;
    uint8_t cutCount = 0;

    const Vector3f* src = hullVertices;
    for (int p = 0; p < polygonCount; ++p)
    {
        int n = sizes[p];
        // A convex polygon gains at most one vertex and two cut points per
        // clip; polygons that would not fit the scratch storage are skipped
        // rather than written past it.
        if (clippedPolygons < kMaxPolygons && used + n + 1 <= kMaxVertices && cutCount + 2 <= kMaxVertices)
        {
            uint8_t outCount = 0;
            if (ClipPolysByPlane(static_cast<uint8_t>(n), src, plane, outCount, clipped + used, cutCount, cutVertices))
            {
                ++clippedPolygons;
                used += outCount;
            }
        }
        // Advances past this polygon whether it was kept, clipped away or skipped, since the
        // vertices are packed one after another.
        src += n;
    }

    for (int i = 0; i < used; ++i)
        bounds.Encapsulate(ProjectPoint(m, clipped[i].x, clipped[i].y, clipped[i].z));

    // Only the outward sides of x and y are limited, and depth is left alone. A hull from x = 3 to
    // 5 ends with min 3 and max 1, an inverted range, and an untouched empty box stays empty.
    if (bounds.m_Min.x < -1.0f)
        bounds.m_Min.x = -1.0f;
    if (bounds.m_Min.y < -1.0f)
        bounds.m_Min.y = -1.0f;
    if (bounds.m_Max.x > 1.0f)
        bounds.m_Max.x = 1.0f;
    if (bounds.m_Max.y > 1.0f)
        bounds.m_Max.y = 1.0f;
}

namespace
{
// A set of convex polygons stored one after another.
struct PolygonSet
{
    static const int kMaxVertices = 256;
    static const int kMaxPolygons = 32;
    Vector3f vertices[kMaxVertices];
    uint8_t sizes[kMaxPolygons];
    int polygonCount = 0;
    int vertexCount = 0;
};
}

// Clips the frustum as a closed solid against the scene box, then adds every remaining vertex
// together with the point where a ray from it toward the light leaves the box. Results are
// appended to points; if the two volumes do not meet, nothing is added.
void CalculateFocusedLightHull(const Vector3f corners[8], const Vector3f& lightDirection, const MinMaxAABB& s, LightHullPoints& points)
{
    // All normals point into the box, so the front side kept by ClipPolysByPlane is the inside.
    // The first plane, for instance, keeps y - min.y >= 0.
    const Plane planes[6] = {
        Plane(Vector3f(0.0f, 1.0f, 0.0f), -s.m_Min.y),
        Plane(Vector3f(0.0f, -1.0f, 0.0f), s.m_Max.y),
        Plane(Vector3f(1.0f, 0.0f, 0.0f), -s.m_Min.x),
        Plane(Vector3f(-1.0f, 0.0f, 0.0f), s.m_Max.x),
        Plane(Vector3f(0.0f, 0.0f, 1.0f), -s.m_Min.z),
        Plane(Vector3f(0.0f, 0.0f, -1.0f), s.m_Max.z),
    };
    // The six faces as corner indices. Each corner belongs to three faces, so it appears three
    // times, and the duplicates stay in the output.
    static const int kQuads[6][4] = {{0, 1, 2, 3}, {7, 6, 5, 4}, {0, 3, 7, 4}, {1, 5, 6, 2}, {4, 5, 1, 0}, {6, 7, 3, 2}};

    PolygonSet buffers[2];
    PolygonSet* cur = &buffers[0];
    PolygonSet* next = &buffers[1];
    for (int q = 0; q < 6; ++q)
    {
        for (int k = 0; k < 4; ++k)
            cur->vertices[q * 4 + k] = corners[kQuads[q][k]];
        cur->sizes[q] = 4;
    }
    cur->polygonCount = 6;
    cur->vertexCount = 24;

    // The two buffers take turns: each plane reads cur, writes next, and then they swap.
    for (int p = 0; p < 6; ++p)
    {
        Vector3f cut[PolygonSet::kMaxVertices];
        uint8_t cutCount = 0;
        next->polygonCount = 0;
        next->vertexCount = 0;
        const Vector3f* src = cur->vertices;
        for (int i = 0; i < cur->polygonCount; ++i)
        {
            int n = cur->sizes[i];
            uint8_t outCount = 0;
            // One polygon slot is held back for the cap added after the loop.
            bool fits = next->polygonCount < PolygonSet::kMaxPolygons - 1 && next->vertexCount + n + 1 <= PolygonSet::kMaxVertices &&
                        cutCount + 2 <= PolygonSet::kMaxVertices;
            if (fits && ClipPolysByPlane(static_cast<uint8_t>(n), src, planes[p], outCount, next->vertices + next->vertexCount, cutCount, cut))
            {
                next->sizes[next->polygonCount++] = outCount;
                next->vertexCount += outCount;
            }
            src += n;
        }
        if (next->polygonCount == 0)
            return;
        // The cut points form a new face that closes the solid. Without it, a scene lying wholly
        // inside the frustum would lose all faces and yield no points. The last plane needs no
        // cap, because its cut points are already among the clipped vertices and only vertices are
        // used from here on.
        if (p < 5 && cutCount > 0 && next->vertexCount + cutCount <= PolygonSet::kMaxVertices)
        {
            for (int k = 0; k < cutCount; ++k)
                next->vertices[next->vertexCount + k] = cut[k];
            next->sizes[next->polygonCount++] = cutCount;
            next->vertexCount += cutCount;
        }
        PolygonSet* t = cur;
        cur = next;
        next = t;
    }

    // Each vertex adds itself and at most one extruded point.
    points.reserve(points.size() + 2 * cur->vertexCount);
    const Vector3f dir = -lightDirection;
    for (int i = 0; i < cur->vertexCount; ++i)
    {
        const Vector3f& q = cur->vertices[i];
        points.push_back(q);

        // A slab test starting at the vertex: tFar shrinks to the exit distance. From y = 1 with
        // the light shining straight down and the box top at 10, tFar is 9 and the new point lies
        // at y = 10. Distances are in units of the direction's length, which need not be 1.
        float tNear = 0.0f, tFar = 1e30f;
        bool hit = true;
        for (int axis = 2; axis >= 0 && hit; --axis)
        {
            float d = dir[axis];
            // Parallel to this slab the ray cannot enter or leave it, so only the vertex's own
            // position matters, and the division is avoided.
            if (std::fabs(d) <= 1e-10f)
            {
                if (q[axis] < s.m_Min[axis] || q[axis] > s.m_Max[axis])
                    hit = false;
                continue;
            }
            float t1 = (s.m_Min[axis] - q[axis]) / d;
            float t2 = (s.m_Max[axis] - q[axis]) / d;
            if (t1 > t2)
            {
                float t = t1;
                t1 = t2;
                t2 = t;
            }
            if (t1 > tNear)
                tNear = t1;
            if (t2 < tFar)
                tFar = t2;
            if (tNear > tFar)
                hit = false;
        }
        // A vertex that rounding left just outside the box may miss it, and then adds only itself.
        if (hit)
            points.push_back(q + dir * tFar);
    }
}
