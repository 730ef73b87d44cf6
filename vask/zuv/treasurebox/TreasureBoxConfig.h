// The treasure-box module's configuration: its event handler, its rows and
// owner (made on a worker while the pipeline waits), its operation handler
// and, in the deferred view phase, the box screen and then the award screen.
#pragma once

#include "vask/zuv/basal/fiber/Config.h"
#include "vask/zuv/context/DomainPhase.h"

namespace vask::zuv::basal
{
class ViewManager;
}

namespace vask::zuv::treasurebox
{
class TreasureBoxAssetBundleName : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The box screens' bundle; the box screen's prefab is named alike.
    KELTO_STATIC_PROPERTY_GET_DECL(System::String*, BASIC, ;)
};

class TreasureBoxConfig : public basal::Config
{
    KELTO_SCRIPT_CLASS(basal::Config)
public:
    KELTO_METHOD_DECL(void, ConfigEventHandler, ()) override;
    KELTO_METHOD_DECL(Steps*, ConfigDomainAsync, ()) override;
    KELTO_METHOD_DECL(void, ConfigSOHandler, ()) override;
    KELTO_METHOD_DECL(Steps*, ConfigViewAsync, ()) override;

    // The box rows into the registry (a table that cannot be read is logged),
    // then TreasureBoxOwner registered.
    static void LoadDomains(DomainPhase::Registration* registration);
    // The box screen, one frame, then the award screen.
    static Kelto::Enumerator RegisterViews(basal::ViewManager* views);
};
}  // namespace vask::zuv::treasurebox
