/*
 * Builds the login panel once, in the constructor, and then answers its taps, return keys and one
 * notification. Submitting goes through tryLogin, which remembers the name in a static shared by
 * every box, runs dissapearBlock and then calls the API. The other screens are opened by
 * showUsersTable or Push, and m_Opened keeps the latest one alive. Views and targets are linked by
 * raw pointers while the box's unique_ptr members own the views, so the destructor has to undo the
 * links that lead back to the box.
 */
#include "TarnwelSDK/Controller/Login/LoginBoxView.h"

#include "TarnwelSDK/Controller/Login/LoginScreens.h"
#include "TarnwelSDK/Controller/Login/ZQRegisterVC.h"
#include "TarnwelSDK/Controller/MemberCenter/EmbeddedWebpageViewController.h"
#include "TarnwelSDK/External/Encodings.h"
#include "TarnwelSDK/Platform/ZQPlatform.h"
#include "TarnwelSDK/TarnwelAPI/TarnwelAPI.h"

namespace tarnwel
{
namespace
{
constexpr float kBoxTitleHeight = 38;
constexpr float kBoxRowHeight = 36;

// A function-local static, so all boxes of the process share one name and it outlives each of
// them. It is nullopt until the first submit that passes the field checks. The reference is
// mutable because tryLogin assigns through it.
std::optional<std::string>& LastUsername()
{
    static std::optional<std::string> name;
    return name;
}

// A missing key reads as an empty string, so CheckAccountStore treats two entries that both lack
// "mid" as equal.
std::string ValueOr(const Entry& entry, const char* key)
{
    auto it = entry.find(key);
    return it != entry.end() ? it->second : std::string();
}
}  // namespace

const std::optional<std::string>& LoginBoxView::lastUsername()
{
    return LastUsername();
}

void LoginBoxView::ForgetLastUsernameForTesting()
{
    LastUsername().reset();
}

LoginBoxView::LoginBoxView(const CGRect& frame)
    : UIView(frame)
{
    // Set before the children are made, because the title label and the bottom row copy this
    // colour.
    backgroundColor = ZQUtil::backgroundColor();
    Layer().cornerRadius = 2;
    SetClipsToBounds(true);
    const float width = frame.width;

    m_TitleView = std::make_unique<UIView>(CGRect {0, 0, width, kBoxTitleHeight});
    m_TitleView->backgroundColor = UIColor::Clear();
    const std::string title = "通行证:登录";
    const UIFont titleFont = UIFont::SystemFont(17);
    const float titleWidth = MeasureText(title, titleFont).width;
    m_Logo = std::make_unique<UIImageView>(ZQUtil::imageNamed(std::string("tqx_logo_big")));
    const CGSize logo = ImageSize(m_Logo->image);
    // Centres logo and title as one group. With width 300, a logo of 24 and a title of 90, x is
    // (300 - 24 - 90 - 2) / 2 = 92; the label then runs from 116 to 208, which leaves 92 on the
    // right as well. Vertically the logo sits one point above the middle.
    m_Logo->SetFrame({(width - logo.width - titleWidth - 2) / 2, (kBoxTitleHeight - logo.height) / 2 - 1, logo.width,
                      logo.height});
    m_TitleLabel = std::make_unique<UILabel>(
        CGRect {m_Logo->Frame().x + logo.width, 0, titleWidth + 2, kBoxTitleHeight});
    m_TitleLabel->text = title;
    m_TitleLabel->font = titleFont;
    m_TitleLabel->textColor = ZQUtil::colorWithHex("6d808d");
    m_TitleLabel->backgroundColor = backgroundColor;
    m_Close = ZQBaseView::closeButton();
    // The button's original width has to be read before SetFrame replaces it with the wider touch
    // area. With width 300 and an image of 22, the new frame starts at 250 and ends at the right
    // edge.
    const float closeImage = m_Close->Frame().width;
    m_Close->SetFrame({width - closeImage - 13 - 15, 0, 50, kBoxTitleHeight});
    m_Close->AddTarget(this, &LoginBoxView::quitLogin, UIControlEventTouchUpInside);
    m_TitleView->AddSubview(m_Logo.get());
    m_TitleView->AddSubview(m_TitleLabel.get());
    m_TitleView->AddSubview(m_Close.get());
    AddSubview(m_TitleView.get());

    m_Input = std::make_unique<UIView>(CGRect {13, kBoxTitleHeight, width - 26, 2 * kLoginFieldHeight});
    m_Input->backgroundColor = UIColor::Clear();
    const float panel = width - 26;
    m_User = ZQBaseTextField::textFieldWithLeftImage("", "用户名/邮箱/手机号/澜号", {0, 0, panel, kLoginFieldHeight});
    m_User->returnKeyType = UIReturnKeyNext;
    m_User->background = StretchedImage("tqx_Account-box_on", 4, 4);
    m_Password = ZQBaseTextField::textFieldWithLeftImage("", "输入密码", {0, kLoginFieldHeight, panel, kLoginFieldHeight});
    m_Password->returnKeyType = UIReturnKeyDone;
    m_Password->secureTextEntry = true;
    m_Password->keyboardType = UIKeyboardTypeDefault;
    m_Password->background = StretchedImage("tqx_password-box_under", 4, 4);
    // Both fields report to the box, so the delegate methods tell them apart by address.
    for (ZQBaseTextField* field : {m_User.get(), m_Password.get()})
    {
        field->autocapitalizationType = kAutocapitalizationNone;
        field->autocorrectionType = kAutocorrectionNo;
        field->delegate = this;
        m_Input->AddSubview(field);
    }

    m_Dropdown = std::make_unique<UIButton>(CGRect {0, 0, kLoginFieldHeight, kLoginFieldHeight}, UIButtonTypeCustom);
    m_Dropdown->SetImage(ZQUtil::imageNamed(std::string("tqx_xiala")), UIControlStateNormal);
    m_Dropdown->AddTarget(this, &LoginBoxView::showUsersTable, UIControlEventTouchUpInside);
    m_User->SetRightView(m_Dropdown.get());
    // The drop-down arrow starts visible only if a last user is stored; updateInputViewsWithUser
    // can change that later.
    m_User->rightViewMode = ZQUtil::lastUserInformation() ? UITextFieldViewModeAlways : UITextFieldViewModeNever;

    m_PsdRight = std::make_unique<UIView>(CGRect {0, 0, 80, kLoginFieldHeight});
    m_PsdRight->backgroundColor = UIColor::Clear();
    // The button is 60 wide inside a holder of 80, which leaves 10 on each side, and half the
    // field's height, centred by the quarter above it.
    m_Forget = std::make_unique<UIButton>(CGRect {10, kLoginFieldHeight / 4, 60, kLoginFieldHeight / 2}, UIButtonTypeCustom);
    m_Forget->SetTitle("忘记密码?", UIControlStateNormal);
    m_Forget->TitleLabel().font = UIFont::SystemFont(10);
    m_Forget->SetTitleColor(ZQUtil::colorWithHex("acacac"), UIControlStateNormal);
    m_Forget->SetBackgroundImage(StretchedImage("tqx_forgetPsd_bg", 8, 8), UIControlStateNormal);
    m_Forget->SetBackgroundImage(StretchedImage("tqx_forgetPsd_bg_pressed", 8, 8), UIControlStateHighlighted);
    m_Forget->AddTarget(this, &LoginBoxView::rightButtonTapped, UIControlEventTouchUpInside);
    m_PsdRight->AddSubview(m_Forget.get());
    m_Password->SetRightView(m_PsdRight.get());
    m_Password->rightViewMode = UITextFieldViewModeAlways;
    AddSubview(m_Input.get());

    m_Login = ZQBaseView::bigOrangeButtonWithTitle("登  录");
    m_Login->SetFrame({23, kBoxTitleHeight + 2 * kLoginFieldHeight + 8, width - 46, 40});
    m_Login->AddTarget(this, &LoginBoxView::tryLogin, UIControlEventTouchUpInside);
    AddSubview(m_Login.get());

    addOtherButtons();
    // The lambda captures this, so the registration must not outlive the box; the destructor
    // removes it.
    NotificationCenter::DefaultCenter().AddObserver(
        this, [this](const Notification&) { quitLogin(); }, kZQLoginViewDisappearNotification);
    CheckAccountStore();
}

// Runs before the members are destroyed, so neither the notification centre nor a field being torn
// down can call back into a box that is going away.
LoginBoxView::~LoginBoxView()
{
    NotificationCenter::DefaultCenter().RemoveObserver(this);
    m_User->delegate = nullptr;
    m_Password->delegate = nullptr;
}

// Places the row against the box's lower edge, so its position follows from the frame height and
// not from the login button above it.
void LoginBoxView::addOtherButtons()
{
    const float width = Frame().width;
    m_Bottom = std::make_unique<UIView>(CGRect {0, Frame().height - kBoxRowHeight, width, kBoxRowHeight});
    m_Bottom->backgroundColor = backgroundColor;
    m_Separator = SeparatorLine({7, 0, width - 14, 2});
    m_Bottom->AddSubview(m_Separator.get());
    m_Register = MakeArrowLink("快速注册", width, 2, kBoxRowHeight - 2);
    m_Register.button->AddTarget(this, &LoginBoxView::onRegister, UIControlEventTouchUpInside);
    m_Bottom->AddSubview(m_Register.button.get());

    // Without initialisation info the method list is nullopt. A method that is not offered gets no
    // icon, and its button accessor then returns null.
    std::optional<ZQInitInfo> info = ZQUtil::getInInfo();
    const Raw methods = info ? info->third_logins : std::nullopt;
    m_QQMethod = OfferedMethod(methods, 3);
    m_WeiboMethod = OfferedMethod(methods, 4);
    // Touch down shows the pressed image, release outside restores it, and only release inside
    // starts the login.
    auto wire = [this](MethodIcon& icon, void (LoginBoxView::*tapped)(UIControl*)) {
        icon.button->AddTarget(this, &LoginBoxView::downButton, UIControlEventTouchDown);
        icon.button->AddTarget(this, &LoginBoxView::upOutsideButton, UIControlEventTouchUpOutside);
        icon.button->AddTarget(this, tapped, UIControlEventTouchUpInside);
        m_Bottom->AddSubview(icon.button.get());
    };
    if (m_QQMethod)
    {
        m_QQ = MakeMethodIcon({0, 8, 40, 22}, *m_QQMethod, "tqx_login_qq", "tqx_login_qq_pressed",
                              UIViewContentModeScaleToFill);
        wire(m_QQ, &LoginBoxView::qqLogin);
    }
    if (m_WeiboMethod)
    {
        // Depends on the QQ icon having been decided first: Weibo stands at x 40 beside it, or
        // moves to 0 when there is none, so the row has no gap.
        m_Weibo = MakeMethodIcon({m_QQ.button ? 40.0f : 0.0f, 8, 40, 22}, *m_WeiboMethod, "tqx_login_webo",
                                 "tqx_login_webo_pressed", UIViewContentModeScaleToFill);
        wire(m_Weibo, &LoginBoxView::weboLogin);
    }
    AddSubview(m_Bottom.get());
}

// The two lists of the store must name the same accounts in the same
// order; when they do not, the accounts go from both, so that no name is
// shown with another account's stored value.
void LoginBoxView::CheckAccountStore()
{
    const std::vector<Entry> passwords = ZQUtil::allUserInformations().value_or(std::vector<Entry> {});
    const std::vector<Entry> names = ZQUtil::allMidUsers().value_or(std::vector<Entry> {});
    const std::vector<Entry>* doomed = nullptr;
    // Lists of different length cannot match, and the longer one names the accounts to drop. For
    // example, passwords {A, B} against names {A} removes A and B from both stores. With equal
    // lengths the first differing pair is enough: {A, B} against {B, A} stops at index 0 and
    // removes both.
    if (passwords.size() != names.size())
        doomed = passwords.size() > names.size() ? &passwords : &names;
    else
        for (size_t i = 0; i < passwords.size() && doomed == nullptr; ++i)
            if (ValueOr(passwords[i], "mid") != ValueOr(names[i], "mid"))
                doomed = &passwords;
    if (doomed == nullptr)
        return;
    // doomed points at one of the local copies, so removing accounts from the stores does not
    // disturb this loop.
    for (const Entry& account : *doomed)
    {
        ZQUtil::removeMid(ValueOr(account, "mid"));
        ZQUtil::removeUserWithMid(ValueOr(account, "mid"));
    }
}

// After a successful login the given account fills the name field; an empty one hides the
// drop-down and leaves the text alone. Otherwise the name last submitted comes back, so the player
// need not retype it, and the drop-down stays as it was.
void LoginBoxView::updateInputViewsWithUser(const Entry& user, bool lastSuccess)
{
    if (lastSuccess)
    {
        m_User->rightViewMode = user.empty() ? UITextFieldViewModeNever : UITextFieldViewModeAlways;
        if (!user.empty())
            m_User->SetText(ValueOr(user, "user"));
        return;
    }
    m_User->SetText(LastUsername().value_or(""));
}

void LoginBoxView::tryLogin()
{
    const std::string user = m_User->Text();
    const std::string password = m_Password->Text();
    // The name is checked first, so with both fields empty only the message about the name
    // appears. A rejected attempt leaves the screen open and the remembered name unchanged.
    if (user.empty())
    {
        ZQUtil::messageBox(m_Input.get(), "请输入帐号");
        return;
    }
    if (password.empty())
    {
        ZQUtil::messageBox(m_Input.get(), "请输入密码");
        return;
    }
    m_User->ResignFirstResponder();
    m_Password->ResignFirstResponder();
    // Stored before the outcome is known, which is what lets updateInputViewsWithUser restore the
    // name after a failed login.
    LastUsername() = user;
    if (dissapearBlock)
        dissapearBlock();
    // Uses only the local copies of the two texts, so the call does not depend on what
    // dissapearBlock did to the fields.
    TarnwelAPI::Login(user, password, std::nullopt, std::nullopt);
}

// Serves both the close button and the disappear notification; without a dissapearBlock it does
// nothing.
void LoginBoxView::quitLogin()
{
    if (dissapearBlock)
        dissapearBlock();
}

void LoginBoxView::showUsersTable(UIControl*)
{
    UIViewController* owner = ZQUtil::viewPresentController(this);
    if (owner == nullptr)
        return;
    auto table = std::make_unique<UsersTableController>();
    // Presented before the move, since table is null afterwards. Assigning m_Opened also destroys
    // the screen it held, so that happens only once the new one is up.
    owner->PresentViewController(table.get(), false);
    m_Opened = std::move(table);
}

// Takes ownership of the screen. If no navigation controller is found, the screen is destroyed on
// return and m_Opened keeps what it had.
void LoginBoxView::Push(std::unique_ptr<UIViewController> screen)
{
    UIViewController* owner = ZQUtil::viewPresentController(this);
    UINavigationController* navigation = owner != nullptr ? owner->NavigationController() : nullptr;
    if (navigation == nullptr)
        return;
    navigation->PushViewController(screen.get(), false);
    m_Opened = std::move(screen);
}

void LoginBoxView::rightButtonTapped(UIControl*)
{
    auto page = std::make_unique<EmbeddedWebpageViewController>();
    page->setForgetPsdRequest();
    Push(std::move(page));
}

void LoginBoxView::onRegister(UIControl*)
{
    auto screen = std::make_unique<ZQRegisterVC>();
    if (dissapearBlock)
        screen->dissapearBlock = dissapearBlock;
    Push(std::move(screen));
}

std::string LoginBoxView::QQAuthorizeURL()
{
    const ZQPlatform& platform = ZQPlatform::shared();
    const std::string& base = platform.qqAuthorizeBaseURLString;
    // rfind with position 0 can match only at the very start, so this is a prefix test. Passing it
    // also proves base is not empty, which url.back() below relies on.
    if (base.rfind("https://", 0) != 0 || platform.qqAppId.empty() || platform.qqRedirectURLString.empty())
        return {};
    // The path added below begins with a slash, so one at the end of the base is dropped to avoid
    // a double slash.
    std::string url = base;
    if (url.back() == '/')
        url.pop_back();
    return url + "/oauth2.0/authorize?response_type=token&client_id=" +
           NSStringEncode::URLEncodedString(platform.qqAppId).value_or("") +
           "&display=mobile&redirect_uri=" + NSStringEncode::URLEncodedString(platform.qqRedirectURLString).value_or("");
}

void LoginBoxView::qqLogin(UIControl* sender)
{
    SetMethodIconPressed(sender, true);
    const std::string address = QQAuthorizeURL();
    // An empty address means the settings are incomplete, so no page is created.
    if (address.empty())
        return;
    auto page = std::make_unique<EmbeddedWebpageViewController>();
    page->setQQLoginRequest(address);
    if (dissapearBlock)
        page->setCloseBlock(dissapearBlock);
    Push(std::move(page));
}

void LoginBoxView::weboLogin(UIControl* sender)
{
    SetMethodIconPressed(sender, true);
    auto page = std::make_unique<EmbeddedWebpageViewController>();
    // Unlike QQ, whose address is built from the platform settings, Weibo uses the address
    // delivered with the offered method, or an empty string if it has none.
    page->setWeiboLoginRequest(m_WeiboMethod ? m_WeiboMethod->url.value_or("") : std::string());
    if (dissapearBlock)
        page->setCloseBlock(dissapearBlock);
    Push(std::move(page));
}

void LoginBoxView::downButton(UIControl* sender)
{
    SetMethodIconPressed(sender, true);
}

void LoginBoxView::upOutsideButton(UIControl* sender)
{
    SetMethodIconPressed(sender, false);
}

void LoginBoxView::didRegistedNotification(const UserInfomation& user)
{
    // The parameter is a reference, and dissapearBlock may change or release what it refers to;
    // the copy keeps the user intact for loginSuccess.
    const UserInfomation kept = user;
    if (dissapearBlock)
        dissapearBlock();
    if (loginSuccess)
        loginSuccess(kept);
}

void LoginBoxView::TextFieldDidBeginEditing(UITextField& field)
{
    // Each new edit of the password starts from an empty field, while the user name keeps its text
    // for correction.
    if (&field == m_Password.get())
        field.SetText("");
    MakeFieldWindowKey(field);
}

// Return in the name field moves on to the password; in the password field it submits, just like
// the login button. The result is false either way because the key has been handled here.
bool LoginBoxView::TextFieldShouldReturn(UITextField& field)
{
    if (&field == m_User.get())
        m_Password->BecomeFirstResponder();
    else
        tryLogin();
    return false;
}
}  // namespace tarnwel
