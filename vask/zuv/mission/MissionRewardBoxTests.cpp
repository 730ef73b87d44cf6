// The mission reward box's opening: the rewarded mission's id reaches the
// box; any other parameter is the caller's fault; other views are ignored.
#include <gtest/gtest.h>

#include <vector>

#include "Tests/FeatureTestSupport.h"
#include "vask/zuv/mission/MissionEventHandler.h"

KELTO_DEFINE_NAMED(vask::zuv::testing::NeverLoadedRoot, "Tests", "NeverLoadedRoot")

using vask::zuv::basal::ViewKeys;
using vask::zuv::mission::MissionEventHandler;

TEST(MissionRewardBoxTest, TheOpenedBoxGetsTheRewardedMissionsID)
{
    vask::zuv::testing::FeatureTestContext ctx;
    auto* box = ctx.AddView(ViewKeys::MISSION_REWARD_VIEW, vask::zuv::basal::ViewType::BOX);
    auto* other = ctx.AddView(ViewKeys::DAILY_MISSION_VIEW);
    std::vector<int32_t> shown;
    MissionEventHandler::SetRewardBox(
        MissionEventHandler::RewardBox::FromLambda([&](LudraEngine::GameObject*, int32_t id) { shown.push_back(id); }));
    auto* handler = Kelto::New<MissionEventHandler>();
    using Event = vask::zuv::basal::ViewEvents::ArgsEvent;
    const auto opened = [](vask::zuv::basal::View* view, System::Object* param) {
        auto* info = Kelto::New<Event::Info>();
        info->Sender = view;
        info->Args = Kelto::New<vask::zuv::basal::ViewEventArgs>(param);
        return info;
    };
    handler->OpenedPanelHandler(opened(other, Kelto::Box(5)));
    handler->OpenedPanelHandler(opened(box, Kelto::Box(1031000007)));
    EXPECT_EQ(shown, (std::vector<int32_t>{1031000007}));
    EXPECT_THROW(handler->OpenedPanelHandler(opened(box, Kelto::Str("1031000007"))), Kelto::ScriptThrow);
    EXPECT_THROW(handler->OpenedPanelHandler(opened(box, nullptr)), Kelto::ScriptThrow);
    MissionEventHandler::SetRewardBox(nullptr);
}
