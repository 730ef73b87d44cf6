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
class UnionWarCampDTO;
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
};
}  // namespace vask::zuv::union_
