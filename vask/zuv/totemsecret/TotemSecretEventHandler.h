// The totem module's reactions: the main city's totem building opens the
// totem screen, which asks for the totem list each time it opens; a closing
// battle stage of a totem battle asks for the list again. The building click
// and the closing stage come from the main city and the battle stage, which
// call the public methods here.
#pragma once

#include <cstdint>

#include "vask/zuv/basal/BattleType.h"
#include "vask/zuv/basal/view/ViewEvents.h"
#include "vask/zuv/context/ZuvEventHandler.h"

namespace vask::zuv::totemsecret
{
class TotemSecretEventHandler : public ZuvEventHandler
{
    KELTO_SCRIPT_CLASS(ZuvEventHandler)
public:
    // The main city's building type of the totem challenge.
    static constexpr int32_t kTotemSecretBuilding = 12;
    using ViewInfo = basal::ViewEvents::ArgsEvent::Info;

    KELTO_METHOD_DECL(void, AfterAdded, ()) override;
    KELTO_METHOD_DECL(void, ViewOpenedHandler, (ViewInfo* info));
    KELTO_METHOD_DECL(void, OnBuildingClickHandler, (int32_t buildingType));
    // The type of the closing stage's battlefield.
    KELTO_METHOD_DECL(void, OnBattleStageClosedHandler, (battle::BattleType type));
};
}  // namespace vask::zuv::totemsecret
