// The battle's small vocabularies: camps, the events a battler raises and
// the kinds of changed harm; battle types sit in the kernel (BattleType.h),
// since the monster-team rows below the battle name them too. Their values
// are fixed: the server, the tables, the recorder and the stage key on them.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Object.h"
#include "vask/zuv/basal/BattleType.h"

namespace vask::zuv::battle
{
enum class Camp : int32_t
{
    DEFEND = 0,
    ATTACK = 1,  // the player's side
};
KELTO_ENUM(Camp)

enum class BattlerEventType : int32_t
{
    ROUND_START = 0,
    ROUND_END = 1,
    ACTION_START = 2,
    ACTION_END = 3,
    ADD_MP_BY_SKILL = 4,
    REDUCE_MP_BY_SKILL = 5,
    ADD_MP_BY_BUFF = 6,
    REDUCE_MP_BY_BUFF = 7,
    ADD_MP_ROUND_END = 8,
    ADD_MP_BATTLE_NEXT = 9,
    WILL_HURT_BY_SKILL = 10,
    HURT_BY_SKILL = 11,
    WILL_HURT_BY_BUFF = 12,
    HURT_BY_BUFF = 13,
    WILL_CURE_BY_SKILL = 14,
    CURE_BY_SKILL = 15,
    WILL_CURE_BY_BUFF = 16,
    CURE_BY_BUFF = 17,
    CURED = 18,
    BUFF_WILL_WORK = 19,
    BUFF_WORK = 20,
    BUFF_REMOVE = 21,
    WILL_USE_SKILL = 22,
    USE_SKILL = 23,
    USE_SKILL_END = 24,
    WILL_SKILL_HIT = 25,
    SKILL_HIT = 26,
    REMOVE_START = 27,
    REMOVE_END = 28,
    DROP_AWARD_BY_SKILL = 29,
    DROP_AWARD_BY_BUFF = 30,
    AFTER_COUNT_DAMAGE = 31,
};
KELTO_ENUM(BattlerEventType)
inline constexpr int32_t kBattlerEventTypeCount = 32;

// How a listener changed the harm a battler is about to take.
enum class InjuredType : int32_t
{
    NORMAL = 0,
    IMM = 1,
    SHIELD = 2,
    ALLEVIATE = 3,
};
KELTO_ENUM(InjuredType)

// Whom the special firer kinds affect.
enum class TargetTypeEx : int32_t
{
    SELF = 1,
    ANY = 2,
    ALL = 3,
};
KELTO_ENUM(TargetTypeEx)
}  // namespace vask::zuv::battle
