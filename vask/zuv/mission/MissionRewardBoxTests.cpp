// The mission reward box's opening: the rewarded mission's id reaches the
// box; any other parameter is the caller's fault; other views are ignored.
#include <gtest/gtest.h>

#include <vector>

#include <string>
#include "Tests/vask/zuv/FeatureTestSupport.h"
#include "Tests/vask/zuv/ManorClickSupport.h"
#include "vask/zuv/mission/MissionEventHandler.h"
#include "vask/zuv/mission/MissionTypes.h"
#include "vask/zuv/modules/manor/ManorEvents.h"

using vask::zuv::testing::ClickBuilding;
using vask::zuv::testing::ClickMenu;
using vask::zuv::testing::UnsubscribeCityClicks;

KELTO_DEFINE_NAMED(vask::zuv::testing::NeverLoadedRoot, "Tests", "NeverLoadedRoot")

using vask::zuv::basal::ViewKeys;
using vask::zuv::mission::MissionEventHandler;

TEST(MissionRewardBoxTest, TheOpenedBoxGetsTheRewardedMissionsID)
{
    vask::zuv::testing::FeatureTestContext ctx;
    auto* box = ctx.AddView(ViewKeys::MISSION_REWARD_VIEW, vask::zuv::basal::ViewType::BOX);
    auto* other = ctx.AddView(ViewKeys::DAILY_MISSION_VIEW);
    std::vector<int32_t> shown;
    // The callback is a static hook that records the id into a local vector by reference, so what
    // the handler passes on can be read from the list below.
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
    // The other view goes first and carries a perfectly good boxed 5. Since the list ends as
    // 1031000007 alone, the handler has to choose by the sending view and not by the parameter's
    // type.
    handler->OpenedPanelHandler(opened(other, Kelto::Box(5)));
    handler->OpenedPanelHandler(opened(box, Kelto::Box(1031000007)));
    EXPECT_EQ(shown, (std::vector<int32_t>{1031000007}));
    // The right digits as text are not converted: only a boxed integer is taken for the box, and a
    // null parameter throws in the same way.
    EXPECT_THROW(handler->OpenedPanelHandler(opened(box, Kelto::Str("1031000007"))), Kelto::ScriptThrow);
    EXPECT_THROW(handler->OpenedPanelHandler(opened(box, nullptr)), Kelto::ScriptThrow);
    // The hook outlives the test while the vector it writes to does not, so it is cleared before
    // the test returns.
    MissionEventHandler::SetRewardBox(nullptr);
}

TEST(MissionPanelsTest, TheLivelyAndTargetEntriesOpenTheirPanelsWhichGetTheirType)
{
    vask::zuv::testing::FeatureTestContext ctx;
    auto* daily = ctx.AddView(ViewKeys::DAILY_MISSION_VIEW);
    auto* goal = ctx.AddView(ViewKeys::GOAL_MISSION_VIEW);
    auto* dailyHandler = Kelto::New<vask::zuv::mission::DailyMissionEventHandler>();
    auto* goalHandler = Kelto::New<vask::zuv::mission::GoalMissionEventHandler>();
    UnsubscribeCityClicks();  // what an earlier test's configuration subscribed
    // The handlers answer menu clicks only once added, so this has to come before the clicks.
    dailyHandler->AfterAdded();
    goalHandler->AfterAdded();
    ClickMenu(vask::zuv::manor::ManorMenuType::LIVELY);
    // Neither handler answers this entry: three clicks leave two opened views.
    ClickMenu(vask::zuv::manor::ManorMenuType::RANK);
    ClickMenu(vask::zuv::manor::ManorMenuType::TARGET);
    // Later tests that click must not reach these two handlers.
    UnsubscribeCityClicks();
    EXPECT_EQ(ctx.OpenedKeys(), (std::vector<std::string>{ViewKeys::DAILY_MISSION_VIEW, ViewKeys::GOAL_MISSION_VIEW}));

    using vask::zuv::mission::MissionPanelEventHandler;
    using vask::zuv::mission::MissionType;
    std::vector<MissionType> types;
    MissionPanelEventHandler::SetPanelType(
        MissionPanelEventHandler::PanelType::FromLambda([&](LudraEngine::GameObject*, MissionType t) { types.push_back(t); }));
    using Event = vask::zuv::basal::ViewEvents::ArgsEvent;
    // Both handlers see both views, four calls in all, yet two types are recorded. Each handler
    // passes over the other's panel, and the order GOAL, DAILY is that of the views.
    for (auto* view : {goal, daily})
    {
        auto* info = Kelto::New<Event::Info>();
        info->Sender = view;
        dailyHandler->OpenedPanelHandler(info);
        goalHandler->OpenedPanelHandler(info);
    }
    // Cleared for the same reason as the reward box hook: it refers to a local vector.
    MissionPanelEventHandler::SetPanelType(nullptr);
    EXPECT_EQ(types, (std::vector<MissionType>{MissionType::GOAL, MissionType::DAILY}));
}
