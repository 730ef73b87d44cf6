// One exchange of a skill use between its releaser and one target: up to its
// number of attack times, each judged anew.
#pragma once

#include <cstdint>

#include "vask/zuv/battle/skill/SkillEnums.h"

namespace vask::zuv::battle
{
class Battler;
class SkillFirer;

class FireBout : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    static FireBout* Create(SkillFirer* firer, Battler* target, int32_t maxAttackTimes);

    KELTO_METHOD_DECL(SkillFirer*, get_Firer, ()) { return firer; }
    KELTO_METHOD_DECL(Battler*, get_Target, ()) { return target; }
    // The latest judgement; InvalidOperationException before the first.
    KELTO_METHOD_DECL(skill::HitType, get_HitType, ());
    bool HasHitType() const { return hasHitType; }
    void SetHitType(skill::HitType value)
    {
        hitType = value;
        hasHitType = true;
    }
    KELTO_METHOD_DECL(int32_t, get_CurrHarm, ()) { return currHarm; }
    KELTO_METHOD_DECL(int32_t, get_TotleHarm, ()) { return totalHarm; }
    KELTO_METHOD_DECL(int32_t, get_CurrAttackTimes, ()) { return currAttackTimes; }
    KELTO_METHOD_DECL(int32_t, get_MaxAttackTimes, ()) { return maxAttackTimes; }
    KELTO_METHOD_DECL(bool, get_FirstAttack, ()) { return currAttackTimes == 1; }
    KELTO_METHOD_DECL(bool, get_LastAttack, ()) { return currAttackTimes == maxAttackTimes; }

    KELTO_MEMBER(SkillFirer*, firer);
    KELTO_MEMBER(Battler*, target);
    KELTO_MEMBER(skill::HitType, hitType);
    KELTO_MEMBER(bool, hasHitType);
    KELTO_MEMBER(int32_t, currHarm);
    KELTO_MEMBER(int32_t, totalHarm);
    KELTO_MEMBER(int32_t, currAttackTimes);
    KELTO_MEMBER(int32_t, maxAttackTimes);
};
}  // namespace vask::zuv::battle
