// The formation module's configuration: its event handler, the formation
// rows with the owner (made on a worker while the pipeline waits) and the
// formation screen's view. It has no operation handler of its own; the
// lineups travel with the battle requests.
#pragma once

#include "vask/zuv/basal/fiber/Config.h"
#include "vask/zuv/basal/view/ViewEvents.h"
#include "vask/zuv/context/DomainPhase.h"
#include "vask/zuv/context/ZuvEventHandler.h"

namespace vask::zuv::basal
{
class ViewManager;
}

namespace vask::zuv::formation
{
class FormationAssetBundleName : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The module's bundle, which holds the formation screen's prefab.
    KELTO_STATIC_PROPERTY_GET_DECL(System::String*, BASIC, ;)
};

class FormationConfig : public basal::Config
{
    KELTO_SCRIPT_CLASS(basal::Config)
public:
    KELTO_METHOD_DECL(void, ConfigEventHandler, ()) override;
    KELTO_METHOD_DECL(Steps*, ConfigDomainAsync, ()) override;
    KELTO_METHOD_DECL(void, ConfigView, ()) override;

    // The formation rows into the registry, then the owner registered. A
    // table that cannot be read is logged and leaves the owner without kinds.
    static void LoadDomains(DomainPhase::Registration* registration);
    static void RegisterViews(basal::ViewManager* views);
};

// The formation screen's root goes under the interface's default container
// when it loads; its fighter avatars are released when it closes.
class FormationEventHandler : public ZuvEventHandler
{
    KELTO_SCRIPT_CLASS(ZuvEventHandler)
public:
    using ViewInfo = basal::ViewEvents::ArgsEvent::Info;

    KELTO_METHOD_DECL(void, AfterAdded, ()) override;
    KELTO_METHOD_DECL(void, FormationViewRootLoadedHandler, (ViewInfo * info));
    KELTO_METHOD_DECL(void, FormationViewCloseHandler, (ViewInfo * info));
};
}  // namespace vask::zuv::formation
