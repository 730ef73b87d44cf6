// The inventory's shared state: the type tests partition the goods types,
// the selection, the details test, and the use reply's awards.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/vask/zuv/DomainTestSupport.h"
#include "vask/dto/AwardDTO.h"
#include "vask/dto/AwardListDTO.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ResourceModel.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/modules/package/GoodsModel.h"
#include "vask/zuv/modules/package/PackagesGoods.h"
#include "vask/zuv/util/Enums.h"

using namespace vask::zuv::package;
using vask::zuv::basal::domain::DomainUtil;
using vask::zuv::basal::domain::ItemModelOwner;
using vask::zuv::testing::DomainTestHost;

namespace
{
// Gives each test a fresh registry filled with one row per goods type and two rows linked by
// composition, plus a registered PackagesGoods.
class PackagesGoodsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The registry comes first because the table's rows are added to it further down.
        host.Register(Kelto::New<ItemModelOwner>());
        // One row of every goods type, ids 1037000000 + the type's value.
        std::string rows;
        auto* types = vask::zuv::util::Enums::GetValues<GoodsType>();
        for (int32_t i = 0; i < types->m_Length; ++i)
        {
            const int32_t value = static_cast<int32_t>(types->Elements()[i]);
            // BOX, value 3, becomes ItemID 1037000003 with the alias g3 and the type BOX. The rows
            // come from the enum itself, so a new type gets its row without a change here.
            rows += std::string(rows.empty() ? "" : ",") + R"({"ItemID":)" + std::to_string(1037000000 + value) +
                    R"(,"Alias":"g)" + std::to_string(value) + R"(","GoodsType":")" +
                    vask::zuv::util::Enums::GetName(types->Elements()[i])->ToUTF8() + "\"}";
        }
        // Row 900 costs one g1, the PROP row of value 1, so it has details through its costs.
        rows +=
            R"(,{"ItemID":1037000900,"Alias":"made","GoodsType":"EQUIP","CompositeCostList":["g1"],"CompositeCostNums":[1]})";
        // Row 901 has no costs but names row 900 as something composed from it, so it has details
        // through its targets.
        rows += R"(,{"ItemID":1037000901,"Alias":"material","GoodsType":"EQUIP_CHIP","CompositedAlias":["made"]})";
        host.AddTable("Goods", "{\"ModelList\":[" + rows + "]}");
        ASSERT_NE(DomainUtil::AddItemModelsByText<GoodsModel>(Kelto::Str("Goods")), nullptr);
        state = host.Register(Kelto::New<PackagesGoods>());
    }

    DomainTestHost host;
    PackagesGoods* state = nullptr;
};
}  // namespace

TEST_F(PackagesGoodsTest, EveryGoodsTypeAnswersExactlyOneTypeTest)
{
    auto* types = vask::zuv::util::Enums::GetValues<GoodsType>();
    // A new goods type fails here first, a reminder to place it in one of the six type tests.
    ASSERT_EQ(types->m_Length, 14);
    for (int32_t i = 0; i < types->m_Length; ++i)
    {
        const int32_t id = 1037000000 + static_cast<int32_t>(types->Elements()[i]);
        // Each test adds 0 or 1. A sum of 0 means a type that no pane would take, and 2 a type
        // that two panes would claim.
        const int answers = int(PackagesGoods::IsProp(id)) + int(PackagesGoods::IsEquip(id)) +
                            int(PackagesGoods::IsChip(id)) + int(PackagesGoods::IsSoul(id)) +
                            int(PackagesGoods::IsWare(id)) + int(PackagesGoods::IsWareChip(id));
        EXPECT_EQ(answers, 1) << static_cast<int32_t>(types->Elements()[i]);
    }
    EXPECT_TRUE(PackagesGoods::IsProp(1037000000 + static_cast<int32_t>(GoodsType::BOX)));
    EXPECT_TRUE(PackagesGoods::IsProp(1037000000 + static_cast<int32_t>(GoodsType::WARE_QUALITY)));
    // Id 1037000999 has no row, so the lookup raises before any type is judged.
    EXPECT_EQ(Kelto::testing::RaisedClass([] { PackagesGoods::IsProp(1037000999); }), "ArgumentException");
}

TEST_F(PackagesGoodsTest, TheSelectionIsAPositiveIdAndTheDetailsFollowItsRow)
{
    // The last id is the BOX row and stays selected after the loop; the two checks that follow it
    // rely on that.
    for (auto [id, has] : {std::pair{0, false}, std::pair{-5, false}, std::pair{1037000003, true}})
    {
        state->SelectItemID = id;
        EXPECT_EQ(state->HasSelectGoods(), has) << id;
    }
    EXPECT_TRUE(state->IsUsedGoodsBox());
    // The BOX row was written with an id, an alias and a type only, so all four lists that
    // HasDetails looks at are empty.
    EXPECT_FALSE(state->HasDetails());
    state->SelectItemID = 1037000900;
    EXPECT_TRUE(state->HasDetails());  // composition costs
    EXPECT_FALSE(state->IsUsedGoodsBox());
    state->SelectItemID = 1037000901;
    EXPECT_TRUE(state->HasDetails());  // a composition target
}

// Sends three replies through one handler: a success with awards, a success without a body, and a
// failure that does carry awards. Only the first may change the state.
TEST_F(PackagesGoodsTest, AUseReplyWithoutAwardsKeepsTheLastAwards)
{
    // The award names item 1010000002, so the registry gets a row for it first.
    host.AddTable("Coins", R"({"ModelList":[{"ItemID":1010000002,"Alias":"coin","Name":"Coin"}]})");
    ASSERT_NE(DomainUtil::AddItemModelsByText<vask::zuv::basal::domain::ResourceModelImpl>(Kelto::Str("Coins")),
              nullptr);
    auto* handler = Kelto::New<PackageSOHandler>();
    auto* awards = Kelto::New<dto::AwardListDTO>();
    awards->set_awardList(Kelto::New<System::Collections::Generic::List<dto::AwardDTO*>>());
    auto* coin = Kelto::New<dto::AwardDTO>();
    coin->set_itemID(1010000002);
    coin->set_number(30);
    awards->get_awardList()->Add(coin);
    auto* response = Kelto::New<vask::zuv::basal::ZuvResponse>();
    // A Result of 100 counts as success here, and the -1 set further down as failure.
    response->set_Result(100);
    response->set_Body(awards);
    handler->GetUseGoodsAward(response);
    ASSERT_NE(state->UsedGoodsAward, nullptr);
    vask::zuv::basal::domain::AwardList* kept = state->UsedGoodsAward;
    EXPECT_EQ(kept->GetAward(1010000002)->get_Num(), 30);
    response->set_Body(nullptr);
    handler->GetUseGoodsAward(response);
    response->set_Body(awards);
    // The awards are back in the body, so the failed result alone must make the handler ignore
    // this reply.
    response->set_Result(-1);
    handler->GetUseGoodsAward(response);
    // Compares pointers: the very list of the first reply must still be there, not an equal one
    // built anew.
    EXPECT_EQ(state->UsedGoodsAward, kept);
}
