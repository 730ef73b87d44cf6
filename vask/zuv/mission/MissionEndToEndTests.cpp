// The goods and mission owners against the fake game server: the game data
// of a login fills them through the game's entry, and a reply's alteration
// block reaches the goods and mission steps the entry installs.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Tests/vask/zuv/FakeGameTestSupport.h"
#include "Tests/vask/zuv/ZuvTestClock.h"
#include "vask/dto/GameDTO.h"
#include "vask/zuv/basal/CResult.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/server/DTOHandler.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/main/entry/AlterationSteps.h"
#include "vask/zuv/main/entry/GameDataProcessor.h"
#include "vask/zuv/mission/Mission.h"
#include "vask/zuv/mission/MissionEvents.h"
#include "vask/zuv/mission/MissionModel.h"
#include "vask/zuv/modules/package/Goods.h"
#include "vask/zuv/modules/package/GoodsModel.h"
#include "vask/zuv/modules/package/PackageEvents.h"

KELTO_DEFINE_NAMED(vask::zuv::testing::FakeGameIdentity, "Tests", "MissionEndToEndIdentity")

namespace zuv = vask::zuv;
using vask::zuv::basal::domain::DomainUtil;
using vask::zuv::basal::domain::ItemModelOwner;
using vask::zuv::testing::FakeGameSession;
using vask::zuv::testing::TestClock;

namespace
{
// These two ids repeat the ItemIDs of the Goods rows that SetUp adds, so the constants and the
// table text have to change together.
constexpr int32_t kPill = 1037000001;
constexpr int32_t kChip = 1037000004;
// Taken off mission ids to keep the expected lists short: 1031000002 becomes 2.
constexpr int32_t kMissionBase = 1031000000;

// Holds the fake session, the two owners under test and what the goods and mission events have
// reported. The handler's steps and the events are reached through statics and outlive a test, so
// SetUp changes them and TearDown restores the steps and empties the events.
class MissionEndToEndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(session.Listening()) << session.game.Error();
        TestClock::Now() = 10.0f;
        // The current steps are kept before the field is cleared, so Install starts from null here
        // and TearDown can give back what was there.
        savedSteps = zuv::main::DTOHandler::steps;
        zuv::main::DTOHandler::steps = nullptr;
        zuv::main::AlterationSteps::Install();
        auto& host = session.ctx.host;
        host.Register(Kelto::New<ItemModelOwner>());
        host.AddTable("Goods", R"({"ModelList":[)"
                               R"({"ItemID":1037000001,"Alias":"pill","GoodsType":"EXP_PILL","OverlapNumber":99},)"
                               R"({"ItemID":1037000004,"Alias":"chip","GoodsType":"EQUIP_CHIP","OverlapNumber":99}]})");
        ASSERT_NE(DomainUtil::AddItemModelsByText<zuv::package::GoodsModel>(Kelto::Str("Goods")), nullptr);
        // The rows stand in the opposite order to their priorities: m1 comes first with 5, m2
        // second with 1. A list left in table order would therefore fail the first check of Daily.
        host.AddTable("Missions", R"({"ModelList":[)"
                                  R"({"ItemID":1031000001,"Alias":"m1","Name":"M","MissionType":"DAILY","Priority":5},)"
                                  R"({"ItemID":1031000002,"Alias":"m2","Name":"M","MissionType":"DAILY","Priority":1}]})");
        ASSERT_NE(DomainUtil::AddItemModelsByText<zuv::mission::MissionModelImpl>(Kelto::Str("Missions")), nullptr);
        goods = host.Register(Kelto::New<zuv::package::GoodsOwner>());
        host.Register(Kelto::New<zuv::package::SellGoodsOwner>());
        missions = host.Register(Kelto::New<zuv::mission::MissionOwner>());
        // Both lambdas capture the fixture, so they must be off the events before it is destroyed.
        zuv::package::PackageEvents::get_INS()->onGoodsChanged->Add(
            GoodsChanged::Handler::FromLambda([this](GoodsChanged::Info*) { ++goodsChanges; }));
        // The getter ignores its argument, hence the null. Ids are stored in the order the events
        // arrive.
        zuv::mission::MissionEventsEx::GetOnMissionStateChange(nullptr)->Add(StateChange::Handler::FromLambda(
            [this](StateChange::Info* info) { stateChanges.push_back(info->Args->Mission->ItemID - kMissionBase); }));
    }
    void TearDown() override
    {
        // RemoveAll empties the whole event, including any handler that something other than this
        // fixture has added.
        zuv::package::PackageEvents::get_INS()->onGoodsChanged->RemoveAll();
        zuv::mission::MissionEventsEx::GetOnMissionStateChange(nullptr)->RemoveAll();
        zuv::main::DTOHandler::steps = savedSteps;
    }
    using GoodsChanged = zuv::package::PackageEvents::E<vask::core::EventArgs*>;
    using StateChange = zuv::mission::MissionEventsEx::StateChange;

    // The daily missions as the mission panel orders them.
    std::vector<int32_t> Daily()
    {
        // The comparer sorts this list in place, and the ids are read from it afterwards.
        auto* list = missions->GetMissionList(zuv::mission::MissionType::DAILY);
        Kelto::New<zuv::mission::CommonMissionComparer>()->Sort(list);
        std::vector<int32_t> ids;
        for (int32_t i = 0; i < list->get_Count(); ++i)
            ids.push_back(list->get_Item(i)->ItemID - kMissionBase);
        return ids;
    }

    FakeGameSession session{"goods-missions.txt"};
    Kelto::Array<zuv::main::DTOHandler::Step*>* savedSteps = nullptr;
    zuv::package::GoodsOwner* goods = nullptr;
    zuv::mission::MissionOwner* missions = nullptr;
    int goodsChanges = 0;
    std::vector<int32_t> stateChanges;
};
}  // namespace

// Log in and load the game as the loading screen does: the inventory holds
// the game data's goods and the daily missions sort by priority. A mission
// reward's reply then changes the inventory's counts (a stack at 0 stays,
// held no more) and finishes the first mission, which now sorts first.
TEST_F(MissionEndToEndTest, TheGameDataFillsTheInventoryAndTheMissionsAndAReplysBlockChangesThem)
{
    ASSERT_TRUE(session.LogIn()) << session.Faults();
    // Stays null until the reply's callback has run, which is how the wait below tells that no
    // result has come yet.
    Kelto::Handle<System::Object> applied;
    session.Service<zuv::server::PlayerService>()->LoadGame(
        zuv::basal::ZuvRequest::ResponseCallback::FromLambda([&](zuv::basal::ZuvResponse* reply) {
            applied = Kelto::Handle<System::Object>(
                dynamic_cast<System::Object*>(zuv::main::GameDataProcessor::Ins()->Process(reply->GetDTO<dto::GameDTO>())));
        }));
    // The arrival of a result is not enough: the wait lasts until it reports success, so the
    // counts below are read from game data that has been applied.
    ASSERT_TRUE(session.RunUntil([&] {
        return applied.Get() != nullptr && dynamic_cast<zuv::basal::CResult*>(applied.Get())->get_IsSucceed();
    })) << session.Faults();
    EXPECT_EQ(goods->GetGoodsNum(int64_t{kPill}), 3);
    EXPECT_EQ(goods->GetGoodsNum(int64_t{kChip}), 2);
    // The lower priority number goes first: mission 2 with 1, then mission 1 with 5.
    EXPECT_EQ(Daily(), (std::vector<int32_t>{2, 1}));

    // Cleared so that the count checked below belongs to the reward's reply alone. The list
    // stateChanges is not cleared, so its expected {1} also says that loading the game data raised
    // no state change.
    goodsChanges = 0;
    bool answered = false;
    // The reward is claimed for mission 2, while the reply's block changes mission 1. The checks
    // follow as soon as the callback has run, so the block must have been applied by then.
    session.Service<zuv::server::MissionService>()->ReceiveMissionReward(
        kMissionBase + 2, zuv::basal::ZuvRequest::ResponseCallback::FromLambda([&](zuv::basal::ZuvResponse*) { answered = true; }));
    ASSERT_TRUE(session.RunUntil([&] { return answered; })) << session.Faults();
    EXPECT_EQ(goods->GetGoodsNum(int64_t{kPill}), 5);
    EXPECT_EQ(goods->GetGoodsNum(int64_t{kChip}), 0);
    EXPECT_FALSE(goods->HasGoods(int64_t{kChip}));
    // One event for the whole block, although two counts changed: pills from 3 to 5 and chips from
    // 2 to 0.
    EXPECT_EQ(goodsChanges, 1);
    EXPECT_EQ(stateChanges, (std::vector<int32_t>{1}));
    // Being finished outweighs priority: mission 1 leads although its 5 is the higher number.
    EXPECT_EQ(Daily(), (std::vector<int32_t>{1, 2}));

    ASSERT_TRUE(session.Finished());
    // Up to here the faults were only the message of a failed assertion; this makes a fault that
    // stopped nothing fail the test too.
    EXPECT_EQ(session.Faults(), "");
}
