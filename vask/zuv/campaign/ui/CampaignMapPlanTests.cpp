// The campaign map's plan over a small level table: the strip's places and
// the chapters loaded first, the drag threshold, the nodes a normal and an
// elite chapter show with their states and taps, and the lit stars.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "Tests/vask/zuv/DomainTestSupport.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/rows/ZuvCampaignLevelsModel.h"
#include "vask/zuv/campaign/module/CampaignEvents.h"
#include "vask/zuv/campaign/module/CampaignState.h"
#include "vask/zuv/campaign/ui/CampaignMapPlan.h"

using namespace vask::zuv::campaign;
using vask::zuv::basal::domain::BattleMark;
using vask::zuv::basal::domain::DomainUtil;
using vask::zuv::basal::domain::ItemModelOwner;
using vask::zuv::testing::DomainTestHost;

namespace
{
// Chapters 1 to 3 of the normal campaign, five rows in chapter 1 whose
// third and fifth are boss rows; one elite level a chapter.
std::string Rows()
{
    std::string rows;
    auto row = [&](int32_t id, int32_t chapter, int32_t section, const char* type, const char* kind) {
        rows += std::string(rows.empty() ? "" : ",") + R"({"ID":)" + std::to_string(id) + R"(,"Alias":"r)" +
                std::to_string(id) + R"(","Chapter":)" + std::to_string(chapter) + R"(,"Section":)" +
                std::to_string(section) + R"(,"CampaignType":")" + type + R"(","LevelsType":")" + kind +
                R"(","LimitLevel":1})";
    };
    for (int32_t s = 1; s <= 5; ++s)
        row(1004000100 + s, 1, s, "NORMAL", s == 3 || s == 5 ? "BOSS" : "NORMAL");
    row(1004000201, 2, 1, "NORMAL", "BOSS");
    row(1004000301, 3, 1, "NORMAL", "BOSS");
    row(1004100101, 1, 1, "ELITE", "BOSS");
    row(1004100102, 1, 2, "ELITE", "BOSS");
    return R"({"ModelList":[)" + rows + "]}";
}

class CampaignMapPlanTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host.level = 30;
        host.Register(Kelto::New<ItemModelOwner>());
        host.AddTable("Levels", Rows());
        ASSERT_NE(DomainUtil::AddItemModelsByText<ZuvCampaignLevelsModel>(Kelto::Str("Levels")), nullptr);
        owner = host.Register(Kelto::New<CampaignOwner>());
    }
    static CampaignLevelInfo* Level(int32_t id, LevelsState state, BattleMark mark = BattleMark::NO_PASS)
    {
        auto* level = Kelto::New<CampaignLevelInfo>();
        level->ItemID = id;
        level->set_State(state);
        level->Star = mark;
        return level;
    }
    static CampaignMapPlan::Levels* Levels(std::initializer_list<CampaignLevelInfo*> levels)
    {
        auto* list = Kelto::New<CampaignMapPlan::Levels>();
        for (auto* level : levels)
            list->Add(level);
        return list;
    }
    static std::vector<std::string> Plan(CampaignType type, CampaignMapPlan::Levels* infos)
    {
        auto* shown = Kelto::New<CampaignMapPlan::Flags>();
        auto* rows = Kelto::New<CampaignMapPlan::Rows>();
        for (int32_t s = 1; s <= 5; ++s)
            rows->Add(DomainUtil::GetModel<ZuvCampaignLevelsModel>(1004000100 + s));
        CampaignMapPlan::Levels* levels = CampaignMapPlan::NodeLevels(type, rows, infos, shown);
        std::vector<std::string> nodes;
        for (int32_t i = 0; i < levels->get_Count(); ++i)
        {
            CampaignLevelInfo* level = levels->get_Item(i);
            nodes.push_back(!shown->get_Item(i) ? "hidden"
                            : level == nullptr  ? "no state"
                                                : std::to_string(level->ItemID % 1000) +
                                                      (CampaignMapPlan::TakesTaps(level) ? " taps" : " no taps"));
        }
        return nodes;
    }

    DomainTestHost host;
    CampaignOwner* owner = nullptr;
};
}  // namespace

TEST_F(CampaignMapPlanTest, TheStripPlacesChaptersAndLoadsTheShownOneWithItsHeldNeighbours)
{
    for (int32_t c = 1; c <= 3; ++c)
    {
        auto* chapter = Kelto::New<CampaignChapter>();
        chapter->ChapterNum = c;
        chapter->SetCampaignLevel(Level(1004000001 + c * 100, LevelsState::NORMAL));
        owner->SetCampaginChapter(CampaignType::NORMAL, chapter);
    }
    EXPECT_EQ(CampaignMapPlan::LeftChapter(owner), 1) << "chapter 1 has none before";
    EXPECT_EQ(CampaignMapPlan::RightChapter(owner), 2);
    EXPECT_EQ(CampaignMapPlan::MapX(1), 0.0f);
    EXPECT_EQ(CampaignMapPlan::MapX(2), 1280.0f);
    owner->CampaignParam->CurrChapter = 3;
    EXPECT_EQ(CampaignMapPlan::LeftChapter(owner), 2);
    EXPECT_EQ(CampaignMapPlan::RightChapter(owner), 3);

    struct Case
    {
        float drag;
        bool prev, next;
        int32_t page;
    };
    const Case cases[] = {{9, true, true, 0},   {-9, true, true, 0}, {10, true, true, 1},
                          {10, false, true, 0}, {-10, true, true, 2}, {-30, true, false, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(CampaignMapPlan::PageForDrag(c.drag, c.prev, c.next), c.page) << c.drag;
}

TEST_F(CampaignMapPlanTest, ANormalChapterShowsItsStatesAndTheNextNodeAndAnEliteOneItsBossNodes)
{
    EXPECT_EQ(Plan(CampaignType::NORMAL, Levels({Level(1004000101, LevelsState::PASS), Level(1004000102, LevelsState::NORMAL),
                                                 Level(1004000103, LevelsState::PASS, BattleMark::B)})),
              (std::vector<std::string>{"101 no taps", "102 taps", "103 taps", "no state", "hidden"}));
    EXPECT_EQ(Plan(CampaignType::NORMAL, nullptr), (std::vector<std::string>{"no state", "hidden", "hidden", "hidden", "hidden"}));
    EXPECT_EQ(Plan(CampaignType::ELITE, Levels({Level(1004100101, LevelsState::PASS), Level(1004100102, LevelsState::NORMAL)})),
              (std::vector<std::string>{"no state", "no state", "101 taps", "no state", "102 taps"}));
    EXPECT_EQ(Plan(CampaignType::ELITE, Levels({Level(1004100101, LevelsState::NORMAL)})),
              (std::vector<std::string>{"no state", "no state", "101 taps", "hidden", "hidden"}));
}

TEST_F(CampaignMapPlanTest, ABossNodeLightsItsMarksStarsAndANormalOneNone)
{
    EXPECT_EQ(CampaignMapPlan::LitStars(Level(1004000103, LevelsState::PASS, BattleMark::B)), 2);
    EXPECT_EQ(CampaignMapPlan::LitStars(Level(1004000103, LevelsState::PASS, BattleMark::A)), 3);
    EXPECT_EQ(CampaignMapPlan::LitStars(Level(1004000101, LevelsState::PASS, BattleMark::A)), 0);
    EXPECT_EQ(CampaignMapPlan::LitStars(nullptr), 0);
}
