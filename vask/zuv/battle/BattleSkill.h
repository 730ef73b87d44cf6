// One skill of one battler for the duration of a battle, as the rest of the
// battle reads it.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Object.h"
#include "vask/zuv/basal/Position.h"

namespace vask::zuv::fighter
{
class SkillModel;
}

namespace vask::zuv::battle
{
class BattleFormation;
class Battler;
class SkillFirer;
class ZuvBattlefield;

class BattleSkill : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The skill's id within the battle.
    virtual int64_t get_ID() = 0;
    virtual int32_t get_Level() = 0;
    // The skill's row.
    virtual fighter::SkillModel* get_Model() = 0;
    // One use at the aim: the firer of the targets the skill picks.
    virtual SkillFirer* Use(Battler* releaser, basal::Position aim, BattleFormation* releaserFormation,
                            BattleFormation* targetFormation, ZuvBattlefield* battlefield) = 0;
};
}  // namespace vask::zuv::battle
