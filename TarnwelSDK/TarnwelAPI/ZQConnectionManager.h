// The SDK's HTTP transport: turns an API path and its parameters into a URL
// on one of two base addresses, sends it as a GET or a POST with a
// 20-second time-out on the manager's worker queue, decodes the reply by the
// charset the server names, percent-decodes and parses it as JSON there, and
// hands the object, or the error, to the caller's blocks on the main queue.
// It knows nothing of tags, signatures or the reply envelope.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/Native/UIKit/WebView.h"
#include "TarnwelSDK/External/JsonValue.h"

class OperationQueue;

namespace tarnwel
{
// What the server answered, as far as the reply's text needs it.
struct NSURLResponse
{
    int statusCode = 0;
    // The charset the Content-Type names ("GBK"), or empty.
    std::string textEncodingName;
};

// The parser's error domain and code, as the platform's JSON reader reports them.
inline constexpr char kJsonErrorDomain[] = "NSCocoaErrorDomain";
inline constexpr int64_t kJsonErrorCode = 3840;
inline constexpr char kURLErrorDomain[] = "NSURLErrorDomain";

class ZQConnectionManager
{
public:
    static constexpr double kTimeoutSeconds = 20;

    using Success = std::function<void(const JsonValue& object, const NSURLRequest& request)>;
    // The error is absent when the reply had no body.
    using Failure = std::function<void(const std::optional<NSError>& error, const NSURLRequest& request)>;

    // The shared manager, made at the first call and never released. With
    // an address both base addresses become it; with none both go back to
    // the build settings' defaults.
    static ZQConnectionManager* manager(const std::optional<std::string>& baseAddress = std::nullopt);

    std::string baseURLString;
    std::string httpsBaseURLString;
    // The time-out of requests started from now on (tests shorten it).
    double timeoutSeconds = kTimeoutSeconds;
    OperationQueue& operationQueue() { return *m_Queue; }

    // Start one request and return at once; exactly one of the blocks (if
    // set) runs, on the main queue. The method may hold a query already.
    // An HTTPS-only request (one carrying a credential) ignores a stored
    // switch to plain HTTP.
    void SendGET(const std::string& method, const JsonValue& parameters, Success success, Failure failure,
                 bool httpsOnly = false);
    void SendPOST(const std::string& method, const JsonValue& parameters, Success success, Failure failure,
                  bool httpsOnly = false);

    // A GET of a whole address on another host, read and parsed as the
    // API's replies are (the same time-out and limits).
    void SendGETToAddress(const std::string& url, Success success, Failure failure);

    std::string httpsURLWithMethod(const std::string& method, const JsonValue& parameters) const;
    std::string httpURLWithMethod(const std::string& method, const JsonValue& parameters) const;
    // The base address, the method and every parameter as "&key=value", no "?".
    std::string urlWithMethod(const std::string& method, const JsonValue& parameters) const;
    // Percent-encodes what a URL does not allow and the 30 reserved
    // characters; "null" when nothing comes out.
    static std::string encodeURL(std::string_view text);
    // The body as text: decoded by the response's charset (ASCII when it
    // names none or one unknown), then, unless it is one space, with its
    // percent escapes removed. No value when either step fails.
    static std::optional<std::string> stringWithResponse(const NSURLResponse& response, std::string_view data);

    // The request a verb sends for a URL (the POST split at "?" into its
    // URL and body), as the server will see it.
    NSURLRequest RequestFor(const std::string& verb, const std::string& url) const;

private:
    ZQConnectionManager();
    void Send(const std::string& verb, const std::string& method, const JsonValue& parameters, Success success,
              Failure failure, bool httpsOnly);
    void Start(const NSURLRequest& request, Success success, Failure failure);
    std::string URLWithBase(const std::string& base, const std::string& method, const JsonValue& parameters) const;

    std::unique_ptr<OperationQueue> m_Queue;
};

// The completion of one reply, on the worker queue: the parsed object, or
// the error to hand on (none for a reply without a body). Exposed for the
// tests and the fuzz target; a connection error comes in as `error`.
struct ReplyOutcome
{
    std::optional<JsonValue> object;
    std::optional<NSError> error;
};
ReplyOutcome CompleteReply(const NSURLResponse& response, std::string_view data, const std::optional<NSError>& error);
}  // namespace tarnwel
