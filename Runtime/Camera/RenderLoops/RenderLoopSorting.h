// Keys the forward and vertex-lit sorters share.
#pragma once

#include <cstdint>
#include <cstring>

#include "Runtime/Camera/RenderLoops/RenderLoopPrivate.h"

// The top 8 bits of the sort distance's bit pattern: objects in one coarse
// band keep their state order; distance breaks ties later.
inline uint32_t CoarseSortDistance(float distance)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &distance, sizeof bits);
    return bits >> 24;
}

int32_t GetMaterialInstanceID(const RenderObjectData& o);
int32_t GetShaderInstanceID(const RenderObjectData& o);

// Draws with render options the current quality level asks for.
uint32_t GetCurrentRenderOptionsForLoops();
