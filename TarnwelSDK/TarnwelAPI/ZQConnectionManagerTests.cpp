#include <gtest/gtest.h>
#include <unicode/ucnv.h>

#include <chrono>
#include <thread>

#include "Platform/Native/UIKit/RunLoop.h"
#include "PlatformDependent/CommonApple/UserDefaults.h"
#include "TarnwelSDK/TarnwelAPI/ZQConnectionManager.h"
#include "Tests/TarnwelSDK/TarnwelTestSupport.h"
#include "Tests/tools/fakeservers/HttpServer/HttpTestServer.h"

using namespace tarnwel;

namespace
{
struct Outcome
{
    bool done = false;
    std::optional<JsonValue> object;
    std::optional<NSError> error;
    NSURLRequest request;
};

JsonValue Params(std::vector<JsonValue::Member> members)
{
    return JsonValue::Object(std::move(members));
}

std::string Gbk(const std::string& utf8)
{
    std::string out(utf8.size() * 2 + 8, '\0');
    UErrorCode status = U_ZERO_ERROR;
    int32_t n = ucnv_convert("GBK", "UTF-8", out.data(), static_cast<int32_t>(out.size()), utf8.data(),
                             static_cast<int32_t>(utf8.size()), &status);
    EXPECT_TRUE(U_SUCCESS(status));
    out.resize(static_cast<size_t>(n));
    return out;
}
}  // namespace

class ConnectionManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MainQueue::Get().Clear();
        NSUserDefaults::UseMemory();
        tarnweltest::Install();
    }
    void TearDown() override
    {
        ZQConnectionManager* m = ZQConnectionManager::manager();
        m->timeoutSeconds = ZQConnectionManager::kTimeoutSeconds;
        m->operationQueue().WaitUntilAllOperationsAreFinished();
        MainQueue::Get().Clear();
        TarnwelBuildSettings::Uninstall();
    }

    // Sends through the manager on the server's address and runs the main
    // queue until a block ran (the wall time out is generous: it is no
    // measure, only a guard against a hang).
    Outcome Send(const char* verb, const std::string& method, const JsonValue& params, int port)
    {
        Outcome out;
        ZQConnectionManager* m = ZQConnectionManager::manager("http://127.0.0.1:" + std::to_string(port) + "/");
        auto success = [&out](const JsonValue& object, const NSURLRequest& request) {
            out.done = true;
            out.object = object;
            out.request = request;
        };
        auto failure = [&out](const std::optional<NSError>& error, const NSURLRequest& request) {
            out.done = true;
            out.error = error;
            out.request = request;
        };
        if (std::string(verb) == "POST")
            m->SendPOST(method, params, success, failure);
        else
            m->SendGET(method, params, success, failure);
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!out.done && std::chrono::steady_clock::now() < until)
        {
            MainQueue::Get().RunTurn(MainQueue::Get().Now());
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_TRUE(out.done) << "no block ran";
        return out;
    }
};

TEST_F(ConnectionManagerTest, UrlsEncodeStringValuesOnlyAndChooseTheirBaseByTheTag)
{
    ZQConnectionManager* m = ZQConnectionManager::manager();
    EXPECT_EQ(m->baseURLString, "http://127.0.0.1:9/");
    EXPECT_EQ(m->httpsBaseURLString, "https://127.0.0.1:9/");
    JsonValue params = Params({{"name", JsonValue::String("a b&c")}, {"n", JsonValue::Integer(12)}, {"k y", JsonValue::String("")}});
    EXPECT_EQ(m->httpsURLWithMethod("api/x?s=1", params), "https://127.0.0.1:9/api/x?s=1&name=a%20b%26c&n=12&k y=null");
    EXPECT_EQ(m->httpURLWithMethod("api/x", params), "http://127.0.0.1:9/api/x?name=a%20b%26c&n=12&k y=null");
    EXPECT_EQ(m->urlWithMethod("api/x", params), "http://127.0.0.1:9/api/x&name=a%20b%26c&n=12&k y=null");
    EXPECT_EQ(ZQConnectionManager::encodeURL("~`\"<>%{}|\\^:/?#[]@!$ &'()*+,;=-._é"),
              "%7E%60%22%3C%3E%25%7B%7D%7C%5C%5E%3A%2F%3F%23%5B%5D%40%21%24%20%26%27%28%29%2A%2B%2C%3B%3D-._%C3%A9");

    ZQConnectionManager::manager("http://10.0.0.1/");
    EXPECT_EQ(m->baseURLString, "http://10.0.0.1/");
    EXPECT_EQ(m->httpsBaseURLString, "http://10.0.0.1/");
    ZQConnectionManager::manager();
    EXPECT_EQ(m->httpsBaseURLString, "https://127.0.0.1:9/");

    EXPECT_EQ(m->timeoutSeconds, 20.0);
    NSURLRequest post = m->RequestFor("POST", "http://h/p?a=1&b=2");
    EXPECT_EQ(post.url, "http://h/p");
    EXPECT_EQ(post.body, "a=1&b=2");
    EXPECT_EQ(m->RequestFor("POST", "http://h/p").body, "");
    EXPECT_EQ(m->RequestFor("POST", "http://h/p?a=1?b").body, "a=1");
}

TEST_F(ConnectionManagerTest, RequestsReachTheServerWithTheirHeadersOnTheTaggedBase)
{
    httptest::HttpTestServer server([](const httptest::Request&) {
        httptest::Reply r;
        r.body = "{}";
        return r;
    });
    ASSERT_TRUE(server.Listening()) << server.Error();
    for (int tag : {3, 7})
    {
        NSUserDefaults::StandardUserDefaults().SetInteger(tag, "urlUserTag");
        Outcome got = Send("GET", "api/login?x=1", Params({{"a", JsonValue::String("b c")}}), server.Port());
        EXPECT_TRUE(got.object) << tag;
        EXPECT_EQ(got.request.url, "http://127.0.0.1:" + std::to_string(server.Port()) + "/api/login?x=1&a=b%20c");
    }
    Outcome posted = Send("POST", "p?a=1&b=2", JsonValue::Object(), server.Port());
    ASSERT_TRUE(posted.object);
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].path, "/api/login?x=1&a=b%20c");
    EXPECT_EQ(requests[2].method, "POST");
    EXPECT_EQ(requests[2].path, "/p");
    EXPECT_EQ(requests[2].body, "a=1&b=2");
    for (const auto& r : requests)
    {
        EXPECT_EQ(r.headers.count("content-type"), 0u) << r.method;
        ASSERT_EQ(r.headers.count("accept-charset"), 1u);
        EXPECT_EQ(r.headers.at("accept-charset"), "UTF-8");
    }
}

TEST_F(ConnectionManagerTest, RepliesDecodeByCharsetAndFailAsThePlatformDoes)
{
    struct Case
    {
        const char* name;
        httptest::Reply reply;
        bool success;
        bool hasError;
        int64_t code;
    };
    auto reply = [](std::string body, std::string type = "application/json", int status = 200) {
        httptest::Reply r;
        r.status = status;
        r.body = std::move(body);
        r.headers.emplace_back("Content-Type", std::move(type));
        return r;
    };
    std::vector<Case> cases = {
        {"gbk", reply(Gbk(R"({"msg_desc":"登录成功"})"), "text/html; charset=GBK"), true, false, 0},
        {"escaped braces", reply("%7B%7D"), true, false, 0},
        {"one space", reply(" "), false, true, kJsonErrorCode},
        {"empty", reply(""), false, false, 0},
        {"status 500", reply(R"({"msg_code":5000})", "application/json", 500), true, false, 0},
        {"bad escape", reply(R"({"a":"100%"})"), true, false, 0},
        {"unknown charset", reply(R"({"a":1})", "text/plain; charset=x-nothing"), true, false, 0},
        {"utf-8 without charset", reply(R"({"a":"é"})", "text/plain"), true, false, 0},
    };
    for (Case& c : cases)
    {
        httptest::HttpTestServer server([&c](const httptest::Request&) { return c.reply; });
        ASSERT_TRUE(server.Listening());
        Outcome got = Send("GET", "api", JsonValue::Object(), server.Port());
        EXPECT_EQ(got.object.has_value(), c.success) << c.name;
        EXPECT_EQ(got.error.has_value(), c.hasError) << c.name;
        if (got.error && c.hasError)
        {
            EXPECT_EQ(got.error->code, c.code) << c.name;
            EXPECT_EQ(got.error->domain, kJsonErrorDomain) << c.name;
        }
        if (std::string(c.name) == "gbk" && got.object)
        {
            EXPECT_EQ(got.object->Find("msg_desc")->string(), "登录成功");
        }
        if (std::string(c.name) == "bad escape" && got.object)
        {
            EXPECT_EQ(got.object->Find("a")->string(), "100%");
        }
        if (std::string(c.name) == "escaped braces" && got.object)
        {
            EXPECT_EQ(*got.object, JsonValue::Object());
        }
    }
}

TEST_F(ConnectionManagerTest, SilenceBeyondTheTimeOutFailsWithTheTimeOutError)
{
    httptest::HttpTestServer server([](const httptest::Request&) {
        httptest::Reply r;
        r.silent = true;
        return r;
    });
    ASSERT_TRUE(server.Listening());
    ZQConnectionManager::manager()->timeoutSeconds = 0.3;
    Outcome got = Send("GET", "api", JsonValue::Object(), server.Port());
    ASSERT_TRUE(got.error);
    EXPECT_EQ(got.error->code, NSURLErrorTimedOut);
    EXPECT_EQ(got.error->domain, kURLErrorDomain);

    // Nothing listening: a connection error, as it is.
    Outcome refused = Send("GET", "api", JsonValue::Object(), 9);
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->code, -1004);
}

TEST(ReplyCompletionTest, BodiesOverTheLimitAndTextsOfTheirCharset)
{
    NSURLResponse gbk {200, "GBK"};
    EXPECT_EQ(ZQConnectionManager::stringWithResponse(gbk, Gbk("中%41")), "中A");
    EXPECT_EQ(ZQConnectionManager::stringWithResponse(NSURLResponse {}, " "), " ");
    EXPECT_FALSE(ZQConnectionManager::stringWithResponse(NSURLResponse {}, "\xe4\xb8\xad"));
    ReplyOutcome big = CompleteReply(NSURLResponse {}, "[\"" + std::string(kMaxBodyBytes, 'a') + "\"]", std::nullopt);
    EXPECT_FALSE(big.object);
    ASSERT_TRUE(big.error);
    EXPECT_EQ(big.error->code, kJsonErrorCode);
}
