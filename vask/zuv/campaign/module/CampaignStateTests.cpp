// The campaign's client state over a small level table: chapters stored once
// or replaced, sorted lookups, stars from boss levels only, the claimable
// boxes, level states mirrored into their rows, open levels, the map's place
// falling back when a level is above the player, and the chapter bounds,
// maps, rows and the last chapter with a claimable box.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/vask/zuv/DomainTestSupport.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ItemModelOwner.h"
#include "vask/zuv/basal/rows/ZuvCampaignLevelsModel.h"
#include "vask/zuv/campaign/module/CampaignState.h"
#include "vask/zuv/modules/package/GoodsModel.h"

using namespace vask::zuv::campaign;
using vask::zuv::basal::domain::BattleMark;
using vask::zuv::basal::domain::DomainUtil;
using vask::zuv::basal::domain::ItemModelOwner;
using vask::zuv::testing::DomainTestHost;

namespace
{
// Chapter 1: four boss levels and one normal-type level, boxes at 5, 10 and
// 15 stars; chapter 2: one level above the player's level 30.
const char* const kLevels = R"({"ModelList":[
 {"ID":1004000101,"Alias":"l11","Chapter":1,"Section":1,"CampaignType":"NORMAL","LevelsType":"BOSS",
  "BoxStarNumList":[5,10,15],"LimitLevel":1,"MapID":7},
 {"ID":1004000103,"Alias":"l13","Chapter":1,"Section":3,"CampaignType":"NORMAL","LevelsType":"BOSS","LimitLevel":1},
 {"ID":1004000102,"Alias":"l12","Chapter":1,"Section":2,"CampaignType":"NORMAL","LevelsType":"BOSS","LimitLevel":1},
 {"ID":1004000104,"Alias":"l14","Chapter":1,"Section":4,"CampaignType":"NORMAL","LevelsType":"BOSS","LimitLevel":1},
 {"ID":1004000105,"Alias":"l15","Chapter":1,"Section":5,"CampaignType":"NORMAL","LevelsType":"NORMAL","LimitLevel":1},
 {"ID":1004000201,"Alias":"l21","Chapter":2,"Section":1,"CampaignType":"NORMAL","LevelsType":"BOSS",
  "BoxStarNumList":[3],"LimitLevel":40,"MapID":8}]})";
// Ordered by section, so index i is section i + 1. The table itself lists section 3 before section
// 2, which lets the tests tell answers in section order from answers in table order. The last id
// is the one level that is not of boss type.
constexpr int32_t kChapterOne[] = {1004000101, 1004000102, 1004000103, 1004000104, 1004000105};
constexpr int32_t kAbove = 1004000201;

// Each test starts with a fresh host, registry and owner. That matters because level states are
// written into the registry's rows as well, so a row's state would otherwise carry over from one
// test to the next.
class CampaignStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Between the two limits in the table: chapter 1's levels ask for 1 and chapter 2's level
        // asks for 40, so with 30 the first chapter is within reach and the second is not.
        host.level = 30;
        host.Register(Kelto::New<ItemModelOwner>());
        host.AddTable("Levels", kLevels);
        ASSERT_NE(DomainUtil::AddItemModelsByText<ZuvCampaignLevelsModel>(Kelto::Str("Levels")), nullptr);
        // The owner takes the level rows once, when it is constructed, so it has to come after the
        // table is loaded. Built earlier, it would hold no rows and the map, bounds and row
        // lookups would find nothing.
        owner = host.Register(Kelto::New<CampaignOwner>());
    }

    // The id goes in before the state because set_State looks up the row by ItemID and copies the
    // state there. Creating a level therefore changes the shared row at once, even if the level is
    // never stored in a chapter.
    static CampaignLevelInfo* Level(int32_t itemID, LevelsState state, BattleMark mark = BattleMark::NO_PASS)
    {
        auto* level = Kelto::New<CampaignLevelInfo>();
        level->ItemID = itemID;
        level->set_State(state);
        level->Star = mark;
        return level;
    }
    // Levels go in through SetCampaignLevel, so if an id is given twice the first one stays.
    static CampaignChapter* Chapter(int32_t number, std::initializer_list<CampaignLevelInfo*> levels)
    {
        auto* chapter = Kelto::New<CampaignChapter>();
        chapter->ChapterNum = number;
        for (CampaignLevelInfo* level : levels)
            chapter->SetCampaignLevel(level);
        return chapter;
    }
    // Chapter 1 with the marks in section order, every level passed.
    static CampaignChapter* ChapterOne(std::vector<BattleMark> marks)
    {
        // Fewer marks than five leave the later sections out of the chapter altogether, not
        // present with no stars. More than five would read past the end of kChapterOne.
        CampaignChapter* chapter = Chapter(1, {});
        for (size_t i = 0; i < marks.size(); ++i)
            chapter->SetCampaignLevel(Level(kChapterOne[i], LevelsState::PASS, marks[i]));
        return chapter;
    }

    DomainTestHost host;
    CampaignOwner* owner = nullptr;
};
}  // namespace

TEST_F(CampaignStateTest, ChaptersAreStoredOnceOrReplacedAndListedInOrder)
{
    EXPECT_EQ(owner->GetCampaignChapterList(CampaignType::NORMAL)->get_Count(), 0);
    EXPECT_EQ(owner->GetCurrChapterByType(CampaignType::ELITE), 1);
    EXPECT_EQ(owner->GetCurrCampaignChapter(), nullptr);
    owner->UpdateCampaignLevelInfo(Level(kAbove, LevelsState::NORMAL));
    EXPECT_FALSE(owner->HasChapter(CampaignType::NORMAL, 2)) << "a level of a chapter not held is dropped";

    // Two separate objects share the number 3, so comparing pointers shows which one the owner
    // kept: SetCampaginChapter leaves the first in place, UpdateCampaignChapter puts the second
    // there.
    CampaignChapter* first = Chapter(3, {});
    CampaignChapter* second = Chapter(3, {});
    owner->SetCampaginChapter(CampaignType::NORMAL, first);
    owner->SetCampaginChapter(CampaignType::NORMAL, second);
    EXPECT_EQ(owner->GetCampaignChapter(CampaignType::NORMAL, 3), first);
    owner->UpdateCampaignChapter(CampaignType::NORMAL, second);
    EXPECT_EQ(owner->GetCampaignChapter(CampaignType::NORMAL, 3), second);
    EXPECT_FALSE(owner->HasChapter(CampaignType::ELITE, 3));

    // The chapters arrive in the order 3, 1, 2, so the list below has to be sorted to pass.
    // UpdateCampaignChapter also stores a number that was not held yet.
    owner->UpdateCampaignChapter(CampaignType::NORMAL, ChapterOne({BattleMark::A}));
    owner->SetCampaginChapter(CampaignType::NORMAL, Chapter(2, {}));
    CampaignOwner::Chapters* listed = owner->GetCampaignChapterList(CampaignType::NORMAL);
    ASSERT_EQ(listed->get_Count(), 3);
    EXPECT_EQ(listed->get_Item(0)->ChapterNum, 1);
    EXPECT_EQ(listed->get_Item(2)->ChapterNum, 3);
    EXPECT_EQ(owner->GetCurrChapterByType(CampaignType::NORMAL), 3);
    // The map has stood at chapter 1 since the owner was constructed. The same call gave null at
    // the start of the test and finds a chapter now that chapter 1 is held.
    ASSERT_NE(owner->GetCurrCampaignChapter(), nullptr);

    // A level of a chapter held replaces its state or joins it.
    CampaignLevelInfo* replay = Level(kChapterOne[0], LevelsState::PASS, BattleMark::C);
    CampaignLevelInfo* joining = Level(kAbove, LevelsState::NORMAL);
    // The level's row decides the target, not the caller: id 1004000101 names chapter 1, where it
    // replaces the level already held, and 1004000201 names chapter 2, which was empty until now.
    owner->UpdateCampaignLevelInfo(replay);
    owner->UpdateCampaignLevelInfo(joining);
    EXPECT_EQ(owner->GetCampaignLevelInfo(CampaignType::NORMAL, 1, kChapterOne[0]), replay);
    EXPECT_EQ(owner->GetCampaignLevelInfo(CampaignType::NORMAL, 2, kAbove), joining);
}

TEST_F(CampaignStateTest, StarsCountBossLevelsOnlyAndBoxesOpenAtTheirThresholds)
{
    // A value that is no member of the enum, standing in for a faulty mark from the server. It
    // must count zero stars and not disturb the sum.
    const auto bad = static_cast<BattleMark>(9);
    struct Case
    {
        std::vector<BattleMark> marks;
        std::vector<bool> gained;
        int32_t stars;
        bool claimable;
    };
    // A counts 3 stars, B 2, C 1 and NO_PASS 0. The first case gives 3 + 2 + 1 + 0 = 6, as the
    // fifth level's A is not on a boss level, and 6 reaches the box at 5. Four times A gives 12,
    // enough for the boxes at 5 and 10 but not 15, so once those two are gained nothing is left to
    // claim.
    const Case cases[] = {
        {{BattleMark::A, BattleMark::B, BattleMark::C, BattleMark::NO_PASS, BattleMark::A}, {false, false, false}, 6,
         true},
        {{BattleMark::A, BattleMark::A, BattleMark::A, BattleMark::A}, {false, false, false}, 12, true},
        {{BattleMark::A, BattleMark::A, BattleMark::A, BattleMark::A}, {true, true, false}, 12, false},
        {{BattleMark::C, bad}, {false, false, false}, 1, false},
    };
    for (const Case& c : cases)
    {
        CampaignChapter* chapter = ChapterOne(c.marks);
        for (size_t i = 0; i < c.gained.size(); ++i)
        {
            auto* box = Kelto::New<CampaignChapterBoxInfo>();
            box->Index = static_cast<int32_t>(i);
            box->Gained = c.gained[i];
            // The thresholds come from the row of the chapter's first level by section, here 5, 10
            // and 15. This needs that level to be held, which every case ensures by giving at
            // least one mark.
            box->StarNum = chapter->GetCurBoxStarNumList()->get_Item(static_cast<int32_t>(i));
            chapter->SetCampaignBoxInfoList(box);
        }
        EXPECT_EQ(chapter->GetCurStarNum(), c.stars) << c.stars;
        EXPECT_EQ(chapter->HasBoxAwardGained(), c.claimable) << c.stars;
        EXPECT_EQ(chapter->GetTotalStarNum(), 15);
        EXPECT_TRUE(chapter->IsNormal());
    }
    owner->SetCampaginChapter(CampaignType::NORMAL, ChapterOne({BattleMark::A, BattleMark::B}));
    owner->SetCampaginChapter(CampaignType::NORMAL, Chapter(2, {Level(kAbove, LevelsState::NORMAL, BattleMark::A)}));
    // Chapter 1 brings 3 + 2 and chapter 2 brings 3. The level in chapter 2 is in state NORMAL, so
    // the total goes by the marks and does not ask for PASS.
    EXPECT_EQ(owner->GetCurPassTotalStarNum(CampaignType::NORMAL), 8);
    EXPECT_EQ(Chapter(4, {})->GetTotalStarNum(), 0) << "a chapter without levels has no thresholds";
}

TEST_F(CampaignStateTest, TheOwnerFindsAClaimableBoxInAnyChapterOfTheShownType)
{
    owner->SetCampaginChapter(CampaignType::NORMAL, ChapterOne({BattleMark::C}));
    EXPECT_FALSE(owner->HasBoxAwardGained());
    CampaignChapter* later = Chapter(2, {});
    auto* box = Kelto::New<CampaignChapterBoxInfo>();
    box->StarNum = 0;  // reached with no star
    later->SetCampaignBoxInfoList(box);
    owner->SetCampaginChapter(CampaignType::NORMAL, later);
    EXPECT_TRUE(owner->HasBoxAwardGained());
    EXPECT_FALSE(owner->HasCurrCampaignBoxAwardGained()) << "the shown chapter, 1, has none";
    owner->CampaignParam->CurrCampaignType = CampaignType::ELITE;
    EXPECT_FALSE(owner->HasBoxAwardGained()) << "no elite chapter is held";
}

TEST_F(CampaignStateTest, BoxThresholdsOutOfOrderAreSortedWithAWarning)
{
    host.AddTable("Unsorted", R"({"ModelList":[{"ID":1004000301,"Alias":"l31","Chapter":3,"Section":1,)"
                              R"("CampaignType":"NORMAL","LevelsType":"BOSS","BoxStarNumList":[10,15,5],"LimitLevel":1}]})");
    ASSERT_NE(DomainUtil::AddItemModelsByText<ZuvCampaignLevelsModel>(Kelto::Str("Unsorted")), nullptr);
    testlog::Clear();
    // The owner from SetUp took its rows before this table existed, so a new one is needed to see
    // chapter 3. The log is cleared just before, which limits the checks below to messages written
    // from here on.
    owner = host.Register(Kelto::New<CampaignOwner>());
    CampaignChapter* chapter = Chapter(3, {Level(1004000301, LevelsState::PASS, BattleMark::A)});
    CampaignChapter::Numbers* thresholds = chapter->GetCurBoxStarNumList();
    ASSERT_EQ(thresholds->get_Count(), 3);
    EXPECT_EQ(std::vector<int32_t>({thresholds->get_Item(0), thresholds->get_Item(1), thresholds->get_Item(2)}),
              (std::vector<int32_t>{5, 10, 15}));
    // The total is simply the last threshold. In the table's order 10, 15, 5 it would come out as
    // 5, so the sorting is what makes 15 right.
    EXPECT_EQ(chapter->GetTotalStarNum(), 15);
    EXPECT_TRUE(testlog::Contains("level 1004000301 lists its box thresholds out of order"));
    EXPECT_FALSE(testlog::Contains("level 1004000101")) << "sorted rows are left alone";
}

TEST_F(CampaignStateTest, StatesReachTheRowsAndDecideWhichLevelsAreOpen)
{
    ZuvCampaignLevelsModel* row = DomainUtil::GetModel<ZuvCampaignLevelsModel>(kChapterOne[1]);
    EXPECT_EQ(row->get_State(), LevelsState::LOCK);
    EXPECT_FALSE(owner->IsOpenCampaignLevel(row)) << "no state yet";

    struct Case
    {
        LevelsState state;
        bool pass;
        bool open;
    };
    // Being open and being passed are separate questions. An AWARDED level can still be entered
    // but does not answer IsPass, so code that wants "finished" in either form has to check both
    // states.
    const Case cases[] = {
        {LevelsState::LOCK, false, false},
        {LevelsState::NORMAL, false, true},
        {LevelsState::PASS, true, true},
        {LevelsState::AWARDED, false, true},
    };
    for (const Case& c : cases)
    {
        CampaignLevelInfo* level = Level(kChapterOne[1], c.state);
        // Replacing is essential in this loop: from the second case on chapter 1 is already held,
        // and SetCampaginChapter would keep the locked level of the first case.
        owner->UpdateCampaignChapter(CampaignType::NORMAL, Chapter(1, {level}));
        EXPECT_EQ(row->get_State(), c.state);
        EXPECT_EQ(level->IsPass(), c.pass) << static_cast<int32_t>(c.state);
        EXPECT_EQ(owner->IsOpenCampaignLevel(row), c.open) << static_cast<int32_t>(c.state);
    }
    // The level is held and not locked, so the limit of 40 against the player's 30 is the sole
    // reason it stays closed.
    owner->SetCampaginChapter(CampaignType::NORMAL, Chapter(2, {Level(kAbove, LevelsState::NORMAL)}));
    EXPECT_FALSE(owner->IsOpenCampaignLevel(DomainUtil::GetModel<ZuvCampaignLevelsModel>(kAbove)))
        << "above the player's level";
}

TEST_F(CampaignStateTest, AMapPlaceAboveThePlayerFallsBackToTheChapterBefore)
{
    // Three of the five levels are held, which separates the last level held, section 3, from the
    // chapter's last row, section 5.
    owner->SetCampaginChapter(CampaignType::NORMAL, ChapterOne({BattleMark::A, BattleMark::A, BattleMark::A}));
    owner->SetCampaginChapter(CampaignType::NORMAL, Chapter(2, {Level(kAbove, LevelsState::NORMAL)}));
    CampaignParam* place = owner->CampaignParam;
    place->CurrChapter = 2;
    // The setter may store something other than the value given, and may change CurrChapter too.
    // Callers should read both back instead of relying on what they passed in.
    place->set_CurrItemID(kAbove);
    EXPECT_EQ(place->CurrChapter, 1);
    EXPECT_EQ(place->get_CurrItemID(), kChapterOne[2]) << "the last level held, by section";

    // In the first chapter there is nothing before: its own first level.
    host.level = 0;
    // Level 0 is below chapter 1's limit of 1, so the first level is out of reach as well. The
    // place still ends there, because the fallback is taken once and its result is not checked
    // again.
    place->set_CurrItemID(kChapterOne[2]);
    EXPECT_EQ(place->CurrChapter, 1);
    EXPECT_EQ(place->get_CurrItemID(), kChapterOne[0]);

    EXPECT_EQ(owner->GetFirstChapter(), 1);
    EXPECT_EQ(owner->GetFinalChapter(), 2);
    EXPECT_TRUE(owner->HasNextChapter());
    // Sorted by section, index 2 is section 3. In table order the same index would give section 2.
    EXPECT_EQ(owner->GetCampaignLevelsModelList(1, CampaignType::NORMAL)->get_Item(2)->get_ItemID(), kChapterOne[2]);
    // For a type without rows or chapters the final chapter, 0, lies below the first, 1. Code that
    // walks from one to the other must accept an empty range.
    place->CurrCampaignType = CampaignType::ELITE;
    EXPECT_EQ(owner->GetFirstChapter(), 1);
    EXPECT_EQ(owner->GetFinalChapter(), 0);
    EXPECT_FALSE(owner->HasNextChapter());
    EXPECT_FALSE(owner->HasPrevChapter());
}

TEST_F(CampaignStateTest, ChaptersAnswerTheirMapsRowsAndTheLastOneWithAClaimableBox)
{
    // Gained is left false and a threshold of 0 is reached by any star count, so the box can be
    // claimed whatever the levels' marks. The chapter is returned so that the call can be nested,
    // and it is changed in place.
    auto claimable = [](CampaignChapter* chapter) {
        auto* box = Kelto::New<CampaignChapterBoxInfo>();
        box->StarNum = 0;
        chapter->SetCampaignBoxInfoList(box);
        return chapter;
    };
    EXPECT_EQ(owner->GetFinalBoxAwardChapter(), 1) << "no chapter held";
    owner->SetCampaginChapter(CampaignType::NORMAL, claimable(ChapterOne({BattleMark::A})));
    owner->SetCampaginChapter(CampaignType::NORMAL, Chapter(2, {Level(kAbove, LevelsState::NORMAL)}));
    // The same number as before any chapter was held, but for another reason: then 1 was the
    // default, now it is the place of chapter 1, the one with a box. A result of 1 alone does not
    // prove that a box can be claimed.
    EXPECT_EQ(owner->GetFinalBoxAwardChapter(), 1);
    claimable(owner->GetCampaignChapter(CampaignType::NORMAL, 2));
    // The answer is a place in the sorted list. It equals the chapter number here because chapters
    // 1 and 2 are held without a gap.
    EXPECT_EQ(owner->GetFinalBoxAwardChapter(), 2) << "walked from the last chapter";

    EXPECT_EQ(owner->GetMapID(1), 7) << "the lowest section's map";
    EXPECT_EQ(owner->GetMapID(2), 8);
    EXPECT_EQ(owner->GetMapID(5), 0);
    // Chapter 0 does not exist; the number is plain subtraction, so HasPrevChapter has to be asked
    // before it is used.
    EXPECT_EQ(owner->GetPrevChapter(), 0);
    EXPECT_EQ(owner->GetNextChapter(), 2);

    auto* row = DomainUtil::GetModel<ZuvCampaignLevelsModel>(kAbove);
    // Constructing from a row takes its level, chapter and type as they are. The level is above
    // the player's, yet the place stays in chapter 2, unlike when the id goes through
    // set_CurrItemID.
    auto* param = Kelto::New<CampaignParam>(row);
    EXPECT_EQ(param->get_CurrItemID(), kAbove);
    EXPECT_EQ(param->CurrChapter, 2);
    EXPECT_EQ(param->CurrCampaignType, CampaignType::NORMAL);
    EXPECT_EQ(param->get_Owner(), owner);
    EXPECT_EQ(owner->GetCampaignLevelInfo(row), owner->GetCampaignLevelInfo(CampaignType::NORMAL, 2, kAbove));

    // The chapter's rows in table order; the level's row forwarders.
    CampaignChapter* first = owner->GetCampaignChapter(CampaignType::NORMAL, 1);
    CampaignChapter::Rows* rows = first->GetModelList();
    ASSERT_EQ(rows->get_Count(), 5);
    // Section 3 comes second because GetModelList keeps the table's order, while
    // GetCampaignLevelsModelList sorts by section.
    EXPECT_EQ(rows->get_Item(1)->get_ItemID(), 1004000103);
    CampaignLevelInfo* level = first->GetCampaignLevelByItemID(kChapterOne[0]);
    EXPECT_EQ(level->GetLevelsType(), LevelsType::BOSS);
    EXPECT_FALSE(level->IsNormalType());
    EXPECT_EQ(level->GetBoxStarNumList()->get_Count(), 3);
    EXPECT_TRUE(Level(1004000105, LevelsState::NORMAL)->IsNormalType());
    EXPECT_EQ(first->GetHighBoxAwardNumList()->get_Count(), 0) << "a row without the key: an empty list";
    EXPECT_EQ(Chapter(4, {})->GetNormalBoxAwardList()->get_Count(), 0);
    EXPECT_EQ(first->GetModel(Kelto::Str("l13")), DomainUtil::GetModel<ZuvCampaignLevelsModel>(1004000103));

    owner->CampaignParam->CurrCampaignType = CampaignType::ELITE;
    EXPECT_EQ(owner->GetMapID(1), 0) << "no elite rows";
    // The chapter holds normal levels and is unchanged, yet its rows vanish when the map's type
    // changes. IsAllPass uses the same selection and is true without rows, so its answer depends
    // on the type shown too.
    EXPECT_EQ(first->GetModelList()->get_Count(), 0) << "the owner's type, not the chapter's";
}

// A level hands out the goods rows its boxes and awards name by alias.
TEST_F(CampaignStateTest, ALevelFindsAGoodsRowByItsAlias)
{
    auto* goods = Kelto::New<vask::zuv::package::GoodsModel>();
    goods->ItemID = 1037000010;
    goods->Alias = Kelto::Str("helm");
    // The row is added directly to the registry and not through a table, with its id and alias
    // already filled in. No level row in this test names "helm", so the lookup rests on the alias
    // passed in.
    DomainUtil::get_ItemModelOwner()->AddModel(goods);
    CampaignLevelInfo* level = Level(kChapterOne[0], LevelsState::NORMAL);
    EXPECT_EQ(level->GetGoodsModel(Kelto::Str("helm")), goods);
}
