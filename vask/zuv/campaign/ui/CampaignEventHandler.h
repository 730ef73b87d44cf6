// The campaign module's reactions: the main city's campaign building opens
// the map on the highest chapter the player's level reaches, a level
// shortcut opens that level's challenge view, each opened campaign view's
// root goes under the interface with its data (the challenge view its level,
// the box view the shown chapter, the mop-up view the last mop-up, the
// ranking its campaign type and a request for its first 50 entries, a shop
// tip its shop), the map keeps its place while another panel covers it, and
// bonus awards show over the mop-up view or once a campaign battle's stage
// has closed.
#pragma once

#include <cstdint>

#include "vask/zuv/basal/view/ViewEvents.h"
#include "vask/zuv/battlestage/BattleStageEvents.h"
#include "vask/zuv/campaign/module/CampaignEvents.h"
#include "vask/zuv/context/ZuvEventHandler.h"
#include "vask/zuv/modules/manor/ManorEvents.h"

namespace LudraEngine
{
class GameObject;
}

namespace vask::zuv::campaign
{
class CampaignEventHandler : public ZuvEventHandler
{
    KELTO_SCRIPT_CLASS(ZuvEventHandler)
public:
    // The main city's building type of the campaign.
    static constexpr int32_t kCampaignBuilding = 13;
    // The star ranking's first page.
    static constexpr int32_t kRankPageSize = 50;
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
    KELTO_METHOD_DECL(void, OnOpenCampaignZuvAwardPanelHanler, (CampaignEvents::Plain::Info * info));
    KELTO_METHOD_DECL(void, OnBattleStageClosedHandler, (battlestage::BattleStageEvents::StageEvent::Info * info));
    // Waits, without limit, until the mop-up view is open.
    KELTO_METHOD_DECL(Kelto::Enumerator, MopUpOpenZuvView, ());
    KELTO_METHOD_DECL(Kelto::Enumerator, NormalOpenZuvView, ());
    KELTO_METHOD_DECL(void, LoadZuvAwardPanel, ());
    KELTO_METHOD_DECL(void, LoadCallback, (LudraEngine::GameObject * obj));

    KELTO_MEMBER(bool, isShowZuvAward);
    KELTO_MEMBER(uint32_t, coroutineID);

private:
    void StopWaiting();
};
}  // namespace vask::zuv::campaign
