// The SDK's API client: every request to the channel's servers leaves here
// and every reply comes back as one notification named "API" + its tag, on
// the client's own notification centre (never the application's). Callers
// subscribe to a tag, send, and read the reply or the error from the
// notification. Main thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UIKit/Notifications.h"
#include "Platform/UIKit/WebView.h"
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
    // The eight signed common values, computed afresh.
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

    // The credentials of the login in progress, handed on when the server
    // asks for a picture code.
    static std::map<std::string, std::string>& userEmiDic();

private:
    TarnwelAPI() = default;
};
}  // namespace tarnwel
