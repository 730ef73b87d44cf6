// Composition and purchase costs as demands: the expansion of composable
// goods costs into what the player is missing, the merged check, the first
// helpers, the bounds of the expansion, and a stack's first composition.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/vask/zuv/DomainTestSupport.h"
#include "vask/dto/GoodsAlterDTO.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ResourceModel.h"
#include "vask/zuv/basal/domain/Resources.h"
#include "vask/zuv/modules/package/Goods.h"
#include "vask/zuv/modules/package/GoodsModel.h"

using namespace vask::zuv::package;
using vask::zuv::basal::domain::DemandResult;
using vask::zuv::basal::domain::DomainHost;
using vask::zuv::basal::domain::DomainUtil;
using vask::zuv::basal::domain::ItemModelOwner;
using vask::zuv::basal::domain::ResourceModelImpl;
using vask::zuv::basal::domain::ResourceOwner;
using vask::zuv::basal::domain::ResourcesType;
using vask::zuv::testing::DomainTestHost;

namespace
{
constexpr int32_t kCostGoods = 1037000000;

// Builds the JSON of one goods row. costs holds aliases already in quotes and nums bare numbers,
// matched by place: "i","coin" with 3,100 means 3 of i and 100 coins. more is appended after a
// closed list, so it has to start with its own comma.
std::string CostRow(int32_t id, const std::string& alias, const std::string& costs = "", const std::string& nums = "",
                    const std::string& more = "")
{
    return R"({"ItemID":)" + std::to_string(kCostGoods + id) + R"(,"Alias":")" + alias +
           R"(","GoodsType":"EQUIP_CHIP",)" + R"("CompositeCostList":[)" + costs + R"(],"CompositeCostNums":[)" + nums +
           "]" + more + "}";
}

// Gives each test a registry with the one resource coin, an empty inventory and helpers that load
// rows and set holdings. Goods rows are left to the tests, since each needs its own cost graph.
class CompositionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host.Register(Kelto::New<ItemModelOwner>());
        // The coin row is loaded ahead of the goods rows, whose cost lists name it by alias.
        host.AddTable("Coins", R"({"ModelList":[{"ItemID":1010000002,"Alias":"coin","Name":"Coin"}]})");
        ASSERT_NE(DomainUtil::AddItemModelsByText<ResourceModelImpl>(Kelto::Str("Coins")), nullptr);
        resources = host.Register(Kelto::New<ResourceOwner>());
        owner = host.Register(Kelto::New<GoodsOwner>());
        GoodsOwner::InstallGoodsCount();
    }
    void TearDown() override
    {
        // The two hooks are set through static functions and would outlive the fixture, so they
        // are cleared for the next test.
        DomainHost::SetGoods(nullptr);
        DomainHost::SetGoodsOverlap(nullptr);
    }

    // Loads rows under a fresh table name (Goods1, Goods2 and so on) and then runs CheckRows over
    // them, so a test sees rows that have been through the check.
    GoodsModel::Rows* Load(const std::string& rows)
    {
        host.AddTable("Goods" + std::to_string(++tables), "{\"ModelList\":[" + rows + "]}");
        auto* package = DomainUtil::AddItemModelsByText<GoodsModel>(Kelto::Str("Goods" + std::to_string(tables)));
        EXPECT_NE(package, nullptr) << testing::PrintToString(testlog::Lines());
        GoodsModel::CheckRows(package->get_ModelList());
        return package->get_ModelList();
    }
    // Sets the stack to number and does not add to it: Hold(2, 3) followed by Hold(2, 1) leaves 1.
    void Hold(int32_t id, int32_t number)
    {
        auto* alteration = Kelto::New<dto::GoodsAlterDTO>();
        alteration->set_itemID(kCostGoods + id);
        alteration->set_current(number);
        owner->updateGoods(alteration);
    }
    void Coins(int32_t number) { resources->GetResourceByType(ResourcesType::COIN)->set_Number(number); }
    // Flattens demands to alias and expected value, keeping order and repeats, so that two demands
    // for one item stay visible as two.
    static std::vector<std::pair<std::string, int32_t>> Listed(GoodsModel::Demands* demands)
    {
        std::vector<std::pair<std::string, int32_t>> listed;
        for (int32_t i = 0; i < demands->get_Count(); ++i)
            listed.emplace_back(demands->get_Item(i)->GetAlias()->ToUTF8(), demands->get_Item(i)->GetExpectValue());
        return listed;
    }
    GoodsModel* X() { return GoodsOwner::GetModel(Kelto::Str("x")); }

    DomainTestHost host;
    ResourceOwner* resources = nullptr;
    GoodsOwner* owner = nullptr;
    int tables = 0;
};
using Listing = std::vector<std::pair<std::string, int32_t>>;
}  // namespace

TEST_F(CompositionTest, MissingIntermediatesExpandIntoTheirOwnCostsPerUnit)
{
    Load(CostRow(1, "x", R"("i","coin")", "3,100") + "," + CostRow(2, "i", R"("chip")", "2") + "," +
         CostRow(3, "chip"));
    // x needs 3 of i and 1 is held, so 2 are missing. Each missing unit brings its own demand of 2
    // chips, which is why chip is listed twice and not once with 4.
    Hold(2, 1);
    EXPECT_EQ(Listed(X()->GetTotalCompositedCosts(X())), (Listing{{"chip", 2}, {"chip", 2}, {"coin", 100}}));
    // With all 3 of i held nothing of it is expanded. The coins are still listed in full.
    Hold(2, 3);
    EXPECT_EQ(Listed(X()->GetTotalCompositedCosts(X())), (Listing{{"coin", 100}}));
    Hold(2, 1);
    // The two chip demands are added up to 4 before they are compared.
    Coins(100);
    // Three chips would cover either demand of 2 taken alone, so this fails only because the
    // demands are merged first.
    Hold(3, 3);
    EXPECT_FALSE(X()->SatisfyComposited());
    Hold(3, 4);
    EXPECT_TRUE(X()->SatisfyComposited());
    // The chips still suffice here; one coin too few is enough to refuse.
    Coins(99);
    EXPECT_FALSE(X()->SatisfyComposited());
    // The stored lists are the row's own; the totals are new each call.
    EXPECT_EQ(X()->GetCompositedCosts(), X()->GetCompositedCosts());
    EXPECT_NE(X()->GetTotalCompositedCosts(X()), X()->GetTotalCompositedCosts(X()));
    EXPECT_EQ(X()->GetCompositeGoldCostNum(), 100);
    EXPECT_EQ(X()->GetFirstCompositedGoodsCost()->GetAlias()->ToUTF8(), "i");
    EXPECT_EQ(X()->GetFirstCompositedResCost()->GetItemID(), 1010000002);
}

// x needs i and i needs x. Both rows lose their composition, so even the 100 coins x lists are
// answered as 0.
TEST_F(CompositionTest, ACycleAnswersNoCompositionAndIsLoggedOnceARow)
{
    testlog::Clear();
    Load(CostRow(1, "x", R"("i","coin")", "3,100") + "," + CostRow(2, "i", R"("x")", "2"));
    EXPECT_EQ(testlog::Lines().size(), 2u) << testing::PrintToString(testlog::Lines());
    EXPECT_TRUE(testlog::Contains(std::to_string(kCostGoods + 1)));
    EXPECT_FALSE(X()->CanBeComposited());
    EXPECT_FALSE(X()->SatisfyComposited());
    EXPECT_EQ(X()->GetTotalCompositedCosts(X())->get_Count(), 0);
    EXPECT_EQ(X()->GetCompositeGoldCostNum(), 0);
    // The two lines came from loading, one for each row; the questions asked since then have added
    // none.
    EXPECT_EQ(testlog::Lines().size(), 2u);
}

TEST_F(CompositionTest, EmptyCostListsGiveNoFirstsAndTheExpansionHasBounds)
{
    // A chain 34 rows deep: each needs one of the next, none held.
    std::string rows = CostRow(100, "r0", R"("r1")", "1");
    // Links r1 to r33 each to the next one; r34 closes the chain with a cost of 5 coins, so a full
    // expansion ends in that single demand.
    for (int32_t d = 1; d < 34; ++d)
        rows += "," + CostRow(100 + d, "r" + std::to_string(d), "\"r" + std::to_string(d + 1) + "\"", "1");
    rows += "," + CostRow(134, "r34", R"("coin")", "5");
    // And a wide one: 101 × 101 × 1 units of the leaf.
    rows += "," + CostRow(200, "wide", R"("mid")", "101") + "," + CostRow(201, "mid", R"("leaf")", "101") + "," +
            CostRow(202, "leaf", R"("coin")", "1");
    rows += "," + CostRow(300, "plain");
    Load(rows);
    auto* plain = GoodsOwner::GetModel(Kelto::Str("plain"));
    EXPECT_EQ(plain->GetFirstCompositeModel(), nullptr);
    EXPECT_EQ(plain->GetFirstCompositedGoodsCost(), nullptr);
    EXPECT_EQ(plain->GetFirstCompositedResCost(), nullptr);
    EXPECT_EQ(plain->GetFirstBuyCostDemandRes(), nullptr);
    EXPECT_EQ(plain->GetCompositeGoldCostNum(), 0);
    // A row without costs is not satisfied for free: having nothing to compose answers false.
    EXPECT_FALSE(plain->SatisfyComposited());

    testlog::Clear();
    // From r0 it takes 34 steps to reach r34, which is too deep: the answer is an empty list, not
    // a partial one, and the log names 32.
    auto* deep = GoodsOwner::GetModel(Kelto::Str("r0"));
    EXPECT_EQ(deep->GetTotalCompositedCosts(deep)->get_Count(), 0);
    EXPECT_TRUE(testlog::Contains("32")) << testing::PrintToString(testlog::Lines());
    // r3 is 31 steps from r34 and stays within the bound. Each step needs one unit, so the 5 coins
    // arrive unmultiplied.
    auto* shallower = GoodsOwner::GetModel(Kelto::Str("r3"));
    EXPECT_EQ(Listed(shallower->GetTotalCompositedCosts(shallower)), (Listing{{"coin", 5}}));

    testlog::Clear();
    // 101 mids of 101 leaves each would make 10201 demands of one coin. Here the list is cut at
    // the limit and kept, unlike the chain that is too deep.
    auto* wide = GoodsOwner::GetModel(Kelto::Str("wide"));
    EXPECT_EQ(wide->GetTotalCompositedCosts(wide)->get_Count(), GoodsModel::kMaxCompositeDemands);
    EXPECT_TRUE(testlog::Contains("10000")) << testing::PrintToString(testlog::Lines());
}

TEST_F(CompositionTest, PurchaseCostsAndAStacksFirstComposition)
{
    // x is made from 4 chips and 10 coins and bought for 25 coins. chip names x in
    // CompositedAlias, which is the link a stack follows to what it can become.
    Load(CostRow(1, "x", R"("chip","coin")", "4,10", R"(,"BuyCostAliasList":["coin"],"BuyCostNumList":[25])") + "," +
         CostRow(2, "chip", "", "", R"(,"CompositedAlias":["x"])"));
    auto* chip = GoodsOwner::GetModel(Kelto::Str("chip"));
    EXPECT_TRUE(chip->CanComposite());
    EXPECT_EQ(chip->GetFirstCompositeModel(), static_cast<vask::zuv::basal::domain::ItemModel*>(X()));
    EXPECT_EQ(Listed(X()->GetBuyCostDemandResList()), (Listing{{"coin", 25}}));
    EXPECT_EQ(X()->GetFirstBuyCostDemandRes()->GetExpectValue(), 25);
    // One below the 4 chips needed, exactly 4, and well above. No coins are set in this test: a
    // stack's own check looks at the goods cost alone.
    for (auto [held, can] : {std::pair{3, false}, std::pair{4, true}, std::pair{9, true}})
    {
        Hold(2, held);
        EXPECT_EQ(owner->GetGoodsByID(kCostGoods + 2)->CanDoComposited(), can) << held;
        EXPECT_EQ(owner->GetGoodsByID(kCostGoods + 2)->CanDoCompositedWeight(), can ? 1 : 0) << held;
    }
    Hold(1, 1);
    EXPECT_FALSE(owner->GetGoodsByID(kCostGoods + 1)->CanDoComposited());  // x makes nothing
}
