// The campaign module's reactions: the main city's campaign building opens
// the map on the highest chapter the player's level reaches, a level
// shortcut opens that level's challenge view, an opened campaign view's
// root goes under the interface and the challenge view gets its level, and
// the map keeps its place while another panel covers it.
#pragma once

#include <cstdint>

#include "vask/zuv/basal/view/ViewEvents.h"
#include "vask/zuv/campaign/module/CampaignEvents.h"
#include "vask/zuv/context/ZuvEventHandler.h"
#include "vask/zuv/manor/ManorEvents.h"

namespace vask::zuv::campaign
{
class CampaignEventHandler : public ZuvEventHandler
{
    KELTO_SCRIPT_CLASS(ZuvEventHandler)
public:
    // The main city's building type of the campaign.
    static constexpr int32_t kCampaignBuilding = 13;
    using ViewInfo = basal::ViewEvents::ArgsEvent::Info;
    using SleepInfo = basal::ViewEvents::SleepEvent::Info;
    using WakeInfo = basal::ViewEvents::WakeEvent::Info;
    using BuildingEvent = manor::ManorEvents::E<manor::BuildingClickArgs*>::Info;
    using ShortcutInfo = CampaignEvents::E<ShortcutOpenCampaignArgs*>::Info;

    KELTO_METHOD_DECL(void, AfterAdded, ()) override;
    KELTO_METHOD_DECL(void, OnBuildingClickHandler, (BuildingEvent * info));
    KELTO_METHOD_DECL(void, OnOpenCampaignByShortcutHandler, (ShortcutInfo * info));
    KELTO_METHOD_DECL(void, ViewOpenedHandler, (ViewInfo * info));
    KELTO_METHOD_DECL(void, SleepHandler, (SleepInfo * info));
    KELTO_METHOD_DECL(void, WakeUpedHandler, (WakeInfo * info));
};
}  // namespace vask::zuv::campaign
