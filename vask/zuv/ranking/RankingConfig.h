// The ranking module's configuration, so far its domain phase: on a worker
// while the pipeline waits, the ranking table's rows into the item registry
// and the two owners made; registered on the main thread once it is done.
// A rank-type table that cannot be read is logged and leaves the screen's
// columns unregistered, rather than a pipeline that waits for ever.
#pragma once

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Delegate.h"
#include "vask/zuv/basal/fiber/Config.h"

namespace vask::zuv::ranking
{
class RankingConfig : public basal::Config
{
    KELTO_SCRIPT_CLASS(basal::Config)
public:
    using Action = Kelto::Delegate<void()>;
    using Pending = System::Collections::Generic::List<System::Object*>;

    KELTO_METHOD_DECL(Steps*, ConfigDomainAsync, ()) override;
    // The worker's part: rows loaded, owners made into the list (key, domain, ...).
    static void LoadDomains(Pending* made);
    KELTO_STATIC_MEMBER(Action*, domainAction);
    KELTO_STATIC_MEMBER(Pending*, pending);

private:
    Kelto::Enumerator DoConfigDomain();
};
}  // namespace vask::zuv::ranking
