// The single entry point of the channel account SDK. The host configures
// the shared object at launch, calls its operations (initialise, log in,
// log out, read the member information, show or hide the assistant) and
// hears the results only as notifications on the default centre. The
// object owns the SDK window, a second window above the game's in which
// every SDK screen is presented, the floating assistant, the logged-in user
// and the banners it lays over the game; it keeps the assistant on
// whichever window is key. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Native/UIKit/UIKit.h"
#include "TarnwelSDK/Model/Models.h"

class UIButton;
class NSTimer;

namespace tarnwel
{
class LoginStatusView;
class ZQAssistiveTouch;
class ZQAssistiveTouchButton;
class ZQAssistiveTouchMenuViewController;
class ZQBaseViewController;

// Posted by the platform object on the default centre; each text equals its name.
inline constexpr char kZQPlatformSDKInitNotification[] = "kZQPlatformSDKInitNotification";
inline constexpr char kZQPlatformOpenNotification[] = "kZQPlatformOpenNotification";
inline constexpr char kZQPlatformCloseNotification[] = "kZQPlatformCloseNotification";
inline constexpr char kZQSystemNewMessageNotification[] = "ZQSystemNewMessageNotification";
// Observed from creation: any SDK component may post them.
inline constexpr char kHideSDKWindowNotification[] = "hideSDKWindow";
inline constexpr char kShowSDKWindowNotification[] = "showSDKWindow";
// Object: the member identifier (a std::string) of a saved account to log in.
inline constexpr char kZQLoginOneUserNotification[] = "ZQLoginOneUser";
inline constexpr char kRefreshMessageKeyListNotification[] = "RefreshMessageKeyList";

// The API tag of the system-message list.
inline constexpr int kSystemMessagesTag = 1035;
// Reply lists are read up to this many entries.
inline constexpr size_t kMaxReplyItems = 500;
// Texts compared with their runs of digits as numbers of any length
// ("1.10" comes after "1.9"): negative, zero or positive.
int CompareNumeric(const std::string& a, const std::string& b);
// Whether a server's version is newer than the application's.
bool IsNewerVersion(const std::string& offered, const std::string& current);
// The advertisements of an initialisation's "advs", in order.
std::vector<adv> AdvertisementsOf(const Raw& advs);

// The member's known messages (those the message list has received) are
// kept in the disk cache under this key, at most kMaxMessageKeys of them.
inline constexpr size_t kMaxMessageKeys = 10000;
std::string MessageKeysCacheKey();
// Empty when the entry is missing, damaged or no list of texts.
std::vector<std::string> ReadKnownMessageKeys();
// The messages of a list reply's "msgs" (kMaxReplyItems at most). Elements
// without an identifier are skipped: the message list could never record
// them as received, so every poll would count them new and pop the menu.
std::vector<ZQSystemMsgInfo> MessagesOfReply(const JsonValue* reply);
// Not read (any read flag but "1"), and not yet received in the message
// list: what the poll, the assistant menu's badge and the web container's
// menu image count alike.
bool IsNewMessage(const ZQSystemMsgInfo& message, const std::vector<std::string>& knownKeys);
// The list type of the message switches: "0" both, "2" system, "3" activity.
std::string MessageListType(bool system, bool activity);

class ZQPlatform
{
public:
    // Overlay tags and texts of initialisation and login.
    static constexpr int kInitOverlayTag = 100;
    static constexpr int kNoticeOverlayTag = 200;
    static constexpr int kOverlaySeconds = 1000;
    static constexpr double kWelcomeSeconds = 3.0;
    static constexpr float kBannerWidth = 260;
    static constexpr float kLoginingBannerHeight = 85;
    static constexpr float kWelcomeBannerHeight = 60;
    static constexpr float kCloseTestHeight = 130;

    static ZQPlatform& shared();
    ~ZQPlatform();
    ZQPlatform(const ZQPlatform&) = delete;
    ZQPlatform& operator=(const ZQPlatform&) = delete;
    // Tests: the shared object goes (window, screens, observers and
    // listeners) and a new one takes its place.
    static void ResetForTesting();

    // --- Configuration ---
    std::string appId;
    // A secret that only feeds the request signature: never logged or shown.
    std::string appKey;
    std::string serverId;
    // Stored only: requests take the channel from the SDK's bundle.
    std::string channelId;
    std::string appScheme;
    // The collection server's base address ("http://host/"), a host setting.
    std::string collectionBaseURLString;
    // QQ's web login: its https authorisation host ("https://host"), the
    // channel's QQ application number and the address QQ answers to.
    std::string qqAuthorizeBaseURLString;
    std::string qqAppId;
    std::string qqRedirectURLString;
    int assistivePosition = 0;
    CGPoint assistiveCoordinate;
    bool isLogin = false;
    bool ZQtouchShouldHidden = false;
    bool isRequestedNotice = false;
    std::vector<ZQSystemNoticeInfo> noticesArray;
    std::vector<std::string> keyArray;
    // The logged-in user: written by setUserInformation (and the token by ZQUtil).
    std::optional<UserInfomation> userInfomation;

    void setZQScreenOrientation(unsigned mask) { m_ScreenOrientation = mask; }
    unsigned ZQScreenOrientation() const { return m_ScreenOrientation; }
    void setZQAutoRotate(bool rotate) { m_AutoRotate = rotate; }
    bool ZQAutoRotate() const { return m_AutoRotate; }
    // Kept for the assistant; before it exists only the wish is kept.
    void setZQAssistiveTouchHidden(bool hidden);
    bool ZQCheckLoginStatus() const { return isLogin; }
    // The user while logged in, else none.
    std::optional<UserInfomation> ZQReadMemberInfo() const;
    const std::optional<UserInfomation>& readMemberInfo() const { return userInfomation; }
    Text currentMemberId() const;
    Text currentToken() const;
    // Logged in exactly when there is a user.
    void setUserInformation(const std::optional<UserInfomation>& user);
    // A host view the banners go into instead of the game's window.
    void setZQRootView(UIView* view) { m_RootView = view; }
    void dissappearZQAssistive() {}

    // --- The SDK window and its screens ---
    // Made on first use, with the assistant and the key-window observers.
    UIWindow* platformWindow();
    ZQAssistiveTouch* zqAssistiveTouch() { return m_Assistant.get(); }
    ZQBaseViewController* rootViewController() { return m_Root.get(); }
    // The screen is presented from the window's root controller and kept
    // until it has been dismissed. With a navigation controller around it
    // (kept as well) for the second form.
    void presentViewController(std::unique_ptr<UIViewController> controller, bool animated,
                               std::function<void()> completion = {});
    void navigationViewController(std::unique_ptr<UIViewController> controller, bool animated,
                                  std::function<void()> completion = {});
    // Dismisses what the root presents; after it the window hides, then `after`.
    void dismissSDKScreen(std::function<void()> after = {});
    // Screens no longer presented are freed in the next turn.
    void ReleaseGoneScreens();
    void hideSDKWindow();
    void showSDKWindow();
    // The window that became key (none: the login's own call).
    void windowDidBecomeKeyNotification(const UIWindow* window);

    // --- Initialisation ---
    void submitInit();
    void initInfoResponse(const Notification& notification);
    void checkIpaUpdateResponse(const Notification& notification);
    // Opens https addresses only.
    void plistInstallApp(const std::string& url);
    void showAdView(const adv& ad, int position);

    // --- Login and logout ---
    void ZQLogin();
    bool tryAutoLogin();
    void ZQLoginUser(const std::string& mid);
    void ZQVerifiCode(const std::string& address);
    void loginResponse(const Notification& notification);
    void systemNoticeListResponse(const Notification& notification);
    void appearIsLoginingView(const Notification& notification);
    void disappearIsLoginingView();
    void appearWelcomeView();
    void disMissWelcomeView();
    void appearCloseTestBox(const ZQUserCloseTest& closeTest);
    void loginChange();
    void ZQLogout();
    void ZQLogoutResponse(const Notification& notification);
    void setIsAutoLogin(bool autoLogin);
    LoginStatusView* isLoginingView() const { return m_LoginingView.get(); }
    LoginStatusView* loginSuccessView() const { return m_WelcomeView.get(); }
    UIView* closeTestView() const { return m_CloseTest.get(); }

    // --- Message polling, the member centre and the assistant's menu ---
    static constexpr double kNewMessageSeconds = 3.0;
    // The poll's period without a usable one (minutes).
    static constexpr int kDefaultPollMinutes = 5;
    static constexpr char kNotLoggedIn[] = "您还没有登录，请先登录";
    // One poll now, the next armed.
    void pollingSystemMessages();
    void pollingMessagesResponse(const Notification& notification);
    void stopPollingSystemMsgs();
    void refreshMessageKeyList();
    // The menu in message mode for kNewMessageSeconds.
    void newMessageShow(const Notification& notification);
    void newMessageHide();
    void appearZQMemberCenter();
    // The argument is not used.
    void disappearZQMemberCenterWithNotification(bool notify);
    // Opens a web address (http or https only) in the member centre's page.
    void ZQoffenMenuInsert(const std::string& url, const std::string& title);
    void onAssistiveTouch(ZQAssistiveTouchButton* button);
    // The poll's period in seconds, from the stored initialisation.
    static double PollSeconds();
    NSTimer* pollTimer() const { return m_PollTimer.get(); }
    // The menu opened for new messages, and the one a tap opened, while
    // they live.
    ZQAssistiveTouchMenuViewController* messageMenu() const;
    ZQAssistiveTouchMenuViewController* tapMenu() const;

private:
    ZQPlatform();
    struct Screen;
    struct HostArea
    {
        UIView* parent = nullptr;
        CGRect rect;
    };
    HostArea Host() const;
    CGRect ItemFrame(const HostArea& host, float height) const;
    void EnsureAssistant();
    void ApplyAssistantWish();
    void PresentOwned(std::vector<std::unique_ptr<UIViewController>> owned, UIViewController* shown, bool animated,
                      std::function<void()> completion);
    struct WaitingAd
    {
        adv ad;
        int position = 0;
    };
    void ShowWaitingAd();
    void ObserveLogining();
    void StopObservingLogining();
    void RemoveCloseTestBox();

    unsigned m_ScreenOrientation = 2;
    bool m_AutoRotate = true;
    UIView* m_RootView = nullptr;
    std::unique_ptr<UIWindow> m_Window;
    std::unique_ptr<ZQBaseViewController> m_Root;
    std::unique_ptr<ZQAssistiveTouch> m_Assistant;
    std::vector<std::unique_ptr<Screen>> m_Screens;
    bool m_SweepPending = false;
    std::unique_ptr<LoginStatusView> m_LoginingView;
    std::unique_ptr<LoginStatusView> m_WelcomeView;
    std::unique_ptr<UIView> m_CloseTest;
    std::vector<std::unique_ptr<UIView>> m_CloseTestParts;
    PerformRequest m_WelcomeTimer;
    std::vector<WaitingAd> m_WaitingAds;
    // What the next login screen is told of the last reply.
    bool m_LastLoginSuccess = true;
    bool m_ObservingLogining = false;
    // A menu is kept (by the screens) until its dismissal has completed.
    struct MenuRef
    {
        ZQAssistiveTouchMenuViewController* menu = nullptr;
        std::weak_ptr<bool> alive;
        ZQAssistiveTouchMenuViewController* Get() const { return alive.expired() ? nullptr : menu; }
    };
    void OpenMenu(std::unique_ptr<ZQAssistiveTouchMenuViewController> controller, MenuRef& ref);
    void MenuClosed(bool askTheWish);
    void OnMenuItem(UIButton* item);
    MenuRef m_Menu;
    MenuRef m_FMenu;
    std::shared_ptr<NSTimer> m_PollTimer;
    std::recursive_mutex m_MessagesLock;
};
}  // namespace tarnwel
