// The game's clocks driven by a test: the local (unscaled) time and the real
// time that the server clock counts both read one settable value, so a test
// can put a request 9.99 or 10.0 seconds in the past without waiting.
#pragma once

#include "vask/zuv/ZuvClock.h"

namespace vask::zuv::testing
{
struct TestClock
{
    static float& Now()
    {
        static float now = 1.0f;
        return now;
    }
    // Installs the test's time for both clocks; stays installed for the process.
    static void Install()
    {
        auto* source = ZuvClock::RealTimeSource::FromLambda([] { return Now(); });
        ZuvClock::SetLocalTimeSource(source);
        ZuvClock::SetRealTimeSource(source);
    }
};
}  // namespace vask::zuv::testing
