// The 25 buff kinds. Each reads its numbers from its own statuses when it is
// built and does its work in handlers of its holder's events; a handler
// first asks whether the buff is valid for the event's release. Per-myriad
// parts are taken at single precision, toward zero; a fixed amount below 1
// counts as 0 where the rules clip it.
#include <cstdint>
#include <string>

#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/battle/BattleFloat.h"
#include "vask/zuv/battle/BattleTeam.h"
#include "vask/zuv/battle/BattleUtil.h"
#include "vask/zuv/battle/FireBout.h"
#include "vask/zuv/battle/SkillFirer.h"
#include "vask/zuv/battle/ZuvBattleBuff.h"
#include "vask/zuv/battle/ZuvBattler.h"
#include "vask/zuv/battle/skill/BuffModel.h"
#include "vask/zuv/battle/skill/BuffType.h"
#include "vask/zuv/battle/skill/SkillRanges.h"
#include "vask/zuv/battle/skill/ZuvSkillModel.h"
#include "vask/zuv/util/Enums.h"

namespace vask::zuv::battle
{
namespace
{
using skill::StatusKind;
using Info = ZuvBattleBuff::Info;

int32_t Int(ZuvBattleBuff* buff, StatusKind kind)
{
    return buff->StatusInt(kind);
}

// (int)(x * (p / 10000)) for p of 1 and up, else 0.
int32_t Part(int32_t x, int32_t p)
{
    // A part below 1 returns 0 before any float work, so a negative status can never turn a heal
    // into harm or the reverse. With x = 999 and p = 2500 the share is 0.25, the product 249.75
    // and the result 249.
    if (p < 1)
        return 0;
    const float share = detail::Pct(p);
    // The product is computed in float, so an x above 16,777,216 may already be rounded before the
    // share is taken. Moving this to integer or double arithmetic would change results in such
    // cases.
    return detail::ToInt32(static_cast<float>(x) * share);
}

// Used on the fixed amount wherever Part is used on the share, so that a negative fixed status
// adds nothing instead of eating into the share.
int32_t Clip(int32_t n)
{
    return n >= 1 ? n : 0;
}

// n + (int)(x * (p / 10000)), neither part clipped.
int32_t FixedAndShare(int32_t n, int32_t x, int32_t p)
{
    // Unlike Part, there is no test on p here, so negative numbers go through. With n = -50, x =
    // 1000 and p = 2500 the result is 200, where Clip and Part together would give 250.
    const float share = detail::Pct(p);
    return detail::WrapAdd(n, detail::ToInt32(static_cast<float>(x) * share));
}

// 0 is undefined in the rules and counts as 1; a negative interval as its size.
bool OnInterval(int32_t round, int32_t interval)
{
    // The replacement of 0 by 1 also keeps the modulo below from dividing by zero. An interval of
    // 3 or -3 passes rounds 0, 3 and 6; an interval of 0 passes every round.
    const int32_t every = interval == 0 ? 1 : interval < 0 ? -interval : interval;
    return round % every == 0;
}


// Goes from the use to its skill and on to the skill's model row, with a null check at each step,
// since the damage type is kept on the row and not on the use itself.
skill::DamageType DamageTypeOf(SkillFirer* firer)
{
    auto* row = skill::ZuvSkillModel::Of(Kelto::NotNull(Kelto::NotNull(firer)->get_Skill())->get_Model());
    return Kelto::NotNull(row)->GetDamageType();
}

// The damage-type filter of the defence kinds: 0 takes every skill.
bool TakesDamageType(int32_t wanted, SkillFirer* firer)
{
    // The wanted value is a bit mask, so one status can name several types: 3 takes skills of type
    // 1 or 2 but not of type 4. With 0 the skill is not looked up at all.
    return wanted == 0 || (wanted & static_cast<int32_t>(DamageTypeOf(firer))) != 0;
}

// Used by the kinds that judge another buff by its nature or type; the answer comes from that
// buff's model row.
skill::BuffType* TypeOf(BattleBuff* buff)
{
    return Kelto::NotNull(ZuvBattleBuff::Of(buff)->get_Model())->GetBuffType();
}

// Any camp other than ATTACK gives ATTACK, so the result is always one of the two fighting camps.
Camp Enemy(Camp camp)
{
    return camp == Camp::ATTACK ? Camp::DEFEND : Camp::ATTACK;
}
}  // namespace

// Adds no handler and reads no status, so whatever it does for its holder comes from the base
// class and the row it was built from.
class SimpleBuff : public ZuvBattleBuff
{
    KELTO_SCRIPT_CLASS(ZuvBattleBuff)
public:
    void SubInit() override {}
};

// Has the same empty body as SimpleBuff, but stays a type of its own because CreateBuffOfKind
// builds it for a separate kind.
class DizzyBuff : public ZuvBattleBuff
{
    KELTO_SCRIPT_CLASS(ZuvBattleBuff)
public:
    void SubInit() override {}
};

// Holds its holder still until a valid hit wakes it.
class SleepBuff : public ZuvBattleBuff
{
    KELTO_SCRIPT_CLASS(ZuvBattleBuff)
public:
    void SubInit() override
    {
        // The flag starts from the status and is afterwards only ever cleared. If the status is
        // false, the buff counts as neither working nor valid from the start.
        noActionValue = GetStatusValue(StatusKind::NO_ACTION).ToBool();
        AddHandler<&SleepBuff::OnHurt>(BattlerEventType::HURT_BY_SKILL, this);
    }
    // Both tests join the base answer with the flag, so waking the holder ends the hold at once,
    // even while the base class still counts the buff as working.
    bool get_Working() override { return ZuvBattleBuff::get_Working() && noActionValue; }
    bool CheckValid(SkillFirer* release) override { return ZuvBattleBuff::CheckValid(release) && noActionValue; }
    // The flag can change during the buff's life, so its values must not be reported as steady.
    bool HasSteadyValues() override { return false; }
    void OnHurt(Info* info)
    {
        // Only a hit that passes the validity test wakes the holder. The buff is not removed here;
        // clearing the flag is enough to make get_Working and CheckValid answer false.
        if (Prelude(info))
            noActionValue = false;
    }
    KELTO_MEMBER(bool, noActionValue);
};

// Harms its holder again and again, at a moment chosen by the row and not by the class.
class DamageBuff : public ZuvBattleBuff
{
    KELTO_SCRIPT_CLASS(ZuvBattleBuff)
public:
    void SubInit() override
    {
        reduce = Int(this, StatusKind::HP_RED);
        reducePct = Int(this, StatusKind::HP_RED_PCT);
        // The event comes from the model row, so two rows of this kind may act at different points
        // of a round.
        AddHandler<&DamageBuff::OnUpdatePoint>(model->GetUpdatePoint(), this);
    }
    void OnUpdatePoint(Info* info)
    {
        if (!Prelude(info))
            return;
        ZuvBattler* holder = Holder();
        // The share is of the current HP and so shrinks as the holder weakens. With reduce 50 and
        // reducePct 2500, a holder at 800 HP is dealt 50 + 200 = 250; at 550 HP it is dealt 50 +
        // 137 = 187.
        holder->Injured(detail::WrapAdd(Clip(reduce), Part(holder->get_HP(), reducePct)), this);
    }
    KELTO_MEMBER(int32_t, reduce);
    KELTO_MEMBER(int32_t, reducePct);
};

// When its holder leaves, harms the live non-totems of the other camp's
// formation on the field.
class DeathDamBuff : public ZuvBattleBuff
{
    KELTO_SCRIPT_CLASS(ZuvBattleBuff)
public:
    void SubInit() override
    {
        hpRed = Int(this, StatusKind::HP_RED);
        hpRedPct = Int(this, StatusKind::HP_RED_PCT);
        AddHandler<&DeathDamBuff::OnRemoveStart>(BattlerEventType::REMOVE_START, this);
    }
    void OnRemoveStart(Info* info)
    {
        // One positive number is enough to go on. The other is then used as it stands, because
        // FixedAndShare does not clip.
        if (!Prelude(info) || (hpRed < 1 && hpRedPct < 1))
            return;
        // The formation is asked of the firer this buff was built with, as the removal event is
        // not read for one. The side is the one opposite the holder's camp, whichever side placed
        // the buff.
        BattleFormation* formation = Kelto::NotNull(firer)->GetFormation(Enemy(Holder()->get_Camp()));
        auto* list = Kelto::NotNull(formation)->get_LiveBattlerList_NoTotem();
        for (int32_t i = 0; i < list->get_Count(); ++i)
        {
            ZuvBattler* each = list->get_Item(i);
            // The share is of each victim's own current HP, so the same buff deals different
            // amounts across the formation.
            each->Injured(FixedAndShare(hpRed, each->get_HP(), hpRedPct), this);
        }
    }
    KELTO_MEMBER(int32_t, hpRed);
    KELTO_MEMBER(int32_t, hpRedPct);
};

// On a blocked hit, harms the attacker's side around the attacker.
class BlockDamBuff : public ZuvBattleBuff
{
    KELTO_SCRIPT_CLASS(ZuvBattleBuff)
public:
    void SubInit() override
    {
        hpRed = Int(this, StatusKind::HP_RED);
        hpRedPct = Int(this, StatusKind::HP_RED_PCT);
        range = static_cast<skill::SkillRange>(Int(this, StatusKind::RANGE));
        AddHandler<&BlockDamBuff::OnHurt>(BattlerEventType::HURT_BY_SKILL, this);
    }
    void OnHurt(Info* info)
    {
        if (!Prelude(info))
            return;
        // The event's firer is the use that hit the holder. It is kept in a local called release
        // so that it is not confused with the inherited firer, which belongs to this buff.
        ZuvBattlerEventArgs* args = info->Args;
        FireBout* hurting = Kelto::NotNull(args->get_Bout());
        // The hit type is a set of flags, so a hit that is blocked and something else besides
        // still counts. Both numbers below 1 mean there is nothing to deal.
        if (!skill::HasBit(hurting->get_HitType(), skill::HitType::BLOCK) || (hpRed < 1 && hpRedPct < 1))
            return;
        SkillFirer* release = Kelto::NotNull(args->get_Firer());
        ZuvBattler* attacker = ZuvBattler::Of(release->get_Releaser());
        BattleFormation* formation = Kelto::NotNull(release->get_ReleaserFormation());
        // The range is laid around the attacker's position and looked up in the releaser's
        // formation, so the harm lands on the attacker's side and may reach its neighbours.
        // Positions for which the formation gives no battler are skipped.
        auto* positions = skill::SkillRanges::CountTargetPostion(range, attacker->position);
        for (int32_t i = 0; i < positions->get_Count(); ++i)
            if (ZuvBattler* each = formation->GetBattler(positions->get_Item(i), true))
                each->Injured(FixedAndShare(hpRed, each->get_HP(), hpRedPct), this);
    }
    KELTO_MEMBER(int32_t, hpRed);
    KELTO_MEMBER(int32_t, hpRedPct);
    KELTO_MEMBER(skill::SkillRange, range);
};

// Heals its holder at the row's update point, on the rounds its interval lets through.
class CuredBuff : public ZuvBattleBuff
{
    KELTO_SCRIPT_CLASS(ZuvBattleBuff)
public:
    void SubInit() override
    {
        increase = Int(this, StatusKind::HP_INC);
        increasePct = Int(this, StatusKind::HP_INC_PCT);
        workRoundInterval = Int(this, StatusKind::WORK_ROUND_INTERVAL);
        AddHandler<&CuredBuff::OnUpdatePoint>(model->GetUpdatePoint(), this);
    }
    void OnUpdatePoint(Info* info)
    {
        ZuvBattler* holder = Holder();
        // The live test comes first, so a dead holder is neither healed nor put through the
        // validity test.
        if (!holder->get_Live() || !Prelude(info) || !OnInterval(currRound, workRoundInterval))
            return;
        // The share is of the maximum HP, so the heal does not depend on how hurt the holder is.
        // With increase 30, increasePct 1250 and 2000 maximum HP it is 30 + 250 = 280.
        holder->Cured(detail::WrapAdd(Clip(increase), Part(holder->get_MaxHP(), increasePct)), this);
    }
    KELTO_MEMBER(int32_t, increase);
    KELTO_MEMBER(int32_t, increasePct);
    KELTO_MEMBER(int32_t, workRoundInterval);
};

// The distinct item ids of the use's targets left at 0 HP or less.
int32_t CountKilled(SkillFirer* firer)
{
    // One use may hit the same target in several bouts, so ids are remembered to count each target
    // once. Bouts on ids 7, 7 and 9, with 7 at 0 HP and 9 at 5 HP, give 1.
    auto* seen = Kelto::New<System::Collections::Generic::List<int32_t>>();
    Kelto::NotNull(firer);
    for (int32_t i = 0, n = firer->BoutCount(); i < n; ++i)
    {
        ZuvBattler* target = ZuvBattler::Of(firer->BoutAt(i)->get_Target());
        // HP is read when this runs, not when the bout was struck. Both callers run at the end of
        // the use, when its hits have been dealt.
        if (target->get_HP() <= 0 && !seen->Contains(target->itemID))
            seen->Add(target->itemID);
    }
    return seen->get_Count();
}

// Heals its holder once at the end of a use, by an amount that grows with the number of targets
// left dead.
class KillingCuredBuff : public ZuvBattleBuff
{
    KELTO_SCRIPT_CLASS(ZuvBattleBuff)
public:
    void SubInit() override
    {
        hpInc = Int(this, StatusKind::HP_INC);
        hpIncPct = Int(this, StatusKind::HP_INC_PCT);
        AddHandler<&KillingCuredBuff::OnUseSkillEnd>(BattlerEventType::USE_SKILL_END, this);
    }
    void OnUseSkillEnd(Info* info)
    {
        if (!Prelude(info))
            return;
        const int32_t count = CountKilled(info->Args->get_Firer());
        if (count == 0)
            return;
        ZuvBattler* holder = Holder();
        // The amount for one kill is truncated first and multiplied afterwards. With hpInc 100,
        // hpIncPct 1250 and 1000 maximum HP one kill gives 225, so two give 450 in a single Cured
        // call.
        const int32_t amount = detail::WrapAdd(Clip(hpInc), Part(holder->get_MaxHP(), hpIncPct));
        if (amount >= 1)
            holder->Cured(detail::WrapMul(amount, count), this);
    }
    KELTO_MEMBER(int32_t, hpInc);
    KELTO_MEMBER(int32_t, hpIncPct);
};

// The MP counterpart of KillingCuredBuff, with a chance added in front.
class KillingAddMPBuff : public ZuvBattleBuff
{
    KELTO_SCRIPT_CLASS(ZuvBattleBuff)
public:
    void SubInit() override
    {
        mpInc = Int(this, StatusKind::MP_INC);
        mpIncPct = Int(this, StatusKind::MP_INC_PCT);
        succPro = Int(this, StatusKind::SUCC_PRO);
        AddHandler<&KillingAddMPBuff::OnUseSkillEnd>(BattlerEventType::USE_SKILL_END, this);
    }
    void OnUseSkillEnd(Info* info)
    {
        // The chance is drawn once for the whole use, before the kills are counted. Several kills
        // therefore succeed or fail together, and a draw is made even when nobody died.
        if (!Prelude(info) || !BattleUtil::ProJudge(succPro))
            return;
        const int32_t count = CountKilled(info->Args->get_Firer());
        if (count == 0)
            return;
        ZuvBattler* holder = Holder();
        const int32_t amount = detail::WrapAdd(Clip(mpInc), Part(holder->get_MaxMP(), mpIncPct));
        if (amount >= 1)
            holder->AddMP(detail::WrapMul(amount, count), static_cast<BattleBuff*>(this));
    }
    KELTO_MEMBER(int32_t, mpInc);
    KELTO_MEMBER(int32_t, mpIncPct);
    KELTO_MEMBER(int32_t, succPro);
};

// Gives its holder back a share of the harm of each bout that hits.
class SuckBloodBuff : public ZuvBattleBuff
{
    KELTO_SCRIPT_CLASS(ZuvBattleBuff)
public:
    void SubInit() override
    {
        // Stored as a ready fraction, unlike the other kinds, which keep the per-myriad number and
        // convert it when they act.
        suckBloodPct = detail::Pct(Int(this, StatusKind::SUCK_BLOOD_PCT));
        succPro = Int(this, StatusKind::SUCC_PRO);
        AddHandler<&SuckBloodBuff::OnSkillHit>(BattlerEventType::SKILL_HIT, this);
    }
    void OnSkillHit(Info* info)
    {
        if (!Prelude(info))
            return;
        const float share = static_cast<float>(Kelto::NotNull(info->Args->get_Bout())->get_CurrHarm()) * suckBloodPct;
        const int32_t heal = detail::ToInt32(share);
        // The heal is tested before the chance, so a hit too small to heal makes no draw. At 2500,
        // harm of 3 gives 0.75, which truncates to 0 and stops here; harm of 10 gives 2.
        if (heal < 1 || !BattleUtil::ProJudge(succPro))
            return;
        Holder()->Cured(heal, this);
    }
    KELTO_MEMBER(float, suckBloodPct);
    KELTO_MEMBER(int32_t, succPro);
};

// Raises, lowers or does both to its holder's MP at the row's update point.
class AlterMPBuff : public ZuvBattleBuff
{
    KELTO_SCRIPT_CLASS(ZuvBattleBuff)
public:
    void SubInit() override
    {
        increaseNum = Int(this, StatusKind::MP_INC);
        increasePct = Int(this, StatusKind::MP_INC_PCT);
        decreaseNum = Int(this, StatusKind::MP_RED);
        decreasePct = Int(this, StatusKind::MP_RED_PCT);
        workRoundInterval = Int(this, StatusKind::WORK_ROUND_INTERVAL);
        succPro = Int(this, StatusKind::SUCC_PRO);
        AddHandler<&AlterMPBuff::OnUpdatePoint>(model->GetUpdatePoint(), this);
    }
    void OnUpdatePoint(Info* info)
    {
        // The chance is judged last, so it is drawn only on rounds the interval allows. One draw
        // decides both the gain and the loss below.
        if (!Prelude(info) || !OnInterval(currRound, workRoundInterval) || !BattleUtil::ProJudge(succPro))
            return;
        ZuvBattler* holder = Holder();
        // Gain and loss are tested apart and may both run in one call, the gain first. Shares are
        // of the maximum MP: with increaseNum 10, increasePct 2500 and a maximum of 100 the gain
        // is 35.
        if (increaseNum >= 1 || increasePct >= 1)
            holder->AddMP(detail::WrapAdd(Clip(increaseNum), Part(holder->get_MaxMP(), increasePct)),
                          static_cast<BattleBuff*>(this));
        if (decreaseNum >= 1 || decreasePct >= 1)
            holder->ReduceMP(detail::WrapAdd(Clip(decreaseNum), Part(holder->get_MaxMP(), decreasePct)),
                             static_cast<BattleBuff*>(this));
    }
    KELTO_MEMBER(int32_t, increaseNum);
    KELTO_MEMBER(int32_t, increasePct);
    KELTO_MEMBER(int32_t, decreaseNum);
    KELTO_MEMBER(int32_t, decreasePct);
    KELTO_MEMBER(int32_t, workRoundInterval);
    KELTO_MEMBER(int32_t, succPro);
};

// When its holder is hit, changes the MP of a group of battlers around either the attacker or the
// one hit.
class Hurt2AlterMPBuff : public ZuvBattleBuff
{
    KELTO_SCRIPT_CLASS(ZuvBattleBuff)
public:
    void SubInit() override
    {
        increaseNum = Int(this, StatusKind::MP_INC);
        increasePct = Int(this, StatusKind::MP_INC_PCT);
        decreaseNum = Int(this, StatusKind::MP_RED);
        decreasePct = Int(this, StatusKind::MP_RED_PCT);
        range = static_cast<skill::SkillRange>(Int(this, StatusKind::RANGE));
        targetType = static_cast<skill::SkillTarget>(Int(this, StatusKind::TARGET_TYPE));
        AddHandler<&Hurt2AlterMPBuff::OnHurt>(BattlerEventType::HURT_BY_SKILL, this);
    }
    void OnHurt(Info* info)
    {
        if (!Prelude(info))
            return;
        // Each direction is a pass of its own over the same positions, so with both set every
        // battler reached first gains and then loses.
        if (increaseNum > 0 || increasePct > 0)
            AlterMP(info->Args, true);
        if (decreaseNum > 0 || decreasePct > 0)
            AlterMP(info->Args, false);
    }
    void AlterMP(ZuvBattlerEventArgs* args, bool added)
    {
        SkillFirer* release = Kelto::NotNull(args->get_Firer());
        // OTHER is seen from the holder and means the attacker's side. Any other target type takes
        // the battler that was hit as the centre, and its formation.
        const bool other = targetType == skill::SkillTarget::OTHER;
        ZuvBattler* centre = ZuvBattler::Of(other ? release->get_Releaser() : Kelto::NotNull(args->get_Bout())->get_Target());
        // Centre and formation must be chosen by the same condition, because the positions counted
        // around the centre are looked up in this formation.
        BattleFormation* formation =
            Kelto::NotNull(other ? release->get_ReleaserFormation() : release->get_TargetFormation());
        auto* positions = skill::SkillRanges::CountTargetPostion(range, centre->position);
        for (int32_t i = 0; i < positions->get_Count(); ++i)
        {
            ZuvBattler* each = formation->GetBattler(positions->get_Item(i), true);
            if (each == nullptr)
                continue;
            // Here the parts are not clipped, unlike in AlterMPBuff: increaseNum -5 with
            // increasePct 2500 and a maximum of 100 gives 20. The maximum is that of the battler
            // reached, not of the holder.
            if (added)
                each->AddMP(FixedAndShare(increaseNum, each->get_MaxMP(), increasePct), static_cast<BattleBuff*>(this));
            else
                each->ReduceMP(FixedAndShare(decreaseNum, each->get_MaxMP(), decreasePct),
                               static_cast<BattleBuff*>(this));
        }
    }
    KELTO_MEMBER(int32_t, increaseNum);
    KELTO_MEMBER(int32_t, increasePct);
    KELTO_MEMBER(int32_t, decreaseNum);
    KELTO_MEMBER(int32_t, decreasePct);
    KELTO_MEMBER(skill::SkillRange, range);
    KELTO_MEMBER(skill::SkillTarget, targetType);
};

// Passes its extra attack times on through the arguments of the event raised before a skill is
// used; it changes nothing on the holder itself.
class AttackTimesAdditionBuff : public ZuvBattleBuff
{
    KELTO_SCRIPT_CLASS(ZuvBattleBuff)
public:
    void SubInit() override
    {
        attackTimesAddition = Int(this, StatusKind::ATTACK_TIMES_ADDITION);
        succPro = Int(this, StatusKind::SUCC_PRO);
        AddHandler<&AttackTimesAdditionBuff::OnWillUseSkill>(BattlerEventType::WILL_USE_SKILL, this);
    }
    void OnWillUseSkill(Info* info)
    {
        if (Prelude(info) && BattleUtil::ProJudge(succPro))
            info->Args->ChangeAttackTimesAddition(attackTimesAddition);
    }
    KELTO_MEMBER(int32_t, attackTimesAddition);
    KELTO_MEMBER(int32_t, succPro);
};

// Scales the damage of its holder's skills when the type, chance, target HP and HP comparison all
// allow it.
class DamImprovingBuff : public ZuvBattleBuff
{
    KELTO_SCRIPT_CLASS(ZuvBattleBuff)
public:
    void SubInit() override
    {
        damageType = Int(this, StatusKind::DAM_TYPE);
        hpCompValue = Int(this, StatusKind::HP_COMP);
        threshold = Int(this, StatusKind::HP_PCT_THRESHOLD);
        damImprovingPct = Int(this, StatusKind::DAM_IMPROVING_PCT);
        succPro = Int(this, StatusKind::SUCC_PRO);
        AddHandler<&DamImprovingBuff::OnAfterCountDamage>(BattlerEventType::AFTER_COUNT_DAMAGE, this);
    }
    void OnAfterCountDamage(Info* info)
    {
        if (!Prelude(info))
            return;
        ZuvBattlerEventArgs* args = info->Args;
        // The chance is drawn before the HP conditions are looked at, so a draw may be spent on a
        // hit that they then refuse. Moving it would change the sequence of draws.
        if (!TakesDamageType(damageType, args->get_Firer()) || !BattleUtil::ProJudge(succPro))
            return;
        ZuvBattler* target = ZuvBattler::Of(Kelto::NotNull(args->get_Bout())->get_Target());
        // Brings the ratio to the per-myriad scale of the threshold. A threshold of 3000 asks for
        // a target at 30% HP or more, -3000 for one at 30% or less, and 0 asks nothing.
        const float ratio = target->get_HPRatio() * 10000.0f;
        // Written as a negated comparison, so a ratio that is not a number is refused instead of
        // let through.
        if (threshold > 0 && !(ratio >= static_cast<float>(threshold)))
            return;
        if (threshold < 0 && !(ratio <= -static_cast<float>(threshold)))
            return;
        ZuvBattler* holder = Holder();
        // A positive value wants the holder to have at least the target's HP, a negative one at
        // most. Equal HP passes both, and 0 makes no comparison.
        if (hpCompValue > 0 && holder->get_HP() < target->get_HP())
            return;
        if (hpCompValue < 0 && holder->get_HP() > target->get_HP())
            return;
        // The multiple is read from the status at each event, while the other numbers were kept by
        // SubInit.
        const float multiple = static_cast<float>(Int(this, StatusKind::DAM_IMPROVING_MULTIPLE));
        // The improvement is added to a base of 1. With damImprovingPct 2500 and a multiple of 2
        // the scale is 1.5, so damage of 200 becomes 300; a multiple of 0 leaves the scale at 1.
        float scale = multiple * detail::Pct(damImprovingPct);
        scale = scale + 1.0f;
        args->ChangeDamage(detail::ToInt32(static_cast<float>(args->get_Damage()) * scale));
    }
    KELTO_MEMBER(int32_t, damageType);
    KELTO_MEMBER(int32_t, hpCompValue);
    KELTO_MEMBER(int32_t, threshold);
    KELTO_MEMBER(int32_t, damImprovingPct);
    KELTO_MEMBER(int32_t, succPro);
};

// Absorbs harm per hit and from a pool; spent when both are 0.
class ShieldBuff : public ZuvBattleBuff
{
    KELTO_SCRIPT_CLASS(ZuvBattleBuff)
public:
    void SubInit() override
    {
        damageType = Int(this, StatusKind::DAM_TYPE);
        immInjured = Int(this, StatusKind::IMM_INJURED);
        immInjuredTol = Int(this, StatusKind::IMM_INJURED_TOT);
        AddHandler<&ShieldBuff::OnWillHurt>(BattlerEventType::WILL_HURT_BY_SKILL, this);
        // Prepares the finish event that OnWillHurt triggers when the shield is used up.
        MakeFinishEvent();
    }
    bool InnerWorking() { return immInjured != 0 || immInjuredTol != 0; }
    // A spent shield stops working through this test at once, whether or not anyone acts on the
    // finish event.
    bool get_Working() override { return ZuvBattleBuff::get_Working() && InnerWorking(); }
    void OnWillHurt(Info* info)
    {
        if (!Prelude(info))
            return;
        ZuvBattlerEventArgs* args = info->Args;
        if (!TakesDamageType(damageType, args->get_Firer()))
            return;
        const int32_t harm = args->get_Harm();
        // The amount absorbed per hit is limited by the harm and is not used up, so immInjured
        // keeps its value for the buff's whole life.
        int32_t absorbed = immInjured >= 1 ? (immInjured < harm ? immInjured : harm) : 0;
        if (immInjuredTol >= 1)
        {
            const int32_t x = immInjuredTol < harm ? immInjuredTol : harm;
            // The pool does shrink. With immInjured 0, a pool of 50 and harm of 80, the pool falls
            // to 0, 50 is absorbed and 30 of the harm remains.
            immInjuredTol = immInjuredTol - x;
            absorbed = detail::WrapAdd(absorbed, x);
        }
        args->ChangeHarm(detail::WrapSub(harm, absorbed), absorbed, InjuredType::SHIELD);
        // As immInjured is never lowered, only a shield built with it at 0 can reach this point,
        // on the hit that empties its pool.
        if (immInjured == 0 && immInjuredTol == 0 && onFinish != nullptr)
            onFinish->Trigger(this, nullptr);
    }
    KELTO_MEMBER(int32_t, damageType);
    KELTO_MEMBER(int32_t, immInjured);
    KELTO_MEMBER(int32_t, immInjuredTol);
};

// Cancels the whole harm of a hit by chance, whatever the damage type.
class ImmDamBuff : public ZuvBattleBuff
{
    KELTO_SCRIPT_CLASS(ZuvBattleBuff)
public:
    void SubInit() override
    {
        pro = Int(this, StatusKind::SUCC_PRO);
        AddHandler<&ImmDamBuff::OnWillHurt>(BattlerEventType::WILL_HURT_BY_SKILL, this);
    }
    void OnWillHurt(Info* info)
    {
        // The absorbed amount is given as 0, so the cancelled harm is told apart from a shield's
        // by its IMM mark alone.
        if (Prelude(info) && BattleUtil::ProJudge(pro))
            info->Args->ChangeHarm(0, 0, InjuredType::IMM);
    }
    KELTO_MEMBER(int32_t, pro);
};

// Lowers the harm of a hit by a share, if the damage type fits and the HP comparison with the
// attacker holds.
class InjuredAlleviateBuff : public ZuvBattleBuff
{
    KELTO_SCRIPT_CLASS(ZuvBattleBuff)
public:
    void SubInit() override
    {
        damageType = Int(this, StatusKind::DAM_TYPE);
        hpCompValue = Int(this, StatusKind::HP_COMP);
        immInjuredPct = Int(this, StatusKind::IMM_INJURED_PCT);
        AddHandler<&InjuredAlleviateBuff::OnWillHurt>(BattlerEventType::WILL_HURT_BY_SKILL, this);
    }
    void OnWillHurt(Info* info)
    {
        if (!Prelude(info))
            return;
        ZuvBattlerEventArgs* args = info->Args;
        if (!TakesDamageType(damageType, args->get_Firer()))
            return;
        ZuvBattler* attacker = ZuvBattler::Of(Kelto::NotNull(args->get_Firer())->get_Releaser());
        ZuvBattler* holder = Holder();
        // A negative value works only while the holder has no more HP than the attacker, a
        // positive one only while it has no less. Equal HP passes both.
        if (hpCompValue < 0 && holder->get_HP() > attacker->get_HP())
            return;
        if (hpCompValue > 0 && holder->get_HP() < attacker->get_HP())
            return;
        if (immInjuredPct < 1)
            return;
        // The part kept is computed and then truncated, which rounds in the holder's favour. At
        // 2500, harm of 80 becomes 60 and harm of 3 becomes 2, from 2.25.
        const float kept = 1.0f - detail::Pct(immInjuredPct);
        args->ChangeHarm(detail::ToInt32(static_cast<float>(args->get_Harm()) * kept), 0, InjuredType::ALLEVIATE);
    }
    KELTO_MEMBER(int32_t, damageType);
    KELTO_MEMBER(int32_t, hpCompValue);
    KELTO_MEMBER(int32_t, immInjuredPct);
};

// Sends a share of the coming harm back at the attacker and leaves the harm to the holder as it
// is.
class InjuredRefelectBuff : public ZuvBattleBuff
{
    KELTO_SCRIPT_CLASS(ZuvBattleBuff)
public:
    void SubInit() override
    {
        damageType = Int(this, StatusKind::DAM_TYPE);
        injuredRefelectPct = Int(this, StatusKind::INJURED_REFELECT_PCT);
        AddHandler<&InjuredRefelectBuff::OnWillHurt>(BattlerEventType::WILL_HURT_BY_SKILL, this);
    }
    void OnWillHurt(Info* info)
    {
        if (!Prelude(info))
            return;
        ZuvBattlerEventArgs* args = info->Args;
        if (!TakesDamageType(damageType, args->get_Firer()))
            return;
        ZuvBattler* attacker = ZuvBattler::Of(Kelto::NotNull(args->get_Firer())->get_Releaser());
        // Totems are never harmed by the reflection, and a share below 1 reflects nothing.
        if (attacker->get_FighterType() == basal::domain::FighterType::TOTEM || injuredRefelectPct < 1)
            return;
        const float share = detail::Pct(injuredRefelectPct);
        // The share is of the harm the arguments hold at this moment, before the hit has landed,
        // and not of the HP the holder ends up losing.
        attacker->Injured(detail::ToInt32(share * static_cast<float>(args->get_Harm())), static_cast<BattleBuff*>(this));
    }
    KELTO_MEMBER(int32_t, damageType);
    KELTO_MEMBER(int32_t, injuredRefelectPct);
};

// Refuses buffs about to work on its holder, chosen by a mask of natures.
class ImmBuffByNatureBuff : public ZuvBattleBuff
{
    KELTO_SCRIPT_CLASS(ZuvBattleBuff)
public:
    void SubInit() override
    {
        immBuffNature = Int(this, StatusKind::IMM_BUFF_NATURE);
        immPct = Int(this, StatusKind::IMM_BUFF_PRO);
        AddHandler<&ImmBuffByNatureBuff::OnWillWork>(BattlerEventType::BUFF_WILL_WORK, this);
    }
    void OnWillWork(Info* info)
    {
        if (!Prelude(info))
            return;
        ZuvBattlerEventArgs* args = info->Args;
        const int32_t nature = static_cast<int32_t>(TypeOf(args->get_Buff())->get_Nature());
        // Natures are bits, so one mask may refuse several. A mask of 0 skips this filter and puts
        // every buff to the chance below.
        if (immBuffNature != 0 && (immBuffNature & nature) == 0)
            return;
        if (BattleUtil::ProJudge(immPct))
            args->SetImmuneBuff();
    }
    KELTO_MEMBER(int32_t, immBuffNature);
    KELTO_MEMBER(int32_t, immPct);
};

// Does the same as ImmBuffByNatureBuff, but chooses by buff type.
class ImmBuffByTypeBuff : public ZuvBattleBuff
{
    KELTO_SCRIPT_CLASS(ZuvBattleBuff)
public:
    void SubInit() override
    {
        // The type is looked up once, when the buff is built, and the handler then compares
        // against the kept row.
        immBuffType = skill::BuffType::ForID(Int(this, StatusKind::IMM_BUFF_TYPE));
        immPct = Int(this, StatusKind::IMM_BUFF_PRO);
        AddHandler<&ImmBuffByTypeBuff::OnWillWork>(BattlerEventType::BUFF_WILL_WORK, this);
    }
    void OnWillWork(Info* info)
    {
        if (!Prelude(info))
            return;
        ZuvBattlerEventArgs* args = info->Args;
        // The type with id 0 stands for all types. Otherwise the kept type is asked whether it has
        // the type of the coming buff.
        if (immBuffType->get_ID() != 0 && !immBuffType->HasType(TypeOf(args->get_Buff())))
            return;
        if (BattleUtil::ProJudge(immPct))
            args->SetImmuneBuff();
    }
    KELTO_MEMBER(skill::BuffType*, immBuffType);
    KELTO_MEMBER(int32_t, immPct);
};

// Right after it is accepted, removes the holder's buffs of its nature
// (itself too when its own nature is among them).
class ClearBuffByNatureBuff : public ZuvBattleBuff
{
    KELTO_SCRIPT_CLASS(ZuvBattleBuff)
public:
    void SubInit() override
    {
        immBuffNature = Int(this, StatusKind::IMM_BUFF_NATURE);
        AddHandler<&ClearBuffByNatureBuff::OnWork>(BattlerEventType::BUFF_WORK, this);
    }
    void OnWork(Info* info)
    {
        // The event is also raised for other buffs of the holder, so the identity test limits the
        // clearing to the moment this very buff is accepted. Without it, each later buff would
        // start another clearing.
        if (!Prelude(info) || info->Args->get_Buff() != this)
            return;
        ZuvBattler* holder = Holder();
        // A local copy lets the lambda capture the plain number and not the buff, which may itself
        // be removed below.
        const int32_t nature = immBuffNature;
        // The matches are gathered before the first removal, so removing does not disturb the
        // search.
        auto* found = holder->FindAllBuff(Kelto::Delegate<bool(BattleBuff*)>::FromLambda([nature](BattleBuff* buff) {
            auto* placed = buff != nullptr ? ZuvBattleBuff::Of(buff) : nullptr;
            // A mask of 0 matches nothing here, the opposite of ImmBuffByNatureBuff, where 0 takes
            // every nature.
            return placed != nullptr && (static_cast<int32_t>(TypeOf(placed)->get_Nature()) & nature) != 0;
        }));
        for (int32_t i = 0; i < found->get_Count(); ++i)
            holder->RemoveBuff(found->get_Item(i)->get_BattleBuffID());
    }
    KELTO_MEMBER(int32_t, immBuffNature);
};

// The released-buff kinds: the rows of REL_BUFF_ALIAS (comma-separated, each
// a row's alias) placed on battlers at or below succLevel, others by chance.
class RelBuffBase : public ZuvBattleBuff
{
    KELTO_SCRIPT_CLASS(ZuvBattleBuff)
public:
    using Rows = System::Collections::Generic::List<skill::ZuvBuffModel*>;
    // Called from the SubInit of each derived kind before it adds its handler. Without withRange
    // the range status is not read, which suits RelBuffDeathBuff, as it never calls ReleaseAround.
    void ReadReleased(bool withRange)
    {
        pro = Int(this, StatusKind::REL_BUFF_PRO);
        if (withRange)
            range = static_cast<skill::SkillRange>(Int(this, StatusKind::RANGE));
        targetType = static_cast<skill::SkillTarget>(Int(this, StatusKind::TARGET_TYPE));
        succLevel = Int(this, StatusKind::SUCC_LEVEL);
        buffList = Kelto::New<Rows>();
        System::String* text = GetStatusValue(StatusKind::REL_BUFF_ALIAS).ToText();
        const std::string aliases = text != nullptr ? text->ToUTF8() : std::string();
        size_t start = 0;
        while (true)
        {
            const size_t comma = aliases.find(',', start);
            // Aliases are neither trimmed nor skipped when empty, so a space after a comma becomes
            // part of the next alias. The last piece has no comma after it and runs to the end of
            // the text.
            const std::string alias = aliases.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            buffList->Add(basal::domain::DomainUtil::GetModel<skill::ZuvBuffModel>(Kelto::Str(alias)));
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
    }
    // Stops at a row that heeds the hit when the given bout missed.
    void ApplyBuff(ZuvBattler* to, FireBout* hitBout, bool heedHit)
    {
        // Levels up to succLevel need no draw: with succLevel 30 a level 30 battler always passes
        // and a level 31 one must win the chance. A single draw covers the whole list.
        if (succLevel < to->get_Level() && !BattleUtil::ProJudge(pro))
            return;
        for (int32_t i = 0; i < buffList->get_Count(); ++i)
        {
            skill::ZuvBuffModel* row = buffList->get_Item(i);
            // This leaves the whole method and does not just skip the row. Rows placed before it
            // stay, and rows after it are not placed even if they ignore the hit type, so the
            // order of aliases matters.
            if (heedHit && !row->IgnoreHitType && hitBout != nullptr &&
                !skill::HasBit(hitBout->get_HitType(), skill::HitType::HIT))
                return;
            // Each buff is built with the firer of this buff and not that of the event, so
            // released buffs are tied to the use that placed this one.
            to->AddBuff(BattleBuffBuilder::Build(row, to, firer, hitBout));
        }
    }
    // The live non-totems the formation holds around the centre.
    void ReleaseAround(basal::Position centre, BattleFormation* formation, FireBout* hitBout, bool heedHit)
    {
        // The centre may belong to another formation than the one searched; only its position is
        // used.
        auto* positions = skill::SkillRanges::CountTargetPostion(range, centre);
        for (int32_t i = 0; i < positions->get_Count(); ++i)
        {
            ZuvBattler* each = Kelto::NotNull(formation)->GetBattler(positions->get_Item(i), true);
            if (each != nullptr && each->get_Live())
                ApplyBuff(each, hitBout, heedHit);
        }
    }
    KELTO_MEMBER(int32_t, pro);
    KELTO_MEMBER(skill::SkillRange, range);
    KELTO_MEMBER(skill::SkillTarget, targetType);
    KELTO_MEMBER(Rows*, buffList);
    KELTO_MEMBER(int32_t, succLevel);
};

// Releases its buffs when its holder's skill hits, around the holder's side or the side that was
// hit.
class RelBuffAttackBuff : public RelBuffBase
{
    KELTO_SCRIPT_CLASS(RelBuffBase)
public:
    void SubInit() override
    {
        ReadReleased(true);
        AddHandler<&RelBuffAttackBuff::OnSkillHit>(BattlerEventType::SKILL_HIT, this);
    }
    void OnSkillHit(Info* info)
    {
        if (!Prelude(info))
            return;
        ZuvBattlerEventArgs* args = info->Args;
        SkillFirer* release = Kelto::NotNull(args->get_Firer());
        // Hits of passive skills release nothing.
        if (Kelto::NotNull(Kelto::NotNull(release->get_Skill())->get_Model())->get_Passive())
            return;
        FireBout* hitBout = args->get_Bout();
        // Only SELF picks the releaser; every other target type picks the battler hit. Centre and
        // formation follow the same flag so that they stay on one side.
        const bool self = targetType == skill::SkillTarget::SELF;
        ZuvBattler* centre = ZuvBattler::Of(self ? release->get_Releaser() : Kelto::NotNull(hitBout)->get_Target());
        ReleaseAround(centre->position, self ? release->get_ReleaserFormation() : release->get_TargetFormation(),
                      hitBout, true);
    }
};

// Releases its buffs when its holder is hit, around the attacker or around the one hit.
class RelBuffHurtBuff : public RelBuffBase
{
    KELTO_SCRIPT_CLASS(RelBuffBase)
public:
    void SubInit() override
    {
        ReadReleased(true);
        AddHandler<&RelBuffHurtBuff::OnHurt>(BattlerEventType::HURT_BY_SKILL, this);
    }
    void OnHurt(Info* info)
    {
        if (!Prelude(info))
            return;
        ZuvBattlerEventArgs* args = info->Args;
        SkillFirer* release = Kelto::NotNull(args->get_Firer());
        const bool other = targetType == skill::SkillTarget::OTHER;
        ZuvBattler* centre = ZuvBattler::Of(other ? release->get_Releaser() : Kelto::NotNull(args->get_Bout())->get_Target());
        // The bout handed on is this buff's own inherited one, not that of the hit just taken.
        // Heeding is off, so a row's hit rule cannot stop the release.
        ReleaseAround(centre->position, other ? release->get_ReleaserFormation() : release->get_TargetFormation(), bout,
                      false);
    }
};

// Releases its buffs when its holder is removed, on a whole camp and not on a range.
class RelBuffDeathBuff : public RelBuffBase
{
    KELTO_SCRIPT_CLASS(RelBuffBase)
public:
    void SubInit() override
    {
        ReadReleased(false);
        AddHandler<&RelBuffDeathBuff::OnRemoveStart>(BattlerEventType::REMOVE_START, this);
    }
    void OnRemoveStart(Info* info)
    {
        if (!Prelude(info))
            return;
        const Camp own = Holder()->get_Camp();
        // SELF means the camp of the leaving holder; every other target type means the camp
        // against it.
        const Camp camp = targetType == skill::SkillTarget::SELF ? own : Enemy(own);
        BattleFormation* formation = Kelto::NotNull(Kelto::NotNull(firer)->GetFormation(camp));
        auto* list = formation->get_LiveBattlerList_NoTotem();
        // ApplyBuff judges each battler apart, so the chance may succeed for one and fail for the
        // next.
        for (int32_t i = 0; i < list->get_Count(); ++i)
            ApplyBuff(list->get_Item(i), bout, false);
    }
};

// Releases its buffs again and again at the row's update point, on the rounds its interval allows.
class RelBuffByRateBuff : public RelBuffBase
{
    KELTO_SCRIPT_CLASS(RelBuffBase)
public:
    void SubInit() override
    {
        ReadReleased(true);
        workRoundInterval = Int(this, StatusKind::WORK_ROUND_INTERVAL);
        AddHandler<&RelBuffByRateBuff::OnUpdatePoint>(model->GetUpdatePoint(), this);
    }
    void OnUpdatePoint(Info* info)
    {
        if (!Prelude(info) || !OnInterval(currRound, workRoundInterval))
            return;
        ZuvBattler* holder = Holder();
        const Camp camp = targetType == skill::SkillTarget::SELF ? holder->get_Camp() : Enemy(holder->get_Camp());
        // The centre is the holder's position even when the enemy formation is searched, so the
        // range then covers the matching places on the other side.
        ReleaseAround(holder->position, Kelto::NotNull(firer)->GetFormation(camp), bout, false);
    }
    KELTO_MEMBER(int32_t, workRoundInterval);
};
}  // namespace vask::zuv::battle

namespace vask::zuv::skill
{
// Only creates the object; the statuses are read later, in SubInit. RelBuffBase has no kind, as it
// serves only as the common base of the released-buff kinds.
battle::BattleBuff* CreateBuffOfKind(BuffKind kind)
{
    using namespace battle;
    // There is no default case, so compilers that check switches over enums can point out a kind
    // without a case.
    switch (kind)
    {
    case BuffKind::SimpleBuff:
        return Kelto::New<SimpleBuff>();
    case BuffKind::SleepBuff:
        return Kelto::New<SleepBuff>();
    case BuffKind::DamageBuff:
        return Kelto::New<DamageBuff>();
    case BuffKind::DizzyBuff:
        return Kelto::New<DizzyBuff>();
    case BuffKind::ShieldBuff:
        return Kelto::New<ShieldBuff>();
    case BuffKind::CuredBuff:
        return Kelto::New<CuredBuff>();
    case BuffKind::AlterMPBuff:
        return Kelto::New<AlterMPBuff>();
    case BuffKind::SuckBloodBuff:
        return Kelto::New<SuckBloodBuff>();
    case BuffKind::ImmBuffByNatureBuff:
        return Kelto::New<ImmBuffByNatureBuff>();
    case BuffKind::ImmBuffByTypeBuff:
        return Kelto::New<ImmBuffByTypeBuff>();
    case BuffKind::DamImprovingBuff:
        return Kelto::New<DamImprovingBuff>();
    case BuffKind::InjuredAlleviateBuff:
        return Kelto::New<InjuredAlleviateBuff>();
    case BuffKind::InjuredRefelectBuff:
        return Kelto::New<InjuredRefelectBuff>();
    case BuffKind::KillingCuredBuff:
        return Kelto::New<KillingCuredBuff>();
    case BuffKind::BlockDamBuff:
        return Kelto::New<BlockDamBuff>();
    case BuffKind::Hurt2AlterMPBuff:
        return Kelto::New<Hurt2AlterMPBuff>();
    case BuffKind::DeathDamBuff:
        return Kelto::New<DeathDamBuff>();
    case BuffKind::RelBuffAttackBuff:
        return Kelto::New<RelBuffAttackBuff>();
    case BuffKind::RelBuffHurtBuff:
        return Kelto::New<RelBuffHurtBuff>();
    case BuffKind::RelBuffDeathBuff:
        return Kelto::New<RelBuffDeathBuff>();
    case BuffKind::ClearBuffByNatureBuff:
        return Kelto::New<ClearBuffByNatureBuff>();
    case BuffKind::AttackTimesAdditionBuff:
        return Kelto::New<AttackTimesAdditionBuff>();
    case BuffKind::KillingAddMPBuff:
        return Kelto::New<KillingAddMPBuff>();
    case BuffKind::RelBuffByRateBuff:
        return Kelto::New<RelBuffByRateBuff>();
    case BuffKind::ImmDamBuff:
        return Kelto::New<ImmDamBuff>();
    }
    // Reached only by a number outside the cases, such as one cast from data. Nothing is returned
    // after it, so Raise has to leave by throwing.
    Kelto::Raise<System::ArgumentException>("No buff kind of number " + std::to_string(static_cast<int32_t>(kind)));
}
}  // namespace vask::zuv::skill

// Every class above has its line here, the shared RelBuffBase included. A new kind needs its
// class, a case in CreateBuffOfKind and a line in this list.
KELTO_DEFINE(vask::zuv::battle::SimpleBuff)
KELTO_DEFINE(vask::zuv::battle::DizzyBuff)
KELTO_DEFINE(vask::zuv::battle::SleepBuff)
KELTO_DEFINE(vask::zuv::battle::DamageBuff)
KELTO_DEFINE(vask::zuv::battle::DeathDamBuff)
KELTO_DEFINE(vask::zuv::battle::BlockDamBuff)
KELTO_DEFINE(vask::zuv::battle::CuredBuff)
KELTO_DEFINE(vask::zuv::battle::KillingCuredBuff)
KELTO_DEFINE(vask::zuv::battle::KillingAddMPBuff)
KELTO_DEFINE(vask::zuv::battle::SuckBloodBuff)
KELTO_DEFINE(vask::zuv::battle::AlterMPBuff)
KELTO_DEFINE(vask::zuv::battle::Hurt2AlterMPBuff)
KELTO_DEFINE(vask::zuv::battle::AttackTimesAdditionBuff)
KELTO_DEFINE(vask::zuv::battle::DamImprovingBuff)
KELTO_DEFINE(vask::zuv::battle::ShieldBuff)
KELTO_DEFINE(vask::zuv::battle::ImmDamBuff)
KELTO_DEFINE(vask::zuv::battle::InjuredAlleviateBuff)
KELTO_DEFINE(vask::zuv::battle::InjuredRefelectBuff)
KELTO_DEFINE(vask::zuv::battle::ImmBuffByNatureBuff)
KELTO_DEFINE(vask::zuv::battle::ImmBuffByTypeBuff)
KELTO_DEFINE(vask::zuv::battle::ClearBuffByNatureBuff)
KELTO_DEFINE(vask::zuv::battle::RelBuffBase)
KELTO_DEFINE(vask::zuv::battle::RelBuffAttackBuff)
KELTO_DEFINE(vask::zuv::battle::RelBuffHurtBuff)
KELTO_DEFINE(vask::zuv::battle::RelBuffDeathBuff)
KELTO_DEFINE(vask::zuv::battle::RelBuffByRateBuff)
