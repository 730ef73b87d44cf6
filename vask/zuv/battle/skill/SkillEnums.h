// The vocabularies of skill, buff and effect rows: the tables write them as
// member names, the server and the stage as numbers, so both are fixed.
// Flag sets (DamageType, HitType, JudgeHit, SkillRange, BuffNature) combine
// by bits; HasBit tests a shared one.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Object.h"

namespace vask::zuv::skill
{
enum class SkillCategory : int32_t
{
    NORMAL = 0,  // a normal attack, not listed among the skills
    SKILL = 1,
};
KELTO_ENUM(SkillCategory)

// Which firer releases the skill ("NOMAL" is the tables' spelling).
enum class SkillType : int32_t
{
    NOMAL = 1,
    MP_REVERT = 2,
    HP_REVERT = 3,
    HP_REVERT_DIE = 4,
};
KELTO_ENUM(SkillType)

enum class DamageType : int32_t
{
    PHY = 1,
    MAG = 2,
};
KELTO_ENUM(DamageType)

enum class SkillTarget : int32_t
{
    SELF = 1,   // the releaser's side
    OTHER = 2,  // the other side
};
KELTO_ENUM(SkillTarget)

enum class SkillRange : int32_t
{
    SINGLE = 1,
    HORIZONTAL = 2,
    VERTICAL = 4,
    PLUS = 8,
    ALL = 16,
    SHORT_PLUS = 32,
};
KELTO_ENUM(SkillRange)

// A judged attack: a miss is AVOID alone; a hit may also crit or be blocked.
enum class HitType : int32_t
{
    AVOID = 0,
    HIT = 1,
    CRIT = 2,
    BLOCK = 4,
};
KELTO_ENUM(HitType)

// The judgements a skill skips.
enum class JudgeHit : int32_t
{
    CRIT = 1,
    AVOID = 2,
    BLOCK = 4,
};
KELTO_ENUM(JudgeHit)

enum class TargetFilter : int32_t
{
    ALL = 0,
    LIFE_WEAKEST = 1,
    RANDOM = 2,
    RANDOM_REPEATABLE = 3,
    RANDOM_NOSELF = 4,
    RANDOM_NOSELF_REPEATABLE = 5,
    BUFF_CARRIER = 6,
};
KELTO_ENUM(TargetFilter)

// Where the stage places a skill's effect.
enum class TargetPosType : int32_t
{
    TARGET = 1,
    CENTER = 2,
    CENTER_BACK = 3,
};
KELTO_ENUM(TargetPosType)

// Where the releaser moves to release on the stage.
enum class SkillReleasePosType : int32_t
{
    TARGET = 1,
    CENTER = 2,
    SELF = 3,
    TARGET_FRONT = 4,
    CENTER_FRONT = 5,
    TARGET_BACK = 6,
    CENTER_BACK = 7,
};
KELTO_ENUM(SkillReleasePosType)

enum class BuffNature : int32_t
{
    BUFF = 1,
    DEBUFF = 2,
};
KELTO_ENUM(BuffNature)

// The point of a skill use at which a buff pack is released; 0 names none.
enum class BuffReleasePoint : int32_t
{
    BEFORE_RELEASE = 1,
    AFTER_RELEASE = 2,
    BEFORE_HIT = 3,
    AFTER_HIT = 4,
    PASSIVE = 5,
    BUFF_WORK = 6,
};
KELTO_ENUM(BuffReleasePoint)

// Who receives a buff when its pack is applied.
enum class BuffTargetType : int32_t
{
    RELEASER = 0,
    TARGET = 1,
    BOTH = 2,
};
KELTO_ENUM(BuffTargetType)

// The stage points of one battler action, in order.
enum class StageLifecycle : int32_t
{
    READY = 0,
    ROUND_START = 1,
    ACTION_START = 2,
    SKILL_RELEASE_START = 3,
    MOVE_TO_RELEASE_POINT_START = 4,
    MOVE_TO_RELEASE_POINT_END = 5,
    ATTACK_START = 6,
    ATTACK_END = 7,
    MOVE_BACK_START = 8,
    MOVE_BACK_END = 9,
    SKILL_RELEASE_END = 10,
    ACTION_END = 11,
    ROUND_END = 12,
};
KELTO_ENUM(StageLifecycle)

enum class EffectMountPoint : int32_t
{
    BEHIND_ALL_AVATAR = 0,
    BEHIND_AVATAR = 1,
    IN_FRONT_OF_AVATAR = 2,
    IN_FRONT_OF_ALL_AVATAR = 3,
};
KELTO_ENUM(EffectMountPoint)

template <class E>
constexpr bool HasBit(E set, E flag)
{
    return (static_cast<int32_t>(set) & static_cast<int32_t>(flag)) != 0;
}
}  // namespace vask::zuv::skill

namespace vask::zuv::battlestage
{
// The avatar actions; the skill rows name the attack states by code 0 to 5.
enum class AvatarState : int32_t
{
    NONE = 0,
    READY = 1,
    ATTACK_1 = 2,
    ATTACK_2 = 3,
    RUN = 4,
    CELEBRATE = 5,
    HURT = 6,
    ATTACK_3 = 7,
    ATTACK_4 = 8,
    ATTACK_5 = 9,
    DRAMA_1 = 20,
};
KELTO_ENUM(AvatarState)
}  // namespace vask::zuv::battlestage
