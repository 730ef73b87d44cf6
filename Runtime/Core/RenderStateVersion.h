// A count of the changes to what cameras build their draw lists from:
// renderers, their materials and shaders, the scene's membership. A camera
// whose frame sees the same count, the same visible renderers and the same
// view as the last one draws from the lists it built then, so every change
// that could alter a list must raise the count. A renderer whose transform
// alone changed is entered in the scene's move log instead (Scene::NoteMoved),
// and such a camera redoes what its movers change.
//
// Raised from any thread (a renderer may refresh its transform lazily);
// read on the main thread when a frame starts.
#pragma once

#include <atomic>
#include <cstdint>

namespace renderstate
{
inline std::atomic<uint64_t> gVersion{1};
}

inline uint64_t GetRenderStateVersion()
{
    return renderstate::gVersion.load(std::memory_order_acquire);
}

inline void MarkRenderStateChanged()
{
    renderstate::gVersion.fetch_add(1, std::memory_order_acq_rel);
}
