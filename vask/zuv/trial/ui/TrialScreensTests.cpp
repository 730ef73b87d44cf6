// The trial screens on the harness's own frames over the fighters' world:
// the family's panel and title, a closed trial's item, the cool-down
// counting on screen and ending, the challenges left, the guide's choice
// acting on its trial's item only, and the award preview's level limits
// (and the empty preview of a grade without a team). Each scenario in a
// player of its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Physics.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/AssetTestSupport.h"
#include "Tests/vask/zuv/ContentBundleHarness.h"
#include "Tests/vask/zuv/FeatureTestSupport.h"
#include "Tests/vask/zuv/GameObjectTree.h"
#include "Tests/vask/zuv/IconPictures.h"
#include "Tests/vask/zuv/InterfaceRoot.h"
#include "Tests/vask/zuv/RecordedBattleScenario.h"
#include "Tests/vask/zuv/ScreenTestSteps.h"
#include "vask/dto/TrialDTO.h"
#include "vask/widgets/input/UICamera.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/render/UIRoot.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/asset/AssetHost.h"
#include "vask/zuv/basal/asset/AssetStorage.h"
#include "vask/zuv/basal/Attr.h"
#include "vask/zuv/basal/domain/Vocabularies.h"
#include "vask/zuv/basal/domain/ZuvDomainLiterals.h"
#include "vask/zuv/basal/rows/ZuvFighterModelLiterals.h"
#include "vask/zuv/basal/rows/ZuvMonsterTeamModel.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/formation/FormationConfig.h"
#include "vask/zuv/formation/FormationOwner.h"
#include "vask/zuv/formation/ZuvFormationLiterals.h"
#include "vask/zuv/package/icon/PackageIconController.h"
#include "vask/zuv/trial/Trial.h"
#include "vask/zuv/trial/TrialEvents.h"
#include "vask/zuv/trial/TrialEventsHandler.h"
#include "vask/zuv/trial/ui/TrialSceneClasses.h"
#include "vask/zuv/trial/ui/TrialScreens.h"
#include "vask/zuv/trial/ui/ZuvTrialUiLiterals.h"
#include "vask/zuv/trial/ZuvTrialLiterals.h"
#include "vask/zuv/ZuvClock.h"

// Runs three scenarios, each in a child process whose exit code carries the result of the
// harness's checks. A scenario starts the harness, builds a TrialWorld of table rows, owners and a
// hand-driven clock, then creates a screen or loads it from its bundle. It fires the opening hooks
// and events directly and runs frames before reading the objects, because the screens redraw in
// their updates. The order in which trials are added to the owner fixes their index in the item
// list and in the guide's choice.
KELTO_DEFINE_NAMED(assettest::FiberRoot, "Tests", "TrialScreensFiberRoot")
KELTO_DEFINE_NAMED(vask::zuv::testing::NeverLoadedRoot, "Tests", "TrialScreensNeverLoadedRoot")
KELTO_DEFINE_NAMED(vask::zuv::testing::IconPictures, "Tests", "TrialScreensIconPictures")

namespace trial_screens_tests
{
namespace L = LudraLiterals;
using LudraEngine::GameObject;
using testtree::NewObject;
using testtree::NewWith;
using vask::zuv::basal::ViewKeys;
using vask::zuv::basal::domain::ResourcesType;
using vask::zuv::basal::domain::ZuvColor;
using vask::zuv::testing::FeatureTestContext;
using vask::zuv::testing::FighterWorld;
using vask::zuv::testing::TestClock;
using vask::zuv::testing::TextOf;
using namespace vask::zuv::trial;

// Both ids have to equal the ItemID values in TrialWorld's trial table, from which the title
// texts, costs and grades of a trial come.
constexpr int32_t kCastle = 1049000001;  // the hunting family's first
constexpr int32_t kNest = 1049000002;

// Passed to the harness as options.classes. It lists the component types that the hand-built
// screens use, so a component added to one of the builders below belongs here too.
void DeclareClasses()
{
    Kelto::ClassOf<vask::widgets::UILabel>();
    Kelto::ClassOf<vask::widgets::UISprite>();
    Kelto::ClassOf<vask::widgets::UIGrid>();
    Kelto::ClassOf<LudraEngine::BoxCollider>();
    Kelto::ClassOf<assettest::FiberRoot>();
    Kelto::ClassOf<vask::zuv::package::PackageIconController>();
    Kelto::ClassOf<DailyItemController>();
    Kelto::ClassOf<DailyContainerPanelController>();
    Kelto::ClassOf<TrialPanelController>();
    Kelto::ClassOf<TrialAwardPanelController>();
}

// Compares the floats exactly, alpha included. That works for a colour assigned unchanged from the
// palette, but would fail for one that is blended or faded.
bool Same(LudraEngine::Color a, LudraEngine::Color b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Two trials of the rows' table, each previewing the guard team of its
// grade (the nest has no team for HARD), the formation owner over the two
// trial formations, energy held.
struct TrialWorld
{
    // Builds the world in order of dependence: clock and fiber root first, then the rows, then the
    // owners that work on them, and last the views and the energy.
    TrialWorld(FeatureTestContext& ctx, FighterWorld& fighters) : ctx(ctx), fighters(fighters)
    {
        // Time moves only when Second() adds to it, so a count-down stands still however many
        // frames the harness runs.
        TestClock::Now() = 10.0f;
        vask::zuv::ZuvClock::set_ServerStartTime(1'700'000'000'000);
        vask::zuv::Zuv::SetupLudraRoot(NewObject("Fibers", nullptr)->AddComponent<assettest::FiberRoot>());
        // The two preview lists pair by index: coin has the limit 0 and pill_30 the limit 70.
        // RunPreview relies on these values lying on either side of the player's level.
        fighters.host.AddTable("TrialTeams", R"({"ModelList":[{"ItemID":1029000100,"Alias":"team_trial","Desc":"Guards",)"
                                             R"("Gender":"MALE","BattleType":"TRIAL","Level":20,"MonsterList":[["--"]],)"
                                             R"("PreviewAwardList":["coin","pill_30"],"PreviewAwardLimitLevelList":[0,70]}]})");
        fighters.Load<vask::zuv::module::fighter::ZuvMonsterTeamModel>("TrialTeams");
        // MonsterLevelList and MosterAliasList pair by index, so HARD finds team_trial for the
        // castle and nothing for the nest. The cost lists pair the same way, giving 6 coin.
        // TotalTimes is the 3 in "two of three challenges".
        fighters.host.AddTable(
            L::kTrialTableName,
            R"({"ModelList":[{"ItemID":1049000001,"Alias":"trial_castle","OpenDesc":"Daily","Desc":"Storm the castle",)"
            R"("Type":"CASTLE","TotalTimes":3,"ChallangeCostAliasList":["coin"],"ChallangeCostNumList":[6],)"
            R"("MonsterLevelList":["EASY","HARD"],"MosterAliasList":["team_trial","team_trial"]},)"
            R"({"ItemID":1049000002,"Alias":"trial_nest","OpenDesc":"Sundays","Desc":"Clear the nest","Type":"NEST",)"
            R"("TotalTimes":3,"ChallangeCostAliasList":["coin"],"ChallangeCostNumList":[6],)"
            R"("MonsterLevelList":["EASY"],"MosterAliasList":["team_trial"]}]})");
        fighters.Load<TrialModel>(L::kTrialTableName);
        owner = fighters.host.Register(Kelto::New<TrialOwner>());
        fighters.host.AddTable(L::kFormationTableName,
                               vask::zuv::testing::OpenFormationRows({1022000100, 1022001100, 1022001200}));
        // The owner arrives through the callback, which has to run before LoadDomains returns: the
        // next statement already dereferences formations.
        vask::zuv::formation::FormationConfig::LoadDomains(
            vask::zuv::DomainPhase::Registration::FromLambda([this](System::Object*, System::Object* value) {
                // Written with this-> because the lambda captures only this; the bare name would
                // mean the constructor's parameter, which is not captured.
                formations = this->fighters.host.Register(Kelto::Cast<vask::zuv::formation::FormationOwner>(value));
                return true;
            }));
        formations->InitFormation();
        // The views a scenario may open: the formation after the guide's choice, the award preview
        // after a click on the check button.
        for (const char* key : {ViewKeys::FORMATION_VIEW, ViewKeys::TRIAL_VIEW, ViewKeys::TRIAL_AWARD_VIEW})
            ctx.AddView(key);
        fighters.SetResource(ResourcesType::ENERGY, 60);
    }
    // These two are static and would outlive the world, so the events instance and the screen hook
    // are dropped along with it.
    ~TrialWorld()
    {
        TrialEvents::INS = nullptr;
        TrialEventsHandler::SetScreenChanged(nullptr);
    }
    // Adds a trial as if the server had sent it and returns the very object given to the owner, so
    // a scenario can change it later and watch the screen follow. The family is DAILY_HUNTING for
    // any id. spaceTime is in milliseconds: 65000 shows as 01:05.
    TrialInfo* Trial(int32_t id, bool open, int64_t spaceTime, int32_t remain, TrialLevel level = TrialLevel::EASY)
    {
        auto* record = Kelto::New<dto::TrialDTO>();
        record->set_itemID(id);
        record->set_open(open);
        record->set_spaceTime(spaceTime);
        record->set_remainTimes(remain);
        record->set_level(static_cast<int32_t>(level));
        TrialInfo* made = TrialInfo::Create(record, TrialClassify::DAILY_HUNTING);
        owner->UpdateTrial(made);
        return made;
    }
    // Moves the clock before running the frame, so that whatever runs in that frame already sees
    // the later time. The screen itself needs a harness frame afterwards to redraw.
    void Second()
    {
        TestClock::Now() += 1.0f;
        fighters.host.runner.Frame();
    }

    FeatureTestContext& ctx;
    FighterWorld& fighters;
    TrialOwner* owner = nullptr;
    vask::zuv::formation::FormationOwner* formations = nullptr;
};

// What the family's reply fires once its trials are in the owner.
void FamilyReplied()
{
    // Neither a sender nor arguments are needed, since the screen's handler ignores its info and
    // only marks the screen as changed.
    TrialEvents::get_INS()->onChangedTrialDomain->Trigger(nullptr, Kelto::New<vask::core::EventArgs>());
}

// Builds the template the container panel makes its items from, with the same parts a scene would
// wire. The cost label hangs under the cost container, so hiding the container hides both.
GameObject* NewTrialItem(GameObject* parent)
{
    GameObject* root = NewObject("Trial", parent);
    auto* item = root->AddComponent<DailyItemController>();
    item->title = NewWith<vask::widgets::UISprite>("Picture", root);
    item->levelBtn = NewWith<vask::widgets::UISprite>("Fight", root);
    // The scenario reads the item's levelBtnBC without ever assigning it; this is the collider it
    // refers to.
    item->levelBtn->AddComponent<LudraEngine::BoxCollider>();
    item->lockBg = NewObject("Lock", root);
    item->openDescLabel = NewWith<vask::widgets::UILabel>("Opens", root);
    item->descLabel = NewWith<vask::widgets::UILabel>("Desc", root);
    item->checkBtn = NewObject("Check", root);
    item->costContainer = NewObject("Cost", root);
    item->costLabel = NewWith<vask::widgets::UILabel>("CostText", item->costContainer);
    item->challengeCountLabel = NewWith<vask::widgets::UILabel>("Count", root);
    item->countDownLabel = NewWith<vask::widgets::UILabel>("CountDown", root);
    // The template stays inactive so that it does not show up as a trial beside the items made
    // from it.
    root->SetActive(false);
    return root;
}

// Puts the item template under the grid. The panel's itemList and trialList are left unset, as the
// panel fills the first and the screen hands over the second.
GameObject* NewFamily(const char* name, GameObject* parent)
{
    GameObject* panel = NewObject(name, parent);
    auto* family = panel->AddComponent<DailyContainerPanelController>();
    family->grid = NewWith<vask::widgets::UIGrid>("Grid", panel);
    family->item = NewTrialItem(family->grid);
    return panel;
}

// Returns a screen whose members are wired but which has no family yet; trialOpened supplies that
// later.
TrialPanelController* NewTrialScreen()
{
    GameObject* root = NewObject("TrialScreen", nullptr);
    // Kept inactive while the members are assigned, so that Awake and OnEnable run at the
    // activation below and find the buttons and panels in place.
    root->SetActive(false);
    auto* screen = root->AddComponent<TrialPanelController>();
    screen->backBtn = NewObject("Back", root);
    screen->title = NewWith<vask::widgets::UISprite>("Title", root);
    screen->dailyPanel = NewFamily("ExperienceTrials", root);
    screen->huntingPanel = NewFamily("HuntingTrials", root);
    root->SetActive(true);
    return screen;
}

// Valid only once the family has replied and frames have run, because the list has no items before
// that.
DailyItemController* Item(TrialPanelController* screen, int32_t i)
{
    return screen->huntingController->itemList->get_Item(i)->GetComponent<DailyItemController>();
}

// Walks one screen through its states in sequence, so later steps depend on earlier ones: the
// castle's cool-down and remaining challenges are changed in place and the same two items are read
// throughout.
int RunTrialScreen()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    FeatureTestContext ctx;
    FighterWorld fighters;
    TrialWorld world(ctx, fighters);
    // The castle open, cooling down for 65 s, two of three challenges left;
    // the nest closed.
    TrialInfo* castle = world.Trial(kCastle, true, 65000, 2);
    // Added second, so the nest gets index 1 and the castle keeps index 0, which both Item() and
    // the guide's parameter depend on.
    world.Trial(kNest, false, 0, 3);
    TrialPanelController* screen = NewTrialScreen();
    // One frame lets the screen start before the opening hook reaches it.
    harness.RunFrames(1);
    // The family travels as a boxed enum value, because the hook takes a general object as its
    // parameter.
    TrialEventsHandler::trialOpened->Invoke(screen->get_gameObject(), Kelto::Box(TrialClassify::DAILY_HUNTING));
    harness.RunFrames(3);
    // Until the family's reply the screen draws nothing of the trials held.
    harness.Check(screen->huntingController->trialList == nullptr && screen->dailyController->trialList == nullptr,
                  "opened: nothing drawn before the family's reply");
    // The trials were in the owner all along; it is this event that makes the screen hand them to
    // its panel.
    FamilyReplied();
    harness.RunFrames(3);
    harness.Check(screen->huntingPanel->get_activeSelf() && !screen->dailyPanel->get_activeSelf() &&
                      screen->uiSprite->get_spriteName()->ToUTF8() == std::string(L::kTrialTitlePrefix) + "2" &&
                      screen->huntingController->itemList->get_Count() == 2,
                  "family 2: the hunting panel, the title ending in 2, one item a trial");

    DailyItemController* open = Item(screen, 0);
    DailyItemController* closed = Item(screen, 1);
    // Looks at the collider as well as the colour, since a dark button with a live collider could
    // still be clicked.
    harness.Check(closed->lockBg->get_activeSelf() && !closed->levelBtnBC->get_enabled() &&
                      Same(closed->levelBtnUIS->get_color(), vask::zuv::basal::domain::ZuvColors::GetColor(ZuvColor::BLACK)) &&
                      !closed->costContainer->get_activeSelf() && !closed->descLabel->get_activeSelf() &&
                      TextOf(closed->openDescLabel) == "Sundays",
                  "a closed trial: the lock, the button BLACK without collider, no cost or description, its note");
    // 65000 ms are 65 s, that is 1 * 60 + 5, hence "01:05". Searching for the text instead of
    // comparing the whole label leaves room for anything else the label carries.
    harness.Check(!open->lockBg->get_activeSelf() && open->levelBtnBC->get_enabled() && !open->descLabel->get_activeSelf() &&
                      TextOf(open->countDownLabel).find(std::string(L::kTrialCountDownPrefix) + "01:05") != std::string::npos,
                  "cooling down 65 s: the prefix and 1 min 5 s, the description hidden");
    // The parts are searched one by one, so the check does not depend on what the label puts
    // between the caption, the 2 and the 3.
    harness.Check(TextOf(open->challengeCountLabel).find(L::kTrialChallengesCaption) != std::string::npos &&
                      TextOf(open->challengeCountLabel).find(std::string("2") + L::kBoxCountSeparator) != std::string::npos &&
                      TextOf(open->challengeCountLabel).find("3") != std::string::npos,
                  "two of three challenges");
    // Takes the cool-down from 65 to 64 s; the harness frame after it lets the item write the new
    // text.
    world.Second();
    harness.RunFrames(1);
    harness.Check(TextOf(open->countDownLabel).find("01:04") != std::string::npos, "a second later 1 min 4 s");
    // Ends the cool-down at once instead of stepping through 64 seconds. No event is fired, so the
    // item has to notice the change in its own update.
    castle->SetSpaceTime(0);
    harness.RunFrames(1);
    harness.Check(TextOf(open->countDownLabel).empty() && open->descLabel->get_activeSelf(), "at 0: no count-down, the description");
    // No challenge left: no count-down even while cooling down.
    castle->RemainTimes = 0;
    // Cooling down for 65 s again, so the empty label below can only come from the missing
    // challenges.
    castle->SetSpaceTime(65000);
    harness.RunFrames(1);
    harness.Check(TextOf(open->countDownLabel).empty() && open->descLabel->get_activeSelf(), "no challenge left: no count-down");

    // The guide chooses index 0 (the castle): only its item fights.
    castle->RemainTimes = 2;
    // Together with the two challenges restored above, this leaves neither a cool-down nor an
    // empty count in the way of a fight.
    castle->SetSpaceTime(0);
    // Both items hear this event, and the index arrives as text in a one-element list. No frame
    // runs between the trigger and the checks, so the handler has to act within the call.
    vask::zuv::MainEvents::get_INS()->onGuideOperate->Trigger(
        nullptr, vask::zuv::GuideOperateArgs::Create(vask::zuv::basal::ZuvOperationType::CHOOSE_TRAIL, [] {
            auto* params = Kelto::New<vask::zuv::GuideOperateArgs::ParamList>();
            params->Add(Kelto::Str("0"));
            return params;
        }()));
    // Counts the openings instead of looking for one: had the nest's item reacted too, the result
    // would be 2.
    size_t formations = 0;
    for (const std::string& key : ctx.OpenedKeys())
        formations += key == ViewKeys::FORMATION_VIEW ? 1 : 0;
    // The formation receives the trial's id through this parameter bag. A missing key yields -1,
    // which cannot equal kCastle, and the null test comes first so that an absent bag fails the
    // check without being dereferenced.
    vask::zuv::basal::Attr* bag = world.formations->GetParam();
    harness.Check(formations == 1 && world.owner->SelectTrialInfo == castle && bag != nullptr &&
                      bag->Get<int32_t>(Kelto::Str(L::kTrialIDKey), -1) == kCastle,
                  "CHOOSE_TRAIL 0: the castle's item alone opens its formation");

    // The preview button opens the award view with the trial.
    vask::zuv::testing::Click(open->checkBtn);
    // Compares the parameter by identity: the view must get the owner's own trial object, not an
    // equal one.
    harness.Check(ctx.opened.back().key == ViewKeys::TRIAL_AWARD_VIEW && ctx.opened.back().param.Get() == castle,
                  "the preview opens with its trial");
    // The return value becomes the exit code of the child process, where the test expects 0.
    return harness.Finish();
}

// Like the trial screen, wired while inactive and activated last. The award template carries a
// PackageIconController, because the scenario reads the limit mark from it.
TrialAwardPanelController* NewPreview()
{
    GameObject* root = NewObject("Preview", nullptr);
    root->SetActive(false);
    auto* preview = root->AddComponent<TrialAwardPanelController>();
    preview->closeBtn = NewObject("Close", root);
    preview->clickContainer = NewObject("Shade", root);
    preview->descLabel = NewWith<vask::widgets::UILabel>("Caption", root);
    preview->grid = NewWith<vask::widgets::UIGrid>("Grid", root);
    preview->award = NewObject("Award", preview->grid);
    auto* icon = preview->award->AddComponent<vask::zuv::package::PackageIconController>();
    // The mark is a child of the template, so each award made from it has a mark of its own;
    // otherwise one award could not be marked while another is not.
    icon->limit = NewObject("Limit", preview->award);
    icon->limitLevel = NewWith<vask::widgets::UILabel>("LimitLevel", icon->limit);
    preview->award->SetActive(false);
    root->SetActive(true);
    return preview;
}

// Uses one preview for two trials in a row, which shows that the second replaces the awards of the
// first.
int RunPreview()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    FeatureTestContext ctx;
    FighterWorld fighters;
    TrialWorld world(ctx, fighters);
    TrialAwardPanelController* preview = NewPreview();
    harness.RunFrames(1);

    // Limits 0 and 70 at level 60: the second marked as not yet reachable.
    TrialEventsHandler::awardOpened->Invoke(preview->get_gameObject(), world.Trial(kCastle, true, 0, 3, TrialLevel::HARD));
    harness.RunFrames(2);
    // Reads the mark's own active flag, which stays as set even if the award around it is hidden.
    auto limited = [&](int32_t i) {
        return preview->itemList->get_Item(i)->GetComponent<vask::zuv::package::PackageIconController>()->limit->get_activeSelf();
    };
    // Against level 60, the limit 0 is already met and leaves the first award unmarked, while 70
    // is still ahead and marks the second.
    harness.Check(preview->itemList->get_Count() == 2 && !limited(0) && limited(1) &&
                      TextOf(preview->descLabel) == L::kTrialPreviewCaption,
                  "the award above the level marked, the one at it not");
    // A grade the row pairs with no team: an empty preview, a warning.
    preview->set_TrialInfo(world.Trial(kNest, true, 0, 3, TrialLevel::HARD));
    harness.RunFrames(2);
    // Indexes 0 and 1 remain valid here because the castle's two awards are hidden, not removed
    // from the list.
    harness.Check(!preview->itemList->get_Item(0)->get_activeSelf() && !preview->itemList->get_Item(1)->get_activeSelf(),
                  "a grade without a team previews nothing");
    return harness.Finish();
}

// Differs from DeclareClasses in that the objects come from a bundle: the scene's own classes are
// declared by DeclareTrialSceneClasses, and those above it serve the loading and the interface
// root.
void DeclareBundleClasses()
{
    Kelto::ClassOf<assettest::FiberRoot>();
    Kelto::ClassOf<vask::zuv::basal::PrefabToken>();
    Kelto::ClassOf<vask::widgets::UIRoot>();
    Kelto::ClassOf<vask::widgets::UICamera>();
    DeclareTrialSceneClasses();
}

// The trial screen from the bundle the running game loads
// (trial-bundles.txt) on the interface root, drawn on Mesa: the hunting
// family's two trials, the castle open and cooling down with two of three
// challenges left, the nest closed under its lock.
int RunTrialGolden()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareBundleClasses;
    options.graphics = ScreenGraphics::Gles3;
    options.textShader = true;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    // Nothing below can work without the launched bundles, so a failure ends the run here and lets
    // the harness report it.
    if (!vask::zuv::testing::LaunchOver(harness, "trial-bundles.txt", L::kTrialBundle))
        return harness.Finish();
    // The storage keeps loading on the game's fibers.
    vask::zuv::basal::AssetHost::RunFiber* loads = vask::zuv::basal::AssetHost::runFiber;
    FeatureTestContext ctx;
    // Has to come after the context is constructed, which puts its own function in place, and
    // before LoadPrefab, which needs the game's fibers to finish.
    vask::zuv::basal::AssetHost::runFiber = loads;
    FighterWorld fighters;
    TrialWorld world(ctx, fighters);
    world.Trial(kCastle, true, 65000, 2);
    world.Trial(kNest, false, 0, 3);
    // Set before the prefab is loaded and the items are drawn, so icons come from the test's
    // pictures; it is static, hence the reset at the end.
    vask::zuv::Zuv::IconManager = Kelto::New<vask::zuv::testing::IconPictures>();
    const vask::zuv::testing::InterfaceRoot ui = vask::zuv::testing::NewInterfaceRoot();
    GameObject* root = assettest::LoadPrefab(harness, vask::zuv::Zuv::get_AS(), Kelto::Str(L::kTrialBundle), L::kTrialBundle);
    if (root == nullptr)
        return harness.Finish();
    vask::zuv::basal::ZuvLudraUtil::AddChildAndReset(root, ui.root);
    // May be null if the prefab lacks the component. The check below tests it first, so the run
    // then fails there without reading through it.
    auto* screen = root->GetComponent<TrialPanelController>();
    harness.RunFrames(1);
    TrialEventsHandler::trialOpened->Invoke(root, Kelto::Box(TrialClassify::DAILY_HUNTING));
    FamilyReplied();
    // The hook and the reply came without a frame between them, so these frames cover both taking
    // over the family and drawing its items.
    harness.RunFrames(4);
    harness.Check(screen != nullptr && screen->huntingPanel->get_activeSelf() && screen->huntingController->itemList->get_Count() == 2,
                  "the hunting panel with its two trials");
    // The clock has not moved since the world was built, so the count-down in the picture does not
    // depend on how long loading took.
    harness.MatchesGolden("trial-screen");
    vask::zuv::Zuv::IconManager = nullptr;
    return harness.Finish();
}
}  // namespace trial_screens_tests

using namespace trial_screens_tests;

// Covers what the hand-built screen cannot: the wiring stored in the bundle and the look of the
// drawn result.
TEST(TrialScreens, TheTrialScreenFromItsBundleMatchesItsGolden)
{
    // The threadsafe style runs the test binary anew for the child instead of only forking, so
    // static state left by another test does not reach the scenario.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunTrialGolden()), ::testing::ExitedWithCode(0), "");
}

TEST(TrialScreens, TheFamilyPanelItsTrialsCoolDownsAndTheGuidesChoice)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // std::exit passes on the scenario's result; a crash ends the child without exit code 0 and so
    // fails the test as well.
    EXPECT_EXIT(std::exit(RunTrialScreen()), ::testing::ExitedWithCode(0), "");
}

// Needs no graphics, since the scenario reads the marks and the caption from the objects.
TEST(TrialScreens, TheAwardPreviewMarksLimitsAboveTheLevel)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunPreview()), ::testing::ExitedWithCode(0), "");
}
