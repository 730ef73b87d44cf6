/*
 * Tests what script log calls leave behind: the text, mode and context seen by the log
 * preprocessor, the lines given to the entry handler, and the stack trace of a logged line. The
 * fixture starts the script runtime, registers the internal calls and installs Record, which fills
 * g_Entries for the tests to compare. Tests that need another hook install it themselves and
 * remove it before checking results. Log callbacks, exception error codes and drawing calls share
 * the same fixture.
 */
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "LudraEngine/Application.h"
#include "LudraEngine/Debug.h"
#include "LudraEngine/Object.h"
#include "LudraEngine/StackTraceUtility.h"
#include "Runtime/Scripting/KeltoManager.h"
#include "Runtime/Scripting/Scripting.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"

namespace
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

struct Entry
{
    std::string text;
    int32_t mode;
    int32_t instanceID;
};
std::vector<Entry> g_Entries;

// The preprocessor sees every entry with its mode and context.
void Record(const std::string& condition, std::string&, std::string&, int, std::string&, int*, int32_t mode,
            int32_t instanceID)
{
    g_Entries.push_back({condition, mode, instanceID});
}

// Empties g_Entries before hooking Record, so a test counts only its own entries; TearDown unhooks
// Record so that it does not outlive the test.
class DebugTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Kelto::Initialize();
        RegisterAllStrippedInternalCalls();
        g_Entries.clear();
        RegisterLogPreprocessor(&Record);
    }
    void TearDown() override { RegisterLogPreprocessor(nullptr); }
};

TEST_F(DebugTest, EachLevelUsesItsScriptLogMode)
{
    using LudraEngine::Debug;
    LudraEngine::Object* context = Kelto::New<LudraEngine::Object>();
    // The ID set by hand makes the context traceable: entries logged with it must show 42, those
    // without it 0.
    Scripting::SetInstanceIDOnScriptingWrapper(context, 42);
    Debug::Log(nullptr);
    Debug::LogError(Kelto::Str("broken"));
    Debug::LogWarning(Kelto::Str("careful"), context);
    Debug::LogError(Kelto::Str("with context"), context);
    struct Expected
    {
        const char* text;
        int32_t mode;
        int32_t instanceID;
    } expected[] = {
        {"Null", 0x4400, 0}, {"broken", 0x4100, 0}, {"careful", 0x4200, 42}, {"with context", 0x4100, 42}};
    // Stops the test on a wrong count, so the loop cannot index past the end of g_Entries.
    ASSERT_EQ(g_Entries.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i)
    {
        EXPECT_EQ(g_Entries[i].text, expected[i].text);
        EXPECT_EQ(g_Entries[i].mode, expected[i].mode) << expected[i].text;
        EXPECT_EQ(g_Entries[i].instanceID, expected[i].instanceID) << expected[i].text;
    }
}

TEST_F(DebugTest, InternalLogMapsEveryOtherLevelToError)
{
    // Calls the registered function directly, because Debug's public methods pass only levels 0, 1
    // and 2. The cast must repeat the function's real type, with the context as System::Object*.
    auto* internalLog = reinterpret_cast<void (*)(int32_t, System::String*, System::Object*)>(Kelto::ResolveInternalCall(
        "LudraEngine.Debug::Internal_Log(System.Int32,System.String,LudraEngine.Object)"));
    ASSERT_NE(internalLog, nullptr);
    internalLog(7, Kelto::Str("seven"), nullptr);
    internalLog(-1, Kelto::Str("minus one"), nullptr);
    ASSERT_EQ(g_Entries.size(), 2u);
    EXPECT_EQ(g_Entries[0].mode, 0x4100);
    EXPECT_EQ(g_Entries[1].mode, 0x4100);
}

TEST_F(DebugTest, MessagesAreTextNeverFormats)
{
    // Used as a format, this text would consume arguments for %s and %n that nobody passed; it
    // must arrive unaltered.
    LudraEngine::Debug::Log(Kelto::Str("100% %s %n {0}"));
    ASSERT_EQ(g_Entries.size(), 1u);
    EXPECT_EQ(g_Entries[0].text, "100% %s %n {0}");
}

TEST_F(DebugTest, NullMessagesWithoutTheNullTextRaise)
{
    using LudraEngine::Debug;
    EXPECT_EQ(Kelto::testing::RaisedClass([] { Debug::LogWarning(nullptr); }), "NullReferenceException");
    EXPECT_EQ(Kelto::testing::RaisedClass([] { Debug::LogWarning(nullptr, nullptr); }), "NullReferenceException");
    EXPECT_EQ(Kelto::testing::RaisedClass([] { Debug::LogError(nullptr, nullptr); }), "NullReferenceException");
    // The raise comes before any logging, so the three failed calls leave no entry; the
    // one-argument LogError below accepts null and adds the first.
    EXPECT_TRUE(g_Entries.empty());
    Debug::LogError(nullptr);
    ASSERT_EQ(g_Entries.size(), 1u);
    EXPECT_EQ(g_Entries[0].text, "Null");
}

std::vector<std::pair<::LogType, std::string>> g_Lines;
// Expands the format and its arguments into the finished line. vsnprintf cuts the text to 511
// characters plus the terminator.
bool RecordLine(::LogType type, const char* format, va_list args)
{
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    g_Lines.emplace_back(type, text);
    return false;
}

TEST_F(DebugTest, ExceptionsGoThroughTheExceptionLogger)
{
    // The fixture clears only g_Entries, so g_Lines is emptied here.
    g_Lines.clear();
    SetLogEntryHandler(&RecordLine);
    LudraEngine::Debug::LogException(Kelto::New<System::ArgumentException>("bad value"));
    LudraEngine::Debug::LogException(nullptr);
    // Unhooked before the ASSERT below, which leaves the test at once on failure; TearDown resets
    // only the preprocessor.
    SetLogEntryHandler(nullptr);
    ASSERT_EQ(g_Lines.size(), 1u);
    EXPECT_EQ(g_Lines[0].first, ModeToConsoleChannel(LogMode::ScriptException));
    EXPECT_NE(g_Lines[0].second.find("ArgumentException: bad value"), std::string::npos);
    Kelto::testing::ExpectDeclaredLayouts();
}

TEST_F(DebugTest, LogCallbackCallsTheMainThreadHandlerOnlyOnTheMainThread)
{
    using LudraEngine::Application;
    // Static, so the lambdas reach it without a capture; it also outlives the test, hence the
    // clear.
    static std::vector<std::string> calls;
    calls.clear();
    Application::s_LogCallbackHandler = Application::LogCallback::FromLambda(
        [](System::String* text, System::String*, LudraEngine::LogType) { calls.push_back("main " + text->ToUTF8()); });
    Application::s_LogCallbackHandlerThreaded = Application::LogCallback::FromLambda(
        [](System::String* text, System::String*, LudraEngine::LogType) { calls.push_back("any " + text->ToUTF8()); });
    // The last argument says whether this is the main thread. With true both handlers run, giving
    // "main a" and then "any a"; with false only the threaded one runs, giving "any b".
    Application::CallLogCallback(Kelto::Str("a"), Kelto::Str(""), LudraEngine::LogType::Log, true);
    Application::CallLogCallback(Kelto::Str("b"), Kelto::Str(""), LudraEngine::LogType::Log, false);
    Application::s_LogCallbackHandler = nullptr;
    Application::s_LogCallbackHandlerThreaded = nullptr;
    // With both handlers gone this call must record nothing, so "c" is absent from the expected
    // list.
    Application::CallLogCallback(Kelto::Str("c"), Kelto::Str(""), LudraEngine::LogType::Log, true);
    EXPECT_EQ(calls, (std::vector<std::string>{"main a", "any a", "any b"}));
}
}  // namespace

namespace
{
std::string g_RawTrace;
void RecordTrace(const std::string&, std::string&, std::string&, int, std::string&, int*, int32_t, int32_t)
{
    // Taken inside the preprocessor, while Speak is still on the stack below the log call.
    g_RawTrace = LudraEngine::StackTraceUtility::ExtractStackTrace()->ToUTF8();
}

class Logger : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // noinline gives Speak a stack frame of its own for the trace to find.
    KELTO_METHOD_DECL(__attribute__((noinline)) static void, Speak, ())
    {
        LudraEngine::Debug::Log(Kelto::Str("hello"));
        // Keeps the log call from being the last thing in the function, where a tail call could
        // drop Speak's frame before the trace is taken.
        asm volatile("");
    }
};
}  // namespace

KELTO_DEFINE_NAMED(Logger, "Game", "Logger")

namespace
{
TEST_F(DebugTest, ALoggedLineCarriesTheScriptStackWithoutTheLoggingFrames)
{
    // Classes are registered when their assembly opens; these tests open none.
    Kelto::ClassOf<Logger>();
    Kelto::ClassOf<LudraEngine::Debug>();
    Kelto::ClassOf<LudraEngine::StackTraceUtility>();
    RegisterLogPreprocessor(&RecordTrace);
    Logger::Speak();
    RegisterLogPreprocessor(nullptr);
    // The logging class's own frames (when the compiler left them) carry no
    // location, and the cleaner drops them.
    EXPECT_NE(g_RawTrace.find("Game.Logger:Speak() (at LudraEngine/DebugTests.cpp:"), std::string::npos) << g_RawTrace;
    // Checks each line that names the logging class. If the last one has no newline, find gives
    // npos and substr runs to the end of the text.
    for (size_t at = g_RawTrace.find("LudraEngine.Debug:"); at != std::string::npos;
         at = g_RawTrace.find("LudraEngine.Debug:", at + 1))
        EXPECT_EQ(g_RawTrace.substr(at, g_RawTrace.find('\n', at) - at).find(" (at "), std::string::npos) << g_RawTrace;
    std::string shown = LudraEngine::StackTraceUtility::PostprocessStacktrace(Kelto::Str(g_RawTrace), true)->ToUTF8();
    // rfind with position 0 matches only at the very start, so Speak must be the first line shown.
    EXPECT_EQ(shown.rfind("Game.Logger:Speak() (at LudraEngine/DebugTests.cpp:", 0), 0u) << shown;
}
}  // namespace

#include "LudraEngine/LudraException.h"

namespace
{
TEST_F(DebugTest, EngineExceptionsCarryTheirErrorCode)
{
    auto* plain = Kelto::New<LudraEngine::LudraException>();
    auto* inner = Kelto::New<System::ArgumentException>("inner");
    auto* wrapped = Kelto::New<LudraEngine::LudraException>(Kelto::Str("outer"), inner);
    // The code must be the same whichever constructor made the exception.
    EXPECT_EQ(plain->get_HResult(), -2147467261);
    EXPECT_EQ(wrapped->get_HResult(), -2147467261);
    EXPECT_FALSE(System::String::IsNullOrEmpty(plain->get_Message()));
    EXPECT_EQ(wrapped->get_Message()->ToUTF8(), "outer");
    EXPECT_EQ(wrapped->get_InnerException(), inner);
    EXPECT_EQ(Kelto::New<LudraEngine::LudraException>("text")->get_Message()->ToUTF8(), "text");
}
}  // namespace

#include "LudraEngine/Color.h"
#include "LudraEngine/Gizmos.h"
#include "LudraEngine/Vector3.h"

namespace
{
// Debug's line and the gizmos reach their internal calls, which draw and log nothing.
TEST_F(DebugTest, DrawLineDrawsAndLogsNothing)
{
    using LudraEngine::Gizmos;
    using LudraEngine::Vector3;
    // Nothing here checks what is drawn; the calls must return and leave g_Entries empty.
    LudraEngine::Debug::DrawLine(Vector3(0, 0, 0), Vector3(1, 1, 1), LudraEngine::Color::get_red());
    Gizmos::set_color(LudraEngine::Color::get_red());
    Gizmos::set_matrix(LudraEngine::Matrix4x4::get_identity());
    Gizmos::DrawLine(Vector3(0, 0, 0), Vector3(1, 0, 0));
    Gizmos::DrawWireSphere(Vector3(0, 0, 0), 1);
    Gizmos::DrawSphere(Vector3(0, 0, 0), 1);
    Gizmos::DrawWireCube(Vector3(0, 0, 0), Vector3(1, 1, 1));
    Gizmos::DrawFrustum(Vector3(0, 0, 0), 60, 10, 0.3f, 1.5f);
    EXPECT_TRUE(g_Entries.empty());
}
}  // namespace
