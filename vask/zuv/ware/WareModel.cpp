/*
 * Turns a ware row's raw lists into lookups by star, quality and way, and gets its costs and
 * experience limits from Lua rule functions. Lists that belong together are paired by position, up
 * to the shorter one's length. Each derived collection is built on first request and then kept, so
 * the raw lists must be filled before that; later changes to them do not show. Chip counts and
 * purchase texts are worked out at each call instead, because the inventory changes. The Lua
 * object is shared by all rows, which are told apart by the item id in the function name.
 */
#include "vask/zuv/ware/WareModel.h"

#include <algorithm>
#include <string>

#include "LudraEngine/Debug.h"
#include "Runtime/Kelto/Runtime/KeltoEnumMembers.h"
#include "Runtime/Kelto/System/Number.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/core/lua/LuaBinding.h"
#include "vask/zuv/modules/package/Goods.h"
#include "vask/zuv/modules/package/GoodsModel.h"
#include "vask/zuv/util/Enums.h"
#include "vask/zuv/ware/ZuvWareLiterals.h"

namespace vask::zuv::ware
{
// Gives the enum members their text names. A member added to the enum in the header needs its own
// entry here.
KELTO_DEFINE_ENUM_MEMBERS(WareType, ::Kelto::kGameAssembly, "vask.zuv.ware", "WareType",
                          Kelto::Member("CROWN", WareType::CROWN), Kelto::Member("ARMOUR", WareType::ARMOUR),
                          Kelto::Member("CLOAK", WareType::CLOAK), Kelto::Member("BOOTS", WareType::BOOTS),
                          Kelto::Member("RING", WareType::RING), Kelto::Member("WEAPON", WareType::WEAPON))
KELTO_DEFINE_ENUM_MEMBERS(WareGetWay, ::Kelto::kGameAssembly, "vask.zuv.ware", "WareGetWay",
                          Kelto::Member("CHIP", WareGetWay::CHIP), Kelto::Member("EXPEDITION", WareGetWay::EXPEDITION),
                          Kelto::Member("EXCHANGE", WareGetWay::EXCHANGE))

using basal::domain::DomainUtil;
using util::Enums;

namespace
{
int32_t CountOf(System::Collections::Generic::List<int32_t>* list)
{
    // A null list counts as empty, so the loops bounded by this count do not run and never touch
    // the list.
    return list != nullptr ? list->get_Count() : 0;
}

int32_t CountOf(System::Collections::Generic::List<System::String*>* list)
{
    return list != nullptr ? list->get_Count() : 0;
}

bool IsIdentifier(const std::string& name)
{
    // A leading digit is refused, though digits are accepted further on, and so is an empty name.
    if (name.empty() || (name[0] >= '0' && name[0] <= '9'))
        return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return true;
}

package::GoodsOwner* Inventory()
{
    return DomainUtil::GD<package::GoodsOwner>();
}
}  // namespace

package::GoodsModel* GetWay::get_ChipModel()
{
    return DomainUtil::GetModel<package::GoodsModel>(ChipGoodsItemID);
}

package::GoodsModel* GetWay::get_CompositedGoodsModel()
{
    return DomainUtil::GetModel<package::GoodsModel>(CompositedGoodsItemID);
}

int32_t GetWay::get_ChipNum()
{
    auto* owner = Inventory();
    // No goods owner reads as no chips held.
    return owner != nullptr ? owner->GetGoodsNum(int64_t{ChipGoodsItemID}) : 0;
}

int32_t GetWay::get_BuyNum()
{
    // A value of "50" with 20 chips held gives 30. The result is not held at 0: with 60 chips it
    // is -10.
    return System::Int32::Parse(Value) - get_ChipNum();
}

WareGetWays::DescMap* WareGetWays::GetMap()
{
    if (wareGetWaysDescMap == nullptr)
    {
        auto* map = Kelto::New<DescMap>();
        // The texts are taken by position, in the order CHIP, EXPEDITION, EXCHANGE, so each index
        // is one less than the enum value. The text table must keep that order.
        map->set_Item(WareGetWay::CHIP, basal::ED1<System::String*>::N(Kelto::Str(LudraLiterals::kWareGetWayDescs[0])));
        map->set_Item(WareGetWay::EXPEDITION,
                      basal::ED1<System::String*>::N(Kelto::Str(LudraLiterals::kWareGetWayDescs[1])));
        map->set_Item(WareGetWay::EXCHANGE, basal::ED1<System::String*>::N(Kelto::Str(LudraLiterals::kWareGetWayDescs[2])));
        // Stored only when complete, so a failure while filling it leaves the field null and the
        // next call builds it again.
        wareGetWaysDescMap = map;
    }
    return wareGetWaysDescMap;
}

System::String* WareGetWays::GetDesc(ware::WareGetWay way)
{
    return GetMap()->get_Item(way)->V1;
}

System::String* WareGetWays::Format(const char* text, std::initializer_list<std::string> arguments)
{
    std::string result = text;
    int32_t index = 0;
    for (const std::string& argument : arguments)
    {
        const std::string mark = "{" + std::to_string(index++) + "}";
        // The search goes on behind the inserted text, so an argument that contains its own mark
        // is not replaced again and the loop ends. "{0} of {1}" with "5" and "9" becomes "5 of 9".
        for (size_t at = result.find(mark); at != std::string::npos; at = result.find(mark, at + argument.size()))
            result.replace(at, mark.size(), argument);
    }
    return Kelto::Str(result);
}

System::String* GetWay::get_BuyDesc()
{
    basal::domain::DemandResult* cost = get_ChipModel()->GetFirstBuyCostDemandRes();
    if (cost == nullptr)
        return Kelto::Str("");
    const int32_t missing = get_BuyNum();
    // The template's marks stand for total price, resource name, missing chips and chip name, in
    // that order. The price is widened before the multiplication: 100000 times 30000 is
    // 3000000000, more than 32 bits can hold. A resource without a description leaves its mark
    // empty.
    return WareGetWays::Format(LudraLiterals::kWareBuyDescTemplate,
                               {std::to_string(int64_t{cost->GetExpectValue()} * missing),
                                (cost->GetResourceDesc() != nullptr ? cost->GetResourceDesc()->ToUTF8() : std::string()), std::to_string(missing),
                                get_ChipModel()->get_Name()->ToUTF8()});
}

void WareModel::Ctor()
{
    // The raw lists start empty rather than null. The derived collections are not made here,
    // because null in their fields is what the getters take as not yet built.
    WareStarLevelList = Kelto::New<Numbers>();
    WareStarLevelGoodsIDs = Kelto::New<Numbers>();
    OneStarWareAbilityNameList = Kelto::New<Texts>();
    OneStarWareAbilityValueList = Kelto::New<Numbers>();
    GetWayTypeList = Kelto::New<Texts>();
    GetWayValueList = Kelto::New<Texts>();
    WareUpgradeStarGoodsAlias = Kelto::New<Texts>();
    WareQualityList = Kelto::New<Texts>();
    WareQualityLimitLvList = Kelto::New<Numbers>();
}

ware::WareType WareModel::GetWareType()
{
    // Within the class, WareType alone means the row's text member, so the enum has to be written
    // with ware:: in front.
    return Enums::ToEnum<ware::WareType>(WareType);
}

void WareModel::BuildGoodsIDMap()
{
    auto* map = Kelto::New<GoodsIDMap>();
    // Stars 1, 2, 3 with goods 501, 502 give 1 to 501 and 2 to 502, and star 3 gets no entry. If a
    // star is listed twice, the later pair wins.
    const int32_t n = std::min(CountOf(WareStarLevelList), CountOf(WareStarLevelGoodsIDs));
    for (int32_t i = 0; i < n; ++i)
        map->set_Item(WareStarLevelList->get_Item(i), WareStarLevelGoodsIDs->get_Item(i));
    wareGoodsIDMap = map;
}

WareModel::GoodsIDMap* WareModel::GetWareGoodsIDMap()
{
    if (wareGoodsIDMap == nullptr)
        BuildGoodsIDMap();
    return wareGoodsIDMap;
}

int32_t WareModel::GetWareGoodsID(int32_t starNum)
{
    int32_t id = 0;
    return GetWareGoodsIDMap()->TryGetValue(starNum, id) ? id : 0;
}

int32_t WareModel::GetWareOneStarLevelGoodsID()
{
    // Takes the first goods id whatever star it is paired with, so the row has to list its
    // one-star goods first. GetWareGoodsID(1) searches by star instead.
    return CountOf(WareStarLevelGoodsIDs) > 0 ? WareStarLevelGoodsIDs->get_Item(0) : 0;
}

WareModel::Abilities* WareModel::GetOneStarWareAbilityList()
{
    if (abilityList == nullptr)
    {
        auto* list = Kelto::New<Abilities>();
        const int32_t n = std::min(CountOf(OneStarWareAbilityNameList), CountOf(OneStarWareAbilityValueList));
        for (int32_t i = 0; i < n; ++i)
            list->Add(basal::domain::Ability::Create(
                Enums::ToEnum<basal::domain::FightAbility>(OneStarWareAbilityNameList->get_Item(i)),
                OneStarWareAbilityValueList->get_Item(i)));
        // Callers get this kept list itself, so a change made to it would show in every later
        // call.
        abilityList = list;
    }
    return abilityList;
}

WareModel::Numbers* WareModel::GetWareQualityList()
{
    if (wareQualityList == nullptr)
    {
        auto* list = Kelto::New<Numbers>();
        // Every name yields one number at the same position, which GetQualityLimitLv needs to pair
        // qualities with levels.
        for (int32_t i = 0, n = CountOf(WareQualityList); i < n; ++i)
            list->Add(static_cast<int32_t>(Enums::ToEnum<basal::domain::FighterQuality>(WareQualityList->get_Item(i))));
        wareQualityList = list;
    }
    return wareQualityList;
}

int32_t WareModel::GetQualityLimitLv(basal::domain::FighterQuality quality)
{
    if (wareQualityLimitLvMap == nullptr)
    {
        auto* map = Kelto::New<LevelMap>();
        Numbers* qualities = GetWareQualityList();
        // Three qualities with the levels 10 and 20 give two entries; the third quality then reads
        // 0, as an unlisted one does.
        const int32_t n = std::min(qualities->get_Count(), CountOf(WareQualityLimitLvList));
        for (int32_t i = 0; i < n; ++i)
            map->set_Item(static_cast<basal::domain::FighterQuality>(qualities->get_Item(i)),
                          WareQualityLimitLvList->get_Item(i));
        wareQualityLimitLvMap = map;
    }
    int32_t level = 0;
    return wareQualityLimitLvMap->TryGetValue(quality, level) ? level : 0;
}

void WareModel::SetWareGetWay()
{
    // The list doubles as the mark that both collections exist, so repeated calls cost nothing and
    // hand out the same GetWay objects.
    if (wareGetWayList != nullptr)
        return;
    auto* list = Kelto::New<Ways>();
    auto* map = Kelto::New<WayMap>();
    const int32_t n = std::min(CountOf(GetWayTypeList), CountOf(GetWayValueList));
    for (int32_t i = 0; i < n; ++i)
    {
        auto* way = Kelto::New<GetWay>();
        way->WareGetWay = Enums::ToEnum<ware::WareGetWay>(GetWayTypeList->get_Item(i));
        way->Value = GetWayValueList->get_Item(i);
        const int32_t oneStar = GetWareOneStarLevelGoodsID();
        if (way->WareGetWay == WareGetWay::CHIP)
        {
            // Follows the composition chain: the one-star goods' first cost names the chip, and
            // the chip's first composite names what it turns into. Both goods models are used
            // directly, so a CHIP way needs a first goods id that has a goods row. If the goods
            // has no such cost, both ids stay 0.
            auto* goods = DomainUtil::GetModel<package::GoodsModel>(oneStar);
            if (basal::domain::DemandResult* cost = goods->GetFirstCompositedGoodsCost(); cost != nullptr)
            {
                way->ChipGoodsItemID = cost->GetItemID();
                auto* chip = DomainUtil::GetModel<package::GoodsModel>(way->ChipGoodsItemID);
                if (basal::domain::ItemModel* composite = chip->GetFirstCompositeModel(); composite != nullptr)
                    way->CompositedGoodsItemID = composite->get_ItemID();
            }
        }
        else if (way->WareGetWay == WareGetWay::EXPEDITION)
            way->CompositedGoodsItemID = oneStar;
        list->Add(way);
        Ways* kind = nullptr;
        // The first way of a kind opens its group. Ways of one kind keep the row's order, so the
        // first in the group is the one FighterWare::CanComposited uses.
        if (!map->TryGetValue(way->WareGetWay, kind))
        {
            kind = Kelto::New<Ways>();
            map->set_Item(way->WareGetWay, kind);
        }
        kind->Add(way);
    }
    // The map is stored before the list, because the entry test looks only at the list: once that
    // is set, the map must be there too.
    wareGetWayMap = map;
    wareGetWayList = list;
}

WareModel::Ways* WareModel::GetWareGetWayList()
{
    SetWareGetWay();
    return wareGetWayList;
}

WareModel::Ways* WareModel::GetWareGetWayList(ware::WareGetWay type)
{
    SetWareGetWay();
    Ways* kind = nullptr;
    // A kind the row lacks gets a new list that is not put into the map, so callers can count it
    // without a null test and adding to it does not alter the row.
    return wareGetWayMap->TryGetValue(type, kind) ? kind : Kelto::New<Ways>();
}

vask::core::LuaObject* WareModel::GetLua()
{
    if (lua == nullptr)
        lua = vask::core::LuaObject::NewObject(vask::core::LuaClass::LoadClass(Kelto::Str(LudraLiterals::kWareRulesClass)));
    return lua;
}

int64_t WareModel::CallRule(const char* prefix, int32_t argument)
{
    // The row is chosen by the function's name, not by an argument: item 1001 calls the prefix
    // followed by 1001.
    const std::string function = std::string(prefix) + std::to_string(ItemID);
    // An item id of -7 puts a minus sign into the name, which fails here before Lua is reached.
    if (!IsIdentifier(function))
    {
        LudraEngine::Debug::LogError(Kelto::Str("Ware row " + std::to_string(ItemID) + " names no rule function: \"" +
                                                function + "\" is not an identifier"));
        return 0;
    }
    auto* args = Kelto::Array<System::Object*>::New(1);
    args->Elements()[0] = Kelto::Box(argument);
    try
    {
        // GetLua runs inside the try as well, so a LuaException while the rules load also gives 0.
        // The static is then still null, and the next call loads again. Exceptions of other kinds
        // go on to the caller.
        return GetLua()->CallFunc<int64_t>(Kelto::Str(function), args);
    }
    catch (const Kelto::ScriptThrow& e)
    {
        // The binding has logged the failure; a cost or experience that
        // cannot be worked out reads 0.
        if (dynamic_cast<vask::core::LuaException*>(e.Get()) == nullptr)
            throw;
        // A caller cannot tell this 0 from a rule that really returns 0.
        return 0;
    }
}

int64_t WareModel::GetStrengthenCost(int32_t strengthLevel)
{
    // This getter and the six after it pick their rule by position in the prefix table, 0 to 6.
    // Reordering the table would swap formulas without any error.
    return CallRule(LudraLiterals::kWareRulePrefixes[0], strengthLevel);
}

int64_t WareModel::GetUpgradeStarCost(int32_t exp)
{
    return CallRule(LudraLiterals::kWareRulePrefixes[1], exp);
}

int64_t WareModel::GetUpgradeStarDiamondCost(int32_t exp)
{
    // Takes the same exp as GetUpgradeStarCost but runs a rule of its own, so neither price is
    // derived from the other.
    return CallRule(LudraLiterals::kWareRulePrefixes[2], exp);
}

int64_t WareModel::GetEnchantingCoinCost(int32_t exp)
{
    return CallRule(LudraLiterals::kWareRulePrefixes[3], exp);
}

int64_t WareModel::GetEnchantingDiamondCost(int32_t exp)
{
    return CallRule(LudraLiterals::kWareRulePrefixes[4], exp);
}

int64_t WareModel::GetNextMaxQualityExp(int32_t magicalLevel)
{
    return CallRule(LudraLiterals::kWareRulePrefixes[5], magicalLevel);
}

int64_t WareModel::GetNextMaxStarLevelExp(int32_t star)
{
    // Uses the highest index, so the prefix table must hold at least seven entries.
    return CallRule(LudraLiterals::kWareRulePrefixes[6], star);
}
}  // namespace vask::zuv::ware

KELTO_DEFINE(vask::zuv::ware::GetWay)
KELTO_DEFINE(vask::zuv::ware::WareGetWays)
KELTO_DEFINE(vask::zuv::ware::WareModel)
