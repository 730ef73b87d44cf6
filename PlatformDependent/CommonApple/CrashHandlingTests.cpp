#include <gtest/gtest.h>

#include <cstdlib>
#include <exception>
#include <stdexcept>

#include "PlatformDependent/CommonApple/CrashHandling.h"

namespace
{
TEST(CrashHandling, TheRecordNamesTheExceptionItsReasonAndTheStack)
{
    EXPECT_EQ(UncaughtExceptionRecord("std::runtime_error", "boom", {"frame 0", "frame 1"}),
              "Uncaught exception: std::runtime_error: boom\nframe 0\nframe 1");
}

[[noreturn]] void Throw()
{
    throw std::out_of_range("index 9 of 3");
}

// Nothing above catches it: leaving a function that throws nothing ends
// the process through the terminate handler, as an uncaught one does.
void ThrowUncaught() noexcept
{
    std::set_terminate([] { std::_Exit(7); });  // the handler before ours
    InitCrashHandling();
    InitCrashHandling();
    Throw();
}

TEST(CrashHandling, AnUncaughtExceptionIsLoggedThenTheHandlerBeforeRuns)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ThrowUncaught(), ::testing::ExitedWithCode(7),
                "Uncaught exception: std::out_of_range: index 9 of 3\n");
}
}  // namespace
