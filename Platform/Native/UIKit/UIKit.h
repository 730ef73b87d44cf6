// Our own small stand-in for the application framework the shell and the
// channel SDK are written against: the application object and its delegate,
// the device, screens, windows, responders, views and view controllers, the
// display link, the assertion handler (with geometry, graphics,
// notifications and the run loop from their own headers). It holds state
// and runs what is queued; nothing is drawn here: what is on screen is the
// host's business (Platform/Native/UIKit/Host.h), and tests read geometry and state.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Platform/Native/UIKit/Geometry.h"
#include "Platform/Native/UIKit/Graphics.h"
#include "Platform/Native/UIKit/LocalNotification.h"
#include "Platform/Native/UIKit/Notifications.h"
#include "Platform/Native/UIKit/RunLoop.h"
#include "Platform/Native/UIKit/UIApplicationDelegate.h"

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

// --- The device and the environment ---

enum : int
{
    UIUserInterfaceIdiomPhone = 0,
    UIUserInterfaceIdiomPad = 1,
};

// Interface orientations of the status bar and the controllers.
enum : int
{
    UIInterfaceOrientationPortrait = 1,
    UIInterfaceOrientationPortraitUpsideDown = 2,
    UIInterfaceOrientationLandscapeRight = 3,
    UIInterfaceOrientationLandscapeLeft = 4,
};
inline bool UIInterfaceOrientationIsLandscape(int orientation)
{
    return orientation == UIInterfaceOrientationLandscapeRight || orientation == UIInterfaceOrientationLandscapeLeft;
}

// The device's facts, read from the device profile in use each time.
class UIDevice
{
public:
    static UIDevice& CurrentDevice();
    // The system version text, for example "7.1".
    std::string SystemVersion() const;
    // The text read as a number, as the platform's string-to-float does
    // ("8.0.2" reads 8.0; text that starts with no number reads 0).
    float SystemVersionNumber() const;
    std::string Model() const;
    std::string Name() const;
    // Whether the device reports an idiom at all, and the idiom (the phone
    // idiom when it reports none).
    bool ReportsUserInterfaceIdiom() const;
    int UserInterfaceIdiom() const;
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
    // From system 8.0 on the main screen's bounds follow the status bar's
    // orientation (UIApplication::SetStatusBarOrientation); before, they
    // stay in portrait.
    CGRect bounds;
    float scale = 1;
    float nativeScale = 1;
};

// --- Responders, views and view controllers ---

enum : unsigned
{
    UIViewAutoresizingNone = 0,
    UIViewAutoresizingFlexibleLeftMargin = 1,
    UIViewAutoresizingFlexibleWidth = 2,
    UIViewAutoresizingFlexibleRightMargin = 4,
    UIViewAutoresizingFlexibleTopMargin = 8,
    UIViewAutoresizingFlexibleHeight = 16,
    UIViewAutoresizingFlexibleBottomMargin = 32,
    kAutoresizingFlexibleWidth = UIViewAutoresizingFlexibleWidth,
    kAutoresizingFlexibleHeight = UIViewAutoresizingFlexibleHeight,
};

enum : int
{
    UIViewContentModeScaleToFill = 0,
    UIViewContentModeScaleAspectFit = 1,
    UIViewContentModeScaleAspectFill = 2,
    UIViewContentModeRedraw = 3,
    UIViewContentModeCenter = 4,
};

class UITouch;
struct UIEvent;
class UIView;
class UIViewController;
class UIWindow;
class UIGestureRecognizer;
class UINavigationController;
struct CABasicAnimation;

// What receives touches and can hold the first-responder role; the chain of
// next responders runs from a view to its controller (for a controller's
// own view) or its superview, and from a controller to its view's superview.
class UIResponder
{
public:
    virtual ~UIResponder();
    virtual UIResponder* NextResponder() const { return nullptr; }
    virtual bool CanBecomeFirstResponder() const { return false; }
    // False when the responder cannot take the role or the current one
    // refuses to give it up.
    virtual bool BecomeFirstResponder();
    virtual bool ResignFirstResponder();
    bool IsFirstResponder() const;
    static UIResponder* FirstResponder();
    // The controller, for a controller; a view answers null.
    virtual UIViewController* AsViewController() { return nullptr; }
    // Gives the role up without asking (forced end of editing).
    virtual void EndEditingForced()
    {
        if (IsFirstResponder())
            SetFirstResponder(nullptr);
    }
    // Expires when the responder goes: what runs later holds it.
    std::weak_ptr<bool> Liveness() const { return m_Alive; }

    // The touches of one callback, in delivery order, and the event with
    // all the live touches. Unless overridden they go on to the next
    // responder, as the platform's do.
    virtual void TouchesBegan(const std::vector<UITouch*>& touches, const UIEvent& event);
    virtual void TouchesMoved(const std::vector<UITouch*>& touches, const UIEvent& event);
    virtual void TouchesEnded(const std::vector<UITouch*>& touches, const UIEvent& event);
    virtual void TouchesCancelled(const std::vector<UITouch*>& touches, const UIEvent& event);

protected:
    // The role moves to this responder (after the previous one resigned).
    static void SetFirstResponder(UIResponder* responder);
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

// A layer's drawing settings; nothing is drawn, tests read them.
struct CALayer
{
    float cornerRadius = 0;
    bool masksToBounds = false;
    float borderWidth = 0;
    UIColor borderColor = UIColor::Black();
    // Explicit animations by key, as added (Animation.h).
    std::vector<std::pair<std::string, std::shared_ptr<CABasicAnimation>>> animations;

    void AddAnimation(std::shared_ptr<CABasicAnimation> animation, const std::string& key);
    void RemoveAnimation(const std::string& key);
    void RemoveAllAnimations() { animations.clear(); }
    std::shared_ptr<CABasicAnimation> AnimationForKey(const std::string& key) const;

private:
    // Expires with the layer: an animation's end finds its layer through it.
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

class UIView : public UIResponder
{
public:
    explicit UIView(const CGRect& frame = {});
    ~UIView() override;
    UIView(const UIView&) = delete;
    UIView& operator=(const UIView&) = delete;

    // The frame is the bounds' size around the centre (in the superview's
    // coordinates), through the transform.
    CGRect bounds;
    CGPoint center;
    CGAffineTransform transform;
    float contentScaleFactor = 1;
    unsigned autoresizingMask = 0;
    bool multipleTouchEnabled = false;
    bool exclusiveTouch = false;
    bool autoresizesSubviews = true;
    bool userInteractionEnabled = true;
    bool opaque = true;
    float alpha = 1;
    int tag = 0;
    int contentMode = UIViewContentModeScaleToFill;
    UIColor backgroundColor;

    CGRect Frame() const;
    // With the identity transform: the centre and the bounds' size; else
    // the centre only.
    virtual void SetFrame(const CGRect& frame);
    // A new size lays the subviews out by their autoresizing masks.
    void SetBounds(const CGRect& newBounds);
    bool IsHidden() const { return m_Hidden; }
    virtual void SetHidden(bool hidden) { m_Hidden = hidden; }
    CALayer& Layer() { return m_Layer; }
    const CALayer& Layer() const { return m_Layer; }
    bool ClipsToBounds() const { return m_Layer.masksToBounds; }
    void SetClipsToBounds(bool clips) { m_Layer.masksToBounds = clips; }

    UIView* Superview() const { return m_Superview; }
    const std::vector<UIView*>& Subviews() const { return m_Subviews; }
    // The window at the top of the superview chain, or null.
    UIWindow* Window() const;
    virtual UIWindow* AsWindow() { return nullptr; }
    bool IsDescendantOfView(const UIView* view) const;
    // The first view with the tag: this one or one below it, depth first.
    UIView* ViewWithTag(int tag);

    // Views are not owned by their superview: whoever made them keeps them.
    // Index 0 is the back-most subview.
    void AddSubview(UIView* view);
    void InsertSubviewAtIndex(UIView* view, size_t index);
    void InsertSubviewBelow(UIView* view, UIView* sibling);
    void InsertSubviewAbove(UIView* view, UIView* sibling);
    virtual void RemoveFromSuperview();
    void BringSubviewToFront(UIView* view);
    void SendSubviewToBack(UIView* view);
    void ExchangeSubviewAtIndex(size_t first, size_t second);
    // Told after the view moved into a new superview or window (or out).
    virtual void DidMoveToSuperview() {}
    virtual void DidMoveToWindow() {}

    // Asks for LayoutSubviews in the layout pass of the next run-loop turn.
    void SetNeedsLayout() { m_NeedsLayout = true; }
    void LayoutIfNeeded();
    virtual void LayoutSubviews() {}
    virtual CGSize SizeThatFits(CGSize size) const { return {size.width, size.height}; }
    void SizeToFit();

    // Between views (null: the window's coordinates), through every
    // superview's bounds origin and transform.
    CGPoint ConvertPoint(const CGPoint& point, const UIView* toView) const;
    CGPoint ConvertPointFromView(const CGPoint& point, const UIView* fromView) const;
    CGRect ConvertRect(const CGRect& rect, const UIView* toView) const;
    CGRect ConvertRectFromView(const CGRect& rect, const UIView* fromView) const;
    // The deepest visible, interactive view under the point (this view's
    // coordinates), front-most first; null outside.
    virtual UIView* HitTest(const CGPoint& point, const UIEvent* event);
    virtual bool PointInside(const CGPoint& point, const UIEvent* event) const;

    // Ends editing in this view and below it: the first responder among
    // them resigns (forced: even when it would rather not).
    bool EndEditing(bool force);

    void AddGestureRecognizer(UIGestureRecognizer* recognizer);
    void RemoveGestureRecognizer(UIGestureRecognizer* recognizer);
    const std::vector<UIGestureRecognizer*>& GestureRecognizers() const { return m_Recognizers; }

    // The controller whose view this is, or null.
    UIViewController* ViewController() const;
    UIResponder* NextResponder() const override;

    // Animations of view properties: the block runs at once (the end values
    // are set), the animation is recorded, the completion runs, finished,
    // when the duration (after the delay) has passed (Animation.h).
    static void AnimateWithDuration(double duration, const std::function<void()>& animations,
                                    std::function<void(bool)> completion = {});
    static void AnimateWithDuration(double duration, double delay, int options, const std::function<void()>& animations,
                                    std::function<void(bool)> completion = {});
    // The older form: between Begin and Commit every change is one
    // animation; its did-stop block runs with the identifier when it ends.
    static void BeginAnimations(const std::string& identifier);
    static void SetAnimationDuration(double seconds);
    static void SetAnimationDelay(double seconds);
    static void SetAnimationCurve(int curve);
    static void SetAnimationRepeatCount(float count);
    static void SetAnimationDidStop(std::function<void(const std::string& identifier, bool finished)> didStop);
    static void CommitAnimations();

private:
    friend class UIViewController;
    void Autoresize(CGSize oldSize, CGSize newSize);
    CGPoint ToSuperview(const CGPoint& p) const;
    CGPoint FromSuperview(const CGPoint& p) const;
    CGPoint ToScreen(const CGPoint& p) const;
    CGPoint FromScreen(const CGPoint& p) const;
    void MovedToWindow(UIWindow* oldWindow);

    UIView* m_Superview = nullptr;
    std::vector<UIView*> m_Subviews;
    std::vector<UIGestureRecognizer*> m_Recognizers;
    UIViewController* m_Controller = nullptr;
    CALayer m_Layer;
    bool m_NeedsLayout = false;
    bool m_Hidden = false;
};

enum : int
{
    UIModalPresentationFullScreen = 0,
    UIModalPresentationPageSheet = 1,
    UIModalPresentationFormSheet = 2,
    UIModalPresentationCurrentContext = 3,
    UIModalPresentationCustom = 4,
    UIModalPresentationOverFullScreen = 5,
    UIModalPresentationOverCurrentContext = 6,
};

// A bar item: a title or a custom view, and what a tap on it does.
struct UIBarButtonItem
{
    std::string title;
    UIView* customView = nullptr;
    std::function<void()> action;
};

struct UINavigationItem
{
    std::string title;
    UIView* titleView = nullptr;
    std::shared_ptr<UIBarButtonItem> leftBarButtonItem;
    std::shared_ptr<UIBarButtonItem> rightBarButtonItem;
    bool hidesBackButton = false;
};

// A controller's view is loaded on first use (LoadView, then ViewDidLoad),
// unless the controller set `view` itself. Presentation and dismissal take
// one run-loop turn without animation and kTransitionSeconds with it: the
// appearing and disappearing calls come at their start and end, the
// completion after the end. A controller presents one controller at a time.
class UIViewController : public UIResponder
{
public:
    static constexpr double kTransitionSeconds = 0.35;

    UIViewController();
    ~UIViewController() override;
    UIViewController(const UIViewController&) = delete;
    UIViewController& operator=(const UIViewController&) = delete;

    UIView* view = nullptr;
    bool wantsFullScreenLayout = false;
    // The platform's interface orientation the controller shows (1 to 4).
    int interfaceOrientation = 1;
    int modalPresentationStyle = UIModalPresentationFullScreen;
    std::string title;

    // The view, loaded when there is none yet.
    UIView* View();
    bool IsViewLoaded() const { return view != nullptr; }
    // Makes the view this controller's own: it keeps it until it goes.
    void SetView(std::unique_ptr<UIView> ownView);
    // A plain view of the main screen's bounds, unless overridden (which
    // calls SetView or sets `view`).
    virtual void LoadView();
    virtual void ViewDidLoad() {}

    virtual bool ShouldAutorotate() { return true; }
    // Mask of interface orientations (1 << orientation).
    virtual unsigned SupportedInterfaceOrientations() { return 30; }
    // Asked instead on systems before 6.0.
    virtual bool ShouldAutorotateToInterfaceOrientation(int orientation)
    {
        return orientation == UIInterfaceOrientationPortrait;
    }
    virtual bool PrefersStatusBarHidden() { return false; }
    virtual int PreferredStatusBarStyle() { return 0; }
    virtual void ViewWillAppear(bool) {}
    virtual void ViewDidAppear(bool) {}
    virtual void ViewWillDisappear(bool) {}
    virtual void ViewDidDisappear(bool) {}
    // Rotation callbacks, in this order, when the layer rotates the interface.
    virtual void WillRotateToInterfaceOrientation(int, double) {}
    virtual void WillAnimateRotationToInterfaceOrientation(int, double) {}
    virtual void DidRotateFromInterfaceOrientation(int) {}
    // The class name, for tests and logs.
    virtual const char* ClassName() const { return "UIViewController"; }

    // Appearance calls to this controller and the children that show with
    // it, each once per change.
    void BeginAppearanceTransition(bool appearing, bool animated);
    void EndAppearanceTransition();
    bool IsAppeared() const { return m_Appearance == Appearance::Appeared; }

    // Refused with a warning (the completion never runs) while this
    // controller presents another or the controller is presented already.
    virtual void PresentViewController(UIViewController* controller, bool animated, std::function<void()> completion = {});
    // Dismisses what this controller presents (with everything above it);
    // a controller that presents nothing asks its presenter, or its parent,
    // to dismiss it. Nothing to dismiss: nothing happens.
    virtual void DismissViewController(bool animated, std::function<void()> completion = {});
    // The older form: this class's own dismissal, without a completion (a
    // subclass's dismissal override is not run by it).
    virtual void DismissModalViewController(bool animated) { UIViewController::DismissViewController(animated); }
    UIViewController* PresentedViewController() const { return m_Presented; }
    UIViewController* PresentingViewController() const;
    bool IsBeingPresented() const { return m_Transition == Transition::Presenting; }
    bool IsBeingDismissed() const { return m_Transition == Transition::Dismissing; }

    UIViewController* ParentViewController() const { return m_Parent; }
    const std::vector<UIViewController*>& ChildViewControllers() const { return m_Children; }
    void AddChildViewController(UIViewController* child);
    void RemoveFromParentViewController();
    // The nearest navigation controller above.
    UINavigationController* NavigationController();
    virtual UINavigationController* AsNavigationController() { return nullptr; }
    UINavigationItem& NavigationItem() { return m_NavigationItem; }

    UIViewController* AsViewController() override { return this; }
    UIResponder* NextResponder() const override;

protected:
    // The children whose appearance follows this controller's (all of them
    // unless a container says otherwise).
    virtual std::vector<UIViewController*> AppearanceChildren() { return m_Children; }
    // A child is going: nothing of this controller may point at it after.
    virtual void ForgetChildViewController(UIViewController* child);
    // Runs after a transition (the next turn, or after the animation)
    // unless the controller went meanwhile.
    void AfterTransition(bool animated, std::function<void()> step);

private:
    enum class Appearance
    {
        Disappeared,
        Appearing,
        Appeared,
        Disappearing,
    };
    enum class Transition
    {
        None,
        Presenting,
        Dismissing,
    };
    friend class UIView;
    bool PresenterDisappears() const;
    void FinishDismissal(UIViewController* presented, bool animated, std::function<void()> completion);
    // Makes this controller the one `view` answers to, taking the link from
    // any other: the link runs both ways, so whichever of the two goes first
    // clears it, also once `view` was set to another view.
    void LinkView(UIView* linked);

    std::unique_ptr<UIView> m_OwnView;
    UIView* m_LinkedView = nullptr;
    UIViewController* m_Parent = nullptr;
    std::vector<UIViewController*> m_Children;
    UIViewController* m_Presented = nullptr;
    UIViewController* m_Presenting = nullptr;
    UINavigationItem m_NavigationItem;
    Appearance m_Appearance = Appearance::Disappeared;
    Transition m_Transition = Transition::None;
    bool m_LastAnimated = false;
};

inline constexpr const char* UIWindowDidBecomeKeyNotification = "UIWindowDidBecomeKeyNotification";
inline constexpr const char* UIWindowDidResignKeyNotification = "UIWindowDidResignKeyNotification";
inline constexpr const char* UIWindowDidBecomeVisibleNotification = "UIWindowDidBecomeVisibleNotification";
inline constexpr const char* UIWindowDidBecomeHiddenNotification = "UIWindowDidBecomeHiddenNotification";
inline constexpr float UIWindowLevelNormal = 0;
inline constexpr float UIWindowLevelAlert = 2000;
inline constexpr float UIWindowLevelStatusBar = 1000;

// Windows start hidden. One of the visible windows is key; when the key
// window is hidden, the front-most visible window (highest level, then the
// one shown last) becomes key. Key changes post the notifications above,
// the window as their object.
class UIWindow : public UIView
{
public:
    explicit UIWindow(const CGRect& frame = {});
    ~UIWindow() override;
    UIViewController* RootViewController() const { return m_Root; }
    // Installs the controller's view in the window and tells it that it appears.
    void SetRootViewController(UIViewController* controller);
    // Drops a controller that is going away without the appearance calls.
    void ForgetRootViewController() { m_Root = nullptr; }
    void MakeKeyAndVisible();
    void MakeKeyWindow();
    void ResignKeyWindow();
    bool IsKeyWindow() const { return KeyWindow() == this; }
    bool IsVisible() const { return !IsHidden(); }
    void SetHidden(bool hidden) override;
    float windowLevel = UIWindowLevelNormal;
    UIWindow* AsWindow() override { return this; }
    // The window made key last, while it lives and stays key.
    static UIWindow* KeyWindow();
    // Every window, in the order they were made.
    static const std::vector<UIWindow*>& Windows();

    // A touch on the window for headless tests: the phase's point in window
    // coordinates goes to the view hit at its start, through the tap
    // recognisers on the way up (a recognised tap cancels the view's touch).
    void SendTouch(int64_t finger, int phase, CGPoint point, double time = 0);

private:
    // The front-most visible window (highest level, then shown last) but one.
    static UIWindow* FrontVisibleWindow(const UIWindow* except);

    UIViewController* m_Root = nullptr;
    uint64_t m_Shown = 0;
};

// --- The application ---

inline constexpr const char* UIApplicationDidChangeStatusBarOrientationNotification =
    "UIApplicationDidChangeStatusBarOrientationNotification";

class UIApplication
{
public:
    static UIApplication& Shared();
    UIApplicationDelegate* delegate = nullptr;
    int statusBarOrientation = 1;
    bool statusBarHidden = false;
    bool idleTimerDisabled = false;
    // Platform re-evaluations of the device orientation, counted.
    int rotationAttempts = 0;
    void AttemptRotationToDeviceOrientation() { ++rotationAttempts; }
    // View animations on or off, application-wide.
    static void SetAnimationsEnabled(bool enabled);
    static bool AreAnimationsEnabled();

    // Changes the status bar's orientation: from system 8.0 on the main
    // screen's bounds (and the windows that filled them) follow it, and
    // observers hear the change.
    void SetStatusBarOrientation(int orientation);
    // 20 points along the top of the interface; zero when hidden. In
    // landscape before 8.0 it lies along the portrait screen's side.
    CGRect StatusBarFrame() const;
    // The device turned: the top controller of the key window is asked
    // (ShouldAutorotate and its supported orientations, or on systems
    // before 6.0 ShouldAutorotateToInterfaceOrientation); when it agrees
    // the interface rotates and every window's controllers get the rotation
    // calls. Returns whether it rotated.
    bool RotateInterface(int orientation, double duration = 0.4);

    // The addresses asked to be opened, in order; every address opens.
    bool OpenURL(const std::string& url);
    std::vector<std::string> openedURLs;

    // Local notifications. Scheduled ones wait in the list, in the order
    // asked (nothing fires them here); one presented now is delivered at
    // once (kept in the delivered list) and applies its badge number.
    // Systems before 4.2 have no list of scheduled notifications to answer.
    void ScheduleLocalNotification(const UILocalNotification& notification);
    void PresentLocalNotificationNow(const UILocalNotification& notification);
    void CancelAllLocalNotifications() { scheduledLocalNotifications.clear(); }
    bool AnswersScheduledLocalNotifications() const;
    std::vector<UILocalNotification> scheduledLocalNotifications;
    std::vector<UILocalNotification> presentedLocalNotifications;
    int applicationIconBadgeNumber = 0;
};
