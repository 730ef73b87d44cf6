#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>

#include <stdlib.h>
#include <sys/wait.h>

namespace
{
// The command's standard output and its exit status.
int RunCapturing(const std::string& command, std::string& output)
{
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr)
        return -1;
    std::array<char, 4096> chunk {};
    while (size_t n = std::fread(chunk.data(), 1, chunk.size(), pipe))
        output.append(chunk.data(), n);
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}  // namespace

// The player on the sample data with the Metal device on the substitute, as
// scripts/run --offline --metal starts it: it ends well and its last line
// counts what the device was told.
TEST(MetalSampleRun, TheSampleRunsOnTheSubstituteAndEndsWithItsCounts)
{
    const char* player = std::getenv("LUDRA_HEADLESS");
    const char* writer = std::getenv("LUDRA_ASSETWRITER");
    const char* description = std::getenv("LUDRA_SAMPLE_DESCRIPTION");
    if (player == nullptr || writer == nullptr || description == nullptr)
        GTEST_SKIP() << "needs LUDRA_HEADLESS, LUDRA_ASSETWRITER and LUDRA_SAMPLE_DESCRIPTION (the ctest MetalSampleRun sets them)";
    std::string folderPattern = ::testing::TempDir() + "ludra-metal-run-XXXXXX";
    ASSERT_NE(mkdtemp(folderPattern.data()), nullptr);
    const std::string folder = folderPattern;
    const std::string data = folder + "/Data";
    std::string ignored;
    ASSERT_EQ(RunCapturing("mkdir -p '" + data + "' && '" + writer + "' '" + description + "' '" + data + "'", ignored), 0);
    std::string output;
    const int status = RunCapturing("env -u DISPLAY -u WAYLAND_DISPLAY LUDRA_DATA_ROOT='" + folder + "/root' '" + player +
                                        "' --data '" + data + "' --frames 3 --headless --gfx-device metal",
                                    output);
    EXPECT_EQ(status, 0) << output;
    EXPECT_EQ(output.find("Error creating pipeline state"), std::string::npos) << output;
    const size_t last = output.find_last_of('\n', output.size() >= 2 ? output.size() - 2 : 0);
    const std::string lastLine = output.substr(last == std::string::npos ? 0 : last + 1);
    EXPECT_TRUE(std::regex_search(lastLine, std::regex("^Metal: [1-9][0-9]* frames, [1-9][0-9]* passes, [0-9]+ "
                                                       "pipelines, [1-9][0-9]* draws, [1-9][0-9]* fixed-function programs")))
        << lastLine;
    // The device's frames are the run's: the start's frame, drawn before the
    // first the run counts and never presented, is not among them.
    EXPECT_NE(output.find("\nRan 3 frames, "), std::string::npos) << output;
    EXPECT_EQ(lastLine.rfind("Metal: 3 frames, 3 passes, ", 0), 0u) << lastLine;
    std::system(("rm -rf '" + folder + "'").c_str());
}
