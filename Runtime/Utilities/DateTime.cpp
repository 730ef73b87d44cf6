/*
 * Overwrites all three fields, so nothing of a reused DateTime survives.
 */
#include "Runtime/Utilities/DateTime.h"

void UnixTimeToLudraTime(uint32_t unixSeconds, DateTime& out)
{
    out.highField = 0;
    out.lowField = 0;
    out.seconds = unixSeconds;
}
