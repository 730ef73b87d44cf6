// The award box and the challenge levels on the player's own frames: the
// box's drop, the single tap, the claims by kind with the levels they open,
// a refused claim; the challenge list closing when empty, opening the box
// for a passed level, a row's guard and its challenge (a live level, an
// expired one, a lord who cannot fight on); the controllers' class names.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Physics.h"
#include "LudraEngine/Transform.h"
#include "Platform/Script/TweenKit/TweenKit.h"
#include "Runtime/Kelto/Runtime/KeltoMetadata.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/AssetTestSupport.h"
#include "Tests/vask/zuv/FeatureTestSupport.h"
#include "Tests/vask/zuv/FighterTestSupport.h"
#include "Tests/vask/zuv/RecordedBattleScenario.h"
#include "vask/dto/AwardDTO.h"
#include "vask/dto/AwardListDTO.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/widgets/interaction/UIButton.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/Attr.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ItemModelOwner.h"
#include "vask/zuv/basal/domain/Resources.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/rows/ZuvFighterModelLiterals.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/expedition/ExpeditionAwardScreens.h"
#include "vask/zuv/expedition/ExpeditionMapScreen.h"
#include "vask/zuv/expedition/ExpeditionOwner.h"
#include "vask/zuv/expedition/ExpeditionSceneClasses.h"
#include "vask/zuv/expedition/ZuvExpeditionLiterals.h"
#include "vask/zuv/formation/FormationConfig.h"
#include "vask/zuv/formation/FormationOwner.h"
#include "vask/zuv/formation/ZuvFormationLiterals.h"
#include "vask/zuv/package/icon/PackageIconController.h"

namespace expedition_award_tests
{
using Kelto::Game::kKeltoAssembly;
}  // namespace expedition_award_tests
// ReadyRoot is registered here under a name of its own; World gives the challenge-level view such
// a root, and DeclareClasses names it with the rest.
KELTO_DEFINE_NAMED(vask::zuv::testing::ReadyRoot, "Tests", "ExpeditionAwardReadyRoot")

namespace expedition_award_tests
{
namespace L = LudraLiterals;
using namespace vask::zuv;
using namespace vask::zuv::expedition;
using basal::ViewKeys;
using LudraEngine::GameObject;
using LudraEngine::Vector3;
using S = LevelsState;

// Handed to the harness as its class hook in World::Launch. It covers the component types that the
// hand-built objects below add, together with the fiber root and the tween driver, so a component
// newly added to NewBox or NewList belongs here too.
void DeclareClasses()
{
    DeclareExpeditionSceneClasses();
    Kelto::ClassOf<assettest::FiberRoot>();
    Kelto::ClassOf<TweenKit::TweenDriver>();
    Kelto::ClassOf<vask::widgets::UISprite>();
    Kelto::ClassOf<vask::widgets::UIButton>();
    Kelto::ClassOf<vask::widgets::UIEventListener>();
    Kelto::ClassOf<package::PackageIconController>();
    Kelto::ClassOf<vask::zuv::testing::ReadyRoot>();
}

// Without a parent the object stays at the top level, as the roots of the box and the list do;
// with one, the two are joined through their transforms.
GameObject* NewObject(const char* name, GameObject* parent = nullptr)
{
    auto* go = Kelto::New<GameObject>(Kelto::Str(name));
    if (parent != nullptr)
        go->get_transform()->set_parent(parent->get_transform());
    return go;
}

// Builds a response that carries a result code and nothing else. RunAwardBox feeds it straight
// into ClaimCallback, with 100 for an accepted claim and 200 for a refused one, so no server has
// to answer.
basal::ZuvResponse* Reply(int32_t result)
{
    auto* response = Kelto::New<basal::ZuvResponse>();
    response->result = result;
    return response;
}

// One scenario's surroundings: the running harness, the feature context that records requests and
// opened or closed views, the fighter world, and the expedition owner registered in it. Each Run
// function makes one at its start and reads the outcome through these members.
struct World
{
    // Launch() runs in the initializer list and the body after every member exists, so the owner
    // can be registered with the fighter world's host and the views with the context.
    World() : harness(Launch())
    {
        owner = fighters.host.Register(Kelto::New<ExpeditionOwner>());
        ctx.AddView(ViewKeys::EXPEDITION_AWARD_BOX_VIEW);
        ctx.views->Register(Kelto::New<basal::View>(Kelto::Str(ViewKeys::MYSTICAL_LEVEL_VIEW), Kelto::New<vask::zuv::testing::ReadyRoot>(),
                                                     basal::ViewType::BOX));
    }
    // The order matters: the harness starts first, then Zuv is initialised, and only then does Zuv
    // get its root, a new object whose FiberRoot component is made on the running harness.
    static ScreenHarness& Launch()
    {
        ScreenHarnessOptions options;
        options.classes = &DeclareClasses;
        ScreenHarness& harness = ScreenHarness::Start(options);
        Zuv::Init();
        Zuv::SetupLudraRoot(Kelto::New<GameObject>(Kelto::Str("Root"))->AddComponent<assettest::FiberRoot>());
        return harness;
    }
    // Three levels, the current one at the node.
    void Chain(int32_t current, int32_t count = 3)
    {
        // Emptying the map first lets a scenario call Chain again and start from known states,
        // whatever the earlier claims left behind.
        owner->ClearExpeditionLevelMap();
        for (int32_t node = 1; node <= count; ++node)
        {
            auto* level = Kelto::New<ExpeditionLevelInfo>();
            level->Node = node;
            level->TeamID = 100 + node;
            level->ID = 5000 + node;
            // Nodes before the current one are already awarded, the current one is passed but
            // unclaimed, and later ones are locked. Chain(2) gives AWARDED, PASS, LOCK; Chain(3)
            // gives AWARDED, AWARDED, PASS.
            level->State = node < current ? S::AWARDED : node == current ? S::PASS : S::LOCK;
            owner->UpdateExpeditionLevel(level);
        }
    }
    // Copies the states out in the owner's list order, so that a whole chain can be compared with
    // one expected vector.
    std::vector<S> States()
    {
        std::vector<S> states;
        ExpeditionOwner::Levels* levels = owner->GetExpeditionLevelList();
        for (int32_t i = 0; i < levels->get_Count(); ++i)
            states.push_back(levels->get_Item(i)->State);
        return states;
    }
    // Has to stay the first member: members are initialised in declaration order, so Launch() has
    // finished before ctx and fighters are constructed.
    ScreenHarness& harness;
    vask::zuv::testing::FeatureTestContext ctx;
    vask::zuv::testing::FighterWorld fighters;
    ExpeditionOwner* owner = nullptr;
};

// Wires an award box by hand in place of its prefab. The root is inactive while the component is
// added and its fields are filled, so OnEnable starts the drop only once the objects it works on
// are there. openningBoxEff is given no object.
ExpeditionAwardBoxPanelController* NewBox()
{
    GameObject* root = NewObject("Box");
    root->SetActive(false);
    auto* box = root->AddComponent<ExpeditionAwardBoxPanelController>();
    box->openBoxBtn = NewObject("Closed", root);
    // The collider is what a tap on the box needs; the scenario later checks that the first tap
    // turns it off.
    box->openBoxBtn->AddComponent<LudraEngine::BoxCollider>();
    box->openBoxBtn->AddComponent<vask::widgets::UIButton>();
    box->desc = NewObject("Hint", root);
    box->openBoxEff = NewObject("Glow", root);
    box->openningBox = NewObject("Opening", root);
    box->openedBox = NewObject("Opened", root);
    box->openedBoxEff = NewObject("OpenedGlow", root);
    box->grid = NewObject("Grid", root);
    box->grid->AddComponent<vask::widgets::UIGrid>();
    box->iconItem = NewObject("Icon", root);
    box->iconItem->AddComponent<package::PackageIconController>();
    box->iconItem->SetActive(false);
    box->sureBtn = NewObject("Sure", root);
    root->SetActive(true);
    return box;
}

// Advances the tweens in ticks of 0.01 s without running a harness frame. The tolerance of 1e-4
// absorbs the rounding in the summed float: Step(0.05f) makes five ticks, where a sum just under
// 0.05 would otherwise add a sixth.
void Step(float seconds)
{
    for (float done = 0; done < seconds - 1e-4f; done += 0.01f)
        TweenKit::Tweens::Step(0.01f);
}

// Takes one box through drop, tap, shake, opening and claim, then replays ClaimCallback and Claim
// against prepared level chains. The phases build on each other, so their order cannot be changed
// freely. The result of Finish() becomes the exit code of the child process.
int RunAwardBox()
{
    World world;
    ScreenHarness& harness = world.harness;
    ExpeditionAwardBoxPanelController* box = NewBox();
    // The exact comparison with 615 holds because no tween tick has run since the box was enabled.
    harness.Check(box->openBoxBtn->get_transform()->get_localPosition().y == ExpeditionAwardBoxPanelController::kDropFrom &&
                      !box->desc->get_activeSelf() && !box->sureBtn->get_activeSelf(),
                  "the closed box starts above, the rest hidden");
    // Each of the five steps ends on the tick after its time: 0.58 s and
    // five ticks at most.
    Step(0.55f);
    harness.Check(!box->desc->get_activeSelf(), "the drop is not over at 0.55 s");
    Step(0.08f);
    harness.Check(box->desc->get_activeSelf(), "by 0.63 s the drop is over: the hint shows");
    harness.Check(box->openBoxEff->get_activeSelf(), "and the glow");
    // The height is the product of tween arithmetic, so it is compared with a tolerance, unlike
    // the start height.
    harness.Check(std::abs(box->openBoxBtn->get_transform()->get_localPosition().y) < 0.01f, "the box lies at 0");

    // The claims by kind; the second tap finds the collider off.
    box->OpenBoxHandler(box->openBoxBtn);
    // The handler was called directly and not through the input system, so the disabled collider
    // is the evidence that a second tap cannot reach it.
    harness.Check(!box->openBoxBtn->GetComponent<LudraEngine::BoxCollider>()->get_enabled(), "a tap turns the box's collider off");
    // The shake swings the box from -3 degrees, there and back ten times in
    // 0.05 s each; then the opening box shows.
    auto angle = [&] {
        // Brings the angle into the range from -180 to 180, so that a swing to the negative side
        // reads the same however the engine reports it: 357 becomes -3, while 3 stays 3.
        return std::remainder(box->openBoxBtn->get_transform()->get_localRotation().get_eulerAngles().z, 360.0f);
    };
    harness.Check(std::abs(angle() + 3) < 0.01f, "the shake starts at -3 degrees");
    Step(0.05f);
    harness.Check(std::abs(angle() - 3) < 0.01f, "and swings to 3 in 0.05 s");
    // 0.05 + 0.44 = 0.49 s, one tick short of the ten swings' 10 * 0.05 = 0.5 s. The 0.02 s after
    // it cross that end.
    Step(0.44f);
    harness.Check(box->openBoxBtn->get_activeSelf() && !box->openningBox->get_activeSelf(), "still shaking at 0.49 s");
    Step(0.02f);
    harness.Check(!box->openBoxBtn->get_activeSelf() && box->openningBox->get_activeSelf(),
                  "by 0.51 s the opening box shows");
    // The kind is read when the claim goes, not when the box is tapped, so setting it this late
    // still decides which request is sent.
    world.owner->Type = basal::domain::ZuvItemType::EXPEDITION_LEVELS;
    const size_t before = world.ctx.Requests().size();
    // The wait before the claim is a fiber and needs harness frames to move on; Step moves only
    // the tweens.
    harness.RunFrames(20);
    harness.Check(world.ctx.Requests().size() == before, "nothing is claimed during the shake and the opening");
    harness.RunUntil([&] { return world.ctx.Requests().size() > before; }, "the claim after the shake and a second", 200);
    harness.Check(world.ctx.RequestIDs().back() == server::ExpeditionService::OPERATION_ID_GainLevelsAward, "a normal level claims 107103");

    // A normal claim: two awards in one row, the level awarded, the next opened.
    world.Chain(2);
    // The award items need models in the registry before their icons are made. An id that already
    // has a model keeps it, so nothing is added twice.
    for (int32_t id : {1010000001, 1010000002})
        if (!basal::domain::DomainUtil::get_ItemModelOwner()->HasModel(id))
        {
            auto* model = Kelto::New<basal::domain::ResourceModelImpl>();
            model->ItemID = id;
            model->Alias = Kelto::Str("resource" + std::to_string(id));
            basal::domain::DomainUtil::get_ItemModelOwner()->AddModel(model);
        }
    auto* awards = Kelto::New<dto::AwardListDTO>();
    // The list has to be in place before the loop below adds to it through get_awardList().
    awards->set_awardList(Kelto::New<System::Collections::Generic::List<dto::AwardDTO*>>());
    for (int32_t id : {1010000002, 1010000001})
    {
        auto* award = Kelto::New<dto::AwardDTO>();
        award->set_itemID(id);
        award->set_itemType(static_cast<int32_t>(basal::domain::ZuvItemType::RESOURCES));
        award->set_number(5);
        awards->get_awardList()->Add(award);
    }
    // The reply passed to ClaimCallback holds no awards, so the ones to be shown must already lie
    // in the owner.
    world.owner->ChallangeAwardList = basal::domain::AwardList::Create(awards);
    box->ClaimCallback(Reply(100));
    // Eleven ticks: the opened box's tween takes kOpenedSeconds, 0.1 s, and one more tick lets its
    // completion run.
    Step(0.11f);
    int32_t icons = 0;
    // Each active icon adds 1 and each inactive one 0, so only icons on show are counted. A list
    // that was never made counts as no icons.
    for (int32_t i = 0; box->itemList != nullptr && i < box->itemList->get_Count(); ++i)
        icons += box->itemList->get_Item(i)->get_activeSelf();
    harness.Check(icons == 2, "two award icons");
    // The grid's row length follows the number of awards, here 2, which keeps them on a single
    // line.
    harness.Check(box->grid->GetComponent<vask::widgets::UIGrid>()->maxPerLine == 2, "in one row");
    harness.Check(box->sureBtn->get_activeSelf(), "and the sure button");
    // From AWARDED, PASS, LOCK the accepted claim moves two levels: node 2 from PASS to AWARDED
    // and node 3 from LOCK to NORMAL.
    harness.Check(world.States() == std::vector<S>{S::AWARDED, S::AWARDED, S::NORMAL}, "the level awarded, the next one opened");
    // The last level: only itself.
    world.Chain(3);
    // Node 3 is now the current level and there is no node 4, so the claim must cope with finding
    // no next level to open.
    box->ClaimCallback(Reply(100));
    Step(0.11f);
    harness.Check(world.States() == std::vector<S>{S::AWARDED, S::AWARDED, S::AWARDED}, "the last level is only awarded");

    // A challenge claim without a current challenge level sends nothing and
    // lets the box be left; a refused claim shows the sure button alone.
    box->get_gameObject()->SetActive(false);
    // Switching the box off and on restarts it with the sure button hidden, so a button seen after
    // this comes from the next claim and not from the ones before.
    box->get_gameObject()->SetActive(true);
    world.owner->Type = basal::domain::ZuvItemType::EXPEDITION_CHALLANGE_LEVELS;
    const size_t sent = world.ctx.Requests().size();
    // Calling Claim directly skips the shake and the delay. Chain has filled normal levels only,
    // so no challenge level is current.
    box->Claim();
    harness.Check(world.ctx.Requests().size() == sent && box->sureBtn->get_activeSelf() && !box->grid->get_activeSelf(),
                  "no current challenge level: nothing sent, the sure button alone");
    // The last accepted claim left all three levels AWARDED. Going back to AWARDED, PASS, LOCK
    // makes it visible if a refused claim changed one of them.
    world.Chain(2);
    box->get_gameObject()->SetActive(false);
    box->get_gameObject()->SetActive(true);
    box->ClaimCallback(Reply(200));
    harness.Check(box->sureBtn->get_activeSelf() && !box->grid->get_activeSelf() &&
                      world.States() == std::vector<S>{S::AWARDED, S::PASS, S::LOCK},
                  "a refused claim: the sure button, no awards, the levels untouched");
    return harness.Finish();
}

// A missing label or a label without text gives an empty string, so a failed lookup shows up as a
// wrong text in the check and not as a crash.
std::string TextOf(GameObject* label)
{
    System::String* text = label != nullptr ? basal::ZuvLudraUtil::GetLabelText(label) : nullptr;
    return text != nullptr ? text->ToUTF8() : std::string();
}

// Builds the challenge list and its row template by hand, with the root inactive until all fields
// are filled. The time label, the challenge and close buttons and the scroll view get no objects;
// the scenario calls the row's handler directly.
MysticalLevelPanelController* NewList()
{
    GameObject* root = NewObject("List");
    root->SetActive(false);
    auto* list = root->AddComponent<MysticalLevelPanelController>();
    list->levelGrid = NewObject("Grid", root);
    list->levelGrid->AddComponent<vask::widgets::UIGrid>();
    list->levelItem = NewObject("Row", root);
    auto* row = list->levelItem->AddComponent<MysticalLevelItemController>();
    // Each entry pairs the address of a row field with an object name, so the loop can fill the
    // field itself. The first entry spells out std::pair to fix the type that the braced entries
    // after it take.
    for (auto [field, name] : {std::pair{&row->title, "Title"}, {&row->powerLabel, "Power"}, {&row->nameLabel, "Name"}})
    {
        *field = NewObject(name, list->levelItem);
        (*field)->AddComponent<vask::widgets::UILabel>();
    }
    row->grid = NewObject("Guards", list->levelItem);
    row->grid->AddComponent<vask::widgets::UIGrid>();
    row->formationerItem = NewObject("Guard", list->levelItem);
    row->formationerItem->AddComponent<ExpeditionFighterItemController>();
    // The guard and row templates are switched off, so they are not themselves on show; the checks
    // read the objects held in the itemLists.
    row->formationerItem->SetActive(false);
    list->levelItem->SetActive(false);
    root->SetActive(true);
    return list;
}

// Gives one list three contents in turn: no levels, a passed level, and a guarded level with time
// left. Later checks compare against counts and flags set in earlier parts, so the parts have to
// stay in this order.
int RunChallengeLevels()
{
    World world;
    ScreenHarness& harness = world.harness;
    MysticalLevelPanelController* list = NewList();
    // The view must be open before the empty list arrives, or there would be nothing for the panel
    // to close.
    Zuv::get_ViewManager()->OpenView(Kelto::Str(ViewKeys::MYSTICAL_LEVEL_VIEW), nullptr);
    harness.RunFrames(1);
    list->set_ChallangeLevelsInfoList(Kelto::New<ExpeditionOwner::ChallangeLevels>());
    // The setter only stores the list and raises isChanged; the panel reacts in Update, so a frame
    // has to pass before the check.
    harness.RunFrames(1);
    harness.Check(world.ctx.closed == std::vector<std::string>{ViewKeys::MYSTICAL_LEVEL_VIEW}, "an empty list closes its view");

    auto* passed = Kelto::New<ExpeditionChallangeLevelInfo>();
    passed->ID = 71;
    passed->TeamID = 7;
    passed->State = S::PASS;
    passed->PassAward = basal::domain::AwardList::Create(nullptr);
    auto* levels = Kelto::New<ExpeditionOwner::ChallangeLevels>();
    levels->Add(passed);
    list->set_ChallangeLevelsInfoList(levels);
    harness.RunFrames(2);
    harness.Check(!world.ctx.OpenedKeys().empty() && world.ctx.OpenedKeys().back() == ViewKeys::EXPEDITION_AWARD_BOX_VIEW &&
                      world.owner->Type == basal::domain::ZuvItemType::EXPEDITION_CHALLANGE_LEVELS,
                  "a passed level with an award opens the box for a challenge claim");

    // An expired level's challenge opens no formation.
    auto* row = list->itemList->get_Item(0)->GetComponent<MysticalLevelItemController>();
    // The passed level has just switched the kind to challenge levels. Putting it back means that
    // the same kind at the end can only have been set by the challenge itself.
    world.owner->Type = basal::domain::ZuvItemType::EXPEDITION_LEVELS;
    // This count is also the reference for the refused challenge further down, so no view may be
    // opened between the two.
    const size_t opened = world.ctx.opened.size();
    row->ChallangeBtnHandler(nullptr);
    harness.Check(world.ctx.opened.size() == opened && world.owner->CurExpChallangeLevelsGuardID == 0, "an expired level opens nothing");

    // A guarded level with time left: its row, then its challenge hands
    // the level to the expedition formation and makes it the current one;
    // while the lord cannot fight on, a tip instead.
    world.ctx.AddView(ViewKeys::FORMATION_VIEW);
    // The formation table must exist before LoadDomains reads it. Of its two kinds, 1022000400 is
    // the one the challenge is expected to choose.
    world.fighters.host.AddTable(L::kFormationTableName,
                                 vask::zuv::testing::OpenFormationRows({1022000100, 1022000400}));
    formation::FormationOwner* formations = nullptr;
    formation::FormationConfig::LoadDomains(
        DomainPhase::Registration::FromLambda([&](System::Object*, System::Object* value) {
            // Registers the new owner with the test host and keeps a typed pointer to it.
            // LoadDomains has to run this callback before it returns, as the next statement uses
            // formations.
            formations = world.fighters.host.Register(Kelto::Cast<formation::FormationOwner>(value));
            return true;
        }));
    formations->InitFormation();
    std::vector<std::string> tips;
    // The handler writes to tips by reference, so tips has to outlive every tip raised during this
    // run.
    MainEvents::get_INS()->onRequestTipBoxOpen->Add(MainEvents::E<TipBoxArgs*>::Handler::FromLambda(
        [&](auto* info) { tips.push_back(info->Args->get_Tip()->ToUTF8()); }));
    auto* guarded = Kelto::New<ExpeditionChallangeLevelInfo>();
    guarded->ID = 72;
    guarded->TeamID = 8;
    guarded->Node = 3;
    guarded->State = S::NORMAL;
    guarded->GuadeName = Kelto::Str("Fen");
    guarded->GuadeLevel = 12;
    // Time left is what the passed level above lacked: its remainTime was never set, and its
    // challenge opened nothing.
    guarded->remainTime = 60000;
    guarded->Formation = Kelto::New<vask::zuv::fighter::FighterFormation>();
    guarded->Formation->Power = 4200;
    for (int32_t id : {1001, 1002})
    {
        auto* fighter = Kelto::New<vask::zuv::fighter::FighterInfo>();
        fighter->ItemID = id;
        guarded->Formation->GetFighterList()->Add(fighter);
    }
    levels = Kelto::New<ExpeditionOwner::ChallangeLevels>();
    levels->Add(guarded);
    list->set_ChallangeLevelsInfoList(levels);
    harness.RunFrames(2);
    // The row is fetched again because the new list may be shown by another row object than the
    // one used before.
    row = list->itemList->get_Item(0)->GetComponent<MysticalLevelItemController>();
    int32_t slots = 0;
    for (int32_t i = 0; row->itemList != nullptr && i < row->itemList->get_Count(); ++i)
        slots += row->itemList->get_Item(i)->get_activeSelf();
    // Each text traces back to the level: the title ends in its Node, 3, the power comes from the
    // formation, and the name joins Fen and level 12. The two fighters make two active slots. The
    // message carries the actual texts, so a failure shows what the row really said.
    harness.Check(TextOf(row->title) == std::string(L::kExpeditionMysticalTitleLead) + "3" &&
                      TextOf(row->powerLabel) == "4200" &&
                      TextOf(row->nameLabel) == std::string("Fen") + L::kExpeditionGuardSeparator + "12" && slots == 2,
                  ("the row: " + TextOf(row->title) + " / " + TextOf(row->powerLabel) + " / " + TextOf(row->nameLabel) +
                   " / " + std::to_string(slots) + " guards")
                      .c_str());
    // A MaxRevive of -1 stands for a lord who cannot fight on, and 2 below lets him fight again.
    // The refusal is tried first, while the count of opened views is still the earlier one.
    world.owner->set_MaxRevive(-1);
    row->ChallangeBtnHandler(nullptr);
    harness.Check(
        tips == std::vector<std::string>{L::kExpeditionChallengeRefusedTip} && world.ctx.opened.size() == opened,
        "the lord cannot fight on: a tip, no formation");
    world.owner->set_MaxRevive(2);
    row->ChallangeBtnHandler(nullptr);
    basal::Attr* bag = formations->GetParam();
    // Both lookups fall back to 0, which matches neither expected value, so a missing key fails
    // the check. The bag carries the level's ID, 72, while the owner's current guard is its
    // TeamID, 8.
    harness.Check(world.ctx.OpenedKeys().back() == ViewKeys::FORMATION_VIEW && bag != nullptr &&
                      bag->Get<int64_t>(Kelto::Str(L::kExpeditionLevelKey), 0) == 72 &&
                      bag->Get<int32_t>(Kelto::Str(L::kFormationKindKey), 0) == 1022000400 &&
                      world.owner->Type == basal::domain::ZuvItemType::EXPEDITION_CHALLANGE_LEVELS &&
                      world.owner->CurExpChallangeLevelsGuardID == 8,
                  "the challenge hands level 72 to the expedition formation and makes it current");
    return harness.Finish();
}
}  // namespace expedition_award_tests

using namespace expedition_award_tests;

// The scenario runs in a child process and passes when that process exits with 0, so the harness
// and the global Zuv state it sets up never reach the other tests.
TEST(ExpeditionAwardScreens, TheBoxDropsOpensOnceAndClaimsByKind)
{
    // The threadsafe style starts the test binary afresh for the child instead of continuing from
    // a bare fork, so the scenario begins without state or threads from the parent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunAwardBox()), ::testing::ExitedWithCode(0), "");
}

TEST(ExpeditionAwardScreens, TheChallengeListClosesEmptyOpensPassedBoxesAndItsRowsChallengeLiveLevels)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunChallengeLevels()), ::testing::ExitedWithCode(0), "");
}

// Needs no harness: it reads only the class records. The controllers live in a C++ namespace,
// which must not appear in their script classes. EXPECT lets the loop go on after a mismatch, and
// the class name in the message tells which one failed.
TEST(ExpeditionAwardScreens, TheControllersAreGlobalClasses)
{
    for (Kelto::ScriptClass* k :
         {Kelto::ClassOf<ExpeditionAwardBoxPanelController>(), Kelto::ClassOf<ExpeditionAwardTipController>(),
          Kelto::ClassOf<MysticalLevelPanelController>(), Kelto::ClassOf<MysticalLevelItemController>()})
        EXPECT_STREQ(k->nameSpace.c_str(), "") << k->name.c_str();
}
