// The buff rows a skill places through its packs: what a buff does (its
// type and statuses), on whom, for how long, when it is valid and updates,
// and how the stage shows it. Rows (contract 50000009; Name has no tag),
// their status entries (50000010) and the packs of skill rows (50000007),
// which release their buffs at one point of a skill use.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/core/MessageMapping.h"
#include "vask/zuv/basal/domain/ItemModel.h"
#include "vask/zuv/battle/BattleEnums.h"
#include "vask/zuv/battle/skill/EffectModel.h"
#include "vask/zuv/battle/skill/SkillEnums.h"

namespace vask::zuv::battle
{
class Battler;
class SkillFirer;
}  // namespace vask::zuv::battle

namespace vask::zuv::skill
{
class BuffStatusParam;
class BuffStatusType;
class BuffType;

class ZuvBuffStatusInfo : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Attribute(vask::core::ProtoExContract(50000010))
                            .Attribute(Kelto::ClassOf<vask::core::ProtoExTagOrderAttribute>()))
public:
    // The kind's name; a name of no kind fails the row (KeyNotFoundException).
    KELTO_PROPERTY_WITH_DECL(System::String*, Type, (.Attribute(vask::core::ProtoExField(1))), ;, ;)
    KELTO_MEMBER(BuffStatusParam*, Param, .Attribute(vask::core::ProtoExField(2)));

    BuffStatusType* GetStatusType() { return type; }

private:
    KELTO_MEMBER(BuffStatusType*, type);
};

class ZuvBuffModel : public basal::domain::ItemModel, public basal::domain::XSerializable
{
    KELTO_SCRIPT_CLASS(basal::domain::ItemModel)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<basal::domain::XSerializable>())
                            .Attribute(vask::core::ProtoExContract(50000009))
                            .Attribute(Kelto::ClassOf<vask::core::ProtoExTagOrderAttribute>()))
public:
    using Texts = System::Collections::Generic::List<System::String*>;
    using StatusInfos = System::Collections::Generic::List<ZuvBuffStatusInfo*>;
    using EffectInfos = System::Collections::Generic::List<EffectInfo*>;
    using AliasSet = System::Collections::Generic::Dictionary<System::String*, bool>;

    KELTO_MEMBER(int32_t, ItemID, .Attribute(vask::core::ProtoExField(1)));
    KELTO_MEMBER(System::String*, Alias, .Attribute(vask::core::ProtoExField(2)));
    KELTO_MEMBER(System::String*, Desc, .Attribute(vask::core::ProtoExField(3)));
    KELTO_MEMBER(System::String*, Name);
    KELTO_MEMBER(int32_t, ActivateLevel, .Attribute(vask::core::ProtoExField(4)));
    // The buff works while its round count is below this.
    KELTO_MEMBER(int32_t, MaxRound, .Attribute(vask::core::ProtoExField(5)));
    KELTO_PROPERTY_WITH_DECL(System::String*, TargetType, (.Attribute(vask::core::ProtoExField(6))), ;, ;)
    KELTO_PROPERTY_WITH_DECL(System::String*, BuffType, (.Attribute(vask::core::ProtoExField(7))), ;, ;)
    // False: a pack applied in a bout places the buff only on a hit.
    KELTO_MEMBER(bool, IgnoreHitType, .Attribute(vask::core::ProtoExField(8)));
    KELTO_MEMBER(bool, RemoveByDead, .Attribute(vask::core::ProtoExField(9)));
    KELTO_MEMBER(int32_t, MaxStackLevel, .Attribute(vask::core::ProtoExField(10)));
    KELTO_PROPERTY_WITH_DECL(System::String*, UpdatePoint, (.Attribute(vask::core::ProtoExField(11))), ;, ;)
    // Read: a new list; set: the entries are appended to the row's.
    KELTO_PROPERTY_WITH_DECL(StatusInfos*, StatusInfoList, (.Attribute(vask::core::ProtoExField(12))), ;, ;)
    // Per myriad of the target's health: 0 always valid, N > 0 at N or more,
    // -N at N or less.
    KELTO_MEMBER(int32_t, ValidHPPCT, .Attribute(vask::core::ProtoExField(13)));
    // Read: a new list of the set (empty without one); set: a new set.
    KELTO_PROPERTY_WITH_DECL(Texts*, ValidSkillAliasList, (.Attribute(vask::core::ProtoExField(14))), ;, ;)
    KELTO_MEMBER(EffectInfos*, EffectInfoList, .Attribute(vask::core::ProtoExField(15)));
    KELTO_PROPERTY_WITH_DECL(System::String*, StageActionLifecycle, (.Attribute(vask::core::ProtoExField(16))), ;, ;)
    KELTO_MEMBER(int32_t, StageActionDelay, .Attribute(vask::core::ProtoExField(17)));
    KELTO_PROPERTY_WITH_DECL(System::String*, StageWorkLifecycle, (.Attribute(vask::core::ProtoExField(18))), ;, ;)
    KELTO_MEMBER(int32_t, StageWorkDelay, .Attribute(vask::core::ProtoExField(19)));
    KELTO_MEMBER(int32_t, StageWorkTimeout, .Attribute(vask::core::ProtoExField(20)));

    void Ctor();

    int32_t get_ItemID() override { return ItemID; }
    System::String* get_Alias() override { return Alias; }
    basal::domain::ZuvItemType get_ItemType() override { return basal::domain::ZuvItemType::BUFF; }
    System::String* get_Name() override { return Name; }
    System::String* get_Desc() override { return Desc; }
    vask::core::BytesList* Serialize() override;
    void Deserialize(vask::core::ArraySegment& window) override;

    BuffTargetType GetTargetType() { return targetType; }
    skill::BuffType* GetBuffType() { return type; }
    battle::BattlerEventType GetUpdatePoint() { return updatePoint; }
    StageLifecycle GetStageActionLifecycle() { return stageActionLifecycle; }
    StageLifecycle GetStageWorkLifecycle() { return stageWorkLifecycle; }
    // The row's own list of status entries.
    StatusInfos* GetStatusInfos() { return statusInfos; }

    // Whether the buff may be placed on the target by this use of a skill:
    // the firer's skill must be in a non-empty alias set (no firer: not
    // valid), then the target's health ratio passes ValidHPPCT.
    bool CheckValid(battle::Battler* target, battle::SkillFirer* firer);
    // No skill-alias set and no health bound: every check passes.
    bool IsAlwaysValid();
    EffectModelOwner::Effects* GetEffectModels(int32_t skillLevel, EffectModelOwner* effects);

private:
    KELTO_MEMBER(BuffTargetType, targetType);
    KELTO_MEMBER(skill::BuffType*, type);
    KELTO_MEMBER(battle::BattlerEventType, updatePoint);
    KELTO_MEMBER(StatusInfos*, statusInfos);
    KELTO_MEMBER(AliasSet*, validSkillAliasSet);
    KELTO_MEMBER(StageLifecycle, stageActionLifecycle);
    KELTO_MEMBER(StageLifecycle, stageWorkLifecycle);
};

class ZuvBuffPackModel : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Attribute(vask::core::ProtoExContract(50000007))
                            .Attribute(Kelto::ClassOf<vask::core::ProtoExTagOrderAttribute>()))
public:
    using Texts = System::Collections::Generic::List<System::String*>;
    using Buffs = System::Collections::Generic::List<ZuvBuffModel*>;

    KELTO_PROPERTY_WITH_DECL(System::String*, ReleasePoint, (.Attribute(vask::core::ProtoExField(1))), ;, ;)
    // The buffs' aliases, in release order.
    KELTO_MEMBER(Texts*, BuffList, .Attribute(vask::core::ProtoExField(2)));

    BuffReleasePoint GetReleasePoint() { return releasePoint; }
    // The registry's rows of the aliases, looked up on the first call and
    // kept (the registry's ArgumentException for an alias of no row).
    Buffs* GetBuffList();

private:
    KELTO_MEMBER(BuffReleasePoint, releasePoint);
    KELTO_MEMBER(Buffs*, buffList);
};
}  // namespace vask::zuv::skill
