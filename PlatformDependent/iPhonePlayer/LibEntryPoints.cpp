/*
 * Takes the iOS shell's calls into the engine and runs its start, its frames and its shutdown. The
 * start goes from the command line to the engine without graphics, then to the graphics device and
 * input, and last to the first level; after that the shell asks for one frame at a time. What the
 * shell wants to supply, such as its callbacks, a device factory or a data folder, is kept in file
 * statics and has to be set before the step that reads it. Events and sensor values are passed on
 * to the input and event code. The queries about settings give a fallback when the player settings
 * do not exist yet.
 */
#include "PlatformDependent/iPhonePlayer/LibEntryPoints.h"

#include <cstdlib>
#include <string>

#include "PlatformDependent/CommonApple/DeviceSettings.h"
#include "PlatformDependent/CommonApple/PlayerPrefs.h"
#include "PlatformDependent/iPhonePlayer/LocalNotifications.h"
#include "PlatformDependent/iPhonePlayer/PlatformEvents.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/QualitySettings/QualitySettings.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Player/CaptureScreenshot.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/Graphics/ScreenManagerIPhone.h"
#include "Runtime/IMGUI/Events/GUIEventManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TouchInput.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PlayerLoopSteps.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/PlayerStandIns.h"
#include "Runtime/Utilities/Argv.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/StartupPhases.h"

namespace
{
void ClearGUIEvents()
{
    GetGUIEventManager().ClearEvents();
}
// A callback may be missing, so each one called from here is tested for null first.
LudraShellCallbacks gShell;
// Null leaves the ending of the process to std::exit alone.
void (*gExitProcess)(int) = nullptr;
void (*gDisplayListInvoker)(void* const*, int) = nullptr;
// The main screen is there before the shell first reports its list.
int gDisplayCount = 1;
// Empty means the Data folder inside the bundle.
std::string gDataFolder;
GfxDevice* (*gGfxDeviceFactory)() = nullptr;


// Reads gShell at each change, so callbacks installed after the registration in
// LudraParseCommandLine are still reached.
void ForwardFramerateChange(int frameRate)
{
    if (gShell.framerateChange != nullptr)
        gShell.framerateChange(frameRate);
}

// What the start made stops before the process ends: the threads it started
// (the batch deleter, the read thread, the job workers, the loading thread)
// would otherwise run on while exit destroys what they use.
[[noreturn]] void StartupFailed(const char* message)
{
    printf_console("   %s\n", message);
    // A failure of the script runtime comes before the engine is started, and then there is no
    // engine to clean up.
    if (PlayerEngineStarted())
        LudraCleanup();
    LudraExitProcess(1);
}

// May be null before the engine has made its managers. The queries below run at such times too, so
// each has a value to give without settings.
PlayerSettings* Settings()
{
    return GetPlayerSettingsPtr();
}
}  // namespace

void LudraSetGfxDeviceFactory(GfxDevice* (*factory)())
{
    gGfxDeviceFactory = factory;
}

bool LudraHasGfxDeviceFactory()
{
    return gGfxDeviceFactory != nullptr;
}

// Copies the whole set over the former one: a callback left null in the new set is switched off,
// not kept.
void LudraInstallShellCallbacks(const LudraShellCallbacks& callbacks)
{
    gShell = callbacks;
}

const LudraShellCallbacks& LudraGetShellCallbacks()
{
    return gShell;
}

void LudraSetProcessExit(void (*exitProcess)(int))
{
    gExitProcess = exitProcess;
}

// Does not return, which StartupFailed relies on. If the installed function comes back, std::exit
// still ends the process.
void LudraExitProcess(int status)
{
    if (gExitProcess != nullptr)
        gExitProcess(status);
    std::exit(status);
}

// Keeps a copy, so the caller's text may go away. Null returns to the folder inside the bundle. It
// takes effect only before LudraInitApplicationNoGraphics, which reads it once.
void LudraSetDataFolder(const char* folder)
{
    gDataFolder = folder != nullptr ? folder : "";
}

void LudraSetLogEntryHandler(bool (*handler)(LogType type, const char* format, va_list args))
{
    SetLogEntryHandler(handler);
}

// The first step of the start: the runtime has to be up before the arguments are stored and the
// steps of the player loop are registered.
void LudraParseCommandLine(int argc, const char** argv)
{
    RuntimeInitialize();
    MarkStartupPhase("runtime");
    SetupArgv(argc, argv);
    RegisterPlayerLoopStep(PlayerLoopPhase::kPlatformEvents, PlayerLoopStep::deliverPlatformEvents,
                           &iphone::DeliverPlatformEvents);
    RegisterPlayerLoopStep(PlayerLoopPhase::kEndOfFrame, PlayerLoopStep::guiClearEvents, &ClearGUIEvents);
    SetFramerateChangeCallback(&ForwardFramerateChange);
}

void LudraInitApplicationNoGraphics(const char* applicationBundlePath)
{
    const std::string bundle = applicationBundlePath != nullptr ? applicationBundlePath : "";
    // With a bundle "/a/B.app" and no folder set this gives "/a/B.app/Data", and the scripts are
    // then looked for in "/a/B.app/Data/Managed".
    const std::string data = !gDataFolder.empty() ? gDataFolder : std::string(AppendPathName(bundle, "Data").c_str());
    // The script runtime starts before the engine, from the managed-code
    // folder, when the front installed one.
    if (const PlayerScriptRuntime& scripts = GetPlayerScriptRuntime(); scripts.initialize != nullptr)
    {
        if (!scripts.initialize(AppendPathName(data, "Managed").c_str()))
            StartupFailed("script runtime initialization failed");
        MarkStartupPhase("script runtime");
    }
    if (!PlayerInitEngineNoGraphics(data, bundle))
        StartupFailed("engine intialization failed");
    MarkStartupPhase("engine without graphics");
    PlayerSettings& settings = GetPlayerSettings();
    bool allowed[4];
    for (int i = 0; i < 4; ++i)
        allowed[i] = settings.GetAutoRotationAllowed(i);
    ScreenManager& screen = GetScreenManager();
    // The allowed orientations are handed over before one is requested, so that a request for
    // autorotation already has its set to choose from.
    screen.EnableOrientationsFromPlayerSettings(allowed);
    // A stored 4 selects autorotation; other values are passed on as one fixed orientation.
    if (settings.defaultScreenOrientation == 4)
        screen.RequestOrientation(kAutoRotation);
    else
        screen.RequestConcreteOrientationFromPlayerSettings(settings.defaultScreenOrientation);
}

void LudraInitApplicationGraphics()
{
    // The device the front asked for, else the one of the selected interface;
    // none means no start.
    if (!IsGfxDevice())
    {
        // A factory that fails ends the start. The selected interface is not tried in its place.
        bool created = false;
        if (gGfxDeviceFactory != nullptr)
            created = InstallGfxDevice(gGfxDeviceFactory());
        else
        {
            // Has to be set before InitializeGfxDevice, which chooses the device by it.
            SetSelectedRenderingInterfaceSource(gShell.selectedRenderingInterface);
            created = InitializeGfxDevice();
        }
        if (!created)
            StartupFailed("gfx device intialization failed");
    }
    MarkStartupPhase("graphics device");
    // Making the device's context asks the shell for the main screen's
    // rendering set-up.
    if (gShell.initMainScreenRendering != nullptr)
    {
        // The shell writes its size through these two. The values are not used here; the call is
        // made for the set-up itself.
        int width = 0;
        int height = 0;
        gShell.initMainScreenRendering(&width, &height);
    }
    if (gShell.gfxInited != nullptr)
        gShell.gfxInited();
    if (!PlayerInitEngineGraphics(false))
        StartupFailed("gfx intialization failed");
    if (gShell.coreMotionStart != nullptr)
        gShell.coreMotionStart();
    InputInit();
    MarkStartupPhase("engine graphics and input");
}

// Frame statistics begin once the level is loaded, and only with a device, so a start without
// graphics gets through here as well.
void LudraLoadApplication()
{
    PlayerLoadFirstLevel();
    if (IsGfxDevice())
        GetGfxDevice().BeginFrameStats();
    MarkStartupPhase("first level");
}

// Takes things down against the order of the start: input first, then the player, then the device
// that the player's objects may use, and the runtime last. The device pointer is cleared so that
// IsGfxDevice no longer reports the destroyed one.
void LudraCleanup()
{
    InputShutdown();
    PlayerCleanup(true);
    DestroyRealGfxDevice();
    SetGfxDevice(nullptr);
    RuntimeCleanup();
}

void LudraPlayerLoop()
{
    PlayerLoop(false, true, nullptr);
    InputManager* input = GetInputManagerPtr();
    // A quit asked for during the frame takes effect once that frame is complete. After the
    // cleanup the input manager must not be touched, and LudraExitProcess does not come back.
    if (input != nullptr && input->GetShouldQuit())
    {
        LudraCleanup();
        LudraExitProcess(0);
    }
}

void LudraSetPlayerFocus(int focus)
{
    SetPlayerFocus(focus != 0);
}

// Changes only the state of the player; the scripts are told by LudraWillPause and
// LudraWillResume. The preferences are written on both changes, above all because the system may
// end a suspended application without further notice.
void LudraPause(int pause)
{
    SetPlayerPause(pause != 0 ? kPlayerPausedApplication : kPlayerRunning);
    PlayerPrefs::Sync();
}

bool LudraIsPaused()
{
    // True only for the application's own pause; a player stopped in another state gives false.
    return GetPlayerPause() == kPlayerPausedApplication;
}

// Sends true to everyone but leaves the pause state alone, so it does not replace LudraPause.
void LudraWillPause()
{
    MessageData data;
    data.SetBool(true);
    SendMessageToEveryone(kPlayerPause, data);
}

void LudraWillResume()
{
    MessageData data;
    data.SetBool(false);
    SendMessageToEveryone(kPlayerPause, data);
}

void LudraInputProcess()
{
    // While the player is paused neither the gyroscope nor the input is read.
    if (GetPlayerPause() != kPlayerRunning)
        return;
    // Comes before InputProcess so that the input of this pass is worked out with the new sensor
    // values.
    if (gShell.updateGyroData != nullptr)
        gShell.updateGyroData();
    InputProcess();
}

// The begin, moved, ended and cancelled entries all lead to the same call, so which of them the
// shell uses makes no difference to the engine.
void LudraSendTouchesBegin(const PlatformTouch* touches, int count, const uint64_t* all, int allCount)
{
    iphone::OnProcessTouchEvents(touches, count, all, allCount);
}

void LudraSendTouchesMoved(const PlatformTouch* touches, int count, const uint64_t* all, int allCount)
{
    iphone::OnProcessTouchEvents(touches, count, all, allCount);
}

void LudraSendTouchesEnded(const PlatformTouch* touches, int count, const uint64_t* all, int allCount)
{
    iphone::OnProcessTouchEvents(touches, count, all, allCount);
}

void LudraSendTouchesCancelled(const PlatformTouch* touches, int count, const uint64_t* all, int allCount)
{
    iphone::OnProcessTouchEvents(touches, count, all, allCount);
}

void LudraSetViewTouchProcessing(const void* view, int policy)
{
    iphone::SetTouchPolicy(view, policy);
}

void LudraDropViewTouchProcessing(const void* view)
{
    iphone::DropTouchPolicy(view);
}

void LudraDidAccelerate(float x, float y, float z, double timestamp)
{
    iphone::OnDidAccelerate(Vector3f(x, y, z), timestamp);
}

void LudraSensorsSetGyroRotationRate(int index, float x, float y, float z)
{
    SetGyroRotationRate(index, x, y, z);
}

void LudraSensorsSetGyroRotationRateUnbiased(int index, float x, float y, float z)
{
    SetGyroRotationRateUnbiased(index, x, y, z);
}

void LudraSensorsSetGravity(int index, float x, float y, float z)
{
    SetGravity(index, x, y, z);
}

void LudraSensorsSetUserAcceleration(int index, float x, float y, float z)
{
    SetUserAcceleration(index, x, y, z);
}

void LudraSensorsSetAttitude(int index, float x, float y, float z, float w)
{
    SetAttitude(index, x, y, z, w);
}

// The 0 for a null name is the key that LudraSetKeyState ignores, so a result can be passed on
// unchecked.
int LudraStringToKey(const char* name)
{
    return name != nullptr ? StringToKey(name) : 0;
}

void LudraSetKeyState(int key, bool down)
{
    InputManager* input = GetInputManagerPtr();
    // Key 0 is no key; nothing sets it.
    if (input != nullptr && key > 0 && key < kKeyCount)
        input->SetKeyState(key, down);
}

void LudraSetJoystickPosition(int joystick, int axis, float value)
{
    if (InputManager* input = GetInputManagerPtr())
        input->SetJoystickPosition(joystick, axis, value);
}

// Adds to what is already there, so several calls in one frame join up.
void LudraAddInputString(const char* utf8)
{
    if (InputManager* input = GetInputManagerPtr(); input != nullptr && utf8 != nullptr)
        AppendValidUTF8(input->inputString, utf8);
}

// Replaces the text, unlike LudraAddInputString, because a composition is reported as a whole each
// time. Null just clears it.
void LudraSetCompositionString(const char* utf8)
{
    if (InputManager* input = GetInputManagerPtr())
    {
        input->compositionString.clear();
        if (utf8 != nullptr)
            AppendValidUTF8(input->compositionString, utf8);
    }
}

int LudraGetTargetIOSGraphics()
{
    PlayerSettings* settings = Settings();
    if (settings == nullptr)
        return -1;
    // 9000 is turned into 4 so that the result can be compared with the small codes of
    // LudraIsRenderingAPISupported.
    return settings->targetIOSGraphics == 9000 ? 4 : settings->targetIOSGraphics;
}

bool LudraIsRenderingAPISupported(int code)
{
    const int target = LudraGetTargetIOSGraphics();
    // A target covers its own code and those below: 2 supports 1 and 2 but not 3. A stored 9000
    // arrives as 4 and so refuses 5, which the raw number would accept. -1 accepts every code.
    return target == -1 || target >= code;
}

void LudraFinishRendering()
{
    if (IsGfxDevice())
        GetGfxDevice().FinishRendering();
}

bool LudraHasRenderingAPIExtension(const char* name)
{
    return name != nullptr && QueryExtension(name);
}

bool LudraIsCaptureScreenshotRequested()
{
    return IsScreenshotQueued();
}

void LudraCaptureScreenshot()
{
    UpdateCaptureScreenshot();
}

void LudraReportBackbufferChange(unsigned width, unsigned height)
{
    ViewInfo_OnBackbufferResized(width, height);
}

void LudraRequestRenderingResolution(unsigned width, unsigned height)
{
    printf_console("Requesting Resolution: %ux%u\n", width, height);
    GetScreenManager().RequestResolution(int(width), int(height), true, -1);
}

// Width and height fall back separately: with a requested width of 0 and a requested height of 640
// the result is the screen's width and 640.
void LudraGetRenderingResolution(unsigned* width, unsigned* height)
{
    *width = g_ViewInfo.requestedWidth > 0 ? unsigned(g_ViewInfo.requestedWidth) : g_ViewInfo.screenWidth;
    *height = g_ViewInfo.requestedHeight > 0 ? unsigned(g_ViewInfo.requestedHeight) : g_ViewInfo.screenHeight;
}

bool LudraIsOrientationEnabled(int orientation)
{
    // Tested before the shift below, which would be undefined for a negative count. Orientation 1
    // is bit 0 and 4 is bit 3, so 3 tests the mask value 4.
    if (orientation < 1 || orientation > 4)
        return false;
    ScreenManager* screen = GetScreenManagerPtr();
    return screen != nullptr && (screen->GetEnabledOrientations() & (1u << (orientation - 1))) != 0;
}

int LudraRequestedScreenOrientation()
{
    return ViewInfo_RequestedScreenOrientation();
}

bool LudraShouldAutorotate()
{
    return ViewInfo_ShouldAutorotate();
}

int LudraReportResizeView(unsigned width, unsigned height, int orientation)
{
    return ViewInfo_OnViewResized(width, height, orientation);
}

const char* LudraGetLaunchScreenXib()
{
    return iphone::GetLaunchScreenXib();
}

void LudraSendLocalNotification(const UILocalNotification& notification)
{
    iphone::OnProcessLocalNotification(notification);
}

void LudraSendRemoteNotification(std::string_view payload)
{
    iphone::OnProcessRemoteNotification(payload);
}

void LudraSendDeviceToken(std::string_view token)
{
    iphone::OnProcessDeviceToken(token);
}

void LudraSendRemoteNotificationError(const char* localizedDescription)
{
    iphone::OnProcessRemoteNotificationError(localizedDescription);
}

void LudraUpdateDisplayList(void* const* screens, int count)
{
    iphone::ShouldFireDisplaysUpdated();
    // A negative count becomes 0, and the invoker gets this corrected number. It is stored even
    // without an invoker, so LudraDisplayManager_DisplayCount stays up to date.
    gDisplayCount = count < 0 ? 0 : count;
    if (gDisplayListInvoker != nullptr)
        gDisplayListInvoker(screens, gDisplayCount);
}

int LudraDisplayManager_DisplayCount()
{
    return gDisplayCount;
}

void LudraSetDisplayListInvoker(void (*invoker)(void* const*, int))
{
    gDisplayListInvoker = invoker;
}

int LudraDisplayManager_Initialize()
{
    return 1;
}

// The arguments are ignored and the answer is 0 for every display; the neighbouring calls for
// further displays do the same.
int LudraDisplayManager_ActivateDisplay(int, int, int, int)
{
    return 0;
}

int LudraDisplayManager_SetDisplayParam(int, int, int)
{
    return 0;
}

void* LudraDisplayManager_GetDisplayDeviceAt(int)
{
    return nullptr;
}

// Both pointers are written without a test, so the caller must pass valid ones.
int LudraDisplayManager_RelativeMouseAt(int, int, int* outX, int* outY)
{
    *outX = 0;
    *outY = 0;
    return 0;
}

bool LudraDisplayManager_DisplayActive(int index)
{
    // Display 0 is the main screen. Others are inactive here even when the shell has reported them
    // in gDisplayCount.
    return index == 0;
}

bool LudraDisableDepthAndStencilBuffers()
{
    PlayerSettings* settings = Settings();
    return settings != nullptr && settings->disableDepthAndStencilBuffers;
}

bool LudraUseAnimatedAutorotation()
{
    PlayerSettings* settings = Settings();
    return settings != nullptr && settings->useOSAutorotation;
}

int LudraGetTargetResolution()
{
    PlayerSettings* settings = Settings();
    if (settings == nullptr)
        return 0;
    const int stored = settings->targetResolution;
    // A stored 2 becomes 0 and a stored 1 becomes 6; other values pass unchanged. The 0 is also
    // the answer without settings.
    return stored == 2 ? 0 : stored == 1 ? 6 : stored;
}

int LudraGetAccelerometerFrequency()
{
    PlayerSettings* settings = Settings();
    return settings != nullptr ? settings->accelerometerFrequency : 0;
}

int LudraGetAppBackgroundBehavior()
{
    PlayerSettings* settings = Settings();
    return settings != nullptr ? settings->iosAppInBackgroundBehavior : 0;
}

int LudraGetDesiredMSAASampleCount(int defaultSampleCount)
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    // GetCurrent is asked only when the list of levels has an entry; otherwise the caller's
    // default is used.
    const int count = quality != nullptr && !quality->GetQualitySettings().empty() ? quality->GetCurrent().antiAliasing
                                                                                   : defaultSampleCount;
    // The default is limited as well: 8 becomes 4, -1 becomes 0 and 2 stays 2.
    return count < 0 ? 0 : count > 4 ? 4 : count;
}

bool LudraGetSRGBRequested()
{
    PlayerSettings* settings = Settings();
    // Uses the validated colour space and not the stored one, so the answer follows what the
    // validation lets through.
    return settings != nullptr && settings->GetValidatedColorSpace() == 1;
}
