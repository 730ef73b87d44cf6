// The arena's screens wired in after the arena module: an opened rank view
// asks for its selected tab's data, an opened card takes the view's player.
#pragma once

#include "vask/zuv/basal/fiber/Config.h"
#include "vask/zuv/basal/view/ViewEvents.h"
#include "vask/zuv/context/ZuvEventHandler.h"

namespace vask::zuv::colosseo
{
class ColosseoScreensEventHandler : public ZuvEventHandler
{
    KELTO_SCRIPT_CLASS(ZuvEventHandler)
public:
    using ViewInfo = basal::ViewEvents::ArgsEvent::Info;

    KELTO_METHOD_DECL(void, AfterAdded, ()) override;
    KELTO_METHOD_DECL(void, ViewOpenedHandler, (ViewInfo * info));
};

// After ColosseoConfig: the screens' event handler.
class ColosseoScreensConfig : public basal::Config
{
    KELTO_SCRIPT_CLASS(basal::Config)
public:
    KELTO_METHOD_DECL(void, ConfigEventHandler, ()) override;
};

// The classes of the arena bundle's screens beyond the main screen's.
void DeclareColosseoScreenClasses();
}  // namespace vask::zuv::colosseo
