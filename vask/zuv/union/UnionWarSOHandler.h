// The guild war's operation handler: the enter reply sets the war and both
// sides, a camp reply refills one side's castles, a castle reply (also the
// repair's) replaces one castle's guard, stars and levels as the alteration
// block's castle does; each fires the guild's war events. Failed replies
// change nothing.
#pragma once

#include <cstdint>

#include "vask/zuv/basal/server/SOHandler.h"

namespace dto
{
class UnionCastleDTO;
class UnionWarCampDTO;
class UnionWarInfoDTO;
}  // namespace dto

namespace vask::zuv::union_
{
class UnionWarSOHandler : public basal::SOHandler
{
    KELTO_SCRIPT_CLASS(basal::SOHandler)
public:
    void OnInit() override;
    KELTO_METHOD_DECL(void, EnterUnionWarHandler, (basal::ZuvResponse * response));
    KELTO_METHOD_DECL(void, GetUnionWarCampInfoHandler, (basal::ZuvResponse * response));
    KELTO_METHOD_DECL(void, GetUnionWarCastleHandler, (basal::ZuvResponse * response));
    KELTO_METHOD_DECL(void, RepairCastleHandler, (basal::ZuvResponse * response));

    // The side the camp's guild stands on: emptied, then refilled with the
    // message's castles (no guard team, levels or formation yet).
    // A castle of a negative index is left out (logged).
    KELTO_METHOD_DECL(static void, UnionWarCampInfoHandler, (dto::UnionWarCampDTO * camp));
    // The castle of the message's guild and index: its stars, its guard's
    // first formation, player, head and level, and its levels replaced. A
    // castle the war does not hold changes nothing but still tells the
    // screens. Also the alteration block's castle step.
    KELTO_METHOD_DECL(static void, UnionCastleDTOHandler, (dto::UnionCastleDTO * castle));
    // The war's id, end time, both sides' guilds and stars; the names stay.
    // The alteration block's war-information step. Without the war
    // registered both do nothing.
    KELTO_METHOD_DECL(static void, UpdateUnionWarInfo, (dto::UnionWarInfoDTO * info));
};
}  // namespace vask::zuv::union_
