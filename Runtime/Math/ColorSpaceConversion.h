// Conversion of colour values between gamma and linear space.
#pragma once

#include "Runtime/Math/Color.h"

enum ColorSpace
{
    kUninitializedColorSpace = -1,
    kGammaColorSpace = 0,
    kLinearColorSpace = 1
};

float GammaToLinearSpace(float v);
float LinearToGammaSpace(float v);
// r, g and b are converted; alpha is copied.
ColorRGBAf GammaToLinearSpace(const ColorRGBAf& c);
ColorRGBAf LinearToGammaSpace(const ColorRGBAf& c);
