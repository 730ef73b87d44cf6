// The vertex-lit loop's pass records and their order; the loop itself is
// DoForwardVertexRenderLoop (RenderLoopPrivate.h).
#pragma once

#include <cstdint>

#include "Runtime/Camera/RenderLoops/RenderLoopPrivate.h"

namespace Vendra
{
class SubShader;
}

// passData: bits 0-7 the pass index, bit 16 the object's first suitable
// pass, bit 17 the object has more than one.
struct RPDataVLit
{
    int32_t objectIndex = 0;
    uint32_t passData = 0;
};

inline constexpr uint32_t kVLitPassFirstBit = 1u << 16;
inline constexpr uint32_t kVLitPassMultiBit = 1u << 17;

void AppendVertexLitPasses(int objectIndex, const Vendra::SubShader& sub, uint32_t currentOptions, bool lightmapped,
                           bool rgbm, dynamic_array<RPDataVLit>& passes);
void SortVertexLitPasses(const RenderObjectDataContainer& objects, dynamic_array<RPDataVLit>& passes, bool opaque);
