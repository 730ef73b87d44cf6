/*
 * Builds the motions a battle recording is made of. Each Create allocates a new object and stores
 * what it is handed, with no arithmetic, range check or null check, so a motion is exactly as
 * right as the values its caller passed; the one argument dropped is the bubble flag of
 * SkillAlterMPMotion. No Create sets Index, which means nothing until set_Index has been called on
 * the motion. The only state shared between motions here is SkillUseMotion::actionInterval, filled
 * in by the first skill use. The definitions that tie the enum, the interface and the motion
 * classes to the script runtime sit here too.
 */
#include "vask/zuv/battlestage/battle/BattleMotions.h"

#include "vask/zuv/basal/Properties.h"
#include "vask/zuv/battlestage/ZuvBattlestageLiterals.h"
#include "vask/zuv/context/Zuv.h"

namespace vask::zuv::battle
{
// The enum is declared in BattleMotion.h and gets its single definition here, as the interface
// does at the end of the file. The strings are its script namespace and name, which are spelled
// with dots.
KELTO_DEFINE_ENUM(BattleMotionType, ::Kelto::kGameAssembly, "vask.zuv.battle", "BattleMotionType")

BattleCreateMotion* BattleCreateMotion::Create()
{
    // A new object even though the motion carries no values: each one holds its own Index, so a
    // shared instance would lose its earlier place as soon as it was pushed again.
    return Kelto::New<BattleCreateMotion>();
}

BattleStartMotion* BattleStartMotion::Create(int32_t waveIndex)
{
    auto* m = Kelto::New<BattleStartMotion>();
    m->waveIndex = waveIndex;
    return m;
}

BattleEndMotion* BattleEndMotion::Create()
{
    return Kelto::New<BattleEndMotion>();
}

RoundStartMotion* RoundStartMotion::Create(int32_t round)
{
    auto* m = Kelto::New<RoundStartMotion>();
    m->round = round;
    return m;
}

// battleEnd is only a note on this motion. Passing true does not create a BattleEndMotion; that is
// a separate record with its own Create.
RoundEndMotion* RoundEndMotion::Create(bool battleEnd)
{
    auto* m = Kelto::New<RoundEndMotion>();
    m->battleEnd = battleEnd;
    return m;
}

WheelStartMotion* WheelStartMotion::Create()
{
    return Kelto::New<WheelStartMotion>();
}

WheelEndMotion* WheelEndMotion::Create()
{
    return Kelto::New<WheelEndMotion>();
}

ActionStartMotion* ActionStartMotion::Create(BattlerMark battler)
{
    auto* m = Kelto::New<ActionStartMotion>();
    m->battler = battler;
    return m;
}

ActionEndMotion* ActionEndMotion::Create(BattlerMark battler)
{
    auto* m = Kelto::New<ActionEndMotion>();
    m->battler = battler;
    return m;
}

// -1 marks the value as not read yet. It is static, so one reading serves every skill use that
// follows.
int32_t SkillUseMotion::actionInterval = -1;

SkillUseMotion* SkillUseMotion::Create(int64_t skillID, BattlerMark releaser, basal::Position aimPosition, MarkList* targetList, int32_t actionNum)
{
    // Read at the first skill use rather than at program start, so the tunable values need not be
    // there before that. A later change of the tunable goes unnoticed. A missing key gives 0,
    // which ends the reading too; a stored value of -1 would be looked up again at every Create.
    if (actionInterval == -1)
        actionInterval = Zuv::GetPValue()->GetInt(Kelto::Str(LudraLiterals::kActionIntervalKey), 0);
    auto* m = Kelto::New<SkillUseMotion>();
    m->skillID = skillID;
    m->releaser = releaser;
    m->aimPosition = aimPosition;
    // Only the pointer is kept. A caller that went on to refill or clear this list would change
    // the targets of a motion already recorded, so each skill use needs a list of its own.
    m->targetList = targetList;
    m->actionNum = actionNum;
    return m;
}

SkillEndMotion* SkillEndMotion::Create(int64_t skillID, BattlerMark releaser)
{
    auto* m = Kelto::New<SkillEndMotion>();
    m->skillID = skillID;
    m->releaser = releaser;
    return m;
}

BattleNextMotion* BattleNextMotion::Create(CampList* nextFormationList, bool isNeedShowBossTip, int32_t waveIndex)
{
    auto* m = Kelto::New<BattleNextMotion>();
    // Kept by pointer, not copied: the list must stay as it is once it has been handed over.
    m->nextFormationList = nextFormationList;
    m->isNeedShowBossTip = isNeedShowBossTip;
    m->waveIndex = waveIndex;
    return m;
}

BattleFinishMotion* BattleFinishMotion::Create(Camp winner)
{
    auto* m = Kelto::New<BattleFinishMotion>();
    m->winner = winner;
    return m;
}

// The two marks have the same type and stand side by side, as do the two attack counts, so a
// swapped pair compiles and shows up only as a wrong playback.
SkillHitMotion* SkillHitMotion::Create(int64_t skillID, BattlerMark releaserMark, BattlerMark targetMark, skill::HitType hitType, int32_t currAttackTimes, int32_t maxAttackTimes)
{
    auto* m = Kelto::New<SkillHitMotion>();
    m->skillID = skillID;
    m->releaserMark = releaserMark;
    m->targetMark = targetMark;
    m->hitType = hitType;
    m->currAttackTimes = currAttackTimes;
    m->maxAttackTimes = maxAttackTimes;
    return m;
}

// The health values come as current, maximum, old. A target that falls from 100 to 70 out of 120
// is passed as 70, 120, 100. harm and immHarm are stored apart, and neither is checked against the
// difference between oldHP and currHP.
SkillHurtMotion* SkillHurtMotion::Create(int64_t skillID, int32_t harm, int32_t immHarm, InjuredType injuredType, BattlerMark releaserMark, BattlerMark targetMark, int32_t currHP, int32_t maxHP, int32_t oldHP, skill::HitType hitType, int32_t currAttackTimes, int32_t maxAttackTimes)
{
    auto* m = Kelto::New<SkillHurtMotion>();
    m->skillID = skillID;
    m->harm = harm;
    m->immHarm = immHarm;
    m->injuredType = injuredType;
    m->releaserMark = releaserMark;
    m->targetMark = targetMark;
    m->currHP = currHP;
    m->maxHP = maxHP;
    m->oldHP = oldHP;
    m->hitType = hitType;
    m->currAttackTimes = currAttackTimes;
    m->maxAttackTimes = maxAttackTimes;
    return m;
}

// Same order of health values as for a hurt, but there is no hit type to pass, so the attack
// counts follow oldHP directly.
SkillCuredMotion* SkillCuredMotion::Create(int64_t skillID, int32_t cure, BattlerMark releaserMark, BattlerMark targetMark, int32_t currHP, int32_t maxHP, int32_t oldHP, int32_t currAttackTimes, int32_t maxAttackTimes)
{
    auto* m = Kelto::New<SkillCuredMotion>();
    m->skillID = skillID;
    m->cure = cure;
    m->releaserMark = releaserMark;
    m->targetMark = targetMark;
    m->currHP = currHP;
    m->maxHP = maxHP;
    m->oldHP = oldHP;
    m->currAttackTimes = currAttackTimes;
    m->maxAttackTimes = maxAttackTimes;
    return m;
}

// Current, maximum, old, as with health: a change from 20 to 50 out of 100 is passed as 50, 100,
// 20. The member order in the class differs (old before current), so follow this parameter list
// when writing a call.
AlterMPMotion* AlterMPMotion::Create(BattlerMark battler, int32_t alteredMP, int32_t currMP, int32_t maxMP, int32_t oldMP, bool add, bool bubble)
{
    auto* m = Kelto::New<AlterMPMotion>();
    m->battler = battler;
    m->alteredMP = alteredMP;
    m->currMP = currMP;
    m->maxMP = maxMP;
    m->oldMP = oldMP;
    // Taken from the caller, not worked out from oldMP and currMP, so the two can disagree if the
    // caller mixes them up.
    m->add = add;
    m->bubble = bubble;
    return m;
}

PassageEndMotion* PassageEndMotion::Create()
{
    return Kelto::New<PassageEndMotion>();
}

RemoveStartMotion* RemoveStartMotion::Create(BattlerMark battlerMark)
{
    auto* m = Kelto::New<RemoveStartMotion>();
    m->battlerMark = battlerMark;
    return m;
}

RemoveEndMotion* RemoveEndMotion::Create(BattlerMark battlerMark)
{
    auto* m = Kelto::New<RemoveEndMotion>();
    m->battlerMark = battlerMark;
    return m;
}

DropAwardBySkillMotion* DropAwardBySkillMotion::Create(DropAwardList* dropAwardList, BattlerMark releaserMark, BattlerMark targetMark, int64_t skillID, skill::HitType hitType, int32_t currAttackTimes, int32_t maxAttackTimes)
{
    auto* m = Kelto::New<DropAwardBySkillMotion>();
    // Neither the list nor the DropAward objects in it are copied; a change to either after this
    // call reaches the motion.
    m->dropAwardList = dropAwardList;
    m->releaserMark = releaserMark;
    m->targetMark = targetMark;
    m->skillID = skillID;
    m->hitType = hitType;
    m->currAttackTimes = currAttackTimes;
    m->maxAttackTimes = maxAttackTimes;
    return m;
}

CuredMotion* CuredMotion::Create(int32_t cure, BattlerMark battlerMark, int32_t currHP, int32_t maxHP, int32_t oldHP)
{
    auto* m = Kelto::New<CuredMotion>();
    m->cure = cure;
    m->battlerMark = battlerMark;
    m->currHP = currHP;
    m->maxHP = maxHP;
    m->oldHP = oldHP;
    return m;
}

// Takes the same parameters in the same order as AlterMPMotion::Create, though the last one has no
// effect on the motion.
SkillAlterMPMotion* SkillAlterMPMotion::Create(BattlerMark battler, int32_t alteredMP, int32_t currMP, int32_t maxMP, int32_t oldMP, bool add, bool bubble)
{
    auto* m = Kelto::New<SkillAlterMPMotion>();
    m->battler = battler;
    m->alteredMP = alteredMP;
    m->currMP = currMP;
    m->maxMP = maxMP;
    m->oldMP = oldMP;
    m->add = add;
    (void)bubble;
    return m;
}

BuffWorkMotion* BuffWorkMotion::Create(BuffMark buffMark)
{
    auto* m = Kelto::New<BuffWorkMotion>();
    m->buffMark = buffMark;
    return m;
}

BuffRemoveMotion* BuffRemoveMotion::Create(BuffMark buffMark)
{
    auto* m = Kelto::New<BuffRemoveMotion>();
    m->buffMark = buffMark;
    return m;
}

// The buff comes first and the amount second; BuffCuredMotion::Create has them the other way
// round.
BuffHurtMotion* BuffHurtMotion::Create(BuffMark buffMark, int32_t harm, BattlerMark targetMark, int32_t currHP, int32_t maxHP, int32_t oldHP)
{
    auto* m = Kelto::New<BuffHurtMotion>();
    m->buffMark = buffMark;
    m->harm = harm;
    m->targetMark = targetMark;
    m->currHP = currHP;
    m->maxHP = maxHP;
    m->oldHP = oldHP;
    return m;
}

BuffCuredMotion* BuffCuredMotion::Create(int32_t cure, BuffMark buffMark, BattlerMark battlerMark, int32_t currHP, int32_t maxHP, int32_t oldHP)
{
    auto* m = Kelto::New<BuffCuredMotion>();
    m->cure = cure;
    m->buffMark = buffMark;
    m->battlerMark = battlerMark;
    m->currHP = currHP;
    m->maxHP = maxHP;
    m->oldHP = oldHP;
    return m;
}

DropAwardByBuffMotion* DropAwardByBuffMotion::Create(DropAwardList* dropAwardList, BattlerMark targetMark, BuffMark buffMark)
{
    auto* m = Kelto::New<DropAwardByBuffMotion>();
    m->dropAwardList = dropAwardList;
    m->targetMark = targetMark;
    m->buffMark = buffMark;
    return m;
}

// Has no bubble parameter, unlike the other two energy motions.
BuffAlterMPMotion* BuffAlterMPMotion::Create(BuffMark buffMark, BattlerMark battler, int32_t alteredMP, int32_t currMP, int32_t maxMP, int32_t oldMP, bool add)
{
    auto* m = Kelto::New<BuffAlterMPMotion>();
    m->buffMark = buffMark;
    m->battler = battler;
    m->alteredMP = alteredMP;
    m->currMP = currMP;
    m->maxMP = maxMP;
    m->oldMP = oldMP;
    m->add = add;
    return m;
}
}  // namespace vask::zuv::battle

// One line for the interface, then one for each of the 29 motion classes, matching the 29 kinds of
// the enum. A new kind needs its enum value, its class, its Create and its line here.
KELTO_DEFINE_NAMED(vask::zuv::battle::BattleMotion, "vask.zuv.battle", "BattleMotion")
KELTO_DEFINE(vask::zuv::battle::BattleCreateMotion)
KELTO_DEFINE(vask::zuv::battle::BattleStartMotion)
KELTO_DEFINE(vask::zuv::battle::BattleEndMotion)
KELTO_DEFINE(vask::zuv::battle::RoundStartMotion)
KELTO_DEFINE(vask::zuv::battle::RoundEndMotion)
KELTO_DEFINE(vask::zuv::battle::WheelStartMotion)
KELTO_DEFINE(vask::zuv::battle::WheelEndMotion)
KELTO_DEFINE(vask::zuv::battle::ActionStartMotion)
KELTO_DEFINE(vask::zuv::battle::ActionEndMotion)
KELTO_DEFINE(vask::zuv::battle::SkillUseMotion)
KELTO_DEFINE(vask::zuv::battle::SkillEndMotion)
KELTO_DEFINE(vask::zuv::battle::BattleNextMotion)
KELTO_DEFINE(vask::zuv::battle::BattleFinishMotion)
KELTO_DEFINE(vask::zuv::battle::SkillHitMotion)
KELTO_DEFINE(vask::zuv::battle::SkillHurtMotion)
KELTO_DEFINE(vask::zuv::battle::SkillCuredMotion)
KELTO_DEFINE(vask::zuv::battle::AlterMPMotion)
KELTO_DEFINE(vask::zuv::battle::PassageEndMotion)
KELTO_DEFINE(vask::zuv::battle::RemoveStartMotion)
KELTO_DEFINE(vask::zuv::battle::RemoveEndMotion)
KELTO_DEFINE(vask::zuv::battle::DropAwardBySkillMotion)
KELTO_DEFINE(vask::zuv::battle::CuredMotion)
KELTO_DEFINE(vask::zuv::battle::SkillAlterMPMotion)
KELTO_DEFINE(vask::zuv::battle::BuffWorkMotion)
KELTO_DEFINE(vask::zuv::battle::BuffRemoveMotion)
KELTO_DEFINE(vask::zuv::battle::BuffHurtMotion)
KELTO_DEFINE(vask::zuv::battle::BuffCuredMotion)
KELTO_DEFINE(vask::zuv::battle::DropAwardByBuffMotion)
KELTO_DEFINE(vask::zuv::battle::BuffAlterMPMotion)
