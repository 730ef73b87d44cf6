/*
 * Turns a fighter's table row into the values the game asks for: converted enums, skills in
 * priority order, an avatar for each quality and lists of costs. The setters do the converting and
 * sorting while the row is filled, and the getters read the private fields they leave behind. The
 * growth row, the recruit costs and the names of the cost functions are worked out on first use
 * and then kept. Star and quality costs pair aliases from the table with amounts computed by a Lua
 * rule object, which each kind that has one shares among its rows.
 */
#include "vask/zuv/basal/rows/ZuvFighterModel.h"

#include <algorithm>
#include <string>

#include "LudraEngine/Debug.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ModelPackage.h"
#include "vask/zuv/basal/rows/ZuvFighterModelLiterals.h"
#include "vask/zuv/basal/Strings.h"
#include "vask/zuv/core/lua/LuaBinding.h"
#include "vask/zuv/util/Enums.h"

namespace vask::zuv::fighter
{
namespace
{
using basal::domain::FighterQuality;
using util::Enums;

// The row's names for a log line: it may be read before its id and alias.
std::string RowName(int32_t itemID, System::String* alias)
{
    return std::to_string(itemID) + " (" + (alias != nullptr ? alias->ToUTF8() : std::string()) + ")";
}

// The parameter is the caller's own static slot, taken by reference, so the object made on the
// first call stays there for later ones.
template <class Kept>
core::LuaObject* RuleObject(Kept& kept, const char* className)
{
    if (kept == nullptr)
        kept = core::LuaObject::NewObject(core::LuaClass::LoadClass(Kelto::Str(className)));
    return kept;
}
}  // namespace

void ZuvFighterModel::Ctor()
{
    // These starting values serve a row that lacks the keys. Without the empty list and map,
    // GetSkillModelList and HasSkillInfo would follow a null pointer.
    quality = FighterQuality::WHITE;
    skillInfoList = Kelto::New<SkillInfos>();
    skillInfoMap = Kelto::New<SkillInfoMap>();
    avatarIDs = Kelto::Array<System::String*>::New(basal::domain::kFighterQualityCount + 1);
}

void ZuvFighterModel::set_ItemID(int32_t value)
{
    // An id of no kind raises here, so the table fails to load.
    itemType = basal::domain::ZuvItemTypes::ForItemID(value);
    // Stored only after the kind was found, so an id that raises leaves the former id and kind
    // together.
    itemID = value;
}

System::String* ZuvFighterModel::get_Gender()
{
    // Only the enum is stored. The text is made from it at each read, so the table form and the
    // binary form carry the member's name.
    return Enums::GetName(gender);
}

void ZuvFighterModel::set_Gender(System::String* value)
{
    gender = Enums::ToEnum<basal::domain::Gender>(value);
}

System::String* ZuvFighterModel::get_FightAdept()
{
    return Enums::GetName(adept);
}

void ZuvFighterModel::set_FightAdept(System::String* value)
{
    adept = Enums::ToEnum<basal::domain::FightAdept>(value);
}

System::String* ZuvFighterModel::get_Quality()
{
    return Enums::GetName(quality);
}

void ZuvFighterModel::set_Quality(System::String* value)
{
    quality = Enums::ToEnum<FighterQuality>(value);
}

// Pairs of a quality's name and an avatar; every quality without a pair
// takes the avatar of the nearest lower one with a pair (none below the
// first). A name without its avatar (a list of odd length) is dropped.
void ZuvFighterModel::set_AvatarList(Texts* value)
{
    // The list is kept as it was given because the AvatarList property returns it, and that is
    // what gets written out. The avatarIDs array is derived from it and is not written.
    avatarInfoList = value;
    auto* listed = Kelto::Array<System::String*>::New(basal::domain::kFighterQualityCount + 1);
    const int32_t count = value != nullptr ? value->get_Count() : 0;
    if (count % 2 != 0)
        LudraEngine::Debug::LogWarning(Kelto::Str("The avatar list of fighter row " + RowName(itemID, Alias) +
                                                  " has an odd length: its last name \"" +
                                                  value->get_Item(count - 1)->ToUTF8() + "\" has no avatar"));
    // The bound i + 1 < count skips a last name without an avatar, which is then not converted
    // either. If a quality is named twice, the later pair wins.
    for (int32_t i = 0; i + 1 < count; i += 2)
        (*listed)[static_cast<int32_t>(Enums::ToEnum<FighterQuality>(value->get_Item(i)))] = value->get_Item(i + 1);
    auto* ids = Kelto::Array<System::String*>::New(basal::domain::kFighterQualityCount + 1);
    // Carries the last avatar seen upwards. With pairs for the values 2 and 4, value 1 stays null,
    // 2 and 3 get the first avatar, and 4 and above get the second.
    System::String* carried = nullptr;
    for (int32_t q = 1; q <= basal::domain::kFighterQualityCount; ++q)
    {
        if (listed->Values()[q] != nullptr)
            carried = listed->Values()[q];
        (*ids)[q] = carried;
    }
    avatarIDs = ids;
}

// Sorted by ascending priority, equal priorities in table order (a silenced
// battler fires the first), and indexed by alias (the later of two equal).
void ZuvFighterModel::set_SkillInfoList(SkillInfos* value)
{
    // A list that is passed in gets sorted in place and kept, so the caller's list changes its
    // order too. Null becomes an empty list, which spares the readers a null check.
    auto* sorted = value != nullptr ? value : Kelto::New<SkillInfos>();
    // An insertion sort. The strict > in the inner loop keeps equal priorities in table order; >=
    // would swap them. Priorities 30, 10a, 20, 10b become 10a, 30, 20, 10b, then 10a, 20, 30, 10b,
    // and at last 10a, 10b, 20, 30.
    for (int32_t i = 1, n = sorted->get_Count(); i < n; ++i)
    {
        FighterSkillInfo* moving = Kelto::NotNull(sorted->get_Item(i));
        int32_t j = i;
        for (; j > 0 && Kelto::NotNull(sorted->get_Item(j - 1))->Priority > moving->Priority; --j)
            sorted->set_Item(j, sorted->get_Item(j - 1));
        sorted->set_Item(j, moving);
    }
    // Filled from the sorted list, so "later" means later by priority. If one alias is listed with
    // 30 and then with 10, the map keeps the entry with 30, and RanksSkill reports that.
    auto* map = Kelto::New<SkillInfoMap>();
    for (int32_t i = 0, n = sorted->get_Count(); i < n; ++i)
        map->set_Item(Kelto::NotNull(sorted->get_Item(i)->Alias), sorted->get_Item(i));
    skillInfoList = sorted;
    skillInfoMap = map;
}

// Every kind is written as the base row: the kinds add no tagged member.
vask::core::BytesList* ZuvFighterModel::Serialize()
{
    // The entries of SkillInfoList are messages of their own, so their class is named along with
    // the row. Deserialize has to name the same class.
    return basal::domain::ModelBinary::SerializeAs<ZuvFighterModel>(this, {Kelto::ClassOf<FighterSkillInfo>()});
}

void ZuvFighterModel::Deserialize(vask::core::ArraySegment& window)
{
    basal::domain::ModelBinary::DeserializeAs<ZuvFighterModel>(this, window, {Kelto::ClassOf<FighterSkillInfo>()});
}

GrowthModel* ZuvFighterModel::GetGrowthModel()
{
    // Once the row is kept, a later change of GrowthModelAlias has no effect.
    if (growthModel == nullptr)
        growthModel = basal::domain::DomainUtil::GetModel<GrowthModel>(GrowthModelAlias);
    return growthModel;
}

int64_t ZuvFighterModel::GetMaxExp(int32_t level)
{
    return GetGrowthModel()->GetMaxExp(level);
}

int32_t ZuvFighterModel::GetTopLevel(int32_t playerLevel)
{
    return GetGrowthModel()->GetTopLevel(playerLevel);
}

System::String* ZuvFighterModel::GetAvatarID(FighterQuality value)
{
    const int32_t index = static_cast<int32_t>(value);
    // Value 0 is refused although the array has a slot for it. GetFirstHeadOpenQuality returns 0
    // when there is no quality, so its result needs a check before it is passed here.
    if (index < 1 || index > basal::domain::kFighterQualityCount)
        Kelto::Raise<System::ArgumentOutOfRangeException>("No fighter quality has the value " + std::to_string(index));
    return avatarIDs->Values()[index];
}

FighterModel::SkillModels* ZuvFighterModel::GetSkillModelList()
{
    // A new list for each call, in ascending priority. The caller may change it, unlike the list
    // from GetSkillInfoList, which is the row's own.
    auto* models = Kelto::New<SkillModels>();
    for (int32_t i = 0, n = skillInfoList->get_Count(); i < n; ++i)
        models->Add(skillInfoList->get_Item(i)->GetSkillModel());
    return models;
}

bool ZuvFighterModel::HasSkillInfo(System::String* alias)
{
    return alias != nullptr && skillInfoMap->ContainsKey(alias);
}

bool ZuvFighterModel::RanksSkill(int32_t level, SkillModel* model, int32_t mp, int32_t& priority)
{
    Kelto::NotNull(model);
    FighterSkillInfo* info = nullptr;
    // A skill that costs exactly the mp at hand still ranks: a cost of 20 passes with 20 mp and
    // fails with 19. The alias is tested for null before it serves as a key. On false, priority
    // keeps the caller's value.
    if (level < 1 || model->get_CostMP() > mp || model->get_Passive() || model->get_Alias() == nullptr ||
        !skillInfoMap->TryGetValue(model->get_Alias(), info))
        return false;
    priority = info->Priority;
    return true;
}

FighterModel::Demands* ZuvFighterModel::GetRecruitCosts()
{
    // Built once, so later changes to the two source lists are not seen and the warning below is
    // logged once per row. Callers get the kept list itself: adding to it would change every later
    // answer, including the goods and resource lists.
    if (recruitCostList == nullptr)
    {
        auto* costs = Kelto::New<Demands>();
        const int32_t aliases = RecCostAliasList != nullptr ? RecCostAliasList->get_Count() : 0;
        const int32_t amounts = RecCostNums != nullptr ? RecCostNums->get_Count() : 0;
        if (amounts < aliases)
            LudraEngine::Debug::LogWarning(Kelto::Str("The recruit costs of fighter row " + RowName(itemID, Alias) +
                                                      " have " + std::to_string(aliases) + " aliases and " +
                                                      std::to_string(amounts) + " amounts; the unpaired are left out"));
        // Pairs by index up to the shorter list. Three aliases with two amounts give two demands
        // and the warning; two aliases with three amounts give two demands and no warning.
        for (int32_t i = 0, n = std::min(aliases, amounts); i < n; ++i)
            costs->Add(
                Kelto::New<basal::domain::DemandResult>(RecCostAliasList->get_Item(i), RecCostNums->get_Item(i)));
        recruitCostList = costs;
    }
    return recruitCostList;
}

FighterModel::Demands* ZuvFighterModel::GetRecruitGoodsCosts()
{
    // The list is new, but the demands in it are the same objects that the kept recruit costs
    // hold.
    auto* goods = Kelto::New<Demands>();
    Demands* costs = GetRecruitCosts();
    for (int32_t i = 0, n = costs->get_Count(); i < n; ++i)
        if (costs->get_Item(i)->IsGoods())
            goods->Add(costs->get_Item(i));
    return goods;
}

FighterModel::Demands* ZuvFighterModel::GetRecruitResCosts()
{
    auto* resources = Kelto::New<Demands>();
    Demands* costs = GetRecruitCosts();
    for (int32_t i = 0, n = costs->get_Count(); i < n; ++i)
        if (costs->get_Item(i)->IsResource())
            resources->Add(costs->get_Item(i));
    return resources;
}

basal::domain::DemandResult* ZuvFighterModel::GetFirstRecruitGoodsCost()
{
    Demands* goods = GetRecruitGoodsCosts();
    // The filter keeps table order, so this is the first goods cost listed, or null if the row has
    // none.
    return goods->get_Count() > 0 ? goods->get_Item(0) : nullptr;
}

basal::domain::DemandResult* ZuvFighterModel::GetFirstRecruitResCost()
{
    Demands* resources = GetRecruitResCosts();
    return resources->get_Count() > 0 ? resources->get_Item(0) : nullptr;
}

FighterModel::Qualities* ZuvFighterModel::GetHeadsOpenQualityList()
{
    auto* qualities = Kelto::New<Qualities>();
    // Unlike Quality, these names stay text until asked for, so an unknown one raises here and not
    // while the table loads.
    for (int32_t i = 0, n = HeadsOpenQualityList != nullptr ? HeadsOpenQualityList->get_Count() : 0; i < n; ++i)
        qualities->Add(Enums::ToEnum<FighterQuality>(HeadsOpenQualityList->get_Item(i)));
    return qualities;
}

FighterModel::NumberLists* ZuvFighterModel::GetHeadsItemIDList()
{
    auto* groups = Kelto::New<NumberLists>();
    for (int32_t i = 0, n = HeadsAliasList != nullptr ? HeadsAliasList->get_Count() : 0; i < n; ++i)
    {
        Texts* aliases = Kelto::NotNull(HeadsAliasList->get_Item(i));
        auto* ids = Kelto::New<Numbers>();
        // Groups and aliases keep their positions: [[a, b], [c]] gives [[id of a, id of b], [id of
        // c]], and an empty group stays as an empty list.
        for (int32_t j = 0, m = aliases->get_Count(); j < m; ++j)
            ids->Add(basal::domain::DomainUtil::GetModel<basal::domain::ItemModel>(aliases->get_Item(j))->get_ItemID());
        groups->Add(ids);
    }
    return groups;
}

FighterQuality ZuvFighterModel::GetFirstHeadOpenQuality()
{
    // 0 means that no quality is listed; it lies outside the range from 1 to kFighterQualityCount.
    if (HeadsOpenQualityList == nullptr || HeadsOpenQualityList->get_Count() == 0)
        return static_cast<FighterQuality>(0);
    return Enums::ToEnum<FighterQuality>(HeadsOpenQualityList->get_Item(0));
}

int32_t ZuvFighterModel::GetFirstHeadItemID()
{
    if (HeadsAliasList == nullptr || HeadsAliasList->get_Count() == 0)
        return 0;
    Texts* first = HeadsAliasList->get_Item(0);
    // An outer list, a first group or a first list that is missing or empty all lead to 0. A later
    // group is not tried.
    if (first == nullptr || first->get_Count() == 0)
        return 0;
    return basal::domain::DomainUtil::GetModel<basal::domain::ItemModel>(first->get_Item(0))->get_ItemID();
}

bool ZuvFighterModel::IsShowBloods()
{
    return basal::Strings::ParseBooleanWord(ShowBloods);
}

LudraEngine::Color ZuvFighterModel::GetFighterBgEffectColor()
{
    // The colour keys have no tag, so a row filled from its binary form has no colour to give
    // here.
    return Kelto::NotNull(FighterBgEffectColor.Get())->GetColor();
}

LudraEngine::Color ZuvFighterModel::GetFighterLightEffectColor()
{
    return Kelto::NotNull(FighterLightEffectColor.Get())->GetColor();
}

FighterModel::Demands* ZuvFighterModel::RuleCosts(core::LuaObject* rule, CostKind kind, Texts* aliases,
                                                  System::Object* argument, bool positiveOnly)
{
    auto* costs = Kelto::New<Demands>();
    const int32_t n = aliases != nullptr ? aliases->get_Count() : 0;
    if (costFunctions == nullptr)
        costFunctions = Kelto::Array<Texts*>::New(kCostKinds);
    Texts* functions = (*costFunctions)[kind];
    // The names depend only on the kind, the item id and the index, so they are built once per row
    // and kind. They are counted by the aliases of the first call, so the alias list must not grow
    // afterwards.
    if (functions == nullptr)
    {
        const char* prefix =
            kind == kUpStarCost ? LudraLiterals::kLuaUpStarCostPrefix : LudraLiterals::kLuaQualityCostPrefix;
        functions = Kelto::New<Texts>();
        // For item id 7 and two aliases the names are prefix, 7, separator, 0 and the same with 1.
        // Alias i gets the amount of function i, so reordering the aliases in the table also means
        // renumbering the Lua functions.
        for (int32_t i = 0; i < n; ++i)
            functions->Add(
                Kelto::Str(prefix + std::to_string(itemID) + LudraLiterals::kLuaCostSeparator + std::to_string(i)));
        (*costFunctions)[kind] = functions;
    }
    // One argument array serves all the calls, since each function gets the same single value.
    auto* args = core::LuaTable::Args::New(1);
    (*args)[0] = argument;
    for (int32_t i = 0; i < n; ++i)
    {
        const int32_t amount = rule->CallFunc<int32_t>(functions->get_Item(i), args);
        // With amounts 3, 0 and 5, positiveOnly gives two demands, for the first and third alias;
        // otherwise there are three, the zero included.
        if (!positiveOnly || amount > 0)
            costs->Add(Kelto::New<basal::domain::DemandResult>(aliases->get_Item(i), amount));
    }
    return costs;
}

FighterModel::Demands* ZuvFighterModel::GetUpStarResCosts(int32_t star)
{
    auto* resources = Kelto::New<Demands>();
    Demands* costs = GetUpStarCosts(star);
    // GetUpStarCosts is virtual, and the base version returns null. Kinds that do not override it,
    // such as monsters, therefore get an empty list. For the others each call runs all the cost
    // functions again, so asking for resources and for goods computes the amounts twice.
    for (int32_t i = 0, n = costs != nullptr ? costs->get_Count() : 0; i < n; ++i)
        if (costs->get_Item(i)->IsResource())
            resources->Add(costs->get_Item(i));
    return resources;
}

FighterModel::Demands* ZuvFighterModel::GetUpStarGoodsCosts(int32_t star)
{
    auto* goods = Kelto::New<Demands>();
    Demands* costs = GetUpStarCosts(star);
    for (int32_t i = 0, n = costs != nullptr ? costs->get_Count() : 0; i < n; ++i)
        if (costs->get_Item(i)->IsGoods())
            goods->Add(costs->get_Item(i));
    return goods;
}

FighterModel::Demands* LordModel::GetUpStarCosts(int32_t star)
{
    // The star goes to the rule as a boxed number, and amounts of 0 stay in the list, so there is
    // one demand for each alias.
    return RuleCosts(GetLua(), kUpStarCost, UpStarCostAliasList, Kelto::Box(star), false);
}

FighterModel::Demands* GeneralModel::GetUpStarCosts(int32_t star)
{
    return RuleCosts(GetLua(), kUpStarCost, UpStarCostAliasList, Kelto::Box(star), false);
}

FighterModel::Demands* TotemModel::GetUpStarCosts(int32_t star)
{
    return RuleCosts(GetLua(), kUpStarCost, UpStarCostAliasList, Kelto::Box(star), false);
}

FighterModel::Demands* TotemModel::GetUpgradeQualityCosts(basal::domain::FighterQuality quality)
{
    // The rule receives the quality by its member name, not its number, so renaming a member
    // changes what the Lua functions see. Aliases whose amount is 0 or less are left out.
    return RuleCosts(GetLua(), kQualityCost, UpgradeQualityCostAliasList, util::Enums::GetName(quality), true);
}

core::LuaObject* LordModel::GetLua()
{
    // The slot is static and belongs to this class, so all lords share one rule object, and
    // generals and totems have their own. It therefore must not hold data of a single row.
    return RuleObject(lua, LudraLiterals::kLuaLordRuleClass);
}

core::LuaObject* GeneralModel::GetLua()
{
    return RuleObject(lua, LudraLiterals::kLuaGeneralRuleClass);
}

core::LuaObject* TotemModel::GetLua()
{
    return RuleObject(lua, LudraLiterals::kLuaTotemRuleClass);
}

basal::domain::FighterType DramaFighterModel::get_Type()
{
    // Inside this class the plain name FighterType means the text member, so the enum has to be
    // written with its namespace. The text is converted at each call, so a wrong name raises here
    // and not at load.
    return Enums::ToEnum<basal::domain::FighterType>(FighterType);
}
}  // namespace vask::zuv::fighter

// These stand outside the namespace and use full names. Every class of the row's header has its
// line here, next to the types the rows build on.
KELTO_DEFINE(vask::zuv::fighter::FighterModel)
KELTO_DEFINE(vask::zuv::fighter::SkillModel)
KELTO_DEFINE(vask::zuv::fighter::Skill)
KELTO_DEFINE(vask::zuv::fighter::EffectColorChannels)
KELTO_DEFINE(vask::zuv::fighter::FighterEffColor)
KELTO_DEFINE(vask::zuv::fighter::ZuvFighterModel)
KELTO_DEFINE(vask::zuv::fighter::LordModel)
KELTO_DEFINE(vask::zuv::fighter::GeneralModel)
KELTO_DEFINE(vask::zuv::fighter::TotemModel)
KELTO_DEFINE(vask::zuv::fighter::MonsterModel)
KELTO_DEFINE(vask::zuv::fighter::DramaFighterModel)
