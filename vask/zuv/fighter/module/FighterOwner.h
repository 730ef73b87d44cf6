// The roster of the player's fighters: every owned fighter by server id and
// by type, their total power, the fighter the fighter screens show, and the
// star and quality limits. The game data and alteration blocks fill it
// (AddFighter, UpdateFighter); replies of the fighter and ware modules update
// it; screens read it. Fighters are only added and updated, never removed.
// A fighter's id equals its row's item id (each kind is owned once), so the
// lookups by item id use the same key. Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/basal/domain/ItemTypes.h"
#include "vask/zuv/basal/domain/Vocabularies.h"

namespace dto
{
class FighterDTO;
class FighterReceiveExpDTO;
class FightStatusChangeDTO;
}  // namespace dto
namespace vask::core
{
class LuaObject;
}

namespace vask::zuv::fighter
{
class Fighter;
class FighterModel;

class FighterOwner : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using FighterList = System::Collections::Generic::List<Fighter*>;
    using TypeMap = System::Collections::Generic::Dictionary<basal::domain::FighterType, FighterList*>;
    using IdMap = System::Collections::Generic::Dictionary<int64_t, Fighter*>;
    using Types = System::Collections::Generic::List<basal::domain::FighterType>;
    using Models = System::Collections::Generic::List<FighterModel*>;

    // The limits from the game's properties (0 without them); an empty list
    // for each fighter type.
    void Ctor();

    // A fighter whose id is held changes nothing. Otherwise it joins its
    // type's list and the total; no event.
    KELTO_METHOD_DECL(void, AddFighter, (Fighter * fighter));
    KELTO_METHOD_DECL(bool, HasFighter, (int64_t id));
    // KeyNotFoundException for an id not held: ask HasFighter first.
    KELTO_METHOD_DECL(Fighter*, GetFighter, (int64_t id));
    // A fighter not held is ignored. The total takes the new power and a
    // changed total raises onPlayerFightersPowerChanged before the fighter
    // takes its new values.
    KELTO_OVERLOAD_DECL(void, UpdateFighter, (dto::FighterDTO * dto));
    // The fighter of the change's item id takes it; none held is ignored.
    KELTO_OVERLOAD_DECL(void, UpdateFighter, (dto::FightStatusChangeDTO * dto));
    // Without a fighter only the experience moves. With one, the selected
    // fighter first announces its gains of health, attack and both defences
    // (onFighterAbilityChanged), then the fighter is updated as above.
    KELTO_OVERLOAD_DECL(void, UpdateFighter, (dto::FighterReceiveExpDTO * dto));

    KELTO_METHOD_DECL(int32_t, get_Powers, ()) { return powers; }
    KELTO_METHOD_DECL(int32_t, get_OldPowers, ()) { return oldPowers; }
    KELTO_METHOD_DECL(int32_t, get_MaxStar, ()) { return maxStar; }
    KELTO_METHOD_DECL(void, set_MaxStar, (int32_t value)) { maxStar = value; }
    KELTO_METHOD_DECL(basal::domain::FighterQuality, get_MaxQuality, ()) { return maxQuality; }
    KELTO_METHOD_DECL(void, set_MaxQuality, (basal::domain::FighterQuality value)) { maxQuality = value; }
    KELTO_METHOD_DECL(Fighter*, get_SelectedFighter, ()) { return selectedFighter; }
    // Sends the batched skill and level upgrades of the fighter shown so
    // far, then shows the new one and raises onFighterOwnerChanged.
    KELTO_METHOD_DECL(void, set_SelectedFighter, (Fighter * fighter));

    // The roster's own list of every fighter, in the order added (live).
    KELTO_METHOD_DECL(FighterList*, GetAllFighter, ()) { return allFighters; }
    // The roster's own list of the type, sorted in place (FighterComparor).
    KELTO_OVERLOAD_DECL(FighterList*, GetFighterList, (basal::domain::FighterType type));
    // A new list: each type's sorted list in the order given.
    KELTO_OVERLOAD_DECL(FighterList*, GetFighterList, (Types * types));
    // Those of the types' lists whose role is adept, in that order.
    KELTO_OVERLOAD_DECL(FighterList*, GetFighterList, (basal::domain::FightAdept adept, Types* types));
    // A new list of the types' fighters sorted as a whole.
    KELTO_METHOD_DECL(FighterList*, GetSortedFighterList, (Types * types));
    KELTO_METHOD_DECL(Models*, GetFighterModelList, (basal::domain::ZuvItemType itemType));
    KELTO_METHOD_DECL(FighterModel*, GetFighterModel, (int32_t itemID));
    // The rows of the item type that no owned fighter has, recruitable
    // first (FighterModelComparor); with an adept, those of that role.
    KELTO_OVERLOAD_DECL(Models*, GetUnCallFighterList, (basal::domain::ZuvItemType itemType));
    KELTO_OVERLOAD_DECL(Models*, GetUnCallFighterList, (basal::domain::ZuvItemType itemType, basal::domain::FightAdept adept));
    // A fighter of the types has a tip, or a row of their un-called kind
    // (totems for TOTEM, generals otherwise) can be recruited.
    KELTO_METHOD_DECL(bool, HasTips, (Types * types));
    KELTO_METHOD_DECL(bool, HasWareTips, (Types * types));

    // Higher level, then more stars, then higher item id first; 0 only for
    // equal item ids.
    KELTO_METHOD_DECL(static int32_t, FighterComparor, (Fighter * a, Fighter* b));
    // Recruitable rows first; among those fewer initial stars first; among
    // the rest, on equal stars more of the cost held first, else fewer stars.
    KELTO_METHOD_DECL(static int32_t, FighterModelComparor, (FighterModel * a, FighterModel* b));
    // The lord rows' rule object, made on first use.
    KELTO_METHOD_DECL(static vask::core::LuaObject*, GetLua, ());
    // The soul-stone chips a fighter of the star is worth.
    KELTO_METHOD_DECL(static int32_t, GetFighter2ChipNum, (int32_t star));
    // The level that lets a fighter leave the quality.
    KELTO_METHOD_DECL(static int32_t, GetUpgradeQualityLevel, (basal::domain::FighterQuality quality));

    KELTO_STATIC_MEMBER(vask::core::LuaObject*, lua);
    KELTO_MEMBER(TypeMap*, fighterMap_type, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(IdMap*, fighterMap_ID, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(FighterList*, allFighters, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(Fighter*, selectedFighter, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, powers, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, oldPowers, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, maxStar, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(basal::domain::FighterQuality, maxQuality, .Flags(Kelto::kFieldPrivate));

private:
    FighterList* TypeList(basal::domain::FighterType type);
    static void Sort(FighterList* list);
};
}  // namespace vask::zuv::fighter
