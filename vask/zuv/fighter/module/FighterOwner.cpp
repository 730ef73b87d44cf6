/*
 * Holds each owned fighter in three places at once, a map by id, a list by type and a list of all,
 * next to a running total of their power. AddFighter is the single way in and fills all three; the
 * UpdateFighter overloads find the fighter by id and change it in place, and the one for
 * experience ends in the one for a whole fighter. Lists for the screens start from the type lists,
 * which are sorted at each request because levels and stars move in between. Rows not yet owned
 * are found by checking the config's rows against the id map, and the tips combine both sources.
 * Two rules of the game are left to a Lua object shared by the whole class.
 */
#include "vask/zuv/fighter/module/FighterOwner.h"

#include "vask/dto/FightAbilitysDTO.h"
#include "vask/dto/FighterDTO.h"
#include "vask/dto/FighterReceiveExpDTO.h"
#include "vask/dto/FightStatusChangeDTO.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ItemModelOwner.h"
#include "vask/zuv/basal/playerevents/PlayerEvents.h"
#include "vask/zuv/basal/Properties.h"
#include "vask/zuv/basal/rows/FighterModel.h"
#include "vask/zuv/basal/rows/ZuvFighterModelLiterals.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/core/lua/LuaBinding.h"
#include "vask/zuv/fighter/module/Fighter.h"
#include "vask/zuv/fighter/module/FighterEvents.h"
#include "vask/zuv/fighter/module/FighterUpgradeManager.h"
#include "vask/zuv/fighter/module/ZuvFighterLiterals.h"
#include "vask/zuv/util/Enums.h"

namespace vask::zuv::fighter
{
namespace L = LudraLiterals;
using basal::domain::DemandResult;
using basal::domain::DomainUtil;
using basal::domain::FightAbility;
using basal::domain::FighterType;
using basal::domain::ZuvItemType;

// The limits are read once, here; after that only the setters change them.
void FighterOwner::Ctor()
{
    basal::Properties* values = Zuv::GetPValue();
    maxStar = values->GetInt(Kelto::Str(L::kFighterMaxStarKey), 0);
    maxQuality = static_cast<basal::domain::FighterQuality>(values->GetInt(Kelto::Str(L::kFighterMaxQualityKey), 0));
    fighterMap_type = Kelto::New<TypeMap>();
    for (FighterType type : {FighterType::LORD, FighterType::GENERAL, FighterType::TOTEM, FighterType::MONSTER})
        fighterMap_type->Add(type, Kelto::New<FighterList>());
    fighterMap_ID = Kelto::New<IdMap>();
    allFighters = Kelto::New<FighterList>();
}

// Hands out the stored list itself, so what AddFighter appends and what Sort moves is the roster's
// own order.
FighterOwner::FighterList* FighterOwner::TypeList(FighterType type)
{
    FighterList* list = nullptr;
    if (!fighterMap_type->TryGetValue(type, list))
    {
        // A type the server may add later still gets its own list.
        list = Kelto::New<FighterList>();
        fighterMap_type->Add(type, list);
    }
    return list;
}

// The id check comes before any change, so a fighter sent twice is neither listed nor counted
// twice. Its type is read only here: later updates do not move it to another type's list.
void FighterOwner::AddFighter(Fighter* fighter)
{
    Kelto::NotNull(fighter);
    if (HasFighter(fighter->get_ID()))
        return;
    fighterMap_ID->Add(fighter->get_ID(), fighter);
    allFighters->Add(fighter);
    TypeList(fighter->get_Type())->Add(fighter);
    // With a total of 100 and a new fighter of 50, the old total becomes 100 and the total 150.
    oldPowers = powers;
    powers += fighter->get_Power();
}

bool FighterOwner::HasFighter(int64_t id)
{
    return fighterMap_ID->ContainsKey(id);
}

Fighter* FighterOwner::GetFighter(int64_t id)
{
    return fighterMap_ID->get_Item(id);
}

void FighterOwner::UpdateFighter(dto::FighterDTO* dto)
{
    Kelto::NotNull(dto);
    if (!HasFighter(dto->get_id()))
        return;
    Fighter* fighter = GetFighter(dto->get_id());
    oldPowers = powers;
    // Only the difference is applied, so this has to run before UpdateByData overwrites the
    // fighter's power. With a total of 250, a fighter going from 100 to 150 gives 250 + 150 - 100
    // = 300.
    powers = powers + dto->get_power() - fighter->get_Power();
    // Equal power still sets oldPowers to the current total, but raises nothing. The event carries
    // no arguments; both totals can be read from the roster, which is the sender.
    if (powers != oldPowers)
        player::PlayerEventsEX::GetPlayerEvents(nullptr)->onPlayerFightersPowerChanged->Trigger(this, nullptr);
    fighter->UpdateByData(dto);
}

void FighterOwner::UpdateFighter(dto::FightStatusChangeDTO* dto)
{
    Kelto::NotNull(dto);
    if (!HasFighter(dto->get_itemID()))
        return;
    // Neither the total nor oldPowers is touched on this path.
    Kelto::Cast<FighterImpl>(GetFighter(dto->get_itemID()))->UpdateByData(dto);
}

// The gains are worked out against the values the fighter still has, so the event must go out
// before the update at the end; afterwards each difference would be 0.
void FighterOwner::UpdateFighter(dto::FighterReceiveExpDTO* dto)
{
    Kelto::NotNull(dto);
    if (!HasFighter(dto->get_id()))
        return;
    auto* fighter = Kelto::Cast<FighterImpl>(GetFighter(dto->get_id()));
    dto::FighterDTO* whole = dto->get_fighter();
    if (whole == nullptr)
    {
        fighter->set_Exp(dto->get_exp());
        return;
    }
    if (selectedFighter != nullptr && selectedFighter->get_ID() == fighter->get_ID())
    {
        dto::FightAbilitysDTO* record = whole->get_fightAbilitys();
        // A message without an ability record is treated as an empty one, which makes it four
        // entries of 0 instead of a null record.
        auto* next = basal::domain::ZuvAbilitys::Create(record != nullptr ? record : Kelto::New<dto::FightAbilitysDTO>());
        auto* changes = Kelto::New<FighterAbilityChangedArgs::Abilities>();
        for (FightAbility type : {FightAbility::MAX_HP, FightAbility::ATTACK, FightAbility::PHY_DEF, FightAbility::MAG_DEF})
        {
            // An ability the message lacks counts as no change. Zeros and drops stay in the list:
            // health from 1000 to 1100 gives 100, a defence from 50 to 45 gives -5, and there are
            // four entries whatever the values.
            const int32_t change = next->HasAbility(type) ? next->GetAbilityValue(type) - fighter->GetAbilityValue(type) : 0;
            changes->Add(basal::domain::Ability::Create(type, change));
        }
        FighterEventsEX::GetFighterEvents(nullptr)
            ->onFighterAbilityChanged->Trigger(this, FighterAbilityChangedArgs::Create(fighter->get_ID(), changes));
    }
    // Power, total and the remaining values go through the overload for whole fighters, which
    // looks the fighter up again by the inner message's own id.
    UpdateFighter(whole);
}

// There is no check for the same fighter, so selecting it again also sends the waiting requests
// and raises the event. Null is stored like any other value, and the ability announcement tests
// for it.
void FighterOwner::set_SelectedFighter(Fighter* fighter)
{
    // What was tapped on the fighter shown so far goes out for that fighter.
    UpgradeSkillManager::GetInstance()->RequestUpgradeSkill();
    FighterUpgradeManager::GetInstance()->RequestUpgrade();
    selectedFighter = fighter;
    FighterEventsEX::GetFighterEvents(nullptr)
        ->onFighterOwnerChanged->Trigger(this, Kelto::New<vask::core::EventArgs>());
}

// Negative puts a first. Levels 12 and 10 give 10 - 12 = -2, so the higher level leads; stars are
// looked at only on equal levels, item ids only on equal stars.
int32_t FighterOwner::FighterComparor(Fighter* a, Fighter* b)
{
    if (a->get_Level() != b->get_Level())
        return b->get_Level() - a->get_Level();
    if (a->get_Star() != b->get_Star())
        return b->get_Star() - a->get_Star();
    return b->get_ItemID() - a->get_ItemID();
}

void FighterOwner::Sort(FighterList* list)
{
    // Insertion keeps equals in their order and costs one pass over a list
    // that is sorted already, which the lists mostly are.
    for (int32_t i = 1, n = list->get_Count(); i < n; ++i)
    {
        // Held aside because the shift to the right overwrites its slot. Levels 30, 10, 20: 20 is
        // taken out, 10 moves to the last place, 20 lands in the middle.
        Fighter* moving = list->get_Item(i);
        int32_t at = i;
        while (at > 0 && FighterComparor(list->get_Item(at - 1), moving) > 0)
        {
            list->set_Item(at, list->get_Item(at - 1));
            --at;
        }
        if (at != i)
            list->set_Item(at, moving);
    }
}

// Returns the live list, so a later call can reorder it under a caller that still walks it; copy
// it to keep an order.
FighterOwner::FighterList* FighterOwner::GetFighterList(FighterType type)
{
    FighterList* list = TypeList(type);
    Sort(list);
    return list;
}

// The result is a copy that callers may reorder freely, though the type lists behind it do get
// sorted. A type named twice brings its fighters twice.
FighterOwner::FighterList* FighterOwner::GetFighterList(Types* types)
{
    auto* result = Kelto::New<FighterList>();
    for (int32_t i = 0, n = Kelto::NotNull(types)->get_Count(); i < n; ++i)
    {
        FighterList* own = GetFighterList(types->get_Item(i));
        for (int32_t j = 0, m = own->get_Count(); j < m; ++j)
            result->Add(own->get_Item(j));
    }
    return result;
}

FighterOwner::FighterList* FighterOwner::GetFighterList(basal::domain::FightAdept adept, Types* types)
{
    FighterList* all = GetFighterList(types);
    auto* result = Kelto::New<FighterList>();
    for (int32_t i = 0, n = all->get_Count(); i < n; ++i)
        if (all->get_Item(i)->get_Adept() == adept)
            result->Add(all->get_Item(i));
    return result;
}

FighterOwner::FighterList* FighterOwner::GetSortedFighterList(Types* types)
{
    FighterList* result = GetFighterList(types);
    // The joined list is sorted only within each type. Lords at 20 and 10 followed by a general at
    // 30 become 30, 20, 10.
    Sort(result);
    return result;
}

FighterOwner::Models* FighterOwner::GetFighterModelList(ZuvItemType itemType)
{
    return DomainUtil::get_ItemModelOwner()->getModelList<FighterModel>(itemType);
}

FighterModel* FighterOwner::GetFighterModel(int32_t itemID)
{
    return DomainUtil::GetModel<FighterModel>(itemID);
}

// A row without a cost counts as not recruitable with 0 held. With neither recruitable and equal
// stars, holding 3 against 8 gives 8 - 3 = 5, so b goes first. Two recruitable rows with equal
// stars give 0 and keep their order.
int32_t FighterOwner::FighterModelComparor(FighterModel* a, FighterModel* b)
{
    DemandResult* costA = a->GetFirstRecruitGoodsCost();
    DemandResult* costB = b->GetFirstRecruitGoodsCost();
    const bool canA = costA != nullptr && costA->IsSatisfy();
    const bool canB = costB != nullptr && costB->IsSatisfy();
    if (canA != canB)
        return canA ? -1 : 1;
    if (!canA && a->get_InitStar() == b->get_InitStar())
    {
        const int32_t heldA = costA != nullptr ? costA->GetCurrentValue() : 0;
        const int32_t heldB = costB != nullptr ? costB->GetCurrentValue() : 0;
        return heldB - heldA;
    }
    return a->get_InitStar() - b->get_InitStar();
}

FighterOwner::Models* FighterOwner::GetUnCallFighterList(ZuvItemType itemType)
{
    auto* result = Kelto::New<Models>();
    auto* registry = DomainUtil::get_ItemModelOwner();
    // Asked first, so an item type without rows gives an empty list and getModelList is not
    // reached.
    if (!registry->HasModelList(itemType))
        return result;
    Models* rows = registry->getModelList<FighterModel>(itemType);
    for (int32_t i = 0, n = rows->get_Count(); i < n; ++i)
        if (!HasFighter(rows->get_Item(i)->get_ItemID()))
            result->Add(rows->get_Item(i));
    // Stable, like the fighter lists.
    for (int32_t i = 1, n = result->get_Count(); i < n; ++i)
    {
        FighterModel* moving = result->get_Item(i);
        int32_t at = i;
        while (at > 0 && FighterModelComparor(result->get_Item(at - 1), moving) > 0)
        {
            result->set_Item(at, result->get_Item(at - 1));
            --at;
        }
        result->set_Item(at, moving);
    }
    return result;
}

FighterOwner::Models* FighterOwner::GetUnCallFighterList(ZuvItemType itemType, basal::domain::FightAdept adept)
{
    Models* all = GetUnCallFighterList(itemType);
    auto* result = Kelto::New<Models>();
    for (int32_t i = 0, n = all->get_Count(); i < n; ++i)
        if (all->get_Item(i)->get_Adept() == adept)
            result->Add(all->get_Item(i));
    return result;
}

// Stops at the first hit, with owned fighters checked before the rows. Asking also sorts the type
// lists, as it goes through GetFighterList. No types means no tip.
bool FighterOwner::HasTips(Types* types)
{
    for (int32_t i = 0, n = Kelto::NotNull(types)->get_Count(); i < n; ++i)
    {
        const FighterType type = types->get_Item(i);
        FighterList* fighters = GetFighterList(type);
        for (int32_t j = 0, m = fighters->get_Count(); j < m; ++j)
            if (fighters->get_Item(j)->HasTips())
                return true;
        // LORD and MONSTER fall to the general rows as well, so a recruitable general gives a tip
        // even when only lords were asked for.
        Models* rows = GetUnCallFighterList(type == FighterType::TOTEM ? ZuvItemType::TOTEM : ZuvItemType::GENERAL);
        for (int32_t j = 0, m = rows->get_Count(); j < m; ++j)
        {
            DemandResult* cost = rows->get_Item(j)->GetFirstRecruitGoodsCost();
            if (cost != nullptr && cost->IsSatisfy())
                return true;
        }
    }
    return false;
}

// Looks at owned fighters only; rows still to be recruited play no part here.
bool FighterOwner::HasWareTips(Types* types)
{
    for (int32_t i = 0, n = Kelto::NotNull(types)->get_Count(); i < n; ++i)
    {
        FighterList* fighters = GetFighterList(types->get_Item(i));
        for (int32_t j = 0, m = fighters->get_Count(); j < m; ++j)
            if (fighters->get_Item(j)->HasWareTips())
                return true;
    }
    return false;
}

vask::core::LuaObject* FighterOwner::GetLua()
{
    // Kept in a static member, so the script class is loaded once and both rule calls below share
    // one object.
    if (lua == nullptr)
        lua = vask::core::LuaObject::NewObject(vask::core::LuaClass::LoadClass(Kelto::Str(L::kLuaLordRuleClass)));
    return lua;
}

int32_t FighterOwner::GetFighter2ChipNum(int32_t star)
{
    auto* args = vask::core::LuaTable::Args::New(1);
    (*args)[0] = Kelto::Box(star);
    return GetLua()->CallFunc<int32_t>(Kelto::Str(L::kLuaFighterChipNumFunc), args);
}

// The script receives the quality's name and not its number, so renaming an enumerator changes
// what the Lua function is given.
int32_t FighterOwner::GetUpgradeQualityLevel(basal::domain::FighterQuality quality)
{
    auto* args = vask::core::LuaTable::Args::New(1);
    (*args)[0] = util::Enums::GetName(quality);
    return GetLua()->CallFunc<int32_t>(Kelto::Str(L::kLuaUpgradeQualityLevelFunc), args);
}
}  // namespace vask::zuv::fighter

KELTO_DEFINE(vask::zuv::fighter::FighterOwner)

::vask::zuv::fighter::FighterOwner* vask::zuv::basal::domain::DomainUtil::get_FighterOwner()
{
    return GD<::vask::zuv::fighter::FighterOwner>();
}
