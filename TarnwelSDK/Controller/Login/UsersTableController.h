// The account switcher: the saved-accounts panel, a square centred in a
// clear full-screen view, kept centred on rotation and, on a phone, raised
// while a remark field would lie under the keyboard.
#pragma once

#include <memory>

#include "Platform/Native/UIKit/UIKit.h"
#include "TarnwelSDK/Controller/Login/UsersTableView.h"

namespace tarnwel
{
class UsersTableController : public UIViewController
{
public:
    static constexpr double kKeyboardMoveSeconds = 0.2;
    static constexpr float kPortraitKeyboard = 256;
    static constexpr float kLandscapeKeyboard = 202;

    UsersTableController();
    ~UsersTableController() override;

    void ViewDidLoad() override;
    void ViewDidAppear(bool animated) override;
    void ViewWillDisappear(bool animated) override;
    void adjustSize();
    void keyboardDidShow(const Notification& notification);
    void keyboardDidHide(const Notification& notification);

    bool ShouldAutorotate() override { return true; }
    bool ShouldAutorotateToInterfaceOrientation(int) override { return true; }
    unsigned SupportedInterfaceOrientations() override { return 30; }
    void WillAnimateRotationToInterfaceOrientation(int orientation, double duration) override;
    const char* ClassName() const override { return "UsersTableController"; }

    UsersTableView* usersTableview() const { return m_Panel.get(); }

private:
    // The view's size as the current orientation shows it.
    CGSize VisibleSize();
    bool m_Observing = false;
    std::unique_ptr<UsersTableView> m_Panel;
};
}  // namespace tarnwel
