// The trial module's configuration: its event handler, its rows and owner
// (made on a worker while the pipeline waits), its operation handler and
// its two views, the trial screen and the award preview (a pop-up box).
#pragma once

#include "vask/zuv/basal/fiber/Config.h"
#include "vask/zuv/context/DomainPhase.h"

namespace vask::zuv::trial
{
class TrialAssetBundleName : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The trial screens' bundle; the trial screen's prefab is named alike.
    KELTO_STATIC_PROPERTY_GET_DECL(System::String*, TRIAL_PANEL, ;)
};

class TrialConfig : public basal::Config
{
    KELTO_SCRIPT_CLASS(basal::Config)
public:
    KELTO_METHOD_DECL(void, ConfigEventHandler, ()) override;
    KELTO_METHOD_DECL(Steps*, ConfigDomainAsync, ()) override;
    KELTO_METHOD_DECL(void, ConfigSOHandler, ()) override;
    KELTO_METHOD_DECL(void, ConfigView, ()) override;

    // The trial rows into the registry (a table that cannot be read is
    // logged), then TrialOwner registered.
    static void LoadDomains(DomainPhase::Registration* registration);
};
}  // namespace vask::zuv::trial
