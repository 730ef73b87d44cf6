// The damage one bout's formulas see: the releaser's attack against the
// target's defence with stab, fixed when the counter is made, then per
// judgement the crit or block step, the percent increases and reductions,
// the flat ones and the skill's damage factor. The result may be 0 or
// negative; harm below 0 is applied as 0. A plain value its bout keeps: the
// row, releaser and target are the bout's.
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

struct DamageCounter
{
    KELTO_SCRIPT_VALUE()
    KELTO_CLASS_OPTIONS(.PointerFree())
public:
    static DamageCounter Create(ZuvSkillModel* model, battle::SkillFirer* firer, battle::FireBout* bout);
    // The bout's firer and target as they are now, under the row.
    int32_t CountDamage(ZuvSkillModel* model, battle::FireBout* bout, HitType hitType) const;

    float get_BaseDamage() const { return baseDamage; }
    float get_DamageFactor() const { return damageFactor; }
    int32_t get_DamageAdded() const { return damageAdded; }

    KELTO_MEMBER(float, baseDamage);
    KELTO_MEMBER(float, damageFactor);
    KELTO_MEMBER(int32_t, damageAdded);
};
}  // namespace vask::zuv::skill
