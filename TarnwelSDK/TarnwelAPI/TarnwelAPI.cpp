#include "TarnwelSDK/TarnwelAPI/TarnwelAPI.h"

#include <mutex>

#include "Platform/Native/UIKit/UIKit.h"
#include "PlatformDependent/CommonApple/DeviceSettings.h"
#include "PlatformDependent/CommonApple/UserDefaults.h"
#include "TarnwelSDK/External/Encodings.h"
#include "TarnwelSDK/TarnwelAPI/TarnwelBuildSettings.h"
#include "TarnwelSDK/TarnwelAPI/TarnwelLog.h"
#include "TarnwelSDK/TarnwelAPI/ZQConnectionManager.h"
#include "TarnwelSDK/TarnwelAPI/ZQUtil.h"

namespace tarnwel
{
namespace
{
constexpr char kUrlUserTag[] = "urlUserTag";
constexpr char kVersion[] = "4.1";
constexpr char kPlatformCode[] = "2";
constexpr char kSov[] = "1.0";

bool BeginsWith(const std::string& text, const std::string& prefix)
{
    return !prefix.empty() && text.compare(0, prefix.size(), prefix) == 0;
}

void StoreUrlUserTag(int64_t value)
{
    NSUserDefaults& defaults = NSUserDefaults::StandardUserDefaults();
    defaults.SetInteger(value, kUrlUserTag);
    defaults.Synchronize();
}

std::string ApiHttpsBase()
{
    const TarnwelBuildSettings* settings = TarnwelBuildSettings::Current();
    return settings != nullptr ? settings->httpsBaseURLString : std::string();
}

std::string ApiHttpBase()
{
    const TarnwelBuildSettings* settings = TarnwelBuildSettings::Current();
    return settings != nullptr ? settings->baseURLString : std::string();
}

int CodeOf(const JsonValue& reply)
{
    return IntValue(ObjectForKey(reply, kErrorCode));
}

JsonValue SubstituteReply()
{
    return JsonValue::Object({{kErrorCode, JsonValue::String("503")},
                              {kErrorMsg, JsonValue::String("亲，请稍后重试，服务器正在努力加载...")}});
}

void PostReply(int tag, const JsonValue& reply)
{
    NotificationInfo info;
    info[kInfoResponse] = UserInfoValue::Object(std::make_shared<const JsonValue>(reply));
    info[kInfoTag] = UserInfoValue::Number(tag);
    TarnwelAPI::notificationCenter().Post(TarnwelAPI::nameWithTarnwelAPITag(tag), nullptr, info);
}


void RecordWorkingBase(const NSURLRequest& request, const ZQConnectionManager* manager)
{
    if (BeginsWith(request.url, manager->httpsBaseURLString))
        StoreUrlUserTag(1);
    else if (BeginsWith(request.url, manager->baseURLString))
        StoreUrlUserTag(2);
}

// The request's address without its query: queries carry the scrambled
// device values and, for some operations, credentials.
std::string WithoutQuery(const std::string& url)
{
    return url.substr(0, url.find('?'));
}

using Sending = SentRequest;

std::function<void(const SentRequest&)>& TestSender()
{
    static std::function<void(const SentRequest&)> sender;
    return sender;
}

void Send(const Sending& sending, const std::optional<std::string>& baseurl);

void OnReply(const Sending& s, const ZQConnectionManager* manager, const JsonValue& object, const NSURLRequest& request)
{
    JsonValue reply = object.IsObject() ? object : SubstituteReply();
    int code = CodeOf(reply);
    bool serverError = code != 0 && code != kSuccessCode && reply.Find(kErrorMsg) != nullptr && s.showErrorMessage;
    std::string message = FormatValue(ObjectForKey(reply, kErrorMsg));
    if (!s.post)
    {
        if (serverError)
            ZQUtil::messageBox(message);
        PostReply(s.tag, reply);
        RecordWorkingBase(request, manager);
        return;
    }
    // The listener runs before any box is shown.
    PostReply(s.tag, reply);
    RecordWorkingBase(request, manager);
    if (!serverError)
        return;
    bool wantsVCode = reply.Find("vcode_url") != nullptr || (s.tag == kLoginTag && code == kLoginNeedsVCodeCode);
    if (!wantsVCode)
        ZQUtil::messageBox(message);
    else if (s.tag == kLoginTag)
        ZQUtil::setVCodeTempUserPsd(TarnwelAPI::userEmiDic());
}

void OnFailure(const Sending& s, const ZQConnectionManager* manager, const std::optional<NSError>& error,
               const NSURLRequest& request)
{
    if (ZQUtil::isEnabledNetwork())
    {
        std::string httpsBase = ApiHttpsBase();
        if (s.carries == Carries::Nothing && BeginsWith(request.url, httpsBase))
        {
            const std::string line = "request failed: " + WithoutQuery(request.url) + " code " +
                                     std::to_string(error.value_or(NSError {"TarnwelSDK", 503, ""}).code) +
                                     "; sent again to the plain base";
            TarnwelLog(__FILE__, __LINE__, __func__, line.c_str());
            StoreUrlUserTag(3);
            Send(s, ApiHttpBase());
            return;
        }
        if (BeginsWith(request.url, manager->baseURLString) &&
            NSUserDefaults::StandardUserDefaults().IntegerForKey(kUrlUserTag) == 3)
            StoreUrlUserTag(0);
    }
    NSError failure = error.value_or(NSError {"TarnwelSDK", 503, ""});
    std::string line = "request failed: " + WithoutQuery(request.url) + " code " + std::to_string(failure.code);
    TarnwelLog(__FILE__, __LINE__, __func__, line.c_str());
    bool login = s.post && s.tag == kLoginTag;
    if (error && error->code == NSURLErrorTimedOut)
    {
        if (!login)
            ZQUtil::messageBox("请求超时!");
    }
    else if (s.showErrorMessage && !login)
        ZQUtil::messageBox("亲，网络不给力，请稍后重试");
    TarnwelAPI::PostFailure(s.tag, failure);
}

void Send(const Sending& sending, const std::optional<std::string>& baseurl)
{
    if (TestSender())
    {
        Sending sent = sending;
        sent.baseurl = baseurl;
        TestSender()(sent);
        return;
    }
    ZQUtil::endAllEditting();
    ZQConnectionManager* manager = ZQConnectionManager::manager(baseurl);
    auto success = [sending, manager](const JsonValue& object, const NSURLRequest& request) {
        OnReply(sending, manager, object, request);
    };
    auto failure = [sending, manager](const std::optional<NSError>& error, const NSURLRequest& request) {
        OnFailure(sending, manager, error, request);
    };
    bool httpsOnly = sending.carries == Carries::Credential;
    if (sending.post)
        manager->SendPOST(sending.method, sending.parameters, success, failure, httpsOnly);
    else
        manager->SendGET(sending.method, sending.parameters, success, failure, httpsOnly);
}
}  // namespace

TarnwelAPI& TarnwelAPI::defaultTarnwelAPI()
{
    static TarnwelAPI* shared = new TarnwelAPI();
    return *shared;
}

std::string TarnwelAPI::nameWithTarnwelAPITag(int tag)
{
    return "API" + std::to_string(tag);
}

NotificationCenter& TarnwelAPI::notificationCenter()
{
    static NotificationCenter* center = new NotificationCenter();
    return *center;
}

void TarnwelAPI::listenTag(int tag, const void* observer, Handler handler, const void* sender)
{
    notificationCenter().AddObserver(observer, std::move(handler), nameWithTarnwelAPITag(tag), sender);
}

void TarnwelAPI::clearlistenTag(int tag, const void* observer)
{
    notificationCenter().RemoveObserver(observer, nameWithTarnwelAPITag(tag));
}

void TarnwelAPI::clearListener(const void* observer)
{
    notificationCenter().RemoveObserver(observer);
}

std::shared_ptr<const JsonValue> TarnwelAPI::ResponseOf(const Notification& notification)
{
    auto found = notification.userInfo.find(kInfoResponse);
    return found != notification.userInfo.end() ? found->second.ObjectValue<const JsonValue>() : nullptr;
}

std::shared_ptr<const NSError> TarnwelAPI::ErrorOf(const Notification& notification)
{
    auto found = notification.userInfo.find(kInfoError);
    return found != notification.userInfo.end() ? found->second.ObjectValue<const NSError>() : nullptr;
}

int TarnwelAPI::TagOf(const Notification& notification)
{
    auto found = notification.userInfo.find(kInfoTag);
    return found != notification.userInfo.end() ? static_cast<int>(found->second.NumberValue()) : 0;
}

bool TarnwelAPI::isSuccessNotification(const Notification& notification)
{
    std::shared_ptr<const JsonValue> reply = ResponseOf(notification);
    return reply && reply->Find(kErrorMsg) != nullptr && CodeOf(*reply) == kSuccessCode;
}

namespace
{
// The common values change only with what they are made of (the channel,
// the screen, the application, the device and the scrambler's settings):
// each thread keeps the last ones with their inputs, and works them out
// again when an input differs.
struct CommonValues
{
    std::string channel, ss, appId, appKey, uuid, model, systemVersion, scramblerKey, scramblerAlphabet;
    std::vector<std::string> values;
    std::string applicationSignature;
    bool valid = false;
};

std::string ScreenSize()
{
    const CGRect& bounds = UIScreen::MainScreen()->bounds;
    return std::to_string(static_cast<int>(bounds.width)) + "x" + std::to_string(static_cast<int>(bounds.height));
}

const CommonValues& Common()
{
    thread_local CommonValues cache;
    const TarnwelBuildSettings* settings = TarnwelBuildSettings::Current();
    const std::string noSetting;
    const std::string& key = settings != nullptr ? settings->scramblerKey : noSetting;
    const std::string& alphabet = settings != nullptr ? settings->scramblerAlphabet : noSetting;
    std::string channel = ZQUtil::ChannelId().value_or("");
    std::string ss = ScreenSize();
    std::string appId = ZQUtil::AppId();
    std::string appKey = ZQUtil::AppKey();
    std::string uuid = ZQUtil::DeviceUUID();
    const DeviceProfile& device = GetDeviceProfile();
    if (cache.valid && cache.channel == channel && cache.ss == ss && cache.appId == appId && cache.appKey == appKey &&
        cache.uuid == uuid && cache.model == device.model && cache.systemVersion == device.systemVersion &&
        cache.scramblerKey == key && cache.scramblerAlphabet == alphabet)
        return cache;
    cache.values = {kVersion,
                    channel,
                    ss,
                    kPlatformCode,
                    appId,
                    kSov,
                    ZQUtil::getEncriptString(uuid),
                    ZQUtil::getEncriptString(ZQUtil::sInfo())};
    cache.applicationSignature = MD5Util::md5(appId + "|" + appKey).value_or("");
    cache.channel = std::move(channel);
    cache.ss = std::move(ss);
    cache.appId = std::move(appId);
    cache.appKey = std::move(appKey);
    cache.uuid = std::move(uuid);
    cache.model = device.model;
    cache.systemVersion = device.systemVersion;
    cache.scramblerKey = key;
    cache.scramblerAlphabet = alphabet;
    cache.valid = true;
    return cache;
}
}  // namespace

std::string TarnwelAPI::ApplicationSignature()
{
    return Common().applicationSignature;
}

std::vector<std::string> TarnwelAPI::CommonSignedValues()
{
    return Common().values;
}

std::string TarnwelAPI::ParameterSignature(const std::vector<std::string>& own)
{
    return NSStringEncodeUtil::hashParam(Common().values, own);
}

std::string TarnwelAPI::urlStringWithMethod(const std::string& path, bool withToken)
{
    (void)withToken;
    const CommonValues& common = Common();
    const std::vector<std::string>& v = common.values;
    const std::string serverId = ZQUtil::ServerId();
    std::string url;
    url.reserve(path.size() + 96 + serverId.size() + common.applicationSignature.size() + v[6].size() + v[7].size());
    url += path;
    for (const auto& [name, value] :
         {std::pair<const char*, const std::string*>("?version=", &v[0]), {"&cid=", &v[1]}, {"&ss=", &v[2]},
          {"&pf=", &v[3]}, {"&appid=", &v[4]}, {"&sig=", &common.applicationSignature}, {"&sov=", &v[5]},
          {"&server_id=", &serverId}, {"&di=", &v[6]}, {"&sinfo=", &v[7]}})
    {
        url += name;
        url += *value;
    }
    return url;
}

void TarnwelAPI::GET(const std::string& method, const JsonValue& parameters, const std::optional<std::string>& baseurl,
                     int tag, bool showErrorMessage, Carries carries)
{
    Send(Sending {false, method, parameters, baseurl, tag, showErrorMessage, carries}, baseurl);
}

void TarnwelAPI::POST(const std::string& method, const JsonValue& parameters, const std::optional<std::string>& baseurl,
                      int tag, bool showErrorMessage, Carries carries)
{
    Send(Sending {true, method, parameters, baseurl, tag, showErrorMessage, carries}, baseurl);
}

void TarnwelAPI::PostFailure(int tag, const NSError& error)
{
    NotificationInfo info;
    info[kInfoError] = UserInfoValue::Object(std::make_shared<const NSError>(error));
    info[kInfoTag] = UserInfoValue::Number(tag);
    notificationCenter().Post(nameWithTarnwelAPITag(tag), nullptr, info);
}

void TarnwelAPI::SetSenderForTesting(std::function<void(const SentRequest&)> sender)
{
    TestSender() = std::move(sender);
}

std::map<std::string, std::string>& TarnwelAPI::userEmiDic()
{
    static auto* record = new std::map<std::string, std::string>();
    return *record;
}
}  // namespace tarnwel
