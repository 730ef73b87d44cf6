// The counters one render-loop call keeps while it draws.
#pragma once

#include <cstdint>

struct RenderLoopStats
{
    // Objects drawn alone through their renderer's Render.
    uint32_t singleDraws = 0;
    // RenderMultiple calls and the instances they carried.
    uint32_t batchedDraws = 0;
    uint32_t batchedInstances = 0;
};
