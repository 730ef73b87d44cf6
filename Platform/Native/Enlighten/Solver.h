// The kit's lighting: a point's irradiance from the environment and the
// input lights, RGBM output texels and L1 probe coefficients.
#pragma once

#include <cstdint>
#include <vector>

#include "Platform/Native/Enlighten/Enlighten.h"

namespace Enlighten::solver
{
// An environment cube prepared for hemisphere averages: per texel its
// direction, solid-angle weight and linear colour.
struct Environment
{
    GeoGuid guid = GeoGuid::Invalid;
    int32_t resolution = 0;
    std::vector<float> directions;  // three a texel
    std::vector<float> weights;
    std::vector<float> colours;  // three a texel
    // Takes six faces of resolution² texels of four floats.
    void Set(const GeoGuid& id, int32_t res, const float* texels);
    void Reset() { *this = Environment(); }
    bool Present() const { return resolution > 0; }
};

struct Scene
{
    const Environment* environment = nullptr;  // null: no environment light
    const InputLight* lights = nullptr;
    size_t numLights = 0;
};

// Light arriving at a point with that normal (no albedo, no scale).
void Irradiance(const Scene& scene, const float position[3], const float normal[3], float out[3]);
// Range 5: the decode value the irradiance views use.
void EncodeRGBM(const float rgb[3], uint8_t out[4]);
// Twelve floats: per colour (constant, x, y, z), cosine convolved, over π.
void ProbeL1(const Scene& scene, const float position[3], float out[12]);
}  // namespace Enlighten::solver
