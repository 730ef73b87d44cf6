// The engine's entry points for the shell: plain functions with the "Ludra"
// prefix through which the shell starts, steps, pauses and stops the engine
// and reads the player settings. The shell's own callbacks, which the engine
// calls back, are installed here by the shell. Main thread only.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <string_view>

enum LogType : int32_t;
struct UILocalNotification;

// The shell's side, installed by the shell before the engine starts.
struct LudraShellCallbacks
{
    void (*gfxInited)() = nullptr;
    // The surface being presented (none while no back end draws).
    void (*presentContext)(void* surface) = nullptr;
    void (*framerateChange)(int frameRate) = nullptr;
    void (*initMainScreenRendering)(int* width, int* height) = nullptr;
    // The rendering interface chosen at launch (0 none, 2, 3, 4), from which
    // graphics start-up picks the device.
    int (*selectedRenderingInterface)() = nullptr;
    // The motion sensors start before input does, and are read at each input
    // step before the touches' frame step.
    void (*coreMotionStart)() = nullptr;
    void (*updateGyroData)() = nullptr;
};
void LudraInstallShellCallbacks(const LudraShellCallbacks& callbacks);
const LudraShellCallbacks& LudraGetShellCallbacks();

// Engine start-up failures end the process with this; tests and the
// headless front may install their own (it must not return).
void LudraSetProcessExit(void (*exitProcess)(int status));
[[noreturn]] void LudraExitProcess(int status);

// The data folder in place of "<bundle>/Data" (the headless front's --data).
void LudraSetDataFolder(const char* folder);
// Installs the engine's log-entry handler.
void LudraSetLogEntryHandler(bool (*handler)(LogType type, const char* format, va_list args));

// A front that asks for a particular device (the headless front's recording
// device) installs its maker here before start-up; graphics start-up then
// uses it instead of the selected rendering interface.
class GfxDevice;
void LudraSetGfxDeviceFactory(GfxDevice* (*factory)());
bool LudraHasGfxDeviceFactory();

// Start-up and shutdown.
void LudraParseCommandLine(int argc, const char** argv);
void LudraInitApplicationNoGraphics(const char* applicationBundlePath);
void LudraInitApplicationGraphics();
void LudraLoadApplication();
void LudraCleanup();

// Frame, focus and pause.
void LudraPlayerLoop();
void LudraSetPlayerFocus(int focus);
void LudraPause(int pause);
bool LudraIsPaused();
void LudraWillPause();
void LudraWillResume();
void LudraInputProcess();

// Touches, keys, text and sensors from the shell. Key codes come from key
// names; codes outside 0 to 569 and unknown joysticks or axes are ignored.
struct PlatformTouch;
void LudraSendTouchesBegin(const PlatformTouch* touches, int count, const uint64_t* all, int allCount);
void LudraSendTouchesMoved(const PlatformTouch* touches, int count, const uint64_t* all, int allCount);
void LudraSendTouchesEnded(const PlatformTouch* touches, int count, const uint64_t* all, int allCount);
void LudraSendTouchesCancelled(const PlatformTouch* touches, int count, const uint64_t* all, int allCount);
void LudraSetViewTouchProcessing(const void* view, int policy);
void LudraDropViewTouchProcessing(const void* view);
void LudraDidAccelerate(float x, float y, float z, double timestamp);
// The motion sensors' values of this frame; the index is ignored.
void LudraSensorsSetGyroRotationRate(int index, float x, float y, float z);
void LudraSensorsSetGyroRotationRateUnbiased(int index, float x, float y, float z);
void LudraSensorsSetGravity(int index, float x, float y, float z);
void LudraSensorsSetUserAcceleration(int index, float x, float y, float z);
void LudraSensorsSetAttitude(int index, float x, float y, float z, float w);
int LudraStringToKey(const char* name);
void LudraSetKeyState(int key, bool down);
void LudraSetJoystickPosition(int joystick, int axis, float value);
// Text typed this frame and the input method's composition (malformed
// UTF-8 becomes U+FFFD).
void LudraAddInputString(const char* utf8);
void LudraSetCompositionString(const char* utf8);

// Rendering interface.
bool LudraIsRenderingAPISupported(int code);
void LudraFinishRendering();
bool LudraHasRenderingAPIExtension(const char* name);
// A screenshot the scripts queued, and its capture from the bound framebuffer.
bool LudraIsCaptureScreenshotRequested();
void LudraCaptureScreenshot();
// The engine's view of the back buffer (its colour surface's size).
void LudraReportBackbufferChange(unsigned width, unsigned height);

// Resolution and orientation.
void LudraRequestRenderingResolution(unsigned width, unsigned height);
void LudraGetRenderingResolution(unsigned* width, unsigned* height);
bool LudraIsOrientationEnabled(int orientation);
int LudraRequestedScreenOrientation();
bool LudraShouldAutorotate();
int LudraReportResizeView(unsigned width, unsigned height, int orientation);
const char* LudraGetLaunchScreenXib();

// Notifications the application delegate received: a local notification, a
// remote one's payload (its JSON text), the device token's bytes and the
// registration error's description (null when it has none).
void LudraSendLocalNotification(const UILocalNotification& notification);
void LudraSendRemoteNotification(std::string_view payload);
void LudraSendDeviceToken(std::string_view token);
void LudraSendRemoteNotificationError(const char* localizedDescription);

// Displays. The shell passes the screens that are available, in list order.
void LudraUpdateDisplayList(void* const* screens, int count);
// The script side's display-list rebuild, installed by the script bridge.
void LudraSetDisplayListInvoker(void (*invoker)(void* const* screens, int count));
// The screens of the last list the shell passed (1 before the first).
int LudraDisplayManager_DisplayCount();
int LudraDisplayManager_Initialize();
int LudraDisplayManager_ActivateDisplay(int index, int width, int height, int refreshRate);
int LudraDisplayManager_SetDisplayParam(int index, int width, int height);
void* LudraDisplayManager_GetDisplayDeviceAt(int index);
int LudraDisplayManager_RelativeMouseAt(int x, int y, int* outX, int* outY);
bool LudraDisplayManager_DisplayActive(int index);

// Player settings as the shell sees them.
bool LudraDisableDepthAndStencilBuffers();
bool LudraUseAnimatedAutorotation();
int LudraGetTargetResolution();
int LudraGetAccelerometerFrequency();
int LudraGetAppBackgroundBehavior();
int LudraGetDesiredMSAASampleCount(int defaultSampleCount);
bool LudraGetSRGBRequested();
int LudraGetTargetIOSGraphics();
