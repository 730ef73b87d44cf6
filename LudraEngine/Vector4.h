// The script-facing 4D vector: the engine's Vector4f layout.
#pragma once

#include "Runtime/Kelto/System/Object.h"

namespace LudraEngine
{
struct Vector2;
struct Vector3;

// The four floats hold no object reference, which is what the pointer-free option declares, so a
// reference member could not be added without dropping that option. Field order is part of the
// layout: x, y, z, w must stay in this sequence.
struct Vector4
{
    KELTO_SCRIPT_VALUE()
    KELTO_CLASS_OPTIONS(.PointerFree())
public:
    KELTO_MEMBER(float, x);
    KELTO_MEMBER(float, y);
    KELTO_MEMBER(float, z);
    KELTO_MEMBER(float, w);

    Vector4() = default;
    constexpr Vector4(float inX, float inY, float inZ, float inW) : x(inX), y(inY), z(inZ), w(inW) {}

    // Raise IndexOutOfRangeException outside 0..3.
    KELTO_METHOD_DECL(float, get_Item, (int32_t index)) const;
    KELTO_METHOD_DECL(void, set_Item, (int32_t index, float value));
    KELTO_METHOD_DECL(static Vector4, get_zero, ()) { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    KELTO_METHOD_DECL(float, get_magnitude, ()) const;
    KELTO_METHOD_DECL(float, get_sqrMagnitude, ()) const;
    // The static form takes the vector as an argument, where get_sqrMagnitude works on the
    // instance.
    KELTO_METHOD_DECL(static float, SqrMagnitude, (Vector4 a));
    KELTO_METHOD_DECL(static float, Dot, (Vector4 a, Vector4 b));

    KELTO_METHOD_DECL(static Vector4, op_Addition, (Vector4 a, Vector4 b));
    KELTO_METHOD_DECL(static Vector4, op_Subtraction, (Vector4 a, Vector4 b));
    KELTO_METHOD_DECL(static Vector4, op_Multiply, (Vector4 a, float d));
    KELTO_METHOD_DECL(static Vector4, op_Division, (Vector4 a, float d));
    KELTO_METHOD_DECL(static bool, op_Equality, (Vector4 lhs, Vector4 rhs));
    KELTO_METHOD_DECL(static bool, op_Inequality, (Vector4 lhs, Vector4 rhs));
    // The two conversions share one name and are told apart by parameter type: a Vector4 narrows
    // to a Vector3, a Vector2 widens to a Vector4.
    KELTO_STATIC_OVERLOAD_DECL(Vector3, op_Implicit, (Vector4 v));
    KELTO_STATIC_OVERLOAD_DECL(Vector4, op_Implicit, (Vector2 v));

    KELTO_METHOD_DECL(bool, Equals, (System::Object* other)) const;
    KELTO_METHOD_DECL(int32_t, GetHashCode, ()) const;
    KELTO_METHOD_DECL(System::String*, ToString, ()) const;
};

// The native operators forward to the script-facing op_ methods, so C++ and script arithmetic
// follow one definition. In the scaling forms the number stands on the right.
inline Vector4 operator+(Vector4 a, Vector4 b) { return Vector4::op_Addition(a, b); }
inline Vector4 operator-(Vector4 a, Vector4 b) { return Vector4::op_Subtraction(a, b); }
inline Vector4 operator*(Vector4 a, float d) { return Vector4::op_Multiply(a, d); }
inline Vector4 operator/(Vector4 a, float d) { return Vector4::op_Division(a, d); }
inline bool operator==(Vector4 a, Vector4 b) { return Vector4::op_Equality(a, b); }
// This calls op_Inequality rather than negating op_Equality, so a change to one comparison has to
// be matched in the other.
inline bool operator!=(Vector4 a, Vector4 b) { return Vector4::op_Inequality(a, b); }

// The text form Vector4 and Quaternion share.
inline constexpr const char* kFourComponentFormat = "({0:F1}, {1:F1}, {2:F1}, {3:F1})";
}  // namespace LudraEngine
