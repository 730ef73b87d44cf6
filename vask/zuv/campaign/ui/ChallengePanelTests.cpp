// The challenge panel on the player's own frames, over the fixture roster and
// a boss and a normal level: the mop-up group and its buttons by level type
// and stars, the star bar, the preview award icons in their order, a
// refresh after a campaign change, and the guide's mop-up operation; then
// the content builder's panel over the same world: its level icon and its
// award row are there and filled.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Physics.h"
#include "LudraEngine/Transform.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/ContentBundleHarness.h"
#include "Tests/vask/zuv/FeatureTestSupport.h"
#include "Tests/vask/zuv/FighterTestSupport.h"
#include "Tests/vask/zuv/GameObjectTree.h"
#include "Tests/vask/zuv/InterfaceRoot.h"
#include "vask/widgets/interaction/UIButton.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UIProgressBar.h"
#include "vask/widgets/interaction/UIScrollView.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/asset/AssetHost.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ItemModelOwner.h"
#include "vask/zuv/basal/rows/ZuvCampaignLevelsModel.h"
#include "vask/zuv/basal/rows/ZuvMonsterTeamModel.h"
#include "vask/zuv/basal/shared/ConfirmBoxManager.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/shared/MainTypes.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/campaign/module/CampaignEvents.h"
#include "vask/zuv/campaign/module/CampaignState.h"
#include "vask/zuv/campaign/ui/CampaignDetailsPanel.h"
#include "vask/zuv/campaign/ui/CampaignMapScreen.h"
#include "vask/zuv/campaign/ui/CampaignSceneClasses.h"
#include "vask/zuv/campaign/ui/ChallengePanelController.h"
#include "vask/zuv/campaign/ui/ZuvCampaignUiLiterals.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/main/icon/ZuvIconManager.h"
#include "vask/zuv/modules/package/GoodsModel.h"
#include "vask/zuv/package/icon/PackageIconController.h"

namespace
{
using namespace vask::zuv::campaign;
using LudraEngine::GameObject;
using vask::zuv::basal::domain::BattleMark;
using vask::zuv::basal::domain::DomainUtil;
using vask::zuv::main::ConfirmBoxManager;
using vask::zuv::main::ConfirmBoxType;
using vask::zuv::testing::FighterWorld;

// Both ids must match the ID values in the Levels table that AddLevels writes, since the rows and
// the owner's level states go by them.
constexpr int32_t kBoss = 1004000101;
constexpr int32_t kNormal = 1004000102;

void DeclareClasses()
{
    Kelto::ClassOf<vask::widgets::UISprite>();
    Kelto::ClassOf<vask::widgets::UILabel>();
    Kelto::ClassOf<vask::widgets::UIGrid>();
    Kelto::ClassOf<vask::widgets::UIButton>();
    Kelto::ClassOf<ChallengePanelController>();
    Kelto::ClassOf<CampaignIconController>();
    Kelto::ClassOf<StarBarController>();
    Kelto::ClassOf<vask::zuv::package::PackageIconController>();
}

// RunShippedPanel's class hook. Its objects come out of a prefab instead of AddComponent calls, so
// the list is wider than RunPanel's: it adds the campaign scene classes and the root, camera,
// panel, scroll view and progress bar.
void DeclareShippedClasses()
{
    DeclareCampaignSceneClasses();
    Kelto::ClassOf<assettest::FiberRoot>();
    Kelto::ClassOf<vask::widgets::UIRoot>();
    Kelto::ClassOf<vask::widgets::UICamera>();
    Kelto::ClassOf<vask::widgets::UIPanel>();
    Kelto::ClassOf<vask::widgets::UIScrollView>();
    Kelto::ClassOf<vask::widgets::UIProgressBar>();
    Kelto::ClassOf<vask::zuv::package::PackageIconController>();
}

using testtree::NewObject;

// Usable reads the collider and the button state without a null check, so a mop-up button needs
// both components.
GameObject* NewButton(const char* name, GameObject* parent)
{
    GameObject* go = NewObject(name, parent);
    go->AddComponent<vask::widgets::UISprite>();
    go->AddComponent<LudraEngine::BoxCollider>();
    go->AddComponent<vask::widgets::UIButton>();
    return go;
}

// A button counts as usable only with its collider on and its state not Disabled, so one left half
// switched off reads as unusable.
bool Usable(GameObject* button)
{
    return button->GetComponent<LudraEngine::BoxCollider>()->get_enabled() &&
           button->GetComponent<vask::widgets::UIButton>()->get_state() != vask::widgets::UIButtonColor::State::Disabled;
}

// Two goods (a blue one and a soul stone), the boss and the normal level of
// chapter 1 with two and three stars, their enemy team's preview naming the
// blue goods, an item without a row and the stone; the boss level's state.
CampaignLevelInfo* AddLevels(FighterWorld& world)
{
    // The two goods differ in type and quality, and the preview below lists them as blue_goods,
    // gone, stone. The expected order of stone, blue_goods, no row therefore cannot come from just
    // copying the list.
    world.host.AddTable("PanelGoods",
                        R"({"ModelList":[{"ItemID":1037000061,"Alias":"blue_goods","GoodsType":"PROP","Quality":"BLUE"},)"
                        R"({"ItemID":1037000062,"Alias":"stone","GoodsType":"SOUL_STONE","Quality":"WHITE"}]})");
    world.Load<vask::zuv::package::GoodsModel>("PanelGoods");
    auto* team = Kelto::New<vask::zuv::module::fighter::ZuvMonsterTeamModel>();
    team->ItemID = 1011000001;
    team->Alias = Kelto::Str("team1");
    team->BattleTryCostNumList = Kelto::New<System::Collections::Generic::List<int32_t>>();
    team->BattleTryCostNumList->Add(6);
    team->PreviewAwardList = Kelto::New<System::Collections::Generic::List<System::String*>>();
    team->PreviewAwardList->Add(Kelto::Str("blue_goods"));
    team->PreviewAwardList->Add(Kelto::Str("gone"));  // no such row
    team->PreviewAwardList->Add(Kelto::Str("stone"));
    world.registry->AddModel(team);
    // Both levels name the same team by its alias, so they share one preview list and differ in
    // type: BOSS against NORMAL.
    world.host.AddTable("Levels", R"({"ModelList":[{"ID":1004000101,"Alias":"boss","Name":"The Ford","Chapter":1,"Section":1,)"
                                  R"("CampaignType":"NORMAL","LevelsType":"BOSS","LimitLevel":1,"TotalTimes":3,"MonsterTeam":"team1"},)"
                                  R"({"ID":1004000102,"Alias":"plain","Chapter":1,"Section":2,"CampaignType":"NORMAL",)"
                                  R"("LevelsType":"NORMAL","LimitLevel":1,"TotalTimes":3,"MonsterTeam":"team1"}]})");
    DomainUtil::AddItemModelsByText<ZuvCampaignLevelsModel>(Kelto::Str("Levels"));
    auto* owner = world.host.Register(Kelto::New<CampaignOwner>());
    auto* chapter = Kelto::New<CampaignChapter>();
    chapter->ChapterNum = 1;
    // Both levels are passed with three challenges left, so LevelChallenge::Refuses gets beyond
    // its check of the challenges left and reaches the energy check. Apart from the id, only the
    // mark differs.
    auto level = [&](int32_t id, BattleMark mark) {
        auto* info = Kelto::New<CampaignLevelInfo>();
        info->ItemID = id;
        info->set_State(LevelsState::PASS);
        info->Star = mark;
        info->RemainTimers = 3;
        chapter->SetCampaignLevel(info);
        return info;
    };
    CampaignLevelInfo* boss = level(kBoss, BattleMark::B);
    level(kNormal, BattleMark::A);
    owner->SetCampaginChapter(CampaignType::NORMAL, chapter);
    return boss;
}

// The award icons shown, in order: each alias, ";" when it shows no amount.
std::string ShownAwards(ChallengePanelController* panel)
{
    std::string order;
    // A panel without a list gives an empty string. Icons are reused between refreshes, so the
    // list may hold inactive ones; those are skipped.
    for (int32_t i = 0; panel->itemList != nullptr && i < panel->itemList->get_Count(); ++i)
    {
        GameObject* item = panel->itemList->get_Item(i);
        auto* icon = item->GetComponent<vask::zuv::package::PackageIconController>();
        if (!item->get_activeSelf() || icon == nullptr)
            continue;
        vask::zuv::basal::domain::ItemModel* row = nullptr;
        // An id the item owner cannot resolve is written as "no row" rather than dropped, so the
        // string also shows how many icons are up.
        const bool known = DomainUtil::get_ItemModelOwner()->TryGetModel(icon->get_ItemID(), row);
        const bool counted = icon->numLabel != nullptr && !vask::zuv::basal::ZuvLudraUtil::GetLabelText(icon->numLabel)->ToUTF8().empty();
        order += (known ? row->get_Alias()->ToUTF8() : std::string("no row")) + (counted ? "(counted);" : ";");
    }
    return order;
}

// Runs in the child process of the test's EXPECT_EXIT, and Finish's result becomes the exit code.
// The steps build on each other: one panel goes from the boss with two stars to three stars and
// then to the normal level, so their order matters.
int RunPanel()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    vask::zuv::testing::FeatureTestContext ctx;
    FighterWorld world;
    world.host.level = 30;
    std::vector<ConfirmBoxType> boxes;
    // Boxes are recorded here instead of being opened. The lambda holds the vector by reference,
    // so the opener is cleared again before this function returns.
    ConfirmBoxManager::SetOpener(
        ConfirmBoxManager::Opener::FromLambda([&](ConfirmBoxType type, auto*) { boxes.push_back(type); }));

    CampaignLevelInfo* boss = AddLevels(world);

    GameObject* root = NewObject("Challenge", nullptr);
    // Inactive until the members are filled in: the panel should first be enabled with its
    // buttons, star bar, icon and award template in place and the icon manager set.
    root->SetActive(false);
    auto* panel = root->AddComponent<ChallengePanelController>();
    panel->sweep = NewObject("Sweep", root);
    panel->batchSweepBtn = NewButton("Batch", panel->sweep);
    panel->singleSweepBtn = NewButton("Single", panel->sweep);
    panel->starBar = NewObject("Stars", root);
    auto* stars = panel->starBar->AddComponent<StarBarController>();
    for (int i = 0; i < 3; ++i)
        stars->lightStarList->Add(NewObject("Star", panel->starBar));
    panel->campaignIcon = NewObject("Icon", root);
    auto* icon = panel->campaignIcon->AddComponent<CampaignIconController>();
    icon->icon = NewObject("Picture", panel->campaignIcon);
    icon->icon->AddComponent<vask::widgets::UISprite>();
    icon->nameLabel = NewObject("Name", panel->campaignIcon);
    icon->nameLabel->AddComponent<vask::widgets::UILabel>();
    panel->awardGrid = NewObject("Awards", root);
    panel->awardGrid->AddComponent<vask::widgets::UIGrid>();
    panel->awardIcon = NewObject("Award", root);
    auto* awardIcon = panel->awardIcon->AddComponent<vask::zuv::package::PackageIconController>();
    awardIcon->bg = NewObject("Frame", panel->awardIcon);
    awardIcon->bg->AddComponent<vask::widgets::UISprite>();
    awardIcon->iconContainer = NewObject("Picture", panel->awardIcon);
    awardIcon->iconContainer->AddComponent<vask::widgets::UISprite>();
    // The game's icon manager, which names a picture by the item's row.
    auto* icons = NewObject("Icons", nullptr)->AddComponent<vask::zuv::main::ZuvIconManager>();
    vask::zuv::Zuv::IconManager = icons;
    root->SetActive(true);
    panel->set_Model(DomainUtil::GetModel<ZuvCampaignLevelsModel>(kBoss));
    // The panel and its level icon each have an Update of their own. The second frame covers the
    // icon if its Update ran before the panel's.
    harness.RunFrames(2);

    // Counts the stars by their active flag, so it reads what the bar shows and not the level's
    // mark.
    auto lit = [&] {
        int on = 0;
        for (int32_t i = 0; i < stars->lightStarList->get_Count(); ++i)
            on += stars->lightStarList->get_Item(i)->get_activeSelf() ? 1 : 0;
        return on;
    };
    harness.Check(panel->sweep->get_activeSelf() && !Usable(panel->batchSweepBtn) && !Usable(panel->singleSweepBtn),
                  "a boss level with two stars shows the mop-up buttons, both unusable");
    harness.Check(lit() == 2, "its star bar lights two stars");
    // This is the grouping of CheckCampare: stone goes to the soul stones, blue_goods to the other
    // goods, and gone to the entries without a row.
    harness.Check(ShownAwards(panel) == "stone;blue_goods;no row;",
                  ("the soul stone's icon first, the item without a row last, no amounts: " + ShownAwards(panel)).c_str());
    GameObject* rowless = panel->itemList->get_Item(2);
    harness.Check(!LudraEngine::Object::op_Implicit(rowless->GetComponent<vask::zuv::package::PackageIconController>()->icon) &&
                      LudraEngine::Object::op_Implicit(
                          panel->itemList->get_Item(0)->GetComponent<vask::zuv::package::PackageIconController>()->icon),
                  "the item without a row shows no picture, the others theirs");
    panel->OnClickItemHandler(rowless);  // opens no tip, raises nothing
    // Kept for the normal level's check further down, where the same sprite must have gone from
    // 200 to 90 wide.
    auto* picture = icon->icon->GetComponent<vask::widgets::UISprite>();
    harness.Check(icon->ItemID == kBoss && picture->get_width() == CampaignIconController::kBossSize &&
                      icon->nameLabel->GetComponent<vask::widgets::UILabel>()->get_text()->ToUTF8() == "The Ford",
                  "the boss level's icon and name");

    // Three stars after the server's change: the buttons open, the bar fills.
    boss->Star = BattleMark::A;
    // The mark was written straight to the state object, so this event is what tells the panel to
    // redraw.
    CampaignEvents::get_INS()->onChangedCampaignDomain->Trigger(nullptr, Kelto::New<vask::core::EventArgs>());
    harness.RunFrames(2);
    harness.Check(Usable(panel->batchSweepBtn) && Usable(panel->singleSweepBtn) && lit() == 3,
                  "three stars make both mop-up buttons usable");

    // A normal level hides the mop-up group and lights no star.
    panel->set_Model(DomainUtil::GetModel<ZuvCampaignLevelsModel>(kNormal));
    // This level's mark is A, the same that lit three stars on the boss, yet no star may light
    // here: the level's type decides before the mark does.
    harness.RunFrames(2);
    harness.Check(!panel->sweep->get_activeSelf() && lit() == 0 && picture->get_width() == CampaignIconController::kWidth,
                  "a normal level: no mop-up group, no stars, the small icon");

    // The guide's mop-up operation mops up once (here it lacks the energy,
    // so the buy-energy box opens); another operation does nothing.
    auto guide = [](vask::zuv::basal::ZuvOperationType type) {
        vask::zuv::MainEvents::get_INS()->onGuideOperate->Trigger(
            nullptr, vask::zuv::GuideOperateArgs::Create(type, Kelto::New<vask::zuv::GuideOperateArgs::ParamList>()));
    };
    // Sent first, while the vector is still empty, so a box opened by the wrong operation cannot
    // be mistaken for the mop-up's.
    guide(vask::zuv::basal::ZuvOperationType::PUT_ON_FORMATION);
    harness.Check(boxes.empty(), "another guide operation leaves the panel alone");
    // The panel still shows the normal level with its mop-up group hidden, so the guide's path
    // does not depend on visible buttons. Comparing the whole vector also catches a second box.
    guide(vask::zuv::basal::ZuvOperationType::MOD_UP_CAMPAIGN);
    harness.Check(boxes == std::vector<ConfirmBoxType>{ConfirmBoxType::BUY_RES_BOX}, "the guide's mop-up asks for energy");
    ConfirmBoxManager::SetOpener(nullptr);
    vask::zuv::Zuv::IconManager = nullptr;
    return harness.Finish();
}
// Checks the panel as the content bundle holds it: launch over the bundles, load the prefab,
// parent it under an interface root, then hand over the model. A failed launch or a missing prefab
// ends the run early through Finish, since the later steps would use what was not loaded.
int RunShippedPanel()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareShippedClasses;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    if (!vask::zuv::testing::LaunchOver(harness, "campaign-bundles.txt", LudraLiterals::kCampaignBundles[3]))
        return harness.Finish();
    vask::zuv::basal::AssetStorage* storage = vask::zuv::Zuv::get_AS();
    vask::zuv::testing::FeatureTestContext ctx;
    vask::zuv::basal::AssetHost::runFiber = vask::zuv::basal::AssetHost::RunFiber::FromLambda(
        [](System::Collections::IEnumerator* steps) { return vask::zuv::Zuv::RunFiber(steps); });
    FighterWorld world;
    world.host.level = 30;
    AddLevels(world);
    GameObject* root = assettest::LoadPrefab(harness, storage, Kelto::Str(LudraLiterals::kCampaignBundles[3]),
                                             LudraLiterals::kCampaignBundles[3]);
    if (root == nullptr)
        return harness.Finish();
    vask::zuv::basal::ZuvLudraUtil::AddChildAndReset(root, vask::zuv::testing::NewInterfaceRoot().root);
    auto* box = root->GetComponent<ChallengeBoxPanelController>();
    auto* panel = Kelto::NotNull(box)->challengePanel->GetComponent<ChallengePanelController>();
    harness.Check(assettest::AllSet({panel->awardGrid, panel->awardIcon, panel->scrollView, panel->campaignIcon}),
                  "the panel has its award grid, award icon, scroll view and level icon");
    // One frame before the model is set gives the prefab's components the chance to start, so the
    // model reaches a panel that is already running.
    harness.RunFrames(1);
    // Unlike in RunPanel, the row goes in at the outer box, so this also covers the box handing it
    // on to the challenge panel.
    box->set_Model(DomainUtil::GetModel<ZuvCampaignLevelsModel>(kBoss));
    harness.RunFrames(2);
    // The icon object is tested for null again although the check above covers it, since a failed
    // Check does not leave this function.
    auto* icon = panel->campaignIcon != nullptr ? panel->campaignIcon->GetComponent<CampaignIconController>() : nullptr;
    harness.Check(icon != nullptr && icon->ItemID == kBoss && icon->sprite != nullptr &&
                      icon->sprite->get_width() == CampaignIconController::kBossSize,
                  "the level icon shows the boss level at its size");
    // The same string as in RunPanel, because AddLevels fills the world the same way; here the
    // icons come from the prefab's own template.
    harness.Check(ShownAwards(panel) == "stone;blue_goods;no row;", ("the award row: " + ShownAwards(panel)).c_str());
    return harness.Finish();
}
}  // namespace

TEST(ChallengePanelController, MopUpButtonsFollowTheLevelsTypeAndStarsBesideItsStarsAndPreviewAwards)
{
    // The threadsafe style runs the body in a freshly executed copy of the test program, so the
    // engine state and the globals RunPanel sets stay out of the other tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunPanel()), ::testing::ExitedWithCode(0), "");
}

TEST(ChallengePanelController, TheShippedPanelShowsItsLevelIconAndAwardRow)
{
    // A process of its own again, so this run's launch and its different class list do not meet
    // what RunPanel has set up.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunShippedPanel()), ::testing::ExitedWithCode(0), "");
}
