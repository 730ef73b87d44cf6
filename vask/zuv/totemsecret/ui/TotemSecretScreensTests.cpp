// The totem screen on the harness's own frames over the fighters' world:
// which totem the row selects and where it scrolls for the player's level
// and an open challenge, the challenge button's state, the award preview
// from the guard team's row, the attempts and their purchase, the
// challenge's formation bag, the guide's operation, giving up and the
// exchange. Each scenario in a player of its own.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Physics.h"
#include "LudraEngine/Transform.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/ContentBundleHarness.h"
#include "Tests/vask/zuv/FeatureTestSupport.h"
#include "Tests/vask/zuv/GameObjectTree.h"
#include "Tests/vask/zuv/IconPictures.h"
#include "Tests/vask/zuv/InterfaceRoot.h"
#include "Tests/vask/zuv/RecordedBattleScenario.h"
#include "Tests/vask/zuv/ScreenTestSteps.h"
#include "vask/dto/ActionResultDTO.h"
#include "vask/dto/DemandResultDTO.h"
#include "vask/dto/TotemSecretDTO.h"
#include "vask/widgets/input/UICamera.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/widgets/interaction/UIButton.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UIProgressBar.h"
#include "vask/widgets/interaction/UIScrollView.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/render/UIRoot.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/Attr.h"
#include "vask/zuv/basal/domain/Vocabularies.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/rows/ZuvFighterModelLiterals.h"
#include "vask/zuv/basal/rows/ZuvMonsterTeamModel.h"
#include "vask/zuv/basal/shared/ConfirmBoxManager.h"
#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/formation/FormationConfig.h"
#include "vask/zuv/formation/FormationOwner.h"
#include "vask/zuv/formation/ZuvFormationLiterals.h"
#include "vask/zuv/package/icon/PackageIconController.h"
#include "vask/zuv/totemsecret/TotemSecret.h"
#include "vask/zuv/totemsecret/TotemSecretEvents.h"
#include "vask/zuv/totemsecret/ui/TotemSecretSceneClasses.h"
#include "vask/zuv/totemsecret/ui/TotemSecretScreens.h"
#include "vask/zuv/totemsecret/ui/ZuvTotemsecretUiLiterals.h"
#include "vask/zuv/totemsecret/ZuvTotemsecretLiterals.h"

KELTO_DEFINE_NAMED(vask::zuv::testing::NeverLoadedRoot, "Tests", "TotemScreensNeverLoadedRoot")
KELTO_DEFINE_NAMED(assettest::FiberRoot, "Tests", "TotemScreensFiberRoot")
KELTO_DEFINE_NAMED(vask::zuv::testing::IconPictures, "Tests", "TotemScreensIconPictures")

namespace totem_screens_tests
{
namespace L = LudraLiterals;
using LudraEngine::GameObject;
using testtree::NewObject;
using testtree::NewWith;
using vask::zuv::testing::Click;
using vask::zuv::testing::TextOf;
using vask::zuv::basal::ViewKeys;
using vask::zuv::basal::ZuvLudraUtil;
using vask::zuv::basal::domain::ResourcesType;
using vask::zuv::basal::domain::ZuvColor;
using vask::zuv::testing::FeatureTestContext;
using vask::zuv::testing::FighterWorld;
using namespace vask::zuv::totemsecret;
using State = vask::widgets::UIButtonColor::State;

// Totem ids run on from here, so kFirstTotem + i is the totem at index i of the row.
constexpr int32_t kFirstTotem = 1059000001;

// The classes for the tests that build their screen in code. TotemSecretDescPanelController is not
// among them, as those tests do not open the rules; the golden test declares the bundle's own set.
void DeclareClasses()
{
    Kelto::ClassOf<vask::widgets::UILabel>();
    Kelto::ClassOf<vask::widgets::UISprite>();
    Kelto::ClassOf<vask::widgets::UIGrid>();
    Kelto::ClassOf<vask::widgets::UIPanel>();
    Kelto::ClassOf<vask::widgets::UIScrollView>();
    Kelto::ClassOf<vask::widgets::UIButton>();
    Kelto::ClassOf<vask::widgets::UIProgressBar>();
    Kelto::ClassOf<LudraEngine::BoxCollider>();
    Kelto::ClassOf<vask::zuv::package::PackageIconController>();
    Kelto::ClassOf<TotemSecretItemController>();
    Kelto::ClassOf<TotemSecretPanelController>();
}

// Totems of the limits given, ids from kFirstTotem on, each guarded by a
// team previewing a coin and two goods, and their owner; attempts held.
TotemSecretOwner* AddTotems(FighterWorld& fighters, std::initializer_list<int32_t> limits)
{
    std::string rows;
    int32_t id = kFirstTotem;
    for (int32_t limit : limits)
    {
        // Ids follow the order of the limits: {10, 20} gives 1059000001 with limit 10 and
        // 1059000002 with limit 20.
        const std::string item = std::to_string(id++);
        // The comma goes before each row but the first, which keeps the joined rows valid JSON.
        rows += std::string(rows.empty() ? "" : ",") + R"({"ItemID":)" + item + R"(,"Alias":"t)" + item +
                R"(","Name":"Totem","LimitLevel":)" + std::to_string(limit) + R"(,"Monster":"team_guard"})";
    }
    // Both tables are added to the host before either is loaded. The totem rows name their guard
    // team by the alias that the team table gives it.
    fighters.host.AddTable(L::kTotemSecretTableName, R"({"ModelList":[)" + rows + "]}");
    fighters.host.AddTable("TotemTeams", R"({"ModelList":[{"ItemID":1029000100,"Alias":"team_guard","Desc":"Guards",)"
                                         R"("Gender":"MALE","BattleType":"TOTEM_SECRET","Level":20,"MonsterList":[["--"]],)"
                                         R"("PreviewAwardList":["coin","pill_30","soul_a"]}]})");
    fighters.Load<vask::zuv::module::fighter::ZuvMonsterTeamModel>("TotemTeams");
    fighters.Load<TotemSecretModel>(L::kTotemSecretTableName);
    // Three attempts, so the screen starts without its buy button.
    fighters.SetResource(ResourcesType::TOTEM_SECRET_TIMES, 3);
    // Registered so that the screen's GetOwner finds this same object.
    return fighters.host.Register(Kelto::New<TotemSecretOwner>());
}

// A list reply's totems, the one at openIndex open.
void ListTotems(TotemSecretOwner* owner, int32_t count, int32_t openIndex = -1)
{
    // Cleared first, so a shorter list does not keep totems of the one before.
    owner->ClearTotemSecretMap();
    for (int32_t i = 0; i < count; ++i)
    {
        auto* record = Kelto::New<dto::TotemSecretDTO>();
        record->set_itemID(kFirstTotem + i);
        // With the default openIndex of -1 no index matches and all totems are closed.
        record->set_open(i == openIndex);
        // Goes through the same conversion and update as a record from a reply, so the test does
        // not fill in infos by hand.
        owner->UpdateTotemSecret(TotemSecretOwner::SetTotemSecretInfo(record));
    }
}

// The totems, and the formation owner over the totem formation (a copy of
// the campaign one).
struct TotemWorld
{
    // The order counts: the totems and the formation table must be in place before the formation
    // domain loads, and InitFormation needs the owner which that loading registers.
    TotemWorld(FeatureTestContext& ctx, FighterWorld& fighters, std::initializer_list<int32_t> limits)
        : ctx(ctx), fighters(fighters)
    {
        owner = AddTotems(fighters, limits);
        // The totem formation needs a row of its own beside the campaign one, as a totem fight
        // asks for it by kFormationID.
        fighters.host.AddTable(L::kFormationTableName, vask::zuv::testing::OpenFormationRows({1022000100, TotemSecretInfo::kFormationID}));
        vask::zuv::formation::FormationConfig::LoadDomains(
            vask::zuv::DomainPhase::Registration::FromLambda([this](System::Object*, System::Object* value) {
                // Keeps the owner that is being registered; formations is null until this has run,
                // and the next step uses it.
                formations = this->fighters.host.Register(Kelto::Cast<vask::zuv::formation::FormationOwner>(value));
                return true;
            }));
        formations->InitFormation();
        // The keys the screen opens or closes, made known to the context so that a test can read
        // back which view was opened.
        for (const char* key : {ViewKeys::FORMATION_VIEW, ViewKeys::EXCHANGE_VIEW, ViewKeys::TOTEMSECRET_VIEW})
            ctx.AddView(key);
    }
    // Clears static state that outlives the world. The opener set in RunButtons refers to that
    // function's locals, so it must not stay behind.
    ~TotemWorld()
    {
        TotemSecretEvents::INS = nullptr;
        TotemSecretOwner::SetScreenChanged(nullptr);
        vask::zuv::main::ConfirmBoxManager::SetOpener(nullptr);
    }
    void List(int32_t count, int32_t openIndex = -1) { ListTotems(owner, count, openIndex); }
    // Picks the recorded requests of one operation, so that a test can count them whatever else
    // was sent in between.
    std::vector<FeatureTestContext::Sent> Sent(int32_t id)
    {
        std::vector<FeatureTestContext::Sent> out;
        for (const FeatureTestContext::Sent& s : ctx.Requests())
            if (s.handlerID == id)
                out.push_back(s);
        return out;
    }

    FeatureTestContext& ctx;
    FighterWorld& fighters;
    TotemSecretOwner* owner = nullptr;
    vask::zuv::formation::FormationOwner* formations = nullptr;
};

// Builds a row's template by hand with the parts a bundle would carry. The labels, bar and sprite
// get real widgets, because the controller finds those by component and skips a part without one.
GameObject* NewTotemItem(GameObject* parent)
{
    GameObject* root = NewObject("Totem", parent);
    auto* item = root->AddComponent<TotemSecretItemController>();
    item->openLevelContainer = NewObject("Locked", root);
    item->openLabel = NewWith<vask::widgets::UILabel>("OpenLevel", item->openLevelContainer);
    item->challangingDescContainer = NewObject("Blocked", root);
    item->descLabel = NewWith<vask::widgets::UILabel>("Note", item->challangingDescContainer);
    item->progressContainer = NewObject("Progress", root);
    item->progressBar = NewWith<vask::widgets::UIProgressBar>("Bar", item->progressContainer);
    item->progressLabel = NewWith<vask::widgets::UILabel>("Share", item->progressContainer);
    item->select = NewObject("Select", root);
    item->bg = NewWith<vask::widgets::UISprite>("Picture", root);
    // The template itself stays hidden; the rows shown are those the panel gets from
    // GetShowGameObjectList.
    root->SetActive(false);
    return root;
}

TotemSecretPanelController* NewTotemScreen()
{
    GameObject* root = NewObject("TotemScreen", nullptr);
    // Inactive before the controller is added, so that OnEnable and Start do not run until the
    // fields below are filled and the test activates the screen.
    root->SetActive(false);
    auto* screen = root->AddComponent<TotemSecretPanelController>();
    screen->backBtn = NewObject("Back", root);
    screen->explainBtn = NewObject("Explain", root);
    screen->buyBtn = NewObject("Buy", root);
    screen->continueChallangeBtn = NewObject("Continue", root);
    screen->giveUpBtn = NewObject("GiveUp", root);
    screen->prevBtn = NewObject("Prev", root);
    screen->nextBtn = NewObject("Next", root);
    screen->exchangeBtn = NewObject("Exchange", root);
    screen->challangeBtn = NewWith<vask::widgets::UIButton>("Challenge", root);
    // CheckChallangeBtn switches this collider, so the object needs one beside its UIButton.
    screen->challangeBtn->AddComponent<LudraEngine::BoxCollider>();
    // The z of 5 is there to tell whether the challenge button copies the position whole or sets
    // its own z to 0.
    screen->continueChallangeBtn->get_transform()->set_localPosition(LudraEngine::Vector3(120, -200, 5));
    screen->countLabel = NewWith<vask::widgets::UILabel>("Attempts", root);
    screen->awardGrid = NewWith<vask::widgets::UIGrid>("Awards", root);
    screen->awardItem = NewWith<vask::zuv::package::PackageIconController>("Award", screen->awardGrid);
    screen->awardItem->SetActive(false);
    screen->scorllView = NewWith<vask::widgets::UIPanel>("Row", root);
    // The row's object carries both a panel and a scroll view, as ShowChallangePosition does
    // nothing if either is missing.
    screen->scorllView->AddComponent<vask::widgets::UIScrollView>();
    auto* panel = screen->scorllView->GetComponent<vask::widgets::UIPanel>();
    panel->set_clipping(vask::widgets::UIPanel::Clipping::SoftClip);
    // Gives the row a view of known extent, from which the scroll distance is worked out.
    panel->set_baseClipRegion(LudraEngine::Vector4(0, 0, 500, 200));
    screen->itemGrid = NewWith<vask::widgets::UIGrid>("Totems", screen->scorllView);
    screen->item = NewTotemItem(screen->itemGrid);
    return screen;
}

// Needs a redraw to have happened, since itemList is null before the first one.
TotemSecretItemController* Item(TotemSecretPanelController* screen, int32_t i)
{
    return screen->itemList->get_Item(i)->GetComponent<TotemSecretItemController>();
}

// One flag per row, in row order, so a check sees at once which totem is marked and that no other
// is.
std::vector<bool> Marks(TotemSecretPanelController* screen)
{
    std::vector<bool> marks;
    for (int32_t i = 0; i < screen->itemList->get_Count(); ++i)
        marks.push_back(Item(screen, i)->select->get_activeSelf());
    return marks;
}

// Exact comparison is enough here: both colours come from the same colour table, with no
// arithmetic in between.
bool Same(LudraEngine::Color a, LudraEngine::Color b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

float RowX(TotemSecretPanelController* screen)
{
    return screen->scorllView->get_transform()->get_localPosition().x;
}

// Where the row stands against its start (the scroll view's own reset;
// a row never scrolled stands at 0).
float Scrolled(TotemSecretPanelController* screen)
{
    // The position is taken before the reset, since the reset moves the row.
    const float at = RowX(screen);
    auto* scroll = screen->scorllView->GetComponent<vask::widgets::UIScrollView>();
    scroll->ResetPosition();
    const float start = RowX(screen);
    // Puts the row back where it stood, so measuring does not disturb the checks that follow.
    scroll->MoveRelative(LudraEngine::Vector3(at - start, 0, 0));
    // The distance from the reset point is what ShowChallangePosition sets: a row reset to -10 and
    // now at -340 gives -330.
    return at - start;
}

// Walks one screen through level changes and an open challenge. The steps build on each other: the
// last check of the button depends on the state that the steps before it left.
int RunSelection()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    FeatureTestContext ctx;
    FighterWorld fighters;
    // Five configured totems; each List call below then decides how many of them the owner holds.
    TotemWorld world(ctx, fighters, {10, 20, 30, 40, 50});
    TotemSecretPanelController* screen = NewTotemScreen();
    auto* button = screen->challangeBtn->GetComponent<vask::widgets::UIButton>();
    auto* collider = screen->challangeBtn->GetComponent<LudraEngine::BoxCollider>();
    // Activated before the first list arrives, so the screen is already listening when the owner
    // changes.
    screen->get_gameObject()->SetActive(true);

    // Limits 10, 20, 30 at level 25: the second selected, no scroll, Normal.
    fighters.host.level = 25;
    world.List(3);
    // The panel's redraw marks the rows, and these draw in their own Update, so one frame may not
    // be enough.
    harness.RunFrames(2);
    harness.Check(screen->itemList->get_Count() == 3 && Marks(screen) == std::vector<bool>{false, true, false} &&
                      screen->totemSecretInfo->ItemID == kFirstTotem + 1,
                  "level 25 of 10, 20, 30: index 1 selected");
    // Index 1 is below the point from which the panel scrolls, so the row has not been moved at
    // all and stands at exactly 0.
    harness.Check(RowX(screen) == 0.0f && button->get_state() == State::Normal && collider->get_enabled() &&
                      screen->challangeBtn->get_activeSelf() && !screen->giveUpBtn->get_activeSelf(),
                  "the row unscrolled, the challenge button Normal");
    // Entry 1 is the pill because the team previews coin, pill_30 and soul_a in that order.
    harness.Check(screen->awardItemList->get_Count() == 3 &&
                      screen->awardItemList->get_Item(1)->GetComponent<vask::zuv::package::PackageIconController>()->get_ItemID() ==
                          vask::zuv::testing::fighterfix::kPill30,
                  "the guard team's three previewed awards");
    const LudraEngine::Vector3 at = screen->challangeBtn->get_transform()->get_localPosition();
    harness.Check(at.x == 120 && at.y == -200 && at.z == 0, "the challenge button in the continue button's place, z 0");
    // Level 25 is below the limit of 30 and above 20, so the third row shows its needed level and
    // the second does not.
    harness.Check(Item(screen, 2)->openLevelContainer->get_activeSelf() && !Item(screen, 1)->openLevelContainer->get_activeSelf() &&
                      TextOf(Item(screen, 2)->openLabel).find("30") != std::string::npos,
                  "the locked totem's level");
    // A tap selects any totem, one above the level too: only the challenge
    // button tells it.
    Click(screen->itemList->get_Item(2));
    harness.Check(Marks(screen) == std::vector<bool>{false, false, true} &&
                      screen->totemSecretInfo->ItemID == kFirstTotem + 2 && button->get_state() == State::Disabled &&
                      !collider->get_enabled(),
                  "the locked totem selected by a tap, the button Disabled");
    // Going back to a matching totem must undo both the Disabled look and the switched-off
    // collider.
    Click(screen->itemList->get_Item(0));
    harness.Check(Marks(screen) == std::vector<bool>{true, false, false} && button->get_state() == State::Normal &&
                      collider->get_enabled(),
                  "the first selected by a tap, the button Normal");

    // Level 5: the first selected, Disabled, collider off.
    fighters.host.level = 5;
    // The screen does not listen for the player's level, so the test asks for the redraw itself.
    screen->IsChanged = true;
    harness.RunFrames(2);
    // No totem matches at level 5; the first is still selected, and its failing level test
    // disables the button.
    harness.Check(Marks(screen) == std::vector<bool>{true, false, false} && button->get_state() == State::Disabled &&
                      static_cast<int>(button->get_state()) == 3 && !collider->get_enabled(),
                  "level 5: index 0, Disabled (3), collider off");

    // Five matched: the fifth selected and the row scrolled to it.
    fighters.host.level = 60;
    world.List(5);
    harness.RunFrames(2);
    // Read from the panel and not taken as the 500 given above, so the expected value uses the
    // same width as the code under test.
    const float w = screen->scorllView->GetComponent<vask::widgets::UIPanel>()->GetViewSize().x;
    // The run of matching totems reaches the end of the list, so v stops at 4, past the point from
    // which the row scrolls. The same float arithmetic on both sides allows an exact comparison.
    harness.Check(Marks(screen).back() && screen->totemSecretInfo->ItemID == kFirstTotem + 4 &&
                      Scrolled(screen) == 70.0f - 4.0f * (w / 5.0f),
                  "five matched: index 4, scrolled by 70 - 4 (w / 5)");

    // Totem 3 open: selected, the others grey with the note.
    world.List(5, 2);
    harness.RunFrames(2);
    bool others = true;
    // Level 60 opens these four as well, so their grey picture can come from the open challenge
    // alone.
    for (int32_t i : {0, 1, 3, 4})
        others = others && Item(screen, i)->IsShowChallangingTip && Item(screen, i)->challangingDescContainer->get_activeSelf() &&
                 Same(Item(screen, i)->bgUIS->get_color(), vask::zuv::basal::domain::ZuvColors::GetColor(ZuvColor::GREY));
    // The list record sets no hit points, and the open totem's share then reads 100%.
    harness.Check(others && !Item(screen, 2)->IsShowChallangingTip && screen->totemSecretInfo->ItemID == kFirstTotem + 2 &&
                      Item(screen, 2)->progressContainer->get_activeSelf() && TextOf(Item(screen, 2)->progressLabel) == "100%",
                  "totem 3 open: the others GREY with the note, its share shown");
    harness.Check(!screen->challangeBtn->get_activeSelf() && screen->continueChallangeBtn->get_activeSelf() &&
                      screen->giveUpBtn->get_activeSelf(),
                  "continue and give up shown, challenge hidden");
    // A blocked totem answers with the note and keeps the selection.
    std::vector<std::string> tips;
    using TipEvent = vask::zuv::MainEvents::E<vask::zuv::TipBoxArgs*>;
    // Collects the text of each tip raised from here on, so the check below can ask for exactly
    // one.
    vask::zuv::MainEvents::get_INS()->onRequestTipBoxOpen->Add(
        TipEvent::Handler::FromLambda([&](TipEvent::Info* info) { tips.push_back(info->Args->get_Tip()->ToUTF8()); }));
    Click(screen->itemList->get_Item(0));
    // The tapped row is the first, yet the selection must still be the third, the open one.
    harness.Check(tips == std::vector<std::string>{L::kTotemChallengingNote} && screen->totemSecretInfo->ItemID == kFirstTotem + 2,
                  "a blocked totem tips its note");

    // An empty list selects nothing and leaves the button as it was.
    world.List(0);
    // With no totem to update, the list helper passes no info to the owner, so the flag is set by
    // hand.
    screen->IsChanged = true;
    harness.RunFrames(2);
    // Normal is what the open totem of matching level left behind; a null selection makes
    // CheckChallangeBtn return before it touches the button.
    harness.Check(screen->totemSecretInfo == nullptr && button->get_state() == State::Normal && collider->get_enabled(),
                  "no totem: the button unchanged");
    return harness.Finish();
}

// Takes each button through what it opens, asks or sends. The attempts are used up midway, so the
// challenge, the guide and the exchange have to be tried before that.
int RunButtons()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    FeatureTestContext ctx;
    FighterWorld fighters;
    TotemWorld world(ctx, fighters, {10, 20});
    TotemSecretPanelController* screen = NewTotemScreen();
    screen->get_gameObject()->SetActive(true);
    world.List(2);
    // A redraw must have selected a totem first, as a challenge without one does nothing.
    harness.RunFrames(2);

    std::vector<std::string> questions;
    // Filled by the opener below and invoked by hand, in place of the player pressing the
    // confirming button.
    Kelto::Handle<Kelto::Delegate<void()>> sure;
    using vask::zuv::main::ConfirmBoxManager;
    // Stands in for the confirm box: it notes the box type and question and keeps the delegate, so
    // the test decides when the answer comes.
    ConfirmBoxManager::SetOpener(ConfirmBoxManager::Opener::FromLambda([&](vask::zuv::main::ConfirmBoxType type, auto* params) {
        // Joined as the type's number, a space and the question, which lets one string comparison
        // cover both.
        questions.push_back(std::to_string(static_cast<int>(type)) + " " + Kelto::Cast<System::String>((*params)[0].Get())->ToUTF8());
        sure = Kelto::Handle<Kelto::Delegate<void()>>(Kelto::Cast<Kelto::Delegate<void()>>((*params)[1].Get()));
    }));

    // The challenge: the formation screen with the totem kind and id.
    Click(screen->challangeBtn);
    vask::zuv::basal::Attr* bag = world.formations->GetParam();
    // The id of the second totem shows that both limits, 10 and 20, match the player's level here
    // and that the last of the run was selected.
    harness.Check(ctx.OpenedKeys().back() == ViewKeys::FORMATION_VIEW && bag != nullptr &&
                      bag->Get<int32_t>(Kelto::Str(L::kFormationKindKey), -1) == 1022000600 &&
                      bag->Get<int32_t>(Kelto::Str(L::kTotemSecretIDKey), -1) == kFirstTotem + 1,
                  "challenge: the formation bag {TOTEM_SECRET, ItemID}");

    // The guide: operation 26 challenges, 24 does nothing here.
    const size_t opened = ctx.opened.size();
    auto guide = [](vask::zuv::basal::ZuvOperationType type) {
        // Goes out through the shared event, so the screen's own registration is tested along with
        // its handler.
        vask::zuv::MainEvents::get_INS()->onGuideOperate->Trigger(
            nullptr, vask::zuv::GuideOperateArgs::Create(type, Kelto::New<vask::zuv::GuideOperateArgs::ParamList>()));
    };
    guide(vask::zuv::basal::ZuvOperationType::CHOOSE_TRAIL);
    harness.Check(ctx.opened.size() == opened, "guide operation 24: nothing");
    guide(vask::zuv::basal::ZuvOperationType::CHANLLENGE_TOTEM_SECRET);
    // Exactly one more opening than before: the guide leads to one challenge, and the other
    // operation added none.
    harness.Check(ctx.opened.size() == opened + 1 && ctx.OpenedKeys().back() == ViewKeys::FORMATION_VIEW,
                  "guide operation 26: the challenge");

    // Give up: asked in the default box, then 105905.
    Click(screen->giveUpBtn);
    // The request must still be unsent at this point, which separates asking from giving up.
    harness.Check(questions.size() == 1 && questions[0] == std::string("1 ") + L::kTotemGiveUpQuestion &&
                      world.Sent(vask::zuv::server::TotemSecretService::OPERATION_ID_GiveUpSecret).empty(),
                  "give up asks first (DEFAULT_BOX)");
    sure->Invoke();
    harness.Check(world.Sent(vask::zuv::server::TotemSecretService::OPERATION_ID_GiveUpSecret).size() == 1, "then 105905");

    // The exchange on the totem shop.
    Click(screen->exchangeBtn);
    const FeatureTestContext::Opened& last = ctx.opened.back();
    // The view's parameter is a boxed enum value and is read back here as its number.
    harness.Check(last.key == ViewKeys::EXCHANGE_VIEW && last.param.Get() != nullptr &&
                      *Kelto::Unbox<int32_t>(last.param.Get()) == 7,
                  "the exchange opens on TOTEM (7)");

    // No attempts: the buy button; challenging tips instead.
    harness.Check(!screen->buyBtn->get_activeSelf() && TextOf(screen->countLabel).find("3") != std::string::npos,
                  "three attempts: no buy button");
    // Changing the amount raises nothing that this test counts on; the event that follows is what
    // makes the screen refresh its label and button.
    fighters.SetResource(ResourcesType::TOTEM_SECRET_TIMES, 0);
    vask::zuv::MainEvents::get_INS()->onResourceChanged->Trigger(nullptr, vask::zuv::ResourceChangedArgs::Create(ResourcesType::TOTEM_SECRET_TIMES));
    // Checked without running a frame, because the resource handler updates the button directly.
    harness.Check(screen->buyBtn->get_activeSelf(), "none left: the buy button");
    std::vector<std::string> tips;
    using TipEvent = vask::zuv::MainEvents::E<vask::zuv::TipBoxArgs*>;
    vask::zuv::MainEvents::get_INS()->onRequestTipBoxOpen->Add(
        TipEvent::Handler::FromLambda([&](TipEvent::Info* info) { tips.push_back(info->Args->get_Tip()->ToUTF8()); }));
    // Remembered so that the check can tell that the challenge opened no further view.
    const size_t before = ctx.opened.size();
    Click(screen->challangeBtn);
    // A totem is still selected, so it is the missing attempt that stops the challenge.
    harness.Check(tips == std::vector<std::string>{L::kTotemNoAttemptsTip} && ctx.opened.size() == before,
                  "no attempt: the tip, no formation");

    // Buying: the price asked (101002 with the resource's name), the
    // question, then the purchase (101001 with one time).
    Click(screen->buyBtn);
    // Only the price has been asked so far; no reply has arrived, and so no question either.
    const std::vector<FeatureTestContext::Sent> asked = world.Sent(vask::zuv::server::ResourcesService::OPERATION_ID_GetBuyResourceCost);
    harness.Check(asked.size() == 1, "101002 sent");
    auto* cost = Kelto::New<dto::ActionResultDTO>();
    // The list has to be set before the demand can be added to it below.
    cost->set_demandResultList(Kelto::New<System::Collections::Generic::List<dto::DemandResultDTO*>>());
    auto* demand = Kelto::New<dto::DemandResultDTO>();
    demand->set_itemID(static_cast<int32_t>(ResourcesType::DIAMOND));
    demand->set_demandType(1);
    // The amount that must turn up in the question's text.
    demand->set_expectValue(50);
    cost->get_demandResultList()->Add(demand);
    auto* reply = Kelto::New<vask::zuv::basal::ZuvResponse>();
    reply->result = 100;
    reply->body = cost;
    // The reply is handed to the callback directly, so no server round trip is needed.
    screen->GetBuyResourceCostCallBack(reply);
    // The give-up question was the first, so this is the second; it starts with the same box type
    // and contains the price.
    harness.Check(questions.size() == 2 && questions[1].rfind("1 ", 0) == 0 && questions[1].find("50") != std::string::npos,
                  "the purchase question with the price");
    // sure now holds the purchase's delegate, as the second question replaced the one for giving
    // up.
    sure->Invoke();
    const std::vector<FeatureTestContext::Sent> bought = world.Sent(vask::zuv::server::ResourcesService::OPERATION_ID_BuyResource);
    // The second parameter is the number of attempts bought, one per confirmation.
    harness.Check(bought.size() == 1 && bought[0].params.size() == 2 && bought[0].params[1] == 1, "101001 (…, 1)");
    // The same reply with another result: it is no longer a success, and the callback returns
    // before it builds a question.
    reply->result = 400;
    screen->GetBuyResourceCostCallBack(reply);
    harness.Check(questions.size() == 2, "a refused price shows nothing");
    return harness.Finish();
}
// Adds the classes of the harness and the interface root to the set the totem screen declares, so
// the golden test also exercises DeclareTotemSecretSceneClasses.
void DeclareBundleClasses()
{
    Kelto::ClassOf<assettest::FiberRoot>();
    Kelto::ClassOf<vask::zuv::basal::PrefabToken>();
    Kelto::ClassOf<vask::widgets::UIRoot>();
    Kelto::ClassOf<vask::widgets::UICamera>();
    DeclareTotemSecretSceneClasses();
}

// The totem screen from the bundle the running game loads
// (totem-bundles.txt) on the interface root, drawn on Mesa: three totems
// at level 25, the second selected, the third locked at its level, the
// guard team's three previewed awards and the attempts.
int RunTotemGolden()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareBundleClasses;
    options.graphics = ScreenGraphics::Gles3;
    options.textShader = true;
    // Prepared and not started: LaunchOver goes on from here with the bundle list.
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    // Without the bundle there is nothing to draw, and the harness's own result is returned.
    if (!vask::zuv::testing::LaunchOver(harness, "totem-bundles.txt", L::kTotemSecretBundle))
        return harness.Finish();
    FighterWorld fighters;
    fighters.host.level = 25;
    TotemSecretOwner* owner = AddTotems(fighters, {10, 20, 40});
    // The award icons need pictures to draw, and these take the place of the game's icon manager.
    vask::zuv::Zuv::IconManager = Kelto::New<vask::zuv::testing::IconPictures>();
    const vask::zuv::testing::InterfaceRoot ui = vask::zuv::testing::NewInterfaceRoot();
    GameObject* root =
        assettest::LoadPrefab(harness, vask::zuv::Zuv::get_AS(), Kelto::Str(L::kTotemSecretBundle), L::kTotemSecretBundle);
    if (root == nullptr)
        return harness.Finish();
    // The screen has to hang under the interface root to be laid out and drawn.
    ZuvLudraUtil::AddChildAndReset(root, ui.root);
    auto* screen = root->GetComponent<TotemSecretPanelController>();
    // These fields come from the bundle and not from the test, so a null here means that the
    // loaded prefab does not match the controller.
    harness.Check(screen != nullptr && screen->item != nullptr && screen->itemGrid != nullptr && screen->awardItem != nullptr,
                  "the screen's parts are set");
    // One frame before the list arrives lets the screen start up and register for the owner's
    // changes.
    harness.RunFrames(1);
    ListTotems(owner, 3);
    // Several frames, so that the panel, its rows and the grids have settled before the picture is
    // taken.
    harness.RunFrames(4);
    // Limits 10, 20 and 40 at level 25: the first two match and the run ends at index 1. Checked
    // ahead of the picture, so a wrong selection is told apart from a drawing difference.
    harness.Check(screen->itemList->get_Count() == 3 && screen->totemSecretInfo->ItemID == kFirstTotem + 1 &&
                      screen->awardItemList->get_Count() == 3,
                  "three totems, the second selected, three awards");
    harness.MatchesGolden("totem-screen");

    // The rules: loaded from the totem bundle, opened as pop-up box 1 with
    // their texts; a tap on them closes box 1.
    using PopOpen = vask::zuv::MainEvents::E<vask::zuv::RequestPopBoxOpenArgs*>;
    using PopClose = vask::zuv::MainEvents::E<vask::zuv::RequestPopBoxCloseArgs*>;
    Kelto::Handle<GameObject> rules;
    std::vector<int32_t> boxes;
    vask::zuv::MainEvents::get_INS()->onRequestPopBoxOpen->Add(PopOpen::Handler::FromLambda([&](PopOpen::Info* info) {
        // Openings are noted as the id and closings as its negative, so one list shows both the
        // ids and their order.
        boxes.push_back(info->Args->get_ID());
        // Kept in a handle because the object is used after the event has passed.
        rules = Kelto::Handle<GameObject>(info->Args->get_Box());
    }));
    vask::zuv::MainEvents::get_INS()->onRequestPopBoxClose->Add(
        PopClose::Handler::FromLambda([&](PopClose::Info* info) { boxes.push_back(-info->Args->get_ID()); }));
    vask::zuv::testing::Click(screen->explainBtn);
    // The rules are loaded through a callback, so the test runs frames until they arrive, up to
    // the given limit, and skips their checks if they do not.
    if (harness.RunUntil([&] { return rules.Get() != nullptr; }, "the rule pop-up loads", 120))
    {
        // Lets the pop-up's Start run, which writes the texts and binds the tap.
        harness.RunFrames(2);
        auto* desc = rules->GetComponent<TotemSecretDescPanelController>();
        harness.Check(boxes == std::vector<int32_t>{1} && desc != nullptr &&
                          TextOf(desc->descLabel) == L::kTotemRuleTitle && TextOf(desc->label) == L::kTotemRuleText,
                      "the rules open as box 1 with their title and text");
        vask::zuv::testing::Click(rules.Get());
        // The whole list is compared, so a second opening or a closing of another box would show
        // as well.
        harness.Check(boxes == std::vector<int32_t>{1, -1}, "a tap on the rules closes box 1");
    }
    // This function has no TotemWorld to do it, so it clears the static event instance and the
    // icon manager itself.
    TotemSecretEvents::INS = nullptr;
    vask::zuv::Zuv::IconManager = nullptr;
    return harness.Finish();
}
}  // namespace totem_screens_tests

using namespace totem_screens_tests;

// The test proper is the run in a child process: its exit code is what the harness returned, and 0
// means that its checks held.
TEST(TotemSecretScreens, TheTotemScreenFromItsBundleMatchesItsGolden)
{
    // In this style gtest starts the test program afresh for the child, so the harness begins
    // without state or threads of the parent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunTotemGolden()), ::testing::ExitedWithCode(0), "");
}

TEST(TotemSecretScreens, TheRowSelectsByLevelAndOpenChallengeAndScrollsToIt)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The scenario's static state ends with the child process, so the order of the tests does not
    // matter.
    EXPECT_EXIT(std::exit(RunSelection()), ::testing::ExitedWithCode(0), "");
}

TEST(TotemSecretScreens, TheButtonsChallengeGiveUpExchangeAndBuyAttempts)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // std::exit must wrap the call: an ordinary return from the statement would count as a failed
    // death test.
    EXPECT_EXIT(std::exit(RunButtons()), ::testing::ExitedWithCode(0), "");
}
