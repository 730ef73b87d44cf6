/*
 * Intersection tests between rays, segments, triangles, planes, spheres and boxes, plus frustum
 * culling in plain and four-at-a-time form. Ray results are parameters along the direction, so
 * they are distances only when the direction has unit length. Plane sets are taken with their
 * normals pointing inward, and a box is rejected as soon as it lies wholly behind one plane. For
 * the batched test, PrepareOptimizedPlanes has to run first, and its return value is the count to
 * pass on.
 */
#include "Runtime/Geometry/Intersection.h"

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/Plane.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/Geometry/Sphere.h"

#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

bool IntersectRayTriangle(const Ray& ray, const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    float t;
    return IntersectRayTriangle(ray, a, b, c, &t);
}

// Solves for the barycentric weights u (of b) and v (of c) and the ray parameter t with cross
// products, leaving as soon as one is out of range. Both sides of the triangle are hit, and edges
// count. outT is optional and written only on a hit.
bool IntersectRayTriangle(const Ray& ray, const Vector3f& a, const Vector3f& b, const Vector3f& c, float* outT)
{
    const Vector3f& dir = ray.m_Direction;
    Vector3f e1 = b - a;
    Vector3f e2 = c - a;
    Vector3f p = Cross(dir, e2);
    float det = Dot(e1, p);
    // Near zero the ray is parallel to the triangle or the triangle is tiny. For a unit ray
    // hitting head-on, det is twice the area, so legs of 0.0005 give 0.00000025 and are rejected.
    if (std::fabs(det) < 0.000001f)
        return false;
    float inv = 1.0f / det;
    Vector3f s = ray.m_Origin - a;
    float u = Dot(s, p) * inv;
    if (u < 0.0f || u > 1.0f)
        return false;
    Vector3f q = Cross(s, e1);
    float v = Dot(dir, q) * inv;
    if (v < 0.0f || u + v > 1.0f)
        return false;
    float t = Dot(e2, q) * inv;
    if (t < 0.0f)
        return false;
    if (outT)
        *outT = t;
    return true;
}

// Intersects the parameter ranges in which the ray is between each pair of faces. For the box from
// -1 to 1 and a ray from z = -5 along +z, the z axis gives 4 to 6. With the origin inside, tEnter
// is negative. The outputs may be null and are written only on a hit.
bool IntersectRayAABB(const Ray& ray, const AABB& box, float* tEnter, float* tExit)
{
    float tmin = -Vector3f::infinity;
    float tmax = Vector3f::infinity;
    for (int i = 0; i < 3; ++i)
    {
        // A zero component gives an infinite inverse. If the origin lies between the faces, the
        // range becomes minus to plus infinity and limits nothing; if outside, both ends share a
        // sign and the test fails.
        float inv = 1.0f / ray.m_Direction[i];
        float d = box.m_Center[i] - ray.m_Origin[i];
        float t1 = (d - box.m_Extent[i]) * inv;
        float t2 = (d + box.m_Extent[i]) * inv;
        // A NaN (0 * inf) means the ray runs along a slab boundary: it stays
        // on the boundary, which counts as inside, so the axis changes nothing
        // whatever the sign of the zero direction component.
        if (t1 != t1 || t2 != t2)
            continue;
        if (t1 > t2)
        {
            float t = t1;
            t1 = t2;
            t2 = t;
        }
        if (t2 < tmax)
            tmax = t2;
        if (t1 > tmin)
            tmin = t1;
        // A negative exit means the box is entirely behind the origin.
        if (tmin > tmax || tmax < 0.0f)
            return false;
    }
    if (tEnter)
        *tEnter = tmin;
    if (tExit)
        *tExit = tmax;
    return true;
}

bool IntersectRayAABB(const Ray& ray, const AABB& box, float* tEnter)
{
    float tExit;
    return IntersectRayAABB(ray, box, tEnter, &tExit);
}

// Unless the ray is parallel to the plane, t is written even when the result is false, so a
// negative value tells of a plane behind the origin. An origin exactly on the plane returns false.
// t must not be null.
bool IntersectRayPlane(const Ray& ray, const Plane& plane, float* t)
{
    float denom = Dot(ray.m_Direction, plane.normal);
    if (std::fabs(denom) <= 0.000001f)
        return false;
    float value = (-Dot(plane.normal, ray.m_Origin) - plane.distance) / denom;
    *t = value;
    return value > 0.0f;
}

// Both ends of the segment count. The denominator grows with segment length, so a very short
// segment fails like a parallel one. On failure out is left as it was.
bool IntersectSegmentPlane(const Vector3f& p1, const Vector3f& p2, const Plane& plane, Vector3f* out)
{
    Vector3f d = p2 - p1;
    float denom = Dot(d, plane.normal);
    if (std::fabs(denom) <= 0.000001f)
        return false;
    float t = (-Dot(plane.normal, p1) - plane.distance) / denom;
    if (t < 0.0f || t > 1.0f)
        return false;
    *out = p1 + d * t;
    return true;
}

// Strict: boxes that merely touch do not overlap, nor do two flat boxes lying in the same plane. A
// NaN also gives false. The inclusive variant below differs only in accepting contact.
bool IntersectAABBAABB(const AABB& a, const AABB& b)
{
    for (int i = 0; i < 3; ++i)
        if (!(std::fabs(a.m_Center[i] - b.m_Center[i]) < a.m_Extent[i] + b.m_Extent[i]))
            return false;
    return true;
}

bool IntersectAABBAABBInclusive(const AABB& a, const AABB& b)
{
    for (int i = 0; i < 3; ++i)
        if (!(std::fabs(a.m_Center[i] - b.m_Center[i]) <= a.m_Extent[i] + b.m_Extent[i]))
            return false;
    return true;
}

// Contact counts here, and the overlap written to out may then have zero thickness. out is
// optional and left alone when the boxes are apart.
bool IntersectAABBAABB(const MinMaxAABB& a, const MinMaxAABB& b, MinMaxAABB* out)
{
    for (int i = 0; i < 3; ++i)
        if (a.m_Min[i] > b.m_Max[i] || a.m_Max[i] < b.m_Min[i])
            return false;
    if (out)
    {
        out->m_Min = max(a.m_Min, b.m_Min);
        out->m_Max = min(a.m_Max, b.m_Max);
    }
    return true;
}

bool IntersectAABBSphere(const AABB& box, const Sphere& sphere)
{
    // Comparing squares avoids a root. Mere contact is not a hit, so a sphere of radius zero never
    // intersects.
    return CalculateSqrDistance(sphere.m_Center, box) < sphere.m_Radius * sphere.m_Radius;
}

// Chooses the space by the kind of scale. Without uneven scale the sphere is moved into the box's
// space, where it stays a sphere; otherwise it would become an ellipsoid, so the box is measured
// in world space.
bool IntersectTransformedAABBSphere(const AABB& localBox, const Matrix4x4f& m, int transformType, const Sphere& sphere)
{
    float radius = sphere.m_Radius;
    if ((transformType & kNonUniformScaleTransform) == 0)
    {
        float s = transformType == kNoScaleTransform ? 1.0f : 1.0f / Magnitude(m.GetAxisX());
        Vector3f rel = sphere.m_Center - m.GetPosition();
        Vector3f local(Dot(m.GetAxisX(), rel), Dot(m.GetAxisY(), rel), Dot(m.GetAxisZ(), rel));
        // The axes carry the scale, so each dot product holds it twice. At scale 2 the dot
        // products are 4 times the local position and s is 0.5, so s * s restores it, while the
        // radius needs s only once.
        local *= s * s;
        float localRadius = s * radius;
        return CalculateSqrDistance(local, localBox) < localRadius * localRadius;
    }

    Vector3f w = m.MultiplyPoint3(localBox.m_Center);
    Vector3f diff = sphere.m_Center - w;
    if (SqrMagnitude(diff) < radius * radius)
        return true;

    Vector3f axis[3] = {m.GetAxisX(), m.GetAxisY(), m.GetAxisZ()};
    Vector3f unit[3];
    float len[3];
    for (int i = 0; i < 3; ++i)
    {
        len[i] = Magnitude(axis[i]);
        // An axis scaled to zero stays a zero vector, which avoids a division by zero.
        unit[i] = len[i] != 0.0f ? axis[i] / len[i] : axis[i];
    }
    // The largest cosine between two axes; zero means they are still perpendicular.
    float skew = std::fmax(std::fmax(std::fabs(Dot(unit[0], unit[1])), std::fabs(Dot(unit[1], unit[2]))), std::fabs(Dot(unit[2], unit[0])));

    const Vector3f& e = localBox.m_Extent;
    if (skew > 0.0001f)
    {
        // Sheared: measure along the face normals, the rows of the inverse basis.
        Matrix4x4f basis;
        basis.SetBasis(unit[0], unit[1], unit[2]);
        Matrix4x4f inv;
        InvertMatrix4x4_General3D(basis.m_Data, inv.m_Data);
        inv.Transpose();
        float gapMax = 0.0f;
        for (int i = 0; i < 3; ++i)
        {
            Vector3f n = i == 0 ? inv.GetAxisX() : (i == 1 ? inv.GetAxisY() : inv.GetAxisZ());
            float nl = Magnitude(n);
            n = nl > 0.00001f ? n / nl : Vector3f::zero;
            // The normal n is perpendicular to the other two axes, so only axis i contributes to
            // the box's half width along it.
            float gap = std::fabs(Dot(diff, n)) - std::fabs(e[i] * Dot(axis[i], n));
            gap = gap > 0.0f ? gap : 0.0f;
            gapMax = std::fmax(gapMax, gap);
        }
        // Only the widest single gap is compared, not the combined distance. Near an edge or
        // corner of the sheared box this can report a hit although the sphere is slightly clear of
        // it.
        return gapMax < radius;
    }

    float sum = 0.0f;
    for (int i = 0; i < 3; ++i)
    {
        // With perpendicular axes the gaps are independent, and their squares add up to the true
        // squared distance. The half size is scaled to world units by the axis length.
        float gap = std::fabs(Dot(diff, unit[i])) - e[i] * len[i];
        gap = gap > 0.0f ? gap : 0.0f;
        sum += gap * gap;
    }
    return sum < radius * radius;
}

// Measures the corner furthest along the normal; if even that one is behind, the whole box is. For
// the plane x >= 0 and half size 1, a centre at x = -3 gives -2 and is behind, while -0.5 gives
// 0.5 and is not.
static inline bool BoxBehindPlane(const AABB& box, const Plane& p)
{
    const Vector3f& n = p.normal;
    const Vector3f& c = box.m_Center;
    const Vector3f& e = box.m_Extent;
    float r = n.x * c.x + n.y * c.y + n.z * c.z + p.distance + std::fabs(n.x) * e.x + std::fabs(n.y) * e.y + std::fabs(n.z) * e.z;
    return r < 0.0f;
}

// Bit i of the mask enables plane i, so mask 5 tests planes 0 and 2 and leaves the rest unread;
// mask 0 accepts any box. The test is conservative: a box outside near a frustum corner may be
// behind no single plane and still pass.
bool IntersectAABBFrustum(const AABB& box, const Plane* planes, unsigned int mask)
{
    unsigned int bit = 1;
    for (int i = 0; bit <= mask && i < 32; ++i, bit <<= 1)
    {
        if ((mask & bit) && BoxBehindPlane(box, planes[i]))
            return false;
        if (bit == 0x80000000u)
            break;
    }
    return true;
}

bool IntersectAABBPlaneBounds(const AABB& box, const Plane* planes, int count)
{
    for (int i = 0; i < count; ++i)
        if (BoxBehindPlane(box, planes[i]))
            return false;
    return true;
}

bool IntersectAABBFrustumFull(const AABB& box, const Plane planes[6])
{
    return IntersectAABBPlaneBounds(box, planes, 6);
}

// Regroups planes so that each four Vector4f hold the x, y, z and distance of four planes. Six
// planes round up to 8, and out needs room for that many vectors.
int PrepareOptimizedPlanes(const Plane* planes, int count, Vector4f* out)
{
    if (count <= 0)
        return 0;
    int padded = (count + 3) & ~3;
    for (int g = 0; g < padded; g += 4)
    {
        for (int lane = 0; lane < 4; ++lane)
        {
            // Spare lanes repeat the last plane, which cannot change the outcome. For six planes
            // the second group holds 4, 5, 5, 5.
            int src = g + lane < count ? g + lane : count - 1;
            const Plane& p = planes[src];
            out[g + 0][lane] = p.normal.x;
            out[g + 1][lane] = p.normal.y;
            out[g + 2][lane] = p.normal.z;
            out[g + 3][lane] = p.distance;
        }
    }
    return padded;
}

bool IntersectAABBPlaneBoundsOptimized(const AABB& box, const Vector4f* planes, int paddedCount)
{
    const Vector3f& c = box.m_Center;
    const Vector3f& e = box.m_Extent;
#if defined(__SSE2__)
    const __m128 cx = _mm_set1_ps(c.x), cy = _mm_set1_ps(c.y), cz = _mm_set1_ps(c.z);
    const __m128 ex = _mm_set1_ps(e.x), ey = _mm_set1_ps(e.y), ez = _mm_set1_ps(e.z);
    // Clears the sign bit, which is the absolute value of a float.
    const __m128 absMask = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
    for (int g = 0; g < paddedCount; g += 4)
    {
        __m128 nx = _mm_loadu_ps(planes[g + 0].GetPtr());
        __m128 ny = _mm_loadu_ps(planes[g + 1].GetPtr());
        __m128 nz = _mm_loadu_ps(planes[g + 2].GetPtr());
        __m128 d = _mm_loadu_ps(planes[g + 3].GetPtr());
        // Same summation order as the one-plane test.
        __m128 r = _mm_mul_ps(nx, cx);
        r = _mm_add_ps(r, _mm_mul_ps(ny, cy));
        r = _mm_add_ps(r, _mm_mul_ps(nz, cz));
        r = _mm_add_ps(r, d);
        r = _mm_add_ps(r, _mm_mul_ps(_mm_and_ps(nx, absMask), ex));
        r = _mm_add_ps(r, _mm_mul_ps(_mm_and_ps(ny, absMask), ey));
        r = _mm_add_ps(r, _mm_mul_ps(_mm_and_ps(nz, absMask), ez));
        // One lane below zero is enough to reject the box.
        if (_mm_movemask_ps(_mm_cmplt_ps(r, _mm_setzero_ps())) != 0)
            return false;
    }
    return true;
#else
    for (int g = 0; g < paddedCount; g += 4)
        for (int lane = 0; lane < 4; ++lane)
        {
            float nx = planes[g][lane], ny = planes[g + 1][lane], nz = planes[g + 2][lane];
            float r = nx * c.x + ny * c.y + nz * c.z + planes[g + 3][lane] + std::fabs(nx) * e.x + std::fabs(ny) * e.y + std::fabs(nz) * e.z;
            if (r < 0.0f)
                return false;
        }
    return true;
#endif
}

// Considers only the planes the point is behind and returns the smallest of those distances:
// signed values -5, -2 and 4 give 2. A point behind none gives 0. The w of the point is ignored,
// and the normals need unit length for the result to be a distance.
float PointDistanceToFrustum(const Vector4f& point, const Plane* planes, int count)
{
    float best = -std::numeric_limits<float>::infinity();
    Vector3f p = point.xyz();
    for (int i = 0; i < count; ++i)
    {
        float s = Dot(planes[i].normal, p) + planes[i].distance;
        if (s < 0.0f && s > best)
            best = s;
    }
    return best == -std::numeric_limits<float>::infinity() ? 0.0f : -best;
}

// The cross product's length is the area of the parallelogram on the two edges. Corners (0,0,0),
// (2,0,0) and (0,3,0) give 6 / 2 = 3, and points on one line give 0.
float TriangleArea3D(const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    return 0.5f * Magnitude(Cross(c - a, b - a));
}
