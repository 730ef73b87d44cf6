// The script-facing 2D vector: the engine's Vector2f layout.
#pragma once

#include "Runtime/Kelto/System/Object.h"

namespace LudraEngine
{
struct Vector3;

struct Vector2
{
    KELTO_VALUETYPE(Vector2)
public:
    float x, y;

    Vector2() = default;
    constexpr Vector2(float inX, float inY) : x(inX), y(inY) {}

    // Raise IndexOutOfRangeException outside 0..1.
    float get_Item(int32_t index) const;
    void set_Item(int32_t index, float value);

    static Vector2 get_zero() { return {0.0f, 0.0f}; }
    static Vector2 get_one() { return {1.0f, 1.0f}; }
    static Vector2 get_up() { return {0.0f, 1.0f}; }
    static Vector2 get_right() { return {1.0f, 0.0f}; }

    float get_magnitude() const;
    float get_sqrMagnitude() const;
    static float SqrMagnitude(Vector2 a);
    void Normalize();
    Vector2 get_normalized() const;
    static float Dot(Vector2 lhs, Vector2 rhs);
    // Unsigned, in degrees; 90 against a zero vector.
    static float Angle(Vector2 from, Vector2 to);
    static Vector2 Lerp(Vector2 from, Vector2 to, float t);
    static Vector2 Scale(Vector2 a, Vector2 b);

    static Vector2 op_Addition(Vector2 a, Vector2 b);
    static Vector2 op_Subtraction(Vector2 a, Vector2 b);
    static Vector2 op_UnaryNegation(Vector2 a);
    static Vector2 op_Multiply(Vector2 a, float d);
    static Vector2 op_Multiply(float d, Vector2 a);
    static Vector2 op_Division(Vector2 a, float d);
    static bool op_Equality(Vector2 lhs, Vector2 rhs);
    static bool op_Inequality(Vector2 lhs, Vector2 rhs);
    static Vector2 op_Implicit(Vector3 v);
    static Vector3 op_Implicit(Vector2 v);

    bool Equals(System::Object* other) const;
    int32_t GetHashCode() const;
    System::String* ToString() const;
};

inline Vector2 operator+(Vector2 a, Vector2 b) { return Vector2::op_Addition(a, b); }
inline Vector2 operator-(Vector2 a, Vector2 b) { return Vector2::op_Subtraction(a, b); }
inline Vector2 operator-(Vector2 a) { return Vector2::op_UnaryNegation(a); }
inline Vector2 operator*(Vector2 a, float d) { return Vector2::op_Multiply(a, d); }
inline Vector2 operator*(float d, Vector2 a) { return Vector2::op_Multiply(d, a); }
inline Vector2 operator/(Vector2 a, float d) { return Vector2::op_Division(a, d); }
inline bool operator==(Vector2 a, Vector2 b) { return Vector2::op_Equality(a, b); }
inline bool operator!=(Vector2 a, Vector2 b) { return Vector2::op_Inequality(a, b); }
}  // namespace LudraEngine
