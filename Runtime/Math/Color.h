// Float and 8-bit colours.
#pragma once

#include <cstdint>

struct ColorRGBAf
{
    // The order matters: operator[] and GetPtr reach g, b and a by stepping on from r.
    float r, g, b, a;

    constexpr ColorRGBAf() : r(0.0f), g(0.0f), b(0.0f), a(0.0f) {}
    // Alpha defaults to 1 here, while the default constructor leaves it at 0.
    constexpr ColorRGBAf(float inR, float inG, float inB, float inA = 1.0f) : r(inR), g(inG), b(inB), a(inA) {}

    // i must be 0 to 3; it is not checked.
    float& operator[](int i) { return (&r)[i]; }
    const float& operator[](int i) const { return (&r)[i]; }
    float* GetPtr() { return &r; }
    const float* GetPtr() const { return &r; }
    // Exact comparison without tolerance; a colour with a NaN channel is unequal even to itself.
    bool operator==(const ColorRGBAf& c) const { return r == c.r && g == c.g && b == c.b && a == c.a; }
    bool operator!=(const ColorRGBAf& c) const { return !(*this == c); }
    ColorRGBAf& operator+=(const ColorRGBAf& c) { r += c.r; g += c.g; b += c.b; a += c.a; return *this; }
};

inline ColorRGBAf operator+(const ColorRGBAf& x, const ColorRGBAf& y) { return ColorRGBAf(x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a); }
inline ColorRGBAf operator-(const ColorRGBAf& x, const ColorRGBAf& y) { return ColorRGBAf(x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a); }
// Alpha is scaled along with the colour channels, as it is in the product of two colours.
inline ColorRGBAf operator*(const ColorRGBAf& x, float s) { return ColorRGBAf(x.r * s, x.g * s, x.b * s, x.a * s); }
inline ColorRGBAf operator*(const ColorRGBAf& x, const ColorRGBAf& y) { return ColorRGBAf(x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a); }
// t is not limited, so values outside 0..1 extrapolate: from 0 to 1 with t = 2 gives 2.
inline ColorRGBAf Lerp(const ColorRGBAf& x, const ColorRGBAf& y, float t) { return x + (y - x) * t; }

struct ColorRGBA32
{
    uint8_t r, g, b, a;

    constexpr ColorRGBA32() : r(0), g(0), b(0), a(0) {}
    constexpr ColorRGBA32(uint8_t inR, uint8_t inG, uint8_t inB, uint8_t inA) : r(inR), g(inG), b(inB), a(inA) {}
    // The channels as one word with r in the lowest byte, the memory order on
    // a little-endian machine.
    constexpr uint32_t GetUInt32() const
    {
        // Channels (1, 2, 3, 4) pack to 0x04030201 whatever the machine's byte order.
        return uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16) | (uint32_t(a) << 24);
    }
    // The inverse of GetUInt32: each cast keeps only the low 8 bits of the shifted word.
    static constexpr ColorRGBA32 FromUInt32(uint32_t v)
    {
        return ColorRGBA32(uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24));
    }
    // Each channel limited below at 0, 255 above 1, else x 255 + 0.5
    // truncated (half goes up); NaN gives 0.
    void Set(const ColorRGBAf& c);
    bool operator==(const ColorRGBA32& c) const { return r == c.r && g == c.g && b == c.b && a == c.a; }
    bool operator!=(const ColorRGBA32& c) const { return !(*this == c); }
};

// The same conversion as ColorRGBA32::Set.
ColorRGBA32 ToColorRGBA32(const ColorRGBAf& c);
// Divides by 255, so 255 maps to about 1; converting the result back with Set restores the same
// bytes.
ColorRGBAf ToColorRGBAf(const ColorRGBA32& c);
