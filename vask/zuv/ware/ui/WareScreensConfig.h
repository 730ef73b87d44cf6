// The ware screens' part of the ware module: a configuration (after the
// ware module's) whose event handler gives each opened ware view what it
// shows (the ware screen fills its list; the wear-ware view gets its slot,
// the fetter view its fighter, the action views and the batch panel their
// selection), and the classes the ware bundle carries.
#pragma once

#include "vask/zuv/basal/fiber/Config.h"
#include "vask/zuv/basal/view/ViewEvents.h"
#include "vask/zuv/context/ZuvEventHandler.h"

namespace vask::zuv::ware
{
class WareScreensConfig : public basal::Config
{
    KELTO_SCRIPT_CLASS(basal::Config)
public:
    KELTO_METHOD_DECL(void, ConfigEventHandler, ()) override;
};

class WareScreensEventHandler : public ZuvEventHandler
{
    KELTO_SCRIPT_CLASS(ZuvEventHandler)
public:
    using ViewInfo = basal::ViewEvents::ArgsEvent::Info;

    KELTO_METHOD_DECL(void, AfterAdded, ()) override;
    KELTO_METHOD_DECL(void, ViewOpenedHandler, (ViewInfo * info));
};

// The classes of the ware bundle's prefabs.
void DeclareWareSceneClasses();
}  // namespace vask::zuv::ware
