#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdlib>

#include "TarnwelSDK/External/Encodings.h"
#include "TarnwelSDK/Platform/ZQPlatform.h"
#include "TarnwelSDK/TarnwelUIBase/ZQUncaughtExceptionHandler.h"
#include "Tests/HttpTestServer.h"
#include "Tests/TarnwelTestSupport.h"
#include "Tests/UIKitTestSupport.h"

extern char** environ;

using namespace tarnwel;

namespace
{
constexpr char kCollectorVariable[] = "TARNWEL_TEST_CRASH_COLLECTOR";
}

// Runs only as the child of the test below, which names the collector.
class ZQCrashChildTest : public UIKitTest
{
};

TEST_F(ZQCrashChildTest, EndsThroughTheHandler)
{
    const char* collector = std::getenv(kCollectorVariable);
    if (collector == nullptr)
        GTEST_SKIP() << "the crash test's child";
    tarnweltest::Install();
    ZQPlatform::shared().collectionBaseURLString = collector;
    std::set_terminate([] { std::_Exit(3); });  // the host's, never called
    ZQUncaughtExceptionHandler::setDefaultHandler();
    ASSERT_EQ(ZQUncaughtExceptionHandler::getHandler(), &ZQuncaughtExceptionHandler);
    throw ZQException("TestCrash", "", false);
}

TEST(ZQUncaughtExceptionHandlerTest, AnUncaughtExceptionReachesTheCollectorBeforeTheProcessEnds)
{
    httptest::HttpTestServer server([](const httptest::Request&) {
        httptest::Reply r;
        r.body = "{}";
        return r;
    });
    ASSERT_TRUE(server.Listening()) << server.Error();
    std::string collector = "http://127.0.0.1:" + std::to_string(server.Port()) + "/";
    std::string variable = std::string(kCollectorVariable) + "=" + collector;
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e)
        env.emplace_back(*e);
    env.push_back(variable);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string self = "/proc/self/exe";
    std::string filter = "--gtest_filter=ZQCrashChildTest.EndsThroughTheHandler";
    std::string noCatch = "--gtest_catch_exceptions=0";
    char* argv[] = {self.data(), filter.data(), noCatch.data(), nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, argv, envp.data()), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGABRT);

    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, "/sdkv4/coll");
    const std::string& body = requests[0].body;
    EXPECT_NE(body.find("&code=CC_CRASH&code_desc="), std::string::npos) << body;
    std::string encoded = body.substr(body.find("code_desc=") + 10);
    std::optional<std::string> record = NSStringEncode::URLDecodedString(encoded);
    ASSERT_TRUE(record);
    std::string head = "=============异常崩溃报告=============\nname:\nTestCrash\nreason:\n(null)\ncallStackSymbols:\n";
    EXPECT_EQ(record->substr(0, head.size()), head);
    EXPECT_GT(record->size(), head.size());  // at least one frame
}

TEST(ZQUncaughtExceptionHandlerTest, TheRecordJoinsTheStackByLines)
{
    std::string name = "N";
    std::string reason = "R";
    EXPECT_EQ(ZQUncaughtExceptionHandler::CrashRecord(&name, &reason, {"a", "b"}),
              "=============异常崩溃报告=============\nname:\nN\nreason:\nR\ncallStackSymbols:\na\nb");
    EXPECT_EQ(ZQUncaughtExceptionHandler::CrashRecord(nullptr, nullptr, {}),
              "=============异常崩溃报告=============\nname:\n(null)\nreason:\n(null)\ncallStackSymbols:\n");
}
