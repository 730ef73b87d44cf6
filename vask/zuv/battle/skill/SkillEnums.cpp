// The member names of the skill and buff vocabularies, which the tables use.
#include "vask/zuv/battle/skill/SkillEnums.h"
#include "Runtime/Kelto/Runtime/KeltoEnumMembers.h"

namespace vask::zuv::skill
{
// Each list ties the exact text a table writes to its enum value, so a member added to the header
// needs an entry here, and a respelled name, "NOMAL" included, no longer matches the tables. Names
// are resolved per enum and may repeat with other numbers: CRIT is 2 in HitType but 1 in JudgeHit,
// AVOID is 0 and 2, and CENTER_BACK is 3 in TargetPosType but 7 in SkillReleasePosType. Or-ed
// flags have no entry of their own: HORIZONTAL with VERTICAL is 6, which no SkillRange member
// names.
KELTO_DEFINE_ENUM_MEMBERS(SkillCategory, ::Kelto::kGameAssembly, "vask.zuv.skill", "SkillCategory",
                          Kelto::Member("NORMAL", SkillCategory::NORMAL), Kelto::Member("SKILL", SkillCategory::SKILL))
KELTO_DEFINE_ENUM_MEMBERS(SkillType, ::Kelto::kGameAssembly, "vask.zuv.skill", "SkillType",
                          Kelto::Member("NOMAL", SkillType::NOMAL), Kelto::Member("MP_REVERT", SkillType::MP_REVERT),
                          Kelto::Member("HP_REVERT", SkillType::HP_REVERT),
                          Kelto::Member("HP_REVERT_DIE", SkillType::HP_REVERT_DIE))
KELTO_DEFINE_ENUM_MEMBERS(DamageType, ::Kelto::kGameAssembly, "vask.zuv.skill", "DamageType",
                          Kelto::Member("PHY", DamageType::PHY), Kelto::Member("MAG", DamageType::MAG))
KELTO_DEFINE_ENUM_MEMBERS(SkillTarget, ::Kelto::kGameAssembly, "vask.zuv.skill", "SkillTarget",
                          Kelto::Member("SELF", SkillTarget::SELF), Kelto::Member("OTHER", SkillTarget::OTHER))
KELTO_DEFINE_ENUM_MEMBERS(SkillRange, ::Kelto::kGameAssembly, "vask.zuv.skill", "SkillRange",
                          Kelto::Member("SINGLE", SkillRange::SINGLE),
                          Kelto::Member("HORIZONTAL", SkillRange::HORIZONTAL),
                          Kelto::Member("VERTICAL", SkillRange::VERTICAL), Kelto::Member("PLUS", SkillRange::PLUS),
                          Kelto::Member("ALL", SkillRange::ALL), Kelto::Member("SHORT_PLUS", SkillRange::SHORT_PLUS))
KELTO_DEFINE_ENUM_MEMBERS(HitType, ::Kelto::kGameAssembly, "vask.zuv.skill", "HitType",
                          Kelto::Member("AVOID", HitType::AVOID), Kelto::Member("HIT", HitType::HIT),
                          Kelto::Member("CRIT", HitType::CRIT), Kelto::Member("BLOCK", HitType::BLOCK))
KELTO_DEFINE_ENUM_MEMBERS(JudgeHit, ::Kelto::kGameAssembly, "vask.zuv.skill", "JudgeHit",
                          Kelto::Member("CRIT", JudgeHit::CRIT), Kelto::Member("AVOID", JudgeHit::AVOID),
                          Kelto::Member("BLOCK", JudgeHit::BLOCK))
KELTO_DEFINE_ENUM_MEMBERS(TargetFilter, ::Kelto::kGameAssembly, "vask.zuv.skill", "TargetFilter",
                          Kelto::Member("ALL", TargetFilter::ALL),
                          Kelto::Member("LIFE_WEAKEST", TargetFilter::LIFE_WEAKEST),
                          Kelto::Member("RANDOM", TargetFilter::RANDOM),
                          Kelto::Member("RANDOM_REPEATABLE", TargetFilter::RANDOM_REPEATABLE),
                          Kelto::Member("RANDOM_NOSELF", TargetFilter::RANDOM_NOSELF),
                          Kelto::Member("RANDOM_NOSELF_REPEATABLE", TargetFilter::RANDOM_NOSELF_REPEATABLE),
                          Kelto::Member("BUFF_CARRIER", TargetFilter::BUFF_CARRIER))
KELTO_DEFINE_ENUM_MEMBERS(TargetPosType, ::Kelto::kGameAssembly, "vask.zuv.skill", "TargetPosType",
                          Kelto::Member("TARGET", TargetPosType::TARGET),
                          Kelto::Member("CENTER", TargetPosType::CENTER),
                          Kelto::Member("CENTER_BACK", TargetPosType::CENTER_BACK))
KELTO_DEFINE_ENUM_MEMBERS(SkillReleasePosType, ::Kelto::kGameAssembly, "vask.zuv.skill", "SkillReleasePosType",
                          Kelto::Member("TARGET", SkillReleasePosType::TARGET),
                          Kelto::Member("CENTER", SkillReleasePosType::CENTER),
                          Kelto::Member("SELF", SkillReleasePosType::SELF),
                          Kelto::Member("TARGET_FRONT", SkillReleasePosType::TARGET_FRONT),
                          Kelto::Member("CENTER_FRONT", SkillReleasePosType::CENTER_FRONT),
                          Kelto::Member("TARGET_BACK", SkillReleasePosType::TARGET_BACK),
                          Kelto::Member("CENTER_BACK", SkillReleasePosType::CENTER_BACK))
KELTO_DEFINE_ENUM_MEMBERS(BuffNature, ::Kelto::kGameAssembly, "vask.zuv.skill", "BuffNature",
                          Kelto::Member("BUFF", BuffNature::BUFF), Kelto::Member("DEBUFF", BuffNature::DEBUFF))
KELTO_DEFINE_ENUM_MEMBERS(BuffReleasePoint, ::Kelto::kGameAssembly, "vask.zuv.skill", "BuffReleasePoint",
                          Kelto::Member("BEFORE_RELEASE", BuffReleasePoint::BEFORE_RELEASE),
                          Kelto::Member("AFTER_RELEASE", BuffReleasePoint::AFTER_RELEASE),
                          Kelto::Member("BEFORE_HIT", BuffReleasePoint::BEFORE_HIT),
                          Kelto::Member("AFTER_HIT", BuffReleasePoint::AFTER_HIT),
                          Kelto::Member("PASSIVE", BuffReleasePoint::PASSIVE),
                          Kelto::Member("BUFF_WORK", BuffReleasePoint::BUFF_WORK))
KELTO_DEFINE_ENUM_MEMBERS(BuffTargetType, ::Kelto::kGameAssembly, "vask.zuv.skill", "BuffTargetType",
                          Kelto::Member("RELEASER", BuffTargetType::RELEASER),
                          Kelto::Member("TARGET", BuffTargetType::TARGET), Kelto::Member("BOTH", BuffTargetType::BOTH))
KELTO_DEFINE_ENUM_MEMBERS(StageLifecycle, ::Kelto::kGameAssembly, "vask.zuv.skill", "StageLifecycle",
                          Kelto::Member("READY", StageLifecycle::READY),
                          Kelto::Member("ROUND_START", StageLifecycle::ROUND_START),
                          Kelto::Member("ACTION_START", StageLifecycle::ACTION_START),
                          Kelto::Member("SKILL_RELEASE_START", StageLifecycle::SKILL_RELEASE_START),
                          Kelto::Member("MOVE_TO_RELEASE_POINT_START", StageLifecycle::MOVE_TO_RELEASE_POINT_START),
                          Kelto::Member("MOVE_TO_RELEASE_POINT_END", StageLifecycle::MOVE_TO_RELEASE_POINT_END),
                          Kelto::Member("ATTACK_START", StageLifecycle::ATTACK_START),
                          Kelto::Member("ATTACK_END", StageLifecycle::ATTACK_END),
                          Kelto::Member("MOVE_BACK_START", StageLifecycle::MOVE_BACK_START),
                          Kelto::Member("MOVE_BACK_END", StageLifecycle::MOVE_BACK_END),
                          Kelto::Member("SKILL_RELEASE_END", StageLifecycle::SKILL_RELEASE_END),
                          Kelto::Member("ACTION_END", StageLifecycle::ACTION_END),
                          Kelto::Member("ROUND_END", StageLifecycle::ROUND_END))
KELTO_DEFINE_ENUM_MEMBERS(EffectMountPoint, ::Kelto::kGameAssembly, "vask.zuv.skill", "EffectMountPoint",
                          Kelto::Member("BEHIND_ALL_AVATAR", EffectMountPoint::BEHIND_ALL_AVATAR),
                          Kelto::Member("BEHIND_AVATAR", EffectMountPoint::BEHIND_AVATAR),
                          Kelto::Member("IN_FRONT_OF_AVATAR", EffectMountPoint::IN_FRONT_OF_AVATAR),
                          Kelto::Member("IN_FRONT_OF_ALL_AVATAR", EffectMountPoint::IN_FRONT_OF_ALL_AVATAR))
}  // namespace vask::zuv::skill

namespace vask::zuv::battlestage
{
// Listed apart from the others because the enum lives in the battlestage namespace, and the
// namespace text given here must agree with it. The order follows the numbers, not the names:
// ATTACK_1 and ATTACK_2 are 2 and 3, but ATTACK_3 to ATTACK_5 are 7 to 9, after RUN, CELEBRATE and
// HURT. An attack's state therefore cannot be had by adding its number to ATTACK_1: that would
// give RUN, 4, for the third attack. The values 10 to 19 have no name, since DRAMA_1 is 20.
KELTO_DEFINE_ENUM_MEMBERS(AvatarState, ::Kelto::kGameAssembly, "vask.zuv.battlestage", "AvatarState",
                          Kelto::Member("NONE", AvatarState::NONE), Kelto::Member("READY", AvatarState::READY),
                          Kelto::Member("ATTACK_1", AvatarState::ATTACK_1),
                          Kelto::Member("ATTACK_2", AvatarState::ATTACK_2), Kelto::Member("RUN", AvatarState::RUN),
                          Kelto::Member("CELEBRATE", AvatarState::CELEBRATE), Kelto::Member("HURT", AvatarState::HURT),
                          Kelto::Member("ATTACK_3", AvatarState::ATTACK_3),
                          Kelto::Member("ATTACK_4", AvatarState::ATTACK_4),
                          Kelto::Member("ATTACK_5", AvatarState::ATTACK_5),
                          Kelto::Member("DRAMA_1", AvatarState::DRAMA_1))
}  // namespace vask::zuv::battlestage
