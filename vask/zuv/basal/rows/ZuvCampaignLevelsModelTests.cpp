// The campaign level row: its table form through the item registry, its
// derived answers, and its binary form without the untagged keys.
#include <gtest/gtest.h>

#include <string>

#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/vask/zuv/DomainTestSupport.h"
#include "vask/core/BytesList.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/rows/ZuvCampaignLevelsModel.h"

using namespace vask::zuv::campaign;
using vask::zuv::basal::domain::DomainUtil;
using vask::zuv::basal::domain::ItemModelOwner;
using vask::zuv::basal::domain::ZuvItemType;
using vask::zuv::testing::DomainTestHost;

namespace
{
// The first row leaves out State, so the tests see the value a row starts with, and it holds
// negative coordinates so that a lost sign would show. The second gives few keys and a State of 4,
// which must read back as AWARDED.
const char* const kLevels = R"({"ModelList":[
 {"ID":1004000101,"Alias":"level_1_1","Name":"Ford","Desc":"At the ford","ChapterName":"River","Chapter":1,
  "Section":1,"MapID":3,"CampaignType":"NORMAL","LevelsType":"BOSS","TotalTimes":5,"MonsterTeam":"team_1_1",
  "BoxStarNumList":[3,6,9],"NormalBoxAwardList":["coin"],"NormalBoxAwardNumList":[100],
  "MiddleBoxAwardList":["gem"],"MiddleBoxAwardNumList":[2],"HighBoxAwardList":["gem","coin"],
  "HighBoxAwardNumList":[5,500],"PassAwardAlias":["exp"],"ChallangeCostAlias":["energy"],"ChallangeCostNum":[6],
  "MopUpCostDiamondNum":2,"LimitLevel":4,"MopUpLimitLevel":9,"VipMopLevel":1,"PosX":120,"PosY":-45,
  "SignX":7,"SignY":8,"StarBarX":-9,"StarBarY":10,"PosID":77},
 {"ID":1004000201,"Alias":"elite_1_1","CampaignType":"ELITE","LevelsType":"NORMAL","Chapter":1,"State":4}]})";

class CampaignLevelsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host.Register(Kelto::New<ItemModelOwner>());
        host.AddTable("Levels", kLevels);
        // A fatal failure in SetUp keeps the test body from running. The bodies rely on that, as
        // they use the rows from Level() without a null check. The last log line, if there is one,
        // says why the load failed.
        ASSERT_NE(DomainUtil::AddItemModelsByText<ZuvCampaignLevelsModel>(Kelto::Str("Levels")), nullptr)
            << (testlog::Lines().empty() ? "" : testlog::Lines().back());
    }
    static ZuvCampaignLevelsModel* Level(const char* alias)
    {
        return DomainUtil::GetModel<ZuvCampaignLevelsModel>(Kelto::Str(alias));
    }

    DomainTestHost host;
};
}  // namespace

TEST_F(CampaignLevelsTest, ATableRowAnswersFromItsKeys)
{
    ZuvCampaignLevelsModel* level = Level("level_1_1");
    // Pointers are compared: the lookup by id and the one by alias must reach the same row object,
    // not two equal ones.
    EXPECT_EQ(DomainUtil::GetModel<ZuvCampaignLevelsModel>(1004000101), level);
    EXPECT_EQ(level->get_ItemType(), ZuvItemType::LEVELS);
    EXPECT_EQ(level->get_ChapterName()->ToUTF8(), "River");
    EXPECT_TRUE(level->IsBoss());
    EXPECT_EQ(level->GetCampaignType(), CampaignType::NORMAL);
    EXPECT_EQ(level->get_BoxStarNumList()->get_Item(2), 9);
    EXPECT_EQ(level->get_HighBoxAwardList()->get_Item(1)->ToUTF8(), "coin");
    const LudraEngine::Vector3 node = level->GetNodePos();
    // Whole numbers of this size convert to float exactly, so plain equality is enough here. The
    // row has no key for z, which must come out as 0.
    EXPECT_EQ(node.x, 120.0f);
    EXPECT_EQ(node.y, -45.0f);
    EXPECT_EQ(node.z, 0.0f);
    EXPECT_EQ(level->GetStarBarPos().x, -9.0f);
    // Read before any player state: locked, not passed.
    EXPECT_EQ(level->get_State(), LevelsState::LOCK);
    EXPECT_FALSE(level->IsPass());
    level->SetState(LevelsState::PASS);
    EXPECT_TRUE(level->IsPass());

    ZuvCampaignLevelsModel* elite = Level("elite_1_1");
    EXPECT_EQ(elite->GetCampaignType(), CampaignType::ELITE);
    EXPECT_FALSE(elite->IsBoss());
    // The 4 comes from the table itself. Together with the next check it shows that a state other
    // than PASS does not count as passed, even one set by the row.
    EXPECT_EQ(elite->get_State(), LevelsState::AWARDED);
    EXPECT_FALSE(elite->IsPass());  // awarded is not passed
}

TEST_F(CampaignLevelsTest, AnUnknownTypeNameRaisesWhenAsked)
{
    ZuvCampaignLevelsModel* level = Level("elite_1_1");
    // The members are overwritten after the load, and the assignments themselves raise nothing.
    // The names are converted only when IsBoss and GetCampaignType are called, so the exception is
    // expected there.
    level->LevelsType = Kelto::Str("boss");  // names are case-sensitive
    level->CampaignType = Kelto::Str("Elite");
    EXPECT_EQ(Kelto::testing::Raised([&] { level->IsBoss(); }).first, "ArgumentException");
    EXPECT_EQ(Kelto::testing::Raised([&] { level->GetCampaignType(); }).first, "ArgumentException");
}

TEST_F(CampaignLevelsTest, TheBinaryFormCarriesEveryTaggedKeyAndNeitherStateNorPosID)
{
    ZuvCampaignLevelsModel* level = Level("level_1_1");
    // PASS differs from the state of a fresh row, so a state that slipped into the bytes would
    // show up in the copy.
    level->SetState(LevelsState::PASS);
    vask::core::BytesList* bytes = level->Serialize();
    vask::core::ByteArray* array = bytes->ToByteArray();
    vask::core::ArraySegment window{array, 0, array->m_Length};
    auto* copy = Kelto::New<ZuvCampaignLevelsModel>();
    copy->Deserialize(window);
    // Deserialize moves the window it is given. A count of 0 means that every written byte was
    // consumed.
    EXPECT_EQ(window.count, 0);

    using vask::zuv::util::JsonUtil;
    // Taken while the row still holds PASS and a PosID of 77. The later inequality with this text
    // proves that the JSON does show the untagged values, without which the equality check could
    // pass without testing them.
    const std::string original = JsonUtil::ToJson(level)->ToUTF8();
    // Every key but the two untagged ones comes back.
    level->SetState(LevelsState::LOCK);
    level->PosID = 0;
    EXPECT_EQ(JsonUtil::ToJson(copy)->ToUTF8(), JsonUtil::ToJson(level)->ToUTF8());
    EXPECT_NE(JsonUtil::ToJson(copy)->ToUTF8(), original);
    EXPECT_EQ(copy->get_State(), LevelsState::LOCK);
    EXPECT_EQ(copy->get_PosID(), 0);
}
