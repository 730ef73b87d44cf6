// The expedition module's configuration: the level and challenge-level
// tables read into the item-model registry and the owner made on a worker
// while the pipeline waits (a table that cannot be read fails the phase);
// its operation phase installs the alteration block's expedition steps.
#pragma once

#include "vask/zuv/basal/fiber/Config.h"
#include "vask/zuv/context/DomainPhase.h"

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
    KELTO_METHOD_DECL(Steps*, ConfigDomainAsync, ()) override;
    KELTO_METHOD_DECL(void, ConfigSOHandler, ()) override;
    // The two tables, then the owner.
    static void LoadDomains(DomainPhase::Registration* registration);
};
}  // namespace vask::zuv::expedition
