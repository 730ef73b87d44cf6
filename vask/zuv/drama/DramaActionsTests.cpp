// The story's action and criterion kinds, and the dialogue box they feed, on
// the player's own frames: a dialogue of three lines shown in a box made in
// code (sides, mirroring, the arrow, the player's name twice and escaped,
// the 16:10 drop, the last tap closing the box), the curtain run and
// skipped, the battle kinds outside a battle, the battler a trigger names,
// and criteria met by the battle events they wait for, and only by those.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Physics.h"
#include "LudraEngine/Sprite.h"
#include "LudraEngine/Transform.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/AssetTestSupport.h"
#include "Tests/vask/zuv/FeatureTestSupport.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/sprite/UI2DSprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/widgets/text/WexoText.h"
#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/battle/BattleEnums.h"
#include "vask/zuv/battle/BattlefieldModel.h"
#include "vask/zuv/battlestage/BattleStage.h"
#include "vask/zuv/battlestage/BattleStageEvents.h"
#include "vask/zuv/battlestage/BattleStageUtil.h"
#include "vask/zuv/battlestage/StageBattlefield.h"
#include "vask/zuv/battlestage/StageBattler.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/drama/DramaActions.h"
#include "vask/zuv/drama/DramaBoxes.h"
#include "vask/zuv/drama/DramaCriterias.h"
#include "vask/zuv/drama/DramaKinds.h"
#include "vask/zuv/drama/DramaModels.h"
#include "vask/zuv/drama/ZuvDramaLiterals.h"
#include "vask/zuv/player/module/Player.h"
#include "vask/zuv/util/JsonUtil.h"

namespace dramaactions
{
namespace zuv = vask::zuv;
namespace L = LudraLiterals;
using namespace vask::zuv::drama;
using LudraEngine::GameObject;
using LudraEngine::Vector3;
using zuv::Zuv;

// Handed to the harness as options.classes in Start(), which later adds FiberRoot to the root
// object as the component given to SetupLudraRoot.
void DeclareClasses()
{
    Kelto::ClassOf<assettest::FiberRoot>();
}

using Kelto::Game::kKeltoAssembly;
// A box whose prefab does not load: its opening fails at once.
class FailedRoot : public System::Object, public zuv::basal::ViewRootLoader
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<zuv::basal::ViewRootLoader>()))
public:
    zuv::basal::RootResult* Load() override
    {
        // The result is already in error when it is returned, so whoever opens the view sees the
        // failure without waiting for a load.
        auto* result = Kelto::New<zuv::basal::RootResult>();
        result->SetError();
        return result;
    }
    // Load() never makes an object, so there is nothing to give back.
    void Unload(GameObject*) override {}
};

// Sets up what each scenario stands on, in this order: the harness is launched first, then Zuv is
// initialised, then it gets the root object. Call it before making a FeatureTestContext or running
// a fiber.
ScreenHarness& Start()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Launch();
    Zuv::Init();
    Zuv::SetupLudraRoot(Kelto::New<GameObject>(Kelto::Str("Root"))->AddComponent<assettest::FiberRoot>());
    return harness;
}

GameObject* Child(GameObject* parent, const char* name)
{
    auto* child = Kelto::New<GameObject>(Kelto::Str(name));
    child->get_transform()->SetParent(parent->get_transform(), false);
    return child;
}

std::string Text(GameObject* label)
{
    // A label without text reads as an empty string, so comparisons need no null check; an object
    // without a UILabel stops at NotNull.
    System::String* text = Kelto::NotNull(label->GetComponent<vask::widgets::UILabel>())->get_text();
    return text != nullptr ? text->ToUTF8() : std::string();
}

// The dialogue box as its prefab lays it out, made in code.
DialogBoxController* MakeBox(GameObject* root)
{
    root->AddComponent<vask::widgets::UIPanel>();
    auto* box = root->AddComponent<DialogBoxController>();
    box->container = Child(root, "container");
    // The 16:10 check counts from this height: -200 less the drop of 40 gives -240.
    box->container->get_transform()->set_localPosition(Vector3(0, -200, 0));
    box->avatarContainer = Child(box->container, "avatar");
    box->avatarContainer->get_transform()->set_localPosition(Vector3(0, 30, 0));
    box->icon = Child(box->avatarContainer, "icon");
    box->icon->AddComponent<vask::widgets::UI2DSprite>();
    box->nameLabel = Child(box->container, "name");
    box->nameLabel->AddComponent<vask::widgets::UILabel>();
    box->boxBg = Child(box->container, "bg");
    box->boxBg->AddComponent<LudraEngine::BoxCollider>();
    box->infoLabel = Child(box->container, "info");
    box->infoLabel->AddComponent<vask::widgets::UILabel>();
    box->arrow = Child(box->container, "arrow");
    box->arrow->get_transform()->set_localPosition(Vector3(0, 80, 0));
    return box;
}

// Looks through the view keys the test context has recorded as closed; the dialogue box's key is
// the one NextBtnClickHandler closes.
bool Closed(zuv::testing::FeatureTestContext& ctx)
{
    for (const std::string& key : ctx.closed)
        if (key == zuv::basal::ViewKeys::DIALOG_BOX)
            return true;
    return false;
}

// Goes the way of story data: the JSON row becomes an info record, whose CreateAction picks the
// kind from "Type" and hands it "Param".
DramaAction* ActionOf(const std::string& row)
{
    return Kelto::NotNull(zuv::util::JsonUtil::ToObject<ZuvDramaActionInfo>(Kelto::Str(row)))->CreateAction();
}

// Plays a whole dialogue in a fiber while the test taps by calling the box's handler itself. The
// return value becomes the exit code of the test's child process.
int RunDialogue()
{
    ScreenHarness& harness = Start();
    zuv::testing::FeatureTestContext ctx;
    auto* player = ctx.host.Register(Kelto::New<zuv::player::Player>());
    // The name has a bracketed part, for the checks that compare the labels with its escaped form.
    player->set_Name(Kelto::Str("Ann[b]"));
    // Must be set before the box starts, because DialogBoxController::Start() reads the ratio and
    // moves the container there.
    Zuv::ScreenRatioType = zuv::basal::ZuvScreenRatioType::R1610;
    auto* root = Kelto::New<GameObject>(Kelto::Str("Box"));
    DialogBoxController* box = MakeBox(root);
    // Switched off before any further frame runs, so it is the dialogue's opening of the view that
    // brings the box up.
    root->SetActive(false);
    // The loader hands over the object built above in place of a prefab, under the key that the
    // box itself uses when it closes.
    ctx.views->Register(Kelto::New<zuv::basal::View>(Kelto::Str(zuv::basal::ViewKeys::DIALOG_BOX),
                                                    Kelto::New<zuv::basal::GameObjectViewRootLoader>(root),
                                                    zuv::basal::ViewType::GUIDE));
    const std::string placeholder = L::kDramaPlayerNamePlaceholder;
    // The sides run 0, 1, 0, so the layout has to turn over and back. The placeholder stands twice
    // in the first text and once as the second speaker's name, which covers repeated replacement
    // and both labels.
    Kelto::Handle<DramaAction> dialog(ActionOf(
        R"({"Type":")" + std::string(L::kDramaActionNames[0]) + R"(","Param":{"Dialog":{"Contents":[)"
        R"({"BustID":"sage","BustName":"Sage","Side":0,"Content":"Welcome, )" + placeholder + " and " + placeholder + R"(."},)"
        R"({"BustID":"wolf","BustName":")" + placeholder + R"(","Side":1,"Content":"Grr."},)"
        R"({"BustID":"sage","BustName":"Sage","Side":0,"Content":"Go."}]}}})"));
    bool ended = false;
    // The action and the flag are passed as parameters, not captured: the lambda object dies at
    // the end of this statement while its coroutine runs on, and captures would die with it.
    Zuv::RunFiber(static_cast<System::Collections::IEnumerator*>([](Kelto::Ref<DramaAction> action, bool* done) -> Kelto::Enumerator {
        co_yield action->Run();
        *done = true;
    }(dialog.Get(), &ended)));
    // UpdateContent sets the content as its last step, so once it is non-null the labels and
    // positions checked below are in place.
    harness.RunUntil([&] { return box->get_Content() != nullptr; }, "the box shows the first line", 60);
    auto x = [](GameObject* obj) { return obj->get_transform()->get_localPosition().x; };
    auto scaleX = [](GameObject* obj) { return obj->get_transform()->get_localScale().x; };
    const std::string escaped = vask::widgets::WexoText::EscapeSymbols(Kelto::Str("Ann[b]"))->ToUTF8();
    harness.Check(Text(box->infoLabel) == "Welcome, " + escaped + " and " + escaped + ".", Text(box->infoLabel).c_str());
    harness.Check(x(box->avatarContainer) == -440 && scaleX(box->avatarContainer) == 1 && x(box->arrow) == 460,
                  "a left speaker: portrait at -440, arrow at +460");
    harness.Check(box->container->get_transform()->get_localPosition().y == -240, "a 16:10 screen drops the box 40");
    // UpdateContent hides the area and ShowPortrait alone shows it again, which takes a sprite
    // that has loaded.
    harness.Check(!box->avatarContainer->get_activeSelf(), "no portrait loaded: its area stays hidden");

    // The first tap: the handler ignores its argument, and Over() returns true while lines remain,
    // so the view is not closed.
    box->NextBtnClickHandler(box->boxBg);
    // The next line comes from the dialogue's own fiber and not from the tap, hence the wait; Side
    // 1 tells the second line from the first.
    harness.RunUntil([&] { return box->get_Content() != nullptr && box->get_Content()->get_Side() == 1; }, "the second line", 30);
    harness.Check(x(box->avatarContainer) == 500 && scaleX(box->avatarContainer) == -1 && scaleX(box->icon) == -1 &&
                      scaleX(box->nameLabel) == -1 && x(box->arrow) == -460,
                  "a right speaker: mirrored at 500, arrow at -460");
    harness.Check(Text(box->nameLabel) == escaped, "the name's placeholder");
    box->NextBtnClickHandler(box->boxBg);
    // Waits on the text, since the third line's side and speaker are the same as the first's.
    harness.RunUntil([&] { return Text(box->infoLabel) == "Go."; }, "the third line", 30);
    harness.Check(!Closed(ctx) && !ended, "two taps: the box stays");
    // For the last line Over() returns false, and the handler closes the view.
    box->NextBtnClickHandler(box->boxBg);
    harness.RunUntil([&] { return ended; }, "the last tap ends the dialogue", 30);
    harness.RunFrames(3);
    harness.Check(Closed(ctx), "and closes the box");

    // A tap before any line does nothing.
    auto* fresh = MakeBox(Kelto::New<GameObject>(Kelto::Str("Fresh")));
    // A new box has no content yet, so the handler returns before it would call Over() on null.
    fresh->NextBtnClickHandler(fresh->boxBg);
    harness.Check(fresh->get_Content() == nullptr, "a tap before the first line");
    // The ratio is static state, so it is put back once the box has been checked.
    Zuv::ScreenRatioType = zuv::basal::ZuvScreenRatioType::R1609;
    return harness.Finish();
}

// Covers a dialogue without a box, the curtain pair, the battle kinds with no battle running, and
// the table of names and ids. Except for the dialogue, the actions are stepped by hand, without
// frames.
int RunKinds()
{
    ScreenHarness& harness = Start();
    zuv::testing::FeatureTestContext ctx;

    // A dialogue whose box cannot open ends, saying so, and the scene goes on.
    harness.ExpectError("did not open: the dialogue ends unshown");
    // Registered under the real box's key, so the dialogue's request to open it gets FailedRoot's
    // error result.
    ctx.views->Register(Kelto::New<zuv::basal::View>(Kelto::Str(zuv::basal::ViewKeys::DIALOG_BOX), Kelto::New<FailedRoot>(),
                                                    zuv::basal::ViewType::GUIDE));
    bool unshown = false;
    Zuv::RunFiber(static_cast<System::Collections::IEnumerator*>([](Kelto::Ref<DramaAction> action, bool* done) -> Kelto::Enumerator {
        co_yield action->Run();
        *done = true;
    }(ActionOf(R"({"Type":")" + std::string(L::kDramaActionNames[0]) +
                R"(","Param":{"Dialog":{"Contents":[{"BustID":"sage","BustName":"Sage","Side":0,"Content":"Hello."}]}}})"),
      &unshown)));
    // The flag is set after the action's steps have ended, so reaching it shows that a scene would
    // go on to its next action.
    harness.RunUntil([&] { return unshown; }, "a dialogue without its box ends", 60);
    // Steps an action to its end in one go and ignores what it yields, so it suits kinds that do
    // not depend on frames passing or on a load. An action that returns no steps counts as
    // finished.
    auto run = [](DramaAction* action) {
        Kelto::Handle<System::Collections::IEnumerator> steps(action->Run());
        while (steps.Get() != nullptr && steps->MoveNext())
        {
        }
    };
    // The index is the place in the name table, not the kind's id: index 9, for instance, has id
    // 11 in the table below.
    auto named = [](int i) { return std::string(L::kDramaActionNames[i]); };
    // A row without "Param", for kinds that need no record.
    auto plain = [&](int i) { return ActionOf(R"({"Type":")" + named(i) + R"("})"); };

    // The curtain: a close hides it run or skipped, a skipped show leaves it.
    auto* curtain = Kelto::New<GameObject>(Kelto::Str(L::kDramaCurtain));
    // (The renderer has no getter of its own: the collider, switched with
    // it, tells.)
    curtain->AddComponent<LudraEngine::SpriteRenderer>();
    // The order of the next four steps matters: each starts from the state in which a wrong result
    // would show.
    auto* area = curtain->AddComponent<LudraEngine::BoxCollider>();
    auto shown = [&] { return area->get_enabled(); };
    auto hidden = [&] { return !area->get_enabled(); };
    run(plain(9));
    harness.Check(hidden(), "a close hides the curtain");
    // Tried while the curtain is hidden, because a skip that showed it would go unnoticed on a
    // visible one.
    plain(8)->Skip();
    harness.Check(hidden(), "a skipped show leaves it hidden");
    run(plain(8));
    harness.Check(shown(), "a show shows it");
    // The show just before makes this a real change from on to off.
    plain(9)->Skip();
    harness.Check(hidden(), "a skipped close hides it");

    // Outside a battle the battle kinds need no stage.
    Zuv::IsInBattle = false;
    // These four have no check of their own; they pass by coming to an end with no stage to act
    // on.
    plain(6)->Skip();
    run(ActionOf(R"({"Type":")" + named(14) + R"(","Param":{"ChangeBattleOPUIVisible":{"Visible":true}}})"));
    run(plain(2));
    run(plain(3));
    // 3 × 100 + 2 = 302.
    harness.Check(TriggerAvatarDramaAction::BattlerOf(3, 2) == 302, "formation 3, position 2: battler 302");

    // Every shipped kind by its name, with its id.
    const int ids[15] = {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    bool all = true;
    for (int i = 0; i < 15; ++i)
        all = all && DramaActionType::ForName(Kelto::Str(named(i)))->get_ID() == ids[i];
    harness.Check(all, "the fifteen action kinds");
    return harness.Finish();
}

// A criterion's wait as a fiber; true once it ended.
struct Waiting
{
    Kelto::Handle<DramaCriteria> criterion;
    // Written by the fiber through a pointer to this field, so a Waiting must stay where it is
    // until its criterion is met.
    bool met = false;
};

// Builds the criterion from a JSON row and starts waiting in a fiber. It returns at once, and
// w.met turns true in a later frame.
void Wait(Waiting& w, const std::string& type, const std::string& param)
{
    // With an empty param the row is just {"Type":"..."}; otherwise the given object is added as
    // "Param".
    auto* info = zuv::util::JsonUtil::ToObject<ZuvDramaCriteriaInfo>(
        Kelto::Str(R"({"Type":")" + type + R"(")" + (param.empty() ? "" : R"(,"Param":)" + param) + "}"));
    w.criterion = Kelto::Handle<DramaCriteria>(Kelto::NotNull(info)->CreateCriteria());
    Zuv::RunFiber(static_cast<System::Collections::IEnumerator*>([](Kelto::Ref<DramaCriteria> c, bool* met) -> Kelto::Enumerator {
        co_yield c->Wait();
        *met = true;
    }(w.criterion.Get(), &w.met)));
}

// Lets three criteria wait at the same time, then fires near misses and matches, so that each is
// seen to ignore what is not its own.
int RunCriteria()
{
    ScreenHarness& harness = Start();
    zuv::testing::FeatureTestContext ctx;
    using zuv::battlestage::StageBattlefield;
    using zuv::battlestage::StageBattler;
    auto* events = zuv::battlestage::BattleStageEvents::get_Instance();
    auto* stage = zuv::battlestage::BattleStage::Create();
    auto* field = Kelto::New<StageBattlefield>();
    stage->battlefield = field;
    // Makes the hand-built stage the current one; its battlefield carries the wave and round the
    // events are fired under.
    Zuv::set_CurrBattleStage(stage);
    // Moves the battlefield to a wave and round. Waves count from 1 here but the model's index
    // from 0, so wave 2 is index 1; the round is stored as given.
    auto at = [&](int32_t wave, int32_t round) {
        auto* model = Kelto::New<zuv::battle::ZuvWaveModel>();
        model->SetIndex(wave - 1);
        field->mCurrWave = model;
        field->mCurrRound = round;
    };
    auto named = [](int i) { return std::string(L::kDramaCriteriaNames[i]); };

    Waiting round;
    Wait(round, named(5), R"({"RoundStart":{"Wave":2,"Round":1}})");
    Waiting battle;
    Wait(battle, named(0), R"({"BattleStart":{"Wave":1}})");
    Waiting skill;
    Wait(skill, named(3), R"({"UseSkillStart":{"Camp":"ATTACK","PosIndex":3,"Wave":1,"Round":2}})");
    // Gives the three fibers time to start listening; an event fired before that would be missed.
    harness.RunFrames(2);
    at(1, 1);
    // The right event and round in the wrong wave: the criterion has to look at the wave too.
    events->onRoundStart->Trigger(field, nullptr);
    harness.RunFrames(2);
    harness.Check(!round.met, "round 1 of wave 1 leaves wave 2's round 1 waiting");
    events->onReadyToStartBattle->Trigger(field, nullptr);
    harness.RunFrames(2);
    harness.Check(battle.met, "wave 1 ready: its battle start is met");

    // The two battlers share position 3 and differ in camp alone, so the camp must decide.
    auto* wrong = Kelto::New<StageBattler>();
    wrong->camp = zuv::battle::Camp::DEFEND;
    wrong->positionIndex = 3;
    auto* right = Kelto::New<StageBattler>();
    right->camp = zuv::battle::Camp::ATTACK;
    right->positionIndex = 3;
    // Set before the event, so that wave and round already fit and the defender's camp is the one
    // mismatch.
    at(1, 2);
    events->onUseSkillStart->Trigger(wrong, zuv::battlestage::UseSkillArgs::Create(1));
    harness.RunFrames(2);
    harness.Check(!skill.met, "a defender's skill at position 3 does not count");
    // The record names no skill, so an id as arbitrary as 777 has to count.
    events->onUseSkillStart->Trigger(right, zuv::battlestage::UseSkillArgs::Create(777));
    harness.RunFrames(2);
    harness.Check(skill.met, "any skill of the attacker at 3 in wave 1's round 2");

    // The first criterion has been waiting since the start, and the earlier miss must not have
    // used it up.
    at(2, 1);
    events->onRoundStart->Trigger(field, nullptr);
    harness.RunFrames(2);
    harness.Check(round.met, "wave 2's first round");
    // All three are met by now, so a listener still present would be one that a finished criterion
    // left behind.
    harness.Check(events->onRoundStart->get_IsEmpty() && events->onUseSkillStart->get_IsEmpty() &&
                      events->onReadyToStartBattle->get_IsEmpty(),
                  "met criteria leave no listener");

    bool all = true;
    // A 0 marks a name that is not looked up, here indexes 1 and 2, which leaves eight of the ten.
    const int ids[10] = {1, 0, 0, 4, 5, 6, 7, 8, 9, 10};
    for (int i = 0; i < 10; ++i)
        if (ids[i] != 0)
            all = all && DramaCriteriaType::ForName(Kelto::Str(named(i)))->get_ID() == ids[i];
    harness.Check(all, "the eight criterion kinds of the story");
    // The current stage is global, so it is cleared before the harness finishes.
    Zuv::set_CurrBattleStage(nullptr);
    return harness.Finish();
}
}  // namespace dramaactions
KELTO_DEFINE_NAMED(dramaactions::FailedRoot, "Tests", "DramaFailedRoot")

TEST(DramaActions, ADialogueShowsItsLinesInTheBoxUntilTheLastTapClosesIt)
{
    // In this style the child process starts the test binary anew instead of going on from a fork,
    // so the engine is set up in a fresh process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The scenario runs in the child, and what Finish() returns is its exit code; anything but 0
    // fails the test here.
    EXPECT_EXIT(std::exit(dramaactions::RunDialogue()), ::testing::ExitedWithCode(0), "");
}

TEST(DramaActions, TheCurtainAndTheBattleKindsRunAndSkipAsTheyShould)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A process of its own also keeps the curtain object and Zuv's static state away from the
    // other scenarios.
    EXPECT_EXIT(std::exit(dramaactions::RunKinds()), ::testing::ExitedWithCode(0), "");
}

TEST(DramaCriterias, AreMetByTheirOwnEventOnlyAndLeaveNoListener)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The shared BattleStageEvents instance lives in the child process, so its listeners cannot
    // reach another test.
    EXPECT_EXIT(std::exit(dramaactions::RunCriteria()), ::testing::ExitedWithCode(0), "");
}
