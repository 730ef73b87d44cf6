/*
 * Turns the view's size in points into the engine's pixel size and keeps the main surface in step
 * with it. Layout reports the size and raises _recreateView, but leaves the rebuild to didRotate
 * or recreateGLESSurfaceIfNeeded, which both go through recreateGLESSurface. _curOrientation is
 * the content orientation: rotations update it, and the engine's answer to a size report replaces
 * it.
 */
#include "Classes/UI/LudraView.h"

#include "Classes/Ludra/DisplayManager.h"
#include "Classes/LudraAppController.h"
#include "Classes/UI/OrientationSupport.h"
#include "PlatformDependent/iPhonePlayer/LibEntryPoints.h"

namespace
{
int gLayerAPI = -1;
}

void LudraRenderingView::InitializeForAPI(int code)
{
    gLayerAPI = code;
}

// The answer is null until InitializeForAPI has run, and for codes other than 2, 3 and 4.
const char* LudraRenderingView::layerClass()
{
    if (gLayerAPI == 2 || gLayerAPI == 3)
        return "CAEAGLLayer";
    if (gLayerAPI == 4)
        return "CAMetalLayer";
    return nullptr;
}

float LudraScreenScaleFactor(UIScreen* screen)
{
    if (screen == nullptr)
        return 1.0f;
    return screen->nativeScale > 0 ? screen->nativeScale : screen->scale;
}

std::unique_ptr<LudraView> LudraView::initFromMainScreen()
{
    UIScreen* screen = UIScreen::MainScreen();
    const CGRect frame = screen != nullptr ? screen->bounds : CGRect();
    return std::make_unique<LudraView>(frame, LudraScreenScaleFactor(screen));
}

LudraView::LudraView(const CGRect& frame, float scale) : LudraRenderingView(frame)
{
    multipleTouchEnabled = true;
    exclusiveTouch = true;
    contentScaleFactor = scale;
    // The scale must be set before this call, which multiplies by it.
    onUpdateSurfaceSize(frame.size());
}

// Pixels are points times scale with the fraction cut off: 320 by 568 at scale 2 reports 640 by
// 1136.
void LudraView::onUpdateSurfaceSize(CGSize size)
{
    _surfaceSize = size;
    const unsigned width = unsigned(size.width * contentScaleFactor);
    const unsigned height = unsigned(size.height * contentScaleFactor);
    _curOrientation = LudraReportResizeView(width, height, _curOrientation);
}

void LudraView::LayoutSubviews()
{
    // Compared before onUpdateSurfaceSize overwrites _surfaceSize, or a change would go unseen.
    if (bounds.width != _surfaceSize.width || bounds.height != _surfaceSize.height)
        _recreateView = true;
    onUpdateSurfaceSize(bounds.size());
}

void LudraView::willRotateToOrientation(int toOrientation, int fromOrientation)
{
    const int to = ConvertToLudraScreenOrientation(toOrientation);
    const int from = ConvertToLudraScreenOrientation(fromOrientation);
    // With a known old orientation the content turns by the difference: from 1 to 3 is 90 degrees,
    // which takes content 1 to 3 and content 3 to 2.
    if (fromOrientation == 0)
        _curOrientation = to;
    else
        _curOrientation = OrientationAfterTransform(_curOrientation, TransformBetweenOrientations(from, to));
}

void LudraView::didRotate()
{
    // A half turn keeps the size, so on its own it needs no new surface.
    if (_recreateView)
    {
        recreateGLESSurface();
        // A repaint inside recreateGLESSurface runs with _skipPresent raised; this one runs with
        // it down again.
        if (_ludraAppReady && !LudraIsPaused())
            LudraRepaint();
    }
}

void LudraView::recreateGLESSurfaceIfNeeded()
{
    unsigned width = 0;
    unsigned height = 0;
    LudraGetRenderingResolution(&width, &height);
    const int samples = LudraGetDesiredMSAASampleCount(0);
    const bool srgb = LudraGetSRGBRequested();
    DisplayConnection* main = DisplayManager::Instance().mainDisplay();
    LudraDisplaySurfaceBase* surface = main != nullptr ? main->surface() : nullptr;
    const bool supportsMSAA = LudraSupportsMSAA();
    // Having no surface counts as a mismatch. Sample counts matter only where multisampling is
    // supported; elsewhere a difference in them does not force a rebuild.
    if (!_recreateView && surface != nullptr && surface->targetWidth == width && surface->targetHeight == height &&
        (surface->disableDepthAndStencil != 0) == LudraDisableDepthAndStencilBuffers() &&
        (!supportsMSAA || surface->msaaSampleCount == samples) && (surface->srgb != 0) == srgb)
        return;
    recreateGLESSurface();
}

void LudraView::recreateGLESSurface()
{
    if (_renderingInited)
    {
        unsigned width = 0;
        unsigned height = 0;
        LudraGetRenderingResolution(&width, &height);
        RenderingSurfaceParams params;
        params.msaaSampleCount = LudraGetDesiredMSAASampleCount(0);
        params.renderW = int(width);
        params.renderH = int(height);
        params.srgb = LudraGetSRGBRequested();
        params.disableDepthAndStencil = LudraDisableDepthAndStencilBuffers();
        params.useCVTextureCache = false;
        DisplayConnection* main = DisplayManager::Instance().mainDisplay();
        main->recreateSurface(params);
        // Reports the size read back from the new surface rather than the size requested.
        LudraReportBackbufferChange(main->surface()->targetWidth, main->surface()->targetHeight);
        if (_ludraAppReady)
        {
            _skipPresent = true;
            if (!LudraIsPaused())
                LudraRepaint();
            _skipPresent = false;
        }
    }
    // Cleared even when rendering has not started and nothing was rebuilt.
    _recreateView = false;
}
