/*
 * Tests an application shell, from headless launch through frames, input, sensors, keyboard and
 * views. Scenarios that start the engine are plain functions which the TEST bodies run in
 * death-test children; there Check counts failures and FinishChild turns the count into the exit
 * status the parent compares. ShellProcess prepares a temporary data folder, the shell callbacks
 * and recording graphics devices, after which a RecordingController is launched, activated and
 * driven by run-loop turns and display refreshes. Preparation has to precede the launch, since it
 * installs the host and device creators the launch depends on. Tests without the engine run in
 * gtest's own process, where ViewTest resets the shared global state around its tests.
 */
#include <gtest/gtest.h>

#include <png.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <fstream>
#include <source_location>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Classes/Ludra/DisplayManager.h"
#include "Classes/Ludra/TargetResolution.h"
#include "Classes/LudraAppController.h"
#include "Classes/UI/Keyboard.h"
#include "Classes/UI/LudraView.h"
#include "Classes/UI/LudraViewController.h"
#include "Classes/UI/OrientationSupport.h"
#include "Classes/UI/SplashScreen.h"
#include "Platform/Native/EAGL/EAGLContext.h"
#include "Platform/Native/UIKit/Host.h"
#include "Platform/Native/UIKit/Motion.h"
#include "Platform/Native/UIKit/Touches.h"
#include "PlatformDependent/CommonApple/DeviceSettings.h"
#include "PlatformDependent/CommonApple/DisplayQueries.h"
#include "PlatformDependent/CommonApple/InfoDictionary.h"
#include "PlatformDependent/CommonApple/PlayerPrefs.h"
#include "PlatformDependent/iPhonePlayer/LibEntryPoints.h"
#include "PlatformDependent/iPhonePlayer/LocalNotifications.h"
#include "PlatformDependent/iPhonePlayer/PlatformEvents.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"
#include "Runtime/Graphics/QualitySettings/QualitySettings.h"
#include "Runtime/Graphics/ScreenManagerIPhone.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/KeyboardOnScreen.h"
#include "Runtime/Input/TouchInput.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/PlayerStandIns.h"
#include "Tests/Runtime/Core/LogCapture.h"
#include "tools/assetwriter/AssetWriter/PlayerDataFolder.h"

namespace
{
// The present lambda looks presentContext up at the moment of presenting, so callbacks installed
// after the device was made still take effect. A null entry makes presenting do nothing.
GfxDevice* MakeShellDevice(GfxDeviceRenderer renderer)
{
    auto* device = new RecordingGfxDevice(renderer);
    device->SetPresentCallback(
        [](void* surface) {
            if (const auto present = LudraGetShellCallbacks().presentContext)
                present(surface);
        },
        nullptr);
    return device;
}
}  // namespace

namespace
{
// --- Checks inside a child process (the engine starts once per process) ---

int gFailures = 0;

// The defaulted source_location is evaluated at the call, so the printed line is the caller's. A
// failure is counted and the run goes on, which lets one child report several; code that cannot
// continue has to return by itself, as RunInput does without an input manager.
void Check(bool condition, const std::string& what = std::string(),
           std::source_location where = std::source_location::current())
{
    if (!condition)
    {
        std::fprintf(stderr, "line %u: check failed %s\n", unsigned(where.line()), what.c_str());
        ++gFailures;
    }
}

// The count is reduced to 0 or 1 because an exit status keeps its low 8 bits: returned as it
// stands, 256 failures would read as success.
int FinishChild()
{
    std::fflush(nullptr);
    return gFailures == 0 ? 0 : 1;
}

// A string object with static lifetime, since the default argument of ShellProcess::Prepare points
// into it.
const std::string kShellData = playerdata::MinimalPlayerData();

// The controller with what a test looks at recorded, and probes that need
// no driver unless a test asks for the real ones.
class RecordingController : public LudraAppController
{
public:
    // Steps in the order they ran. CheckHeadlessStart compares the whole vector, so recording one
    // more step in an override changes the list expected there.
    std::vector<std::string> events;
    // Names of the support probes in call order, written whether the answer is canned or real.
    std::vector<std::string> probes;
    // False answers the probes from the three results below; true passes them on to the base
    // class.
    bool realProbes = false;
    bool metalResult = false;
    bool gles3Result = true;
    bool gles2Result = true;
    int startCount = 0;
    int presented = 0;
    // Stays -1 until callbackGfxInited has run, so a step that never came differs from one that
    // set nothing up.
    int gfxInitedRenderingCalls = -1;
    // Frames that reached callbackPresent while presenting was skipped or the application was
    // inactive; presented counts the others.
    int unpresented = 0;

    // Recorded before forwarding, so this event stands ahead of those the base class causes from
    // within the start.
    void startLudra() override
    {
        ++startCount;
        events.push_back("startLudra");
        LudraAppController::startLudra();
    }
    void callbackGfxInited() override
    {
        events.push_back(IsGfxDevice() ? "graphics" : "graphics without a device");
        // The counter is read on both sides of the base call, so the difference holds the surface
        // set-ups made by this step and leaves out earlier ones.
        const int before = mainDisplay()->initRenderingCalls();
        LudraAppController::callbackGfxInited();
        gfxInitedRenderingCalls = mainDisplay()->initRenderingCalls() - before;
    }
    void showGameUI() override
    {
        // The time manager's presence decides the text, so a call that came too early would show
        // up as "no level" in the compared order.
        events.push_back(GetTimeManagerPtr() != nullptr ? "first level" : "no level");
        LudraAppController::showGameUI();
    }
    void callbackPresent(void* surface) override
    {
        // The flags are read before the base class runs, so the frame is filed under the state it
        // arrived in.
        if (_skipPresent || _didResignActive)
            ++unpresented;
        else
            ++presented;
        events.push_back(_skipPresent || _didResignActive ? "frame unpresented" : "frame presented");
        LudraAppController::callbackPresent(surface);
    }
    void preStartLudra() override
    {
        // Sampled ahead of the base call. Together with the check after the launch it brackets the
        // keyboard's creation: absent here, present once Launch has returned.
        keyboardBeforeStart = KeyboardDelegate::Existing() != nullptr;
        LudraAppController::preStartLudra();
    }
    bool keyboardBeforeStart = false;
    void createDisplayLink() override
    {
        events.push_back("display link");
        LudraAppController::createDisplayLink();
    }
    bool IsMetalSupported() override
    {
        probes.push_back("Metal");
        return realProbes ? LudraAppController::IsMetalSupported() : metalResult;
    }
    bool IsGlesSupported(int version) override
    {
        probes.push_back("GLES" + std::to_string(version));
        if (realProbes)
            return LudraAppController::IsGlesSupported(version);
        // With canned answers, a version other than 3 gets the OpenGL ES 2 result.
        return version == 3 ? gles3Result : gles2Result;
    }
    // The launch's view steps without the engine (window, view, display, UI).
    void BuildViewsWithoutEngine(int api)
    {
        // Assigned directly instead of through selectRenderingAPI, so no probe runs and the
        // "called twice" assertion cannot be raised.
        _selectedRenderingAPI = LudraRenderingAPI(api);
        // Deleting a null pointer does nothing, so the first call works like a repeated one.
        delete _window;
        _window = new UIWindow(UIScreen::MainScreen()->bounds);
        delete _ludraView;
        _ludraView = createLudraView();
        DisplayManager::Initialize();
        _mainDisplay = DisplayManager::Instance().mainDisplay();
        // Takes both the window and the view, which is why they are made first; createUI follows
        // once the display is bound to them.
        _mainDisplay->createWithWindow(_window, _ludraView);
        createUI();
    }
};

// Counters at namespace scope, because the invokers that Prepare installs capture nothing.
int gDisplaysUpdated = 0;
// One entry per delivered display list, holding its number of screens.
std::vector<int> gDisplayLists;

// A process with the shell set up over a new data folder and data root.
struct ShellProcess
{
    // The folder made by mkdtemp, which is also the shell's data root. The data folder below lies
    // inside it.
    std::string root;
    std::string data;
    HeadlessHost host;

    // Call before Launch. A null description leaves an empty Data folder, the case of a missing
    // main data file. False means a folder could not be made; the callbacks and the host are not
    // registered then.
    bool Prepare(const char* description = kShellData.c_str())
    {
        // mkdtemp overwrites the six X's in place, so it needs a writable buffer, and root is
        // taken from the same string afterwards.
        std::string pattern = ::testing::TempDir() + "ludra-shell-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr)
            return false;
        root = pattern;
        SetShellDataRoot(root);
        std::filesystem::create_directories(root + "/app");
        if (description != nullptr)
        {
            // The written folder gets its own random name next to app, while the empty one of the
            // other branch is app/Data; LudraSetDataFolder is told which of them counts.
            data = playerdata::WritePlayerDataFolder(description, (root + "/app-XXXXXX").c_str());
            if (data.empty())
                return false;
        }
        else
        {
            data = root + "/app/Data";
            std::filesystem::create_directories(data);
        }
        LudraSetDataFolder(data.c_str());
        // Width and height in points, then the scale: 960 by 640 pixels. The finger positions in
        // RunInput are in these points.
        UIScreen::SetMainScreen(480, 320, 2);
        // The engine keeps the command line for the process, as main's.
        static const char* argv[] = {"shell-test"};
        LudraParseCommandLine(1, argv);
        LudraInstallShellCallbacksForController();
        // The OpenGL ES back ends' place: devices that draw nothing, of the
        // renderer the chosen interface asks for, presenting through the shell.
        RegisterGfxDeviceCreator(kGfxRendererOpenGLES20, [] { return MakeShellDevice(kGfxRendererOpenGLES20); });
        RegisterGfxDeviceCreator(kGfxRendererOpenGLES3x, [] { return MakeShellDevice(kGfxRendererOpenGLES3x); });
        iphone::SetFireDisplaysUpdatedInvoker([] { ++gDisplaysUpdated; });
        LudraSetDisplayListInvoker([](void* const*, int count) { gDisplayLists.push_back(count); });
        // The host is registered by address, so this object has to stay in place while the shell
        // uses it.
        SetApplicationHost(&host);
        return true;
    }
    // Launch, become active (three times) and let the scheduled start run.
    void Start(RecordingController& controller, int activations = 3)
    {
        // Activation alone starts nothing; the start runs in the turn at the end.
        // CheckHeadlessStart goes through the same steps by hand to look at the state between
        // them.
        host.Launch(controller);
        for (int i = 0; i < activations; ++i)
            host.BecomeActive();
        host.RunTurn();
    }
};

// --- The headless start ---

void CheckHeadlessStart(ShellProcess& process);

// The scenario is a function of its own, so its local strings and vectors are freed on return,
// before Terminate takes down the memory manager that has to free them.
int RunHeadlessStart()
{
    // What lives past the engine's clean-up is never freed (as in the
    // application): the memory manager serving operator new is gone by then.
    ShellProcess& process = *new ShellProcess();
    Check(process.Prepare(), "prepare");
    CheckHeadlessStart(process);
    process.host.Terminate();
    return FinishChild();
}

void CheckHeadlessStart(ShellProcess& process)
{
    // Like the application's, the controller outlives the engine's clean-up.
    RecordingController& controller = *new RecordingController();
    // Launch hooks run around the controller's own launch: before it, no
    // engine yet; after it, the launch's result with the engine up.
    std::vector<std::string> hooked;
    // Both hooks capture a local vector by reference, so RemoveLaunchHooks has to run before this
    // function returns.
    LudraAppController::AddLaunchHook(
        {[&] { hooked.push_back(GetPlayerSettingsPtr() == nullptr ? "before, no engine" : "before"); },
         [&](bool launched) {
             hooked.push_back(launched && GetPlayerSettingsPtr() != nullptr ? "after, launched" : "after");
         }});
    // Launched by a local and a remote notification: both reach the engine,
    // and the shell's observers hear of neither.
    int shellNotices = 0;
    // This observer and the next one capture a local counter. The tokens are kept so that both can
    // be removed once the launch is over.
    const int localToken = NotificationCenter::DefaultCenter().AddObserver(
        kLudraDidReceiveLocalNotification, [&](const Notification&) { ++shellNotices; });
    const int remoteToken = NotificationCenter::DefaultCenter().AddObserver(
        kLudraDidReceiveRemoteNotification, [&](const Notification&) { ++shellNotices; });
    // The local notification travels as an object, the remote one as JSON text whose aps.alert
    // becomes the AlertBody checked below.
    process.host.Launch(controller,
                        {{"localNotification", UserInfoValue::Object(std::make_shared<UILocalNotification>())},
                         {"remoteNotification", R"({"aps":{"alert":"Your team is back"}})"}});
    Check(iphone::gLocalNotifications.size() == 1, "the launch's local notification received");
    Check(iphone::gRemoteNotifications.size() == 1 && iphone::gRemoteNotifications[0]->AlertBody() == "Your team is back",
          "the launch's remote notification received");
    NotificationCenter::DefaultCenter().RemoveObserver(localToken);
    NotificationCenter::DefaultCenter().RemoveObserver(remoteToken);
    Check(shellNotices == 0, "the launch's notifications are not posted");
    // The keyboard is set up last, after the step before the start.
    Check(!controller.keyboardBeforeStart && KeyboardDelegate::Existing() != nullptr, "keyboard after preStartLudra");
    LudraAppController::RemoveLaunchHooks();
    Check(hooked == std::vector<std::string> {"before, no engine", "after, launched"}, "launch hooks around the launch");
    // Launched: the engine without graphics, the splash screen, no link.
    Check(GetPlayerSettingsPtr() != nullptr, "settings loaded");
    Check(!IsGfxDevice(), "no device at launch");
    Check(SplashScreen::Instance() != nullptr, "splash shown");
    Check(controller.displayLink() == nullptr, "no link at launch");
    // By default the controller answers no for Metal and yes for OpenGL ES 3, hence 3.
    Check(controller.renderingAPI() == 3, "OpenGL ES 3 chosen");
    for (int i = 0; i < 3; ++i)
        process.host.BecomeActive();
    // Checked between the activations and the turn: a start made directly by BecomeActive would
    // already have counted here.
    Check(controller.startCount == 0, "start waits for the run loop");
    process.host.RunTurn();
    Check(controller.startCount == 1, "one start for three activations");
    // The first frame is rendered without being presented and the second is presented. The display
    // link comes last, so neither of these frames was driven by it.
    const std::vector<std::string> expected = {"startLudra",        "graphics",        "first level",
                                               "frame unpresented", "frame presented", "display link"};
    Check(controller.events == expected, "start order");
    // The graphics-ready step sets the surface up once, when it recreates it.
    Check(controller.gfxInitedRenderingCalls == 1, "the surface set up once when graphics are ready");
    for (const std::string& e : controller.events)
        std::fprintf(stderr, "  %s\n", e.c_str());
    Check(gDisplayLists == std::vector<int> {1}, "one display list of one screen");
    Check(GetDisplayQueries().displayCount != nullptr && GetConnectedDisplayCount() == 1, "the cameras see that screen");
    Check(_ludraAppReady, "ready");
    Check(SplashScreen::Instance() == nullptr, "splash hidden");
    Check(controller.window()->RootViewController() == controller.rootViewController(), "game root installed");
    // Matches the single "frame presented" event; the unpresented frame did not reach the host.
    Check(process.host.presents == 1, "one presented frame");
    Check(GetGfxDevice().GetFrameStats().IsInsideFrame(), "frame statistics begun with the first level");
    // The sample count follows the current quality level, within 0 to 4.
    if (QualitySettings* quality = GetQualitySettingsPtr(); quality != nullptr)
    {
        // An empty list gets one default level, so that there is a level to edit.
        if (quality->GetQualitySettings().empty())
            quality->GetQualitySettingsForEditing().emplace_back();
        // A reference into the live settings, not a copy. That is why the old value is put back
        // after the loop.
        QualitySetting& level = quality->GetQualitySettingsForEditing()[size_t(quality->GetCurrentIndex())];
        const int kept = level.antiAliasing;
        // Pairs of setting and expected samples: 2 is kept, 8 is cut to 4 and -1 is raised to 0.
        for (const auto& [antiAliasing, samples] : {std::pair {2, 2}, std::pair {8, 4}, std::pair {-1, 0}})
        {
            level.antiAliasing = antiAliasing;
            Check(LudraGetDesiredMSAASampleCount(1) == samples, "samples for " + std::to_string(antiAliasing));
        }
        level.antiAliasing = kept;
    }
    else
        Check(false, "quality settings loaded");
    // The link drives frames from here: target rate -1 gives interval 2.
    Check(controller.displayLink()->GetFrameInterval() == 2, "interval 2");
    process.host.Refresh(6);
    // One frame was presented during the start; six refreshes at interval 2 add three, which makes
    // 4.
    Check(controller.presented == 4, "three frames in six refreshes");

    // Two display-list changes before a frame are delivered once.
    gDisplaysUpdated = 0;
    // Both requests fall between two frames. The next frame, two refreshes later, delivers them as
    // one update and uses them up, so the frame after it adds nothing.
    DisplayManager::Instance().updateDisplayListInLudra();
    DisplayManager::Instance().updateDisplayListInLudra();
    process.host.Refresh(2);
    Check(gDisplaysUpdated == 1, "displays updated once");
    process.host.Refresh(2);
    Check(gDisplaysUpdated == 1, "and not again");

    // A frame-rate change paces the link from the raw rate.
    struct Case
    {
        int rate;
        int interval;
    };
    // The positive rates fit 60 divided by the rate, cut to a whole number and at least 1: 60/31
    // gives 1, 60/29 gives 2, 60/20 gives 3, and 60/120 is lifted from 0 to 1. A rate of -1 gives
    // 1 here, although the link was created with interval 2 at that same rate.
    for (const Case& c : {Case {0, 1}, Case {-1, 1}, Case {31, 1}, Case {29, 2}, Case {20, 3}, Case {120, 1}})
    {
        SetTargetFrameRate(c.rate);
        Check(controller.displayLink()->GetFrameInterval() == c.interval, "interval after " + std::to_string(c.rate));
    }
}

// The data root is new for the child, so this file exists only if the run itself wrote it.
// CheckResign takes its presence as the sign that preferences were saved.
std::string root_prefs(const ShellProcess& process)
{
    return process.root + "/Library/Preferences/PlayerPrefs";
}

void CheckResign(ShellProcess& process, int behaviour);

// Handles one behaviour per child process, as the check needs a fresh start and a preferences file
// that does not exist yet.
int RunResign(int behaviour)
{
    ShellProcess& process = *new ShellProcess();
    Check(process.Prepare(), "prepare");
    CheckResign(process, behaviour);
    process.host.Terminate();
    return FinishChild();
}

void CheckResign(ShellProcess& process, int behaviour)
{
    RecordingController& controller = *new RecordingController();
    process.Start(controller);
    // Written into the loaded settings, so it has to come after Start and before the resignation
    // that reads it.
    GetPlayerSettings().iosAppInBackgroundBehavior = behaviour;
    // Gives the preferences something to save, so that the file's presence tells whether resigning
    // saved them.
    PlayerPrefs::SetInt("resign", behaviour);
    // The start itself already made presented and unpresented frames, so the checks below compare
    // against counts taken here.
    const int presentedBefore = controller.presented;
    const int unpresentedBefore = controller.unpresented;
    process.host.ResignActive();
    // Behaviours 0 and 1 show one last frame, pause the player and write the preferences. The
    // others tested, 2 and -1, do none of the three.
    const bool pausing = behaviour == 0 || behaviour == 1;
    Check(controller.presented - presentedBefore == (pausing ? 1 : 0), "presented passes while resigning");
    Check(LudraIsPaused() == pausing, "paused");
    Check(std::filesystem::exists(root_prefs(process)) == pausing, "preferences written");
    // Inactive: the link fires but no frame runs; after the queued repaint
    // the link runs again.
    process.host.Refresh(10);
    // Ten refreshes would make five frames at interval 2; the count must still be what it was
    // right after resigning.
    Check(controller.presented - presentedBefore == (pausing ? 1 : 0), "no frame while inactive");
    Check(controller.unpresented == unpresentedBefore, "nothing rendered while inactive");
    Check(!controller.displayLink()->IsPaused(), "link running");
    process.host.BecomeActive();
    Check(!LudraIsPaused(), "running again");
    process.host.Refresh(4);
    // Four refreshes are two frames at interval 2. A pausing behaviour already had one before
    // that, hence "at least 2" and not an exact number.
    Check(controller.presented - presentedBefore >= 2, "frames again");
}

// Linux lists the threads of a process as directories under /proc/self/task. The calling thread is
// among them, so 1 means it is alone.
int ThreadsInProcess()
{
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
        count += entry.is_directory() ? 1 : 0;
    return count;
}

// The process ends on a failed start with the start's threads stopped (the
// batch deleter, the read thread and the others exit would otherwise run
// beside): the thread that ends it is the only one left.
[[noreturn]] void ExitWithStartupStatus(int status)
{
    // The message came first, through the console.
    const bool said = testlog::Contains("   engine intialization failed\n");
    const int threads = ThreadsInProcess();
    std::fprintf(stderr, "%d threads at the exit\n", threads);
    // std::_Exit flushes no streams, so the output is written out by hand first.
    std::fflush(nullptr);
    // Ends at once, without destructors or exit handlers. The code tells the cases apart: 99 for a
    // missing message, 97 for threads left over, otherwise 40 plus the status, so status 1 becomes
    // the 41 the test waits for.
    std::_Exit(!said ? 99 : threads != 1 ? 97 : 40 + status);
}

// Without a main data file the start fails before the engine starts; with
// one whose settings do not read, after its threads started.
int RunWithoutStartingData(bool damaged)
{
    ShellProcess process;
    Check(process.Prepare(damaged ? kShellData.c_str() : nullptr), "prepare");
    if (damaged)
    {
        // Cutting the main data file to half its size leaves a file that is there but does not
        // read, unlike the other case, where it is missing.
        const std::string mainData = process.data + "/" + kMainData;
        std::filesystem::resize_file(mainData, std::filesystem::file_size(mainData) / 2);
    }
    // The recorder has to be in place before the launch; without it the failure message goes
    // unrecorded and the exit handler answers 99.
    SetLogEntryHandler(&testlog::Record<true>);
    LudraSetProcessExit(&ExitWithStartupStatus);
    RecordingController controller;
    // A failed start ends the process inside this call through the handler set above. Coming back
    // is therefore the error, marked by 98.
    process.host.Launch(controller);
    return 98;
}

// Calls selectRenderingAPI directly, with no launch. The cases share the process, so each one sets
// the version and the target again and clears the global selection.
int RunSelection()
{
    ShellProcess process;
    Check(process.Prepare(), "prepare");
    // Brings the engine up far enough for the player settings to be edited, while leaving the
    // rendering interface unselected.
    LudraInitApplicationNoGraphics(LudraApplicationDir());
    struct Case
    {
        const char* version;
        int target;
        bool metal, gles3;
        std::vector<std::string> probed;
        int chosen;
    };
    // The probed column lists the expected probes in order, and the search stops at the first that
    // succeeds. In the last row Metal and OpenGL ES 3 both fail and gles2Result keeps its default
    // of true, so all three are asked and 2 is chosen.
    const Case cases[] = {
        {"7.1", -1, true, true, {"GLES3"}, 3},                 // below 8.0 Metal is never probed
        {"6.0", -1, true, true, {"GLES2"}, 2},                 // below 7.0 neither is OpenGL ES 3
        {"8.2", -1, true, true, {"Metal"}, 4},
        {"8.2", 9000, true, true, {"Metal"}, 4},               // a stored 9000 reads as 4
        {"8.2", -1, false, true, {"Metal", "GLES3"}, 3},
        {"8.2", 3, true, true, {"GLES3"}, 3},                  // 3 excludes Metal
        {"8.2", 2, true, true, {"GLES2"}, 2},                  // 2 allows only OpenGL ES 2
        {"8.2", -1, false, false, {"Metal", "GLES3", "GLES2"}, 2},
    };
    for (const Case& c : cases)
    {
        SetSystemVersionFlags(c.version);
        GetPlayerSettings().targetIOSGraphics = c.target;
        // Without this reset the first selection below would raise as a second one, left over from
        // the case before.
        _selectedRenderingAPI = LudraRenderingAPI::None;
        RecordingController controller;
        controller.metalResult = c.metal;
        controller.gles3Result = c.gles3;
        controller.selectRenderingAPI();
        Check(controller.probes == c.probed, std::string("probes for ") + c.version);
        Check(LudraSelectedRenderingAPI() == c.chosen, std::string("chosen for ") + c.version);
        bool raised = false;
        // The text is compared as well as the type, so a platform assertion raised for another
        // reason leaves raised false.
        try
        {
            controller.selectRenderingAPI();
        }
        catch (const PlatformAssertionFailure& failure)
        {
            raised = std::string(failure.what()).find("[LudraAppController selectRenderingApi] called twice") !=
                     std::string::npos;
        }
        Check(raised, "selecting twice raises");
    }
    // Nothing allowed and everything failing leaves code 0.
    SetSystemVersionFlags("8.2");
    GetPlayerSettings().targetIOSGraphics = -1;
    _selectedRenderingAPI = LudraRenderingAPI::None;
    {
        RecordingController controller;
        controller.metalResult = controller.gles3Result = controller.gles2Result = false;
        // Cleared before recording starts, so the messages found below come from this selection
        // and the early read.
        testlog::Clear();
        SetLogEntryHandler(&testlog::Record<true>);
        controller.selectRenderingAPI();
        // Asking for the interface then reports the failure and answers 0
        // rather than raising.
        int code = -1;
        // A raise is turned into -2 and an unset code stays -1, so neither can pass for the 0 that
        // is expected.
        try
        {
            code = controller.renderingAPI();
        }
        catch (const PlatformAssertionFailure&)
        {
            code = -2;
        }
        // Recording ends before the checks; Contains looks through what was kept until then.
        SetLogEntryHandler(nullptr);
        Check(LudraSelectedRenderingAPI() == 0, "none");
        Check(testlog::Contains("probes failed: Metal, OpenGL ES 3, OpenGL ES 2"), "failed probes named");
        Check(code == 0, "no interface reads as 0");
        Check(testlog::Contains("[LudraAppController renderingAPI] called before [LudraAppController selectRenderingApi]"),
              "the early read is reported");
    }
    // Here the real probes choose OpenGL ES 3, kept as the data context.
    _selectedRenderingAPI = LudraRenderingAPI::None;
    {
        RecordingController controller;
        // Version 8.2 and target -1 still hold from above, so Metal is asked first. The host turns
        // it down, and OpenGL ES 3 is the next one asked.
        controller.realProbes = true;
        controller.selectRenderingAPI();
        Check(LudraSelectedRenderingAPI() == 3, "the host's choice");
        Check(controller.probes == std::vector<std::string> {"Metal", "GLES3"}, "real probes");
        Check(LudraGetDataContextEAGL() != nullptr && LudraGetDataContextEAGL()->GetAPIVersion() == 3, "data context");
        std::printf("rendering interface picked by the probe: %d (%s)\n", LudraSelectedRenderingAPI(),
                    LudraGetDataContextEAGL() != nullptr ? LudraGetDataContextEAGL()->GetRendererName() : "");
    }
    return FinishChild();
}

// --- Input through the shell ---

int RunInput()
{
    ShellProcess& process = *new ShellProcess();
    Check(process.Prepare(), "prepare");
    // The launch's trampoline step.
    LudraInitJoysticks();
    RecordingController& controller = *new RecordingController();
    process.Start(controller);
    InputManager* input = GetInputManagerPtr();
    Check(input != nullptr, "input manager loaded");
    // Everything below dereferences input. The failed check is already counted, so the child still
    // exits with 1.
    if (input == nullptr)
        return FinishChild();
    // The display link's interval is 2: two refreshes make a frame.
    auto frame = [&] { process.host.Refresh(2); };
    const ScreenManager& screen = GetScreenManager();
    // The screen manager's size is in pixels, while fingers are given in points of the 480 by 320
    // screen. The checks below convert by the ratio of the two.
    const float W = float(screen.GetWidth());
    const float H = float(screen.GetHeight());

    // A finger lands on the engine view: a touch of the frame, mouse button 0.
    TouchTracker& touches = TouchTracker::Get();
    // The arguments are the finger's number, x, y and a time. Tracker calls show up in the touch
    // list once a frame has run.
    touches.PointerDown(1, 120, 80, 10.0);
    frame();
    Check(GetTouchCount() == 1, "one touch");
    Touch touch;
    Check(GetTouch(0, touch) && touch.m_Phase == kTouchBegan && touch.m_TapCount == 1, "began, one tap");
    Check(std::fabs(touch.m_Position.x - 120.0f / 480.0f * W) < 1e-3f, "x in pixels");
    // Fingers count y from the top and the engine from the bottom: 80 of 320 points down is a
    // quarter, so the result is three quarters of H. For x, 120 of 480 gives a quarter of W.
    Check(std::fabs(touch.m_Position.y - H * (1 - 80.0f / 320.0f)) < 1e-3f, "y from the bottom");
    Check(input->GetKey(kMouseButtonKey0), "mouse button 0 held");
    // An exact comparison works here because the pointer takes the touch's own position.
    Check(input->mousePosition == touch.m_Position, "pointer at the touch");
    touches.PointerUp(1, 120, 80, 10.1);
    frame();
    Check(!input->GetKey(kMouseButtonKey0), "released");
    // A second tap close by continues the series.
    touches.PointerDown(2, 125, 82, 10.2);
    frame();
    // The second finger has another number but lands 5 points to the right and 2 down, 0.1 after
    // the first was lifted. That is near enough in place and time to count as tap 2.
    Check(GetTouch(0, touch) && touch.m_TapCount == 2, "second tap");
    touches.CancelAll(10.3);
    frame();
    Check(GetActiveTouchCount() == 0, "cancelled");

    // Keys by name; a name the engine does not know changes nothing.
    const HostInputHandler& host = GetHostInputHandler();
    Check(host.key != nullptr && host.text != nullptr, "handlers installed");
    host.key("left shift", true);
    host.key("no such key", true);
    frame();
    // 304 is the code that the name "left shift" resolves to. The unknown name sent in the same
    // frame must not disturb it.
    Check(input->GetKey(304), "left shift held");
    host.key("left shift", false);
    frame();
    Check(!input->GetKey(304), "left shift released");
    host.text("a\xFF");
    // The byte 0xFF cannot occur in UTF-8. It becomes U+FFFD, whose encoding is EF BF BD. No frame
    // runs in between: text reaches inputString at once.
    Check(input->inputString == "a\xEF\xBF\xBD", "malformed text replaced");

    // Controllers: stick y upward becomes a negative axis 1, a pause press
    // is button 0 for one frame, only for the first four controllers (their
    // pause handler is installed at the first frame that sees them).
    GameControllers().assign(1, GameControllerState());
    GameControllers()[0].leftY = 0.5f;
    GameControllers()[0].a = 1;
    frame();
    Check(input->GetJoystickPosition(1, 1) == -0.5f, "axis 1 negated");
    // The same button is visible under the key of its own controller and under the one that stands
    // for whichever controller pressed it, so both names are checked.
    Check(input->GetKey(StringToKey("joystick 1 button 14")), "A on joystick 1");
    Check(input->GetKey(StringToKey("joystick button 14")), "A on any joystick");
    Check(!input->GetKey(StringToKey("joystick 1 button 0")), "no pause yet");
    // Controllers are counted from 0 here and from 1 in key names, so index 0 is joystick 1.
    PressControllerPause(0);
    frame();
    Check(input->GetKey(StringToKey("joystick 1 button 0")), "pause as button 0");
    frame();
    Check(!input->GetKey(StringToKey("joystick 1 button 0")), "pause for one frame");
    PressControllerPause(0);
    PressControllerPause(0);
    frame();
    Check(!input->GetKey(StringToKey("joystick 1 button 0")), "two presses in a frame toggle back");
    GameControllers().assign(5, GameControllerState());
    // This frame lets the shell see the new list before the press. Pause handlers are installed at
    // that point, so pressing earlier would prove nothing about the limit of four.
    frame();
    PressControllerPause(4);
    frame();
    Check(!input->GetKey(StringToKey("joystick 5 button 0")), "no pause beyond four");
    GameControllers().clear();
    process.host.Terminate();
    return FinishChild();
}

// --- Motion sensors ---

bool WaitForAccelerations(int count)
{
    // Polls up to 5000 times with a sleep of one millisecond, since a fed sample need not be
    // counted yet when the feeding call returns. The count is read again at the end, so running
    // out of tries gives false.
    for (int i = 0; i < 5000 && iphone::GetAccelerationCount() != count; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return iphone::GetAccelerationCount() == count;
}

// An absolute tolerance per component, which leaves room for rounding in the turned vectors.
bool Near(const Vector3f& a, const Vector3f& b)
{
    return std::fabs(a.x - b.x) < 1e-5f && std::fabs(a.y - b.y) < 1e-5f && std::fabs(a.z - b.z) < 1e-5f;
}

int RunSensors(bool gyroscope)
{
    ShellProcess& process = *new ShellProcess();
    Check(process.Prepare(), "prepare");
    // Set before Start, during which the sensors are started; a later change would miss the
    // decision to start the gyroscope.
    gEnableGyroscope = gyroscope;
    // Without the controller framework no controller is ever reported.
    SetGameControllerFrameworkPresent(false);
    // Called after the framework is marked absent. A button pressed near the end must then reach
    // no key, unlike in RunInput.
    LudraInitJoysticks();
    // The sensors start after graphics and before input.
    static bool startedBeforeInput = false;
    // Static, like the variables around it, so that the lambda below can use them without a
    // capture and still serve as a plain function pointer.
    static bool startedAfterGraphics = false;
    static void (*start)() = LudraGetShellCallbacks().coreMotionStart;
    // A copy of the whole table with one entry exchanged, so the other callbacks keep working. The
    // previous entry is kept in start and called from the wrapper.
    LudraShellCallbacks callbacks = LudraGetShellCallbacks();
    callbacks.coreMotionStart = [] {
        // An event frame of 0 is taken as the sign that no input has been processed yet.
        startedBeforeInput = iphone::GetEventFrame() == 0;
        startedAfterGraphics = IsGfxDevice();
        start();
    };
    // Has to stand between Prepare, which installs the controller's own callbacks and would
    // overwrite this table, and Start, which runs the wrapped step.
    LudraInstallShellCallbacks(callbacks);
    Check(MotionHost::GetActivity().managers == 0, "no sensors before the start");
    RecordingController& controller = *new RecordingController();
    process.Start(controller);
    Check(startedBeforeInput && startedAfterGraphics, "sensors started between graphics and input");
    const MotionHost::Activity started = MotionHost::GetActivity();
    Check(started.managers == 1 && started.accelerometer == 1, "accelerometer updates running");
    // The interval is the reciprocal of the setting: a frequency of 50 would give 0.02.
    Check(std::fabs(started.accelerometerInterval - 1.0 / GetPlayerSettings().accelerometerFrequency) < 1e-9,
          "interval from the frequency");
    Check(started.gyro == (gyroscope ? 1 : 0) && started.deviceMotion == (gyroscope ? 1 : 0),
          "gyroscope and device motion only when enabled");
    auto frame = [&] { process.host.Refresh(2); };

    // Landscape left turns (1, 0, 0) into (0, 1, 0); the first sample of a
    // frame starts the list, with no delta before it.
    controller.orientInterface(3);
    Check(LudraCurrentOrientation() == 3, "landscape left");
    frame();
    MotionHost::FeedAccelerometer({{1, 0, 0}, 5.0});
    // The turn is about z, so (0, 0, -1) passes through unchanged. The times 5.0 and 5.25 give a
    // delta of 0.25, which a float holds exactly, so it can be compared with ==.
    MotionHost::FeedAccelerometer({{0, 0, -1}, 5.25});
    Check(WaitForAccelerations(2), "two samples");
    Check(Near(iphone::GetAcceleration(0).acc, Vector3f(0, 1, 0)) && iphone::GetAcceleration(0).deltaTime == 0,
          "compensated, first delta 0");
    Check(Near(iphone::GetAcceleration(1).acc, Vector3f(0, 0, -1)) && iphone::GetAcceleration(1).deltaTime == 0.25f,
          "second sample's delta");
    // A new frame drops the two samples before. The next wait is therefore for a count of 1 and
    // not 3.
    frame();
    MotionHost::FeedUnreadableAccelerometer();
    Check(WaitForAccelerations(1), "a new frame's list");
    Check(Near(iphone::GetLastAcceleration(), Vector3f()), "an unreadable sample reads zero");

    // The gyroscope and device motion are read at each frame, turned too.
    CMDeviceMotion motion;
    motion.rotationRate = {0.5, 0, 0};
    motion.gravity = {0, -1, 0};
    motion.userAcceleration = {0, 0, 2};
    // Fed in both modes. With the gyroscope off the values must not arrive, and the vectors below
    // stay zero.
    MotionHost::FeedGyro({{1, 2, 3}, 6.0});
    MotionHost::FeedDeviceMotion(motion);
    frame();
    const MotionSensorState& state = GetMotionSensorState();
    // The landscape-left turn maps (x, y, z) to (-y, x, z), so (1, 2, 3) becomes (-2, 1, 3). In
    // the same way the unbiased rate (0.5, 0, 0) gives (0, 0.5, 0) and gravity (0, -1, 0) gives
    // (1, 0, 0), while the acceleration along z is unchanged.
    const Vector3f rate = gyroscope ? Vector3f(-2, 1, 3) : Vector3f();
    Check(Near(state.rotationRate, rate), "rotation rate");
    Check(Near(state.rotationRateUnbiased, gyroscope ? Vector3f(0, 0.5f, 0) : Vector3f()), "unbiased rate");
    Check(Near(state.gravity, gyroscope ? Vector3f(1, 0, 0) : Vector3f()), "gravity");
    Check(Near(state.userAcceleration, gyroscope ? Vector3f(0, 0, 2) : Vector3f()), "user acceleration");
    // identity × the landscape-left turn about z; the identity when off.
    const float turned[4] = {0, 0, 0.70710677f, -0.70710677f};
    // Quaternions with the scalar part last. In the turned one, 0.7071 is the sine and cosine of
    // 45 degrees, half of the quarter turn.
    const float identity[4] = {0, 0, 0, 1};
    const float* attitude = gyroscope ? turned : identity;
    for (int i = 0; i < 4; ++i)
        Check(std::fabs(state.attitude[i] - attitude[i]) < 1e-6f, "attitude " + std::to_string(i));

    // No framework: a pressed button reaches no key.
    GameControllers().assign(1, GameControllerState());
    GameControllers()[0].a = 1;
    frame();
    Check(!GetInputManager().GetKey(StringToKey("joystick 1 button 14")), "no controllers without the framework");
    GameControllers().clear();

    // Termination cleans the engine up, then stops the sensors.
    process.host.Terminate();
    Check(MotionHost::GetActivity().managers == 0, "sensors stopped at termination");
    return FinishChild();
}

// --- The on-screen keyboard ---

int RunKeyboard()
{
    ShellProcess& process = *new ShellProcess();
    Check(process.Prepare(), "prepare");
    RecordingController& controller = *new RecordingController();
    process.Start(controller);
    KeyboardDelegate& keyboard = KeyboardDelegate::Instance();
    const HostInputHandler& host = GetHostInputHandler();
    InputManager& input = GetInputManager();
    const CGRect view = LudraGetGLView()->bounds;

    // An entry reads active at once; its views come up on a later turn and
    // sit over our own keyboard's top edge.
    auto request = std::make_unique<KeyboardOnScreen>("hello", 0, true, false, false, false, "name");
    Check(KeyboardOnScreen::isActive() && !KeyboardOnScreen::isDone(), "active at once");
    // Shows the split the keyboard works with: its state changes inside the call, its views only
    // in a later turn. Checks on frames below therefore follow a RunTurn.
    Check(!keyboard.toolbar().inEngineView, "views wait for the run loop");
    Check(keyboard.textField().autocorrectionType == 1, "autocorrection asked for turns it off");
    Check(keyboard.textField().borderStyle == 3 && keyboard.textField().fontSize == 20 &&
              keyboard.textField().clearButtonMode == 1 && keyboard.textView().fontSize == 18,
          "the field's and the text view's look");
    process.host.RunTurn();
    // The keyboard's top edge, as the keyboard takes the lowest 162 points of the view. The
    // toolbar is 48 high, so on a view 320 points high top is 158 and a single-line toolbar sits
    // at 158 - 48 - 20 = 90.
    const float top = view.height - 162;
    // A single line sits above the status bar's height too (20 points here).
    const float statusBar = UIApplication::Shared().StatusBarFrame().height;
    Check(statusBar == 20, "status bar shown");
    Check(keyboard.toolbar().inEngineView && !keyboard.toolbar().hidden, "toolbar shown");
    Check(keyboard.toolbar().frame.y == top - 48 - statusBar && keyboard.toolbar().frame.width == view.width,
          "toolbar placed");
    Check(keyboard.textField().frame.width == view.width - 154, "field width");
    // A rotation the platform makes (auto-rotation) leaves the keyboard's
    // views to it; only the engine's own turn hides and reshows them.
    const int orientation = controller.interfaceOrientation();
    // Called directly with the current orientation on both sides, which stands for a rotation the
    // engine did not ask for.
    controller.interfaceWillChangeOrientationTo(orientation);
    Check(!keyboard.toolbar().hidden, "a platform rotation leaves the toolbar");
    controller.interfaceDidChangeOrientationFrom(orientation);
    // The area starts at the toolbar and reaches the bottom of the view. With a height of 320 that
    // is y 90 and height 162 + 48 + 20 = 230.
    const CGRect area = keyboard.queryArea();
    Check(area.y == top - 48 - statusBar && area.height == 162 + 48 + statusBar, "area covers keyboard and toolbar");

    // Typing goes to the field, not the game; Return ends the entry.
    input.inputString.clear();
    // Traced through the field: "hello" gains "!", the backspace takes it off again, and the two
    // bytes C3 A9 add a single accented letter.
    host.text("!");
    host.key("backspace", true);
    host.key("backspace", false);
    host.text("\xC3\xA9");
    Check(KeyboardOnScreen::getText() == "hello\xC3\xA9", "typed into the field");
    Check(input.inputString.empty(), "not into the game");
    host.key("return", true);
    Check(KeyboardOnScreen::isDone() && !KeyboardOnScreen::wasCanceled() && !KeyboardOnScreen::isActive(), "done");
    Check(KeyboardOnScreen::getText() == "hello\xC3\xA9", "text kept after the entry");

    // A show while active ends that entry and starts a fresh one; Cancel
    // gives back the show-time text.
    LudraKeyboard_Show(0, 0, 0, 0, 0, "first", "");
    process.host.RunTurn();
    // Nothing hides the first entry beforehand. The flags checked next have to belong to the new
    // entry, not to the one it ended.
    LudraKeyboard_Show(0, 0, 0, 0, 0, "second", "");
    Check(!KeyboardOnScreen::isDone() && !KeyboardOnScreen::wasCanceled(), "new entry not done");
    process.host.RunTurn();
    // The edit goes into the field first, so the check after the cancel shows it being thrown away
    // in favour of "second".
    host.text(" edited");
    host.key("escape", true);
    Check(KeyboardOnScreen::isDone() && KeyboardOnScreen::wasCanceled(), "cancelled");
    Check(KeyboardOnScreen::getText() == "second", "show-time text after cancel");

    // Hidden input: a number pad keeps its toolbar and field; a default
    // keyboard hides them and its return key becomes Done.
    KeyboardOnScreen::setInputHidden(true);
    // The first argument picks the keyboard: 4 is the number pad and 0 the default one used in the
    // other calls.
    LudraKeyboard_Show(4, 0, 0, 0, 0, "", "");
    process.host.RunTurn();
    Check(!keyboard.toolbar().hidden && !keyboard.textField().hidden, "number pad keeps its input line");
    Check(keyboard.textField().returnKeyType == 0, "default return key");
    LudraKeyboard_Show(0, 0, 0, 0, 0, "", "");
    process.host.RunTurn();
    Check(keyboard.toolbar().hidden && keyboard.textField().hidden, "input line hidden");
    Check(keyboard.textField().returnKeyType == 9, "Done return key");
    // With the toolbar hidden, its 48 points and the status bar's allowance drop out and the
    // keyboard's 162 are left.
    Check(keyboard.queryArea().height == 162, "area is the keyboard alone");
    // The setting holds from one entry to the next, so it is cleared before the multi-line entry,
    // whose input line has to be visible.
    KeyboardOnScreen::setInputHidden(false);

    // A multi-line entry: the text view above the toolbar, by screen density.
    LudraKeyboard_Show(0, 0, 1, 0, 0, "lines", "");
    process.host.RunTurn();
    const float t = LudraDeviceDPI() > 300 ? 75.0f : 100.0f;
    Check(keyboard.textView().inEngineView && keyboard.textView().frame.height == t, "text view height");
    // No status bar allowance here, unlike the single line. On a view 320 points high the text
    // view starts at 158 - 48 - 100 = 10, or at 35 when it is 75 high.
    Check(keyboard.textView().frame.y == top - 48 - t, "text view above the toolbar");

    // Reopening a request starts an empty entry and shows its placeholder;
    // dropping the request leaves the keyboard open.
    request->setActive(true);
    // The request was made with "hello", but reopening it does not bring that text back; its
    // placeholder does return.
    process.host.RunTurn();
    Check(KeyboardOnScreen::getText().empty() && keyboard.textField().placeholder == "name", "reopened empty");
    request.reset();
    Check(KeyboardOnScreen::isActive(), "still open");
    KeyboardOnScreen::Hide();
    Check(!KeyboardOnScreen::isActive() && KeyboardOnScreen::isDone(), "hidden by the engine is done");
    process.host.Terminate();
    return FinishChild();
}
}  // namespace

TEST(ShellStart, HeadlessStartRunsItsStepsInOrder)
{
    // In this style gtest runs the test binary again for the child instead of continuing in a
    // forked copy, so the engine starts in a fresh process. The flag has to be set before
    // EXPECT_EXIT.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The statement of a death test has to end the process, so the scenario's result is handed to
    // std::exit.
    EXPECT_EXIT(std::exit(RunHeadlessStart()), ::testing::ExitedWithCode(0), "");
}

TEST(ShellStart, WithoutMainDataTheEngineFailsWithStatusOne)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // 41: the message was printed, no other thread was left and the exit
    // status was 1.
    EXPECT_EXIT(std::exit(RunWithoutStartingData(false)), ::testing::ExitedWithCode(41), "");
    // The damaged file fails after the engine's threads have started, so this run is the one that
    // shows them stopped: a thread left over would give 97.
    EXPECT_EXIT(std::exit(RunWithoutStartingData(true)), ::testing::ExitedWithCode(41), "");
}

TEST(ShellStart, ResigningActiveFollowsTheBackgroundBehaviour)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int behaviour : {0, 1, 2, -1})
    {
        // The children of this loop are expected on the same source line, so the trace tells which
        // behaviour failed.
        SCOPED_TRACE(behaviour);
        EXPECT_EXIT(std::exit(RunResign(behaviour)), ::testing::ExitedWithCode(0), "");
    }
}

TEST(ShellInput, TouchesKeysTextAndControllersReachTheInputManager)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunInput()), ::testing::ExitedWithCode(0), "");
}

TEST(ShellInput, MotionSensorsReachTheEngineTurnedByTheInterface)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Both settings are needed: with the gyroscope off, the accelerometer must still run while the
    // other readings stay at rest.
    for (bool gyroscope : {true, false})
    {
        SCOPED_TRACE(gyroscope);
        EXPECT_EXIT(std::exit(RunSensors(gyroscope)), ::testing::ExitedWithCode(0), "");
    }
}

TEST(ShellInput, TheOnScreenKeyboardPlacesItsInputAndKeepsItsState)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunKeyboard()), ::testing::ExitedWithCode(0), "");
}

TEST(ShellStart, RenderingInterfaceSelection)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunSelection()), ::testing::ExitedWithCode(0), "");
}

// --- Without the engine ---

[[noreturn]] void ThrowFromTheLaunch()
{
    // The type and the text both appear in the log line that the death test matches.
    throw std::logic_error("no scene");
}

// The launch's trampoline: the controller framework looked up (the first
// controller step gives each controller the pause handler), and an
// exception nobody catches logged before the process ends.
void RunTrampoline() noexcept
{
    LudraInitTrampoline();
    // One controller without a handler yet, so that a handler found after the next call must have
    // been put there by it.
    GameControllers().assign(1, GameControllerState());
    LudraUpdateJoystickData();
    // Without the class no controller is read, and none gets a handler.
    if (GameControllers()[0].pausedHandler == nullptr)
        std::_Exit(1);
    // An exception leaving a noexcept function makes the runtime call std::terminate. The line is
    // logged on the way, and the process then ends by SIGABRT.
    ThrowFromTheLaunch();
}

TEST(ShellStart, TheTrampolineLooksControllersUpAndLogsUncaughtExceptions)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A missing pause handler ends the child with status 1 instead, which the signal predicate
    // rejects, so both parts of the trampoline are covered.
    EXPECT_EXIT(RunTrampoline(), ::testing::KilledBySignal(SIGABRT), "Uncaught exception: std::logic_error: no scene\n");
}

TEST(ShellFrames, TargetRateAndDisplayLinkIntervals)
{
    struct Case
    {
        int target;
        int fps;
    };
    // Rates of 0 and below read as 30, and those above 60 are held to 60.
    for (const Case& c : {Case {-1, 30}, Case {0, 30}, Case {1, 1}, Case {60, 60}, Case {61, 60}, Case {120, 60}})
    {
        SetTargetFrameRate(c.target);
        EXPECT_EQ(LudraGetTargetFPS(), c.fps) << c.target;
    }
    // The fps field holds an interval in this loop and the next. At creation it is 60 divided by
    // the target and cut to a whole number: 60/45 gives 1 and 60/7 gives 8.
    for (const Case& c : {Case {30, 2}, Case {20, 3}, Case {45, 1}, Case {7, 8}, Case {1, 60}})
        EXPECT_EQ(DisplayLinkIntervalAtCreation(c.target), c.fps) << c.target;
    // After a change the raw rate is used: 0 and -1 give interval 1, although as a target they
    // mean 30 frames a second.
    for (const Case& c : {Case {0, 1}, Case {-1, 1}, Case {31, 1}, Case {29, 2}, Case {61, 1}})
        EXPECT_EQ(DisplayLinkIntervalAfterChange(c.target), c.fps) << c.target;
    // The rate is global and this test runs in gtest's own process, so it is put back for whatever
    // runs next.
    SetTargetFrameRate(-1);
}

TEST(ShellFrames, RenderingCodesMapToDeviceKinds)
{
    EXPECT_EQ(GfxDeviceRendererForAPI(LudraRenderingAPI::OpenGLES2), kGfxRendererOpenGLES20);
    EXPECT_EQ(GfxDeviceRendererForAPI(LudraRenderingAPI::OpenGLES3), kGfxRendererOpenGLES3x);
    EXPECT_EQ(GfxDeviceRendererForAPI(LudraRenderingAPI::Metal), kGfxRendererMetal);
    EXPECT_EQ(GfxDeviceRendererForAPI(LudraRenderingAPI::None), kGfxRendererNull);
    // Pins the number behind the name, so renumbering the enumeration fails here.
    EXPECT_EQ(int(kGfxRendererOpenGLES3x), 11);
}

TEST(ShellFrames, TheDisplayLinkWaitsForItsQueuedFrame)
{
    // The queue is shared by the process; blocks left by an earlier test would otherwise run in
    // the turns below.
    MainQueue::Get().Clear();
    int frames = 0;
    // Declared apart from its creation because the callback refers to the link itself, and
    // captures this pointer by reference.
    std::unique_ptr<DisplayLink> link;
    link = std::make_unique<DisplayLink>([&] {
        // Paused until the queued block has run, so at most one frame waits at a time however many
        // refreshes pass.
        link->SetPaused(true);
        MainQueue::Get().DispatchAsync([&] {
            ++frames;
            link->SetPaused(false);
        });
    });
    link->SetFrameInterval(2);
    link->AddToRunLoop();
    HeadlessHost host;
    // Eight refreshes at interval 2 are four frames. They are all counted, so the host's refresh
    // also lets the queue run, which the direct RefreshAll calls below do not.
    host.Refresh(8);
    EXPECT_EQ(frames, 4);
    // Without a turn the queued frame holds the link.
    DisplayLink::RefreshAll();
    DisplayLink::RefreshAll();
    EXPECT_TRUE(link->IsPaused());
    // Two further refreshes would make another frame, but the paused link ignores them. The single
    // turn after them therefore adds one frame, from 4 to 5.
    DisplayLink::RefreshAll();
    DisplayLink::RefreshAll();
    host.RunTurn();
    EXPECT_EQ(frames, 5);
    link.reset();
    // Queued blocks capture the locals of this test by reference, so none may stay behind when it
    // returns.
    MainQueue::Get().Clear();
}

namespace
{
class ViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = ::testing::TempDir() + "ludra-views-XXXXXX";
        // A fatal failure here skips the test body, but gtest still calls TearDown, which then
        // works with an empty m_Root.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_Root = pattern;
        SetShellDataRoot(m_Root);
        std::filesystem::create_directories(m_Root + "/app");
        ResetViewInfo();
        InitScreenManager();
        ResetShellStateForTests();
        UIScreen::SetMainScreen(480, 320, 2);
        SetSystemVersionFlags("8.2");
    }
    void TearDown() override
    {
        // Tests point the delegate at a controller on their own stack, which is gone by now, so
        // the pointer is cleared before the rest is reset.
        UIApplication::Shared().delegate = nullptr;
        ResetShellStateForTests();
        ReleaseScreenManager();
        ResetViewInfo();
        SetDeviceProfile(nullptr);
        SetShellDataRoot(std::string());
        // Reloaded after the data root is cleared, so the next test does not inherit this one's
        // information dictionary.
        ReloadMainBundleInfo();
        std::error_code error;
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail the test.
        std::filesystem::remove_all(m_Root, error);
    }
    // Replaces the whole dictionary; keys from an earlier call do not survive. A controller made
    // before the call sees the new values too, since the cached status bar answers are dropped as
    // well.
    void WriteInfo(const std::string& text)
    {
        // The stream is a temporary, closed at the end of this statement, so the text is in the
        // file before the reload reads it.
        std::ofstream(m_Root + "/app/Info.txt") << text;
        ReloadMainBundleInfo();
        ResetStatusBarCachesForTests();
    }
    std::string m_Root;
};
}  // namespace

TEST_F(ViewTest, RotationsMapOrientations)
{
    struct Case
    {
        double degrees;
        int from[4];
    };
    // Entry o - 1 is the orientation reached from o. A turn of 90 degrees takes 1 to 3, 2 to 4, 3
    // to 2 and 4 to 1, and -90 is its inverse; half a turn swaps 1 with 2 and 3 with 4.
    const Case cases[] = {
        {90, {3, 4, 2, 1}}, {-90, {4, 3, 1, 2}}, {180, {2, 1, 4, 3}}, {-180, {2, 1, 4, 3}}, {0, {1, 2, 3, 4}}};
    for (const Case& c : cases)
    {
        const CGAffineTransform t = CGAffineTransform::Rotation(c.degrees * M_PI / 180.0);
        for (int o = 1; o <= 4; ++o)
            EXPECT_EQ(OrientationAfterTransform(o, t), c.from[o - 1]) << c.degrees << " from " << o;
    }
    // An eighth of a turn leads to none of the four orientations, so it raises instead of being
    // rounded.
    EXPECT_THROW(OrientationAfterTransform(1, CGAffineTransform::Rotation(M_PI / 4)), PlatformAssertionFailure);
    // Transforms between orientations give one of the five angles.
    for (int from = 1; from <= 4; ++from)
        for (int to = 1; to <= 4; ++to)
            EXPECT_EQ(OrientationAfterTransform(from, TransformBetweenOrientations(from, to)), to) << from << to;
    // A value outside the four orientations falls back to 1.
    EXPECT_EQ(ConvertToIosScreenOrientation(5), 1);
    EXPECT_EQ(ConvertToLudraScreenOrientation(3), 3);
}

TEST_F(ViewTest, TheViewRotatesItsContentAndReportsItsSize)
{
    // 480 by 320 points at scale 2 must be reported to the engine as 960 by 640 pixels.
    LudraView view(CGRect {0, 0, 480, 320}, 2);
    // The engine corrects the orientation from the aspect.
    EXPECT_EQ(g_ViewInfo.viewWidth, 960u);
    EXPECT_EQ(g_ViewInfo.viewHeight, 640u);
    // The new orientation comes first, the one being left second. The calls form a chain, 1, then
    // 3, then 4, and the content has to follow each step.
    view.willRotateToOrientation(1, 0);
    EXPECT_EQ(view.contentOrientation(), 1);
    view.willRotateToOrientation(3, 1);
    EXPECT_EQ(view.contentOrientation(), 3);
    // Half a turn from landscape left is landscape right.
    view.willRotateToOrientation(4, 3);
    EXPECT_EQ(view.contentOrientation(), 4);
    // A size change marks the surface for a rebuild.
    view.SetBounds({0, 0, 320, 480});
    // The mark is checked after the layout pass, which is where the view gets to notice its new
    // bounds.
    view.LayoutIfNeeded();
    EXPECT_TRUE(view.needsRecreate());
    view.recreateGLESSurface();
    EXPECT_FALSE(view.needsRecreate());
}

TEST_F(ViewTest, ARequestedOrientationInstallsItsFixedController)
{
    // Written before the views are built, so that the loading indicator made with them has the
    // style checked below.
    WriteInfo("Ludra_LoadingActivityIndicatorStyle = 1\n");
    RecordingController controller;
    UIApplication::Shared().delegate = &controller;
    // Requested ahead of building, so the first root controller is already the portrait-only one
    // and the later request has something to replace.
    GetScreenManager().RequestOrientation(kPortrait);
    controller.BuildViewsWithoutEngine(3);
    EXPECT_STREQ(controller.rootViewController()->ClassName(), "LudraPortraitOnlyViewController");
    ASSERT_NE(GetActivityIndicator(), nullptr);
    EXPECT_EQ(GetActivityIndicator()->style(), 1);
    // The middle of the window's 480 points.
    EXPECT_EQ(GetActivityIndicator()->centerX, 240.0f);
    // The engine asks for landscape left (3).
    GetScreenManager().RequestOrientation(kLandscapeLeft);
    controller.checkOrientationRequest();
    UIViewController* root = controller.rootViewController();
    // The engine's landscape left is what UIKit calls the landscape right interface orientation,
    // with value 3. Hence the class name, and the mask 1 << 3 = 8.
    EXPECT_STREQ(root->ClassName(), "LudraLandscapeRightOnlyViewController");
    EXPECT_EQ(root->SupportedInterfaceOrientations(), 8u);
    EXPECT_EQ(controller.interfaceOrientation(), 3);
    EXPECT_EQ(UIApplication::Shared().statusBarOrientation, 3);
    EXPECT_EQ(root->view, controller.rootView());
    // The root view answers to the new controller alone: the earlier one
    // is out of its responder chain.
    EXPECT_EQ(controller.rootView()->NextResponder(), root);
    // Asking again changes nothing.
    controller.checkOrientationRequest();
    // The same pointer, so a repeated request builds no new controller.
    EXPECT_EQ(controller.rootViewController(), root);
    // Auto-rotation installs the cached auto-rotating controller and asks the platform.
    const int attempts = UIApplication::Shared().rotationAttempts;
    GetScreenManager().RequestOrientation(kAutoRotation);
    controller.checkOrientationRequest();
    EXPECT_STREQ(controller.rootViewController()->ClassName(), "LudraDefaultViewController");
    // Slot 0 of the cache belongs to the auto-rotating controller, while fixed orientations use
    // their own numbers.
    EXPECT_EQ(controller.cachedViewController(0), controller.rootViewController());
    EXPECT_EQ(controller.rootView()->NextResponder(), controller.rootViewController());
    EXPECT_EQ(UIApplication::Shared().rotationAttempts, attempts + 1);
    // 7 is no orientation, and 0 is refused by the function that makes fixed root controllers.
    EXPECT_THROW(controller.createLudraViewControllerForOrientation(7), PlatformAssertionFailure);
    EXPECT_THROW(controller.createRootViewControllerForOrientation(0), PlatformAssertionFailure);
}

TEST_F(ViewTest, TheAutoRotatingControllerAllowsTheEnabledOrientations)
{
    // Entry i stands for orientation i + 1, whose mask is 1 << (i + 1). With the second entry off,
    // 4 is missing and 2 | 8 | 16 remains.
    const bool allowed[4] = {true, false, true, true};
    GetScreenManager().EnableOrientationsFromPlayerSettings(allowed);
    LudraDefaultViewController controller;
    // No auto-rotation has been requested yet, and asking this controller for its orientations in
    // that state raises.
    EXPECT_THROW(controller.SupportedInterfaceOrientations(), PlatformAssertionFailure);
    GetScreenManager().RequestOrientation(kAutoRotation);
    EXPECT_EQ(controller.SupportedInterfaceOrientations(), 2u | 8u | 16u);
    EXPECT_FALSE(LudraIsOrientationEnabled(0));
}

TEST_F(ViewTest, StatusBarAnswersComeFromTheInformationDictionary)
{
    LudraPortraitOnlyViewController controller;
    // With no keys at all the bar counts as hidden and its style is 0.
    WriteInfo("");
    EXPECT_TRUE(controller.PrefersStatusBarHidden());
    EXPECT_EQ(controller.PreferredStatusBarStyle(), 0);
    WriteInfo("UIStatusBarHidden = NO\nUIStatusBarStyle = UIStatusBarStyleBlackTranslucent\n");
    EXPECT_FALSE(controller.PrefersStatusBarHidden());
    EXPECT_EQ(controller.PreferredStatusBarStyle(), 1);
    // This style name reads as 0, so the check also shows that the 1 of the dictionary before it
    // is not kept.
    WriteInfo("UIStatusBarStyle = UIStatusBarStyleLightContent\n");
    EXPECT_EQ(controller.PreferredStatusBarStyle(), 0);
}

TEST_F(ViewTest, LaunchImagesFollowTheDeviceAndTheOrientation)
{
    struct Case
    {
        const char* what;
        bool pad;
        float width, height, scale;
        bool portrait, landscape;
        bool orientable;
        int orientation;
        const char* name;
    };
    // The phone with 667 points gets the @2x name even at scale 3, while the one with 736 gets
    // @3x. In the last row the device is in portrait but only landscape is allowed, so the
    // landscape image is named.
    const Case cases[] = {
        {"667 phone, scale 3", false, 375, 667, 3, true, false, false, 1, "LaunchImage-800-667h@2x"},
        {"736 phone, landscape", false, 414, 736, 3, true, true, true, 3, "LaunchImage-800-Landscape-736h@3x"},
        {"iPad portrait", true, 768, 1024, 2, true, true, true, 1, "LaunchImage-700-Portrait@2x~ipad"},
        {"4-inch phone", false, 320, 568, 2, true, false, false, 1, "LaunchImage-700-568h@2x"},
        {"old phone", false, 320, 480, 1, true, false, false, 1, "LaunchImage-700"},
        {"landscape only iPad in portrait", true, 768, 1024, 1, false, true, true, 1, "LaunchImage-700-Landscape~ipad"},
    };
    for (const Case& c : cases)
    {
        // Set again for each row, since these are globals and the values of the row before would
        // carry over.
        _canRotateToPortrait = c.portrait;
        _canRotateToPortraitUpsideDown = false;
        _canRotateToLandscapeLeft = c.landscape;
        _canRotateToLandscapeRight = false;
        _isOrientable = c.orientable;
        EXPECT_EQ(LaunchImageName(c.orientation, c.pad, c.width, c.height, c.scale), c.name) << c.what;
    }
}

TEST_F(ViewTest, TheSplashShowsThePngOfItsName)
{
    DeviceProfile profile;
    profile.model = "iPhone7,2";
    profile.idiom = 0;
    // Registered by address; the profile is local to this test, and TearDown takes the pointer out
    // again.
    SetDeviceProfile(&profile);
    UIScreen::SetMainScreen(375, 667, 2);
    WriteInfo("UISupportedInterfaceOrientations = UIInterfaceOrientationPortrait\n");
    // A 2 x 1 image: red, then half-transparent blue.
    {
        const uint8_t pixels[8] = {255, 0, 0, 255, 0, 0, 255, 128};
        // libpng's simplified interface wants the structure zeroed and its version set before use.
        png_image image {};
        image.version = PNG_IMAGE_VERSION;
        image.width = 2;
        image.height = 1;
        image.format = PNG_FORMAT_RGBA;
        // A row stride of 0 tells libpng that the rows are packed without gaps. The result is 0 on
        // failure, and the splash checks mean nothing without the file, hence ASSERT.
        ASSERT_NE(png_image_write_to_file(&image, (m_Root + "/app/LaunchImage-800-667h@2x.png").c_str(), 0, pixels, 0,
                                          nullptr),
                  0);
    }
    UIWindow window(UIScreen::MainScreen()->bounds);
    ShowSplashScreen(&window);
    ASSERT_NE(SplashScreen::Instance(), nullptr);
    EXPECT_EQ(SplashScreen::Instance()->imageName(), "LaunchImage-800-667h@2x");
    EXPECT_TRUE(SplashScreen::Instance()->hasImage());
    EXPECT_EQ(window.RootViewController(), SplashScreenController::Instance());
    // Portrait is the one orientation in the dictionary, and its mask is 1 << 1 = 2.
    EXPECT_EQ(SplashScreenController::Instance()->SupportedInterfaceOrientations(), 2u);
    HideSplashScreen();
    // Nothing is left to hide the second time; the call has to be accepted all the same.
    HideSplashScreen();
    HideActivityIndicator();
    EXPECT_EQ(SplashScreen::Instance(), nullptr);
    // Hiding also takes the splash's controller off the window, leaving it free for the game's own
    // root.
    EXPECT_EQ(window.RootViewController(), nullptr);

    // A damaged or missing image leaves the splash empty.
    std::ofstream(m_Root + "/app/LaunchImage-800-667h@2x.png") << "not a png";
    // The broken file still has the expected name, so the splash finds it and fails in decoding,
    // not in the lookup.
    ShowSplashScreen(&window);
    EXPECT_FALSE(SplashScreen::Instance()->hasImage());
    HideSplashScreen();
}

TEST_F(ViewTest, ALandscapeOnlyPhoneWithTheLaunchScreenStartsInLandscapeLeft)
{
    WriteInfo(
        "UILaunchStoryboardName = LaunchScreen\n"
        "UISupportedInterfaceOrientations = UIInterfaceOrientationLandscapeRight, UIInterfaceOrientationLandscapeLeft\n");
    DeviceProfile profile;
    profile.idiom = 0;
    SetDeviceProfile(&profile);
    // A screen in portrait shape while the dictionary allows only landscape, so the splash has to
    // be turned and its 320 by 480 bounds swapped.
    UIScreen::SetMainScreen(320, 480, 2);
    UIWindow window(UIScreen::MainScreen()->bounds);
    ShowSplashScreen(&window);
    EXPECT_TRUE(_usesLaunchscreen);
    EXPECT_TRUE(_nonOrientableDefaultOrientation);
    EXPECT_TRUE(SplashScreen::Instance()->usesXibView());
    // Oriented to landscape left: a quarter turn, the bounds swapped.
    EXPECT_EQ(OrientationAfterTransform(1, SplashScreen::Instance()->transform), 3);
    EXPECT_EQ(SplashScreen::Instance()->bounds.width, 480.0f);
    EXPECT_EQ(SplashScreen::Instance()->bounds.height, 320.0f);
    // Only landscape left of the two remains with the launch screen.
    EXPECT_EQ(SplashScreenController::Instance()->SupportedInterfaceOrientations(), 8u);
    HideSplashScreen();
}

TEST(ShellDevice, TargetResolutions)
{
    struct Case
    {
        int setting, generation, w, h, width, height;
    };
    // Settings 5, 6 and 7 give fixed sizes whatever the native size is. Setting 3 scales by 0.6 on
    // generation 8 (640 to 384) and by 0.75 on 11 (640 to 480), setting 4 by 0.8 on generation 8
    // (640 to 512), and 0 keeps the native size.
    const Case cases[] = {
        {6, 22, 1242, 2208, 640, 960}, {6, 8, 100, 100, 640, 960}, {5, 0, 1, 1, 320, 480}, {7, 0, 1, 1, 768, 1024},
        {3, 8, 640, 960, 384, 576},    {3, 11, 640, 960, 480, 720}, {4, 8, 640, 960, 512, 768}, {0, 8, 640, 960, 640, 960},
    };
    for (const Case& c : cases)
    {
        int width = 0;
        int height = 0;
        TargetResolutionFor(c.setting, c.generation, c.w, c.h, &width, &height);
        EXPECT_EQ(width, c.width) << c.setting << " " << c.generation;
        EXPECT_EQ(height, c.height) << c.setting << " " << c.generation;
    }
}

TEST(ShellNotifications, OpeningAURLPostsTheArgumentsGiven)
{
    ResetShellStateForTests();
    RecordingController controller;
    UIApplication::Shared().delegate = &controller;
    std::vector<NotificationInfo> posted;
    const int token = NotificationCenter::DefaultCenter().AddObserver(
        kLudraOnOpenURL, [&](const Notification& n) { posted.push_back(n.userInfo); });
    const std::string url = "zuv://open";
    const std::string annotation = "note";
    // The arguments are pointers and may be null. A null one is left out of the posted
    // information, not stored as an empty value, which the second call shows for the annotation.
    EXPECT_TRUE(controller.OpenURL(&url, nullptr, &annotation));
    EXPECT_TRUE(controller.OpenURL(&url, nullptr, nullptr));
    NotificationCenter::DefaultCenter().RemoveObserver(token);
    // Fatal on a wrong count, because the lines below index into the vector.
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0], (NotificationInfo {{"url", url}, {"annotation", annotation}}));
    EXPECT_EQ(posted[1], (NotificationInfo {{"url", url}}));
    // 30 is 2 + 4 + 8 + 16, the masks of the four orientations together.
    EXPECT_EQ(controller.SupportedInterfaceOrientationsForWindow(nullptr), 30u);
    // The controller is a local and this test has no fixture to clean up after it, so the pointer
    // is cleared by hand before it dangles.
    UIApplication::Shared().delegate = nullptr;
}
