// One exchange of a skill use between its releaser and one target: up to its
// number of attack times, each judged anew, the packs fired before and after
// each, and on a hit the row's harm and cure formulas, which read the damage
// the bout counts from the two battlers' values.
#pragma once

#include <cstdint>

#include "vask/zuv/battle/BattleEnums.h"
#include "vask/zuv/battle/skill/DamageCounter.h"
#include "vask/zuv/battle/skill/SkillEnums.h"
#include "vask/zuv/core/lua/LuaAccessible.h"

namespace vask::zuv::fighter
{
class SkillModel;
}

namespace vask::zuv::battle
{
class BattleSkill;
class Battler;
class SkillFirer;

class FireBout : public System::Object, public vask::core::LuaAccessible
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<vask::core::LuaAccessible>()))
public:
    // The keys rule formulas read a bout by (the two damage kinds give none).
    static constexpr const char* PHY_DAMAGE = "phyDamage";
    static constexpr const char* MAG_DAMAGE = "magDamage";
    static constexpr const char* DAMAGE = "damage";
    static constexpr const char* TARGET = "target";
    static constexpr const char* CURE = "cure";
    static constexpr const char* CURR_HARM = "currHarm";
    static constexpr const char* TOTLE_HARM = "totleHarm";
    static constexpr const char* CURR_ATTACK_TIMES = "currAttackTimes";
    static constexpr const char* MAX_ATTACK_TIMES = "maxAttackTimes";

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
    BattleSkill* get_CurrSkill();
    fighter::SkillModel* get_CurrSkillModel();
    Battler* get_Releaser();
    Camp get_ReleaserCamp();
    Camp get_TargetCamp();
    // The target is live.
    bool get_Attackable();

    // The damage counted for the latest judgement (the counter is made at
    // the first read), after the releaser's AFTER_COUNT_DAMAGE listeners,
    // which hear every read.
    int32_t get_Damage();
    // The row's cure, counted once.
    int32_t get_Cure();

    // Every attack of the bout; stops once the target has fallen.
    void Attack();
    void ApplyBuffPacks(skill::BuffReleasePoint point);

    // Rule formulas read "damage", "target", "cure", "currHarm", "totleHarm",
    // "currAttackTimes" and "maxAttackTimes"; other keys, and none, give none.
    System::Object* GetByLuaIndex(System::String* key) override;
    // As a firer's: one forwarder for every bout, pointed at this one here.
    vask::core::LuaPObjectProxy* GetLuaProxy() override;

    using LuaKeys = System::Collections::Generic::Dictionary<System::String*, int32_t>;
    KELTO_STATIC_MEMBER(LuaKeys*, luaKeys);
    KELTO_STATIC_MEMBER(vask::core::LuaAccessibleProxy*, sharedLuaProxy);

    KELTO_MEMBER(SkillFirer*, firer);
    KELTO_MEMBER(Battler*, target);
    KELTO_MEMBER(skill::HitType, hitType);
    KELTO_MEMBER(bool, hasHitType);
    KELTO_MEMBER(bool, hasDamageCounter);
    KELTO_MEMBER(skill::DamageCounter, damageCounter);
    KELTO_MEMBER(bool, hasCure);
    KELTO_MEMBER(int32_t, cure);
    KELTO_MEMBER(int32_t, currHarm);
    KELTO_MEMBER(int32_t, totalHarm);
    KELTO_MEMBER(int32_t, currAttackTimes);
    KELTO_MEMBER(int32_t, maxAttackTimes);
    // The firer's next bout while the firer keeps no list of them.
    KELTO_MEMBER(FireBout*, nextBout);

private:
    void DoAttack();
};
}  // namespace vask::zuv::battle
