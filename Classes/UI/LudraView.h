// The engine's rendering view: reports its pixel size and content
// orientation to the engine, and rebuilds the main surface when the size
// or the rendering settings changed.
#pragma once

#include <memory>

#include "Platform/Native/UIKit/UIKit.h"

class LudraRenderingView : public UIView
{
public:
    using UIView::UIView;
    // Fixes the layer class for the chosen rendering-interface code.
    static void InitializeForAPI(int code);
    // The layer class's name: the OpenGL ES layer, "CAMetalLayer", or null.
    static const char* layerClass();
};

class LudraView : public LudraRenderingView
{
public:
    static std::unique_ptr<LudraView> initFromMainScreen();
    LudraView(const CGRect& frame, float scale);

    void LayoutSubviews() override;
    // The view's touches go to the engine.
    void TouchesBegan(const std::vector<UITouch*>& touches, const UIEvent& event) override;
    void TouchesMoved(const std::vector<UITouch*>& touches, const UIEvent& event) override;
    void TouchesEnded(const std::vector<UITouch*>& touches, const UIEvent& event) override;
    void TouchesCancelled(const std::vector<UITouch*>& touches, const UIEvent& event) override;
    void onUpdateSurfaceSize(CGSize size);
    // Interface orientations.
    void willRotateToOrientation(int toOrientation, int fromOrientation);
    void didRotate();
    void recreateGLESSurfaceIfNeeded();
    void recreateGLESSurface();
    int contentOrientation() const { return _curOrientation; }
    bool needsRecreate() const { return _recreateView; }

private:
    CGSize _surfaceSize;
    int _curOrientation = 0;
    bool _recreateView = false;
};

// The screen's scale for the engine view: its native scale where the
// platform reports one, else its scale.
float LudraScreenScaleFactor(UIScreen* screen);
