// The device's screen manager. Its state is g_ViewInfo, which the shell
// updates when the engine view is resized or its back buffer rebuilt.
#pragma once

#include <cstdint>

#include "Runtime/Graphics/ScreenManager.h"

struct ViewInfo
{
    uint32_t viewWidth = 0;
    uint32_t viewHeight = 0;
    uint32_t screenWidth = 0;
    uint32_t screenHeight = 0;
    int32_t requestedWidth = -1;   // 0 or less: none
    int32_t requestedHeight = -1;
    int32_t orientation = 0;
    int32_t requestedOrientation = 0;  // 5: auto-rotation
};
extern ViewInfo g_ViewInfo;

class ScreenManagerIPhone final : public ScreenManager
{
public:
    void RequestResolution(int width, int height, bool fullScreen, int preferredRefreshRate) override;
    bool SetResolutionImmediate(int, int, bool, int) override { return true; }
    Resolution GetCurrentResolution() const override;
    int GetScreenTimeout() const override;
    void SetScreenTimeout(int timeout) override;
    int GetWidth() const override { return int(g_ViewInfo.screenWidth); }
    int GetHeight() const override { return int(g_ViewInfo.screenHeight); }
    float GetDPI() const override;
    void RequestOrientation(ScreenOrientation orientation) override;
    ScreenOrientation GetScreenOrientation() const override { return ScreenOrientation(g_ViewInfo.orientation); }
    void SetScreenOrientation(ScreenOrientation orientation) override;
};

// Keeps a request's long side along the orientation's long side.
void TweakExtentsForOrientation(int orientation);
// Returns the orientation the engine settles on for the view's size.
int ViewInfo_OnViewResized(unsigned width, unsigned height, int orientation);
void ViewInfo_OnBackbufferResized(unsigned width, unsigned height);
int ViewInfo_RequestedScreenOrientation();
bool ViewInfo_ShouldAutorotate();
// Back to the initial values (tests).
void ResetViewInfo();
