// The base map's gamma blend: each layer's texels point-sampled along 16.16
// positions that wrap with the layer's masks, weighted by the flat weight
// array, each product shifted before the sum.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Math/Color.h"

// One layer as the blend reads it.
struct SplatBlendLayer
{
    const ColorRGBA32* texels = nullptr;
    uint32_t texelCount = 0;  // a texel index past it reads texel 0
    uint32_t width = 1;
    uint32_t maskX = 0, maskY = 0, stepX = 0, stepY = 0;
    uint32_t startX = 0;  // the horizontal position at the start of every row
    uint32_t startY = 0;  // the vertical position at row 0
};

struct SplatBlend
{
    const SplatBlendLayer* layers = nullptr;
    int layerCount = 0;
    // Per weight texel one byte a layer, in layer order; empty reads weight 0.
    const uint8_t* weights = nullptr;
    size_t weightCount = 0;
    int weightResolution = 0;
    uint32_t weightStep = 0;  // weight texels a base-map texel, 16.16
    uint8_t* pixels = nullptr;  // size x size RGBA32
    size_t rowBytes = 0;
    int size = 0;
};

enum class SplatBlendLanes
{
    kPlain,  // texel by texel
    kSSE2,   // four texels at once
    kAVX2,   // eight texels at once, when the processor has it
    kBest
};

// Fills the base map's texels; every choice of lanes writes the same bytes.
void BlendBaseMapGamma(const SplatBlend& blend, SplatBlendLanes lanes = SplatBlendLanes::kBest);
