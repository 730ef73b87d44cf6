// The banner laid over the game while a login waits to leave (status 0: a
// turning sign, "登录中...", the account's name and a switch-account button
// that stops reacting before the login leaves) and after it succeeded
// (status 1: "登录成功" and the welcome line). The banner covers the whole
// container, so the game hears no touch while it shows; the dark box is
// `backView` at contentSize.
#pragma once

#include <memory>
#include <string>

#include "Platform/Native/UIKit/Controls.h"
#include "Platform/Native/UIKit/UIKit.h"

namespace tarnwel
{
class LoginStatusView : public UIView
{
public:
    // The switch button reacts until this long after the banner came, so a
    // press can still reach the login before it leaves at 3 s.
    static constexpr double kSwitchActiveSeconds = 2.5;
    static constexpr char kRotationKey[] = "rotationAnimation";

    LoginStatusView(const CGRect& frame, int status, const std::string& userName, const CGRect& contentSize);
    ~LoginStatusView() override;

    const int status;
    const std::string userName;
    const CGRect contentSize;

    UIView* backView() { return m_Back.get(); }
    UIImageView* loginSign() { return m_Sign.get(); }
    UILabel* title() { return m_Title.get(); }
    UIView* contentView() { return m_Content.get(); }
    // The two labels of the row: the caption or name, and the name or greeting.
    UILabel* firstRowLabel() { return m_First.get(); }
    UILabel* secondRowLabel() { return m_Second.get(); }
    // Status 0 only.
    UIView* separator() { return m_Separator.get(); }
    UIButton* changeUser() { return m_Change.get(); }

    void disableTouch();
    // Takes the banner away, cancels the pending login, turns automatic
    // login off and starts over at the platform's login.
    void changeUserTapped(UIControl* sender);

private:
    void isLoginingViews(const std::string& name);
    void loginSuccessViews(const std::string& name);
    // Two labels centred side by side in the row.
    void PlaceRow(const std::string& first, const UIColor& firstColor, const std::string& second,
                  const UIColor& secondColor);

    std::unique_ptr<UIView> m_Back, m_Content, m_Separator;
    std::unique_ptr<UIImageView> m_Sign;
    std::unique_ptr<UILabel> m_Title, m_First, m_Second;
    std::unique_ptr<UIButton> m_Change;
};
}  // namespace tarnwel
