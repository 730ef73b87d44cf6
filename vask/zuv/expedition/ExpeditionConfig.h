// The expedition module's configuration: its event handler; the level and
// challenge-level tables read into the item-model registry and the owner
// made on a worker while the pipeline waits (a table that cannot be read
// fails the phase); the reply handler with the alteration block's two
// expedition steps; the map, challenge-level and award-box views.
#pragma once

#include "vask/zuv/basal/fiber/Config.h"
#include "vask/zuv/context/DomainPhase.h"

namespace vask::zuv::basal
{
class ViewManager;
}

namespace vask::zuv::expedition
{
class ExpeditionAssetBundleName : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The bundle of every expedition prefab.
    KELTO_STATIC_PROPERTY_GET_DECL(System::String*, EXPEDITION_PANEL, ;)
};

class ExpeditionConfig : public basal::Config
{
    KELTO_SCRIPT_CLASS(basal::Config)
public:
    KELTO_METHOD_DECL(void, ConfigEventHandler, ()) override;
    KELTO_METHOD_DECL(Steps*, ConfigDomainAsync, ()) override;
    KELTO_METHOD_DECL(void, ConfigSOHandler, ()) override;
    KELTO_METHOD_DECL(void, ConfigView, ()) override;
    // The two tables, then the owner.
    static void LoadDomains(DomainPhase::Registration* registration);
    static void RegisterViews(basal::ViewManager* views);
};
}  // namespace vask::zuv::expedition
