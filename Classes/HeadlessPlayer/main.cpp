// The process: the application shell on a data folder. Where a display
// exists it opens a window (SDL2); with --headless, or without a display,
// the same controller runs on a virtual clock. Runs frames until the frame
// count, a quit request or the window closing, then tears the engine down.
// When a file of the data folder did not load, the last line names each such
// file and why, and the status is 1. SIGINT and SIGTERM, and closing the
// window, end a run early (RunStop.h): one line, status 130 or 143. A frame
// file the run could not write also makes the status 1; one it cannot write
// at all, or one the Metal device would leave blank, is refused at the start
// (status 2).
//   ludra_headless --data <folder> [--frames N] [--headless] [--device <profile>] [--gfx-device recording|metal]
//                  [--frame-png <file>] [--screenshot <file> [--supersample S]] [--sound-seconds S] [--log-file <file>]
//                  [--verbose]
//                  [--channel-settings <file> --channel-app-id <id> [--login-input <file>] [--login-frames N]
//                   [--battle-frame N --battle-frame-png <file>]]
// Graphics start from the selected rendering interface (OpenGL ES 3, then 2,
// on Mesa where there is no GPU); "--gfx-device recording" asks for the
// device that draws nothing and logs its calls, for runs that need no GL;
// "--gfx-device metal" the Metal device on our substitute (which records
// what it is told and rasterises nothing), and the run's last line counts
// its frames, passes, pipelines, draws and fixed-function programs.
// Without a device the start fails. Script behaviours run: the script
// runtime starts with the engine. With --frame-png, a headless run writes
// the main screen's last presented frame to that file as a PNG when it
// ends, and prints its name. With --screenshot, the engine captures one
// more frame after the run is over, super-sampled S x S with --supersample
// (PNG of S times the window's size, written on the engine's writer thread),
// and the run prints its size. With --log-file everything the process writes
// goes to that file, whose name it prints first, and the console shows the
// run's milestones, warnings (a line each) and errors (with their stack);
// the taps, drags, settlements and the header's line go to the file alone.
// With --verbose it prints the start's phases and their times at the first
// frame, and how long after it the second came (the display link's first
// turn), and the console shows everything the file holds. With --sound-seconds, the run goes
// on past its frames until the sound output has played S seconds from the
// first frame at which a sound plays: the device opens on a thread of its
// own after the first frame, clips may load on another and the mixer runs
// on a third, so on a loaded machine no number of frames says when they
// have done their part. A run still short of it a minute after its frames
// ends with status 1 and says so.
// With --channel-settings (the channel SDK's build settings in their file
// form) the game logs in (LoginRun.h): the channel glue starts with the
// application id and the settings' key, each step of the login prints a
// "Login: <step>" line and each milestone of the loading a "Loading:
// <milestone>" line, the road's times go to the log on the entry
// (LoginTimes.h), and the frames are counted from the entry into the main
// city, or from the end of a road walked there. The limits (--login-frames, 3600) count frames, not seconds: a slow
// machine runs fewer frames a second and finishes, while a road that has
// hung still runs out of frames.
// --login-input names a file of "key=value" lines, the caller's, whose
// values are never printed: the account the player types into the
// channel's login box (Roads/LoginRoad.h), and the road the player walks
// from the main city, a "road=<name>" line of Roads/RoadTable.cpp (each
// road's file says what it does; its lines are "<Name>: <milestone>"),
// "battle-seed=" seeding a battle road's battles. An "Assistant: new
// messages <n>" line tells each time the channel's message poll found new
// messages; a "Header: ..." note what the header shows on entering the
// city and after a rename. --battle-frame-png writes the battle's frame N
// (--battle-frame, 600) counted from its coming on screen.
#include <stdlib.h>

#include <chrono>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Classes/HeadlessPlayer/GameAssembly.h"
#include "Classes/HeadlessPlayer/LoginRun.h"
#include "Classes/HeadlessPlayer/PlayerLog.h"
#include "Classes/HeadlessPlayer/PlayerRun.h"
#include "Classes/HeadlessPlayer/Roads/BattleFrame.h"
#include "Classes/HeadlessPlayer/Roads/RoadSteps.h"
#include "Classes/HeadlessPlayer/Roads/RoadWriter.h"
#include "Classes/HeadlessPlayer/RunCaptures.h"
#include "Classes/HeadlessPlayer/RunStop.h"
#include "Classes/HeadlessPlayer/RunSummary.h"
#include "Classes/Ludra/RecordingDeviceOption.h"
#include "Classes/LudraAppController.h"
#include "Classes/PlayerScripts/PlayerScripts.h"
#include "Classes/TarnwelSDK/LudraAppController+ZQ.h"
#include "Classes/VaskSDK/VaskLudraAPI.h"
#include "LudraEngine/RoadWork.h"
#include "Platform/Native/UIKit/Host.h"
#include "Platform/Native/UIKit/UIKit.h"
#include "PlatformDependent/CommonApple/DeviceSettings.h"
#include "PlatformDependent/iPhonePlayer/LibEntryPoints.h"
#include "PlatformDependent/iPhonePlayer/PlatformEvents.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/KeltoBridge/KeltoBridge.h"
#include "Runtime/Player/PreloadManager.h"
#include "Runtime/Player/ProceduralLoadHooks.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/LogWriter.h"
#include "Runtime/Utilities/ReportHardware/ReportHardware.h"
#include "Runtime/Utilities/StartupPhases.h"
#include "Runtime/WWW/WWW.h"
#include "TarnwelSDK/Platform/ZQPlatform.h"
#include "TarnwelSDK/TarnwelAPI/TarnwelBuildSettings.h"
#include "TarnwelSDK/TarnwelAPI/ZQUtil.h"
#include "vask/zuv/login/LoginProgress.h"
#include "vask/zuv/login/VaskBridge.h"
#ifdef LUDRA_DEVELOPER_BUILD
#include "vask/zuv/login/dev/VaskAuthController.h"
#endif
#include "tools/netdemo/NetDemo/NetDemoRole.h"
#include "vask/zuv/main/entry/EntryScene.h"
#include "vask/zuv/mission/ui/MissionSceneClasses.h"

namespace
{
// The game's scripts reach the channel account through the host's bridge
// functions, which the game names only through its own table.
void InstallAccountBridge()
{
    const vask::VaskLudraFunctions& host = vask::VaskLudraFunctionTable();
    vask::zuv::login::InstallVaskBridge({host._init, host._isInited, host._isLogined, host._getUserID,
                                        host._getSessionID, host._getAccount, host._isDramaAndGuideEnable,
                                        host._login, host._logout, host._showToolBar, host._hideToolBar,
                                        host._onGetPFTokenSucceed, host._onGetGamesTokenSucceed,
                                        host._onEnterGameSucceed});
}

// The process's one run: the engine's callbacks (the console, the exit, the
// game's progress) are plain functions, which reach it here.
PlayerRun gRun;

// Counts the frames the controller runs.
class FrontController final : public LudraAppController
{
public:
    void repaint() override
    {
        if (!gRun.started)
        {
            gRun.start = std::chrono::steady_clock::now();
            gRun.started = true;
            if (gRun.metalDevice)
                gRun.metalBefore = MetalCountsNow();
        }
        {
            LudraEngine::RoadWorkSpan span(LudraEngine::RoadWork::Frames);
            LudraAppController::repaint();
        }
        ++gRun.frames;
        EndStartupPhases("first frame");
        // The mission screens' hooks, once the script runtime runs.
        if (gRun.frames == 1)
            vask::zuv::mission::InstallMissionScreens();
        // The display link has run once the second frame comes.
        if (gRun.frames == 2 && gRun.verbose)
        {
            std::printf(
                "The second frame came %.1f ms after the first\n",
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - gRun.start).count());
            std::fflush(stdout);
        }
    }
};

// A milestone of the run, or a problem that ends or mars it: on the console.
void Say(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Say(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string line = roads::Formatted(format, args);
    va_end(args);
    gRun.writer.Milestone(std::move(line));
}

bool ToPlayerConsole(LogType channel, const char* format, va_list args)
{
    gRun.engineEntries.Entry(channel, format, args);
    return false;
}

// The login's and the loading's progress, as the game tells it.
void PrintLoginStep(const char* milestone)
{
    gRun.login.LoginStep(milestone);
}

void PrintEntryStep(const char* milestone)
{
    gRun.login.EntryStep(milestone);
}

// The channel SDK's settings and the glue that starts it; false, said on
// the console, when the settings cannot serve.
bool StartChannel(const std::string& settingsFile, const std::string& appId)
{
    const std::optional<tarnwel::TarnwelBuildSettings> settings = tarnwel::TarnwelBuildSettings::ReadFile(settingsFile);
    if (!settings)
    {
        Say("%s: cannot read the channel settings", settingsFile.c_str());
        return false;
    }
    // A channel fake on this machine speaks plain HTTP on its secure base.
    std::string problem;
    const bool local = settings->httpsBaseURLString.rfind("http://127.0.0.1:", 0) == 0;
    if (!(local ? tarnwel::TarnwelBuildSettings::InstallForLoopbackTesting(*settings, &problem)
                : tarnwel::TarnwelBuildSettings::Install(*settings, &problem)))
    {
        Say("%s: the channel settings cannot serve: %s", settingsFile.c_str(), problem.c_str());
        return false;
    }
    tarnwel::LudraAppControllerZQ::Install({appId, settings->appKey});
    // What the assistant's poll found: the count only, never the messages.
    NotificationCenter::DefaultCenter().AddObserver(tarnwel::kZQSystemNewMessageNotification, [](const Notification&) {
        Say("Assistant: new messages %zu", tarnwel::ZQUtil::readingMsgsCount());
    });
    vask::zuv::login::InstallLoginProgress(&PrintLoginStep);
    vask::zuv::main::InstallEntryProgress(&PrintEntryStep);
    return true;
}

int Usage(const char* program)
{
    std::fprintf(stderr,
                 "usage: %s --data <folder> [--frames N] [--headless] [--device <profile>] [--gfx-device "
                 "recording|metal] [--frame-png <file>] [--screenshot <file> [--supersample S]] [--sound-seconds S]\n"
                 "       [--log-file <file>] [--verbose]\n"
                 "       [--channel-settings <file> --channel-app-id <id> [--login-input <file>] [--login-frames N]\n"
                 "        [--battle-frame N --battle-frame-png <file>]]\n"
                 "       [--net-demo server|client --net-master PORT]\n",
                 program);
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    // First of all: a signal before the first frame ends the process at once.
    runstop::Install();
    MarkStartupPhase("entry");
    std::string data;
    std::string device;
    long frames = 300;
    bool headless = false;
    std::string channelSettings;
    std::string channelAppId;
    std::string loginInput;
    std::string logFile;
    std::string netRole;
    std::string netMaster;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc)
            data = argv[++i];
        else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc)
        {
            char* end = nullptr;
            frames = std::strtol(argv[++i], &end, 10);
            if (end == argv[i] || *end != '\0')
                return Usage(argv[0]);
        }
        else if (std::strcmp(argv[i], "--sound-seconds") == 0 && i + 1 < argc)
        {
            char* end = nullptr;
            gRun.captures.soundSeconds = std::strtod(argv[++i], &end);
            if (end == argv[i] || *end != '\0' ||
                !(gRun.captures.soundSeconds >= 0.0 && gRun.captures.soundSeconds <= 3600.0))
                return Usage(argv[0]);
        }
        else if (std::strcmp(argv[i], "--headless") == 0)
            headless = true;
        else if (std::strcmp(argv[i], "--channel-settings") == 0 && i + 1 < argc)
            channelSettings = argv[++i];
        else if (std::strcmp(argv[i], "--channel-app-id") == 0 && i + 1 < argc)
            channelAppId = argv[++i];
        else if (std::strcmp(argv[i], "--login-input") == 0 && i + 1 < argc)
            loginInput = argv[++i];
        else if (std::strcmp(argv[i], "--login-frames") == 0 && i + 1 < argc)
        {
            char* end = nullptr;
            gRun.login.frames = std::strtol(argv[++i], &end, 10);
            if (end == argv[i] || *end != '\0' || gRun.login.frames < 1 || gRun.login.frames > 10000000)
                return Usage(argv[0]);
        }
        else if (std::strcmp(argv[i], "--verbose") == 0)
        {
            SetStartupPhasesVerbose(true);
            gRun.verbose = true;
        }
        else if (std::strcmp(argv[i], "--log-file") == 0 && i + 1 < argc && argv[i + 1][0] != '\0')
            logFile = argv[++i];
        else if (std::strcmp(argv[i], "--frame-png") == 0 && i + 1 < argc && argv[i + 1][0] != '\0')
            gRun.captures.framePNG = argv[++i];
        else if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc && argv[i + 1][0] != '\0')
            gRun.captures.screenshot = argv[++i];
        else if (std::strcmp(argv[i], "--supersample") == 0 && i + 1 < argc)
        {
            char* end = nullptr;
            gRun.captures.superSample = int(std::strtol(argv[++i], &end, 10));
            if (end == argv[i] || *end != '\0' || gRun.captures.superSample < 1 || gRun.captures.superSample > 8)
                return Usage(argv[0]);
        }
        else if (std::strcmp(argv[i], "--battle-frame-png") == 0 && i + 1 < argc && argv[i + 1][0] != '\0')
            gRun.steps.TheBattleFrame().file = argv[++i];
        else if (std::strcmp(argv[i], "--battle-frame") == 0 && i + 1 < argc)
        {
            char* end = nullptr;
            roads::BattleFrame& battle = gRun.steps.TheBattleFrame();
            battle.at = std::strtol(argv[++i], &end, 10);
            if (end == argv[i] || *end != '\0' || battle.at < 1 || battle.at > 100000)
                return Usage(argv[0]);
        }
        else if (std::strcmp(argv[i], "--device") == 0 && i + 1 < argc)
            device = argv[++i];
        else if (std::strcmp(argv[i], "--net-demo") == 0 && i + 1 < argc)
            netRole = argv[++i];
        else if (std::strcmp(argv[i], "--net-master") == 0 && i + 1 < argc)
            netMaster = argv[++i];
        else if (std::strcmp(argv[i], "--gfx-device") == 0 && i + 1 < argc && std::strcmp(argv[i + 1], "recording") == 0)
        {
            gRun.recordingDevice = true;
            ++i;
        }
        else if (std::strcmp(argv[i], "--gfx-device") == 0 && i + 1 < argc && std::strcmp(argv[i + 1], "metal") == 0)
        {
            gRun.metalDevice = true;
            ++i;
        }
        else
            return Usage(argv[0]);
    }
    if (data.empty() || frames < 0 || frames > 100000000 || channelSettings.empty() != channelAppId.empty() ||
        (!loginInput.empty() && channelSettings.empty()))
        return Usage(argv[0]);
    // A role in the multiplayer demo plays until its last step, not for a
    // number of frames.
    if ((!netRole.empty() || !netMaster.empty()) &&
        (!channelSettings.empty() || !netdemo::ChooseRole(netRole, netMaster)))
        return Usage(argv[0]);
    if (!loginInput.empty() && !gRun.login.ReadInput(loginInput))
    {
        std::fprintf(stderr, "%s: cannot read an account from the login input\n", loginInput.c_str());
        return 2;
    }
    gRun.login.MakeTheRoads();
    // The Metal substitute rasterises nothing: a frame's file would hold the clear colour alone.
    if (gRun.metalDevice && (!gRun.captures.framePNG.empty() || !gRun.captures.screenshot.empty()))
    {
        std::fprintf(stderr,
                     "--gfx-device metal draws no pixels: --frame-png and --screenshot need the OpenGL ES device\n");
        return 2;
    }
    const std::string& battleFrame = gRun.steps.TheBattleFrame().file;
    const bool battleRoad = gRun.login.WalksABattleRoad();
    if (!battleFrame.empty() && !battleRoad)
    {
        std::fprintf(stderr, "--battle-frame-png needs a battle road in the login input (road=first-battle, arena or "
                             "expedition)\n");
        return 2;
    }
    if ((!gRun.captures.framePNG.empty() && !CanWrite("--frame-png", gRun.captures.framePNG)) ||
        (!gRun.captures.screenshot.empty() && !CanWrite("--screenshot", gRun.captures.screenshot)) ||
        (!battleFrame.empty() && !CanWrite("--battle-frame-png", battleFrame)))
        return 2;
    // The name as given is the one the failure line shows; the engine gets
    // it absolute, since it changes its current directory.
    gRun.data = data;
    char resolved[PATH_MAX];
    if (realpath(data.c_str(), resolved) != nullptr)
        data = resolved;
    while (data.size() > 1 && data.back() == '/')
        data.pop_back();

    DeviceProfile profile;
    if (!device.empty())
    {
        if (!LoadDeviceProfile(device.c_str(), profile))
        {
            std::fprintf(stderr, "%s: cannot read the device profile\n", device.c_str());
            return 2;
        }
        SetDeviceProfile(&profile);
        SetSystemVersionFlags(profile.systemVersion.c_str());
    }
    const DeviceProfile& facts = GetDeviceProfile();
    if (facts.screenWidth > 0 && facts.screenHeight > 0)
        UIScreen::SetMainScreen(facts.screenWidth, facts.screenHeight, facts.scale > 0 ? facts.scale : 1.0f);
    else
        UIScreen::SetMainScreen(1024, 768, 1);

    if (!logFile.empty() && !OpenPlayerLog(logFile, gRun.verbose, gRun.writer))
    {
        std::fprintf(stderr, "%s: cannot write the player's log\n", logFile.c_str());
        return 2;
    }
    // The data folder's parent is the application bundle.
    const size_t slash = data.rfind('/');
    SetApplicationDirOverride(slash == std::string::npos ? std::string(".") : data.substr(0, slash));
    LudraSetDataFolder(data.c_str());
    LudraSetProcessExit([](int status) { ExitAfterSummary(gRun, status); });
    // Script behaviours of the data folder run in the player loop.
    InstallPlayerScripts(&DeclareGameAssembly);
#ifdef LUDRA_DEVELOPER_BUILD
    // The channels without an account SDK log in through the developer form.
    vask::zuv::login::VaskAuthController::Install();
#endif
    InstallAccountBridge();
    if (!channelSettings.empty())
    {
        if (!StartChannel(channelSettings, channelAppId))
            return 2;
        gRun.login.Start();
    }
    // The shell's screens reach the scripts' display list.
    LudraSetDisplayListInvoker(&RecreateScriptDisplayList);
    iphone::SetFireDisplaysUpdatedInvoker(&FireScriptDisplaysUpdated);
    // Never a fallback: the recording device only when asked for.
    if (gRun.recordingDevice)
        RequestRecordingGfxDevice();
    if (gRun.metalDevice)
        LudraRequestMetalSubstitute(true);

    const bool hasDisplay = std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
    SdlHost window;
    // Lives as long as the process, like the controller below: the player
    // ends with exit() from inside the loop, and the frames it stored must
    // stay reachable, not leak from a frame of this function.
    static HeadlessHost* virtualClock = new HeadlessHost();
    ApplicationHost* host = virtualClock;
    if (!headless && hasDisplay && window.Open("Ludra"))
    {
        host = &window;
        Say("Playing in a window");
    }
    else
    {
        gRun.captures.frameStore = virtualClock;
        gRun.steps.SetFrameStore(virtualClock);
        if (!headless && hasDisplay)
        {
            const char* x = std::getenv("DISPLAY");
            Say("No window opens on the display (%s%s): the run plays headless",
                x != nullptr ? "DISPLAY=" : "WAYLAND_DISPLAY=", x != nullptr ? x : std::getenv("WAYLAND_DISPLAY"));
        }
    }
    // No one waits for a frame of the virtual clock, so a worker that spins
    // for the next job only takes processor time from the main thread and
    // from the processes beside it (the road tests run several to a core
    // pair); it sleeps as soon as it finds none.
    if (host == virtualClock)
        SetJobWorkerSpin(std::chrono::microseconds(0));
    // A frame of the virtual clock shows the procedural textures it asked
    // for generated, however late the generation thread is on a loaded
    // machine (the sample frame's checker has a golden).
    if (host == virtualClock)
        SetProceduralCompletesEachFrame(true);
    // A road on the virtual clock counts the same frames on a loaded machine:
    // what the loading threads do finishes in the frame that waits for it,
    // so a frame's number says what it shows (the battle's frame has a golden).
    if (gRun.login.On() && host == virtualClock)
    {
        WWW::SetDecompressionWaitedFor(true);
        SetPreloadCompletesEachFrame(true);
    }
    // Only the last frame's file and a login's taps read the stored frames.
    virtualClock->keepFrames = !gRun.captures.framePNG.empty() && !gRun.login.On();
    host->shouldStop = [frames, clock = host == virtualClock ? virtualClock : nullptr] {
        runstop::FramesRun();
        if (runstop::Asked() != 0)
            return true;
        if (netdemo::HasRole())
            return netdemo::StepRole();
        gRun.captures.WatchForSound();
        if (gRun.login.On())
        {
            gRun.login.Step(clock);
            const bool over = gRun.login.Over(frames);
            return gRun.captures.AskForScreenshot(
                gRun.login.KeepFrames(over && gRun.captures.SoundWaitOver(), clock, !gRun.captures.framePNG.empty()));
        }
        return gRun.captures.AskForScreenshot(gRun.frames >= frames && gRun.captures.SoundWaitOver());
    };

    // The controller lives as long as the process: it is never destroyed
    // (the engine's memory manager, which serves operator new, is gone by
    // the time main returns).
    static FrontController* controller = new FrontController();
    std::vector<const char*> arguments(argv, argv + argc);
    // The device report is sent once per installation where its endpoint is set.
    InstallHardwareInfoReporter();
    MarkStartupPhase("front: options, device, host");
    const int status = LudraApplicationMain(argc, arguments.data(), *host, *controller, &ToPlayerConsole);
    gRun.windowClosed = host == &window && window.WasClosed();
    PrintSummary(gRun);
    const bool complete = ReportDataFileFailures(gRun);
    StopLogWriter();
    if (status == 0 && StoppedStatus(gRun) != 0)
        return StoppedStatus(gRun);
    return status != 0 ? status
           : complete && !gRun.captures.SoundShort() && !gRun.login.TimedOut() && !Unwritten(gRun) &&
                   !netdemo::RoleFailed()
               ? 0
               : 1;
}
