// Colour gradient of up to eight colour keys and, independently, up to eight
// alpha keys over a fixed-point time 0..65535, interpolated in 8-bit integer
// arithmetic. Colour key i and alpha key i share the 4-byte slot m_Keys[i].
#pragma once

#include <cstdint>

#include "Runtime/Math/Color.h"

// Merged, sorted key times with the colour at each and the reciprocal of each
// interval, so that a consumer interpolates with one multiplication.
struct OptimizedGradient
{
    uint32_t colors[16]; // packed ColorRGBA32
    uint32_t times[16];
    uint32_t rcp[16]; // entry 0 unused
    uint32_t keyCount;

    ColorRGBA32 Evaluate(uint32_t time) const;
};

class GradientNEW
{
public:
    static const int kMaxNumKeys = 8;

    ColorRGBA32 m_Keys[kMaxNumKeys];
    uint16_t m_ColorSpaceTime[kMaxNumKeys];
    uint16_t m_AlphaTime[kMaxNumKeys];
    uint8_t m_NumColorKeys;
    uint8_t m_NumAlphaKeys;

    GradientNEW();

    // time in 0..65535.
    ColorRGBA32 Evaluate(uint32_t time) const;
    ColorRGBA32 Evaluate(float time) const { return Evaluate(FloatTimeToFixed(time)); }
    void InitializeOptimized(OptimizedGradient& out) const;
    // Repairs key counts of loaded data: fewer than 2 keys become two equal
    // keys at 0 and 65535, more than the arrays hold are cut to 8.
    void ValidateKeyCounts();

    static uint32_t FloatTimeToFixed(float time);

    // Defined with the transfer kinds (Runtime/Serialize/SerializeCurveTypes.h).
    static const char* GetTypeString() { return "GradientNEW"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};
