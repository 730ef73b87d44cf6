#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "LudraEngine/PlayerPrefs.h"
#include "LudraEngine/Screen.h"
#include "LudraEngine/WWW.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/tools/fakeservers/HttpServer/HttpTestServer.h"
#include "Tests/vask/zuv/GameHostTestSupport.h"
#include "Tests/vask/zuv/login/GameHostCameras.h"
#include "tools/fakeservers/FakeServers/AccessFake.h"
#include "tools/fakeservers/FakeServers/ClientDownloads.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/Logging.h"
#include "vask/zuv/login/AccessService.h"
#include "vask/zuv/login/ZuvLoginLiterals.h"

KELTO_DEFINE_IN(gamehost::Host, ::Kelto::kGameAssembly, "Tests", "GameHost")
// The login's screens make interface roots, with their cameras.
void gamehost::DeclareHostClasses()
{
    gamehost::RegisterCameraCalls();
    Kelto::ClassOf<gamehost::Host>();
}

namespace
{
using namespace vask::zuv::main;
using namespace vask::zuv::login;
using vask::zuv::Zuv;
using Kelto::Str;

std::string Text(System::String* s)
{
    return s == nullptr ? "<null>" : s->ToUTF8();
}


std::vector<int32_t> IDs(EntryList* entries)
{
    std::vector<int32_t> ids;
    for (GameEntry* e : *entries)
        ids.push_back(e->ID);
    return ids;
}

class AccessServiceTest : public gamehost::GameHostTest
{
protected:
    void SetUp() override
    {
        GameHostTest::SetUp();
        fakeservers::StartClientDownloads();
        std::string pattern = ::testing::TempDir() + "ludra-access-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_Root = pattern;
        fakeservers::UseClientPreferences(m_Root);
        vask::zuv::LogContext::Reset();
        vask::zuv::LogContext::set_DefaultLogTarget(nullptr);
        Zuv::Init();
        Zuv::SetupLudraRoot(NewHost());
        Zuv::AccessServerHost = Str("h");
        Zuv::AccessServerName = Str("n");
    }
    void TearDown() override
    {
        if (Zuv::fiberManager != nullptr)
            Zuv::Dispose();
        fakeservers::StopClientDownloads();
        fakeservers::UseClientPreferences(std::string());
        std::error_code error;
        std::filesystem::remove_all(m_Root, error);
        vask::zuv::LogContext::Reset();
        GameHostTest::TearDown();
    }

    // Frames, with the downloads pumped between them, until the result is finished.
    void WaitFor(vask::zuv::basal::CResult* result)
    {
        for (int i = 0; i < 20000 && !result->get_IsFinished(); ++i)
        {
            fakeservers::PumpClientDownloads();
            RunFrames();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(result->get_IsFinished());
    }

    void StoreIDs(const char* json)
    {
        LudraEngine::PlayerPrefs::SetString(Str(GameZone::LAST_ENTRIES_KEY), Str(json));
    }

    std::string m_Root;
};
}  // namespace

TEST_F(AccessServiceTest, AddressesFollowTheirFormatsWithEveryArgumentEscaped)
{
    const std::string device = Text(LudraEngine::WWW::EscapeURL(LudraEngine::SystemInfo::get_deviceModel()));
    const std::string deviceID =
        Text(LudraEngine::WWW::EscapeURL(LudraEngine::SystemInfo::get_deviceUniqueIdentifier()));
    const struct
    {
        System::String* url;
        std::string expected;
    } cases[] = {
        {AccessService::GetEntryURL(Str("t"), Str("p"), 7), "h/n/platforms/p/7?pf_token=t"},
        {AccessService::GetLastEntryURL(Str("t"), Str("p")), "h/n/platforms/p/last?pf_token=t"},
        {AccessService::GetAllEntriesURL(Str("t"), Str("p")), "h/n/platforms/p/all?pf_token=t"},
        {AccessService::VaskSDKAuthURL(ChannelType::CHANNEL_TARNWEL_IOS, Str("s"), Str("u")),
         std::string("h/n/") + LudraLiterals::kAccessTarnwelChannelCode + "/auth?sid=s&uid=u"},
        {AccessService::GamesAuthURL(-3, Str("t")),
         "h/n/entries/-3/auth?pf_token=t&device=" + device + "&deviceID=" + deviceID},
        // No token moves the path, adds a parameter or the form's split; a
        // missing one is empty.
        {AccessService::GetEntryURL(Str("a&b/c"), Str("x/../y?"), 1),
         "h/n/platforms/x%2f..%2fy%3f/1?pf_token=a%26b%2fc"},
        {AccessService::VaskSDKAuthURL(ChannelType::CHANNEL_TARNWEL_IOS, Str("s?x=1"), nullptr),
         std::string("h/n/") + LudraLiterals::kAccessTarnwelChannelCode + "/auth?sid=s%3fx%3d1&uid="},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text(c.url), c.expected);
}

TEST_F(AccessServiceTest, TheFakeAccessServerIssuesTokensEntriesAndGamesTokens)
{
    fakeservers::AccessPart part;
    part.present = true;
    part.accounts.push_back({0, LudraLiterals::kAccessTarnwelChannelCode, "sid&1", "uid/1", "acc-1", "pf-test"});
    part.entries = {{1, 1, 2, " First "}, {2, 2, 1, "Second"}};
    part.last = 2;
    part.grants.push_back({2, "ticket-2", "key-2"});
    fakeservers::AccessFake fake(part, 4321);
    ASSERT_TRUE(fake.Listening()) << fake.Error();
    Zuv::AccessServerHost = Str(fake.Host());
    Zuv::AccessServerName = Str(fake.Name());
    auto* service = Kelto::New<AccessService>();

    // An unknown login is answered, with another code: a succeeded result.
    PFTokenResult* refused = service->VaskSDKAuth(ChannelType::CHANNEL_TARNWEL_IOS, Str("sid&1"), Str("uid"));
    WaitFor(refused);
    ASSERT_TRUE(refused->get_IsSucceed());
    EXPECT_FALSE(refused->get_Result()->get_IsSucceed());

    PFTokenResult* token = service->VaskSDKAuth(ChannelType::CHANNEL_TARNWEL_IOS, Str("sid&1"), Str("uid/1"));
    WaitFor(token);
    ASSERT_TRUE(token->get_IsSucceed());
    ASSERT_TRUE(token->get_Result()->get_IsSucceed());
    PFToken* pf = PFToken::ForDTO(token->get_Result()->body);
    EXPECT_EQ(Text(pf->Account), "acc-1");
    EXPECT_EQ(Text(pf->PF), "pf-test");
    EXPECT_EQ(Text(pf->ToString()).find(Text(pf->Token)), std::string::npos);

    EntriesResult* all = service->GetAllEntries(pf->Token, pf->PF);
    WaitFor(all);
    ASSERT_TRUE(all->get_IsSucceed() && all->get_Result()->get_IsSucceed());
    EXPECT_EQ(IDs(GameZone::ForValues(all->get_Result()->body)->get_Entries()), (std::vector<int32_t>{2, 1}));

    EntriesResult* last = service->GetLastEntry(pf->Token, pf->PF);
    WaitFor(last);
    ASSERT_TRUE(last->get_IsSucceed() && last->get_Result()->get_IsSucceed());
    EXPECT_EQ(GameEntry::ForValues(last->get_Result()->body, 0)->ID, 2);

    EntriesResult* one = service->GetEntry(pf->Token, pf->PF, 1);
    WaitFor(one);
    ASSERT_TRUE(one->get_IsSucceed() && one->get_Result()->get_IsSucceed());
    EXPECT_EQ(Text(GameEntry::ForValues(one->get_Result()->body, 0)->Name), "First");

    GamesTokenResult* games = service->GamesAuth(2, pf->Token);
    WaitFor(games);
    ASSERT_TRUE(games->get_IsSucceed() && games->get_Result()->get_IsSucceed());
    GamesToken* gt = GamesToken::ForDTO(games->get_Result()->body);
    EXPECT_EQ(Text(gt->IP), "127.0.0.1");
    EXPECT_EQ(gt->Port, 4321);
    EXPECT_EQ(Text(gt->Ticket), "ticket-2");
    EXPECT_EQ(Text(gt->EntryName), "");
    EXPECT_EQ(Text(gt->ToString()).find("ticket"), std::string::npos);

    // A token the fake did not issue: answered with another code.
    EntriesResult* badToken = service->GetEntry(Str("a&b/c"), pf->PF, 1);
    WaitFor(badToken);
    ASSERT_TRUE(badToken->get_IsSucceed());
    EXPECT_FALSE(badToken->get_Result()->get_IsSucceed());
}

TEST_F(AccessServiceTest, FormsPostTheirParametersAndBadRepliesOrTransportFailuresAreErrors)
{
    std::mutex lock;
    std::vector<httptest::Request> seen;
    std::string body;
    httptest::HttpTestServer server([&](const httptest::Request& r) {
        std::lock_guard<std::mutex> hold(lock);
        seen.push_back(r);
        return fakehttp::JsonReply(body);
    });
    ASSERT_TRUE(server.Listening()) << server.Error();
    Zuv::AccessServerHost = Str(server.URL(""));
    Zuv::AccessServerName = Str("n");
    auto* service = Kelto::New<AccessService>();
    const auto answer = [&](const std::string& text) {
        std::lock_guard<std::mutex> hold(lock);
        body = text;
    };

    answer("{\"result\":100,\"body\":{\"ip\":\"10.0.0.1\",\"port\":9,\"ticket\":\"t\",\"openKey\":\"k\"}}");
    GamesTokenResult* games = service->GamesAuth(5, Str("tok&x=1"));
    WaitFor(games);
    ASSERT_TRUE(games->get_IsSucceed());
    EXPECT_EQ(games->get_Result()->body->port, 9);
    {
        std::lock_guard<std::mutex> hold(lock);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].method, "POST");
        EXPECT_EQ(seen[0].path, "/n/entries/5/auth");
        EXPECT_EQ(seen[0].body.rfind("pf_token=tok%26x%3d1&device=", 0), 0u) << seen[0].body;
        EXPECT_EQ(seen[0].headers["content-type"], LudraLiterals::kAccessFormHeaderValue);
    }

    // Replies that are no envelope, or an entry list that is no whole
    // groups of decimal numbers, fail the request; a refused one does not.
    const struct
    {
        const char* reply;
        bool succeeds;
    } replies[] = {
        {"{\"result\":100,\"body\":[\"1\",\"A\",\"1\",\"1\"]}", true},
        {"{\"result\":203,\"body\":null}", true},
        {"{\"result\":100,\"body\":[\"1\",\"A\",\"1\"]}", false},
        {"{\"result\":100,\"body\":[\"x\",\"A\",\"1\",\"1\"]}", false},
        {"{\"result\":100,\"body\":[]}", false},
        {"{\"result\":100,\"body\":{\"ip\":1}}", false},
        {"<html>", false},
        {"", false},
    };
    for (const auto& r : replies)
    {
        answer(r.reply);
        EntriesResult* entries = service->GetAllEntries(Str("t"), Str("p"));
        WaitFor(entries);
        EXPECT_EQ(entries->get_IsSucceed(), r.succeeds) << r.reply;
        EXPECT_EQ(entries->get_IsError(), !r.succeeds) << r.reply;
    }

    // Nobody listening: a transport failure.
    std::string closed;
    {
        httptest::HttpTestServer gone([](const httptest::Request&) { return fakehttp::NotFound(); });
        closed = gone.URL("");
    }
    Zuv::AccessServerHost = Str(closed);
    EntriesResult* failed = service->GetLastEntry(Str("t"), Str("p"));
    WaitFor(failed);
    EXPECT_TRUE(failed->get_IsError());
}
