// The definitions of the battle's base classes.
#include "vask/zuv/battle/BattleBuff.h"
#include "vask/zuv/battle/BattleSkill.h"
#include "vask/zuv/battle/Battler.h"
#include "vask/zuv/battle/skill/ZuvSkillModel.h"

namespace vask::zuv::battle
{
float Battler::get_HPRatio()
{
    const int32_t cap = get_MaxHP();
    // A maximum of 0 or below gives 0 instead of a division by zero. The result is not clamped, so
    // health above the maximum gives more than 1.
    return cap > 0 ? static_cast<float>(get_HP()) / static_cast<float>(cap) : 0.0f;
}

SkillAttrEx* SkillAttrEx::Create()
{
    return Kelto::New<SkillAttrEx>();
}

void SkillAttrEx::Ctor()
{
    validPro = 10000;
    validLimit = -1;
    targetType = TargetTypeEx::SELF;
    targetNum = 2;
    revertMP = 100;
    revertHPPCT = 5000;
}

skill::HitType BattleSkill::JudgeHit(Battler*, Battler*)
{
    // The base answer is a plain hit for any pair of battlers, with no random draw.
    return skill::HitType::HIT;
}

void BattleSkill::ApplyBuffPacks(skill::BuffReleasePoint, SkillFirer*, FireBout*)
{
}

int32_t BattleSkill::get_DamageAdded()
{
    // The model does the counting and receives this skill, so the value is worked out anew on each
    // read.
    return skill::ZuvSkillModel::Of(get_Model())->CountDamageAdded(this);
}

int32_t BattleSkill::get_DamageFactor()
{
    return skill::ZuvSkillModel::Of(get_Model())->CountDamageFactor(this);
}

SkillAttrEx* BattleSkill::get_AttrEx()
{
    // Made on the first read and kept, so later reads return the same object and see changes made
    // to it.
    if (defaultAttrEx == nullptr)
        defaultAttrEx = SkillAttrEx::Create();
    return defaultAttrEx;
}
}  // namespace vask::zuv::battle

KELTO_DEFINE(vask::zuv::battle::BattleBuff)
KELTO_DEFINE(vask::zuv::battle::Battler)
KELTO_DEFINE(vask::zuv::battle::BattleSkill)
KELTO_DEFINE(vask::zuv::battle::SkillAttrEx)
