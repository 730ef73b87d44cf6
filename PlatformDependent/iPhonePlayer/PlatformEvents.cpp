/*
 * Records a display change as one flag, which the next delivery passes to the installed invoker
 * and then clears, with or without an invoker.
 */
#include "PlatformDependent/iPhonePlayer/PlatformEvents.h"

namespace
{
bool gDisplaysUpdated = false;
void (*gFireDisplaysUpdated)() = nullptr;
}

namespace iphone
{
void ShouldFireDisplaysUpdated()
{
    gDisplaysUpdated = true;
}

void DeliverPlatformEvents()
{
    if (gDisplaysUpdated && gFireDisplaysUpdated != nullptr)
        gFireDisplaysUpdated();
    gDisplaysUpdated = false;
}

void SetFireDisplaysUpdatedInvoker(void (*invoker)())
{
    gFireDisplaysUpdated = invoker;
}
}  // namespace iphone
