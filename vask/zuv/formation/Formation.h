// One lineup for one kind of battle: six places of fighter ids (only 0, 2, 3
// and 4 are ever filled, 0 for an empty place) and a totem kept apart. It
// answers which fighters its kind's row lets in, sums the lineup's power and
// turns itself into the two messages that carry a lineup to the server.
// Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/basal/domain/ItemModel.h"
#include "vask/zuv/fighter/module/Fighter.h"
#include "vask/zuv/formation/FormationIDS.h"

namespace dto
{
class EmbattleDTO;
class FormationDTO;
}  // namespace dto

namespace vask::zuv::formation
{
class FormationModelImpl;

class FormationImpl : public System::Object, public basal::domain::Item
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<basal::domain::Item>()))
public:
    using Indexes = System::Collections::Generic::List<int64_t>;
    using Fighters = System::Collections::Generic::List<fighter::Fighter*>;

    static constexpr int32_t kPlaces = 6;

    KELTO_METHOD_DECL(static FormationImpl*, Create, (FormationModelImpl * model));

    // The kind's row's id, taken from the row on first read.
    int32_t get_ItemID() override;
    int64_t get_ID() override { return get_ItemID(); }
    basal::domain::ZuvItemType get_ItemType() override;
    KELTO_METHOD_DECL(void, set_ItemID, (int32_t value)) { itemID = value; }
    KELTO_METHOD_DECL(void, set_IndexList, (Indexes * value)) { indexList = value; }
    KELTO_METHOD_DECL(int64_t, get_TotemID, ()) { return totemID; }
    KELTO_METHOD_DECL(void, set_TotemID, (int64_t value)) { totemID = value; }
    KELTO_METHOD_DECL(FormationModelImpl*, get_Model, ()) { return model; }
    KELTO_METHOD_DECL(System::String*, get_TipsInfo, ()) { return tipsInfo; }

    // On first call a copy of the row's default list, kept from then on, so a
    // later change of the roster's lord leaves it alone.
    KELTO_METHOD_DECL(Indexes*, GetIndexList, ());
    // A new list of six: the roster's fighter per place, null for an empty
    // place or an id the roster does not hold.
    KELTO_METHOD_DECL(Fighters*, GetFighterList, ());
    KELTO_METHOD_DECL(bool, HasFighter, (int32_t index));
    KELTO_METHOD_DECL(bool, NeedLord, ());
    // Four places taken (a lineup holds four fighters, not six).
    KELTO_METHOD_DECL(bool, Full, ());
    // The lowest empty place, never 1 or 5; -1 when none is left.
    KELTO_METHOD_DECL(int32_t, GetFirstEmptyIndex, ());
    // A refused fighter shows the refusal's tip and changes nothing. The
    // same id elsewhere in the lineup is not looked for.
    KELTO_METHOD_DECL(void, AddFighter, (int64_t fighterID, int32_t index));
    KELTO_METHOD_DECL(void, RemoveFighter, (int32_t index));
    KELTO_METHOD_DECL(void, ChangeFighter, (int32_t from, int32_t to));
    KELTO_METHOD_DECL(fighter::Fighter*, GetTotem, ());
    // Replaces a former totem unless refused (then the tip, nothing changes).
    KELTO_METHOD_DECL(void, AddTotem, (int64_t id));
    KELTO_METHOD_DECL(void, RemoveTotem, ());
    // Fighters the roster holds and the totem.
    KELTO_METHOD_DECL(int32_t, Power, ());
    // Both messages take a copy of the places, so an edit made while a
    // request is on its way does not change what it carries.
    KELTO_METHOD_DECL(dto::EmbattleDTO*, Change2EmbattleDTO, ());
    KELTO_METHOD_DECL(dto::FormationDTO*, Change2FormationDTO, ());
    KELTO_METHOD_DECL(fighter::FormationID, GetFormationID, ());
    // The lord always; others by the row's limits, the barred gender only
    // for generals, and never one dead in this kind. An id the roster does
    // not hold is refused. A refusal keeps its text in TipsInfo.
    KELTO_METHOD_DECL(bool, CanPutOnFormation, (int64_t fighterID));
    // Takes off every placed fighter that may no longer stand; the totem stays.
    KELTO_METHOD_DECL(void, Check, ());
    KELTO_METHOD_DECL(FormationType, GetFormationType, ());
    // The kind's auto-battle rule with the formation screen's bag.
    KELTO_METHOD_DECL(bool, IsAutoBattleEnable, (basal::Attr * params));
    // A kind that starts from the campaign lineup, not yet filled.
    KELTO_METHOD_DECL(bool, NeedClone, ());

    // The shared tip box shows the text for 1.5 seconds.
    static void ShowTip(System::Object* sender, System::String* text);

    KELTO_MEMBER(bool, Cloned);
    KELTO_MEMBER(int32_t, itemID, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int64_t, totemID, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(Indexes*, indexList, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(FormationModelImpl*, model, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(System::String*, tipsInfo, .Flags(Kelto::kFieldPrivate));

private:
    bool Refuse(System::String* text);
    Indexes* CopyOfIndexes();
};
}  // namespace vask::zuv::formation
