// Colours of module parameters: a fixed colour, a gradient over normalized
// time, or a random choice between two colours or two gradients.
#pragma once

#include <cstdint>

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Gradient.h"
#include "Runtime/Serialize/SerializeCurveTypes.h"

enum MinMaxGradientState
{
    kMMGColor = 0,
    kMMGGradient = 1,
    kMMGRandomBetweenTwoColors = 2,
    kMMGRandomBetweenTwoGradients = 3
};

enum MinMaxGradientEvalMode
{
    kGEMGradient = 0,
    kGEMGradientMinMax = 1,
    kGEMSlow = 2
};

struct OptimizedMinMaxGradient
{
    OptimizedGradient max;
    OptimizedGradient min;
};

// Blends two packed colours by f in 0..255 two channels at a time (so f 255
// of black and white gives 254).
inline uint32_t PackedBlend(uint32_t a, uint32_t b, uint32_t f)
{
    const uint32_t rb = ((a & 0x00FF00FFu) + ((f * ((b & 0x00FF00FFu) - (a & 0x00FF00FFu))) >> 8)) & 0x00FF00FFu;
    const uint32_t ga = ((((b >> 8) & 0x00FF00FFu) - ((a & 0xFF00FF00u) >> 8)) * f + (a & 0xFF00FF00u)) & 0xFF00FF00u;
    return rb | ga;
}

inline ColorRGBA32 PackedBlend(ColorRGBA32 a, ColorRGBA32 b, uint32_t f)
{
    return ColorRGBA32::FromUInt32(PackedBlend(a.GetUInt32(), b.GetUInt32(), f));
}

// The 16-bit gradient time of p: 0 below 0 (and for NaN), 65535 above 1.
inline uint32_t GradientTime16(float p)
{
    return GradientNEW::FloatTimeToFixed(p);
}

struct MinMaxGradient
{
    GradientNEW maxGradient;
    GradientNEW minGradient;
    ColorRGBA32 minColor;
    ColorRGBA32 maxColor;
    int16_t minMaxState;

    MinMaxGradient()
        : minColor(255, 255, 255, 255), maxColor(255, 255, 255, 255), minMaxState(kMMGColor)
    {
    }

    void InitializeOptimized(OptimizedMinMaxGradient& out) const
    {
        maxGradient.InitializeOptimized(out.max);
        if (minMaxState == kMMGRandomBetweenTwoGradients)
            minGradient.InitializeOptimized(out.min);
    }

    // The colour at t for the random byte (0..255) of the particle.
    ColorRGBA32 Evaluate(float t, uint32_t randomByte) const
    {
        return minMaxState == kMMGColor ? maxColor : EvaluateVarying(t, randomByte);
    }
    ColorRGBA32 EvaluateVarying(float t, uint32_t randomByte) const;

    static const char* GetTypeString() { return "MinMaxGradient"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(maxGradient, "maxGradient");
        transfer.Transfer(minGradient, "minGradient");
        transfer.Transfer(minColor, "minColor");
        transfer.Transfer(maxColor, "maxColor");
        transfer.Transfer(minMaxState, "minMaxState");
        transfer.Align();
    }
};

ColorRGBA32 EvaluateRandomGradient(const MinMaxGradient& gradient, float t, uint32_t randomByte);
MinMaxGradientEvalMode GetGradientEvalMode(const MinMaxGradient& gradient);

// c × (g + 1) >> 8 per channel: white leaves c unchanged.
inline ColorRGBA32 TintColor(ColorRGBA32 c, ColorRGBA32 g)
{
    return ColorRGBA32(uint8_t((c.r * (g.r + 1)) >> 8), uint8_t((c.g * (g.g + 1)) >> 8),
                       uint8_t((c.b * (g.b + 1)) >> 8), uint8_t((c.a * (g.a + 1)) >> 8));
}
