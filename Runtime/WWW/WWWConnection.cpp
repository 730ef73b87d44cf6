#include "Runtime/WWW/WWWConnection.h"

#include <curl/curl.h>
#include <limits.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/VirtualFileSystem/VirtualFileSystem.h"
#include "Runtime/WWW/WWW.h"
#include "Runtime/WebStream/LudraWebStream.h"

namespace
{
// A Content-Length reserves at most this much ahead; more grows as it arrives.
constexpr size_t kMaxReservedBody = 8u << 20;
constexpr size_t kFileChunk = 64 * 1024;
constexpr size_t kFileChunksPerUpdate = 16;
constexpr long kMaxRedirects = 10;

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

double SecondsNow()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

bool StartsWithText(const std::string& text, const char* prefix)
{
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

class WWWConnection;
std::vector<WWWConnection*> gWWWConnections;
CURLM* gWWWMulti = nullptr;

class WWWConnection final : public WWW
{
public:
    WWWConnection(const std::string& url, const void* postData, size_t postLength, const HeaderMap& headers,
                  bool cached, const Hash128& versionHash, uint32_t expectedCRC)
        : WWW(cached, versionHash, expectedCRC), m_URL(url), m_StartTime(SecondsNow())
    {
        if (postData != nullptr)
            m_Post.assign(static_cast<const uint8_t*>(postData), static_cast<const uint8_t*>(postData) + postLength);
        if (StartsWithText(url, "file://"))
            StartFile(url.substr(7));
        else if (StartsWithText(url, "http://") || StartsWithText(url, "https://"))
            StartHTTP(headers);
        else
            Finish("Unsupported URL: only http, https and file downloads are made.");
        if (!m_Done)
        {
            Retain();  // held by the running list until the transfer ends
            gWWWConnections.push_back(this);
        }
    }

    const uint8_t* GetData() override { return m_Data.empty() ? nullptr : m_Data.data(); }
    size_t GetSize() override { return m_Data.size(); }
    size_t GetPartialSize() override { return m_Data.size(); }
    double GetETA() override { return m_Done ? 0 : m_ETA; }
    void Cancel() override
    {
        if (!m_Done)
            m_ShouldAbort = true;
    }
    float GetProgress() override
    {
        if (m_Done)
            return 1.0f;
        const uint32_t expected = GetEstimatedDownloadSize();
        return expected == 0 ? 0.0f : float(m_Data.size()) / float(expected);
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
    ~WWWConnection() override
    {
        StopCurl();
        if (m_File != nullptr)
            std::fclose(m_File);
    }

    void StartFile(const std::string& path);
    void StartHTTP(const HeaderMap& headers);
    void StopCurl();
    void Finish(const std::string& error);
    void Received(const uint8_t* bytes, size_t length);
    void BuildResponseHeaders(long status);
    static size_t WriteCallback(char* bytes, size_t size, size_t count, void* self);
    static size_t HeaderCallback(char* bytes, size_t size, size_t count, void* self);
    static int ProgressCallback(void* self, curl_off_t, curl_off_t, curl_off_t uploadTotal, curl_off_t uploaded);

    std::string m_URL;
    std::vector<uint8_t> m_Post;
    std::vector<uint8_t> m_Data;
    std::vector<std::string> m_HeaderLines;
    std::string m_TransferError;
    std::string m_User, m_Password;
    CURL* m_Curl = nullptr;
    curl_slist* m_Headers = nullptr;
    FILE* m_File = nullptr;
    double m_StartTime;
    double m_ETA = 0;
    float m_UploadProgress = 0;
    uint32_t m_EstimatedSize = 0;
    bool m_Done = false;
    bool m_ResponseReceived = false;
    bool m_Paused = false;
    bool m_ShouldAbort = false;
};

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
    m_Data.insert(m_Data.end(), bytes, bytes + length);
    m_ETA = CalculateEta(m_Data.size(), GetEstimatedDownloadSize(), m_StartTime, SecondsNow());
    FeedLudraWebStream(false);
}

// Files: only inside the application folder, whatever the path spells.
void WWWConnection::StartFile(const std::string& path)
{
    char real[PATH_MAX];
    char root[PATH_MAX];
    const LudraStr folder = GetFileSystemPtr() != nullptr ? GetFileSystem().GetApplicationFolder() : LudraStr();
    const bool inside = !folder.empty() && realpath(path.c_str(), real) != nullptr &&
                        realpath(folder.c_str(), root) != nullptr &&
                        std::strncmp(real, root, std::strlen(root)) == 0 && real[std::strlen(root)] == '/';
    if (!inside || (m_File = std::fopen(real, "rb")) == nullptr)
    {
        Finish("Couldn't open file " + path);
        return;
    }
    m_ResponseReceived = true;
    std::fseek(m_File, 0, SEEK_END);
    const long size = std::ftell(m_File);
    std::fseek(m_File, 0, SEEK_SET);
    m_EstimatedSize = size > 0 ? uint32_t(std::min<long>(size, UINT32_MAX)) : 0;
    m_Data.reserve(std::min<size_t>(m_EstimatedSize, kMaxReservedBody));
}

void WWWConnection::StartHTTP(const HeaderMap& headers)
{
    std::string user, password;
    const std::string url = RemoveCredentialsFromURL(m_URL, user, password);
    m_URL = url;
    m_User = user;
    m_Password = password;
    if (gWWWMulti == nullptr)
        gWWWMulti = curl_multi_init();
    m_Curl = curl_easy_init();
    curl_easy_setopt(m_Curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(m_Curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Credentials never follow a redirect to plain http or to another host
    // (libcurl keeps them for the first host unless told otherwise).
    const bool secure = StartsWithText(url, "https://");
    curl_easy_setopt(m_Curl, CURLOPT_REDIR_PROTOCOLS_STR, (!user.empty() && secure) ? "https" : "http,https");
    curl_easy_setopt(m_Curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(m_Curl, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(m_Curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(m_Curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(m_Curl, CURLOPT_NOSIGNAL, 1L);
    if (!user.empty() && !password.empty())
    {
        // Answers the first challenge only: a second 401 is the reply.
        curl_easy_setopt(m_Curl, CURLOPT_USERNAME, user.c_str());
        curl_easy_setopt(m_Curl, CURLOPT_PASSWORD, password.c_str());
        curl_easy_setopt(m_Curl, CURLOPT_HTTPAUTH, long(CURLAUTH_ANY));
    }
    for (const auto& [name, value] : headers)
        m_Headers = curl_slist_append(m_Headers, (name + ": " + value).c_str());
    curl_easy_setopt(m_Curl, CURLOPT_HTTPHEADER, m_Headers);
    if (!m_Post.empty())
    {
        curl_easy_setopt(m_Curl, CURLOPT_POST, 1L);
        curl_easy_setopt(m_Curl, CURLOPT_POSTFIELDS, m_Post.data());
        curl_easy_setopt(m_Curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(m_Post.size()));
    }
    curl_easy_setopt(m_Curl, CURLOPT_WRITEFUNCTION, &WWWConnection::WriteCallback);
    curl_easy_setopt(m_Curl, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(m_Curl, CURLOPT_HEADERFUNCTION, &WWWConnection::HeaderCallback);
    curl_easy_setopt(m_Curl, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(m_Curl, CURLOPT_XFERINFOFUNCTION, &WWWConnection::ProgressCallback);
    curl_easy_setopt(m_Curl, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(m_Curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(m_Curl, CURLOPT_PRIVATE, this);
    curl_multi_add_handle(gWWWMulti, m_Curl);
}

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

void WWWConnection::BuildResponseHeaders(long status)
{
    m_ResponseReceived = true;
    std::string text;
    text.reserve(1024);
    char line[64];
    std::snprintf(line, sizeof line, "Status: HTTP/1.1 %d %s\n", int(status), GetHTTPReasonPhrase(int(status)));
    text += line;
    for (const std::string& header : m_HeaderLines)
    {
        const size_t colon = header.find(':');
        if (colon == std::string::npos)
            continue;
        size_t value = colon + 1;
        while (value < header.size() && header[value] == ' ')
            ++value;
        text += header.substr(0, colon) + ": " + header.substr(value) + "\n";
    }
    m_ResponseHeaders = text;
    curl_off_t length = -1;
    curl_easy_getinfo(m_Curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    m_EstimatedSize = length > 0 ? uint32_t(uint64_t(length)) : 0;
    m_Data.reserve(std::min<size_t>(m_EstimatedSize, kMaxReservedBody));
    if (status < 200 || status > 299)
    {
        // "%d: " into 9 bytes, then the phrase.
        char code[9];
        std::snprintf(code, sizeof code, "%d: ", int(status));
        m_TransferError = std::string(code) + GetHTTPReasonPhrase(int(status));
        m_Done = true;
    }
}

size_t WWWConnection::HeaderCallback(char* bytes, size_t size, size_t count, void* self)
{
    WWWConnection& www = *static_cast<WWWConnection*>(self);
    std::string line(bytes, size * count);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    // Each response of a redirect or challenge starts again.
    if (StartsWithText(line, "HTTP/"))
        www.m_HeaderLines.clear();
    else if (!line.empty())
        www.m_HeaderLines.push_back(line);
    return size * count;
}

size_t WWWConnection::WriteCallback(char* bytes, size_t size, size_t count, void* self)
{
    WWWConnection& www = *static_cast<WWWConnection*>(self);
    if (www.m_ShouldAbort || www.m_Done)
        return 0;
    if (!www.m_ResponseReceived)
    {
        long status = 0;
        curl_easy_getinfo(www.m_Curl, CURLINFO_RESPONSE_CODE, &status);
        www.BuildResponseHeaders(status);
        if (www.m_Done)
            return 0;  // a status error ends the transfer; its body is not kept
    }
    if (!www.WebStreamCanTakeMore())
    {
        www.m_Paused = true;
        return CURL_WRITEFUNC_PAUSE;
    }
    www.Received(reinterpret_cast<const uint8_t*>(bytes), size * count);
    return size * count;
}

int WWWConnection::ProgressCallback(void* self, curl_off_t, curl_off_t, curl_off_t uploadTotal, curl_off_t uploaded)
{
    WWWConnection& www = *static_cast<WWWConnection*>(self);
    if (uploadTotal > 0)
        www.m_UploadProgress = float(double(uploaded) / double(uploadTotal));
    return www.m_ShouldAbort ? 1 : 0;
}

void WWWConnection::OnCurlDone(CURLcode result)
{
    if (!m_ResponseReceived && result == CURLE_OK)
    {
        long status = 0;
        curl_easy_getinfo(m_Curl, CURLINFO_RESPONSE_CODE, &status);
        BuildResponseHeaders(status);
    }
    std::string error;
    if (m_TransferError.empty() && result != CURLE_OK && !m_ShouldAbort)
        error = curl_easy_strerror(result);
    else if (m_ShouldAbort && m_TransferError.empty())
        error = "Download cancelled.";
    // A status error already set done; the web stream still hears the end.
    m_Done = false;
    Finish(error);
    StopCurl();
}

bool WWWConnection::Update()
{
    if (m_Done)
        return true;
    if (m_File != nullptr)
    {
        uint8_t chunk[kFileChunk];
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
            if (got < sizeof chunk)
            {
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
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!initialised)
        return;
    WWW::SetFactory(&CreateWWWConnection);
    SetDownloadPump(&UpdateWWWConnections);
}

void UpdateWWWConnections()
{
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
            if (www != nullptr)
                www->OnCurlDone(message->data.result);
        }
    }
    // Transfers that ended leave the list and drop its reference.
    std::vector<WWWConnection*> running = gWWWConnections;
    std::vector<WWWConnection*> kept;
    for (WWWConnection* www : running)
    {
        if (www->Update())
            www->Release();
        else
            kept.push_back(www);
    }
    gWWWConnections = kept;
}

int GetRunningWWWConnectionCount()
{
    return int(gWWWConnections.size());
}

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
    const size_t authorityEnd = url.find_first_of("/?#", authorityStart);
    const std::string authority =
        url.substr(authorityStart, authorityEnd == std::string::npos ? std::string::npos : authorityEnd - authorityStart);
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
