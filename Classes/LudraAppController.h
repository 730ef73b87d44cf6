// The application delegate: starts the engine in two stages (without
// graphics at launch, with graphics at the first activation), builds the
// window and the root view hierarchy, drives frames from the display link
// and turns life-cycle events into the engine's entry points. Every handler
// and step is virtual, so that a subclass (the main module's bridge) can
// wrap it. Main thread only.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <functional>

#include "Platform/Native/UIKit/UIApplicationDelegate.h"

// Declarations only: nearly every shell file includes this header, and the
// framework's views, queues and function objects live in Platform/Native/UIKit/UIKit.h.
enum LogType : int32_t;
enum GfxDeviceRenderer : int32_t;
class LudraView;
class DisplayConnection;
class DisplayLink;
class EAGLContext;
class UIView;
class UIViewController;

// The rendering-interface code the shell and the engine share.
enum class LudraRenderingAPI : int
{
    None = 0,
    OpenGLES2 = 2,
    OpenGLES3 = 3,
    Metal = 4,
};

// Process-wide shell state.
extern const char* AppControllerClassName;
extern bool _ludraAppReady;
extern bool _didResignActive;
extern bool _startLudraScheduled;
extern bool _skipPresent;
extern bool _renderingInited;
extern bool gEnableGyroscope;
// Accelerometer samples are turned by the interface orientation.
extern bool gCompensateSensors;
extern LudraRenderingAPI _selectedRenderingAPI;

// Notification names (each value is its own name).
extern const char* const kLudraDidReceiveLocalNotification;
extern const char* const kLudraDidReceiveRemoteNotification;
extern const char* const kLudraDidRegisterForRemoteNotificationsWithDeviceToken;
extern const char* const kLudraDidFailToRegisterForRemoteNotificationsWithError;
extern const char* const kLudraOnOpenURL;

class LudraAppController : public UIApplicationDelegate
{
public:
    LudraAppController();
    ~LudraAppController() override;

    // Life cycle.
    bool WillFinishLaunchingWithOptions(const NotificationInfo&) override { return true; }
    bool DidFinishLaunchingWithOptions(const NotificationInfo& options) override;
    void ApplicationDidBecomeActive() override;
    void ApplicationWillResignActive() override;
    void ApplicationDidEnterBackground() override;
    void ApplicationWillEnterForeground() override;
    void ApplicationDidReceiveMemoryWarning() override;
    void ApplicationWillTerminate() override;
    // The information's entries: "notification" (a shared UILocalNotification),
    // "payload" (the remote payload's JSON text), "deviceToken" (its bytes),
    // "localizedDescription" (absent when the error has none).
    virtual void DidReceiveLocalNotification(const NotificationInfo& notification);
    virtual void DidReceiveRemoteNotification(const NotificationInfo& payload);
    virtual void DidRegisterForRemoteNotificationsWithDeviceToken(const NotificationInfo& token);
    virtual void DidFailToRegisterForRemoteNotificationsWithError(const NotificationInfo& error);
    bool OpenURL(const std::string* url, const std::string* sourceApplication, const std::string* annotation) override;
    unsigned SupportedInterfaceOrientationsForWindow(UIWindow*) override { return 30; }

    // Code that takes part in the launch without changing the controller
    // (the channel glue): every `before` runs ahead of the launch's own work,
    // every `after` once it is done, with its result, in the order added.
    struct LaunchHook
    {
        std::function<void()> before;
        std::function<void(bool launched)> after;
    };
    static void AddLaunchHook(LaunchHook hook);
    static void RemoveLaunchHooks();
    // The launch's own work between the hooks (the controller passes its own).
    static bool LaunchWithHooks(const std::function<bool()>& launch);

    // Steps a subclass may replace.
    // The controller owns the view it is handed, as it owns the view controllers below.
    virtual LudraView* createLudraView();
    virtual void createUI();
    virtual void showGameUI();
    virtual void preStartLudra() {}
    virtual void willStartWithViewController(UIViewController* controller);
    virtual void startLudra();

    // Rendering interface and frames.
    virtual void selectRenderingAPI();
    int renderingAPI() const;
    bool paused() const;
    void setPaused(bool paused);
    virtual void createDisplayLink();
    virtual void repaintDisplayLink();
    virtual void repaint();
    virtual void callbackGfxInited();
    virtual void callbackPresent(void* surface);
    virtual void callbackFramerateChange(int frameRate);
    // The probes of the selection; true when the interface can run.
    virtual bool IsMetalSupported();
    virtual bool IsGlesSupported(int version);

    // Views and orientation.
    virtual UIViewController* createAutorotatingLudraViewController();
    virtual UIViewController* createLudraViewControllerForOrientation(int orientation);
    virtual UIViewController* createRootViewControllerForOrientation(int orientation);
    virtual UIViewController* createRootViewController();
    virtual void willTransitionToViewController(UIViewController* toController, UIViewController* fromController);
    virtual void transitionToViewController(UIViewController* controller);
    virtual void interfaceWillChangeOrientationTo(int orientation);
    virtual void interfaceDidChangeOrientationFrom(int orientation);
    virtual void updateAppOrientation(int orientation);
    virtual void orientInterface(int orientation);
    virtual void orientLudra(int orientation);
    virtual void checkOrientationRequest();

    // Properties.
    UIWindow* window() const { return _window; }
    LudraView* ludraView() const { return _ludraView; }
    UIView* rootView() const { return _rootView; }
    UIViewController* rootViewController() const { return _rootController; }
    DisplayConnection* mainDisplay() const { return _mainDisplay; }
    int interfaceOrientation() const { return _curOrientation; }
    DisplayLink* displayLink() const { return _displayLink; }
    // The cached controller of a slot (0 the auto-rotating one, 1 to 4 fixed).
    UIViewController* cachedViewController(int slot) const;

protected:
    // The launch's own work, between the launch hooks.
    bool FinishLaunching(const NotificationInfo& options);

    // Owned (deleted with the controller): the view, the display link, the
    // window and the cached view controllers.
    LudraView* _ludraView = nullptr;
    DisplayLink* _displayLink = nullptr;
    UIWindow* _window = nullptr;
    UIView* _rootView = nullptr;
    UIViewController* _rootController = nullptr;
    DisplayConnection* _mainDisplay = nullptr;
    UIViewController* _viewControllerForOrientation[5] = {};
    int _curOrientation = 0;
};

// The application's delegate as a controller, or null.
LudraAppController* GetAppController();

// Free functions for other shell code.
UIViewController* LudraGetGLViewController();
UIWindow* LudraGetMainWindow();
LudraView* LudraGetGLView();
int LudraCurrentOrientation();
void AppController_SendNotificationWithArg(const char* name, const NotificationInfo& argument);
void AppController_SendLudraViewControllerNotification(const char* name);

// One frame: input, display preparation, a player-loop pass, teardown.
void LudraRepaint();
// The host's keys and text go to the engine, and the controllers are read
// at the end of every input step.
void LudraInstallInputHandlers();
// The motion sensors from graphics start-up to termination: accelerometer
// samples as they come, the gyroscope and device motion once a frame.
void LudraCoreMotionStart();
void LudraUpdateGyroData();
void SensorsCleanup();
// Looks the controller framework up once, at launch.
void LudraInitJoysticks();
// The connected controllers into joystick axes and buttons 1 to 11.
void LudraUpdateJoystickData();
// The shell's callbacks for the engine.
void LudraGfxInitedCallback();
void LudraPresentContextCallback(void* surface);
void LudraFramerateChangeCallback(int frameRate);
void LudraInitMainScreenRenderingCallback(int* width, int* height);
int LudraSelectedRenderingAPI();
int LudraGetSelectedGLESVersion();
// The OpenGL ES context made while probing, kept as the engine's data context.
EAGLContext* LudraGetDataContextEAGL();
void* LudraGetMetalBundle();
void* LudraGetMetalDevice();
// The fronts' "--gfx-device metal": the Metal probe then answers our
// substitute's bundle and device, on a system that has Metal.
void LudraRequestMetalSubstitute(bool on);
// Installs the callbacks above into the engine's entry points.
void LudraInstallShellCallbacksForController();

// The device kind of the shell's code (the device's own mapping).
GfxDeviceRenderer GfxDeviceRendererForAPI(LudraRenderingAPI api);

// The display-link interval at creation and after a frame-rate change.
int DisplayLinkIntervalAtCreation(int targetFPS);
int DisplayLinkIntervalAfterChange(int frameRate);

// Process start: trampoline, command line, features, then the host runs
// the controller. A console handler given replaces the trampoline's choice
// of log routing (the fronts print the console their own way). Returns the
// process status.
int LudraApplicationMain(int argc, const char** argv, class ApplicationHost& host, LudraAppController& controller,
                         bool (*consoleHandler)(LogType type, const char* format, va_list args) = nullptr);
void LudraInitTrampoline();
void RegisterKeltoModules();
void RegisterFeatures();
// Resets the process-wide shell state (tests that build several controllers).
void ResetShellStateForTests();
