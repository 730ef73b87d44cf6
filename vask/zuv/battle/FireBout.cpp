/*
 * Runs one releaser's attacks on one target and serves the values that formulas read meanwhile.
 * For each attack, Attack judges the hit, lets the releaser's BeforeHit replace the judgement,
 * applies harm and cure through DoAttack if the HIT bit remains, and then calls AfterHit. The
 * skill model's formulas receive the bout itself and can read it back by Lua key. Damage is
 * counted anew at each read, while cure is counted once and kept.
 */
#include "vask/zuv/battle/FireBout.h"

#include <iterator>

#include "Runtime/Kelto/Runtime/KeltoRefill.h"
#include "vask/zuv/battle/BattleSkill.h"
#include "vask/zuv/battle/BattleTeam.h"
#include "vask/zuv/battle/Battler.h"
#include "vask/zuv/battle/SkillFirer.h"
#include "vask/zuv/battle/ZuvBattler.h"
#include "vask/zuv/battle/skill/DamageCounter.h"
#include "vask/zuv/battle/skill/ZuvSkillModel.h"

namespace vask::zuv::battle
{
FireBout* FireBout::Create(SkillFirer* firer, Battler* target, int32_t maxAttackTimes)
{
    FireBout* bout = Kelto::New<FireBout>();
    bout->maxAttackTimes = maxAttackTimes;
    Kelto::Refill(bout, Kelto::Put(bout->firer, firer), Kelto::Put(bout->target, target));
    return bout;
}

skill::HitType FireBout::get_HitType()
{
    if (!hasHitType)
        Kelto::Raise<System::InvalidOperationException>("The bout has not judged a hit yet");
    return hitType;
}

BattleSkill* FireBout::get_CurrSkill()
{
    return Kelto::NotNull(firer)->get_Skill();
}

fighter::SkillModel* FireBout::get_CurrSkillModel()
{
    return Kelto::NotNull(get_CurrSkill())->get_Model();
}

Battler* FireBout::get_Releaser()
{
    return Kelto::NotNull(firer)->get_Releaser();
}

Camp FireBout::get_ReleaserCamp()
{
    return Kelto::NotNull(firer)->get_ReleaserCamp();
}

Camp FireBout::get_TargetCamp()
{
    return Kelto::NotNull(firer)->get_TargetCamp();
}

bool FireBout::get_Attackable()
{
    return ZuvBattler::Of(target)->get_Live();
}

int32_t FireBout::get_Damage()
{
    // Read first, so a bout without a judgement raises before any counter is made.
    const skill::HitType judged = get_HitType();
    auto* model = skill::ZuvSkillModel::Of(get_CurrSkillModel());
    if (!hasDamageCounter)
    {
        damageCounter = skill::DamageCounter::Create(model, firer, this);
        hasDamageCounter = true;
    }
    const int32_t counted = damageCounter.CountDamage(model, this, judged);
    // The result is not stored: two reads within one attack run AfterCountDamage twice.
    return ZuvBattler::Of(get_Releaser())->AfterCountDamage(firer, this, counted);
}

int32_t FireBout::get_Cure()
{
    // A flag marks the cure as counted because 0 is a valid result.
    if (!hasCure)
    {
        cure = skill::ZuvSkillModel::Of(get_CurrSkillModel())->CountCure(firer, this);
        hasCure = true;
    }
    return cure;
}

void FireBout::Attack()
{
    ZuvBattler* releaser = ZuvBattler::Of(get_Releaser());
    ZuvBattler* struck = ZuvBattler::Of(target);
    BattleSkill* skill = Kelto::NotNull(get_CurrSkill());
    while (currAttackTimes < maxAttackTimes)
    {
        // Counted up before judging, so hooks and formulas see 1 during the first attack and
        // get_LastAttack holds during the final one.
        ++currAttackTimes;
        SetHitType(skill->JudgeHit(releaser, struck));
        // The first judgement is already stored here, so BeforeHit can read get_HitType from the
        // bout without raising.
        SetHitType(releaser->BeforeHit(firer, this));
        if (skill::HasBit(hitType, skill::HitType::HIT))
            DoAttack();
        // Runs on a miss too, and before the live check, so it also follows the blow that fells
        // the target. If the target falls on attack 2 of 3, currAttackTimes stays at 2.
        releaser->AfterHit(firer, this);
        if (!struck->get_Live())
            break;
    }
}

void FireBout::DoAttack()
{
    auto* model = skill::ZuvSkillModel::Of(get_CurrSkillModel());
    ZuvBattler* releaser = ZuvBattler::Of(get_Releaser());
    ZuvBattler* struck = ZuvBattler::Of(target);
    if (model->HasSelfHarm)
        releaser->Injured(model->CountSelfHarm(firer, this), firer, this);
    if (model->HasTargetHarm)
    {
        // The counted harm is stored before Injured, which is handed the bout, and then replaced
        // by what Injured returns. If 120 is counted and 80 returned, currHarm ends at 80 and
        // totalHarm grows by 80. The cures come later, so their formulas can read this attack's
        // harm.
        currHarm = model->CountTargetHarm(firer, this);
        currHarm = struck->Injured(currHarm, firer, this);
        totalHarm = totalHarm + currHarm;
    }
    if (model->HasTargetCure)
        struck->Cured(model->CountTargetCure(firer, this), firer, this);
    if (model->HasSelfCure)
        releaser->Cured(model->CountSelfCure(firer, this), firer, this);
}

void FireBout::ApplyBuffPacks(skill::BuffReleasePoint point)
{
    Kelto::NotNull(get_CurrSkill())->ApplyBuffPacks(point, firer, this);
}

System::Object* FireBout::GetByLuaIndex(System::String* key)
{
    if (luaKeys == nullptr)
    {
        // The order must match the switch below: CURR_HARM is entry 3 and is answered by case 3.
        const char* const names[] = {DAMAGE, TARGET, CURE, CURR_HARM, TOTLE_HARM, CURR_ATTACK_TIMES, MAX_ATTACK_TIMES};
        luaKeys = BattlerLuaKeys::MakeTable(names, static_cast<int32_t>(std::size(names)));
    }
    int32_t at = -1;
    if (key == nullptr || !luaKeys->TryGetValue(key, at))
        return nullptr;
    switch (at)
    {
        case 0:
            return Kelto::Box(get_Damage());
        case 1:
            return target;
        case 2:
            return Kelto::Box(get_Cure());
        case 3:
            return Kelto::Box(currHarm);
        case 4:
            return Kelto::Box(totalHarm);
        case 5:
            return Kelto::Box(currAttackTimes);
        default:
            return Kelto::Box(maxAttackTimes);
    }
}

vask::core::LuaPObjectProxy* FireBout::GetLuaProxy()
{
    if (sharedLuaProxy == nullptr)
        sharedLuaProxy = Kelto::New<vask::core::LuaAccessibleProxy>();
    // The proxy is shared, so asking another bout for its proxy redirects one obtained here
    // earlier.
    sharedLuaProxy->set_Target(this);
    return sharedLuaProxy->GetLuaProxy();
}
}  // namespace vask::zuv::battle

KELTO_DEFINE(vask::zuv::battle::FireBout)
