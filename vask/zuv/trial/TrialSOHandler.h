// The trial module's operation handler: a successful family reply replaces
// the owner's trials with the reply's and announces it once; a failed reply
// changes nothing.
#pragma once

#include "vask/zuv/basal/server/SOHandler.h"

namespace vask::zuv::trial
{
class TrialSOHandler : public basal::SOHandler
{
    KELTO_SCRIPT_CLASS(basal::SOHandler)
public:
    void OnInit() override;
    KELTO_METHOD_DECL(void, GetTrialClassifyInfoHandler, (basal::ZuvResponse* response));
};
}  // namespace vask::zuv::trial
