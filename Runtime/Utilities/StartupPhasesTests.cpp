/*
 * Takes the start-up table through its whole life while a log handler records what is printed,
 * then checks the recorded lines and the closed state.
 */
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StartupPhases.h"
#include "Tests/Runtime/Core/LogCapture.h"

// The table is process-wide and closes once: one test walks it through.
TEST(StartupPhasesTest, TheVerboseTableListsEachPhaseOnceAndClosesAtTheFirstFrame)
{
    testlog::Clear();
    SetLogEntryHandler(&testlog::Record<false>);
    // Has to come before EndStartupPhases, which is where the printing is decided.
    SetStartupPhasesVerbose(true);
    MarkStartupPhase("entry");
    MarkStartupPhase("runtime");
    MarkStartupPhase("first level");
    EXPECT_FALSE(StartupPhasesEnded());
    EndStartupPhases("first frame");
    EXPECT_TRUE(StartupPhasesEnded());
    MarkStartupPhase("after the first frame");
    EndStartupPhases("again");
    SetLogEntryHandler(nullptr);

    const auto lines = testlog::Lines();
    // The four marks give three phases, as "entry" only sets the start; the total is the fourth
    // line. The two calls after the end add nothing.
    ASSERT_EQ(lines.size(), 4u);
    const char* names[] = {"runtime", "first level", "first frame"};
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(lines[i].rfind(std::string("start-up phase ") + names[i] + " ", 0), 0u) << lines[i];
        EXPECT_NE(lines[i].find(" ms wall "), std::string::npos) << lines[i];
    }
    EXPECT_EQ(lines[3].rfind("start-up total ", 0), 0u) << lines[3];
    EXPECT_NE(lines[3].find("(monotonic ns: entry "), std::string::npos) << lines[3];
}
