// The guild's reactions: the city's guild building opens the guild, the
// city menu's feast entry takes part in the feast and its war entry opens
// the war; the guild's views go where they show when they open (the guild
// panel asks for the guild, the war screen enters the war), and the guild
// panel asks for the guild again when it comes back to the top. The player
// menus' guild entry applies to a guild through it.
#pragma once

#include "vask/zuv/basal/view/ViewEvents.h"
#include "vask/zuv/context/ZuvEventHandler.h"
#include "vask/zuv/modules/manor/ManorEvents.h"

namespace vask::zuv::basal
{
class ZuvResponse;
}

namespace vask::zuv::union_
{
class UnionEventHandler : public ZuvEventHandler
{
    KELTO_SCRIPT_CLASS(ZuvEventHandler)
public:
    using ViewInfo = basal::ViewEvents::ArgsEvent::Info;
    using WakeInfo = basal::ViewEvents::WakeEvent::Info;
    using BuildingEvent = manor::ManorEvents::E<manor::BuildingClickArgs*>::Info;
    using MenuEvent = manor::ManorEvents::E<manor::ManorMenuArgs*>::Info;

    KELTO_METHOD_DECL(void, AfterAdded, ()) override;
    KELTO_METHOD_DECL(void, ViewOpenedHandler, (ViewInfo * info));
    KELTO_METHOD_DECL(void, WakeUpedHandler, (WakeInfo * info));
    KELTO_METHOD_DECL(void, OnBuildingClickHandler, (BuildingEvent * info));
    KELTO_METHOD_DECL(void, ManorMenuHandler, (MenuEvent * info));
    // The guild panel shows the guild's tabs or the list, by the reply
    // stored.
    KELTO_METHOD_DECL(void, GetUnionCallback, (basal::ZuvResponse * response));
    // The player menus' guild entry: refused with a tip below the guild
    // feature's open level and for a player already in a guild; otherwise
    // the application to the guild goes out.
    KELTO_METHOD_DECL(static void, JoinUnion, (int64_t unionID));
    // A sent application is tipped; a failed one shows nothing more.
    KELTO_METHOD_DECL(static void, ApplyUnionHandler, (basal::ZuvResponse * response));
};
}  // namespace vask::zuv::union_
