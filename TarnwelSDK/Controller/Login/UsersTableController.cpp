#include "TarnwelSDK/Controller/Login/UsersTableController.h"

#include <cstdlib>
#include <string>
#include <utility>

#include "Platform/Native/UIKit/NavigationController.h"
#include "TarnwelSDK/Controller/Login/LoginPanelSupport.h"
#include "TarnwelSDK/Controller/Login/UserMsgCell.h"
#include "TarnwelSDK/TarnwelAPI/ZQUtil.h"

namespace tarnwel
{
UsersTableController::UsersTableController() = default;

UsersTableController::~UsersTableController()
{
    NotificationCenter::DefaultCenter().RemoveObserver(this);
}

void UsersTableController::ViewDidLoad()
{
    UIViewController::ViewDidLoad();
    if (UINavigationController* navigation = NavigationController())
        navigation->SetNavigationBarHidden(true, true);
    view->backgroundColor = UIColor::Clear();
    view->SetFrame(UIScreen::MainScreen()->bounds);
    const float side = DialogPanelWidth();
    m_Panel = std::make_unique<UsersTableView>(CGRect {0, 0, side, side});
    adjustSize();
    view->AddSubview(m_Panel.get());
}

CGSize UsersTableController::VisibleSize()
{
    CGSize size = View()->Frame().size();
    if (InterfaceIsLandscape() && UIDevice::CurrentDevice().SystemVersionNumber() < 8.0f)
        std::swap(size.width, size.height);
    return size;
}

void UsersTableController::adjustSize()
{
    CentrePanel(m_Panel.get(), VisibleSize());
}

void UsersTableController::ViewDidAppear(bool animated)
{
    UIViewController::ViewDidAppear(animated);
    adjustSize();
    if (IsPadIdiom() || m_Observing)
        return;
    NotificationCenter& center = NotificationCenter::DefaultCenter();
    center.AddObserver(this, &UsersTableController::keyboardDidHide, UIKeyboardWillHideNotification);
    center.AddObserver(this, &UsersTableController::keyboardDidShow, kZQTextFieldShouldBeginEditNotification);
    m_Observing = true;
}

void UsersTableController::ViewWillDisappear(bool animated)
{
    UIViewController::ViewWillDisappear(animated);
    ZQUtil::endAllEditting();
    if (!m_Observing)
        return;
    NotificationCenter& center = NotificationCenter::DefaultCenter();
    center.RemoveObserver(this, UIKeyboardWillHideNotification);
    center.RemoveObserver(this, kZQTextFieldShouldBeginEditNotification);
    m_Observing = false;
}

void UsersTableController::keyboardDidShow(const Notification& notification)
{
    const auto* bottom = static_cast<const std::string*>(notification.object);
    if (bottom == nullptr || !m_Panel)
        return;
    const float B = std::strtof(bottom->c_str(), nullptr);
    const float line = VisibleSize().height - (InterfaceIsLandscape() ? kLandscapeKeyboard : kPortraitKeyboard);
    const float below = B - line;
    if (below > 0)
        AnimatePanelToY(m_Panel.get(), m_Panel->Frame().y - below, kKeyboardMoveSeconds);
}

void UsersTableController::keyboardDidHide(const Notification&)
{
    if (m_Panel)
        AnimatePanelToY(m_Panel.get(), (VisibleSize().height - m_Panel->Frame().height) * 0.5f, kKeyboardMoveSeconds);
}

void UsersTableController::WillAnimateRotationToInterfaceOrientation(int orientation, double duration)
{
    UIViewController::WillAnimateRotationToInterfaceOrientation(orientation, duration);
    // A full-screen view turns with the screen.
    view->SetFrame(UIScreen::MainScreen()->bounds);
    adjustSize();
}
}  // namespace tarnwel
