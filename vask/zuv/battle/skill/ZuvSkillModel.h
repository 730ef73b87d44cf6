// The skill table's row: one skill or normal attack, with what the battle
// needs to fire it (kind, targets, range, energy, skipped judgements, buff
// packs, the rule formulas' names) and what the stage needs to show it
// (release point, attack state, effects, camera shakes, hit timing).
// Contract 50000004, tags 1 to 41. The formulas are functions of the skill
// rule, one Lua object shared by every row.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/core/MessageMapping.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/ItemModel.h"
#include "vask/zuv/basal/rows/SkillModel.h"
#include "vask/zuv/battle/skill/BuffModel.h"
#include "vask/zuv/battle/skill/EffectModel.h"
#include "vask/zuv/battle/skill/ScanMode.h"
#include "vask/zuv/battle/skill/SkillEnums.h"
#include "vask/zuv/battle/skill/SkillShake.h"

namespace vask::core
{
class LuaObject;
}

namespace vask::zuv::battle
{
class BattleSkill;
class FireBout;
class SkillFirer;
}  // namespace vask::zuv::battle

namespace vask::zuv::skill
{
// The key rule scripts read a skill's level by.
class SkillLuaKeys : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    static constexpr const char* LEVEL = "level";
};

class ZuvSkillModel : public fighter::SkillModel, public basal::domain::XSerializable
{
    KELTO_SCRIPT_CLASS(fighter::SkillModel)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<basal::domain::XSerializable>())
                            .Attribute(vask::core::ProtoExContract(50000004))
                            .Attribute(Kelto::ClassOf<vask::core::ProtoExTagOrderAttribute>()))
public:
    using Texts = System::Collections::Generic::List<System::String*>;
    using Numbers = System::Collections::Generic::List<int32_t>;
    using Packs = System::Collections::Generic::List<ZuvBuffPackModel*>;
    using EffectInfos = System::Collections::Generic::List<EffectInfo*>;
    using ShakeInfos = System::Collections::Generic::List<SkillShakeInfo*>;
    using Shakes = System::Collections::Generic::List<ZuvSkillShakeModel*>;
    using Demands = System::Collections::Generic::List<basal::domain::DemandResult*>;

    KELTO_MEMBER(int32_t, ItemID, .Attribute(vask::core::ProtoExField(1)));
    KELTO_MEMBER(System::String*, Alias, .Attribute(vask::core::ProtoExField(2)));
    KELTO_MEMBER(System::String*, Name, .Attribute(vask::core::ProtoExField(3)));
    KELTO_PROPERTY_WITH_DECL(System::String*, Category, (.Attribute(vask::core::ProtoExField(4))), ;, ;)
    KELTO_MEMBER(int32_t, Distance, .Attribute(vask::core::ProtoExField(5)));
    KELTO_PROPERTY_WITH_DECL(System::String*, EffectPointType, (.Attribute(vask::core::ProtoExField(6))), ;, ;)
    // Codes 0 to 5: no state, then the five attack states; reads back the
    // code of the stored state (0 for a state without one). Another code
    // is logged and changes nothing.
    KELTO_PROPERTY_WITH_DECL(int32_t, AttackState, (.Attribute(vask::core::ProtoExField(7))), ;, ;)
    KELTO_PROPERTY_WITH_DECL(System::String*, PointType, (.Attribute(vask::core::ProtoExField(8))), ;, ;)
    KELTO_PROPERTY_WITH_DECL(System::String*, SkillType, (.Attribute(vask::core::ProtoExField(9))), ;, ;)
    KELTO_PROPERTY_WITH_DECL(System::String*, DamageType, (.Attribute(vask::core::ProtoExField(10))), ;, ;)
    KELTO_PROPERTY_WITH_DECL(System::String*, Target, (.Attribute(vask::core::ProtoExField(11))), ;, ;)
    KELTO_PROPERTY_WITH_DECL(System::String*, ScanMode, (.Attribute(vask::core::ProtoExField(12))), ;, ;)
    KELTO_PROPERTY_WITH_DECL(System::String*, Filter, (.Attribute(vask::core::ProtoExField(13))), ;, ;)
    KELTO_MEMBER(bool, UniqueSkill, .Attribute(vask::core::ProtoExField(14)));
    KELTO_PROPERTY_WITH_DECL(System::String*, Range, (.Attribute(vask::core::ProtoExField(15))), ;, ;)
    KELTO_MEMBER(int32_t, TargetNum, .Attribute(vask::core::ProtoExField(16)));
    // Read: the set's names in the order CRIT, AVOID, BLOCK; set: each name
    // is added to the set.
    KELTO_PROPERTY_WITH_DECL(Texts*, UnjudgeHitSet, (.Attribute(vask::core::ProtoExField(17))), ;, ;)
    KELTO_MEMBER(int32_t, CostMP, .Attribute(vask::core::ProtoExField(18)));
    KELTO_MEMBER(int32_t, AddMP, .Attribute(vask::core::ProtoExField(19)));
    KELTO_MEMBER(Texts*, UpgradeCostAliasList, .Attribute(vask::core::ProtoExField(20)));
    KELTO_MEMBER(System::String*, UnlockDesc, .Attribute(vask::core::ProtoExField(21)));
    KELTO_MEMBER(System::String*, Desc, .Attribute(vask::core::ProtoExField(22)));
    KELTO_MEMBER(int32_t, DescParamNum, .Attribute(vask::core::ProtoExField(23)));
    KELTO_MEMBER(Numbers*, BubbleLevels, .Attribute(vask::core::ProtoExField(24)));
    KELTO_MEMBER(Texts*, BubbleDescs, .Attribute(vask::core::ProtoExField(25)));
    // Read: a new list of the packs; set: the packs are appended.
    KELTO_PROPERTY_WITH_DECL(Packs*, BuffPackList, (.Attribute(vask::core::ProtoExField(26))), ;, ;)
    KELTO_MEMBER(EffectInfos*, EffectInfoList, .Attribute(vask::core::ProtoExField(27)));
    KELTO_MEMBER(ShakeInfos*, ShakeInfoList, .Attribute(vask::core::ProtoExField(28)));
    KELTO_MEMBER(bool, HasSelfHarm, .Attribute(vask::core::ProtoExField(29)));
    KELTO_MEMBER(bool, HasTargetHarm, .Attribute(vask::core::ProtoExField(30)));
    KELTO_MEMBER(bool, HasSelfCure, .Attribute(vask::core::ProtoExField(31)));
    KELTO_MEMBER(bool, HasTargetCure, .Attribute(vask::core::ProtoExField(32)));
    KELTO_MEMBER(System::String*, CountSelfHarmLuaName, .Attribute(vask::core::ProtoExField(33)));
    KELTO_MEMBER(System::String*, CountTargetHarmLuaName, .Attribute(vask::core::ProtoExField(34)));
    KELTO_MEMBER(System::String*, CountSelfCureLuaName, .Attribute(vask::core::ProtoExField(35)));
    KELTO_MEMBER(System::String*, CountTargetCureLuaName, .Attribute(vask::core::ProtoExField(36)));
    KELTO_MEMBER(System::String*, CountDamageFactorLuaName, .Attribute(vask::core::ProtoExField(37)));
    KELTO_MEMBER(System::String*, CountDamageAddedLuaName, .Attribute(vask::core::ProtoExField(38)));
    KELTO_MEMBER(bool, Pluviose, .Attribute(vask::core::ProtoExField(39)));
    KELTO_MEMBER(int32_t, HurtDelay, .Attribute(vask::core::ProtoExField(40)));
    KELTO_MEMBER(int32_t, HurtInterval, .Attribute(vask::core::ProtoExField(41)));
    // The shared shake rows by id, given by the loader; not carried.
    KELTO_MEMBER(SkillShakeMap*, ShakeModelMap);

    void Ctor();
    // The row behind the face; InvalidCastException for another kind,
    // NullReferenceException for none.
    static ZuvSkillModel* Of(fighter::SkillModel* model);

    int32_t get_ItemID() override { return ItemID; }
    System::String* get_Alias() override { return Alias; }
    basal::domain::ZuvItemType get_ItemType() override { return basal::domain::ZuvItemType::SKILL; }
    System::String* get_Name() override { return Name; }
    System::String* get_Desc() override { return Desc; }
    int32_t get_CostMP() override { return CostMP; }
    // Whether any pack releases at PASSIVE.
    bool get_Passive() override;
    vask::core::BytesList* Serialize() override;
    void Deserialize(vask::core::ArraySegment& window) override;

    SkillCategory GetCategory() { return category; }
    skill::SkillType GetSkillType() { return skillType; }
    skill::DamageType GetDamageType() { return damageType; }
    SkillTarget GetTarget() { return target; }
    skill::ScanMode* GetScanMode() { return scanMode; }
    TargetFilter GetFilter() { return filter; }
    SkillRange GetRange() { return range; }
    TargetPosType GetTargetPosType() { return targetPosType; }
    battlestage::AvatarState GetAttackState() { return attackState; }
    SkillReleasePosType GetReleasePosType() { return releasePosType; }
    JudgeHit GetUnjudgeHitSet() { return unjudgeHitSet; }
    // The row's own list.
    Packs* GetBuffPacks() { return buffPacks; }
    // When hit k (from 1) is shown on the stage, in milliseconds from the
    // attack start.
    int32_t HitTime(int32_t hit) { return HurtDelay + HurtInterval * (hit - 1); }

    // The formulas. A missing or failing function raises the binding's
    // LuaException, except for the target harm: logged, 0.
    int32_t CountSelfHarm(battle::SkillFirer* firer, battle::FireBout* bout);
    int32_t CountTargetHarm(battle::SkillFirer* firer, battle::FireBout* bout);
    int32_t CountSelfCure(battle::SkillFirer* firer, battle::FireBout* bout);
    int32_t CountTargetCure(battle::SkillFirer* firer, battle::FireBout* bout);
    // Per myriad.
    int32_t CountDamageFactor(battle::BattleSkill* skill);
    int32_t CountDamageAdded(battle::BattleSkill* skill);
    // The releaser's attack times the firer's skill's damage factor times
    // the releaser's cure rate, at single precision, toward zero.
    int32_t CountCure(battle::SkillFirer* firer, battle::FireBout* bout);
    // The fighter level a skill level needs.
    int32_t GetSatisfyLevel(int32_t level);
    // One cost demand per upgrade cost alias, its amount asked of the rule
    // with the level; a new list each call.
    Demands* GetUpgradeCosts(int32_t level);
    // Desc with {i} replaced by parameter i of the level.
    System::String* GetEffectDesc(int32_t level);
    // The text after the first bubble level below the level (the first
    // text when none is below it), empty past the texts.
    System::String* GetBubbleDesc(int32_t level);
    EffectModelOwner::Effects* GetEffectModels(battle::BattleSkill* skill, EffectModelOwner* effects);
    // The same for a skill of the level (the stage's skills are no battle skills).
    EffectModelOwner::Effects* GetEffectModelsAt(int32_t level, EffectModelOwner* effects);
    // The shared rows of the entries whose highest level is not below the
    // skill's, each given its entry's delay (the last skill's stays on the
    // row). KeyNotFoundException for an id of no row.
    Shakes* GetShakeModelList(battle::BattleSkill* skill);
    Shakes* GetShakeModelListAt(int32_t level);

    // Made on first use from the skill rule class.
    static core::LuaObject* GetLua();
    // The battle formulas' calls into the rule so far (harms, cures, the
    // damage factor and added damage), for the benchmarks.
    static int64_t get_LuaCalls() { return luaCalls; }

private:
    int32_t CallHarmOrCure(System::String* func, battle::SkillFirer* firer, battle::FireBout* bout);
    System::String* IndexedName(const char* prefix, int32_t index);

    KELTO_MEMBER(SkillCategory, category);
    KELTO_MEMBER(TargetPosType, targetPosType);
    KELTO_MEMBER(battlestage::AvatarState, attackState);
    KELTO_MEMBER(SkillReleasePosType, releasePosType);
    KELTO_MEMBER(skill::SkillType, skillType);
    KELTO_MEMBER(skill::DamageType, damageType);
    KELTO_MEMBER(SkillTarget, target);
    KELTO_MEMBER(skill::ScanMode*, scanMode);
    KELTO_MEMBER(TargetFilter, filter);
    KELTO_MEMBER(SkillRange, range);
    KELTO_MEMBER(JudgeHit, unjudgeHitSet);
    KELTO_MEMBER(Packs*, buffPacks);
    // The formula names built from the item id, once: the binding keeps a
    // function per name object.
    KELTO_MEMBER(System::String*, satisfyLevelFunc);
    KELTO_MEMBER(Texts*, descParamFuncs);
    KELTO_MEMBER(Texts*, upgradeCostFuncs);
    KELTO_STATIC_MEMBER(core::LuaObject*, lua);
    KELTO_STATIC_MEMBER(int64_t, luaCalls);
};
}  // namespace vask::zuv::skill
