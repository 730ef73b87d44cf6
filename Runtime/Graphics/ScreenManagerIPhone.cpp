/*
 * Keeps the requested, view and screen sizes and the orientations in one global record that the
 * screen manager's methods and the ViewInfo functions both use. Within that record, a request
 * changes just the requested fields; the reported screen size moves when a view or back-buffer
 * resize arrives. Requests and view resizes both pass through the extent tweak, so a requested
 * size stays turned the way the orientation lies.
 */
#include "Runtime/Graphics/ScreenManagerIPhone.h"

#include <utility>

#include "PlatformDependent/CommonApple/DeviceSettings.h"
#include "Runtime/Utilities/LogAssert.h"

ViewInfo g_ViewInfo;

void ScreenManagerIPhone::RequestResolution(int width, int height, bool fullScreen, int preferredRefreshRate)
{
    ScreenManager::RequestResolution(width, height, fullScreen, preferredRefreshRate);
    g_ViewInfo.requestedWidth = width;
    g_ViewInfo.requestedHeight = height;
    TweakExtentsForOrientation(g_ViewInfo.requestedOrientation == kAutoRotation ? g_ViewInfo.orientation
                                                                                 : g_ViewInfo.requestedOrientation);
}

Resolution ScreenManagerIPhone::GetCurrentResolution() const
{
    Resolution resolution;
    resolution.width = int(g_ViewInfo.screenWidth);
    resolution.height = int(g_ViewInfo.screenHeight);
    // The rate is fixed, so a preferredRefreshRate given to RequestResolution does not show up
    // here.
    resolution.refreshRate = 60;
    return resolution;
}

int ScreenManagerIPhone::GetScreenTimeout() const
{
    return IsIdleTimerEnabled() ? 15 : -1;
}

void ScreenManagerIPhone::SetScreenTimeout(int timeout)
{
    // Only -1 turns the idle timer off. The number itself is not stored: setting 0 or 300 reads
    // back as 15.
    SetIdleTimerEnabled(timeout != -1);
}

float ScreenManagerIPhone::GetDPI() const
{
    return LudraDeviceDPI();
}

void ScreenManagerIPhone::RequestOrientation(ScreenOrientation orientation)
{
    ScreenManager::RequestOrientation(orientation);
    g_ViewInfo.requestedOrientation = orientation;
    // Auto-rotation names no side to follow, so the orientation last settled for the view decides.
    TweakExtentsForOrientation(orientation == kAutoRotation ? g_ViewInfo.orientation : int(orientation));
}

void ScreenManagerIPhone::SetScreenOrientation(ScreenOrientation)
{
    printf_console("DO NOT CALL ScreenManagerIPhone::SetScreenOrientation\n");
}

void TweakExtentsForOrientation(int orientation)
{
    if (g_ViewInfo.requestedWidth <= 0 || g_ViewInfo.requestedHeight <= 0)
        return;
    const bool portrait = orientation == kPortrait || orientation == kPortraitUpsideDown;
    const bool landscape = orientation == kLandscapeLeft || orientation == kLandscapeRight;
    // Square requests, and orientations in neither pair, stay as they are. In portrait 480x320
    // becomes 320x480, and a second call changes nothing.
    if ((portrait && g_ViewInfo.requestedHeight < g_ViewInfo.requestedWidth) ||
        (landscape && g_ViewInfo.requestedWidth < g_ViewInfo.requestedHeight))
        std::swap(g_ViewInfo.requestedWidth, g_ViewInfo.requestedHeight);
}

int ViewInfo_OnViewResized(unsigned width, unsigned height, int orientation)
{
    g_ViewInfo.orientation = orientation;
    g_ViewInfo.viewWidth = width;
    g_ViewInfo.viewHeight = height;
    // Orientation 0 records the view but leaves the request and the screen size as they were.
    if (orientation == 0)
        return 0;
    int settled = orientation;
    // The view's shape wins over the reported orientation: 1024x768 given as portrait settles on
    // landscape left. A square view keeps what it was given.
    if ((orientation == kPortrait || orientation == kPortraitUpsideDown) && height < width)
        settled = orientation == kPortrait ? kLandscapeLeft : kLandscapeRight;
    else if ((orientation == kLandscapeLeft || orientation == kLandscapeRight) && width < height)
        settled = orientation == kLandscapeLeft ? kPortraitUpsideDown : kPortrait;
    g_ViewInfo.orientation = settled;
    TweakExtentsForOrientation(settled);
    if (g_ViewInfo.requestedOrientation != kAutoRotation)
        g_ViewInfo.requestedOrientation = settled;
    // Must follow the tweak, which may have swapped the sides. Each axis falls back on its own: a
    // 0x900 request on a 768x1024 view gives 768x900.
    g_ViewInfo.screenWidth = g_ViewInfo.requestedWidth > 0 ? unsigned(g_ViewInfo.requestedWidth) : width;
    g_ViewInfo.screenHeight = g_ViewInfo.requestedHeight > 0 ? unsigned(g_ViewInfo.requestedHeight) : height;
    return settled;
}

void ViewInfo_OnBackbufferResized(unsigned width, unsigned height)
{
    // The render manager's window rectangle follows here once it exists.
    g_ViewInfo.screenWidth = width;
    g_ViewInfo.screenHeight = height;
}

int ViewInfo_RequestedScreenOrientation()
{
    return g_ViewInfo.requestedOrientation == kAutoRotation ? g_ViewInfo.orientation : g_ViewInfo.requestedOrientation;
}

bool ViewInfo_ShouldAutorotate()
{
    return g_ViewInfo.requestedOrientation == kAutoRotation;
}

void ResetViewInfo()
{
    g_ViewInfo = ViewInfo();
}
