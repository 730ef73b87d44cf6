// Every test executable's main: GoogleTest's, with a temporary folder of the
// run's own. The folder is made under the temporary folder the caller gives
// (TEST_TMPDIR, else TMPDIR, else /tmp), handed to the tests and to every
// process they start as both variables, and removed with all it holds when
// the tests end, passed or failed: what a test leaves there (a player's data
// folder written by a child process that died, a file a failed check did not
// get to remove) never stays behind in the caller's folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace
{
// "<caller's folder>/<program>-XXXXXX", made; empty when it cannot be (the
// tests then use the caller's folder as they find it).
std::string MakeRunFolder(const char* program)
{
    const char* base = std::getenv("TEST_TMPDIR");
    if (base == nullptr || *base == '\0')
        base = std::getenv("TMPDIR");
    if (base == nullptr || *base == '\0')
        base = "/tmp";
    std::string pattern = std::string(base) + "/" + std::filesystem::path(program).filename().string() + "-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr)
        return {};
    return pattern;
}

// A death test's child started again from the program (the "threadsafe"
// style) is part of its parent's run: it works in the parent's folder, where
// the parent finds what it wrote, and leaves the removal to the parent.
bool IsDeathTestChild(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--gtest_internal_run_death_test", 31) == 0)
            return true;
    return false;
}
}  // namespace

int main(int argc, char** argv)
{
    const std::string root = IsDeathTestChild(argc, argv) ? std::string() : MakeRunFolder(argv[0]);
    if (!root.empty())
    {
        setenv("TEST_TMPDIR", root.c_str(), 1);
        setenv("TMPDIR", root.c_str(), 1);
    }
    // A forked child of a threaded process can wait for ever on a lock
    // another thread held at the fork (it hung under the address sanitizer):
    // death tests start their child afresh unless a caller asks otherwise.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ::testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    if (!root.empty())
    {
        std::error_code error;
        std::filesystem::remove_all(root, error);
    }
    return status;
}
