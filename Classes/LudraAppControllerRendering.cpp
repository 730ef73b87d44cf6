#include <cstdio>
#include <memory>

#include "Classes/Ludra/ContextGLES.h"
#include "Classes/Ludra/DisplayManager.h"
#include "Classes/Ludra/RenderingSurfaceMTL.h"
#include "Classes/Ludra/TargetResolution.h"
#include "Classes/LudraAppController.h"
#include "Classes/UI/LudraView.h"
#include "Platform/Native/EAGL/EAGLContext.h"
#include "PlatformDependent/CommonApple/DeviceSettings.h"
#include "PlatformDependent/iPhonePlayer/LibEntryPoints.h"
#include "PlatformDependent/iPhonePlayer/LibEntryPointsMetal.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Utilities/LogAssert.h"

LudraRenderingAPI _selectedRenderingAPI = LudraRenderingAPI::None;

namespace
{
// Kept for the process's life and handed to the engine as its data context.
EAGLContext* _eaglDataContext = nullptr;
// The Metal framework is not on this host: its bundle and device stay null
// unless the front asks for our substitute.
mtl::Bundle* _metalBundle = nullptr;
mtl::Ref<mtl::Device> _metalDevice;
bool gMetalSubstituteRequested = false;

struct Candidate
{
    LudraRenderingAPI api;
    const bool* allowed;  // null: always
    const char* name;
};
}  // namespace

GfxDeviceRenderer GfxDeviceRendererForAPI(LudraRenderingAPI api)
{
    return GfxDeviceRendererForInterfaceCode(static_cast<int>(api));
}

int DisplayLinkIntervalAtCreation(int targetFPS)
{
    // The rate is already within 1 to 60 (LudraGetTargetFPS).
    return int(60.0f / float(targetFPS));
}

int DisplayLinkIntervalAfterChange(int frameRate)
{
    if (frameRate < 1)
        return 1;
    const int interval = int(60.0f / float(frameRate));
    return interval < 1 ? 1 : interval;
}

bool LudraAppController::IsMetalSupported()
{
    // The framework bundle does not exist here, so the probe fails before
    // looking for a device, unless the front asked for the substitute.
    _metalBundle = nullptr;
    _metalDevice.reset();
    if (!gMetalSubstituteRequested)
        return false;
    _metalBundle = mtl::Bundle::Shared();
    _metalDevice = mtl::Device::Create("Ludra Metal substitute", mtl::Device::Completion::OwnThread);
    return _metalDevice != nullptr;
}

void LudraRequestMetalSubstitute(bool on)
{
    gMetalSubstituteRequested = on;
    // The substitute stands for a system that has Metal.
    if (on)
        _ios80orNewer = true;
}

mtl::Ref<mtl::Device> LudraGetMetalDeviceObject()
{
    return _metalDevice;
}

bool LudraAppController::IsGlesSupported(int version)
{
    // The front's own device (the recording one) draws nothing through
    // OpenGL ES: the interface is taken as offered, with no data context, so
    // that no driver is loaded (probing loads Mesa, most of a start).
    if (LudraHasGfxDeviceFactory())
        return true;
    delete _eaglDataContext;
    _eaglDataContext = EAGLContext::Create(version).release();
    return _eaglDataContext != nullptr;
}

void LudraAppController::selectRenderingAPI()
{
    PLATFORM_ASSERT(_selectedRenderingAPI == LudraRenderingAPI::None,
                    "[LudraAppController selectRenderingApi] called twice");
    const Candidate candidates[] = {
        {LudraRenderingAPI::Metal, &_ios80orNewer, "Metal"},
        {LudraRenderingAPI::OpenGLES3, &_ios70orNewer, "OpenGL ES 3"},
        {LudraRenderingAPI::OpenGLES2, nullptr, "OpenGL ES 2"},
    };
    LudraRenderingAPI chosen = LudraRenderingAPI::None;
    std::string failed;
    for (const Candidate& candidate : candidates)
    {
        if (candidate.allowed != nullptr && !*candidate.allowed)
            continue;
        if (!LudraIsRenderingAPISupported(int(candidate.api)))
            continue;
        const bool supported =
            candidate.api == LudraRenderingAPI::Metal ? IsMetalSupported() : IsGlesSupported(int(candidate.api));
        if (supported)
        {
            chosen = candidate.api;
            break;
        }
        failed += failed.empty() ? "" : ", ";
        failed += candidate.name;
    }
    _selectedRenderingAPI = chosen;
    if (chosen == LudraRenderingAPI::None)
        printf_console("No rendering interface is available (probes failed: %s)\n",
                       failed.empty() ? "none allowed" : failed.c_str());
}

int LudraAppController::renderingAPI() const
{
    // No interface (none selected yet, or every probe failed) is reported and
    // read as 0, so that start-up goes on to fail with its own message.
    if (_selectedRenderingAPI == LudraRenderingAPI::None)
        printf_console("[LudraAppController renderingAPI] called before [LudraAppController selectRenderingApi]\n");
    return int(_selectedRenderingAPI);
}

bool LudraAppController::paused() const
{
    return LudraIsPaused();
}

void LudraAppController::setPaused(bool paused)
{
    LudraPause(paused ? 1 : 0);
}

void LudraAppController::createDisplayLink()
{
    const int interval = DisplayLinkIntervalAtCreation(LudraGetTargetFPS());
    PLATFORM_ASSERT(interval >= 1, "animationFrameInterval >= 1");
    delete _displayLink;
    _displayLink = new DisplayLink([this] { repaintDisplayLink(); });
    _displayLink->SetFrameInterval(interval);
    _displayLink->AddToRunLoop();
}

void LudraAppController::repaintDisplayLink()
{
    if (_displayLink != nullptr)
        _displayLink->SetPaused(true);
    MainQueue::Get().DispatchAsync([this] {
        if (!_didResignActive)
            repaint();
        if (_displayLink != nullptr)
            _displayLink->SetPaused(false);
    });
}

void LudraAppController::repaint()
{
    checkOrientationRequest();
    _ludraView->recreateGLESSurfaceIfNeeded();
    if (!LudraIsPaused())
        LudraRepaint();
}

void LudraAppController::callbackGfxInited()
{
    // With the recording device there are no OpenGL ES tables: the record
    // then only keeps the surface settings. The main display's own set-up
    // ran while the device was made, or runs as the surface is recreated.
    if (_selectedRenderingAPI == LudraRenderingAPI::Metal)
        InitRenderingMTL();
    else if (LudraGLESSurfacesAvailable())
        InitRenderingGLES();
    _renderingInited = true;
    _ludraView->recreateGLESSurface();
    _mainDisplay->surface()->allowScreenshot = true;
}

void LudraAppController::callbackPresent(void*)
{
    if (!_didResignActive && !_skipPresent)
        DisplayManager::Instance().present();
}

void LudraAppController::callbackFramerateChange(int frameRate)
{
    if (_displayLink != nullptr)
        _displayLink->SetFrameInterval(DisplayLinkIntervalAfterChange(frameRate));
}

void LudraRepaint()
{
    LudraInputProcess();
    DisplayManager::Instance().prepareFrameRendering();
    LudraPlayerLoop();
    DisplayManager::Instance().teardownRendering();
}

void LudraGfxInitedCallback()
{
    if (LudraAppController* app = GetAppController())
        app->callbackGfxInited();
}

void LudraPresentContextCallback(void* surface)
{
    if (LudraAppController* app = GetAppController())
        app->callbackPresent(surface);
}

void LudraFramerateChangeCallback(int frameRate)
{
    if (LudraAppController* app = GetAppController())
        app->callbackFramerateChange(frameRate);
}

void LudraInitMainScreenRenderingCallback(int* width, int* height)
{
    int w = 0;
    int h = 0;
    QueryTargetResolution(&w, &h);
    LudraRequestRenderingResolution(unsigned(w), unsigned(h));
    if (LudraAppController* app = GetAppController())
    {
        if (app->mainDisplay() != nullptr)
            app->mainDisplay()->initRendering();
    }
    *width = w;
    *height = h;
}

int LudraSelectedRenderingAPI()
{
    return int(_selectedRenderingAPI);
}

int LudraGetSelectedGLESVersion()
{
    return LudraSelectedRenderingAPI();
}

EAGLContext* LudraGetDataContextEAGL()
{
    return _eaglDataContext;
}

void* LudraGetMetalBundle()
{
    return _metalBundle;
}

void* LudraGetMetalDevice()
{
    return _metalDevice.get();
}

void LudraInstallShellCallbacksForController()
{
    LudraShellCallbacks callbacks;
    callbacks.gfxInited = &LudraGfxInitedCallback;
    callbacks.presentContext = &LudraPresentContextCallback;
    callbacks.framerateChange = &LudraFramerateChangeCallback;
    callbacks.initMainScreenRendering = &LudraInitMainScreenRenderingCallback;
    callbacks.selectedRenderingInterface = &LudraGetSelectedGLESVersion;
    callbacks.coreMotionStart = &LudraCoreMotionStart;
    callbacks.updateGyroData = &LudraUpdateGyroData;
    LudraInstallShellCallbacks(callbacks);
    LudraInstallInputHandlers();
    LudraInstallDisplayQueries();
    LudraInstallGLESDevices();
    metal::ShellFunctions metalShell;
    metalShell.getBundle = [] { return _metalBundle; };
    metalShell.getDevice = [] { return _metalDevice; };
    metalShell.getCommandQueue = &LudraGetMetalCommandQueue;
    metalShell.initMainScreen = &LudraInitMainScreenRenderingCallback;
    metalShell.startFrameRendering = &LudraStartFrameRendering;
    metalShell.presentContext = [](const void* record) { LudraPresentContextCallback(const_cast<void*>(record)); };
    metalShell.ios81orNewer = [] { return _ios81orNewer; };
    LudraInstallMetalDevice(metalShell);
    SetAutoOrientationChangeHandler([] { UIApplication::Shared().AttemptRotationToDeviceOrientation(); });
}
