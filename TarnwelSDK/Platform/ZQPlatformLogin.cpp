// Logging in and out: the announcement step, automatic login with the saved
// account, the login screen, a saved account picked from a list, the picture
// code, every login reply, the banners over the game and the close-test box.
#include <algorithm>

#include "Platform/Native/UIKit/Packages.h"
#include "TarnwelSDK/Controller/Login/LoginScreens.h"
#include "TarnwelSDK/Controller/Login/LoginStatusView.h"
#include "TarnwelSDK/Platform/ZQAssistiveTouch.h"
#include "TarnwelSDK/Platform/ZQPlatform.h"
#include "TarnwelSDK/TarnwelAPI/TarnwelAPI.h"
#include "TarnwelSDK/TarnwelAPI/ZQUtil.h"

namespace tarnwel
{
namespace
{
constexpr int kLogoutTag = 1001;
constexpr int kNoticesTag = 1033;
constexpr char kFetchingNotices[] = "正在获取公告...";
constexpr char kTimedOut[] = "请求超时!";
constexpr char kNetworkPoor[] = "亲，网络不给力，请稍后重试!";

// Treats a missing key and an empty value alike; ValueOf keeps them apart, giving no value for the
// first and an empty text for the second.
bool NonEmpty(const Entry& entry, const char* key)
{
    auto found = entry.find(key);
    return found != entry.end() && !found->second.empty();
}

std::optional<std::string> ValueOf(const Entry& entry, const char* key)
{
    auto found = entry.find(key);
    return found != entry.end() ? std::optional<std::string>(found->second) : std::nullopt;
}
}  // namespace

void ZQPlatform::ObserveLogining()
{
    // Several login paths ask for the observer, one after another in the same attempt; the flag
    // keeps it to a single registration until StopObservingLogining clears it.
    if (m_ObservingLogining)
        return;
    m_ObservingLogining = true;
    NotificationCenter::DefaultCenter().AddObserver(this, &ZQPlatform::appearIsLoginingView,
                                                    TarnwelAPI::kLoginingStatusAppearNotification);
}

// May be called with nothing registered: appearIsLoginingView stops observing as soon as the
// banner is due, and loginResponse stops again when the reply arrives.
void ZQPlatform::StopObservingLogining()
{
    m_ObservingLogining = false;
    NotificationCenter::DefaultCenter().RemoveObserver(this, TarnwelAPI::kLoginingStatusAppearNotification);
}

// Works in stages and is entered again between them: the first call only fetches the
// announcements, and systemNoticeListResponse returns here once they are done with. Then the saved
// account is tried, and failing that the login screen is presented. Failed replies and the
// close-test button lead back here too.
void ZQPlatform::ZQLogin()
{
    if (!isRequestedNotice)
    {
        ZQUtil::messageBoxDetail(UIWindow::KeyWindow(), kFetchingNotices, kOverlaySeconds, kNoticeOverlayTag);
        TarnwelAPI::systemNoticesList();
        TarnwelAPI::listenTag(kNoticesTag, this, &ZQPlatform::systemNoticeListResponse);
        return;
    }
    const Entry account = ZQUtil::defaultUser();
    if (!account.empty() && ZQUtil::isAutoLogin() && NonEmpty(account, "user") && NonEmpty(account, "pass"))
        ZQUtil::setIsAutoLogin(true);
    if (tryAutoLogin())
        return;
    // After a failed reply the open login screen stays as it is.
    UIViewController* shown = m_Root ? m_Root->PresentedViewController() : nullptr;
    // navigationViewController wraps its screens, so the login screen has to be looked for on top
    // of the navigation stack and not as the presented controller itself.
    if (UINavigationController* navigation = shown != nullptr ? shown->AsNavigationController() : nullptr)
        shown = navigation->TopViewController();
    // The cast gives null both for no screen and for a different one. For an open login screen
    // only the subscriptions are renewed, since loginResponse dropped them with the last reply.
    if (dynamic_cast<ZQLoginViewController*>(shown) != nullptr)
    {
        ObserveLogining();
        TarnwelAPI::listenTag(kLoginTag, this, &ZQPlatform::loginResponse);
        return;
    }

    auto screen = std::make_unique<ZQLoginViewController>();
    screen->modalPresentationStyle = UIModalPresentationCurrentContext;
    screen->lastLoginSuccess = m_LastLoginSuccess;
    screen->dissapear = [] {
        ZQPlatform& platform = ZQPlatform::shared();
        platform.dismissSDKScreen([] { ZQPlatform::shared().RemoveCloseTestBox(); });
    };
    // This success comes from the screen itself and not through loginResponse. The user is stored
    // first: the welcome banner takes its name from there, and the pointer handed to the result
    // notification refers to the stored copy.
    screen->loginSuccess = [](const UserInfomation& user) {
        ZQPlatform& platform = ZQPlatform::shared();
        platform.setUserInformation(user);
        platform.appearWelcomeView();
        ZQUtil::sendLoginResultNotification(&*platform.userInfomation);
        platform.StopObservingLogining();
    };
    navigationViewController(std::move(screen), false);
    ObserveLogining();
    TarnwelAPI::listenTag(kLoginTag, this, &ZQPlatform::loginResponse);
}

// True means that a request is on its way and the caller has to stop; false lets ZQLogin go on to
// the login screen. A failed reply switches automatic login off, so the same account is not sent
// over and over.
bool ZQPlatform::tryAutoLogin()
{
    if (!ZQUtil::isAutoLogin())
        return false;
    const Entry account = ZQUtil::defaultUser();
    if (account.empty() || !NonEmpty(account, "user"))
        return false;
    ObserveLogining();
    TarnwelAPI::listenTag(kLoginTag, this, &ZQPlatform::loginResponse);
    // The saved "pass" is the emi of an earlier successful reply, not a typed password, so it goes
    // into the third argument and the password stays absent. at() cannot throw here: NonEmpty has
    // shown that "user" exists.
    TarnwelAPI::Login(account.at("user"), std::nullopt, ValueOf(account, "pass"), std::nullopt);
    return true;
}

void ZQPlatform::ZQLoginUser(const std::string& mid)
{
    TarnwelAPI::listenTag(kLoginTag, this, &ZQPlatform::loginResponse);
    std::optional<std::string> emi;
    if (std::optional<std::vector<Entry>> accounts = ZQUtil::allUserInformations())
        for (const Entry& account : *accounts)
            if (ValueOf(account, "mid") == mid)
                emi = ValueOf(account, "pass");
    disappearIsLoginingView();
    TarnwelAPI::Login(mid, std::nullopt, emi, std::nullopt);
}

// Opened when a login reply asks for a picture code. Confirming repeats the pending login with the
// code added, and its reply goes to loginResponse, which may open this screen again for a new
// address.
void ZQPlatform::ZQVerifiCode(const std::string& address)
{
    auto screen = std::make_unique<VerifiCodeController>(address);
    screen->modalPresentationStyle = UIModalPresentationCurrentContext;
    screen->dissapear = [] { ZQPlatform::shared().dismissSDKScreen(); };
    screen->vcodeConfirm = [](const std::string& code) {
        // Without a pending login there is nobody to log in: a login with
        // no name would only come back refused.
        std::optional<Entry> temporary = ZQUtil::getVcodeTempUserPsd();
        if (!temporary)
            return;
        const Entry& credentials = *temporary;
        const std::string user = ValueOf(credentials, "username").value_or("");
        // Exactly one kind of credential is sent: the password when the pending login holds one,
        // otherwise its emi, which may be absent.
        if (NonEmpty(credentials, "password"))
            TarnwelAPI::Login(user, credentials.at("password"), std::nullopt, code);
        else
            TarnwelAPI::Login(user, std::nullopt, ValueOf(credentials, "emi"), code);
    };
    presentViewController(std::move(screen), false);
    TarnwelAPI::getVerifiCode(address);
    TarnwelAPI::listenTag(kLoginTag, this, &ZQPlatform::loginResponse);
    ObserveLogining();
}

// Takes the reply of each login sent under kLoginTag. A success stores the account, greets the
// user, reports the result and starts the message poll. A failure is sorted in a fixed order: a
// close-test answer first, then a picture code, and otherwise the login screen with a tip.
void ZQPlatform::loginResponse(const Notification& notification)
{
    TarnwelAPI::clearlistenTag(kLoginTag, this);
    std::shared_ptr<const JsonValue> reply = TarnwelAPI::ResponseOf(notification);
    if (TarnwelAPI::isSuccessNotification(notification))
    {
        m_LastLoginSuccess = true;
        std::optional<UserInfomation> user = UserInfomation::userInfomationWithDictionary(reply.get());
        ZQUtil::setUserInformation(user);
        if (user)
        {
            ZQUtil::saveMidUserName(user->mid, user->userName);
            // Saved under "mid" as the credential that tryAutoLogin and ZQLoginUser send later.
            ZQUtil::saveMidPassword(user->mid, user->emi);
        }
        appearWelcomeView();
        // Called for its effect: the first use creates the SDK window, the assistant and the
        // key-window observers, ahead of the key-window step that follows.
        platformWindow();
        windowDidBecomeKeyNotification(nullptr);
        ZQUtil::setIsAutoLogin(true);
        // The notification carries null when the platform holds no user.
        ZQUtil::sendLoginResultNotification(userInfomation ? &*userInfomation : nullptr);
        pollingSystemMessages();
        refreshMessageKeyList();
        StopObservingLogining();
        return;
    }
    std::shared_ptr<const NSError> error = TarnwelAPI::ErrorOf(notification);
    m_LastLoginSuccess = false;
    disappearIsLoginingView();
    StopObservingLogining();
    // Has to come before ZQLogin below: with automatic login still on, it would send the refused
    // account again instead of showing the login screen.
    ZQUtil::setIsAutoLogin(false);
    if (reply && reply->IsObject() && SafeObjectForKey(*reply, "close_test"))
    {
        std::optional<JsonValue> closeTest = SafeObjectForKey(*reply, "close_test");
        ZQUserCloseTest test = ZQUserCloseTest::userCloseTestFromDictionary(&*closeTest);
        // The box's button runs loginChange, which is the way back to the login screen from here.
        if (test.state == 0)
            appearCloseTestBox(test);
        return;
    }
    if (reply && reply->IsObject() && SafeObjectForKey(*reply, "vcode_url"))
    {
        const std::string address = FormatValue(SafeObjectForKey(*reply, "vcode_url"));
        // The client refuses an address that is no web address and answers
        // with a failure; the screen is not opened for it.
        if (IsWebAddress(address))
        {
            ZQVerifiCode(address);
            return;
        }
    }
    ZQLogin();
    // Only a timeout has its own text; any other error, or a reply without an error object, shows
    // the general one.
    ZQUtil::messageBox(error && error->code == NSURLErrorTimedOut ? kTimedOut : kNetworkPoor);
}

void ZQPlatform::systemNoticeListResponse(const Notification& notification)
{
    ZQUtil::messageBoxHidden(UIWindow::KeyWindow(), kNoticeOverlayTag);
    TarnwelAPI::clearlistenTag(kNoticesTag, this);
    // Set on failure as well: ZQLogin, which runs next on both paths, would otherwise request the
    // announcements again without end.
    isRequestedNotice = true;
    // A failed fetch shows nothing: the list of an earlier one is gone too.
    noticesArray.clear();
    if (TarnwelAPI::isSuccessNotification(notification))
    {
        std::shared_ptr<const JsonValue> reply = TarnwelAPI::ResponseOf(notification);
        std::optional<JsonValue> anns = reply ? SafeObjectForKey(*reply, "anns") : std::nullopt;
        const std::vector<std::string> ignored = ZQUtil::getIgnoredNotices();
        if (anns && anns->IsArray())
            for (const JsonValue& item : anns->items())
            {
                // The limit counts the notices kept; ignored ones do not use it up.
                if (noticesArray.size() == kMaxReplyItems)
                    break;
                ZQSystemNoticeInfo notice = ZQSystemNoticeInfo::systemNoticeInfoFronDictionary(&item);
                const std::string id = notice.noticeId.value_or("");
                if (std::find(ignored.begin(), ignored.end(), id) == ignored.end())
                    noticesArray.push_back(notice);
            }
    }
    if (noticesArray.empty())
    {
        ZQLogin();
        return;
    }
    auto dialog = std::make_unique<NoticeViewController>();
    dialog->modalPresentationStyle = UIModalPresentationCurrentContext;
    dialog->noticeArray = noticesArray;
    // The login waits for the dismissal to complete, because its screen is presented from the same
    // root controller as this dialog.
    dialog->closeBlock = [] { ZQPlatform::shared().dismissSDKScreen([] { ZQPlatform::shared().ZQLogin(); }); };
    navigationViewController(std::move(dialog), false);
}

// Chooses where a banner goes: the host's own view if one is set, else the root view of the first
// window that is not the SDK's, else that window itself. Without any such window the parent stays
// null, and callers then add the banner nowhere.
ZQPlatform::HostArea ZQPlatform::Host() const
{
    UIWindow* top = nullptr;
    for (UIWindow* window : UIWindow::Windows())
        if (window != m_Window.get())
        {
            top = window;
            break;
        }
    HostArea host;
    if (m_RootView != nullptr)
    {
        host.parent = m_RootView;
        host.rect = m_RootView->Frame();
        // In landscape the sides are exchanged, which takes the view's frame to be in upright
        // measures: 320 by 480 becomes 480 by 320.
        if (UIInterfaceOrientationIsLandscape(UIApplication::Shared().statusBarOrientation))
            std::swap(host.rect.width, host.rect.height);
        return host;
    }
    if (top == nullptr)
        return host;
    if (UIViewController* root = top->RootViewController())
    {
        UIWindow* key = UIWindow::KeyWindow();
        UIViewController* keyRoot = key != nullptr ? key->RootViewController() : nullptr;
        // The size comes from the key window's root view when there is one, while the parent
        // remains the root view of the window chosen above.
        host.rect = (keyRoot != nullptr ? keyRoot : root)->View()->bounds;
        host.parent = root->View();
        return host;
    }
    host.parent = top;
    host.rect = top->Frame();
    return host;
}

// Centres an item of banner width in the host. For a host of 320 by 480 and a height of 60 this
// gives x = (320 - 260) / 2 = 30 and y = (480 - 60) / 2 = 210. The host's origin is left out, as
// the result is relative to it.
CGRect ZQPlatform::ItemFrame(const HostArea& host, float height) const
{
    return {(host.rect.width - kBannerWidth) / 2, (host.rect.height - height) / 2, kBannerWidth, height};
}

void ZQPlatform::appearIsLoginingView(const Notification& notification)
{
    disappearIsLoginingView();
    // One banner per login attempt: the next attempt has to call ObserveLogining again.
    StopObservingLogining();
    if (m_Assistant)
        m_Assistant->setAssistiveTouchHiden(ZQtouchShouldHidden, nullptr);
    // The object is an untyped pointer, so whoever posts this notification must pass a std::string
    // or nothing; nothing gives a banner without a name.
    const auto* name = static_cast<const std::string*>(notification.object);
    // The banner view spans the host and lays its box at the item frame
    // inside it, as the banner class itself takes its two rectangles.
    HostArea host = Host();
    // The second argument selects the kind of banner: 0 while logging in, 1 for the welcome. The
    // member keeps ownership, and the parent is handed a plain pointer.
    m_LoginingView = std::make_unique<LoginStatusView>(host.rect, 0, name != nullptr ? *name : std::string(),
                                                       ItemFrame(host, kLoginingBannerHeight));
    if (host.parent != nullptr)
        host.parent->AddSubview(m_LoginingView.get());
}

void ZQPlatform::disappearIsLoginingView()
{
    // Does nothing when no banner is up, so callers need not check first.
    m_LoginingView.reset();
}

void ZQPlatform::appearWelcomeView()
{
    disappearIsLoginingView();
    // A second success while the banner is up keeps the first banner and its timer, so only one
    // dismissal is ever pending for it.
    if (m_WelcomeView)
        return;
    EnsureAssistant();
    m_Assistant->assistiveButton().setButtonIconState();
    m_Assistant->setAssistiveTouchHiden(ZQtouchShouldHidden, nullptr);
    std::string name;
    // An empty nickname is no nickname: the welcome would greet nobody.
    if (userInfomation)
        name = userInfomation->nickName.value_or("");
    // Falls back to the user name: nickname "" with user name "tom" greets "tom". With neither,
    // the name stays empty.
    if (name.empty() && userInfomation)
        name = userInfomation->userName.value_or("");
    HostArea host = Host();
    m_WelcomeView = std::make_unique<LoginStatusView>(host.rect, 1, name, ItemFrame(host, kWelcomeBannerHeight));
    if (host.parent != nullptr)
        host.parent->AddSubview(m_WelcomeView.get());
    m_WelcomeTimer = MainQueue::Get().PerformSelector(this, &ZQPlatform::disMissWelcomeView, kWelcomeSeconds);
}

// Ends the greeting and goes on to the advertisements meant for this moment. The banner is
// released first, which also lets a later login show a new one.
void ZQPlatform::disMissWelcomeView()
{
    m_WelcomeView.reset();
    std::optional<ZQInitInfo> info = ZQUtil::getInInfo();
    std::vector<adv> ads = AdvertisementsOf(info ? info->advs : std::nullopt);
    if (ads.empty() || !ZQUtil::isShowAd(ads.front().url.value_or(""), 1))
        return;
    // Bit 2 marks this moment: values 2 and 3 qualify, 1 does not. The first match is presented if
    // no screen is open, and the others wait in showAdView's queue.
    for (const adv& ad : ads)
        if ((ad.trigger_point & 2) != 0)
            showAdView(ad, 1);
}

// Replaces any earlier box. Inside the 260 by 130 box the label is 240 wide and runs from y 20 to
// 70; the button is 130 wide, starts at x 65 and runs from y 90 to 120.
void ZQPlatform::appearCloseTestBox(const ZQUserCloseTest& closeTest)
{
    RemoveCloseTestBox();
    HostArea host = Host();
    m_CloseTest = std::make_unique<UIView>(ItemFrame(host, kCloseTestHeight));
    m_CloseTest->backgroundColor = ZQUtil::backgroundColor();
    const float width = kBannerWidth;
    auto label = std::make_unique<UILabel>(CGRect {10, 20, width - 20, 50});
    label->backgroundColor = UIColor::Clear();
    label->font = UIFont::SystemFont(14);
    // Zero lifts the line limit, so a longer tip from the server wraps within the label.
    label->numberOfLines = 0;
    label->text = closeTest.tipMsg.value_or("");
    auto button = std::make_unique<UIButton>(CGRect {width / 4, 20 + 50 + 20, width / 2, 30}, UIButtonTypeCustom);
    button->backgroundColor = UIColor::Clear();
    button->SetTitle("确定", UIControlStateNormal);
    button->SetTitleColor(ZQUtil::colorWithHex("acacac"), UIControlStateNormal);
    if (std::shared_ptr<UIImage> normal = ZQUtil::imageNamed(std::string("tqx_forgetPsd_bg")))
        button->SetBackgroundImage(normal->StretchableImage(8, 8), UIControlStateNormal);
    if (std::shared_ptr<UIImage> pressed = ZQUtil::imageNamed(std::string("tqx_forgetPsd_bg_pressed")))
        button->SetBackgroundImage(pressed->StretchableImage(8, 8), UIControlStateHighlighted);
    button->AddTarget(this, &ZQPlatform::loginChange, UIControlEventTouchUpInside);
    m_CloseTest->AddSubview(label.get());
    m_CloseTest->AddSubview(button.get());
    // The box was given plain pointers, so the parts must be owned here for as long as it lives.
    // Moving a unique_ptr leaves the view at its address, and those pointers stay valid.
    m_CloseTestParts.push_back(std::move(label));
    m_CloseTestParts.push_back(std::move(button));
    if (host.parent != nullptr)
        host.parent->AddSubview(m_CloseTest.get());
}

void ZQPlatform::RemoveCloseTestBox()
{
    if (m_CloseTest)
        m_CloseTest->RemoveFromSuperview();
    // The box's parts may be running its button's action: they go next turn.
    if (!m_CloseTest && m_CloseTestParts.empty())
        return;
    // The closure shares one vector because unique_ptrs themselves cannot be copied, as a copyable
    // function object needs. It owns the box and its parts until the delayed call clears them.
    auto parts = std::make_shared<std::vector<std::unique_ptr<UIView>>>(std::move(m_CloseTestParts));
    parts->push_back(std::move(m_CloseTest));
    m_CloseTestParts.clear();
    MainQueue::Get().PerformAfterDelay([parts] { parts->clear(); }, 0);
}

// The close-test button's action. Automatic login goes off first, or ZQLogin would send the saved
// account again instead of offering the login screen. The box itself is removed when that screen
// is dismissed.
void ZQPlatform::loginChange()
{
    ZQUtil::setIsAutoLogin(false);
    ZQLogin();
}

void ZQPlatform::ZQLogout()
{
    EnsureAssistant();
    m_Assistant->setAssistiveTouchHiden(true, nullptr);
    // While the SDK's window is key and visible the call ends here: no request is sent and the
    // user stays logged in.
    if (m_Window && m_Window->IsKeyWindow() && !m_Window->IsHidden())
        return;
    TarnwelAPI::listenTag(kLogoutTag, this, &ZQPlatform::ZQLogoutResponse);
    // Sent while the user is still stored. The local state is then cleared at once, without
    // waiting for the reply.
    TarnwelAPI::ZQLogout();
    setUserInformation(std::nullopt);
    ZQUtil::sendLogoutResultNotification(nullptr);
    isLogin = false;
    stopPollingSystemMsgs();
}

// Only ends the subscription. The outcome is not examined: ZQLogout has already cleared the user,
// so a failed request does not bring the login back.
void ZQPlatform::ZQLogoutResponse(const Notification&)
{
    TarnwelAPI::clearlistenTag(kLogoutTag, this);
}
}  // namespace tarnwel
