// Who a skill use attacks: the row's filter over the battlers of its range,
// and whom the energy-revert and life-steal firers reach. The random filters
// draw when they are asked, in the battle's one draw order.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/basal/Position.h"
#include "vask/zuv/battle/BattleEnums.h"
#include "vask/zuv/battle/skill/SkillEnums.h"

namespace vask::zuv::battle
{
class BattleSkill;
class ZuvBattler;
}  // namespace vask::zuv::battle

namespace vask::zuv::skill
{
class TargetFilters : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Battlers = System::Collections::Generic::List<battle::ZuvBattler*>;

    // ALL: the first TargetNum (the list itself when TargetNum covers it);
    // LIFE_WEAKEST: the lowest HP from the aimed
    // one on (ties keep the earlier); RANDOM: all without a draw when
    // TargetNum covers them (the list itself), else TargetNum distinct
    // draws; the REPEATABLE
    // forms draw TargetNum with repeats; the NOSELF forms then drop the
    // releaser; BUFF_CARRIER: none.
    static Battlers* Filter(TargetFilter filter, battle::ZuvBattler* releaser, battle::ZuvBattler* aimed,
                            Battlers* targets, battle::BattleSkill* skill);
    // The same, filling `into` (emptied first; not `targets`) wherever the
    // other makes a list: a skill use keeps one for its turn's targets.
    static Battlers* Filter(TargetFilter filter, battle::ZuvBattler* releaser, battle::ZuvBattler* aimed,
                            Battlers* targets, battle::BattleSkill* skill, Battlers* into);
    // The same over the n targets of an array into `out`, answering how many
    // (none for BUFF_CARRIER); -1, before any draw, when n, or TargetNum
    // for the repeatable draws, is more than `room`.
    static int32_t Filter(TargetFilter filter, battle::ZuvBattler* releaser, battle::ZuvBattler* aimed,
                          battle::ZuvBattler* const* targets, int32_t n, battle::BattleSkill* skill,
                          battle::ZuvBattler** out, int32_t room);
};

class TargetTypeExs : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // SELF: the releaser; ANY: the first max(targetNum, 1); ALL: every one.
    static TargetFilters::Battlers* SelectTargets(battle::TargetTypeEx type, battle::ZuvBattler* releaser,
                                                  TargetFilters::Battlers* targets, int32_t targetNum);
    // How many of `count` targets from the first the type takes, for the
    // types other than SELF.
    static int32_t ChosenCount(battle::TargetTypeEx type, int32_t count, int32_t targetNum);
};

class TargetPosTypes : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // TARGET: the position; CENTER: row 1 of its column; CENTER_BACK: (1, 0).
    // KeyNotFoundException for another type.
    static basal::Position GetPosition(TargetPosType type, basal::Position target);
};
}  // namespace vask::zuv::skill
