// Script behaviours in the real player: the shell's headless start-up over a
// data folder whose first scene holds a behaviour, frames driven by the
// headless host on its virtual clock, which is also the engine's clock.
#include <gtest/gtest.h>


#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <source_location>
#include <string>
#include <vector>

#include "Classes/LudraAppController.h"
#include "Classes/PlayerScripts/PlayerScripts.h"
#include "LudraEngine/Camera.h"
#include "LudraEngine/Component.h"
#include "LudraEngine/ScriptableObject.h"
#include "LudraEngine/Time.h"
#include "LudraEngine/YieldInstructions.h"
#include "Platform/Native/UIKit/Host.h"
#include "Platform/Native/UIKit/Touches.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/IMGUI/Events/GUIEventManager.h"
#include "Runtime/IMGUI/Runtime/GUIManager.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/KeltoBridge/KeltoBridge.h"
#include "Tests/ScreenHarness/HeadlessPlayerData.h"
#include "tools/assetwriter/AssetWriter/AssetBundleWriter.h"

// What the scripts did, with the frame and the time they saw. Kept in static
// storage: the engine's memory manager, which serves operator new, is gone
// once the player has shut down, and the checks read the record after that.
namespace PlayerScriptsTest
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

struct Event
{
    const char* what;
    int32_t frame;
    float time;
};
Event gEvents[4096];
int gEventCount = 0;

void Note(const char* what)
{
    if (gEventCount < int(sizeof gEvents / sizeof gEvents[0]))
        gEvents[gEventCount++] = {what, LudraEngine::Time::get_frameCount(), LudraEngine::Time::get_time()};
}

int Count(const char* what)
{
    int n = 0;
    for (int i = 0; i < gEventCount; ++i)
        n += std::strcmp(gEvents[i].what, what) == 0 ? 1 : 0;
    return n;
}

// The first event of that name, or -1.
int First(const char* what)
{
    for (int i = 0; i < gEventCount; ++i)
        if (std::strcmp(gEvents[i].what, what) == 0)
            return i;
    return -1;
}

class LifeCycle : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Awake, ()) { Note("Awake"); }
    KELTO_METHOD_DECL(void, OnEnable, ()) { Note("OnEnable"); }
    KELTO_METHOD_DECL(void, Start, ())
    {
        Note("Start");
        StartCoroutine(Kelto::Str("Steps"));
        Invoke(Kelto::Str("Later"), 0.25f);
    }
    KELTO_METHOD_DECL(void, FixedUpdate, ()) { Note("FixedUpdate"); }
    KELTO_METHOD_DECL(void, Update, ()) { Note("Update"); }
    KELTO_METHOD_DECL(void, LateUpdate, ()) { Note("LateUpdate"); }
    KELTO_METHOD_DECL(void, OnDisable, ()) { Note("OnDisable"); }
    KELTO_METHOD_DECL(void, OnDestroy, ()) { Note("OnDestroy"); }
    KELTO_METHOD_DECL(void, Later, ()) { Note("Later"); }
    KELTO_METHOD_DECL(Kelto::Enumerator, Steps, ())
    {
        Note("Steps begin");
        co_yield nullptr;
        Note("Steps after null");
        co_yield Kelto::New<LudraEngine::WaitForSeconds>(0.5f);
        Note("Steps after seconds");
    }
};

// Updates in execution order, whatever the order of the scene's file.
class Early : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Update, ()) { Note("Early Update"); }
};

class Late : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Update, ()) { Note("Late Update"); }
};

class ThrowingAwake : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Awake, ())
    {
        Note("Throwing Awake");
        Kelto::Raise<System::InvalidOperationException>("awake failed");
    }
    KELTO_METHOD_DECL(void, OnEnable, ()) { Note("Throwing OnEnable"); }
    KELTO_METHOD_DECL(void, Start, ()) { Note("Throwing Start"); }
    KELTO_METHOD_DECL(void, Update, ()) { Note("Throwing Update"); }
    KELTO_METHOD_DECL(void, OnDisable, ()) { Note("Throwing OnDisable"); }
};

// Main runs as a start of its own, before Start.
class MainAndStart : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Main, ()) { Note("MainAndStart Main"); }
    KELTO_METHOD_DECL(void, Start, ()) { Note("MainAndStart Start"); }
    KELTO_METHOD_DECL(void, FixedUpdate, ()) { Note("MainAndStart FixedUpdate"); }
};

// Stored disabled.
class Sleeper : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Awake, ()) { Note("Sleeper Awake"); }
    KELTO_METHOD_DECL(void, OnEnable, ()) { Note("Sleeper OnEnable"); }
    KELTO_METHOD_DECL(void, Start, ()) { Note("Sleeper Start"); }
    KELTO_METHOD_DECL(void, Update, ()) { Note("Sleeper Update"); }
};

// An asset of the shared assets.
class Settings : public LudraEngine::ScriptableObject
{
    KELTO_SCRIPT_CLASS(LudraEngine::ScriptableObject)
public:
    KELTO_METHOD_DECL(void, Awake, ()) { Note("Settings Awake"); }
    KELTO_METHOD_DECL(void, OnEnable, ()) { Note("Settings OnEnable"); }
    KELTO_METHOD_DECL(void, OnDisable, ()) { Note("Settings OnDisable"); }
    KELTO_METHOD_DECL(void, OnDestroy, ()) { Note("Settings OnDestroy"); }
};
// A widget under the pointer: the mouse messages it hears.
class Tapped : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, OnMouseDown, ()) { Note("OnMouseDown"); }
    KELTO_METHOD_DECL(void, OnMouseDrag, ()) { Note("OnMouseDrag"); }
    KELTO_METHOD_DECL(void, OnMouseUpAsButton, ()) { Note("OnMouseUpAsButton"); }
    KELTO_METHOD_DECL(void, OnMouseUp, ()) { Note("OnMouseUp"); }
    KELTO_METHOD_DECL(void, OnMouseEnter, ()) { Note("OnMouseEnter"); }
    KELTO_METHOD_DECL(void, OnMouseExit, ()) { Note("OnMouseExit"); }
};
// A second widget beside the first.
class Neighbour : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, OnMouseDown, ()) { Note("Neighbour OnMouseDown"); }
    KELTO_METHOD_DECL(void, OnMouseUp, ()) { Note("Neighbour OnMouseUp"); }
    KELTO_METHOD_DECL(void, OnMouseEnter, ()) { Note("Neighbour OnMouseEnter"); }
    KELTO_METHOD_DECL(void, OnMouseOver, ()) { Note("Neighbour OnMouseOver"); }
    KELTO_METHOD_DECL(void, OnMouseExit, ()) { Note("Neighbour OnMouseExit"); }
};
}  // namespace PlayerScriptsTest

KELTO_DEFINE_NAMED(PlayerScriptsTest::Neighbour, "Tests", "Neighbour")
KELTO_DEFINE_NAMED(PlayerScriptsTest::Tapped, "Tests", "Tapped")
KELTO_DEFINE_NAMED(PlayerScriptsTest::Settings, "Tests", "Settings")
KELTO_DEFINE_NAMED(PlayerScriptsTest::Early, "Tests", "Early")
KELTO_DEFINE_NAMED(PlayerScriptsTest::Late, "Tests", "Late")
KELTO_DEFINE_NAMED(PlayerScriptsTest::ThrowingAwake, "Tests", "ThrowingAwake")
KELTO_DEFINE_NAMED(PlayerScriptsTest::MainAndStart, "Tests", "MainAndStart")
KELTO_DEFINE_NAMED(PlayerScriptsTest::Sleeper, "Tests", "Sleeper")

KELTO_DEFINE_NAMED(PlayerScriptsTest::LifeCycle, "Tests", "LifeCycle")

namespace
{
using namespace PlayerScriptsTest;

int gFailures = 0;

void Check(bool condition, const char* what, std::source_location where = std::source_location::current())
{
    if (!condition)
    {
        std::fprintf(stderr, "line %u: check failed: %s\n", unsigned(where.line()), what);
        ++gFailures;
    }
}

void PrintEvents()
{
    for (int i = 0; i < gEventCount; ++i)
        std::fprintf(stderr, "  %s (frame %d, time %.3f)\n", gEvents[i].what, int(gEvents[i].frame),
                     double(gEvents[i].time));
}

void DeclareTestAssembly()
{
    Kelto::DeclareAssembly(::Kelto::kGameAssembly, [] {
        Kelto::ClassOf<LifeCycle>();
        Kelto::ClassOf<Early>();
        Kelto::ClassOf<Late>();
        Kelto::ClassOf<ThrowingAwake>();
        Kelto::ClassOf<Sleeper>();
        Kelto::ClassOf<MainAndStart>();
        Kelto::ClassOf<Settings>();
        Kelto::ClassOf<Tapped>();
        Kelto::ClassOf<Neighbour>();
    });
}

// One game object with a behaviour of the class (its script record first).
int64_t AddScripted(BundleFileBuilder& scene, const char* scriptClass, int32_t executionOrder = 0)
{
    const int64_t script = scene.AddScript(::Kelto::kGameAssembly, "Tests", scriptClass);
    scene.SetExecutionOrder(script, executionOrder);
    return scene.AddBehaviour(scene.AddGameObject(scriptClass), script, {});
}

// The byte order the data folder is written in.
bool gBigEndian = false;

bool PrepareHeadlessPlayer(HeadlessHost& host, SceneBuilder buildScene)
{
    HeadlessPlayerSetup setup;
    setup.scene = buildScene;
    setup.declareClasses = &DeclareTestAssembly;
    setup.bigEndian = gBigEndian;
    return ::PrepareHeadlessPlayer(host, setup);
}

int RunLifeCycle()
{
    // Like the front's, the host and the controller outlive the engine.
    HeadlessHost& host = *new HeadlessHost();
    Check(PrepareHeadlessPlayer(host, [](BundleFileBuilder& scene, BundleFileBuilder&) { AddScripted(scene, "LifeCycle"); }),
          "prepare");
    LudraAppController& controller = *new LudraAppController();
    host.Launch(controller);
    host.BecomeActive();
    host.RunTurn();
    Check(First("Awake") == 0 && First("OnEnable") == 1, "Awake, then OnEnable, at the first scene's load");
    host.Refresh(60);
    const int start = First("Start");
    Check(start > 1, "Start after OnEnable");
    Check(Count("Start") == 1 && Count("Awake") == 1 && Count("OnEnable") == 1, "each once");
    const int firstFixed = First("FixedUpdate");
    const int firstUpdate = First("Update");
    Check(firstFixed > start && firstUpdate > start, "Start before the first fixed step and update");
    Check(First("LateUpdate") > firstUpdate, "late updates after updates");
    Check(Count("Update") >= 10 && Count("Update") == Count("LateUpdate"), "one update and late update a frame");
    Check(First("Steps begin") == start + 1, "the coroutine's first step runs inside Start");
    const int afterNull = First("Steps after null");
    Check(afterNull > firstUpdate && gEvents[afterNull].frame == gEvents[start].frame + 1,
          "yield null resumes in the next frame, after its updates");
    const int afterSeconds = First("Steps after seconds");
    // The clock is a float: 0.52 - 0.02 may come out a hair under 0.5.
    Check(afterSeconds > afterNull && gEvents[afterSeconds].time - gEvents[afterNull].time >= 0.5f - 1e-4f,
          "WaitForSeconds resumes once the game clock has passed");
    const int later = First("Later");
    Check(later > start && Count("Later") == 1 && gEvents[later].time - gEvents[start].time >= 0.25f,
          "Invoke calls once, after its delay");
    Check(gEvents[later].time - gEvents[start].time < 0.25f + 0.1f, "and not much later");
    const int beforeQuit = gEventCount;
    host.Terminate();
    Check(gEventCount == beforeQuit + 2 && std::strcmp(gEvents[beforeQuit].what, "OnDisable") == 0 &&
              std::strcmp(gEvents[beforeQuit + 1].what, "OnDestroy") == 0,
          "shutdown disables, then destroys");
    if (gFailures != 0)
        PrintEvents();
    std::fflush(nullptr);
    return gFailures == 0 ? 0 : 1;
}

// Late comes first in the file; Early's record has the lower order.
void BuildOrderedScene(BundleFileBuilder& scene, BundleFileBuilder&)
{
    AddScripted(scene, "Late", 10);
    AddScripted(scene, "Early", -10);
    AddScripted(scene, "ThrowingAwake");
    scene.SetEnabled(AddScripted(scene, "Sleeper"), false);
    AddScripted(scene, "MainAndStart");
}

int RunOrderAndRefusals()
{
    HeadlessHost& host = *new HeadlessHost();
    Check(PrepareHeadlessPlayer(host, &BuildOrderedScene), "prepare");
    LudraAppController& controller = *new LudraAppController();
    host.Launch(controller);
    host.BecomeActive();
    host.RunTurn();
    host.Refresh(20);
    // Frame by frame: each Early update comes right before a Late one.
    int pairs = 0;
    for (int i = 0; i < gEventCount; ++i)
    {
        if (std::strcmp(gEvents[i].what, "Late Update") != 0)
            continue;
        Check(i > 0 && std::strcmp(gEvents[i - 1].what, "Early Update") == 0, "Early's update before Late's");
        ++pairs;
    }
    Check(pairs >= 5 && Count("Early Update") == pairs, "one update of each a frame");
    const int threw = First("Throwing Awake");
    Check(threw >= 0 && Count("Throwing Awake") == 1, "the throwing Awake ran once");
    Check(First("Throwing OnDisable") == threw + 1, "and was answered with OnDisable at once");
    Check(Count("Throwing OnEnable") == 0 && Count("Throwing Start") == 0 && Count("Throwing Update") == 0,
          "a behaviour whose Awake threw is never enabled, started or updated");
    Check(Count("Sleeper Awake") == 1, "a disabled behaviour of an active object awakes");
    Check(Count("Sleeper OnEnable") == 0 && Count("Sleeper Start") == 0 && Count("Sleeper Update") == 0,
          "but is not enabled, started or updated");
    const int main = First("MainAndStart Main");
    Check(main >= 0 && First("MainAndStart Start") == main + 1 && First("MainAndStart FixedUpdate") > main + 1 &&
              Count("MainAndStart Main") == 1,
          "Main, then Start, before the first fixed update");
    const int beforeQuit = gEventCount;
    host.Terminate();
    Check(Count("Throwing OnDisable") == 1 && gEventCount == beforeQuit, "shutdown calls none of them again");
    if (gFailures != 0)
        PrintEvents();
    std::fflush(nullptr);
    return gFailures == 0 ? 0 : 1;
}

// A camera ten units behind a widget-sized box collider (200 x 60 under the
// toolkit's 1/400 scale) at the screen's centre, the box carrying a behaviour.
void BuildTapScene(BundleFileBuilder& scene, BundleFileBuilder&)
{
    std::string error;
    Check(AddCamera(scene, "Eye", Vector3f(0, 0, -10), error) != 0, "the camera is a component of the eye");
    Check(AddBoxWidget(scene, "Tapped", "Tapped", 0, 200, 60, error) != 0, "the box is a component of the widget");
    // Two units to the right: 55 points at this distance and field of view.
    Check(AddBoxWidget(scene, "Neighbour", "Neighbour", 2, 200, 60, error) != 0, "and of its neighbour");
    if (gFailures != 0)
        _exit(3);
}

// The widget scene with a second camera drawn after the first, turned away
// from the widget, clearing as given.
uint32_t gLaterCameraClear = 0;

void BuildTwoCameraScene(BundleFileBuilder& scene, BundleFileBuilder& shared)
{
    BuildTapScene(scene, shared);
    std::string error;
    const int64_t back = scene.AddGameObject("Back");
    scene.SetLocalPose(back, Vector3f(0, 0, -10), Vector3f(1, 1, 1));
    scene.SetLocalRotation(back, Quaternionf(0, 1, 0, 0));
    auto* camera = static_cast<Camera*>(
        Object::Produce(Object::StringToClassID("Camera"), 0, kMemBaseObject, kCreateAndRegister));
    camera->Reset();
    camera->SetDepth(1);
    camera->SetClearFlags(gLaterCameraClear);
    Check(scene.AddComponent(back, *camera, error) != 0, "the second camera is a component");
    if (gFailures != 0)
        _exit(3);
}

// Presses hear of a tap on the widget under the later camera.
int RunTwoCameras(uint32_t clear)
{
    gLaterCameraClear = clear;
    HeadlessHost& host = *new HeadlessHost();
    Check(PrepareHeadlessPlayer(host, &BuildTwoCameraScene), "prepare");
    LudraAppController& controller = *new LudraAppController();
    host.Launch(controller);
    host.BecomeActive();
    host.RunTurn();
    host.Refresh(10);
    Check(LudraEngine::Camera::get_allCamerasCount() == 2, "two cameras");
    TouchTracker::Get().PointerDown(1, 240, 160, host.Now());
    host.Refresh(2);
    TouchTracker::Get().PointerUp(1, 240, 160, host.Now());
    host.Refresh(2);
    const int presses = Count("OnMouseDown");
    host.Terminate();
    std::fflush(nullptr);
    return gFailures == 0 ? presses : 10;
}

TEST(HeadlessPlayerScripts, ALaterCameraThatClearsTheScreenHidesTheHitsOfOneDrawnBeforeItAndOneThatClearsDepthDoesNot)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunTwoCameras(Camera::kSkybox)), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(std::exit(RunTwoCameras(Camera::kSolidColor)), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(std::exit(RunTwoCameras(Camera::kDepthOnly)), ::testing::ExitedWithCode(1), "");
}

// Frames until one of them hears a message, at most limit; the frame count after.
int32_t RefreshUntilHeard(HeadlessHost& host, int limit)
{
    const int before = gEventCount;
    for (int i = 0; i < limit && gEventCount == before; ++i)
        host.Refresh(1);
    return LudraEngine::Time::get_frameCount();
}

// The GUI taking the mouse as a control under the pointer does: while it
// holds it, its repaint says so, and the next frame's mouse messages see
// the GUI's flag. A behaviour of the GUI manager's own list (one with
// layout: the repaint walks those after clearing the flag).
class GUIStandIn : public Object
{
public:
    GUIStandIn() : Object(kMemBaseObject, kCreateDeferRegistration) {}
    int32_t GetClassIDVirtualInternal() const override { return 0; }
    static bool DoGUI(Object&, int)
    {
        if (hasMouse && GetGUIState().GetCurrentEvent().type == InputEvent::kRepaint)
            GetGUIState().m_MouseUsed = 1;
        return false;
    }
    static ObjectGUIState& State(Object&) { return state; }
    static bool UsesLayout(Object&) { return true; }

    static inline bool hasMouse = false;
    static inline ObjectGUIState state;
    GUIScriptNode node {this};
};

int RunTap(bool bigEndian)
{
    gBigEndian = bigEndian;
    HeadlessHost& host = *new HeadlessHost();
    Check(PrepareHeadlessPlayer(host, &BuildTapScene), "prepare");
    LudraAppController& controller = *new LudraAppController();
    host.Launch(controller);
    host.BecomeActive();
    host.RunTurn();
    host.Refresh(10);
    TouchTracker& touches = TouchTracker::Get();
    // Beside the widget: nothing hears it.
    touches.PointerDown(1, 400, 60, host.Now());
    host.Refresh(4);
    touches.PointerUp(1, 400, 60, host.Now());
    host.Refresh(4);
    Check(gEventCount == 0, "a tap beside the widget is heard by nobody");
    // On it, in the middle of the screen.
    const int32_t beforePress = LudraEngine::Time::get_frameCount();
    touches.PointerDown(2, 240, 160, host.Now());
    RefreshUntilHeard(host, 4);
    const int down = First("OnMouseDown");
    Check(down >= 0 && gEvents[down].frame == beforePress + 1, "the press is heard in the next frame");
    Check(First("OnMouseEnter") > down, "the widget is entered after its press, in the same frame");
    const int32_t beforeRelease = LudraEngine::Time::get_frameCount();
    touches.PointerUp(2, 240, 160, host.Now());
    RefreshUntilHeard(host, 4);
    const int button = First("OnMouseUpAsButton");
    Check(button > down && gEvents[button].frame == beforeRelease + 1, "the release is heard in the next frame");
    Check(First("OnMouseUp") == button + 1, "as a button first, then as a release");
    Check(Count("OnMouseDown") == 1 && Count("OnMouseUpAsButton") == 1 && Count("OnMouseUp") == 1 &&
              Count("OnMouseDrag") == 0,
          "one press and one release, no drag for a tap that stays put");

    // Pressed on the first, dragged onto its neighbour, released there: the
    // press and release belong to the first, the hover follows the finger.
    gEventCount = 0;
    touches.PointerDown(3, 240, 160, host.Now());
    host.Refresh(2);
    touches.PointerMoved(3, 295, 160, host.Now());
    host.Refresh(2);
    const int32_t beforeDrop = LudraEngine::Time::get_frameCount();
    touches.PointerUp(3, 295, 160, host.Now());
    host.Refresh(2);
    const int exit = First("OnMouseExit");
    const int entered = First("Neighbour OnMouseEnter");
    Check(First("OnMouseDown") >= 0 && First("OnMouseDrag") > First("OnMouseDown"), "pressed, then dragged");
    Check(exit > First("OnMouseDrag") && entered == exit + 1 && First("Neighbour OnMouseOver") == entered + 1,
          "the first is left and its neighbour entered and hovered in the frame the finger moves");
    const int up = First("OnMouseUp");
    Check(up > entered && gEvents[up].frame == beforeDrop + 1, "the first is released in the frame the finger lifts");
    Check(Count("OnMouseUpAsButton") == 0 && Count("Neighbour OnMouseDown") == 0 && Count("Neighbour OnMouseUp") == 0,
          "not as a button, and the neighbour is never pressed or released");

    // The GUI takes the mouse while the first is held: it is left at once and
    // released, not as a button, when the finger lifts.
    gEventCount = 0;
    touches.PointerDown(4, 240, 160, host.Now());
    host.Refresh(2);
    GUIStandIn gui;
    GUIManager::SetObjectOperations({&GUIStandIn::DoGUI, &GUIStandIn::State, &GUIStandIn::UsesLayout});
    GetGUIManager().AddGUIScript(gui.node);
    GUIStandIn::hasMouse = true;
    // The repaint takes the mouse; the next frame's mouse messages see it.
    host.Refresh(4);
    Check(Count("OnMouseExit") == 1 && Count("OnMouseDrag") >= 1, "left once the GUI has the mouse, still held");
    touches.PointerUp(4, 240, 160, host.Now());
    host.Refresh(2);
    GUIStandIn::hasMouse = false;
    gui.node.RemoveFromList();
    GUIManager::SetObjectOperations({});
    Check(Count("OnMouseUp") == 1 && Count("OnMouseUpAsButton") == 0, "released, not as a button");
    host.Terminate();
    if (gFailures != 0)
        PrintEvents();
    std::fflush(nullptr);
    return gFailures == 0 ? 0 : 1;
}

TEST(HeadlessPlayerScripts, TouchesThroughTheShellReachWidgetsBoxCollidersAsMouseMessagesInBothByteOrders)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunTap(false)), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(std::exit(RunTap(true)), ::testing::ExitedWithCode(0), "");
}

TEST(HeadlessPlayerScripts, UpdatesFollowTheExecutionOrderAndRefusedBehavioursStayQuiet)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunOrderAndRefusals()), ::testing::ExitedWithCode(0), "");
}

int RunScriptableObject()
{
    HeadlessHost& host = *new HeadlessHost();
    Check(PrepareHeadlessPlayer(host,
                                [](BundleFileBuilder&, BundleFileBuilder& shared) {
                                    shared.AddScriptableObject(
                                        shared.AddScript(::Kelto::kGameAssembly, "Tests", "Settings"), {});
                                }),
          "prepare");
    LudraAppController& controller = *new LudraAppController();
    host.Launch(controller);
    host.BecomeActive();
    host.RunTurn();
    host.Refresh(5);
    Check(gEventCount == 2 && First("Settings Awake") == 0 && First("Settings OnEnable") == 1,
          "a scriptable object awakes and is enabled at load, once");
    // Destroyed in a frame, as a script's Object.Destroy does it. The list
    // goes before Terminate: the memory manager leaves blocks freed after its
    // shut-down alone, which the leak checker would report.
    {
        std::vector<int32_t> behaviours;
        Object::FindAllDerivedObjects(ClassID_KeltoBehaviour, &behaviours, false);
        Check(behaviours.size() == 1, "one scriptable object");
        if (behaviours.size() == 1)
            DestroyObjectHighLevel(Object::IDToPointer(behaviours[0]));
    }
    Check(gEventCount == 4 && First("Settings OnDisable") == 2 && First("Settings OnDestroy") == 3,
          "destroyed, it is disabled, then gets OnDestroy");
    host.Refresh(2);
    host.Terminate();
    Check(gEventCount == 4, "nothing more after");
    if (gFailures != 0)
        PrintEvents();
    std::fflush(nullptr);
    return gFailures == 0 ? 0 : 1;
}

TEST(HeadlessPlayerScripts, AScriptableObjectOfTheSharedAssetsAwakesAtLoadAndIsDisabledWhenDestroyed)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunScriptableObject()), ::testing::ExitedWithCode(0), "");
}

TEST(HeadlessPlayerScripts, ABehaviourOfTheFirstSceneRunsItsLifeCycleCoroutinesAndDelayedCalls)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunLifeCycle()), ::testing::ExitedWithCode(0), "");
}
}  // namespace
