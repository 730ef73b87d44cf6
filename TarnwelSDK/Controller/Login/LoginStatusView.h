// The banner laid over the game while a login is under way (status 0: a
// turning sign, "登录中..." and a switch-account button that goes inactive
// after a while) and after it succeeded (status 1: "登录成功").
#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/Controls.h"
#include "Platform/UIKit/UIKit.h"

namespace tarnwel
{
class LoginStatusView : public UIView
{
public:
    static constexpr double kSwitchActiveSeconds = 2.0;

    LoginStatusView(const CGRect& frame, int status, const std::string& userName, const CGRect& contentSize);
    ~LoginStatusView() override;

    const int status;
    const std::string userName;
    const CGRect contentSize;
    UILabel& StatusLabel() { return *m_Status; }
    UILabel& NameLabel() { return *m_Name; }
    // Status 0 only.
    UIButton* SwitchButton() { return m_Switch.get(); }
    // Takes the banner away, cancels the pending login, turns automatic
    // login off and starts over at the platform's login.
    void switchAccount();

private:
    std::unique_ptr<UIImageView> m_Sign;
    std::unique_ptr<UILabel> m_Status;
    std::unique_ptr<UILabel> m_Name;
    std::unique_ptr<UIButton> m_Switch;
    PerformRequest m_Deactivate;
};
}  // namespace tarnwel
