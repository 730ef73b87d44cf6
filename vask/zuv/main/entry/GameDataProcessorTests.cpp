// The game data a section a frame over the owners, its re-runs replacing
// missions and adding the goods not yet held, one run at a time with the newest waiting kept, and the
// block's steps over several modules: opened functions with their one event,
// the game data started a frame later, the slots they fill.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/vask/zuv/DomainTestSupport.h"
#include "vask/dto/BaseDTO.h"
#include "vask/dto/CampaignChapterDTO.h"
#include "vask/dto/CampaignDTO.h"
#include "vask/dto/CampaignLevelsDTO.h"
#include "vask/dto/CampaignListDTO.h"
#include "vask/dto/FighterListDTO.h"
#include "vask/dto/FormationDTO.h"
#include "vask/dto/FormationListDTO.h"
#include "vask/dto/GameDTO.h"
#include "vask/dto/GoodsDTO.h"
#include "vask/dto/GoodsListDTO.h"
#include "vask/dto/MissionDTO.h"
#include "vask/dto/MissionListDTO.h"
#include "vask/dto/PlayerDTO.h"
#include "vask/dto/VipDTO.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/rows/ZuvCampaignLevelsModel.h"
#include "vask/zuv/basal/server/DTOHandler.h"
#include "vask/zuv/campaign/module/CampaignState.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/formation/Formation.h"
#include "vask/zuv/formation/FormationModel.h"
#include "vask/zuv/formation/FormationOwner.h"
#include "vask/zuv/main/entry/AlterationSteps.h"
#include "vask/zuv/main/entry/GameDataProcessor.h"
#include "vask/zuv/mission/Mission.h"
#include "vask/zuv/mission/MissionModel.h"
#include "vask/zuv/modules/manor/ManorActivityOwner.h"
#include "vask/zuv/modules/manor/ManorEvents.h"
#include "vask/zuv/modules/package/Goods.h"
#include "vask/zuv/modules/package/GoodsModel.h"
#include "vask/zuv/player/module/Player.h"
#include "vask/zuv/player/module/VIPOwner.h"

using namespace vask::zuv::main;
using vask::zuv::basal::domain::DomainUtil;
using vask::zuv::basal::domain::FuncSysOwner;
using vask::zuv::basal::domain::ItemModelOwner;
using vask::zuv::basal::domain::ZuvFuncSys;
using vask::zuv::manor::ManorActivityOwner;
using vask::zuv::manor::ManorMenuType;
using vask::zuv::mission::MissionOwner;
using vask::zuv::package::Goods;
using vask::zuv::package::GoodsOwner;
using vask::zuv::package::SellGoodsOwner;
using vask::zuv::testing::DomainTestHost;
template <class T>
using List = System::Collections::Generic::List<T>;

namespace
{
// Base ids of the two item families. The tests speak of small numbers and add them to the base, so
// goods 1 is item 1037000001.
constexpr int32_t kGoods = 1037000000;
constexpr int32_t kMission = 1031000000;

// One configuration row as JSON: GoodsRow(1) gives ItemID 1037000001 and Alias "g1". OverlapNumber
// 99 is the same for each row.
std::string GoodsRow(int32_t id)
{
    return R"({"ItemID":)" + std::to_string(kGoods + id) + R"(,"Alias":"g)" + std::to_string(id) +
           R"(","Name":"G","GoodsType":"PROP","WeightedValue":1,"OverlapNumber":99})";
}

std::string MissionRow(int32_t id)
{
    return R"({"ItemID":)" + std::to_string(kMission + id) + R"(,"Alias":"m)" + std::to_string(id) +
           R"(","Name":"M","MissionType":"DAILY","Priority":1})";
}

// Builds game data from pairs of goods id and count and from mission ids. An empty argument leaves
// the member null, so that section counts as absent, not as present with an empty list.
dto::GameDTO* Game(std::initializer_list<std::pair<int32_t, int32_t>> goods = {}, std::initializer_list<int32_t> missions = {})
{
    auto* game = Kelto::New<dto::GameDTO>();
    if (goods.size() != 0)
    {
        auto* list = Kelto::New<dto::GoodsListDTO>();
        list->set_goodsList(Kelto::New<List<dto::GoodsDTO*>>());
        for (auto [id, number] : goods)
        {
            auto* entry = Kelto::New<dto::GoodsDTO>();
            entry->set_itemID(kGoods + id);
            entry->set_number(number);
            list->get_goodsList()->Add(entry);
        }
        game->set_goodsList(list);
    }
    if (missions.size() != 0)
    {
        auto* list = Kelto::New<dto::MissionListDTO>();
        list->set_missionList(Kelto::New<List<dto::MissionDTO*>>());
        for (int32_t id : missions)
        {
            auto* entry = Kelto::New<dto::MissionDTO>();
            entry->set_itemID(kMission + id);
            entry->set_missionState(1);
            list->get_missionList()->Add(entry);
        }
        game->set_missionList(list);
    }
    return game;
}

// Holds a domain host with the goods, sale, mission, activity and function owners registered. The
// fighter, campaign, formation, player, VIP, shop, treasure-box and fund owners are left out on
// purpose: a test that needs one registers it, and elsewhere their sections show how a missing
// owner is passed over.
class GameDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host.Register(Kelto::New<ItemModelOwner>());
        // The rows are loaded before the owners are filled, so the goods and missions named by the
        // game data have a model to refer to. Ids 1 and 2 are the ones available.
        host.AddTable("Goods", "{\"ModelList\":[" + GoodsRow(1) + "," + GoodsRow(2) + "]}");
        host.AddTable("Missions", "{\"ModelList\":[" + MissionRow(1) + "," + MissionRow(2) + "]}");
        ASSERT_NE(DomainUtil::AddItemModelsByText<vask::zuv::package::GoodsModel>(Kelto::Str("Goods")), nullptr);
        ASSERT_NE(DomainUtil::AddItemModelsByText<vask::zuv::mission::MissionModelImpl>(Kelto::Str("Missions")), nullptr);
        goods = host.Register(Kelto::New<GoodsOwner>());
        sellGoods = host.Register(Kelto::New<SellGoodsOwner>());
        missions = host.Register(Kelto::New<MissionOwner>());
        activities = host.Register(Kelto::New<ManorActivityOwner>());
        funcSys = host.Register(Kelto::New<FuncSysOwner>());
        // The processor is static and would carry its running flag and waiting game from one test
        // into the next, where Process would then queue and never start.
        GameDataProcessor::ins = nullptr;
    }
    void TearDown() override
    {
        GameDataProcessor::ins = nullptr;
        // The event object is static too, and a handler added by a test captures the fixture, so
        // it must be gone before the fixture is.
        vask::zuv::manor::ManorEvents::get_INS()->onOpenModule->RemoveAll();
    }
    // The frames until the result succeeds, at most `limit`.
    int FramesUntil(vask::zuv::basal::CResult* result, int limit = 40)
    {
        // Gives 0 when the result has already succeeded and the limit when it never does, so a
        // stuck run ends in a failed expectation, not in an endless loop.
        int frames = 0;
        while (!result->get_IsSucceed() && frames < limit)
        {
            host.runner.Frame();
            ++frames;
        }
        return frames;
    }
    // Packs each stack into one number, id times 100 plus count, in list order: goods 1 with count
    // 5 is 105. It stays readable for counts below 100.
    static std::vector<int32_t> Held(GoodsOwner* owner)
    {
        std::vector<int32_t> held;
        for (int32_t i = 0; i < owner->GetGoodsList()->get_Count(); ++i)
            held.push_back((owner->GetGoodsList()->get_Item(i)->ItemID - kGoods) * 100 +
                           owner->GetGoodsList()->get_Item(i)->Number);
        return held;
    }

    // Its runner is the clock of these tests: a fiber moves on when Frame is called, so frame
    // counts are exact and do not depend on time.
    DomainTestHost host;
    GoodsOwner* goods = nullptr;
    SellGoodsOwner* sellGoods = nullptr;
    MissionOwner* missions = nullptr;
    ManorActivityOwner* activities = nullptr;
    FuncSysOwner* funcSys = nullptr;
};

// Fourteen sections have thirteen gaps between them. The first section runs inside Process, so the
// result succeeds on frame 13, not 14.
TEST_F(GameDataTest, EmptyGameDataTakesThirteenFramesAndClosesBothGuildEntries)
{
    // Opened beforehand so that the run has something to close; without this the check further
    // down would pass even if the section did nothing.
    activities->SetOpen(ManorMenuType::UNION_WAR, true);
    vask::zuv::basal::CResult* result = GameDataProcessor::Ins()->Process(Kelto::New<dto::GameDTO>());
    EXPECT_FALSE(result->get_IsFinished());
    EXPECT_EQ(FramesUntil(result), 13);
    EXPECT_TRUE(result->get_IsSucceed());
    EXPECT_FALSE(result->get_IsError());
    EXPECT_FALSE(activities->IsOpen(ManorMenuType::UNION_WAR));
    EXPECT_FALSE(activities->IsOpen(ManorMenuType::UNION_FEAST));
    // IsOpen alone cannot tell a closed entry from one never set. The key in the map shows that
    // the feast section ran and wrote false.
    EXPECT_TRUE(activities->manorActivityOpenMap->ContainsKey(ManorMenuType::UNION_FEAST));
    EXPECT_FALSE(GameDataProcessor::Ins()->running);
}

// Steps through the first run by hand to pin the section order, then applies a second game over
// the same owners to see what is replaced, kept and added.
TEST_F(GameDataTest, SectionsApplyInTheirFramesAndASecondRunReplacesMissionsAndAddsNewGoods)
{
    dto::GameDTO* first = Game({{1, 5}}, {1});
    first->set_unionFeast(true);
    vask::zuv::basal::CResult* result = GameDataProcessor::Ins()->Process(first);
    // Missions are section 3 and goods section 4: two and three frames on.
    host.runner.Frames(2);
    EXPECT_TRUE(missions->HasMission(kMission + 1));
    EXPECT_TRUE(Held(goods).empty());
    host.runner.Frame();
    EXPECT_EQ(Held(goods), (std::vector<int32_t>{105}));
    // The feast is section 11, ten frames after the start, and just three have passed.
    EXPECT_FALSE(activities->IsOpen(ManorMenuType::UNION_FEAST));
    FramesUntil(result);
    EXPECT_TRUE(activities->IsOpen(ManorMenuType::UNION_FEAST));

    // A held stack keeps its object and its count; only alterations change it.
    Goods* held = goods->GetGoodsByID(kGoods + 1);
    // The second game names goods 2 first and goods 1 with a new count of 7. Goods 1 keeps its
    // place and its 5, and goods 2 is added behind it, which gives 105 and 203.
    FramesUntil(GameDataProcessor::Ins()->Process(Game({{2, 3}, {1, 7}}, {2})));
    EXPECT_EQ(Held(goods), (std::vector<int32_t>{105, 203}));
    EXPECT_EQ(Held(sellGoods), (std::vector<int32_t>{105, 203}));
    EXPECT_EQ(goods->GetGoodsByID(kGoods + 1), held);
    // Each owner builds its own object for a new stack, so a change to one must not be expected to
    // show in the other.
    EXPECT_NE(goods->GetGoodsByID(kGoods + 2), sellGoods->GetGoodsByID(kGoods + 2));
    // Missions behave differently from goods: the new list replaces the old one, so mission 1 is
    // gone.
    EXPECT_FALSE(missions->HasMission(kMission + 1));
    EXPECT_TRUE(missions->HasMission(kMission + 2));
    // The second game never set the flag, and its default of false closes the feast that the first
    // run opened.
    EXPECT_FALSE(activities->IsOpen(ManorMenuType::UNION_FEAST));
}

// Three requests, of which the middle one is never applied although its result succeeds. Its guild
// war flag and its goods count of 2 are the marks that would betray it.
TEST_F(GameDataTest, RunsAskedForWhileOneAppliesWaitAndOnlyTheNewestIsApplied)
{
    dto::GameDTO* first = Game({{1, 1}});
    dto::GameDTO* replaced = Game({{2, 2}});
    replaced->set_unionWar(true);
    dto::GameDTO* newest = Game({{2, 9}});
    vask::zuv::basal::CResult* a = GameDataProcessor::Ins()->Process(first);
    // Five frames bring the first run through section 6, so its goods are in place and it is still
    // running when the other two arrive.
    host.runner.Frames(5);
    vask::zuv::basal::CResult* b = GameDataProcessor::Ins()->Process(replaced);
    vask::zuv::basal::CResult* c = GameDataProcessor::Ins()->Process(newest);
    bool warSeen = false;
    int frames = 5;
    // The guild war is sampled in each frame, because the newest game would close the entry again
    // and a look at the end would miss a short opening.
    while (!c->get_IsSucceed() && frames < 60)
    {
        host.runner.Frame();
        ++frames;
        warSeen = warSeen || activities->IsOpen(ManorMenuType::UNION_WAR);
        // The first run's goods stay until the newest run's goods section.
        if (!a->get_IsSucceed())
        {
            EXPECT_EQ(Held(goods), (std::vector<int32_t>{101}));
        }
    }
    // The first run ends on frame 13 and Finished starts the next in that same frame, so thirteen
    // more frames make 26. Applying the replaced game as well would take 39.
    EXPECT_EQ(frames, 26);
    EXPECT_TRUE(a->get_IsSucceed());
    EXPECT_TRUE(b->get_IsSucceed());
    EXPECT_FALSE(warSeen);
    // Goods 2 shows 209, the count of the newest game, and not 202; a held stack keeps its count,
    // so an applied middle game would have left its 2 for good.
    EXPECT_EQ(Held(goods), (std::vector<int32_t>{101, 209}));
}

TEST_F(GameDataTest, ASectionWhoseOwnerIsNotBuiltIsLoggedAndTheRestApplies)
{
    dto::GameDTO* game = Game({{1, 4}});
    // The list is present but holds no records. That is enough for the warning, as the owner is
    // looked up before the records are read.
    game->set_fighterList(Kelto::New<dto::FighterListDTO>());
    auto* player = Kelto::New<dto::PlayerDTO>();
    player->set_serverID(12);
    player->set_openFuncSyses(Kelto::New<List<int32_t>>());
    // No player domain is registered here, so this also shows that the server id and the opened
    // functions get through without it.
    player->get_openFuncSyses()->Add(static_cast<int32_t>(ZuvFuncSys::RESOURCES));
    game->set_player(player);
    FramesUntil(GameDataProcessor::Ins()->Process(game));
    EXPECT_EQ(Held(goods), (std::vector<int32_t>{104}));
    EXPECT_EQ(vask::zuv::Zuv::ServerID, 12);
    EXPECT_TRUE(funcSys->IsOpen(ZuvFuncSys::RESOURCES));
    bool fighters = false;
    // Searches the captured log for the words SectionWaits puts together; on failure the whole log
    // is printed.
    for (const std::string& line : testlog::Lines())
        fighters = fighters || line.find("fighters section is skipped: the fighter owner") != std::string::npos;
    EXPECT_TRUE(fighters) << testing::PrintToString(testlog::Lines());
}

// Two formation rows (the campaign's and the monsters'); one campaign level
// in chapter 1. The stored campaign lineup keeps its places; the monsters'
// lineup, not stored, is built all the same.
TEST_F(GameDataTest, TheCampaignAndFormationSectionsReachTheirOwners)
{
    using namespace vask::zuv;
    // The level's chapter and id must match those in the game data below, since the check at the
    // end asks for exactly this level in chapter 1.
    host.AddTable("Levels", R"({"ModelList":[{"ID":1004000101,"Alias":"l11","Chapter":1,"Section":1,
        "CampaignType":"NORMAL","LevelsType":"BOSS","LimitLevel":1}]})");
    ASSERT_NE(DomainUtil::AddItemModelsByText<campaign::ZuvCampaignLevelsModel>(Kelto::Str("Levels")), nullptr);
    host.AddTable("Formations", R"({"ModelList":[
        {"ItemID":1022000000,"Alias":"f_monster","Name":"M","IsNeedLord":"false","LowestLevel":1,"LowestStar":1,"LowestQuality":"WHITE"},
        {"ItemID":1022000100,"Alias":"f_campaign","Name":"C","IsNeedLord":"true","LowestLevel":1,"LowestStar":1,"LowestQuality":"WHITE"}]})");
    ASSERT_NE(DomainUtil::AddItemModelsByText<formation::FormationModelImpl>(Kelto::Str("Formations")), nullptr);
    auto* chapters = host.Register(Kelto::New<campaign::CampaignOwner>());
    auto* lineups = host.Register(Kelto::New<formation::FormationOwner>());

    dto::GameDTO* game = Game();
    auto* level = Kelto::New<dto::CampaignLevelsDTO>();
    level->set_levelsID(1004000101);
    level->set_state(1);
    auto* chapter = Kelto::New<dto::CampaignChapterDTO>();
    chapter->set_chapterNum(1);
    chapter->set_levelsList(Kelto::New<List<dto::CampaignLevelsDTO*>>());
    chapter->get_levelsList()->Add(level);
    auto* normal = Kelto::New<dto::CampaignDTO>();
    // The number 1 arrives as the NORMAL campaign, which is how the level is looked up afterwards.
    normal->set_campaignType(1);
    normal->set_campaignList(Kelto::New<List<dto::CampaignChapterDTO*>>());
    normal->get_campaignList()->Add(chapter);
    game->set_campaignList(Kelto::New<dto::CampaignListDTO>());
    game->get_campaignList()->set_campaignList(Kelto::New<List<dto::CampaignDTO*>>());
    game->get_campaignList()->get_campaignList()->Add(normal);
    auto* stored = Kelto::New<dto::FormationDTO>();
    stored->set_itemID(1022000100);
    stored->set_indexList(Kelto::New<List<int64_t>>());
    // Three places are sent, the middle one empty as 0. The lineup has six, so the rest are
    // expected as 0 and the gap between 7 and 8 must stay.
    for (int64_t id : {7, 0, 8})
        stored->get_indexList()->Add(id);
    game->set_formationList(Kelto::New<dto::FormationListDTO>());
    game->get_formationList()->set_formationList(Kelto::New<List<dto::FormationDTO*>>());
    game->get_formationList()->get_formationList()->Add(stored);

    FramesUntil(GameDataProcessor::Ins()->Process(game));
    ASSERT_TRUE(chapters->HasCampaignLevel(campaign::CampaignType::NORMAL, 1, 1004000101));
    // The game data names just the campaign lineup, so this one can come from nowhere but the
    // build step that precedes the stored lineups.
    ASSERT_TRUE(lineups->HasFormation(1022000000));
    std::vector<int64_t> places;
    auto* list = lineups->GetFormation(1022000100)->GetIndexList();
    for (int32_t i = 0; i < list->get_Count(); ++i)
        places.push_back(list->get_Item(i));
    EXPECT_EQ(places, (std::vector<int64_t>{7, 0, 8, 0, 0, 0}));
}

// Runs twice over the same owners, first without a guild and then with guild 42, so the second
// pass also covers an update of a player already filled.
TEST_F(GameDataTest, ThePlayersRoleVIPAndGuildReachThePlayerDomain)
{
    auto* self = host.Register(Kelto::New<vask::zuv::player::Player>());
    auto* vip = host.Register(Kelto::New<vask::zuv::player::VIPOwner>());
    for (int64_t guild : {int64_t{0}, int64_t{42}})
    {
        dto::GameDTO* game = Game({});
        auto* player = Kelto::New<dto::PlayerDTO>();
        player->set_playerID(7);
        player->set_name(Kelto::Str("Ann"));
        player->set_head(1081000002);
        game->set_player(player);
        auto* level = Kelto::New<dto::VipDTO>();
        level->set_level(3);
        level->set_exp(5);
        level->set_maxExp(10);
        game->set_vip(level);
        game->set_unionID(guild);
        FramesUntil(GameDataProcessor::Ins()->Process(game));
        EXPECT_EQ(self->get_Name()->ToUTF8(), "Ann");
        EXPECT_EQ(self->Head, 1081000002);
        EXPECT_EQ(vip->Level, 3);
        EXPECT_EQ(vip->MaxExp, 10);
        // An id of 0 means no guild and 42 means one; the streamed id tells which pass failed.
        EXPECT_EQ(self->HasUnion(), guild > 0) << guild;
    }
}

// Adds the reply path to the fixture: the alteration steps are installed in DTOHandler, and each
// announcement of opened functions is recorded, so a test can hand over a body and watch what
// reaches the owners.
class AlterationStepsTest : public GameDataTest
{
protected:
    void SetUp() override
    {
        GameDataTest::SetUp();
        // The step table is static. It is set aside and cleared so that Install begins with no
        // table and the slots counted later are its own.
        saved = DTOHandler::steps;
        DTOHandler::steps = nullptr;
        AlterationSteps::Install();
        // The handler copies the ids out of the event, one entry per event, so both the number of
        // announcements and their contents can be checked afterwards. It also checks that the
        // function owner is named as the sender.
        vask::zuv::manor::ManorEvents::get_INS()->onOpenModule->Add(Opened::Handler::FromLambda([this](Opened::Info* info) {
            std::vector<int32_t> ids;
            for (int32_t i = 0; i < info->Args->FuncSysList->get_Count(); ++i)
                ids.push_back(info->Args->FuncSysList->get_Item(i));
            opened.push_back(ids);
            EXPECT_EQ(info->Sender.Get(), funcSys);
        }));
    }
    void TearDown() override
    {
        // Puts the table back for whatever test runs next, before the base fixture drops the event
        // handlers and the processor.
        DTOHandler::steps = saved;
        GameDataTest::TearDown();
    }
    using Opened = vask::zuv::manor::ManorEvents::E<vask::zuv::manor::FuncSycArgs*>;
    Kelto::Array<DTOHandler::Step*>* saved = nullptr;
    std::vector<std::vector<int32_t>> opened;
};

// Pins which slots Install fills. A step added there or moved to another slot has to be changed
// here too.
TEST_F(AlterationStepsTest, TheStepsOverSeveralModulesFillTheirSlots)
{
    std::vector<int32_t> filled;
    for (int32_t i = 0; i < DTOHandler::STEP_COUNT; ++i)
        if (DTOHandler::steps->Elements()[i] != nullptr)
            filled.push_back(i + 1);
    EXPECT_EQ(filled, (std::vector<int32_t>{2, 3, 4, 10, 12, 13, 18, 19}));
}

TEST_F(AlterationStepsTest, AReplysVIPAlterationReachesTheVIPOwner)
{
    auto* vip = host.Register(Kelto::New<vask::zuv::player::VIPOwner>());
    auto* body = Kelto::New<dto::BaseDTO>();
    // The first body carries no alteration and must leave the owner at level 0; the same body is
    // then sent again with one.
    DTOHandler::HandleDTO(body);
    EXPECT_EQ(vip->Level, 0) << "no alteration, no update";
    auto* level = Kelto::New<dto::VipDTO>();
    level->set_level(4);
    level->set_exp(2);
    level->set_maxExp(9);
    body->set__vipAlter(level);
    DTOHandler::HandleDTO(body);
    EXPECT_EQ(vip->Level, 4);
    EXPECT_EQ(vip->Exp, 2);
    EXPECT_EQ(vip->MaxExp, 9);
}

TEST_F(AlterationStepsTest, OpenedFunctionsAreMarkedAndAnnouncedOncePerList)
{
    struct Case
    {
        bool present;
        std::vector<int32_t> ids;
    };
    // Three cases: no list, an empty list and a list of two. An empty list still brings one event
    // with no ids, while an absent one brings none, and two ids share a single event.
    for (const Case& c : {Case{false, {}}, Case{true, {}}, Case{true, {1001, 1002}}})
    {
        // The record is shared by the three cases, so it is emptied before each one to keep the
        // count of events to the current body.
        opened.clear();
        auto* body = Kelto::New<dto::BaseDTO>();
        if (c.present)
        {
            body->set__openFuncSysList(Kelto::New<List<int32_t>>());
            for (int32_t id : c.ids)
                body->get__openFuncSysList()->Add(id);
        }
        DTOHandler::HandleDTO(body);
        EXPECT_EQ(opened.size(), c.present ? 1u : 0u);
        if (c.present)
        {
            EXPECT_EQ(opened[0], c.ids);
        }
        for (int32_t id : c.ids)
            EXPECT_TRUE(funcSys->IsOpen(static_cast<ZuvFuncSys>(id)));
    }
}

// HandleDTO itself applies nothing of the game data. The run begins one frame later, which lets
// the rest of the block finish first.
TEST_F(AlterationStepsTest, TheBlocksGameDataStartsInTheNextFrame)
{
    auto* body = Kelto::New<dto::BaseDTO>();
    body->set__game(Game({{2, 6}}));
    DTOHandler::HandleDTO(body);
    EXPECT_TRUE(Held(goods).empty());
    EXPECT_FALSE(GameDataProcessor::Ins()->running);
    host.runner.Frame();
    EXPECT_TRUE(GameDataProcessor::Ins()->running);
    // The run's first section falls in the frame it starts. Goods are section 4, so three more
    // frames bring them, and 206 is goods 2 with count 6.
    host.runner.Frames(3);
    EXPECT_EQ(Held(goods), (std::vector<int32_t>{206}));
}
}  // namespace
