// The arena's screens on the player's own frames, over the fighters' test
// world: the main screen's cool-down counting down a second at a time and
// giving way to the attempts, however often the screen redraws meanwhile;
// the opponent rows; the challenge's cool-down tip, buy box and formation
// hand-over; the defence formation; the refresh's spacing; and a battle's end
// with the arena open after a rank rise, which asks for the arena and shows
// one rank-rise box; the lord's figure on the screen with its shadow and its
// actions on a tap; and the whole road over the fake game server, from the
// arena's building to the battle, its settlement and the rank-rise box. Each
// scenario in a player of its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Material.h"
#include "LudraEngine/Mesh.h"
#include "LudraEngine/Transform.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/AssetTestSupport.h"
#include "Tests/vask/zuv/BattleConfigTestSupport.h"
#include "Tests/vask/zuv/battlestage/StageSceneContent.h"
#include "Tests/vask/zuv/FakeGameTestSupport.h"
#include "Tests/vask/zuv/FeatureTestSupport.h"
#include "Tests/vask/zuv/FighterTestSupport.h"
#include "Tests/vask/zuv/GameObjectTree.h"
#include "Tests/vask/zuv/ManorClickSupport.h"
#include "Tests/vask/zuv/RecordedBattleScenario.h"
#include "vask/dto/AwardDTO.h"
#include "vask/dto/AwardListDTO.h"
#include "vask/dto/BaseDTO.h"
#include "vask/dto/ColosseoRankAlertDTO.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/widgets/text/WexoText.h"
#include "vask/zuv/basal/Attr.h"
#include "vask/zuv/basal/CommonUtil.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/domain/ZuvDomainLiterals.h"
#include "vask/zuv/basal/Properties.h"
#include "vask/zuv/basal/rows/ZuvFighterModelLiterals.h"
#include "vask/zuv/basal/server/DTOHandler.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/shared/ConfirmBoxManager.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/shared/ZuvMainSharedLiterals.h"
#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/basal/view/ViewEvents.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/basal/ZuvBasalLiterals.h"
#include "vask/zuv/battle/BattleConfig.h"
#include "vask/zuv/battle/LocalBattleService.h"
#include "vask/zuv/battlestage/BattleStageEvents.h"
#include "vask/zuv/battlestage/ZuvBattlestageLiterals.h"
#include "vask/zuv/colosseo/Colosseo.h"
#include "vask/zuv/colosseo/ColosseoConfig.h"
#include "vask/zuv/colosseo/ColosseoController.h"
#include "vask/zuv/colosseo/ColosseoEventHandler.h"
#include "vask/zuv/colosseo/ColosseoEvents.h"
#include "vask/zuv/colosseo/ColosseoRankHighController.h"
#include "vask/zuv/colosseo/ColosseoSceneClasses.h"
#include "vask/zuv/colosseo/ColosseoSOHandler.h"
#include "vask/zuv/colosseo/ZuvColosseoLiterals.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/fighter/module/Fighter.h"
#include "vask/zuv/fighter/module/FighterAvatarManager.h"
#include "vask/zuv/formation/Formation.h"
#include "vask/zuv/formation/FormationConfig.h"
#include "vask/zuv/formation/FormationEvents.h"
#include "vask/zuv/formation/FormationLineup.h"
#include "vask/zuv/formation/FormationOwner.h"
#include "vask/zuv/formation/ZuvFormationLiterals.h"
#include "vask/zuv/main/commonicon/AwardItemList.h"
#include "vask/zuv/modules/manor/ManorTypes.h"
#include "vask/zuv/player/module/Player.h"
#include "vask/zuv/player/module/PlayerHeadController.h"
#include "vask/zuv/ZuvClock.h"

KELTO_DEFINE_NAMED(vask::zuv::testing::NeverLoadedRoot, "Tests", "ColosseoNeverLoadedRoot")
KELTO_DEFINE_NAMED(vask::zuv::testing::FakeGameIdentity, "Tests", "ColosseoFakeGameIdentity")
KELTO_DEFINE_NAMED(assettest::FiberRoot, "Tests", "ColosseoFiberRoot")

namespace
{
namespace L = LudraLiterals;
using namespace vask::zuv;
using namespace vask::zuv::colosseo;
using basal::domain::ResourcesType;
using LudraEngine::GameObject;
using main::ConfirmBoxManager;
using main::ConfirmBoxType;
using vask::zuv::testing::FeatureTestContext;
using vask::zuv::testing::FighterWorld;
using vask::zuv::testing::TestClock;
using Service = server::ColosseoService;

constexpr int64_t kServerStart = 1'700'000'000'000;

// The arena's classes as the game declares them, and what the tests add.
void DeclareClasses()
{
    DeclareColosseoSceneClasses();
    Kelto::ClassOf<vask::widgets::UIEventListener>();
    Kelto::ClassOf<formation::FormationRightPanelController>();
    Kelto::ClassOf<vask::zuv::testing::FakeGameIdentity>();
    Kelto::ClassOf<assettest::FiberRoot>();
}

ScreenHarness& Launch()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    return ScreenHarness::Start(options);
}

using testtree::NewObject;

GameObject* NewLabel(const char* name, GameObject* parent)
{
    GameObject* go = NewObject(name, parent);
    go->AddComponent<vask::widgets::UILabel>();
    return go;
}

std::string TextOf(GameObject* label)
{
    System::String* text = basal::ZuvLudraUtil::GetLabelText(label);
    return text != nullptr ? text->ToUTF8() : std::string();
}

std::string TimeText(int64_t ms)
{
    return basal::CommonUtil::GetTimeTextByFormat_2(ms)->ToUTF8();
}

// The arena's surroundings: the fighters' world with resources, the arena's
// owners, the formation owner over a two-row table, a context whose requests
// queue and whose views record their openings, the server clock at a whole
// second.
struct Arena
{
    Arena()
    {
        ctx.AddView(basal::ViewKeys::FORMATION_VIEW);
        ctx.AddView(basal::ViewKeys::COLOSSEO_RANK_PLAYER_VIEW);
        arena = world.host.Register(Kelto::New<Colosseo>());
        world.host.Register(Kelto::New<ColosseoRecordOwner>());
        world.host.AddTable(L::kFormationTableName, vask::zuv::testing::OpenFormationRows({1022000100, 1022000200, 1022000300}));
        formation::FormationConfig::LoadDomains(
            DomainPhase::Registration::FromLambda([this](System::Object*, System::Object* value) {
                formations = world.host.Register(Kelto::Cast<formation::FormationOwner>(value));
                return true;
            }));
        formations->InitFormation();
        ZuvClock::set_ServerStartTime(kServerStart);
        world.SetResource(ResourcesType::COLOSSEO_CHALLENGE_TIME, 5);
        world.resources->GetResourceByType(ResourcesType::COLOSSEO_CHALLENGE_TIME)->set_MaxNumber(5);
    }
    // The server clock a second on.
    static void Tick() { TestClock::Now() += 1.0f; }

    FeatureTestContext ctx;
    FighterWorld world;
    Colosseo* arena = nullptr;
    formation::FormationOwner* formations = nullptr;
};

ColosseoPlayer* Opponent(int32_t rank)
{
    auto* player = Kelto::New<ColosseoPlayer>();
    player->Rank = rank;
    player->ID = 900 + rank;
    player->PlayerID = 7000 + rank;
    player->set_Name(Kelto::Str("rival" + std::to_string(rank)));
    return player;
}

// The main screen as its prefab lays it out, not yet enabled.
ColosseoController* NewScreen()
{
    GameObject* root = NewObject("Colosseo", nullptr);
    root->SetActive(false);
    auto* screen = root->AddComponent<ColosseoController>();
    screen->myRank = NewLabel("MyRank", root);
    screen->leftTime = NewLabel("LeftTime", root);
    screen->leftTimeContainer = NewObject("LeftTimes", root);
    screen->cdContainer = NewObject("CD", root);
    screen->cdLabel = NewLabel("CDLabel", screen->cdContainer);
    screen->buyBtn = NewObject("Buy", root);
    screen->changePlayerBtn = NewObject("Change", root);
    screen->playerGrid = NewObject("Grid", root);
    GameObject* row = NewObject("Row", root);
    auto* rowController = row->AddComponent<ColosseoPlayerController>();
    rowController->name = NewLabel("Name", row);
    rowController->rank = NewLabel("Rank", row);
    row->SetActive(false);
    screen->playerIns = row;
    return screen;
}

// The arena's defence is the formation owner's arena defence kind, its power
// that of the lineup the server stored there.
int RunDefence()
{
    ScreenHarness& harness = Launch();
    Arena arena;
    formation::FormationImpl* defence = arena.formations->GetFormation(static_cast<int32_t>(fighter::FormationID::COLOSSEO_DEF));
    harness.Check(arena.arena->get_Formation() == defence, "the arena's formation is the defence kind");
    arena.world.Own(FighterWorld::Message(vask::zuv::testing::fighterfix::kAda, basal::domain::FighterType::GENERAL, 20, 700));
    arena.world.Own(FighterWorld::Message(vask::zuv::testing::fighterfix::kTotem, basal::domain::FighterType::TOTEM, 20, 80));
    arena.formations->UpdateFormation(vask::zuv::testing::StoredLineup(1022000300));
    harness.Check(arena.arena->get_Power() == 780 && defence->Power() == 780, "the defence's power");
    formation::FormationEvents::INS = nullptr;
    return harness.Finish();
}

// A reported error of the code the game's properties name for the arena
// enters it again, another code does not; opening the records marks those
// held as seen.
int RunReentryAndRecords()
{
    ScreenHarness& harness = Launch();
    Arena arena;
    Zuv::events = Kelto::New<vask::zuv::ZuvEvents>();
    auto* handler = Kelto::New<ColosseoEventHandler>();
    handler->AfterAdded();
    auto enters = [&] {
        int n = 0;
        for (int32_t id : arena.ctx.RequestIDs())
            n += id == Service::OPERATION_ID_Enter ? 1 : 0;
        return n;
    };
    Zuv::valueProperties =
        Kelto::New<basal::Properties>(Kelto::Str(std::string(L::kColosseoReenterErrorKey) + L::kPropertiesSeparator + "4711\n"));
    for (int32_t code : {4712, 0, 4711})
        MainEvents::get_INS()->onSystemErrorCode->Trigger(nullptr, SystemErrorCodeArgs::Create(code));
    harness.Check(enters() == 1, "only the arena's code enters again");

    auto* records = basal::domain::DomainUtil::GD<ColosseoRecordOwner>();
    auto* lost = Kelto::New<ColosseoRecord>();
    lost->OldRank = 4;
    lost->Rank = 6;
    lost->Time = ZuvClock::GetServerTime() - 1000;
    records->AddRecord(lost);
    harness.Check(records->HasNewRecord(), "a lost place counts as new");
    basal::View* view = arena.ctx.AddView(basal::ViewKeys::COLOSSEO_RECORD_VIEW);
    basal::ViewEvents::get_Instance()->onOpened->Trigger(view, Kelto::New<basal::ViewEventArgs>(nullptr));
    harness.Check(records->LastOpenTime == ZuvClock::GetServerTime() && !records->HasNewRecord(),
                  "opened, the records are seen");
    formation::FormationEvents::INS = nullptr;
    return harness.Finish();
}

// An opponent row's portrait: the opponent's head, or for a head of 0 the
// first built-in one of the opponent's gender.
int RunRowPortrait()
{
    ScreenHarness& harness = Launch();
    Arena arena;
    basal::domain::DomainHost::SetFirstSysHead(basal::domain::DomainHost::FirstSysHead::FromLambda(
        [](basal::domain::Gender gender) { return gender == basal::domain::Gender::FEMALE ? 1081000002 : 1081000001; }));
    GameObject* go = NewObject("Row", nullptr);
    auto* row = go->AddComponent<ColosseoPlayerController>();
    row->head = NewObject("Head", go);
    auto* portrait = row->head->AddComponent<player::PlayerHeadController>();
    std::vector<int32_t> heads;
    for (int32_t head : {1081000007, 0})
    {
        ColosseoPlayer* shown = Opponent(3);
        shown->Head = head;
        shown->set_Gender(basal::domain::Gender::FEMALE);
        row->set_ColosseoPlayer(shown);
        row->Update();
        heads.push_back(portrait->get_ItemID());
    }
    harness.Check(heads == std::vector<int32_t>{1081000007, 1081000002}, "the head, else the gender's first");
    basal::domain::DomainHost::SetFirstSysHead(nullptr);
    formation::FormationEvents::INS = nullptr;
    return harness.Finish();
}

ColosseoPlayerController* RowOf(ColosseoController* screen, int32_t i)
{
    return screen->playerList->get_Item(i)->GetComponent<ColosseoPlayerController>();
}

// The count-down: 2.5 s of cool-down show as 3, 2 and 1 s on the server
// clock's steps, a hundred redraws meanwhile start no second count-down, and the
// attempts come back after the last step; the rows follow the opponents.
int RunCountDown()
{
    ScreenHarness& harness = Launch();
    Arena arena;
    for (int32_t rank : {4, 2, 9, 7, 5})
        arena.arena->AddPlayer(Opponent(rank));
    arena.arena->CDEndTime = ZuvClock::GetServerTime() + 2500;
    ColosseoController* screen = NewScreen();
    screen->get_gameObject()->SetActive(true);
    harness.RunFrames(1);

    // A hundred redraws during the cool-down leave one count-down running.
    for (int i = 0; i < 100; ++i)
    {
        ColosseoEventsEx::GetOnColosseoChange()->Trigger(nullptr, nullptr);
        harness.RunFrames(1);
    }
    harness.Check(screen->get_IsCounting() && ScreenHarness::CoroutinesOf(screen) == 1,
                  "one count-down, the screen's only running coroutine, after 100 redraws");
    std::vector<std::string> shown{TextOf(screen->cdLabel)};
    harness.Check(screen->cdContainer->get_activeSelf() && !screen->leftTimeContainer->get_activeSelf(),
                  "the cool-down shows instead of the attempts");
    for (int step = 0; step < 3; ++step)
    {
        Arena::Tick();
        const std::string before = shown.back();
        ColosseoEventsEx::GetOnColosseoChange()->Trigger(nullptr, nullptr);
        harness.RunUntil([&] { return !screen->cdContainer->get_activeSelf() || TextOf(screen->cdLabel) != before; },
                         "the next step of the count-down", 120);
        if (screen->cdContainer->get_activeSelf())
            shown.push_back(TextOf(screen->cdLabel));
    }
    const std::vector<std::string> expected{TimeText(3000), TimeText(2000), TimeText(1000)};
    harness.Check(shown == expected, ("the count-down: " + shown.front() + " .. " + shown.back()).c_str());
    harness.RunUntil([&] { return !screen->get_IsCounting(); }, "the count-down ends", 120);
    harness.Check(!screen->cdContainer->get_activeSelf() && screen->leftTimeContainer->get_activeSelf() &&
                      ScreenHarness::CoroutinesOf(screen) == 0,
                  "after the last step the attempts show and nothing counts");
    harness.Check(TextOf(screen->leftTime) == std::string("5") + L::kBoxCountSeparator + "5" &&
                      !screen->buyBtn->get_activeSelf(),
                  TextOf(screen->leftTime).c_str());

    std::string rows;
    for (int32_t i = 0; i < 5; ++i)
        rows += TextOf(RowOf(screen, i)->rank) + ",";
    harness.Check(rows == "2,4,5,7,9,", ("rows by ascending rank: " + rows).c_str());
    arena.arena->ClearPlayers();
    for (int32_t rank : {8, 3, 6})
        arena.arena->AddPlayer(Opponent(rank));
    // Other players' names are shown as typed, markup and all.
    arena.arena->playerList->get_Item(2)->set_Name(Kelto::Str("[ff0000]rival6"));
    ColosseoEventsEx::GetOnColosseoChange()->Trigger(nullptr, nullptr);
    harness.RunFrames(2);
    int shownRows = 0;
    for (int32_t i = 0; i < screen->playerList->get_Count(); ++i)
        shownRows += screen->playerList->get_Item(i)->get_activeSelf() ? 1 : 0;
    harness.Check(shownRows == 3 && RowOf(screen, 0)->Index == 0 && RowOf(screen, 2)->Index == 2 &&
                      TextOf(RowOf(screen, 0)->name) == "rival3" && TextOf(RowOf(screen, 2)->name) == "rival8" &&
                      TextOf(RowOf(screen, 1)->name) != "[ff0000]rival6" &&
                      TextOf(RowOf(screen, 1)->name) ==
                          vask::widgets::WexoText::EscapeSymbols(Kelto::Str("[ff0000]rival6"))->ToUTF8(),
                  "three rows shown of the five, in rank order, the names escaped");

    // A cool-down that starts while the screen is hidden counts again once
    // it shows; hiding the screen stops its count-down.
    arena.arena->CDEndTime = ZuvClock::GetServerTime() + 5000;
    screen->get_gameObject()->SetActive(false);
    screen->get_gameObject()->SetActive(true);
    harness.Check(screen->get_IsCounting() && ScreenHarness::CoroutinesOf(screen) == 1, "counting again");
    screen->get_gameObject()->SetActive(false);
    harness.Check(!screen->get_IsCounting() && ScreenHarness::CoroutinesOf(screen) == 0,
                  "the hidden screen counts nothing");
    return harness.Finish();
}

// The challenge tests the cool-down, then the attempts, then hands the
// opponent to the formation screen; the formation button edits the defence;
// the refresh goes once a step of the server clock.
int RunChallenge()
{
    ScreenHarness& harness = Launch();
    Arena arena;
    std::vector<std::string> tips;
    std::vector<float> tipTimes;
    MainEvents::get_INS()->onRequestTipBoxOpen->Add(MainEvents::E<TipBoxArgs*>::Handler::FromLambda([&](auto* info) {
        tips.push_back(info->Args->get_Tip()->ToUTF8());
        tipTimes.push_back(info->Args->get_Time());
    }));
    std::vector<std::pair<ConfirmBoxType, int32_t>> boxes;
    ConfirmBoxManager::SetOpener(ConfirmBoxManager::Opener::FromLambda([&](ConfirmBoxType type, auto* params) {
        auto* boxed = params->get_Length() > 0 ? Kelto::Unbox<int32_t>((*params)[0]) : nullptr;
        boxes.push_back({type, boxed != nullptr ? *boxed : 0});
    }));
    arena.arena->AddPlayer(Opponent(3));
    ColosseoController* screen = NewScreen();
    screen->formationBtn = NewObject("Formation", screen->get_gameObject());
    screen->get_gameObject()->SetActive(true);
    harness.RunFrames(2);
    ColosseoPlayerController* row = RowOf(screen, 0);

    // During a cool-down only the tip, even without attempts.
    arena.arena->CDEndTime = ZuvClock::GetServerTime() + 4000;
    arena.world.SetResource(ResourcesType::COLOSSEO_CHALLENGE_TIME, 0);
    row->ChallengeHandler(nullptr);
    harness.Check(tips == std::vector<std::string>{L::kColosseoCDTip} && tipTimes == std::vector<float>{1.5f} &&
                      boxes.empty() && arena.ctx.OpenedKeys().empty(),
                  "a challenge in the cool-down tips for 1.5 s and opens nothing");
    arena.arena->CDEndTime = 0;
    row->ChallengeHandler(nullptr);
    harness.Check(boxes.size() == 1 && boxes[0].first == ConfirmBoxType::BUY_RES_BOX && boxes[0].second == 1010000023 &&
                      arena.ctx.OpenedKeys().empty(),
                  "no attempt left: the attempts' buy box");
    arena.world.SetResource(ResourcesType::COLOSSEO_CHALLENGE_TIME, 2);
    row->ChallengeHandler(nullptr);
    basal::Attr* bag = arena.formations->GetParam();
    harness.Check(arena.ctx.OpenedKeys() == std::vector<std::string>{basal::ViewKeys::FORMATION_VIEW} &&
                      bag->Get<int64_t>(Kelto::Str(L::kColosseoTargetKey), 0) == 903 &&
                      bag->Get<int64_t>(Kelto::Str(L::kColosseoPlayerKey), 0) == 7003 &&
                      bag->Get<int32_t>(Kelto::Str(L::kFormationKindKey), 0) == 1022000200,
                  "the opponent goes to the formation screen for the arena attack");
    screen->ClickFormationHandler(nullptr);
    harness.Check(arena.formations->GetParam()->Get<int32_t>(Kelto::Str(L::kFormationKindKey), 0) == 1022000300 &&
                      arena.formations->GetParam() != bag,
                  "the formation button edits the arena defence");

    // Two presses on one server second send one refresh, the next second one more.
    screen->ClickChangePlayerBtnHandler(nullptr);
    screen->ClickChangePlayerBtnHandler(nullptr);
    Arena::Tick();
    screen->ClickChangePlayerBtnHandler(nullptr);
    int refreshes = 0;
    for (int32_t id : arena.ctx.RequestIDs())
        refreshes += id == Service::OPERATION_ID_RefreshOpponent ? 1 : 0;
    harness.Check(refreshes == 2, ("refreshes sent: " + std::to_string(refreshes)).c_str());
    ConfirmBoxManager::SetOpener(nullptr);
    return harness.Finish();
}

// A rank rise with an award reported by the block, then the battle stage
// closing while the arena is open: one enter request and one rank-rise box
// with the ranks; a second closing asks for the arena again and shows none;
// with the arena not open nothing is asked.
// Rank-rise boxes made as the prefab lays them out instead of loaded; each
// box the pop-up container is asked to show is kept in boxes (none for a
// request of another pop-up).
void KeepRankRiseBoxes(std::vector<Kelto::Handle<GameObject>>& boxes)
{
    MainEvents::get_INS()->onRequestPopBoxOpen->Add(MainEvents::E<RequestPopBoxOpenArgs*>::Handler::FromLambda([&](auto* info) {
        boxes.emplace_back(info->Args->get_ID() == 1 ? info->Args->get_Box() : nullptr);
    }));
    ColosseoEventHandler::SetBoxLoader(ColosseoEventHandler::BoxLoader::FromLambda(
        [](ColosseoRankChangeEvent* change, ColosseoEventHandler::Loaded* loaded) {
            GameObject* box = NewObject("RankHigh", nullptr);
            auto* high = box->AddComponent<ColosseoRankHighController>();
            high->lastRankLabel = NewLabel("Last", box);
            high->nowRankLabel = NewLabel("Now", box);
            high->awardItemList = NewObject("Awards", box);
            auto* list = high->awardItemList->AddComponent<main::AwardItemListController>();
            GameObject* item = NewObject("Award", high->awardItemList);
            auto* line = item->AddComponent<main::AwardItemController>();
            line->awardIcon = NewObject("Icon", item);
            line->awardIcon->AddComponent<vask::widgets::UISprite>();
            line->awardNum = NewLabel("Num", item);
            list->awardIns = item;
            loaded->Invoke(box, change);
        }));
}

// The ranks a rank-rise box shows, "before > after", and the amounts of
// its award line, each after a colon.
std::string RanksOf(GameObject* box)
{
    auto* high = box != nullptr ? box->GetComponent<ColosseoRankHighController>() : nullptr;
    if (high == nullptr)
        return "no box";
    std::string text = TextOf(high->lastRankLabel) + " > " + TextOf(high->nowRankLabel);
    auto* list = high->awardItemList->GetComponent<main::AwardItemListController>();
    for (int32_t i = 0; list->awardItemList != nullptr && i < list->awardItemList->get_Count(); ++i)
        if (GameObject* item = list->awardItemList->get_Item(i); item->get_activeSelf())
            text += ":" + TextOf(item->GetComponent<main::AwardItemController>()->awardNum);
    return text;
}

int RunRankRise()
{
    ScreenHarness& harness = Launch();
    Arena arena;
    basal::View* main = arena.ctx.AddView(basal::ViewKeys::COLOSSEO_VIEW);
    std::vector<Kelto::Handle<GameObject>> boxes;
    KeepRankRiseBoxes(boxes);
    Zuv::events = Kelto::New<vask::zuv::ZuvEvents>();
    auto* handler = Kelto::New<ColosseoEventHandler>();
    handler->AfterAdded();

    auto* alert = Kelto::New<dto::ColosseoRankAlertDTO>();
    alert->set_rank(3);
    alert->set_hightestRank(3);
    alert->set_oldHightestRank(9);
    auto* coins = Kelto::New<dto::AwardDTO>();
    coins->set_itemID(1010000002);
    coins->set_itemType(static_cast<int32_t>(basal::domain::ZuvItemType::RESOURCES));
    coins->set_number(120);
    alert->set_awardList(Kelto::New<dto::AwardListDTO>());
    alert->get_awardList()->set_awardList(Kelto::New<System::Collections::Generic::List<dto::AwardDTO*>>());
    alert->get_awardList()->get_awardList()->Add(coins);
    auto* message = Kelto::New<dto::BaseDTO>();
    message->set__colosseoRankAlter(alert);
    ColosseoSOHandler::ApplyRankAlter(message);

    auto closeStage = [] {
        battlestage::BattleStageEvents::get_Instance()->onStageClosed->Trigger(nullptr, nullptr);
    };
    auto enters = [&] {
        int n = 0;
        for (int32_t id : arena.ctx.RequestIDs())
            n += id == Service::OPERATION_ID_Enter ? 1 : 0;
        return n;
    };
    closeStage();
    harness.Check(enters() == 0 && boxes.empty(), "the arena not open: nothing");
    main->state = basal::ViewState::OPENED;
    closeStage();
    harness.Check(enters() == 1 && boxes.size() == 1, "one enter and one rank-rise box");
    harness.Check(boxes.size() == 1 && RanksOf(boxes[0].Get()) == "9 > 3:" + std::string(L::kCountPrefix) + "120[-]",
                  "the ranks before and after, and the rise's award");
    closeStage();
    harness.Check(enters() == 2 && boxes.size() == 1, "a second closing shows no box");
    ColosseoEventHandler::SetBoxLoader(nullptr);
    return harness.Finish();
}
// The lord's figure: loaded from its bundle when the screen shows, its
// shadow at its feet, standing in the avatar container a hundred times its
// size (and a tenth more, as the screens' figures grow), drawn above the
// screen's panel on the interface's layer; a tap never draws the ready pose,
// a celebration goes back to it a second later, a second celebration within
// that second restarts the second; hiding the screen lets the figure go.
int RunAvatar()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Build((stagescene::Figure("avatar_lord", 800) + "bundle " + L::kBattleStageBundleNames[3] + "\n" +
                   stagescene::Object(900, "Shadow", 0, {902}) + stagescene::Sprite(902) + "asset " +
                   L::kBattleStageBundleNames[3] + " 900\n")
                      .c_str());
    harness.Launch();
    Zuv::Init();
    Zuv::SetupLudraRoot(NewObject("Root", nullptr)->AddComponent<assettest::FiberRoot>());
    Arena arena;
    harness.Check(assettest::InitStorage(harness, assettest::InstallAssetHost()), "the storage reads its files");
    arena.world.host.Register(Kelto::New<player::Player>());
    arena.world.Own(FighterWorld::Message(vask::zuv::testing::fighterfix::kLord, basal::domain::FighterType::LORD, 30));

    ColosseoController* screen = NewScreen();
    GameObject* root = screen->get_gameObject();
    // Under the interface's root, whose scale makes its pixels small.
    GameObject* interface = NewObject("UIRoot", nullptr);
    interface->get_transform()->set_localScale(LudraEngine::Vector3(0.01f, 0.01f, 0.01f));
    root->get_transform()->set_parent(interface->get_transform());
    auto* panel = root->AddComponent<vask::widgets::UIPanel>();
    screen->avatarContainer = NewObject("AvatarContainer", root);
    root->SetActive(true);
    harness.RunUntil([&] { return screen->avatar != nullptr && screen->avatar->get_transform()->get_childCount() == 1; },
                     "the figure and its shadow", 300);
    GameObject* figure = screen->avatar;
    harness.Check(figure != nullptr && figure->get_transform()->get_parent() == screen->avatarContainer->get_transform(),
                  "the figure stands in the avatar container");
    if (figure == nullptr)
        return harness.Finish();
    LudraEngine::Transform* placed = figure->get_transform();
    const LudraEngine::Vector3 at = placed->get_localPosition();
    const LudraEngine::Vector3 scale = placed->get_localScale();
    harness.Check(at.x == 0 && at.y == 0 && at.z == 0 && std::abs(scale.x - 110) < 1e-3f && std::abs(scale.y - 110) < 1e-3f,
                  "at the container's centre, 100 times its prefab's size grown by a tenth, in the interface's pixels");
    LudraEngine::Transform* shadow = placed->GetChild(0);
    harness.Check(shadow->get_localPosition().y == -0.5f && shadow->get_localPosition().x == 0,
                  "the shadow at the figure's feet (it stands half a unit up in its prefab)");
    Kelto::Array<LudraEngine::Renderer*>* renderers = figure->GetComponentsInChildren<LudraEngine::Renderer>(true);
    bool drawnOver = renderers->get_Length() == 2;
    for (int32_t i = 0; i < renderers->get_Length(); ++i)
        drawnOver = drawnOver && (*renderers)[i]->get_sharedMaterial()->get_renderQueue() == panel->startingRenderQueue + 5 &&
                    (*renderers)[i]->get_gameObject()->get_layer() == 5;
    harness.Check(drawnOver, "figure and shadow drawn over the panel on the interface's layer");

    // Taps draw among the first three actions only; a celebration returns to
    // the ready pose a second later, restarted by another.
    auto celebrate = [&] {
        for (int i = 0; i < 200; ++i)
        {
            screen->AvatarClickHandler(nullptr);
            if (screen->curIndex == 2)
                return true;
            harness.Check(screen->curIndex == 0 || screen->curIndex == 1, "an attack or the celebration");
        }
        return false;
    };
    harness.Check(celebrate(), "a celebration drawn");
    const uint32_t first = screen->animeID;
    // The player's frames are a thirtieth of a second of game time each.
    harness.RunFrames(20);
    harness.Check(celebrate() && screen->animeID != first, "a second celebration restarts the return");
    // Past a second since the first, not yet since the second.
    harness.RunFrames(20);
    harness.Check(screen->curIndex == 2, "still celebrating a second after the first celebration");
    harness.RunUntil([&] { return screen->curIndex == 3; }, "back to the ready pose", 300);

    root->SetActive(false);
    harness.Check(screen->avatar == nullptr &&
                      (!LudraEngine::Object::op_Implicit(figure) || !figure->get_activeInHierarchy()),
                  "the hidden screen lets its figure go");
    fighter::FighterAvatarManager::ins = nullptr;
    return harness.Finish();
}

// The arena's battle road over the fake game server: the arena building
// opens the arena, whose opening enters it; the opponents show in the rows;
// the first row's challenge opens the attack formation, whose operation
// button sends the arena battle; its reply (the campaign battle's
// recording) runs headless and settles, the settlement's reply brings a rank
// rise in its alteration block, on which the open screen enters the arena
// again; the battle stage's closing (raised here as the stage raises it)
// enters it once more and shows one rank-rise box.
constexpr const char* kArenaScenario = "arena-battle.txt";

std::string ArenaScenario()
{
    return vask::zuv::testing::WithRecordedBattle(
        "# The arena's battle road: log in, enter the arena (two opponents), the\n"
        "# arena battle against the better ranked one with the attack lineup, its\n"
        "# description (the campaign battle's recording), the settlement answered\n"
        "# with a rank rise, and the arena entered again on the rise and once\n"
        "# the battle stage has closed. Written by\n"
        "# vask/zuv/colosseo/ColosseoScreenTests.cpp from battle.txt\n"
        "# (LUDRA_UPDATE_GOLDEN=1).\n"
        "secrets test-secrets.properties\n"
        "\n"
        "[game]\n"
        "expect 100001 #1 \"u1\" \"ok\" 7 \"t1\"\n"
        "reply 100001 100 LoginDTO(playerID=1001, serverTime=1420041600000)\n"
        "expect 104702\n"
        "reply 104702 100 ColosseoPlayerDTO(rank=40, CD=0, highestRank=40, opponentList=(opponentList=["
        "(rank=12, id=912, playerID=7012, name=\"Bram\", level=30, power=5000), "
        "(rank=9, id=909, playerID=7009, name=\"Cai\", level=33, power=6100)]))\n"
        "expect 102302 7009L 909L EmbattleDTO(totem=1058000001L, fighterIndexs=[1013000001L, 0L, 0L, 0L, 0L, 0L])\n"
        "@battle 102302\n"
        "@settlement\n"
        "reply 102308 100 BattleResultDTO(winCamp=1, battlefieldID=880011L, mark=2, awardList=[], timeout=false, "
        "battleType=1, _colosseoRankAlter=(rank=9, hightestRank=9, oldHightestRank=40, awardList=(awardList=[])))\n"
        "# The open screen asks for the arena on the rank change, the battle\n"
        "# stage's closing asks again.\n"
        "expect 104702\n"
        "reply 104702 100 ColosseoPlayerDTO(rank=9, CD=0, highestRank=9, opponentList=(opponentList=["
        "(rank=5, id=905, playerID=7005, name=\"Dag\", level=35, power=7000)]))\n"
        "expect 104702\n"
        "reply 104702 100 ColosseoPlayerDTO(rank=9, CD=0, highestRank=9, opponentList=(opponentList=["
        "(rank=5, id=905, playerID=7005, name=\"Dag\", level=35, power=7000)]))\n"
        "end\n");
}

// The name a shown row writes; empty past the rows made so far.
std::string RowName(ColosseoController* screen, int32_t i)
{
    if (screen->playerList == nullptr || i >= screen->playerList->get_Count() ||
        !screen->playerList->get_Item(i)->get_activeSelf())
        return {};
    return TextOf(RowOf(screen, i)->name);
}

int RunBattleRoad()
{
    ScreenHarness& harness = Launch();
    harness.Check(vask::zuv::testing::ScenarioIsCurrent(kArenaScenario, ArenaScenario()),
                  "the committed arena scenario is the one the campaign recording makes");
    FighterWorld world;
    vask::zuv::testing::FakeGameSession session(kArenaScenario);
    harness.Check(session.Listening(), session.game.Error().c_str());
    Kelto::Handle<Kelto::Array<main::DTOHandler::Step*>> savedSteps(main::DTOHandler::steps);
    main::DTOHandler::steps = nullptr;
    auto& host = session.ctx.host;
    host.Register(world.registry);
    host.Register(world.goods);
    host.Register(world.resources);
    host.Register(world.roster);
    world.Own(FighterWorld::Message(vask::zuv::testing::fighterfix::kAda, basal::domain::FighterType::GENERAL, 20));
    world.Own(FighterWorld::Message(vask::zuv::testing::fighterfix::kTotem, basal::domain::FighterType::TOTEM, 20));
    world.SetResource(ResourcesType::COLOSSEO_CHALLENGE_TIME, 5);
    harness.Check(vask::zuv::testing::LoadCampaignRows(host), "the recorded battle's rows");
    host.AddTable(L::kFormationTableName, vask::zuv::testing::OpenFormationRows({1022000100, 1022000200, 1022000300}));
    formation::FormationOwner* formations = nullptr;
    formation::FormationConfig::LoadDomains(DomainPhase::Registration::FromLambda([&](System::Object*, System::Object* value) {
        formations = host.Register(Kelto::Cast<formation::FormationOwner>(value));
        return true;
    }));
    Colosseo* arena = host.Register(Kelto::New<Colosseo>());
    host.Register(Kelto::New<ColosseoRecordOwner>());
    Kelto::New<ColosseoConfig>()->ConfigSOHandler();
    auto* battles = Kelto::New<battle::BattleConfig>();
    battles->ConfigSOHandler();
    battles->ConfigOther();
    Zuv::GetService<battle::LocalBattleService>()->SetSeedSource(
        battle::LocalBattleService::SeedSource::FromLambda([] { return vask::zuv::testing::kRecordedBattleSeed; }));
    basal::View* arenaView = session.ctx.AddView(basal::ViewKeys::COLOSSEO_VIEW);
    session.ctx.AddView(basal::ViewKeys::FORMATION_VIEW, basal::ViewType::TOOLTIP);
    session.ctx.AddView(basal::ViewKeys::WAIT_LOADING_VIEW, basal::ViewType::TOOLTIP);
    formations->InitFormation();
    // The server's stored campaign lineup, which the arena attack starts from.
    formations->UpdateFormation(vask::zuv::testing::StoredLineup(1022000100));
    std::vector<Kelto::Handle<GameObject>> boxes;
    KeepRankRiseBoxes(boxes);
    vask::zuv::testing::UnsubscribeCityClicks();
    Zuv::events = Kelto::New<vask::zuv::ZuvEvents>();
    auto* handler = Kelto::New<ColosseoEventHandler>();
    handler->AfterAdded();
    ColosseoController* screen = NewScreen();
    GameObject* lineupRoot = NewObject("Lineup", nullptr);
    auto* lineup = lineupRoot->AddComponent<formation::FormationRightPanelController>();
    harness.Check(session.LogIn(), session.Faults().c_str());
    // The player's frames and the server's, until the condition holds or
    // the session's time bound has passed.
    auto until = [&](const std::function<bool()>& condition, const char* what) {
        session.RunUntil([&] {
            harness.RunFrames(1);
            return condition();
        });
        harness.Check(condition(), (std::string(what) + ": " + session.Faults()).c_str());
    };

    // The building opens the arena; once its root has loaded it enters.
    vask::zuv::testing::ClickBuilding(manor::BuildingType::COLOSSEO);
    harness.Check(session.ctx.OpenedKeys() == std::vector<std::string>{basal::ViewKeys::COLOSSEO_VIEW}, "the arena opens");
    arenaView->state = basal::ViewState::OPENED;
    basal::ViewEvents::get_Instance()->onOpened->Trigger(arenaView, Kelto::New<basal::ViewEventArgs>(nullptr));
    screen->get_gameObject()->SetActive(true);
    until([&] { return arena->MyRank == 40 && RowName(screen, 1) == "Bram"; }, "the opponents shown");
    harness.Check(RowName(screen, 0) == "Cai" && TextOf(RowOf(screen, 0)->rank) == "9",
                  "the better ranked opponent first");

    // The first row's challenge, the formation's battle, the settlement.
    RowOf(screen, 0)->ChallengeHandler(nullptr);
    harness.Check(session.ctx.OpenedKeys().back() == basal::ViewKeys::FORMATION_VIEW, "the attack formation opens");
    lineup->OperationBtnClickHandler(nullptr);
    auto* local = Zuv::GetService<battle::LocalBattleService>();
    until([&] { return local->get_LastSettlement() != nullptr && !lineup->locked; }, "the battle runs and settles");
    harness.Check(local->get_Seed() == vask::zuv::testing::kRecordedBattleSeed, "the battle ran with the recording's seed");
    until([&] { return handler->rankChangeEvent != nullptr; }, "the settlement's reply brings the rank rise");
    harness.Check(boxes.empty(), "no box before the stage closes");

    // The stage closes: the arena is entered again and the rise shows once.
    // The requests go one at a time, so the frames run on until the server
    // has answered the second entry too.
    battlestage::BattleStageEvents::get_Instance()->onStageClosed->Trigger(nullptr, nullptr);
    until([&] { return arena->MyRank == 9 && RowName(screen, 0) == "Dag" && RowName(screen, 1).empty() &&
                       session.game.Finished(); },
          "the arena entered again");
    harness.Check(boxes.size() == 1 && RanksOf(boxes[0].Get()) == "40 > 9", "one rank-rise box, from 40 to 9");
    // The stage's closing asks again; on a loaded machine that request may
    // still wait for the frames that send it.
    until([&] { return session.game.WaitFinished(0); }, "the server saw every expected request");
    harness.Check(session.Faults().empty(), session.Faults().c_str());
    ColosseoEventHandler::SetBoxLoader(nullptr);
    main::DTOHandler::steps = savedSteps.Get();
    formation::FormationEvents::INS = nullptr;
    return harness.Finish();
}
}  // namespace

TEST(ColosseoScreenTest, TheCoolDownCountsDownOnceASecondAndTheRowsFollowTheOpponents)
{
    EXPECT_EXIT(std::exit(RunCountDown()), ::testing::ExitedWithCode(0), "");
}

TEST(ColosseoScreenTest, TheArenasDefenceIsTheStoredDefenceLineupWithItsPower)
{
    EXPECT_EXIT(std::exit(RunDefence()), ::testing::ExitedWithCode(0), "");
}

TEST(ColosseoScreenTest, TheArenasErrorCodeEntersAgainAndOpeningTheRecordsMarksThemSeen)
{
    EXPECT_EXIT(std::exit(RunReentryAndRecords()), ::testing::ExitedWithCode(0), "");
}

TEST(ColosseoScreenTest, AnOpponentRowShowsTheHeadOrTheGendersFirstBuiltInOne)
{
    EXPECT_EXIT(std::exit(RunRowPortrait()), ::testing::ExitedWithCode(0), "");
}

TEST(ColosseoScreenTest, AChallengeChecksTheCoolDownThenTheAttemptsThenOpensTheAttackFormation)
{
    EXPECT_EXIT(std::exit(RunChallenge()), ::testing::ExitedWithCode(0), "");
}

TEST(ColosseoScreenTest, ABattleEndingWithTheArenaOpenAfterARankRiseShowsOneBox)
{
    EXPECT_EXIT(std::exit(RunRankRise()), ::testing::ExitedWithCode(0), "");
}

TEST(ColosseoScreenTest, TheLordsFigureStandsOnTheScreenWithItsShadowAndPlaysAnActionOnATap)
{
    EXPECT_EXIT(std::exit(RunAvatar()), ::testing::ExitedWithCode(0), "");
}

TEST(ColosseoScreenTest, OverTheGameServerTheArenasChallengeFightsSettlesAndShowsTheRankRiseOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunBattleRoad()), ::testing::ExitedWithCode(0), "");
}
