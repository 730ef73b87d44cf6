#include "TarnwelSDK/Controller/MemberCenter/ChooseVerifyMethodViewController.h"

#include "Platform/Native/UIKit/NavigationController.h"
#include "TarnwelSDK/Controller/MemberCenter/ChangePwdViewController.h"
#include "TarnwelSDK/Controller/MemberCenter/PhoneCodeForm.h"
#include "TarnwelSDK/Controller/MemberCenter/VerifyPsdAnswerViewController.h"
#include "TarnwelSDK/TarnwelUIBase/ZQMenuView.h"

namespace tarnwel
{
ChooseVerifyMethodViewController::ChooseVerifyMethodViewController() = default;
ChooseVerifyMethodViewController::~ChooseVerifyMethodViewController() = default;

void ChooseVerifyMethodViewController::ViewDidLoad()
{
    AccountSafeTableViewController::ViewDidLoad();
    title = "修改密码";
    AddFormLabel(20, "请选择验证方式：");
    methodItems = {"通过密保问题", "通过已绑定的手机号码"};
    std::vector<ZQMenuViewItem> items;
    for (const std::string& text : methodItems)
        items.push_back(ZQMenuViewItem::Text(text));
    m_Menu = ZQMenuView::menuViewWithItems(std::move(items),
                                           [this](const ZQMenuViewItem& item, int row) { didSelection(item.title, row); });
    CGRect frame = m_Menu->Frame();
    m_Menu->SetFrame({10, 60, view->Frame().width - 20, frame.height});
    m_Menu->scrollEnabled = false;
    m_Menu->autoresizingMask = UIViewAutoresizingFlexibleWidth;
    view->AddSubview(m_Menu.get());
}

void ChooseVerifyMethodViewController::didSelection(const std::string&, int index)
{
    std::unique_ptr<AccountSafeTableViewController> screen;
    if (index == 0)
        screen = std::make_unique<VerifyPsdAnswerViewController>();
    else if (index == 1)
        screen = std::make_unique<VerifyPhoneFirstViewController>();
    else
        return;
    screen->setNextViewController(std::make_unique<ChangePwdViewController>());
    UINavigationController* navigation = NavigationController();
    if (navigation == nullptr)
        return;
    // Screens made before stay until this one goes: the navigation
    // controller may still hold one on its way out.
    if (m_Pushed)
        m_Made.push_back(std::move(m_Pushed));
    m_Pushed = std::move(screen);
    navigation->PushViewController(m_Pushed.get(), true);
}
}  // namespace tarnwel
