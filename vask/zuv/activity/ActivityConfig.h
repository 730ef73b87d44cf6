// The activity module's configuration: its event handler, its operation
// handler, the fund owner with the two fund tables (read on a worker while
// the pipeline waits) and the hub and first-charge views.
#pragma once

#include "vask/zuv/basal/fiber/Config.h"
#include "vask/zuv/context/DomainPhase.h"

namespace vask::zuv::activity
{
class ActivityAssetBundleName : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_STATIC_PROPERTY_GET_DECL(System::String*, ACTIVITY, ;)
    KELTO_STATIC_PROPERTY_GET_DECL(System::String*, FIRST_CHARGE, ;)
};

class ActivityConfig : public basal::Config
{
    KELTO_SCRIPT_CLASS(basal::Config)
public:
    KELTO_METHOD_DECL(void, ConfigEventHandler, ()) override;
    KELTO_METHOD_DECL(void, ConfigSOHandler, ()) override;
    KELTO_METHOD_DECL(Steps*, ConfigDomainAsync, ()) override;
    KELTO_METHOD_DECL(void, ConfigView, ()) override;

    // FundOwner registered with every row of the fund and fund-award tables
    // (a table that cannot be read raises, which the phase logs).
    static void LoadDomains(DomainPhase::Registration* registration);
};
}  // namespace vask::zuv::activity
