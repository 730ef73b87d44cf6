/*
 * Grows, merges, tests and transforms axis-aligned boxes held either as centre and half size or as
 * two corners. Growing and merging go through the corners, because a centre cannot be extended
 * directly. The transforms carry the centre as a point and fold the half sizes through the
 * absolute values of the matrix; the slow variant pushes all eight corners through the matrix
 * instead and serves as a reference for the fast one. Nothing here keeps state between calls.
 */
#include "Runtime/Geometry/AABB.h"

#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"

#include <cmath>

// Walks each z face as a ring, min z first, so v[2] is (max, max, min). AABB::GetVertices numbers
// its corners differently; an index valid for one is not valid for the other.
void MinMaxAABB::GetVertices(Vector3f v[8]) const
{
    v[0] = Vector3f(m_Min.x, m_Min.y, m_Min.z);
    v[1] = Vector3f(m_Max.x, m_Min.y, m_Min.z);
    v[2] = Vector3f(m_Max.x, m_Max.y, m_Min.z);
    v[3] = Vector3f(m_Min.x, m_Max.y, m_Min.z);
    v[4] = Vector3f(m_Min.x, m_Min.y, m_Max.z);
    v[5] = Vector3f(m_Max.x, m_Min.y, m_Max.z);
    v[6] = Vector3f(m_Max.x, m_Max.y, m_Max.z);
    v[7] = Vector3f(m_Min.x, m_Max.y, m_Max.z);
}

void AABB::GetVertices(Vector3f v[8]) const
{
    Vector3f mn = GetMin(), mx = GetMax();
    // The index is a bit mask: bit 0 picks x, bit 1 y, bit 2 z. Corner 5 (binary 101) is max x,
    // min y, max z.
    for (int i = 0; i < 8; ++i)
        v[i] = Vector3f((i & 1) ? mx.x : mn.x, (i & 2) ? mx.y : mn.y, (i & 4) ? mx.z : mn.z);
}

bool AABB::IsInside(const Vector3f& p) const
{
    // Written so that a NaN coordinate never counts as inside.
    for (int i = 0; i < 3; ++i)
        if (!(p[i] >= m_Center[i] - m_Extent[i] && p[i] <= m_Center[i] + m_Extent[i]))
            return false;
    return true;
}

// A NaN coordinate fails both comparisons and leaves its axis as it was.
void AABB::Encapsulate(const Vector3f& p)
{
    Vector3f mn = GetMin(), mx = GetMax();
    for (int i = 0; i < 3; ++i)
    {
        if (p[i] < mn[i])
            mn[i] = p[i];
        if (p[i] > mx[i])
            mx[i] = p[i];
    }
    m_Center = (mn + mx) * 0.5f;
    m_Extent = (mx - mn) * 0.5f;
}

// An invalid box contributes nothing, and two invalid ones give the empty box.
MinMaxAABB AddAABB(const MinMaxAABB& a, const MinMaxAABB& b)
{
    MinMaxAABB result;
    if (a.IsValid())
        result = a;
    if (!b.IsValid())
        return result;
    result.Encapsulate(b.m_Max);
    result.Encapsulate(b.m_Min);
    return result;
}

// Clamps the offset from the centre to the half size on each axis and sums the squares of what was
// cut off. For the box from -1 to 1, point (3, 0.5, -2) loses 2 and -1, so the squared distance is
// 5 and the closest point (1, 0.5, -1).
void CalculateClosestPoint(const Vector3f& point, const AABB& box, Vector3f& outClosest, float& outSqrDistance)
{
    Vector3f d = point - box.m_Center;
    float s = 0.0f;
    for (int i = 0; i < 3; ++i)
    {
        float e = box.m_Extent[i];
        if (d[i] < -e)
        {
            float t = d[i] + e;
            s += t * t;
            d[i] = -e;
        }
        else if (d[i] > e)
        {
            float t = d[i] - e;
            s += t * t;
            d[i] = e;
        }
    }
    outSqrDistance = s;
    // With nothing cut off the point itself is returned, so rounding in centre plus offset cannot
    // shift it.
    outClosest = (s == 0.0f) ? point : box.m_Center + d;
}

float CalculateSqrDistance(const Vector3f& point, const AABB& box)
{
    Vector3f closest;
    float s;
    CalculateClosestPoint(point, box, closest, s);
    return s;
}

// Shared faces count as contained, and a NaN bound fails the negated test.
bool IsContainedInAABB(const MinMaxAABB& inner, const MinMaxAABB& outer)
{
    for (int i = 0; i < 3; ++i)
        if (!(inner.m_Min[i] >= outer.m_Min[i] && inner.m_Max[i] <= outer.m_Max[i]))
            return false;
    return true;
}

// The half size along output axis i is the sum of each input half size times the absolute matrix
// entry, the furthest any corner can reach. The stride is the column length, 3 or 4, so one
// routine serves both matrix types and a translation column is not read.
static Vector3f RotateExtents(const Vector3f& e, const float* m, int stride)
{
    // Row i of the block: m[i], m[stride + i], m[2 * stride + i].
    Vector3f r;
    for (int i = 0; i < 3; ++i)
        r[i] = std::fabs(m[i]) * e.x + std::fabs(m[stride + i]) * e.y + std::fabs(m[2 * stride + i]) * e.z;
    return r;
}

void TransformAABB(const AABB& box, const Vector3f& position, const Quaternionf& rotation, AABB& out)
{
    Matrix3x3f m;
    QuaternionToMatrix(rotation, m);
    Vector3f extent = RotateExtents(box.m_Extent, m.m_Data, 3);
    // The extent is already computed, so out may be the same object as box.
    out.m_Center = m.MultiplyVector3(box.m_Center) + position;
    out.m_Extent = extent;
}

void TransformAABB(const AABB& box, const Matrix4x4f& matrix, AABB& out)
{
    Vector3f extent = RotateExtents(box.m_Extent, matrix.m_Data, 4);
    out.m_Center = matrix.MultiplyPoint3(box.m_Center);
    out.m_Extent = extent;
}

void TransformAABBSlow(const AABB& box, const Matrix4x4f& matrix, AABB& out)
{
    Vector3f corners[8];
    box.GetVertices(corners);
    MinMaxAABB mm;
    for (int i = 0; i < 8; ++i)
        mm.Encapsulate(matrix.MultiplyPoint3(corners[i]));
    out = mm;
}

void InverseTransformAABB(const AABB& box, const Vector3f& position, const Quaternionf& rotation, AABB& out)
{
    Matrix3x3f m;
    // The conjugate equals the inverse only for a unit quaternion. The position is subtracted
    // before rotating, the reverse of the forward order.
    QuaternionToMatrix(Conjugate(rotation), m);
    Vector3f extent = RotateExtents(box.m_Extent, m.m_Data, 3);
    out.m_Center = m.MultiplyVector3(box.m_Center - position);
    out.m_Extent = extent;
}
