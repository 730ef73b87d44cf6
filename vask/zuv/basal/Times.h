// Local dates and times as milliseconds since the Unix epoch.
#pragma once

#include "Runtime/Kelto/System/DateTime.h"

namespace vask::zuv::basal
{
class Times : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // 1970-01-01 00:00 UTC as a local date and time, made at the first use.
    KELTO_METHOD_DECL(static System::DateTime, get_FROM_19700101, ());
    // The Unix time in milliseconds of a local date and time (truncated
    // toward zero), with the zone's offset in force at dt, summer time
    // included; a UTC dt is taken as it is. Not the difference from the epoch
    // shown in the zone's 1970 offset: that gives a Unix time an hour out all
    // summer.
    KELTO_METHOD_DECL(static int64_t, GetTime, (System::DateTime dt)) { return dt.ToUnixTimeMilliseconds(); }
};
}  // namespace vask::zuv::basal
