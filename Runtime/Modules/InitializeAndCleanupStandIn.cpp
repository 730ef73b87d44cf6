/*
 * Keeps a fixed table of start-up and shut-down callbacks. Constructors append to it,
 * ExecuteInitializations sorts it by order and runs what has not yet run, and ExecuteCleanup walks
 * it backwards in whatever order it then has.
 */
#include "Runtime/Modules/InitializeAndCleanupStandIn.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace
{
struct OrderedCallback
{
    int order;
    RegisterRuntimeInitializeAndCleanup::CallbackFunction initialize;
    RegisterRuntimeInitializeAndCleanup::CallbackFunction cleanup;
    bool done;
};

constexpr int kMaxCallbacks = 100;
// Filled by static constructors, before any allocator exists: plain storage.
OrderedCallback gCallbacks[kMaxCallbacks];
// Constant-initialised, so it is already zero when the first static constructor registers,
// whichever file that is in.
int gCallbackCount = 0;
}

RegisterRuntimeInitializeAndCleanup::RegisterRuntimeInitializeAndCleanup(CallbackFunction initialize,
                                                                         CallbackFunction cleanup, int order)
{
    if (gCallbackCount == kMaxCallbacks)
    {
        std::fputs("Too many runtime initialize and cleanup callbacks\n", stderr);
        std::abort();
    }
    gCallbacks[gCallbackCount++] = OrderedCallback{order, initialize, cleanup, false};
}

void RegisterRuntimeInitializeAndCleanup::ExecuteInitializations()
{
    // A stable sort keeps entries of equal order in the sequence in which they registered.
    std::stable_sort(gCallbacks, gCallbacks + gCallbackCount,
                     [](const OrderedCallback& a, const OrderedCallback& b) { return a.order < b.order; });
    for (int i = 0; i < gCallbackCount; ++i)
    {
        if (gCallbacks[i].initialize == nullptr || gCallbacks[i].done)
            continue;
        // Marked before the call, so an initialiser that re-enters this function is not run again.
        gCallbacks[i].done = true;
        gCallbacks[i].initialize();
    }
}

void RegisterRuntimeInitializeAndCleanup::ExecuteCleanup()
{
    for (int i = gCallbackCount - 1; i >= 0; --i)
    {
        if (gCallbacks[i].cleanup != nullptr)
            gCallbacks[i].cleanup();
    }
}
