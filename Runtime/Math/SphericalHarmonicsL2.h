// Low-frequency lighting as nine spherical-harmonic coefficients per colour
// channel, stored channel-major (coefficient i of channel c at c * 9 + i) in
// the pre-convolved convention of kNormalizationConstants.
#pragma once

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector3.h"

// Bands 0 and 1: per channel the constant, x, y and z terms (c * 4 + k).
struct SphericalHarmonicsL1
{
    float sh[12];
};

struct SphericalHarmonicsL2
{
    static const int kCoeffCount = 9;
    static const int kColorChannels = 3;
    static const int kFloatCount = 27;
    static const float kNormalizationConstants[9];

    float sh[27];

    float& GetCoefficient(int channel, int i) { return sh[channel * 9 + i]; }
    float GetCoefficient(int channel, int i) const { return sh[channel * 9 + i]; }

    void SetZero();
    SphericalHarmonicsL2& operator+=(const SphericalHarmonicsL2& other);
    void AddWeighted(const SphericalHarmonicsL2& other, float weight);
    void AddWeighted(const SphericalHarmonicsL1& other, float weight);
    void Expand(const SphericalHarmonicsL1& l1);
    void AddAmbientLight(const ColorRGBAf& color);
    // direction: unit vector along which the light's lobe points.
    void AddDirectionalLight(const Vector3f& direction, const ColorRGBAf& color);
    // Applies x^(1/2.2) (as a cubic) to the lighting function of each channel.
    void LinearToGammaSpace();
};
