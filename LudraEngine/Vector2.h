// The script-facing 2D vector: the engine's Vector2f layout.
#pragma once

#include "Runtime/Kelto/System/Object.h"

namespace LudraEngine
{
// A forward declaration is enough to declare the op_Implicit pair; code that calls or defines them
// needs the complete Vector3.
struct Vector3;

// The operators take their operands by value and return a new vector, so they never alter what
// they are given. Normalize and set_Item change the object in place.
struct Vector2
{
    KELTO_SCRIPT_VALUE()
    KELTO_CLASS_OPTIONS(.PointerFree())
public:
    // x must stay first with y directly after it, because get_Item, set_Item and ToString index
    // from the address of x.
    KELTO_MEMBER(float, x);
    KELTO_MEMBER(float, y);

    Vector2() = default;
    constexpr Vector2(float inX, float inY) : x(inX), y(inY) {}

    // Raise IndexOutOfRangeException outside 0..1.
    KELTO_METHOD_DECL(float, get_Item, (int32_t index)) const;
    KELTO_METHOD_DECL(void, set_Item, (int32_t index, float value));

    KELTO_METHOD_DECL(static Vector2, get_zero, ()) { return {0.0f, 0.0f}; }
    KELTO_METHOD_DECL(static Vector2, get_one, ()) { return {1.0f, 1.0f}; }
    KELTO_METHOD_DECL(static Vector2, get_up, ()) { return {0.0f, 1.0f}; }
    KELTO_METHOD_DECL(static Vector2, get_right, ()) { return {1.0f, 0.0f}; }

    KELTO_METHOD_DECL(float, get_magnitude, ()) const;
    KELTO_METHOD_DECL(float, get_sqrMagnitude, ()) const;
    KELTO_METHOD_DECL(static float, SqrMagnitude, (Vector2 a));
    KELTO_METHOD_DECL(void, Normalize, ());
    // Hands back a unit-length copy, or zero when the vector is too short; Normalize stores this
    // same result over the original.
    KELTO_METHOD_DECL(Vector2, get_normalized, ()) const;
    KELTO_METHOD_DECL(static float, Dot, (Vector2 lhs, Vector2 rhs));
    // Unsigned, in degrees; 90 against a zero vector.
    KELTO_METHOD_DECL(static float, Angle, (Vector2 from, Vector2 to));
    KELTO_METHOD_DECL(static Vector2, Lerp, (Vector2 from, Vector2 to, float t));
    KELTO_METHOD_DECL(static Vector2, Scale, (Vector2 a, Vector2 b));

    KELTO_METHOD_DECL(static Vector2, op_Addition, (Vector2 a, Vector2 b));
    KELTO_METHOD_DECL(static Vector2, op_Subtraction, (Vector2 a, Vector2 b));
    KELTO_METHOD_DECL(static Vector2, op_UnaryNegation, (Vector2 a));
    // A name declared with two parameter lists uses the overload macro instead of
    // KELTO_METHOD_DECL. Both operand orders exist so that v * 2 and 2 * v each have a method to
    // call.
    KELTO_STATIC_OVERLOAD_DECL(Vector2, op_Multiply, (Vector2 a, float d));
    KELTO_STATIC_OVERLOAD_DECL(Vector2, op_Multiply, (float d, Vector2 a));
    KELTO_METHOD_DECL(static Vector2, op_Division, (Vector2 a, float d));
    // Not transitive, because it is a distance test: x values 0, 0.000008 and 0.000016 are equal
    // pairwise in sequence (6.4e-11), yet the first and last differ (2.56e-10).
    KELTO_METHOD_DECL(static bool, op_Equality, (Vector2 lhs, Vector2 rhs));
    KELTO_METHOD_DECL(static bool, op_Inequality, (Vector2 lhs, Vector2 rhs));
    KELTO_STATIC_OVERLOAD_DECL(Vector2, op_Implicit, (Vector3 v));
    KELTO_STATIC_OVERLOAD_DECL(Vector3, op_Implicit, (Vector2 v));

    KELTO_METHOD_DECL(bool, Equals, (System::Object* other)) const;
    KELTO_METHOD_DECL(int32_t, GetHashCode, ()) const;
    KELTO_METHOD_DECL(System::String*, ToString, ()) const;
};

// These forward to the op_ methods, so a change to one of those also changes the matching C++
// operator.
inline Vector2 operator+(Vector2 a, Vector2 b) { return Vector2::op_Addition(a, b); }
inline Vector2 operator-(Vector2 a, Vector2 b) { return Vector2::op_Subtraction(a, b); }
inline Vector2 operator-(Vector2 a) { return Vector2::op_UnaryNegation(a); }
inline Vector2 operator*(Vector2 a, float d) { return Vector2::op_Multiply(a, d); }
inline Vector2 operator*(float d, Vector2 a) { return Vector2::op_Multiply(d, a); }
inline Vector2 operator/(Vector2 a, float d) { return Vector2::op_Division(a, d); }
inline bool operator==(Vector2 a, Vector2 b) { return Vector2::op_Equality(a, b); }
inline bool operator!=(Vector2 a, Vector2 b) { return Vector2::op_Inequality(a, b); }
}  // namespace LudraEngine
