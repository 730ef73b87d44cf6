#include "Runtime/Utilities/InitializeAndCleanup.h"

#include <gtest/gtest.h>

#include <string>

#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/LogUtility.h"

namespace
{
// The registry is process-wide and other modules of this binary register in
// it too, so the test records only its own calls.
std::string gCalls;

void InitA() { gCalls += "iA "; }
void CleanA() { gCalls += "cA "; }
void InitB() { gCalls += "iB "; }
void CleanB() { gCalls += "cB "; }
void InitC() { gCalls += "iC "; }
void CleanC() { gCalls += "cC "; }
void CleanOnly() { gCalls += "cX "; }
void InitLate() { gCalls += "iL "; }

// Registers another entry from inside an initialiser; it sorts behind the
// current position only if the table is not re-sorted, so it lands last.
void InitRegistering()
{
    gCalls += "iR ";
    static RegisterRuntimeInitializeAndCleanup late(InitLate, nullptr, 5);
}

int gRepeatedLogCount = 0;
bool CountingHandler(LogType, const char*, va_list)
{
    ++gRepeatedLogCount;
    return false;
}

int LogTwiceAndCount()
{
    gRepeatedLogCount = 0;
    LogRepeatingStringWithFlags("registry repeating message", LogMode::Log);
    LogRepeatingStringWithFlags("registry repeating message", LogMode::Log);
    return gRepeatedLogCount;
}
}

TEST(InitializeAndCleanupTest, RunsByOrderOnceAndCleansUpInReverse)
{
    // Entries cannot be taken out of the process-wide table again, so the
    // expectations hold for the first run in a process only.
    static bool ranBefore = false;
    if (ranBefore)
        GTEST_SKIP() << "the registry keeps the entries of the previous run";
    ranBefore = true;

    SetLogEntryHandler(CountingHandler);
    // Orders 1, 0, 1 in that registration order, a clean-up-only entry and one
    // that registers a further entry while initialising.
    RegisterRuntimeInitializeAndCleanup a(InitA, CleanA, 1);
    RegisterRuntimeInitializeAndCleanup b(InitB, CleanB, 0);
    RegisterRuntimeInitializeAndCleanup c(InitC, CleanC, 1);
    RegisterRuntimeInitializeAndCleanup x(nullptr, CleanOnly, 2);
    RegisterRuntimeInitializeAndCleanup r(InitRegistering, nullptr, 3);

    gCalls.clear();
    RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
    const std::string firstPass = gCalls;
    // B first; A and C in either order (equal orders are not kept stable); then
    // the registering entry and, in the same pass, the entry it added.
    EXPECT_TRUE(firstPass == "iB iA iC iR iL " || firstPass == "iB iC iA iR iL ") << firstPass;

    gCalls.clear();
    RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
    EXPECT_EQ(gCalls, "");
    // The repeating-message filter registers itself and now exists.
    EXPECT_EQ(LogTwiceAndCount(), 1);

    gCalls.clear();
    RegisterRuntimeInitializeAndCleanup::ExecuteCleanup();
    EXPECT_TRUE(gCalls == "cX cC cA cB " || gCalls == "cX cA cC cB ") << gCalls;
    // Clean-up follows the sorted order exactly in reverse.
    EXPECT_EQ(firstPass.find("iA") < firstPass.find("iC"), gCalls.find("cC") < gCalls.find("cA"));
    EXPECT_EQ(LogTwiceAndCount(), 2);
    SetLogEntryHandler(nullptr);
}

TEST(InitializeAndCleanupDeathTest, OneRegistrationTooManyIsFatal)
{
    EXPECT_DEATH(
        {
            for (int i = 0; i <= RegisterRuntimeInitializeAndCleanup::kMaxEntries; ++i)
                RegisterRuntimeInitializeAndCleanup entry(nullptr, nullptr, 0);
        },
        "Too many runtime initialize and cleanup registrations");
}

TEST(TestingTest, PlayerIsNeverUnderTheTestRunner)
{
    EXPECT_FALSE(IsExecutingUnitTests());
}
