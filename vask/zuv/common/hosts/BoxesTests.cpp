// The box hosts, the message box and the text tip on the player's own
// frames: boxes handed over through the main events, their depths above the
// box panel, their animations on the tweening kit, and the tip's timing.
#include <gtest/gtest.h>

#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Time.h"
#include "LudraEngine/Transform.h"
#include "Platform/Script/TweenKit/TweenKit.h"
#include "Tests/vask/zuv/AssetTestSupport.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/view/ViewHost.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/common/hosts/MessageBoxController.h"
#include "vask/zuv/common/hosts/PopBoxContainer.h"
#include "vask/zuv/common/hosts/ZuvMainUiLiterals.h"
#include "vask/zuv/common/hosts/ZuvUI.h"
#include "vask/zuv/context/Zuv.h"

KELTO_DEFINE_NAMED(assettest::FiberRoot, "Tests", "FiberRoot")

namespace
{
using namespace vask::zuv;
using LudraEngine::GameObject;

void DeclareClasses()
{
    Kelto::ClassOf<assettest::FiberRoot>();
    Kelto::ClassOf<basal::PrefabToken>();
    Kelto::ClassOf<TweenKit::TweenDriver>();
    Kelto::ClassOf<vask::widgets::UIPanel>();
    Kelto::ClassOf<vask::widgets::UISprite>();
    Kelto::ClassOf<vask::widgets::UILabel>();
    Kelto::ClassOf<main::PopBoxContainer>();
    Kelto::ClassOf<main::ConfirmBoxController>();
    Kelto::ClassOf<tipbox::TipBoxController>();
}

float Now()
{
    return LudraEngine::Time::get_realtimeSinceStartup();
}

GameObject* NewObject(const char* name, GameObject* parent = nullptr)
{
    auto* go = Kelto::New<GameObject>(Kelto::Str(name));
    if (parent != nullptr)
        go->get_transform()->set_parent(parent->get_transform());
    return go;
}

// A box with `panels` panels (one on the box, the rest on children).
GameObject* NewBox(const char* name, int panels)
{
    GameObject* box = NewObject(name);
    box->AddComponent<vask::widgets::UIPanel>();
    for (int i = 1; i < panels; ++i)
        NewObject("Part", box)->AddComponent<vask::widgets::UIPanel>();
    return box;
}

std::string Depths(GameObject* box)
{
    std::string text;
    Kelto::Array<vask::widgets::UIPanel*>* panels =
        box->get_transform()->GetComponentsInChildren<vask::widgets::UIPanel>(true);
    for (int32_t i = 0; i < panels->m_Length; ++i)
        text += (i ? " " : "") + std::to_string((*panels)[i]->get_depth());
    return text;
}

MainEvents* Events()
{
    return MainEventsEx::GetMainEvents(nullptr);
}

// The context with its asset storage and a view manager, fibers on its root.
basal::ViewManager* StartContext(ScreenHarness& harness)
{
    Zuv::Init();
    Zuv::SetupLudraRoot(NewObject("Root")->AddComponent<assettest::FiberRoot>());
    basal::ViewManager* views = Kelto::New<basal::ViewManager>();
    Zuv::AddElement(Zuv::KeyOf<basal::ViewManager>(), views);
    // The box panel's depth is the base of every box.
    GameObject* boxPanel = NewObject("BoxPanel");
    boxPanel->AddComponent<vask::widgets::UIPanel>()->set_depth(10);
    static Kelto::Handle<GameObject> keptPanel;
    keptPanel = Kelto::Handle<GameObject>(boxPanel);
    basal::ViewHost::boxPanel = basal::ViewHost::ObjectSource::FromLambda([]() { return keptPanel.Get(); });
    harness.RunFrames(1);
    return views;
}

void Open(int32_t id, GameObject* box)
{
    Events()->onRequestPopBoxOpen->Trigger(nullptr, RequestPopBoxOpenArgs::Create(id, box));
}

void Close(int32_t id)
{
    Events()->onRequestPopBoxClose->Trigger(nullptr, RequestPopBoxCloseArgs::Create(id));
}

bool Alive(GameObject* go)
{
    return LudraEngine::Object::op_Implicit(go);
}

int RunPopBoxes()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    basal::ViewManager* views = StartContext(harness);
    GameObject* host = NewObject(LudraLiterals::kSharedViewRootNames[5]);
    auto* container = host->AddComponent<main::PopBoxContainer>();
    container->bg = NewObject("Bg", host);
    views->Register(Kelto::New<basal::View>(Kelto::Str(basal::ViewKeys::POP_BOX_CONTAINER_VIEW),
                                            Kelto::New<basal::GameObjectViewRootLoader>(host), basal::ViewType::BOX));
    harness.RunFrames(1);  // the container's Start subscribes

    // Ids 1 and 50: contiguous depths from base + 6001.
    Kelto::Handle<GameObject> one(NewBox("One", 2)), fifty(NewBox("Fifty", 1));
    Open(1, one.Get());
    Open(50, fifty.Get());
    harness.Check(Depths(one.Get()) == "6011 6012" && Depths(fifty.Get()) == "6013",
                  (Depths(one.Get()) + " / " + Depths(fifty.Get())).c_str());
    harness.Check(one->get_transform()->get_parent() == host->get_transform(), "the box is the container's child");
    // The container's view opens a frame later and puts its panels in the box
    // layer's block; the boxes keep their depths above the box panel.
    harness.RunFrames(2);
    harness.Check(views->IsOpened(Kelto::Str(basal::ViewKeys::POP_BOX_CONTAINER_VIEW)) &&
                      Depths(one.Get()) == "6011 6012" && Depths(fifty.Get()) == "6013",
                  (Depths(one.Get()) + " / " + Depths(fifty.Get())).c_str());

    // A second box for a shown id is destroyed; id 10000 never reaches the map.
    Kelto::Handle<GameObject> again(NewBox("Again", 1)), reserved(NewBox("Reserved", 1));
    Open(1, again.Get());
    Open(main::PopBoxContainer::kReservedID, reserved.Get());
    Close(main::PopBoxContainer::kReservedID);
    Close(77);  // not shown: ignored
    harness.RunFrames(1);
    harness.Check(!Alive(again.Get()) && Alive(reserved.Get()) && container->boxMap->get_Count() == 2,
                  "a shown id keeps its box; 10000 and unknown ids change nothing");

    // Closing 50 shrinks and destroys only it; the background goes.
    Close(50);
    harness.Check(!container->bg->get_activeSelf(), "the background hides");
    const float start = Now();
    harness.RunUntil([&] { return !Alive(fifty.Get()); }, "the id-50 box goes", 120);
    harness.Check(Now() - start < 0.3f && Alive(one.Get()) && container->boxMap->get_Count() == 1,
                  "only the id-50 box went");

    // The last close shrinks the container for 0.2 s, then closes the view.
    Close(1);
    const float last = Now();
    harness.RunUntil([&] { return !Alive(one.Get()); }, "the last box goes", 120);
    const float took = Now() - last;
    harness.Check(took > 0.18f && took < 0.3f, std::to_string(took).c_str());
    harness.RunFrames(2);
    harness.Check(!views->IsOpened(Kelto::Str(basal::ViewKeys::POP_BOX_CONTAINER_VIEW)) && !host->get_activeSelf(),
                  "the container view closed");

    // The next box starts again at base + 6001.
    Kelto::Handle<GameObject> next(NewBox("Next", 1));
    Open(1, next.Get());
    harness.Check(Depths(next.Get()) == "6011", Depths(next.Get()).c_str());
    return harness.Finish();
}

// The confirm box is in place with its depths as it opens: a second
// request in the same frame replaces it and takes the same depths, which
// the view's opening a frame later leaves as they are.
int RunConfirmBox()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    basal::ViewManager* views = StartContext(harness);
    GameObject* host = NewObject("ConfirmHost");
    auto* confirm = host->AddComponent<main::ConfirmBoxController>();
    confirm->bg = NewObject("Bg", host);
    views->Register(Kelto::New<basal::View>(Kelto::Str(basal::ViewKeys::CONFIRM_BOX_CONTAINER_VIEW),
                                            Kelto::New<basal::GameObjectViewRootLoader>(host), basal::ViewType::BOX));
    harness.RunFrames(1);  // Start subscribes

    Kelto::Handle<GameObject> first(NewBox("First", 2)), second(NewBox("Second", 2));
    Events()->onRequestConfirmBoxOpen->Trigger(nullptr, RequestConfirmBoxArgs::Create(first.Get()));
    harness.Check(first->get_transform()->get_parent() == host->get_transform() && Depths(first.Get()) == "6011 6012",
                  ("on open: " + Depths(first.Get())).c_str());
    Events()->onRequestConfirmBoxOpen->Trigger(nullptr, RequestConfirmBoxArgs::Create(second.Get()));
    harness.Check(second->get_transform()->get_parent() == host->get_transform() && Depths(second.Get()) == "6011 6012",
                  ("the second: " + Depths(second.Get())).c_str());
    harness.RunFrames(3);
    harness.Check(!Alive(first.Get()) && views->IsOpened(Kelto::Str(basal::ViewKeys::CONFIRM_BOX_CONTAINER_VIEW)) &&
                      Depths(second.Get()) == "6011 6012",
                  ("once open: " + Depths(second.Get())).c_str());
    Events()->onRequestConfirmBoxClose->Trigger(nullptr, nullptr);
    harness.RunFrames(2);
    harness.Check(!Alive(second.Get()), "the close gives the box back");
    return harness.Finish();
}

int RunTip()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    StartContext(harness);
    GameObject* host = NewObject("TipBox");
    auto* tip = host->AddComponent<tipbox::TipBoxController>();
    tip->container = NewObject("Container", host);
    auto* fade = tip->container->AddComponent<vask::widgets::UISprite>();
    tip->tipLabel = NewObject("Label", tip->container);
    auto* label = tip->tipLabel->AddComponent<vask::widgets::UILabel>();
    tip->bg = NewObject("TipBg", host);
    auto* bg = tip->bg->AddComponent<vask::widgets::UISprite>();
    harness.RunFrames(1);
    harness.Check(!tip->container->get_activeSelf(), "hidden at the start");

    // A tip of 1.5 s: fully shown 1.5 s, faded in 0.5 s, then hidden with alpha 1.
    Events()->onRequestTipBoxOpen->Trigger(nullptr, TipBoxArgs::Create(Kelto::Str("Not enough gold"), 1.5f));
    const float start = Now();
    harness.Check(tip->container->get_activeSelf() && bg->get_width() == label->get_width() + 15,
                  "shown, the background 15 wider than the label");
    harness.RunUntil([&] { return Now() - start >= 1.45f; }, "1.45 s", 200);
    harness.Check(fade->get_alpha() == 1.0f, "fully shown for its time");
    harness.RunUntil([&] { return Now() - start >= 1.75f; }, "1.75 s", 200);
    harness.Check(fade->get_alpha() > 0.0f && fade->get_alpha() < 1.0f, "fading");
    harness.RunUntil([&] { return !tip->container->get_activeSelf(); }, "the tip hides", 200);
    const float hidden = Now() - start;
    harness.Check(hidden > 1.95f && hidden < 2.06f, std::to_string(hidden).c_str());
    harness.Check(fade->get_alpha() == 1.0f && !tip->bg->get_activeSelf(), "its alpha reset");

    // A second tip 1 s after the first restarts the timing.
    Events()->onRequestTipBoxOpen->Trigger(nullptr, TipBoxArgs::Create(Kelto::Str("first"), 1.5f));
    const float first = Now();
    harness.RunUntil([&] { return Now() - first >= 1.0f; }, "1 s", 200);
    Events()->onRequestTipBoxOpen->Trigger(nullptr, TipBoxArgs::Create(Kelto::Str("second"), 1.5f));
    const float second = Now();
    harness.RunUntil([&] { return Now() - second >= 1.45f; }, "1.45 s after the second", 200);
    harness.Check(
        fade->get_alpha() == 1.0f && tip->container->get_activeSelf() && label->get_text()->ToUTF8() == "second",
        "the second tip stays its own 1.5 s");
    return harness.Finish();
}
}  // namespace

TEST(PopBoxContainer, BoxesStackTheirDepthsCloseAloneAndTheLastClosesTheView)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunPopBoxes()), ::testing::ExitedWithCode(0), "");
}

TEST(ConfirmBoxController, ABoxTakesItsPlaceAndDepthsAsItOpensAndASecondReplacesIt)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunConfirmBox()), ::testing::ExitedWithCode(0), "");
}

TEST(TipBoxController, ATipStaysItsTimeFadesAndANewOneRestartsIt)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunTip()), ::testing::ExitedWithCode(0), "");
}
