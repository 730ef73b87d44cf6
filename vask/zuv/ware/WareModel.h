// The ware rows: a ware row (its slot kind, the goods that stand for an
// unworn ware at each star, its one-star abilities, the ways to obtain it,
// its star-upgrade materials, the player level each quality needs, and its
// cost and experience formulas through the ware rules), and a way to obtain
// a ware derived from its row. Member names are read when asked.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/basal/ED.h"
#include "vask/zuv/basal/domain/ItemModel.h"
#include "vask/zuv/basal/domain/Vocabularies.h"

namespace vask::core
{
class LuaObject;
}
namespace vask::zuv::package
{
class GoodsModel;
}

namespace vask::zuv::ware
{
enum class WareType : int32_t
{
    CROWN = 1,
    ARMOUR = 2,
    CLOAK = 3,
    BOOTS = 4,
    RING = 5,
    WEAPON = 6,
};
KELTO_ENUM(WareType)

enum class WareGetWay : int32_t
{
    CHIP = 1,
    EXPEDITION = 2,
    EXCHANGE = 3,
};
KELTO_ENUM(WareGetWay)

// One way to obtain a ware of a row.
class GetWay : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(ware::WareGetWay, WareGetWay);
    KELTO_MEMBER(System::String*, Value);
    // For CHIP the chip that composes into the one-star goods and what it
    // composes into; for EXPEDITION the one-star goods; 0 otherwise.
    KELTO_MEMBER(int32_t, ChipGoodsItemID);
    KELTO_MEMBER(int32_t, CompositedGoodsItemID);

    KELTO_METHOD_DECL(package::GoodsModel*, get_ChipModel, ());
    KELTO_METHOD_DECL(package::GoodsModel*, get_CompositedGoodsModel, ());
    // The chips held, and how many are still missing of Value.
    KELTO_METHOD_DECL(int32_t, get_ChipNum, ());
    // Value as a number (FormatException for text of no number) less ChipNum.
    KELTO_METHOD_DECL(int32_t, get_BuyNum, ());
    // The chips' purchase line: empty when the chip has no buy cost.
    KELTO_METHOD_DECL(System::String*, get_BuyDesc, ());
};

// The descriptions of the ways to obtain a ware, one fixed text each.
class WareGetWays : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using DescMap = System::Collections::Generic::Dictionary<ware::WareGetWay, basal::ED1<System::String*>*>;
    // KeyNotFoundException for a value of no way.
    KELTO_METHOD_DECL(static System::String*, GetDesc, (ware::WareGetWay way));
    static DescMap* GetMap();
    // The template with each "{i}" replaced by the i-th argument.
    static System::String* Format(const char* text, std::initializer_list<std::string> arguments);
    KELTO_STATIC_MEMBER(DescMap*, wareGetWaysDescMap);
};

class WareModel : public basal::domain::ItemModel
{
    KELTO_SCRIPT_CLASS(basal::domain::ItemModel)
public:
    using Numbers = System::Collections::Generic::List<int32_t>;
    using Texts = System::Collections::Generic::List<System::String*>;
    using Abilities = System::Collections::Generic::List<basal::domain::Ability*>;
    using Ways = System::Collections::Generic::List<GetWay*>;
    using WayMap = System::Collections::Generic::Dictionary<ware::WareGetWay, Ways*>;
    using GoodsIDMap = System::Collections::Generic::Dictionary<int32_t, int32_t>;
    using LevelMap = System::Collections::Generic::Dictionary<basal::domain::FighterQuality, int32_t>;

    KELTO_MEMBER(int32_t, ItemID);
    KELTO_MEMBER(System::String*, Alias);
    KELTO_MEMBER(System::String*, Name);
    KELTO_MEMBER(System::String*, WareType);
    KELTO_MEMBER(Numbers*, WareStarLevelList);
    KELTO_MEMBER(Numbers*, WareStarLevelGoodsIDs);
    KELTO_MEMBER(Texts*, OneStarWareAbilityNameList);
    KELTO_MEMBER(Numbers*, OneStarWareAbilityValueList);
    KELTO_MEMBER(Texts*, GetWayTypeList);
    KELTO_MEMBER(Texts*, GetWayValueList);
    KELTO_MEMBER(Texts*, WareUpgradeStarGoodsAlias);
    // Quality names, parsed on first use (ArgumentException for a name of
    // no quality).
    KELTO_MEMBER(Texts*, WareQualityList);
    KELTO_MEMBER(Numbers*, WareQualityLimitLvList);

    void Ctor();

    int32_t get_ItemID() override { return ItemID; }
    System::String* get_Alias() override { return Alias; }
    basal::domain::ZuvItemType get_ItemType() override { return basal::domain::ZuvItemType::WARE; }
    System::String* get_Name() override { return Name; }
    System::String* get_Desc() override { return Name; }

    KELTO_METHOD_DECL(ware::WareType, GetWareType, ());
    // Star level to goods item id, pairing the two lists by position (the
    // pairs that exist); built once, in the table's order.
    KELTO_METHOD_DECL(GoodsIDMap*, GetWareGoodsIDMap, ());
    // 0 for a star without goods.
    KELTO_METHOD_DECL(int32_t, GetWareGoodsID, (int32_t starNum));
    KELTO_METHOD_DECL(int32_t, GetWareOneStarLevelGoodsID, ());
    KELTO_METHOD_DECL(Abilities*, GetOneStarWareAbilityList, ());
    KELTO_METHOD_DECL(Numbers*, GetWareQualityList, ());
    // 0 for a quality the row does not list.
    KELTO_METHOD_DECL(int32_t, GetQualityLimitLv, (basal::domain::FighterQuality quality));
    KELTO_METHOD_DECL(void, SetWareGetWay, ());
    KELTO_OVERLOAD_DECL(Ways*, GetWareGetWayList, ());
    // The ways of one kind; empty for a kind the row lacks.
    KELTO_OVERLOAD_DECL(Ways*, GetWareGetWayList, (ware::WareGetWay type));

    // The rule formulas: the function of the ware rules named by its prefix
    // and the row's item id, with one argument. A function that is missing
    // or fails has been logged and gives 0; so does a name that is not an
    // identifier (refused with an error, never run: a negative item id).
    KELTO_METHOD_DECL(int64_t, GetStrengthenCost, (int32_t strengthLevel));
    KELTO_METHOD_DECL(int64_t, GetUpgradeStarCost, (int32_t exp));
    KELTO_METHOD_DECL(int64_t, GetUpgradeStarDiamondCost, (int32_t exp));
    KELTO_METHOD_DECL(int64_t, GetEnchantingCoinCost, (int32_t exp));
    KELTO_METHOD_DECL(int64_t, GetEnchantingDiamondCost, (int32_t exp));
    KELTO_METHOD_DECL(int64_t, GetNextMaxQualityExp, (int32_t magicalLevel));
    KELTO_METHOD_DECL(int64_t, GetNextMaxStarLevelExp, (int32_t star));

    // The one instance of the ware rules, loaded on first use.
    static vask::core::LuaObject* GetLua();
    KELTO_STATIC_MEMBER(vask::core::LuaObject*, lua);

    KELTO_MEMBER(Numbers*, wareQualityList, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(Abilities*, abilityList, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(Ways*, wareGetWayList, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(WayMap*, wareGetWayMap, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(GoodsIDMap*, wareGoodsIDMap, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(LevelMap*, wareQualityLimitLvMap, .Flags(Kelto::kFieldPrivate));

private:
    int64_t CallRule(const char* prefix, int32_t argument);
    void BuildGoodsIDMap();
};
}  // namespace vask::zuv::ware
