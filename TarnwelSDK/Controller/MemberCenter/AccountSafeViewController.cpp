/*
 * Shows the three rows of the account-safety menu and, on a tap, pushes the screen that proves
 * ownership, with the change screen attached as its successor. The titles come from the member
 * information at load time, but the choice of the proof reads it again at the tap, so it follows a
 * state that has changed since. The navigation controller is given plain pointers, so this page
 * owns the screens it has pushed and must outlive their use.
 */
#include "TarnwelSDK/Controller/MemberCenter/AccountSafeViewController.h"

#include "Platform/Native/UIKit/NavigationController.h"
#include "TarnwelSDK/Controller/MemberCenter/ChangePwdViewController.h"
#include "TarnwelSDK/Controller/MemberCenter/ChooseVerifyMethodViewController.h"
#include "TarnwelSDK/Controller/MemberCenter/PhoneCodeForm.h"
#include "TarnwelSDK/Controller/MemberCenter/SettingPwdAnswerViewController.h"
#include "TarnwelSDK/Controller/MemberCenter/VerifyLogoPswViewController.h"
#include "TarnwelSDK/Controller/MemberCenter/VerifyPsdAnswerViewController.h"
#include "TarnwelSDK/TarnwelUIBase/ZQMenuView.h"

namespace tarnwel
{
AccountSafeViewController::AccountSafeViewController() = default;
// Defined here, where ZQMenuView is a complete type; the header merely declares it, and the
// unique_ptr to it needs the full type for deletion.
AccountSafeViewController::~AccountSafeViewController() = default;

void AccountSafeViewController::ViewDidLoad()
{
    MemberTableItemViewController::ViewDidLoad();
    title = "帐号安全";
    const MemberCentreInformation info = MemberCentreInformation::Current();
    infoitems = {{"修改登录密码", 1},
                 {info.phoneBound ? "换绑手机号码" : "绑定手机号码", 2},
                 {info.questionSet ? "更换密保" : "设置密保", 3}};
    std::vector<ZQMenuViewItem> items;
    for (const Row& row : infoitems)
        items.push_back(ZQMenuViewItem::Dictionary(row.title, nullptr, {{"settingtype", std::to_string(row.settingtype)}}));
    m_Menu = ZQMenuView::menuViewWithItems(std::move(items), [this](const ZQMenuViewItem&, int index) {
        // A row outside the list is ignored, which keeps the access below in range.
        if (index >= 0 && size_t(index) < infoitems.size())
            didSelection(infoitems[size_t(index)], index);
    });
    // The menu has worked out its own height from its rows; just the place and width are set, 10
    // points in from either side, so a 320-point view gives 300.
    const CGRect frame = m_Menu->Frame();
    m_Menu->SetFrame({10, 10, view->Frame().width - 20, frame.height});
    m_Menu->scrollEnabled = false;
    m_Menu->autoresizingMask = UIViewAutoresizingFlexibleWidth;
    view->AddSubview(m_Menu.get());
}

void AccountSafeViewController::didSelection(const Row& row, int)
{
    const MemberCentreInformation info = MemberCentreInformation::Current();
    const bool phone = info.phoneBound;
    const bool question = info.questionSet;
    std::unique_ptr<AccountSafeTableViewController> first;
    std::unique_ptr<AccountSafeTableViewController> target;
    // Row 1 lets the player choose, row 2 prefers the answer, row 3 the phone.
    auto proof = [&](bool answerFirst) -> std::unique_ptr<AccountSafeTableViewController> {
        // The preferred proof comes first, then the other one, then the login password. With a
        // question and no phone, for example, both proof(true) and proof(false) give the answer
        // screen.
        if (answerFirst ? question : phone)
            return answerFirst ? std::unique_ptr<AccountSafeTableViewController>(std::make_unique<VerifyPsdAnswerViewController>())
                               : std::make_unique<VerifyPhoneFirstViewController>();
        if (answerFirst ? phone : question)
            return answerFirst ? std::unique_ptr<AccountSafeTableViewController>(std::make_unique<VerifyPhoneFirstViewController>())
                               : std::make_unique<VerifyPsdAnswerViewController>();
        return std::make_unique<VerifyLogoPswViewController>();
    };
    switch (row.settingtype)
    {
    case 1:
        // With neither proof the change screen itself comes first, and with both the chooser does;
        // these two get no successor here.
        if (!phone && !question)
            first = std::make_unique<ChangePwdViewController>();
        else if (phone && question)
            first = std::make_unique<ChooseVerifyMethodViewController>();
        else
        {
            first = question ? std::unique_ptr<AccountSafeTableViewController>(std::make_unique<VerifyPsdAnswerViewController>())
                             : std::make_unique<VerifyPhoneFirstViewController>();
            target = std::make_unique<ChangePwdViewController>();
        }
        break;
    case 2:
        first = proof(true);
        target = std::make_unique<BindPhoneViewController>();
        break;
    case 3:
        first = proof(false);
        target = std::make_unique<SettingPwdAnswerViewController>();
        break;
    default:
        return;
    }
    // Hands the change screen over to the proof, which owns it from here on.
    if (target)
        first->setNextViewController(std::move(target));
    UINavigationController* navigation = NavigationController();
    if (navigation == nullptr)
        return;
    // The screen before is kept, not destroyed, since the navigation controller may still refer to
    // it.
    if (m_Pushed)
        m_Made.push_back(std::move(m_Pushed));
    m_Pushed = std::move(first);
    navigation->PushViewController(m_Pushed.get(), true);
}
}  // namespace tarnwel
