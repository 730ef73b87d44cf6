// The player module's operation handler: a successful rename or head change
// brings the role, whose four fields the player takes before the sending
// screen's callback runs; a rename-cost reply becomes the player's rename
// cost; a gift code's reply shows its awards in the goods reward pop-up (the
// goods themselves come with the alteration block). Failed replies change
// nothing.
#pragma once

#include "vask/zuv/basal/server/SOHandler.h"

namespace vask::zuv::player
{
class PlayerSOHandler : public basal::SOHandler
{
    KELTO_SCRIPT_CLASS(basal::SOHandler)
public:
    void OnInit() override;
    KELTO_METHOD_DECL(void, GetRoleInfoHandler, (basal::ZuvResponse * response));
    KELTO_METHOD_DECL(void, GetRenameCostHandler, (basal::ZuvResponse * response));
    KELTO_METHOD_DECL(void, UseGilfCardHandler, (basal::ZuvResponse * response));
};
}  // namespace vask::zuv::player
