// The campaign map screen on the player's own frames, with map and node
// bundles the test writes: the first load of the shown chapter and its held
// neighbour on both strips, the nodes of a normal chapter with their states
// and taps, the sign over the open level, a boss level's stars, a node tap
// opening the challenge view and a locked one's tip, and the drag's page
// requests. Each scenario in a player of its own.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Physics.h"
#include "LudraEngine/Transform.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/AssetTestSupport.h"
#include "Tests/vask/zuv/FeatureTestSupport.h"
#include "vask/widgets/render/UIWidget.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ItemModelOwner.h"
#include "vask/zuv/basal/rows/ZuvCampaignLevelsModel.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/campaign/module/CampaignEvents.h"
#include "vask/zuv/campaign/module/CampaignState.h"
#include "vask/zuv/campaign/ui/CampaignConfig.h"
#include "vask/zuv/campaign/ui/CampaignMapScreen.h"
#include "vask/zuv/campaign/ui/ZuvCampaignUiLiterals.h"
#include "vask/zuv/context/Zuv.h"

KELTO_DEFINE_NAMED(assettest::FiberRoot, "Tests", "CampaignMapFiberRoot")

namespace
{
namespace L = LudraLiterals;
using namespace vask::zuv::campaign;
using LudraEngine::GameObject;
using vask::zuv::Zuv;
using vask::zuv::basal::domain::BattleMark;
using vask::zuv::basal::domain::DomainUtil;

// Each row from MapRows carries this ID and MapBundles ends the map bundle's name with it, so all
// three chapters load the same map bundle.
constexpr int32_t kMapID = 7;

// Both scenarios pass this function as options.classes. It asks for the class object of each
// component type that the scenarios add or look up, so a new component used here belongs in this
// list too.
void DeclareMapClasses()
{
    Kelto::ClassOf<assettest::FiberRoot>();
    Kelto::ClassOf<vask::widgets::UIWidget>();
    Kelto::ClassOf<vask::widgets::UISprite>();
    Kelto::ClassOf<CampaignPanelController>();
    Kelto::ClassOf<CampaignMapController>();
    Kelto::ClassOf<CampaignNodeController>();
    Kelto::ClassOf<CampaignSignController>();
    Kelto::ClassOf<CampaignStarController>();
    Kelto::ClassOf<StarBarController>();
}

// Writes one GameObject and its Transform in the harness's bundle text. The Transform takes id +
// 1, so PlainObject(100, "Map") uses up 100 and 101, and the ids of two calls must lie at least 2
// apart.
std::string PlainObject(int id, const std::string& name)
{
    return "object " + std::to_string(id) + " GameObject\nset name " + name + "\nset active 1\nref component " +
           std::to_string(id + 1) + "\nobject " + std::to_string(id + 1) + " Transform\n";
}

// One map for every chapter, and the node's four extras.
std::string MapBundles()
{
    // The same string names the bundle and the asset in it: the configured map prefix followed by
    // 7.
    const std::string map = CampaignAssetBundleName::get_CAMPAIGN_MAP()->ToUTF8() + std::to_string(kMapID);
    std::string text = "bundle " + map + "\n" + PlainObject(100, "Map") + "asset " + map + " 100\n";
    text += "bundle " + CampaignAssetBundleName::get_CAMPAIGN_NODE()->ToUTF8() + "\n";
    // Ids run 200, 210, 220 and so on, clear of the map's 100 and 101 and of the Transform that
    // follows each object.
    int id = 200;
    for (const char* asset : L::kCampaignNodeAssets)
    {
        text += PlainObject(id, asset) + "asset " + asset + " " + std::to_string(id) + "\n";
        id += 10;
    }
    return text;
}

// Chapters 1 to 3 on one map; chapter 1 has five rows, the third and fifth
// boss rows.
std::string MapRows()
{
    std::string rows;
    // Appends one row as JSON, with a comma before each row but the first. The levels made by
    // MapLevel find their row by the ID alone, so the IDs here and in RunMap must match.
    auto row = [&](int32_t id, int32_t chapter, int32_t section, const char* kind) {
        rows += std::string(rows.empty() ? "" : ",") + R"({"ID":)" + std::to_string(id) + R"(,"Alias":"r)" +
                std::to_string(id) + R"(","Chapter":)" + std::to_string(chapter) + R"(,"Section":)" +
                std::to_string(section) + R"(,"MapID":)" + std::to_string(kMapID) +
                R"(,"CampaignType":"NORMAL","LevelsType":")" + kind + R"(","LimitLevel":1})";
    };
    // Gives 1004000101 to 1004000105. The last two digits equal the section, which RunMap relies
    // on when it prints a node as its ID modulo 100.
    for (int32_t s = 1; s <= 5; ++s)
        row(1004000100 + s, 1, s, s == 3 || s == 5 ? "BOSS" : "NORMAL");
    // Chapters 2 and 3 have a single row each, with the ID that RunMap computes as 1004000001 + c
    // * 100, so 1004000201 for c = 2.
    row(1004000201, 2, 1, "BOSS");
    row(1004000301, 3, 1, "BOSS");
    return R"({"ModelList":[)" + rows + "]}";
}

// Builds the player's record of a level: its state and mark. Kind, chapter and section come from
// the table row with the same ID.
CampaignLevelInfo* MapLevel(int32_t id, LevelsState state, BattleMark mark = BattleMark::NO_PASS)
{
    auto* level = Kelto::New<CampaignLevelInfo>();
    level->ItemID = id;
    level->set_State(state);
    level->Star = mark;
    return level;
}

// Plays the whole map scenario in one run and returns the harness's result, which the test turns
// into the exit code of its process. The later steps build on the earlier ones: the taps need the
// loaded nodes, and the page events are looked at only after the first load.
int RunMap()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareMapClasses;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    // The bundles are described between Prepare and Launch, so they are in place when the player
    // starts.
    harness.Build(MapBundles().c_str());
    harness.Launch();
    Zuv::Init();
    auto* fibers = Kelto::New<GameObject>(Kelto::Str("Root"));
    Zuv::SetupLudraRoot(fibers->AddComponent<assettest::FiberRoot>());
    vask::zuv::testing::FeatureTestContext ctx;
    harness.Check(assettest::InitStorage(harness, assettest::InstallAssetHost()), "the storage reads its files");
    // The challenge view is registered so that the tap on the boss node further down can open it
    // and show up in OpenedKeys.
    ctx.AddView(vask::zuv::basal::ViewKeys::CHALLENGE_VIEW, vask::zuv::basal::ViewType::TOOLTIP);
    // Level 30 is above the LimitLevel of 1 in every row, so the locked level below is locked by
    // its state and not by the player's level.
    ctx.host.level = 30;
    ctx.host.Register(Kelto::New<vask::zuv::basal::domain::ItemModelOwner>());
    ctx.host.AddTable("Levels", MapRows());
    DomainUtil::AddItemModelsByText<ZuvCampaignLevelsModel>(Kelto::Str("Levels"));
    auto* owner = ctx.host.Register(Kelto::New<CampaignOwner>());
    // Chapter 1 gets records for three of its five rows. The two rows without one give the node
    // with no state and the hidden node checked below.
    for (int32_t c = 1; c <= 3; ++c)
    {
        auto* chapter = Kelto::New<CampaignChapter>();
        chapter->ChapterNum = c;
        if (c == 1)
        {
            chapter->SetCampaignLevel(MapLevel(1004000101, LevelsState::PASS));
            chapter->SetCampaignLevel(MapLevel(1004000102, LevelsState::LOCK));
            chapter->SetCampaignLevel(MapLevel(1004000103, LevelsState::NORMAL, BattleMark::B));
        }
        else
        {
            chapter->SetCampaignLevel(MapLevel(1004000001 + c * 100, LevelsState::LOCK));
        }
        owner->SetCampaginChapter(CampaignType::NORMAL, chapter);
    }
    // Set before the panel is activated, since the first load takes the chapter to show from here.
    owner->CampaignParam->CurrChapter = 1;

    GameObject* root = Kelto::New<GameObject>(Kelto::Str("Campaign"));
    // The root stays inactive until the panel has its three objects, so the panel is not enabled
    // with empty fields.
    root->SetActive(false);
    auto* panel = root->AddComponent<CampaignPanelController>();
    auto strip = [&](const char* name) {
        GameObject* go = Kelto::New<GameObject>(Kelto::Str(name));
        go->AddComponent<vask::widgets::UIWidget>();
        go->get_transform()->set_parent(root->get_transform());
        return go;
    };
    panel->normalMapContainer = strip("Normal");
    panel->eliteMapContainer = strip("Elite");
    panel->campaignUI = strip("Buttons");
    // Hidden beforehand, so that the later check on campaignUI proves that the panel itself showed
    // the buttons.
    panel->campaignUI->SetActive(false);
    root->SetActive(true);
    int resets = 0;
    CampaignEvents::get_INS()->onResetPageBtnState->Add(
        CampaignEvents::Plain::Handler::FromLambda([&](auto*) { ++resets; }));
    harness.RunUntil(
        [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));  // the bundle reads run on the loader thread
            // The count is asked for as well because isLoadingMap is also false while no load has
            // begun; the flag alone could end the wait too early.
            return !panel->isLoadingMap && panel->normalMapMap->get_Count() > 0;
        },
        "the first load ends", 600);

    // Chapter 1 of 3: chapters 1 and 2 on both strips, chapter 2 at 1280,
    // chapter 1 at the origin, the buttons shown.
    harness.Check(panel->normalMapMap->get_Count() == 2 && panel->normalMapMap->ContainsKey(1) &&
                      panel->normalMapMap->ContainsKey(2) && panel->eliteMapMap->get_Count() == 2,
                  "two chapters loaded on each strip");
    // The elite strip has been filled like the normal one but must stay hidden while the normal
    // strip is shown.
    harness.Check(panel->normalMapMap->get_Item(2)->get_transform()->get_localPosition().x == 1280 &&
                      panel->normalMapContainer->get_transform()->get_localPosition().x == 0 &&
                      panel->campaignUI->get_activeSelf() && !panel->eliteMapContainer->get_activeSelf(),
                  "chapter 2 beside chapter 1, which sits at the origin");

    // Five rows, three states: nodes 1 to 3 with their states, node 4
    // without one and deaf, node 5 hidden; a passed or locked normal level
    // is deaf, the boss level takes taps.
    harness.RunFrames(3);
    auto* map = panel->normalMapMap->get_Item(1)->GetComponent<CampaignMapController>();
    // Each node becomes a short text, so one comparison covers its visibility, state and taps. A
    // hidden node counts as hidden whatever else it holds; a shown one without a record reads "no
    // state"; otherwise the ID decides, 1004000103 % 100 giving "3", with " taps" added when its
    // collider is enabled.
    std::vector<std::string> nodes;
    for (int32_t i = 0; map->nodeList != nullptr && i < map->nodeList->get_Count(); ++i)
    {
        GameObject* node = map->nodeList->get_Item(i);
        auto* controller = node->GetComponent<CampaignNodeController>();
        const bool taps = node->GetComponent<LudraEngine::BoxCollider>()->get_enabled();
        nodes.push_back(!node->get_activeSelf()                          ? "hidden"
                        : controller->get_CampaignLevelInfo() == nullptr ? std::string("no state") + (taps ? " taps" : "")
                                                                         : std::to_string(controller->get_ItemID() % 100) +
                                                                               (taps ? " taps" : ""));
    }
    std::string drawn;
    for (const std::string& n : nodes)
        drawn += n + ";";
    // The text found goes into the message, so a failed check tells which node differs.
    harness.Check(drawn == "1;2;3 taps;no state;hidden;", ("the nodes' states and taps: " + drawn).c_str());
    auto* boss = map->nodeList->get_Item(2)->GetComponent<CampaignNodeController>();
    auto* first = map->nodeList->get_Item(0)->GetComponent<CampaignNodeController>();
    // The extras arrive after the nodes do. The boss node's star bar and the first node's effect
    // are waited for separately, as one node's extras may be ready before the other's.
    harness.RunUntil(
        [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            return boss->starBar != nullptr && first->normalNodeEff != nullptr;
        },
        "the nodes' extras load", 600);
    harness.RunFrames(1);
    // The first node must have a sign of its own that is switched off; a sign that had not loaded
    // would fail the check too.
    harness.Check(boss->sign != nullptr && boss->sign->get_activeSelf() && boss->bossNodeEff->get_activeSelf() &&
                      first->sign != nullptr && !first->sign->get_activeSelf(),
                  "the sign and the effect over the open level only");
    auto* bossSprite = boss->get_gameObject()->GetComponent<vask::widgets::UISprite>();
    harness.Check(bossSprite->get_width() == CampaignNodeController::kBossSize && bossSprite->get_depth() == 4,
                  "a boss node's size and depth");

    // The locked level's node tips (were it tapped); the open boss level's
    // opens its challenge.
    std::vector<std::string> tips;
    vask::zuv::MainEventsEx::GetMainEvents(nullptr)->onRequestTipBoxOpen->Add(
        vask::zuv::MainEvents::E<vask::zuv::TipBoxArgs*>::Handler::FromLambda(
            [&](auto* info) { tips.push_back(info->Args->get_Tip()->ToUTF8()); }));
    // The handler is called directly because the second node's collider is off and a real tap
    // would not reach it. The comparisons below are exact, so a view opened by the locked node or
    // a tip from the boss node would fail them.
    map->OnClickNodeHandler(map->nodeList->get_Item(1));
    map->OnClickNodeHandler(boss->get_gameObject());
    harness.Check(tips == std::vector<std::string>{L::kCampaignLockedLevelTip} &&
                      ctx.OpenedKeys() == std::vector<std::string>{vask::zuv::basal::ViewKeys::CHALLENGE_VIEW} &&
                      owner->CampaignParam->get_CurrItemID() == 1004000103,
                  "the locked level tips, the boss level opens its challenge");

    // Drags: 9 units nothing, 10 to the right nothing without a chapter
    // before, 10 to the left the next chapter; nothing while locked.
    std::vector<int32_t> pages;
    CampaignEvents::get_INS()->onMovePage->Add(CampaignEvents::E<CampaginPageEventArgs*>::Handler::FromLambda(
        [&](auto* info) { pages.push_back(static_cast<int32_t>(info->Args->Type)); }));
    // The argument is the drag's distance, negative to the left. Of these four releases the third
    // alone may ask for a page: -9 is too short, 10 points before chapter 1, and the last comes
    // while isLock is set.
    map->Release(-9);
    map->Release(10);
    map->Release(-10);
    CampaignMapController::isLock = true;
    map->Release(-10);
    // isLock is static and so shared by every map controller; it is cleared again before the
    // scenario goes on.
    CampaignMapController::isLock = false;
    harness.Check(pages == std::vector<int32_t>{static_cast<int32_t>(PageType::NEXT)}, "one page request");
    // After the first load a change loads the missing neighbours (none
    // here) and frees the page buttons.
    CampaignEvents::get_INS()->onChangedCampaignDomain->Trigger(nullptr, Kelto::New<vask::core::EventArgs>());
    harness.RunUntil([&] { return resets == 1; }, "the page buttons hear that the neighbours are ready", 60);
    return harness.Finish();
}

// A bar's stars: a boss level's mark, none for a normal level.
int RunStars()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareMapClasses;
    // No bundles are needed here, so the harness is started in one call instead of the Prepare,
    // Build and Launch of RunMap.
    ScreenHarness& harness = ScreenHarness::Start(options);
    vask::zuv::testing::FeatureTestContext ctx;
    ctx.host.Register(Kelto::New<vask::zuv::basal::domain::ItemModelOwner>());
    ctx.host.AddTable("Levels", MapRows());
    DomainUtil::AddItemModelsByText<ZuvCampaignLevelsModel>(Kelto::Str("Levels"));
    GameObject* bar = Kelto::New<GameObject>(Kelto::Str("Stars"));
    auto* stars = bar->AddComponent<StarBarController>();
    // Three stars stand ready, so the two lit by mark B are a real choice and not simply the whole
    // list.
    for (int i = 0; i < 3; ++i)
        stars->lightStarList->Add(Kelto::New<GameObject>(Kelto::Str("Star")));
    // Counts the stars whose objects are active.
    auto lit = [&] {
        int on = 0;
        for (int32_t i = 0; i < stars->lightStarList->get_Count(); ++i)
            on += stars->lightStarList->get_Item(i)->get_activeSelf() ? 1 : 0;
        return on;
    };
    stars->set_CampaignLevelInfo(MapLevel(1004000103, LevelsState::PASS, BattleMark::B));
    // The bar gets a frame to take over the new level before its stars are counted.
    harness.RunFrames(1);
    harness.Check(lit() == 2, "mark B lights two stars");
    stars->ResetStar();
    // This level does carry a mark, A, but its row is NORMAL, so the expected 0 comes from the
    // kind of level.
    stars->set_CampaignLevelInfo(MapLevel(1004000101, LevelsState::PASS, BattleMark::A));
    harness.RunFrames(1);
    harness.Check(lit() == 0, "a normal level lights none");
    return harness.Finish();
}
}  // namespace

TEST(CampaignPanelController, TheFirstChapterLoadsWithItsNeighbourAndItsNodesShowTheLevelsStatesAndTaps)
{
    // The threadsafe style starts the test program anew for the child process instead of going on
    // from a fork, which matters as the harness runs a loader thread. The child exits with
    // RunMap's result, so 0 means that the scenario passed, and its static state, such as isLock
    // and the event handlers, ends with it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunMap()), ::testing::ExitedWithCode(0), "");
}

TEST(StarBarController, ABossLevelsMarkLightsItsStarsAndANormalLevelNone)
{
    // Same arrangement as above: engine, owners and tables live in the child process, so neither
    // test sees what the other registered.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunStars()), ::testing::ExitedWithCode(0), "");
}
