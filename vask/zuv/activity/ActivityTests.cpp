// The activity frame and the growth funds: the kinds' offer and red-dot
// tests, the fund tables and records, the fund replies, entering the main
// city, the menu entries, the opened hub and the configuration.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Tests/vask/zuv/FeatureTestSupport.h"
#include "Tests/vask/zuv/ManorClickSupport.h"
#include "vask/dto/FundAwardDTO.h"
#include "vask/dto/FundDTO.h"
#include "vask/dto/FundInfoDTO.h"
#include "vask/dto/RemindDTO.h"
#include "vask/zuv/activity/ActivityConfig.h"
#include "vask/zuv/activity/ActivityEventHandler.h"
#include "vask/zuv/activity/ActivityEvents.h"
#include "vask/zuv/activity/ActivitySOHandler.h"
#include "vask/zuv/activity/ActivityTypes.h"
#include "vask/zuv/activity/Fund.h"
#include "vask/zuv/activity/SwitchValue.h"
#include "vask/zuv/activity/ZuvActivityLiterals.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ResourceModel.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/playerevents/PlayerEvents.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/mission/Mission.h"
#include "vask/zuv/modules/manor/ManorEvents.h"

using vask::zuv::testing::ClickBuilding;
using vask::zuv::testing::ClickMenu;
using vask::zuv::testing::UnsubscribeCityClicks;

KELTO_DEFINE_NAMED(vask::zuv::testing::NeverLoadedRoot, "Tests", "NeverLoadedRoot")

using namespace vask::zuv::activity;
using vask::zuv::basal::ViewKeys;
using vask::zuv::basal::domain::ItemModelOwner;
using vask::zuv::testing::FeatureTestContext;
namespace L = LudraLiterals;

namespace
{
// Growth rows 11 (level 10), 12 (level 20), 13 (level 5); welfare rows 21
// (50 buyers) and 22 (100 buyers).
constexpr const char* kFunds = R"({"ModelList":[{"ItemID":1,"VIPLimit":3,"BuyCostsAlias":["diamond"],"BuyCostsNum":[1000]},)"
                               R"({"ItemID":1,"VIPLimit":9},{"ItemID":2,"VIPLimit":0}]})";
// Row 12 gives its fund type as the text of a number, the others as a name, so both spellings get
// parsed. The welfare rows carry no awards, which makes their first award null.
constexpr const char* kFundAwards =
    R"({"ModelList":[{"ItemID":11,"LimitNum":10,"FundType":"NORMAL","AwardsAlias":["diamond"],"AwardsNum":[100]},)"
    R"({"ItemID":12,"LimitNum":20,"FundType":"1","AwardsAlias":["diamond","gold"],"AwardsNum":[200,5]},)"
    R"({"ItemID":13,"LimitNum":5,"FundType":"NORMAL","AwardsAlias":["diamond"],"AwardsNum":[50]},)"
    R"({"ItemID":21,"LimitNum":50,"FundType":"WHOLE"},{"ItemID":22,"LimitNum":100,"FundType":"WHOLE"}]})";

// Builds a fund record from pairs of award row id and claimed flag. The rows keep the order given,
// so a test can pass them unsorted and see what InitFund makes of them.
dto::FundDTO* Record(int32_t itemID, bool buy, int32_t accNum, std::initializer_list<std::pair<int32_t, bool>> awards)
{
    auto* record = Kelto::New<dto::FundDTO>();
    record->set_itemID(itemID);
    record->set_buy(buy);
    record->set_accNum(accNum);
    record->set_awardList(Kelto::New<System::Collections::Generic::List<dto::FundAwardDTO*>>());
    for (auto [id, gain] : awards)
    {
        auto* award = Kelto::New<dto::FundAwardDTO>();
        award->set_itemID(id);
        award->set_gain(gain);
        record->get_awardList()->Add(award);
    }
    return record;
}

// Either fund may be null, which stands for a reply that does not carry it.
dto::FundInfoDTO* Info(dto::FundDTO* growth, dto::FundDTO* whole)
{
    auto* info = Kelto::New<dto::FundInfoDTO>();
    info->set_fund(growth);
    info->set_wholeFund(whole);
    return info;
}

// The default result is one the handlers accept as success; a test passes another, such as 400, to
// get a reply that must change nothing.
vask::zuv::basal::ZuvResponse* Reply(System::Object* body, int32_t result = 100)
{
    auto* response = Kelto::New<vask::zuv::basal::ZuvResponse>();
    response->result = result;
    response->body = body;
    return response;
}

// The row ids in the fund's present order, so one comparison covers both the contents and the
// sorting.
std::vector<int32_t> Rows(Fund* fund)
{
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < fund->AwardList->get_Count(); ++i)
        ids.push_back(fund->AwardList->get_Item(i)->ItemID);
    return ids;
}

// Sets up the resource rows, the fund tables and the module's domains for each test, and counts
// the fund change events. Checks, event handlers and the tab choice live in statics that outlast a
// test, so whatever a test puts there has to be undone in TearDown.
class ActivityTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto* registry = ctx.host.Register(Kelto::New<ItemModelOwner>());
        // The fund tables name their costs and awards by these two aliases.
        for (auto [id, alias] : {std::pair{1010000001, "diamond"}, std::pair{1010000002, "gold"}})
        {
            auto* row = Kelto::New<vask::zuv::basal::domain::ResourceModelImpl>();
            row->ItemID = id;
            row->Alias = Kelto::Str(alias);
            registry->AddModel(row);
        }
        // The tables are in place before LoadDomains, so they are there whenever the owners read
        // them.
        ctx.host.AddTable(L::kFundTableName, kFunds);
        ctx.host.AddTable(L::kFundAwardTableName, kFundAwards);
        // Each domain is passed on to the host as it comes; the FundOwner is also kept on the way,
        // so the tests can read its funds directly.
        ActivityConfig::LoadDomains(vask::zuv::DomainPhase::Registration::FromLambda([&](System::Object* key, System::Object* value) {
            if (auto* fund = dynamic_cast<FundOwner*>(value))
                funds = fund;
            ctx.host.RegisterAs(key, value);
            return true;
        }));
        ActivityEventsEx::GetOnFundOwnerChanged()->Add(
            ActivityEventsEx::E::Handler::FromLambda([this](ActivityEventsEx::E::Info*) { ++fundChanges; }));
    }
    void TearDown() override
    {
        // The counting handler holds a pointer to this fixture and must not outlive it. RemoveAll
        // takes off every other subscriber of the event too.
        ActivityEventsEx::GetOnFundOwnerChanged()->RemoveAll();
        // Lets go of the shared player events, and with them the update handler of the fund reply
        // test, which refers to a local counter.
        vask::zuv::player::PlayerEvents::INS = nullptr;
        // The hub test's choice writes into a local vector, so it must be gone before another test
        // opens the hub.
        ActivityEventHandler::SetTabChoice(nullptr);
        // Puts back the answers that ActivityTypes::Build gives this kind, since the check maps
        // are built only once and the test for entering the city replaces them.
        ActivityTypes::SetChecks(ActivityType::ANNOUNCEMENT, ActivityTypes::Check::FromLambda([] { return true; }),
                                 ActivityTypes::Check::FromLambda([] { return false; }));
    }

    FeatureTestContext ctx;
    FundOwner* funds = nullptr;
    int fundChanges = 0;
};
}  // namespace

TEST_F(ActivityTest, TheFundTablesKeepTheirFirstRowsAndTheRecordsSortByTarget)
{
    EXPECT_EQ(funds->GetFundModel(1)->VIPLimit, 3);  // the first row of an id stays
    EXPECT_EQ(funds->GetFundModel(1)->get_FirstResCost()->GetExpectValue(), 1000);
    // Fund row 2 has no cost columns, so there is no first cost to return.
    EXPECT_EQ(funds->GetFundModel(2)->get_FirstResCost(), nullptr);
    // Row 12 spells its type as "1", which must read the same as NORMAL.
    EXPECT_EQ(funds->GetFundAwardModel(12)->get_Type(), FundType::NORMAL);
    EXPECT_EQ(funds->GetFundAwardModel(21)->get_FirstAward(), nullptr);

    EXPECT_FALSE(funds->HasFundAward());
    EXPECT_TRUE(funds->GainAllAward());  // no growth fund yet
    // The rows arrive as 12, 11, 13 with the levels 20, 10 and 5, so sorting by target must give
    // 13, 11, 12.
    FundOwner::InitFund(Info(Record(1, true, 0, {{12, false}, {11, true}, {13, false}}), nullptr));
    EXPECT_EQ(Rows(funds->Fund), (std::vector<int32_t>{13, 11, 12}));
    EXPECT_EQ(funds->WholeFund, nullptr);
    // The total is 50 + 100 + 200 diamonds; the 5 gold of row 12 does not count. Only row 11 is
    // claimed, which makes the gained sum 100.
    EXPECT_EQ(funds->Fund->get_TotalDiamondNum(), 350);
    EXPECT_EQ(funds->Fund->get_GainedDiamondNum(), 100);
    // InitFund fills the funds silently; the event belongs to the reply handlers.
    EXPECT_EQ(fundChanges, 0);
    EXPECT_FALSE(funds->GainAllAward());
    // The first row after sorting is row 13, whose target is level 5.
    const std::string desc = funds->Fund->AwardList->get_Item(0)->get_InfoDesc()->ToUTF8();
    EXPECT_EQ(desc, std::string(L::kFundLevelTarget[0]) + "5" + L::kFundLevelTarget[1]);
    // The comparison answers the difference of the targets.
    Fund::Awards* rows = funds->Fund->AwardList;
    // The targets are 5 and 20, so the difference is -15. Ruling out -1 makes sure the rows chosen
    // can tell a real difference from a comparison that answers only the sign.
    const int32_t d = rows->get_Item(0)->get_ExpectValue() - rows->get_Item(2)->get_ExpectValue();
    EXPECT_NE(d, -1);
    EXPECT_EQ(Fund::Comparor(rows->get_Item(0), rows->get_Item(2)), d);
    EXPECT_EQ(Fund::Comparor(rows->get_Item(2), rows->get_Item(0)), -d);
}

TEST_F(ActivityTest, AFundPastTenThousandAwardRowsKeepsTheFirstAndSaysSo)
{
    auto* record = Record(1, true, 0, {});
    // The bound is inclusive, which makes one row more than the limit. All rows share id 11, so
    // the test also shows that equal ids are neither merged nor refused.
    for (int32_t i = 0; i <= FundOwner::kMaxEntries; ++i)
    {
        auto* award = Kelto::New<dto::FundAwardDTO>();
        award->set_itemID(11);
        record->get_awardList()->Add(award);
    }
    FundOwner::InitFund(Info(record, nullptr));
    EXPECT_EQ(funds->Fund->AwardList->get_Count(), FundOwner::kMaxEntries);
    EXPECT_TRUE(testlog::Contains("left out"));
}

TEST_F(ActivityTest, AwardsAreReadyAtTheirTargetAndTheGrowthFundOnlyOnceBought)
{
    struct Case
    {
        int32_t level;
        bool bought;
        int32_t buyers;
        bool fund;
        bool welfare;
    };
    // Level 4 misses row 13's target of 5 and 49 buyers miss row 21's 50, so nothing is ready at
    // first. Level 5 readies the growth fund if it is bought, and 50 buyers ready the welfare fund
    // although neither fund is bought. In the last case both targets are met but every row is
    // claimed.
    for (const Case& c : {Case{4, true, 49, false, false}, Case{5, true, 49, true, false}, Case{5, false, 49, false, false},
                          Case{4, false, 50, false, true}, Case{30, true, 100, false, false}})
    {
        // Folds level and buyers into one number, such as 5049 for level 5 and 49 buyers. The
        // second and third case share that number and differ only in whether the fund is bought.
        SCOPED_TRACE(c.level * 1000 + c.buyers);
        ctx.host.level = c.level;
        // Row 13 (level 5) unclaimed; welfare row 21 (50) unclaimed, 22 claimed.
        const bool allClaimed = c.level == 30;
        // Row 11 and row 22 are claimed in every case, so the answers hang on rows 13 and 21
        // alone.
        FundOwner::InitFund(Info(Record(1, c.bought, c.buyers, {{13, allClaimed}, {11, true}}),
                                 Record(2, false, c.buyers, {{21, allClaimed}, {22, true}})));
        EXPECT_EQ(funds->HasFundAward(), c.fund);
        EXPECT_EQ(funds->HasWelfareAward(), c.welfare);
        EXPECT_EQ(funds->HasAward(), c.fund || c.welfare);
        // Runs through the fund check that ActivityTypes installs by default, which looks up the
        // registered FundOwner by itself.
        EXPECT_EQ(ActivityTypes::IsShowTip(ActivityType::FUND), c.fund || c.welfare);
        // Asks about the growth rows only: row 13 is the one that can be open, so the answer turns
        // true with it in the last case.
        EXPECT_EQ(funds->GainAllAward(), allClaimed);
    }
}

TEST_F(ActivityTest, TheFundRepliesReplaceTheirFundAndAnnounceIt)
{
    auto* handler = Kelto::New<ActivitySOHandler>();
    auto* remind = Kelto::New<dto::RemindDTO>();
    remind->set_accBuyFundNum(77);
    handler->CheckRemindHandler(Reply(remind));
    handler->GainAwardHandler(Reply(Record(2, false, 5, {})));
    EXPECT_EQ(fundChanges, 0);  // nothing without a growth fund

    // The same purchase is sent twice, first with a failing result, so the only difference between
    // no fund and a fund is the result code.
    handler->BuyFundHandler(Reply(Info(Record(1, true, 3, {{13, false}}), Record(2, false, 3, {{21, false}})), 400));
    EXPECT_EQ(funds->Fund, nullptr);
    handler->BuyFundHandler(Reply(Info(Record(1, true, 3, {{13, false}}), Record(2, false, 3, {{21, false}}))));
    ASSERT_NE(funds->Fund, nullptr);
    EXPECT_EQ(fundChanges, 1);
    handler->CheckRemindHandler(Reply(remind));
    // Both counts were 3 from the purchase; the reminder overwrites them with its own number.
    EXPECT_EQ(funds->Fund->BuyNum, 77);
    EXPECT_EQ(funds->WholeFund->BuyNum, 77);
    EXPECT_EQ(fundChanges, 2);

    int updates = 0;
    using Update = vask::zuv::player::PlayerEvents::E<System::Object*>;
    // Subscribed after the purchase and the reminder, so the counter sees the two claims below and
    // nothing earlier.
    vask::zuv::player::PlayerEventsEX::GetPlayerEvents(nullptr)->onUpdateActivity->Add(
        Update::Handler::FromLambda([&](Update::Info*) { ++updates; }));
    // Kept to compare by identity: a claim builds a new Fund object, so an unchanged pointer means
    // that the growth fund was not touched.
    Fund* growth = funds->Fund;
    handler->GainAwardHandler(Reply(Record(2, false, 80, {{21, true}})));
    EXPECT_EQ(funds->Fund, growth);  // another id: the welfare fund
    EXPECT_TRUE(funds->WholeFund->AwardList->get_Item(0)->Gained);
    // The welfare fund is now fully claimed, but row 13 of the growth fund is not, and only the
    // growth rows decide this event.
    EXPECT_EQ(updates, 0);
    handler->GainAwardHandler(Reply(Record(1, true, 80, {{13, true}})));
    EXPECT_NE(funds->Fund, growth);
    EXPECT_EQ(updates, 1);  // every growth row claimed
    // One change each for the purchase and the reminder and one for either claim; the failed
    // purchase and the calls without a growth fund add none.
    EXPECT_EQ(fundChanges, 4);
}

TEST_F(ActivityTest, KindsWithoutTestsAreOfferedWithoutARedDotAndMissionKindsAskTheMissionOwner)
{
    // Kind 11 has no entry in the check maps. A missing open test counts as offered, a missing
    // red-dot test as no dot.
    EXPECT_TRUE(ActivityTypes::IsOpen(static_cast<ActivityType>(11)));
    EXPECT_FALSE(ActivityTypes::IsShowTip(static_cast<ActivityType>(11)));
    for (ActivityType type : {ActivityType::ANNOUNCEMENT, ActivityType::SIGN, ActivityType::FUND})
        EXPECT_TRUE(ActivityTypes::IsOpen(type));
    // The switch owner holds no switches here, so none can be open.
    EXPECT_FALSE(ActivityTypes::IsOpen(ActivityType::SWITCH_ACTIVITY));
    EXPECT_FALSE(ActivityTypes::IsOpen(ActivityType::OS_DAILY_PAY_PLAN));  // no mission owner

    auto* missions = ctx.host.Register(Kelto::New<vask::zuv::mission::MissionOwner>());
    // An owner alone is not enough: without a pack or a mission of the type the kind stays closed.
    EXPECT_FALSE(ActivityTypes::IsOpen(ActivityType::OS_DAILY_PAY_PLAN));
    using vask::zuv::mission::MissionType;
    // One mission in the map of either type is enough to offer the kind as long as the type has no
    // pack.
    for (int32_t type : {9, 7})
    {
        auto* mission = Kelto::New<vask::zuv::mission::Mission>();
        mission->ItemID = 1031000000 + type;
        missions->GetMissionMap(static_cast<MissionType>(type))->Add(mission->ItemID, mission);
    }
    EXPECT_TRUE(ActivityTypes::IsOpen(ActivityType::OS_DAILY_PAY_PLAN));
    EXPECT_TRUE(ActivityTypes::IsOpen(ActivityType::OS_ENERGY));
    auto* closed = Kelto::New<vask::zuv::mission::MissionPack>();
    closed->MissionType = MissionType::OS_ENERGY;  // its window is over
    // The mission of this type is still in its map, but once a pack exists the pack alone decides,
    // and a closed one closes the kind.
    missions->AddMissionPack(closed);
    EXPECT_FALSE(ActivityTypes::IsOpen(ActivityType::OS_ENERGY));
    // Its mission is there but not finished, and only a finished one lights the dot.
    EXPECT_FALSE(ActivityTypes::IsShowTip(ActivityType::OS_DAILY_PAY_PLAN));
}

TEST_F(ActivityTest, EnteringTheCityOpensTheAnnouncementsAboveLevelNineAndAsksForTheRecords)
{
    ctx.AddView(ViewKeys::ACTIVITY_VIEW);
    auto* mask = ctx.AddView(ViewKeys::GUIDE_MASK_VIEW);
    auto* handler = Kelto::New<ActivityEventHandler>();
    // The null removes the open test, which IsOpen reads as offered, and the red dot is lit
    // throughout, so only the level and the guide mask vary between the cases.
    ActivityTypes::SetChecks(ActivityType::ANNOUNCEMENT, nullptr, ActivityTypes::Check::FromLambda([] { return true; }));
    struct Case
    {
        int32_t level;
        bool masked;
        bool opens;
    };
    // Level 9 is too low, level 10 is enough but blocked while the guide mask is open, and level
    // 10 without the mask opens the hub.
    for (const Case& c : {Case{9, false, false}, Case{10, true, false}, Case{10, false, true}})
    {
        SCOPED_TRACE(c.level);
        // Emptied for each case, so the count below is that case's own and the last case's entry
        // is left for the check after the loop. The requests are not cleared and add up over all
        // three.
        ctx.opened.clear();
        ctx.host.level = c.level;
        mask->state = c.masked ? vask::zuv::basal::ViewState::OPENED : vask::zuv::basal::ViewState::CLOSED;
        handler->FirstDramaCompletedHandler(nullptr);
        EXPECT_EQ(ctx.OpenedKeys().size(), c.opens ? 1u : 0u);
    }
    EXPECT_EQ(*Kelto::Unbox<ActivityType>(ctx.opened[0].param.Get()), ActivityType::ANNOUNCEMENT);
    // Each entry sends these three requests whether or not the hub opens, so three cases give nine
    // in this order.
    std::vector<int32_t> once = {107601, 107601, 109701};
    std::vector<int32_t> sent;
    for (int i = 0; i < 3; ++i)
        sent.insert(sent.end(), once.begin(), once.end());
    EXPECT_EQ(ctx.RequestIDs(), sent);
    // The first two requests of a round share an operation id; this parameter belongs to the
    // second.
    EXPECT_EQ(ctx.Requests()[1].params, (std::vector<int64_t>{1078000000}));
}

TEST_F(ActivityTest, TheMenuEntriesOpenTheirScreensAndTheHubHandsOnItsKind)
{
    auto* hub = ctx.AddView(ViewKeys::ACTIVITY_VIEW);
    ctx.AddView(ViewKeys::FIRST_CHARGE_VIEW);
    auto* handler = Kelto::New<ActivityEventHandler>();
    // Menu 3 belongs to none of the module's screens, so four clicks open three views.
    for (int32_t menu : {3, ActivityEventHandler::kActivityMenu, ActivityEventHandler::kFirstChargeMenu,
                         ActivityEventHandler::kFundMenu})
        handler->ManorMenuHandler(menu);
    EXPECT_EQ(ctx.OpenedKeys(), (std::vector<std::string>{ViewKeys::ACTIVITY_VIEW, ViewKeys::FIRST_CHARGE_VIEW,
                                                           ViewKeys::ACTIVITY_VIEW}));
    // The plain activity entry names no kind, while the fund entry opens the same hub with FUND as
    // its parameter.
    EXPECT_EQ(ctx.opened[0].param.Get(), nullptr);
    EXPECT_EQ(*Kelto::Unbox<ActivityType>(ctx.opened[2].param.Get()), ActivityType::FUND);

    std::vector<ActivityType> chosen;
    ActivityEventHandler::SetTabChoice(ActivityEventHandler::TabChoice::FromLambda([&](ActivityType t) { chosen.push_back(t); }));
    using Event = vask::zuv::basal::ViewEvents::ArgsEvent;
    auto* info = Kelto::New<Event::Info>();
    info->Sender = hub;
    info->Args = Kelto::New<vask::zuv::basal::ViewEventArgs>(nullptr);
    // Opened without a parameter, the hub reports no choice; that is why only the second call
    // shows up in the list.
    handler->ViewOpenedHandler(info);
    info->Args = Kelto::New<vask::zuv::basal::ViewEventArgs>(Kelto::Box(ActivityType::FUND));
    handler->ViewOpenedHandler(info);
    EXPECT_EQ(chosen, (std::vector<ActivityType>{ActivityType::FUND}));
    // A boxed integer is not a boxed ActivityType, so the handler throws instead of converting it.
    info->Args = Kelto::New<vask::zuv::basal::ViewEventArgs>(Kelto::Box(7));
    EXPECT_THROW(handler->ViewOpenedHandler(info), Kelto::ScriptThrow);
}

TEST_F(ActivityTest, TheConfigurationRegistersTheHubAndTheBackgroundlessFirstCharge)
{
    // ConfigView is called directly; both views must then be found by key in the test's view
    // registry.
    Kelto::New<ActivityConfig>()->ConfigView();
    auto* charge = ctx.views->GetView(Kelto::Str(ViewKeys::FIRST_CHARGE_VIEW));
    ASSERT_NE(charge, nullptr);
    EXPECT_EQ(charge->get_Type(), vask::zuv::basal::ViewType::PANEL);
    // The fallback is false, so true can only come from an attribute that was really set.
    EXPECT_TRUE(charge->GetAttr<bool>(Kelto::Str(vask::zuv::basal::ViewAttrKeys::NO_BG), false));
    EXPECT_NE(ctx.views->GetView(Kelto::Str(ViewKeys::ACTIVITY_VIEW)), nullptr);
}

TEST(SwitchValueTest, BelowOneTenfoldRoundedHalfToEvenElseTheDecimalText)
{
    // Times ten, 0.85 is 8.5 and rounds to 8, 0.75 is 7.5 and also rounds to 8, and 0.65 is 6.5
    // and rounds to 6. From 1.0 on the value is written as it is, without trailing zeros.
    const std::pair<double, const char*> cases[] = {{0.85, "8"}, {0.75, "8"}, {0.65, "6"}, {0.5, "5"},
                                                    {0.0, "0"}, {1.0, "1"}, {1.5, "1.5"}, {20.0, "20"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(SwitchValueText(value), text) << value;
}

TEST_F(ActivityTest, RepliesWithoutTheirOwnerAreDroppedWithOneLogLine)
{
    // Without the sinks the configuration's owners installed.
    ActivitySOHandler::replySinks = nullptr;
    auto* handler = Kelto::New<ActivitySOHandler>();
    handler->GetActivitySwitchesHandler(Reply(nullptr));
    // Sent again on purpose: the first drop is logged and remembered by its operation id, so this
    // one must stay silent.
    handler->GetActivitySwitchesHandler(Reply(nullptr));
    int logged = 0;
    for (const std::string& line : testlog::Lines())
        logged += line.find("109701") != std::string::npos;
    EXPECT_EQ(logged, 1);
    int taken = 0;
    ActivitySOHandler::SetReplySink(107602, ActivitySOHandler::Sink::FromLambda([&](vask::zuv::basal::ZuvResponse*) { ++taken; }));
    handler->GetSignRewardHandler(Reply(nullptr));
    // Taken off before the test ends, because the sink refers to the local counter.
    ActivitySOHandler::SetReplySink(107602, nullptr);
    EXPECT_EQ(taken, 1);
    // A reply that found its sink is not a dropped one and leaves no log line.
    EXPECT_FALSE(testlog::Contains("107602"));
}

TEST_F(ActivityTest, TheMainCitysMenuClicksReachTheHandler)
{
    ctx.AddView(ViewKeys::ACTIVITY_VIEW);
    UnsubscribeCityClicks();  // what an earlier test's configuration subscribed
    // AfterAdded makes the subscriptions, so the clicks below travel through the city's events
    // instead of a direct call.
    Kelto::New<ActivityEventHandler>()->AfterAdded();
    // The handler has no screen for this menu; only the fund click may open a view.
    ClickMenu(vask::zuv::manor::ManorMenuType::WARE);
    ClickMenu(vask::zuv::manor::ManorMenuType::FUND);
    // Takes the handler off the shared city events again, so it does not answer clicks in later
    // tests.
    UnsubscribeCityClicks();
    vask::zuv::MainEvents::get_INS()->onWillEnterManor->RemoveAll();
    ASSERT_EQ(ctx.OpenedKeys(), (std::vector<std::string>{ViewKeys::ACTIVITY_VIEW}));
    EXPECT_EQ(*Kelto::Unbox<ActivityType>(ctx.opened[0].param.Get()), ActivityType::FUND);
}
