// The totem module's reactions: the main city's totem building opens the
// totem screen, which asks for the totem list each time it opens; a closing
// battle stage of a totem battle asks for the list again. The building click
// comes through the main city's events; the closing stage comes from the
// battle stage, which calls the public method here.
#pragma once

#include <cstdint>

#include "vask/zuv/basal/BattleType.h"
#include "vask/zuv/basal/view/ViewEvents.h"
#include "vask/zuv/context/ZuvEventHandler.h"
#include "vask/zuv/modules/manor/ManorEvents.h"

namespace vask::zuv::totemsecret
{
class TotemSecretEventHandler : public ZuvEventHandler
{
    KELTO_SCRIPT_CLASS(ZuvEventHandler)
public:
    // The main city's building type of the totem challenge.
    static constexpr int32_t kTotemSecretBuilding = 12;
    using ViewInfo = basal::ViewEvents::ArgsEvent::Info;
    using BuildingEvent = manor::ManorEvents::E<manor::BuildingClickArgs*>::Info;

    KELTO_METHOD_DECL(void, AfterAdded, ()) override;
    KELTO_METHOD_DECL(void, ViewOpenedHandler, (ViewInfo* info));
    KELTO_METHOD_DECL(void, OnBuildingClickHandler, (int32_t buildingType));
    // The main city's onBuildingClick.
    KELTO_METHOD_DECL(void, OnBuildingClickEvent, (BuildingEvent* info));
    // The type of the closing stage's battlefield.
    KELTO_METHOD_DECL(static void, OnBattleStageClosedHandler, (battle::BattleType type));
};
}  // namespace vask::zuv::totemsecret
