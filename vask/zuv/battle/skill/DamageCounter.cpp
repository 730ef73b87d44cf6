/*
 * Computes damage in two stages. Create freezes the part that depends on attack, defence, stab and
 * the skill's own values, and CountDamage applies the hit type and the current percent and flat
 * modifiers of both battlers. Stat changes between the two calls therefore affect the modifiers
 * but not baseDamage.
 */
#include "vask/zuv/battle/skill/DamageCounter.h"

#include "vask/zuv/battle/BattleFloat.h"
#include "vask/zuv/battle/FireBout.h"
#include "vask/zuv/battle/SkillFirer.h"
#include "vask/zuv/battle/ZuvBattler.h"
#include "vask/zuv/battle/skill/ZuvSkillModel.h"

namespace vask::zuv::skill
{
DamageCounter DamageCounter::Create(ZuvSkillModel* model, battle::SkillFirer* firer, battle::FireBout* bout)
{
    DamageCounter counter{};
    Kelto::NotNull(model);
    Kelto::NotNull(firer);
    Kelto::NotNull(bout);
    battle::ZuvBattler* releaser = battle::ZuvBattler::Of(firer->get_Releaser());
    battle::ZuvBattler* target = battle::ZuvBattler::Of(bout->get_Target());
    const DamageType type = model->GetDamageType();
    // A damage type other than PHY or MAG keeps defence at 0, so nothing is taken off for it.
    int32_t defence = 0;
    if (type == DamageType::PHY)
        defence = target->get_PhyDefend();
    else if (type == DamageType::MAG)
        defence = target->get_MagDefend();
    const int32_t stab = releaser->get_Stab();
    // Both shares flatten out as the stat grows. Defence 20000 gives 0.5 and stab 2500 gives 0.2,
    // so the scale is 1 - 0.5 + 0.2 = 0.7 and an attack of 1000 yields about 700.
    const float defenceShare = static_cast<float>(defence) / static_cast<float>(defence + 20000);
    const float stabShare = static_cast<float>(stab) / static_cast<float>(stab + 10000);
    float scale = 1.0f - defenceShare;
    scale = scale + stabShare;
    counter.baseDamage = static_cast<float>(releaser->get_Attack()) * scale;
    battle::BattleSkill* skill = firer->get_Skill();
    counter.damageFactor = battle::detail::Pct(Kelto::NotNull(skill)->get_DamageFactor());
    counter.damageAdded = skill->get_DamageAdded();
    return counter;
}

int32_t DamageCounter::CountDamage(ZuvSkillModel* model, battle::FireBout* bout, HitType hitType) const
{
    battle::SkillFirer* firer = Kelto::NotNull(Kelto::NotNull(bout)->get_Firer());
    battle::ZuvBattler* releaser = battle::ZuvBattler::Of(firer->get_Releaser());
    battle::ZuvBattler* target = battle::ZuvBattler::Of(bout->get_Target());
    const DamageType type = Kelto::NotNull(model)->GetDamageType();
    const bool phy = type == DamageType::PHY;
    const bool mag = type == DamageType::MAG;
    float f = baseDamage;
    // A hit flagged both CRIT and BLOCK counts as a crit and is not halved. A CritDamagePct of
    // 15000 multiplies by 1.5; the flat crit damage joins before the rate and the skill factor, so
    // both scale it too.
    if (HasBit(hitType, HitType::CRIT))
    {
        f = f * (static_cast<float>(releaser->get_CritDamagePct()) / 10000.0f);
        f = f + static_cast<float>(releaser->get_CritDamage());
    }
    else if (HasBit(hitType, HitType::BLOCK))
        f = f * 0.5f;
    const int32_t xIncPct = phy ? releaser->get_PhyDamIncPct() : mag ? releaser->get_MagDamIncPct() : 0;
    const int32_t xRedPct = phy ? target->get_PhyDamRedPct() : mag ? target->get_MagDamRedPct() : 0;
    const int32_t xInc = phy ? releaser->get_PhyDamInc() : mag ? releaser->get_MagDamInc() : 0;
    const int32_t xRed = phy ? target->get_PhyDamRed() : mag ? target->get_MagDamRed() : 0;
    // Percentages are in ten-thousandths and are summed, not multiplied: increases of 2000 and
    // 1000 with a reduction of 500 give 1 + 0.2 + 0.1 - 0.05 = 1.25.
    float rate = 1.0f + static_cast<float>(releaser->get_DamageIncPct()) / 10000.0f;
    rate = rate + static_cast<float>(xIncPct) / 10000.0f;
    rate = rate - static_cast<float>(target->get_DamageRedPct()) / 10000.0f;
    rate = rate - static_cast<float>(xRedPct) / 10000.0f;
    using battle::detail::WrapAdd;
    using battle::detail::WrapSub;
    int32_t flat = WrapAdd(releaser->get_DamageInc(), xInc);
    flat = WrapAdd(flat, damageAdded);
    flat = WrapSub(flat, target->get_DamageRed());
    flat = WrapSub(flat, xRed);
    // The flat part comes last and is not scaled. With f = 700, rate 1.25, factor 2 and flat 50,
    // the damage is 700 * 1.25 * 2 + 50 = 1800.
    float damage = rate * f;
    damage = damage * damageFactor;
    damage = damage + static_cast<float>(flat);
    return battle::detail::ToInt32(damage);
}
}  // namespace vask::zuv::skill

KELTO_DEFINE(vask::zuv::skill::DamageCounter)
