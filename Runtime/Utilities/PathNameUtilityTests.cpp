/*
 * Runs the path functions over tables of inputs and expected texts, with the input printed when a
 * case fails. The tables concentrate on edges: empty texts, lone separators, truncated prefixes,
 * and dots in folder names. Pointer identity is compared where a function promises to return its
 * own argument.
 */
#include "Runtime/Utilities/PathNameUtility.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
struct PathCase
{
    const char* in;
    const char* expected;
};

struct JoinCase
{
    const char* a;
    const char* b;
    const char* expected;
};
}

TEST(PathNameUtilityTest, JoiningAndExtensions)
{
    // Covers each mix of separators at the joint, then empty sides. "/" with "/" leaves one
    // separator, since the second is dropped and b ends up empty.
    const JoinCase joins[] = {
        {"a/", "/b", "a/b"}, {"a", "b", "a/b"}, {"", "b", "b"}, {"a", "", "a"},
        {"a/", "b", "a/b"},  {"a", "/b", "a/b"}, {"", "", ""},   {"/", "/", "/"},
    };
    for (const JoinCase& c : joins)
        EXPECT_EQ(AppendPathName(c.a, c.b), c.expected) << c.a << " + " << c.b;
    EXPECT_EQ(AppendPathNameExtension("a/b", "txt"), "a/b.txt");
    EXPECT_EQ(AppendPathNameExtension("a/b", ""), "a/b");

    // A dot in a folder name is no extension, a trailing dot gives an empty one, and a leading dot
    // counts like any other.
    const PathCase extensions[] = {
        {"dir.v2/file", ""}, {"a/b.tar.gz", "gz"}, {"file.", ""}, {"noext", ""}, {".hidden", "hidden"}, {"", ""},
    };
    for (const PathCase& c : extensions)
        EXPECT_EQ(GetPathNameExtension(c.in), c.expected) << c.in;

    const PathCase withoutExtension[] = {
        {"dir.v2/file", "dir.v2/file"}, {"a/b.txt", "a/b"}, {"a/b.tar.gz", "a/b.tar"}, {"plain", "plain"}, {"", ""},
    };
    for (const PathCase& c : withoutExtension)
        EXPECT_EQ(DeletePathNameExtension(c.in), c.expected) << c.in;
}

TEST(PathNameUtilityTest, ComponentsAndStandardizing)
{
    EXPECT_EQ(GetLastPathNameComponent("a/b/c.txt"), "c.txt");
    EXPECT_EQ(GetLastPathNameComponent("c.txt"), "c.txt");
    // A trailing separator means the last component is empty, not "a".
    EXPECT_EQ(GetLastPathNameComponent("a/"), "");
    EXPECT_EQ(DeleteLastPathNameComponent("a/b/c"), "a/b");
    EXPECT_EQ(DeleteLastPathNameComponent("c"), "");

    // "//" and "/" stay as they are; only a single '/' with text after it is dropped.
    const PathCase standardize[] = {{"/a/b", "a/b"}, {"//", "//"}, {"/", "/"}, {"a/b", "a/b"}, {"", ""}};
    for (const PathCase& c : standardize)
        EXPECT_EQ(StandardizePathName(c.in), c.expected) << c.in;

    // Leading, doubled and trailing separators yield no empty pieces.
    const char text[] = "//a//b/c/";
    const PathComponents parts = FindSeparatedPathComponents(text, std::strlen(text), '/');
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0], "a");
    EXPECT_EQ(parts[2], "c");

    EXPECT_EQ(FindStartOfNextNthPathElement("a/b/c/d", 0, 2), 4u);
    // Only one '/' exists, so the search stops after it although five were asked for.
    EXPECT_EQ(FindStartOfNextNthPathElement("a/b", 0, 5), 2u);
    EXPECT_EQ(FindStartOfNextNthPathElement("abc", 1, 1), 1u);
    EXPECT_EQ(FindStartOfNextNthPathElement("a/b", 0, 0), 0u);
    // A start beyond the text comes back unchanged; the truncated mount points below rely on this.
    EXPECT_EQ(FindStartOfNextNthPathElement("a/b", 10, 1), 10u);

    LudraStr windows("a\\b\\c");
    ConvertSeparatorsToLudra(windows);
    EXPECT_EQ(windows, "a/b/c");
}

TEST(PathNameUtilityTest, MountPointsAreRemoved)
{
    // The volume case has no colon, so two elements are skipped, the volume and "dir", and "/f"
    // remains. "//server" has no further '/', so the cut is at 3 and only the two slashes go.
    const PathCase cases[] = {
        {"C:\\dir\\file", "/dir/file"},
        {"//server/share/dir/file", "/dir/file"},
        {"//?/UNC/server/share/dir", "/dir"},
        {"//?/C:/dir", "/dir"},
        {"\\\\?\\Volume{x}\\dir\\f", "/f"},
        {"//./COM1/x", "/x"},
        {"relative/path", "relative/path"},
        {"/abs/path", "/abs/path"},
        // Truncated prefixes never reach past the text.
        {"//", ""},
        {"//?/", ""},
        {"//./", ""},
        {"//?/UNC/", ""},
        {"//server", "server"},
        {":", ""},
    };
    for (const PathCase& c : cases)
        EXPECT_EQ(RemoveMountpoint(c.in), c.expected) << c.in;
}

TEST(PathNameUtilityTest, FlatteningResolvesDotsAndSeparators)
{
    struct Case
    {
        const char* in;
        bool relative;
        const char* expected;
    };
    // Most inputs differ in one feature, and "../x" and "a/../../x" run in both modes to show what
    // relative changes. In the drive case "C:" goes first, ".." then cancels "data", and the
    // leading '/' is dropped because the result is relative.
    const Case cases[] = {
        {"/a/./b/../c/", false, "/a/c/"},
        {"../x", true, "x"},
        {"../x", false, "../x"},
        {"../../x", false, "x"},
        {"a//b///c", false, "a/b/c"},
        {"/a/b", true, "a/b"},
        {"a/..", false, ""},
        {"./", true, ""},
        {"", false, ""},
        {"C:\\games\\data\\..\\level1", true, "games/level1"},
        {"a/../../x", false, "../x"},
        {"a/../../x", true, "x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FlattenRelativePathAndRemoveMountpoint(c.in, c.relative), c.expected)
            << c.in << (c.relative ? " relative" : " absolute");
}

TEST(PathNameUtilityTest, SkipPathPrefix)
{
    const char* path = "assets//tex";
    EXPECT_STREQ(SkipPathPrefix(path, "assets", 6, true), "tex");
    // Compares addresses, not texts: without a match the very same pointer must come back. "tex"
    // does occur in the path, but not at its start.
    EXPECT_EQ(SkipPathPrefix(path, "tex", 3, true), path);
    EXPECT_STREQ(SkipPathPrefix("data/assets/tex", "assets", 6, false), "tex");
    EXPECT_STREQ(SkipPathPrefix("data/x", "assets", 6, false), "data/x");
    EXPECT_STREQ(SkipPathPrefix("as", "assets", 6, true), "as");
    // A prefix that covers the whole text leaves a pointer to the terminator, an empty string.
    EXPECT_STREQ(SkipPathPrefix("assets", "assets", 6, true), "");
}

TEST(PathNameUtilityTest, ContainedRelativePaths)
{
    struct Case
    {
        const char* path;
        bool parent;
        bool contained;
    };
    // Dots inside a longer name, as in "a..b/..c", are no parent component. The last five rows
    // climb nowhere yet are refused: they are rooted, hold a colon or are empty.
    const Case cases[] = {
        {"a/b.txt", false, true},        {"a\\b", false, true},      {"a..b/..c", false, true},
        {"..", true, false},             {"a/../b", true, false},    {"a\\..\\b", true, false},
        {"a/..", true, false},           {"/a", false, false},       {"\\a", false, false},
        {"C:a", false, false},           {"mem:/x", false, false},   {"", false, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(HasParentPathComponent(c.path), c.parent) << c.path;
        EXPECT_EQ(IsContainedRelativePath(c.path), c.contained) << c.path;
    }
}

TEST(PathNameUtilityTest, URLsForMessagesKeepHostAndPathOnly)
{
    const struct
    {
        const char* url;
        const char* shown;
    } cases[] = {
        {"https://cdn.example:8443/a/b.bundle?access_token=s3cret#x", "https://cdn.example:8443/a/b.bundle"},
        {"http://user:pw@host/p", "http://host/p"},
        {"http://host?token=1", "http://host"},
        {"http://host/a@b?c", "http://host/a@b"},
        {"file:///data/app/a.bundle", "file:///data/app/a.bundle"},
        {"/plain/path?q", "/plain/path"},
        // A "://" in the query or the path is no scheme's.
        {"/plain?qtp://[::1]:8/x", "/plain"},
        {"#f://h?t", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(URLForMessages(c.url), c.shown) << c.url;
}
