// Platform events that reach the scripts, recorded as flags and delivered
// once per frame by the player loop.
#pragma once

namespace iphone
{
void ShouldFireDisplaysUpdated();
// Fires the recorded events; an event raised several times between two
// frames is delivered once.
void DeliverPlatformEvents();
// The script side's "FireDisplaysUpdated" of the class "Display", installed
// by the script bridge; without it the event is only cleared.
void SetFireDisplaysUpdatedInvoker(void (*invoker)());
}  // namespace iphone
