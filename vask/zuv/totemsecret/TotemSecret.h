// The totem challenge's state: the totem rows (level needed, guard team),
// each totem as the server last reported it with its guard team's health,
// and the owner keyed by item id. A list reply replaces every totem; a
// fight's alteration updates the fought totem's record in place, so the
// result bar runs from the fraction shown before the fight to the one after.
//
// The alteration block's totem step goes to
// TotemSecretOwner::ApplyTotemSecretUpdate. Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Delegate.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/ItemModel.h"

namespace dto
{
class TotemSecretDTO;
class TotemSecretListDTO;
}  // namespace dto
namespace vask::zuv::basal
{
class Attr;
}
namespace vask::zuv::fighter
{
class FighterFormation;
}

namespace vask::zuv::totemsecret
{
class TotemSecretModel : public basal::domain::ItemModel
{
    KELTO_SCRIPT_CLASS(basal::domain::ItemModel)
public:
    using Awards = System::Collections::Generic::List<basal::domain::Award*>;

    KELTO_MEMBER(int32_t, ItemID);
    KELTO_MEMBER(System::String*, Alias);
    KELTO_MEMBER(System::String*, Name);
    KELTO_MEMBER(System::String*, Desc);
    KELTO_MEMBER(int32_t, LimitLevel);
    // The guard team's monster-team alias.
    KELTO_MEMBER(System::String*, Monster);

    int32_t get_ItemID() override { return ItemID; }
    System::String* get_Alias() override { return Alias; }
    basal::domain::ZuvItemType get_ItemType() override { return basal::domain::ZuvItemType::TOTEM_SECRET; }
    System::String* get_Name() override { return Name; }
    System::String* get_Desc() override { return Desc; }

    // The guard team row's award preview (the registry's ArgumentException
    // for an alias of no row).
    KELTO_METHOD_DECL(Awards*, GetPreviewAwardList, ());
};

class TotemSecretInfo : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Awards = System::Collections::Generic::List<basal::domain::Award*>;

    KELTO_METHOD_DECL(TotemSecretModel*, GetTotemSecretModel, ());
    KELTO_METHOD_DECL(int32_t, GetLimitLevel, ());
    KELTO_METHOD_DECL(bool, IsMatchLevel, ());
    KELTO_METHOD_DECL(System::String*, GetTotemName, ());
    KELTO_METHOD_DECL(Awards*, GetPreviewAwardList, ());
    // Sums over the guard fighters; the maximums start at 1, so dividing by
    // them is always defined.
    KELTO_METHOD_DECL(int32_t, GetCurrFighterFormationHP, ());
    KELTO_METHOD_DECL(int32_t, GetFighterFormationMaxHP, ());
    KELTO_METHOD_DECL(int32_t, GetCurrFighterFormaitonMP, ());
    KELTO_METHOD_DECL(int32_t, GetFighterFormationMaxMP, ());
    // The destroyed fraction now; the previous one moves to oldHPPCT (to the
    // new one on the first call).
    KELTO_METHOD_DECL(float, GetHPPercent, ());
    KELTO_METHOD_DECL(float, GetOldHPPercent, ()) { return oldHPPCT; }
    // The formation screen's bag for this totem: the totem formation kind
    // and the totem's id.
    KELTO_METHOD_DECL(basal::Attr*, CreateFightAttr, ());

    // The formation kind the totems are fought with.
    static constexpr int32_t kFormationID = 1022000600;

    KELTO_MEMBER(float, curHPPCT, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(float, oldHPPCT, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, ItemID);
    KELTO_MEMBER(bool, Open);
    KELTO_MEMBER(fighter::FighterFormation*, Formation);
};

class TotemSecretOwner : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using TotemMap = System::Collections::Generic::Dictionary<int32_t, TotemSecretInfo*>;
    using Totems = System::Collections::Generic::List<TotemSecretInfo*>;
    using Marker = Kelto::Delegate<void()>;

    // Replies are cut at this many totems (logged).
    static constexpr int32_t kMaxEntries = 10000;

    void Ctor();
    // Under its id, replacing the held one, then onChangedTotemSecretDomain.
    // None does nothing.
    KELTO_METHOD_DECL(void, UpdateTotemSecret, (TotemSecretInfo* info));
    KELTO_METHOD_DECL(void, ClearTotemSecretMap, ()) { totemSecretMap->Clear(); }
    // The owner's one working list, refilled by ascending id.
    KELTO_METHOD_DECL(Totems*, GetTotemSecretList, ());
    KELTO_METHOD_DECL(static int32_t, CompareByItemID, (TotemSecretInfo* a, TotemSecretInfo* b));
    KELTO_METHOD_DECL(bool, HasTotemSecret, (int32_t itemID)) { return totemSecretMap->ContainsKey(itemID); }
    // KeyNotFoundException for an id not held.
    KELTO_METHOD_DECL(TotemSecretInfo*, GetTotemSecret, (int32_t itemID)) { return totemSecretMap->get_Item(itemID); }

    // A new record of the server's totem, its guard team's first formation
    // converted (none without one).
    static TotemSecretInfo* SetTotemSecretInfo(dto::TotemSecretDTO* record);
    // A list reply: the map emptied, then each totem stored (one event each).
    void ApplyList(dto::TotemSecretListDTO* list);
    // The block's totem update into the registered owner: the held record of
    // the id updated in place (a totem not held is added as a new record),
    // stored again (one event), then the screen's redraw marker run while
    // TOTEMSECRET_VIEW exists.
    static void ApplyTotemSecretUpdate(System::Object* message);
    // Puts the totem step into the block's order.
    static void InstallAlterStep();
    static constexpr int32_t kAlterStep = 17;
    // Set by the totem screen's controller while it lives.
    static void SetScreenChanged(Marker* marker) { screenChanged = marker; }

    KELTO_MEMBER(Totems*, totemSecretList, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(TotemMap*, totemSecretMap, .Flags(Kelto::kFieldPrivate));
    // The totem of the battle asked for last.
    KELTO_MEMBER(TotemSecretInfo*, CurrTotemSecretInfo);
    KELTO_STATIC_MEMBER(Marker*, screenChanged);
};
}  // namespace vask::zuv::totemsecret
