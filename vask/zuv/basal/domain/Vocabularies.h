// The small vocabularies every screen shares: item grades.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/Runtime/KeltoDeclare.h"

namespace vask::zuv::basal::domain
{
// The grade of items and resources.
enum class Quality : int32_t
{
    WHITE = 1,
    GREEN = 2,
    BLUE = 3,
    PURPLE = 4,
    ORANGE = 5,
    GOLD = 6,
};
KELTO_ENUM(Quality)
}  // namespace vask::zuv::basal::domain
