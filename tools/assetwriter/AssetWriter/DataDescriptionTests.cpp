#include "tools/assetwriter/AssetWriter/DataDescription.h"

#include <sys/stat.h>

#include <cstdlib>
#include <sstream>

#include <gtest/gtest.h>

namespace
{
std::string Write(const std::string& text, const std::string& folder, DataDescriptionResult& result, bool& ok)
{
    std::istringstream input(text);
    ok = WriteDataFolderFromDescription(input, folder, result);
    return result.error;
}
}  // namespace

TEST(DataDescriptionTest, RefusedLinesNameTheirLine)
{
    struct Case
    {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"file ../outside", "line 1: expected a file name inside the folder in \"file ../outside\""},
        {"# comment\nfile /etc/x", "line 2: expected a file name inside the folder in \"file /etc/x\""},
        {"version 15", "line 1: expected a \"file\" line first in \"version 15\""},
        {"file a\nversion 99", "line 2: expected a format version in \"version 99\""},
        {"file a\nbyteorder middle", "line 2: expected a known line in \"byteorder middle\""},
        {"file a\nset scene x", "line 2: expected an \"object\" line before it in \"set scene x\""},
        {"file a\nobject x GameObject", "line 2: expected a local identifier in \"object x GameObject\""},
        {"file a\nbogus", "line 2: expected a known line in \"bogus\""},
    };
    for (const Case& c : cases)
    {
        DataDescriptionResult result;
        bool ok = true;
        EXPECT_EQ(Write(c.text, "/nonexistent", result, ok), c.error) << c.text;
        EXPECT_FALSE(ok) << c.text;
    }
}

TEST(DataDescriptionTest, WritesEveryFileWithItsOptions)
{
    char pattern[] = "/tmp/ludra-description-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    DataDescriptionResult result;
    bool ok = false;
    Write("file first\nversion 9\nbyteorder big\n\nfile second\ntypetrees on\nexternal first\n", pattern, result,
          ok);
    EXPECT_TRUE(ok) << result.error;
    EXPECT_EQ(result.summary,
              "first: 0 objects, version 9, big-endian, type trees off\n"
              "second: 0 objects, version 15, little-endian, type trees on\n");
    struct stat info;
    EXPECT_EQ(stat((std::string(pattern) + "/first").c_str(), &info), 0);
    EXPECT_EQ(stat((std::string(pattern) + "/second").c_str(), &info), 0);
}
