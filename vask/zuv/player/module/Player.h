// The local player's own profile: identity, name, gender and head portrait
// from the game data and the rename and head replies, the guild and the
// guilds applied to, and the price of the next rename. Level and experience
// are the lord fighter's and the VIP level the VIP owner's, read live, so
// they follow those owners without a write here. Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/basal/domain/BasePlayer.h"
#include "vask/zuv/basal/domain/Vocabularies.h"

namespace dto
{
class PlayerDTO;
class RoleDTO;
}  // namespace dto
namespace vask::zuv::basal::domain
{
class ActionResult;
}
namespace vask::zuv::fighter
{
class Fighter;
}

namespace vask::zuv::player
{
// Name, identifier, gender and head portrait are the BasePlayer's (an
// absent name is kept as the empty text).
class Player : public basal::domain::BasePlayer
{
    KELTO_SCRIPT_CLASS(basal::domain::BasePlayer)
public:
    using Ids = System::Collections::Generic::List<int64_t>;

    void Ctor();
    // Back to a new player's state (a logout or an account switch), so that
    // the next account sees nothing of this one's.
    KELTO_METHOD_DECL(void, Reset, ());
    // Identity, name, gender and head of the game data's player section; the
    // guild is none until the guild section says otherwise.
    KELTO_OVERLOAD_DECL(void, UpdateByData, (dto::PlayerDTO * record));
    // A rename or head reply: all four fields, as the server sent them.
    KELTO_OVERLOAD_DECL(void, UpdateByData, (dto::RoleDTO * record));
    // The game data's guild: the id when above 0, else none (-1).
    KELTO_METHOD_DECL(void, SetGameUnion, (int64_t unionID));

    // The lord of the roster, or none while the roster holds no lord.
    KELTO_METHOD_DECL(fighter::Fighter*, GetLord, ());
    // The lord's; 0 without a lord (the inherited level is not used).
    int32_t get_Level() override;
    KELTO_METHOD_DECL(int64_t, get_Exp, ());
    KELTO_METHOD_DECL(int64_t, get_MaxExp, ());
    // The VIP owner's level; 0 without one (the inherited one is not used).
    int32_t get_VipLevel() override;
    // The portrait to show (RoleHeadOwner::GetHeadID): a head the portrait
    // table lacks shows as none chosen.
    int32_t GetHeadID() override;

    KELTO_METHOD_DECL(bool, HasUnion, ()) { return UnionID != -1; }
    KELTO_METHOD_DECL(int64_t, get_UnionID, ()) { return UnionID; }
    KELTO_METHOD_DECL(void, set_UnionID, (int64_t value)) { UnionID = value; }
    KELTO_METHOD_DECL(Ids*, GetApplyUnionIDList, ()) { return applyUnionIDList; }
    // A list with ids replaces the stored one; an empty one keeps it.
    KELTO_METHOD_DECL(void, SetApplyUnionIDList, (Ids * ids));
    KELTO_METHOD_DECL(void, ClearApplyUnionIDList, ()) { applyUnionIDList->Clear(); }
    KELTO_METHOD_DECL(void, AddApplyUnionID, (int64_t id)) { applyUnionIDList->Add(id); }
    KELTO_METHOD_DECL(bool, HasApplyUnion, ()) { return applyUnionIDList->get_Count() > 0; }
    KELTO_METHOD_DECL(basal::domain::ActionResult*, get_RenameCost, ()) { return RenameCost; }
    KELTO_METHOD_DECL(void, set_RenameCost, (basal::domain::ActionResult * value)) { RenameCost = value; }

    // The player's name, level and VIP level for the rows below the player
    // (fighters, settings, battles), read from the registered player.
    static void InstallDomainHost();

    KELTO_MEMBER(int64_t, UnionID);
    KELTO_MEMBER(basal::domain::ActionResult*, RenameCost);
    KELTO_MEMBER(Ids*, applyUnionIDList, .Flags(Kelto::kFieldPrivate));
};
}  // namespace vask::zuv::player
