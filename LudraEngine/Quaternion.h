// The script-facing rotation: the engine's Quaternionf layout (x, y, z, w).
// Arithmetic runs here; trigonometry and conversions through internal calls
// into the engine's math.
#pragma once

#include "LudraEngine/Vector3.h"

namespace LudraEngine
{
struct Quaternion
{
    KELTO_SCRIPT_VALUE()
    KELTO_CLASS_OPTIONS(.PointerFree())
public:
    KELTO_MEMBER(float, x);
    KELTO_MEMBER(float, y);
    KELTO_MEMBER(float, z);
    KELTO_MEMBER(float, w);

    Quaternion() = default;
    constexpr Quaternion(float inX, float inY, float inZ, float inW) : x(inX), y(inY), z(inZ), w(inW) {}

    // Raise IndexOutOfRangeException outside 0..3.
    KELTO_METHOD_DECL(float, get_Item, (int32_t index)) const;
    KELTO_METHOD_DECL(void, set_Item, (int32_t index, float value));
    KELTO_METHOD_DECL(static Quaternion, get_identity, ()) { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    KELTO_METHOD_DECL(static float, Dot, (Quaternion a, Quaternion b));
    // The rotation rhs followed by lhs.
    KELTO_STATIC_OVERLOAD_DECL(Quaternion, op_Multiply, (Quaternion lhs, Quaternion rhs));
    KELTO_STATIC_OVERLOAD_DECL(Vector3, op_Multiply, (Quaternion rotation, Vector3 point));
    // True when Dot <= 0.999999 (so q != -q); there is no equality operator.
    KELTO_METHOD_DECL(static bool, op_Inequality, (Quaternion lhs, Quaternion rhs));

    // Degrees.
    KELTO_PROPERTY_DECL(Vector3, eulerAngles, const;, ;)
    KELTO_STATIC_OVERLOAD_DECL(Quaternion, Euler, (float x, float y, float z));
    KELTO_STATIC_OVERLOAD_DECL(Quaternion, Euler, (Vector3 euler));
    KELTO_METHOD_DECL(void, ToAngleAxis, (float& angle, Vector3& axis)) const;
    KELTO_STATIC_OVERLOAD_DECL(Quaternion, LookRotation, (Vector3 forward));
    KELTO_STATIC_OVERLOAD_DECL(Quaternion, LookRotation, (Vector3 forward, Vector3 upwards));
    // t is clamped to [0, 1].
    KELTO_METHOD_DECL(static Quaternion, Slerp, (Quaternion from, Quaternion to, float t));
    // The conjugate: rotations are unit quaternions.
    KELTO_METHOD_DECL(static Quaternion, Inverse, (Quaternion rotation));

    KELTO_METHOD_DECL(bool, Equals, (System::Object* other)) const;
    KELTO_METHOD_DECL(int32_t, GetHashCode, ()) const;
    KELTO_METHOD_DECL(System::String*, ToString, ()) const;

    // Radians; the engine's conversions.
    KELTO_METHOD_DECL(static Vector3, Internal_ToEulerRad, (Quaternion rotation));
    KELTO_METHOD_DECL(static Quaternion, Internal_FromEulerRad, (Vector3 euler));
    KELTO_METHOD_DECL(static void, Internal_ToAxisAngleRad, (Quaternion q, Vector3& axis, float& angle));

    // The internal calls, values by reference.
    KELTO_METHOD_DECL(static Quaternion, INTERNAL_CALL_LookRotation, (Vector3& forward, Vector3& upwards));
    KELTO_METHOD_DECL(static Quaternion, INTERNAL_CALL_Slerp, (Quaternion& from, Quaternion& to, float t));
    KELTO_METHOD_DECL(static Quaternion, INTERNAL_CALL_Inverse, (Quaternion& rotation));
    KELTO_METHOD_DECL(static Vector3, INTERNAL_CALL_Internal_ToEulerRad, (Quaternion& rotation));
    KELTO_METHOD_DECL(static Quaternion, INTERNAL_CALL_Internal_FromEulerRad, (Vector3& euler));
    KELTO_METHOD_DECL(static void, INTERNAL_CALL_Internal_ToAxisAngleRad, (Quaternion& q, Vector3& axis, float& angle));
};

inline Quaternion operator*(Quaternion a, Quaternion b) { return Quaternion::op_Multiply(a, b); }
inline Vector3 operator*(Quaternion q, Vector3 p) { return Quaternion::op_Multiply(q, p); }
inline bool operator!=(Quaternion a, Quaternion b) { return Quaternion::op_Inequality(a, b); }
}  // namespace LudraEngine
