// The ranking module's configuration, so far its domain phase: on a worker
// while the pipeline waits, the ranking table's rows into the item registry
// and the two owners made; registered on the main thread once it is done.
// A rank-type table that cannot be read is logged and leaves the screen's
// columns unregistered, rather than a pipeline that waits for ever.
#pragma once

#include "vask/zuv/basal/fiber/Config.h"
#include "vask/zuv/context/DomainPhase.h"

namespace vask::zuv::ranking
{
class RankingConfig : public basal::Config
{
    KELTO_SCRIPT_CLASS(basal::Config)
public:
    KELTO_METHOD_DECL(Steps*, ConfigDomainAsync, ()) override;
    // The domain phase's work: rows loaded, owners made and registered.
    static void LoadDomains(DomainPhase::Registration* registration);
};
}  // namespace vask::zuv::ranking
