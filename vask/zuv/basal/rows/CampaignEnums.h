// The campaign's vocabularies: which campaign a level belongs to, whether it
// is a boss level, and the player's state of a level. The server and the
// tables key on these values.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Object.h"

namespace vask::zuv::campaign
{
enum class CampaignType : int32_t
{
    NORMAL = 1,
    ELITE = 2,
};
KELTO_ENUM(CampaignType)

enum class LevelsType : int32_t
{
    BOSS = 1,
    NORMAL = 2,
};
KELTO_ENUM(LevelsType)

enum class LevelsState : int32_t
{
    LOCK = 1,
    PASS = 2,
    NORMAL = 3,
    AWARDED = 4,
};
KELTO_ENUM(LevelsState)
}  // namespace vask::zuv::campaign
