// The treasure-box module's reactions: the main city's box building opens
// the box screen, whose loaded root asks for fresh box information; the
// award screen's root is placed under the interface. Subscribed once, to
// the main city's building clicks and the views' loaded roots.
#pragma once

#include <cstdint>

#include "vask/zuv/basal/view/ViewEvents.h"
#include "vask/zuv/context/ZuvEventHandler.h"
#include "vask/zuv/modules/manor/ManorEvents.h"

namespace vask::zuv::treasurebox
{
class TreasureBoxEventHandler : public ZuvEventHandler
{
    KELTO_SCRIPT_CLASS(ZuvEventHandler)
public:
    // The main city's building type of the treasure box.
    static constexpr int32_t kTreasureBoxBuilding = 1;
    using ViewInfo = basal::ViewEvents::ArgsEvent::Info;
    using BuildingEvent = manor::ManorEvents::E<manor::BuildingClickArgs*>::Info;

    KELTO_METHOD_DECL(void, AfterAdded, ()) override;
    // A click on a main-city building of the type (the main city calls it).
    KELTO_METHOD_DECL(void, BuildingClickHandler, (int32_t buildingType));
    // The main city's onBuildingClick.
    KELTO_METHOD_DECL(void, OnBuildingClickEvent, (BuildingEvent* info));
    KELTO_METHOD_DECL(void, LoadTreasureBoxUIHandler, (ViewInfo* info));
};
}  // namespace vask::zuv::treasurebox
