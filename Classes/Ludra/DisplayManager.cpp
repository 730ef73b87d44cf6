/*
 * Keeps one connection for each registered screen, holding its window, view and Metal or OpenGL ES
 * surface, and drives them through the frame. A connection first makes its surface record, then
 * sizes it and builds the graphics objects, and present shows the result before applying a newly
 * requested resolution. The manager follows screens as they come and go and runs the prepare,
 * start, present and teardown steps over its connections. The C functions at the end let the
 * engine query a screen, setting it up on the first query if needed.
 */
#include "Classes/Ludra/DisplayManager.h"

#include <cmath>
#include <vector>

#include "Classes/Ludra/ContextGLES.h"
#include "Classes/LudraAppController.h"
#include "Classes/UI/LudraView.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Player/CaptureScreenshot.h"
#include "Platform/Native/EAGL/EAGLContext.h"
#include "Platform/Native/UIKit/Host.h"
#include "PlatformDependent/CommonApple/DisplayQueries.h"
#include "PlatformDependent/iPhonePlayer/LibEntryPoints.h"
#include "PlatformDependent/iPhonePlayer/LibEntryPointsGLES.h"

namespace
{
// Never destroyed (but by tests): the process uses it until it ends.
DisplayManager* gDisplayManager = nullptr;

bool IsGLES(int api)
{
    return api == apiOpenGLES2 || api == apiOpenGLES3;
}

bool SupportsMSAA(int api)
{
    return api == apiMetal ? LudraSupportsMSAAMTL() : LudraSupportsMSAA();
}
}  // namespace

// --- DisplayConnection ---

DisplayConnection::DisplayConnection(UIScreen* screen) : m_Screen(screen), m_Layer(std::make_unique<CAEAGLLayer>())
{
}

// Graphics objects go first, while the record and its context still exist; the context itself is
// deleted last.
DisplayConnection::~DisplayConnection()
{
    if (m_SurfaceMTL != nullptr)
    {
        DestroySystemRenderingSurfaceMTL(m_SurfaceMTL.get());
        DestroyRenderingSurfaceMTL(m_SurfaceMTL.get());
        DestroySharedDepthbufferMTL(m_SurfaceMTL.get());
        if (GetUncheckedRealGfxDevice() != nullptr)
            DestroyLudraRenderBuffersMTL(m_SurfaceMTL.get());
    }
    if (m_Surface != nullptr)
    {
        LudraDisplaySurfaceGLES* surface = m_Surface.get();
        if (surface->context != nullptr && LudraGLESSurfacesAvailable())
        {
            DestroySystemRenderingSurfaceGLES(surface);
            DestroyRenderingSurfaceGLES(surface);
            DestroySharedDepthbufferGLES(surface);
            DestroyLudraRenderBuffersGLES(surface);
        }
        // The context is about to be deleted, so it must not remain the current one.
        if (EAGLContext::CurrentContext() == surface->context)
            EAGLContext::SetCurrentContext(nullptr);
        delete surface->context;
        surface->context = nullptr;
    }
}

void DisplayConnection::createWithWindow(UIWindow* window, UIView* view)
{
    m_Window = window;
    m_View = view;
}

// For screens other than the main one, whose window and view come in through createWithWindow.
// Once a view exists, later calls do nothing, even with different flags.
void DisplayConnection::createView(bool useForRendering, bool showRightAway)
{
    if (m_Screen == UIScreen::MainScreen())
        PlatformAssertionFailed(__FILE__, "DisplayConnection for mainScreen should be created with createWithWindow:andView:");
    if (m_View != nullptr)
        return;
    m_OwnWindow = std::make_unique<UIWindow>(m_Screen->bounds);
    if (useForRendering)
        m_OwnView = std::make_unique<LudraRenderingView>(m_Screen->bounds);
    else
        m_OwnView = std::make_unique<UIView>(m_Screen->bounds);
    // recreateSurface reads this scale back to turn the view's points into pixels.
    m_OwnView->contentScaleFactor = LudraScreenScaleFactor(m_Screen);
    createWithWindow(m_OwnWindow.get(), m_OwnView.get());
    if (showRightAway)
    {
        m_OwnWindow->AddSubview(m_OwnView.get());
        m_OwnWindow->MakeKeyAndVisible();
    }
}

// Null until initRendering has run. A connection has one kind of record, so the order of the tests
// does not matter.
LudraDisplaySurfaceBase* DisplayConnection::surface()
{
    if (m_SurfaceMTL != nullptr)
        return m_SurfaceMTL.get();
    return m_Surface.get();
}

void DisplayConnection::initRendering()
{
    ++m_InitRenderingCalls;
    // The record is made once, so the rendering interface selected at that moment stays with the
    // connection for its whole life.
    if (m_Surface != nullptr || m_SurfaceMTL != nullptr)
        return;
    const int api = LudraSelectedRenderingAPI();
    if (api == apiMetal)
    {
        m_MetalLayer = std::make_unique<mtl::MetalLayer>();
        m_SurfaceMTL = std::make_unique<LudraDisplaySurfaceMTL>();
        m_SurfaceMTL->layer = m_MetalLayer.get();
        m_SurfaceMTL->device = LudraGetMetalDeviceObject();
        if (m_SurfaceMTL->device != nullptr)
            m_SurfaceMTL->commandQueue = m_SurfaceMTL->device->NewCommandQueue();
        m_SurfaceMTL->api = api;
        return;
    }
    m_Surface = std::make_unique<LudraDisplaySurfaceGLES>();
    // For another interface the record keeps a null layer and context, and recreateSurface then
    // only stores settings in it.
    if (IsGLES(api))
    {
        m_Surface->layer = m_Layer.get();
        // Every display's context shares objects with the data context (the
        // one the device's context object cached, else the shell's).
        EAGLContext* data = LudraGetDataContextGLES();
        if (data == nullptr)
            data = LudraGetDataContextEAGL();
        if (data != nullptr)
            m_Surface->context = LudraCreateContextEAGL(data, 0);
    }
    m_Surface->api = api;
}

// Works in three steps whose order matters: compare the request with the stored settings,
// overwrite those settings, then build from them. Storing earlier would hide the changes from the
// comparison.
void DisplayConnection::recreateSurface(const RenderingSurfaceParams& params)
{
    initRendering();
    LudraDisplaySurfaceBase* s = surface();
    float scale = m_Screen != nullptr ? LudraScreenScaleFactor(m_Screen) : 1.0f;
    const CGSize bounds = m_View != nullptr ? m_View->bounds.size() : (m_Screen != nullptr ? m_Screen->bounds.size() : CGSize());
    // The view's own scale, when positive, wins over the screen's. A view of 375 x 667 points at
    // scale 2 gives 750 x 1334 pixels.
    if (m_View != nullptr && m_View->contentScaleFactor > 0)
        scale = m_View->contentScaleFactor;
    const float newWidth = float(bounds.width) * scale;
    const float newHeight = float(bounds.height) * scale;

    const bool systemChanged = newWidth != float(s->systemWidth) || newHeight != float(s->systemHeight);
    const bool msaaChanged = SupportsMSAA(s->api) && s->msaaSampleCount != params.msaaSampleCount;
    // A requested side of 1 or more is compared with the current target; anything smaller means
    // native size, so the target is compared with the system size. For example, with a target 960
    // wide on a 1920 wide system, a request of -1 counts as a change and brings the target back to
    // 1920.
    const bool targetChanged =
        (params.renderW >= 1 ? s->targetWidth != unsigned(params.renderW) : s->targetWidth != s->systemWidth) ||
        (params.renderH >= 1 ? s->targetHeight != unsigned(params.renderH) : s->targetHeight != s->systemHeight) ||
        systemChanged;
    bool rebuildRendering = targetChanged;
    bool rebuildDepth = targetChanged;
    // With sizes unchanged, a new sample count affects both colour and depth, while the texture
    // cache setting affects only the rendering surface and the depth setting only the depth
    // buffer.
    if (!targetChanged)
    {
        rebuildRendering = msaaChanged || s->useCVTextureCache != params.useCVTextureCache;
        rebuildDepth = msaaChanged || s->disableDepthAndStencil != params.disableDepthAndStencil;
    }

    s->disableDepthAndStencil = params.disableDepthAndStencil;
    // Clamped at zero first, because converting a negative float to unsigned is undefined.
    s->systemWidth = unsigned(newWidth > 0 ? newWidth : 0);
    s->systemHeight = unsigned(newHeight > 0 ? newHeight : 0);
    // Uses the system size stored just above, so a native-size target follows the new bounds.
    s->targetWidth = params.renderW >= 1 ? unsigned(params.renderW) : s->systemWidth;
    s->targetHeight = params.renderH >= 1 ? unsigned(params.renderH) : s->systemHeight;
    // Stored as 0 where multisampling is unsupported; msaaChanged is false there too, so asking
    // for samples causes no rebuild.
    s->msaaSampleCount = SupportsMSAA(s->api) ? params.msaaSampleCount : 0;
    s->useCVTextureCache = params.useCVTextureCache;
    s->srgb = params.srgb;
    ++s->builds;
    // The engine's window is the main screen's rendering target.
    if (m_Screen == UIScreen::MainScreen())
    {
        if (RenderManager* manager = GetRenderManagerPtr())
            manager->SetWindowRect(Rectf(0.0f, 0.0f, float(s->targetWidth), float(s->targetHeight)));
    }

    if (LudraDisplaySurfaceMTL* m = m_SurfaceMTL.get())
    {
        // Every rebuild sets the layer up again: the test whether the system
        // surface exists looks at the drawable's texture, cleared each frame.
        if (m->device == nullptr || GetUncheckedRealGfxDevice() == nullptr)
            return;
        CreateSystemRenderingSurfaceMTL(m);
        if (rebuildRendering)
            CreateRenderingSurfaceMTL(m);
        // Runs on every Metal rebuild; rebuildDepth matters only to the OpenGL ES path below.
        CreateSharedDepthbufferMTL(m);
        CreateLudraRenderBuffersMTL(m);
        return;
    }
    // Without the OpenGL ES back end (the recording device) the record only
    // keeps the settings.
    LudraDisplaySurfaceGLES* g = m_Surface.get();
    if (!IsGLES(g->api) || g->context == nullptr || !LudraGLESSurfacesAvailable())
        return;
    m_Layer->width = int(g->systemWidth);
    m_Layer->height = int(g->systemHeight);
    // A framebuffer of 0 means the system surface has not been built yet, so a first call builds
    // it even if the sizes happen to match.
    const bool rebuildSystem = systemChanged || g->systemFramebuffer == 0;
    if (rebuildSystem)
        CreateSystemRenderingSurfaceGLES(g);
    if (rebuildRendering)
        CreateRenderingSurfaceGLES(g);
    // A new system or rendering surface brings a new depth buffer with it, even when no depth
    // setting changed.
    if (rebuildDepth || rebuildSystem || rebuildRendering)
        CreateSharedDepthbufferGLES(g);
    if (rebuildRendering || rebuildSystem)
        CreateLudraRenderBuffersGLES(g);
}

// Only notes the size. The rebuild waits for present, so a frame already being drawn keeps its
// target, and of several requests before then the last one wins.
void DisplayConnection::requestRenderingResolution(CGSize size)
{
    m_RequestedRenderingSize = size;
    m_NeedRecreateSurface = true;
}

void DisplayConnection::present()
{
    LudraDisplaySurfaceBase* s = surface();
    if (s == nullptr)
        return;
    if (LudraDisplaySurfaceMTL* m = m_SurfaceMTL.get(); m != nullptr && GetUncheckedRealGfxDevice() != nullptr)
    {
        PreparePresentMTL(m);
        PresentMTL(m);
    }
    LudraDisplaySurfaceGLES* g = m_Surface.get();
    if (g != nullptr && IsGLES(g->api) && g->context != nullptr && LudraGLESSurfacesAvailable())
    {
        ApplicationHost* host = GetApplicationHost();
        // Pixels are read back when the host keeps frames, or when there is no host to ask.
        m_Layer->readBack = host == nullptr || host->KeepsFrames();
        PreparePresentGLES(g);
        PresentGLES(g);
        if (host != nullptr && m_Layer->readBack && !m_Layer->frame.empty())
            host->StoreFrame(m_Screen, m_Layer->frame.data(), m_Layer->frameWidth, m_Layer->frameHeight);
    }
    // Done after the frame has been shown. The parameters repeat the surface's current settings,
    // so only the size differs.
    if (m_NeedRecreateSurface)
    {
        RenderingSurfaceParams params;
        params.msaaSampleCount = s->msaaSampleCount;
        // A fraction is cut off, and a result below 1 asks recreateSurface for the native size.
        params.renderW = int(m_RequestedRenderingSize.width);
        params.renderH = int(m_RequestedRenderingSize.height);
        params.srgb = s->srgb;
        params.disableDepthAndStencil = s->disableDepthAndStencil;
        // An existing cache keeps the texture cache mode on, whatever the stored setting says.
        params.useCVTextureCache = s->cvTextureCache != nullptr ? 1 : s->useCVTextureCache;
        recreateSurface(params);
        m_NeedRecreateSurface = false;
        // Records the size actually built: a request of 0 x 0 on a 1920 x 1080 system ends up here
        // as 1920 x 1080.
        m_RequestedRenderingSize = {float(s->targetWidth), float(s->targetHeight)};
    }
}

// Pixels by the screen's own scale, which can differ from the view's scale used to size the
// surface.
CGSize DisplayConnection::screenSize() const
{
    if (m_Screen == nullptr)
        return {};
    return {m_Screen->bounds.width * m_Screen->scale, m_Screen->bounds.height * m_Screen->scale};
}

// --- DisplayManager ---

DisplayManager::DisplayManager()
{
    NotificationCenter& center = NotificationCenter::DefaultCenter();
    // The callback holds this object's address, so the destructor has to remove both observers.
    m_ConnectToken = center.AddObserver(UIScreenDidConnectNotification, [this](const Notification& note) {
        screenDidConnect(static_cast<UIScreen*>(const_cast<void*>(note.object)));
    });
    m_DisconnectToken = center.AddObserver(UIScreenDidDisconnectNotification, [this](const Notification& note) {
        screenDidDisconnect(static_cast<UIScreen*>(const_cast<void*>(note.object)));
    });
    // Screens already attached are registered directly instead of waiting for a connect
    // notification.
    for (UIScreen* screen : UIScreen::Screens())
        registerScreen(screen);
    m_Main = display(UIScreen::MainScreen());
}

DisplayManager::~DisplayManager()
{
    NotificationCenter::DefaultCenter().RemoveObserver(m_ConnectToken);
    NotificationCenter::DefaultCenter().RemoveObserver(m_DisconnectToken);
}

void DisplayManager::Initialize()
{
    // A second launch would leave the first connections' surfaces behind.
    if (gDisplayManager != nullptr)
        PlatformAssertionFailed(__FILE__, "[DisplayManager Initialize] called after creating handler");
    gDisplayManager = new DisplayManager();
}

// Creates the manager on first use. Calling this before Initialize therefore makes Initialize fail
// its assertion.
DisplayManager& DisplayManager::Instance()
{
    if (gDisplayManager == nullptr)
        gDisplayManager = new DisplayManager();
    return *gDisplayManager;
}

// Destroys the connections along with the manager; the next Instance or Initialize starts afresh.
void DisplayManager::Reset()
{
    delete gDisplayManager;
    gDisplayManager = nullptr;
}

// A lookup only: an unregistered screen gives null and is not added.
DisplayConnection* DisplayManager::display(UIScreen* screen)
{
    auto found = m_Displays.find(screen);
    return found != m_Displays.end() ? found->second.get() : nullptr;
}

void DisplayManager::registerScreen(UIScreen* screen)
{
    if (screen == nullptr)
        return;
    // Registering a screen again replaces its connection and destroys the old one with its
    // surfaces.
    m_Displays[screen] = std::make_unique<DisplayConnection>(screen);
    // The cached pointer is refreshed here because a replaced main connection would leave it
    // pointing at freed memory.
    if (screen == UIScreen::MainScreen())
        m_Main = m_Displays[screen].get();
}

void DisplayManager::screenDidConnect(UIScreen* screen)
{
    registerScreen(screen);
    updateDisplayListInLudra();
}

void DisplayManager::screenDidDisconnect(UIScreen* screen)
{
    auto found = m_Displays.find(screen);
    if (found == m_Displays.end())
        return;
    LudraDisplaySurfaceBase* surface = found->second->surface();
    // The engine is told to let go of these buffers before erasing the connection destroys them.
    if (surface != nullptr && (LudraGLESSurfacesAvailable() || found->second->surfaceMTL() != nullptr))
        LudraDisableRenderBuffers(surface->engineColorBuffer, surface->engineDepthBuffer);
    // m_Main does not own the connection, so it must be cleared before the erase below.
    if (found->second.get() == m_Main)
        m_Main = nullptr;
    m_Displays.erase(found);
    // Comes after the erase, so the availability test no longer finds this screen.
    updateDisplayListInLudra();
}

void DisplayManager::updateDisplayListInLudra()
{
    std::vector<void*> available;
    for (UIScreen* screen : UIScreen::Screens())
    {
        // A screen the system lists but for which there is no connection is left out of the
        // engine's list.
        if (LudraDisplayManager_DisplayAvailable(screen))
            available.push_back(screen);
    }
    LudraUpdateDisplayList(available.data(), int(available.size()));
}

void DisplayManager::prepareFrameRendering()
{
    // The main display decides the interface for the whole frame. With Metal only the shared frame
    // step happens here; each surface is prepared in startFrameRendering.
    if (m_Main != nullptr && m_Main->surfaceMTL() != nullptr)
    {
        if (GetUncheckedRealGfxDevice() != nullptr)
            PrepareFrameRenderingMTL(m_Main->surfaceMTL());
        return;
    }
    if (LudraGLESSurfacesAvailable())
        PrepareFrameRenderingGLES();
    // A frame whose screen no one reads (the host's frame store off, no
    // screenshot or pixel buffer waiting for it) is not rasterised.
    if (GfxDevice* device = GetUncheckedRealGfxDevice())
    {
        const ApplicationHost* host = GetApplicationHost();
        const LudraDisplaySurfaceGLES* main = m_Main != nullptr ? m_Main->surfaceGLES() : nullptr;
        // Decided again for each frame, so a screenshot queued later turns drawing back on.
        // Without a host or an OpenGL ES main surface, drawing is never skipped.
        device->SetScreenDrawsSkipped(host != nullptr && !host->KeepsFrames() && !IsScreenshotQueued() &&
                                      main != nullptr && main->cvTextureCacheTexture == nullptr);
    }
    for (auto& entry : m_Displays)
    {
        if (LudraDisplaySurfaceGLES* surface = entry.second->surfaceGLES())
            PrepareRenderingGLES(surface);
    }
}

// Does nothing for OpenGL ES displays, whose surfaces were already handled by
// prepareFrameRendering.
void DisplayManager::startFrameRendering()
{
    for (auto& entry : m_Displays)
        if (LudraDisplaySurfaceMTL* surface = entry.second->surfaceMTL())
            PrepareRenderingMTL(surface);
}

void DisplayManager::present()
{
    for (auto& entry : m_Displays)
        entry.second->present();
    // Called once, after the displays have presented and handed over any frames the host keeps.
    if (ApplicationHost* host = GetApplicationHost())
        host->Present();
}

// Undoes the preparation in reverse: the surfaces first, then the step shared by the frame.
void DisplayManager::teardownRendering()
{
    if (m_Main != nullptr && m_Main->surfaceMTL() != nullptr)
    {
        for (auto& entry : m_Displays)
            if (LudraDisplaySurfaceMTL* surface = entry.second->surfaceMTL())
                TeardownRenderingMTL(surface);
        if (GetUncheckedRealGfxDevice() != nullptr)
            TeardownFrameRenderingMTL();
        return;
    }
    for (auto& entry : m_Displays)
    {
        if (LudraDisplaySurfaceGLES* surface = entry.second->surfaceGLES())
            TeardownRenderingGLES(surface);
    }
    if (LudraGLESSurfacesAvailable())
        TeardownFrameRenderingGLES();
}

// --- The C interface ---

namespace
{
// Gives a queried screen its window, view and native-size surface.
DisplayConnection* EnsureScreenInitialized(UIScreen* screen)
{
    DisplayManager& manager = DisplayManager::Instance();
    DisplayConnection* connection = manager.display(screen);
    if (connection == nullptr)
        return nullptr;
    // createView asserts for the main screen, so that screen must have received its view through
    // createWithWindow before it is queried.
    if (connection->view() == nullptr)
        connection->createView(true, true);
    LudraDisplaySurfaceBase* base = connection->surface();
    LudraDisplaySurfaceGLES* surface = connection->surfaceGLES();
    // The Metal record can exist without engine buffers, since recreateSurface returns early when
    // there is no device.
    const bool metalMissing = connection->surfaceMTL() != nullptr && connection->surfaceMTL()->engineColorBuffer == nullptr;
    // Once the surface is built these tests fail, and later queries return without rebuilding.
    // With OpenGL ES surfaces unavailable, the record alone is enough.
    if (base == nullptr || metalMissing || (surface != nullptr && LudraGLESSurfacesAvailable() && surface->systemFramebuffer == 0))
    {
        RenderingSurfaceParams params;
        params.msaaSampleCount = 0;
        // Below 1, so recreateSurface takes the native size.
        params.renderW = -1;
        params.renderH = -1;
        params.disableDepthAndStencil = LudraDisableDepthAndStencilBuffers();
        connection->recreateSurface(params);
        // The work above may have been on another screen, so the main display's context and
        // surface are made ready again before returning.
        if (DisplayConnection* main = manager.mainDisplay(); main != nullptr && main->surfaceGLES() != nullptr)
        {
            LudraMakeCurrentContextEAGL(main->surfaceGLES()->context);
            PrepareRenderingGLES(main->surfaceGLES());
        }
    }
    return connection;
}
}  // namespace

// Reads the global directly instead of through Instance, so asking does not create a manager;
// before there is one the answer is false.
bool LudraDisplayManager_DisplayAvailable(UIScreen* screen)
{
    return screen != nullptr && gDisplayManager != nullptr && gDisplayManager->display(screen) != nullptr;
}

// Gives the native size in pixels, not the rendering target's size. A screen without a connection
// gives 0 x 0, and either output may be null.
void LudraDisplayManager_DisplaySystemResolution(UIScreen* screen, int* width, int* height)
{
    DisplayConnection* connection = EnsureScreenInitialized(screen);
    LudraDisplaySurfaceBase* surface = connection != nullptr ? connection->surface() : nullptr;
    if (width != nullptr)
        *width = surface != nullptr ? int(surface->systemWidth) : 0;
    if (height != nullptr)
        *height = surface != nullptr ? int(surface->systemHeight) : 0;
}

// May build the surface first. Both outputs become null for an unknown screen, and can also be
// null when the surface has no engine buffers.
void LudraDisplayManager_DisplayRenderingBuffers(UIScreen* screen, RenderSurfaceBase** color,
                                                 RenderSurfaceBase** depth)
{
    DisplayConnection* connection = EnsureScreenInitialized(screen);
    LudraDisplaySurfaceBase* surface = connection != nullptr ? connection->surface() : nullptr;
    if (color != nullptr)
        *color = surface != nullptr ? surface->engineColorBuffer : nullptr;
    if (depth != nullptr)
        *depth = surface != nullptr ? surface->engineDepthBuffer : nullptr;
}

void LudraDisplayManager_SetRenderingResolution(UIScreen* screen, int width, int height)
{
    DisplayConnection* connection = EnsureScreenInitialized(screen);
    if (connection == nullptr)
        return;
    // The main screen goes through the shell's own request, with negative sides raised to 0 before
    // the unsigned conversion. Other screens keep the size as given until their next present,
    // where a side below 1 means native.
    if (screen == UIScreen::MainScreen())
        LudraRequestRenderingResolution(unsigned(width > 0 ? width : 0), unsigned(height > 0 ? height : 0));
    else
        connection->requestRenderingResolution({float(width), float(height)});
}

// Null with Metal, where the main display has no OpenGL ES record, and before a manager exists; it
// does not create one.
EAGLContext* LudraGetMainScreenContextGLES()
{
    if (gDisplayManager == nullptr)
        return nullptr;
    DisplayConnection* main = gDisplayManager->mainDisplay();
    return main != nullptr && main->surfaceGLES() != nullptr ? main->surfaceGLES()->context : nullptr;
}

// The counterpart for Metal: null before a manager exists or when the main display has no Metal
// record.
mtl::Ref<mtl::CommandQueue> LudraGetMetalCommandQueue()
{
    if (gDisplayManager == nullptr)
        return nullptr;
    DisplayConnection* main = gDisplayManager->mainDisplay();
    return main != nullptr && main->surfaceMTL() != nullptr ? main->surfaceMTL()->commandQueue : nullptr;
}

EAGLContext* LudraGetContextEAGL()
{
    return LudraGetMainScreenContextGLES();
}

void LudraStartFrameRendering()
{
    DisplayManager::Instance().startFrameRendering();
}

namespace
{
void QuerySystemResolution(void* display, int* width, int* height)
{
    LudraDisplayManager_DisplaySystemResolution(static_cast<UIScreen*>(display), width, height);
}

void QueryRenderingBuffers(void* display, void** color, void** depth)
{
    // Locals of the exact type are needed because a void** cannot be passed as a
    // RenderSurfaceBase**; the pointers are converted one by one afterwards.
    RenderSurfaceBase* colorSurface = nullptr;
    RenderSurfaceBase* depthSurface = nullptr;
    LudraDisplayManager_DisplayRenderingBuffers(static_cast<UIScreen*>(display), &colorSurface, &depthSurface);
    if (color != nullptr)
        *color = colorSurface;
    if (depth != nullptr)
        *depth = depthSurface;
}

void RequestRenderingResolution(void* display, int width, int height)
{
    LudraDisplayManager_SetRenderingResolution(static_cast<UIScreen*>(display), width, height);
}
}  // namespace

// The engine's side knows a display only as a void pointer. The small functions above turn it back
// into a UIScreen, so callers must pass pointers taken from the display list.
void LudraInstallDisplayQueries()
{
    DisplayQueries queries;
    queries.systemResolution = &QuerySystemResolution;
    queries.renderingBuffers = &QueryRenderingBuffers;
    queries.setRenderingResolution = &RequestRenderingResolution;
    queries.displayCount = &LudraDisplayManager_DisplayCount;
    SetDisplayQueries(queries);
}
