/*
 * Feeds short descriptions to WriteDataFolderFromDescription and compares the whole error text, or
 * the whole summary, with the expected one. Every test goes through Write, which turns a string
 * into the stream the writer reads and hands back its error and its success flag. The error texts
 * are compared exactly, line number and quoted line included, so rewording a message in the writer
 * means changing it here too. Tests that expect files first make a temporary folder of their own,
 * because the writer needs a folder that exists.
 */
#include "tools/assetwriter/AssetWriter/DataDescription.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>

#include "Tests/Runtime/Serialize/Persistent/PersistentTestSupport.h"

namespace
{
// Returns the error so that a call can stand directly inside EXPECT_EQ, while the flag and the
// rest of the result go out through the references. The string's full length goes into the stream,
// so a NUL in the middle reaches the writer like any other character.
std::string Write(const std::string& text, const std::string& folder, DataDescriptionResult& result, bool& ok)
{
    std::istringstream input(text);
    ok = WriteDataFolderFromDescription(input, folder, result);
    return result.error;
}
}  // namespace

// Covers lines that are refused on their own or for what stands before them, without any reference
// to resolve.
TEST(DataDescriptionTest, RefusedLinesNameTheirLine)
{
    struct Case
    {
        // A std::string and not a plain pointer, since two of the cases hold a NUL: built from a
        // pointer, "file main\0Data" would end after "main" and become a valid line. The s suffix
        // on those literals keeps the length the compiler knows.
        std::string text;
        const char* error;
    };
    using namespace std::string_literals;
    const Case cases[] = {
        {"file ../outside", "line 1: expected a file name inside the folder in \"file ../outside\""},
        {"# comment\nfile /etc/x", "line 2: expected a file name inside the folder in \"file /etc/x\""},
        {"version 15", "line 1: expected a \"file\" or \"bundle\" line first in \"version 15\""},
        {"file a\nversion 99", "line 2: expected a format version in \"version 99\""},
        {"file a\nbyteorder middle", "line 2: expected a known line in \"byteorder middle\""},
        {"file a\nset scene x", "line 2: expected an \"object\" line before it in \"set scene x\""},
        {"file a\nobject x GameObject", "line 2: expected a local identifier in \"object x GameObject\""},
        {"file a\nbogus", "line 2: expected a known line in \"bogus\""},
        // Beyond 64 bits: strtoll would give the largest identifier instead.
        {"file a\nobject 9223372036854775808 GameObject",
         "line 2: expected a local identifier in \"object 9223372036854775808 GameObject\""},
        {"file a\nobject -99999999999999999999 GameObject",
         "line 2: expected a local identifier in \"object -99999999999999999999 GameObject\""},
        {"file a\nversion 18446744073709551616", "line 2: expected a format version in \"version 18446744073709551616\""},
        // A NUL would end the name early where the file is made.
        {"file main\0Data"s, "line 1: expected a file name inside the folder in \"file main\\x00Data\""},
        {"file a\nexternal shared\0assets0.assets"s,
         "line 2: expected a whole file name in \"external shared\\x00assets0.assets\""},
    };
    for (const Case& c : cases)
    {
        DataDescriptionResult result;
        bool ok = true;
        // The folder does not exist, so a case gets its expected message only if the line is
        // refused before the writer depends on the folder.
        EXPECT_EQ(Write(c.text, "/nonexistent", result, ok), c.error) << c.error;
        EXPECT_FALSE(ok) << c.error;
    }
}

// Options apply to the file above them and do not carry over: the second file is back at version
// 15 and little-endian although the first asked for 9 and big. The blank line between the two is
// skipped.
TEST(DataDescriptionTest, WritesEveryFileWithItsOptions)
{
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and
    // afterwards pattern holds the path of the new folder. ASSERT ends the test at once if that
    // fails, since the rest would write to a path that was never made.
    std::string pattern = ::testing::TempDir() + "ludra-description-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    DataDescriptionResult result;
    bool ok = false;
    Write("file first\nversion 9\nbyteorder big\n\nfile second\ntypetrees on\nexternal first\n", pattern, result,
          ok);
    EXPECT_TRUE(ok) << result.error;
    // One line per file, in the order of the description, each naming the options in force,
    // defaults included.
    EXPECT_EQ(result.summary,
              "first: 0 objects, version 9, big-endian, type trees off\n"
              "second: 0 objects, version 15, little-endian, type trees on\n");
    // The summary only says what was written; stat shows that both files are really on disk under
    // their described names.
    struct stat info;
    EXPECT_EQ(stat((std::string(pattern) + "/first").c_str(), &info), 0);
    EXPECT_EQ(stat((std::string(pattern) + "/second").c_str(), &info), 0);
}

// The same result object serves both calls, so the second one also shows that a successful run
// clears the error left by a refused one.
TEST(DataDescriptionTest, TwoObjectsOfAFileCannotShareALocalIdentifier)
{
    std::string pattern = ::testing::TempDir() + "ludra-description-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    DataDescriptionResult result;
    bool ok = true;
    EXPECT_EQ(Write("file a\nobject 1 GameObject\nobject 2 GameObject\nobject 1 GameObject\n", pattern, result, ok),
              "line 4: expected a local identifier no other object of the file has in \"object 1 GameObject\"");
    EXPECT_FALSE(ok);
    // Identifiers are per file: another file may use them again.
    EXPECT_EQ(Write("file a\nobject 1 GameObject\nfile b\nobject 1 GameObject\n", pattern, result, ok), "");
    EXPECT_TRUE(ok);
    EXPECT_EQ(result.summary,
              "a: 1 objects, version 15, little-endian, type trees off\n"
              "b: 1 objects, version 15, little-endian, type trees off\n");
    // With an error_code the removal reports failure instead of throwing, so a folder that cannot
    // be removed does not fail the test.
    std::error_code error;
    std::filesystem::remove_all(pattern, error);
}

// Covers lines whose validity depends on other objects, including ones described further down, and
// the range limits of some fields.
TEST(DataDescriptionTest, ReferencesBundlesAndBehavioursNameObjectsOfTheirOwnFile)
{
    std::string pattern = ::testing::TempDir() + "ludra-description-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    struct Case
    {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        // A component described after its game object is attached.
        {"file a\nobject 1 GameObject\nref component 2\nobject 2 Transform\n", ""},
        {"file a\nref component 2", "line 2: expected an \"object\" line before it in \"ref component 2\""},
        {"file a\nobject 1 GameObject\nref mesh 2\nobject 2 Transform\n",
         "line 3: expected a reference field that can be set in \"ref mesh 2\""},
        {"file a\nobject 1 GameObject\nref component x\n", "line 3: expected a local identifier in \"ref component x\""},
        {"file a\nobject 1 GameObject\nref component 2 3\nobject 2 Transform\n",
         "line 3: expected a local identifier in \"ref component 2 3\""},
        // Another file's object 2 is not this file's.
        {"file a\nobject 1 GameObject\nref component 2\nfile b\nobject 2 Transform\n",
         "line 3: expected the local identifier of an object of the file in \"ref component 2\""},
        {"file a\nobject 1 GameObject\nref component 2\nobject 2 GameObject\n",
         "line 3: expected an object the field can hold in \"ref component 2\""},
        // One component belongs to one game object.
        {"file a\nobject 1 GameObject\nref component 3\nobject 2 GameObject\nref component 3\nobject 3 Transform\n",
         "line 5: expected an object the field can hold in \"ref component 3\""},
        {"file a\nasset Assets/A.prefab 2", "line 2: expected a \"bundle\" line before it in \"asset Assets/A.prefab 2\""},
        {"bundle ui/x", "line 1: expected a bundle name without blanks or slashes in \"bundle ui/x\""},
        {"bundle ui\nbundle ui", "line 2: expected a name no other bundle of the description has in \"bundle ui\""},
        // Local identifier 1 is the bundle object's.
        {"bundle ui\nobject 1 GameObject",
         "line 2: expected a local identifier other than 0 and 1 (the bundle object's) in \"object 1 GameObject\""},
        {"bundle ui\nobject 2 GameObject\nasset Assets/A.prefab 3\n",
         "line 3: expected the local identifier of an object of the bundle for \"Assets/A.prefab\""},
        {"bundle ui\nasset Assets/A.prefab", "line 2: expected an asset path and a local identifier in \"asset Assets/A.prefab\""},
        {"file a\nobject 1 GameObject\nfield speed float 2", "line 3: expected a \"behaviour\" line before it in \"field speed float 2\""},
        // This writer has no script bridge, so no behaviour can be made.
        {"file a\nbehaviour 2 Vask.dll Tests Recorder",
         "line 2: expected a known line (script behaviours need the script bridge's classes) in \"behaviour 2 Vask.dll Tests Recorder\""},
        {"file a\nbehaviour 2 Vask.dll Tests", "line 2: expected an assembly, a namespace (or -) and a class in \"behaviour 2 Vask.dll Tests\""},
        // A transform has one parent and is never its own ancestor.
        {"file a\nobject 1 Transform\nref parent 2\nobject 2 Transform\nref parent 1\n",
         "line 5: expected an object the field can hold in \"ref parent 1\""},
        {"file a\nobject 1 Transform\nref parent 1\n", "line 3: expected an object the field can hold in \"ref parent 1\""},
        {"file a\nobject 1 Transform\nref parent 2\nobject 2 GameObject\n",
         "line 3: expected an object the field can hold in \"ref parent 2\""},
        {"file a\nobject 1 GameObject\nset name \n", "line 3: expected a value that fits the field in \"set name \""},
        // A game object's layer is 0 to 31.
        {"file a\nobject 1 GameObject\nset layer 31\n", ""},
        {"file a\nobject 1 GameObject\nset layer 32\n", "line 3: expected a value that fits the field in \"set layer 32\""},
        {"file a\nobject 1 GameObject\nset layer -1\n", "line 3: expected a value that fits the field in \"set layer -1\""},
        {"file a\nobject 1 GameObject\nset tag 5\n", ""},
        {"file a\nobject 1 GameObject\nset tag 65536\n", "line 3: expected a value that fits the field in \"set tag 65536\""},
        {"file a\nobject 1 Transform\nset tag 5\n", "line 3: expected a field that can be set in \"set tag 5\""},
        // Components and parents stay within their file (another file's
        // objects are named through its external lines: TerrainDescriptionTests).
        {"file a\nexternal b\nobject 1 GameObject\nref component 1:2\nfile b\nobject 2 Transform\n",
         "line 4: expected a local identifier of the file (a bundle's references, and components and parents, stay "
         "within their file) in \"ref component 1:2\""},
    };
    // The cases share one folder, and the accepted ones each write a file named "a", so writing
    // over an earlier file has to work as well.
    for (const Case& c : cases)
    {
        DataDescriptionResult result;
        bool ok = false;
        EXPECT_EQ(Write(c.text, pattern, result, ok), c.error) << c.text;
        // The expected flag follows from the expected text: success exactly when the error is
        // empty.
        EXPECT_EQ(ok, *c.error == '\0') << c.text;
    }
    // A description refused at its end wrote none of the files before it.
    const std::string untouched = std::string(pattern) + "/untouched";
    // A folder of its own is needed here, since the accepted cases above have already left files
    // in the outer one.
    std::filesystem::create_directory(untouched);
    DataDescriptionResult refused;
    bool ok = true;
    Write("file first\nobject 1 GameObject\nfile second\nbogus\n", untouched, refused, ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(std::filesystem::is_empty(untouched));
    std::error_code error;
    std::filesystem::remove_all(pattern, error);
}

