// The shops: close times and their count-downs on the server clock, shop
// replies and the block's shop steps, the shop rules' bounds, the module's
// event handler on the views and buildings, and its configuration.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Tests/vask/zuv/FeatureTestSupport.h"
#include "Tests/vask/zuv/ManorClickSupport.h"
#include "Tests/vask/zuv/ZuvTestClock.h"
#include "vask/dto/BaseDTO.h"
#include "vask/dto/ShopGoodsDTO.h"
#include "vask/dto/ShopInfoDTO.h"
#include "vask/dto/ShopListDTO.h"
#include "vask/dto/ShopStateDTO.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/core/lua/LuaBinding.h"
#include "vask/zuv/core/lua/ZuvLuaLiterals.h"
#include "vask/zuv/modules/manor/ManorEvents.h"
#include "vask/zuv/shop/ShopConfig.h"
#include "vask/zuv/shop/ShopEventHandler.h"
#include "vask/zuv/shop/ShopEvents.h"
#include "vask/zuv/shop/ShopModel.h"
#include "vask/zuv/shop/ShopOwner.h"
#include "vask/zuv/shop/ShopSOHandler.h"
#include "vask/zuv/shop/ShopUtil.h"
#include "vask/zuv/shop/ZuvShopLiterals.h"

using vask::zuv::testing::ClickBuilding;
using vask::zuv::testing::ClickMenu;
using vask::zuv::testing::UnsubscribeCityClicks;

KELTO_DEFINE_NAMED(vask::zuv::testing::NeverLoadedRoot, "Tests", "NeverLoadedRoot")

using namespace vask::zuv::shop;
using vask::zuv::ZuvClock;
using vask::zuv::basal::ViewKeys;
using vask::zuv::basal::domain::DomainUtil;
using vask::zuv::basal::domain::ItemModelOwner;
using vask::zuv::testing::FeatureTestContext;
using vask::zuv::testing::TestClock;
using List = System::Collections::Generic::List<System::Object*>;
namespace L = LudraLiterals;

namespace
{
// In milliseconds: the tests that need a certain hour add hours * 3600 * 1000 to it.
constexpr int64_t kStart = 1'700'000'000'000;

// Each offer gets the same item, so two offers of a test differ by id and, if given, by number.
dto::ShopGoodsDTO* Offer(int64_t id, int32_t number = 1)
{
    auto* offer = Kelto::New<dto::ShopGoodsDTO>();
    offer->set_id(id);
    offer->set_itemID(1043000001);
    offer->set_number(number);
    return offer;
}

// The type is cast without a check, so a test can send a number outside the seven, such as 42.
// With no ids the goods list is empty but present; a test that wants no list at all sets it to
// null afterwards. No refresh price is set here.
dto::ShopInfoDTO* Info(ShopType type, std::vector<int64_t> ids, int64_t closeSpace = 0, int32_t refreshTimes = 0)
{
    auto* info = Kelto::New<dto::ShopInfoDTO>();
    info->set_shopType(static_cast<int32_t>(type));
    info->set_closeSpace(closeSpace);
    info->set_refreshTimes(refreshTimes);
    info->set_goodsList(Kelto::New<System::Collections::Generic::List<dto::ShopGoodsDTO*>>());
    for (int64_t id : ids)
        info->get_goodsList()->Add(Offer(id));
    return info;
}

// Takes the type as a plain number so that a state of an unknown shop, such as 99, can be built as
// easily as a real one.
dto::ShopStateDTO* State(int32_t type, int64_t closeSpace, bool everOpen = false)
{
    auto* state = Kelto::New<dto::ShopStateDTO>();
    state->set_shopType(type);
    state->set_closeSpace(closeSpace);
    state->set_everOpen(everOpen);
    return state;
}

// A result of 100 is one the handler takes as success; 500 is used below as a failure. The body
// may be null, which gives a successful reply that carries no shop.
vask::zuv::basal::ZuvResponse* Reply(System::Object* body, int32_t result = 100)
{
    auto* response = Kelto::New<vask::zuv::basal::ZuvResponse>();
    response->result = result;
    response->body = body;
    return response;
}

// Keeps the list's order, so comparing the result checks the order of the offers as well as which
// ones are there.
std::vector<int64_t> Ids(ShopSpace::GoodsList* list)
{
    std::vector<int64_t> ids;
    for (int32_t i = 0; i < list->get_Count(); ++i)
        ids.push_back(list->get_Item(i)->IndexID);
    return ids;
}

// Gives each test a new owner, a clock it moves by hand and counters on the two shop events. The
// events, the building sink and the script state are reached through statics and outlive a test,
// which is why SetUp and TearDown reset them instead of relying on the fixture's destruction.
class ShopTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestClock::Install();
        TestClock::Now() = 10.0f;
        // The server time follows the test clock from this start, so a test passes time by moving
        // TestClock::Now and no real waiting is involved.
        ZuvClock::set_ServerStartTime(kStart);
        // The item registry that the shop tables and goods rows are looked up in; the tests that
        // load or add models need it registered first.
        ctx.host.Register(Kelto::New<ItemModelOwner>());
        owner = ctx.host.Register(Kelto::New<ShopOwner>());
        using Finish = ShopEvents::E<FinishCountDownEventArgs*>;
        using Plain = ShopEvents::E<vask::core::EventArgs*>;
        // Records the type of each finished count-down in order, so a test can tell a finish that
        // is raised twice from one raised once.
        ShopEvents::get_INS()->onFinishCountDown->Add(
            Finish::Handler::FromLambda([this](Finish::Info* info) { finished.push_back(info->Args->Type); }));
        ShopEvents::get_INS()->onChangedShopDomain->Add(Plain::Handler::FromLambda([this](Plain::Info* info) {
            ++changes;
            // Listeners are handed empty arguments, never none.
            withArgs += info->Args != nullptr ? 1 : 0;
        }));
        // The rules object is held in a static. Without dropping it and unloading the script
        // classes, a test could be answered by the rules an earlier one added.
        ShopModel::lua = nullptr;
        vask::core::LuaClass::UnloadAll();
    }
    void TearDown() override
    {
        // The handlers added in SetUp capture this fixture. Left on the shared events, they would
        // be called with a dangling pointer by the next test that triggers one.
        ShopEvents::get_INS()->onFinishCountDown->RemoveAll();
        ShopEvents::get_INS()->onChangedShopDomain->RemoveAll();
        ShopUtil::SetBuildingSink(nullptr);
        ShopModel::lua = nullptr;
        vask::core::LuaClass::UnloadAll();
    }
    // One second of the server clock, then one frame of the fibers.
    void Second(int seconds = 1)
    {
        // However many seconds are asked for, the clock makes one jump and the fibers run one
        // frame. Second(2) therefore takes 2000 ms off a count-down in a single step, which
        // differs from calling Second() twice.
        TestClock::Now() += static_cast<float>(seconds);
        ctx.host.runner.Frame();
    }
    // Sets up two rows for NORMAL and one for BLACK, then a script class made of a fixed head and
    // the given rule functions. Call it before a shop model is asked for a rule.
    void AddShopRows(const std::string& rules)
    {
        ctx.host.AddTable(L::kShopTableName, std::string(R"({"ModelList":[)") +
                                                 R"({"ItemID":1042000001,"Alias":"shop_n","ShopType":"NORMAL","Desc":"N",)"
                                                 R"("RefreshCostAlias":"diamond","CheckFirstTime":"true"},)"
                                                 R"({"ItemID":1042000002,"Alias":"shop_n2","ShopType":"NORMAL"},)"
                                                 R"({"ItemID":1042000003,"Alias":"shop_b","ShopType":"BLACK"}]})");
        // Registered after the table is added, so that the rows are there for the owner to read.
        ctx.host.Register(Kelto::New<ShopModelOwner>());
        const std::string cls = L::kShopRulesClass;
        // The head makes an empty class table and a constructor whose object looks up what it
        // lacks in that class. This is how a rule written as a method is found on the object. The
        // rule texts in the tests spell the class name out as ShopRule, so they have to change
        // together with kShopRulesClass.
        vask::core::LuaClass::AddSrc(Kelto::Str(cls), Kelto::Str(cls + " = {}\nfunction " + cls + "." + L::kLuaConstructor +
                                                                  "(cls) return setmetatable({}, {__index = cls}) end\n" +
                                                                  rules));
        // Swallows the script log, so the failing rules do not write to the test output.
        vask::core::LuaTable::SetLogSink(vask::core::LuaTable::LogSink::FromLambda([](int32_t, System::String*) {}));
    }

    FeatureTestContext ctx;
    ShopOwner* owner = nullptr;
    std::vector<ShopType> finished;
    int changes = 0;
    int withArgs = 0;
};
}  // namespace

// Checks that "appeared" and "open" are separate answers. A time of -1 makes the shop appear but
// does not open it, while the ever-open flag opens it without making it appear.
TEST_F(ShopTest, CloseTimesThatStartNoCountDown)
{
    struct Case
    {
        int64_t time;
        bool everOpen;
        bool appear;
        bool open;
    };
    // The last two cases are the bounds of belief: one millisecond over ten years and the lowest
    // 64-bit number both read as not appeared. The cases share one space, so each sets both the
    // flag and the time and inherits nothing from the case before.
    for (const Case& c : {Case{-1, false, true, false}, Case{-1, true, true, true}, Case{0, false, false, false},
                          Case{0, true, false, true}, Case{-5, false, false, false}, Case{-5, true, false, true},
                          Case{ShopSpace::kMaxCloseSpace + 1, false, false, false}, Case{INT64_MIN, false, false, false}})
    {
        // Names the close time in a failure message, since the expectations are the same lines for
        // all cases.
        SCOPED_TRACE(c.time);
        owner->SetEverOpen(ShopType::BLACK, c.everOpen);
        owner->SetCloseSpaceTime(ShopType::BLACK, c.time);
        EXPECT_EQ(owner->IsAppear(ShopType::BLACK), c.appear);
        EXPECT_EQ(owner->IsOpen(ShopType::BLACK), c.open);
        EXPECT_FALSE(owner->GetSpace(ShopType::BLACK)->IsCounting());
    }
}

// Runs five seconds against a limit of three. The two extra seconds would show a value that falls
// below 0 or a finish that is raised a second time.
TEST_F(ShopTest, ACountDownFallsBySecondsAndEndsOnce)
{
    owner->SetCloseSpaceTime(ShopType::MYSTICAL, 3000);
    ASSERT_TRUE(owner->GetSpace(ShopType::MYSTICAL)->IsCounting());
    std::vector<int64_t> seen;
    for (int i = 0; i < 5; ++i)
    {
        Second();
        seen.push_back(owner->GetCloseSpaceTime(ShopType::MYSTICAL));
    }
    EXPECT_EQ(seen, (std::vector<int64_t>{2000, 1000, 0, 0, 0}));
    EXPECT_EQ(finished, (std::vector<ShopType>{ShopType::MYSTICAL}));
    EXPECT_FALSE(owner->GetSpace(ShopType::MYSTICAL)->IsCounting());
    EXPECT_FALSE(owner->IsAppear(ShopType::MYSTICAL));
}

// The time goes 2000, 1000, -1000, -2000: the middle step is one jump of two seconds across 0.
// With the flag on, passing 0 neither stops the fiber nor raises the finish event, and IsOpen
// stays true through the flag alone.
TEST_F(ShopTest, AnEverOpenShopKeepsCountingWithoutFinishing)
{
    // The flag is set before the time, so the count-down already runs as that of an ever-open
    // shop.
    owner->SetEverOpen(ShopType::BLACK, true);
    owner->SetCloseSpaceTime(ShopType::BLACK, 2000);
    Second(1);
    Second(2);
    Second(1);
    EXPECT_EQ(owner->GetCloseSpaceTime(ShopType::BLACK), -2000);
    EXPECT_TRUE(finished.empty());
    EXPECT_TRUE(owner->IsOpen(ShopType::BLACK));
}

// The first limit has fallen from 3000 to 2000 when 5000 replaces it. Four seconds later 5000 - 4
// * 1000 = 1000 must be left, with nothing finished, although the first limit would have run out
// by then.
TEST_F(ShopTest, ASecondCloseTimeReplacesTheRunningCountDown)
{
    owner->SetCloseSpaceTime(ShopType::BLACK, 3000);
    Second();
    owner->SetCloseSpaceTime(ShopType::BLACK, 5000);
    for (int i = 0; i < 4; ++i)
        Second();
    // One fiber: each second takes 1000 off once.
    EXPECT_EQ(owner->GetCloseSpaceTime(ShopType::BLACK), 1000);
    EXPECT_TRUE(finished.empty());
    // One second uses up the last 1000 ms; the other gives a stray second fiber the chance to
    // raise another finish, which the count of exactly one would reveal.
    Second();
    Second();
    EXPECT_EQ(finished.size(), 1u);
}

TEST_F(ShopTest, AShopReplyReplacesTheGoodsOnceAndAFailedOneChangesNothing)
{
    // The handler is called directly and OnInit is not run, so the test covers what a reply does
    // and not the subscription.
    auto* handler = Kelto::New<ShopSOHandler>();
    // An offer held before the reply. Its id 1 is not among the reply's ids, so it shows whether
    // the reply replaces the goods or adds to them.
    owner->AddGoods([] {
        auto* g = Kelto::New<ShopGoods>();
        g->IndexID = 1;
        g->ShopType = ShopType::NORMAL;
        return g;
    }());
    // The id 7 is sent twice: AddGoods keeps the first and drops the second, so 7, 7, 9 becomes 7,
    // 9.
    handler->ShopInfoHandler(Reply(Info(ShopType::NORMAL, {7, 7, 9}, 0, 4)));
    EXPECT_EQ(Ids(owner->GetGoodsList(ShopType::NORMAL)), (std::vector<int64_t>{7, 9}));
    EXPECT_EQ(owner->GetRefreshCount(ShopType::NORMAL), 4);
    EXPECT_EQ(owner->GetRefreshCost(ShopType::NORMAL), nullptr);  // the reply quoted no price
    EXPECT_EQ(changes, 1);

    // Three replies that must change nothing: a failed result, a type outside the seven and no
    // body. The failed one carries other goods and a count of 8, so a partial update would show in
    // the goods or in the count of 4.
    handler->ShopInfoHandler(Reply(Info(ShopType::NORMAL, {1}, 0, 8), 500));
    handler->ShopInfoHandler(Reply(Info(static_cast<ShopType>(42), {1})));
    handler->ShopInfoHandler(Reply(nullptr));
    EXPECT_EQ(Ids(owner->GetGoodsList(ShopType::NORMAL)), (std::vector<int64_t>{7, 9}));
    EXPECT_EQ(owner->GetRefreshCount(ShopType::NORMAL), 4);
    EXPECT_EQ(changes, 1);

    // A reply without a goods list is still a valid one. It empties the shop and is announced like
    // any other, which brings the changes to 2.
    auto* empty = Info(ShopType::NORMAL, {});
    empty->set_goodsList(nullptr);
    handler->ShopInfoHandler(Reply(empty));
    EXPECT_TRUE(Ids(owner->GetGoodsList(ShopType::NORMAL)).empty());
    EXPECT_EQ(changes, 2);
    // Equal to the number of changes, so each announcement came with an arguments object.
    EXPECT_EQ(withArgs, 2);
}

TEST_F(ShopTest, AReplyPastTenThousandGoodsOffersTheFirstAndSaysSo)
{
    // Ids 1 to 10001, all different, so that the limit alone can shorten the list and not the
    // dropping of duplicates. The one left out must be the last, 10001.
    std::vector<int64_t> ids;
    for (int64_t id = 1; id <= ShopOwner::kMaxEntries + 1; ++id)
        ids.push_back(id);
    Kelto::New<ShopSOHandler>()->ShopInfoHandler(Reply(Info(ShopType::NORMAL, ids)));
    const std::vector<int64_t> offered = Ids(owner->GetGoodsList(ShopType::NORMAL));
    ASSERT_EQ(offered.size(), static_cast<size_t>(ShopOwner::kMaxEntries));
    EXPECT_EQ(offered.back(), ShopOwner::kMaxEntries);
    EXPECT_TRUE(testlog::Contains("left out"));
}

// Uses the owner registered in SetUp without passing it on, because the entry points are static
// and look it up themselves.
TEST_F(ShopTest, TheGameDataAndTheBlockSetStatesInTheirOwnOrders)
{
    // Game data: the ever-open flag first, so a shop past its time that is
    // ever-open keeps counting; the block sets the flag after the time.
    auto* list = Kelto::New<dto::ShopListDTO>();
    list->set_shopList(Kelto::New<System::Collections::Generic::List<dto::ShopStateDTO*>>());
    list->get_shopList()->Add(State(1, -1, false));
    // The unknown type stands between two valid ones: it must be logged and must not keep the
    // third state from being applied.
    list->get_shopList()->Add(State(99, 5000));
    list->get_shopList()->Add(State(2, 1000, true));
    ShopOwner::LoadGameShops(list->get_shopList());
    EXPECT_TRUE(owner->IsAppear(ShopType::NORMAL));
    EXPECT_TRUE(owner->GetSpace(ShopType::BLACK)->EverOpen);
    EXPECT_TRUE(testlog::Contains("99"));
    // Two seconds run past the 1000 ms of the black market. Without the flag set by the load, a
    // finish would be recorded.
    Second();
    Second();
    EXPECT_TRUE(finished.empty());

    auto* refreshed = Kelto::New<dto::BaseDTO>();
    refreshed->set__shopAlterList(Kelto::New<System::Collections::Generic::List<int32_t>>());
    // 5 is the number of COLOSSEO. The 0 that follows belongs to no shop and must be passed over
    // without disturbing the dot already set.
    refreshed->get__shopAlterList()->Add(5);
    refreshed->get__shopAlterList()->Add(0);
    ShopOwner::ApplyShopAlterations(refreshed);
    EXPECT_TRUE(owner->HasRefresh(ShopType::COLOSSEO));
    EXPECT_FALSE(owner->HasRefresh(ShopType::NORMAL));
}

// Follows one block through the owner, the tip views and the building sink. The types 3, 1, 2 are
// given out of numeric order, so the opened views also prove that the block's order is kept.
TEST_F(ShopTest, TheBlocksTimeLimitedShopStatesOpenTheirTipsAndShowTheirBuildings)
{
    ctx.AddView(ViewKeys::CAMPAIGN_MYSTICAL_SHOP_TIP_VIEW);
    ctx.AddView(ViewKeys::CAMPAIGN_BLACK_MARKET_SHOP_TIP_VIEW);
    // The building ids come from configuration; 31 and 32 are chosen so that the sink's records
    // tell the two shops apart.
    ctx.SetProperty(L::kShopMysticalBuildingKey, "31");
    ctx.SetProperty(L::kShopBlackMarketBuildingKey, "32");
    std::vector<std::pair<int32_t, bool>> buildings;
    int fromOwner = 0;
    ShopUtil::SetBuildingSink(ShopUtil::BuildingSink::FromLambda([&](System::Object* sender, int32_t id, bool shown) {
        buildings.push_back({id, shown});
        // Counts the calls whose sender is the registered owner; both building calls must name it.
        fromOwner += sender == static_cast<System::Object*>(owner);
    }));
    auto* block = Kelto::New<dto::BaseDTO>();
    block->set__shopStateAlterList(Kelto::New<System::Collections::Generic::List<dto::ShopStateDTO*>>());
    // The close time is 0, yet the tip is expected: the tip depends on the shop's type and not on
    // the time. The normal shop in the next state has a time of 4000 and opens none.
    block->get__shopStateAlterList()->Add(State(3, 0));
    block->get__shopStateAlterList()->Add(State(1, 4000));
    block->get__shopStateAlterList()->Add(State(2, 4000, true));
    ShopOwner::ApplyStateAlterations(block);
    EXPECT_EQ(ctx.OpenedKeys(),
              (std::vector<std::string>{ViewKeys::CAMPAIGN_MYSTICAL_SHOP_TIP_VIEW, ViewKeys::CAMPAIGN_BLACK_MARKET_SHOP_TIP_VIEW}));
    // The view's parameter is the shop type in a box, which is why it is unboxed to compare.
    EXPECT_EQ(*Kelto::Unbox<ShopType>(ctx.opened[0].param.Get()), ShopType::MYSTICAL);
    EXPECT_EQ(buildings, (std::vector<std::pair<int32_t, bool>>{{31, true}, {32, true}}));
    EXPECT_EQ(fromOwner, 2) << "the shop owner shows the buildings";
    EXPECT_TRUE(owner->IsAppear(ShopType::NORMAL));
    EXPECT_TRUE(owner->GetSpace(ShopType::BLACK)->EverOpen);
}

// The NORMAL rules echo their input so that the argument they were given can be read from the
// answer. The BLACK rules answer with a text and with a number too large for 32 bits, to show that
// a bad answer raises a script exception instead of becoming a price or an hour.
TEST_F(ShopTest, TheRulesAreAskedWithinBoundsAndMustAnswerAWholeNumber)
{
    AddShopRows("function ShopRule:RefreshTimePointNORMAL(h) return h end\n"
                "function ShopRule:RefreshCostNORMAL(n) return n * 10 end\n"
                "function ShopRule:RefreshTimePointBLACK(h) return 'soon' end\n"
                "function ShopRule:RefreshCostBLACK(n) return 1e12 end\n");
    auto* models = DomainUtil::GD<ShopModelOwner>();
    ShopModel* normal = models->GetModel(ShopType::NORMAL);
    EXPECT_EQ(normal->ItemID, 1042000001);  // the second NORMAL row is refused
    EXPECT_TRUE(testlog::Contains("1042000002"));

    // 23 o'clock on the device's clock: the next refresh point is asked for 24.
    const System::DateTime now = ZuvClock::GetServerDateTime();
    // The hour depends on the time zone of the machine, so the distance to 23 is worked out at run
    // time. At 5 o'clock it is (23 - 5 + 24) % 24 = 18 hours, at 23 o'clock it is 0. Adding 24
    // before the remainder keeps it from going negative.
    const int32_t toEleven = ((23 - now.get_Hour()) + 24) % 24;
    ZuvClock::set_ServerStartTime(kStart + int64_t{toEleven} * 3600 * 1000);
    ASSERT_EQ(ZuvClock::GetServerDateTime().get_Hour(), 23);
    // The rule is asked for the hour after the present one and returns it as it is, so 23 gives
    // 24; the hour is not wrapped to 0.
    EXPECT_EQ(normal->GetNextRefreshTimePoint(), 24);
    EXPECT_EQ(ShopUtil::GetNextRefreshDesc(ShopType::NORMAL)->ToUTF8(), ShopUtil::NextRefreshText(24)->ToUTF8());
    // Hours above 24 are accepted by the text function, and 26 must read differently from 24.
    EXPECT_NE(ShopUtil::NextRefreshText(24)->ToUTF8(), ShopUtil::NextRefreshText(26)->ToUTF8());
    EXPECT_NE(ShopUtil::NextRefreshText(26)->ToUTF8().find(":00"), std::string::npos);
    // 25 lies outside the hours the rule may be asked for. The NORMAL rule would have answered it,
    // so the exception comes from the check on the input.
    EXPECT_THROW(normal->GetRefreshTimePoint(25), Kelto::ScriptThrow);

    // The count is bounded before the rule sees it: 3 costs 3 * 10 = 30, -7 is taken as 0 and
    // costs 0, and the largest 32-bit count is cut to kMaxRefreshCount.
    owner->SetRefreshCount(ShopType::NORMAL, 3);
    EXPECT_EQ(normal->GetRefreshCostNum(), 30);
    owner->SetRefreshCount(ShopType::NORMAL, -7);
    EXPECT_EQ(normal->GetRefreshCostNum(), 0);
    owner->SetRefreshCount(ShopType::NORMAL, INT32_MAX);
    EXPECT_EQ(normal->GetRefreshCostNum(), ShopModel::kMaxRefreshCount * 10);

    ShopModel* black = models->GetModel(ShopType::BLACK);
    // 3 is a valid hour, so this exception is due to the answer 'soon'.
    EXPECT_THROW(black->GetRefreshTimePoint(3), Kelto::ScriptThrow);
    EXPECT_THROW(black->GetRefreshCostNum(), Kelto::ScriptThrow);
}

// Tries the level just below the limit and the limit itself: 19 is refused with a tip that names
// 20, and 20 is enough.
TEST_F(ShopTest, TheShopBuildingsOpenTheShopsFromTheirLevels)
{
    ctx.AddView(ViewKeys::SHOP_VIEW);
    ctx.AddView(ViewKeys::EXCHANGE_VIEW);
    ctx.SetProperty(L::kShopBlackMarketLevelKey, "20");
    std::vector<std::string> tips;
    using TipEvent = vask::zuv::MainEvents::E<vask::zuv::TipBoxArgs*>;
    vask::zuv::MainEvents::get_INS()->onRequestTipBoxOpen->Add(TipEvent::Handler::FromLambda([&](TipEvent::Info* info) {
        tips.push_back(info->Args->get_Tip()->ToUTF8());
        EXPECT_FLOAT_EQ(info->Args->get_Time(), 1.5f);
    }));
    auto* handler = Kelto::New<ShopEventHandler>();
    ctx.host.level = 19;
    handler->OnBuildingClick(ShopEventHandler::kBlackMarketBuilding);
    EXPECT_TRUE(ctx.opened.empty());
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_NE(tips[0].find("20"), std::string::npos);
    ctx.host.level = 20;
    handler->OnBuildingClick(ShopEventHandler::kBlackMarketBuilding);
    handler->OnBuildingClick(ShopEventHandler::kShopBuilding);
    handler->OnBuildingClick(ShopEventHandler::kExchangeBuilding);
    // A building that has nothing to do with shops opens no view, so three opened views are
    // expected from four clicks.
    handler->OnBuildingClick(1);
    ASSERT_EQ(ctx.OpenedKeys(), (std::vector<std::string>{ViewKeys::SHOP_VIEW, ViewKeys::SHOP_VIEW, ViewKeys::EXCHANGE_VIEW}));
    EXPECT_EQ(*Kelto::Unbox<ShopType>(ctx.opened[0].param.Get()), ShopType::BLACK);
    EXPECT_EQ(*Kelto::Unbox<ShopType>(ctx.opened[1].param.Get()), ShopType::NORMAL);
    // The exchange view is opened without a shop type, unlike the shop view.
    EXPECT_EQ(ctx.opened[2].param.Get(), nullptr);
    // The handler refers to the local list of tips, so it must be off the shared event before the
    // test returns.
    vask::zuv::MainEvents::get_INS()->onRequestTipBoxOpen->RemoveAll();
}

TEST_F(ShopTest, AnOpenedShopViewAsksForItsGoodsAndClearsItsRedDots)
{
    auto* shopView = ctx.AddView(ViewKeys::SHOP_VIEW);
    auto* exchangeView = ctx.AddView(ViewKeys::EXCHANGE_VIEW);
    auto* handler = Kelto::New<ShopEventHandler>();
    owner->SetRefresh(ShopType::MYSTICAL, true);
    owner->SetRefresh(ShopTypes::get_ExchangeShopTypeList(), true);
    using Event = vask::zuv::basal::ViewEvents::ArgsEvent;
    // Builds the event a view raises on opening, with the view as sender and the opening parameter
    // inside the arguments.
    const auto opened = [](vask::zuv::basal::View* view, System::Object* param) {
        auto* info = Kelto::New<Event::Info>();
        info->Sender = view;
        info->Args = Kelto::New<vask::zuv::basal::ViewEventArgs>(param);
        return info;
    };
    handler->ViewOpenedHandler(opened(shopView, Kelto::Box(ShopType::MYSTICAL)));
    handler->ViewOpenedHandler(opened(exchangeView, nullptr));
    // One request for two opened views: the shop view asks for its goods with the number of its
    // type, 3 for MYSTICAL, and the exchange view causes no request here.
    ASSERT_EQ(ctx.Requests().size(), 1u);
    EXPECT_EQ(ctx.Requests()[0].handlerID, 104201);
    EXPECT_EQ(ctx.Requests()[0].params, (std::vector<int64_t>{3}));
    EXPECT_FALSE(owner->HasRefresh(ShopType::MYSTICAL));
    // Opening the exchange view clears the dots of all four exchange shops at once, as it stands
    // for the whole group.
    for (ShopType type : {ShopType::COLOSSEO, ShopType::EXPEDITION, ShopType::TOTEM, ShopType::UNION})
        EXPECT_FALSE(owner->HasRefresh(type));
    // The parameter has to be a boxed shop type. A text is rejected with an exception even if it
    // reads like a valid number.
    EXPECT_THROW(handler->ViewOpenedHandler(opened(shopView, Kelto::Str("3"))), Kelto::ScriptThrow);
}

TEST_F(ShopTest, AFinishedCountDownClosesTheShopScreenAndHidesItsBuilding)
{
    auto* shopView = ctx.AddView(ViewKeys::SHOP_VIEW);
    // The view is made both opened and the current panel by hand, so that the handler finds a shop
    // screen to close.
    shopView->state = vask::zuv::basal::ViewState::OPENED;
    ctx.views->currPanel = shopView;
    ctx.SetProperty(L::kShopBlackMarketBuildingKey, "32");
    std::vector<std::pair<int32_t, bool>> buildings;
    ShopUtil::SetBuildingSink(
        ShopUtil::BuildingSink::FromLambda([&](System::Object*, int32_t id, bool shown) { buildings.push_back({id, shown}); }));
    // Adding the handler to the context is what connects it to the events; the test does not call
    // it itself.
    ctx.server.context->AddElement(System::TypeOfClass(Kelto::ClassOf<ShopEventHandler>()), Kelto::New<ShopEventHandler>());
    owner->SetCloseSpaceTime(ShopType::BLACK, 1000);
    Second();
    Second();
    EXPECT_EQ(ctx.closed, (std::vector<std::string>{ViewKeys::SHOP_VIEW}));
    EXPECT_EQ(buildings, (std::vector<std::pair<int32_t, bool>>{{32, false}}));
    // The handler also subscribed to these two shared events, which TearDown does not clear.
    vask::zuv::basal::ViewEvents::get_Instance()->onOpened->RemoveAll();
    vask::zuv::MainEvents::get_INS()->onGameInitCompleted->RemoveAll();
}

// The registration callback collects what LoadDomains creates, in order. The owner it makes is a
// new one and not the fixture's, so the shop keeper's lines are read from the captured pointer.
TEST_F(ShopTest, TheDomainPhaseRegistersTheOwnersAndLoadsTheTables)
{
    ctx.host.AddTable(L::kShopTableName, R"({"ModelList":[{"ItemID":1042000001,"Alias":"s","ShopType":"NORMAL"}]})");
    ctx.host.AddTable(L::kShopGoodsTableName, R"({"ModelList":[{"ItemID":1043000001,"Alias":"g","GoodsAlias":"x","GoodsNum":5}]})");
    // The second line names a shop that does not exist. It must be logged and left out, and so no
    // BUY_GOODS line is found below.
    ctx.host.AddTable(L::kShopNPCSayTableName,
                      R"({"ModelList":[{"ItemID":1,"SayType":"ENTER_SHOP","ShopType":"NORMAL","DescList":["hi"]},)"
                      R"({"ItemID":2,"SayType":"BUY_GOODS","ShopType":"NOWHERE"}]})");
    std::vector<std::string> registered;
    ShopOwner* made = nullptr;
    ShopConfig::LoadDomains(vask::zuv::DomainPhase::Registration::FromLambda([&](System::Object* key, System::Object* domain) {
        registered.push_back(Kelto::Cast<System::Type>(key)->get_Name()->ToUTF8());
        if (auto* o = dynamic_cast<ShopOwner*>(domain))
            made = o;
        // Reports the registration as accepted.
        return true;
    }));
    EXPECT_EQ(registered, (std::vector<std::string>{"ShopOwner", "ShopModelOwner"}));
    EXPECT_EQ(DomainUtil::GetModel<ShopGoodsModelImpl>(1043000001)->get_GoodsNum(), 5);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made->GetShopNPCSayModel(ShopType::NORMAL, ShopNPCSayType::ENTER_SHOP), nullptr);
    EXPECT_EQ(made->GetShopNPCSayModel(ShopType::NORMAL, ShopNPCSayType::BUY_GOODS), nullptr);
    EXPECT_EQ(made->GetShopNPCSayModel(ShopType::BLACK, ShopNPCSayType::ENTER_SHOP), nullptr);
    EXPECT_TRUE(testlog::Contains("NOWHERE"));

    auto* views = Kelto::New<vask::zuv::basal::ViewManager>();
    ShopConfig::RegisterViews(views);
    for (const char* key : {ViewKeys::SHOP_VIEW, ViewKeys::EXCHANGE_VIEW})
        EXPECT_NE(views->GetView(Kelto::Str(key)), nullptr) << key;
}

// Starts from a click in the city, where the building test above calls the handler directly, and
// then checks the other direction, from ShopUtil to the city's events.
TEST_F(ShopTest, TheMainCitysShopBuildingReachesTheHandlerAndTheShopsShowTheirBuildings)
{
    ctx.AddView(ViewKeys::SHOP_VIEW);
    UnsubscribeCityClicks();  // what an earlier test's configuration subscribed
    Kelto::New<ShopEventHandler>()->AfterAdded();
    ClickBuilding(vask::zuv::manor::BuildingType::SHOP);
    // The subscriptions are removed before the first ASSERT, because a failing ASSERT leaves the
    // test at once and would skip any cleanup after it.
    UnsubscribeCityClicks();
    ShopEvents::get_INS()->onFinishCountDown->RemoveAll();
    vask::zuv::MainEvents::get_INS()->onGameInitCompleted->RemoveAll();
    ASSERT_EQ(ctx.OpenedKeys(), (std::vector<std::string>{ViewKeys::SHOP_VIEW}));
    EXPECT_EQ(*Kelto::Unbox<ShopType>(ctx.opened[0].param.Get()), ShopType::NORMAL);

    using namespace vask::zuv::manor;
    std::vector<int32_t> shown, hidden;
    ManorEvents::get_INS()->onShowBuilding->Add(ManorEvents::E<ShowBuildingArgs*>::Handler::FromLambda(
        [&](ManorEvents::E<ShowBuildingArgs*>::Info* info) { shown.push_back(info->Args->ID); }));
    ManorEvents::get_INS()->onUnShowBuilding->Add(ManorEvents::E<ShowBuildingArgs*>::Handler::FromLambda(
        [&](ManorEvents::E<ShowBuildingArgs*>::Info* info) { hidden.push_back(info->Args->ID); }));
    // Installs the real sink, which turns the flag into one of two events: true shows building 42,
    // false hides building 43. It is taken out again below so that later tests do not reach the
    // city.
    ShopConfig::InstallBuildings();
    ShopUtil::ShowBuilding(nullptr, 42, true);
    ShopUtil::ShowBuilding(nullptr, 43, false);
    ShopUtil::SetBuildingSink(nullptr);
    ManorEvents::get_INS()->onShowBuilding->RemoveAll();
    ManorEvents::get_INS()->onUnShowBuilding->RemoveAll();
    EXPECT_EQ(shown, (std::vector<int32_t>{42}));
    EXPECT_EQ(hidden, (std::vector<int32_t>{43}));
}

TEST_F(ShopTest, TheShopTypesLeadToTheirFeatures)
{
    using vask::zuv::basal::domain::ZuvFuncSys;
    struct Case
    {
        ShopType type;
        const char* view;
        ZuvFuncSys sys;
        bool exchange;
    };
    // The three ordinary shops have no view of their own and give an empty key; the four exchange
    // shops each lead to their feature's view and system.
    for (const Case& c : {Case{ShopType::NORMAL, "", ZuvFuncSys::SHOP, false}, Case{ShopType::BLACK, "", ZuvFuncSys::SHOP, false},
                          Case{ShopType::MYSTICAL, "", ZuvFuncSys::SHOP, false},
                          Case{ShopType::EXPEDITION, ViewKeys::EXPEDITION_VIEW, ZuvFuncSys::EXPEDITION, true},
                          Case{ShopType::COLOSSEO, ViewKeys::COLOSSEO_VIEW, ZuvFuncSys::COLOSSEO, true},
                          Case{ShopType::UNION, ViewKeys::UNION_VIEW, ZuvFuncSys::UNION, true},
                          Case{ShopType::TOTEM, ViewKeys::TOTEMSECRET_VIEW, ZuvFuncSys::TOTEM, true}})
    {
        const int32_t value = static_cast<int32_t>(c.type);
        EXPECT_EQ(ShopTypes::GetShopTypeViewKey(c.type)->ToUTF8(), c.view) << value;
        EXPECT_EQ(ShopTypes::GetShopTypeSys(c.type), c.sys) << value;
        EXPECT_EQ(ShopTypes::IsExchangeShopType(c.type), c.exchange) << value;
        // Shop types are numbered from 1 and the descriptions from 0, hence value - 1: NORMAL,
        // number 1, uses entry 0.
        EXPECT_EQ(ShopTypes::GetTabDesc(c.type)->ToUTF8(), L::kShopTabDescs[value - 1]) << value;
    }
    std::vector<ShopType> order;
    for (int32_t i = 0; i < ShopTypes::get_ExchangeShopTypeList()->get_Count(); ++i)
        order.push_back(ShopTypes::get_ExchangeShopTypeList()->get_Item(i));
    // Compares the sequence too, which is not the one used in the cases above.
    EXPECT_EQ(order, (std::vector<ShopType>{ShopType::COLOSSEO, ShopType::EXPEDITION, ShopType::TOTEM, ShopType::UNION}));
    // 8 is the first number after the seven types and must raise an exception instead of reading
    // past the descriptions.
    EXPECT_THROW(ShopTypes::GetTabDesc(static_cast<ShopType>(8)), Kelto::ScriptThrow);
}

TEST_F(ShopTest, TheTipShowsOnceAScheduledRefreshPointHasPassed)
{
    // Refreshes at noon and at midnight.
    AddShopRows("function ShopRule:RefreshTimePointNORMAL(h) if h <= 12 then return 12 end return 24 end\n");
    // 10 o'clock on the device's clock.
    const int32_t toTen = ((10 - ZuvClock::GetServerDateTime().get_Hour()) + 24) % 24;
    ZuvClock::set_ServerStartTime(kStart + int64_t{toTen} * 3600 * 1000);
    // The state is received at 10, so the point to wait for is noon; at 11 the tip stays off and
    // at 13 it is on.
    owner->SetLastRefreshTimePoint(ShopType::NORMAL, ZuvClock::GetServerDateTime());
    EXPECT_FALSE(owner->NeedToShowTip(ShopType::NORMAL));
    Second(3600);  // 11 o'clock: noon is still ahead
    EXPECT_FALSE(owner->NeedToShowTip(ShopType::NORMAL));
    Second(2 * 3600);  // 13 o'clock: noon has passed
    EXPECT_TRUE(owner->NeedToShowTip(ShopType::NORMAL));
    // Receiving the state again at 13 moves the awaited point on to midnight, which turns the tip
    // off without any other reset.
    owner->SetLastRefreshTimePoint(ShopType::NORMAL, ZuvClock::GetServerDateTime());
    EXPECT_FALSE(owner->NeedToShowTip(ShopType::NORMAL));
}

// The row supplies the name itself, while the description comes from the model its goods alias
// points to. The row is given no description, so "Ten arrows" can only have come through the
// alias.
TEST_F(ShopTest, TheSecondGoodsRecordNamesItsRowLikeAnOffer)
{
    auto* registry = DomainUtil::get_ItemModelOwner();
    // A shop model serves as the target simply because it has an alias and a description.
    auto* target = Kelto::New<ShopModel>();
    target->ItemID = 1042000009;
    target->Alias = Kelto::Str("arrows");
    target->Desc = Kelto::Str("Ten arrows");
    registry->AddModel(target);
    auto* row = Kelto::New<ShopGoodsModelImpl>();
    row->set_ItemID(1043000001);
    row->set_Alias(Kelto::Str("quiver"));
    row->set_Name(Kelto::Str("Quiver"));
    row->set_GoodsAlias(Kelto::Str("arrows"));
    registry->AddModel(row);

    auto* info = Kelto::New<ShopGoodsInfo>();
    info->ItemID = 1043000001;
    auto* offer = Kelto::New<ShopGoods>();
    offer->ItemID = 1043000001;
    EXPECT_EQ(info->get_Name()->ToUTF8(), "Quiver");
    EXPECT_EQ(info->get_Desc()->ToUTF8(), "Ten arrows");
    EXPECT_EQ(offer->get_Desc()->ToUTF8(), "Ten arrows");
}
