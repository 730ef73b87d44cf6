// The fighter module's reactions to the game's events: the generals' and
// totems' screens go under the interface's default container and the
// received-fighter box under the box panel once their roots load. Subscribed
// once, for the whole run. The module knows neither the main city nor the
// battle stage: the city's totem and general menu entries open its screens
// through OpenTotemScreen and OpenGeneralScreen, and a closed stage lets
// every fighter report the level-ups held back while it ran through
// ReportHeldLevelUps.
#pragma once

#include "vask/zuv/basal/view/ViewEvents.h"
#include "vask/zuv/context/ZuvEventHandler.h"

namespace vask::zuv::fighter
{
class FighterEventHandler : public ZuvEventHandler
{
    KELTO_SCRIPT_CLASS(ZuvEventHandler)
public:
    using ViewInfo = basal::ViewEvents::ArgsEvent::Info;

    KELTO_METHOD_DECL(void, AfterAdded, ()) override;
    KELTO_METHOD_DECL(void, ViewRootLoadedHandler, (ViewInfo * info));
    KELTO_METHOD_DECL(static void, OpenTotemScreen, ());
    KELTO_METHOD_DECL(static void, OpenGeneralScreen, ());
    KELTO_METHOD_DECL(static void, ReportHeldLevelUps, ());
};
}  // namespace vask::zuv::fighter
