// The row of every fighter kind: the lord, generals, totems, monsters and the
// fighters of story scenes, each kind a subclass that fixes its type and its
// cost rules. Its properties are the table's keys and, with their tags, its
// binary form (contract 50000001, written as this class whatever the kind);
// the two effect colours travel in JSON only (a nested message needs a
// registered class with a contract; the row registers only itself and its
// skill entries, so a tagged colour would fail every row that has one). Member names (Gender,
// FightAdept, Quality) are converted when set, so an unknown name fails the
// table, as does an item id of no kind.
//
// Set once while the table loads (on the loading worker), read afterwards:
// the caches (growth row) are filled on first use on the main thread.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "vask/core/MessageMapping.h"
#include "vask/zuv/basal/domain/ItemModel.h"
#include "vask/zuv/basal/rows/FighterEffColor.h"
#include "vask/zuv/basal/rows/FighterModel.h"
#include "vask/zuv/basal/rows/GrowthModel.h"

namespace vask::zuv::fighter
{
class ZuvFighterModel : public FighterModel, public basal::domain::XSerializable
{
    KELTO_SCRIPT_CLASS(FighterModel)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<basal::domain::XSerializable>())
                            .Attribute(vask::core::ProtoExContract(50000001))
                            .Attribute(Kelto::ClassOf<vask::core::ProtoExTagOrderAttribute>()))
public:
    using SkillInfoMap = System::Collections::Generic::Dictionary<System::String*, FighterSkillInfo*>;

    KELTO_PROPERTY_WITH_DECL(
        int32_t, ItemID, (.Attribute(vask::core::ProtoExField(1))), override { return itemID; }, ;)
    KELTO_MEMBER(System::String*, Alias, .Attribute(vask::core::ProtoExField(2)));
    KELTO_MEMBER(System::String*, Name, .Attribute(vask::core::ProtoExField(3)));
    KELTO_MEMBER(System::String*, SoulStoneAlias, .Attribute(vask::core::ProtoExField(4)));
    KELTO_MEMBER(System::String*, GrowthModelAlias, .Attribute(vask::core::ProtoExField(5)));
    KELTO_MEMBER(System::String*, Desc, .Attribute(vask::core::ProtoExField(6)));
    KELTO_MEMBER(int32_t, InitStar, .Attribute(vask::core::ProtoExField(7)));
    KELTO_PROPERTY_WITH_DECL(System::String*, Gender, (.Attribute(vask::core::ProtoExField(8))), ;, ;)
    KELTO_PROPERTY_WITH_DECL(System::String*, FightAdept, (.Attribute(vask::core::ProtoExField(9))), ;, ;)
    KELTO_PROPERTY_WITH_DECL(
        Texts*, AvatarList, (.Attribute(vask::core::ProtoExField(10))), { return avatarInfoList; }, ;)
    KELTO_MEMBER(int32_t, AvatarHeight, .Attribute(vask::core::ProtoExField(11)));
    KELTO_PROPERTY_WITH_DECL(System::String*, Quality, (.Attribute(vask::core::ProtoExField(12))), ;, ;)
    KELTO_MEMBER(Texts*, RecCostAliasList, .Attribute(vask::core::ProtoExField(13)));
    KELTO_MEMBER(Numbers*, RecCostNums, .Attribute(vask::core::ProtoExField(14)));
    KELTO_MEMBER(Texts*, UpStarCostAliasList, .Attribute(vask::core::ProtoExField(15)));
    KELTO_MEMBER(Texts*, UpgradeQualityCostAliasList, .Attribute(vask::core::ProtoExField(16)));
    KELTO_PROPERTY_WITH_DECL(
        SkillInfos*, SkillInfoList, (.Attribute(vask::core::ProtoExField(17))), { return skillInfoList; }, ;)
    KELTO_MEMBER(Texts*, EquipGroups, .Attribute(vask::core::ProtoExField(18)));
    KELTO_MEMBER(System::String*, WareArmStore, .Attribute(vask::core::ProtoExField(19)));
    KELTO_MEMBER(Texts*, HeadsOpenQualityList, .Attribute(vask::core::ProtoExField(20)));
    KELTO_MEMBER(TextLists*, HeadsAliasList, .Attribute(vask::core::ProtoExField(21)));
    KELTO_MEMBER(int32_t, Level, .Attribute(vask::core::ProtoExField(22)));
    KELTO_MEMBER(System::String*, ShowBloods, .Attribute(vask::core::ProtoExField(23)));
    KELTO_MEMBER(System::String*, FighterAudioName, .Attribute(vask::core::ProtoExField(24)));
    KELTO_MEMBER(FighterEffColor*, FighterBgEffectColor);
    KELTO_MEMBER(FighterEffColor*, FighterLightEffectColor);

    void Ctor();

    System::String* get_Alias() override { return Alias; }
    basal::domain::ZuvItemType get_ItemType() override { return itemType; }
    System::String* get_Name() override { return Name; }
    System::String* get_Desc() override { return Desc; }

    vask::core::BytesList* Serialize() override;
    void Deserialize(vask::core::ArraySegment& window) override;

    int32_t get_InitStar() override { return InitStar; }
    int64_t GetMaxExp(int32_t level) override;
    int32_t GetTopLevel(int32_t playerLevel) override;
    basal::domain::Gender GetGender() override { return gender; }
    basal::domain::FightAdept get_Adept() override { return adept; }
    basal::domain::FighterQuality GetQuality() override { return quality; }
    // Null for a quality below the list's first pair or a row without a list.
    System::String* GetAvatarID(basal::domain::FighterQuality quality) override;
    int32_t get_AvatarHeight() override { return AvatarHeight; }
    int32_t get_Level() override { return Level; }
    System::String* get_SoulStoneAlias() override { return SoulStoneAlias; }
    SkillModels* GetSkillModelList() override;
    SkillInfos* GetSkillInfoList() override { return skillInfoList; }
    bool HasSkillInfo(System::String* alias) override;
    Demands* GetRecruitCosts() override;
    Demands* GetRecruitGoodsCosts() override;
    Demands* GetRecruitResCosts() override;
    basal::domain::DemandResult* GetFirstRecruitGoodsCost() override;
    basal::domain::DemandResult* GetFirstRecruitResCost() override;
    Demands* GetUpStarCosts(int32_t) override { return nullptr; }
    Demands* GetUpStarResCosts(int32_t star) override;
    Demands* GetUpStarGoodsCosts(int32_t star) override;
    Demands* GetUpgradeQualityCosts(basal::domain::FighterQuality) override { return nullptr; }
    Qualities* GetHeadsOpenQualityList() override;
    TextLists* get_HeadsAliasList() override { return HeadsAliasList; }
    NumberLists* GetHeadsItemIDList() override;
    basal::domain::FighterQuality GetFirstHeadOpenQuality() override;
    int32_t GetFirstHeadItemID() override;
    bool IsShowBloods() override;
    System::String* get_FighterAudioName() override { return FighterAudioName; }
    LudraEngine::Color GetFighterBgEffectColor() override;
    LudraEngine::Color GetFighterLightEffectColor() override;

    // The growth row of GrowthModelAlias, looked up once (the registry's
    // ArgumentException for an alias of no row; nothing is kept then).
    GrowthModel* GetGrowthModel();
    bool RanksSkill(int32_t level, SkillModel* model, int32_t mp, int32_t& priority) override;

protected:
    // One demand per alias with the amount of the rule's function of the
    // prefix, the item id, the separator and the index, called with the
    // argument; amounts of 0 or less are kept unless positiveOnly.
    // The rule's cost functions of the row, built once per kind of cost
    // (their names do not change; the amounts are asked for every time).
    enum CostKind : int32_t
    {
        kUpStarCost = 0,
        kQualityCost = 1,
        kCostKinds = 2,
    };
    Demands* RuleCosts(core::LuaObject* rule, CostKind kind, Texts* aliases, System::Object* argument,
                       bool positiveOnly);

private:
    KELTO_MEMBER(Kelto::Array<Texts*>*, costFunctions);

    KELTO_MEMBER(int32_t, itemID);
    KELTO_MEMBER(Demands*, recruitCostList);
    KELTO_MEMBER(basal::domain::ZuvItemType, itemType);
    KELTO_MEMBER(basal::domain::Gender, gender);
    KELTO_MEMBER(basal::domain::FightAdept, adept);
    KELTO_MEMBER(basal::domain::FighterQuality, quality);
    KELTO_MEMBER(GrowthModel*, growthModel);
    KELTO_MEMBER(Texts*, avatarInfoList);
    // The avatar of each quality, by the quality's value (index 0 unused).
    KELTO_MEMBER(Kelto::Array<System::String*>*, avatarIDs);
    KELTO_MEMBER(SkillInfos*, skillInfoList);
    KELTO_MEMBER(SkillInfoMap*, skillInfoMap);
};

// A kind whose rows raise their star through its rule object's cost
// functions (the lord, generals and totems).
class LordModel : public ZuvFighterModel
{
    KELTO_SCRIPT_CLASS(ZuvFighterModel)
public:
    Demands* GetUpStarCosts(int32_t star) override;
    basal::domain::FighterType get_Type() override { return basal::domain::FighterType::LORD; }
    static core::LuaObject* GetLua();

private:
    KELTO_STATIC_MEMBER(core::LuaObject*, lua);
};

class GeneralModel : public ZuvFighterModel
{
    KELTO_SCRIPT_CLASS(ZuvFighterModel)
public:
    Demands* GetUpStarCosts(int32_t star) override;
    basal::domain::FighterType get_Type() override { return basal::domain::FighterType::GENERAL; }
    static core::LuaObject* GetLua();

private:
    KELTO_STATIC_MEMBER(core::LuaObject*, lua);
};

class TotemModel : public ZuvFighterModel
{
    KELTO_SCRIPT_CLASS(ZuvFighterModel)
public:
    Demands* GetUpStarCosts(int32_t star) override;
    Demands* GetUpgradeQualityCosts(basal::domain::FighterQuality quality) override;
    basal::domain::FighterType get_Type() override { return basal::domain::FighterType::TOTEM; }
    static core::LuaObject* GetLua();

private:
    KELTO_STATIC_MEMBER(core::LuaObject*, lua);
};

class MonsterModel : public ZuvFighterModel
{
    KELTO_SCRIPT_CLASS(ZuvFighterModel)
public:
    basal::domain::FighterType get_Type() override { return basal::domain::FighterType::MONSTER; }
};

// A fighter of a story scene names its kind itself, in a key without a tag.
class DramaFighterModel : public ZuvFighterModel
{
    KELTO_SCRIPT_CLASS(ZuvFighterModel)
public:
    KELTO_MEMBER(System::String*, FighterType);
    // FighterType by member name (ArgumentException for none).
    basal::domain::FighterType get_Type() override;
};
}  // namespace vask::zuv::fighter
