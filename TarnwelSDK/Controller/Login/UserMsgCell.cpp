#include "TarnwelSDK/Controller/Login/UserMsgCell.h"

#include <cstdio>
#include <utility>

#include "Platform/Native/UIKit/Notifications.h"
#include "TarnwelSDK/Controller/Login/LoginPanelSupport.h"
#include "TarnwelSDK/Controller/Login/VerifiCodeController.h"
#include "TarnwelSDK/Platform/ZQPlatform.h"
#include "TarnwelSDK/TarnwelAPI/TarnwelAPI.h"
#include "TarnwelSDK/TarnwelAPI/ZQUtil.h"
#include "TarnwelSDK/TarnwelUIBase/ViewGeometry.h"

namespace tarnwel
{
namespace
{
constexpr float kLineHeight = 19;  // (77 - 25 - 14) / 2
constexpr float kStripHeight = 25;
constexpr float kStripLine = 1.5f;

std::unique_ptr<UILabel> Label(const CGRect& frame, const UIFont& font, const UIColor& colour, const std::string& text = {})
{
    auto label = std::make_unique<UILabel>(frame);
    label->font = font;
    label->textColor = colour;
    label->text = text;
    label->backgroundColor = UIColor::Clear();
    return label;
}

float TextWidth(const std::string& text, const UIFont& font)
{
    return MeasureText(text, font).width;
}

std::string DefaultImageName(bool isDefault)
{
    return isDefault ? "userchoose_default_selected" : "userchoose_default_normal";
}
}  // namespace

UserMsgCell::UserMsgCell(int style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier))
{
    backgroundColor = ZQUtil::backgroundColor();
    addSubviews();
}

UserMsgCell::~UserMsgCell()
{
    TarnwelAPI::clearListener(this);
    if (m_Field)
    {
        m_Field->delegate = nullptr;
        if (m_Field->IsFirstResponder())
            m_Field->ResignFirstResponder();
    }
    for (UIButton* button : {m_Edit.get(), m_Default.get(), m_Confirm.get()})
        if (button != nullptr)
            button->RemoveTarget(this);
    if (m_Tap)
        m_Tap->RemoveTarget(this);
    if (m_Captcha && m_Captcha->PresentingViewController() != nullptr)
        m_Captcha->DismissViewController(false);
}

void UserMsgCell::addSubviews()
{
    const float card = DialogPanelWidth() - 10;
    m_Container = std::make_unique<UIImageView>(CGRect {5, 5, card, kCardHeight});
    m_Container->image = StretchedImage("userchoose_list_normal", 6, 6);
    m_Container->highlightedImage = StretchedImage("userchoose_list_hightlighted", 6, 6);
    m_Container->userInteractionEnabled = true;
    m_Tap = std::make_unique<UITapGestureRecognizer>(this, &UserMsgCell::cellTapped);
    m_Container->AddGestureRecognizer(m_Tap.get());
    ContentView().AddSubview(m_Container.get());

    const UIFont bold = UIFont::BoldSystemFont(11);
    const UIFont small = UIFont::SystemFont(10);
    const UIColor grey = ZQUtil::colorWithHex("acacac");
    m_PassLabel = Label({7, 7, TextWidth("通行证:", bold), kLineHeight}, bold, UIColor::Black(), "通行证:");
    m_UserName = Label({m_PassLabel->Frame().MaxX() + 1, 7, 0, kLineHeight}, bold, ZQUtil::colorWithHex("ff7f21"));
    m_ZqMid = Label({m_UserName->Frame().MaxX(), 7, 0, kLineHeight}, small, grey);
    const float lastWidth = TextWidth("近期登录:", small);
    m_LastLabel = Label({7, 26, lastWidth, kLineHeight}, small, UIColor::Black(), "近期登录:");
    m_GameName = Label({lastWidth + 7 + 3, 26, card - lastWidth - 100, kLineHeight}, small, grey);
    m_Time = Label({card - 100 - 7, 26, 100, kLineHeight}, small, grey);
    m_Time->textAlignment = NSTextAlignmentRight;
    for (UIView* part : {static_cast<UIView*>(m_PassLabel.get()), static_cast<UIView*>(m_UserName.get()),
                         static_cast<UIView*>(m_ZqMid.get()), static_cast<UIView*>(m_LastLabel.get()),
                         static_cast<UIView*>(m_GameName.get()), static_cast<UIView*>(m_Time.get())})
        m_Container->AddSubview(part);

    const float strip = card - 10;
    m_Strip = std::make_unique<UIView>(CGRect {5, m_GameName->Frame().MaxY() + 5, strip, kStripHeight});
    m_Strip->backgroundColor = UIColor::Clear();
    m_Container->AddSubview(m_Strip.get());
    m_Separator = std::make_unique<UIImageView>(CGRect {0, 0, strip, kStripLine});
    m_Separator->backgroundColor = UIColor::Pattern(ZQUtil::imageNamed(std::string("tqx_login_sepline")));
    const float rowHeight = kStripHeight - kStripLine;
    const float remarkWidth = TextWidth("备注:", small);
    m_RemarkLabel = Label({2, kStripLine, remarkWidth, rowHeight}, small, UIColor::Black(), "备注:");
    m_OtherMsg = Label({m_RemarkLabel->Frame().MaxX() + 2, kStripLine, 80, rowHeight}, small,
                       ZQUtil::colorWithHex("787878"));
    m_Edit = std::make_unique<UIButton>(CGRect {m_OtherMsg->Frame().MaxX() + 7, kStripLine, 25, rowHeight});
    m_Edit->SetImage(ZQUtil::imageNamed(std::string("userchoose_editButton")), UIControlStateNormal);
    m_Edit->backgroundColor = UIColor::Clear();
    m_Edit->AddTarget(this, &UserMsgCell::editMsg, UIControlEventTouchUpInside);
    m_Default = std::make_unique<UIButton>(CGRect {strip - 65, kStripLine, 65, rowHeight});
    m_Default->SetTitle("默认登录", UIControlStateNormal);
    m_Default->SetTitleColor(UIColor::Black(), UIControlStateNormal);
    m_Default->TitleLabel().font = small;
    m_Default->SetImage(ZQUtil::imageNamed(DefaultImageName(false)), UIControlStateNormal);
    m_Default->imageEdgeInsets = {0, -2, 0, 0};
    m_Default->titleEdgeInsets = {2, 5, 0, 0};
    m_Default->backgroundColor = UIColor::Clear();
    m_Default->AddTarget(this, &UserMsgCell::setDefaultUser, UIControlEventTouchUpInside);
    for (UIView* part : {static_cast<UIView*>(m_Separator.get()), static_cast<UIView*>(m_RemarkLabel.get()),
                         static_cast<UIView*>(m_OtherMsg.get()), static_cast<UIView*>(m_Edit.get()),
                         static_cast<UIView*>(m_Default.get())})
        m_Strip->AddSubview(part);

    m_Field = std::make_unique<UITextField>(CGRect {m_OtherMsg->Frame().x, 4.5f, 120, 17.5f});
    m_Field->Layer().borderWidth = 1;
    m_Field->Layer().borderColor = ZQUtil::colorWithHex("ff7f21");
    m_Field->font = small;
    m_Field->returnKeyType = UIReturnKeyDone;
    m_Field->autocapitalizationType = kAutocapitalizationNone;
    m_Field->autocorrectionType = kAutocorrectionNo;
    m_Field->delegate = this;
    const float fieldHeight = m_Field->Frame().height;
    m_FieldLeft = std::make_unique<UIView>(CGRect {0, 0, 3, fieldHeight});
    m_FieldLeft->backgroundColor = UIColor::Clear();
    m_Confirm = std::make_unique<UIButton>(CGRect {0, 0, 40, fieldHeight});
    m_Confirm->backgroundColor = ZQUtil::colorWithHex("ff7f21");
    m_Confirm->SetTitle("确定", UIControlStateNormal);
    m_Confirm->SetTitleColor(UIColor::White(), UIControlStateNormal);
    m_Confirm->TitleLabel().font = small;
    m_Confirm->AddTarget(this, &UserMsgCell::trySendMsg, UIControlEventTouchUpInside);
    m_Field->SetLeftView(m_FieldLeft.get());
    m_Field->SetRightView(m_Confirm.get());
    m_Field->leftViewMode = UITextFieldViewModeAlways;
    m_Field->rightViewMode = UITextFieldViewModeAlways;

    m_SelectedBackground = std::make_unique<UIView>();
    m_SelectedBackground->backgroundColor = backgroundColor;
    selectedBackgroundView = m_SelectedBackground.get();
}

void UserMsgCell::setusername(const std::string& userName, const std::string& mid, const ZQEvenUsersInfo* otherInfo)
{
    m_Mid = mid;
    m_UserName->text = userName;
    setFrameWidth(*m_UserName, TextWidth(userName, m_UserName->font));
    const std::string number = "(澜号:" + mid + ")";
    m_ZqMid->text = number;
    m_ZqMid->SetFrame({m_UserName->Frame().MaxX() + 3, m_ZqMid->Frame().y, TextWidth(number, m_ZqMid->font),
                       m_ZqMid->Frame().height});
    if (otherInfo != nullptr)
    {
        m_GameName->text = otherInfo->lastAppName.value_or("");
        m_Time->text = otherInfo->lastTime.value_or("");
        const std::string remark = otherInfo->remark.value_or("");
        m_OtherMsg->text = remark.empty() ? kNoRemarkText : remark;
    }
    else
        m_OtherMsg->text = kNoRemarkText;
    const Entry chosen = ZQUtil::defaultUser();
    auto user = chosen.find("user");
    m_Default->SetImage(ZQUtil::imageNamed(DefaultImageName(user != chosen.end() && user->second == userName)),
                        UIControlStateNormal);
}

void UserMsgCell::cellTapped(UIGestureRecognizer*)
{
    if (!m_Mid || m_Mid->empty())
        return;
    // The switcher and the login screen go before the login starts; the
    // cell outlives this call (screens are freed a turn later).
    const std::string mid = *m_Mid;
    if (UIViewController* owner = ZQUtil::viewPresentController(this))
        owner->DismissViewController(false);
    NotificationCenter& center = NotificationCenter::DefaultCenter();
    center.Post(kZQLoginViewDisappearNotification, nullptr);
    ZQUtil::setIsAutoLogin(true);
    center.Post(kZQLoginOneUserNotification, &mid);
}

void UserMsgCell::setDefaultUser()
{
    m_Default->SetImage(ZQUtil::imageNamed(DefaultImageName(true)), UIControlStateNormal);
    ZQUtil::setDefaultMidIsSelected(m_Mid.value_or(""), true);
    NotificationCenter::DefaultCenter().Post(kZQUsersTableReloadCellNotification, nullptr);
}

void UserMsgCell::editMsg()
{
    m_OtherMsg->RemoveFromSuperview();
    m_Edit->RemoveFromSuperview();
    m_Field->SetText("");
    m_Strip->AddSubview(m_Field.get());
    m_Field->BecomeFirstResponder();
}

void UserMsgCell::ShowRemark()
{
    m_Field->RemoveFromSuperview();
    if (m_Strip->Subviews().size() <= 3)
    {
        m_Strip->AddSubview(m_OtherMsg.get());
        m_Strip->AddSubview(m_Edit.get());
    }
}

bool UserMsgCell::TextFieldShouldBeginEditing(UITextField& field)
{
    UIViewController* owner = ZQUtil::viewPresentController(this);
    if (owner != nullptr && field.Superview() != nullptr)
    {
        const CGRect inOwner = field.Superview()->ConvertRect(field.Frame(), owner->View());
        char bottom[64];
        std::snprintf(bottom, sizeof bottom, "%f", double(inOwner.MaxY()));
        const std::string text = bottom;
        NotificationCenter::DefaultCenter().Post(kZQTextFieldShouldBeginEditNotification, &text);
    }
    return true;
}

void UserMsgCell::TextFieldDidEndEditing(UITextField&)
{
    ShowRemark();
}

bool UserMsgCell::TextFieldShouldReturn(UITextField&)
{
    trySendMsg();
    return true;
}

void UserMsgCell::trySendMsg()
{
    const std::string remark = m_Field->Text();
    if (remark.empty())
    {
        ZQUtil::messageBox(this, kRemarkEmptyText);
        return;
    }
    m_Field->ResignFirstResponder();
    ShowRemark();
    TarnwelAPI::sendUserMsg(remark, m_Mid.value_or(""), std::nullopt);
    ListenOnce(kRemarkTag, this, &UserMsgCell::sendMsgResponse);
}

void UserMsgCell::sendMsgResponse(const Notification& notification)
{
    TarnwelAPI::clearlistenTag(kRemarkTag, this);
    if (TarnwelAPI::isSuccessNotification(notification))
    {
        const Entry saved {{"mid", m_Mid.value_or("")}, {"remark", m_Field->Text()}};
        NotificationCenter::DefaultCenter().Post(kZQUsersTableReloadDataNotification, &saved);
        return;
    }
    std::shared_ptr<const JsonValue> reply = TarnwelAPI::ResponseOf(notification);
    if (!reply || !reply->IsObject())
        return;
    std::optional<JsonValue> address = SafeObjectForKey(*reply, "vcode_url");
    if (address && address->IsString())
        pushVcodeView(address->string());
}

void UserMsgCell::pushVcodeView(const std::string& address)
{
    UIViewController* owner = ZQUtil::viewPresentController(this);
    if (owner == nullptr || owner->PresentedViewController() != nullptr)
        return;
    auto captcha = std::make_unique<VerifiCodeController>(address);
    captcha->modalPresentationStyle = UIModalPresentationCurrentContext;
    captcha->dissapear = [owner] { owner->DismissViewController(false); };
    captcha->vcodeConfirm = [this](const std::string& code) {
        TarnwelAPI::sendUserMsg(m_Field->Text(), m_Mid.value_or(""), code);
    };
    owner->PresentViewController(captcha.get(), false);
    m_Captcha = std::move(captcha);
    TarnwelAPI::getVerifiCode(address);
    ListenOnce(kRemarkTag, this, &UserMsgCell::sendMsgResponse);
}
}  // namespace tarnwel
