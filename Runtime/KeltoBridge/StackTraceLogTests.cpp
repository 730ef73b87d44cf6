/*
 * Checks that a line logged inside a script method carries the script stack, whether the logging
 * thread or the log writer builds the trace, and that the common script classes and old assembly
 * identifiers resolve as expected. The log tests install global hooks, invoke a script method that
 * logs, and read what the hooks gathered in static vectors. Hooks are therefore set before the
 * call and put back afterwards, and the vectors are cleared before each run.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "Runtime/KeltoBridge/CommonScriptingClasses.h"
#include "Runtime/KeltoBridge/KeltoScript.h"
#include "Runtime/Scripting/Backend/ScriptingStackTrace.h"
#include "Runtime/Scripting/KeltoManager.h"
#include "Runtime/Utilities/LogWriter.h"
#include "Tests/Runtime/KeltoBridge/KeltoBridgeTestSupport.h"

using namespace bridgetest;

namespace
{
// The trace the preprocessor attached to a line logged from inside a script method.
void LogFromScript(int32_t mode)
{
    // Registered for this one call only, so lines logged elsewhere in the tests are not given a
    // trace by it.
    RegisterLogPreprocessor(&ExtractStacktrace);
    Entries().clear();
    ScriptingMethod logLine = scripting_class_get_method_from_name(TestClass("Invoker"), "LogLine", 1);
    // The runtime takes an argument of value type by address, so the array holds a pointer to the
    // integer.
    void* arguments[1] = {&mode};
    ScriptingException* exception = nullptr;
    scripting_method_invoke(logLine, nullptr, arguments, &exception);
    RegisterLogPreprocessor(nullptr);
    EXPECT_EQ(exception, nullptr);
}

struct Seen
{
    std::string trace;
};
// A static behind a function, so that the observer, a lambda without captures, can reach it.
std::vector<Seen>& Traces()
{
    static std::vector<Seen> traces;
    return traces;
}

TEST(StackTraceLogTest, ScriptStacksJoinMainThreadLinesUnlessTheModeSaysNot)
{
    // Replaces the usual observer with one that keeps the trace as well; the usual one, which
    // drops it, is set again at the end.
    SetLogEntryObserver([](const char* text, const char* trace, int32_t mode, int32_t context) {
        Entries().push_back({text, mode, context});
        Traces().push_back({trace});
    });
    struct Case
    {
        int32_t mode;
        bool traced;
        bool suffixed;
    };
    // A plain line has the method and the file suffix in its trace, a line marked as coming from a
    // script has the method without the suffix, and a line that declines extraction has neither.
    const Case cases[] = {
        {LogMode::Log, true, true},
        {LogMode::Log | LogMode::FromScript, true, false},
        {LogMode::Log | LogMode::DontExtractStacktrace, false, false},
    };
    for (const Case& c : cases)
    {
        Traces().clear();
        LogFromScript(c.mode);
        // The next line indexes the first trace, and exactly one also shows that the script call
        // logged a single line.
        ASSERT_EQ(Traces().size(), 1u);
        const std::string& trace = Traces()[0].trace;
        // Comparing the two truth values tests both ways: the text must be there when expected and
        // absent when not.
        EXPECT_EQ(trace.find("LogLine") != std::string::npos, c.traced) << c.mode << ": " << trace;
        EXPECT_EQ(trace.find("[Script.cs line 12]") != std::string::npos, c.suffixed) << c.mode << ": " << trace;
    }
    SetLogEntryObserver([](const char* text, const char*, int32_t mode, int32_t context) {
        Entries().push_back({text, mode, context});
    });
}

// The console text of a line logged from a script method: its trace made at
// once for the observer, or by the log writer from the captured addresses.
std::string ConsoleTextOfScriptLine(int32_t mode, bool byTheWriter)
{
    // Static for the handler below, which captures nothing, and so cleared on each call.
    static std::vector<std::string> lines;
    lines.clear();
    SetLogEntryHandler([](LogType, const char* format, va_list args) {
        char text[8192];
        // Text beyond 8191 characters is cut, in the same way for both ways of making the trace.
        std::vsnprintf(text, sizeof text, format, args);
        lines.push_back(text);
        return false;
    });
    // With an observer set the trace is needed at once; taking it away leaves the trace to the
    // writer.
    if (byTheWriter)
        SetLogEntryObserver(nullptr);
    RegisterLogTraceCapturer(&CaptureStacktrace);
    LogFromScript(mode);
    // Must come before `lines` is read: after this wait the writer has delivered the line and no
    // longer appends to the vector.
    RegisterLogTraceCapturer(nullptr);  // waits for the writer
    SetLogEntryObserver([](const char* text, const char*, int32_t m, int32_t context) {
        Entries().push_back({text, m, context});
    });
    SetLogEntryHandler([](LogType, const char*, va_list) { return false; });
    // Joined into one text, so the comparison does not depend on how the output was split over
    // handler calls.
    std::string all;
    for (const std::string& line : lines)
        all += line;
    return all;
}

TEST(StackTraceLogTest, TheLogWriterMakesTheTraceTheLoggingThreadWould)
{
    // The engine assembly's texts are there: the capturer takes the trace.
    LogCapturedTrace probe;
    std::string file;
    int line = 0;
    // Stops the test if the capturer declines, since the runs below would then not exercise the
    // writer's own trace.
    ASSERT_TRUE(CaptureStacktrace(file, &line, LogMode::Log, probe));
    EXPECT_GT(probe.count, 0);
    for (int32_t mode : {LogMode::Log, LogMode::Log | LogMode::FromScript, LogMode::Warning})
    {
        const std::string atOnce = ConsoleTextOfScriptLine(mode, false);
        // Without this, two texts that both lack the trace would count as equal.
        EXPECT_NE(atOnce.find("LogLine"), std::string::npos) << atOnce;
        EXPECT_EQ(ConsoleTextOfScriptLine(mode, true), atOnce) << mode;
    }
}

TEST(CommonScriptingClassesTest, MissingRequiredClassesAreReported)
{
    Entries().clear();
    CommonScriptingClasses classes;
    FillCommonScriptingClasses(classes);
    std::vector<std::string> missing;
    const std::string prefix = "Unable to find type ";
    // rfind from position 0 matches only at the start of the text, so what follows the prefix is
    // the type's name. Comparing the whole list with an empty one prints the missing names on
    // failure.
    for (const Entry& e : Entries())
        if (e.text.rfind(prefix, 0) == 0)
            missing.push_back(e.text.substr(prefix.size()));
    // Every required class is defined: a start-up reports none.
    EXPECT_EQ(missing, std::vector<std::string>());
    EXPECT_EQ(CountEntries("Unable to find method "), 0);
    EXPECT_EQ(CountEntries("Kelto Class "), 0);
    EXPECT_NE(classes.keltoBehaviour, nullptr);
    EXPECT_NE(classes.coroutine, nullptr);
    EXPECT_NE(classes.iEnumerator, nullptr);
    EXPECT_FALSE(classes.setupCoroutineInvokeMember.IsNull());

    // The built-in classes are looked up with the rest, in the first
    // assembly: without the engine's there, the required one is reported
    // at once and the optional one is not.
    ScriptingAssemblies* previous = GetScriptingAssembliesPtr();
    {
        // Lives in its own scope, so it is gone before the earlier assemblies are loaded again.
        ScriptingAssemblies bare;
        bare.GetAssemblyNames() = {""};
        bare.LoadAssemblies();
        Entries().clear();
        CommonScriptingClasses without;
        FillCommonScriptingClasses(without);
        EXPECT_EQ(CountEntries("Kelto Class SerializePrivateVariables couldn't be found! This might lead to random "
                               "crashes later on!"),
                  1);
        EXPECT_EQ(CountEntries("Kelto Class FormerlySerializedAsAttribute"), 0);
    }
    // Later tests in the process need the full set of script classes back.
    if (previous != nullptr)
        previous->LoadAssemblies();
}

TEST(KeltoScriptRecordTest, OldRecordsNameTheirAssemblyByIdentifier)
{
    struct Case
    {
        const char* identifier;
        const char* assembly;
        const char* nameSpace;
    };
    const Case cases[] = {
        {"Ludra Engine Special", "LudraEngine.dll", "LudraEngine"},
        {"Ludra Editor Special", "LudraEditor.dll", "LudraEditor"},
        {"Game", "Assembly - Game.dll", "Kept"},
    };
    for (const Case& c : cases)
    {
        std::string assembly;
        // A starting value that no conversion produces: the third case shows that an ordinary
        // identifier leaves the namespace alone and only builds the file name, "Game" giving
        // "Assembly - Game.dll".
        std::string nameSpace = "Kept";
        ConvertOldAssemblyIdentifier(c.identifier, assembly, nameSpace);
        EXPECT_EQ(assembly, c.assembly);
        EXPECT_EQ(nameSpace, c.nameSpace);
    }
}
}  // namespace
