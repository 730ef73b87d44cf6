// The mission module's reactions. The reward box: when MISSION_REWARD_VIEW
// opens, its root goes on the pop-up panel and the rewarded mission's id
// (the view's open parameter, a 32-bit integer) goes to the reward box's
// controller, which installs itself with SetRewardBox. The two mission
// panels: the main city's LIVELY entry opens the daily panel, TARGET the
// goal panel; an opened panel goes under the interface and its mission
// type goes to the panel's controller (SetPanelType).
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Delegate.h"
#include "vask/zuv/basal/view/ViewEvents.h"
#include "vask/zuv/context/ZuvEventHandler.h"
#include "vask/zuv/mission/MissionTypes.h"
#include "vask/zuv/modules/manor/ManorEvents.h"

namespace LudraEngine
{
class GameObject;
}

namespace vask::zuv::mission
{
class MissionEventHandler : public ZuvEventHandler
{
    KELTO_SCRIPT_CLASS(ZuvEventHandler)
public:
    using ViewInfo = basal::ViewEvents::ArgsEvent::Info;
    // The box's root and the mission's id.
    using RewardBox = Kelto::Delegate<void(LudraEngine::GameObject*, int32_t)>;

    KELTO_METHOD_DECL(void, AfterAdded, ()) override;
    // InvalidCastException for a reward box opened without a mission id.
    KELTO_METHOD_DECL(void, OpenedPanelHandler, (ViewInfo* info));

    static void SetRewardBox(RewardBox* box) { rewardBox = box; }
    KELTO_STATIC_MEMBER(RewardBox*, rewardBox);
};

// What the daily and goal panels' handlers share: a menu entry, a view and
// the panel's mission type.
class MissionPanelEventHandler : public ZuvEventHandler
{
    KELTO_SCRIPT_CLASS(ZuvEventHandler)
public:
    using ViewInfo = basal::ViewEvents::ArgsEvent::Info;
    using MenuEvent = manor::ManorEvents::E<manor::ManorMenuArgs*>::Info;
    // The panel's root and the mission type it lists.
    using PanelType = Kelto::Delegate<void(LudraEngine::GameObject*, mission::MissionType)>;

    KELTO_METHOD_DECL(void, AfterAdded, ()) override;
    KELTO_METHOD_DECL(void, OpenMissionPanel, (MenuEvent* info));
    KELTO_METHOD_DECL(void, OpenedPanelHandler, (ViewInfo* info));

    static void SetPanelType(PanelType* panel) { panelType = panel; }
    KELTO_STATIC_MEMBER(PanelType*, panelType);

protected:
    virtual manor::ManorMenuType MenuType() = 0;
    virtual const char* ViewKey() = 0;
    virtual mission::MissionType PanelMissionType() = 0;
};

class DailyMissionEventHandler : public MissionPanelEventHandler
{
    KELTO_SCRIPT_CLASS(MissionPanelEventHandler)
protected:
    manor::ManorMenuType MenuType() override { return manor::ManorMenuType::LIVELY; }
    const char* ViewKey() override;
    mission::MissionType PanelMissionType() override { return mission::MissionType::DAILY; }
};

class GoalMissionEventHandler : public MissionPanelEventHandler
{
    KELTO_SCRIPT_CLASS(MissionPanelEventHandler)
protected:
    manor::ManorMenuType MenuType() override { return manor::ManorMenuType::TARGET; }
    const char* ViewKey() override;
    mission::MissionType PanelMissionType() override { return mission::MissionType::GOAL; }
};
}  // namespace vask::zuv::mission
