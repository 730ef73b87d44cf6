// A fuzz target's log. A reader's complaints about bad bytes are the answer
// most inputs are meant to get, and printing each one slows a run by orders
// of magnitude.
#pragma once

#include <cstdarg>

#include "Runtime/Utilities/LogAssert.h"

namespace fuzz
{
// An entry handler's answer is whether the line goes through.
inline bool DropLogEntry(LogType, const char*, va_list)
{
    return false;
}

// Drops every log entry of the process from here on.
inline void SilenceLog()
{
    SetLogEntryHandler(&DropLogEntry);
}
}  // namespace fuzz
