// One use of a skill: the skill and the battler that releases it.
#pragma once

#include "vask/zuv/battle/BattleSkill.h"
#include "vask/zuv/battle/Battler.h"

namespace vask::zuv::battle
{
class SkillFirer : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_PROPERTY_DECL(
        BattleSkill*, Skill, { return skill; }, { skill = value; })
    KELTO_PROPERTY_DECL(
        Battler*, Releaser, { return releaser; }, { releaser = value; })

    KELTO_MEMBER(BattleSkill*, skill);
    KELTO_MEMBER(Battler*, releaser);
};
}  // namespace vask::zuv::battle
