// One of the player's fighters (the lord, a general or a totem) as the
// client keeps it: the server's values (level, experience, star, quality,
// power, abilities, equipment, skills, wares, per-formation fight status)
// joined with the fighter's row. Power and abilities always come from the
// server. Fighter is what the screens read; FighterImpl is the roster's copy,
// updated in place so every holder sees new values. Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/ItemModel.h"
#include "vask/zuv/basal/domain/Vocabularies.h"

namespace dto
{
class EquipDTO;
class FighterDTO;
class FightStatusChangeDTO;
class SkillDTO;
class WareDTO;
}  // namespace dto
namespace vask::zuv::package
{
class Equip;
class EquipModel;
}  // namespace vask::zuv::package
namespace vask::zuv::skill
{
class SimpleSkill;
}
namespace vask::zuv::ware
{
class FighterWare;
}

namespace vask::zuv::fighter
{
class FighterModel;

// The formation kinds whose battles carry damage over from one to the next.
enum class FormationID : int64_t
{
    MONSTER = 1022000000,
    CAMPAIGN = 1022000100,
    COLOSSEO_ATK = 1022000200,
    COLOSSEO_DEF = 1022000300,
    EXPEDITION = 1022000400,
    TRIAL = 1022000500,
    TOTEM_SECRET = 1022000600,
    EXPEDITION_DEF = 1022000700,
    FURNACE = 1022000800,
    CANYOU = 1022000900,
    SAINTESS = 1022001000,
    CASTLE = 1022001100,
    NEST = 1022001200,
    UNION_WAR_DEF = 1022001300,
    UNION_WAR_ATT = 1022001400,
};
KELTO_ENUM(FormationID)

// What a fighter has left in one formation kind.
class FightStatus : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(fighter::FormationID, FormationID);
    KELTO_MEMBER(int64_t, CurrentHP);
    KELTO_MEMBER(int64_t, CurrentMP);
    KELTO_MEMBER(bool, Dead);
    KELTO_MEMBER(int32_t, DeadTime);
};

// One equipment slot of the fighter's quality: the piece its group asks for
// and the piece put on, if any.
class FighterEquip : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(int32_t, Index);
    KELTO_MEMBER(package::EquipModel*, Model);
    KELTO_MEMBER(package::Equip*, Equip);

    KELTO_METHOD_DECL(bool, get_Equiped, ()) { return Equip != nullptr; }
    // Held goods of the row's related equipment id; 0 for none (also while
    // no inventory is registered).
    KELTO_METHOD_DECL(int32_t, get_Number, ());
    // The related goods row's answers.
    KELTO_METHOD_DECL(bool, SatisfyComposited, ());
    KELTO_METHOD_DECL(bool, CanBeComposited, ());
};

class Fighter : public System::Object, public basal::domain::Item
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<basal::domain::Item>()))
public:
    using Demands = System::Collections::Generic::List<basal::domain::DemandResult*>;
    using Equips = System::Collections::Generic::List<FighterEquip*>;
    using Skills = System::Collections::Generic::List<skill::SimpleSkill*>;
    using Wares = System::Collections::Generic::List<ware::FighterWare*>;

    KELTO_METHOD_DECL(virtual void, UpdateByData, (dto::FighterDTO * dto)) = 0;
    KELTO_METHOD_DECL(virtual int32_t, get_RequestNum, ()) = 0;
    KELTO_METHOD_DECL(virtual int32_t, get_ResponseNum, ()) = 0;
    KELTO_METHOD_DECL(virtual bool, HasTips, ()) = 0;
    KELTO_METHOD_DECL(virtual bool, HasWareTips, ()) = 0;
    KELTO_METHOD_DECL(virtual bool, HasSkillTips, ()) = 0;
    KELTO_METHOD_DECL(virtual basal::domain::FighterType, get_Type, ()) = 0;
    KELTO_METHOD_DECL(virtual int32_t, get_OldLevel, ()) = 0;
    KELTO_METHOD_DECL(virtual int32_t, get_Level, ()) = 0;
    KELTO_METHOD_DECL(virtual int32_t, get_TopLevel, ()) = 0;
    KELTO_METHOD_DECL(virtual System::String*, get_Name, ()) = 0;
    KELTO_METHOD_DECL(virtual int32_t, get_Star, ()) = 0;
    KELTO_METHOD_DECL(virtual basal::domain::FightAdept, get_Adept, ()) = 0;
    KELTO_METHOD_DECL(virtual int32_t, get_Power, ()) = 0;
    KELTO_METHOD_DECL(virtual int64_t, get_OldExp, ()) = 0;
    KELTO_METHOD_DECL(virtual int64_t, get_Exp, ()) = 0;
    KELTO_METHOD_DECL(virtual int64_t, get_MaxExp, ()) = 0;
    KELTO_METHOD_DECL(virtual basal::domain::FighterQuality, get_Quality, ()) = 0;
    KELTO_METHOD_DECL(virtual basal::domain::Gender, get_Gender, ()) = 0;
    KELTO_METHOD_DECL(virtual System::String*, get_AvatarID, ()) = 0;
    KELTO_METHOD_DECL(virtual bool, HasAbility, (basal::domain::FightAbility type)) = 0;
    KELTO_METHOD_DECL(virtual int32_t, GetAbilityValue, (basal::domain::FightAbility type)) = 0;
    KELTO_METHOD_DECL(virtual Demands*, get_UpStarResCosts, ()) = 0;
    KELTO_METHOD_DECL(virtual basal::domain::DemandResult*, GetFirstUpStarResCost, ()) = 0;
    KELTO_METHOD_DECL(virtual Demands*, get_UpStarGoodsCosts, ()) = 0;
    KELTO_METHOD_DECL(virtual basal::domain::DemandResult*, GetFirstUpStarGoodsCost, ()) = 0;
    KELTO_METHOD_DECL(virtual Demands*, get_UpgradeQualityCosts, ()) = 0;
    KELTO_METHOD_DECL(virtual basal::domain::DemandResult*, GetFirstUpgradeQualityGoodsCost, ()) = 0;
    KELTO_METHOD_DECL(virtual Equips*, get_EquipList, ()) = 0;
    KELTO_METHOD_DECL(virtual bool, EquipSatisfy, (int32_t itemID)) = 0;
    KELTO_METHOD_DECL(virtual Skills*, get_SkillList, ()) = 0;
    KELTO_METHOD_DECL(virtual Wares*, GetWareList, ()) = 0;
    KELTO_METHOD_DECL(virtual ware::FighterWare*, GetWareByItemID, (int32_t itemID)) = 0;
    KELTO_METHOD_DECL(virtual int32_t, get_WareTotalMAG_DEF, ()) = 0;
    KELTO_METHOD_DECL(virtual int32_t, get_WareTotalPHY_DEF, ()) = 0;
    KELTO_METHOD_DECL(virtual int32_t, get_WareTotalAtk, ()) = 0;
    KELTO_METHOD_DECL(virtual int32_t, get_WareTotalHP, ()) = 0;
    KELTO_METHOD_DECL(virtual int32_t, get_WareTotalPower, ()) = 0;
    KELTO_METHOD_DECL(virtual FighterModel*, get_Model, ()) = 0;
    KELTO_METHOD_DECL(virtual bool, HasFightStatus, (fighter::FormationID id)) = 0;
    KELTO_METHOD_DECL(virtual FightStatus*, GetFightStatus, (fighter::FormationID id)) = 0;
    KELTO_METHOD_DECL(virtual bool, IsLord, ()) = 0;
    KELTO_METHOD_DECL(virtual void, Upgrade, ()) = 0;
    KELTO_METHOD_DECL(virtual System::String*, GetFighterAudioName, ()) = 0;
};

class FighterImpl : public Fighter
{
    KELTO_SCRIPT_CLASS(Fighter)
public:
    using StatusMap = System::Collections::Generic::Dictionary<int64_t, FightStatus*>;
    using WareMap = System::Collections::Generic::Dictionary<int32_t, ware::FighterWare*>;

    void Ctor();
    // A new fighter filled from the message (NullReferenceException for none).
    KELTO_METHOD_DECL(static FighterImpl*, Create, (dto::FighterDTO * dto));

    int32_t get_ItemID() override { return itemID; }
    int64_t get_ID() override { return id; }
    basal::domain::ZuvItemType get_ItemType() override { return itemType; }

    // Level (with the old level and Upgrade), star, power, experience (with
    // the old experience) and abilities; a new quality rebuilds the empty
    // equipment slots of its group first; then the lists the message
    // carries. Item id, id, type and fight statuses stay.
    void UpdateByData(dto::FighterDTO* dto) override;
    // A held status of the change's formation id is removed and nothing else
    // happens; otherwise the status carried (if any) is stored under its own
    // formation id, overwriting one stored there.
    KELTO_OVERLOAD_DECL(void, UpdateByData, (dto::FightStatusChangeDTO * change));
    // Every ware into the slots of its type, the five totals summed afresh.
    KELTO_METHOD_DECL(void, UpdateWareList, (System::Collections::Generic::List<dto::WareDTO*> * wareDTOs));
    KELTO_METHOD_DECL(void, ResetWareAbilityValue, ());
    // Item id, id, item type, quality, star, power, the same ability set
    // and the level (as a first level: no event); nothing else.
    KELTO_METHOD_DECL(FighterImpl*, Clone, ());

    int32_t get_RequestNum() override { return requestNum; }
    int32_t get_ResponseNum() override { return responseNum; }
    KELTO_METHOD_DECL(void, set_RequestNum, (int32_t value)) { requestNum = value; }
    KELTO_METHOD_DECL(void, set_ResponseNum, (int32_t value)) { responseNum = value; }
    bool HasTips() override;
    bool HasWareTips() override;
    bool HasSkillTips() override;
    basal::domain::FighterType get_Type() override { return type; }
    int32_t get_OldLevel() override { return oldLevel; }
    int32_t get_Level() override { return level; }
    // The old level takes the current one, then Upgrade runs.
    KELTO_METHOD_DECL(void, set_Level, (int32_t value));
    int32_t get_TopLevel() override;
    System::String* get_Name() override;
    int32_t get_Star() override { return star; }
    KELTO_METHOD_DECL(void, set_Star, (int32_t value)) { star = value; }
    basal::domain::FightAdept get_Adept() override;
    int32_t get_Power() override { return power; }
    KELTO_METHOD_DECL(void, set_Power, (int32_t value)) { power = value; }
    int64_t get_OldExp() override { return oldExp; }
    int64_t get_Exp() override { return exp; }
    // The old experience takes the current one.
    KELTO_METHOD_DECL(void, set_Exp, (int64_t value))
    {
        oldExp = exp;
        exp = value;
    }
    int64_t get_MaxExp() override;
    basal::domain::FighterQuality get_Quality() override { return quality; }
    basal::domain::Gender get_Gender() override;
    System::String* get_AvatarID() override;
    bool HasAbility(basal::domain::FightAbility type) override;
    int32_t GetAbilityValue(basal::domain::FightAbility type) override;
    Demands* get_UpStarResCosts() override;
    basal::domain::DemandResult* GetFirstUpStarResCost() override;
    Demands* get_UpStarGoodsCosts() override;
    basal::domain::DemandResult* GetFirstUpStarGoodsCost() override;
    Demands* get_UpgradeQualityCosts() override;
    basal::domain::DemandResult* GetFirstUpgradeQualityGoodsCost() override;
    Equips* get_EquipList() override { return equipList; }
    bool EquipSatisfy(int32_t itemID) override;
    Skills* get_SkillList() override { return skillList; }
    Wares* GetWareList() override { return wareList; }
    // KeyNotFoundException for a ware row the set lacks.
    ware::FighterWare* GetWareByItemID(int32_t itemID) override;
    int32_t get_WareTotalMAG_DEF() override { return wareTotalMAG_DEF; }
    int32_t get_WareTotalPHY_DEF() override { return wareTotalPHY_DEF; }
    int32_t get_WareTotalAtk() override { return wareTotalAtk; }
    int32_t get_WareTotalHP() override { return wareTotalHP; }
    int32_t get_WareTotalPower() override { return wareTotalPower; }
    // The row of the item id, looked up once.
    FighterModel* get_Model() override;
    bool HasFightStatus(fighter::FormationID id) override;
    // KeyNotFoundException for a formation without status: ask first.
    FightStatus* GetFightStatus(fighter::FormationID id) override;
    bool IsLord() override { return type == basal::domain::FighterType::LORD; }
    // Reports a level-up held since the last report, outside battles only:
    // the lord's rise from a level above 0 raises onPlayerUpgraded.
    void Upgrade() override;
    System::String* GetFighterAudioName() override;

    KELTO_MEMBER(basal::domain::ZuvAbilitys*, abilitys, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(Wares*, wareList, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(WareMap*, wareMap, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(StatusMap*, fightStatusMap, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(FighterModel*, model, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, oldLevel, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, level, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int64_t, oldExp, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int64_t, exp, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, requestNum, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, responseNum, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, itemID, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int64_t, id, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(basal::domain::ZuvItemType, itemType, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(basal::domain::FighterType, type, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, star, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, power, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(basal::domain::FighterQuality, quality, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(Equips*, equipList, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(Skills*, skillList, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, wareTotalMAG_DEF, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, wareTotalPHY_DEF, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, wareTotalAtk, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, wareTotalHP, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, wareTotalPower, .Flags(Kelto::kFieldPrivate));

private:
    void InitFighter(dto::FighterDTO* dto);
    void TakeAbilitys(dto::FighterDTO* dto);
    void BuildEquipSlots();
    void PutOnEquips(System::Collections::Generic::List<dto::EquipDTO*>* equipDTOs);
    void BuildSkills();
    void ApplySkills(System::Collections::Generic::List<dto::SkillDTO*>* skillDTOs);
    void BuildWareSlots();
    static bool AllSatisfied(Demands* costs);
};
}  // namespace vask::zuv::fighter
