// Script-facing colours: four float channels (the engine's ColorRGBAf, not
// clamped) and four bytes (the engine's 32-bit colour).
#pragma once

#include "LudraEngine/Vector4.h"

namespace LudraEngine
{
// Defines the two colour value types scripts use and the C++ operators over the float one.
// Calculation is done on Color; Color32 is the compact form and has only conversions and text, so
// byte colours are converted to Color, worked on, and converted back. The C++ operators at the end
// call the op_ methods, so native code and scripts share one implementation.
struct Color
{
    KELTO_SCRIPT_VALUE()
    KELTO_CLASS_OPTIONS(.PointerFree())
public:
    // The order r, g, b, a is part of the contract: Color.cpp checks the offset of a against the
    // engine's type, and ToString reads the four floats in a row from r.
    KELTO_MEMBER(float, r);
    KELTO_MEMBER(float, g);
    KELTO_MEMBER(float, b);
    KELTO_MEMBER(float, a);

    Color() = default;
    constexpr Color(float inR, float inG, float inB, float inA) : r(inR), g(inG), b(inB), a(inA) {}
    // Without an alpha the colour is opaque, with a set to 1.
    constexpr Color(float inR, float inG, float inB) : r(inR), g(inG), b(inB), a(1.0f) {}

    KELTO_METHOD_DECL(static Color, get_white, ()) { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    KELTO_METHOD_DECL(static Color, get_black, ()) { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    KELTO_METHOD_DECL(static Color, get_red, ()) { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    KELTO_METHOD_DECL(static Color, get_green, ()) { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    KELTO_METHOD_DECL(static Color, get_blue, ()) { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    // Not pure (1, 1, 0): green is 235/255 and blue is 4/255.
    KELTO_METHOD_DECL(static Color, get_yellow, ()) { return {1.0f, 0.92156863f, 0.015686275f, 1.0f}; }
    KELTO_METHOD_DECL(static Color, get_cyan, ()) { return {0.0f, 1.0f, 1.0f, 1.0f}; }
    // Converted to Color32, each 0.5 becomes 127, since the conversion truncates.
    KELTO_METHOD_DECL(static Color, get_grey, ()) { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    KELTO_METHOD_DECL(static Color, Lerp, (Color a, Color b, float t));

    KELTO_METHOD_DECL(static Color, op_Addition, (Color a, Color b));
    KELTO_METHOD_DECL(static Color, op_Subtraction, (Color a, Color b));
    KELTO_STATIC_OVERLOAD_DECL(Color, op_Multiply, (Color a, Color b));
    // Scales alpha along with the other channels, as op_Division does: white times 0.5 is a
    // half-transparent grey.
    KELTO_STATIC_OVERLOAD_DECL(Color, op_Multiply, (Color a, float b));
    KELTO_METHOD_DECL(static Color, op_Division, (Color a, float b));
    // As Vector4 values; there is no equality operator.
    KELTO_METHOD_DECL(static bool, op_Inequality, (Color lhs, Color rhs));
    // A named function only; C++ code has to call it, as no conversion operator is declared.
    KELTO_METHOD_DECL(static Vector4, op_Implicit, (Color c));
    KELTO_METHOD_DECL(bool, Equals, (System::Object* other)) const;
    KELTO_METHOD_DECL(int32_t, GetHashCode, ()) const;
    KELTO_METHOD_DECL(System::String*, ToString, ()) const;
};

// Four bytes per colour, each channel 0 to 255. Alpha has to be given when building one from
// channels, as there is no three-channel constructor here.
struct Color32
{
    KELTO_SCRIPT_VALUE()
    KELTO_CLASS_OPTIONS(.PointerFree())
public:
    KELTO_MEMBER(uint8_t, r);
    KELTO_MEMBER(uint8_t, g);
    KELTO_MEMBER(uint8_t, b);
    KELTO_MEMBER(uint8_t, a);

    Color32() = default;
    constexpr Color32(uint8_t inR, uint8_t inG, uint8_t inB, uint8_t inA) : r(inR), g(inG), b(inB), a(inA) {}

    // Per channel: below 0 gives 0, above 1 gives 255, else truncated
    // towards zero from channel * 255 (NaN gives 0).
    KELTO_STATIC_OVERLOAD_DECL(Color32, op_Implicit, (Color c));
    // The same name converts both ways, and the argument type picks the direction. The result lies
    // between 0 and 1 in each channel.
    KELTO_STATIC_OVERLOAD_DECL(Color, op_Implicit, (Color32 c));
    KELTO_METHOD_DECL(System::String*, ToString, ()) const;
};

inline Color operator+(Color x, Color y) { return Color::op_Addition(x, y); }
inline Color operator-(Color x, Color y) { return Color::op_Subtraction(x, y); }
inline Color operator*(Color x, Color y) { return Color::op_Multiply(x, y); }
// The number goes on the right: no operator here takes the float first.
inline Color operator*(Color x, float s) { return Color::op_Multiply(x, s); }
inline Color operator/(Color x, float s) { return Color::op_Division(x, s); }
inline bool operator!=(Color x, Color y) { return Color::op_Inequality(x, y); }
}  // namespace LudraEngine
