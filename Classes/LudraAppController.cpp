/*
 * Carries the application from process start to its end: the launch builds the window, the view
 * and the splash, and the first activation queues the start that loads the application and puts
 * the game's view in the splash's place. Process-wide flags record how far this has come, and the
 * activate, resign and foreground handlers consult them before they touch the engine. Incoming
 * notifications are posted to the shell's observers and then passed to the engine, while opened
 * URLs are only posted. The free functions reach the controller through the application's
 * delegate, and answer null or zero while there is none.
 */
#include "Classes/LudraAppController.h"

#include <csignal>
#include <cstdio>
#include <unistd.h>
#include <vector>

#include "Classes/Ludra/DisplayManager.h"
#include "Classes/UI/Keyboard.h"
#include "Classes/UI/LudraView.h"
#include "Classes/UI/SplashScreen.h"
#include "Platform/Native/EAGL/EAGLContext.h"
#include "Platform/Native/UIKit/Host.h"
#include "PlatformDependent/CommonApple/CrashHandling.h"
#include "PlatformDependent/CommonApple/DeviceSettings.h"
#include "PlatformDependent/CommonApple/InfoDictionary.h"
#include "PlatformDependent/CommonApple/SystemLog.h"
#include "PlatformDependent/iPhonePlayer/LibEntryPoints.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StartupPhases.h"

const char* AppControllerClassName = "LudraAppController";
bool _ludraAppReady = false;
bool _didResignActive = false;
bool _startLudraScheduled = false;
bool _skipPresent = false;
bool _renderingInited = false;
// Holds true only until RegisterFeatures runs, which LudraApplicationMain does before the host
// starts the controller.
bool gEnableGyroscope = true;

const char* const kLudraDidReceiveLocalNotification = "kLudraDidReceiveLocalNotification";
const char* const kLudraDidReceiveRemoteNotification = "kLudraDidReceiveRemoteNotification";
const char* const kLudraDidRegisterForRemoteNotificationsWithDeviceToken =
    "kLudraDidRegisterForRemoteNotificationsWithDeviceToken";
const char* const kLudraDidFailToRegisterForRemoteNotificationsWithError =
    "kLudraDidFailToRegisterForRemoteNotificationsWithError";
const char* const kLudraOnOpenURL = "kLudraOnOpenURL";

namespace
{
// Every life-cycle handler prints one plain line.
void Say(const char* line)
{
    std::printf("%s\n", line);
    // Flushed line by line, since stdout is fully buffered when it goes to a file or a pipe and
    // the lines would otherwise appear late or be lost in a crash.
    std::fflush(stdout);
}

// The entry is handled here: the engine's handlers answer whether the
// console should be written as well, and it should not.
bool LogToNSLogHandler(LogType, const char* format, va_list args)
{
    PlatformSystemLogV(format, args);
    return false;
}
}  // namespace

void ResetShellStateForTests()
{
    _ludraAppReady = false;
    _didResignActive = false;
    // Left set, this would keep the next controller's first activation from queueing its start.
    _startLudraScheduled = false;
    _skipPresent = false;
    _renderingInited = false;
    _selectedRenderingAPI = LudraRenderingAPI::None;
    HideActivityIndicator();
    HideSplashScreen();
    DisplayManager::Reset();
    // Drops a start still waiting in the queue, whose lambda holds a plain pointer to the
    // controller that queued it.
    MainQueue::Get().Clear();
    UIApplication::Shared().delegate = nullptr;
    // createUI switches animations off and showGameUI switches them on again, so a test that ends
    // between the two would leave them off.
    UIApplication::SetAnimationsEnabled(true);
}

LudraAppController* GetAppController()
{
    return dynamic_cast<LudraAppController*>(UIApplication::Shared().delegate);
}

LudraAppController::LudraAppController() = default;

LudraAppController::~LudraAppController()
{
    // Another controller may have become the delegate since, and its registration must stay.
    if (UIApplication::Shared().delegate == this)
        UIApplication::Shared().delegate = nullptr;
    // The view controllers are deleted before the window, so the window has to let go of its root
    // first or it would keep a dangling pointer.
    if (_window != nullptr && _window->RootViewController() != nullptr)
        _window->ForgetRootViewController();
    // The order the members were made in, reversed.
    for (int slot = 4; slot >= 0; --slot)
        delete _viewControllerForOrientation[slot];
    delete _window;
    delete _displayLink;
    delete _ludraView;
}

UIViewController* LudraAppController::cachedViewController(int slot) const
{
    return slot >= 0 && slot < 5 ? _viewControllerForOrientation[slot] : nullptr;
}

namespace
{
std::vector<LudraAppController::LaunchHook>& LaunchHooks()
{
    // Built on first use, so a hook can be added even from another file's static initialiser,
    // before main runs.
    static std::vector<LudraAppController::LaunchHook> hooks;
    return hooks;
}
}  // namespace

void LudraAppController::AddLaunchHook(LaunchHook hook)
{
    LaunchHooks().push_back(std::move(hook));
}

void LudraAppController::RemoveLaunchHooks()
{
    LaunchHooks().clear();
}

bool LudraAppController::LaunchWithHooks(const std::function<bool()>& launch)
{
    // Iterates over a copy, so a hook may add or remove hooks while it runs; the change takes
    // effect at the next launch.
    const std::vector<LaunchHook> hooks = LaunchHooks();
    // Either half of a hook may be left empty, and calling an empty std::function would throw.
    for (const LaunchHook& hook : hooks)
        if (hook.before)
            hook.before();
    const bool launched = launch();
    for (const LaunchHook& hook : hooks)
        if (hook.after)
            hook.after(launched);
    return launched;
}

bool LudraAppController::DidFinishLaunchingWithOptions(const NotificationInfo& options)
{
    return LaunchWithHooks([this, &options] { return FinishLaunching(options); });
}

bool LudraAppController::FinishLaunching(const NotificationInfo& options)
{
    Say("-> applicationDidFinishLaunching()");
    // The launch's notifications go to the engine only: observers of the
    // shell's notices hear of those that arrive while the application runs.
    if (options.count("localNotification") != 0)
        if (const auto local = options.at("localNotification").ObjectValue<UILocalNotification>())
            LudraSendLocalNotification(*local);
    if (options.count("remoteNotification") != 0)
        LudraSendRemoteNotification(options.at("remoteNotification").Text());
    LudraInitApplicationNoGraphics(LudraApplicationDir());
    // Chosen before a view exists, because the view class is initialised with the result and only
    // then is a view created.
    selectRenderingAPI();
    MarkStartupPhase("rendering interface");
    LudraRenderingView::InitializeForAPI(renderingAPI());
    UIScreen* screen = UIScreen::MainScreen();
    // Null at the first launch, where delete does nothing; a launch repeated on the same
    // controller frees the earlier window here.
    delete _window;
    _window = new UIWindow(screen != nullptr ? screen->bounds : CGRect());
    delete _ludraView;
    _ludraView = createLudraView();
    DisplayManager::Initialize();
    _mainDisplay = DisplayManager::Instance().mainDisplay();
    // The display is borrowed: the destructor deletes the window and the view handed over here,
    // but not the display.
    _mainDisplay->createWithWindow(_window, _ludraView);
    createUI();
    preStartLudra();
    KeyboardDelegate::Initialize();
    MarkStartupPhase("window, views and splash");
    return true;
}

void LudraAppController::createUI()
{
    PLATFORM_ASSERT(_ludraView != nullptr, "_ludraView should be inited at this point");
    PLATFORM_ASSERT(_window != nullptr, "_window should be inited at this point");
    _rootController = createRootViewController();
    willStartWithViewController(_rootController);
    // Not assigned in this method: createRootViewController or willStartWithViewController must
    // have set the root view, and a subclass that replaces them has to keep to that.
    PLATFORM_ASSERT(_rootView != nullptr, "_rootView  should be inited at this point");
    PLATFORM_ASSERT(_rootController != nullptr, "_rootController should be inited at this point");
    _window->MakeKeyAndVisible();
    // Stays off until the end of showGameUI, so the change from the splash to the game's view is
    // not animated.
    UIApplication::SetAnimationsEnabled(false);
    ShowSplashScreen(_window);
    ShowActivityIndicator(SplashScreen::Instance(),
                          GetMainBundleInfo().GetInt("Ludra_LoadingActivityIndicatorStyle", -1));
}

// Once the engine is ready this resumes it and returns the focus. Before that, the first call
// queues the start and a further one does nothing, so two activations in a row cannot trip the
// assertion in startLudra.
void LudraAppController::ApplicationDidBecomeActive()
{
    Say("-> applicationDidBecomeActive()");
    if (_ludraAppReady)
    {
        if (LudraIsPaused())
        {
            LudraPause(0);
            LudraWillResume();
        }
        LudraSetPlayerFocus(1);
    }
    else if (!_startLudraScheduled)
    {
        _startLudraScheduled = true;
        // Queued instead of called, so the handler can return before the long load begins. The
        // lambda captures the controller, which must still exist when it runs.
        MainQueue::Get().PerformAfterDelay([this] { startLudra(); }, 0);
    }
    _didResignActive = false;
}

void LudraAppController::startLudra()
{
    PLATFORM_ASSERT(!_ludraAppReady, "[LudraAppController startLudra:] called after Ludra has been initialized");
    MarkStartupPhase("until the start is run");
    // Graphics come up before the display list and the application's load, and showGameUI follows
    // because it draws a frame of what was loaded.
    LudraInitApplicationGraphics();
    DisplayManager::Instance().updateDisplayListInLudra();
    LudraLoadApplication();
    showGameUI();
    createDisplayLink();
    // The activation that queued this start gave no focus, as the engine was not ready then, so it
    // is given here.
    LudraSetPlayerFocus(1);
}

void LudraAppController::showGameUI()
{
    HideActivityIndicator();
    HideSplashScreen();
    _ludraView->recreateGLESSurface();
    _window->AddSubview(_rootView);
    _window->SetRootViewController(_rootController);
    _window->BringSubviewToFront(_rootView);
    // Set ahead of the first frame; from here on the life-cycle handlers talk to the engine, and a
    // second startLudra would assert.
    _ludraAppReady = true;
    // The first pass runs with the flag up and is left out if the engine is paused; the repaint
    // after it runs with the flag down.
    _skipPresent = true;
    if (!LudraIsPaused())
        LudraRepaint();
    _skipPresent = false;
    repaint();
    UIApplication::SetAnimationsEnabled(true);
}

void LudraAppController::ApplicationWillResignActive()
{
    Say("-> applicationWillResignActive()");
    if (_ludraAppReady)
    {
        LudraSetPlayerFocus(0);
        // The cast turns a negative value into a large one, so only 0 and 1 enter the branch: -1
        // becomes 4294967295 and the engine is not paused.
        const unsigned behaviour = unsigned(LudraGetAppBackgroundBehavior());
        if (behaviour <= 1)
        {
            // The pause itself comes last: after the notice the application still gets one loop
            // and one redraw in which to react.
            LudraWillPause();
            LudraPlayerLoop();
            repaintDisplayLink();
            LudraPause(1);
        }
    }
    _didResignActive = true;
}

void LudraAppController::ApplicationDidEnterBackground()
{
    Say("-> applicationDidEnterBackground()");
}

void LudraAppController::ApplicationWillEnterForeground()
{
    Say("-> applicationWillEnterForeground()");
    // Before the engine is ready there is nothing to renew, since showGameUI recreates the surface
    // itself.
    if (_ludraAppReady && _ludraView != nullptr)
        _ludraView->recreateGLESSurfaceIfNeeded();
}

void LudraAppController::ApplicationDidReceiveMemoryWarning()
{
    Say("WARNING -> applicationDidReceiveMemoryWarning()");
}

void LudraAppController::ApplicationWillTerminate()
{
    Say("-> applicationWillTerminate()");
    LudraCleanup();
    SensorsCleanup();
}

// Each is posted for the shell's observers and handed to the engine.
void LudraAppController::DidReceiveLocalNotification(const NotificationInfo& notification)
{
    AppController_SendNotificationWithArg(kLudraDidReceiveLocalNotification, notification);
    // Observers have been told by now even if the entry is absent or holds no object; the engine
    // is then sent nothing.
    const auto found = notification.find("notification");
    if (found != notification.end())
        if (const std::shared_ptr<UILocalNotification> local = found->second.ObjectValue<UILocalNotification>())
            LudraSendLocalNotification(*local);
}

void LudraAppController::DidReceiveRemoteNotification(const NotificationInfo& payload)
{
    AppController_SendNotificationWithArg(kLudraDidReceiveRemoteNotification, payload);
    const auto found = payload.find("payload");
    if (found != payload.end())
        LudraSendRemoteNotification(found->second.Text());
}

void LudraAppController::DidRegisterForRemoteNotificationsWithDeviceToken(const NotificationInfo& token)
{
    AppController_SendNotificationWithArg(kLudraDidRegisterForRemoteNotificationsWithDeviceToken, token);
    const auto found = token.find("deviceToken");
    if (found != token.end())
        LudraSendDeviceToken(found->second.Text());
}

void LudraAppController::DidFailToRegisterForRemoteNotificationsWithError(const NotificationInfo& error)
{
    AppController_SendNotificationWithArg(kLudraDidFailToRegisterForRemoteNotificationsWithError, error);
    const auto found = error.find("localizedDescription");
    // Unlike the three handlers above, this calls the engine even without its entry, passing null.
    // The text pointer should be relied on only during the call.
    LudraSendRemoteNotificationError(found != error.end() ? found->second.Text().c_str() : nullptr);
}

bool LudraAppController::OpenURL(const std::string* url, const std::string* sourceApplication,
                                 const std::string* annotation)
{
    // An argument that is null leaves its key out, so an observer can tell a missing value from an
    // empty one.
    NotificationInfo info;
    if (url != nullptr)
        info["url"] = *url;
    if (sourceApplication != nullptr)
        info["sourceApplication"] = *sourceApplication;
    if (annotation != nullptr)
        info["annotation"] = *annotation;
    AppController_SendNotificationWithArg(kLudraOnOpenURL, info);
    return true;
}

UIViewController* LudraGetGLViewController()
{
    LudraAppController* app = GetAppController();
    return app != nullptr ? app->rootViewController() : nullptr;
}

UIWindow* LudraGetMainWindow()
{
    LudraAppController* app = GetAppController();
    // The controller has no display until FinishLaunching sets it, so both are checked.
    return app != nullptr && app->mainDisplay() != nullptr ? app->mainDisplay()->window() : nullptr;
}

LudraView* LudraGetGLView()
{
    LudraAppController* app = GetAppController();
    return app != nullptr ? app->ludraView() : nullptr;
}

int LudraCurrentOrientation()
{
    LudraView* view = LudraGetGLView();
    return view != nullptr ? view->contentOrientation() : 0;
}

void AppController_SendNotificationWithArg(const char* name, const NotificationInfo& argument)
{
    NotificationCenter::DefaultCenter().Post(name, UIApplication::Shared().delegate, argument);
}

void AppController_SendLudraViewControllerNotification(const char* name)
{
    // The sender is the root view controller, where the function above names the delegate; an
    // observer that filters by sender has to match the right one.
    NotificationCenter::DefaultCenter().Post(name, LudraGetGLViewController());
}

// --- Process start ---

void RegisterKeltoModules()
{
}

void RegisterFeatures()
{
    gEnableGyroscope = false;
}

void LudraInitTrampoline()
{
    InitCrashHandling();
    // The version flags are the host's (all true) unless a device profile
    // set them.
    _ios42orNewer = _ios43orNewer = _ios50orNewer = _ios60orNewer = true;
    std::fputs("\n", stdout);
    // ftell fails with -1 on a stream that cannot seek, such as a pipe, and entries then go to the
    // system log. With stdout sent to a file it returns a position, and the handler is left alone.
    if (ftell(stdout) < 0)
        LudraSetLogEntryHandler(&LogToNSLogHandler);
    LudraInitJoysticks();
}

int LudraApplicationMain(int argc, const char** argv, ApplicationHost& host, LudraAppController& controller,
                         bool (*consoleHandler)(LogType type, const char* format, va_list args))
{
    LudraInitTrampoline();
    // Has to follow the trampoline, which would otherwise put its own handler over this one.
    if (consoleHandler != nullptr)
        LudraSetLogEntryHandler(consoleHandler);
    LudraParseCommandLine(argc, argv);
    // Installed ahead of host.Run, because the launch and the engine's start happen inside it and
    // the engine calls back from there.
    LudraInstallShellCallbacksForController();
    RegisterKeltoModules();
    static const char kConstantData[] = "";
    // Prints the array's address, not its contents.
    PlatformSystemLog("-> registered kelto modules %p\n", static_cast<const void*>(kConstantData));
    RegisterFeatures();
    // By default a write to a closed pipe or socket ends the process; ignored, the signal gives
    // way to a failed write with EPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    return host.Run(controller);
}
