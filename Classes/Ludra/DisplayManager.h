// The shell's screens: one connection per screen with its window, view,
// layer and surface record; the per-frame steps over every screen with a
// record; the display list the engine learns; the C interface the engine
// queries screens through.
#pragma once

#include <map>
#include <memory>

#include "Classes/Ludra/RenderingSurfaceGLES.h"
#include "Classes/Ludra/RenderingSurfaceMTL.h"
#include "Platform/Native/UIKit/UIKit.h"

class DisplayConnection
{
public:
    explicit DisplayConnection(UIScreen* screen);
    ~DisplayConnection();
    DisplayConnection(const DisplayConnection&) = delete;
    DisplayConnection& operator=(const DisplayConnection&) = delete;

    // The main screen's: the application's window and engine view.
    void createWithWindow(UIWindow* window, UIView* view);
    // An external screen's own window and view.
    void createView(bool useForRendering, bool showRightAway = false);
    void initRendering();
    // How often initRendering was asked for, done or not (tests).
    int initRenderingCalls() const { return m_InitRenderingCalls; }
    void recreateSurface(const RenderingSurfaceParams& params);
    // Takes effect after the next present; 0 or less is the native size.
    void requestRenderingResolution(CGSize size);
    void present();

    UIScreen* screen() const { return m_Screen; }
    UIWindow* window() const { return m_Window; }
    UIView* view() const { return m_View; }
    // The record of the selected interface (null before initRendering).
    LudraDisplaySurfaceBase* surface();
    LudraDisplaySurfaceGLES* surfaceGLES() { return m_Surface.get(); }
    LudraDisplaySurfaceMTL* surfaceMTL() { return m_SurfaceMTL.get(); }
    CAEAGLLayer* layer() { return m_Layer.get(); }
    mtl::MetalLayer* metalLayer() { return m_MetalLayer.get(); }
    // The screen's size in pixels.
    CGSize screenSize() const;

private:
    UIScreen* m_Screen;
    UIWindow* m_Window = nullptr;
    UIView* m_View = nullptr;
    std::unique_ptr<UIWindow> m_OwnWindow;
    std::unique_ptr<UIView> m_OwnView;
    std::unique_ptr<CAEAGLLayer> m_Layer;
    std::unique_ptr<LudraDisplaySurfaceGLES> m_Surface;
    std::unique_ptr<mtl::MetalLayer> m_MetalLayer;
    std::unique_ptr<LudraDisplaySurfaceMTL> m_SurfaceMTL;
    bool m_NeedRecreateSurface = false;
    int m_InitRenderingCalls = 0;
    CGSize m_RequestedRenderingSize = {-1, -1};
};

class DisplayManager
{
public:
    // Once per process (after Reset in tests): a second call is reported to
    // the platform's assertion handler and keeps the first instance.
    static void Initialize();
    // The instance, made if there is none yet.
    static DisplayManager& Instance();
    // Forgets the displays and stops observing (tests).
    static void Reset();

    DisplayConnection* mainDisplay() { return m_Main; }
    // The connection of a screen; null for a screen without one.
    DisplayConnection* display(UIScreen* screen);
    int displayCount() const { return int(m_Displays.size()); }
    void updateDisplayListInLudra();
    void prepareFrameRendering();
    void present();
    void teardownRendering();
    // Metal: every display takes its drawable for the frame.
    void startFrameRendering();

private:
    DisplayManager();
    ~DisplayManager();
    void registerScreen(UIScreen* screen);
    void screenDidConnect(UIScreen* screen);
    void screenDidDisconnect(UIScreen* screen);

    std::map<UIScreen*, std::unique_ptr<DisplayConnection>> m_Displays;
    DisplayConnection* m_Main = nullptr;
    int m_ConnectToken = 0;
    int m_DisconnectToken = 0;
};

// Whether the platform screen is one the engine may render to.
bool LudraDisplayManager_DisplayAvailable(UIScreen* screen);
void LudraDisplayManager_DisplaySystemResolution(UIScreen* screen, int* width, int* height);
void LudraDisplayManager_DisplayRenderingBuffers(UIScreen* screen, RenderSurfaceBase** color,
                                                 RenderSurfaceBase** depth);
void LudraDisplayManager_SetRenderingResolution(UIScreen* screen, int width, int height);
// The three above as the engine's display queries (the script bindings read them).
void LudraInstallDisplayQueries();
EAGLContext* LudraGetMainScreenContextGLES();
EAGLContext* LudraGetContextEAGL();
// The main display's command queue (Metal), or null.
mtl::Ref<mtl::CommandQueue> LudraGetMetalCommandQueue();
void LudraStartFrameRendering();
