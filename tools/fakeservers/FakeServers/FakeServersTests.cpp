#include "tools/fakeservers/FakeServers/FakeServers.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "Platform/Native/UIKit/RunLoop.h"
#include "PlatformDependent/CommonApple/UserDefaults.h"
#include "Runtime/WebStream/LudraWebStream.h"
#include "Runtime/WWW/WWW.h"
#include "Runtime/WWW/WWWConnection.h"
#include "TarnwelSDK/External/Encodings.h"
#include "TarnwelSDK/External/JsonValue.h"
#include "TarnwelSDK/Model/Models.h"
#include "TarnwelSDK/TarnwelAPI/ZQConnectionManager.h"
#include "Tests/Runtime/VirtualFileSystem/FileSystemTestFixture.h"
#include "Tests/TarnwelSDK/TarnwelTestSupport.h"
#include "Tests/vask/zuv/FrameTestServer.h"

using fakeservers::FakeServers;

namespace
{
// What the servers log, gathered from their threads.
std::mutex gLogLock;
std::string gLogged;
void Record(const std::string& line)
{
    std::lock_guard<std::mutex> lock(gLogLock);
    gLogged += line + "\n";
}
std::string Logged()
{
    std::lock_guard<std::mutex> lock(gLogLock);
    return gLogged;
}

class FakeServersTest : public FileSystemTest
{
protected:
    void SetUp() override
    {
        FileSystemTest::SetUp();
        GetFileSystem().MountMemoryFileSystem();
        InstallWWWConnections();
        vask::zuv::testing::RegisterEnvelopes();
        {
            std::lock_guard<std::mutex> lock(gLogLock);
            gLogged.clear();
        }
        std::string error;
        ASSERT_TRUE(fakeservers::LoadScenario(LUDRA_TEST_FIXTURES "/scenarios/login.txt", m_Scenario, error)) << error;
    }
    void TearDown() override
    {
        StopAllLudraWebStreams();
        FileSystemTest::TearDown();
    }

    // The reply's text through the engine's download: a GET, or a POST of body.
    std::string Fetch(const std::string& url, const std::string& body = "")
    {
        WWW* www = WWW::Create(url, body.data(), body.size(), {});
        EXPECT_NE(www, nullptr);
        if (www == nullptr)
            return std::string();
        while (!www->IsDone())
        {
            UpdateAllLudraWebStreams();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        while (GetRunningWWWConnectionCount() > 0)
            UpdateAllLudraWebStreams();
        EXPECT_EQ(www->GetError(), nullptr) << url << ": " << www->GetError();
        std::string text(reinterpret_cast<const char*>(www->GetData()), www->GetSize());
        www->Release();
        return text;
    }
    rapidjson::Document FetchJson(const std::string& url, const std::string& body = "")
    {
        rapidjson::Document d;
        const std::string text = Fetch(url, body);
        d.Parse(text.c_str());
        EXPECT_FALSE(d.HasParseError()) << text;
        EXPECT_TRUE(d.IsObject()) << text;
        return d;
    }

    fakeservers::Scenario m_Scenario;
};

std::vector<std::string> Texts(const rapidjson::Value& list)
{
    std::vector<std::string> texts;
    for (const auto& v : list.GetArray())
        texts.emplace_back(v.GetString());
    return texts;
}
}  // namespace

// The access server's road: a platform token for the channel's login, the
// entries (one, the last, all), the games token naming the game fake; a
// token it did not issue is refused.
TEST_F(FakeServersTest, TheAccessServerIssuesATokenEntriesAndAGamesTokenNamingTheGameFake)
{
    FakeServers servers(m_Scenario, {}, Record);
    ASSERT_TRUE(servers.Listening()) << servers.Error();
    const std::string base = servers.Access().Host() + "/" + servers.Access().Name();

    rapidjson::Document token = FetchJson(base + "/A/auth", "sid=sid-1&uid=uid-1");
    ASSERT_EQ(token["result"].GetInt(), 100);
    EXPECT_STREQ(token["body"]["account"].GetString(), "acc-1");
    EXPECT_STREQ(token["body"]["pf"].GetString(), "pf-test");
    const std::string pfToken = token["body"]["token"].GetString();
    EXPECT_EQ(pfToken.size(), 32u);
    EXPECT_NE(FetchJson(base + "/A/auth", "sid=sid-1&uid=other")["result"].GetInt(), 100);

    rapidjson::Document all = FetchJson(base + "/platforms/pf-test/all?pf_token=" + pfToken);
    ASSERT_EQ(all["result"].GetInt(), 100);
    EXPECT_EQ(Texts(all["body"]), (std::vector<std::string>{"1", "First", "1", "2", "2", "Second", "2", "1", "3",
                                                            "Third", "0", "1"}));
    EXPECT_EQ(Texts(FetchJson(base + "/platforms/pf-test/last?pf_token=" + pfToken)["body"]),
              (std::vector<std::string>{"1", "First", "1", "2"}));
    EXPECT_EQ(Texts(FetchJson(base + "/platforms/pf-test/2?pf_token=" + pfToken)["body"]),
              (std::vector<std::string>{"2", "Second", "2", "1"}));
    EXPECT_EQ(FetchJson(base + "/platforms/pf-test/9?pf_token=" + pfToken)["result"].GetInt(), fakeservers::kAccessNoEntry);

    rapidjson::Document games =
        FetchJson(base + "/entries/1/auth", "pf_token=" + pfToken + "&device=iPhone%206&deviceID=d-1");
    ASSERT_EQ(games["result"].GetInt(), 100);
    EXPECT_STREQ(games["body"]["ip"].GetString(), "127.0.0.1");
    EXPECT_EQ(games["body"]["port"].GetInt(), servers.Game().Port());
    EXPECT_STREQ(games["body"]["ticket"].GetString(), "t1");
    EXPECT_STREQ(games["body"]["openKey"].GetString(), "ok");

    for (const std::string& url : {base + "/platforms/pf-test/all?pf_token=0123456789abcdef0123456789abcdef",
                                   base + "/platforms/pf-test/all", base + "/platforms/other-pf/all?pf_token=" + pfToken})
    {
        rapidjson::Document refused = FetchJson(url);
        EXPECT_NE(refused["result"].GetInt(), 100) << url;
        EXPECT_TRUE(refused["body"].IsNull()) << url;
    }
    EXPECT_NE(FetchJson(base + "/entries/1/auth", "pf_token=foreign")["result"].GetInt(), 100);
    // The log names what was asked, never the token or the login it came from.
    EXPECT_FALSE(Logged().empty());
    for (const std::string& secret : {pfToken, std::string("sid-1"), std::string("uid-1")})
        EXPECT_EQ(Logged().find(secret), std::string::npos) << secret;
}

// A request through the channel SDK's own transport on a base address,
// with the main queue run until its block has (the wall bound only guards
// against a hang); the reply's object, or none on a failure.
std::optional<tarnwel::JsonValue> SendThroughTheSdk(const char* verb, const std::string& base, const std::string& method,
                                                    std::vector<tarnwel::JsonValue::Member> params)
{
    bool done = false;
    std::optional<tarnwel::JsonValue> object;
    tarnwel::ZQConnectionManager* m = tarnwel::ZQConnectionManager::manager(base);
    auto success = [&](const tarnwel::JsonValue& o, const auto&) {
        done = true;
        object = o;
    };
    auto failure = [&](const auto&, const auto&) { done = true; };
    const tarnwel::JsonValue parameters = tarnwel::JsonValue::Object(std::move(params));
    if (std::string(verb) == "POST")
        m->SendPOST(method, parameters, success, failure);
    else
        m->SendGET(method, parameters, success, failure);
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done && std::chrono::steady_clock::now() < until)
    {
        MainQueue::Get().RunTurn(MainQueue::Get().Now());
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(done) << method;
    return object;
}

int32_t Code(const std::optional<tarnwel::JsonValue>& reply)
{
    return reply ? tarnwel::IntValue(tarnwel::ObjectForKey(*reply, "msg_code")) : -1;
}

// The channel API's road through the channel SDK's own transport and signer
// on its test build settings (which the scenario's channel settings hold
// too): initialisation, no announcements, a login whose reply makes the
// SDK's user (member identifier, token, stored credential), a logout; a
// wrong parameter signature or application signature is refused with a text
// for the user, and a credential sent to the plain base is reported.
TEST_F(FakeServersTest, TheChannelApiAnswersTheSignedOperationsAndRefusesAWrongSignature)
{
    FakeServers servers(m_Scenario, {}, Record);
    ASSERT_TRUE(servers.Listening()) << servers.Error();
    fakeservers::ChannelFake& channel = servers.Channel();
    MainQueue::Get().Clear();
    NSUserDefaults::UseMemory();
    tarnweltest::Install();
    const std::string common = "version=4.1&cid=7&ss=320x480&pf=2&appid=1069&sig=" +
                               fakeservers::Md5Hex("1069|test-app-key") +
                               "&sov=1.0&server_id=1&di=D-i_1&sinfo=S0i";
    // The eight common values as they travel, then the operation's own.
    auto sign = [](const std::string& own) {
        std::vector<std::string> values = {"4.1", "7", "320x480", "2", "1069", "1.0", "D-i_1", "S0i"};
        if (!own.empty())
            values.push_back(own);
        return tarnwel::JsonValue::String(tarnwel::NSStringEncodeUtil::hashParam(values));
    };
    auto text = [](const char* t) { return tarnwel::JsonValue::String(t); };
    const std::string secure = channel.SecureBase();
    EXPECT_EQ(sign("x").Description(), fakeservers::Md5Hex("qwer4.17320x48021069" "1.0D-i_1S0ixty42"));

    EXPECT_EQ(Code(SendThroughTheSdk("GET", secure, "api/common/init?" + common, {{"par_sig", sign("")}})), 2000);
    std::optional<tarnwel::JsonValue> notices = SendThroughTheSdk(
        "GET", secure, "api/list_ann", {{"channel_id", text("2")}, {"appid", text("1069")}, {"content_type", text("2")}});
    EXPECT_EQ(Code(notices), 2000);
    ASSERT_TRUE(notices.has_value());
    EXPECT_EQ(tarnwel::FormatValue(tarnwel::ObjectForKey(*notices, "list")), "[]");

    std::optional<tarnwel::JsonValue> login = SendThroughTheSdk(
        "POST", secure, "api/user/login?" + common, {{"info", text("L+gin %&=")}, {"par_sig", sign("L+gin %&=")}});
    ASSERT_TRUE(login.has_value());
    std::optional<tarnwel::UserInfomation> user = tarnwel::UserInfomation::userInfomationWithDictionary(&*login);
    ASSERT_TRUE(user.has_value());
    EXPECT_EQ(user->msg_code, std::optional<std::string>("2000"));
    EXPECT_EQ(user->mid, std::optional<std::string>("9001"));
    EXPECT_EQ(user->token, std::optional<std::string>("channel-token"));
    EXPECT_EQ(user->emi, std::optional<std::string>("emi-1"));
    EXPECT_EQ(Code(SendThroughTheSdk("POST", secure, "api/user/logout?" + common,
                                     {{"access_token", text("channel-token")}, {"par_sig", sign("channel-token")}})),
              2000);

    // Signed over another login information; no parameter signature at all;
    // another application key.
    std::optional<tarnwel::JsonValue> refused = SendThroughTheSdk(
        "POST", secure, "api/user/login?" + common, {{"info", text("other")}, {"par_sig", sign("L+gin %&=")}});
    EXPECT_EQ(Code(refused), fakeservers::kChannelSignatureRefused);
    ASSERT_TRUE(refused.has_value());
    EXPECT_FALSE(tarnwel::FormatValue(tarnwel::ObjectForKey(*refused, "msg_desc")).empty());
    EXPECT_EQ(Code(SendThroughTheSdk("GET", secure, "api/common/init?" + common, {})),
              fakeservers::kChannelSignatureRefused);
    std::string badSig = common;
    badSig.replace(badSig.find("sig=") + 4, 32, fakeservers::Md5Hex("1069|another-key"));
    EXPECT_EQ(Code(SendThroughTheSdk("GET", secure, "api/common/init?" + badSig, {{"par_sig", sign("")}})),
              fakeservers::kChannelSignatureRefused);

    EXPECT_TRUE(channel.PlainCredentials().empty());
    SendThroughTheSdk("POST", channel.PlainBase(), "api/user/login?" + common,
                      {{"info", text("L+gin %&=")}, {"par_sig", sign("L+gin %&=")}});
    EXPECT_EQ(channel.PlainCredentials(), std::vector<std::string>{"api/user/login info"});
    EXPECT_NE(Logged().find("a credential (info) reached the plain base: api/user/login"), std::string::npos);
    for (const char* secret : {"channel-token", "L%2Bgin", "L+gin", "D-i_1"})
        EXPECT_EQ(Logged().find(secret), std::string::npos) << secret;
    tarnwel::ZQConnectionManager::manager()->operationQueue().WaitUntilAllOperationsAreFinished();
    MainQueue::Get().Clear();
    tarnwel::TarnwelBuildSettings::Uninstall();
}

// One call starts every server and says where they listen; a port that is
// taken fails by the server's name.
TEST_F(FakeServersTest, OneCallStartsEveryServerAndSaysWhereATakenPortFailsByName)
{
    FakeServers servers(m_Scenario);
    ASSERT_TRUE(servers.Listening()) << servers.Error();
    const std::string line = servers.PortLine();
    EXPECT_EQ(line, "game " + std::to_string(servers.Game().Port()) + " access " +
                        std::to_string(servers.Access().Port()) + " channel " +
                        std::to_string(servers.Channel().SecurePort()));
    FakeServers again(m_Scenario, {servers.Game().Port(), 0, 0, 0});
    EXPECT_FALSE(again.Listening());
    EXPECT_NE(again.Error().find("game: "), std::string::npos);
}
