/*
 * Runs a registration form with three modes, phone, user name and e-mail, where m_Type decides the
 * look, the input rules and the requests. Phone and e-mail go through a chain in which each
 * successful reply starts the next step: account check, code request, then the pushed
 * ZQRegisterSuccessVC. A user name is registered directly, and a failed reply may bring up a
 * picture code page that repeats the request with the code. Changing mode rebuilds the bottom bar
 * and empties the fields they all share.
 */
#include "TarnwelSDK/Controller/Login/ZQRegisterVC.h"

#include <algorithm>

#include "Platform/Native/UIKit/NavigationController.h"
#include "TarnwelSDK/Controller/Login/VerifiCodeController.h"
#include "TarnwelSDK/Controller/Login/ZQRegisterSuccessVC.h"
#include "TarnwelSDK/TarnwelAPI/TarnwelAPI.h"
#include "TarnwelSDK/TarnwelAPI/ZQUtil.h"

namespace tarnwel
{
namespace
{
constexpr float kBarRowY = 12;
constexpr float kBarRowHeight = 22;
constexpr double kPanelMoveSeconds = 0.3;

// The parts of the form that differ by mode; changeRegisterTab applies them to the title and the
// first field.
struct ModeLook
{
    const char* title;
    const char* placeholder;
    const char* icon;
};

// Any type other than e-mail or user name gets the phone look.
ModeLook LookOf(int type)
{
    switch (type)
    {
        case ZQRegisterVC::kEmail: return {"邮箱注册", "请输入你的邮箱", "tqx_login_email1"};
        case ZQRegisterVC::kUserName: return {"用户名注册", "请设定用户名", "tqx_login_userName1"};
        default: return {"手机号注册", "请输入你的手机号", "tqx_login_phone"};
    }
}

// The count is capped, so a paste that is refused for its length shows the limit and not its own
// size. An empty field gives "0/10".
std::string Counter(size_t length)
{
    return std::to_string(std::min(length, ZQRegisterVC::kUserNameLength)) + "/10";
}
}  // namespace

// Defined here, where the two pages this one opens are complete types.
ZQRegisterVC::ZQRegisterVC() = default;

ZQRegisterVC::~ZQRegisterVC()
{
    // The API listeners and the keyboard observers call into this object, so both are removed
    // first.
    TarnwelAPI::clearListener(this);
    NotificationCenter::DefaultCenter().RemoveObserver(this);
    // The fields are null if the view never loaded. Otherwise they hold a raw delegate pointer to
    // this page, and the first one a raw pointer to m_Word, so these are cut before the members
    // are destroyed.
    if (m_First)
    {
        m_First->delegate = nullptr;
        m_First->SetRightView(nullptr);
    }
    if (m_Password)
        m_Password->delegate = nullptr;
}

void ZQRegisterVC::ViewDidLoad()
{
    UIViewController::ViewDidLoad();
    view->backgroundColor = UIColor::Clear();
    view->SetFrame(UIScreen::MainScreen()->bounds);
    if (UINavigationController* navigation = NavigationController())
        navigation->SetNavigationBarHidden(true, false);
    const float width = DialogPanelWidth();
    m_Main = std::make_unique<UIView>(CGRect {0, 0, width, kHeight});
    m_Main->backgroundColor = ZQUtil::backgroundColor();
    m_Main->Layer().cornerRadius = 1.5f;
    m_Main->SetClipsToBounds(true);
    view->AddSubview(m_Main.get());
    addSubviews();
    // Made but not yet added to the panel; the first changeRegisterTab attaches it. That call
    // needs the fields from addSubviews, this bar and m_Type, so it comes last.
    m_Bottom = std::make_unique<UIView>(CGRect {0, kHeight - 40, width, 40});
    m_Bottom->backgroundColor = ZQUtil::backgroundColor();
    m_Type = kPhone;
    changeRegisterTab();
}

// Creates the parts that live as long as the page, in their phone look. Whatever depends on the
// offered methods is left to changeRegisterTab.
void ZQRegisterVC::addSubviews()
{
    const float width = m_Main->Frame().width;
    m_Title = std::make_unique<UILabel>(CGRect {(width - 100) / 2, 0, 100, 38});
    m_Title->textAlignment = NSTextAlignmentCenter;
    m_Title->font = UIFont::SystemFont(17);
    m_Title->textColor = ZQUtil::colorWithHex("6d808d");
    m_Title->backgroundColor = ZQUtil::backgroundColor();
    // This text stays when no other method is offered, since changeRegisterTab then leaves the
    // title alone.
    m_Title->text = "手机号注册";
    m_Main->AddSubview(m_Title.get());
    m_Close = ZQBaseView::closeButton();
    m_Close->SetFrame({width - m_Close->Frame().width - 28, 0, 50, 38});
    m_Close->AddTarget(this, &ZQRegisterVC::quitLogin, UIControlEventTouchUpInside);
    m_Main->AddSubview(m_Close.get());

    m_First = ZQBaseTextField::textFieldWithLeftImage("", "请输入你的手机号", {13, 38, width - 26, kLoginFieldHeight});
    m_First->setLeftImageWithImageName("tqx_login_phone");
    m_First->background = StretchedImage("tqx_Account-box_on.png", 4, 4);
    m_First->returnKeyType = UIReturnKeyNext;
    m_Password = ZQBaseTextField::textFieldWithLeftImage("tqx_register_pwd", "请设定密码",
                                                         {13, 38 + kLoginFieldHeight, width - 26, kLoginFieldHeight});
    m_Password->background = StretchedImage("tqx_password-box_under.png", 4, 4);
    m_Password->returnKeyType = UIReturnKeyDone;
    // Typed characters start hidden or shown according to m_IsShowPsd, which onShowPsd flips
    // later.
    m_Password->secureTextEntry = !m_IsShowPsd;
    for (ZQBaseTextField* field : {m_First.get(), m_Password.get()})
    {
        field->autocapitalizationType = kAutocapitalizationNone;
        field->autocorrectionType = kAutocorrectionNo;
        field->keyboardType = UIKeyboardTypeDefault;
        field->delegate = this;
        m_Main->AddSubview(field);
    }
    m_Eye = std::make_unique<UIButton>(CGRect {10, kLoginFieldHeight / 4 - 4, 60, kLoginFieldHeight / 2 + 4}, UIButtonTypeCustom);
    m_Eye->SetImage(ZQUtil::imageNamed(std::string("tqx_show_psd_off")), UIControlStateNormal);
    m_Eye->AddTarget(this, &ZQRegisterVC::onShowPsd, UIControlEventTouchUpInside);
    m_Password->SetRightView(m_Eye.get());
    m_Password->rightViewMode = UITextFieldViewModeAlways;

    m_Register = ZQBaseView::bigOrangeButtonWithTitle("注  册");
    m_Register->SetFrame({23, 136, width - 46, 40});
    m_Register->AddTarget(this, &ZQRegisterVC::tryToRegist, UIControlEventTouchUpInside);
    m_Main->AddSubview(m_Register.get());
}

// Rebuilds the bottom bar from nothing for the current m_Type and, if another method is offered,
// resets the form as well. Callers set m_Type first. The bar's views are owned through Keep, while
// members such as m_EmailIcon are plain pointers to them.
void ZQRegisterVC::changeRegisterTab()
{
    // Loops over a copy, because each removal changes the bar's own list of subviews.
    for (UIView* part : std::vector<UIView*>(m_Bottom->Subviews()))
        part->RemoveFromSuperview();
    if (!m_BarParts.empty())
    {
        // The icon whose tap led here is among these parts and its handler is still running, so
        // destroying it now would pull it from under that call. The parts move to a shared vector
        // that is emptied from the main queue afterwards; sharing keeps the lambda copyable.
        auto retired = std::make_shared<std::vector<std::unique_ptr<UIView>>>(std::move(m_BarParts));
        m_BarParts.clear();
        MainQueue::Get().PerformAfterDelay([retired] { retired->clear(); }, 0);
    }
    // These point into the retired parts and would dangle once those are freed.
    m_PhoneIcon = m_UserNameIcon = m_EmailIcon = nullptr;
    m_OtherLabel = nullptr;
    const float barWidth = m_Bottom->Frame().width;
    m_Bottom->AddSubview(Keep(SeparatorLine({7, 4, barWidth - 14, 2})));
    // The field has to let go of the counter label before the label is destroyed.
    if (m_First->RightView() == m_Word.get())
        m_First->SetRightView(nullptr);
    m_Word.reset();

    std::optional<ZQInitInfo> info = ZQUtil::getInInfo();
    // Without init info there is no method list. With neither method found, the block below is
    // skipped: the bar holds only the separator and the link, and the typed text is kept.
    const Raw methods = info ? info->third_regists : std::nullopt;
    const std::optional<third_login> byName = OfferedMethod(methods, 2);
    const std::optional<third_login> byEmail = OfferedMethod(methods, 3);
    if (byName || byEmail)
    {
        auto label = std::make_unique<UILabel>(CGRect {13, kBarRowY, 90, kBarRowHeight});
        label->text = "其他注册方式:";
        label->textColor = ZQUtil::colorWithHex("909090");
        label->font = UIFont::SystemFont(13);
        label->backgroundColor = UIColor::Clear();
        m_OtherLabel = Keep(std::move(label));
        m_Bottom->AddSubview(m_OtherLabel);
        // The current mode's icon is still created but with no width, so the others close up. In
        // phone mode the icons start at 103, 103 and 143; in user name mode at 103, 143 and 143.
        auto widthOf = [this](int type) { return m_Type == type ? 0.0f : 40.0f; };

        const ModeLook look = LookOf(m_Type);
        m_Title->text = look.title;
        m_First->placeholder = look.placeholder;
        m_Password->placeholder = "请设定密码";
        // The text is dropped because each mode checks the first field by different rules.
        m_First->SetText("");
        m_Password->SetText("");
        m_First->setLeftImageWithImageName(look.icon);
        m_Password->setLeftImageWithImageName("tqx_register_pwd");
        m_First->SetRightView(nullptr);
        if (m_Type == kEmail || m_Type == kUserName)
        {
            CGRect frame = m_First->Frame();
            frame.width = m_Main->Frame().width - 26;
            m_First->SetFrame(frame);
        }
        if (m_Type == kUserName)
        {
            m_Word = std::make_unique<UILabel>(CGRect {0, 0, 40, m_First->Frame().height});
            m_Word->backgroundColor = UIColor::Clear();
            m_Word->textColor = UIColor::Gray();
            m_Word->font = UIFont::SystemFont(13);
            m_First->SetRightView(m_Word.get());
            // The counter stays hidden, and has no text, until TextFieldShouldBeginEditing fills
            // and shows it.
            m_First->rightViewMode = UITextFieldViewModeNever;
        }

        const float labelRight = 13 + 90;
        auto phone = std::make_unique<UIButton>(CGRect {labelRight, kBarRowY, widthOf(kPhone), kBarRowHeight}, UIButtonTypeCustom);
        phone->SetImage(ZQUtil::imageNamed(std::string("tqx_login_phone")), UIControlStateNormal);
        phone->SetImage(ZQUtil::imageNamed(std::string("tqx_login_phone_pressed")), UIControlStateHighlighted);
        phone->AddTarget(this, &ZQRegisterVC::phoneRegister, UIControlEventTouchUpInside);
        m_PhoneIcon = Keep(std::move(phone));
        m_Bottom->AddSubview(m_PhoneIcon);
        float x = labelRight + widthOf(kPhone);
        // Makes one icon at x and moves x on by the width used, so the order of the calls is the
        // order on screen. Touch down and touch up outside only change the pressed look; the
        // tapped handler changes the mode.
        auto addIcon = [&](const third_login& method, int type, const char* normal, const char* pressed, int mode,
                           void (ZQRegisterVC::*tapped)(UIControl*)) {
            MethodIcon icon = MakeMethodIcon({x, kBarRowY, widthOf(type), kBarRowHeight}, method, normal, pressed, mode);
            icon.button->AddTarget(this, &ZQRegisterVC::downButton, UIControlEventTouchDown);
            icon.button->AddTarget(this, &ZQRegisterVC::upOutsideButton, UIControlEventTouchUpOutside);
            icon.button->AddTarget(this, tapped, UIControlEventTouchUpInside);
            x += widthOf(type);
            // The picture is a separate object that may be absent; when there is one, it has to be
            // kept alive beside its button.
            if (icon.picture)
                Keep(std::move(icon.picture));
            UIButton* button = Keep(std::move(icon.button));
            m_Bottom->AddSubview(button);
            return button;
        };
        if (byName)
            m_UserNameIcon = addIcon(*byName, kUserName, "tqx_login_userName1", "tqx_login_userName2",
                                     UIViewContentModeScaleToFill, &ZQRegisterVC::userNameRegister);
        if (byEmail)
            m_EmailIcon = addIcon(*byEmail, kEmail, "tqx_login_email1", "tqx_login_email2",
                                  UIViewContentModeScaleAspectFit, &ZQRegisterVC::emailRegister);
    }
    ArrowLink link = MakeArrowLink("已有账号", barWidth, kBarRowY, kBarRowHeight);
    link.button->AddTarget(this, &ZQRegisterVC::onRegister, UIControlEventTouchUpInside);
    Keep(std::move(link.arrow));
    m_Link = Keep(std::move(link.button));
    m_Bottom->AddSubview(m_Link);
    // True only the first time; later runs refill the bar where it already sits.
    if (m_Bottom->Superview() == nullptr)
        m_Main->AddSubview(m_Bottom.get());
}

void ZQRegisterVC::ViewDidAppear(bool animated)
{
    UIViewController::ViewDidAppear(animated);
    adjustSize();
    // On a pad the panel does not move for the keyboard, so nothing is observed. Elsewhere the
    // observers last from here to ViewWillDisappear, so the page ignores the keyboard while
    // another one covers it.
    if (IsPadIdiom())
        return;
    NotificationCenter& center = NotificationCenter::DefaultCenter();
    center.AddObserver(this, [this](const Notification& n) { keyboardWillShow(n); }, UIKeyboardWillShowNotification);
    center.AddObserver(this, [this](const Notification& n) { keyboardWillHide(n); }, UIKeyboardWillHideNotification);
}

void ZQRegisterVC::ViewWillDisappear(bool animated)
{
    UIViewController::ViewWillDisappear(animated);
    if (!IsPadIdiom())
        NotificationCenter::DefaultCenter().RemoveObserver(this);
}

void ZQRegisterVC::adjustSize()
{
    CentrePanel(m_Main.get(), view->Frame().size());
}

void ZQRegisterVC::keyboardWillShow(const Notification&)
{
    if (!InterfaceIsLandscape())
        return;
    // In landscape the title row slides off the top to make room: the register button, at 136 in
    // the panel, ends up at 95 in the view.
    AnimatePanelToY(m_Main.get(), -41, kPanelMoveSeconds);
}

void ZQRegisterVC::keyboardWillHide(const Notification&)
{
    if (!InterfaceIsLandscape())
        return;
    // Returns to the vertical centre: a 220 high panel in a 320 high view goes back to y = 50.
    AnimatePanelToY(m_Main.get(), (view->Frame().height - m_Main->Frame().height) / 2, kPanelMoveSeconds);
}

void ZQRegisterVC::WillAnimateRotationToInterfaceOrientation(int orientation, double duration)
{
    UIViewController::WillAnimateRotationToInterfaceOrientation(orientation, duration);
    adjustSize();
}

void ZQRegisterVC::quitLogin()
{
    if (dissapearBlock)
        dissapearBlock();
}

void ZQRegisterVC::onRegister(UIControl*)
{
    if (UINavigationController* navigation = NavigationController())
        navigation->PopViewController(false);
}

void ZQRegisterVC::onShowPsd(UIControl*)
{
    // The picture is chosen from the old value, so the names look swapped: while the password is
    // hidden, a tap picks the "on" picture, then the flag turns true and the field shows its text.
    m_Eye->SetImage(ZQUtil::imageNamed(std::string(m_IsShowPsd ? "tqx_show_psd_off" : "tqx_show_psd_on")),
                    UIControlStateNormal);
    m_IsShowPsd = !m_IsShowPsd;
    m_Password->secureTextEntry = !m_IsShowPsd;
}

// Needs no pressed-look reset like the other two, because the phone icon is a plain button with
// its own highlighted image.
void ZQRegisterVC::phoneRegister(UIControl*)
{
    m_Type = kPhone;
    changeRegisterTab();
}

void ZQRegisterVC::userNameRegister(UIControl* sender)
{
    // The look is reset before the mode changes, since changeRegisterTab takes this icon out of
    // the bar and retires it.
    SetMethodIconPressed(sender, false);
    m_Type = kUserName;
    changeRegisterTab();
}

void ZQRegisterVC::emailRegister(UIControl* sender)
{
    SetMethodIconPressed(sender, false);
    m_Type = kEmail;
    changeRegisterTab();
}

void ZQRegisterVC::downButton(UIControl* sender)
{
    SetMethodIconPressed(sender, true);
}

void ZQRegisterVC::upOutsideButton(UIControl* sender)
{
    SetMethodIconPressed(sender, false);
}

// Limits typing in the first field by mode; the password and e-mail text pass freely. Lengths are
// counted in UTF-16 units, the units in which NSRange counts.
bool ZQRegisterVC::ShouldChangeCharactersInRange(UITextField& field, NSRange range, const std::string& replacement)
{
    if (&field != m_First.get())
        return true;
    const size_t replacementLength = UTF16Length(replacement);
    const size_t current = UTF16Length(field.Text());
    // Guards the unsigned subtraction. Replacing 2 of 4 characters with 3 keeps 2, gives a length
    // of 5 and counts as growing.
    const size_t kept = current > range.length ? current - range.length : 0;
    const size_t length = kept + replacementLength;
    // Only an edit that adds text can be refused for length, so text that is already too long can
    // still be shortened.
    const bool grows = replacementLength > range.length;
    if (m_Type == kPhone)
    {
        if (grows && length > kPhoneLength)
            return false;
        // A deletion has an empty replacement, in which no bad character is found, so it passes.
        return replacement.find_first_not_of("0123456789") == std::string::npos;
    }
    if (m_Type == kUserName)
    {
        // Updated before the decision, so a refused edit also sets it; Counter keeps the number
        // within the limit.
        if (m_Word)
            m_Word->text = Counter(length);
        return !(grows && length > kUserNameLength);
    }
    return true;
}

bool ZQRegisterVC::TextFieldShouldBeginEditing(UITextField& field)
{
    if (m_Type == kUserName && &field == m_First.get() && m_Word)
    {
        field.rightViewMode = UITextFieldViewModeAlways;
        m_Word->text = Counter(UTF16Length(field.Text()));
    }
    return true;
}

bool ZQRegisterVC::TextFieldShouldReturn(UITextField& field)
{
    if (&field == m_Password.get())
        tryToRegist();
    return true;
}

// Checks the form and reports only the first problem, empty fields before wrong formats. If all is
// well it sends the first request for the mode, with the listener set beforehand so that no answer
// is missed.
void ZQRegisterVC::tryToRegist()
{
    const std::string account = m_First->Text();
    const std::string password = m_Password->Text();
    struct Checks
    {
        const char* missing;
        bool (*valid)(const std::string&);
        const char* invalid;
    };
    const Checks checks = m_Type == kEmail      ? Checks {"请输入邮箱", &ZQUtil::validateEmailAddress, "邮箱地址格式不正确"}
                          : m_Type == kUserName ? Checks {"请输入用户名", &ZQUtil::validateUserName,
                                                          kUserNameRuleText}
                                                : Checks {"请输入手机号", &ZQUtil::validateMobile, "手机号格式不正确"};
    UIView* panel = m_Main.get();
    if (account.empty())
        return RefuseForm(panel, checks.missing);
    if (password.empty())
        return RefuseForm(panel, "请输入密码");
    if (!checks.valid(account))
        return RefuseForm(panel, checks.invalid, m_First.get());
    if (!ZQUtil::validatePassword(password))
        return RefuseForm(panel, kPasswordRuleText, m_Password.get());
    // A user name skips the account check and the code step: this request is the registration
    // itself, sent at first without a picture code.
    if (m_Type == kUserName)
    {
        ListenOnce(kUserNameRegisterTag, this, &ZQRegisterVC::userNameRegirsterWithResult);
        TarnwelAPI::RegisterAccountWithUserid(account, password, std::nullopt);
    }
    else
    {
        ListenOnce(kCheckAccountTag, this, &ZQRegisterVC::checkAcountWithResult);
        TarnwelAPI::checkAccountIsExist(account, m_Type == kEmail ? "3" : "2");
    }
    ZQUtil::showHub();
}

void ZQRegisterVC::checkAcountWithResult(const Notification& reply)
{
    ZQUtil::hideHub();
    if (!TarnwelAPI::isSuccessNotification(reply))
        return ShowReplyFailure(m_Main.get(), reply);
    // The mode and both fields are read again here, not carried over from tryToRegist, so they
    // must still hold what was checked there.
    if (m_Type == kPhone)
    {
        ListenOnce(kPhoneCodeTag, this, &ZQRegisterVC::requestCaptcha);
        TarnwelAPI::VerficationCodeWithRegistPhone(m_First->Text(), "1");
    }
    else
    {
        ListenOnce(kEmailCodeTag, this, &ZQRegisterVC::requestCaptcha);
        TarnwelAPI::VerficationCodeWithRegistEmail(m_First->Text(), m_Password->Text(), "1");
    }
    ZQUtil::showHub();
}

void ZQRegisterVC::requestCaptcha(const Notification& reply)
{
    ZQUtil::hideHub();
    TarnwelAPI::clearlistenTag(kPhoneCodeTag, this);
    TarnwelAPI::clearlistenTag(kEmailCodeTag, this);
    if (!TarnwelAPI::isSuccessNotification(reply))
        return ShowReplyFailure(m_Main.get(), reply);
    auto step = std::make_unique<ZQRegisterSuccessVC>();
    // Must precede the push, because the next page builds its layout from this mode when its view
    // loads.
    step->setAccountInfo(m_First->Text(), m_Password->Text(), m_Type);
    if (dissapearBlock)
        step->dissapearBlock = dissapearBlock;
    UINavigationController* navigation = NavigationController();
    // Without a navigation controller the new page is simply dropped and this one stays as it is.
    if (navigation == nullptr)
        return;
    navigation->PushViewController(step.get(), false);
    // The push was given a raw pointer, so this member keeps the page alive. An earlier code page
    // is freed only now, after the new one has been pushed.
    m_CodeStep = std::move(step);
}

void ZQRegisterVC::userNameRegirsterWithResult(const Notification& reply)
{
    ZQUtil::hideHub();
    if (!TarnwelAPI::isSuccessNotification(reply))
    {
        // A failure that carries a web address under "vcode_url" asks for a picture code and is
        // not shown as an error. A missing response, a non-object or any other value falls through
        // to the usual message.
        std::shared_ptr<const JsonValue> response = TarnwelAPI::ResponseOf(reply);
        std::optional<JsonValue> address;
        if (response && response->IsObject())
            address = SafeObjectForKey(*response, "vcode_url");
        if (address && IsWebAddress(FormatValue(address)))
            return pushVcodeView(FormatValue(address));
        return ShowReplyFailure(m_Main.get(), reply);
    }
    std::optional<UserInfomation> user = KeepRegisteredUser(reply);
    // The tag is cleared only on success, because the repeated request in pushVcodeView sets no
    // listener of its own.
    TarnwelAPI::clearlistenTag(kUserNameRegisterTag, this);
    // The account is kept in any case, but login follows only if the form is still in user name
    // mode.
    if (m_Type == kUserName && user)
        FinishRegistrationAndLogIn(user->mid.value_or(""), dissapearBlock);
}

void ZQRegisterVC::pushVcodeView(const std::string& address)
{
    // A further failure while the picture code page is open must not stack a second one on top.
    if (m_Captcha && m_Captcha->PresentingViewController() != nullptr)
        return;
    auto captcha = std::make_unique<VerifiCodeController>(address);
    captcha->modalPresentationStyle = UIModalPresentationCurrentContext;
    // Dismissing does not destroy the page: m_Captcha holds it until another replaces it, so it
    // outlives its own callback.
    captcha->dissapear = [this] { DismissViewController(false); };
    captcha->vcodeConfirm = [this](const std::string& code) {
        // Repeats the registration with the fields as they stand plus the typed code; the answer
        // goes to userNameRegirsterWithResult again.
        TarnwelAPI::RegisterAccountWithUserid(m_First->Text(), m_Password->Text(), code);
    };
    PresentViewController(captcha.get(), false);
    // Moving the pointer leaves the object where it is, so the presented page stays valid and is
    // now owned here.
    m_Captcha = std::move(captcha);
    TarnwelAPI::getVerifiCode(address);
}
}  // namespace tarnwel
