#include "Runtime/Utilities/InitializeAndCleanup.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace
{
struct OrderedCallback
{
    int32_t order;
    RegisterRuntimeInitializeAndCleanup::CallbackFunction init;
    RegisterRuntimeInitializeAndCleanup::CallbackFunction cleanup;
    uint8_t done;
};

// Zero-initialised static storage: valid before any static constructor runs,
// whatever the order in which translation units are initialised.
OrderedCallback gEntries[RegisterRuntimeInitializeAndCleanup::kMaxEntries];
int gCount = 0;
}

RegisterRuntimeInitializeAndCleanup::RegisterRuntimeInitializeAndCleanup(CallbackFunction initialize,
                                                                         CallbackFunction cleanup, int32_t order)
{
    if (gCount >= kMaxEntries)
    {
        // Too early for the logging pipeline (it may not be constructed yet).
        std::fprintf(stderr, "Too many runtime initialize and cleanup registrations (at most %d)\n", kMaxEntries);
        std::fflush(stderr);
        std::abort();
    }
    gEntries[gCount++] = OrderedCallback{order, initialize, cleanup, 0};
}

void RegisterRuntimeInitializeAndCleanup::ExecuteInitializations()
{
    std::sort(gEntries, gEntries + gCount,
              [](const OrderedCallback& a, const OrderedCallback& b) { return a.order < b.order; });

    for (int i = 0; i < gCount; ++i)
    {
        OrderedCallback& entry = gEntries[i];
        if (entry.init != nullptr && entry.done == 0)
        {
            // Flag first: an initialiser that starts another pass must not run itself again.
            entry.done = 1;
            entry.init();
        }
    }
}

void RegisterRuntimeInitializeAndCleanup::ExecuteCleanup()
{
    for (int i = gCount - 1; i >= 0; --i)
    {
        if (gEntries[i].cleanup != nullptr)
            gEntries[i].cleanup();
    }
}
