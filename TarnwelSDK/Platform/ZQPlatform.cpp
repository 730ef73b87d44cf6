/*
 * Holds the SDK's single platform object: its own window above the game, the screens presented
 * there, the logged-in user and the floating assistant. The window and the assistant are made on
 * first need. A presented screen is owned by m_Screens, while the root controller works only with
 * a plain pointer to it, so a screen is freed by a later sweep once the root no longer presents
 * it. Key-window notifications link the parts: when the SDK window becomes key the platform
 * announces that it is open, and when another does, it updates the assistant and announces that it
 * is closed.
 */
#include "TarnwelSDK/Platform/ZQPlatform.h"

#include <mutex>

#include "TarnwelSDK/Controller/Login/LoginStatusView.h"
#include "TarnwelSDK/Controller/ZQKeyboardHelper.h"
#include "TarnwelSDK/Platform/ZQAssistiveTouch.h"
#include "TarnwelSDK/TarnwelAPI/TarnwelAPI.h"
#include "TarnwelSDK/TarnwelAPI/ZQUtil.h"
#include "TarnwelSDK/TarnwelUIBase/ZQBaseViewController.h"

namespace tarnwel
{
// A presented screen and what it needs kept with it (its content inside a
// navigation controller).
struct ZQPlatform::Screen
{
    // Kept in the order content first, holder last, because FreeScreens destroys from the back.
    std::vector<std::unique_ptr<UIViewController>> owned;
    // Points at one of the owned controllers, the one handed to the root; the sweep compares it
    // with what the root presents.
    UIViewController* shown = nullptr;
};

namespace
{
// Gives access to the slot without filling it, which lets the reset and the sweep see that there
// is no platform.
std::unique_ptr<ZQPlatform>& Instance()
{
    static std::unique_ptr<ZQPlatform> instance;
    return instance;
}

// A navigation controller before the content it holds.
template <class Screens>
void FreeScreens(Screens& screens)
{
    // Elements are popped one by one because a vector does not promise the order in which it
    // destroys its elements.
    for (auto& screen : screens)
        while (!screen->owned.empty())
            screen->owned.pop_back();
    screens.clear();
}

std::mutex& InstanceMutex()
{
    static std::mutex mutex;
    return mutex;
}
}  // namespace

// The constructor runs with the lock held and the mutex is not recursive, so nothing called from
// the constructor may call shared().
ZQPlatform& ZQPlatform::shared()
{
    std::lock_guard<std::mutex> lock(InstanceMutex());
    std::unique_ptr<ZQPlatform>& instance = Instance();
    if (!instance)
        instance.reset(new ZQPlatform());
    return *instance;
}

void ZQPlatform::ResetForTesting()
{
    // Taken out under the lock but destroyed after it is released, so code run by the destructor
    // can call shared() without a deadlock.
    std::unique_ptr<ZQPlatform> old;
    {
        std::lock_guard<std::mutex> lock(InstanceMutex());
        old = std::move(Instance());
    }
    old.reset();
}

ZQPlatform::ZQPlatform()
{
    // All observers are registered under this object, so a single RemoveObserver call in the
    // destructor takes them all off, including those that platformWindow adds later.
    NotificationCenter& center = NotificationCenter::DefaultCenter();
    center.AddObserver(
        this, [this](const Notification&) { hideSDKWindow(); }, kHideSDKWindowNotification);
    center.AddObserver(
        this, [this](const Notification&) { showSDKWindow(); }, kShowSDKWindowNotification);
    center.AddObserver(
        this,
        [this](const Notification& n) {
            // The notification carries a pointer to a std::string; one without an object is
            // ignored.
            if (const auto* mid = static_cast<const std::string*>(n.object))
                ZQLoginUser(*mid);
        },
        kZQLoginOneUserNotification);
    center.AddObserver(
        this, [this](const Notification&) { refreshMessageKeyList(); }, kRefreshMessageKeyListNotification);
}

// Callbacks are cut off first, so no notification, poll, timer or delayed call can reach a
// half-destroyed platform. Only then are the views, screens and windows taken down.
ZQPlatform::~ZQPlatform()
{
    NotificationCenter::DefaultCenter().RemoveObserver(this);
    stopPollingSystemMsgs();
    TarnwelAPI::clearListener(this);
    MainQueue::Get().Cancel(m_WelcomeTimer);
    MainQueue::Get().CancelPreviousPerformRequests(this);
    // The keyboard helper is shared and lives on, so it must let go of this window, but only if it
    // is still the one it watches.
    if (m_Window && ZQKeyboardHelper::sharedKeyboardHelper().targetWindow == m_Window.get())
        ZQKeyboardHelper::sharedKeyboardHelper().setTargetWindow(nullptr);
    m_LoginingView.reset();
    m_WelcomeView.reset();
    RemoveCloseTestBox();
    // Presented screens go before the controller that presents them.
    FreeScreens(m_Screens);
    // The window is told to forget the root before the root is freed, otherwise it would be left
    // with a dangling pointer while it is destroyed last.
    if (m_Window)
        m_Window->ForgetRootViewController();
    m_Root.reset();
    m_Assistant.reset();
    m_Window.reset();
}

void ZQPlatform::setZQAssistiveTouchHidden(bool hidden)
{
    // The wish is stored even without an assistant, and is applied when ApplyAssistantWish runs or
    // a window becomes key.
    ZQtouchShouldHidden = hidden;
    if (m_Assistant)
        m_Assistant->setAssistiveTouchHiden(hidden, nullptr);
}

// Depends on the login flag, unlike currentMemberId and currentToken, which look only at the
// stored user.
std::optional<UserInfomation> ZQPlatform::ZQReadMemberInfo() const
{
    return isLogin ? userInfomation : std::nullopt;
}

Text ZQPlatform::currentMemberId() const
{
    return userInfomation ? userInfomation->mid : std::nullopt;
}

Text ZQPlatform::currentToken() const
{
    return userInfomation ? userInfomation->token : std::nullopt;
}

// The login flag is derived from the argument, so passing no user also logs out.
void ZQPlatform::setUserInformation(const std::optional<UserInfomation>& user)
{
    userInfomation = user;
    isLogin = user.has_value();
}

void ZQPlatform::EnsureAssistant()
{
    if (m_Assistant)
        return;
    m_Assistant = std::make_unique<ZQAssistiveTouch>();
    // Goes through shared() at the time of the tap instead of capturing this object.
    m_Assistant->touchHandle = [](ZQAssistiveTouch& assistant) {
        ZQPlatform::shared().onAssistiveTouch(&assistant.assistiveButton());
    };
}

void ZQPlatform::ApplyAssistantWish()
{
    EnsureAssistant();
    m_Assistant->setAssistiveTouchHiden(ZQtouchShouldHidden, nullptr);
}

UIWindow* ZQPlatform::platformWindow()
{
    // The early return also keeps the two observers below from being added a second time.
    if (m_Window)
        return m_Window.get();
    m_Window = std::make_unique<UIWindow>(UIScreen::MainScreen()->bounds);
    m_Window->backgroundColor = UIColor::Clear();
    // One level above normal, so the SDK's screens cover a game window at the normal level.
    m_Window->windowLevel = UIWindowLevelNormal + 1;
    EnsureAssistant();
    NotificationCenter& center = NotificationCenter::DefaultCenter();
    center.AddObserver(
        this, [this](const Notification& n) { windowDidBecomeKeyNotification(static_cast<const UIWindow*>(n.object)); },
        UIWindowDidBecomeKeyNotification);
    center.AddObserver(this, &ZQPlatform::newMessageShow, kZQSystemNewMessageNotification);
    if (InterfaceIdiom() != UIUserInterfaceIdiomPad)
        ZQKeyboardHelper::sharedKeyboardHelper().setTargetWindow(m_Window.get());
    return m_Window.get();
}

// The shown controller must be among the owned ones. The root is made with the first screen and
// reused for all later ones.
void ZQPlatform::PresentOwned(std::vector<std::unique_ptr<UIViewController>> owned, UIViewController* shown,
                              bool animated, std::function<void()> completion)
{
    UIWindow* window = platformWindow();
    if (!m_Root)
    {
        m_Root = std::make_unique<ZQBaseViewController>();
        window->SetRootViewController(m_Root.get());
        m_Root->View()->backgroundColor = UIColor::Clear();
    }
    window->MakeKeyAndVisible();
    auto screen = std::make_unique<Screen>();
    screen->owned = std::move(owned);
    screen->shown = shown;
    // Stored before it is presented, so the controller already has a lasting owner if presenting
    // runs the completion at once.
    m_Screens.push_back(std::move(screen));
    m_Root->PresentViewController(shown, animated, std::move(completion));
}

void ZQPlatform::presentViewController(std::unique_ptr<UIViewController> controller, bool animated,
                                       std::function<void()> completion)
{
    // Read before the move, which leaves controller empty.
    UIViewController* shown = controller.get();
    std::vector<std::unique_ptr<UIViewController>> owned;
    owned.push_back(std::move(controller));
    PresentOwned(std::move(owned), shown, animated, std::move(completion));
}

void ZQPlatform::navigationViewController(std::unique_ptr<UIViewController> controller, bool animated,
                                          std::function<void()> completion)
{
    std::unique_ptr<ZQNavigationViewController> navigation =
        ZQBaseViewController::navigationViewControllerWithRoot(controller.get());
    UIViewController* shown = navigation.get();
    std::vector<std::unique_ptr<UIViewController>> owned;
    // The navigation controller goes first, its root after it.
    owned.push_back(std::move(controller));
    owned.push_back(std::move(navigation));
    PresentOwned(std::move(owned), shown, animated, std::move(completion));
}

void ZQPlatform::dismissSDKScreen(std::function<void()> after)
{
    UIWindow* window = m_Window.get();
    // Captures the window and not this object; the window is null if none was ever made. The
    // caller's block runs after the window has been dealt with, and at once when nothing is
    // presented.
    auto finish = [window, after = std::move(after)] {
        HideSDKWindowAfterDismissal(window);
        if (after)
            after();
    };
    if (m_Root && m_Root->PresentedViewController() != nullptr)
        m_Root->DismissViewController(false, finish);
    else
        finish();
}

// Several calls in a row lead to one sweep. The work is put off to a later turn of the main queue,
// so a controller is not freed inside the call that reports its dismissal.
void ZQPlatform::ReleaseGoneScreens()
{
    if (m_SweepPending)
        return;
    m_SweepPending = true;
    MainQueue::Get().PerformAfterDelay(
        [] {
            // Looks at the slot instead of calling shared(), so a late sweep does not create a new
            // platform.
            std::unique_ptr<ZQPlatform>& instance = Instance();
            if (!instance)
                return;
            ZQPlatform& self = *instance;
            // Cleared before anything is freed, so a request made during the freeing schedules
            // another sweep.
            self.m_SweepPending = false;
            UIViewController* presented = self.m_Root ? self.m_Root->PresentedViewController() : nullptr;
            std::vector<std::unique_ptr<Screen>> gone;
            for (auto it = self.m_Screens.begin(); it != self.m_Screens.end();)
            {
                // With screens A and B of which the root presents B, only A goes; when nothing is
                // presented, all go.
                if ((*it)->shown != presented)
                {
                    gone.push_back(std::move(*it));
                    it = self.m_Screens.erase(it);
                }
                else
                    ++it;
            }
            // Freed from a separate list after the loop, so destructors do not run while m_Screens
            // is being walked.
            FreeScreens(gone);
        },
        0);
}

// Creates the window if there is none yet, as showSDKWindow does.
void ZQPlatform::hideSDKWindow()
{
    UIWindow* window = platformWindow();
    window->ResignKeyWindow();
    window->SetHidden(true);
}

void ZQPlatform::showSDKWindow()
{
    UIWindow* window = platformWindow();
    window->windowLevel = UIWindowLevelNormal + 1;
    window->MakeKeyAndVisible();
    window->userInteractionEnabled = true;
}

void ZQPlatform::windowDidBecomeKeyNotification(const UIWindow* window)
{
    // The SDK's window counts as open only while it is visible; if hidden, it is treated like any
    // other window.
    if (window != nullptr && window == m_Window.get() && !m_Window->IsHidden())
    {
        NotificationCenter::DefaultCenter().Post(kZQPlatformOpenNotification, nullptr);
        return;
    }
    EnsureAssistant();
    // Without a login the assistant is hidden whatever the stored wish says. The window that
    // became key is passed along, and may be null.
    m_Assistant->setAssistiveTouchHiden(isLogin ? ZQtouchShouldHidden : true, const_cast<UIWindow*>(window));
    NotificationCenter::DefaultCenter().Post(kZQPlatformCloseNotification, nullptr);
}

void ZQPlatform::setIsAutoLogin(bool autoLogin)
{
    ZQUtil::setIsAutoLogin(autoLogin);
}
}  // namespace tarnwel
