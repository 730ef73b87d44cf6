// The guide's screens made in code over a manager whose current step the
// test sets: the pointer's container, place and scale by the step, a tap on
// the pointer (the operation first, then the screens closed and the next
// step), a tap beside it (a hint and the focus again), the focus shrinking
// onto the target, and the introduction bubble's layout on its fourth frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/AssetTestSupport.h"
#include "Tests/vask/zuv/FeatureTestSupport.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/guide/GuideManager.h"
#include "vask/zuv/guide/GuideModel.h"
#include "vask/zuv/guide/GuideScreens.h"
#include "vask/zuv/guide/ZuvGuideLiterals.h"
#include "vask/zuv/util/JsonUtil.h"

namespace guidescreens
{
namespace L = LudraLiterals;
using namespace vask::zuv::basal;
using LudraEngine::GameObject;
using LudraEngine::Vector3;
using vask::zuv::Zuv;

// Given to the harness as its class hook; it names the component that RunScreens puts on the root
// object.
void DeclareClasses()
{
    Kelto::ClassOf<assettest::FiberRoot>();
}

// The false passed to SetParent keeps the child's local transform as it is, so a new child sits at
// its parent's origin.
GameObject* Child(GameObject* parent, const char* name)
{
    auto* child = Kelto::New<GameObject>(Kelto::Str(name));
    child->get_transform()->SetParent(parent->get_transform(), false);
    return child;
}

// Local scale, the same value the screens write, so no parent's scale enters the checks.
Vector3 Scale(GameObject* obj)
{
    return obj->get_transform()->get_localScale();
}

Vector3 At(GameObject* obj)
{
    return obj->get_transform()->get_localPosition();
}

// Goes through the game's own JSON reader, so enum fields are given by name, as in
// "FUN_OPEN_GUIDE".
GuideStep* StepOf(const std::string& json)
{
    return vask::zuv::util::JsonUtil::ToObject<GuideStep>(Kelto::Str(json));
}

// The manager with a guide of one step under way at it.
GuideManager* ManagerShowing(GuideStep* step)
{
    // The ids have to agree: the guide lists the step's ID, and guideStepMap finds the step under
    // that same ID. The current guide and step are set directly, so no conditions have to be met
    // to start the guide.
    GuideManager* manager = GuideManager::Create();
    auto* guide = Kelto::New<Guide>();
    guide->set_ID(1);
    guide->set_StepIDs(Kelto::New<Guide::Numbers>());
    guide->get_StepIDs()->Add(step->ID);
    // Equal to the count of steps, so finishing the single step ends the guide; the tap check
    // further down relies on it.
    guide->set_CompleteProgress(1);
    guide->set_State(GuideState::UNDER_WAY);
    manager->guideMap->set_Item(1, guide);
    manager->guideOrder->Add(guide);
    manager->guideStepMap->set_Item(step->ID, step);
    manager->curGuide = guide;
    manager->curStep = step;
    // CurrentStep in the screens looks here, so a second call switches them to another step.
    Zuv::set_GuideManager(manager);
    return manager;
}

// One long scenario whose parts build on each other: the views registered at the top, the step and
// the enabled screen carry over from check to check, so the order matters. The result of Finish
// becomes the exit code of the process.
int RunScreens()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Launch();
    Zuv::Init();
    Zuv::SetupLudraRoot(Kelto::New<GameObject>(Kelto::Str("Root"))->AddComponent<assettest::FiberRoot>());
    vask::zuv::testing::FeatureTestContext ctx;
    // A tap on the pointer closes these two without asking whether they are open, so both have to
    // be known to the view manager.
    for (const char* key : {ViewKeys::GUIDE_MASK_VIEW, ViewKeys::GUIDE_VIEW})
        ctx.AddView(key, ViewType::GUIDE);
    // A bare object without the bubble's controller: this view serves only to show that the tap
    // closes it. The bubble itself is built separately near the end.
    auto* introduceRoot = Kelto::New<GameObject>(Kelto::Str("IntroduceView"));
    introduceRoot->SetActive(false);
    ctx.views->Register(Kelto::New<View>(Kelto::Str(ViewKeys::INTRODUCE_BOX), Kelto::New<GameObjectViewRootLoader>(introduceRoot),
                                         ViewType::GUIDE));

    // The pointer screen as its prefab lays it out.
    auto* screen = Kelto::New<GameObject>(Kelto::Str("Guide"));
    // Inactive until its fields are filled, because Start insists on the containers and the
    // background being there. The same pattern is used for the focus and the bubble.
    screen->SetActive(false);
    auto* pointers = screen->AddComponent<GuideUIController>();
    pointers->identifyContainer = Child(screen, "identify");
    pointers->funOpenContainer = Child(screen, "funOpen");
    pointers->emptyContainer = Child(screen, "empty");
    pointers->bg = Child(screen, "bg");
    for (GameObject* part : {pointers->identifyContainer.Get(), pointers->funOpenContainer.Get(), pointers->emptyContainer.Get()})
        part->SetActive(false);
    // The focus screen, a view of its own that closes itself.
    auto* focusRoot = Kelto::New<GameObject>(Kelto::Str("Focus"));
    focusRoot->SetActive(false);
    auto* focus = focusRoot->AddComponent<GuideAnimeUIController>();
    focus->anime = Child(focusRoot, "ring");
    ctx.views->Register(Kelto::New<View>(Kelto::Str(ViewKeys::GUIDE_ANIME_VIEW), Kelto::New<GameObjectViewRootLoader>(focusRoot),
                                         ViewType::GUIDE));

    // Scale 1 and Reversal true make the expected scale (-1.3, 1.3, 1.3). UPGRADE_SKILL is an
    // operation that only raises onGuideOperate, so the tap needs no game service.
    GuideStep* step = StepOf(R"({"ID":7,"DisplayType":"FUN_OPEN_GUIDE","DisplayScale":1,"Reversal":true,)"
                             R"("DisplayX":120,"DisplayY":-60,"OperationType":"UPGRADE_SKILL"})");
    GuideManager* manager = ManagerShowing(step);
    screen->SetActive(true);
    harness.RunFrames(2);
    GameObject* shown = pointers->funOpenContainer;
    harness.Check(shown->get_activeSelf() && !pointers->emptyContainer->get_activeSelf() && At(shown).x == 120 &&
                      At(shown).y == -60,
                  "the step's container at the step's place");
    // Exact comparison works, as multiplying 1.3f by 1 changes nothing.
    harness.Check(Scale(shown).x == -1.3f && Scale(shown).y == 1.3f && Scale(shown).z == 1.3f, "mirrored: (-1.3, 1.3, 1.3)");
    // Changing the live step has no effect on the pointer by itself. The layout runs once per
    // enabling, hence the switch off and on again.
    step->Reversal = false;
    screen->SetActive(false);
    harness.Check(!shown->get_activeSelf(), "disabled: the pointers hidden");
    screen->SetActive(true);
    harness.RunFrames(1);
    harness.Check(Scale(shown).x == 1.3f, "not mirrored: (1.3, 1.3, 1.3)");

    // Beside the pointer: a hint for 1.5 s and the focus again.
    std::vector<std::pair<std::string, float>> tips;
    vask::zuv::MainEvents::get_INS()->onRequestTipBoxOpen->Add(
        vask::zuv::MainEvents::E<vask::zuv::TipBoxArgs*>::Handler::FromLambda(
            [&](auto* info) { tips.push_back({info->Args->get_Tip()->ToUTF8(), info->Args->get_Time()}); }));
    // The handler is called directly, so this covers what a tap does and not how the click is
    // delivered.
    pointers->BgClickHandler(pointers->bg);
    harness.RunFrames(2);
    harness.Check(tips.size() == 1 && tips[0].first == L::kGuideBgTapHint && tips[0].second == 1.5f, "the hint for 1.5 s");
    // Two frames in, the ring is still well on its way from 25 to 0, so a scale above 1 shows that
    // it is playing.
    harness.Check(ctx.views->IsOpened(Kelto::Str(ViewKeys::GUIDE_ANIME_VIEW)) && Scale(focus->anime).x > 1 &&
                      At(focus->anime).x == 120,
                  "the focus plays on the target");
    harness.RunUntil([&] { return !ctx.views->IsOpened(Kelto::Str(ViewKeys::GUIDE_ANIME_VIEW)); }, "the focus closes itself", 90);
    // A small tolerance instead of exactly 0 for the tween's last value.
    harness.Check(Scale(focus->anime).x < 0.05f, "shrunk to nothing");
    harness.Check(manager->get_CurStep() == step, "a tap beside the pointer leaves the step");

    // The pointer: the operation first, then the screens, then the next step.
    std::vector<std::string> order;
    // Both listeners write to one list, so the list records the order between two separate events.
    vask::zuv::MainEvents::get_INS()->onGuideOperate->Add(
        vask::zuv::MainEvents::E<vask::zuv::GuideOperateArgs*>::Handler::FromLambda([&](auto*) { order.push_back("operation"); }));
    GuideEvents::get_INS()->onGuideDisappeared->Add(
        GuideEvents::E::Handler::FromLambda([&](auto*) { order.push_back("next"); }));
    // The tap closes these only if they are open, so they are opened first to take that path.
    ctx.views->OpenView(Kelto::Str(ViewKeys::GUIDE_ANIME_VIEW), nullptr);
    ctx.views->OpenView(Kelto::Str(ViewKeys::INTRODUCE_BOX), nullptr);
    harness.RunFrames(2);
    harness.Check(ctx.views->IsOpened(Kelto::Str(ViewKeys::INTRODUCE_BOX)), "the introduction open");
    ctx.closed.clear();
    pointers->GuideContainerClickHandler(shown);
    harness.RunFrames(2);
    // Comparing the whole list also proves that each event came exactly once.
    harness.Check(order == std::vector<std::string>{"operation", "next"}, "the operation before the next step");
    harness.Check(!ctx.views->IsOpened(Kelto::Str(ViewKeys::GUIDE_ANIME_VIEW)) &&
                      !ctx.views->IsOpened(Kelto::Str(ViewKeys::INTRODUCE_BOX)),
                  "the open focus and introduction closed");
    harness.Check(manager->GetGuide(1)->get_State() == GuideState::END && manager->get_CurGuide() == nullptr,
                  "the step finished, its guide with it");
    // Puts the pointer screen away before the manager is replaced for the bubble.
    screen->SetActive(false);

    // The introduction bubble: laid out on its fourth frame.
    auto* bubble = Kelto::New<GameObject>(Kelto::Str("Introduce"));
    bubble->SetActive(false);
    bubble->AddComponent<vask::widgets::UIPanel>();
    auto* box = bubble->AddComponent<IntroduceBoxController>();
    box->bg = Child(bubble, "bg");
    // Hidden by hand, since the bubble's code hides it only on disabling; the check of the first
    // frames would fail otherwise.
    box->bg->SetActive(false);
    box->infoLabel = Child(bubble, "info");
    box->infoLabel->AddComponent<vask::widgets::UILabel>();
    // The y of 12 is there to be kept: the layout may change only the label's x.
    box->infoLabel->get_transform()->set_localPosition(Vector3(0, 12, 0));
    // Carries no display place or scale, because the bubble reads nothing but the Introduce
    // record.
    GuideStep* told = StepOf(R"({"ID":20,"DisplayType":"EMPTY","GuideStepParam":{"Introduce":)"
                             R"({"X":100,"Y":-50,"Reversal":false,"Content":"Tap here"}}})");
    ManagerShowing(told);
    // Reads a missing text as empty, so the checks accept either form.
    auto text = [&] {
        System::String* t = box->infoLabel->GetComponent<vask::widgets::UILabel>()->get_text();
        return t != nullptr ? t->ToUTF8() : std::string();
    };
    bubble->SetActive(true);
    harness.RunFrames(3);
    harness.Check(!box->bg->get_activeSelf() && text().empty(), "nothing in the first three frames");
    harness.RunFrames(1);
    // The 90 is the default from the controller's Ctor, as the test does not set infoX.
    harness.Check(box->bg->get_activeSelf() && text() == "Tap here" && At(bubble).x == 100 && At(bubble).y == -50 &&
                      Scale(box->bg).x == 1 && At(box->infoLabel).x == 90 && At(box->infoLabel).y == 12,
                  "the fourth: at (100, -50), the text at x 90");
    // No frame is run before the check: the clearing happens inside SetActive, through OnDisable.
    bubble->SetActive(false);
    harness.Check(!box->bg->get_activeSelf() && text().empty(), "disabled: emptied and hidden");
    told->GuideStepParam->Introduce->Reversal = true;
    bubble->SetActive(true);
    // Four frames again, because the counter went back to 0 at the first layout.
    harness.RunFrames(4);
    harness.Check(Scale(box->bg).x == -1 && At(box->infoLabel).x == -90, "mirrored: the text at x -90");
    // Uninstalls the manager so that it does not outlast the scenario.
    Zuv::set_GuideManager(nullptr);
    return harness.Finish();
}
}  // namespace guidescreens

TEST(GuideScreens, PointTheStepFocusOnItAndIntroduceIt)
{
    // In this style the child process starts the test binary anew and runs only this test, so the
    // engine comes up in a fresh process and leaves no state in the parent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A failed check has to reach the parent as an exit code other than 0, which makes this
    // expectation fail.
    EXPECT_EXIT(std::exit(guidescreens::RunScreens()), ::testing::ExitedWithCode(0), "");
}
