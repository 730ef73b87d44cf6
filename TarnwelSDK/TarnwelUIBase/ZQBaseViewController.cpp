/*
 * Sets up a screen in two stages: the navigation bar is skinned when its controller is made, while
 * the back button, background and content view come when the view loads. No rotation setting is
 * stored here, so a change in ZQPlatform counts from the next question on. Both ways of dismissing
 * note the window first and end in HideSDKWindowAfterDismissal, which also has ZQPlatform release
 * the screens that are gone.
 */
#include "TarnwelSDK/TarnwelUIBase/ZQBaseViewController.h"

#include "TarnwelSDK/Platform/ZQPlatform.h"
#include "TarnwelSDK/TarnwelAPI/ZQUtil.h"
#include "TarnwelSDK/TarnwelUIBase/ViewGeometry.h"

namespace tarnwel
{
// The known masks are sums of 1 << orientation: 2 is 1 << 1, 24 is 8 + 16 for both landscapes, and
// 26 adds portrait to them. They are matched whole, not bit by bit, so 6 (2 + 4) falls to the
// default and refuses even portrait.
bool OrientationAllowedByMask(unsigned mask, int orientation)
{
    switch (mask)
    {
        case 2: return orientation == UIInterfaceOrientationPortrait;
        case 4: return orientation == UIInterfaceOrientationPortraitUpsideDown;
        case 8: return orientation == UIInterfaceOrientationLandscapeRight;
        case 16: return orientation == UIInterfaceOrientationLandscapeLeft;
        case 24: return UIInterfaceOrientationIsLandscape(orientation);
        case 26: return orientation != UIInterfaceOrientationPortraitUpsideDown;
        case 30: return true;
        default: return false;
    }
}

void HideSDKWindowAfterDismissal(UIWindow* window)
{
    // A null window skips only the hiding; the posting and the release below still happen.
    if (window != nullptr)
    {
        window->ResignKeyWindow();
        window->SetHidden(true);
    }
    if (UIDevice::CurrentDevice().SystemVersionNumber() < 6.0f)
        NotificationCenter::DefaultCenter().Post(UIWindowDidBecomeKeyNotification, nullptr);
    ZQPlatform::shared().ReleaseGoneScreens();
}

ZQBaseViewController::~ZQBaseViewController()
{
    NotificationCenter::DefaultCenter().RemoveObserver(this);
}

std::unique_ptr<ZQNavigationViewController> ZQBaseViewController::navigationViewControllerWithRoot(
    UIViewController* root)
{
    auto navigation = std::make_unique<ZQNavigationViewController>(root);
    UINavigationBar& bar = navigation->NavigationBar();
    // Without the picture the bar keeps its own background, but the title settings still apply.
    if (std::shared_ptr<UIImage> background = ZQUtil::imageNamed(std::string("bg.png")))
        bar.backgroundImage = background;
    bar.titleColor = ZQUtil::colorWithHex("3E3E3E");
    bar.titleFont = UIFont::SystemFont(16);
    bar.titleShadowOffset = {0, 0};
    return navigation;
}

void ZQBaseViewController::LoadView()
{
    SetView(std::make_unique<ZQBaseView>(CGRect {0, 0, 320, 568}));
}

void ZQBaseViewController::ViewDidLoad()
{
    UIViewController::ViewDidLoad();
    // m_Back owns the button, which the bar item only shows, so it must be kept as long as the
    // item is in use.
    m_Back = ZQBaseView::leftBarButtonItemWithTitle("返回");
    NavigationItem().leftBarButtonItem = m_Back.item;
    m_Back.button->AddTarget(this, &ZQBaseViewController::backButtonTaped, UIControlEventTouchUpInside);
    if (std::shared_ptr<UIImage> background = ZQUtil::imageNamed(std::string("bg.png")))
        view->backgroundColor = UIColor::Pattern(background);
    auto content = std::make_unique<UIView>(view->bounds);
    // Only the origin moves: on a pad {0, 0, 320, 568} becomes {0, 44, 320, 568}.
    if (InterfaceIdiom() == UIUserInterfaceIdiomPad)
        setFrameY(*content, 44);
    content->backgroundColor = UIColor::Clear();
    content->autoresizingMask = UIViewAutoresizingFlexibleWidth;
    setMainView(std::move(content));
}

void ZQBaseViewController::setMainView(std::unique_ptr<UIView> content)
{
    // The old content leaves the view tree before the assignment destroys it. Null content simply
    // leaves mainView null.
    if (m_MainView)
        m_MainView->RemoveFromSuperview();
    m_MainView = std::move(content);
    mainView = m_MainView.get();
    if (mainView != nullptr && view != nullptr)
        view->AddSubview(mainView);
}

void ZQBaseViewController::backButtonTaped(UIControl*)
{
    if (UINavigationController* navigation = NavigationController())
        navigation->PopViewController(true);
}

bool ZQBaseViewController::ShouldAutorotate()
{
    return ZQPlatform::shared().ZQAutoRotate();
}

unsigned ZQBaseViewController::SupportedInterfaceOrientations()
{
    return ZQPlatform::shared().ZQScreenOrientation();
}

bool ZQBaseViewController::ShouldAutorotateToInterfaceOrientation(int orientation)
{
    return OrientationAllowedByMask(ZQPlatform::shared().ZQScreenOrientation(), orientation);
}

bool ZQNavigationViewController::ShouldAutorotate()
{
    return ZQPlatform::shared().ZQAutoRotate();
}

unsigned ZQNavigationViewController::SupportedInterfaceOrientations()
{
    return ZQPlatform::shared().ZQScreenOrientation();
}

bool ZQNavigationViewController::ShouldAutorotateToInterfaceOrientation(int orientation)
{
    return OrientationAllowedByMask(ZQPlatform::shared().ZQScreenOrientation(), orientation);
}

void ZQNavigationViewController::DismissViewController(bool animated, std::function<void()> completion)
{
    // Read before dismissing, since afterwards the view may no longer be in a window.
    UIWindow* window = IsViewLoaded() ? view->Window() : nullptr;
    std::weak_ptr<bool> windowAlive = window != nullptr ? window->Liveness() : std::weak_ptr<bool>();
    // This runs later, when the window may be destroyed, so the raw pointer is used only while its
    // liveness token holds.
    UINavigationController::DismissViewController(animated, [window, windowAlive, completion = std::move(completion)] {
        HideSDKWindowAfterDismissal(windowAlive.expired() ? nullptr : window);
        if (completion)
            completion();
    });
}

void ZQNavigationViewController::DismissModalViewController(bool animated)
{
    UIWindow* window = IsViewLoaded() ? view->Window() : nullptr;
    UINavigationController::DismissModalViewController(animated);
    HideSDKWindowAfterDismissal(window);
}
}  // namespace tarnwel
