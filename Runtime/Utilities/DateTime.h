// The engine's file date-time: what file listings and modification times carry.
#pragma once

#include <cstdint>

struct DateTime
{
    DateTime() = default;

    bool operator==(const DateTime&) const = default;

    uint16_t highField = 0;
    uint16_t lowField = 0;
    uint32_t seconds = 0;
};

// A Unix time in seconds becomes (0, 0, seconds).
void UnixTimeToLudraTime(uint32_t unixSeconds, DateTime& out);
