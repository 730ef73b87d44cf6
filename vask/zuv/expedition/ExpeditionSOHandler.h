// The expedition's operation handler: the full information and reset
// replies rebuild the owner's chain and challenge levels and fire
// OnChangedExpeditionInfo; the two award replies keep the award for the box
// (the challenge one also replaces the challenge levels) and fire nothing.
// Failed replies change nothing. The records come from ExpeditionSync's
// builders, which the alteration block's steps share.
#pragma once

#include "vask/zuv/basal/server/SOHandler.h"

namespace dto
{
class ExpeditionChallangeLevelsListDTO;
}

namespace vask::zuv::expedition
{
class ExpeditionOwner;

class ExpeditionSOHandler : public basal::SOHandler
{
    KELTO_SCRIPT_CLASS(basal::SOHandler)
public:
    void OnInit() override;
    // The full information, also the reply to a reset.
    KELTO_METHOD_DECL(void, GetExpeditonInfo, (basal::ZuvResponse * response));
    KELTO_METHOD_DECL(void, GetGainLevelsAward, (basal::ZuvResponse * response));
    KELTO_METHOD_DECL(void, GetExpeditionChallangeLevelInfo, (basal::ZuvResponse * response));

private:
    // Stores each challenge level of the list, with its pass award (none for
    // an absent list).
    static void AddChallangeLevels(ExpeditionOwner* owner, dto::ExpeditionChallangeLevelsListDTO* list);
};
}  // namespace vask::zuv::expedition
