// Axis-aligned boxes: AABB by centre and half size, MinMaxAABB by corners.
#pragma once

#include "Runtime/Math/Vector3.h"

class Matrix4x4f;
struct Quaternionf;

// Corner form, suited to gathering points: the inverted infinite start makes the first point set
// both corners without a special case. Code that may have gathered nothing has to ask IsValid
// before using the corners.
class MinMaxAABB
{
public:
    Vector3f m_Min;
    Vector3f m_Max;

    // Starts empty: min +inf, max -inf on every axis.
    MinMaxAABB() : m_Min(Vector3f::infinityVec), m_Max(-Vector3f::infinityVec) {}
    // Takes the corners as given; min is not checked against max.
    MinMaxAABB(const Vector3f& mn, const Vector3f& mx) : m_Min(mn), m_Max(mx) {}

    // Returns the box to the empty state so that one object can gather a new set of points.
    void Init()
    {
        m_Min = Vector3f::infinityVec;
        m_Max = -Vector3f::infinityVec;
    }
    const Vector3f& GetMin() const { return m_Min; }
    const Vector3f& GetMax() const { return m_Max; }
    // On an empty box the infinities cancel to NaN here, and GetExtent gives minus infinity, so
    // both need a valid box.
    Vector3f GetCenter() const { return (m_Min + m_Max) * 0.5f; }
    Vector3f GetExtent() const { return (m_Max - m_Min) * 0.5f; }
    // Works per axis: adding (-2, 5, 0) to a box from 0 to 1 gives min (-2, 0, 0) and max (1, 5,
    // 1).
    void Encapsulate(const Vector3f& p)
    {
        m_Min = min(m_Min, p);
        m_Max = max(m_Max, p);
    }
    // A box is invalid only when a whole corner is still at its empty value.
    bool IsValid() const { return !(m_Min == Vector3f::infinityVec || m_Max == -Vector3f::infinityVec); }
    void GetVertices(Vector3f outVertices[8]) const;
};

// Centre form, which the plane, sphere and ray tests read directly. m_Extent is half the size, so
// an extent of 1 spans 2 units. Unlike MinMaxAABB it has no empty state.
class AABB
{
public:
    Vector3f m_Center;
    Vector3f m_Extent;

    AABB() {}
    AABB(const Vector3f& center, const Vector3f& extent) : m_Center(center), m_Extent(extent) {}
    // Explicit, so a corner box does not turn silently into this form when passed as an argument.
    // An empty source yields a NaN centre and minus infinite extents.
    explicit AABB(const MinMaxAABB& b) : m_Center((b.m_Min + b.m_Max) * 0.5f), m_Extent((b.m_Max - b.m_Min) * 0.5f) {}

    // Lets a gathered corner box be stored straight into an AABB, as TransformAABBSlow does with
    // its result.
    AABB& operator=(const MinMaxAABB& b)
    {
        m_Center = (b.m_Min + b.m_Max) * 0.5f;
        m_Extent = (b.m_Max - b.m_Min) * 0.5f;
        return *this;
    }
    bool operator==(const AABB& b) const { return m_Center == b.m_Center && m_Extent == b.m_Extent; }

    const Vector3f& GetCenter() const { return m_Center; }
    const Vector3f& GetExtent() const { return m_Extent; }
    // Derived anew at each call: centre (1, 0, 0) with extent (1, 2, 3) gives min (0, -2, -3) and,
    // from GetMax, max (2, 2, 3).
    Vector3f GetMin() const { return m_Center - m_Extent; }
    Vector3f GetMax() const { return m_Center + m_Extent; }
    void SetCenterAndExtent(const Vector3f& c, const Vector3f& e)
    {
        m_Center = c;
        m_Extent = e;
    }

    void GetVertices(Vector3f outVertices[8]) const;
    bool IsInside(const Vector3f& point) const;
    void Encapsulate(const Vector3f& point);

    static const AABB zero;
};

// The inline definition gives all including sources one shared object. It is a point at the
// origin, not an empty box, so merging it pulls the origin in.
inline const AABB AABB::zero = AABB(Vector3f::zero, Vector3f::zero);

inline MinMaxAABB ToMinMaxAABB(const AABB& b) { return MinMaxAABB(b.GetMin(), b.GetMax()); }

MinMaxAABB AddAABB(const MinMaxAABB& a, const MinMaxAABB& b);
void CalculateClosestPoint(const Vector3f& point, const AABB& box, Vector3f& outClosest, float& outSqrDistance);
float CalculateSqrDistance(const Vector3f& point, const AABB& box);
bool IsContainedInAABB(const MinMaxAABB& inner, const MinMaxAABB& outer);
void TransformAABB(const AABB& box, const Vector3f& position, const Quaternionf& rotation, AABB& out);
void TransformAABB(const AABB& box, const Matrix4x4f& matrix, AABB& out);
void TransformAABBSlow(const AABB& box, const Matrix4x4f& matrix, AABB& out);
void InverseTransformAABB(const AABB& box, const Vector3f& position, const Quaternionf& rotation, AABB& out);
