// The kinds of battle (vask.zuv.battle): the server's battle requests, the
// monster-team rows and the battle itself key on them. In the kernel so that
// the rows below the battle name them as the battle does.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Object.h"

namespace vask::zuv::battle
{
// The gaps are the server's: 6 is not used.
enum class BattleType : int32_t
{
    NORMAL_CAMP = 1,
    ELITE_CAMP = 2,
    LABOR_CAMP = 3,
    COLOSSEO = 4,
    EXPEDITION = 5,
    TOTEM_SECRET = 7,
    DAILY_EXPERIENCE = 8,
    DAILY_HUNTING = 9,
    UNION_WAR = 10,
    DRAMA = 20,
};
KELTO_ENUM(BattleType)
}  // namespace vask::zuv::battle
