// The fighter module's reactions to the game's events: the generals' and
// totems' screens go under the interface's default container and the
// received-fighter box under the box panel once their roots load, and the
// city's totem and general menu clicks (whoever raises them) open those
// screens. Subscribed once, for the whole run. The battle stage sits above
// this module, so a closed stage lets every fighter report the level-ups
// held back while it ran through ReportHeldLevelUps.
#pragma once

#include "vask/zuv/basal/view/ViewEvents.h"
#include "vask/zuv/context/ZuvEventHandler.h"
#include "vask/zuv/modules/manor/ManorEvents.h"

namespace vask::zuv::fighter
{
class FighterEventHandler : public ZuvEventHandler
{
    KELTO_SCRIPT_CLASS(ZuvEventHandler)
public:
    using ViewInfo = basal::ViewEvents::ArgsEvent::Info;

    KELTO_METHOD_DECL(void, AfterAdded, ()) override;
    using MenuInfo = manor::ManorEvents::E<manor::ManorMenuArgs*>::Info;

    KELTO_METHOD_DECL(void, ViewRootLoadedHandler, (ViewInfo * info));
    // TOTEM opens the totems' screen, GENERAL the generals'; other menus are
    // not this module's.
    KELTO_METHOD_DECL(void, ManorMenuClickHandler, (MenuInfo * info));
    KELTO_METHOD_DECL(static void, OpenTotemScreen, ());
    KELTO_METHOD_DECL(static void, OpenGeneralScreen, ());
    KELTO_METHOD_DECL(static void, ReportHeldLevelUps, ());
};
}  // namespace vask::zuv::fighter
