// The enumerations the main module's events carry: resource types (the
// item ids of kind RESOURCES) and the tutorial guide's operations. They sit
// with the events, below the domain owners that use them too.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/Runtime/KeltoDeclare.h"

namespace vask::zuv::basal::domain
{
// Values between EXPEDITION_RESET_TIMES and COLOSSEO_CHALLENGE_TIME are unused.
enum class ResourcesType : int32_t
{
    DIAMOND = 1010000001,
    COIN = 1010000002,
    ENERGY = 1010000003,
    TOTEM_SECRET_TIMES = 1010000004,
    SKILL_POINT = 1010000005,
    UNION_CONTRIBUTION = 1010000006,
    GOLD_BOX_FREE_TIMES = 1010000007,
    DIAMOND_BOX_FREE_TIMES = 1010000008,
    UNION_BUILD_TIMES = 1010000009,
    EXPEDITION_RESET_TIMES = 1010000010,
    COLOSSEO_CHALLENGE_TIME = 1010000023,
    COLOSSEO_INTEGRAL = 1010000024,
    EXPEDITION_INTEGRAL = 1010000025,
    TOTEM_SECRET_INTEGRAL = 1010000026,
    TOTEM_SKILL_POINT = 1010000027,
    GVG_ACTION_POINT = 1010000028,
};
KELTO_ENUM(ResourcesType)
}  // namespace vask::zuv::basal::domain

namespace vask::zuv::basal
{
// A guide step names its operation by member name.
enum class ZuvOperationType : int32_t
{
    NONE = 0,
    OPEN_VIEW = 1,
    CLOSE_VIEW = 2,
    OPEN_MENU = 3,
    OPEN_TREASURE_BOX = 4,
    UPGRADE_SKILL = 5,
    CHOOSE_CAMPAIGN = 6,
    CHANLLENGE_CAMPAIGN = 7,
    START_BATTLE = 8,
    EXIT_BATTLE = 9,
    CHOOSE_EQUIP = 10,
    PUT_ON_EQUIP = 11,
    UPGRADE_STAR = 12,
    OPEN_BUY_COIN_VIEW = 13,
    BUY_COIN = 14,
    UPGRADE_QUALITY = 15,
    CLOSE_UPGRADE_VIEW = 16,
    PUT_ON_FORMATION = 17,
    GET_MISSION_AWARD = 18,
    OPEN_SIGN_VIEW = 19,
    GET_SIGN_AWARD = 20,
    OPEN_TAB = 21,
    OPEN_SHOP_VIEW = 22,
    OPEN_TRIAL_VIEW = 23,
    CHOOSE_TRAIL = 24,
    CHOOSE_CAMPAIGN_TYPE = 25,
    CHANLLENGE_TOTEM_SECRET = 26,
    USE_SKILL = 27,
    CLOSE_MISSION_AWARD_UI = 28,
    OPEN_EXCHANGE_VIEW = 29,
    DO_MISSION = 30,
    ONE_KEY_PUT_ON_EQUIP = 31,
    CLOSE_POP_BOX_VIEW = 32,
    CLOSE_ALL_UI = 33,
    CLOSE_CONFIRM_VIEW = 34,
    CALL_FIGHTER = 35,
    UPGRADE_FIVE_LEVEL = 36,
    CLOSE_CALL_FIGHTER_VIEW = 37,
    MOD_UP_CAMPAIGN = 38,
    NEXT_MAP = 39,
    SWITCH_BATTLE_SPEED = 40,
    CHANLLENGE_COLOSSEO = 41,
    AUTO_FIGHT = 42,
    UPGRADE_POWER = 43,
};
KELTO_ENUM(ZuvOperationType)
}  // namespace vask::zuv::basal
