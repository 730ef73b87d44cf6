#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/LogUtility.h"
#include "Runtime/Utilities/LogWriter.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Tests/Runtime/Core/LogCapture.h"

namespace
{
struct CapturedLine
{
    LogType type;
    std::string text;
};

std::vector<CapturedLine> gCaptured;
bool gLetThrough = false;
bool gLogFromHandler = false;

bool CapturingHandler(LogType type, const char* format, va_list args)
{
    char buffer[8192];
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    gCaptured.push_back({type, buffer});
    if (gLogFromHandler)
        DebugStringToFile("from inside the handler", 0, "", 1, LogMode::Error);
    return gLetThrough;
}

class LogAssertTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gCaptured.clear();
        gLetThrough = false;
        gLogFromHandler = false;
        SetLogEntryHandler(CapturingHandler);
    }
    void TearDown() override
    {
        RegisterLogTraceCapturer(nullptr);
        SetLogEntryObserver(nullptr);
        SetLogEntryHandler(nullptr);
        RegisterLogPreprocessor(nullptr);
        SetConsoleFile(nullptr);
    }
};

TEST_F(LogAssertTest, ModuleFailureTextIsExactOnErrorChannel)
{
    DebugStringToFile("Couldn't load physics", 0, "", 803, LogMode::ModuleFailure);
    ASSERT_EQ(gCaptured.size(), 1u);
    EXPECT_EQ(gCaptured[0].type, LogType_Error);
    EXPECT_EQ(gCaptured[0].text, "Couldn't load physics\n \n(Filename:  Line: 803)\n\n");
}

TEST_F(LogAssertTest, ErrorNumberAndFileAppearInTheTwoLineForm)
{
    DebugStringToFile("open failed", 2, "File.cpp", 7, LogMode::Error);
    ASSERT_EQ(gCaptured.size(), 1u);
    EXPECT_EQ(gCaptured[0].text, "open failed\n \n(Error: 2 Filename: File.cpp Line: 7)\n\n");
}

TEST_F(LogAssertTest, WithoutStackTraceTheOneLineFormIsUsed)
{
    DebugStringToFilePostprocessedStacktrace("plain", nullptr, nullptr, 0, "f", 3, LogMode::Log);
    DebugStringToFilePostprocessedStacktrace("plain", nullptr, nullptr, 5, "f", 3, LogMode::Log);
    ASSERT_EQ(gCaptured.size(), 2u);
    EXPECT_EQ(gCaptured[0].text, "plain (Filename: f Line: 3)\n");
    EXPECT_EQ(gCaptured[1].text, "plain (Error: 5 Filename: f Line: 3)\n");
}

TEST(LogModeTest, TypeAndChannelTablesAreIndependent)
{
    struct Case
    {
        int32_t mode;
        LogType type;
        LogType channel;
    };
    const Case cases[] = {
        {0x1, LogType_Error, LogType_Error},
        {0x4, LogType_Log, LogType_Log},
        {0x200, LogType_Warning, LogType_Warning},
        {0x2, LogType_Assert, LogType_Assert},
        {0x8011, LogType_Error, LogType_Error},
        {0x804, LogType_Error, LogType_Log},
        {0x1000, LogType_Warning, LogType_Error},
        {0x4400, LogType_Log, LogType_Log},
        {0x4200, LogType_Warning, LogType_Warning},
        {0x4100, LogType_Error, LogType_Error},
        {0x20104, LogType_Exception, LogType_Log},
        {0, LogType_Log, LogType_Error},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ModeToLogType(c.mode), c.type) << std::hex << c.mode;
        EXPECT_EQ(ModeToConsoleChannel(c.mode), c.channel) << std::hex << c.mode;
    }
}

TEST_F(LogAssertTest, MessageLoggedFromInsideTheHandlerIsDropped)
{
    gLogFromHandler = true;
    DebugStringToFile("outer", 0, "", 1, LogMode::Error);
    ASSERT_EQ(gCaptured.size(), 1u);
    EXPECT_EQ(gCaptured[0].text.rfind("outer", 0), 0u);
    // The flag is reset afterwards: the next message gets through.
    gLogFromHandler = false;
    DebugStringToFile("next", 0, "", 1, LogMode::Error);
    EXPECT_EQ(gCaptured.size(), 2u);
}

TEST_F(LogAssertTest, HandlerDecidesWhetherTheConsoleFileIsWritten)
{
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    SetConsoleFile(file);

    gLetThrough = false;
    printf_console("hidden %d\n", 1);
    gLetThrough = true;
    printf_console("shown %d\n", 2);

    std::rewind(file);
    char buffer[256] = {};
    const size_t n = std::fread(buffer, 1, sizeof(buffer) - 1, file);
    std::fclose(file);
    EXPECT_EQ(std::string(buffer, n), "shown 2\n");
    ASSERT_EQ(gCaptured.size(), 2u);
    EXPECT_EQ(gCaptured[1].type, LogType_Console);
}

void FillingPreprocessor(const std::string&, std::string& stripped, std::string& full, int, std::string& file,
                         int* line, int32_t, int32_t)
{
    stripped = "at A";
    full = "at A\nat B";
    file = "Script.cs";
    *line = 42;
}

TEST_F(LogAssertTest, PreprocessorAddsStackTraceAndReplacesLocation)
{
    RegisterLogPreprocessor(FillingPreprocessor);
    DebugStringToFile("boom", 0, "", 1, LogMode::ScriptError);
    ASSERT_EQ(gCaptured.size(), 1u);
    EXPECT_EQ(gCaptured[0].text, "boom\nat A\nat B \n(Filename: Script.cs Line: 42)\n\n");
}

// A capturer that takes the trace of errors only, and a resolver that names
// the addresses' count and whether it ran on the thread that logged.
std::thread::id gLoggingThread;
bool TakeErrorTraces(std::string& file, int* line, int32_t mode, LogCapturedTrace& trace)
{
    if ((mode & LogMode::Error) == 0)
        return false;
    file = "Script.cs";
    *line = 9;
    trace.count = 3;
    trace.tail = "\n[tail]";
    trace.resolve = [](const LogCapturedTrace& t, std::string& stripped, std::string& full) {
        const bool here = std::this_thread::get_id() == gLoggingThread;
        full = std::string(here ? "at once" : "by the writer") + " " + std::to_string(t.count) + t.tail;
        stripped = "at A";
    };
    return true;
}

void ObserveNothing(const char*, const char*, int32_t, int32_t)
{
}

TEST_F(LogAssertTest, CapturedTracesAreMadeByTheWriterAndLaterLinesWaitBehindThem)
{
    gLoggingThread = std::this_thread::get_id();
    RegisterLogTraceCapturer(&TakeErrorTraces);
    DebugStringToFile("boom", 0, "", 1, LogMode::Error);
    printf_console("after %d\n", 1);
    DebugStringToFile("plain", 0, "", 2, LogMode::Log);
    FlushLogWriter();
    ASSERT_EQ(gCaptured.size(), 3u);
    EXPECT_EQ(gCaptured[0].text, "boom\nby the writer 3\n[tail] \n(Filename: Script.cs Line: 9)\n\n");
    EXPECT_EQ(gCaptured[1].text, "after 1\n");
    EXPECT_EQ(gCaptured[2].text, "plain\n \n(Filename:  Line: 2)\n\n");

    // An observer reads the trace as the entry is written: the preprocessor
    // makes it at once.
    gCaptured.clear();
    SetLogEntryObserver(&ObserveNothing);
    RegisterLogPreprocessor(FillingPreprocessor);
    DebugStringToFile("boom", 0, "", 1, LogMode::Error);
    ASSERT_EQ(gCaptured.size(), 1u);
    EXPECT_EQ(gCaptured[0].text, "boom\nat A\nat B \n(Filename: Script.cs Line: 42)\n\n");
}

int ThreadsInProcess()
{
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
        count += entry.is_directory() ? 1 : 0;
    return count;
}

// At the process's end the writer writes what waits and its thread ends, so
// that exit never runs beside an entry being written; what is logged
// afterwards is written at once by the thread that logs it.
TEST(LogWriterStopTest, StoppingWritesWhatWaitsAndEndsTheWritersThread)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            gLoggingThread = std::this_thread::get_id();
            SetLogEntryHandler(CapturingHandler);
            const int before = ThreadsInProcess();
            RegisterLogTraceCapturer(&TakeErrorTraces);
            DebugStringToFile("boom", 0, "", 1, LogMode::Error);
            const int running = ThreadsInProcess();
            StopLogWriter();
            const bool waitingWritten =
                gCaptured.size() == 1 && gCaptured[0].text.find("by the writer") != std::string::npos;
            const int stopped = ThreadsInProcess();
            DebugStringToFile("after", 0, "", 2, LogMode::Error);
            const bool laterAtOnce = gCaptured.size() == 2 && gCaptured[1].text.find("at once") != std::string::npos;
            std::fprintf(stderr, "threads %d, %d with the writer, %d stopped; written %d, later at once %d\n", before,
                         running, stopped, int(waitingWritten), int(laterAtOnce));
            // The thread sanitizer starts a thread of its own with the first one made.
            std::exit(waitingWritten && laterAtOnce && running > before && stopped == running - 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(LogAssertTest, OwnWritesKeepTheLogsOrder)
{
    gLoggingThread = std::this_thread::get_id();
    RegisterLogTraceCapturer(&TakeErrorTraces);
    std::vector<std::string> order;
    WriteInLogOrder([&] { order.push_back("first"); });
    DebugStringToFile("boom", 0, "", 1, LogMode::Error);
    WriteInLogOrder([&] { order.push_back("after boom, " + std::to_string(gCaptured.size())); });
    FlushLogWriter();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "after boom, 1"}));
}

// A capturer whose trace the writer never finishes making: the entry waits.
bool TakeTracesForEver(std::string& file, int* line, int32_t, LogCapturedTrace& trace)
{
    file = "Crash.cpp";
    *line = 7;
    trace.addresses[0] = reinterpret_cast<void*>(uintptr_t{0x1234});
    trace.count = 1;
    trace.resolve = [](const LogCapturedTrace&, std::string&, std::string&) {
        for (;;)
            pause();
    };
    return true;
}

std::string ReadWhole(const std::string& path)
{
    std::ostringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
}

// What waits for the writer when the process crashes reaches the log file
// before it ends, with the signal it ended by: a fault, an abort, an
// exception nothing catches.
TEST(LogCrashTest, EntriesWaitingForTheWriterAreWrittenWhenTheProcessCrashes)
{
    const struct
    {
        const char* name;
        int signal;
        void (*crash)();
    } cases[] = {
#if defined(__SANITIZE_ADDRESS__)
        // The sanitizer's handler, before the log's, reports the fault and aborts.
        {"fault", SIGABRT,
#else
        {"fault", SIGSEGV,
#endif
         [] {
             volatile int* volatile nowhere = nullptr;
             *nowhere = 1;
         }},
        {"abort", SIGABRT, [] { std::abort(); }},
        {"unhandled exception", SIGABRT, [] { std::thread([] { throw std::runtime_error("unhandled"); }).join(); }},
    };
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string path = ::testing::TempDir() + "ludra_crash_log_" + c.name + ".txt";
        std::replace(path.begin(), path.end(), ' ', '_');
        EXPECT_EXIT(
            {
                SetConsoleFile(std::fopen(path.c_str(), "w"));
                RegisterLogTraceCapturer(&TakeTracesForEver);
                DebugStringToFile("the last words", 0, "", 1, LogMode::Error);
                printf_console("and a line behind them\n");
                c.crash();
            },
            ::testing::KilledBySignal(c.signal), "");
        EXPECT_EQ(ReadWhole(path),
                  "the last words\n  at 0x0000000000001234\n \n(Filename: Crash.cpp Line: 7)\n\n"
                  "and a line behind them\n");
        std::remove(path.c_str());
    }
}

TEST_F(LogAssertTest, LongLinesAreCutAtTheMaximum)
{
    const std::string text = "\r\n" + std::string(3000, 'x') + "\n\n\rtail";
    DebugTextLineByLine(text.c_str(), -1);
    ASSERT_EQ(gCaptured.size(), 4u);
    EXPECT_EQ(gCaptured[0].text.size(), 1024u);  // 1023 characters and the line feed
    EXPECT_EQ(gCaptured[1].text.size(), 1024u);
    EXPECT_EQ(gCaptured[2].text.size(), 955u);
    EXPECT_EQ(gCaptured[3].text, "tail\n");
}

TEST_F(LogAssertTest, EngineCallSitesPassAnEmptyFileAndTheirLine)
{
    const int line = __LINE__ + 1;
    ErrorString("oops");
    ASSERT_EQ(gCaptured.size(), 1u);
    EXPECT_EQ(gCaptured[0].text, "oops\n \n(Filename:  Line: " + std::to_string(line) + ")\n\n");
}

TEST_F(LogAssertTest, RepeatingMessagesAreReportedOncePerTriple)
{
    InitializeRepeatingLogMessages();
    LogRepeatingStringWithFlags("again", LogMode::Error, 5);
    LogRepeatingStringWithFlags("again", LogMode::Error, 5);
    EXPECT_EQ(gCaptured.size(), 1u);
    LogRepeatingStringWithFlags("again", LogMode::Error, 6);
    LogRepeatingStringWithFlags("again", LogMode::Warning, 5);
    LogRepeatingStringWithFlags("again", LogMode::Warning, 5);
    EXPECT_EQ(gCaptured.size(), 3u);
    ClearRepeatingLogMessageState();
    LogRepeatingStringWithFlags("again", LogMode::Error, 5);
    EXPECT_EQ(gCaptured.size(), 4u);
    DestroyRepeatingLogMessages();
    // Without the set every message is reported.
    LogRepeatingStringWithFlags("again", LogMode::Error, 5);
    EXPECT_EQ(gCaptured.size(), 5u);
}

// A process that ends with its engine still running (the screen harness's
// children do) has threads logging while exit destroys the statics: the
// tests' captured lines outlive them. This file's static, made before main,
// is destroyed after every static made since (the lines among them), and
// there waits for the thread to log again.
std::atomic<int> gWorkerLines{0};
std::atomic<bool> gAwaitWorkerAtExit{false};
struct AwaitWorkerAtExit
{
    ~AwaitWorkerAtExit()
    {
        const int before = gWorkerLines.load();
        while (gAwaitWorkerAtExit.load() && gWorkerLines.load() < before + 20)
            std::this_thread::yield();
    }
} gAwaitWorker;

TEST(LogCaptureTest, AThreadLoggingWhileTheProcessExitsWritesIntoLiveLines)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            SetLogEntryHandler(testlog::Record<false>);
            testlog::Clear();
            gAwaitWorkerAtExit = true;
            std::thread([] {
                for (;;)
                {
                    printf_console("a worker's line %d\n", gWorkerLines.load());
                    gWorkerLines.fetch_add(1);
                    std::this_thread::sleep_for(std::chrono::microseconds(100));
                }
            }).detach();
            while (gWorkerLines.load() < 20)
                std::this_thread::yield();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
}
