#include "TarnwelSDK/TarnwelAPI/ZQConnectionManager.h"

#include <curl/curl.h>
#include <unicode/ucnv.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "Platform/Native/UIKit/RunLoop.h"
#include "PlatformDependent/CommonApple/UserDefaults.h"
#include "TarnwelSDK/External/Encodings.h"
#include "TarnwelSDK/TarnwelAPI/TarnwelBuildSettings.h"

namespace tarnwel
{
namespace
{
NSError URLError(int64_t code, std::string description)
{
    return NSError {kURLErrorDomain, code, std::move(description)};
}

// What curl reports, in the platform's URL error codes.
NSError FromCurl(CURLcode code, const char* detail)
{
    std::string text = detail != nullptr && *detail != '\0' ? detail : curl_easy_strerror(code);
    switch (code)
    {
        case CURLE_OPERATION_TIMEDOUT: return URLError(NSURLErrorTimedOut, "The request timed out.");
        case CURLE_COULDNT_RESOLVE_HOST: return URLError(-1003, text);
        case CURLE_COULDNT_CONNECT: return URLError(-1004, text);
        case CURLE_UNSUPPORTED_PROTOCOL: return URLError(-1002, text);
        case CURLE_URL_MALFORMAT: return URLError(-1000, text);
        case CURLE_WRITE_ERROR: return URLError(-1103, "The reply is larger than " + std::to_string(kMaxBodyBytes) + " bytes.");
        case CURLE_TOO_MANY_REDIRECTS: return URLError(-1007, text);
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CACERT_BADFILE: return URLError(-1200, text);
        case CURLE_GOT_NOTHING:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR: return URLError(-1005, text);
        default: return URLError(-1, text);
    }
}

struct Received
{
    std::string body;
    std::string contentType;
    bool tooLarge = false;
};

size_t OnBody(char* data, size_t size, size_t count, void* user)
{
    auto* received = static_cast<Received*>(user);
    size_t n = size * count;
    if (received->body.size() + n > kMaxBodyBytes)
    {
        received->tooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    received->body.append(data, n);
    return n;
}

// The charset parameter of a Content-Type value, unquoted.
std::string CharsetOf(const std::string& contentType)
{
    std::string lower;
    for (char c : contentType)
        lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    size_t at = lower.find("charset=");
    if (at == std::string::npos)
        return {};
    std::string value = contentType.substr(at + 8);
    size_t end = value.find(';');
    if (end != std::string::npos)
        value.resize(end);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
        value.pop_back();
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    return value;
}

bool NamesUtf8(const std::string& charset)
{
    std::string lower;
    for (char c : charset)
        if (c != '-' && c != '_')
            lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return lower == "utf8";
}

// Converts bytes in the charset into UTF-8; no value for bytes the charset
// cannot read.
std::optional<std::string> Convert(const std::string& charset, std::string_view data)
{
    UErrorCode status = U_ZERO_ERROR;
    UConverter* from = ucnv_open(charset.c_str(), &status);
    UConverter* to = ucnv_open("UTF-8", &status);
    ucnv_setToUCallBack(from, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    ucnv_setFromUCallBack(to, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    std::string out;
    for (size_t room = data.size() * 3 + 16; U_SUCCESS(status) || status == U_BUFFER_OVERFLOW_ERROR; room *= 2)
    {
        status = U_ZERO_ERROR;
        ucnv_resetToUnicode(from);
        ucnv_resetFromUnicode(to);
        out.resize(room);
        char* target = out.data();
        const char* source = data.data();
        ucnv_convertEx(to, from, &target, out.data() + out.size(), &source, data.data() + data.size(), nullptr,
                       nullptr, nullptr, nullptr, true, true, &status);
        if (status != U_BUFFER_OVERFLOW_ERROR)
        {
            out.resize(static_cast<size_t>(target - out.data()));
            break;
        }
    }
    ucnv_close(to);
    ucnv_close(from);
    if (U_FAILURE(status))
        return std::nullopt;
    return out;
}

// The charset the response names when ICU knows it, else ASCII.
std::string CharsetFor(const NSURLResponse& response)
{
    if (!response.textEncodingName.empty())
    {
        UErrorCode status = U_ZERO_ERROR;
        UConverter* c = ucnv_open(response.textEncodingName.c_str(), &status);
        if (c != nullptr)
            ucnv_close(c);
        if (U_SUCCESS(status))
            return response.textEncodingName;
    }
    return "US-ASCII";
}

// The body by its charset and, unless it is one space, without its
// percent escapes. The text views the body itself where neither step
// changes a byte (UTF-8 or ASCII without escapes), else `storage`.
struct BodyText
{
    std::optional<std::string_view> text;  // no value: the charset cannot read the bytes
    std::string storage;
};

void DecodeBody(const NSURLResponse& response, std::string_view data, BodyText& body)
{
    std::string charset = CharsetFor(response);
    if (NamesUtf8(charset) || charset == "US-ASCII")
    {
        bool readable = charset == "US-ASCII"
                            ? std::all_of(data.begin(), data.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })
                            : IsValidUtf8(data);
        if (!readable)
            return;
        body.text = data;
    }
    else
    {
        std::optional<std::string> converted = Convert(charset, data);
        if (!converted)
            return;
        body.storage = std::move(*converted);
        body.text = body.storage;
    }
    if (*body.text != " " && body.text->find('%') != std::string_view::npos)
    {
        std::optional<std::string> unescaped = RemovingPercentEncoding(*body.text);
        body.storage = unescaped ? std::move(*unescaped) : std::string();
        body.text = unescaped ? std::optional<std::string_view>(body.storage) : std::nullopt;
    }
}

NSError ParseError(const std::string& why)
{
    return NSError {kJsonErrorDomain, kJsonErrorCode, why};
}

// A value as the platform's query encoding writes it; nothing at all
// (the empty text) is written "null".
void AppendEncoded(std::string& out, std::string_view text)
{
    static const PercentKept kept = PercentKeptTable(":/?#[]@!$ &'()*+,;=\"<>%{}|\\^~`");
    if (text.empty())
        out += "null";
    else
        AppendPercentEncoded(out, text, kept);
}

std::string DefaultBase(bool https)
{
    const TarnwelBuildSettings* settings = TarnwelBuildSettings::Current();
    if (settings == nullptr)
        return {};
    return https ? settings->httpsBaseURLString : settings->baseURLString;
}
}  // namespace

ZQConnectionManager::ZQConnectionManager() : m_Queue(std::make_unique<OperationQueue>(-1))
{
    baseURLString = DefaultBase(false);
    httpsBaseURLString = DefaultBase(true);
}

ZQConnectionManager* ZQConnectionManager::manager(const std::optional<std::string>& baseAddress)
{
    // Never released: a request still on the queue at exit must not wait
    // for, or outlive, the queue it runs on.
    static ZQConnectionManager* shared = new ZQConnectionManager();
    if (baseAddress)
        shared->baseURLString = shared->httpsBaseURLString = *baseAddress;
    else
    {
        shared->baseURLString = DefaultBase(false);
        shared->httpsBaseURLString = DefaultBase(true);
    }
    return shared;
}

std::string ZQConnectionManager::encodeURL(std::string_view text)
{
    std::string out;
    AppendEncoded(out, text);
    return out;
}

std::string ZQConnectionManager::URLWithBase(const std::string& base, const std::string& method,
                                             const JsonValue& parameters) const
{
    size_t size = base.size() + method.size();
    for (const JsonValue::Member& m : parameters.members())
        size += m.first.size() + 2 + (m.second.IsString() ? 3 * m.second.string().size() : 24);
    std::string url;
    url.reserve(size);
    url += base;
    url += method;
    bool hasQuery = method.find('?') != std::string::npos;
    bool first = true;
    for (const JsonValue::Member& m : parameters.members())
    {
        url += first && !hasQuery ? '?' : '&';
        url += m.first;
        url += '=';
        if (m.second.IsString())
            AppendEncoded(url, m.second.string());
        else
            url += m.second.Description();
        first = false;
    }
    return url;
}

std::string ZQConnectionManager::httpsURLWithMethod(const std::string& method, const JsonValue& parameters) const
{
    return URLWithBase(httpsBaseURLString, method, parameters);
}

std::string ZQConnectionManager::httpURLWithMethod(const std::string& method, const JsonValue& parameters) const
{
    return URLWithBase(baseURLString, method, parameters);
}

std::string ZQConnectionManager::urlWithMethod(const std::string& method, const JsonValue& parameters) const
{
    std::string url = baseURLString + method;
    for (const JsonValue::Member& m : parameters.members())
        url += "&" + m.first + "=" + (m.second.IsString() ? encodeURL(m.second.string()) : m.second.Description());
    return url;
}

std::optional<std::string> ZQConnectionManager::stringWithResponse(const NSURLResponse& response, std::string_view data)
{
    BodyText body;
    DecodeBody(response, data, body);
    if (!body.text)
        return std::nullopt;
    return std::string(*body.text);
}

ReplyOutcome CompleteReply(const NSURLResponse& response, std::string_view data, const std::optional<NSError>& error)
{
    ReplyOutcome outcome;
    if (error)
    {
        outcome.error = error;
        return outcome;
    }
    if (data.empty())
        return outcome;  // no body, no error
    BodyText body;
    DecodeBody(response, data, body);
    // A text that cannot be decoded, or whose percent escapes do not undo
    // (a literal "100%"), is parsed as the bytes that came.
    bool decoded = body.text && *body.text != " " && !body.text->empty();
    JsonParseResult parsed = decoded ? ParseJson(*body.text, JsonText::Utf8) : ParseJson(data);
    if (!parsed.value)
    {
        outcome.error = ParseError(parsed.error);
        return outcome;
    }
    outcome.object = std::move(parsed.value);
    return outcome;
}

NSURLRequest ZQConnectionManager::RequestFor(const std::string& verb, const std::string& url) const
{
    NSURLRequest request;
    request.method = verb;
    request.timeoutSeconds = timeoutSeconds;
    request.headers.emplace_back("Accept-Charset", "UTF-8");
    if (verb == "POST")
    {
        size_t q = url.find('?');
        request.url = url.substr(0, q);
        if (q != std::string::npos)
        {
            size_t q2 = url.find('?', q + 1);
            request.body = url.substr(q + 1, q2 == std::string::npos ? std::string::npos : q2 - q - 1);
        }
    }
    else
        request.url = url;
    return request;
}

namespace
{
struct Transfer
{
    NSURLResponse response;
    Received received;
    std::optional<NSError> error;
};

Transfer Perform(const NSURLRequest& request)
{
    Transfer t;
    CURL* curl = curl_easy_init();
    if (curl == nullptr)
    {
        t.error = URLError(-1, "The transport could not start.");
        return t;
    }
    char detail[CURL_ERROR_SIZE] = {};
    curl_slist* headers = nullptr;
    for (const auto& [name, value] : request.headers)
        headers = curl_slist_append(headers, (name + ": " + value).c_str());
    // No Content-Type of curl's own for bodies, and no waiting for a
    // continue answer.
    headers = curl_slist_append(headers, "Content-Type:");
    headers = curl_slist_append(headers, "Expect:");
    std::string scheme = request.url.compare(0, 6, "https:") == 0 ? "https" : "http";
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects stay on the request's scheme.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 16L);
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, scheme.c_str());
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutSeconds * 1000));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, detail);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t.received);
    if (request.method == "POST")
    {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body.size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.c_str());
    }
    CURLcode code = curl_easy_perform(curl);
    if (code != CURLE_OK)
        t.error = FromCurl(t.received.tooLarge ? CURLE_WRITE_ERROR : code, detail);
    else
    {
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        t.response.statusCode = static_cast<int>(status);
        char* type = nullptr;
        if (curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type != nullptr)
            t.response.textEncodingName = CharsetOf(type);
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return t;
}
}  // namespace

void ZQConnectionManager::Send(const std::string& verb, const std::string& method, const JsonValue& parameters,
                               Success success, Failure failure, bool httpsOnly)
{
    std::string url = httpsURLWithMethod(method, parameters);
    int64_t tag = NSUserDefaults::StandardUserDefaults().IntegerForKey("urlUserTag");
    if (!httpsOnly && (tag == 2 || tag == 3))
        url = httpURLWithMethod(method, parameters);
    Start(RequestFor(verb, url), std::move(success), std::move(failure));
}

void ZQConnectionManager::SendGETToAddress(const std::string& url, Success success, Failure failure)
{
    Start(RequestFor("GET", url), std::move(success), std::move(failure));
}

void ZQConnectionManager::Start(const NSURLRequest& request, Success success, Failure failure)
{
    // The blocks travel with the request: nothing of the manager is read
    // once it has started.
    m_Queue->AddOperation([request, success = std::move(success), failure = std::move(failure)]() mutable {
        Transfer t = Perform(request);
        ReplyOutcome outcome = CompleteReply(t.response, t.received.body, t.error);
        if (outcome.object)
        {
            if (success)
                MainQueue::Get().DispatchAsync(
                    [success = std::move(success), object = std::move(*outcome.object), request] { success(object, request); });
        }
        else if (failure)
            MainQueue::Get().DispatchAsync(
                [failure = std::move(failure), error = std::move(outcome.error), request] { failure(error, request); });
    });
}

void ZQConnectionManager::SendGET(const std::string& method, const JsonValue& parameters, Success success,
                                  Failure failure, bool httpsOnly)
{
    Send("GET", method, parameters, std::move(success), std::move(failure), httpsOnly);
}

void ZQConnectionManager::SendPOST(const std::string& method, const JsonValue& parameters, Success success,
                                   Failure failure, bool httpsOnly)
{
    Send("POST", method, parameters, std::move(success), std::move(failure), httpsOnly);
}
}  // namespace tarnwel
