// The arena module's configuration: the event handler; the rank award table
// read and the four owners made on a worker while the pipeline waits (a
// table that cannot be read fails the phase), then registered on the main
// thread; the operation handler and the rank change's alteration step; the
// five views.
#pragma once

#include "vask/zuv/basal/fiber/Config.h"
#include "vask/zuv/context/DomainPhase.h"

namespace vask::zuv::basal
{
class ViewManager;
}

namespace vask::zuv::colosseo
{
class ColosseoAssetBundleName : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The arena's prefabs' bundle.
    KELTO_STATIC_PROPERTY_GET_DECL(System::String*, COLOSSEO, ;)
};

class ColosseoConfig : public basal::Config
{
    KELTO_SCRIPT_CLASS(basal::Config)
public:
    KELTO_METHOD_DECL(void, ConfigEventHandler, ()) override;
    KELTO_METHOD_DECL(Steps*, ConfigDomainAsync, ()) override;
    KELTO_METHOD_DECL(void, ConfigSOHandler, ()) override;
    KELTO_METHOD_DECL(void, ConfigView, ()) override;

    // The main screen, the rule, rank, ranked player's and record screens,
    // each a panel of the arena's bundle, in that order.
    static void RegisterViews(basal::ViewManager* views);

    // The rank award owner (its table read), the arena, the lucky rankings
    // and the records, in that order.
    static void LoadDomains(DomainPhase::Registration* registration);
};
}  // namespace vask::zuv::colosseo
