// The system's absolute tick counter in nanoseconds.
#pragma once

#include <cstdint>

// Ticks of the absolute counter (CLOCK_MONOTONIC here, in nanoseconds).
uint64_t GetProfileTicks();
// ticks x numerator / denominator of the counter's time base, read once.
uint64_t GetProfileTime(uint64_t ticks);
// The conversion itself, for a given time base.
uint64_t TicksToNanoseconds(uint64_t ticks, uint64_t numerator, uint64_t denominator);
