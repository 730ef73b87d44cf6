// Our own small stand-in for the application framework the shell is written
// against: geometry and transforms, the application object and its
// delegate, screens, windows, views and view controllers, the notification
// centre, the main queue with its run loop, the display link, the assertion
// handler. It holds state and runs what the shell queues; what is on screen
// is the host's business (Platform/UIKit/Host.h).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Platform/UIKit/Geometry.h"
#include "Platform/UIKit/Notifications.h"
#include "Platform/UIKit/RunLoop.h"
#include "Platform/UIKit/UIApplicationDelegate.h"

// --- The assertion handler ---

// What the platform's assertion handler raises.
class PlatformAssertionFailure : public std::logic_error
{
public:
    using std::logic_error::logic_error;
};
// Raises PlatformAssertionFailure with the message (and the source named).
[[noreturn]] void PlatformAssertionFailed(const char* source, const char* message);
#define PLATFORM_ASSERT(condition, message)                   \
    do                                                         \
    {                                                          \
        if (!(condition))                                      \
            PlatformAssertionFailed(__FILE__, message);        \
    } while (0)

// --- The keyboard's notifications ---

// Posted on the default centre without a sender. Their information holds
// the keyboard's frames in screen points (rectangles), the animation's
// duration in seconds and its curve (numbers).
inline constexpr const char* UIKeyboardWillShowNotification = "UIKeyboardWillShowNotification";
inline constexpr const char* UIKeyboardDidShowNotification = "UIKeyboardDidShowNotification";
inline constexpr const char* UIKeyboardWillHideNotification = "UIKeyboardWillHideNotification";
inline constexpr const char* UIKeyboardDidHideNotification = "UIKeyboardDidHideNotification";
inline constexpr const char* UIKeyboardDidChangeFrameNotification = "UIKeyboardDidChangeFrameNotification";
inline constexpr const char* UIKeyboardFrameBeginUserInfoKey = "UIKeyboardFrameBeginUserInfoKey";
inline constexpr const char* UIKeyboardFrameEndUserInfoKey = "UIKeyboardFrameEndUserInfoKey";
inline constexpr const char* UIKeyboardAnimationDurationUserInfoKey = "UIKeyboardAnimationDurationUserInfoKey";
inline constexpr const char* UIKeyboardAnimationCurveUserInfoKey = "UIKeyboardAnimationCurveUserInfoKey";

// --- The display link ---

// Fires its action on the main run loop once every frameInterval display
// refreshes while it is not paused. The host reports the refreshes.
class DisplayLink
{
public:
    explicit DisplayLink(std::function<void()> action);
    ~DisplayLink();
    void SetFrameInterval(int interval);
    int GetFrameInterval() const { return m_FrameInterval; }
    void SetPaused(bool paused) { m_Paused = paused; }
    bool IsPaused() const { return m_Paused; }
    void AddToRunLoop();
    bool IsInRunLoop() const { return m_InRunLoop; }
    // One display refresh: fires the action when its interval has passed.
    void Refresh();
    // Every link added to the run loop sees the refresh.
    static void RefreshAll();

private:
    std::function<void()> m_Action;
    int m_FrameInterval = 1;
    int m_Counter = 0;
    bool m_Paused = false;
    bool m_InRunLoop = false;
};

// --- Screens ---

inline constexpr const char* UIScreenDidConnectNotification = "UIScreenDidConnectNotification";
inline constexpr const char* UIScreenDidDisconnectNotification = "UIScreenDidDisconnectNotification";

class UIScreen
{
public:
    static UIScreen* MainScreen();
    static const std::vector<UIScreen*>& Screens();
    // The host sets the main screen's size in points and its scale.
    static void SetMainScreen(float width, float height, float scale);
    // An external display appears (size in points) or goes away; the
    // notifications below tell observers, with the screen as the object.
    static UIScreen* ConnectScreen(float width, float height, float scale);
    static void DisconnectScreen(UIScreen* screen);
    CGRect bounds;
    float scale = 1;
    float nativeScale = 1;
};

// --- Views and view controllers ---

enum : unsigned
{
    kAutoresizingFlexibleWidth = 2,
    kAutoresizingFlexibleHeight = 16,
};

class UITouch;
struct UIEvent;

class UIView
{
public:
    explicit UIView(const CGRect& frame = {});
    virtual ~UIView();
    UIView(const UIView&) = delete;
    UIView& operator=(const UIView&) = delete;

    CGRect bounds;
    CGAffineTransform transform;
    float contentScaleFactor = 1;
    unsigned autoresizingMask = 0;
    bool multipleTouchEnabled = false;
    bool exclusiveTouch = false;
    bool autoresizesSubviews = true;

    void SetBounds(const CGRect& newBounds);
    UIView* Superview() const { return m_Superview; }
    const std::vector<UIView*>& Subviews() const { return m_Subviews; }
    // Views are not owned by their superview: whoever made them keeps them.
    void AddSubview(UIView* view);
    void RemoveFromSuperview();
    void BringSubviewToFront(UIView* view);
    // Asks for LayoutSubviews in the layout pass of the next run-loop turn.
    void SetNeedsLayout() { m_NeedsLayout = true; }
    void LayoutIfNeeded();
    virtual void LayoutSubviews() {}
    // The touches of one callback, in delivery order, and the event with
    // all the live touches.
    virtual void TouchesBegan(const std::vector<UITouch*>&, const UIEvent&) {}
    virtual void TouchesMoved(const std::vector<UITouch*>&, const UIEvent&) {}
    virtual void TouchesEnded(const std::vector<UITouch*>&, const UIEvent&) {}
    virtual void TouchesCancelled(const std::vector<UITouch*>&, const UIEvent&) {}

private:
    UIView* m_Superview = nullptr;
    std::vector<UIView*> m_Subviews;
    bool m_NeedsLayout = false;
};

class UIViewController
{
public:
    UIViewController() = default;
    virtual ~UIViewController() = default;
    UIViewController(const UIViewController&) = delete;
    UIViewController& operator=(const UIViewController&) = delete;

    UIView* view = nullptr;
    bool wantsFullScreenLayout = false;
    // The platform's interface orientation the controller shows (1 to 4).
    int interfaceOrientation = 1;

    virtual bool ShouldAutorotate() { return true; }
    // Mask of interface orientations (1 << orientation).
    virtual unsigned SupportedInterfaceOrientations() { return 30; }
    virtual bool PrefersStatusBarHidden() { return false; }
    virtual int PreferredStatusBarStyle() { return 0; }
    virtual void ViewWillAppear(bool) {}
    virtual void ViewDidAppear(bool) {}
    virtual void ViewWillDisappear(bool) {}
    virtual void ViewDidDisappear(bool) {}
    // Rotation callbacks the platform sends on a device rotation.
    virtual void WillRotateToInterfaceOrientation(int, double) {}
    virtual void DidRotateFromInterfaceOrientation(int) {}
    // The class name, for tests and logs.
    virtual const char* ClassName() const { return "UIViewController"; }
};

class UIWindow : public UIView
{
public:
    using UIView::UIView;
    UIViewController* RootViewController() const { return m_Root; }
    // Installs the controller's view in the window and tells it that it appears.
    void SetRootViewController(UIViewController* controller);
    // Drops a controller that is going away without the appearance calls.
    void ForgetRootViewController() { m_Root = nullptr; }
    void MakeKeyAndVisible();
    bool IsVisible() const { return m_Visible; }
    // The window made key last, while it lives.
    static UIWindow* KeyWindow();
    ~UIWindow() override;

private:
    UIViewController* m_Root = nullptr;
    bool m_Visible = false;
};

// --- The application ---


class UIApplication
{
public:
    static UIApplication& Shared();
    UIApplicationDelegate* delegate = nullptr;
    int statusBarOrientation = 1;
    bool idleTimerDisabled = false;
    // Platform re-evaluations of the device orientation, counted.
    int rotationAttempts = 0;
    void AttemptRotationToDeviceOrientation() { ++rotationAttempts; }
    // View animations on or off, application-wide.
    static void SetAnimationsEnabled(bool enabled);
    static bool AreAnimationsEnabled();
};
