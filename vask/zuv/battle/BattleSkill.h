// One skill of one battler for the duration of a battle, as the rest of the
// battle reads it. The defaults are a plain skill that always hits once and
// places nothing; ZuvBattleSkill is the battle's own.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Object.h"
#include "vask/zuv/basal/Position.h"
#include "vask/zuv/battle/BattleEnums.h"
#include "vask/zuv/battle/skill/SkillEnums.h"

namespace vask::zuv::fighter
{
class SkillModel;
}

namespace vask::zuv::battle
{
class BattleFormation;
class Battler;
class FireBout;
class SkillFirer;
class ZuvBattlefield;

// The fixed parameters the energy-revert and life-steal firers read.
class SkillAttrEx : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    static SkillAttrEx* Create();
    void Ctor();

    int32_t get_ValidPro() { return validPro; }
    int32_t get_ValidLimit() { return validLimit; }
    TargetTypeEx get_TargetType() { return targetType; }
    int32_t get_TargetNum() { return targetNum; }
    int32_t get_RevertMP() { return revertMP; }
    int32_t get_RevertHPPCT() { return revertHPPCT; }

    KELTO_MEMBER(int32_t, validPro);
    KELTO_MEMBER(int32_t, validLimit);
    KELTO_MEMBER(TargetTypeEx, targetType);
    KELTO_MEMBER(int32_t, targetNum);
    KELTO_MEMBER(int32_t, revertMP);
    KELTO_MEMBER(int32_t, revertHPPCT);
};

class BattleSkill : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The skill's id within the battle.
    virtual int64_t get_ID() = 0;
    virtual int32_t get_Level() = 0;
    // The skill's row.
    virtual fighter::SkillModel* get_Model() = 0;
    // One use at the aim: the firer of the targets the skill picks.
    virtual SkillFirer* Use(Battler* releaser, basal::Position aim, BattleFormation* releaserFormation,
                            BattleFormation* targetFormation, ZuvBattlefield* battlefield) = 0;
    // One attack's judgement, drawing as the judgements need.
    virtual skill::HitType JudgeHit(Battler* releaser, Battler* target);
    // The attacks of one bout before the releaser's addition.
    virtual int32_t CountAttackTimes() { return 1; }
    // The granted packs of the point, each judged; the bout is none for the
    // points of the whole use.
    virtual void ApplyBuffPacks(skill::BuffReleasePoint point, SkillFirer* firer, FireBout* bout);
    virtual int32_t get_TargetNum() { return 1; }
    // The row's damage factor (per myriad) and added damage for this skill.
    virtual int32_t get_DamageAdded();
    virtual int32_t get_DamageFactor();
    virtual SkillAttrEx* get_AttrEx();
    // Lets go of what the skill holds for the battle; nothing by default.
    virtual void Dispose() {}

    // Set as a battle's own skill is made, so a battler asks its packs'
    // release points at an inline test before the virtual call: most points
    // of a turn have no pack.
    KELTO_MEMBER(bool, countsPackPoints);

private:
    KELTO_MEMBER(SkillAttrEx*, defaultAttrEx);
};
}  // namespace vask::zuv::battle
