// The SDK's API client: every request to the channel's servers leaves here
// and every reply comes back as one notification named "API" + its tag, on
// the client's own notification centre (never the application's). Callers
// subscribe to a tag, send, and read the reply or the error from the
// notification. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Native/UIKit/Notifications.h"
#include "Platform/Native/UIKit/WebView.h"
#include "TarnwelSDK/External/JsonValue.h"

namespace tarnwel
{
// User-information keys of a reply notification and the envelope's keys.
inline constexpr char kInfoResponse[] = "response";
inline constexpr char kInfoError[] = "error";
inline constexpr char kInfoTag[] = "tag";
inline constexpr char kErrorCode[] = "msg_code";
inline constexpr char kErrorMsg[] = "msg_desc";
inline constexpr int kSuccessCode = 2000;
inline constexpr int kLoginTag = 1000;
// The code of a login reply that wants a picture code first.
inline constexpr int kLoginNeedsVCodeCode = 3048;

// How a request may travel. One that carries a credential stays on HTTPS:
// it ignores a stored switch to HTTP, is never repeated over HTTP and posts
// its failure as it is.
enum class Carries
{
    Nothing,
    Credential,
};

// One request as an operation hands it to the client.
struct SentRequest
{
    bool post = false;
    std::string method;
    JsonValue parameters;
    std::optional<std::string> baseurl;
    int tag = 0;
    bool showErrorMessage = true;
    Carries carries = Carries::Nothing;
};

class TarnwelAPI
{
public:
    using Handler = NotificationCenter::Handler;

    static TarnwelAPI& defaultTarnwelAPI();
    // The last login started: "username", "password", "emi", "code".
    std::map<std::string, std::string> LoginParams;

    static std::string nameWithTarnwelAPITag(int tag);
    static NotificationCenter& notificationCenter();

    // Subscriptions are (observer, tag, handler); one made twice runs twice.
    // With a sender it hears only that sender's posts, and the client posts
    // without one.
    static void listenTag(int tag, const void* observer, Handler handler, const void* sender = nullptr);
    template <class T>
    static void listenTag(int tag, T* observer, void (T::*action)(const Notification&), const void* sender = nullptr)
    {
        listenTag(tag, static_cast<const void*>(observer), [observer, action](const Notification& n) { (observer->*action)(n); },
                  sender);
    }
    static void clearlistenTag(int tag, const void* observer);
    static void clearListener(const void* observer);

    // A reply with a "msg_desc" whose "msg_code" is 2000 (number or text).
    static bool isSuccessNotification(const Notification& notification);
    static std::shared_ptr<const JsonValue> ResponseOf(const Notification& notification);
    static std::shared_ptr<const NSError> ErrorOf(const Notification& notification);
    static int TagOf(const Notification& notification);

    // The path with "?" and the ten common pairs, values as they are. The
    // flag adds nothing: operations that need the token send it themselves.
    static std::string urlStringWithMethod(const std::string& path, bool withToken = true);
    // The eight signed common values as they are now (worked out again
    // whenever what they are made of changed).
    static std::vector<std::string> CommonSignedValues();
    // "par_sig" of the common values followed by the operation's own.
    static std::string ParameterSignature(const std::vector<std::string>& own);
    // The application signature: MD5 of "appid|key".
    static std::string ApplicationSignature();

    // Send and return at once; exactly one notification follows. No base
    // address means the API server's.
    static void GET(const std::string& method, const JsonValue& parameters, const std::optional<std::string>& baseurl,
                    int tag, bool showErrorMessage = true, Carries carries = Carries::Nothing);
    static void POST(const std::string& method, const JsonValue& parameters, const std::optional<std::string>& baseurl,
                     int tag, bool showErrorMessage = true, Carries carries = Carries::Nothing);

    // The failure notification of a request that could not be sent.
    static void PostFailure(int tag, const NSError& error);
    // Tests: requests go to this instead of the network (none: the network).
    static void SetSenderForTesting(std::function<void(const SentRequest&)> sender);

    // The credentials of the login in progress, handed on when the server
    // asks for a picture code.
    static std::map<std::string, std::string>& userEmiDic();

    // --- Operations: each answers with its tag's notification ---
    static constexpr double kLoginDelaySeconds = 3.0;
    // On the application's default centre, the user name as its object.
    static constexpr char kLoginingStatusAppearNotification[] = "ZQIsLoginingStatusAppearNotification";

    static void initSDKInfo();     // 1027
    static void checkIpaUpdate();  // 1034
    // 1000: posts the logging-in notification and sends 3.0 s later, so that
    // the account can still be switched; a missing value is the text "nil".
    static void Login(const std::string& username, const std::optional<std::string>& password,
                      const std::optional<std::string>& emi, const std::optional<std::string>& verifiCode);
    void delayLogin(const std::map<std::string, std::string>& params);
    // Drops the pending login of equal parameters; whether there was one.
    bool cancelDelayLogin(const std::map<std::string, std::string>& params);
    // Whether a login waits out its delay after the banner.
    bool isLoginDelayed() const { return m_PendingLogin != 0; }
    static void ZQLogout();  // 1001
    // 1029: "appid,mid;appid,mid" of the accounts' "mid"s.
    static void getEvenUserInfo(const std::vector<std::map<std::string, std::string>>& accounts);
    static std::string EvenUserInfoIds(const std::vector<std::map<std::string, std::string>>& accounts);
    static void checkAccountIsExist(const std::string& account, const std::string& accountType);  // 1031
    static void RegisterAccountWithUserid(const std::string& username, const std::string& password,
                                          const std::optional<std::string>& verifiCode);  // 1002
    static void GetListMessage(int page);  // 1021
    // The member home page with the access token.
    static std::string memberCenterForToken();
    // The Weibo login page with the common query and its "par_sig".
    static std::string weiboLoginUrl(const std::string& page);

    // Message server (the initialisation's address, else the API server's).
    static void systemNoticesList();                                       // 1033
    static void systemMessagesListType(const std::string& type);          // 1035
    static void systemMessageReadStatusChange(const std::vector<std::string>& ids);  // 1036

    static void QQLogin(const std::string& accessToken, const std::string& openId, const std::string& nickName,
                        const std::string& gender);  // 1000
    static void weiboLoginOpeniId(const std::string& openId, const std::string& nickName,
                                  const std::string& gender);  // 1000
    // 1028: an http(s) address only; anything else fails at once.
    static void getVerifiCode(const std::string& address);
    static void sendUserMsg(const std::string& remark, const std::string& mid,
                            const std::optional<std::string>& vcode);                            // 1030
    static void VerficationCodeWithRegistPhone(const std::string& phone, const std::string& action);  // 1020
    static void VerficationCodeWithRegistEmail(const std::string& email, const std::string& password,
                                               const std::string& action);  // 1032
    static void VerficationRegisterAccountWithMobile(const std::string& phone, const std::string& password,
                                                     const std::string& code);  // 1003
    static void VerficationRegisterAccountWithEmail(const std::string& email, const std::string& password,
                                                    const std::string& code);  // 1003

    // Member pages.
    static void VerficationCodeWithBindPhone(const std::string& number);  // 1011
    static void BindPhone(const std::string& code);                       // 1010
    static void getVerfifyAccountProtectcode(const std::string& number);  // 1018
    static void VerifyAccountDetail(const std::string& code);             // 1017
    static void VerifyPasswordProtect(const std::string& answer);         // 1015
    static void BindPasswordProtectQuestion(const std::string& question, const std::string& answer);  // 1016
    static void ModifyPassword(const std::string& oldPassword, const std::string& password,
                               const std::string& rePassword);  // 1013
    static void VerifyPassword(const std::string& oldPassword, const std::string& password,
                               const std::string& rePassword);  // 1026
    static void AccountInformation();                           // 1009
    static void findPwdVerifyAccount(const std::string& username);                                  // 1003
    static void findPwdVerifyProtect(const std::string& answer, const std::string& mid);           // 1004
    static void findPwdResetPassword(const std::string& password, const std::string& mid);         // 1005
    static void findPwdSendVerficationCodeToPhone(const std::string& number, const std::string& mid);  // 1006
    static void findPwdSendResetURLToEmail(const std::string& email, const std::string& mid);     // 1007
    static void findPwdVerifySMSCode(const std::string& code, const std::string& mid);             // 1008

    // Collection server (the host's setting; none: the report fails at once).
    static void sendServerErrorCode(const std::string& code, const std::string& description);  // 1038
    static void testServer();                                                                 // 1037
    void serverTestResponse(const Notification& notification);

private:
    TarnwelAPI() = default;
    uint64_t m_PendingLogin = 0;
    std::map<std::string, std::string> m_PendingLoginParams;
};
}  // namespace tarnwel
