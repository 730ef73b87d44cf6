// What a caller of the persistent manager's load operations supplies to follow
// the load's progress.
#pragma once

#include <atomic>

class Object;

// Supplied by the caller of the load operations. The target is read by
// other threads while the load runs (an operation's progress field), so it is
// written atomically, and never lowered: the item count may still grow when a
// whole file joins the load.
struct LoadProgress
{
    std::atomic<float>* progress = nullptr;
    float totalProgress = 1.0f;  // the share of the whole this load covers
    float itemCount = 0;
    float processedItems = 0;
    void* userData = nullptr;
    void (*callback)(Object* object, void* userData) = nullptr;

    void ItemProcessed(Object* object);
    void AdvanceOnly();
};
