// The kind of a log entry as scripts see it.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/Runtime/KeltoDeclare.h"

namespace LudraEngine
{
enum class LogType : int32_t
{
    Error = 0,
    Assert = 1,
    Warning = 2,
    Log = 3,
    Exception = 4,
};
KELTO_ENUM(LogType)
}  // namespace LudraEngine
