// The expedition map's guard panel over the fighters' test world: the
// challenge tips while the lord cannot fight on and otherwise hands the
// current level to the formation screen for the expedition battle; and the
// road over the fake game server from the smelter to the expedition battle
// and its settlement, in a player of its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "LudraEngine/GameObject.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/BattleConfigTestSupport.h"
#include "Tests/vask/zuv/FakeGameTestSupport.h"
#include "Tests/vask/zuv/FeatureTestSupport.h"
#include "Tests/vask/zuv/FighterTestSupport.h"
#include "Tests/vask/zuv/ManorClickSupport.h"
#include "Tests/vask/zuv/RecordedBattleScenario.h"
#include "vask/dto/FormationDTO.h"
#include "vask/zuv/basal/Attr.h"
#include "vask/zuv/basal/domain/ItemTypes.h"
#include "vask/zuv/basal/rows/ZuvFighterModelLiterals.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/basal/view/ViewEvents.h"
#include "vask/zuv/battle/BattleConfig.h"
#include "vask/zuv/battle/LocalBattleService.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/expedition/ExpeditionConfig.h"
#include "vask/zuv/expedition/ExpeditionEventHandler.h"
#include "vask/zuv/expedition/ExpeditionEvents.h"
#include "vask/zuv/expedition/ExpeditionOwner.h"
#include "vask/zuv/expedition/ExpeditionRightConController.h"
#include "vask/zuv/expedition/ZuvExpeditionLiterals.h"
#include "vask/zuv/formation/FormationConfig.h"
#include "vask/zuv/formation/FormationEvents.h"
#include "vask/zuv/formation/FormationLineup.h"
#include "vask/zuv/formation/FormationOwner.h"
#include "vask/zuv/formation/ZuvFormationLiterals.h"
#include "vask/zuv/modules/manor/ManorTypes.h"

// Two tests drive the static Challenge of the guard panel and follow the current level from the
// expedition owner into the formation's parameters. The first builds a chain of three levels by
// hand and reads the results straight from the owner, the tips and the opened views. The second
// lets a scripted server supply the chain and goes on through the formation's operation button to
// a settled battle. Both take the formation owner out of the config's registration callback, and
// both need the views and table rows in place before the first click or challenge. Handlers here
// capture locals by reference, so the second test drops its own before it returns.
KELTO_DEFINE_NAMED(vask::zuv::testing::NeverLoadedRoot, "Tests", "ExpeditionMapNeverLoadedRoot")
KELTO_DEFINE_NAMED(vask::zuv::testing::FakeGameIdentity, "Tests", "ExpeditionFakeGameIdentity")

namespace
{
namespace L = LudraLiterals;
using namespace vask::zuv;
using namespace vask::zuv::expedition;
using LudraEngine::GameObject;


// Calls Challenge twice on the same chain and changes nothing but the revives in between, so the
// refusal and the hand-over can be put down to that one value.
TEST(ExpeditionMapTest, TheChallengeTipsWhileTheLordCannotFightOnElseHandsTheCurrentLevelToTheFormationScreen)
{
    vask::zuv::testing::FeatureTestContext ctx;
    vask::zuv::testing::FighterWorld world;
    ctx.AddView(basal::ViewKeys::FORMATION_VIEW);
    // Opens two formations, 1022000100 and 1022000400; the challenge must choose the second, so a
    // fallback to the first would show.
    world.host.AddTable(L::kFormationTableName, vask::zuv::testing::OpenFormationRows({1022000100, 1022000400}));
    formation::FormationOwner* formations = nullptr;
    // LoadDomains hands its owner to this callback instead of returning it. The callback both
    // registers the owner and keeps the pointer, which the lines below use without a null check.
    formation::FormationConfig::LoadDomains(DomainPhase::Registration::FromLambda([&](System::Object*, System::Object* value) {
        formations = world.host.Register(Kelto::Cast<formation::FormationOwner>(value));
        return true;
    }));
    formations->InitFormation();
    std::vector<std::pair<std::string, float>> tips;
    // Keeps each tip's text together with its display time, so one comparison covers both.
    MainEvents::get_INS()->onRequestTipBoxOpen->Add(MainEvents::E<TipBoxArgs*>::Handler::FromLambda(
        [&](auto* info) { tips.push_back({info->Args->get_Tip()->ToUTF8(), info->Args->get_Time()}); }));

    auto* owner = world.host.Register(Kelto::New<ExpeditionOwner>());
    int32_t node = 0;
    // Gives nodes 1 to 3 the IDs 5001 to 5003. Node 1 is already awarded and node 3 locked, which
    // leaves node 2, ID 5002, as the current level.
    for (LevelsState state : {LevelsState::AWARDED, LevelsState::NORMAL, LevelsState::LOCK})
    {
        auto* level = Kelto::New<ExpeditionLevelInfo>();
        level->Node = ++node;
        level->TeamID = 100 + node;
        level->ID = 5000 + node;
        level->State = state;
        owner->UpdateExpeditionLevel(level);
    }
    // The open level stays in place, so the refusal comes from the revives and not from a chain
    // without a current level.
    owner->set_MaxRevive(-1);
    ExpeditionRightConController::Challenge();
    // The whole list is compared: exactly one tip, with this text, shown for 1.5.
    EXPECT_EQ(tips, (std::vector<std::pair<std::string, float>>{{L::kExpeditionChallengeRefusedTip, 1.5f}}));
    EXPECT_TRUE(ctx.OpenedKeys().empty());

    owner->set_MaxRevive(2);
    ExpeditionRightConController::Challenge();
    // An assertion that stops the test, since the parameters read below mean nothing unless the
    // formation screen was opened.
    ASSERT_EQ(ctx.OpenedKeys(), (std::vector<std::string>{basal::ViewKeys::FORMATION_VIEW}));
    basal::Attr* bag = formations->GetParam();
    // The level travels by its ID, 5002, not by its node 2 or its team 102. The default of 0 makes
    // a missing key fail the comparison.
    EXPECT_EQ(bag->Get<int64_t>(Kelto::Str(L::kExpeditionLevelKey), 0), 5002);
    EXPECT_EQ(bag->Get<int32_t>(Kelto::Str(L::kFormationKindKey), 0), 1022000400);
    EXPECT_EQ(owner->Type, basal::domain::ZuvItemType::EXPEDITION_LEVELS);
    // Still the one tip from the refused call: the accepted challenge adds none.
    EXPECT_EQ(tips.size(), 1u);
}
// The expedition's battle road over the fake game server: the smelter opens
// the map, whose opening asks for the expedition; the reply's chain makes
// the second node current, the guard panel's challenge hands its level to
// the expedition formation, whose operation button sends the expedition
// battle with the level and the lineup; its reply (the campaign battle's
// recording) runs headless and settles.
constexpr const char* kExpeditionScenario = "expedition-battle.txt";

// Builds the server's script as text, in the order the road must send its requests: login,
// expedition, battle. The @battle and @settlement lines stand where the recorded campaign battle
// goes in.
std::string ExpeditionScenario()
{
    // The battle request is expected with 5002L, the ID of the level in state 3, and a lineup of
    // one totem, one fighter and five empty places written as 0L. Changing the chain, the owned
    // fighters or the stored lineup means changing this line as well.
    return vask::zuv::testing::WithRecordedBattle(
        "# The expedition's battle road: log in, ask for the expedition (a chain\n"
        "# of three, the second level open, its guard worn down), the battle\n"
        "# against the open level with the expedition lineup, its description\n"
        "# (the campaign battle's recording) and its settlement. Written by\n"
        "# vask/zuv/expedition/ExpeditionMapTests.cpp from battle.txt\n"
        "# (LUDRA_UPDATE_GOLDEN=1).\n"
        "secrets test-secrets.properties\n"
        "\n"
        "[game]\n"
        "expect 100001 #1 \"u1\" \"ok\" 7 \"t1\"\n"
        "reply 100001 100 LoginDTO(playerID=1001, serverTime=1420041600000)\n"
        "expect 107101\n"
        "reply 107101 100 ExpeditionDTO(levelsList=["
        "(ID=5001, itemID=1071000001, node=1, state=4, guard=(id=101, name=\"Eda\", playerID=6101, level=20, "
        "formations=[(power=3000, indexList=[(HP=0, maxHP=1000)])])), "
        "(ID=5002, itemID=1071000002, node=2, state=3, guard=(id=102, name=\"Fen\", playerID=6102, level=22, "
        "formations=[(power=3500, indexList=[(HP=700, maxHP=1000)])])), "
        "(ID=5003, itemID=1071000003, node=3, state=1, guard=(id=103, name=\"Gus\", playerID=6103, level=24))], "
        "maxRevive=2, resetTimes=0)\n"
        "expect 102304 5002L EmbattleDTO(totem=1058000001L, fighterIndexs=[1013000001L, 0L, 0L, 0L, 0L, 0L])\n"
        "@battle 102304\n"
        "@settlement\n"
        "reply 102308 100 BattleResultDTO(winCamp=1, battlefieldID=880011L, mark=2, awardList=[], timeout=false, "
        "battleType=1)\n"
        "end\n");
}

// Handed to the harness as its class declarations, so it runs from there and not from the test
// body; a component class the road newly adds belongs here.
void DeclareRoadClasses()
{
    Kelto::ClassOf<formation::FormationRightPanelController>();
    Kelto::ClassOf<vask::zuv::testing::FakeGameIdentity>();
}

// Sets up the owners, configs and views first, then logs in and walks the road step by step. Each
// wait carries the session's faults in its message, so a request that differs from the script is
// named where the road stops.
int RunBattleRoad()
{
    using vask::zuv::testing::fighterfix::kAda;
    using vask::zuv::testing::fighterfix::kTotem;
    ScreenHarnessOptions options;
    options.classes = &DeclareRoadClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    // Compares the committed scenario with the text built above before the session plays it, so a
    // stale file is reported as such and not as a puzzling battle failure.
    harness.Check(vask::zuv::testing::ScenarioIsCurrent(kExpeditionScenario, ExpeditionScenario()),
                  "the committed expedition scenario is the one the campaign recording makes");
    vask::zuv::testing::FighterWorld world;
    vask::zuv::testing::FakeGameSession session(kExpeditionScenario);
    harness.Check(session.Listening(), session.game.Error().c_str());
    auto& host = session.ctx.host;
    // The fighters' world and the session each have a host. Registering the world's own objects
    // here makes both work on the same ones, so the fighters owned below through the world are
    // seen by the session too.
    host.Register(world.registry);
    host.Register(world.goods);
    host.Register(world.resources);
    host.Register(world.roster);
    world.Own(vask::zuv::testing::FighterWorld::Message(kAda, basal::domain::FighterType::GENERAL, 20));
    world.Own(vask::zuv::testing::FighterWorld::Message(kTotem, basal::domain::FighterType::TOTEM, 20));
    harness.Check(vask::zuv::testing::LoadCampaignRows(host), "the recorded battle's rows");
    host.AddTable(L::kFormationTableName, vask::zuv::testing::OpenFormationRows({1022000100, 1022000400}));
    formation::FormationOwner* formations = nullptr;
    formation::FormationConfig::LoadDomains(DomainPhase::Registration::FromLambda([&](System::Object*, System::Object* value) {
        formations = host.Register(Kelto::Cast<formation::FormationOwner>(value));
        return true;
    }));
    auto* owner = host.Register(Kelto::New<ExpeditionOwner>());
    Kelto::New<ExpeditionConfig>()->ConfigSOHandler();
    auto* battles = Kelto::New<battle::BattleConfig>();
    battles->ConfigSOHandler();
    battles->ConfigOther();
    auto* local = Zuv::GetService<battle::LocalBattleService>();
    // The battle is computed locally, so it has to start from the recording's seed to run as
    // recorded. The source must be set before the operation button is clicked.
    local->SetSeedSource(battle::LocalBattleService::SeedSource::FromLambda([] { return vask::zuv::testing::kRecordedBattleSeed; }));
    // The view is kept because the test itself raises its opened event further down.
    basal::View* map = session.ctx.AddView(basal::ViewKeys::EXPEDITION_VIEW);
    session.ctx.AddView(basal::ViewKeys::FORMATION_VIEW, basal::ViewType::TOOLTIP);
    session.ctx.AddView(basal::ViewKeys::WAIT_LOADING_VIEW, basal::ViewType::TOOLTIP);
    formations->InitFormation();
    // The server's stored expedition lineup.
    formations->UpdateFormation(vask::zuv::testing::StoredLineup(1022000400));
    // Old click subscriptions and the old events object go before the handler is added, so that
    // what it hooks up in AfterAdded is still there for the smelter's click.
    vask::zuv::testing::UnsubscribeCityClicks();
    Zuv::events = Kelto::New<vask::zuv::ZuvEvents>();
    Kelto::New<ExpeditionEventHandler>()->AfterAdded();
    // Counts the reports of a changed expedition; the wait after the map opens expects exactly
    // one.
    int changed = 0;
    ExpeditionEvents::get_INS()->OnChangedExpeditionInfo->Add(
        ExpeditionEvents::E::Handler::FromLambda([&](ExpeditionEvents::E::Info*) { ++changed; }));
    // The formation's panel is created directly on a bare object, since the road needs just its
    // click handler and its locked flag.
    GameObject* lineupRoot = Kelto::New<GameObject>(Kelto::Str("Lineup"));
    auto* lineup = lineupRoot->AddComponent<formation::FormationRightPanelController>();
    harness.Check(session.LogIn(), session.Faults().c_str());

    // The smelter opens the map; once its root has loaded it asks for the expedition.
    vask::zuv::testing::ClickBuilding(manor::BuildingType::SMELT);
    harness.Check(session.ctx.OpenedKeys() == std::vector<std::string>{basal::ViewKeys::EXPEDITION_VIEW}, "the map opens");
    // Raised by hand with the registered view. It leads to request 107101, whose reply in turn
    // reports the changed expedition.
    basal::ViewEvents::get_Instance()->onOpened->Trigger(map, Kelto::New<basal::ViewEventArgs>(nullptr));
    harness.Check(session.RunUntil([&] { return changed == 1; }), ("the expedition arrives: " + session.Faults()).c_str());
    ExpeditionLevelInfo* current = owner->GetCurrentChallangeLevelsInfo();
    // Of the reply's nodes, 1 is in state 4, 2 in state 3 and 3 in state 1, so node 2 is current.
    // Its guard's single fighter has 700 of 1000 HP left, which makes the formation's sum 700.
    harness.Check(current != nullptr && current->Node == 2 && current->GuadeName->ToUTF8() == "Fen" &&
                      current->GetCurrFighterFormationHP() == 700 && owner->CanChallenge() && !owner->CanMove(),
                  "the second level waits with its guard worn down");

    // The guard panel's challenge, the formation's battle, the settlement.
    ExpeditionRightConController::Challenge();
    // The opened keys accumulate and the map's is still first, so the newest one is checked.
    harness.Check(session.ctx.OpenedKeys().back() == basal::ViewKeys::FORMATION_VIEW, "the expedition formation opens");
    lineup->OperationBtnClickHandler(nullptr);
    // Waits for both: the settlement being stored and the panel being unlocked again, as one alone
    // would not show that the road has come to its end.
    harness.Check(session.RunUntil([&] { return local->get_LastSettlement() != nullptr && !lineup->locked; }),
                  ("the battle runs and settles: " + session.Faults()).c_str());
    harness.Check(session.RunUntil([&] { return session.game.Finished(); }), "the server saw every expected request");
    harness.Check(session.Faults().empty(), session.Faults().c_str());
    // The handler refers to the local counter and the events object is shared, so it is removed
    // before this function returns.
    ExpeditionEvents::get_INS()->OnChangedExpeditionInfo->RemoveAll();
    vask::zuv::testing::UnsubscribeCityClicks();
    formation::FormationEvents::INS = nullptr;
    return harness.Finish();
}
}  // namespace

TEST(ExpeditionMapTest, OverTheGameServerTheSmeltersMapHandsTheOpenLevelToTheBattleThatSettles)
{
    // In this style the child process starts the test binary afresh and runs up to the exit
    // statement, instead of continuing from a fork of a process that may already have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The value from the harness's Finish becomes the child's exit code, so a failed check inside
    // the road reaches this test as a code other than 0.
    EXPECT_EXIT(std::exit(RunBattleRoad()), ::testing::ExitedWithCode(0), "");
}
