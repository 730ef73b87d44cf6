// The shop, box and fund owners against the fake game server: the game data
// of a login fills them through the game's entry, and a reply's alteration
// block reaches the shop states' step, which the shop module's
// configuration installed.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Tests/vask/zuv/FakeGameTestSupport.h"
#include "Tests/vask/zuv/ZuvTestClock.h"
#include "vask/dto/GameDTO.h"
#include "vask/zuv/activity/ActivityConfig.h"
#include "vask/zuv/activity/Fund.h"
#include "vask/zuv/activity/ZuvActivityLiterals.h"
#include "vask/zuv/basal/CResult.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ResourceModel.h"
#include "vask/zuv/basal/domain/Resources.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/server/DTOHandler.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/main/entry/GameDataProcessor.h"
#include "vask/zuv/shop/ShopConfig.h"
#include "vask/zuv/shop/ShopOwner.h"
#include "vask/zuv/shop/ShopUtil.h"
#include "vask/zuv/shop/ZuvShopLiterals.h"
#include "vask/zuv/treasurebox/TreasureBox.h"
#include "vask/zuv/ZuvClock.h"

KELTO_DEFINE_NAMED(vask::zuv::testing::FakeGameIdentity, "Tests", "OwnersEndToEndIdentity")

namespace zuv = vask::zuv;
using vask::zuv::basal::ViewKeys;
using vask::zuv::basal::domain::DomainUtil;
using vask::zuv::basal::domain::ItemModelOwner;
using vask::zuv::testing::FakeGameSession;
using vask::zuv::testing::TestClock;
namespace L = LudraLiterals;

namespace
{
// Two fund rows against three award rows. The test expects row 2, the one with VIPLimit 0, to come
// back as WholeFund.
constexpr const char* kLoginFunds = R"({"ModelList":[{"ItemID":1,"VIPLimit":3},{"ItemID":2,"VIPLimit":0}]})";
// Rows 11 and 12 are NORMAL and row 21 is WHOLE. The test expects 2 entries in the normal fund's
// award list, so a list that ignored FundType would hold 3 and fail there.
constexpr const char* kLoginFundAwards =
    R"({"ModelList":[{"ItemID":11,"LimitNum":10,"FundType":"NORMAL","AwardsAlias":["diamond"],"AwardsNum":[100]},)"
    R"({"ItemID":12,"LimitNum":20,"FundType":"NORMAL","AwardsAlias":["diamond"],"AwardsNum":[200]},)"
    R"({"ItemID":21,"LimitNum":50,"FundType":"WHOLE"}]})";

class OwnersEndToEndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the test can count on
        // everything set up after this line.
        ASSERT_TRUE(session.Listening()) << session.game.Error();
        // Now() hands out a reference to a shared value, so the time is set here and not inherited
        // from whichever test ran before.
        TestClock::Now() = 10.0f;
        // The step array is static and outlives the fixture. It is put aside and emptied so that
        // the steps found during the test are those ConfigSOHandler installs below; TearDown puts
        // the old array back.
        savedSteps = zuv::main::DTOHandler::steps;
        zuv::main::DTOHandler::steps = nullptr;
        auto& host = session.ctx.host;
        auto* registry = host.Register(Kelto::New<ItemModelOwner>());
        auto* diamond = Kelto::New<zuv::basal::domain::ResourceModelImpl>();
        diamond->ItemID = 1010000001;
        // The fund award rows name their goods by this alias in AwardsAlias, so the registry gets
        // a model carrying it before the game data is loaded.
        diamond->Alias = Kelto::Str("diamond");
        registry->AddModel(diamond);
        host.Register(Kelto::New<zuv::basal::domain::ResourceOwner>());
        shops = host.Register(Kelto::New<zuv::shop::ShopOwner>());
        boxes = host.Register(Kelto::New<zuv::treasurebox::TreasureBoxOwner>());
        // Both tables are in the host before LoadDomains runs below, since that call is what
        // brings the FundOwner into being.
        host.AddTable(L::kFundTableName, kLoginFunds);
        host.AddTable(L::kFundAwardTableName, kLoginFundAwards);
        zuv::activity::ActivityConfig::LoadDomains(zuv::DomainPhase::Registration::FromLambda([&](System::Object* key, System::Object* value) {
            // Each object the activity module offers passes through here. The cast picks out the
            // fund owner for the test's own use, and the object is registered under its key
            // whether or not it matched.
            if (auto* fund = dynamic_cast<zuv::activity::FundOwner*>(value))
                funds = fund;
            host.RegisterAs(key, value);
            return true;
        }));
        // The shop module's operation-handler phase: its reply handler and
        // its alteration steps.
        Kelto::New<zuv::shop::ShopConfig>()->ConfigSOHandler();
        session.ctx.AddView(ViewKeys::CAMPAIGN_MYSTICAL_SHOP_TIP_VIEW);
        // The building's number is given as text; the sink below receives it as the integer 31.
        session.ctx.SetProperty(L::kShopMysticalBuildingKey, "31");
        // A shown building is recorded as its id and a hidden one as the negative id, so one
        // vector keeps both kind and order: showing 31 and then hiding it would leave {31, -31}.
        // The test expects exactly {31}, so a second show or a hide fails it.
        zuv::shop::ShopUtil::SetBuildingSink(zuv::shop::ShopUtil::BuildingSink::FromLambda(
            [this](System::Object*, int32_t id, bool shown) { buildings.push_back(shown ? id : -id); }));
    }
    void TearDown() override
    {
        // The sink is static and its lambda holds this fixture's address. Left in place, a later
        // call would write into a vector that no longer exists.
        zuv::shop::ShopUtil::SetBuildingSink(nullptr);
        zuv::main::DTOHandler::steps = savedSteps;
    }

    // Declared first, so it is built before the other members and destroyed after them.
    FakeGameSession session{"shop-box.txt"};
    Kelto::Array<zuv::main::DTOHandler::Step*>* savedSteps = nullptr;
    zuv::shop::ShopOwner* shops = nullptr;
    zuv::treasurebox::TreasureBoxOwner* boxes = nullptr;
    // Set by the registration lambda in SetUp, not by a Register call as the two owners above are.
    zuv::activity::FundOwner* funds = nullptr;
    std::vector<int32_t> buildings;
};
}  // namespace

// Log in, load the game as the loading screen does, and the shop states,
// the gold box and both funds are the owners'; then the mystical shop's
// goods reply carries its shop state in the block: the tip opens and the
// shop's building shows, and the goods come once each in the server's order.
TEST_F(OwnersEndToEndTest, TheGameDataFillsTheOwnersAndABlocksShopStateOpensTheMysticalTip)
{
    ASSERT_TRUE(session.LogIn()) << session.Faults();
    // Holds the result beyond the callback, because the wait below reads it after the callback has
    // returned.
    Kelto::Handle<System::Object> applied;
    session.Service<zuv::server::PlayerService>()->LoadGame(
        zuv::basal::ZuvRequest::ResponseCallback::FromLambda([&](zuv::basal::ZuvResponse* reply) {
            applied = Kelto::Handle<System::Object>(
                dynamic_cast<System::Object*>(zuv::main::GameDataProcessor::Ins()->Process(reply->GetDTO<dto::GameDTO>())));
        }));
    // A result that is not a succeeded CResult leaves the condition false, so a failed load shows
    // as a wait that gives up and prints the session's faults.
    ASSERT_TRUE(session.RunUntil([&] {
        return applied.Get() != nullptr && dynamic_cast<zuv::basal::CResult*>(applied.Get())->get_IsSucceed();
    })) << session.Faults();

    using zuv::shop::ShopType;
    EXPECT_TRUE(shops->IsAppear(ShopType::MYSTICAL));
    EXPECT_TRUE(shops->GetSpace(ShopType::MYSTICAL)->IsCounting());
    EXPECT_TRUE(shops->IsAppear(ShopType::NORMAL));
    EXPECT_TRUE(shops->IsOpen(ShopType::NORMAL));
    // The load has already been accepted as succeeded at this point, so a shop type the client
    // does not know is logged without failing the rest of the data.
    EXPECT_TRUE(testlog::Contains("42"));  // the unknown shop type

    ASSERT_TRUE(boxes->HasBox(zuv::treasurebox::TreasureBoxType::GOLD));
    zuv::treasurebox::TreasureBoxImpl* gold = boxes->GetBoxByType(zuv::treasurebox::TreasureBoxType::GOLD);
    // 4294967303 is 2^32 + 7, and cutting it to 32 bits leaves 7.
    EXPECT_EQ(gold->get_ItemID(), 7);  // the low half of 4294967303
    EXPECT_EQ(gold->get_FreeSpace(), 5000);

    ASSERT_NE(funds->Fund, nullptr);
    ASSERT_NE(funds->WholeFund, nullptr);
    EXPECT_TRUE(funds->Fund->get_Buyed());
    EXPECT_EQ(funds->Fund->AwardList->get_Count(), 2);
    EXPECT_EQ(funds->WholeFund->ItemID, 2);

    bool answered = false;
    // The callback tells only that a reply arrived, not that it succeeded. The checks after the
    // wait judge it by its effects on the view, the building and the shop owner.
    session.Service<zuv::server::ShopService>()->GetShopInfo(
        static_cast<int32_t>(ShopType::MYSTICAL),
        zuv::basal::ZuvRequest::ResponseCallback::FromLambda([&](zuv::basal::ZuvResponse*) { answered = true; }));
    ASSERT_TRUE(session.RunUntil([&] { return answered; })) << session.Faults();
    EXPECT_EQ(session.ctx.OpenedKeys(), (std::vector<std::string>{ViewKeys::CAMPAIGN_MYSTICAL_SHOP_TIP_VIEW}));
    EXPECT_EQ(buildings, (std::vector<int32_t>{31}));
    EXPECT_EQ(shops->GetCloseSpaceTime(ShopType::MYSTICAL), 60000);
    zuv::shop::ShopSpace::GoodsList* goods = shops->GetGoodsList(ShopType::MYSTICAL);
    ASSERT_EQ(goods->get_Count(), 2);
    EXPECT_EQ(goods->get_Item(0)->IndexID, 7);
    EXPECT_EQ(goods->get_Item(1)->IndexID, 9);
    EXPECT_EQ(shops->GetRefreshCount(ShopType::MYSTICAL), 2);

    ASSERT_TRUE(session.Finished());
    EXPECT_EQ(session.Faults(), "");
}
