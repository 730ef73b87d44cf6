// Stand-ins for the battle's tests: a battler and a skill whose values a
// test sets. The classes are defined here: include this header from one
// source file of an executable only.
#pragma once

#include <cstdint>

#include "vask/zuv/battle/BattleSkill.h"
#include "vask/zuv/battle/Battler.h"
#include "vask/zuv/battle/SkillFirer.h"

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

    KELTO_MEMBER(int32_t, id);
    KELTO_MEMBER(int32_t, level);
    KELTO_MEMBER(int32_t, hp);
    KELTO_MEMBER(int32_t, maxHP);
    KELTO_MEMBER(int32_t, attack);
};

class FakeSkill : public vask::zuv::battle::BattleSkill
{
    KELTO_SCRIPT_CLASS(vask::zuv::battle::BattleSkill)
public:
    int32_t get_Level() override { return level; }
    KELTO_MEMBER(int32_t, level);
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

KELTO_DEFINE_IN(battletest::FakeBattler, ::Kelto::kGameAssembly, "Tests", "FakeBattler")
KELTO_DEFINE_IN(battletest::FakeSkill, ::Kelto::kGameAssembly, "Tests", "FakeSkill")
