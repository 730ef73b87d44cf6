#include "TarnwelSDK/Controller/MemberCenter/EmbeddedWebpageViewController.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "Platform/Native/UIKit/DropDownMenu.h"
#include "Platform/Native/UIKit/NavigationController.h"
#include "Platform/Native/UIKit/Packages.h"
#include "TarnwelSDK/Controller/Login/LoginPanelSupport.h"
#include "TarnwelSDK/Controller/MemberCenter/SystemMessagesController.h"
#include "TarnwelSDK/External/Encodings.h"
#include "TarnwelSDK/Platform/ZQPlatform.h"
#include "TarnwelSDK/TarnwelAPI/TarnwelAPI.h"
#include "TarnwelSDK/TarnwelAPI/TarnwelBuildSettings.h"
#include "TarnwelSDK/TarnwelAPI/TarnwelLog.h"
#include "TarnwelSDK/TarnwelAPI/ZQConnectionManager.h"
#include "TarnwelSDK/TarnwelAPI/ZQUtil.h"
#include "TarnwelSDK/TarnwelUIBase/UIButton+EnlargeArea.h"
#include "TarnwelSDK/TarnwelUIBase/ZQBaseView.h"
#include "TarnwelSDK/TarnwelUIBase/ZQButton.h"

namespace tarnwel
{
namespace
{
using PageAddress = EmbeddedWebpageViewController::PageAddress;

constexpr int kPageMessagesTag = 1035;
constexpr float kPageToolbarHeight = 44;
constexpr char kPageHtmlScript[] = "document.getElementsByTagName('html')[0].innerHTML";
constexpr char kPageMarker[] = "androidtojs";

bool PageSince(float version)
{
    return UIDevice::CurrentDevice().SystemVersionNumber() >= version;
}

float PageBarHeight()
{
    return PageSince(7.0f) ? 64.0f : 44.0f;
}

// The screen's width and height in the interface's orientation.
CGSize PageScreenSize()
{
    const CGRect screen = UIScreen::MainScreen()->bounds;
    if (!PageSince(8.0f) && InterfaceIsLandscape())
        return {screen.height, screen.width};
    return {screen.width, screen.height};
}

bool IsWebPage(const PageAddress& a)
{
    return a.scheme == "http" || a.scheme == "https";
}

std::string LowerText(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// A host matches a setting written with or without its port.
bool PageHostIs(const std::string& host, const std::string& setting)
{
    if (setting.empty())
        return false;
    const std::string wanted = LowerText(setting);
    if (host == wanted)
        return true;
    return wanted.find(':') == std::string::npos && host.rfind(wanted + ":", 0) == 0 &&
           host.find(':') == wanted.size();
}

const TarnwelBuildSettings& PageSettings()
{
    static const TarnwelBuildSettings none;
    const TarnwelBuildSettings* s = TarnwelBuildSettings::Current();
    return s != nullptr ? *s : none;
}

// Cut to at most that many characters, never inside one.
std::string CutPageText(const std::string& text, size_t characters)
{
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
        {
            if (count == characters)
                return text.substr(0, i);
            ++count;
        }
    }
    return text;
}

size_t PageTextLength(const std::string& text)
{
    size_t count = 0;
    for (unsigned char c : text)
        count += (c & 0xC0) != 0x80 ? 1 : 0;
    return count;
}
}  // namespace

EmbeddedWebpageViewController::PageAddress EmbeddedWebpageViewController::ParsePage(const std::string& url)
{
    PageAddress a;
    const size_t colon = url.find("://");
    if (colon == std::string::npos || colon == 0)
        return a;
    for (size_t i = 0; i < colon; ++i)
        a.scheme += char(std::tolower(static_cast<unsigned char>(url[i])));
    size_t start = colon + 3;
    size_t end = url.find_first_of("/?#", start);
    a.host = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::transform(a.host.begin(), a.host.end(), a.host.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (end == std::string::npos)
        return a;
    size_t queryStart = url.find('?', end);
    size_t fragment = url.find('#', end);
    size_t pathEnd = std::min(queryStart, fragment);
    a.path = url.substr(end, pathEnd == std::string::npos ? std::string::npos : pathEnd - end);
    if (queryStart != std::string::npos && queryStart < fragment)
        a.query = url.substr(queryStart + 1, fragment == std::string::npos ? std::string::npos : fragment - queryStart - 1);
    return a;
}

EmbeddedWebpageViewController::EmbeddedWebpageViewController() = default;

EmbeddedWebpageViewController::~EmbeddedWebpageViewController()
{
    *m_Alive = false;
    if (m_Web)
    {
        m_Web->StopLoading();
        m_Web->delegate = nullptr;
    }
    if (m_Overlay != nullptr)
        m_Overlay->Hide(false);
    TarnwelAPI::clearListener(this);
    NotificationCenter::DefaultCenter().RemoveObserver(static_cast<const void*>(this));
    if (m_KeyListObserver != 0)
        NotificationCenter::DefaultCenter().RemoveObserver(m_KeyListObserver);
    SetKeyboardObservers(false);
    MainQueue::Get().CancelPreviousPerformRequests(this, &EmbeddedWebpageViewController::logoutAfterModifyPwd);
}

void EmbeddedWebpageViewController::setMemberCenterRequest()
{
    isForgetPsdPage = false;
    isAdView = false;
    m_TitleName = "账户";
    selectedTitle = m_TitleName;
    m_Request = NSURLRequest::WithURL(TarnwelAPI::memberCenterForToken());
    m_Prepared = true;
}

void EmbeddedWebpageViewController::setRequestWithURL(const std::string& url, const std::string& title)
{
    isForgetPsdPage = false;
    isAdView = false;
    m_TitleName = title;
    selectedTitle = title;
    m_Request = NSURLRequest::WithURL(url);
    m_Prepared = true;
}

void EmbeddedWebpageViewController::setForgetPsdRequest()
{
    isForgetPsdPage = true;
    isAdView = false;
    m_TitleName = "密码找回";
    const std::string& host = PageSettings().oauthWebSiteHost;
    m_Request = NSURLRequest::WithURL(host.empty() ? std::string() : "http://" + host + "/auth/goFindPwdWay.html?display=wap");
    m_Prepared = true;
}

void EmbeddedWebpageViewController::setAdRequest(const std::string& url, const std::string& title)
{
    isForgetPsdPage = false;
    isAdView = true;
    m_TitleName = title;
    m_Request = NSURLRequest::WithURL(url);
    m_Prepared = true;
}

void EmbeddedWebpageViewController::setQQLoginRequest(const std::string& url)
{
    isForgetPsdPage = true;
    isAdView = false;
    m_TitleName = "QQ登录";
    m_Request = NSURLRequest::WithURL(url);
    m_Prepared = true;
}

void EmbeddedWebpageViewController::setWeiboLoginRequest(const std::string& url)
{
    isForgetPsdPage = true;
    isAdView = false;
    m_TitleName = "新浪微博登录";
    m_Request = NSURLRequest::WithURL(url.empty() ? std::string() : TarnwelAPI::weiboLoginUrl(url));
    m_Prepared = true;
}

void EmbeddedWebpageViewController::ViewDidLoad()
{
    if (UINavigationController* navigation = NavigationController())
        navigation->SetNavigationBarHidden(true, true);
    view->backgroundColor = UIColor::White();
    initNavBar();
    urlsArray.clear();
    initBottomBar();
    isLoading = false;
    isFailure = false;

    const float top = m_Nav->Frame().height;
    m_Web = std::make_unique<UIWebView>(CGRect {0, top, view->Frame().width, view->Frame().height - top - kPageToolbarHeight});
    m_Web->scalesPageToFit = true;
    m_Web->backgroundColor = UIColor::FromRGBA(248.0f / 255, 248.0f / 255, 248.0f / 255, 1);
    m_Web->ScrollView().backgroundColor = m_Web->backgroundColor;
    m_Web->multipleTouchEnabled = true;
    m_Web->delegate = this;
    view->InsertSubviewBelow(m_Web.get(), m_Nav.get());

    if (m_Prepared)
    {
        m_Web->StopLoading();
        m_Web->delegate = nullptr;
        if (const std::optional<UserInfomation>& user = ZQPlatform::shared().readMemberInfo(); user && user->menus)
            for (const JsonValue& item : user->menus->items())
            {
                ZQMenuInfo info = ZQMenuInfo::zqMenuInfoFromDictionary(&item);
                if (info.title.value_or("") != m_TitleName || !info.url || *info.url == m_Request.url)
                    continue;
                // Only a web address replaces the page.
                if (IsWebPage(ParsePage(*info.url)))
                    m_Request = NSURLRequest::WithURL(*info.url);
            }
        LoadPrepared();
    }

    m_Overlay = ProgressOverlay::Create(m_Web.get());
    m_Overlay->mode = ProgressOverlayModeText;
    m_Overlay->labelText = "加载中....";
    m_Overlay->userInteractionEnabled = false;
    m_Overlay->removeFromSuperviewOnHide = false;

    refreshMessageKeyList();
    m_KeyListObserver = NotificationCenter::DefaultCenter().AddObserver(
        kRefreshMessageKeyListNotification, [this](const Notification&) { refreshMessageKeyList(); });
}

void EmbeddedWebpageViewController::LoadPrepared()
{
    m_Web->StopLoading();
    m_Web->delegate = nullptr;
    const PageAddress a = ParsePage(m_Request.url);
    if (IsWebPage(a) || m_Request.url == "about:blank")
        m_Web->LoadRequest(m_Request);
    else
        TarnwelLog(__FILE__, __LINE__, __func__, "a page that is no web address is not loaded");
    m_Web->delegate = this;
}

void EmbeddedWebpageViewController::initNavBar()
{
    const float W = view->Frame().width;
    const float H = PageBarHeight();
    const bool since7 = PageSince(7.0f);
    m_Nav = std::make_unique<UIView>(CGRect {0, 0, W, H});
    m_Nav->autoresizingMask = UIViewAutoresizingFlexibleWidth;
    m_Nav->backgroundColor = ZQUtil::colorWithHex("272727");
    m_NavImage = std::make_unique<UIImageView>(CGRect {0, 0, W, H});
    m_NavImage->autoresizingMask = UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight;
    if (std::shared_ptr<UIImage> image = ZQUtil::imageNamed(std::string("tqx_WebNav.png")))
        m_NavImage->image = image->ResizableImage({2, 2, 2, 2});
    m_Nav->AddSubview(m_NavImage.get());

    m_Back = std::make_unique<UIButton>(CGRect {0, since7 ? 25.0f : 5.0f, 60, 34});
    m_Back->backgroundColor = UIColor::Clear();
    m_Back->SetImage(ZQUtil::imageNamed(std::string("tqx_back")), UIControlStateNormal);
    m_Back->AddTarget(this, &EmbeddedWebpageViewController::back, UIControlEventTouchUpInside);
    m_Nav->AddSubview(m_Back.get());

    m_TitleLabel = std::make_unique<UILabel>(CGRect {(W - 150) / 2, since7 ? 20.0f : 0.0f, 150, 44});
    m_TitleLabel->font = UIFont::SystemFont(17);
    m_TitleLabel->textColor = UIColor::White();
    m_TitleLabel->textAlignment = NSTextAlignmentCenter;
    m_TitleLabel->backgroundColor = UIColor::Clear();
    m_TitleLabel->text = m_TitleName;
    m_Nav->AddSubview(m_TitleLabel.get());

    if (!isForgetPsdPage && !isAdView)
    {
        m_MenuButton = std::make_unique<EnlargeAreaButton>(CGRect {W - 20 - 35, since7 ? 27.0f : 7.0f, 35, 30});
        m_MenuButton->setEnlargeEdge(30);
        m_MenuButton->autoresizingMask = UIViewAutoresizingFlexibleLeftMargin;
        SetMenuImage("tqx_menu_fold_normal");
        m_MenuButton->AddTarget(this, &EmbeddedWebpageViewController::openMenu, UIControlEventTouchUpInside);
        m_Nav->AddSubview(m_MenuButton.get());
    }
    view->AddSubview(m_Nav.get());
}

void EmbeddedWebpageViewController::initBottomBar()
{
    const float W = view->Frame().width;
    m_Bottom = std::make_unique<UIView>(CGRect {0, view->Frame().height - kPageToolbarHeight, W, kPageToolbarHeight});
    m_Bottom->backgroundColor = UIColor::White();
    m_Bottom->autoresizingMask = UIViewAutoresizingFlexibleWidth;
    struct Item
    {
        const char* image;
        void (EmbeddedWebpageViewController::*action)(UIControl*);
    };
    const Item items[] = {{"zqWebBack", &EmbeddedWebpageViewController::forePage},
                          {"zqWebHome", &EmbeddedWebpageViewController::webHome},
                          {"zqWebRefresh", &EmbeddedWebpageViewController::refreshWeb},
                          {"zqWebNextpage", &EmbeddedWebpageViewController::nextPage}};
    for (size_t i = 0; i < std::size(items); ++i)
    {
        auto button = std::make_unique<UIButton>(CGRect {float(i) * W / 4, 0, W / 4, kPageToolbarHeight});
        button->backgroundColor = UIColor::White();
        button->SetImage(ZQUtil::imageNamed(std::string(items[i].image) + "_normal"), UIControlStateNormal);
        button->SetImage(ZQUtil::imageNamed(std::string(items[i].image) + "_pressed"), UIControlStateHighlighted);
        if (i == 0)
            button->imageEdgeInsets = {0, 10, 0, 10};
        button->AddTarget(this, items[i].action, UIControlEventTouchUpInside);
        m_Bottom->AddSubview(button.get());
        m_BottomButtons.push_back(std::move(button));
    }
    view->AddSubview(m_Bottom.get());
}

void EmbeddedWebpageViewController::adjustSize(bool reload)
{
    const CGSize screen = PageScreenSize();
    const float W = view->Frame().width;
    m_Nav->SetFrame({0, 0, screen.width, PageBarHeight()});
    CGRect title = m_TitleLabel->Frame();
    title.x = (screen.width - title.width) / 2;
    m_TitleLabel->SetFrame(title);
    const float navBottom = m_Nav->Frame().height;
    float webHeight = screen.height - navBottom - kPageToolbarHeight - (PageSince(7.0f) ? 0.0f : 20.0f);
    m_Web->SetFrame({0, navBottom, W, std::max(0.0f, webHeight)});
    m_Bottom->SetFrame({0, navBottom + m_Web->Frame().height, W, kPageToolbarHeight});
    for (size_t i = 0; i < m_BottomButtons.size(); ++i)
        m_BottomButtons[i]->SetFrame({float(i) * (W / 4), 0, W / 4, kPageToolbarHeight});
    if (reload)
        m_Web->Reload();
}

void EmbeddedWebpageViewController::ViewWillAppear(bool)
{
    adjustSize(false);
    if (const std::optional<UserInfomation>& user = ZQPlatform::shared().readMemberInfo(); user && user->mid)
        requestMsgs();
}

void EmbeddedWebpageViewController::ViewDidAppear(bool)
{
    adjustSize(true);
    if (InterfaceIsLandscape())
        SetKeyboardObservers(true);
}

void EmbeddedWebpageViewController::ViewWillDisappear(bool)
{
    if (InterfaceIsLandscape())
        SetKeyboardObservers(false);
}

void EmbeddedWebpageViewController::SetKeyboardObservers(bool on)
{
    NotificationCenter& center = NotificationCenter::DefaultCenter();
    if (on == m_KeyboardObserved)
        return;
    m_KeyboardObserved = on;
    if (!on)
    {
        center.RemoveObserver(m_KeyboardShow);
        center.RemoveObserver(m_KeyboardHide);
        return;
    }
    m_KeyboardShow = center.AddObserver("UIKeyboardDidShowNotification", [this](const Notification&) {
        CGRect frame = view->Frame();
        frame.y = -64;
        view->SetFrame(frame);
        CGPoint offset = m_Web->ScrollView().ContentOffset();
        offset.y -= 44;
        m_Web->ScrollView().SetContentOffset(offset);
    });
    m_KeyboardHide = center.AddObserver("UIKeyboardWillHideNotification", [this](const Notification&) {
        CGRect frame = view->Frame();
        frame.y = 0;
        view->SetFrame(frame);
        m_Web->ScrollView().SetContentOffset({0, 0});
    });
}

void EmbeddedWebpageViewController::WillAnimateRotationToInterfaceOrientation(int orientation, double)
{
    if (m_Menu && m_Menu->IsOpen())
        m_Menu->Dismiss(false);
    DropMenu();
    adjustSize(true);
    SetKeyboardObservers(UIInterfaceOrientationIsLandscape(orientation));
}

bool EmbeddedWebpageViewController::isHome()
{
    const std::string current = m_Web ? m_Web->Request().url : std::string();
    const std::string& prepared = m_Request.url;
    const std::string home = PageSettings().SdkWebSiteHost() + "/account/index";
    if (!PageSettings().SdkWebSiteHost().empty() && current.find(home) != std::string::npos &&
        prepared.find(home) != std::string::npos)
        return true;
    return current == prepared || std::find(urlsArray.begin(), urlsArray.end(), current) != urlsArray.end();
}

void EmbeddedWebpageViewController::forePage(UIControl*)
{
    if (isLoading || isFailure || isHome())
        return;
    m_Web->GoBack();
}

void EmbeddedWebpageViewController::nextPage(UIControl*)
{
    if (isLoading || isFailure)
        return;
    m_Web->GoForward();
}

void EmbeddedWebpageViewController::refreshWeb(UIControl*)
{
    m_Web->Reload();
}

void EmbeddedWebpageViewController::webHome(UIControl*)
{
    if (isLoading || isFailure || isHome())
        return;
    LoadPrepared();
}

void EmbeddedWebpageViewController::WebViewDidStartLoad(UIWebView&)
{
    m_Overlay->Show(true);
    isLoading = true;
}

void EmbeddedWebpageViewController::WebViewDidFinishLoad(UIWebView& webView)
{
    m_Overlay->Hide(true);
    isLoading = false;
    isFailure = false;
    if (isHome() || isAdView)
        m_TitleLabel->text = m_TitleName;
    else
        m_TitleLabel->text = CutPageText(webView.StringByEvaluatingJavaScriptFromString("document.title"), kMaxPageTitle);
    webView.StringByEvaluatingJavaScriptFromString("document.documentElement.style.webkitUserSelect='none';");
    webView.StringByEvaluatingJavaScriptFromString("document.documentElement.style.webkitTouchCallout='none';");
    const std::string html = webView.StringByEvaluatingJavaScriptFromString(kPageHtmlScript);
    if (PageMayAct() && webView.Request().url.find("doPwdReset?zqtk=") != std::string::npos &&
        html.find(kPageMarker) != std::string::npos)
        MainQueue::Get().PerformSelector(this, &EmbeddedWebpageViewController::logoutAfterModifyPwd, kLogoutDelaySeconds);
}

void EmbeddedWebpageViewController::DidFailLoadWithError(UIWebView&, const NSError&)
{
    m_Overlay->Hide(true);
    isLoading = false;
    isFailure = true;
}

void EmbeddedWebpageViewController::refreshMessageKeyList()
{
    m_Keys.clear();
    std::optional<DefaultsValue> stored = DiskCache::SharedCache().ObjectForKey(MessageKeysCacheKey());
    if (stored && stored->kind == DefaultsValue::Kind::TextList)
        m_Keys = stored->list;
}

void EmbeddedWebpageViewController::requestMsgs()
{
    const bool system = ZQUtil::sysMsgTypeShow();
    const bool action = ZQUtil::actionMsgTypeShow();
    if (!system && !action)
        return;
    TarnwelAPI::systemMessagesListType(system && action ? "0" : system ? "2" : "3");
    TarnwelAPI::clearlistenTag(kPageMessagesTag, this);
    TarnwelAPI::listenTag(kPageMessagesTag, this, &EmbeddedWebpageViewController::systemMsgsResponse);
}

void EmbeddedWebpageViewController::systemMsgsResponse(const Notification& notification)
{
    TarnwelAPI::clearlistenTag(kPageMessagesTag, this);
    if (!TarnwelAPI::isSuccessNotification(notification))
        return;
    std::shared_ptr<const JsonValue> reply = TarnwelAPI::ResponseOf(notification);
    const JsonValue* msgs = reply ? reply->Find("msgs") : nullptr;
    m_ReadingNum = 0;
    if (msgs != nullptr)
        for (const JsonValue& item : msgs->items())
        {
            if (!item.IsObject())
                continue;
            ZQSystemMsgInfo m = ZQSystemMsgInfo::systemMsgInfoFromDictionary(&item);
            if (IsNewMessage(m, m_Keys))
                ++m_ReadingNum;
        }
    // A reply that comes while the menu is open keeps the open arrow: the
    // folded one over an open menu would point the wrong way until closed.
    if (m_Menu && m_Menu->IsOpen())
        SetMenuImage(m_ReadingNum != 0 ? "tqx_menu_open" : "tqx_menu_open_normal");
    else
        SetMenuImage(m_ReadingNum < 1 ? "tqx_menu_fold_normal" : "tqx_menu_fold");
}

UIButton* EmbeddedWebpageViewController::menuButton() const
{
    return m_MenuButton.get();
}

void EmbeddedWebpageViewController::SetMenuImage(const std::string& name)
{
    if (!m_MenuButton)
        return;
    m_MenuImage = name;
    m_MenuButton->SetImage(ZQUtil::imageNamed(name), UIControlStateNormal);
}

DropDownMenu* EmbeddedWebpageViewController::menu()
{
    if (m_Menu)
        return m_Menu.get();
    std::vector<DropDownMenuEntry> entries;
    if (const std::optional<UserInfomation>& user = ZQPlatform::shared().readMemberInfo(); user && user->menus)
        for (const JsonValue& item : user->menus->items())
        {
            ZQMenuInfo info = ZQMenuInfo::zqMenuInfoFromDictionary(&item);
            if (info.support == 1 && (info.triggerPoint & 4) != 0)
                entries.push_back({info.title.value_or(""), info.pic.value_or(""), info.picPressed.value_or(""),
                                   info.url.value_or("")});
        }
    entries.push_back({ZQButton::kMessagesTitle, "tqx_xiaoxi_normal", "tqx_xiaoxi_highlighted", ZQButton::kMessagesTitle});
    const int perRow = InterfaceIdiom() == UIUserInterfaceIdiomPad ? 1 : 3;
    m_Menu = std::make_unique<DropDownMenu>(
        std::move(entries), PageScreenSize().width, perRow, selectedTitle,
        [](const DropDownMenuEntry& entry, const CGRect& frame) {
            auto button = std::make_unique<ZQButton>(frame, NavigationMenuItem {entry.title, entry.normalImage, entry.highlightedImage});
            UIImageView* icon = button->ivIcon();
            return DropDownMenu::Cell {std::move(button), icon};
        });
    m_Menu->backgroundColor = ZQUtil::colorWithHex("2a2929");
    m_Menu->backgroundColor.alpha = 0.95f;
    m_Menu->separatorColor = UIColor::White();
    m_Menu->onShown = [this] {
        SetMenuImage(m_ReadingNum != 0 ? "tqx_menu_open" : "tqx_menu_open_normal");
        m_MenuButton->SetEnabled(true);
        addMessageNum();
    };
    m_Menu->onDismissed = [this] {
        SetMenuImage(m_ReadingNum != 0 ? "tqx_menu_fold" : "tqx_menu_fold_normal");
        m_MenuButton->SetEnabled(true);
    };
    m_Menu->onChosen = [this](const std::string& title, const std::string& address) {
        if (title == ZQButton::kMessagesTitle)
        {
            if (UINavigationController* navigation = NavigationController())
            {
                m_Messages = std::make_unique<SystemMessagesController>();
                navigation->PushViewController(m_Messages.get(), true);
            }
            DropMenu();
            selectedTitle = m_TitleLabel->text;
            if (m_Badge)
                m_Badge->RemoveFromSuperview();
            return;
        }
        if (m_Web->Request().url == address)
            return;
        m_TitleName = title;
        m_Request = NSURLRequest::WithURL(address);
        LoadPrepared();
    };
    return m_Menu.get();
}

void EmbeddedWebpageViewController::DropMenu()
{
    if (!m_Menu)
        return;
    // The menu may be inside its own callback: it goes in the next turn.
    m_Menu->RemoveFromSuperview();
    m_RetiredMenu = std::move(m_Menu);
    std::weak_ptr<bool> alive = m_Alive;
    MainQueue::Get().PerformAfterDelay(
        [this, alive] {
            if (!alive.expired())
                m_RetiredMenu.reset();
        },
        0);
}

void EmbeddedWebpageViewController::openMenu(UIControl*)
{
    if (!m_MenuButton)
        return;
    m_MenuButton->SetEnabled(false);
    DropDownMenu* dropDown = menu();
    if (dropDown->IsOpen())
        dropDown->Dismiss(true);
    else
        dropDown->ShowUnder(m_Nav.get(), view);
}

void EmbeddedWebpageViewController::addMessageNum()
{
    const DropDownMenu::Cell* messages = m_Menu ? m_Menu->CellTitled(ZQButton::kMessagesTitle) : nullptr;
    UIImageView* icon = messages ? messages->icon : nullptr;
    UIControl* button = messages ? messages->button.get() : nullptr;
    if (m_Badge)
        m_Badge->RemoveFromSuperview();
    if (icon == nullptr || button == nullptr || m_ReadingNum == 0)
        return;
    const CGRect f = icon->Frame();
    m_Badge = std::make_unique<UIImageView>(CGRect {f.x + f.width - 7.5f, f.y - 7.5f, 15, 15});
    m_Badge->image = ZQUtil::imageNamed(std::string("tqx_msgNum_Back"));
    m_BadgeLabel = std::make_unique<UILabel>(CGRect {2, 2, 11, 11});
    m_BadgeLabel->font = UIFont::SystemFont(8);
    m_BadgeLabel->textColor = UIColor::White();
    m_BadgeLabel->textAlignment = NSTextAlignmentCenter;
    m_BadgeLabel->backgroundColor = UIColor::Clear();
    m_BadgeLabel->text = std::to_string(m_ReadingNum);
    m_Badge->AddSubview(m_BadgeLabel.get());
    button->AddSubview(m_Badge.get());
}

void EmbeddedWebpageViewController::back(UIControl*)
{
    closeViewWithcompletion(nullptr);
}

void EmbeddedWebpageViewController::closeViewWithcompletion(std::function<void()> completion)
{
    if (isForgetPsdPage)
    {
        if (UINavigationController* navigation = NavigationController())
            navigation->PopViewController(false);
        return;
    }
    if (isAdView)
    {
        if (closeBlock)
            closeBlock();
        return;
    }
    if (UINavigationController* navigation = NavigationController())
        navigation->DismissViewController(true, std::move(completion));
}

void EmbeddedWebpageViewController::logoutAfterModifyPwd()
{
    closeViewWithcompletion([] {
        ZQPlatform& platform = ZQPlatform::shared();
        if (platform.ZQCheckLoginStatus())
            platform.ZQLogout();
    });
}

bool EmbeddedWebpageViewController::PageMayAct() const
{
    if (!m_Web)
        return false;
    const PageAddress shown = ParsePage(m_Web->Request().url);
    return IsWebPage(shown) && (PageHostIs(shown.host, PageSettings().SdkWebSiteHost()) || PageHostIs(shown.host, PageSettings().oauthWebSiteHost));
}

bool EmbeddedWebpageViewController::stringIsContainString(const std::string* string, const std::string& part)
{
    return string != nullptr && !part.empty() && string->find(part) != std::string::npos;
}

std::string EmbeddedWebpageViewController::jiexi(const std::string& key, const std::string& address)
{
    if (key.empty())
        return {};
    const std::string lowAddress = LowerText(address);
    const std::string lowKey = LowerText(key);
    for (size_t at = lowAddress.find(lowKey); at != std::string::npos; at = lowAddress.find(lowKey, at + 1))
    {
        if (at != 0 && address[at - 1] != '&' && address[at - 1] != '?')
            continue;
        size_t i = at + key.size();
        if (i >= address.size() || address[i] != '=')
            continue;
        while (i < address.size() && address[i] == '=')
            ++i;
        const size_t end = address.find('&', i);
        return address.substr(i, end == std::string::npos ? std::string::npos : end - i);
    }
    return {};
}

void EmbeddedWebpageViewController::iosCopy(const std::string& text, const std::string& message)
{
    UIPasteboard::GeneralPasteboard().string = text;
    ZQUtil::messageBox(message);
}

bool EmbeddedWebpageViewController::QQRedirectValues(const std::string& address, std::string& openId, std::string& token)
{
    const size_t split = address.rfind("#&");
    const std::string last = split == std::string::npos ? address : address.substr(split + 2);
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true)
    {
        const size_t amp = last.find('&', start);
        pieces.push_back(last.substr(start, amp == std::string::npos ? std::string::npos : amp - start));
        if (amp == std::string::npos)
            break;
        start = amp + 1;
    }
    if (pieces.size() < 3)
        return false;
    auto afterLastEquals = [](const std::string& piece) {
        const size_t eq = piece.rfind('=');
        return eq == std::string::npos ? piece : piece.substr(eq + 1);
    };
    openId = afterLastEquals(pieces[0]);
    token = afterLastEquals(pieces[2]);
    return true;
}

std::string EmbeddedWebpageViewController::QQUserInfoAddress(const std::string& token, const std::string& openId)
{
    const std::string& host = PageSettings().qqOpenApiHost;
    if (host.empty())
        return {};
    const std::string appId = ZQPlatform::shared().qqAppId;
    return "https://" + host +
           "/user/get_simple_userinfo?access_token=" + NSStringEncode::URLEncodedString(token).value_or("") +
           "&openid=" + NSStringEncode::URLEncodedString(openId).value_or("") +
           "&oauth_consumer_key=" + NSStringEncode::URLEncodedString(appId).value_or("") + "&format=json";
}

void EmbeddedWebpageViewController::getUserInfoWithToken(const std::string& token, const std::string& openId)
{
    const std::string url = QQUserInfoAddress(token, openId);
    if (url.empty())
        return;
    std::weak_ptr<bool> alive = m_Alive;
    ZQConnectionManager::manager()->SendGETToAddress(
        url,
        [this, alive, token, openId](const JsonValue& reply, const NSURLRequest&) {
            if (!alive.expired())
                QQUserInfoReply(token, openId, reply);
        },
        [](const std::optional<NSError>&, const NSURLRequest&) {
            TarnwelLog(__FILE__, __LINE__, __func__, "the QQ user information could not be read");
        });
}

void EmbeddedWebpageViewController::QQUserInfoReply(const std::string& token, const std::string& openId, const JsonValue& reply)
{
    const JsonValue* nickname = reply.IsObject() ? reply.Find("nickname") : nullptr;
    const JsonValue* gender = reply.IsObject() ? reply.Find("gender") : nullptr;
    if (nickname == nullptr || gender == nullptr)
        return;
    TarnwelAPI::QQLogin(token, openId, nickname->Description(), gender->Description());
    if (closeBlock)
        closeBlock();
}

void EmbeddedWebpageViewController::WeiboResult(const std::string& address)
{
    const std::string decoded = RemovingPercentEncoding(address).value_or(address);
    if (std::atoi(jiexi("msg_code", decoded).c_str()) == kSuccessCode)
    {
        TarnwelAPI::weiboLoginOpeniId(jiexi("openid", decoded), jiexi("nick", decoded), jiexi("gender", decoded));
        if (closeBlock)
            closeBlock();
        return;
    }
    ZQUtil::messageBox(jiexi("msg_desc", decoded));
}

bool EmbeddedWebpageViewController::ShouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest& request, int)
{
    const std::string& url = request.url;
    struct Copy
    {
        const char* prefix;
        const char* message;
    };
    for (const Copy& copy : {Copy {"objc://", "订单信息复制成功"}, Copy {"objd://", "激活码复制成功"}})
    {
        if (url.find(copy.prefix) == std::string::npos)
            continue;
        if (!PageMayAct())
        {
            TarnwelLog(__FILE__, __LINE__, __func__, "a copy asked by a page of another site is refused");
            return false;
        }
        std::optional<std::string> text = RemovingPercentEncoding(url);
        if (!text || text->size() < 7 || !IsValidUtf8(*text))
            return false;
        std::string copied = text->substr(7);
        if (PageTextLength(copied) > kMaxCopiedText)
            return false;
        iosCopy(copied, copy.message);
        return false;
    }
    const PageAddress a = ParsePage(url);
    if (a.scheme == "http" && !PageSettings().SdkWebSiteHost().empty() && a.host == LowerText(PageSettings().SdkWebSiteHost()) &&
        a.path == "/login/intercept" && LowerText(jiexi("login", a.query)) == "weibo")
    {
        WeiboResult(url);
        return false;
    }
    if (a.scheme == "http" && !PageSettings().qqStaticPageHost.empty() && a.host == LowerText(PageSettings().qqStaticPageHost))
    {
        std::string openId, token;
        if (QQRedirectValues(url, openId, token))
            getUserInfoWithToken(token, openId);
        return false;
    }
    if (url.find("security/index") != std::string::npos)
    {
        if (PageMayAct() && webView.StringByEvaluatingJavaScriptFromString(kPageHtmlScript).find(kPageMarker) != std::string::npos)
            logoutAfterModifyPwd();
        return true;
    }
    if (!IsWebPage(a) && url != "about:blank")
        return false;
    return true;
}
}  // namespace tarnwel
