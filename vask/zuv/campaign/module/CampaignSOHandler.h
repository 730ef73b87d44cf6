// The campaign's operation handler: a successful mop-up reply fills the
// mop-up record (the screens read it in the request's callback), and a
// successful challenge purchase replaces the level's state, its purchase
// limit too, and raises onChangedCampaignDomain. Failed replies change
// nothing.
#pragma once

#include "vask/zuv/basal/server/SOHandler.h"

namespace vask::zuv::campaign
{
class CampaignSOHandler : public basal::SOHandler
{
    KELTO_SCRIPT_CLASS(basal::SOHandler)
public:
    void OnInit() override;
    KELTO_METHOD_DECL(void, GetMopUpInfoHandler, (basal::ZuvResponse * response));
    KELTO_METHOD_DECL(void, UpdateCampaignLevel, (basal::ZuvResponse * response));
};
}  // namespace vask::zuv::campaign
