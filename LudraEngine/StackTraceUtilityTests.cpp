/*
 * Tests the stack trace formatter on real script frames and on hand-written text. Thrower supplies
 * a known chain of calls, and Caught turns what it raises into an exception object to format.
 * Other tests set trace texts by hand, where exact output matters more than a real stack. The last
 * test goes through Debug.LogException and checks the log entry that reaches the observer. The
 * project folder is shared by all of them, so the fixture clears it around each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "LudraEngine/StackTraceUtility.h"
#include "Runtime/Kelto/System/Diagnostics/StackTrace.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"

namespace
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

// Script methods three calls deep; the innermost raises. noinline keeps each
// a frame of its own, as separately compiled script code would be.
class Thrower : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // First calls Second, which calls Third, so a trace lists them in the reverse order. Their
    // differing parameters let the tests check how argument types are written.
    KELTO_METHOD_DECL(__attribute__((noinline)) static void, First, ());
    KELTO_METHOD_DECL(__attribute__((noinline)) static void, Second, (int32_t value));
    KELTO_METHOD_DECL(__attribute__((noinline)) static void, Third, (System::String* text, float scale));
    KELTO_METHOD_DECL(__attribute__((noinline)) static System::String*, Extract, ());
    // Filled in just before the raise, so it must be read after First has run.
    static int s_RaiseLine;
};
int Thrower::s_RaiseLine = 0;

void Thrower::First()
{
    Second(2);
    // Keeps the call above from being the function's last action. As a tail call it could replace
    // this frame, and First would be missing from the trace.
    asm volatile("");
}
void Thrower::Second(int32_t value)
{
    Third(Kelto::Str(std::to_string(value)), 1.5f);
    asm volatile("");
}
void Thrower::Third(System::String*, float)
{
    // Both statements share a line on purpose: __LINE__ then equals the line the trace records for
    // the raise. Splitting them breaks the tests that compare it.
    s_RaiseLine = __LINE__; Kelto::Raise<System::InvalidOperationException>("three deep");
}
System::String* Thrower::Extract()
{
    // Held in a local so that the empty asm can follow the call and keep Extract's frame on the
    // stack.
    System::String* text = LudraEngine::StackTraceUtility::ExtractStackTrace();
    asm volatile("");
    return text;
}
}  // namespace

// Gives the class the script name Game.Thrower, which the expected trace lines begin with,
// although it lives in an unnamed namespace.
KELTO_DEFINE_NAMED(Thrower, "Game", "Thrower")

namespace
{
using LudraEngine::StackTraceUtility;

// The project folder is a static that outlives a test; clearing it before and after keeps one
// test's folder out of another's paths.
class StackTraceUtilityTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Kelto::Initialize();
        Kelto::ClassOf<Thrower>();
        Kelto::ClassOf<StackTraceUtility>();
        StackTraceUtility::SetProjectFolder(nullptr);
    }
    void TearDown() override { StackTraceUtility::SetProjectFolder(nullptr); }
};

// Returns null when f raises nothing, which is why callers assert on the result first. Exceptions
// of other kinds pass through.
System::Exception* Caught(void (*f)())
{
    try
    {
        f();
    }
    catch (const Kelto::ScriptThrow& e)
    {
        return e.Get();
    }
    return nullptr;
}

std::string Text(System::String* s)
{
    // Marks a null visibly, so that a test expecting empty text doesn't accept a null.
    return s ? s->ToUTF8() : std::string("<null>");
}

// Must match the path recorded in the traces, so it changes if this source is moved.
const char* kFile = "LudraEngine/StackTraceUtilityTests.cpp";

TEST_F(StackTraceUtilityTest, AnExceptionThreeCallsDeepShowsThoseMethodsInOrderWithFileAndLine)
{
    System::Exception* e = Caught(&Thrower::First);
    ASSERT_NE(e, nullptr);
    System::String* message = nullptr;
    System::String* raw = nullptr;
    StackTraceUtility::ExtractStringFromExceptionInternal(e, message, raw);
    EXPECT_EQ(Text(message), "InvalidOperationException: three deep");
    std::string shown = Text(StackTraceUtility::PostprocessStacktrace(raw, true));
    // Third's line number is known exactly; Second and First are matched up to the colon before
    // theirs.
    std::string third = "Game.Thrower:Third(String, Single) (at " + std::string(kFile) + ":" +
                        std::to_string(Thrower::s_RaiseLine) + ")\n";
    // Searching backwards from position 0 can match only at the start, so this means "begins
    // with".
    EXPECT_EQ(shown.rfind(third, 0), 0u) << shown;
    size_t second = shown.find("Game.Thrower:Second(Int32) (at " + std::string(kFile) + ":");
    size_t first = shown.find("Game.Thrower:First() (at " + std::string(kFile) + ":");
    EXPECT_NE(second, std::string::npos) << shown;
    EXPECT_NE(first, std::string::npos) << shown;
    // The innermost call comes first, so Second stands above its caller First.
    EXPECT_LT(second, first);
}

TEST_F(StackTraceUtilityTest, InnerExceptionsComeFirstAndTheMessageIsTheInnermost)
{
    auto* inner = Kelto::New<System::ArgumentException>("inner text");
    // These exceptions are never raised, so their traces are set by hand, which also makes the
    // expected text exact.
    inner->_stackTrace = Kelto::Str("  at Game.A:Inner()");
    auto* outer = Kelto::New<System::InvalidOperationException>(Kelto::Str("outer text"), inner);
    outer->_stackTrace = Kelto::Str("  at Game.B:Outer()");
    System::String* message = nullptr;
    System::String* trace = nullptr;
    StackTraceUtility::ExtractStringFromExceptionInternal(outer, message, trace);
    EXPECT_EQ(Text(message), "ArgumentException: inner text");
    std::string expected = "  at Game.A:Inner()\nRethrow as InvalidOperationException: outer text\n  at Game.B:Outer()\n";
    // Only the beginning is compared, because the current stack of the test run follows it.
    EXPECT_EQ(Text(trace).rfind(expected, 0), 0u) << Text(trace);
}

TEST_F(StackTraceUtilityTest, BlankMessagesReportTheTypeAlone)
{
    System::String* message = nullptr;
    System::String* trace = nullptr;
    // Spaces and a tab: not an empty message, but one that is blank once trimmed.
    StackTraceUtility::ExtractStringFromExceptionInternal(Kelto::New<System::FormatException>(" \t "), message, trace);
    EXPECT_EQ(Text(message), "FormatException");
    EXPECT_EQ(Text(StackTraceUtility::ExtractStringFromException(Kelto::New<System::FormatException>("x"))).rfind(
                  "FormatException: x\n", 0),
              0u);
}

TEST_F(StackTraceUtilityTest, RefusesWhatIsNotAnException)
{
    System::String* message = nullptr;
    System::String* trace = nullptr;
    EXPECT_EQ(Kelto::testing::RaisedClass([&] { StackTraceUtility::ExtractStringFromExceptionInternal(nullptr, message, trace); }),
              "ArgumentException");
    // A string is a valid script object, so this gets past the null check and fails at the cast.
    EXPECT_EQ(Kelto::testing::RaisedClass(
                  [&] { StackTraceUtility::ExtractStringFromExceptionInternal(Kelto::Str("no"), message, trace); }),
              "ArgumentException");
}

TEST_F(StackTraceUtilityTest, CurrentStackLeavesOutItsOwnFrame)
{
    std::string text = Text(Thrower::Extract());
    // The caller has to be the very first line: a frame skipped too many would lose it, and one
    // too few would put the formatter's own above it.
    EXPECT_EQ(text.rfind("Game.Thrower:Extract() (at " + std::string(kFile) + ":", 0), 0u) << text;
    EXPECT_EQ(text.find("LudraEngine.StackTraceUtility:"), std::string::npos) << text;
}

TEST_F(StackTraceUtilityTest, ProjectFolderIsCutFromFrameFiles)
{
    // The trailing slash belongs to the folder, so the shortened path starts with the file name.
    StackTraceUtility::SetProjectFolder(Kelto::Str("LudraEngine/"));
    std::string text = Text(Thrower::Extract());
    EXPECT_EQ(text.rfind("Game.Thrower:Extract() (at StackTraceUtilityTests.cpp:", 0), 0u) << text;
}

TEST_F(StackTraceUtilityTest, PostprocessCleansRawLines)
{
    // Each row sets a folder, a raw trace and the strip flag, and gives the exact text to be
    // shown. Rows that repeat a trace with strip on and off show what the flag alone changes.
    struct Case
    {
        const char* folder;
        // May be null, in which case a null script string is passed and an empty text is expected.
        const char* raw;
        bool strip;
        const char* shown;
    } cases[] = {
        {"", nullptr, true, ""},
        {"", " \n\n  \t\n", true, ""},
        {"", "  at Game.A:B(Int32) [0x1f] in: Game/A.cpp:12", true, "Game.A:B(Int32) (at Game/A.cpp:12)\n"},
        {"", "  at Game.A:B() [0x1f]", false, "Game.A:B()\n"},
        {"C:\\proj\\", "at Game.A:B() in: C:\\proj\\Game\\A.cpp:3", true, "Game.A:B() (at Game/A.cpp:3)\n"},
        {"/proj/", "Game.A:B() (at /proj/Game/A.cpp:3)", true, "Game.A:B() (at Game/A.cpp:3)\n"},
        {"", "(hidden) frame\nGame.A:B()", true, "Game.A:B()\n"},
        {"", "Game.A:B()\n--- End of inner\nGame.C:D()", true, "Game.A:B()\n"},
        {"", "Game.A:B()\n--- End of inner\nGame.C:D()", false, "Game.A:B()\n--- End of inner\nGame.C:D()\n"},
        {"", "LudraEngine.Debug:Log(Object)\nGame.A:B()", true, "Game.A:B()\n"},
        {"", "System.X:Y(Int32)\nSystem.X:Z()\nGame.A:B()", true, "System.X:Z\nGame.A:B()\n"},
        {"", "[native code]\nGame.A:B()", true, "Game.A:B()\n"},
        {"", "[native code]\nGame.A:B()", false, "[native code]\nGame.A:B()\n"},
        {"", "(wrapper) Game.A:B()", true, "Game.A:B()\n"},
    };
    for (const Case& c : cases)
    {
        // Set for every row, so no folder carries over from the row before.
        StackTraceUtility::SetProjectFolder(Kelto::Str(c.folder));
        System::String* raw = c.raw ? Kelto::Str(c.raw) : nullptr;
        EXPECT_EQ(Text(StackTraceUtility::PostprocessStacktrace(raw, c.strip)), c.shown) << (c.raw ? c.raw : "null");
    }
}

TEST_F(StackTraceUtilityTest, SystemFramesAreToldByTheirPrefix)
{
    EXPECT_TRUE(StackTraceUtility::IsSystemStacktraceType(Kelto::Str("System.Collections.List:Add")));
    EXPECT_TRUE(StackTraceUtility::IsSystemStacktraceType(Kelto::Str("LudraEngine.Debug:Log")));
    // A game class matches none of the prefixes.
    EXPECT_FALSE(StackTraceUtility::IsSystemStacktraceType(Kelto::Str("Game.A:B")));
}

}  // namespace

#include "LudraEngine/Debug.h"
#include "LudraEngine/LudraEngineAssembly.h"
#include "Runtime/Scripting/Backend/ScriptingStackTrace.h"
#include "Runtime/Scripting/KeltoManager.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// What the observer saw of a log entry, copied into strings so it can be checked after logging has
// ended.
struct LoggedException
{
    std::string condition;
    std::string trace;
    int32_t mode = 0;
};
// Global because the observer lambda captures nothing and so has no other place to leave its
// result.
LoggedException g_Logged;

TEST_F(StackTraceUtilityTest, AnExceptionLoggedThroughDebugCarriesItsScriptStack)
{
    // The engine's start-up: the script manager opens the engine's assembly,
    // where the exception logger finds this formatter by name.
    DeclareLudraEngineAssembly();
    ScriptingAssemblies* manager = GetScriptingAssembliesPtr();
    // Assemblies are loaded just when no manager exists yet, so one set up earlier in the same
    // process is reused.
    if (manager == nullptr)
    {
        manager = new ScriptingAssemblies();
        manager->GetAssemblyNames() = {"LudraEngine.dll"};
        manager->LoadAssemblies();
    }
    RegisterAllStrippedInternalCalls();
    // This text occurs in no path the test expects, so the file names stay whole.
    StackTraceUtility::SetProjectFolder(Kelto::Str("<device>"));
    System::Exception* e = Caught(&Thrower::First);
    ASSERT_NE(e, nullptr);
    // Emptied first, so that the checks can't be met by an entry left from before.
    g_Logged = {};
    SetLogEntryHandler([](::LogType, const char*, va_list) { return false; });
    SetLogEntryObserver([](const char* condition, const char* trace, int32_t mode, int32_t) {
        // A null trace is stored as empty text, since a std::string can't be built from null.
        g_Logged = {condition, trace ? trace : "", mode};
    });
    LudraEngine::Debug::LogException(e);
    // Both hooks are removed before the checks, so later log messages no longer reach this test's
    // lambdas.
    SetLogEntryObserver(nullptr);
    SetLogEntryHandler(nullptr);
    EXPECT_EQ(g_Logged.condition, "InvalidOperationException: three deep");
    EXPECT_EQ(g_Logged.mode, LogMode::ScriptException);
    // The entry's raw trace: the exception's frames as the runtime recorded them.
    const std::string place = "] in: " + std::string(kFile) + ":";
    // The "at " prefix and the "[0x" address show that the trace is still raw; cleaning would have
    // removed both.
    size_t third = g_Logged.trace.find("at Game.Thrower:Third(String, Single) [0x");
    size_t second = g_Logged.trace.find("at Game.Thrower:Second(Int32) [0x");
    size_t first = g_Logged.trace.find("at Game.Thrower:First() [0x");
    // The search starts at Third's frame, and the line break after the number stops a longer
    // number from matching.
    EXPECT_NE(g_Logged.trace.find(place + std::to_string(Thrower::s_RaiseLine) + "\n", third), std::string::npos)
        << g_Logged.trace;
    EXPECT_NE(g_Logged.trace.find(place, second), std::string::npos) << g_Logged.trace;
    EXPECT_NE(g_Logged.trace.find(place, first), std::string::npos) << g_Logged.trace;
    EXPECT_NE(third, std::string::npos) << g_Logged.trace;
    // Innermost first, the same order as in the formatted trace.
    EXPECT_LT(third, second) << g_Logged.trace;
    EXPECT_LT(second, first) << g_Logged.trace;
    EXPECT_NE(first, std::string::npos) << g_Logged.trace;
    // The entry's own file and line name no place: its trace does.
    const StackTraceInfo record = scripting_stack_trace_info_for(e);
    EXPECT_EQ(record.file, kNoSourceLocation);
    EXPECT_EQ(record.line, -1);
}
}  // namespace
