// The SDK's class of class methods: its settings and holders, the keychain
// account store, advertisement show times, message switches and ignored
// announcements (the stateful half), and the validators, colours, bundle
// images, network check, message boxes, busy overlay and result
// notifications (the rest). Main thread only, except the digests and
// `setUserInformation`, which waits for the main thread.
#pragma once

#include <ctime>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Native/UIKit/Graphics.h"
#include "TarnwelSDK/Model/Models.h"

class UIView;
class UIViewController;
class UIImage;

namespace tarnwel
{
using Entry = std::map<std::string, std::string>;

// The result notifications the host observes; each text equals its name.
inline constexpr char kZQPlatformLoginResultNotification[] = "kZQPlatformLoginResultNotification";
inline constexpr char kZQPlatformRigisterNotification[] = "kZQPlatformRigisterNotification";
inline constexpr char kZQPlatformLogoutResultNotification[] = "kZQPlatformLogoutResultNotification";

class ZQUtil
{
public:
    // Keychain services and accounts.
    static constexpr char kZQGameCenter[] = "ZQGameCenter";
    static constexpr char kTarnwelUsers[] = "TarnwelAllUsers";
    static constexpr char kTarnwelMidUsers[] = "TarnwelMidUsers";
    static constexpr char kTarnwelLastUser[] = "TarnwelLastUser";
    static constexpr char kTarnwelLastMid[] = "TarnwelLastMid";
    static constexpr char kTarnwelAutoLogin[] = "_TarnwelAutoLogin";
    static constexpr char kDeviceUUID[] = "Device_UUID";
    static constexpr int kMessageBoxTag = 110;
    static constexpr int kMessageBoxSeconds = 2;
    // Advertisement close method 2 shows again after this long.
    static constexpr double kAdRepeatSeconds = 172800;

    // --- Settings ---
    static std::string AppId();
    static std::string AppKey();
    static std::string ServerId();
    static std::string AppScheme();
    static std::string DeviceKey();
    // From the SDK bundle's "ChannelID" property list; no value while it
    // is missing (asked again next time).
    static std::optional<std::string> ChannelId();
    static Text Token();
    static Text Mid();
    static std::string DeviceUUID();
    static std::string sInfo();
    static std::string getCurrentVersion();

    // --- Holders ---
    static std::optional<UserInfomation> UserInformation();
    static void setUserInformation(const std::optional<UserInfomation>& user);
    static void setToken(const Text& token);
    static void setInitInfo(const std::optional<ZQInitInfo>& info);
    static std::optional<ZQInitInfo> getInInfo();
    static void setMemberCenterInfomation(const std::optional<JsonValue>& info);
    static std::optional<JsonValue> getMemberCenterInfomation();
    static void setVCodeTempUserPsd(const std::optional<Entry>& credentials);
    static std::optional<Entry> getVcodeTempUserPsd();
    static void setReadingMsgs(const std::optional<std::vector<ZQSystemMsgInfo>>& messages);
    static std::optional<std::vector<ZQSystemMsgInfo>> readingMsgs();
    static size_t readingMsgsCount();

    // --- Account store ---
    static std::optional<std::string> keychainValueForKey(const std::string& key);
    static void setKeychainValue(const std::string& value, const std::string& key);
    static void saveMidPassword(const Text& mid, const Text& password);
    static void saveMidUserName(const Text& mid, const Text& userName);
    static void removeMid(const std::string& mid);
    static void removeUserWithMid(const std::string& mid);
    // {"mid", "pass"} of the last-used account.
    static std::optional<Entry> lastUserInformation();
    // {"mid", "pass"} each; no value (not an empty list) for an empty store.
    static std::optional<std::vector<Entry>> allUserInformations();
    // {"mid", "user"} each.
    static std::optional<std::vector<Entry>> allMidUsers();
    // {"user", "pass"}; may be empty.
    static Entry defaultUser();
    static void setDefaultMidIsSelected(const std::string& mid, bool selected);
    static bool isAutoLogin();
    static void setIsAutoLogin(bool autoLogin);

    // --- Advertisement show times (position 0: initialisation, else login) ---
    static void updateLastTime(const Text& time, int closeMethod, const std::string& adUrl, int position);
    static bool isShowAd(const std::string& adUrl, int position);
    static void getFromLocal(int position);
    static void saveToLocal(int position);
    static ADShowTime AdShowTimeAt(int position);

    // --- Message switches and ignored announcements ---
    static void setSysMsgTypeShow(bool show);
    static bool sysMsgTypeShow();
    static void setActionMsgTypeShow(bool show);
    static bool actionMsgTypeShow();
    static std::vector<std::string> getIgnoredNotices();
    static void saveIgnoredNoticeID(const std::string& noticeId);

    // --- Digests ---
    static std::string hash(const std::vector<std::string>& elements);
    static std::string getEncriptString(const std::string& text);
    static std::string sha256(const std::string& text);

    // --- Validators ---
    static bool validateMobile(const std::string& text);
    static bool validateUserName(const std::string& text);
    static bool validateEmailAddress(const std::string& text);
    static bool validatePassword(const std::string& text);
    static bool validateNationalID(const std::string& text);
    static bool validateMoney(const std::string& text);

    // --- Colours, images, network ---
    static UIColor colorWithHex(const std::string& hex);
    static UIColor backgroundColor();
    static std::shared_ptr<UIImage> imageNamed(const std::optional<std::string>& name);
    static std::shared_ptr<UIImage> imageUrlcachePlaceholderImage(const std::optional<std::string>& url,
                                                                 const std::optional<std::string>& placeholder);
    static UIView* viewWithXIB(const std::string& name);
    static bool isEnabledNetwork();

    // --- Message boxes and the busy overlay ---
    static void messageBox(const std::string& message);
    static void messageBox(UIView* view, const std::string& message);
    static void messageBoxDetail(UIView* view, const std::string& message, int seconds, int tag);
    static void messageBoxHidden(UIView* view);
    static void messageBoxHidden(UIView* view, int tag);
    static void showHub();
    static void hideHub();
    static void showHubForView(UIView* view);
    static void hideHubForView(UIView* view);
    static void endAllEditting();
    static UIViewController* viewPresentController(UIView* view);

    // --- Result notifications (default centre, no user information) ---
    static void sendLoginResultNotification(const void* object);
    static void sendRigisterNoticifaction(const void* object);
    static void sendLogoutResultNotification(const void* object);

    // Tests: forget the process's statics (caches, flags, holders) as a
    // new process would, and read "now" from a clock of their own.
    static void ResetForTesting();
    static void SetClockForTesting(std::function<std::time_t()> now);
};

// Whether an address from outside is one the SDK may open or fetch.
inline bool IsWebAddress(const std::string& address)
{
    return address.rfind("http://", 0) == 0 || address.rfind("https://", 0) == 0;
}

// Whether a regular expression finds at least one match in the text,
// ignoring case.
bool regularExpressionCheck(const std::string& text, const std::string& pattern);
}  // namespace tarnwel
