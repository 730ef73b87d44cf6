// The engine's vectors and rotations as the kit's, and back.
#pragma once

#include "Platform/Native/PhysicsKit/PhysicsKit.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

inline PxVec3 ToKit(const Vector3f& v)
{
    return PxVec3{v.x, v.y, v.z};
}
inline Vector3f FromKit(const PxVec3& v)
{
    return Vector3f(v.x, v.y, v.z);
}
inline PxQuat ToKit(const Quaternionf& q)
{
    return PxQuat{q.x, q.y, q.z, q.w};
}
inline Quaternionf FromKit(const PxQuat& q)
{
    return Quaternionf(q.x, q.y, q.z, q.w);
}
