// The shell's screens, reduced to what the application controller uses
// until the rendering surfaces exist: the main display's connection with
// its window, view and surface record, the per-frame steps and the display
// list the engine learns.
#pragma once

#include <memory>

#include "Platform/UIKit/UIKit.h"

// The request that builds or rebuilds a display's surface.
struct RenderingSurfaceParams
{
    int msaaSampleCount = 0;
    int renderW = 0;
    int renderH = 0;
    bool srgb = false;
    bool disableDepthAndStencil = false;
    bool useCVTextureCache = false;
};

// The surface record of a display: what it was last built with.
struct LudraDisplaySurfaceBase
{
    unsigned targetW = 0;
    unsigned targetH = 0;
    int msaaSamples = 0;
    bool srgb = false;
    bool disableDepthAndStencil = false;
    bool allowScreenshot = false;
    int builds = 0;
};

class DisplayConnection
{
public:
    explicit DisplayConnection(UIScreen* screen) : m_Screen(screen) {}
    void createWithWindow(UIWindow* window, UIView* view);
    void initRendering();
    void recreateSurface(const RenderingSurfaceParams& params);
    void present();
    UIScreen* screen() const { return m_Screen; }
    UIWindow* window() const { return m_Window; }
    UIView* view() const { return m_View; }
    LudraDisplaySurfaceBase* surface() { return m_Surface.get(); }
    CGSize screenSize() const;

private:
    UIScreen* m_Screen;
    UIWindow* m_Window = nullptr;
    UIView* m_View = nullptr;
    std::unique_ptr<LudraDisplaySurfaceBase> m_Surface;
};

class DisplayManager
{
public:
    static void Initialize();
    static DisplayManager& Instance();
    DisplayConnection* mainDisplay() { return m_Main.get(); }
    int displayCount() const { return m_Main != nullptr ? 1 : 0; }
    void updateDisplayListInLudra();
    void prepareFrameRendering() {}
    void present();
    void teardownRendering() {}
    // Forgets the displays (tests).
    static void Reset();

private:
    std::unique_ptr<DisplayConnection> m_Main;
};

// Whether the platform screen is one the engine may render to.
bool LudraDisplayManager_DisplayAvailable(UIScreen* screen);
