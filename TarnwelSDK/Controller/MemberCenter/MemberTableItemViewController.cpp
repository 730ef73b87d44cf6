#include "TarnwelSDK/Controller/MemberCenter/MemberTableItemViewController.h"

#include "Platform/Native/UIKit/NavigationController.h"
#include "Platform/Native/UIKit/Notifications.h"
#include "TarnwelSDK/Controller/Login/LoginPanelSupport.h"
#include "TarnwelSDK/External/JsonValue.h"
#include "TarnwelSDK/TarnwelAPI/TarnwelAPI.h"
#include "TarnwelSDK/TarnwelAPI/TarnwelLog.h"
#include "TarnwelSDK/TarnwelAPI/ZQUtil.h"

namespace tarnwel
{
namespace
{
void SetPatternBackground(UIView& view)
{
    if (std::shared_ptr<UIImage> background = ZQUtil::imageNamed(std::string("bg.png")))
        view.backgroundColor = UIColor::Pattern(background);
}

bool IsPhone()
{
    return InterfaceIdiom() != UIUserInterfaceIdiomPad;
}
}  // namespace

MemberCentreInformation MemberCentreInformation::Current()
{
    MemberCentreInformation info;
    std::optional<JsonValue> stored = ZQUtil::getMemberCenterInfomation();
    if (!stored || !stored->IsObject())
        return info;
    info.phoneBound = BoolValue(ObjectForKey(*stored, "bind_mobile"));
    if (const JsonValue* question = stored->Find("pwd_question"))
        info.questionSet = question->IsString() && !question->string().empty();
    if (const JsonValue* number = stored->Find("member_num"); number != nullptr && number->IsString())
        info.memberNumber = number->string();
    return info;
}

std::string FailureText(const Notification& notification)
{
    std::shared_ptr<const JsonValue> reply = TarnwelAPI::ResponseOf(notification);
    if (reply && reply->IsObject())
        if (const JsonValue* message = reply->Find("error_msg"); message != nullptr && message->IsString())
            return message->string();
    return kNetworkTroubleText;
}

void MemberTableItemViewController::ViewDidLoad()
{
    if (UINavigationController* navigation = NavigationController())
        navigation->SetNavigationBarHidden(false, false);
    UIViewController::ViewDidLoad();
    // No iOS 7 layout flags (no extended edges, opaque bars excluded): the
    // stand-in's navigation bar takes no room above a page, so a page
    // already starts where those flags would put it.
    m_Back = ZQBaseView::leftBarButtonItemWithTitle("返回");
    NavigationItem().leftBarButtonItem = m_Back.item;
    m_Back.button->AddTarget(this, &MemberTableItemViewController::backButtonTaped, UIControlEventTouchUpInside);
    SetPatternBackground(*view);
}

void MemberTableItemViewController::backButtonTaped(UIControl*)
{
    UINavigationController* navigation = NavigationController();
    if (navigation == nullptr)
        return;
    if (isInsertByShotCut)
        navigation->DismissViewController(true);
    else
        navigation->PopViewController(true);
}

AccountSafeTableViewController::~AccountSafeTableViewController()
{
    *m_Alive = false;
    if (m_Observing)
        NotificationCenter::DefaultCenter().RemoveObserver(static_cast<const void*>(this));
}

void AccountSafeTableViewController::LoadView()
{
    auto scroll = std::make_unique<ZQScrollView>(CGRect {0, 0, 320, 568});
    scroll->showsHorizontalScrollIndicator = false;
    scroll->showsVerticalScrollIndicator = false;
    SetView(std::move(scroll));
}

ZQScrollView* AccountSafeTableViewController::scrollView() const
{
    return dynamic_cast<ZQScrollView*>(view);
}

void AccountSafeTableViewController::ViewDidLoad()
{
    UIViewController::ViewDidLoad();
    // No iOS 7 layout flags, as for the menu pages above.
    m_Back = ZQBaseView::leftBarButtonItemWithTitle("返回");
    NavigationItem().leftBarButtonItem = m_Back.item;
    m_Back.button->AddTarget(this, &AccountSafeTableViewController::backButtonTaped, UIControlEventTouchUpInside);
    SetPatternBackground(*view);
}

void AccountSafeTableViewController::ViewDidAppear(bool animated)
{
    UIViewController::ViewDidAppear(animated);
    if (!IsPhone() || m_Observing)
        return;
    m_Observing = true;
    NotificationCenter& center = NotificationCenter::DefaultCenter();
    center.AddObserver(this, &AccountSafeTableViewController::keyboardDidShow, "UITextFieldTextDidBeginEditingNotification");
    center.AddObserver(this, &AccountSafeTableViewController::keyboardDidHide, "UIKeyboardWillHideNotification");
}

void AccountSafeTableViewController::ViewWillDisappear(bool animated)
{
    UIViewController::ViewWillDisappear(animated);
    if (UINavigationController* navigation = NavigationController())
        navigation->SetNavigationBarHidden(false, false);
    ZQUtil::endAllEditting();
    if (m_Observing)
    {
        m_Observing = false;
        NotificationCenter::DefaultCenter().RemoveObserver(static_cast<const void*>(this));
    }
}

void AccountSafeTableViewController::keyboardDidShow(const Notification& notification)
{
    if (!InterfaceIsLandscape() || scrollView() == nullptr)
        return;
    const auto* field = static_cast<const UIView*>(notification.object);
    if (field == nullptr)
        return;
    const CGPoint at = field->ConvertPoint({0, 0}, view);
    scrollView()->SetContentOffset({0, at.y - 20}, true);
}

void AccountSafeTableViewController::keyboardDidHide(const Notification&)
{
    if (InterfaceIsLandscape() && scrollView() != nullptr)
        scrollView()->SetContentOffset({0, 0}, true);
}

void AccountSafeTableViewController::backButtonTaped(UIControl*)
{
    if (UINavigationController* navigation = NavigationController())
        navigation->PopViewController(true);
}

void AccountSafeTableViewController::goback()
{
    ZQUtil::messageBox("设置成功");
    if (UINavigationController* navigation = NavigationController())
        navigation->PopToRootViewController(true);
    NotificationCenter::DefaultCenter().Post(kMCRefreshUserInformationNotification, nullptr);
}

void AccountSafeTableViewController::pushNext()
{
    if (!nextViewController)
    {
        TarnwelLog(__FILE__, __LINE__, __func__, "a verification without a screen to follow pushes nothing");
        return;
    }
    if (UINavigationController* navigation = NavigationController())
        navigation->PushViewController(nextViewController.get(), true);
}

void AccountSafeTableViewController::DidRotateFromInterfaceOrientation(int from)
{
    UIViewController::DidRotateFromInterfaceOrientation(from);
    layoutViewToInterfaceOrientation(UIApplication::Shared().statusBarOrientation);
}

void AccountSafeTableViewController::layoutViewToInterfaceOrientation(int orientation)
{
    if (!IsPhone() || scrollView() == nullptr)
        return;
    scrollView()->contentSize = UIInterfaceOrientationIsLandscape(orientation) ? CGSize {400, 400} : CGSize {320, 400};
}

UILabel* AccountSafeTableViewController::AddFormLabel(float y, const std::string& text)
{
    auto label = std::make_unique<UILabel>(CGRect {13, y, view->Frame().width - 26, 30});
    label->font = UIFont::SystemFont(15);
    label->textColor = UIColor::FromRGBA(75.0f / 255, 75.0f / 255, 75.0f / 255, 1);
    label->backgroundColor = UIColor::Clear();
    label->text = text;
    UILabel* shown = label.get();
    view->AddSubview(shown);
    m_Owned.push_back(std::move(label));
    return shown;
}

ZQBaseTextField* AccountSafeTableViewController::AddFormField(float y, const std::string& image, const std::string& placeholder,
                                                              UITextFieldDelegate* delegate)
{
    auto field = ZQBaseTextField::textFieldWithLeftImage(image, placeholder, {13, y, view->Frame().width - 26, 46});
    field->background = StretchedImage("tqx_password-box_under.png", 5, 5);
    field->autoresizingMask = UIViewAutoresizingFlexibleWidth;
    field->delegate = delegate;
    ZQBaseTextField* shown = field.get();
    view->AddSubview(shown);
    m_Owned.push_back(std::move(field));
    return shown;
}

UIButton* AccountSafeTableViewController::AddMainButton(float y, const std::string& title)
{
    std::unique_ptr<UIButton> button = ZQBaseView::bigLightBlueButtonWithTitle(title);
    CGRect frame = button->Frame();
    button->SetFrame({13, y, view->Frame().width - 26, frame.height > 0 ? frame.height : 48});
    button->autoresizingMask = UIViewAutoresizingFlexibleWidth;
    UIButton* shown = button.get();
    view->AddSubview(shown);
    m_Owned.push_back(std::move(button));
    return shown;
}

void AccountSafeTableViewController::SlideForm(bool up)
{
    if (view->Frame().height != 320 || !IsPhone())
        return;
    AnimatePanelToY(view, up ? -100 : 0, 0.2);
}
}  // namespace tarnwel
