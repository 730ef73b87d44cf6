// The login screen: a clear full-screen view holding the login box, sized
// for the device, centred through rotations and lifted above the keyboard
// on phones. It fills the user-name field each time it will appear and
// hands the box the blocks that close it and finish a login; both must be
// set before the view loads.
#pragma once

#include <functional>
#include <memory>

#include "Platform/Native/UIKit/UIKit.h"
#include "TarnwelSDK/Controller/Login/LoginBoxView.h"

namespace tarnwel
{
class ZQLoginViewController : public UIViewController
{
public:
    static constexpr float kBoxHeight = 220;
    static constexpr double kKeyboardMoveSeconds = 0.2;

    ~ZQLoginViewController() override;

    bool lastLoginSuccess = true;
    std::function<void()> dissapear;
    std::function<void(const UserInfomation&)> loginSuccess;
    LoginBoxView* loginBoxView() { return m_Box.get(); }

    void ViewDidLoad() override;
    void ViewWillAppear(bool animated) override;
    void ViewDidAppear(bool animated) override;
    void ViewWillDisappear(bool animated) override;
    void updateValues();
    void adjustSize();
    void keyboardDidShow(const Notification& notification);
    void keyboardDidHide(const Notification& notification);

    bool ShouldAutorotate() override { return true; }
    bool ShouldAutorotateToInterfaceOrientation(int) override { return true; }
    unsigned SupportedInterfaceOrientations() override { return 30; }
    void WillAnimateRotationToInterfaceOrientation(int orientation, double duration) override;
    const char* ClassName() const override { return "ZQLoginViewController"; }

private:
    std::unique_ptr<LoginBoxView> m_Box;
};
}  // namespace tarnwel
