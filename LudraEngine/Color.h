// Script-facing colours: four float channels (the engine's ColorRGBAf, not
// clamped) and four bytes (the engine's 32-bit colour).
#pragma once

#include "LudraEngine/Vector4.h"

namespace LudraEngine
{
struct Color
{
    KELTO_VALUETYPE(Color)
public:
    float r, g, b, a;

    Color() = default;
    constexpr Color(float inR, float inG, float inB, float inA) : r(inR), g(inG), b(inB), a(inA) {}
    constexpr Color(float inR, float inG, float inB) : r(inR), g(inG), b(inB), a(1.0f) {}

    static Color get_white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static Color get_black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static Color get_red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static Color get_green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static Color get_blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    static Color get_yellow() { return {1.0f, 0.92156863f, 0.015686275f, 1.0f}; }
    static Color get_cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
    static Color get_grey() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    static Color Lerp(Color a, Color b, float t);

    static Color op_Addition(Color a, Color b);
    static Color op_Subtraction(Color a, Color b);
    static Color op_Multiply(Color a, Color b);
    static Color op_Multiply(Color a, float b);
    static Color op_Division(Color a, float b);
    // As Vector4 values; there is no equality operator.
    static bool op_Inequality(Color lhs, Color rhs);
    static Vector4 op_Implicit(Color c);
    bool Equals(System::Object* other) const;
    int32_t GetHashCode() const;
    System::String* ToString() const;
};

struct Color32
{
    KELTO_VALUETYPE(Color32)
public:
    uint8_t r, g, b, a;

    Color32() = default;
    constexpr Color32(uint8_t inR, uint8_t inG, uint8_t inB, uint8_t inA) : r(inR), g(inG), b(inB), a(inA) {}

    // Per channel: below 0 gives 0, above 1 gives 255, else truncated
    // towards zero from channel * 255 (NaN gives 0).
    static Color32 op_Implicit(Color c);
    static Color op_Implicit(Color32 c);
    System::String* ToString() const;
};

inline Color operator+(Color x, Color y) { return Color::op_Addition(x, y); }
inline Color operator-(Color x, Color y) { return Color::op_Subtraction(x, y); }
inline Color operator*(Color x, Color y) { return Color::op_Multiply(x, y); }
inline Color operator*(Color x, float s) { return Color::op_Multiply(x, s); }
inline Color operator/(Color x, float s) { return Color::op_Division(x, s); }
inline bool operator!=(Color x, Color y) { return Color::op_Inequality(x, y); }
}  // namespace LudraEngine
