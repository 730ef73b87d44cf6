#include "Runtime/WWW/WWW.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "PlatformDependent/CommonApple/DeviceSettings.h"
#include "Runtime/Literals/LudraCoreLiterals.h"
#include "Runtime/Literals/LudraWwwLiterals.h"
#include "Runtime/WebStream/CachingManager.h"
#include "Runtime/WebStream/FileStream.h"
#include "Runtime/WebStream/LudraWebStream.h"
#include "Runtime/WWW/WWWConnection.h"
#include "Tests/Runtime/VirtualFileSystem/FileSystemTestFixture.h"
#include "Tests/tools/fakeservers/HttpServer/HttpTestServer.h"
#include "tools/assetwriter/AssetWriter/WebStreamWriter.h"

using httptest::HttpTestServer;
using httptest::Reply;
using httptest::Request;

namespace
{
std::vector<uint8_t> WWWBytes(size_t size, uint8_t seed)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = uint8_t(seed + i * 31 + (i >> 10));
    return bytes;
}

std::string AsText(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

class WWWTest : public FileSystemTest
{
protected:
    void SetUp() override
    {
        FileSystemTest::SetUp();
        GetFileSystem().MountMemoryFileSystem();
        InstallWWWConnections();
    }
    void TearDown() override
    {
        StopAllLudraWebStreams();
        FileSystemTest::TearDown();
    }

    // Runs the frame's web-stream update, which pumps the downloads, until
    // the download is done; highest records the most buffers its stream held.
    void Pump(WWW& www, int* highest = nullptr)
    {
        while (!www.IsDone())
        {
            UpdateAllLudraWebStreams();
            if (highest != nullptr && www.GetLudraWebStream() != nullptr)
                *highest = std::max(*highest, www.GetLudraWebStream()->GetBuffersInFlight());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        while (GetRunningWWWConnectionCount() > 0)
            UpdateAllLudraWebStreams();
    }

    WWW* Get(const std::string& url, const WWW::HeaderMap& headers = {})
    {
        WWW* www = WWW::Create(url, nullptr, 0, headers);
        EXPECT_NE(www, nullptr);
        return www;
    }
};

// Records the headers WWW::Create hands to the platform kind.
WWW::HeaderMap gCreatedHeaders;
WWW* RecordingFactory(const std::string&, const void*, size_t, const WWW::HeaderMap& headers, bool, const Hash128&,
                      uint32_t)
{
    gCreatedHeaders = headers;
    return nullptr;
}

TEST_F(WWWTest, TheVersionHeaderGoesToHttpAndHttpsOnly)
{
    WWW::SetFactory(&RecordingFactory);
    const struct
    {
        const char* url;
        bool versioned;
    } cases[] = {{"http://127.0.0.1/a", true}, {"https://127.0.0.1/a", true}, {"http", true},
                 {"file:///data/a", false},    {"ftp://127.0.0.1/a", false},  {"htt", false}};
    for (const auto& item : cases)
    {
        gCreatedHeaders.clear();
        WWW::Create(item.url, nullptr, 0, {{"A", "b"}});
        EXPECT_EQ(gCreatedHeaders.count(LudraLiterals::kVersionHeader), item.versioned ? 1u : 0u) << item.url;
        if (item.versioned)
        {
            EXPECT_EQ(gCreatedHeaders[LudraLiterals::kVersionHeader], LudraLiterals::kEngineReleaseVersion);
        }
        EXPECT_EQ(gCreatedHeaders["A"], "b");
    }
    InstallWWWConnections();
}

TEST_F(WWWTest, PlainBodiesStatusesAndMethods)
{
    HttpTestServer server([](const Request& request) {
        Reply reply;
        if (request.path == "/missing")
        {
            reply.status = 404;
            reply.reason = "Nope";  // our own phrase is reported, not the server's
            reply.headers = {{"X-Shard", "7"}};
            reply.body = "gone";
        }
        else if (request.path == "/silent")
            reply.silent = true;
        else if (request.path == "/big")
            reply.body.assign(16 << 20, 'x');
        else if (request.path == "/moved")
        {
            reply.status = 302;
            reply.reason = "Found";
            reply.headers = {{"Location", "/echo?x=1"}};
        }
        else
        {
            reply.body = request.method + " " + request.path + " " + request.body;
            reply.chunked = request.path == "/chunked";
            reply.piece = 3;
        }
        return reply;
    });
    {
        WWW* www = Get(server.URL("/missing"));
        Pump(*www);
        ASSERT_NE(www->GetError(), nullptr);
        EXPECT_STREQ(www->GetError(), "404: Not Found");
        EXPECT_NE(www->GetResponseHeaders().find("Status: HTTP/1.1 404 Not Found\n"), std::string::npos);
        EXPECT_NE(www->GetResponseHeaders().find("X-Shard: 7\n"), std::string::npos);
        www->Release();
    }
    const struct
    {
        const char* path;
        std::string post;
        std::string body;
        WWW::HeaderMap headers;
    } cases[] = {
        {"/echo", "", "GET /echo ", {}},  // an empty body makes a GET
        {"/echo", "a=1", "POST /echo a=1", {}},
        // The body's own length is sent, whatever the caller's header says.
        {"/echo", "a=1", "POST /echo a=1", {{"content-length", "99"}}},
        {"/chunked", "", "GET /chunked ", {}},
        {"/moved", "", "GET /echo?x=1 ", {}},
    };
    for (const auto& item : cases)
    {
        WWW* www = WWW::Create(server.URL(item.path), item.post.data(), item.post.size(), item.headers);
        Pump(*www);
        EXPECT_EQ(www->GetError(), nullptr) << item.path << ": " << www->GetError();
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(www->GetData()), www->GetSize()), item.body);
        EXPECT_EQ(www->GetLudraWebStream(), nullptr);
        EXPECT_EQ(www->GetProgress(), 1.0f);
        www->Release();
    }
    for (const Request& request : server.Requests())
    {
        EXPECT_EQ(request.headers.at("x-ludra-version"), LudraLiterals::kEngineReleaseVersion) << request.path;
    }

    // The time left is reckoned on the engine's clock since the start: 4 s
    // for what arrived so far.
    static double now;
    now = 100;
    SetTimeSinceStartupSource([] { return now; });
    WWW* timed = Get(server.URL("/big"));
    now = 104;
    for (int i = 0; i < 2000 && timed->GetPartialSize() == 0; ++i)
    {
        UpdateAllLudraWebStreams();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const double received = double(timed->GetPartialSize());
    ASSERT_GT(received, 0);
    ASSERT_FALSE(timed->IsDone()) << "16 MB in one step";
    EXPECT_NEAR(timed->GetETA(), (double(16 << 20) - received) / (received / 4.0), 1e-6);
    SetTimeSinceStartupSource(nullptr);
    timed->Release();
    UpdateAllLudraWebStreams();

    // Released while it runs: the transfer stops at the next pump.
    WWW* www = Get(server.URL("/silent"));
    for (int i = 0; i < 20; ++i)
        UpdateAllLudraWebStreams();
    ASSERT_EQ(GetRunningWWWConnectionCount(), 1);
    www->Release();
    UpdateAllLudraWebStreams();
    EXPECT_EQ(GetRunningWWWConnectionCount(), 0);
}

TEST_F(WWWTest, CredentialsAnswerTheFirstChallengeOnlyAndTheQueryStays)
{
    // "user:secret" in Basic form.
    const std::string expected = "Basic dXNlcjpzZWNyZXQ=";
    HttpTestServer server([&](const Request& request) {
        Reply reply;
        const auto auth = request.headers.find("authorization");
        if (request.path.rfind("/locked", 0) == 0 && (auth == request.headers.end() || auth->second != expected))
        {
            reply.status = 401;
            reply.reason = "Unauthorized";
            reply.headers = {{"WWW-Authenticate", "Basic realm=\"zuv\""}};
            return reply;
        }
        if (request.path.rfind("/never", 0) == 0)
        {
            reply.status = 401;
            reply.headers = {{"WWW-Authenticate", "Basic realm=\"zuv\""}};
            return reply;
        }
        reply.body = request.path;
        return reply;
    });
    const std::string base = "http://user:secret@127.0.0.1:" + std::to_string(server.Port());
    WWW* www = Get(base + "/locked?a=1&b=2");
    Pump(*www);
    EXPECT_EQ(www->GetError(), nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(www->GetData()), www->GetSize()), "/locked?a=1&b=2");
    EXPECT_EQ(www->GetUrl().find("secret"), std::string::npos);
    www->Release();

    const size_t before = server.Requests().size();
    www = Get(base + "/never");
    Pump(*www);
    ASSERT_NE(www->GetError(), nullptr);
    EXPECT_STREQ(www->GetError(), "401: Unauthorized");
    EXPECT_EQ(server.Requests().size() - before, 2u);  // the plain try and one answer
    www->Release();

    www = Get(server.URL("/locked"));
    Pump(*www);
    EXPECT_STREQ(www->GetError(), "401: Unauthorized");
    www->Release();
}

TEST_F(WWWTest, WebStreamsFromTheServerYieldTheirFilesWithAtMostNineBuffersHeld)
{
    const std::vector<WebStreamFile> files = {{"CAB-77aa", WWWBytes(1500 * 1024, 1)},
                                              {"CAB-77aa.resS", WWWBytes(3000, 2)}};
    for (const bool compressed : {true, false})
    {
        WebStreamOptions options;
        options.compressed = compressed;
        WebStreamResult archive;
        ASSERT_TRUE(WriteWebStream(files, options, archive)) << archive.error;
        const std::string body = AsText(archive.bytes);
        for (const bool chunked : {false, true})
        {
            SCOPED_TRACE(std::string(compressed ? "compressed" : "stored") + (chunked ? " chunked" : " length"));
            HttpTestServer server([&](const Request&) {
                Reply reply;
                reply.body = body;
                reply.chunked = chunked;
                reply.piece = 1024;
                return reply;
            });
            WWW* www = Get(server.URL("/bundle"));
            int highest = 0;
            Pump(*www, &highest);
            EXPECT_EQ(www->GetError(), nullptr) << www->GetError();
            ASSERT_NE(www->GetLudraWebStream(), nullptr);
            EXPECT_LE(highest, LudraWebStream::kMaxBuffersInFlight);
            const std::vector<FileStream::Data> entries = www->GetLudraWebStream()->GetFileStream()->GetEntries();
            ASSERT_EQ(entries.size(), files.size());
            for (size_t i = 0; i < files.size(); ++i)
            {
                FileAccessor file;
                ASSERT_TRUE(file.Open(entries[i].path.c_str(), kReadPermission, kFileAutoBehaviorNone));
                std::vector<uint8_t> bytes(size_t(file.Size()));
                UInt64 read = 0;
                file.Read(bytes.size(), bytes.data(), &read);
                EXPECT_TRUE(bytes == files[i].bytes) << entries[i].name;
            }
            www->Release();
        }
    }
}

TEST_F(WWWTest, CachedDownloadsWriteTheirFilesIntoTheDownloadCache)
{
    const std::vector<WebStreamFile> files = {{"CAB-cache", WWWBytes(300 * 1024, 5)}, {"CAB-cache.resS", WWWBytes(999, 6)}};
    Hash128 version;
    version.bytes[3] = 9;
    for (const bool compressed : {true, false})
    {
        SCOPED_TRACE(compressed ? "compressed" : "stored");
        WebStreamOptions options;
        options.compressed = compressed;
        WebStreamResult archive;
        ASSERT_TRUE(WriteWebStream(files, options, archive));
        const std::string body = AsText(archive.bytes);
        HttpTestServer server([&](const Request&) {
            Reply reply;
            reply.body = body;
            reply.piece = 1024;
            return reply;
        });
        Cache& cache = GetCachingManager().GetCurrentCache();
        cache.WaitUntilReady();
        WWW* www = WWW::Create(server.URL("/items/cache.assetbundle?session=1"), nullptr, 0, {}, true, version,
                               archive.expectedCRC);
        Pump(*www);
        ASSERT_EQ(www->GetError(), nullptr) << www->GetError();
        ASSERT_NE(www->GetLudraWebStream(), nullptr);
        www->GetLudraWebStream()->WaitForThreadDecompression();
        EXPECT_TRUE(www->IsCached());
        const FileStream* stream = www->GetLudraWebStream()->GetFileStream();
        EXPECT_EQ(stream->GetType(), compressed ? FileStream::kCompressedDiskCache : FileStream::kUncompressedDiskCache);
        const std::string item = cache.GetFolder(Cache::URLToPath("cache.assetbundle", version), false);
        const std::vector<FileStream::Data> entries = stream->GetEntries();
        ASSERT_EQ(entries.size(), files.size());
        for (size_t i = 0; i < files.size(); ++i)
        {
            EXPECT_EQ(entries[i].path, item + "/" + files[i].name);
            std::ifstream in(entries[i].path, std::ios::binary);
            const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_TRUE(bytes == files[i].bytes) << files[i].name;
        }
        std::vector<std::string> names;
        EXPECT_TRUE(CachingManager::ReadInfoFile(item, nullptr, &names));
        EXPECT_EQ(names.size(), 2u);
        EXPECT_FALSE(std::filesystem::exists(item + "/__lock"));
        EXPECT_GT(cache.GetUsedBytes(), 300u * 1024);
        www->Release();
        // The cached files outlive the download.
        EXPECT_TRUE(std::filesystem::exists(item + "/CAB-cache"));
    }
    // A cache without room: the stream keeps its files in memory instead.
    GetCachingManager().SetCurrentCache("Small", 10);
    WebStreamResult archive;
    ASSERT_TRUE(WriteWebStream(files, WebStreamOptions(), archive));
    const std::string body = AsText(archive.bytes);
    HttpTestServer server([&](const Request&) {
        Reply reply;
        reply.body = body;
        return reply;
    });
    WWW* www = WWW::Create(server.URL("/small.assetbundle"), nullptr, 0, {}, true, version, 0);
    Pump(*www);
    EXPECT_EQ(www->GetError(), nullptr) << www->GetError();
    ASSERT_NE(www->GetLudraWebStream(), nullptr);
    EXPECT_FALSE(www->IsCached());
    EXPECT_EQ(www->GetLudraWebStream()->GetFileStream()->GetType(), FileStream::kCompressedMemory);
    www->Release();
    GetCachingManager().Reset();
}

TEST_F(WWWTest, FilesAreReadFromTheApplicationFolderOnly)
{
    WebStreamResult archive;
    ASSERT_TRUE(WriteWebStream({{"CAB-file", WWWBytes(400000, 3)}}, WebStreamOptions(), archive));
    const std::string app = GetFileSystem().GetApplicationFolder().c_str();
    std::filesystem::create_directories(app + "/Data/Raw");
    std::ofstream(app + "/Data/Raw/a.assetbundle", std::ios::binary)
        .write(reinterpret_cast<const char*>(archive.bytes.data()), std::streamsize(archive.bytes.size()));
    std::ofstream(m_Root + "/outside.txt") << "secret";

    // A plain file: no header text and no estimated size, so its progress
    // stays 0 until it is done.
    std::ofstream(app + "/Data/Raw/plain.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(WWWBytes(3 << 20, 5).data()), 3 << 20);
    WWW* plain = Get("file://" + app + "/Data/Raw/plain.bin");
    UpdateAllLudraWebStreams();
    EXPECT_FALSE(plain->IsDone());
    EXPECT_GT(plain->GetPartialSize(), 0u);
    EXPECT_EQ(plain->GetEstimatedDownloadSize(), 0u);
    EXPECT_EQ(plain->GetProgress(), 0.0f);
    EXPECT_EQ(plain->GetResponseHeaders(), "");
    Pump(*plain);
    EXPECT_EQ(plain->GetSize(), size_t(3) << 20);
    EXPECT_EQ(plain->GetProgress(), 1.0f);
    plain->Release();
    // A web stream's archive names its size, which the estimated size then
    // answers; the progress still counts only on the response's length.
    WebStreamOptions stored;
    stored.compressed = false;
    WebStreamResult big;
    ASSERT_TRUE(WriteWebStream({{"CAB-big", WWWBytes(3 << 20, 9)}}, stored, big));
    std::ofstream(app + "/Data/Raw/big.assetbundle", std::ios::binary)
        .write(reinterpret_cast<const char*>(big.bytes.data()), std::streamsize(big.bytes.size()));
    WWW* streamed = Get("file://" + app + "/Data/Raw/big.assetbundle");
    UpdateAllLudraWebStreams();
    ASSERT_FALSE(streamed->IsDone());
    ASSERT_NE(streamed->GetLudraWebStream(), nullptr);
    // The stream reads its header on its own thread.
    for (int i = 0; i < 2000 && streamed->GetEstimatedDownloadSize() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(streamed->GetEstimatedDownloadSize(), uint32_t(big.bytes.size()));
    EXPECT_EQ(streamed->GetProgress(), 0.0f);
    Pump(*streamed);
    EXPECT_EQ(streamed->GetError(), nullptr);
    streamed->Release();

    WWW* www = Get("file://" + app + "/Data/Raw/a.assetbundle");
    Pump(*www);
    EXPECT_EQ(www->GetError(), nullptr);
    ASSERT_NE(www->GetLudraWebStream(), nullptr);
    EXPECT_TRUE(www->GetLudraWebStream()->IsReady());
    EXPECT_EQ(www->GetLudraWebStream()->GetFileStream()->GetOutputFolder(), "mem:/CAB-file");
    www->Release();

    for (const std::string& path : {m_Root + "/outside.txt", app + "/Data/../../outside.txt", app + "/missing"})
    {
        www = Get("file://" + path);
        Pump(*www);
        EXPECT_NE(www->GetError(), nullptr) << path;
        EXPECT_EQ(www->GetSize(), 0u);
        www->Release();
    }
}

TEST_F(WWWTest, AFailedStreamsErrorNamesTheURLAndStaysTheSame)
{
    WebStreamResult archive;
    ASSERT_TRUE(WriteWebStream({{"CAB-short", WWWBytes(5000, 4)}}, WebStreamOptions(), archive));
    const std::string body = AsText(archive.bytes).substr(0, archive.bytes.size() - 7);
    HttpTestServer server([&](const Request&) {
        Reply reply;
        reply.body = body;
        return reply;
    });
    // A token in the query stays out of the text.
    WWW* www = Get(server.URL("/short?access_token=s3cret"));
    Pump(*www);
    ASSERT_NE(www->GetError(), nullptr);
    const std::string error = www->GetError();
    EXPECT_EQ(error, "Bad file length. URL: " + server.URL("/short"));
    EXPECT_EQ(std::string(www->GetError()), error);
    www->Release();
}

TEST_F(WWWTest, TheCallersHeadersReachOnlyTheFirstHostOfARedirect)
{
    HttpTestServer other([](const Request& request) {
        Reply reply;
        reply.body = request.path;
        return reply;
    });
    // "localhost" is another host name for the same address, on another port.
    const std::string away = "http://localhost:" + std::to_string(other.Port()) + "/landing";
    HttpTestServer first([&](const Request& request) {
        Reply reply;
        if (request.path == "/away" || request.path == "/here")
        {
            reply.status = request.path == "/away" ? 302 : 307;
            reply.headers = {{"Location", request.path == "/away" ? away : "/landing"}};
            reply.body = "moved";
        }
        else
            reply.body = request.path;
        return reply;
    });
    const WWW::HeaderMap headers = {{"X-Session-Token", "t0ken"}, {"Authorization", "Bearer b"}};
    for (const char* path : {"/away", "/here"})
    {
        WWW* www = Get(first.URL(path), headers);
        Pump(*www);
        EXPECT_EQ(www->GetError(), nullptr) << path << ": " << std::string(www->GetError() ? www->GetError() : "");
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(www->GetData()), www->GetSize()), "/landing") << path;
        www->Release();
    }
    const std::vector<Request> firstRequests = first.Requests();
    ASSERT_EQ(firstRequests.size(), 3u);
    for (const Request& request : firstRequests)
    {
        EXPECT_EQ(request.headers.count("x-session-token"), 1u) << request.path;
        EXPECT_EQ(request.headers.count("authorization"), 1u) << request.path;
    }
    const std::vector<Request> otherRequests = other.Requests();
    ASSERT_EQ(otherRequests.size(), 1u);
    EXPECT_EQ(otherRequests[0].headers.count("x-session-token"), 0u);
    EXPECT_EQ(otherRequests[0].headers.count("authorization"), 0u);
    EXPECT_EQ(otherRequests[0].headers.at("x-ludra-version"), LudraLiterals::kEngineReleaseVersion);
}

TEST(WWWHelpers, RedirectsStayOnHttpAndHttpsAndNeverLeaveHttps)
{
    const struct
    {
        const char* from;
        const char* to;
        RedirectRule rule;
    } cases[] = {
        {"https://a.example/x", "http://a.example/x", kRedirectRefused},
        {"https://a.example/x", "https://a.example/y?z", kRedirectToSameHost},
        {"https://a.example/x", "https://A.EXAMPLE:443/y", kRedirectToSameHost},
        {"http://a.example/x", "https://a.example/x", kRedirectToOtherHost},
        {"http://a.example/x", "http://a.example:81/x", kRedirectToOtherHost},
        {"http://a.example/x", "http://b.example/x", kRedirectToOtherHost},
        {"http://a.example/x", "ftp://a.example/x", kRedirectRefused},
        {"http://a.example/x", "file:///etc/passwd", kRedirectRefused},
        {"http://a.example/x", "not a url", kRedirectRefused},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckRedirect(c.from, c.to), c.rule) << c.from << " -> " << c.to;
}

TEST_F(WWWTest, AFileURLNamingAFIFOFailsAtOnce)
{
    const std::string app = GetFileSystem().GetApplicationFolder().c_str();
    std::filesystem::create_directories(app + "/Data");
    const std::string fifo = app + "/Data/pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directories(app + "/Data/folder");
    for (const std::string& path : {fifo, app + "/Data/folder"})
    {
        // Made on its own thread so that a blocking open fails the test
        // instead of hanging it.
        std::future<WWW*> made = std::async(std::launch::async, [&] { return Get("file://" + path); });
        if (made.wait_for(std::chrono::seconds(10)) != std::future_status::ready)
        {
            ADD_FAILURE() << "WWW::Create blocked on " << path;
            close(open(fifo.c_str(), O_RDWR));  // lets the blocked open return
        }
        WWW* www = made.get();
        Pump(*www);
        ASSERT_NE(www->GetError(), nullptr) << path;
        EXPECT_EQ(std::string(www->GetError()), "Couldn't open file " + path);
        www->Release();
    }
}

TEST_F(WWWTest, BodiesAboveTheLimitAreRefused)
{
    EXPECT_EQ(GetWWWBodyLimit(), 256u << 20);
    const std::string body(5000, 'b');
    HttpTestServer server([&](const Request& request) {
        Reply reply;
        reply.body = request.path == "/small" ? std::string(1000, 's') : body;
        reply.chunked = request.path == "/chunked";
        reply.sendLength = request.path != "/unsized";
        reply.piece = 700;
        return reply;
    });
    const std::string app = GetFileSystem().GetApplicationFolder().c_str();
    std::filesystem::create_directories(app + "/Data");
    std::ofstream(app + "/Data/big.bin", std::ios::binary) << body;
    SetWWWBodyLimit(4096);
    const std::string refused = "The download is larger than the limit of 4096 bytes.";
    for (const std::string& url : {server.URL("/sized"), server.URL("/chunked"), server.URL("/unsized"),
                                   "file://" + app + "/Data/big.bin"})
    {
        WWW* www = Get(url);
        Pump(*www);
        ASSERT_NE(www->GetError(), nullptr) << url;
        EXPECT_EQ(std::string(www->GetError()), refused) << url;
        EXPECT_EQ(www->GetSize(), 0u) << url;
        www->Release();
    }
    WWW* www = Get(server.URL("/small"));
    Pump(*www);
    EXPECT_EQ(www->GetError(), nullptr);
    EXPECT_EQ(www->GetSize(), 1000u);
    www->Release();
    SetWWWBodyLimit(kDefaultWWWBodyLimit);
}

TEST(WWWHelpers, CredentialsLeaveTheURLAndReasonPhrasesComeFromOurTable)
{
    const struct
    {
        const char* url;
        const char* plain;
        const char* user;
        const char* password;
    } cases[] = {
        {"http://u:p@host:81/a/b?q=1#f", "http://host:81/a/b?q=1#f", "u", "p"},
        {"https://u@host/", "https://host/", "u", ""},
        {"http://host/a@b", "http://host/a@b", "", ""},
        {"http://host?x=@", "http://host?x=@", "", ""},
    };
    for (const auto& item : cases)
    {
        std::string user, password;
        EXPECT_EQ(RemoveCredentialsFromURL(item.url, user, password), item.plain);
        EXPECT_EQ(user, item.user);
        EXPECT_EQ(password, item.password);
    }
    EXPECT_STREQ(GetHTTPReasonPhrase(404), "Not Found");
    EXPECT_STREQ(GetHTTPReasonPhrase(599), "");
    EXPECT_DOUBLE_EQ(CalculateEta(50, 150, 10.0, 11.0), 2.0);
    EXPECT_DOUBLE_EQ(CalculateEta(200, 150, 10.0, 10.0), 0.0);
}
}  // namespace
