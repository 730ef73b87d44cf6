// The script-facing 3D vector: the engine's Vector3f layout, computed in
// single precision exactly as the engine computes.
#pragma once

#include "Runtime/Kelto/System/Object.h"

namespace LudraEngine
{
// Its two constants also serve the other vector types: Vector2 uses both and Vector4 uses
// kEqualityTolerance, so changing one shifts their results as well. kEpsilon is a length but
// kEqualityTolerance is a squared length; its root is about 1e-05, so both cut off at roughly the
// same distance.
struct Vector3
{
    KELTO_SCRIPT_VALUE()
    KELTO_CLASS_OPTIONS(.PointerFree())
public:
    // Magnitudes not above this normalise to zero.
    static constexpr float kEpsilon = 1e-05f;
    // Tolerant equality: squared distance below this (the float nearest 1e-10).
    static constexpr float kEqualityTolerance = 9.9999994e-11f;

    // The order x, y, z is relied on by code that indexes from the address of x, and the layout is
    // checked against Vector3f at compile time.
    KELTO_MEMBER(float, x);
    KELTO_MEMBER(float, y);
    KELTO_MEMBER(float, z);

    Vector3() = default;
    constexpr Vector3(float inX, float inY, float inZ) : x(inX), y(inY), z(inZ) {}
    // Leaves z at 0, which matches what converting a Vector2 to a Vector3 gives.
    constexpr Vector3(float inX, float inY) : x(inX), y(inY), z(0.0f) {}

    KELTO_METHOD_DECL(void, Set, (float new_x, float new_y, float new_z));
    // Raise IndexOutOfRangeException outside 0..2.
    KELTO_METHOD_DECL(float, get_Item, (int32_t index)) const;
    KELTO_METHOD_DECL(void, set_Item, (int32_t index, float value));

    // These build a fresh value on each call, so a caller may modify the result without affecting
    // later calls.
    KELTO_METHOD_DECL(static Vector3, get_zero, ()) { return {0.0f, 0.0f, 0.0f}; }
    KELTO_METHOD_DECL(static Vector3, get_one, ()) { return {1.0f, 1.0f, 1.0f}; }
    // Forward is +z, with up as +y and right as +x; the opposite directions negate the same axis.
    KELTO_METHOD_DECL(static Vector3, get_forward, ()) { return {0.0f, 0.0f, 1.0f}; }
    KELTO_METHOD_DECL(static Vector3, get_back, ()) { return {0.0f, 0.0f, -1.0f}; }
    KELTO_METHOD_DECL(static Vector3, get_up, ()) { return {0.0f, 1.0f, 0.0f}; }
    KELTO_METHOD_DECL(static Vector3, get_down, ()) { return {0.0f, -1.0f, 0.0f}; }
    KELTO_METHOD_DECL(static Vector3, get_right, ()) { return {1.0f, 0.0f, 0.0f}; }
    KELTO_METHOD_DECL(static Vector3, get_left, ()) { return {-1.0f, 0.0f, 0.0f}; }

    KELTO_METHOD_DECL(float, get_magnitude, ()) const;
    KELTO_METHOD_DECL(static float, Magnitude, (Vector3 a));
    // Cheaper than get_magnitude since it needs no square root; prefer it for comparing lengths,
    // with the limit squared as ClampMagnitude does.
    KELTO_METHOD_DECL(float, get_sqrMagnitude, ()) const;
    KELTO_METHOD_DECL(static float, SqrMagnitude, (Vector3 a));
    // The static form returns the unit vector and leaves its argument alone; the form without
    // parameters overwrites the object. Discarding the static form's result therefore has no
    // effect.
    KELTO_STATIC_OVERLOAD_DECL(Vector3, Normalize, (Vector3 value));
    KELTO_OVERLOAD_DECL(void, Normalize, ());
    KELTO_METHOD_DECL(Vector3, get_normalized, ()) const;
    KELTO_METHOD_DECL(static float, Dot, (Vector3 lhs, Vector3 rhs));
    // Operand order matters, as swapping the two flips the sign of the result. get_right crossed
    // with get_up gives (0, 0, 1), which is get_forward.
    KELTO_METHOD_DECL(static Vector3, Cross, (Vector3 lhs, Vector3 rhs));
    KELTO_METHOD_DECL(static float, Distance, (Vector3 a, Vector3 b));
    KELTO_METHOD_DECL(static Vector3, ClampMagnitude, (Vector3 vector, float maxLength));
    // t goes through Mathf::Clamp01, so the result does not run beyond either end. From (0, 0, 0)
    // to (10, 20, 30) with t = 0.25 gives (2.5, 5, 7.5).
    KELTO_METHOD_DECL(static Vector3, Lerp, (Vector3 from, Vector3 to, float t));
    KELTO_STATIC_OVERLOAD_DECL(Vector3, Scale, (Vector3 a, Vector3 b));
    KELTO_OVERLOAD_DECL(void, Scale, (Vector3 scale));
    KELTO_METHOD_DECL(static Vector3, Min, (Vector3 lhs, Vector3 rhs));
    KELTO_METHOD_DECL(static Vector3, Max, (Vector3 lhs, Vector3 rhs));

    KELTO_METHOD_DECL(static Vector3, op_Addition, (Vector3 a, Vector3 b));
    KELTO_METHOD_DECL(static Vector3, op_Subtraction, (Vector3 a, Vector3 b));
    KELTO_METHOD_DECL(static Vector3, op_UnaryNegation, (Vector3 a));
    KELTO_STATIC_OVERLOAD_DECL(Vector3, op_Multiply, (Vector3 a, float d));
    KELTO_STATIC_OVERLOAD_DECL(Vector3, op_Multiply, (float d, Vector3 a));
    KELTO_METHOD_DECL(static Vector3, op_Division, (Vector3 a, float d));
    KELTO_METHOD_DECL(static bool, op_Equality, (Vector3 lhs, Vector3 rhs));
    KELTO_METHOD_DECL(static bool, op_Inequality, (Vector3 lhs, Vector3 rhs));

    // Uses no distance tolerance, unlike op_Equality, so code keyed on GetHashCode should compare
    // with this one. Two vectors that are == may still have different hashes.
    KELTO_METHOD_DECL(bool, Equals, (System::Object* other)) const;
    KELTO_METHOD_DECL(int32_t, GetHashCode, ()) const;
    KELTO_OVERLOAD_DECL(System::String*, ToString, ()) const;
    KELTO_OVERLOAD_DECL(System::String*, ToString, (System::String* format)) const;
};

inline Vector3 operator+(Vector3 a, Vector3 b) { return Vector3::op_Addition(a, b); }
inline Vector3 operator-(Vector3 a, Vector3 b) { return Vector3::op_Subtraction(a, b); }
inline Vector3 operator-(Vector3 a) { return Vector3::op_UnaryNegation(a); }
inline Vector3 operator*(Vector3 a, float d) { return Vector3::op_Multiply(a, d); }
inline Vector3 operator*(float d, Vector3 a) { return Vector3::op_Multiply(d, a); }
inline Vector3 operator/(Vector3 a, float d) { return Vector3::op_Division(a, d); }
// Calls the tolerant op_Equality, so a true result does not mean that the components are
// identical.
inline bool operator==(Vector3 a, Vector3 b) { return Vector3::op_Equality(a, b); }
inline bool operator!=(Vector3 a, Vector3 b) { return Vector3::op_Inequality(a, b); }
}  // namespace LudraEngine
