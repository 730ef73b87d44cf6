// One use of a skill: the skill and the battler that releases it.
#pragma once

#include "vask/zuv/battle/BattleSkill.h"
#include "vask/zuv/battle/Battler.h"
#include "vask/zuv/battle/skill/SkillEnums.h"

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

    // The whole attack sequence of the use; the firer kinds fill it.
    virtual void Release() {}
    // The skill's packs of the point on every bout.
    virtual void ApplyBuffPacks(skill::BuffReleasePoint point) { (void)point; }

    KELTO_MEMBER(BattleSkill*, skill);
    KELTO_MEMBER(Battler*, releaser);
};
}  // namespace vask::zuv::battle
