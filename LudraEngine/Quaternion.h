// The script-facing rotation: the engine's Quaternionf layout (x, y, z, w).
// Arithmetic runs here; trigonometry and conversions through internal calls
// into the engine's math.
#pragma once

#include "LudraEngine/Vector3.h"

namespace LudraEngine
{
struct Quaternion
{
    KELTO_VALUETYPE(Quaternion)
public:
    float x, y, z, w;

    Quaternion() = default;
    constexpr Quaternion(float inX, float inY, float inZ, float inW) : x(inX), y(inY), z(inZ), w(inW) {}

    // Raise IndexOutOfRangeException outside 0..3.
    float get_Item(int32_t index) const;
    void set_Item(int32_t index, float value);
    static Quaternion get_identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static float Dot(Quaternion a, Quaternion b);
    // The rotation rhs followed by lhs.
    static Quaternion op_Multiply(Quaternion lhs, Quaternion rhs);
    static Vector3 op_Multiply(Quaternion rotation, Vector3 point);
    // True when Dot <= 0.999999 (so q != -q); there is no equality operator.
    static bool op_Inequality(Quaternion lhs, Quaternion rhs);

    // Degrees.
    Vector3 get_eulerAngles() const;
    void set_eulerAngles(Vector3 value);
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 euler);
    void ToAngleAxis(float& angle, Vector3& axis) const;
    static Quaternion LookRotation(Vector3 forward);
    static Quaternion LookRotation(Vector3 forward, Vector3 upwards);
    // t is clamped to [0, 1].
    static Quaternion Slerp(Quaternion from, Quaternion to, float t);
    // The conjugate: rotations are unit quaternions.
    static Quaternion Inverse(Quaternion rotation);

    bool Equals(System::Object* other) const;
    int32_t GetHashCode() const;
    System::String* ToString() const;

    // Radians; the engine's conversions.
    static Vector3 Internal_ToEulerRad(Quaternion rotation);
    static Quaternion Internal_FromEulerRad(Vector3 euler);
    static void Internal_ToAxisAngleRad(Quaternion q, Vector3& axis, float& angle);

    // The internal calls, values by reference.
    static Quaternion INTERNAL_CALL_LookRotation(Vector3& forward, Vector3& upwards);
    static Quaternion INTERNAL_CALL_Slerp(Quaternion& from, Quaternion& to, float t);
    static Quaternion INTERNAL_CALL_Inverse(Quaternion& rotation);
    static Vector3 INTERNAL_CALL_Internal_ToEulerRad(Quaternion& rotation);
    static Quaternion INTERNAL_CALL_Internal_FromEulerRad(Vector3& euler);
    static void INTERNAL_CALL_Internal_ToAxisAngleRad(Quaternion& q, Vector3& axis, float& angle);
};

inline Quaternion operator*(Quaternion a, Quaternion b) { return Quaternion::op_Multiply(a, b); }
inline Vector3 operator*(Quaternion q, Vector3 p) { return Quaternion::op_Multiply(q, p); }
inline bool operator!=(Quaternion a, Quaternion b) { return Quaternion::op_Inequality(a, b); }
}  // namespace LudraEngine
