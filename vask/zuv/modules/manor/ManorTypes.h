// The main city's vocabulary: its buildings and its menu and activity
// entries, each answered by the feature module named beside it.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Object.h"

namespace vask::zuv::manor
{
enum class BuildingType : int32_t
{
    TREASURE_BOX = 1,
    EXCHANGE = 2,
    MAIL = 3,
    UNION = 4,
    BLACK_MARKET = 5,
    COLOSSEO = 6,
    DAILY_EXPERIENCE = 7,
    SHOP = 8,
    MYSTICAL = 9,
    DAILY_HUNTING = 10,
    SMELT = 11,
    TOTEM_SECRET = 12,
    CAMPAIGN = 13,
};
KELTO_ENUM(BuildingType)

enum class ManorMenuType : int32_t
{
    WARE = 1,
    TOTEM = 2,
    GENERAL = 3,
    BACKPACK = 4,
    ACTIVITY = 5,
    TARGET = 6,
    LIVELY = 7,
    RANK = 8,
    UNION_FEAST = 9,
    FUND = 11,
    UNION_WAR = 12,
};
KELTO_ENUM(ManorMenuType)
}  // namespace vask::zuv::manor
