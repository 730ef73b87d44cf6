// The damage one bout's formulas see: the releaser's attack against the
// target's defence with stab, fixed when the counter is made, then per
// judgement the crit or block step, the percent increases and reductions,
// the flat ones and the skill's damage factor. The result may be 0 or
// negative; harm below 0 is applied as 0.
#pragma once

#include <cstdint>

#include "vask/zuv/battle/skill/SkillEnums.h"

namespace vask::zuv::battle
{
class FireBout;
class SkillFirer;
}  // namespace vask::zuv::battle

namespace vask::zuv::skill
{
class ZuvSkillModel;

class DamageCounter : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    static DamageCounter* Create(ZuvSkillModel* model, battle::SkillFirer* firer, battle::FireBout* bout);
    int32_t CountDamage(HitType hitType);

    float get_BaseDamage() { return baseDamage; }
    float get_DamageFactor() { return damageFactor; }
    int32_t get_DamageAdded() { return damageAdded; }

    KELTO_MEMBER(ZuvSkillModel*, model);
    KELTO_MEMBER(battle::SkillFirer*, firer);
    KELTO_MEMBER(battle::FireBout*, bout);
    KELTO_MEMBER(float, baseDamage);
    KELTO_MEMBER(float, damageFactor);
    KELTO_MEMBER(int32_t, damageAdded);
};
}  // namespace vask::zuv::skill
