// The treasure-box module's operation handler: a successful box-information
// reply updates every box it lists, a successful draw updates the drawn box,
// keeps the draw's awards and opens the award screen; each then announces
// the change once. Failed replies change nothing.
#pragma once

#include "vask/zuv/basal/server/SOHandler.h"

namespace vask::zuv::treasurebox
{
class TreasureBoxSOHandler : public basal::SOHandler
{
    KELTO_SCRIPT_CLASS(basal::SOHandler)
public:
    void OnInit() override;
    KELTO_METHOD_DECL(void, GetTreasureBoxInfoHandler, (basal::ZuvResponse* response));
    KELTO_METHOD_DECL(void, OpenBoxHandler, (basal::ZuvResponse* response));
};
}  // namespace vask::zuv::treasurebox
