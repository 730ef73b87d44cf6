// Between the kit's own sources: the vector and rotation arithmetic of the
// kit's plain types. Not for the kit's callers.
#pragma once

#include "Platform/Native/PhysicsKit/PhysicsKit.h"

#include <cmath>

namespace pxmath
{
inline PxVec3 Add(const PxVec3& a, const PxVec3& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline PxVec3 Sub(const PxVec3& a, const PxVec3& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline PxVec3 Scale(const PxVec3& a, float s)
{
    return {a.x * s, a.y * s, a.z * s};
}
inline float Dot(const PxVec3& a, const PxVec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline float Length(const PxVec3& a)
{
    return std::sqrt(Dot(a, a));
}
// The zero vector for a vector too short to have a direction.
inline PxVec3 Normalised(const PxVec3& a)
{
    const float length = Length(a);
    return length > 1e-12f ? Scale(a, 1.0f / length) : PxVec3{0, 0, 0};
}
inline PxVec3 Cross(const PxVec3& a, const PxVec3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline PxVec3 Rotate(const PxQuat& q, const PxVec3& v)
{
    const PxVec3 u{q.x, q.y, q.z};
    const PxVec3 t = Scale(Cross(u, v), 2.0f);
    return Add(Add(v, Scale(t, q.w)), Cross(u, t));
}
inline PxVec3 RotateInverse(const PxQuat& q, const PxVec3& v)
{
    return Rotate(PxQuat{-q.x, -q.y, -q.z, q.w}, v);
}
inline PxQuat Multiply(const PxQuat& a, const PxQuat& b)
{
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
inline PxTransform Inverse(const PxTransform& t)
{
    const PxQuat q{-t.q.x, -t.q.y, -t.q.z, t.q.w};
    return {q, Scale(Rotate(q, t.p), -1.0f)};
}
inline PxVec3 Apply(const PxTransform& t, const PxVec3& p)
{
    return Add(Rotate(t.q, p), t.p);
}
}  // namespace pxmath
