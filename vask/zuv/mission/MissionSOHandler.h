// The mission module's operation handler: a successful mission-pack reply
// stores its packs in the mission owner and announces the change.
#pragma once

#include "vask/zuv/basal/server/SOHandler.h"

namespace vask::zuv::mission
{
class MissionSOHandler : public basal::SOHandler
{
    KELTO_SCRIPT_CLASS(basal::SOHandler)
public:
    void OnInit() override;
    // Each pack of the reply replaces its type's in the registered owner,
    // then onMissionOwnerChange fires with the handler as sender, also for a
    // reply without a list. A failed reply or one without a body changes
    // nothing.
    KELTO_METHOD_DECL(void, GetMissionPackHandler, (basal::ZuvResponse* response));
};
}  // namespace vask::zuv::mission
