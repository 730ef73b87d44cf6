/*
 * Converts colours between float and 8-bit channels and between gamma and linear space. Both
 * directions of the space conversion are piecewise: a straight line near black, an offset power
 * curve up to 1, and a plain power from 1 upwards.
 */
#include "Runtime/Math/Color.h"
#include "Runtime/Math/ColorSpaceConversion.h"

#include <cmath>

static uint8_t ChannelToByte(float v)
{
    // Written as a negated test so that NaN also returns here; converting NaN to an integer is
    // undefined.
    if (!(v > 0.0f))
        return 0;
    if (v >= 1.0f)
        return 255;
    return static_cast<uint8_t>(v * 255.0f + 0.5f);
}

void ColorRGBA32::Set(const ColorRGBAf& c)
{
    r = ChannelToByte(c.r);
    g = ChannelToByte(c.g);
    b = ChannelToByte(c.b);
    a = ChannelToByte(c.a);
}

ColorRGBA32 ToColorRGBA32(const ColorRGBAf& c)
{
    ColorRGBA32 result;
    result.Set(c);
    return result;
}

ColorRGBAf ToColorRGBAf(const ColorRGBA32& c)
{
    const float k = 1.0f / 255.0f;
    return ColorRGBAf(c.r * k, c.g * k, c.b * k, c.a * k);
}

float GammaToLinearSpace(float v)
{
    // Negative input stays on the straight line and keeps its sign, whereas LinearToGammaSpace
    // returns 0 for it.
    if (v <= 0.04045f)
        return v / 12.92f;
    if (v < 1.0f)
        return std::pow((v + 0.055f) / 1.055f, 2.4f);
    // 1 itself lands here, and pow gives exactly 1 for it.
    return std::pow(v, 2.2f);
}

float LinearToGammaSpace(float v)
{
    if (v <= 0.0f)
        return 0.0f;
    if (v <= 0.0031308f)
        return 12.92f * v;
    if (v < 1.0f)
        return 1.055f * std::pow(v, 0.41666f) - 0.055f;
    return std::pow(v, 0.45454547f);
}

ColorRGBAf GammaToLinearSpace(const ColorRGBAf& c)
{
    return ColorRGBAf(GammaToLinearSpace(c.r), GammaToLinearSpace(c.g), GammaToLinearSpace(c.b), c.a);
}

ColorRGBAf LinearToGammaSpace(const ColorRGBAf& c)
{
    return ColorRGBAf(LinearToGammaSpace(c.r), LinearToGammaSpace(c.g), LinearToGammaSpace(c.b), c.a);
}
