// Rank records into entries: a page replaces its type's entries and keeps
// the earlier own entry when it carries none, a page without entries still
// counts its pages, every value keeps its kind, and a record without values
// is an entry of its type only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/vask/zuv/DomainTestSupport.h"
#include "vask/dto/RankDTO.h"
#include "vask/dto/RanklistDTO.h"
#include "vask/dto/RanklistRankFieldDTO.h"
#include "vask/zuv/ranking/RankingRecords.h"

using namespace vask::zuv::ranking;
using vask::zuv::testing::DomainTestHost;

namespace
{
using Records = System::Collections::Generic::List<dto::RankDTO*>;

// Only the rank and the name are set, so rank 3 gives the name "p3"; the tests tell records apart
// by rank.
dto::RankDTO* Record(int32_t rank)
{
    auto* field = Kelto::New<dto::RanklistRankFieldDTO>();
    field->set_rank(rank);
    field->set_playerName(Kelto::Str("p" + std::to_string(rank)));
    auto* record = Kelto::New<dto::RankDTO>();
    record->set_field(field);
    return record;
}

// A negative count leaves the item list unset, which is not the same as 0, an empty list. An
// ownRank of 0 or below leaves the own record out. Entries are ranked 1 to count, so the order can
// be checked from the numbers.
dto::RanklistDTO* Page(ZuvRankType type, int32_t count, int32_t ownRank, int32_t pages = 1)
{
    auto* page = Kelto::New<dto::RanklistDTO>();
    page->set_rankType(static_cast<int32_t>(type));
    page->set_maxPageNum(pages);
    if (count >= 0)
    {
        auto* records = Kelto::New<Records>();
        for (int32_t i = 1; i <= count; ++i)
            records->Add(Record(i));
        page->set_itemList(records);
    }
    if (ownRank > 0)
        page->set_ownRank(Record(ownRank));
    return page;
}

// Reads the stored list directly, without a comparer, so the result is the order of arrival. The
// typed read also raises if a rank was stored in another width.
std::vector<int32_t> Ranks(Ranking* ranking)
{
    std::vector<int32_t> ranks;
    for (int32_t i = 0; i < ranking->list->get_Count(); ++i)
        ranks.push_back(ranking->list->get_Item(i)->GetField<int32_t>(RankingFieldType::Rank));
    return ranks;
}

// HandleRankListDTO takes no owner and looks it up, so one is registered with the host before each
// test. The handle lets the tests inspect the same object.
class RankingRecordsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        owner = Kelto::Handle<RankingOwner>(Kelto::New<RankingOwner>());
        host.Register(owner.Get());
    }
    DomainTestHost host;
    Kelto::Handle<RankingOwner> owner;
};

TEST_F(RankingRecordsTest, APageReplacesItsTypesEntriesAndKeepsTheEarlierOwnEntry)
{
    // The own rank of 57 lies past the 50 entries, so it can only come from the page's own record.
    RankingRecords::HandleRankListDTO(Page(ZuvRankType::PLAYER_POWER_RANK, 50, 57, 3));
    Ranking* ranking = owner.Get()->GetRanking(ZuvRankType::PLAYER_POWER_RANK);
    ASSERT_EQ(ranking->list->get_Count(), 50);
    EXPECT_EQ(Ranks(ranking).front(), 1);
    EXPECT_EQ(Ranks(ranking).back(), 50);
    RankingItem* own = ranking->get_OwnRank();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->GetField<int32_t>(RankingFieldType::Rank), 57);
    EXPECT_EQ(own->get_RankingType(), ZuvRankType::PLAYER_POWER_RANK);

    // Shorter than the first page on purpose: appending would give 70 entries, and overwriting in
    // place would leave 50.
    RankingRecords::HandleRankListDTO(Page(ZuvRankType::PLAYER_POWER_RANK, 20, 0, 2));
    EXPECT_EQ(Ranks(ranking), [] {
        std::vector<int32_t> v;
        for (int32_t i = 1; i <= 20; ++i)
            v.push_back(i);
        return v;
    }());
    // Compared by pointer: the very entry stored by the first page must survive the second.
    EXPECT_EQ(ranking->get_OwnRank(), own);
    EXPECT_EQ(ranking->get_MaxPageNum(), 2);
    // Other types are left alone.
    EXPECT_EQ(owner.Get()->GetRanking(ZuvRankType::PLAYER_LEVEL_RANK)->list->get_Count(), 0);

    // No entries at all: the list empties, the page count still moves.
    RankingRecords::HandleRankListDTO(Page(ZuvRankType::PLAYER_POWER_RANK, -1, 0, 7));
    EXPECT_EQ(ranking->list->get_Count(), 0);
    EXPECT_EQ(ranking->get_MaxPageNum(), 7);
}

TEST_F(RankingRecordsTest, EveryValueKeepsItsKindAndARecordWithoutValuesHasItsTypeOnly)
{
    auto* field = Kelto::New<dto::RanklistRankFieldDTO>();
    // The wide values would show a cut to 32 bits: 1 << 40 would become 0, and (1 << 33) + 5 would
    // become 5.
    field->set_playerID(int64_t{1} << 40);
    field->set_id((int64_t{1} << 33) + 5);
    field->set_unionID(int64_t{9} << 35);
    field->set_power(123456789012);
    // Small enough for 32 bits, yet read back below as int64_t, so the stored kind is checked and
    // not just the value.
    field->set_union_power(77);
    field->set_playerLevel(12);
    field->set_itemID(1013000001);
    field->set_unionName(Kelto::Str("[b]guild[/b]"));
    auto* record = Kelto::New<dto::RankDTO>();
    record->set_field(field);
    RankingItem* item = RankingRecords::CreateRankingItem(record, ZuvRankType::COLOSSEO_RANK);
    // Eight values were set, but the other eleven are stored too, as defaults or empty texts.
    // Formation is the one field type left out.
    EXPECT_EQ(item->fieldMap->get_Count(), 19);
    EXPECT_FALSE(item->fieldMap->ContainsKey(RankingFieldType::Formation));
    EXPECT_EQ(item->GetField<int64_t>(RankingFieldType::PlayerID), int64_t{1} << 40);
    EXPECT_EQ(item->GetField<int64_t>(RankingFieldType::ID), (int64_t{1} << 33) + 5);
    EXPECT_EQ(item->GetField<int64_t>(RankingFieldType::UnionID), int64_t{9} << 35);
    EXPECT_EQ(item->GetField<int64_t>(RankingFieldType::PlayerPower), 123456789012);
    EXPECT_EQ(item->GetField<int64_t>(RankingFieldType::UnionPower), 77);
    EXPECT_EQ(item->GetField<int32_t>(RankingFieldType::PlayerLevel), 12);
    EXPECT_EQ(item->GetField<int32_t>(RankingFieldType::ItemID), 1013000001);
    EXPECT_EQ(item->GetFieldStr(RankingFieldType::UnionName)->ToUTF8(), "[b]guild[/b]");
    // Numbers of either width read through one call; texts and absent fields as 0.
    EXPECT_EQ(item->GetFieldNumber(RankingFieldType::PlayerLevel), 12);
    EXPECT_EQ(item->GetFieldNumber(RankingFieldType::PlayerPower), 123456789012);
    EXPECT_EQ(item->GetFieldNumber(RankingFieldType::UnionName), 0);
    EXPECT_EQ(item->GetFieldNumber(RankingFieldType::Formation), 0);
    // FindField answers null here, where GetField would raise for the same field.
    EXPECT_EQ(item->FindField(RankingFieldType::Formation), nullptr);
    // Absent texts read empty, not null.
    EXPECT_EQ(item->GetField<System::String*>(RankingFieldType::PlayerName)->ToUTF8(), "");

    // The record exists but its field object was never set, which is logged and gives a bare
    // entry. A null record, tried below, raises instead.
    RankingItem* bare = RankingRecords::CreateRankingItem(Kelto::New<dto::RankDTO>(), ZuvRankType::UNION_RANK);
    EXPECT_EQ(bare->get_RankingType(), ZuvRankType::UNION_RANK);
    EXPECT_EQ(bare->fieldMap->get_Count(), 0);
    EXPECT_TRUE(testlog::Contains("carries no values"));
    EXPECT_NE(Kelto::testing::RaisedClass([] { RankingRecords::CreateRankingItem(nullptr, ZuvRankType::UNION_RANK); }),
              "");

    // A null page returns before the owner is looked up, so nothing stored changes.
    RankingRecords::HandleRankListDTO(nullptr);
    EXPECT_TRUE(testlog::Contains("carries no rank list"));
}
}  // namespace
