#include "tools/fakeservers/FakeServers/FakeServers.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <chrono>
#include <string>
#include <thread>

#include "Runtime/WWW/WWW.h"
#include "Runtime/WWW/WWWConnection.h"
#include "Runtime/WebStream/LudraWebStream.h"
#include "Tests/FileSystemTestFixture.h"
#include "Tests/FrameTestServer.h"

using fakeservers::FakeServers;

namespace
{
class FakeServersTest : public FileSystemTest
{
protected:
    void SetUp() override
    {
        FileSystemTest::SetUp();
        GetFileSystem().MountMemoryFileSystem();
        InstallWWWConnections();
        vask::zuv::testing::RegisterEnvelopes();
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
    FakeServers servers(m_Scenario);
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
}

// The channel API's road, signed as the SDK signs: initialisation, no
// announcements, a login with the member's identifier, token and stored
// credential, a logout; a wrong parameter signature is refused with a text
// for the user, and a credential sent to the plain base is reported.
TEST_F(FakeServersTest, TheChannelApiAnswersTheSignedOperationsAndRefusesAWrongSignature)
{
    FakeServers servers(m_Scenario);
    ASSERT_TRUE(servers.Listening()) << servers.Error();
    fakeservers::ChannelFake& channel = servers.Channel();
    const fakeservers::ChannelSettings s = fakeservers::ChannelSettings::FromSecrets(m_Scenario.secrets);
    ASSERT_EQ(s.appID, "1069");
    const std::string common = "version=4.1&cid=7&ss=320x480&pf=2&appid=1069&sig=" +
                               fakeservers::Md5Hex("1069|test-app-key") +
                               "&sov=1.0&server_id=1&di=D+i/1&sinfo=S=i";
    // The eight common values as they travel, then the operation's own.
    auto sign = [](const std::string& own) {
        return fakeservers::Md5Hex("test-salt-head4.17320x48021069" "1.0D+i/1S=i" + own + "test-salt-tail");
    };

    rapidjson::Document init = FetchJson(channel.SecureBase() + "api/common/init?" + common + "&par_sig=" + sign(""));
    EXPECT_EQ(init["msg_code"].GetInt(), 2000);
    rapidjson::Document notices = FetchJson(channel.SecureBase() + "api/list_ann?channel_id=2&appid=1069&content_type=2");
    EXPECT_EQ(notices["msg_code"].GetInt(), 2000);
    EXPECT_EQ(notices["list"].GetArray().Size(), 0u);

    rapidjson::Document login =
        FetchJson(channel.SecureBase() + "api/user/login", common + "&info=L%2Bgin&par_sig=" + sign("L+gin"));
    EXPECT_EQ(login["msg_code"].GetInt(), 2000);
    EXPECT_STREQ(login["mid"].GetString(), "9001");
    EXPECT_STREQ(login["token"].GetString(), "channel-token");
    EXPECT_STREQ(login["emi"].GetString(), "emi-1");
    rapidjson::Document logout = FetchJson(channel.SecureBase() + "api/user/logout",
                                           common + "&access_token=channel-token&par_sig=" + sign("channel-token"));
    EXPECT_EQ(logout["msg_code"].GetInt(), 2000);

    // Signed over another login information; no parameter signature at all.
    rapidjson::Document refused =
        FetchJson(channel.SecureBase() + "api/user/login", common + "&info=other&par_sig=" + sign("L+gin"));
    EXPECT_EQ(refused["msg_code"].GetInt(), fakeservers::kChannelSignatureRefused);
    EXPECT_TRUE(refused["msg_desc"].IsString());
    EXPECT_EQ(FetchJson(channel.SecureBase() + "api/common/init?" + common)["msg_code"].GetInt(),
              fakeservers::kChannelSignatureRefused);
    std::string badSig = common;
    badSig.replace(badSig.find("sig=") + 4, 32, std::string(32, '0'));
    EXPECT_EQ(FetchJson(channel.SecureBase() + "api/common/init?" + badSig + "&par_sig=" + sign(""))["msg_code"].GetInt(),
              fakeservers::kChannelSignatureRefused);

    EXPECT_TRUE(channel.PlainCredentials().empty());
    FetchJson(channel.PlainBase() + "api/user/login", common + "&info=L%2Bgin&par_sig=" + sign("L+gin"));
    EXPECT_EQ(channel.PlainCredentials(), std::vector<std::string>{"api/user/login info"});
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
