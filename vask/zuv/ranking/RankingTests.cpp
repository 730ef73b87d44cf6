// The leaderboards: entries whose fields replace, sorting in place by rank
// either way, clearing that keeps the own entry, rows found by type past
// rows of other types, the screen's columns read from their table, and the
// display texts of field values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/vask/zuv/DomainTestSupport.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/ranking/Ranking.h"
#include "vask/zuv/ranking/ZuvRankingLiterals.h"

using namespace vask::zuv::ranking;
using vask::zuv::basal::domain::DomainUtil;
using vask::zuv::basal::domain::ItemModelOwner;
using vask::zuv::testing::DomainTestHost;
namespace L = LudraLiterals;

namespace
{
// The rank is boxed as int32_t, the kind that the 32-bit comparer and Ranks demand. No other field
// is stored.
RankingItem* Entry(int32_t rank, ZuvRankType type = ZuvRankType::COLOSSEO_RANK)
{
    auto* item = Kelto::New<RankingItem>();
    item->set_RankingType(type);
    item->AddField(RankingFieldType::Rank, Kelto::Box(rank));
    return item;
}

// Copies the ranks out, so a result stays as it was even when a later call sorts the same list
// again.
std::vector<int32_t> Ranks(Ranking::Items* list)
{
    std::vector<int32_t> ranks;
    for (int32_t i = 0; i < list->get_Count(); ++i)
        ranks.push_back(list->get_Item(i)->GetField<int32_t>(RankingFieldType::Rank));
    return ranks;
}

// Only the item registry is registered, for the tests that load table rows. The ranking owners are
// made in each test and called directly.
class RankingTest : public ::testing::Test
{
protected:
    void SetUp() override { host.Register(Kelto::New<ItemModelOwner>()); }
    DomainTestHost host;
};

TEST_F(RankingTest, AFieldAddedTwiceKeepsTheSecondValueAndANullReadsEmpty)
{
    auto* item = Entry(4);
    // Replaces the 4 that Entry stored, so with the name below the map holds two fields, not
    // three.
    item->AddField(RankingFieldType::Rank, Kelto::Box(int32_t{9}));
    // A stored null counts as a field: its text reads empty, where a field never added would raise
    // KeyNotFoundException.
    item->AddField(RankingFieldType::PlayerName, nullptr);
    EXPECT_EQ(item->GetField<int32_t>(RankingFieldType::Rank), 9);
    EXPECT_EQ(item->GetFieldStr(RankingFieldType::PlayerName)->ToUTF8(), "");
    EXPECT_EQ(item->fieldMap->get_Count(), 2);
    // Typed reads name the exact kind stored.
    item->AddField(RankingFieldType::PlayerID, Kelto::Box(int64_t{7}));
    EXPECT_EQ(item->GetField<int64_t>(RankingFieldType::PlayerID), 7);
    EXPECT_EQ(item->GetFieldStr<int64_t>(RankingFieldType::PlayerID)->ToUTF8(), "7");
    EXPECT_EQ(item->GetFieldStr<System::String*>(RankingFieldType::PlayerName)->ToUTF8(), "");
    // The value 7 would fit in 32 bits; the read is refused because the box's class is compared,
    // not its range.
    EXPECT_EQ(Kelto::testing::RaisedClass([&] { item->GetField<int32_t>(RankingFieldType::PlayerID); }),
              "InvalidCastException");
    // The typed text read goes through GetField<T> first, so it refuses the wrong kind before
    // making any text.
    EXPECT_EQ(Kelto::testing::RaisedClass([&] { item->GetFieldStr<int32_t>(RankingFieldType::PlayerID); }),
              "InvalidCastException");
}

TEST_F(RankingTest, SortingByRankReordersTheStoredListEitherWay)
{
    auto* owner = Kelto::New<RankingOwner>();
    // The order 3, 1, 2 is neither ascending nor descending, so both sorts must move entries and a
    // read without a comparer shows the order of adding.
    for (int32_t rank : {3, 1, 2})
        owner->AddRankingItem(Entry(rank));
    Ranking::Items* unsorted = owner->GetRankingItemList(ZuvRankType::COLOSSEO_RANK, nullptr);
    EXPECT_EQ(Ranks(unsorted), (std::vector<int32_t>{3, 1, 2}));
    Ranking::Items* up = owner->GetRankingItemList(
        ZuvRankType::COLOSSEO_RANK, Kelto::New<RankingItemComparer<int32_t>>(RankingFieldType::Rank, true));
    EXPECT_EQ(Ranks(up), (std::vector<int32_t>{1, 2, 3}));
    // Both names point to one list, so unsorted now reads 1, 2, 3 as well. Its first order had to
    // be checked before this sort.
    EXPECT_EQ(up, unsorted);
    Ranking::Items* down = owner->GetRankingItemList(
        ZuvRankType::COLOSSEO_RANK, Kelto::New<RankingItemComparer<int32_t>>(RankingFieldType::Rank, false));
    // Descending swaps the two values before comparing: for 3 against 1 it compares 1 with 3 and
    // returns -1, which puts 3 first.
    EXPECT_EQ(Ranks(down), (std::vector<int32_t>{3, 2, 1}));
    // The sort lasts: later readers of the ranking get the descending order until something sorts
    // it again.
    EXPECT_EQ(Ranks(owner->GetRanking(ZuvRankType::COLOSSEO_RANK)->list), (std::vector<int32_t>{3, 2, 1}));
    // The comparer reads its kind: a rank stored 64-bit is refused by the
    // 32-bit one, and texts order by their characters.
    RankingItem* wide = Entry(0);
    // Replaces the 32-bit 0 from Entry with a 64-bit 4 in the same field.
    wide->AddField(RankingFieldType::Rank, Kelto::Box(int64_t{4}));
    owner->AddRankingItem(wide);
    // The list now holds 3, 2, 1 and the wide entry. Sorting has to compare that entry with
    // another, and its typed read raises.
    EXPECT_EQ(Kelto::testing::RaisedClass([&] {
                  owner->GetRankingItemList(ZuvRankType::COLOSSEO_RANK,
                                            Kelto::New<RankingItemComparer<int32_t>>(RankingFieldType::Rank, true));
              }),
              "InvalidCastException");
    // Compare is called directly here, since the entries in the owner's list have no names and a
    // text sort of them would raise.
    auto* byName = Kelto::New<RankingItemComparer<System::String*>>(RankingFieldType::PlayerName, true);
    RankingItem* ann = Entry(1);
    RankingItem* bo = Entry(2);
    ann->AddField(RankingFieldType::PlayerName, Kelto::Str("Ann"));
    bo->AddField(RankingFieldType::PlayerName, Kelto::Str("Bo"));
    EXPECT_LT(byName->Compare(ann, bo), 0);
    EXPECT_EQ(byName->Compare(bo, bo), 0);
}

TEST_F(RankingTest, ClearingKeepsTheOwnEntryAndAnUnknownTypeGivesAnEmptyRanking)
{
    auto* owner = Kelto::New<RankingOwner>();
    owner->AddRankingItem(Entry(1));
    Ranking* ranking = owner->GetRanking(ZuvRankType::COLOSSEO_RANK);
    // Set as the own entry but never added to the list, so clearing the list cannot remove it.
    RankingItem* own = Entry(40);
    ranking->set_OwnRank(own);
    ranking->set_MaxPageNum(5);
    owner->ClearRanking(ZuvRankType::COLOSSEO_RANK);
    EXPECT_EQ(ranking->list->get_Count(), 0);
    EXPECT_EQ(ranking->get_OwnRank(), own);
    EXPECT_EQ(ranking->get_MaxPageNum(), 5);
    // Must be checked before the next call, because asking for the list of a type creates its
    // ranking. The last check shows that the read left one behind.
    EXPECT_FALSE(owner->rankingMap->ContainsKey(ZuvRankType::UNION_RANK));
    EXPECT_EQ(owner->GetRankingItemList(ZuvRankType::UNION_RANK, nullptr)->get_Count(), 0);
    EXPECT_TRUE(owner->rankingMap->ContainsKey(ZuvRankType::UNION_RANK));
}

TEST_F(RankingTest, ATypesRowIsFoundPastRowsOfOtherTypes)
{
    // The wanted row stands second, so a lookup that took the first row would return the
    // UNION_RANK one with a MaxRankNum of 10 instead of 20.
    host.AddTable(L::kRankingTableName,
                  R"({"ModelList":[{"ItemID":1035000101,"Alias":"a","Type":"UNION_RANK","MaxRankNum":10},)"
                  R"({"ItemID":1035000102,"Alias":"b","Type":"COLOSSEO_RANK","MaxRankNum":20,"MaxRawNum":500}]})");
    auto* owner = Kelto::New<RankingOwner>();
    // Adding the table to the host loads nothing yet; the rows reach the registry only through
    // AddItemModelsByText below.
    EXPECT_EQ(owner->GetRankingModel(ZuvRankType::COLOSSEO_RANK), nullptr);
    ASSERT_NE(DomainUtil::AddItemModelsByText<RankingModelImpl>(Kelto::Str(L::kRankingTableName)), nullptr);
    // Read through the row interface the registry's rows implement.
    RankingModel* row = owner->GetRankingModel(ZuvRankType::COLOSSEO_RANK);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(Kelto::IsSubclassOf(Kelto::ClassOf<RankingModelImpl>(), Kelto::ClassOf<RankingModel>()));
    EXPECT_EQ(row->get_ZuvRankType(), ZuvRankType::COLOSSEO_RANK);
    EXPECT_EQ(row->get_MaxRankNum(), 20);
    EXPECT_EQ(row->get_MaxRawNum(), 500);
    // The table has no row for this type, so the answer is null even though other rows are loaded.
    EXPECT_EQ(owner->GetRankingModel(ZuvRankType::PLAYER_POWER_RANK), nullptr);
}

TEST_F(RankingTest, TheScreensColumnsAreReadOnceAndTheirListsAreMadeOnEveryRead)
{
    // Kept as a string of its own so the same row can be given once here and twice at the end.
    const std::string row = R"({"Type":"PLAYER_LEVEL_RANK","FieldTypeStrList":["Rank","PlayerName","PlayerLevel"],)"
                            R"("FieldWidthList":[80,200,100],"FieldNameList":["#","Name","Level"],)"
                            R"("OperationFieldTypeStrList":["PlayerName"],"MenuTypeStrList":["SECRET_CHAT"]})";
    host.AddTable(L::kRankTypeUITableName, "{\"ModelList\":[" + row + "]}");
    // The constructor reads the table, so the table has to be in the host before this line.
    auto* owner = Kelto::New<RankingTypeUIModelOwner>();
    RankingTypeUIModel* model = owner->GetModel(ZuvRankType::PLAYER_LEVEL_RANK);
    auto* first = model->get_RankFieldTypeList();
    auto* second = model->get_RankFieldTypeList();
    // Two reads give two lists, so a change to one does not reach the other or the model.
    EXPECT_NE(first, second);
    ASSERT_EQ(first->get_Count(), 3);
    // The third text, "PlayerLevel", becomes the enum member of that name; the operation fields
    // and menu types are turned from names the same way.
    EXPECT_EQ(second->get_Item(2), RankingFieldType::PlayerLevel);
    EXPECT_EQ(model->get_OperationRankFieldTypeList()->get_Item(0), RankingFieldType::PlayerName);
    EXPECT_EQ(model->get_MenuTypeList()->get_Item(0), vask::zuv::MenuType::SECRET_CHAT);
    // A type given twice is refused.
    host.AddTable(L::kRankTypeUITableName, "{\"ModelList\":[" + row + "," + row + "]}");
    // Accepts any exception; the test fixes only that a repeated type raises, not which class.
    EXPECT_NE(Kelto::testing::RaisedClass([] { Kelto::New<RankingTypeUIModelOwner>(); }), "");
}

TEST_F(RankingTest, DisplayTextsNameItemsByTheirModelAndShowOtherValuesAsText)
{
    // A ranking row serves as the item here, since RankingModelImpl is itself an ItemModel and is
    // found by its ItemID.
    host.AddTable(L::kRankingTableName, R"({"ModelList":[{"ItemID":1035000101,"Alias":"a","Name":"Arena","Type":"UNION_RANK"}]})");
    ASSERT_NE(DomainUtil::AddItemModelsByText<RankingModelImpl>(Kelto::Str(L::kRankingTableName)), nullptr);
    EXPECT_EQ(RankingFieldTypes::GetShowValue(RankingFieldType::ItemID, Kelto::Box(int32_t{1035000101}))->ToUTF8(), "Arena");
    // No model has the ID 5, so the text is empty rather than "5".
    EXPECT_EQ(RankingFieldTypes::GetShowValue(RankingFieldType::ItemID, Kelto::Box(int32_t{5}))->ToUTF8(), "");
    // Only ItemID is looked up as an item; a level of 12 is shown as its digits.
    EXPECT_EQ(RankingFieldTypes::GetShowValue(RankingFieldType::PlayerLevel, Kelto::Box(int32_t{12}))->ToUTF8(), "12");
    EXPECT_EQ(RankingFieldTypes::GetShowValue(RankingFieldType::PlayerName, nullptr)->ToUTF8(), "");
}
}  // namespace
