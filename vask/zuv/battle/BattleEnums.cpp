// The member names of the battle's vocabularies, which tables and logs use.
#include "vask/zuv/battle/BattleEnums.h"
#include "Runtime/Kelto/Runtime/KeltoEnumMembers.h"

namespace vask::zuv::battle
{
// Pairs each enumerator of the four enums in BattleEnums.h with its text, under the dotted
// namespace and type name given as strings. The number comes from the enumerator itself, so a
// value changed in the header carries over here, while the text is a separate literal: renaming an
// enumerator leaves its old text in place until the literal is edited too. A new enumerator needs
// its own entry here, and a new BattlerEventType also moves kBattlerEventTypeCount, which is 32
// for the values 0 to 31. TargetTypeEx starts at 1, so a zero value matches none of its entries.
KELTO_DEFINE_ENUM_MEMBERS(Camp, ::Kelto::kGameAssembly, "vask.zuv.battle", "Camp",
                          Kelto::Member("DEFEND", Camp::DEFEND), Kelto::Member("ATTACK", Camp::ATTACK))
KELTO_DEFINE_ENUM_MEMBERS(BattlerEventType, ::Kelto::kGameAssembly, "vask.zuv.battle", "BattlerEventType",
                          Kelto::Member("ROUND_START", BattlerEventType::ROUND_START),
                          Kelto::Member("ROUND_END", BattlerEventType::ROUND_END),
                          Kelto::Member("ACTION_START", BattlerEventType::ACTION_START),
                          Kelto::Member("ACTION_END", BattlerEventType::ACTION_END),
                          Kelto::Member("ADD_MP_BY_SKILL", BattlerEventType::ADD_MP_BY_SKILL),
                          Kelto::Member("REDUCE_MP_BY_SKILL", BattlerEventType::REDUCE_MP_BY_SKILL),
                          Kelto::Member("ADD_MP_BY_BUFF", BattlerEventType::ADD_MP_BY_BUFF),
                          Kelto::Member("REDUCE_MP_BY_BUFF", BattlerEventType::REDUCE_MP_BY_BUFF),
                          Kelto::Member("ADD_MP_ROUND_END", BattlerEventType::ADD_MP_ROUND_END),
                          Kelto::Member("ADD_MP_BATTLE_NEXT", BattlerEventType::ADD_MP_BATTLE_NEXT),
                          Kelto::Member("WILL_HURT_BY_SKILL", BattlerEventType::WILL_HURT_BY_SKILL),
                          Kelto::Member("HURT_BY_SKILL", BattlerEventType::HURT_BY_SKILL),
                          Kelto::Member("WILL_HURT_BY_BUFF", BattlerEventType::WILL_HURT_BY_BUFF),
                          Kelto::Member("HURT_BY_BUFF", BattlerEventType::HURT_BY_BUFF),
                          Kelto::Member("WILL_CURE_BY_SKILL", BattlerEventType::WILL_CURE_BY_SKILL),
                          Kelto::Member("CURE_BY_SKILL", BattlerEventType::CURE_BY_SKILL),
                          Kelto::Member("WILL_CURE_BY_BUFF", BattlerEventType::WILL_CURE_BY_BUFF),
                          Kelto::Member("CURE_BY_BUFF", BattlerEventType::CURE_BY_BUFF),
                          Kelto::Member("CURED", BattlerEventType::CURED),
                          Kelto::Member("BUFF_WILL_WORK", BattlerEventType::BUFF_WILL_WORK),
                          Kelto::Member("BUFF_WORK", BattlerEventType::BUFF_WORK),
                          Kelto::Member("BUFF_REMOVE", BattlerEventType::BUFF_REMOVE),
                          Kelto::Member("WILL_USE_SKILL", BattlerEventType::WILL_USE_SKILL),
                          Kelto::Member("USE_SKILL", BattlerEventType::USE_SKILL),
                          Kelto::Member("USE_SKILL_END", BattlerEventType::USE_SKILL_END),
                          Kelto::Member("WILL_SKILL_HIT", BattlerEventType::WILL_SKILL_HIT),
                          Kelto::Member("SKILL_HIT", BattlerEventType::SKILL_HIT),
                          Kelto::Member("REMOVE_START", BattlerEventType::REMOVE_START),
                          Kelto::Member("REMOVE_END", BattlerEventType::REMOVE_END),
                          Kelto::Member("DROP_AWARD_BY_SKILL", BattlerEventType::DROP_AWARD_BY_SKILL),
                          Kelto::Member("DROP_AWARD_BY_BUFF", BattlerEventType::DROP_AWARD_BY_BUFF),
                          Kelto::Member("AFTER_COUNT_DAMAGE", BattlerEventType::AFTER_COUNT_DAMAGE))
KELTO_DEFINE_ENUM_MEMBERS(InjuredType, ::Kelto::kGameAssembly, "vask.zuv.battle", "InjuredType",
                          Kelto::Member("NORMAL", InjuredType::NORMAL), Kelto::Member("IMM", InjuredType::IMM),
                          Kelto::Member("SHIELD", InjuredType::SHIELD),
                          Kelto::Member("ALLEVIATE", InjuredType::ALLEVIATE))
KELTO_DEFINE_ENUM_MEMBERS(TargetTypeEx, ::Kelto::kGameAssembly, "vask.zuv.battle", "TargetTypeEx",
                          Kelto::Member("SELF", TargetTypeEx::SELF), Kelto::Member("ANY", TargetTypeEx::ANY),
                          Kelto::Member("ALL", TargetTypeEx::ALL))
}  // namespace vask::zuv::battle
