// The levels of the game's named loggers, lowest first.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Object.h"

namespace vask::zuv
{
enum class LogLevel : int32_t
{
    DEBUG = 1,
    INFO = 2,
    WARN = 3,
    ERROR = 4,
    FATAL = 5,
    NONE = 6,
};
KELTO_ENUM(LogLevel)
}  // namespace vask::zuv
