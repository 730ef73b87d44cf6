// The stateful half of ZQUtil: settings, holders, the keychain account
// store, advertisement show times, message switches, ignored announcements.
#include <sys/stat.h>
#include <uuid/uuid.h>

#include <cstring>
#include <mutex>

#include "Platform/Native/UIKit/RunLoop.h"
#include "PlatformDependent/CommonApple/DeviceSettings.h"
#include "PlatformDependent/CommonApple/InfoDictionary.h"
#include "PlatformDependent/CommonApple/Keychain.h"
#include "PlatformDependent/CommonApple/UserDefaults.h"
#include "TarnwelSDK/External/Encodings.h"
#include "TarnwelSDK/External/FlatPlist.h"
#include "TarnwelSDK/Platform/ZQPlatform.h"
#include "TarnwelSDK/TarnwelAPI/TarnwelLog.h"
#include "TarnwelSDK/TarnwelAPI/ZQUtil.h"
#include "TarnwelSDK/TarnwelAPI/ZQUtilInternal.h"

namespace tarnwel
{
namespace
{
// The process's statics; ResetForTesting makes them new.
struct Statics
{
    std::optional<std::string> channelId;
    std::optional<std::string> deviceUUID;
    std::optional<ZQInitInfo> initInfo;
    std::optional<JsonValue> memberCenterInfomation;
    std::optional<Entry> vCodeTempUserPsd;
    std::optional<std::vector<ZQSystemMsgInfo>> readingMsgs;
    Entry defaultUser;
    bool zqIsSetedDefaultUser = false;
    bool sIsAutoLogin = false;
    std::optional<ADShowTime> initAdShowTime;
    std::optional<ADShowTime> loginAdShowTime;
    bool sysMsgTypeShow = true;
    bool actionMsgTypeShow = true;
    std::function<std::time_t()> clock;
};

Statics& S()
{
    static Statics statics;
    return statics;
}

Keychain& K()
{
    return Keychain::Default();
}

NSUserDefaults& D()
{
    return NSUserDefaults::StandardUserDefaults();
}

bool NonEmpty(const Text& t)
{
    return t && !t->empty();
}

// A service's items whose values are texts: a value that is no UTF-8
// reads as absent.
std::vector<KeychainItem> Items(const char* service)
{
    std::vector<KeychainItem> items = K().List(service);
    std::erase_if(items, [](const KeychainItem& item) { return !IsValidUtf8(item.value); });
    return items;
}

std::optional<std::string> FindText(const char* service, const std::string& account)
{
    std::optional<std::string> value = K().Find(service, account);
    if (value && !IsValidUtf8(*value))
        return std::nullopt;
    return value;
}

// The first item of a last-used service that is not the flag.
std::optional<KeychainItem> FirstAccountItem(const char* service)
{
    for (const KeychainItem& item : Items(service))
        if (item.account != ZQUtil::kTarnwelAutoLogin)
            return item;
    return std::nullopt;
}

void SaveAccount(const char* allService, const char* lastService, const Text& mid, const Text& value)
{
    if (!NonEmpty(mid) || !NonEmpty(value))
        return;
    std::optional<std::string> stored = K().Find(allService, *mid);
    if (stored && *stored != *value)
        K().Delete(allService, *mid);
    if (!stored || *stored != *value)
        K().Add(allService, *mid, *value);
    if (std::optional<KeychainItem> last = FirstAccountItem(lastService))
        K().Delete(lastService, last->account);
    K().Add(lastService, *mid, *value);
}

std::optional<std::vector<Entry>> ListService(const char* service, const char* valueKey)
{
    std::vector<KeychainItem> items = Items(service);
    if (items.empty())
        return std::nullopt;
    std::vector<Entry> entries;
    for (const KeychainItem& item : items)
        entries.push_back({{"mid", item.account}, {valueKey, item.value}});
    return entries;
}

std::string MidKey(const char* format)
{
    Text mid = ZQUtil::Mid();
    return std::string(format) + (mid ? *mid : std::string("(null)"));
}

// --- Advertisement show times ---
const char kNeverShown[] = "2014-12-14 09:00:00";

std::optional<ADShowTime>& Record(int position)
{
    return position == 0 ? S().initAdShowTime : S().loginAdShowTime;
}

std::string AdFolder()
{
    std::string folder = std::string(LudraDocumentsDir()) + "/AdShowTimeContent";
    ::mkdir(LudraDocumentsDir(), 0755);
    ::mkdir(folder.c_str(), 0755);
    return folder;
}

// The file of a position; positions pick one of two fixed names, so no
// value from a server ever becomes part of the path.
std::string AdFile(int position)
{
    return AdFolder() + (position == 0 ? "/initTimeAndType.plist" : "/loginTimeAndType.plist");
}

std::optional<std::time_t> ParseLocalTime(const std::string& text)
{
    std::tm tm {};
    const char* end = strptime(text.c_str(), "%Y-%m-%d %H:%M:%S", &tm);
    if (end == nullptr || *end != '\0')
        return std::nullopt;
    tm.tm_isdst = -1;
    std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1))
        return std::nullopt;
    return t;
}

std::time_t Now()
{
    return S().clock ? S().clock() : std::time(nullptr);
}
}  // namespace

void EnsureBundleChecked()
{
    static std::once_flag once;
    std::call_once(once, [] {
        struct stat info {};
        std::string bundle = std::string(LudraApplicationDir()) + "/TarnwelSDK.bundle";
        if (::stat(bundle.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
            TarnwelLog(__FILE__, __LINE__, "+[ZQUtil initialize]",
                       "Load TarnwelSDk.bundle failed! Please add TarnwelSDK.bundle first.");
    });
}

std::string ZQUtil::AppId()
{
    return ZQPlatform::shared().appId;
}

std::string ZQUtil::AppKey()
{
    return ZQPlatform::shared().appKey;
}

std::string ZQUtil::ServerId()
{
    return ZQPlatform::shared().serverId;
}

std::string ZQUtil::AppScheme()
{
    return ZQPlatform::shared().appScheme;
}

std::string ZQUtil::DeviceKey()
{
    return ZQPlatform::shared().appId;
}

std::optional<std::string> ZQUtil::ChannelId()
{
    EnsureBundleChecked();
    if (S().channelId)
        return S().channelId;
    std::optional<FlatDictionary> plist =
        flatplist::ReadFile(std::string(LudraApplicationDir()) + "/TarnwelSDK.bundle/ChannelID.plist");
    if (!plist)
        return std::nullopt;
    auto found = plist->find("ChannelID");
    if (found == plist->end())
        return std::nullopt;
    S().channelId = found->second;
    return S().channelId;
}

Text ZQUtil::Token()
{
    const auto& user = ZQPlatform::shared().userInfomation;
    return user ? user->token : std::nullopt;
}

Text ZQUtil::Mid()
{
    const auto& user = ZQPlatform::shared().userInfomation;
    return user ? user->mid : std::nullopt;
}

std::string ZQUtil::DeviceUUID()
{
    if (S().deviceUUID)
        return *S().deviceUUID;
    if (std::optional<std::string> stored = keychainValueForKey(kDeviceUUID))
    {
        S().deviceUUID = stored;
        return *stored;
    }
    uuid_t id;
    uuid_generate(id);
    char text[37];
    uuid_unparse_upper(id, text);
    S().deviceUUID = std::string(text);
    setKeychainValue(text, kDeviceUUID);
    return *S().deviceUUID;
}

std::string ZQUtil::sInfo()
{
    std::string model = GetDeviceProfile().model;
    return DeviceUUID() + "&&&" + model + "&" + model + "&" + GetDeviceProfile().systemVersion + "&&";
}

std::string ZQUtil::getCurrentVersion()
{
    const std::string* version = GetMainBundleInfo().Find("CFBundleVersion");
    return version != nullptr ? *version : std::string();
}

std::optional<UserInfomation> ZQUtil::UserInformation()
{
    return ZQPlatform::shared().userInfomation;
}

void ZQUtil::setUserInformation(const std::optional<UserInfomation>& user)
{
    MainQueue::Get().PerformOnMainThread([user] { ZQPlatform::shared().setUserInformation(user); }, true);
}

void ZQUtil::setToken(const Text& token)
{
    auto& user = ZQPlatform::shared().userInfomation;
    if (user)
        user->token = token;
}

void ZQUtil::setInitInfo(const std::optional<ZQInitInfo>& info)
{
    S().initInfo = info;
}

std::optional<ZQInitInfo> ZQUtil::getInInfo()
{
    return S().initInfo;
}

void ZQUtil::setMemberCenterInfomation(const std::optional<JsonValue>& info)
{
    S().memberCenterInfomation = info;
}

std::optional<JsonValue> ZQUtil::getMemberCenterInfomation()
{
    return S().memberCenterInfomation;
}

void ZQUtil::setVCodeTempUserPsd(const std::optional<Entry>& credentials)
{
    S().vCodeTempUserPsd = credentials;
}

std::optional<Entry> ZQUtil::getVcodeTempUserPsd()
{
    return S().vCodeTempUserPsd;
}

void ZQUtil::setReadingMsgs(const std::optional<std::vector<ZQSystemMsgInfo>>& messages)
{
    S().readingMsgs = messages;
}

std::optional<std::vector<ZQSystemMsgInfo>> ZQUtil::readingMsgs()
{
    return S().readingMsgs;
}

size_t ZQUtil::readingMsgsCount()
{
    return S().readingMsgs ? S().readingMsgs->size() : 0;
}

std::optional<std::string> ZQUtil::keychainValueForKey(const std::string& key)
{
    return FindText(kZQGameCenter, key);
}

void ZQUtil::setKeychainValue(const std::string& value, const std::string& key)
{
    K().Delete(kZQGameCenter, key);
    K().Add(kZQGameCenter, key, value);
}

void ZQUtil::saveMidPassword(const Text& mid, const Text& password)
{
    SaveAccount(kTarnwelUsers, kTarnwelLastUser, mid, password);
}

void ZQUtil::saveMidUserName(const Text& mid, const Text& userName)
{
    SaveAccount(kTarnwelMidUsers, kTarnwelLastMid, mid, userName);
}

void ZQUtil::removeMid(const std::string& mid)
{
    K().Delete(kTarnwelUsers, mid);
    std::optional<Entry> last = lastUserInformation();
    if (!last || last->at("mid") != mid)
        return;
    K().Delete(kTarnwelLastUser, mid);
    if (std::optional<std::vector<Entry>> remaining = allUserInformations())
        K().Add(kTarnwelLastUser, remaining->back().at("mid"), remaining->back().at("pass"));
    setIsAutoLogin(false);
}

void ZQUtil::removeUserWithMid(const std::string& mid)
{
    // Only its own user-name item: the last-used records belong to removeMid.
    K().Delete(kTarnwelMidUsers, mid);
}

std::optional<Entry> ZQUtil::lastUserInformation()
{
    std::optional<KeychainItem> item = FirstAccountItem(kTarnwelLastUser);
    if (!item)
        return std::nullopt;
    return Entry {{"mid", item->account}, {"pass", item->value}};
}

std::optional<std::vector<Entry>> ZQUtil::allUserInformations()
{
    return ListService(kTarnwelUsers, "pass");
}

std::optional<std::vector<Entry>> ZQUtil::allMidUsers()
{
    return ListService(kTarnwelMidUsers, "user");
}

Entry ZQUtil::defaultUser()
{
    Statics& s = S();
    if (s.zqIsSetedDefaultUser)
        return s.defaultUser;
    s.defaultUser.clear();
    std::optional<DefaultsValue> stored = D().ObjectForKey("mid");
    std::optional<std::vector<Entry>> passwords = allUserInformations();
    std::optional<std::vector<Entry>> users = allMidUsers();
    if (stored && passwords && users)
    {
        std::string mid = D().StringForKey("mid");
        for (const Entry& e : *passwords)
            if (e.at("mid") == mid)
            {
                s.defaultUser["pass"] = e.at("pass");
                break;
            }
        for (const Entry& e : *users)
            if (e.at("mid") == mid)
            {
                s.defaultUser["user"] = e.at("user");
                return s.defaultUser;
            }
    }
    if (std::optional<Entry> last = lastUserInformation())
    {
        if (users)
            for (const Entry& e : *users)
                if (e.at("mid") == last->at("mid"))
                {
                    s.defaultUser["user"] = e.at("user");
                    break;
                }
        s.defaultUser["pass"] = last->at("pass");
    }
    return s.defaultUser;
}

void ZQUtil::setDefaultMidIsSelected(const std::string& mid, bool selected)
{
    Statics& s = S();
    s.defaultUser.clear();
    s.zqIsSetedDefaultUser = selected;
    if (std::optional<std::vector<Entry>> passwords = allUserInformations())
        for (const Entry& e : *passwords)
            if (e.at("mid") == mid)
            {
                s.defaultUser["pass"] = e.at("pass");
                D().SetString(mid, "mid");
                D().Synchronize();
                break;
            }
    if (std::optional<std::vector<Entry>> users = allMidUsers())
        for (const Entry& e : *users)
            if (e.at("mid") == mid)
            {
                s.defaultUser["user"] = e.at("user");
                break;
            }
}

bool ZQUtil::isAutoLogin()
{
    if (std::optional<std::string> flag = FindText(kTarnwelLastUser, kTarnwelAutoLogin))
        return *flag == "YES";
    return S().sIsAutoLogin;
}

void ZQUtil::setIsAutoLogin(bool autoLogin)
{
    if (autoLogin == S().sIsAutoLogin)
        return;
    S().sIsAutoLogin = autoLogin;
    K().Delete(kTarnwelLastUser, kTarnwelAutoLogin);
    K().Add(kTarnwelLastUser, kTarnwelAutoLogin, autoLogin ? "YES" : "NO");
}

void ZQUtil::getFromLocal(int position)
{
    std::optional<ADShowTime>& record = Record(position);
    if (!record)
        record = ADShowTime {kNeverShown, 0, std::string()};
    std::optional<FlatDictionary> file = flatplist::ReadFile(AdFile(position));
    if (!file)
        return;
    ADShowTime read;
    read.lastTime = (*file)["lastTime"];
    read.method = IntValue(JsonValue::String((*file)["method"]));
    read.adUrl = (*file)["detailUrl"];
    record = read;
}

void ZQUtil::saveToLocal(int position)
{
    const std::optional<ADShowTime>& record = Record(position);
    if (!record)
        return;
    flatplist::WriteFile(AdFile(position), {{"lastTime", record->lastTime},
                                            {"method", std::to_string(record->method)},
                                            {"detailUrl", record->adUrl}});
}

ADShowTime ZQUtil::AdShowTimeAt(int position)
{
    const std::optional<ADShowTime>& record = Record(position);
    return record ? *record : ADShowTime {kNeverShown, 0, std::string()};
}

void ZQUtil::updateLastTime(const Text& time, int closeMethod, const std::string& adUrl, int position)
{
    if (!time)
        return;
    Record(position) = ADShowTime {*time, closeMethod, adUrl};
    saveToLocal(position);
}

bool ZQUtil::isShowAd(const std::string& adUrl, int position)
{
    getFromLocal(position);
    const ADShowTime& record = *Record(position);
    if (record.adUrl != adUrl)
        return true;
    std::optional<std::time_t> stored = ParseLocalTime(record.lastTime);
    std::time_t now = Now();
    switch (record.method)
    {
        case 0: return true;
        case 1: return stored && *stored < now;
        case 2: return stored && std::difftime(now, *stored) > kAdRepeatSeconds;
        default: return false;
    }
}

namespace
{
// A per-user message switch: "1" or "0" under the prefix and the user's
// Mid; the process's own value for a user who never set one.
void SetSwitch(const char* prefix, bool& processValue, bool show)
{
    D().SetString(show ? "1" : "0", MidKey(prefix));
    D().Synchronize();
    processValue = show;
}

bool Switch(const char* prefix, bool processValue)
{
    std::string key = MidKey(prefix);
    if (D().ObjectForKey(key))
        return D().StringForKey(key) == "1";
    return processValue;
}
}  // namespace

void ZQUtil::setSysMsgTypeShow(bool show)
{
    SetSwitch("kSysMsgTypeShow_", S().sysMsgTypeShow, show);
}

bool ZQUtil::sysMsgTypeShow()
{
    return Switch("kSysMsgTypeShow_", S().sysMsgTypeShow);
}

void ZQUtil::setActionMsgTypeShow(bool show)
{
    SetSwitch("kActionMsgTypeShow_", S().actionMsgTypeShow, show);
}

bool ZQUtil::actionMsgTypeShow()
{
    return Switch("kActionMsgTypeShow_", S().actionMsgTypeShow);
}

std::vector<std::string> ZQUtil::getIgnoredNotices()
{
    const char key[] = "kTarnwel_ignoredNoticesID";
    if (D().ObjectForKey(key))
        return D().StringArrayForKey(key);
    D().SetStringArray({}, key);
    D().Synchronize();
    return {};
}

void ZQUtil::saveIgnoredNoticeID(const std::string& noticeId)
{
    // Bounded so that a long-lived install's list stays small; the oldest
    // announcements are the ones the server stopped sending first.
    constexpr size_t kMaxIgnoredNotices = 1000;
    std::vector<std::string> ignored = getIgnoredNotices();
    ignored.push_back(noticeId);
    if (ignored.size() > kMaxIgnoredNotices)
        ignored.erase(ignored.begin(), ignored.end() - kMaxIgnoredNotices);
    D().SetStringArray(ignored, "kTarnwel_ignoredNoticesID");
    D().Synchronize();
}

void ZQUtil::ResetForTesting()
{
    S() = Statics();
}

void ZQUtil::SetClockForTesting(std::function<std::time_t()> now)
{
    S().clock = std::move(now);
}
}  // namespace tarnwel
