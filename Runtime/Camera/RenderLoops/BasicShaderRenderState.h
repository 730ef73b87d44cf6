// The part of the drawing state that decides whether a pass must be set up
// anew between two draw records.
#pragma once

#include <cmath>
#include <cstdint>

#include "Runtime/Camera/RenderLoops/RenderLoopPrivate.h"

struct BasicShaderRenderState
{
    Material* material = nullptr;
    Shader* shader = nullptr;
    uint32_t propertyHash = 0xFFFFFFFFu;
    int subShaderIndex = -1;
    int mirrored = -1;
    float lodFade = -1.0f;
    uint32_t lightmapIndices = 0xFFFFFFFFu;

    void Init(const RenderObjectData& o);
};

// Same sign, then equal 1/16 steps for non-negative fades, within 0.000001 for negative ones.
inline bool LODFadesDiffer(float a, float b)
{
    auto sign = [](float v) { return v > 0.0f ? 1 : (v < 0.0f ? -1 : 0); };
    if (sign(a) != sign(b))
        return true;
    if (a >= 0.0f && b >= 0.0f)
        return int(a * 16.0f) != int(b * 16.0f);
    return std::fabs(a - b) > 0.000001f;
}

inline bool IsDifferent(const BasicShaderRenderState& a, const BasicShaderRenderState& b)
{
    return a.material != b.material || a.shader != b.shader || a.subShaderIndex != b.subShaderIndex ||
           a.propertyHash != b.propertyHash || a.mirrored != b.mirrored || LODFadesDiffer(a.lodFade, b.lodFade) ||
           a.lightmapIndices != b.lightmapIndices;
}
