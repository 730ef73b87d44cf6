// The expedition's reactions: the main city's smelter opens the map, every
// opening of the map asks for the whole expedition again, the expedition's
// views go under the interface, and when an expedition battle's stage closes
// a win opens the level's award box and a loss tells the map to redraw.
#pragma once

#include <cstdint>

#include "vask/zuv/basal/view/ViewEvents.h"
#include "vask/zuv/battlestage/BattleStageEvents.h"
#include "vask/zuv/context/ZuvEventHandler.h"
#include "vask/zuv/modules/manor/ManorEvents.h"

namespace vask::zuv::expedition
{
class ExpeditionEventHandler : public ZuvEventHandler
{
    KELTO_SCRIPT_CLASS(ZuvEventHandler)
public:
    using ViewInfo = basal::ViewEvents::ArgsEvent::Info;
    using BuildingEvent = manor::ManorEvents::E<manor::BuildingClickArgs*>::Info;
    using StageInfo = battlestage::BattleStageEvents::StageEvent::Info;

    KELTO_METHOD_DECL(void, AfterAdded, ()) override;
    KELTO_METHOD_DECL(void, ViewOpenedHandler, (ViewInfo * info));
    KELTO_METHOD_DECL(void, OnBuildingClickHandler, (BuildingEvent * info));
    KELTO_METHOD_DECL(void, OnBattleStageClosedHandler, (StageInfo * info));
};
}  // namespace vask::zuv::expedition
