// The motion classes, one per kind: each keeps the values its Create was
// given and nothing else changes after it but its index; those that show
// something file their stage commands into the branch they play in
// (MotionPlayback.cpp).
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/basal/Position.h"
#include "vask/zuv/battle/BattleBuffPack.h"
#include "vask/zuv/battle/BattleEnums.h"
#include "vask/zuv/battle/BattlerMark.h"
#include "vask/zuv/battle/DropAward.h"
#include "vask/zuv/battle/skill/SkillEnums.h"
#include "vask/zuv/battlestage/battle/BattleMotion.h"

namespace vask::zuv::battle
{
using MarkList = System::Collections::Generic::List<BattlerMark>;
using CampList = System::Collections::Generic::List<Camp>;
using DropAwardList = System::Collections::Generic::List<DropAward*>;

class BattleCreateMotion : public System::Object, public BattleMotion
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<BattleMotion>()).PointerFree())
public:
    KELTO_METHOD_DECL(static BattleCreateMotion*, Create, ());
    BattleMotionType get_Type() override { return BattleMotionType::BATTLE_CREATE; }
    int32_t get_Index() override { return Index; }
    void set_Index(int32_t value) override { Index = value; }
    void Execute(battlestage::Branch* branch) override;
    KELTO_MEMBER(int32_t, Index);
};

class BattleStartMotion : public System::Object, public BattleMotion
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<BattleMotion>()).PointerFree())
public:
    KELTO_METHOD_DECL(static BattleStartMotion*, Create, (int32_t waveIndex));
    BattleMotionType get_Type() override { return BattleMotionType::BATTLE_START; }
    int32_t get_Index() override { return Index; }
    void set_Index(int32_t value) override { Index = value; }
    void Execute(battlestage::Branch* branch) override;
    KELTO_MEMBER(int32_t, waveIndex);
    KELTO_MEMBER(int32_t, Index);
};

class BattleEndMotion : public System::Object, public BattleMotion
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<BattleMotion>()).PointerFree())
public:
    KELTO_METHOD_DECL(static BattleEndMotion*, Create, ());
    BattleMotionType get_Type() override { return BattleMotionType::BATTLE_END; }
    int32_t get_Index() override { return Index; }
    void set_Index(int32_t value) override { Index = value; }
    void Execute(battlestage::Branch* branch) override;
    KELTO_MEMBER(int32_t, Index);
};

class RoundStartMotion : public System::Object, public BattleMotion
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<BattleMotion>()).PointerFree())
public:
    KELTO_METHOD_DECL(static RoundStartMotion*, Create, (int32_t round));
    BattleMotionType get_Type() override { return BattleMotionType::ROUND_START; }
    int32_t get_Index() override { return Index; }
    void set_Index(int32_t value) override { Index = value; }
    void Execute(battlestage::Branch* branch) override;
    KELTO_METHOD_DECL(int32_t, get_Round, ()) { return round; }
    KELTO_MEMBER(int32_t, round);
    KELTO_MEMBER(int32_t, Index);
};

class RoundEndMotion : public System::Object, public BattleMotion
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<BattleMotion>()).PointerFree())
public:
    KELTO_METHOD_DECL(static RoundEndMotion*, Create, (bool battleEnd));
    BattleMotionType get_Type() override { return BattleMotionType::ROUND_END; }
    int32_t get_Index() override { return Index; }
    void set_Index(int32_t value) override { Index = value; }
    void Execute(battlestage::Branch* branch) override;
    KELTO_MEMBER(bool, battleEnd);
    KELTO_MEMBER(int32_t, Index);
};

class WheelStartMotion : public System::Object, public BattleMotion
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<BattleMotion>()).PointerFree())
public:
    KELTO_METHOD_DECL(static WheelStartMotion*, Create, ());
    BattleMotionType get_Type() override { return BattleMotionType::WHEEL_START; }
    int32_t get_Index() override { return Index; }
    void set_Index(int32_t value) override { Index = value; }
    KELTO_MEMBER(int32_t, Index);
};

class WheelEndMotion : public System::Object, public BattleMotion
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<BattleMotion>()).PointerFree())
public:
    KELTO_METHOD_DECL(static WheelEndMotion*, Create, ());
    BattleMotionType get_Type() override { return BattleMotionType::WHEEL_END; }
    int32_t get_Index() override { return Index; }
    void set_Index(int32_t value) override { Index = value; }
    void Execute(battlestage::Branch* branch) override;
    KELTO_MEMBER(int32_t, Index);
};

class ActionStartMotion : public System::Object, public BattleMotion
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<BattleMotion>()).PointerFree())
public:
    KELTO_METHOD_DECL(static ActionStartMotion*, Create, (BattlerMark battler));
    BattleMotionType get_Type() override { return BattleMotionType::ACTION_START; }
    int32_t get_Index() override { return Index; }
    void set_Index(int32_t value) override { Index = value; }
    KELTO_METHOD_DECL(BattlerMark, get_Battler, ()) { return battler; }
    KELTO_MEMBER(BattlerMark, battler);
    KELTO_MEMBER(int32_t, Index);
};

class ActionEndMotion : public System::Object, public BattleMotion
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<BattleMotion>()).PointerFree())
public:
    KELTO_METHOD_DECL(static ActionEndMotion*, Create, (BattlerMark battler));
    BattleMotionType get_Type() override { return BattleMotionType::ACTION_END; }
    int32_t get_Index() override { return Index; }
    void set_Index(int32_t value) override { Index = value; }
    KELTO_MEMBER(BattlerMark, battler);
    KELTO_MEMBER(int32_t, Index);
};

class SkillUseMotion : public System::Object, public BattleMotion
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<BattleMotion>()))
public:
    // Read from the tunable values by the first Create (0 without the key).
    KELTO_STATIC_MEMBER_DECL(int32_t, actionInterval);
    KELTO_METHOD_DECL(static SkillUseMotion*, Create, (int64_t skillID, BattlerMark releaser, basal::Position aimPosition, MarkList* targetList, int32_t actionNum));
    BattleMotionType get_Type() override { return BattleMotionType::SKILL_USE; }
    int32_t get_Index() override { return Index; }
    void set_Index(int32_t value) override { Index = value; }
    void Execute(battlestage::Branch* branch) override;
    KELTO_MEMBER(int64_t, skillID);
    KELTO_MEMBER(BattlerMark, releaser);
    KELTO_MEMBER(basal::Position, aimPosition);
    KELTO_MEMBER(MarkList*, targetList);
    KELTO_MEMBER(int32_t, actionNum);
    KELTO_MEMBER(int32_t, Index);
};

class SkillEndMotion : public System::Object, public BattleMotion
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<BattleMotion>()).PointerFree())
public:
    KELTO_METHOD_DECL(static SkillEndMotion*, Create, (int64_t skillID, BattlerMark releaser));
    BattleMotionType get_Type() override { return BattleMotionType::SKILL_END; }
    int32_t get_Index() override { return Index; }
    void set_Index(int32_t value) override { Index = value; }
    KELTO_METHOD_DECL(int64_t, get_SkillID, ()) { return skillID; }
    KELTO_METHOD_DECL(BattlerMark, get_Releaser, ()) { return releaser; }
    KELTO_MEMBER(int64_t, skillID);
    KELTO_MEMBER(BattlerMark, releaser);
    KELTO_MEMBER(int32_t, Index);
};

class BattleNextMotion : public System::Object, public BattleMotion
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<BattleMotion>()))
public:
    KELTO_METHOD_DECL(static BattleNextMotion*, Create, (CampList* nextFormationList, bool isNeedShowBossTip, int32_t waveIndex));
    BattleMotionType get_Type() override { return BattleMotionType::BATTLE_NEXT; }
    int32_t get_Index() override { return Index; }
    void set_Index(int32_t value) override { Index = value; }
    void Execute(battlestage::Branch* branch) override;
    KELTO_METHOD_DECL(CampList*, get_NextFormationList, ()) { return nextFormationList; }
    KELTO_MEMBER(CampList*, nextFormationList);
    KELTO_MEMBER(bool, isNeedShowBossTip);
    KELTO_MEMBER(int32_t, waveIndex);
    KELTO_MEMBER(int32_t, Index);
};

class BattleFinishMotion : public System::Object, public BattleMotion
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<BattleMotion>()).PointerFree())
public:
    KELTO_METHOD_DECL(static BattleFinishMotion*, Create, (Camp winner));
    BattleMotionType get_Type() override { return BattleMotionType::BATTLE_FINISH; }
    int32_t get_Index() override { return Index; }
    void set_Index(int32_t value) override { Index = value; }
    void Execute(battlestage::Branch* branch) override;
    KELTO_MEMBER(Camp, winner);
    KELTO_MEMBER(int32_t, Index);
};

class SkillHitMotion : public System::Object, public BattleMotion
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<BattleMotion>()).PointerFree())
public:
    KELTO_METHOD_DECL(static SkillHitMotion*, Create, (int64_t skillID, BattlerMark releaserMark, BattlerMark targetMark, skill::HitType hitType, int32_t currAttackTimes, int32_t maxAttackTimes));
    BattleMotionType get_Type() override { return BattleMotionType::SKILL_HIT; }
    int32_t get_Index() override { return Index; }
    void set_Index(int32_t value) override { Index = value; }
    void Execute(battlestage::Branch* branch) override;
    KELTO_METHOD_DECL(int64_t, get_SkillID, ()) { return skillID; }
    KELTO_METHOD_DECL(BattlerMark, get_Releaser, ()) { return releaserMark; }
    KELTO_METHOD_DECL(BattlerMark, get_Target, ()) { return targetMark; }
    KELTO_METHOD_DECL(skill::HitType, get_HitType, ()) { return hitType; }
    KELTO_MEMBER(int64_t, skillID);
    KELTO_MEMBER(BattlerMark, releaserMark);
    KELTO_MEMBER(BattlerMark, targetMark);
    KELTO_MEMBER(skill::HitType, hitType);
    KELTO_MEMBER(int32_t, currAttackTimes);
    KELTO_MEMBER(int32_t, maxAttackTimes);
    KELTO_MEMBER(int32_t, Index);
};

class SkillHurtMotion : public System::Object, public BattleMotion
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<BattleMotion>()).PointerFree())
public:
    KELTO_METHOD_DECL(static SkillHurtMotion*, Create, (int64_t skillID, int32_t harm, int32_t immHarm, InjuredType injuredType, BattlerMark releaserMark, BattlerMark targetMark, int32_t currHP, int32_t maxHP, int32_t oldHP, skill::HitType hitType, int32_t currAttackTimes, int32_t maxAttackTimes));
    BattleMotionType get_Type() override { return BattleMotionType::SKILL_HURT; }
    int32_t get_Index() override { return Index; }
    void set_Index(int32_t value) override { Index = value; }
    void Execute(battlestage::Branch* branch) override;
    KELTO_MEMBER(BattlerMark, releaserMark);
    KELTO_MEMBER(BattlerMark, targetMark);
    KELTO_MEMBER(int64_t, skillID);
    KELTO_MEMBER(int32_t, harm);
    KELTO_MEMBER(int32_t, immHarm);
    KELTO_MEMBER(int32_t, currHP);
    KELTO_MEMBER(int32_t, maxHP);
    KELTO_MEMBER(int32_t, oldHP);
    KELTO_MEMBER(skill::HitType, hitType);
    KELTO_MEMBER(int32_t, currAttackTimes);
    KELTO_MEMBER(int32_t, maxAttackTimes);
    KELTO_MEMBER(InjuredType, injuredType);
    KELTO_MEMBER(int32_t, Index);
};

class SkillCuredMotion : public System::Object, public BattleMotion
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<BattleMotion>()).PointerFree())
public:
    KELTO_METHOD_DECL(static SkillCuredMotion*, Create, (int64_t skillID, int32_t cure, BattlerMark releaserMark, BattlerMark targetMark, int32_t currHP, int32_t maxHP, int32_t oldHP, int32_t currAttackTimes, int32_t maxAttackTimes));
    BattleMotionType get_Type() override { return BattleMotionType::SKILL_CURED; }
    int32_t get_Index() override { return Index; }
    void set_Index(int32_t value) override { Index = value; }
    void Execute(battlestage::Branch* branch) override;
    KELTO_MEMBER(int64_t, skillID);
    KELTO_MEMBER(int32_t, cure);
    KELTO_MEMBER(BattlerMark, releaserMark);
    KELTO_MEMBER(BattlerMark, targetMark);
    KELTO_MEMBER(int32_t, currHP);
    KELTO_MEMBER(int32_t, maxHP);
    KELTO_MEMBER(int32_t, oldHP);
    KELTO_MEMBER(int32_t, currAttackTimes);
    KELTO_MEMBER(int32_t, maxAttackTimes);
    KELTO_MEMBER(int32_t, Index);
};

class AlterMPMotion : public System::Object, public BattleMotion
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<BattleMotion>()).PointerFree())
public:
    KELTO_METHOD_DECL(static AlterMPMotion*, Create, (BattlerMark battler, int32_t alteredMP, int32_t currMP, int32_t maxMP, int32_t oldMP, bool add, bool bubble));
    BattleMotionType get_Type() override { return BattleMotionType::ALTER_MP; }
    int32_t get_Index() override { return Index; }
    void set_Index(int32_t value) override { Index = value; }
    void Execute(battlestage::Branch* branch) override;
    KELTO_MEMBER(BattlerMark, battler);
    KELTO_MEMBER(int32_t, alteredMP);
    KELTO_MEMBER(int32_t, oldMP);
    KELTO_MEMBER(int32_t, currMP);
    KELTO_MEMBER(int32_t, maxMP);
    KELTO_MEMBER(bool, add);
    KELTO_MEMBER(bool, bubble);
    KELTO_MEMBER(int32_t, Index);
};

class PassageEndMotion : public System::Object, public BattleMotion
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<BattleMotion>()).PointerFree())
public:
    KELTO_METHOD_DECL(static PassageEndMotion*, Create, ());
    BattleMotionType get_Type() override { return BattleMotionType::PASSAGE_END; }
    int32_t get_Index() override { return Index; }
    void set_Index(int32_t value) override { Index = value; }
    KELTO_MEMBER(int32_t, Index);
};

class RemoveStartMotion : public System::Object, public BattleMotion
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<BattleMotion>()).PointerFree())
public:
    KELTO_METHOD_DECL(static RemoveStartMotion*, Create, (BattlerMark battlerMark));
    BattleMotionType get_Type() override { return BattleMotionType::REMOVE_START; }
    int32_t get_Index() override { return Index; }
    void set_Index(int32_t value) override { Index = value; }
    KELTO_MEMBER(BattlerMark, battlerMark);
    KELTO_MEMBER(int32_t, Index);
};

class RemoveEndMotion : public System::Object, public BattleMotion
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<BattleMotion>()).PointerFree())
public:
    KELTO_METHOD_DECL(static RemoveEndMotion*, Create, (BattlerMark battlerMark));
    BattleMotionType get_Type() override { return BattleMotionType::REMOVE_END; }
    int32_t get_Index() override { return Index; }
    void set_Index(int32_t value) override { Index = value; }
    void Execute(battlestage::Branch* branch) override;
    KELTO_MEMBER(BattlerMark, battlerMark);
    KELTO_MEMBER(int32_t, Index);
};

class DropAwardBySkillMotion : public System::Object, public BattleMotion
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<BattleMotion>()))
public:
    KELTO_METHOD_DECL(static DropAwardBySkillMotion*, Create, (DropAwardList* dropAwardList, BattlerMark releaserMark, BattlerMark targetMark, int64_t skillID, skill::HitType hitType, int32_t currAttackTimes, int32_t maxAttackTimes));
    BattleMotionType get_Type() override { return BattleMotionType::DROP_AWARD_BY_SKILL; }
    int32_t get_Index() override { return Index; }
    void set_Index(int32_t value) override { Index = value; }
    void Execute(battlestage::Branch* branch) override;
    KELTO_MEMBER(DropAwardList*, dropAwardList);
    KELTO_MEMBER(BattlerMark, releaserMark);
    KELTO_MEMBER(BattlerMark, targetMark);
    KELTO_MEMBER(int64_t, skillID);
    KELTO_MEMBER(skill::HitType, hitType);
    KELTO_MEMBER(int32_t, currAttackTimes);
    KELTO_MEMBER(int32_t, maxAttackTimes);
    KELTO_MEMBER(int32_t, Index);
};

class CuredMotion : public System::Object, public BattleMotion
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<BattleMotion>()).PointerFree())
public:
    KELTO_METHOD_DECL(static CuredMotion*, Create, (int32_t cure, BattlerMark battlerMark, int32_t currHP, int32_t maxHP, int32_t oldHP));
    BattleMotionType get_Type() override { return BattleMotionType::CURED; }
    int32_t get_Index() override { return Index; }
    void set_Index(int32_t value) override { Index = value; }
    void Execute(battlestage::Branch* branch) override;
    KELTO_MEMBER(int32_t, cure);
    KELTO_MEMBER(BattlerMark, battlerMark);
    KELTO_MEMBER(int32_t, currHP);
    KELTO_MEMBER(int32_t, maxHP);
    KELTO_MEMBER(int32_t, oldHP);
    KELTO_MEMBER(int32_t, Index);
};

class SkillAlterMPMotion : public System::Object, public BattleMotion
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<BattleMotion>()).PointerFree())
public:
    // The bubble is not kept: energy a skill alters always shows one.
    KELTO_METHOD_DECL(static SkillAlterMPMotion*, Create, (BattlerMark battler, int32_t alteredMP, int32_t currMP, int32_t maxMP, int32_t oldMP, bool add, bool bubble = false));
    BattleMotionType get_Type() override { return BattleMotionType::SKILL_ALTER_MP; }
    int32_t get_Index() override { return Index; }
    void set_Index(int32_t value) override { Index = value; }
    void Execute(battlestage::Branch* branch) override;
    KELTO_MEMBER(BattlerMark, battler);
    KELTO_MEMBER(int32_t, alteredMP);
    KELTO_MEMBER(int32_t, oldMP);
    KELTO_MEMBER(int32_t, currMP);
    KELTO_MEMBER(int32_t, maxMP);
    KELTO_MEMBER(bool, add);
    KELTO_MEMBER(int32_t, Index);
};

class BuffWorkMotion : public System::Object, public BattleMotion
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<BattleMotion>()).PointerFree())
public:
    KELTO_METHOD_DECL(static BuffWorkMotion*, Create, (BuffMark buffMark));
    BattleMotionType get_Type() override { return BattleMotionType::BUFF_WORK; }
    int32_t get_Index() override { return Index; }
    void set_Index(int32_t value) override { Index = value; }
    void Execute(battlestage::Branch* branch) override;
    KELTO_MEMBER(BuffMark, buffMark);
    KELTO_MEMBER(int32_t, Index);
};

class BuffRemoveMotion : public System::Object, public BattleMotion
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<BattleMotion>()).PointerFree())
public:
    KELTO_METHOD_DECL(static BuffRemoveMotion*, Create, (BuffMark buffMark));
    BattleMotionType get_Type() override { return BattleMotionType::BUFF_REMOVE; }
    int32_t get_Index() override { return Index; }
    void set_Index(int32_t value) override { Index = value; }
    void Execute(battlestage::Branch* branch) override;
    KELTO_MEMBER(BuffMark, buffMark);
    KELTO_MEMBER(int32_t, Index);
};

class BuffHurtMotion : public System::Object, public BattleMotion
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<BattleMotion>()).PointerFree())
public:
    KELTO_METHOD_DECL(static BuffHurtMotion*, Create, (BuffMark buffMark, int32_t harm, BattlerMark targetMark, int32_t currHP, int32_t maxHP, int32_t oldHP));
    BattleMotionType get_Type() override { return BattleMotionType::BUFF_HURT; }
    int32_t get_Index() override { return Index; }
    void set_Index(int32_t value) override { Index = value; }
    void Execute(battlestage::Branch* branch) override;
    KELTO_MEMBER(BuffMark, buffMark);
    KELTO_MEMBER(BattlerMark, targetMark);
    KELTO_MEMBER(int32_t, harm);
    KELTO_MEMBER(int32_t, currHP);
    KELTO_MEMBER(int32_t, maxHP);
    KELTO_MEMBER(int32_t, oldHP);
    KELTO_MEMBER(int32_t, Index);
};

class BuffCuredMotion : public System::Object, public BattleMotion
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<BattleMotion>()).PointerFree())
public:
    KELTO_METHOD_DECL(static BuffCuredMotion*, Create, (int32_t cure, BuffMark buffMark, BattlerMark battlerMark, int32_t currHP, int32_t maxHP, int32_t oldHP));
    BattleMotionType get_Type() override { return BattleMotionType::BUFF_CURED; }
    int32_t get_Index() override { return Index; }
    void set_Index(int32_t value) override { Index = value; }
    void Execute(battlestage::Branch* branch) override;
    KELTO_MEMBER(int32_t, cure);
    KELTO_MEMBER(BattlerMark, battlerMark);
    KELTO_MEMBER(BuffMark, buffMark);
    KELTO_MEMBER(int32_t, currHP);
    KELTO_MEMBER(int32_t, maxHP);
    KELTO_MEMBER(int32_t, oldHP);
    KELTO_MEMBER(int32_t, Index);
};

class DropAwardByBuffMotion : public System::Object, public BattleMotion
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<BattleMotion>()))
public:
    KELTO_METHOD_DECL(static DropAwardByBuffMotion*, Create, (DropAwardList* dropAwardList, BattlerMark targetMark, BuffMark buffMark));
    BattleMotionType get_Type() override { return BattleMotionType::DROP_AWARD_BY_BUFF; }
    int32_t get_Index() override { return Index; }
    void set_Index(int32_t value) override { Index = value; }
    void Execute(battlestage::Branch* branch) override;
    KELTO_MEMBER(DropAwardList*, dropAwardList);
    KELTO_MEMBER(BattlerMark, targetMark);
    KELTO_MEMBER(BuffMark, buffMark);
    KELTO_MEMBER(int32_t, Index);
};

class BuffAlterMPMotion : public System::Object, public BattleMotion
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<BattleMotion>()).PointerFree())
public:
    KELTO_METHOD_DECL(static BuffAlterMPMotion*, Create, (BuffMark buffMark, BattlerMark battler, int32_t alteredMP, int32_t currMP, int32_t maxMP, int32_t oldMP, bool add));
    BattleMotionType get_Type() override { return BattleMotionType::BUFF_ALTER_MP; }
    int32_t get_Index() override { return Index; }
    void set_Index(int32_t value) override { Index = value; }
    void Execute(battlestage::Branch* branch) override;
    KELTO_MEMBER(BuffMark, buffMark);
    KELTO_MEMBER(BattlerMark, battler);
    KELTO_MEMBER(int32_t, alteredMP);
    KELTO_MEMBER(int32_t, oldMP);
    KELTO_MEMBER(int32_t, currMP);
    KELTO_MEMBER(int32_t, maxMP);
    KELTO_MEMBER(bool, add);
    KELTO_MEMBER(int32_t, Index);
};
}  // namespace vask::zuv::battle
