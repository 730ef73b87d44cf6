/*
 * Exercises the assembly manager's lookups and the start and stop of the script runtime through
 * the scripting backend calls. The fixture declares the test assemblies and routes log entries
 * into one shared list, which the tests search to learn what was reported. Stopping and restarting
 * the runtime is tried in a child process, so the tests that share this process keep their own
 * runtime state.
 */
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/KeltoManager.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/Runtime/Scripting/ScriptingTestAssembly.h"

namespace
{
std::vector<std::string> g_Logged;

// Entries longer than 4,095 characters are cut, so a text that a test searches for has to lie
// within that length.
bool CaptureLog(LogType, const char* format, va_list args)
{
    char buffer[4096];
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    g_Logged.emplace_back(buffer);
    return false;
}

class ScriptingKeltoManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DeclareTestAssemblies();
        g_Logged.clear();
        SetLogEntryHandler(&CaptureLog);
    }
    // Without this, entries logged after the test would still be appended to the shared list.
    void TearDown() override { SetLogEntryHandler(nullptr); }

    // Counts entries, not occurrences: the comparison adds 0 or 1, so an entry that holds the text
    // twice counts once.
    int CountLogged(const std::string& text)
    {
        int n = 0;
        for (const std::string& line : g_Logged)
            n += line.find(text) != std::string::npos;
        return n;
    }
};

TEST_F(ScriptingKeltoManagerTest, LoadsAssembliesByFileNameAndLooksClassesUp)
{
    ScriptingAssemblies manager;
    // The core library answers before any assembly is open.
    EXPECT_NE(manager.GetScriptingClass("", "System", "String"), nullptr);
    // A found, an empty, an absent and the game's assembly, in that order. Each name keeps its own
    // index even when nothing loads for it, so indexes 1 and 2 give null while the game stays at
    // 3.
    manager.GetAssemblyNames() = {"LudraEngine.dll", "", "Missing.dll", ::Kelto::kGameAssembly};
    manager.LoadAssemblies();
    EXPECT_EQ(GetScriptingAssembliesPtr(), &manager);
    ASSERT_EQ(manager.GetAssemblyCount(), 4u);
    EXPECT_NE(manager.GetImageFromAssemblyIndex(0), nullptr);
    EXPECT_EQ(manager.GetImageFromAssemblyIndex(1), nullptr);
    EXPECT_EQ(manager.GetImageFromAssemblyIndex(2), nullptr);
    ScriptingImage* game = manager.GetImageFromAssemblyIndex(3);
    EXPECT_EQ(manager.GetAssemblyIndexFromImage(game), 3);
    EXPECT_EQ(manager.GetAssemblyIndexFromImage(scripting_get_corlib()), -1);
    // Slots 1 and 2 hold no image, yet a null image must not be matched to them: the answer is -1,
    // not 1.
    EXPECT_EQ(manager.GetAssemblyIndexFromImage(nullptr), -1);
    // No assembly of this name is in the list, but the class is still found by its namespace and
    // name, and it is the very class that the game's image gives.
    EXPECT_EQ(manager.GetScriptingClass("ignored.dll", "Game", "Enemy"), scripting_class_from_name(game, "Game", "Enemy"));
    EXPECT_EQ(manager.GetScriptingClass("", "Game", "Nobody"), nullptr);

    EXPECT_NE(GetBuiltinScriptingClass("Component", false), nullptr);
    // Cleared so that the emptiness check below sees only what the next lookup logs.
    g_Logged.clear();
    EXPECT_EQ(manager.GetBuiltinKeltoClass("SerializePrivateVariables", true), nullptr);
    EXPECT_TRUE(g_Logged.empty());
    EXPECT_EQ(manager.GetBuiltinKeltoClass("SerializePrivateVariables", false), nullptr);
    // Asked a second time because each failed lookup has to be reported, not just the first: two
    // calls, two entries.
    EXPECT_EQ(manager.GetBuiltinKeltoClass("SerializePrivateVariables", false), nullptr);
    EXPECT_EQ(CountLogged("Kelto Class SerializePrivateVariables couldn't be found! This might lead to random crashes later on!"), 2);
}

TEST_F(ScriptingKeltoManagerTest, StartUpRegistersInternalCallsAndStartsTheRuntime)
{
    const char* argv[] = {"zuv", "-batch"};
    EXPECT_TRUE(InitializeScriptRuntimeFromMain("/config", "/data", 2, argv));
    EXPECT_NE(scripting_domain_get(), nullptr);
    EXPECT_NE(scripting_thread_current(), nullptr);
    CleanupScriptRuntime();
}

// Counts the calls, so the child can tell from the number whether the preprocessor is still
// installed.
int gPreprocessed = 0;
void CountingPreprocessor(const std::string&, std::string&, std::string&, int, std::string&, int*, int32_t, int32_t)
{
    ++gPreprocessed;
}

// The runtime's state is process-wide: the child starts, stops and starts
// it again, and reports what failed through its exit code.
int RunCleanupStopsTheRuntime()
{
    int failures = 0;
    // Records a failure and carries on, so one run prints every step that went wrong instead of
    // stopping at the first.
    auto check = [&](bool condition, const char* what) {
        if (!condition)
        {
            std::fprintf(stderr, "failed: %s\n", what);
            ++failures;
        }
    };
    const char* argv[] = {"zuv"};
    check(InitializeScriptRuntimeFromMain("/config", "/data", 1, argv), "first start-up");
    RegisterLogPreprocessor(&CountingPreprocessor);
    LogString("with the preprocessor");
    check(gPreprocessed == 1, "preprocessor installed");

    CleanupScriptRuntime();
    check(!Kelto::IsInitialized(), "not initialised after clean-up");
    check(scripting_domain_get() == nullptr, "no domain after clean-up");
    check(scripting_thread_current() == nullptr, "main thread detached");
    // The count has to stay at 1 here; 2 would mean that clean-up had left the preprocessor
    // registered.
    LogString("without the preprocessor");
    check(gPreprocessed == 1, "preprocessor removed");
    CleanupScriptRuntime();  // a second clean-up does nothing
    check(!Kelto::IsInitialized(), "still stopped");

    check(InitializeScriptRuntimeFromMain("/config", "/data", 1, argv), "second start-up");
    check(Kelto::IsInitialized() && scripting_domain_get() != nullptr, "running again");
    check(scripting_thread_current() != nullptr, "main thread attached again");
    // Making an object and then collecting up to the highest generation shows that the restarted
    // runtime can really allocate and collect, which the state checks above do not prove.
    ScriptingClass* object = scripting_class_from_name(scripting_get_corlib(), "System", "Object");
    check(object != nullptr && scripting_object_new(object) != nullptr, "objects are made after the second start-up");
    scripting_gc_collect(scripting_gc_maxgeneration());
    CleanupScriptRuntime();
    check(!Kelto::IsInitialized(), "stopped again");
    std::fflush(nullptr);
    return failures == 0 ? 0 : 1;
}

TEST_F(ScriptingKeltoManagerTest, CleanupStopsTheRuntimeAndItCanStartAgain)
{
    // In this style the child runs the test binary anew up to the statement below, instead of
    // continuing from a fork of a process in which other tests may have started the runtime.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The function runs only in the child, and its result becomes the exit code: 0 when every
    // check held, 1 otherwise.
    EXPECT_EXIT(std::exit(RunCleanupStopsTheRuntime()), ::testing::ExitedWithCode(0), "");
}
}  // namespace
