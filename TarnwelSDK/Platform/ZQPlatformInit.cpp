// Initialisation: the crash handler, the network check, the initialisation
// request, the update check and the start-up advertisements, ending in
// kZQPlatformSDKInitNotification or in a tip that says why not.
#include <cctype>
#include <cstdlib>

#include "TarnwelSDK/Platform/ZQADViewController.h"
#include "TarnwelSDK/Platform/ZQInitTipViewController.h"
#include "TarnwelSDK/Platform/ZQPlatform.h"
#include "TarnwelSDK/TarnwelAPI/TarnwelAPI.h"
#include "TarnwelSDK/TarnwelAPI/ZQUtil.h"
#include "TarnwelSDK/TarnwelUIBase/ZQBaseViewController.h"
#include "TarnwelSDK/TarnwelUIBase/ZQUncaughtExceptionHandler.h"

namespace tarnwel
{
namespace
{
constexpr int kInitTag = 1027;
constexpr int kUpdateTag = 1034;
constexpr int kMaintenanceCode = 5000;

constexpr char kInitialising[] = "正在初始化...";
constexpr char kChannelMissing[] = "SDK文件缺失，初始化失败";
constexpr char kNoNetwork[] = "网络不通，不能进行游戏，请检查你的设备联网情况。";
constexpr char kNoAnswer[] = "服务器无响应，请稍后重试。";
}  // namespace

// Walks both texts side by side: where both stand at a digit the whole runs are compared as
// numbers, elsewhere single bytes, and the first difference decides. For "1.10" and "1.9" the "1."
// passes as equal, then the run "10" beats "9". No run is converted to an integer, so a long one
// cannot overflow.
int CompareNumeric(const std::string& a, const std::string& b)
{
    size_t i = 0, j = 0;
    auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    while (i < a.size() && j < b.size())
    {
        if (digit(a[i]) && digit(b[j]))
        {
            size_t ie = i, je = j;
            while (ie < a.size() && digit(a[ie]))
                ++ie;
            while (je < b.size() && digit(b[je]))
                ++je;
            // Leading zeros are dropped but the last digit stays, so "007" counts as "7" and "000"
            // as "0".
            size_t is = i, js = j;
            while (is + 1 < ie && a[is] == '0')
                ++is;
            while (js + 1 < je && b[js] == '0')
                ++js;
            // Without leading zeros the longer run is the larger number; for equal lengths the
            // text order of the digits is their numeric order.
            if (ie - is != je - js)
                return ie - is < je - js ? -1 : 1;
            if (int c = a.compare(is, ie - is, b, js, je - js); c != 0)
                return c < 0 ? -1 : 1;
            i = ie;
            j = je;
            continue;
        }
        if (a[i] != b[j])
            return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]) ? -1 : 1;
        ++i;
        ++j;
    }
    // One text is used up: the other, if it has anything left, is the larger, so "1.0" comes after
    // "1".
    if (i < a.size())
        return 1;
    return j < b.size() ? -1 : 0;
}

bool IsNewerVersion(const std::string& offered, const std::string& current)
{
    if (offered.empty())
        return false;
    return CompareNumeric(offered, current) > 0;
}

namespace
{
// Demands a download address as well as a newer version; checkIpaUpdateResponse relies on this
// when it dereferences download_url.
bool IsNewerBuild(const std::optional<ZQNewVersionIPA>& update)
{
    if (!update || !update->download_url || update->download_url->empty())
        return false;
    return IsNewerVersion(update->version_code, ZQUtil::getCurrentVersion());
}

// An absent code and one that does not begin with a number both give 0, which cannot match
// kMaintenanceCode.
int CodeOf(const Text& code)
{
    return code ? static_cast<int>(std::strtol(code->c_str(), nullptr, 10)) : 0;
}

void PostInitFinished()
{
    NotificationCenter::DefaultCenter().Post(kZQPlatformSDKInitNotification, nullptr);
}

void HideInitOverlay()
{
    ZQUtil::messageBoxHidden(UIWindow::KeyWindow(), ZQPlatform::kInitOverlayTag);
}
}  // namespace

std::vector<adv> AdvertisementsOf(const Raw& advs)
{
    std::vector<adv> ads;
    if (!advs || !advs->IsArray())
        return ads;
    for (const JsonValue& item : advs->items())
    {
        // The limit counts accepted advertisements; entries that advWithDictionary turns down do
        // not use it up.
        if (ads.size() == kMaxReplyItems)
            break;
        if (std::optional<adv> ad = adv::advWithDictionary(&item))
            ads.push_back(*ad);
    }
    return ads;
}

// Starts the sequence, and starts it again from a tip's retry. On success the overlay put up here
// stays while control moves on to initInfoResponse and then checkIpaUpdateResponse.
void ZQPlatform::submitInit()
{
    ZQUncaughtExceptionHandler::setDefaultHandler();
    ZQUtil::messageBoxDetail(UIWindow::KeyWindow(), kInitialising, kOverlaySeconds, kInitOverlayTag);
    if (ZQUtil::isEnabledNetwork())
    {
        if (ZQUtil::ChannelId())
        {
            // Subscribed before the request goes out, so that even an immediate answer finds its
            // listener.
            TarnwelAPI::listenTag(kInitTag, this, &ZQPlatform::initInfoResponse);
            TarnwelAPI::initSDKInfo();
        }
        else
        {
            // Nothing would ever answer the subscription: none is made.
            ZQUtil::messageBoxDetail(UIWindow::KeyWindow(), kChannelMissing, 2, kInitOverlayTag);
        }
        return;
    }
    HideInitOverlay();
    auto tip = std::make_unique<ZQInitTipViewController>(0, kNoNetwork);
    tip->tryAgainBlock = [] { ZQPlatform::shared().submitInit(); };
    navigationViewController(std::move(tip), false);
}

void ZQPlatform::initInfoResponse(const Notification& notification)
{
    TarnwelAPI::clearlistenTag(kInitTag, this);
    std::shared_ptr<const JsonValue> reply = TarnwelAPI::ResponseOf(notification);
    std::optional<ZQInitInfo> info = ZQInitInfo::InitInfoWithDictionary(reply.get());
    if (TarnwelAPI::isSuccessNotification(notification))
    {
        // Stored because the advertisements are read back from it, by checkIpaUpdateResponse and
        // again after the welcome banner.
        ZQUtil::setInitInfo(info);
        // Makes the next ZQLogin fetch the announcements again.
        isRequestedNotice = false;
        TarnwelAPI::listenTag(kUpdateTag, this, &ZQPlatform::checkIpaUpdateResponse);
        TarnwelAPI::checkIpaUpdate();
        return;
    }
    // The tip's clear background would show "正在初始化..." beside the
    // failure it reports, for as long as the overlay lasts: it goes first.
    HideInitOverlay();
    std::unique_ptr<ZQInitTipViewController> tip;
    // Maintenance shows the server's own text and sets no retry; any other failure, an undecodable
    // reply included, gets the fixed text with a retry.
    if (info && CodeOf(info->msgCode) == kMaintenanceCode)
        tip = std::make_unique<ZQInitTipViewController>(1, info->msgDesc.value_or(""));
    else
    {
        tip = std::make_unique<ZQInitTipViewController>(2, kNoAnswer);
        tip->tryAgainBlock = [] { ZQPlatform::shared().submitInit(); };
    }
    navigationViewController(std::move(tip), false);
}

void ZQPlatform::checkIpaUpdateResponse(const Notification& notification)
{
    TarnwelAPI::clearlistenTag(kUpdateTag, this);
    // A failed update check does not stop the start-up: it goes on to the advertisements, as an
    // up-to-date build does.
    if (TarnwelAPI::isSuccessNotification(notification))
    {
        std::shared_ptr<const JsonValue> reply = TarnwelAPI::ResponseOf(notification);
        std::optional<ZQNewVersionIPA> update = ZQNewVersionIPA::newVersionWithDictionary(reply.get());
        if (IsNewerBuild(update))
        {
            auto tip = std::make_unique<ZQInitTipViewController>(3, update);
            const std::string url = *update->download_url;
            tip->tryAgainBlock = [url] { ZQPlatform::shared().plistInstallApp(url); };
            navigationViewController(std::move(tip), false);
            return;
        }
    }
    std::optional<ZQInitInfo> info = ZQUtil::getInInfo();
    std::vector<adv> ads = AdvertisementsOf(info ? info->advs : std::nullopt);
    if (ads.empty() || !ZQUtil::isShowAd(ads.back().url.value_or(""), 0))
    {
        HideInitOverlay();
        PostInitFinished();
        return;
    }
    bool shown = false;
    // trigger_point is a set of bits: 1 asks for the start-up, 2 for the moment after the welcome
    // banner, so 3 qualifies for both. Of several matching cards the first is presented and the
    // later ones queue in showAdView.
    for (const adv& ad : ads)
        if ((ad.trigger_point & 1) != 0)
        {
            HideInitOverlay();
            showAdView(ad, 0);
            shown = true;
        }
    if (!shown)
    {
        HideInitOverlay();
        PostInitFinished();
    }
}

void ZQPlatform::plistInstallApp(const std::string& url)
{
    // An address from the server: only a secure one is opened.
    if (url.rfind("https://", 0) == 0)
        UIApplication::Shared().OpenURL(url);
}

void ZQPlatform::showAdView(const adv& ad, int position)
{
    // One card at a time: a second one waits until the first has gone.
    if (m_Root && m_Root->PresentedViewController() != nullptr)
    {
        m_WaitingAds.push_back({ad, position});
        return;
    }
    auto dialog = std::make_unique<ZQADViewController>(position);
    dialog->setData(ad);
    // The next step waits until the dismissal has completed: with this card still presented,
    // showAdView would only queue the next one again. While a user is logged in, closing a card
    // does not announce the initialisation.
    dialog->dissapearBlock = [] {
        ZQPlatform::shared().dismissSDKScreen([] {
            ZQPlatform& platform = ZQPlatform::shared();
            if (!platform.ZQCheckLoginStatus())
                PostInitFinished();
            platform.ShowWaitingAd();
        });
    };
    navigationViewController(std::move(dialog), false);
}

void ZQPlatform::ShowWaitingAd()
{
    if (m_WaitingAds.empty())
        return;
    // Copied and taken off the queue first, because showAdView may append to the same queue. One
    // card goes per call; its own dissapearBlock comes back here for the next.
    WaitingAd next = m_WaitingAds.front();
    m_WaitingAds.erase(m_WaitingAds.begin());
    showAdView(next.ad, next.position);
}
}  // namespace tarnwel
