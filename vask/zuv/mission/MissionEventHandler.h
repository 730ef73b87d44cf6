// The mission module's reward box: when MISSION_REWARD_VIEW opens, its root
// goes on the pop-up panel and the rewarded mission's id (the view's open
// parameter, a 32-bit integer) goes to the reward box's controller, which
// installs itself with SetRewardBox.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Delegate.h"
#include "vask/zuv/basal/view/ViewEvents.h"
#include "vask/zuv/context/ZuvEventHandler.h"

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
}  // namespace vask::zuv::mission
