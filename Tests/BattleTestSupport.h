// Stand-ins for the battle's tests: a battler, a skill and a skill row whose
// values a test sets. Their script classes are defined in
// BattleTestDefinitions.h: include that from one source file of an
// executable only.
#pragma once

#include <cstdint>

#include "vask/zuv/battle/BattleSkill.h"
#include "vask/zuv/battle/Battler.h"
#include "vask/zuv/battle/SkillFirer.h"
#include "vask/zuv/fighter/model/SkillModel.h"

namespace battletest
{
class FakeBattler : public vask::zuv::battle::Battler
{
    KELTO_SCRIPT_CLASS(vask::zuv::battle::Battler)
public:
    int32_t get_ID() override { return id; }
    int32_t get_Level() override { return level; }
    int32_t get_HP() override { return hp; }
    int32_t get_MaxHP() override { return maxHP; }
    int32_t get_Attack() override { return attack; }
    int32_t get_Cure() override { return cure; }

    KELTO_MEMBER(int32_t, id);
    KELTO_MEMBER(int32_t, level);
    KELTO_MEMBER(int32_t, hp);
    KELTO_MEMBER(int32_t, maxHP);
    KELTO_MEMBER(int32_t, attack);
    KELTO_MEMBER(int32_t, cure);
};

// A skill row of an alias, a cost and a passive flag.
class FakeSkillRow : public vask::zuv::fighter::SkillModel
{
    KELTO_SCRIPT_CLASS(vask::zuv::fighter::SkillModel)
public:
    int32_t get_ItemID() override { return itemID; }
    System::String* get_Alias() override { return alias; }
    vask::zuv::basal::domain::ZuvItemType get_ItemType() override
    {
        return vask::zuv::basal::domain::ZuvItemType::SKILL;
    }
    System::String* get_Name() override { return alias; }
    System::String* get_Desc() override { return nullptr; }
    int32_t get_CostMP() override { return costMP; }
    bool get_Passive() override { return passive; }

    KELTO_MEMBER(int32_t, itemID);
    KELTO_MEMBER(System::String*, alias);
    KELTO_MEMBER(int32_t, costMP);
    KELTO_MEMBER(bool, passive);
};

class FakeSkill : public vask::zuv::battle::BattleSkill
{
    KELTO_SCRIPT_CLASS(vask::zuv::battle::BattleSkill)
public:
    int32_t get_Level() override { return level; }
    vask::zuv::fighter::SkillModel* get_Model() override { return model; }
    KELTO_MEMBER(int32_t, level);
    KELTO_MEMBER(vask::zuv::fighter::SkillModel*, model);
};

// A release of a skill of this level by a battler of this attack.
inline vask::zuv::battle::SkillFirer* MakeFirer(int32_t skillLevel, int32_t attack)
{
    FakeSkill* skill = Kelto::New<FakeSkill>();
    skill->level = skillLevel;
    FakeBattler* releaser = Kelto::New<FakeBattler>();
    releaser->attack = attack;
    auto* firer = Kelto::New<vask::zuv::battle::SkillFirer>();
    firer->skill = skill;
    firer->releaser = releaser;
    return firer;
}
}  // namespace battletest
