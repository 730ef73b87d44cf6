/*
 * Answers questions about the device from the device profile, and keeps the status bar
 * orientation, the screen bounds and the view controllers in step when the interface turns.
 * RotateInterface is the full path: it asks the top controller, warns the shown controllers, calls
 * SetStatusBarOrientation and then reports the result to the same controllers.
 * SetStatusBarOrientation alone changes the shared state and posts the notification, without
 * asking or telling a controller. The system version decides two things here: which question the
 * top controller is asked, and whether the bounds turn with the interface.
 */
#include <algorithm>
#include <cstdlib>

#include "Platform/Native/UIKit/UIKit.h"
#include "PlatformDependent/CommonApple/DeviceSettings.h"

// --- The device ---

UIDevice& UIDevice::CurrentDevice()
{
    static UIDevice device;
    return device;
}

std::string UIDevice::SystemVersion() const
{
    return GetDeviceProfile().systemVersion;
}

float UIDevice::SystemVersionNumber() const
{
    // strtof reads the leading number ("8.0.2" gives 8.0) and 0 without one.
    const std::string version = SystemVersion();
    return std::strtof(version.c_str(), nullptr);
}

std::string UIDevice::Model() const
{
    return GetDeviceProfile().model;
}

std::string UIDevice::Name() const
{
    return GetDeviceProfile().name;
}

bool UIDevice::ReportsUserInterfaceIdiom() const
{
    return GetDeviceProfile().idiom >= 0;
}

int UIDevice::UserInterfaceIdiom() const
{
    const int idiom = GetDeviceProfile().idiom;
    // Anything but the pad idiom reads as phone, including the negative value that
    // ReportsUserInterfaceIdiom treats as not reported.
    return idiom == UIUserInterfaceIdiomPad ? UIUserInterfaceIdiomPad : UIUserInterfaceIdiomPhone;
}

// --- Orientation ---

namespace
{
bool BoundsFollowInterface()
{
    return UIDevice::CurrentDevice().SystemVersionNumber() >= 8.0f;
}

// The screen's size for the orientation: the long side across in landscape
// from 8.0 on, portrait otherwise.
CGRect OrientedBounds(const CGRect& bounds, int orientation)
{
    // Sorting the sides first makes the result independent of how the bounds lie now. A 320 by 480
    // screen turned to landscape becomes 480 by 320 from 8.0 on and stays 320 by 480 before.
    const float shortSide = std::min(bounds.width, bounds.height);
    const float longSide = std::max(bounds.width, bounds.height);
    if (BoundsFollowInterface() && UIInterfaceOrientationIsLandscape(orientation))
        return {0, 0, longSide, shortSide};
    return {0, 0, shortSide, longSide};
}

// The controllers a window shows: the root and what it presents, each
// with the children that appear with it.
void CollectShown(UIViewController* controller, std::vector<UIViewController*>& out)
{
    // The search ends the recursion on a controller already listed, so one reachable both as a
    // child and as a presented controller is told of a rotation once.
    if (controller == nullptr || std::find(out.begin(), out.end(), controller) != out.end())
        return;
    out.push_back(controller);
    for (UIViewController* child : controller->ChildViewControllers())
        CollectShown(child, out);
    CollectShown(controller->PresentedViewController(), out);
}

UIViewController* TopController(UIWindow* window)
{
    UIViewController* top = window != nullptr ? window->RootViewController() : nullptr;
    // Follows the chain of presented controllers to its end, since the last one presented decides
    // about rotation.
    while (top != nullptr && top->PresentedViewController() != nullptr)
        top = top->PresentedViewController();
    return top;
}
}  // namespace

void UIApplication::SetStatusBarOrientation(int orientation)
{
    if (orientation < UIInterfaceOrientationPortrait || orientation > UIInterfaceOrientationLandscapeLeft)
        return;
    UIScreen* screen = UIScreen::MainScreen();
    // A copy, because the windows are compared with the old bounds after the screen has received
    // the new ones.
    const CGRect old = screen->bounds;
    statusBarOrientation = orientation;
    screen->bounds = OrientedBounds(old, orientation);
    if (!(screen->bounds == old))
    {
        // Windows that filled the screen keep filling it.
        for (UIWindow* window : UIWindow::Windows())
        {
            if (window->Frame() == old)
                window->SetFrame(screen->bounds);
        }
    }
    // Posted for every accepted orientation, even when the bounds stayed the same, and only after
    // screen and windows have their new frames.
    NotificationCenter::DefaultCenter().Post(UIApplicationDidChangeStatusBarOrientationNotification, this);
}

CGRect UIApplication::StatusBarFrame() const
{
    if (statusBarHidden)
        return {};
    const CGRect screen = UIScreen::MainScreen()->bounds;
    // Before 8.0 the bounds stay portrait, so in landscape the bar is a strip along a long side.
    // On a 320 by 480 screen, landscape right gives x = 300, width 20 and height 480.
    if (!BoundsFollowInterface() && UIInterfaceOrientationIsLandscape(statusBarOrientation))
        return {statusBarOrientation == UIInterfaceOrientationLandscapeRight ? screen.width - 20 : 0, 0, 20, screen.height};
    return {0, 0, screen.width, 20};
}

bool UIApplication::RotateInterface(int orientation, double duration)
{
    if (orientation < UIInterfaceOrientationPortrait || orientation > UIInterfaceOrientationLandscapeLeft ||
        orientation == statusBarOrientation)
        return false;
    UIViewController* top = TopController(UIWindow::KeyWindow());
    if (top != nullptr)
    {
        // Before 6.0 the controller is asked about the one orientation. From 6.0 on it must allow
        // rotation and have the orientation's bit in its mask: orientation 3 is tested against 1
        // << 3 = 8.
        const bool agrees = UIDevice::CurrentDevice().SystemVersionNumber() < 6.0f
                                ? top->ShouldAutorotateToInterfaceOrientation(orientation)
                                : top->ShouldAutorotate() && (top->SupportedInterfaceOrientations() & (1u << orientation)) != 0;
        if (!agrees)
            return false;
    }
    // Saved before SetStatusBarOrientation overwrites it, as the last pass reports the orientation
    // left behind.
    const int from = statusBarOrientation;
    std::vector<UIViewController*> shown;
    for (UIWindow* window : UIWindow::Windows())
    {
        if (window->IsVisible())
            CollectShown(window->RootViewController(), shown);
    }
    // The list is gathered once and walked three times, so the same controllers get the calls
    // before, during and after the turn. This first pass still sees the old bounds, the next two
    // the new ones.
    for (UIViewController* c : shown)
        c->WillRotateToInterfaceOrientation(orientation, duration);
    SetStatusBarOrientation(orientation);
    for (UIViewController* c : shown)
    {
        c->interfaceOrientation = orientation;
        c->WillAnimateRotationToInterfaceOrientation(orientation, duration);
    }
    for (UIViewController* c : shown)
        c->DidRotateFromInterfaceOrientation(from);
    return true;
}

bool UIApplication::OpenURL(const std::string& url)
{
    // The address is only recorded, and the answer is true whatever it holds.
    openedURLs.push_back(url);
    return true;
}
