// What the scene gives the GI kit: the environment (six linear cube faces
// from the ambient mode: the skybox drawn into a small cube, the trilight
// gradient or a flat colour), its content hash, and lights as kit records.
#pragma once

#include <cstdint>

#include "Platform/Native/Enlighten/Enlighten.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/Hash128.h"

class ImageReference;
class Light;
namespace Ludra
{
class Material;
}

ColorRGBAf GetEnvironmentColorFromGui();
ColorRGBAf GetEnvironmentEquatorColorFromGui();
ColorRGBAf GetEnvironmentGroundColorFromGui();

Hash128 ComputeEnvironmentLightingHash();
// The render settings' sun applied to (0, 0, −1); that without a sun.
Vector3f GetEnvironmentSunDirection();
Hash128 ComputeSkyboxHash(Ludra::Material* material);

// Six faces (+X, −X, +Y, −Y, +Z, −Z) of resolution² texels, four linear
// floats each. False (nothing written) without a buffer or a device frame.
bool GenerateEnvironmentData(int32_t resolution, float* output);

// Writes one face's image into the buffer: only 8-bit and float RGBA
// images; alpha always 1.
struct CalculateEnlightenEnvironmentFaceProcessor
{
    float* output;
    int32_t resolution;
    float intensity;
    void operator()(const ImageReference& image, int face) const;
};

const Enlighten::InputLightFalloffTable& GetFalloffTable();
Geo::v128 GetEnlightenLightDirection(const Light& light);
// False for a light that is not spot, directional or point (type −1) and
// for a bounce intensity of exactly 0 (only the type set).
bool ConvertToDynamicLight(const Light& light, Enlighten::InputLight& out);

float GammaToLinearForGI(float value);
