/*
 * Places the login box on a clear screen and moves it out of the keyboard's way. The box is made
 * when the view loads, then filled and centred each time the screen will appear. On phones,
 * keyboard notices are observed only while the screen is up; each show measures the focused field
 * against the keyboard, and each hide centres the box again.
 */
#include "TarnwelSDK/Controller/Login/ZQLoginViewController.h"

#include "Platform/Native/UIKit/NavigationController.h"
#include "TarnwelSDK/Controller/Login/LoginPanelSupport.h"
#include "TarnwelSDK/TarnwelAPI/ZQUtil.h"

namespace tarnwel
{
ZQLoginViewController::~ZQLoginViewController()
{
    NotificationCenter::DefaultCenter().RemoveObserver(this);
}

void ZQLoginViewController::ViewDidLoad()
{
    UIViewController::ViewDidLoad();
    view->backgroundColor = UIColor::Clear();
    view->SetFrame(UIScreen::MainScreen()->bounds);
    if (UINavigationController* navigation = NavigationController())
        navigation->SetNavigationBarHidden(true, false);
    m_Box = std::make_unique<LoginBoxView>(CGRect {0, 0, DialogPanelWidth(), kBoxHeight});
    view->AddSubview(m_Box.get());
    if (dissapear)
        m_Box->dissapearBlock = dissapear;
    if (loginSuccess)
        m_Box->loginSuccess = loginSuccess;
}

void ZQLoginViewController::ViewWillAppear(bool animated)
{
    UIViewController::ViewWillAppear(animated);
    updateValues();
    adjustSize();
}

void ZQLoginViewController::updateValues()
{
    // Callable before the view loads, when there is no box to fill yet.
    if (m_Box)
        m_Box->updateInputViewsWithUser(ZQUtil::defaultUser(), lastLoginSuccess);
}

void ZQLoginViewController::adjustSize()
{
    CentrePanel(m_Box.get(), view->Frame().size());
}

void ZQLoginViewController::ViewDidAppear(bool animated)
{
    UIViewController::ViewDidAppear(animated);
    if (IsPadIdiom())
        return;
    NotificationCenter& center = NotificationCenter::DefaultCenter();
    center.AddObserver(this, [this](const Notification& n) { keyboardDidHide(n); }, UIKeyboardWillHideNotification);
    center.AddObserver(this, [this](const Notification& n) { keyboardDidShow(n); }, UIKeyboardDidShowNotification);
}

void ZQLoginViewController::ViewWillDisappear(bool animated)
{
    UIViewController::ViewWillDisappear(animated);
    // Editing ends while the observers are still in place, so a keyboard hide it sets off can
    // still bring the box back. Removing them afterwards keeps the next appearance from observing
    // twice.
    ZQUtil::endAllEditting();
    if (!IsPadIdiom())
        NotificationCenter::DefaultCenter().RemoveObserver(this);
}

void ZQLoginViewController::keyboardDidShow(const Notification& notification)
{
    if (!m_Box)
        return;
    CGRect keyboard;
    auto it = notification.userInfo.find(UIKeyboardFrameBeginUserInfoKey);
    if (it != notification.userInfo.end())
        keyboard = it->second.RectValue();
    // Before iOS 8 the keyboard's rectangle was not turned with the interface, so in landscape its
    // width holds the height.
    const bool crosswise = InterfaceIsLandscape() && UIDevice::CurrentDevice().SystemVersionNumber() < 8.0f;
    const float top = view->Frame().height - (crosswise ? keyboard.width : keyboard.height);
    // With no focused field bottom stays -1 and the box does not move. Only fields directly inside
    // the box's groups are looked at.
    float bottom = -1;
    for (UIView* group : m_Box->Subviews())
        for (UIView* child : group->Subviews())
            if (auto* field = dynamic_cast<UITextField*>(child); field != nullptr && field->IsFirstResponder())
            {
                // The field's frame is taken from its own space, as the
                // platform's conversion of it reads.
                const CGRect r = field->ConvertRect(field->Frame(), view);
                bottom = r.y + r.height - 20;
            }
    // For a view 568 high and a keyboard of 216, top is 352. A field converted to y 350 with
    // height 40 gives bottom 370, so the box rises by 18, from 174 to 156.
    const float lift = bottom - top;
    if (lift <= 0)
        return;
    AnimatePanelToY(m_Box.get(), m_Box->Frame().y - lift, kKeyboardMoveSeconds);
}

void ZQLoginViewController::keyboardDidHide(const Notification&)
{
    if (!m_Box)
        return;
    // The resting place is computed again, not remembered, so several lifts in a row cannot leave
    // an offset behind.
    AnimatePanelToY(m_Box.get(), (view->Frame().height - m_Box->Frame().height) / 2, kKeyboardMoveSeconds);
}

void ZQLoginViewController::WillAnimateRotationToInterfaceOrientation(int orientation, double duration)
{
    UIViewController::WillAnimateRotationToInterfaceOrientation(orientation, duration);
    adjustSize();
}
}  // namespace tarnwel
