/*
 * Evaluates a colour parameter by its state, taking both gradients at one fixed-point time and
 * blending them by the particle's random byte.
 */
#include "Runtime/ParticleSystem/ParticleSystemGradients.h"

ColorRGBA32 EvaluateRandomGradient(const MinMaxGradient& gradient, float t, uint32_t randomByte)
{
    const uint32_t t16 = GradientTime16(t);
    return PackedBlend(gradient.minGradient.Evaluate(t16), gradient.maxGradient.Evaluate(t16), randomByte);
}

ColorRGBA32 MinMaxGradient::EvaluateVarying(float t, uint32_t randomByte) const
{
    switch (minMaxState)
    {
        case kMMGGradient:
            return maxGradient.Evaluate(GradientTime16(t));
        case kMMGRandomBetweenTwoColors:
            return PackedBlend(minColor, maxColor, randomByte);
        case kMMGRandomBetweenTwoGradients:
            return EvaluateRandomGradient(*this, t, randomByte);
        default:
            return maxColor;
    }
}

MinMaxGradientEvalMode GetGradientEvalMode(const MinMaxGradient& gradient)
{
    // Fixed colours and random picks between two colours have no evaluation mode of their own and
    // report kGEMSlow; the other modes name gradients that InitializeOptimized prepares.
    if (gradient.minMaxState == kMMGRandomBetweenTwoGradients)
        return kGEMGradientMinMax;
    if (gradient.minMaxState == kMMGGradient)
        return kGEMGradient;
    return kGEMSlow;
}
