// The mission module's configuration: its reward box's event handler, its
// domains and tables, operation handler and views. The domain phase makes
// the two owners and loads the four mission tables on a worker of the
// thread pool while the pipeline waits for it, then registers the owners on
// the main thread.
#pragma once

#include "Runtime/Kelto/System/Delegate.h"
#include "vask/zuv/basal/fiber/Config.h"
#include "vask/zuv/context/DomainPhase.h"

namespace vask::zuv::basal
{
class ViewManager;
}

namespace vask::zuv::basal::domain
{
class ItemModelOwner;
}

namespace vask::zuv::mission
{
class MissionAssetBundleName : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The bundle of the mission screens' prefabs.
    KELTO_STATIC_PROPERTY_GET_DECL(System::String*, Mission, ;)
};

class MissionConfig : public basal::Config
{
    KELTO_SCRIPT_CLASS(basal::Config)
public:
    // Registers a domain under its key; the domain phase hands what it is
    // given to the context on the main thread once the worker is done.
    using DomainRegistration = DomainPhase::Registration;

    KELTO_METHOD_DECL(void, ConfigEventHandler, ()) override;
    KELTO_METHOD_DECL(Steps*, ConfigDomainAsync, ()) override;
    KELTO_METHOD_DECL(void, ConfigSOHandler, ()) override;
    KELTO_METHOD_DECL(void, ConfigView, ()) override;
    KELTO_METHOD_DECL(basal::domain::ItemModelOwner*, GetItemModelOwner, ());

    // The domain phase's work: MissionOwner and MissionModelOwner
    // registered, then the four tables loaded one after another (a table
    // that cannot be read is logged by its loader and the others still load).
    static void LoadDomains(DomainRegistration* registration);
    // The module's views, registered with the manager.
    static void RegisterViews(basal::ViewManager* views);
};
}  // namespace vask::zuv::mission
