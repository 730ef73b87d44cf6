// The totem result screen in the screen harness, built part by part in
// code: the banner's unrolling, the destroyed share rising on its labels and
// bar from before the fight to after it within 0.3 s, the awards one by one
// with the items of an earlier showing reused and the rest hidden, a result
// without awards, and every step a frame apart without the timing keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Time.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/AssetTestSupport.h"
#include "Tests/vask/zuv/battlestage/StageScreenSupport.h"
#include "Tests/vask/zuv/DomainTestSupport.h"
#include "Tests/vask/zuv/FeatureTestSupport.h"
#include "Tests/vask/zuv/ScreenTestSteps.h"
#include "vask/dto/AwardDTO.h"
#include "vask/dto/BattleResultDTO.h"
#include "vask/dto/FighterInfoDTO.h"
#include "vask/dto/FormationInfoDTO.h"
#include "vask/dto/TeamInfoDTO.h"
#include "vask/dto/TotemSecretDTO.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UIProgressBar.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/domain/ItemModelOwner.h"
#include "vask/zuv/basal/Properties.h"
#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/battlestage/battle/BattleResult.h"
#include "vask/zuv/battlestage/BattleResultScreens.h"
#include "vask/zuv/battlestage/BattleStage.h"
#include "vask/zuv/battlestage/BattleStageConfig.h"
#include "vask/zuv/battlestage/StageBattlefield.h"
#include "vask/zuv/battlestage/TotemSecretResultScreen.h"
#include "vask/zuv/battlestage/ZuvBattlestageLiterals.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/totemsecret/TotemSecret.h"
#include "vask/zuv/trial/TrialEventsHandler.h"

namespace totemresulttest
{
using namespace vask::zuv;
using namespace vask::zuv::battlestage;
using LudraEngine::GameObject;
namespace L = LudraLiterals;
using stagescreen::NewObject;
using stagescreen::NewPart;
using vask::zuv::testing::TextOf;

// Both runs hand this to Launch by address. It names the component classes NewScreen adds, with
// the fiber root beside them, so a component type added to NewScreen belongs here too.
void DeclareClasses()
{
    Kelto::ClassOf<assettest::FiberRoot>();
    Kelto::ClassOf<vask::widgets::UILabel>();
    Kelto::ClassOf<vask::widgets::UISprite>();
    Kelto::ClassOf<vask::widgets::UIGrid>();
    Kelto::ClassOf<vask::widgets::UIProgressBar>();
    Kelto::ClassOf<BattleAwardItemController>();
    Kelto::ClassOf<TotemSecretResultUIController>();
}

// Wires the screen by hand in place of its prefab. The host stays inactive until the last field is
// set, so switching it on finds a complete screen. The fields hold game objects rather than
// components, which is why the checks fetch the sprite and the bars again with GetComponent.
TotemSecretResultUIController* NewScreen()
{
    GameObject* host = NewObject("TotemResult", nullptr);
    host->SetActive(false);
    auto* ui = host->AddComponent<TotemSecretResultUIController>();
    ui->effectContainer = NewObject("Effect", host);
    ui->winIcon = NewObject("Word", host);
    ui->bg1 = NewPart<vask::widgets::UISprite>("Banner", host)->get_gameObject();
    ui->progressContainer = NewObject("Share", host);
    ui->oldBar = NewPart<vask::widgets::UIProgressBar>("Old", ui->progressContainer)->get_gameObject();
    ui->newBar = NewPart<vask::widgets::UIProgressBar>("New", ui->progressContainer)->get_gameObject();
    ui->numLabel = NewPart<vask::widgets::UILabel>("Num", ui->progressContainer)->get_gameObject();
    ui->addLabel = NewPart<vask::widgets::UILabel>("Add", ui->progressContainer)->get_gameObject();
    ui->lineIcon = NewObject("Line", host);
    ui->awardContainer = NewObject("Awards", host);
    ui->awardGrid = NewPart<vask::widgets::UIGrid>("Grid", ui->awardContainer)->get_gameObject();
    ui->awardItem = NewObject("Award", host);
    // The award item is switched off here because the loop below does not include it.
    ui->awardItem->SetActive(false);
    auto* award = ui->awardItem->AddComponent<BattleAwardItemController>();
    award->bg = NewPart<vask::widgets::UISprite>("Bg", ui->awardItem);
    award->numLabel = NewPart<vask::widgets::UILabel>("Num", ui->awardItem)->get_gameObject();
    ui->sureBtn = NewObject("Sure", host);
    // The parts start hidden, so a part found active later was shown by the screen itself;
    // RunRise's wait for the banner relies on this.
    for (GameObject* part : {ui->effectContainer.Get(), ui->winIcon.Get(), ui->bg1.Get(), ui->progressContainer.Get(),
                             ui->lineIcon.Get(), ui->awardContainer.Get(), ui->sureBtn.Get()})
        part->SetActive(false);
    host->SetActive(true);
    return ui;
}

// A result with n resource awards.
battle::BattleResult* Result(int32_t n)
{
    // With n = 0 the result still carries an award list, an empty one rather than null.
    auto* d = Kelto::New<dto::BattleResultDTO>();
    d->set_mark(4);
    d->set_winCamp(1);
    auto* awards = Kelto::New<System::Collections::Generic::List<dto::AwardDTO*>>();
    for (int32_t i = 0; i < n; ++i)
    {
        auto* a = Kelto::New<dto::AwardDTO>();
        a->set_itemID(1);
        a->set_itemType(static_cast<int32_t>(basal::domain::ZuvItemType::RESOURCES));
        // The numbers tell the awards apart: Result(5) gives 10 to 14.
        a->set_number(10 + i);
        awards->Add(a);
    }
    d->set_awardList(awards);
    return battle::BattleResult::Create(d);
}

// The totem fought, never read before: its guards hold hp of maxHP (the
// guard team's total counts one more).
totemsecret::TotemSecretOwner* FoughtTotem(vask::zuv::testing::DomainTestHost& host, int32_t hp, int32_t maxHP)
{
    // Must run before UpdateByData, since the share shown comes from this totem. With hp 600 and
    // maxHP 999 the team's total is 1000, so 400 of 1000 is gone and the labels end at 40%; hp 500
    // gives 50%.
    auto* owner = host.Register(Kelto::New<totemsecret::TotemSecretOwner>());
    auto* guard = Kelto::New<dto::FighterInfoDTO>();
    guard->set_HP(hp);
    guard->set_maxHP(maxHP);
    auto* formation = Kelto::New<dto::FormationInfoDTO>();
    formation->set_indexList(Kelto::New<System::Collections::Generic::List<dto::FighterInfoDTO*>>());
    formation->get_indexList()->Add(guard);
    auto* team = Kelto::New<dto::TeamInfoDTO>();
    team->set_formations(Kelto::New<System::Collections::Generic::List<dto::FormationInfoDTO*>>());
    team->get_formations()->Add(formation);
    auto* record = Kelto::New<dto::TotemSecretDTO>();
    record->set_itemID(1059000001);
    record->set_open(true);
    record->set_guadeTeam(team);
    owner->CurrTotemSecretInfo = totemsecret::TotemSecretOwner::SetTotemSecretInfo(record);
    return owner;
}

// An animeID of 0 counts as not ended; otherwise a wait could finish before any sequence had
// started.
bool Ended(TotemSecretResultUIController* ui)
{
    return ui->animeID != 0 && !Zuv::get_FiberManager()->IsFiberRunning(ui->animeID);
}

// Counts by each item's own active flag, not by whether its parents are active. The count
// therefore still means something while the whole screen is switched off.
int ShownAwards(TotemSecretResultUIController* ui)
{
    int n = 0;
    for (int32_t i = 0; i < ui->awardItemList->get_Count(); ++i)
        n += ui->awardItemList->get_Item(i)->get_activeSelf() ? 1 : 0;
    return n;
}

// Runs in a child process of its own and returns the harness's verdict as the exit code, where 0
// means that the checks held. The timing keys and the totem are in place before the screen gets
// its result.
int RunRise()
{
    ScreenHarness& harness = stagescreen::Launch(&DeclareClasses);
    vask::zuv::testing::DomainTestHost host;
    host.Register(Kelto::New<basal::domain::ItemModelOwner>());
    Zuv::GetPValue()->SetText(Kelto::Str(L::kTotemResultPopSecondsKey), Kelto::Str("0.1"));
    Zuv::GetPValue()->SetText(Kelto::Str(L::kTotemResultIntervalSecondsKey), Kelto::Str("0.05"));
    FoughtTotem(host, 600, 999);
    Kelto::Handle<TotemSecretResultUIController> ui(NewScreen());

    // A first fight against guards losing 40 %: both labels rise 0 -> 40
    // within 0.3 s of the banner.
    ui->UpdateByData(Result(5));
    harness.RunUntil([&] { return ui->bg1->get_activeSelf(); }, "the banner", 600);
    auto* banner = ui->bg1->GetComponent<vask::widgets::UISprite>();
    // Taken as soon as the banner is seen active; the time the rise needs is measured from here.
    const float start = LudraEngine::Time::get_time();
    // The height is only held below 100, not equal to 25, because the unrolling may already have
    // moved on when the wait returns.
    harness.Check(banner->get_height() < 100 && ui->progressContainer->get_activeSelf() && TextOf(ui->numLabel) == "0%",
                  "the banner unrolls from 25, the share shown at its old 0");
    std::vector<std::string> seen;
    // Stays at -1 until the label first reads 40%, so the check below can tell a rise that never
    // arrived from a quick one.
    float reached = -1;
    harness.RunUntil(
        [&] {
            // Records a text only when it differs from the last, so seen lists the steps of the
            // rise and not the frames.
            if (seen.empty() || seen.back() != TextOf(ui->numLabel))
                seen.push_back(TextOf(ui->numLabel));
            if (reached < 0 && TextOf(ui->numLabel) == "40%")
                reached = LudraEngine::Time::get_time() - start;
            // Asked after the label is read, so the text of the last frame is recorded too.
            return Ended(ui.Get());
        },
        "the sequence ends", 600);
    // More than two entries means at least one value between the ends: 0%, 17%, 40% passes, a jump
    // from 0% to 40% does not. The bound of 0.35 leaves 0.05 s over the 0.3 s for frame steps.
    harness.Check(seen.size() > 2 && seen.front() == "0%" && seen.back() == "40%" && reached >= 0 && reached <= 0.35f,
                  "numLabel rises 0 -> 40 within 0.3 s");
    // The labels show whole percents but the bars hold fractions. 0.4 has no exact float, hence
    // the bound of 0.39, while the old bar's 0 can be compared exactly.
    harness.Check(TextOf(ui->addLabel) == "+40%" &&
                      ui->newBar->GetComponent<vask::widgets::UIProgressBar>()->get_value() > 0.39f &&
                      ui->oldBar->GetComponent<vask::widgets::UIProgressBar>()->get_value() == 0.0f,
                  "the gain +40, the new bar at 40 over the old at 0");
    // Leaves time for movement that outlasts the sequence before the final height is compared
    // exactly.
    harness.RunFrames(30);
    harness.Check(banner->get_height() == 450 && ui->sureBtn->get_activeSelf() && ShownAwards(ui.Get()) == 5,
                  "the banner at 450, the button and five awards");

    // Disabled, then three awards: the first three items reused, 4 and 5 hidden.
    ui->get_gameObject()->SetActive(false);
    // The host is inactive here, so nothing would be visible anyway; the own flags show that the
    // screen reset its parts, and would not flash old ones when switched on again.
    harness.Check(ShownAwards(ui.Get()) == 0 && !ui->bg1->get_activeSelf() && !ui->sureBtn->get_activeSelf(),
                  "disabled, everything hidden");
    ui->get_gameObject()->SetActive(true);
    ui->UpdateByData(Result(3));
    harness.RunUntil([&] { return Ended(ui.Get()); }, "the second sequence ends", 600);
    // The list keeps its five items while three are shown. A rebuilt list would count 3, and one
    // that only appended would count 8.
    harness.Check(ui->awardItemList->get_Count() == 5 && ShownAwards(ui.Get()) == 3 &&
                      !ui->awardItemList->get_Item(3)->get_activeSelf() && !ui->awardItemList->get_Item(4)->get_activeSelf(),
                  "three reused, items 4 and 5 hidden");
    return harness.Finish();
}

// Sets no timing keys, and as it has its own process, those of RunRise cannot reach it.
int RunUntimed()
{
    ScreenHarness& harness = stagescreen::Launch(&DeclareClasses);
    vask::zuv::testing::DomainTestHost host;
    host.Register(Kelto::New<basal::domain::ItemModelOwner>());
    FoughtTotem(host, 500, 999);
    Kelto::Handle<TotemSecretResultUIController> ui(NewScreen());

    // No keys: every step on the next frame; no awards ends after the share.
    ui->UpdateByData(Result(0));
    int frames = 0;
    harness.RunUntil(
        [&] {
            // Counts how often the condition is asked, which stands for the frames the sequence
            // took.
            ++frames;
            return Ended(ui.Get());
        },
        "the sequence ends", 600);
    // The line and the button must appear even when there is no award to show.
    harness.Check(frames <= 6 && ui->awardItemList->get_Count() == 0 && ui->lineIcon->get_activeSelf() &&
                      ui->sureBtn->get_activeSelf(),
                  "without keys a frame a step; no awards, no items");
    // The sequence can be over within six frames while the share is still rising, so the labels
    // are read only after a further wait.
    harness.RunFrames(30);
    harness.Check(TextOf(ui->numLabel) == "50%" && TextOf(ui->addLabel) == "+50%", "the share risen to 50");
    return harness.Finish();
}
}  // namespace totemresulttest

using namespace totemresulttest;

TEST(TotemSecretResultScreen, TheShareRisesAndTheAwardsPopInWithItemsReused)
{
    // In this style the child process starts the test binary afresh instead of continuing from a
    // fork, so it inherits no state of earlier tests. It must be set before EXPECT_EXIT.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunRise()), ::testing::ExitedWithCode(0), "");
}

TEST(TotemSecretResultScreen, WithoutTimingKeysEveryStepFollowsOnTheNextFrame)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunUntimed()), ::testing::ExitedWithCode(0), "");
}

// Runs in the test process without the harness, calling the handler directly with a stage put
// together by hand.
TEST(TotemSecretResultScreen, ATotemBattlesStageClosingAsksForTheTotemsAgain)
{
    vask::zuv::testing::FeatureTestContext ctx;
    for (auto type : {vask::zuv::battle::BattleType::DAILY_EXPERIENCE, vask::zuv::battle::BattleType::TOTEM_SECRET})
    {
        auto* field = Kelto::New<StageBattlefield>();
        field->mType = type;
        auto* stage = Kelto::New<BattleStage>();
        stage->battlefield = field;
        auto* info = Kelto::New<BattleStageEvents::StageEvent::Info>();
        info->Sender = stage;
        BattleStageEventHandler::OnStageClosed(info);
    }
    // Two stages were closed but exactly one request is expected, so the daily experience battle
    // must send none.
    EXPECT_EQ(ctx.RequestIDs(), (std::vector<int32_t>{105901}));
}

// The trial module cannot listen to the stage: the stage's handler hands it
// every finished battle, which redraws the trial screen while it is open.
TEST(BattleStageEventHandler, AFinishedBattleRedrawsAnOpenTrialScreen)
{
    vask::zuv::testing::FeatureTestContext ctx;
    vask::zuv::basal::View* trials = ctx.AddView(vask::zuv::basal::ViewKeys::TRIAL_VIEW);
    int marks = 0;
    // The marker holds a reference to the local count, so it has to be taken off again before the
    // test returns.
    vask::zuv::trial::TrialEventsHandler::SetScreenChanged(
        vask::zuv::trial::TrialEventsHandler::Marker::FromLambda([&] { ++marks; }));
    // Set before AfterAdded, so the handler finds an events object when it is added; cleared at
    // the end for the tests that follow.
    Zuv::events = Kelto::New<ZuvEvents>();
    Kelto::New<BattleStageEventHandler>()->AfterAdded();
    auto* field = Kelto::New<StageBattlefield>();
    field->mType = vask::zuv::battle::BattleType::TOTEM_SECRET;
    BattleStageEvents::get_Instance()->onBattleFinished->Trigger(field, nullptr);
    EXPECT_EQ(marks, 0);
    // The state is set directly instead of opening the view. The same field is triggered both
    // times, so only the view's state can account for the difference between 0 and 1.
    trials->state = vask::zuv::basal::ViewState::OPENED;
    BattleStageEvents::get_Instance()->onBattleFinished->Trigger(field, nullptr);
    EXPECT_EQ(marks, 1);
    vask::zuv::trial::TrialEventsHandler::SetScreenChanged(nullptr);
    Zuv::events = nullptr;
}
