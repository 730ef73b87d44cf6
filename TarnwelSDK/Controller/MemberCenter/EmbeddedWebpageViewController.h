// The SDK's in-app browser: one web page between a dark bar of its own
// (back, title, the drop-down menu with the unread count) and a four-button
// toolbar (back, home, refresh, forward). The member home page, the
// server's menu pages, advertisement pages, the forgotten-password page and
// the QQ and Weibo web logins run in it. Pages talk to it by navigating to
// special addresses, which it catches; those that act on the app ("objc://",
// "objd://", the log-out markers) act only while the page shown is on the
// SDK web site or the channel's OAuth site. The logins' redirects are caught
// by their scheme, host and path, not by a text an address merely contains
// (another site's address carrying the intercept in its query must not log
// anyone in), and addresses that are no web address (or the blank page)
// are refused: an outside page must not reach the device's files or run a
// script link.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Native/UIKit/UIKit.h"
#include "Platform/Native/UIKit/WebView.h"

class DropDownMenu;
class ProgressOverlay;
struct Notification;

namespace tarnwel
{
class EnlargeAreaButton;
class SystemMessagesController;
class JsonValue;

// Copied texts longer than this are refused.
inline constexpr size_t kMaxCopiedText = 1024;
// A page's title is cut to this many characters.
inline constexpr size_t kMaxPageTitle = 64;

class EmbeddedWebpageViewController : public UIViewController, public UIWebViewDelegate
{
public:
    static constexpr double kLogoutDelaySeconds = 2.0;

    EmbeddedWebpageViewController();
    ~EmbeddedWebpageViewController() override;

    // The page setters: they only prepare the title, the flags and the
    // request; the page loads when the view loads.
    void setMemberCenterRequest();
    void setRequestWithURL(const std::string& url, const std::string& title);
    void setForgetPsdRequest();
    void setAdRequest(const std::string& url, const std::string& title);
    void setQQLoginRequest(const std::string& url);
    void setWeiboLoginRequest(const std::string& url);
    void setCloseBlock(std::function<void()> block) { closeBlock = std::move(block); }

    std::function<void()> closeBlock;
    bool isForgetPsdPage = false;
    bool isAdView = false;
    bool isLoading = false;
    bool isFailure = false;
    std::string selectedTitle;
    std::vector<std::string> urlsArray;
    const std::string& titleName() const { return m_TitleName; }
    // The prepared request's address (the page's home).
    const std::string& requestURL() const { return m_Request.url; }
    const NSURLRequest& request() const { return m_Request; }

    // Closing, the bar's back button and the toolbar.
    void closeViewWithcompletion(std::function<void()> completion);
    void back(UIControl*);
    void forePage(UIControl*);
    void webHome(UIControl*);
    void refreshWeb(UIControl*);
    void nextPage(UIControl*);

    // The menu.
    void openMenu(UIControl*);
    DropDownMenu* menu();
    DropDownMenu* menuIfBuilt() const { return m_Menu.get(); }
    void addMessageNum();

    // Unread messages.
    void refreshMessageKeyList();
    void requestMsgs();
    void systemMsgsResponse(const Notification& notification);
    int readingNum() const { return m_ReadingNum; }

    bool isHome();
    void adjustSize(bool reload);

    // The bridge.
    // An address's parts, scheme and host lower-cased; no scheme for a text
    // that is no address.
    struct PageAddress
    {
        std::string scheme;
        std::string host;  // with its port, as written
        std::string path;
        std::string query;
    };
    static PageAddress ParsePage(const std::string& url);
    static bool stringIsContainString(const std::string* string, const std::string& part);
    static std::string jiexi(const std::string& key, const std::string& address);
    void iosCopy(const std::string& text, const std::string& message);
    void getUserInfoWithToken(const std::string& token, const std::string& openId);
    // The QQ user-info address for that token and open id (empty while the
    // open-API host is unset).
    static std::string QQUserInfoAddress(const std::string& token, const std::string& openId);
    // The user-info reply: with a nickname and a gender the QQ login goes
    // and the close block runs; any other reply is ignored.
    void QQUserInfoReply(const std::string& token, const std::string& openId, const JsonValue& reply);
    void logoutAfterModifyPwd();
    // The open id and the token of a QQ redirect, or none for one of fewer
    // than three pieces.
    static bool QQRedirectValues(const std::string& address, std::string& openId, std::string& token);

    void ViewDidLoad() override;
    void ViewWillAppear(bool animated) override;
    void ViewDidAppear(bool animated) override;
    void ViewWillDisappear(bool animated) override;
    void WillAnimateRotationToInterfaceOrientation(int orientation, double duration) override;
    int PreferredStatusBarStyle() override { return 1; }
    bool PrefersStatusBarHidden() override { return false; }
    bool ShouldAutorotate() override { return true; }
    bool ShouldAutorotateToInterfaceOrientation(int) override { return true; }
    unsigned SupportedInterfaceOrientations() override { return 30; }
    const char* ClassName() const override { return "EmbeddedWebpageViewController"; }

    bool ShouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest& request, int navigationType) override;
    void WebViewDidStartLoad(UIWebView& webView) override;
    void WebViewDidFinishLoad(UIWebView& webView) override;
    void DidFailLoadWithError(UIWebView& webView, const NSError& error) override;

    // For tests and the headless player.
    UIWebView* webview() const { return m_Web.get(); }
    UILabel* titlelable() const { return m_TitleLabel.get(); }
    UIButton* menuButton() const;
    // The bundle name of the menu button's image now.
    const std::string& menuButtonImage() const { return m_MenuImage; }
    UIImageView* msgNumimageView() const { return m_Badge.get(); }
    UILabel* numLable() const { return m_BadgeLabel.get(); }
    UIView* navView() const { return m_Nav.get(); }
    UIView* bottomView() const { return m_Bottom.get(); }
    const std::vector<std::string>& keyArray() const { return m_Keys; }
    SystemMessagesController* messagesScreen() const { return m_Messages.get(); }

private:
    void initNavBar();
    void initBottomBar();
    void LoadPrepared();
    void SetMenuImage(const std::string& name);
    void DropMenu();
    bool PageMayAct() const;
    void WeiboResult(const std::string& address);
    void SetKeyboardObservers(bool on);

    std::string m_TitleName;
    NSURLRequest m_Request;
    bool m_Prepared = false;
    std::unique_ptr<UIView> m_Nav;
    std::unique_ptr<UIImageView> m_NavImage;
    std::unique_ptr<UIButton> m_Back;
    std::unique_ptr<UILabel> m_TitleLabel;
    std::unique_ptr<EnlargeAreaButton> m_MenuButton;
    std::string m_MenuImage;
    std::unique_ptr<UIImageView> m_Badge;
    std::unique_ptr<UILabel> m_BadgeLabel;
    std::unique_ptr<UIView> m_Bottom;
    std::vector<std::unique_ptr<UIButton>> m_BottomButtons;
    std::unique_ptr<UIWebView> m_Web;
    ProgressOverlay* m_Overlay = nullptr;
    std::unique_ptr<DropDownMenu> m_Menu;
    std::unique_ptr<DropDownMenu> m_RetiredMenu;
    std::unique_ptr<SystemMessagesController> m_Messages;
    int m_ReadingNum = 0;
    std::vector<std::string> m_Keys;
    int m_KeyListObserver = 0;
    bool m_KeyboardObserved = false;
    int m_KeyboardShow = 0;
    int m_KeyboardHide = 0;
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};
}  // namespace tarnwel
