// The campaign's first battle against the fake game server: the game data's
// campaign list opens the first level, the main city's campaign building
// opens the map on its chapter, the level's challenge opens the campaign's
// formation screen with the level, the screen's battle start sends the
// level's battle request with the lineup, and the reply's alteration block
// marks the level won, opens the next one and allows automatic battle.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Tests/vask/zuv/FakeGameTestSupport.h"
#include "Tests/vask/zuv/ManorClickSupport.h"
#include "vask/dto/CampaignChapterDTO.h"
#include "vask/dto/CampaignDTO.h"
#include "vask/dto/CampaignLevelsDTO.h"
#include "vask/dto/CampaignListDTO.h"
#include "vask/zuv/basal/Attr.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ItemModelOwner.h"
#include "vask/zuv/basal/rows/ZuvCampaignLevelsModel.h"
#include "vask/zuv/basal/rows/ZuvMonsterTeamModel.h"
#include "vask/zuv/basal/server/DTOHandler.h"
#include "vask/zuv/campaign/module/CampaignEvents.h"
#include "vask/zuv/campaign/module/CampaignState.h"
#include "vask/zuv/campaign/module/CampaignSync.h"
#include "vask/zuv/campaign/ui/CampaignConfig.h"
#include "vask/zuv/campaign/ui/CampaignEventHandler.h"
#include "vask/zuv/campaign/ui/LevelChallenge.h"
#include "vask/zuv/campaign/ui/ZuvCampaignUiLiterals.h"
#include "vask/zuv/formation/FormationConfig.h"
#include "vask/zuv/formation/FormationIDS.h"
#include "vask/zuv/formation/FormationOwner.h"
#include "vask/zuv/formation/ZuvFormationLiterals.h"

// This macro names the identity "CampaignBattleEndToEndIdentity" in the "Tests" group, apart from
// the game's own classes.
KELTO_DEFINE_NAMED(vask::zuv::testing::FakeGameIdentity, "Tests", "CampaignBattleEndToEndIdentity")

namespace zuv = vask::zuv;
using vask::zuv::basal::domain::BattleMark;
using vask::zuv::basal::domain::DomainUtil;
using vask::zuv::campaign::CampaignType;
using vask::zuv::campaign::LevelsState;
using vask::zuv::fighter::FormationID;
using vask::zuv::testing::FakeGameSession;
namespace L = LudraLiterals;
template <class T>
using List = System::Collections::Generic::List<T>;

namespace
{
// Both ids are also written out as numbers in the levels table of SetUp. Change them together, or
// the server's list and the table will describe different levels.
constexpr int32_t kFirst = 1004000101;
constexpr int32_t kSecond = 1004000102;

// The list is built from the inside out: levels go into chapter 1, the chapter into the normal
// campaign, and that into the list. Each inner list is set before anything is added through its
// getter.
dto::CampaignListDTO* GameDataCampaign()
{
    auto* chapter = Kelto::New<dto::CampaignChapterDTO>();
    chapter->set_chapterNum(1);
    chapter->set_levelsList(Kelto::New<List<dto::CampaignLevelsDTO*>>());
    // The two start states are what the battle has to change: the first level can be played and
    // the second is locked. Equal states would leave the opening of the next level unproved.
    for (auto [id, state] : {std::pair{kFirst, LevelsState::NORMAL}, std::pair{kSecond, LevelsState::LOCK}})
    {
        auto* level = Kelto::New<dto::CampaignLevelsDTO>();
        level->set_levelsID(id);
        level->set_state(static_cast<int32_t>(state));
        level->set_star(static_cast<int32_t>(BattleMark::NO_PASS));
        // Three tries matches TotalTimes in the table, and one battle must bring the count to 2.
        level->set_remainTimes(3);
        chapter->get_levelsList()->Add(level);
    }
    auto* normal = Kelto::New<dto::CampaignDTO>();
    normal->set_campaignType(static_cast<int32_t>(CampaignType::NORMAL));
    normal->set_campaignList(Kelto::New<List<dto::CampaignChapterDTO*>>());
    normal->get_campaignList()->Add(chapter);
    auto* list = Kelto::New<dto::CampaignListDTO>();
    list->set_campaignList(Kelto::New<List<dto::CampaignDTO*>>());
    list->get_campaignList()->Add(normal);
    return list;
}

// SetUp builds the campaign and formation modules around one fake session, and the test reads
// their owners through the two pointers kept here. Several of the things it changes are static, so
// TearDown has to put back or clear them for the tests that follow.
class CampaignBattleEndToEndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here ends SetUp and the test body is skipped, with the server's own
        // error as the message.
        ASSERT_TRUE(session.Listening()) << session.game.Error();
        // The pointer is static and outlives the fixture, so its old value is held until TearDown.
        savedSteps = zuv::main::DTOHandler::steps;
        zuv::main::DTOHandler::steps = nullptr;
        auto& host = session.ctx.host;
        // Level 10 is above LimitLevel 1 of both campaign rows and LowestLevel 1 of the formation
        // row.
        host.level = 10;
        auto* registry = host.Register(Kelto::New<zuv::basal::domain::ItemModelOwner>());
        // The first level's guards ask no energy.
        auto* team = Kelto::New<zuv::module::fighter::ZuvMonsterTeamModel>();
        // The alias is the link: both level rows name "team1" as their MonsterTeam, so it must
        // stay the same in all three places.
        team->ItemID = 1011000001;
        team->Alias = Kelto::Str("team1");
        registry->AddModel(team);
        host.AddTable(L::kCampaignLevelsTableName,
                      R"({"ModelList":[{"ID":1004000101,"Alias":"l11","Chapter":1,"Section":1,"CampaignType":"NORMAL",)"
                      R"("LevelsType":"BOSS","LimitLevel":1,"TotalTimes":3,"MonsterTeam":"team1"},)"
                      R"({"ID":1004000102,"Alias":"l12","Chapter":1,"Section":2,"CampaignType":"NORMAL",)"
                      R"("LevelsType":"NORMAL","LimitLevel":1,"TotalTimes":3,"MonsterTeam":"team1"}]})");
        host.AddTable(L::kFormationTableName,
                      R"({"ModelList":[{"ItemID":1022000100,"Alias":"c","IsNeedLord":"false","LowestLevel":1,)"
                      R"("LowestStar":1,"LowestQuality":"WHITE","LimitGender":""}]})");
        // Each module's domain phase registers its owners.
        const auto keep = [&](System::Object*, System::Object* value) {
            // Values arrive as plain objects and are sorted by type. A cast that doesn't fit gives
            // null and the next one is tried; the two owners are also kept for the test to read.
            if (auto* owner = dynamic_cast<zuv::campaign::CampaignOwner*>(value))
                campaign = host.Register(owner);
            if (auto* record = dynamic_cast<zuv::campaign::CampaignZuvAward*>(value))
                host.Register(record);
            if (auto* record = dynamic_cast<zuv::campaign::CampaignMopUpAwardInfo*>(value))
                host.Register(record);
            if (auto* owner = dynamic_cast<zuv::formation::FormationOwner*>(value))
                formations = host.Register(owner);
            // A value that matches no cast is passed over and still answered with true.
            return true;
        };
        // The campaign and formations pointers are null until these two calls have run, so nothing
        // before them may use the owners.
        zuv::campaign::CampaignConfig::LoadDomains(zuv::DomainPhase::Registration::FromLambda(keep));
        zuv::formation::FormationConfig::LoadDomains(zuv::DomainPhase::Registration::FromLambda(keep));
        Kelto::New<zuv::campaign::CampaignConfig>()->ConfigSOHandler();
        // These are the two screens whose opening the test checks by key and order.
        session.ctx.AddView(zuv::basal::ViewKeys::CAMPAIGN_VIEW);
        session.ctx.AddView(zuv::basal::ViewKeys::FORMATION_VIEW);
        zuv::testing::UnsubscribeCityClicks();  // what an earlier test's configuration subscribed
        // The game's events, whose battle stage set the handler hears.
        zuv::Zuv::events = Kelto::New<zuv::ZuvEvents>();
        // The new events object is already in place when AfterAdded runs; swapping it afterwards
        // would leave the handler with the old one.
        Kelto::New<zuv::campaign::CampaignEventHandler>()->AfterAdded();
        // The handler captures the fixture, so it must not outlive it. TearDown drops the events
        // instance that holds it.
        zuv::campaign::CampaignEvents::get_INS()->onChangedCampaignDomain->Add(
            zuv::campaign::CampaignEvents::Plain::Handler::FromLambda([this](auto*) { ++changes; }));
    }
    void TearDown() override
    {
        zuv::main::DTOHandler::steps = savedSteps;
        zuv::testing::UnsubscribeCityClicks();
        auto* views = zuv::basal::ViewEvents::get_Instance();
        // The view events are a shared instance, so sleep and wake handlers added during the test
        // would otherwise still be called in the next one.
        views->onSleep->RemoveAll();
        views->onWakeUped->RemoveAll();
        zuv::campaign::CampaignEvents::INS = nullptr;
    }
    // The level is looked up on each call, so a check after the reply reads what the owner holds
    // then and not an object from before the battle.
    zuv::campaign::CampaignLevelInfo* Level(int32_t id)
    {
        return campaign->GetCampaignLevelInfo(CampaignType::NORMAL, 1, id);
    }

    FakeGameSession session{"campaign-first-battle.txt"};
    Kelto::Array<zuv::main::DTOHandler::Step*>* savedSteps = nullptr;
    zuv::campaign::CampaignOwner* campaign = nullptr;
    zuv::formation::FormationOwner* formations = nullptr;
    int changes = 0;
};
}  // namespace

TEST_F(CampaignBattleEndToEndTest, FromTheCityTheFirstLevelsChallengeSendsItsBattleAndTheReplyOpensTheNextLevel)
{
    ASSERT_TRUE(session.LogIn()) << session.Faults();
    // Both owners are filled before the click, because the map and the formation screen read from
    // them.
    formations->InitFormation();
    zuv::campaign::CampaignSync::InitCampaign(GameDataCampaign());
    // These two checks fix the starting point; without them the states after the battle could have
    // been there all along.
    ASSERT_EQ(Level(kFirst)->get_State(), LevelsState::NORMAL);
    ASSERT_EQ(Level(kSecond)->get_State(), LevelsState::LOCK);

    zuv::testing::ClickBuilding(zuv::manor::BuildingType::CAMPAIGN);
    // The whole list is compared, so a second screen opened by the same click would fail here.
    ASSERT_EQ(session.ctx.OpenedKeys(), (std::vector<std::string>{zuv::basal::ViewKeys::CAMPAIGN_VIEW}));
    EXPECT_EQ(campaign->CampaignParam->CurrChapter, 1);
    EXPECT_EQ(campaign->CurrShortcutItemID, kSecond) << "the map rests on the chapter's last level";

    // The challenge is for the first level, although the map rests on the second, which is still
    // locked.
    Kelto::New<zuv::campaign::LevelChallenge>(DomainUtil::GetModel<zuv::campaign::ZuvCampaignLevelsModel>(kFirst))->Challenge();
    ASSERT_EQ(session.ctx.OpenedKeys(),
              (std::vector<std::string>{zuv::basal::ViewKeys::CAMPAIGN_VIEW, zuv::basal::ViewKeys::FORMATION_VIEW}));
    // The bag is read after the challenge and then used for three things: this check, the battle
    // request and the same check after the reply. Automatic battle must go from refused to
    // allowed.
    zuv::basal::Attr* bag = formations->GetParam();
    EXPECT_FALSE(zuv::formation::FormationIDS::IsAutoBattleEnable(FormationID::CAMPAIGN, bag));

    // The callback writes to this local by reference, so the wait below must end before the
    // function does.
    bool answered = false;
    zuv::formation::FormationIDS::RequestBattle(
        FormationID::CAMPAIGN, bag, zuv::formation::FormationIDS::Callback::FromLambda([&](auto*) { answered = true; }));
    ASSERT_TRUE(session.RunUntil([&] { return answered; })) << session.Faults();
    EXPECT_EQ(Level(kFirst)->get_State(), LevelsState::PASS);
    EXPECT_EQ(Level(kFirst)->Star, BattleMark::A);
    // One battle takes one of the three tries: 3 - 1 = 2.
    EXPECT_EQ(Level(kFirst)->RemainTimers, 2);
    EXPECT_EQ(Level(kSecond)->get_State(), LevelsState::NORMAL);
    // Counting began in SetUp, so 1 means that filling the campaign and opening the screens raised
    // no change, and that the reply raised a single one although it changed two levels.
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(zuv::formation::FormationIDS::IsAutoBattleEnable(FormationID::CAMPAIGN, bag));

    // The exchange must have run to its end before an empty fault text says anything about all of
    // it.
    ASSERT_TRUE(session.Finished());
    EXPECT_EQ(session.Faults(), "");
}
