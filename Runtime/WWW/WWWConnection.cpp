/*
 * Carries out the downloads, http and https through one shared libcurl multi handle and file URLs
 * by reading in chunks. A connection starts its transfer in its constructor and joins a running
 * list that holds a reference to it. UpdateWWWConnections is the pump: it lets libcurl work, which
 * calls the callbacks here, passes ended transfers to OnCurlDone, then steps each listed
 * connection and releases those that are done. Bytes from either source go through Received, which
 * checks the body limit and feeds the base's web stream; Finish tells the stream of the end. The
 * list, the multi handle and the limit have no lock, so their users must share one thread.
 */
#include "Runtime/WWW/WWWConnection.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "PlatformDependent/CommonApple/DeviceSettings.h"
#include "Runtime/Literals/LudraWwwLiterals.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/VirtualFileSystem/VirtualFileSystem.h"
#include "Runtime/WWW/WWW.h"
#include "Runtime/WebStream/LudraWebStream.h"

namespace
{
// A Content-Length reserves at most this much ahead; more grows as it arrives.
constexpr size_t kMaxReservedBody = 8u << 20;
constexpr size_t kFileChunk = 64 * 1024;
// One update reads at most 16 chunks of 64 KiB, 1 MiB, from a file, so a large one is spread over
// several updates.
constexpr size_t kFileChunksPerUpdate = 16;
constexpr int kMaxRedirects = 10;
// Read again at each arrival, so a change also applies to downloads already running.
size_t gBodyLimit = kDefaultWWWBodyLimit;

struct ReasonPhrase
{
    int status;
    const char* text;
};

constexpr ReasonPhrase kReasonPhrases[] = {
    {100, "Continue"}, {101, "Switching Protocols"}, {200, "OK"}, {201, "Created"}, {202, "Accepted"},
    {203, "Non-Authoritative Information"}, {204, "No Content"}, {205, "Reset Content"},
    {206, "Partial Content"}, {300, "Multiple Choices"}, {301, "Moved Permanently"}, {302, "Found"},
    {303, "See Other"}, {304, "Not Modified"}, {305, "Use Proxy"}, {307, "Temporary Redirect"},
    {308, "Permanent Redirect"}, {400, "Bad Request"}, {401, "Unauthorized"}, {402, "Payment Required"},
    {403, "Forbidden"}, {404, "Not Found"}, {405, "Method Not Allowed"}, {406, "Not Acceptable"},
    {407, "Proxy Authentication Required"}, {408, "Request Timeout"}, {409, "Conflict"}, {410, "Gone"},
    {411, "Length Required"}, {412, "Precondition Failed"}, {413, "Content Too Large"},
    {414, "URI Too Long"}, {415, "Unsupported Media Type"}, {416, "Range Not Satisfiable"},
    {417, "Expectation Failed"}, {429, "Too Many Requests"}, {500, "Internal Server Error"},
    {501, "Not Implemented"}, {502, "Bad Gateway"}, {503, "Service Unavailable"}, {504, "Gateway Timeout"},
    {505, "HTTP Version Not Supported"},
};

// A text shorter than the prefix simply compares unequal. The comparison is case-sensitive.
bool StartsWithText(const std::string& text, const char* prefix)
{
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

std::string BodyLimitError()
{
    return "The download is larger than the limit of " + std::to_string(gBodyLimit) + " bytes.";
}

// Other 3xx statuses, such as 300 or 304, are not followed; they end as status errors in
// BuildResponseHeaders.
bool IsRedirectStatus(long status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

class WWWConnection;
// Each entry owns one reference, taken in the constructor and dropped by UpdateWWWConnections.
std::vector<WWWConnection*> gWWWConnections;
CURLM* gWWWMulti = nullptr;

class WWWConnection final : public WWW
{
public:
    WWWConnection(const std::string& url, const void* postData, size_t postLength, const HeaderMap& headers,
                  bool cached, const Hash128& versionHash, uint32_t expectedCRC)
        : WWW(cached, versionHash, expectedCRC), m_URL(url), m_CallerHeaders(headers), m_StartTime(GetTimeSinceStartup())
    {
        if (postData != nullptr)
            m_Post.assign(static_cast<const uint8_t*>(postData), static_cast<const uint8_t*>(postData) + postLength);
        // Dropping the 7 characters of the prefix leaves the path with its own leading slash.
        if (StartsWithText(url, "file://"))
            StartFile(url.substr(7));
        else if (StartsWithText(url, "http://") || StartsWithText(url, "https://"))
            StartHTTP();
        else
            Finish("Unsupported URL: only http, https and file downloads are made.");
        // A start that failed has already called Finish, so it never enters the list; the caller
        // still gets an object, with the error to read.
        if (!m_Done)
        {
            Retain();  // held by the running list until the transfer ends
            gWWWConnections.push_back(this);
        }
    }

    // The pointer holds only until the next arrival, since growing m_Data may move it.
    const uint8_t* GetData() override { return m_Data.empty() ? nullptr : m_Data.data(); }
    size_t GetSize() override { return m_Data.size(); }
    size_t GetPartialSize() override { return m_Data.size(); }
    double GetETA() override { return m_Done ? 0 : m_ETA; }
    // Only asks for the end: a callback or the file loop sees the flag during a later update, and
    // IsDone does not turn true before that.
    void Cancel() override
    {
        if (!m_Done)
            m_ShouldAbort = true;
    }
    // Without a known length this stays at 0 and jumps to 1 at the end; 250 of 1000 bytes give
    // 0.25.
    float GetProgress() override
    {
        if (m_Done)
            return 1.0f;
        // The response's length only, not a web stream's own size.
        return m_EstimatedSize == 0 ? 0.0f : float(m_Data.size()) / float(m_EstimatedSize);
    }
    float GetUploadProgress() override { return m_ResponseReceived ? 1.0f : m_UploadProgress; }
    const char* GetError() override
    {
        if (!m_TransferError.empty())
            return m_TransferError.c_str();
        return WWW::GetError();
    }
    std::string GetUrl() override { return m_URL; }
    bool HasDownloadedOrMayBlock() override { return m_Done; }
    // Each turn pumps every running download, not just this one. The caller must hold its own
    // reference: the update drops the list's, and m_Done is read after it.
    void BlockUntilDone() override
    {
        while (!m_Done)
        {
            UpdateWWWConnections();
            if (!m_Done)
                Thread::Sleep(0.001);
        }
        if (LudraWebStream* stream = GetLudraWebStream())
            stream->WaitForThreadDecompression();
    }
    int GetType() const override { return kPlatformDownload; }
    bool IsDownloadingDone() override { return m_Done; }
    uint32_t GetEstimatedDownloadSize() override
    {
        return m_EstimatedSize != 0 ? m_EstimatedSize : WWW::GetEstimatedDownloadSize();
    }

    // One step of the pump; true once the transfer has ended.
    bool Update();
    void OnCurlDone(CURLcode result);

private:
    // Private, so that the object goes only through Release.
    ~WWWConnection() override
    {
        StopCurl();
        if (m_File != nullptr)
            std::fclose(m_File);
    }

    void StartFile(const std::string& path);
    void StartHTTP();
    void SetRequestHeaders();
    void FollowRedirect(long status, const std::string& location);
    void StopCurl();
    void Finish(const std::string& error);
    void Received(const uint8_t* bytes, size_t length);
    void BuildResponseHeaders(long status);
    static size_t WriteCallback(char* bytes, size_t size, size_t count, void* self);
    static size_t HeaderCallback(char* bytes, size_t size, size_t count, void* self);
    static int ProgressCallback(void* self, curl_off_t, curl_off_t, curl_off_t uploadTotal, curl_off_t uploaded);

    // Without any login, and replaced by the target at each redirect that is followed.
    std::string m_URL;
    HeaderMap m_CallerHeaders;
    std::vector<uint8_t> m_Post;
    std::vector<uint8_t> m_Data;
    // The lines of the latest response only, without their line ends.
    std::vector<std::string> m_HeaderLines;
    // Comes before the base's error in GetError. Finish does not replace a text already here, so
    // the first cause is the one reported.
    std::string m_TransferError;
    std::string m_User, m_Password;
    CURL* m_Curl = nullptr;
    // libcurl does not copy this list, so it must live as long as the handle may use it.
    curl_slist* m_Headers = nullptr;
    FILE* m_File = nullptr;
    double m_StartTime;
    double m_ETA = 0;
    float m_UploadProgress = 0;
    uint32_t m_EstimatedSize = 0;
    int m_Redirects = 0;
    bool m_Done = false;
    // Set once the final response's status is evaluated, or when a file is opened; a redirect that
    // is followed does not set it.
    bool m_ResponseReceived = false;
    bool m_Redirecting = false;
    // libcurl holds back the body until Update finds room in the stream and resumes it.
    bool m_Paused = false;
    bool m_ShouldAbort = false;
};

// Takes effect once per end. An empty error means success, or that m_TransferError already tells
// the cause.
void WWWConnection::Finish(const std::string& error)
{
    if (m_Done)
        return;
    m_Done = true;
    if (!error.empty() && m_TransferError.empty())
        m_TransferError = error;
    FeedLudraWebStream(true);
}

void WWWConnection::Received(const uint8_t* bytes, size_t length)
{
    // The room left is worked out without wrapping below zero. With a limit of 1000 and 900 bytes
    // held it is 100, so 101 more are refused; with the limit lowered to 800 meanwhile it is 0.
    if (length > gBodyLimit - std::min(gBodyLimit, m_Data.size()))
    {
        std::vector<uint8_t>().swap(m_Data);
        if (m_TransferError.empty())
            m_TransferError = BodyLimitError();
        m_ShouldAbort = true;
        return;
    }
    m_Data.insert(m_Data.end(), bytes, bytes + length);
    m_ETA = CalculateEta(m_Data.size(), m_EstimatedSize, m_StartTime, GetTimeSinceStartup());
    FeedLudraWebStream(false);
}

// Files: only inside the application folder, whatever the path spells.
void WWWConnection::StartFile(const std::string& path)
{
    char real[PATH_MAX];
    char root[PATH_MAX];
    const LudraStr folder = GetFileSystemPtr() != nullptr ? GetFileSystem().GetApplicationFolder() : LudraStr();
    // realpath resolves symbolic links and "..", so the comparison is between real locations. The
    // slash after the prefix matters: with the root /app/data, the file /app/data2/x matches the
    // prefix but has a 2 there and is refused.
    const bool inside = !folder.empty() && realpath(path.c_str(), real) != nullptr &&
                        realpath(folder.c_str(), root) != nullptr &&
                        std::strncmp(real, root, std::strlen(root)) == 0 && real[std::strlen(root)] == '/';
    // Without O_NONBLOCK a FIFO would hold the main thread in open() until a
    // writer came; only regular files are read.
    const int fd = inside ? open(real, O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
    // The open descriptor is asked, not the path, so the answer is about the very file that will
    // be read.
    struct stat info{};
    const bool regular = fd >= 0 && fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (regular && info.st_size > 0 && uint64_t(info.st_size) > gBodyLimit)
    {
        close(fd);
        Finish(BodyLimitError());
        return;
    }
    // The flag was needed for open() only; reading goes on in the ordinary blocking mode.
    if (regular)
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // After fdopen succeeds the stream owns the descriptor and fclose closes it; when it fails the
    // descriptor is still ours to close.
    if (!regular || (m_File = fdopen(fd, "rb")) == nullptr)
    {
        if (fd >= 0)
            close(fd);
        // The same text serves for a path outside the folder, a missing file and one that is not
        // regular.
        Finish("Couldn't open file " + URLForMessages(path));
        return;
    }
    // A file's response is not an HTTP one: no header text and no
    // estimated size (the body is still reserved at the file's size).
    m_ResponseReceived = true;
    m_Data.reserve(std::min<size_t>(size_t(std::max<off_t>(info.st_size, 0)), kMaxReservedBody));
}

void WWWConnection::StartHTTP()
{
    std::string user, password;
    // The login is taken out before the URL is stored, so GetUrl and the messages built from it do
    // not show it.
    const std::string url = RemoveCredentialsFromURL(m_URL, user, password);
    m_URL = url;
    m_User = user;
    m_Password = password;
    if (gWWWMulti == nullptr)
        gWWWMulti = curl_multi_init();
    m_Curl = curl_easy_init();
    curl_easy_setopt(m_Curl, CURLOPT_URL, url.c_str());
    // Keeps the handle to these two protocols, whatever others the library was built with.
    curl_easy_setopt(m_Curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are followed here, not by libcurl, which would send the
    // caller's headers on to any host.
    curl_easy_setopt(m_Curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(m_Curl, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 requires the certificate to name the host that is contacted.
    curl_easy_setopt(m_Curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps libcurl from using signals for its timeouts, which would disturb a program with
    // several threads.
    curl_easy_setopt(m_Curl, CURLOPT_NOSIGNAL, 1L);
    // A user name without a password, or the reverse, is not sent at all.
    if (!user.empty() && !password.empty())
    {
        // Answers the first challenge only: a second 401 is the reply.
        curl_easy_setopt(m_Curl, CURLOPT_USERNAME, user.c_str());
        curl_easy_setopt(m_Curl, CURLOPT_PASSWORD, password.c_str());
        curl_easy_setopt(m_Curl, CURLOPT_HTTPAUTH, long(CURLAUTH_ANY));
    }
    SetRequestHeaders();
    if (!m_Post.empty())
    {
        curl_easy_setopt(m_Curl, CURLOPT_POST, 1L);
        // libcurl keeps this pointer without copying the body, so m_Post must not change while a
        // request can still send it.
        curl_easy_setopt(m_Curl, CURLOPT_POSTFIELDS, m_Post.data());
        // The length is given outright because a body may contain zero bytes, at which libcurl
        // would otherwise stop counting.
        curl_easy_setopt(m_Curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(m_Post.size()));
    }
    curl_easy_setopt(m_Curl, CURLOPT_WRITEFUNCTION, &WWWConnection::WriteCallback);
    curl_easy_setopt(m_Curl, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(m_Curl, CURLOPT_HEADERFUNCTION, &WWWConnection::HeaderCallback);
    curl_easy_setopt(m_Curl, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(m_Curl, CURLOPT_XFERINFOFUNCTION, &WWWConnection::ProgressCallback);
    curl_easy_setopt(m_Curl, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(m_Curl, CURLOPT_NOPROGRESS, 0L);
    // Lets UpdateWWWConnections find the connection from the handle in a completion message.
    curl_easy_setopt(m_Curl, CURLOPT_PRIVATE, this);
    // Only queues the transfer; it moves when curl_multi_perform runs, so the options have to be
    // complete by now.
    curl_multi_add_handle(gWWWMulti, m_Curl);
}

void WWWConnection::SetRequestHeaders()
{
    // The handle lets go of the old list before it is freed, so it never points at freed memory.
    curl_easy_setopt(m_Curl, CURLOPT_HTTPHEADER, nullptr);
    if (m_Headers != nullptr)
        curl_slist_free_all(m_Headers);
    m_Headers = nullptr;
    for (const auto& [name, value] : m_CallerHeaders)
    {
        // A body goes with its own length (libcurl sets it); the caller's
        // would have the server wait for bytes that never come.
        if (!m_Post.empty() && strcasecmp(name.c_str(), "Content-Length") == 0)
            continue;
        // The append copies the text, so the temporary string may go; it returns the head of the
        // list, which has to be kept.
        m_Headers = curl_slist_append(m_Headers, (name + ": " + value).c_str());
    }
    curl_easy_setopt(m_Curl, CURLOPT_HTTPHEADER, m_Headers);
}

// Runs only from OnCurlDone, when the redirecting response is complete, and starts the same easy
// handle again on the new URL.
void WWWConnection::FollowRedirect(long status, const std::string& location)
{
    std::string user, password;
    // A login in the Location is not taken: only the caller's own counts.
    const std::string target = RemoveCredentialsFromURL(location, user, password);
    const RedirectRule rule = CheckRedirect(m_URL, target);
    // Ten redirects are followed; the eleventh ends the download, even if its target would be
    // allowed.
    if (++m_Redirects > kMaxRedirects)
    {
        Finish("Too many redirects.");
        StopCurl();
        return;
    }
    if (rule == kRedirectRefused)
    {
        Finish("Redirect refused: " + URLForMessages(target));
        StopCurl();
        return;
    }
    // An ended transfer runs again only after its handle is removed and added anew; the options
    // are changed in between.
    curl_multi_remove_handle(gWWWMulti, m_Curl);
    if (rule == kRedirectToOtherHost)
    {
        // Another host gets none of what the caller meant for the first.
        HeaderMap kept;
        const auto version = m_CallerHeaders.find(LudraLiterals::kVersionHeader);
        if (version != m_CallerHeaders.end())
            kept.insert(*version);
        m_CallerHeaders = kept;
        m_User.clear();
        m_Password.clear();
        curl_easy_setopt(m_Curl, CURLOPT_USERNAME, nullptr);
        curl_easy_setopt(m_Curl, CURLOPT_PASSWORD, nullptr);
        curl_easy_setopt(m_Curl, CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC));
    }
    // Has to come before m_Post is cleared: while the body is there, the caller's Content-Length
    // is left out, and it must not go with the GET that may follow.
    SetRequestHeaders();
    // 303 always, and 301 and 302 after a POST, go on as a GET (as browsers do).
    if (!m_Post.empty() && (status == 301 || status == 302 || status == 303))
    {
        // Statuses 307 and 308 do not come here: they send the same body again with the same
        // method.
        m_Post.clear();
        curl_easy_setopt(m_Curl, CURLOPT_HTTPGET, 1L);
    }
    m_URL = target;
    curl_easy_setopt(m_Curl, CURLOPT_URL, m_URL.c_str());
    m_HeaderLines.clear();
    // Otherwise WriteCallback would throw away the body of the next response too.
    m_Redirecting = false;
    curl_multi_add_handle(gWWWMulti, m_Curl);
}

// Harmless to repeat, as both pointers are cleared. The handle goes before the header list it
// refers to. libcurl forbids removing a handle inside its callbacks, so those only set flags and
// leave this call to OnCurlDone or Update.
void WWWConnection::StopCurl()
{
    if (m_Curl != nullptr)
    {
        curl_multi_remove_handle(gWWWMulti, m_Curl);
        curl_easy_cleanup(m_Curl);
        m_Curl = nullptr;
    }
    if (m_Headers != nullptr)
    {
        curl_slist_free_all(m_Headers);
        m_Headers = nullptr;
    }
}

// Called at the first body bytes, or from OnCurlDone when no body came. On an error it sets m_Done
// without calling Finish: WriteCallback then stops the transfer, and OnCurlDone completes the end.
void WWWConnection::BuildResponseHeaders(long status)
{
    m_ResponseReceived = true;
    m_ResponseHeaders = FormatResponseHeaders(int(status), m_HeaderLines);
    // Stays -1 when the server gives no length; the estimate is then 0, meaning unknown.
    curl_off_t length = -1;
    curl_easy_getinfo(m_Curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    if (length > 0 && uint64_t(length) > gBodyLimit)
    {
        m_TransferError = BodyLimitError();
        m_Done = true;
        return;
    }
    // The estimate has 32 bits, so a longer body is reported as UINT32_MAX instead of wrapping to
    // a small number.
    m_EstimatedSize = length > 0 ? uint32_t(std::min<uint64_t>(uint64_t(length), UINT32_MAX)) : 0;
    m_Data.reserve(std::min<size_t>(m_EstimatedSize, kMaxReservedBody));
    if (status < 200 || status > 299)
    {
        // "%d: " into 9 bytes, then the phrase.
        char code[9];
        // A status of 404 becomes "404: Not Found"; one missing from the table keeps just the
        // number and colon.
        std::snprintf(code, sizeof code, "%d: ", int(status));
        m_TransferError = std::string(code) + GetHTTPReasonPhrase(int(status));
        m_Done = true;
    }
}

size_t WWWConnection::HeaderCallback(char* bytes, size_t size, size_t count, void* self)
{
    WWWConnection& www = *static_cast<WWWConnection*>(self);
    // libcurl's line has no terminating zero, so the length must be given.
    std::string line(bytes, size * count);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    // Each response of a redirect or challenge starts again.
    if (StartsWithText(line, "HTTP/"))
        www.m_HeaderLines.clear();
    else if (!line.empty())
        www.m_HeaderLines.push_back(line);
    // Any other count would make libcurl abort the transfer.
    return size * count;
}

size_t WWWConnection::WriteCallback(char* bytes, size_t size, size_t count, void* self)
{
    WWWConnection& www = *static_cast<WWWConnection*>(self);
    // Taking fewer bytes than offered makes libcurl end the transfer with a write error, which
    // OnCurlDone then handles.
    if (www.m_ShouldAbort || www.m_Done)
        return 0;
    if (www.m_Redirecting)
        return size * count;  // a redirect's own body is not kept
    if (!www.m_ResponseReceived)
    {
        long status = 0;
        curl_easy_getinfo(www.m_Curl, CURLINFO_RESPONSE_CODE, &status);
        // libcurl resolves the Location only once the transfer is done;
        // until then its header line tells.
        const bool located = std::any_of(www.m_HeaderLines.begin(), www.m_HeaderLines.end(),
                                         [](const std::string& line) { return strncasecmp(line.c_str(), "location:", 9) == 0; });
        // A redirect status without a Location has nowhere to go and is treated as an ordinary
        // response, so it ends as a status error.
        if (IsRedirectStatus(status) && located)
        {
            www.m_Redirecting = true;
            return size * count;
        }
        www.BuildResponseHeaders(status);
        if (www.m_Done)
            return 0;  // a status error ends the transfer; its body is not kept
    }
    // Must come before Received: on a pause libcurl keeps these bytes and delivers them again
    // after the resume, so storing them first would double them.
    if (!www.WebStreamCanTakeMore())
    {
        www.m_Paused = true;
        return CURL_WRITEFUNC_PAUSE;
    }
    www.Received(reinterpret_cast<const uint8_t*>(bytes), size * count);
    // Received raises the flag when the body limit is passed.
    return www.m_ShouldAbort ? 0 : size * count;
}

int WWWConnection::ProgressCallback(void* self, curl_off_t, curl_off_t, curl_off_t uploadTotal, curl_off_t uploaded)
{
    WWWConnection& www = *static_cast<WWWConnection*>(self);
    if (uploadTotal > 0)
        www.m_UploadProgress = float(double(uploaded) / double(uploadTotal));
    // A value other than 0 aborts the transfer. libcurl also calls this while no data flows, so a
    // cancel works on a silent server.
    return www.m_ShouldAbort ? 1 : 0;
}

void WWWConnection::OnCurlDone(CURLcode result)
{
    // No body was accepted: the response was empty or is a redirect whose body was skipped.
    if (!m_ResponseReceived && result == CURLE_OK)
    {
        long status = 0;
        curl_easy_getinfo(m_Curl, CURLINFO_RESPONSE_CODE, &status);
        char* location = nullptr;
        // libcurl gives the target as an absolute URL even when the Location was relative. The
        // text belongs to the handle; passing it to FollowRedirect copies it before the handle
        // changes.
        curl_easy_getinfo(m_Curl, CURLINFO_REDIRECT_URL, &location);
        if (IsRedirectStatus(status) && location != nullptr)
        {
            FollowRedirect(status, location);
            return;
        }
        BuildResponseHeaders(status);
    }
    std::string error;
    // A text already recorded wins: stopping in WriteCallback makes libcurl report a write error,
    // which would hide the real cause.
    if (m_TransferError.empty() && result != CURLE_OK && !m_ShouldAbort)
        error = curl_easy_strerror(result);
    else if (m_ShouldAbort && m_TransferError.empty())
        error = "Download cancelled.";
    // A status error already set done; the web stream still hears the end.
    m_Done = false;
    Finish(error);
    StopCurl();
}

// Steps a file by reading and an http transfer by lifting its pause; the http bytes themselves
// move in curl_multi_perform.
bool WWWConnection::Update()
{
    if (m_Done)
        return true;
    // Nobody holds the download but the running list: the engine let it go,
    // which ends the transfer.
    if (IsOnlyHeldOnce())
    {
        // m_Done stays false here, but returning true makes the pump drop the last reference,
        // which deletes the object.
        StopCurl();
        if (m_File != nullptr)
            std::fclose(m_File);
        m_File = nullptr;
        return true;
    }
    if (m_File != nullptr)
    {
        uint8_t chunk[kFileChunk];
        // Stops early when the stream is full; the file position stays, so a later update goes on
        // from there.
        for (size_t i = 0; i < kFileChunksPerUpdate && WebStreamCanTakeMore(); ++i)
        {
            if (m_ShouldAbort)
            {
                Finish("Download cancelled.");
                return true;
            }
            const size_t got = std::fread(chunk, 1, sizeof chunk, m_File);
            if (got > 0)
                Received(chunk, got);
            if (m_ShouldAbort)
            {
                std::fclose(m_File);
                m_File = nullptr;
                // The limit error is already in m_TransferError, so no text is passed.
                Finish(std::string());
                return true;
            }
            // A short read means the end or a failure. A file of exactly 65536 bytes fills the
            // first chunk and ends on the second read, which gets 0.
            if (got < sizeof chunk)
            {
                // Has to be asked before fclose, after which the stream is gone.
                const bool failed = std::ferror(m_File) != 0;
                std::fclose(m_File);
                m_File = nullptr;
                Finish(failed ? "Couldn't read the file." : std::string());
                return true;
            }
        }
        return false;
    }
    if (m_Paused && WebStreamCanTakeMore())
    {
        // Cleared before the resume, because curl_easy_pause may call WriteCallback at once, and
        // that may pause again; clearing it afterwards would lose the new pause and stall the
        // download.
        m_Paused = false;
        curl_easy_pause(m_Curl, CURLPAUSE_CONT);
    }
    return m_Done;
}

WWW* CreateWWWConnection(const std::string& url, const void* postData, size_t postLength,
                         const WWW::HeaderMap& headers, bool cached, const Hash128& versionHash,
                         uint32_t expectedCRC)
{
    return new WWWConnection(url, postData, postLength, headers, cached, versionHash, expectedCRC);
}
}  // namespace

void InstallWWWConnections()
{
    // The static runs the call once, however often the function is called.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!initialised)
        return;
    WWW::SetFactory(&CreateWWWConnection);
    SetDownloadPump(&UpdateWWWConnections);
}

// The order matters: libcurl's work first, then its completions, then the sweep, so a transfer
// that ends in this update also leaves the list in it.
void UpdateWWWConnections()
{
    // Null until the first http download; files need no multi handle.
    if (gWWWMulti != nullptr)
    {
        int running = 0;
        curl_multi_perform(gWWWMulti, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(gWWWMulti, &left))
        {
            if (message->msg != CURLMSG_DONE)
                continue;
            WWWConnection* www = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &www);
            // OnCurlDone may remove and free the handle, which ends the message's life, so the
            // message is not used after this call.
            if (www != nullptr)
                www->OnCurlDone(message->data.result);
        }
    }
    // Transfers that ended leave the list and drop its reference.
    std::vector<WWWConnection*> running = gWWWConnections;
    std::vector<WWWConnection*> kept;
    for (WWWConnection* www : running)
    {
        // Release may delete the connection, so it is not touched afterwards.
        if (www->Update())
            www->Release();
        else
            kept.push_back(www);
    }
    // Replaces the whole list, so nothing called from the loop may start a download: its entry
    // would be lost here.
    gWWWConnections = kept;
}

int GetRunningWWWConnectionCount()
{
    return int(gWWWConnections.size());
}

// An unknown status gives an empty text, never null, so callers can append or print it directly.
const char* GetHTTPReasonPhrase(int status)
{
    for (const ReasonPhrase& phrase : kReasonPhrases)
    {
        if (phrase.status == status)
            return phrase.text;
    }
    return "";
}

std::string RemoveCredentialsFromURL(const std::string& url, std::string& user, std::string& password)
{
    user.clear();
    password.clear();
    const size_t scheme = url.find("://");
    if (scheme == std::string::npos)
        return url;
    const size_t authorityStart = scheme + 3;
    // The authority ends at the first of these characters, so an @ in the path or query is not
    // taken for a login.
    const size_t authorityEnd = url.find_first_of("/?#", authorityStart);
    const std::string authority =
        url.substr(authorityStart, authorityEnd == std::string::npos ? std::string::npos : authorityEnd - authorityStart);
    // The last @ separates the login and the first colon splits it: "user:p@ss@host" gives the
    // password "p@ss".
    const size_t at = authority.rfind('@');
    if (at == std::string::npos)
        return url;
    const std::string info = authority.substr(0, at);
    const size_t colon = info.find(':');
    user = info.substr(0, colon);
    if (colon != std::string::npos)
        password = info.substr(colon + 1);
    // The query and fragment stay: the request is the same one without the login.
    return url.substr(0, authorityStart) + authority.substr(at + 1) +
           (authorityEnd == std::string::npos ? std::string() : url.substr(authorityEnd));
}

// Zero does not mean unlimited: any body that is not empty would then be too large.
void SetWWWBodyLimit(size_t bytes)
{
    gBodyLimit = bytes;
}

size_t GetWWWBodyLimit()
{
    return gBodyLimit;
}

namespace
{
struct URLParts
{
    std::string scheme, host, port;
};

// Uses libcurl's own parser, so a URL is split here as the transfer will split it. On failure the
// parts may be half filled and must not be used.
bool ParseURLParts(const std::string& url, URLParts& parts)
{
    CURLU* handle = curl_url();
    bool ok = handle != nullptr && curl_url_set(handle, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
    const CURLUPart names[] = {CURLUPART_SCHEME, CURLUPART_HOST, CURLUPART_PORT};
    std::string* fields[] = {&parts.scheme, &parts.host, &parts.port};
    for (int i = 0; ok && i < 3; ++i)
    {
        char* text = nullptr;
        // An absent port is given as the scheme's default, so an https URL without one equals the
        // same URL with port 443. Without the flag a missing port would count as a failure.
        ok = curl_url_get(handle, names[i], &text, names[i] == CURLUPART_PORT ? CURLU_DEFAULT_PORT : 0) == CURLUE_OK;
        if (ok)
            *fields[i] = text;
        // The text was allocated by libcurl and must go back to it; it is still null when the
        // query failed.
        curl_free(text);
    }
    curl_url_cleanup(handle);
    return ok;
}
}  // namespace

// A URL that cannot be parsed is refused, as is a step from https down to http. Going from http to
// https is allowed, but the default ports 80 and 443 differ, so it counts as another host and the
// caller's headers are dropped.
RedirectRule CheckRedirect(const std::string& from, const std::string& to)
{
    URLParts a, b;
    if (!ParseURLParts(from, a) || !ParseURLParts(to, b))
        return kRedirectRefused;
    if ((b.scheme != "http" && b.scheme != "https") || (a.scheme == "https" && b.scheme != "https"))
        return kRedirectRefused;
    return strcasecmp(a.host.c_str(), b.host.c_str()) == 0 && a.port == b.port ? kRedirectToSameHost
                                                                                : kRedirectToOtherHost;
}

std::string FormatResponseHeaders(int status, const std::vector<std::string>& lines)
{
    std::string text;
    text.reserve(1024);
    char line[64];
    // The longest phrase in the table has 29 characters, which makes a line of 51 with a
    // three-digit status, so 64 bytes hold it.
    std::snprintf(line, sizeof line, "Status: HTTP/1.1 %d %s\n", status, GetHTTPReasonPhrase(status));
    text += line;
    for (const std::string& header : lines)
    {
        const size_t colon = header.find(':');
        // A line without a colon is no header and is left out.
        if (colon == std::string::npos)
            continue;
        size_t value = colon + 1;
        // Spaces after the colon are reduced to one; an empty value leaves the index at the line's
        // end, where the append adds nothing.
        while (value < header.size() && header[value] == ' ')
            ++value;
        text.append(header, 0, colon);
        text += ": ";
        text.append(header, value);
        text += '\n';
    }
    return text;
}
