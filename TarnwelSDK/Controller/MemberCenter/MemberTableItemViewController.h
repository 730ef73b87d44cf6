// The bases of the member centre's native pages. A menu page (forum, about,
// message centre, account-safety menu) shows the navigation bar and a back
// item that pops it, or dismisses the whole navigation controller when the
// page is its presented root. An account-safety form is a scroll view with
// the back item; a verification form pushes its `nextViewController` when
// its proof succeeds, and a target form ends with `goback`.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/Native/UIKit/UIKit.h"
#include "TarnwelSDK/TarnwelUIBase/ZQBaseView.h"

struct Notification;

namespace tarnwel
{
class JsonValue;

// Posted on the default centre after a successful change, no object.
inline constexpr char kMCRefreshUserInformationNotification[] = "MCRefreshUserInformation";
inline constexpr char kNetworkTroubleText[] = "亲，网络不给力，请稍后重试";

// What the account-safety screens read of the member-centre information:
// entries of the wrong kind read as not bound, not set and no number.
struct MemberCentreInformation
{
    bool phoneBound = false;
    bool questionSet = false;
    std::optional<std::string> memberNumber;
    static MemberCentreInformation Current();
};

// The text a failed reply shows: its "error_msg", else the network text.
std::string FailureText(const Notification& notification);

class MemberTableItemViewController : public UIViewController
{
public:
    bool isInsertByShotCut = false;
    void setIsInsertByShotCut(bool value) { isInsertByShotCut = value; }

    void ViewDidLoad() override;
    void backButtonTaped(UIControl*);
    const char* ClassName() const override { return "MemberTableItemViewController"; }

private:
    BarButton m_Back;
};

class AccountSafeTableViewController : public UIViewController
{
public:
    ~AccountSafeTableViewController() override;

    // The screen pushed after a successful verification (none on targets).
    std::unique_ptr<AccountSafeTableViewController> nextViewController;
    void setNextViewController(std::unique_ptr<AccountSafeTableViewController> next) { nextViewController = std::move(next); }

    void LoadView() override;
    void ViewDidLoad() override;
    void ViewDidAppear(bool animated) override;
    void ViewWillDisappear(bool animated) override;
    void DidRotateFromInterfaceOrientation(int from) override;
    bool ShouldAutorotate() override { return true; }
    bool ShouldAutorotateToInterfaceOrientation(int) override { return true; }
    unsigned SupportedInterfaceOrientations() override { return 30; }
    const char* ClassName() const override { return "AccountSafeTableViewController"; }

    void keyboardDidShow(const Notification& notification);
    void keyboardDidHide(const Notification& notification);
    void backButtonTaped(UIControl*);
    // A successful change: "设置成功", back to the root, the refresh notice.
    void goback();
    void layoutViewToInterfaceOrientation(int orientation);
    // Pushes `nextViewController`; without one nothing is pushed (a warning).
    void pushNext();

protected:
    ZQScrollView* scrollView() const;
    // The form's pieces, as every account-safety screen builds them.
    UILabel* AddFormLabel(float y, const std::string& text);
    ZQBaseTextField* AddFormField(float y, const std::string& image, const std::string& placeholder,
                                  UITextFieldDelegate* delegate);
    UIButton* AddMainButton(float y, const std::string& title);
    // The landscape slide-up of a two-field form's lower field.
    void SlideForm(bool up);

private:
    BarButton m_Back;
    bool m_Observing = false;
    std::vector<std::unique_ptr<UIView>> m_Owned;
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};
}  // namespace tarnwel
