/*
 * Crashes a real child process and checks what it leaves behind. The parent test starts this same
 * program again, filtered to the child test, and passes a local server's address and the place to
 * crash through environment variables. It then examines how the child ended and which request the
 * server received. In an ordinary run the child test finds no collector variable and skips itself.
 * The last test checks the record's text alone, with no process involved.
 */
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

#include "Platform/Native/UIKit/RunLoop.h"
#include "TarnwelSDK/External/Encodings.h"
#include "TarnwelSDK/Platform/ZQPlatform.h"
#include "TarnwelSDK/TarnwelAPI/ZQConnectionManager.h"
#include "TarnwelSDK/TarnwelUIBase/ZQUncaughtExceptionHandler.h"
#include "Tests/Platform/Native/UIKit/UIKitTestSupport.h"
#include "Tests/TarnwelSDK/TarnwelTestSupport.h"
#include "Tests/tools/fakeservers/HttpServer/HttpTestServer.h"

extern char** environ;

using namespace tarnwel;

namespace
{
constexpr char kCollectorVariable[] = "TARNWEL_TEST_CRASH_COLLECTOR";
// "main": the exception ends the test's own thread; "queue": it ends one
// of the connection manager's operations, on that queue's worker.
constexpr char kWhereVariable[] = "TARNWEL_TEST_CRASH_WHERE";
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
    // Set before the crash, because the handler sends its report to this address.
    ZQPlatform::shared().collectionBaseURLString = collector;
    // Exit code 3 would show the parent a normal exit instead of a signal, and so fail its check.
    std::set_terminate([] { std::_Exit(3); });  // the host's, never called
    ZQUncaughtExceptionHandler::setDefaultHandler();
    ASSERT_EQ(ZQUncaughtExceptionHandler::getHandler(), &ZQuncaughtExceptionHandler);
    // The parent sets both variables together, so this one is present whenever the collector is.
    if (std::string(std::getenv(kWhereVariable)) == "queue")
    {
        ZQConnectionManager::manager()->operationQueue().AddOperation(
            [] { throw ZQException("TestCrash", "", false); });
        // The main thread only waits for the worker's crash to end the process. The 60 seconds
        // exceed the parent's 40, so a handler that hangs is caught there first; code 4 would mean
        // the process survived.
        std::this_thread::sleep_for(std::chrono::seconds(60));
        std::_Exit(4);
    }
    throw ZQException("TestCrash", "", false);
}

// Wherever the exception ends a thread, the report reaches the collector and
// the process ends: a crash in one of the connection queue's own operations
// must not wait for itself.
TEST(ZQUncaughtExceptionHandlerTest, AnUncaughtExceptionReachesTheCollectorBeforeTheProcessEnds)
{
    for (const char* where : {"main", "queue"})
    {
        // Every request gets an answer, so the child's wait for its transport can finish.
        httptest::HttpTestServer server([](const httptest::Request&) {
            httptest::Reply r;
            r.body = "{}";
            return r;
        });
        ASSERT_TRUE(server.Listening()) << server.Error();
        std::string collector = "http://127.0.0.1:" + std::to_string(server.Port()) + "/";
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e)
            env.emplace_back(*e);
        env.push_back(std::string(kCollectorVariable) + "=" + collector);
        env.push_back(std::string(kWhereVariable) + "=" + where);
        // Holds pointers into the strings of env, so env must be complete by now: growing it could
        // move them.
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(e.data());
        // The environment array must end with a null pointer.
        envp.push_back(nullptr);
        std::string self = "/proc/self/exe";
        std::string filter = "--gtest_filter=ZQCrashChildTest.EndsThroughTheHandler";
        // GoogleTest otherwise catches what a test body throws and reports a failure, and the
        // terminate handler would not run.
        std::string noCatch = "--gtest_catch_exceptions=0";
        char* argv[] = {self.data(), filter.data(), noCatch.data(), nullptr};
        pid_t child = 0;
        ASSERT_EQ(posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, argv, envp.data()), 0);
        // A handler that hangs is a failure, not a stuck run.
        int status = 0;
        pid_t ended = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);
        // With WNOHANG, waitpid returns 0 while the child still runs, so this polls every 20
        // milliseconds up to the deadline.
        while ((ended = waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (ended == 0)
        {
            kill(child, SIGKILL);
            // Collects the killed child, so no zombie process remains.
            waitpid(child, &status, 0);
            FAIL() << where << ": the crashed process did not end";
        }
        ASSERT_EQ(ended, child) << where;
        ASSERT_TRUE(WIFSIGNALED(status)) << where << " " << status;
        EXPECT_EQ(WTERMSIG(status), SIGABRT) << where;

        auto requests = server.Requests();
        // Exactly one: the report is neither lost nor sent twice.
        ASSERT_EQ(requests.size(), 1u) << where;
        EXPECT_EQ(requests[0].method, "POST");
        EXPECT_EQ(requests[0].path, "/sdkv4/coll");
        const std::string& body = requests[0].body;
        EXPECT_NE(body.find("&code=CC_CRASH&code_desc="), std::string::npos) << body;
        // 10 is the length of "code_desc=". The value is taken up to the end of the body, so this
        // field has to come last.
        std::string encoded = body.substr(body.find("code_desc=") + 10);
        std::optional<std::string> record = NSStringEncode::URLDecodedString(encoded);
        ASSERT_TRUE(record);
        // The child throws with an empty reason and hasReason false, which must read "(null)" and
        // not an empty line.
        std::string head =
            "=============异常崩溃报告=============\nname:\nTestCrash\nreason:\n(null)\ncallStackSymbols:\n";
        EXPECT_EQ(record->substr(0, head.size()), head) << where;
        EXPECT_GT(record->size(), head.size()) << where;  // at least one frame
    }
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
