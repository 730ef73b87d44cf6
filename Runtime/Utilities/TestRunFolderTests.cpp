// The test programs' main (Tests/TestMain.cpp): the tests run in a temporary
// folder of the run's own, which goes with all it holds when they end.
#include <gtest/gtest.h>

#include <errno.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
std::string Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}
}  // namespace

// Both variables name one folder, made for this run inside the caller's and
// named after the program.
TEST(TestRunFolder, TheTestsRunInAFolderOfTheirOwn)
{
    const std::filesystem::path root = Variable("TMPDIR");
    EXPECT_EQ(Variable("TEST_TMPDIR"), root.string());
    EXPECT_TRUE(std::filesystem::is_directory(root)) << root;
    EXPECT_EQ(root.filename().string().rfind(std::string(program_invocation_short_name) + "-", 0), 0u) << root;
    EXPECT_EQ(::testing::TempDir(), root.string() + "/");
}

// A death test's child started again from the program writes where its
// parent reads: in the parent's folder.
TEST(TestRunFolder, ADeathTestsChildWorksInItsParentsFolder)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string file = ::testing::TempDir() + "from-the-child.txt";
    EXPECT_EXIT(
        {
            std::ofstream(file) << "child";
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_TRUE(std::filesystem::exists(file)) << file;
    std::filesystem::remove(file);
}

// Run only by the TestsLeaveNothingInTheirTemporaryFolder entry, with a
// caller's folder of its own: it leaves a file, a folder and a dead child's
// file behind and fails; that folder must be empty once the program ended.
TEST(TestRunFolderProbe, DISABLED_LeavesWhatItMakesAndFails)
{
    const std::string root = ::testing::TempDir();
    std::ofstream(root + "left.txt") << "left";
    std::filesystem::create_directories(root + "data/app/Data");
    std::ofstream(root + "data/app/Data/mainData") << "data";
    EXPECT_DEATH(
        {
            std::ofstream(::testing::TempDir() + "child.txt") << "child";
            std::abort();
        },
        "");
    EXPECT_TRUE(std::filesystem::exists(root + "child.txt"));
    ADD_FAILURE() << "the probe fails, its files still in " << root;
}
