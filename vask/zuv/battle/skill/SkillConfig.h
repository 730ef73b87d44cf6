// The skill module's configuration: its one job of the domain phase, on a
// worker, loads the effect rows into their owner, the camera-shake rows into
// the map the skill rows share, then the buff rows (a bad table only logged)
// and the skill rows (a bad table fails the job) into the item owner.
#pragma once

#include "vask/zuv/basal/fiber/Config.h"
#include "vask/zuv/context/DomainPhase.h"

namespace vask::zuv::skill
{
class SkillConfig : public basal::Config
{
    KELTO_SCRIPT_CLASS(basal::Config)
public:
    KELTO_METHOD_DECL(Steps*, ConfigDomainAsync, ()) override;

    // The job's work: registers the effect owner.
    static void LoadDomains(DomainPhase::Registration* registration);
};
}  // namespace vask::zuv::skill
