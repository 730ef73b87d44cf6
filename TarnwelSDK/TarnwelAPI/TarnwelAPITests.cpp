#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "TarnwelSDK/External/Encodings.h"
#include "TarnwelSDK/TarnwelAPI/TarnwelAPI.h"
#include "TarnwelSDK/TarnwelAPI/ZQConnectionManager.h"
#include "TarnwelSDK/TarnwelAPI/ZQUtil.h"
#include "Tests/TarnwelSDK/TarnwelSdkTestSupport.h"
#include "Tests/tools/fakeservers/HttpServer/HttpTestServer.h"

using namespace tarnwel;

namespace
{
struct Heard
{
    int tag = 0;
    std::shared_ptr<const JsonValue> reply;
    std::shared_ptr<const NSError> error;
    bool success = false;
};

httptest::Reply Body(const std::string& body)
{
    httptest::Reply r;
    r.body = body;
    return r;
}
}  // namespace

class TarnwelAPITest : public TarnwelSdkTest
{
protected:
    void SetUp() override
    {
        TarnwelSdkTest::SetUp();
        m_Window = std::make_unique<UIWindow>(UIScreen::MainScreen()->bounds);
        m_Window->MakeKeyAndVisible();
    }
    void TearDown() override
    {
        TarnwelAPI::clearListener(this);
        ZQConnectionManager* m = ZQConnectionManager::manager();
        m->timeoutSeconds = ZQConnectionManager::kTimeoutSeconds;
        m->operationQueue().WaitUntilAllOperationsAreFinished();
        m_Window.reset();
        TarnwelSdkTest::TearDown();
    }

    // HTTPS on a port nothing listens on, HTTP on the server's.
    static void InstallBases(int httpPort)
    {
        TarnwelBuildSettings s = tarnweltest::Settings(httpPort);
        s.httpsBaseURLString = "https://127.0.0.1:9/";
        TarnwelBuildSettings::Install(s);
    }

    void Listen(int tag)
    {
        TarnwelAPI::listenTag(tag, this, [this](const Notification& n) {
            m_Heard.push_back({TarnwelAPI::TagOf(n), TarnwelAPI::ResponseOf(n), TarnwelAPI::ErrorOf(n),
                               TarnwelAPI::isSuccessNotification(n)});
        });
    }

    // Runs the main queue until that many notifications arrived and the
    // manager is idle (a wall-time guard against a hang, no measure).
    void WaitFor(size_t count)
    {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (m_Heard.size() < count && std::chrono::steady_clock::now() < until)
        {
            MainQueue::Get().RunTurn(MainQueue::Get().Now());
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ZQConnectionManager::manager()->operationQueue().WaitUntilAllOperationsAreFinished();
        MainQueue::Get().RunTurn(MainQueue::Get().Now());
        ASSERT_EQ(m_Heard.size(), count);
    }

    std::vector<std::string> Boxes() const
    {
        std::vector<std::string> shown;
        for (ProgressOverlay* o : ProgressOverlay::OverlaysForView(m_Window.get()))
            if (o->IsShown())
                shown.push_back(o->labelText);
        return shown;
    }

    static int64_t UrlUserTag() { return NSUserDefaults::StandardUserDefaults().IntegerForKey("urlUserTag"); }

    std::unique_ptr<UIWindow> m_Window;
    std::vector<Heard> m_Heard;
};

TEST_F(TarnwelAPITest, CommonQueryCarriesTheTenPairsAndTheSignatureTheCommonValuesFirst)
{
    std::string di = ZQUtil::getEncriptString(ZQUtil::DeviceUUID());
    std::string sinfo = ZQUtil::getEncriptString(ZQUtil::sInfo());
    std::string sig = *MD5Util::md5(std::string("a77|app-key"));
    std::string query = "?version=4.1&cid=1201&ss=320x568&pf=2&appid=a77&sig=" + sig + "&sov=1.0&server_id=s9&di=" + di +
                        "&sinfo=" + sinfo;
    EXPECT_EQ(TarnwelAPI::urlStringWithMethod("api/user/login"), "api/user/login" + query);
    EXPECT_EQ(TarnwelAPI::urlStringWithMethod("open/member/?act=x", false), "open/member/?act=x" + query);
    EXPECT_EQ(TarnwelAPI::ApplicationSignature(), sig);
    EXPECT_EQ(TarnwelAPI::ParameterSignature({"m", "r"}),
              NSStringEncodeUtil::hashParam({"4.1", "1201", "320x568", "2", "a77", "1.0", di, sinfo, "m", "r"}));
    EXPECT_EQ(TarnwelAPI::nameWithTarnwelAPITag(1000), "API1000");
}

// The common values are kept between requests, but never past a change of
// what they are made of.
TEST_F(TarnwelAPITest, TheCommonValuesFollowEveryChangeOfTheirInputs)
{
    auto expected = [] {
        const CGRect& b = UIScreen::MainScreen()->bounds;
        return std::vector<std::string> {"4.1",
                                         "1201",
                                         std::to_string(int(b.width)) + "x" + std::to_string(int(b.height)),
                                         "2",
                                         ZQUtil::AppId(),
                                         "1.0",
                                         ZQUtil::getEncriptString(ZQUtil::DeviceUUID()),
                                         ZQUtil::getEncriptString(ZQUtil::sInfo())};
    };
    struct Change
    {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"screen", [this] { UseDevice("8.0", UIUserInterfaceIdiomPhone, 375, 667); }},
        {"system", [this] { UseDevice("7.1", UIUserInterfaceIdiomPhone, 375, 667); }},
        {"model", [this] { UseDevice("7.1", UIUserInterfaceIdiomPad, 375, 667); }},
        {"application", [] { ZQPlatform::shared().appId = "b88"; }},
        {"key", [] { ZQPlatform::shared().appKey = "other-key"; }},
        {"scrambler", [] {
             TarnwelBuildSettings s = tarnweltest::Settings();
             s.scramblerKey = "0th3rkey";
             TarnwelBuildSettings::Install(s);
         }},
    };
    std::string signature = TarnwelAPI::ApplicationSignature();
    for (const Change& c : changes)
    {
        auto before = std::make_pair(TarnwelAPI::CommonSignedValues(), TarnwelAPI::ApplicationSignature());
        c.apply();
        EXPECT_EQ(TarnwelAPI::CommonSignedValues(), expected()) << c.what;
        EXPECT_NE(std::make_pair(TarnwelAPI::CommonSignedValues(), TarnwelAPI::ApplicationSignature()), before) << c.what;
        EXPECT_EQ(TarnwelAPI::ApplicationSignature(), *MD5Util::md5(ZQUtil::AppId() + "|" + ZQUtil::AppKey())) << c.what;
    }
    EXPECT_NE(TarnwelAPI::ApplicationSignature(), signature);
}

TEST_F(TarnwelAPITest, SuccessNeedsAReplyWithADescriptionAndCode2000)
{
    struct Case
    {
        const char* json;
        bool success;
    };
    const Case cases[] = {
        {R"({"msg_code":2000,"msg_desc":"ok"})", true},
        {R"({"msg_code":"2000","msg_desc":"ok"})", true},
        {R"({"msg_code":2000})", false},
        {R"({"msg_code":2001,"msg_desc":"no"})", false},
        {R"({"msg_desc":"ok"})", false},
    };
    for (const Case& c : cases)
    {
        Notification n;
        n.userInfo[kInfoResponse] = UserInfoValue::Object(std::make_shared<const JsonValue>(*ParseJson(c.json).value));
        EXPECT_EQ(TarnwelAPI::isSuccessNotification(n), c.success) << c.json;
    }
    Notification failure;
    failure.userInfo[kInfoError] = UserInfoValue::Object(std::make_shared<const NSError>(NSError {"d", 1, ""}));
    EXPECT_FALSE(TarnwelAPI::isSuccessNotification(failure));
}

TEST_F(TarnwelAPITest, RepliesReachOnlyTheirTagsSubscribersAndServerTextsAreShown)
{
    httptest::HttpTestServer server([](const httptest::Request& r) {
        if (r.path.rfind("/zero", 0) == 0)
            return Body(R"({"msg_code":0,"msg_desc":"quiet"})");
        if (r.path.rfind("/login", 0) == 0)
            return Body(R"({"msg_code":3048,"msg_desc":"code please"})");
        return Body(R"({"msg_code":3001,"msg_desc":"bad name"})");
    });
    ASSERT_TRUE(server.Listening()) << server.Error();
    InstallBases(server.Port());
    NSUserDefaults::StandardUserDefaults().SetInteger(2, "urlUserTag");

    int twice = 0;
    int filtered = 0;
    int other = 0;
    const int sender = 0;
    TarnwelAPI::listenTag(1035, this, [&other](const Notification&) { ++other; });
    TarnwelAPI::listenTag(1034, &twice, [&twice](const Notification&) { ++twice; });
    TarnwelAPI::listenTag(1034, &twice, [&twice](const Notification&) { ++twice; });
    TarnwelAPI::listenTag(1034, &filtered, [&filtered](const Notification&) { ++filtered; }, &sender);
    Listen(1034);
    TarnwelAPI::GET(TarnwelAPI::urlStringWithMethod("api/x"), JsonValue::Object(), std::nullopt, 1034);
    WaitFor(1);
    EXPECT_EQ(twice, 2);
    EXPECT_EQ(filtered, 0);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(m_Heard[0].tag, 1034);
    ASSERT_TRUE(m_Heard[0].reply);
    EXPECT_FALSE(m_Heard[0].success);
    EXPECT_EQ(Boxes(), std::vector<std::string> {"bad name"});
    EXPECT_EQ(UrlUserTag(), 2);

    TarnwelAPI::clearlistenTag(1034, &twice);
    TarnwelAPI::GET("zero", JsonValue::Object(), std::nullopt, 1034);
    WaitFor(2);
    EXPECT_EQ(twice, 2);
    Run(5);
    EXPECT_TRUE(Boxes().empty());  // code 0: no box

    // A login that wants a picture code: no box, the credentials handed on.
    TarnwelAPI::userEmiDic() = {{"username", "u"}, {"password", ""}, {"emi", "e"}};
    Listen(1000);
    TarnwelAPI::POST("login", JsonValue::Object(), std::nullopt, 1000);
    WaitFor(3);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(ZQUtil::getVcodeTempUserPsd(), TarnwelAPI::userEmiDic());
    TarnwelAPI::clearListener(&filtered);
}

TEST_F(TarnwelAPITest, TimeOutsShowTheirTextWhateverTheFlagButNotForTheLogin)
{
    httptest::HttpTestServer server([](const httptest::Request&) {
        httptest::Reply r;
        r.silent = true;
        return r;
    });
    ASSERT_TRUE(server.Listening()) << server.Error();
    InstallBases(server.Port());
    NSUserDefaults::StandardUserDefaults().SetInteger(2, "urlUserTag");
    ZQConnectionManager::manager()->timeoutSeconds = 0.3;
    Listen(1034);
    Listen(1000);
    TarnwelAPI::GET("api/x", JsonValue::Object(), std::nullopt, 1034, false);
    WaitFor(1);
    ASSERT_TRUE(m_Heard[0].error);
    EXPECT_EQ(m_Heard[0].error->code, NSURLErrorTimedOut);
    EXPECT_EQ(Boxes(), std::vector<std::string> {"请求超时!"});
    Run(5);
    TarnwelAPI::POST("api/user/login", JsonValue::Object(), std::nullopt, 1000, true);
    WaitFor(2);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(TarnwelAPITest, AFailedHttpsRequestIsRepeatedOnceOverHttpUnlessItCarriesACredential)
{
    httptest::HttpTestServer server([](const httptest::Request&) { return Body("no json"); });
    ASSERT_TRUE(server.Listening()) << server.Error();
    InstallBases(server.Port());
    Listen(1034);
    Listen(1000);

    TarnwelAPI::GET(TarnwelAPI::urlStringWithMethod("api/x"), JsonValue::Object(), std::nullopt, 1034, false);
    WaitFor(1);
    ASSERT_TRUE(m_Heard[0].error);
    EXPECT_EQ(server.Requests().size(), 1u);  // the repetition only
    EXPECT_EQ(UrlUserTag(), 0);               // 3 for the repetition, 0 once it failed too

    // A login stays on HTTPS even after a stored switch, and is not repeated.
    NSUserDefaults::StandardUserDefaults().SetInteger(3, "urlUserTag");
    TarnwelAPI::POST(TarnwelAPI::urlStringWithMethod("api/user/login"),
                     JsonValue::Object({{"info", JsonValue::String("x")}}), std::nullopt, 1000, true, Carries::Credential);
    WaitFor(2);
    ASSERT_TRUE(m_Heard[1].error);
    EXPECT_EQ(server.Requests().size(), 1u);
    EXPECT_TRUE(Boxes().empty());

    // No network: nothing is repeated.
    NSUserDefaults::StandardUserDefaults().SetInteger(0, "urlUserTag");
    NetworkReachability::SetFlags(0);
    TarnwelAPI::GET("api/x", JsonValue::Object(), std::nullopt, 1034, false);
    WaitFor(3);
    EXPECT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(UrlUserTag(), 0);
}
