/*
 * Exercises File and the path helpers against a real folder and, for short writes, a mounted
 * memory file system. The tests build their files under the fixture's root, call the helpers and
 * check return values together with side effects: the file position, untouched outputs and the
 * number of logged messages. The cases pin down what callers can rely on when something is
 * missing, too short or already there.
 */
#include "Runtime/File/FileVFS.h"

#include "PlatformDependent/CommonApple/DeviceSettings.h"
#include "Runtime/File/ApplicationSpecificPersistentDataPath.h"
#include "Runtime/VirtualFileSystem/MemoryFileSystem/MemoryFileSystem.h"
#include "Tests/Runtime/VirtualFileSystem/FileSystemTestFixture.h"

TEST_F(FileSystemTest, FileReadsWritesAndTracksItsPosition)
{
    File file;
    EXPECT_FALSE(file.Open(P("missing").c_str(), kReadPermission, File::kNormalBehavior));
    EXPECT_FALSE(file.IsValid());
    EXPECT_FALSE(file.Open(P("missing").c_str(), kReadPermission, 1));

    ASSERT_TRUE(file.Open(P("f.bin").c_str(), kWritePermission));
    EXPECT_TRUE(file.Write("hello", 5));
    // The positioned write moves the shared position too: it starts at 10, past the five bytes
    // written, and ends at 10 + 1 = 11, which also becomes the file's length.
    EXPECT_TRUE(file.Write(10, "!", 1));
    EXPECT_EQ(file.GetPosition(), 11);
    EXPECT_TRUE(file.Close());
    EXPECT_FALSE(file.IsValid());

    ASSERT_TRUE(file.Open(P("f.bin").c_str(), kReadPermission));
    char buffer[16] = {};
    EXPECT_EQ(file.Read(1, buffer, 4), 4);
    EXPECT_EQ(std::string(buffer, 4), "ello");
    EXPECT_EQ(file.GetPosition(), 5);
    // Reading on from 5 in an 11-byte file yields 6 bytes, not the 16 asked for: a short read is
    // reported by its count.
    EXPECT_EQ(file.Read(buffer, 16), 6);
    EXPECT_EQ(file.GetPosition(), 11);
    EXPECT_EQ(GetFileLength(P("f.bin").c_str()), 11);
}

TEST_F(FileSystemTest, ShortWriteFailsAndAdvancesByWhatWasWritten)
{
    MemoryFileSystem* memory = GetFileSystem().MountMemoryFileSystem();
    // The memory file writes into this very array, as the last check shows, so the array has to
    // outlive it.
    static char six[6];
    memory->CreateFileFromData("mem:/six", six, 6, false);
    File file;
    ASSERT_TRUE(file.Open("mem:/six", kReadWritePermission));
    // Only 6 of the 10 bytes fit, so the call fails, yet those 6 are written and the position
    // moves past them.
    EXPECT_FALSE(file.Write("0123456789", 10));
    EXPECT_EQ(file.GetPosition(), 6);
    EXPECT_EQ(std::string(six, 6), "012345");
}

TEST_F(FileSystemTest, PathHelpers)
{
    WriteText("empty.txt", "");
    WriteText("text.txt", "some text");
    LudraStr text = "unchanged";
    EXPECT_TRUE(ReadStringFromFile(&text, P("empty.txt").c_str()));
    EXPECT_EQ(text, "");
    EXPECT_TRUE(ReadStringFromFile(&text, P("text.txt").c_str()));
    EXPECT_EQ(text, "some text");
    text = "unchanged";
    EXPECT_FALSE(ReadStringFromFile(&text, P("none.txt").c_str()));
    EXPECT_EQ(text, "unchanged");

    EXPECT_TRUE(WriteBytesToFile("abc", 3, P("w.bin").c_str()));
    EXPECT_EQ(ReadText("w.bin"), "abc");
    char two[2];
    EXPECT_TRUE(ReadFromFile(P("w.bin").c_str(), two, 1, 2));
    EXPECT_EQ(std::string(two, 2), "bc");
    EXPECT_FALSE(ReadFromFile(P("none").c_str(), two, 0, 2));
    EXPECT_FALSE(WriteBytesToFile("x", 1, P("no/such/dir/f").c_str()));

    EXPECT_TRUE(IsFileCreated("text.txt"));  // relative to the current directory
    EXPECT_FALSE(IsDirectoryCreated("text.txt"));
    EXPECT_TRUE(IsDirectoryCreated(m_Root.c_str()));
    EXPECT_TRUE(DeleteFileOrDirectory(P("w.bin").c_str()));
    EXPECT_FALSE(IsFileCreated(P("w.bin").c_str()));
}

TEST_F(FileSystemTest, CreateDirectoryCases)
{
    WriteText("file", "x");
    EXPECT_FALSE(CreateDirectory(P("file").c_str()));
    EXPECT_TRUE(CreateDirectory(m_Root.c_str()));
    EXPECT_TRUE(CreateDirectory(P("new").c_str()));
    // Neither the refusal over an existing file nor the two successes may log; only the missing
    // parent below does.
    EXPECT_EQ(filetest::CountLogged("CreateDirectory"), 0);
    EXPECT_FALSE(CreateDirectory(P("a/b/c").c_str()));
    EXPECT_EQ(filetest::CountLogged("CreateDirectory '" + P("a/b/c") + "' failed: \n"), 1);
}

TEST_F(FileSystemTest, FolderContentsAreSortedAndAMissingFolderStillSucceeds)
{
    WriteText("d/c", "");
    WriteText("d/a", "");
    // Made last and nested, so the listing must sort by path and show d/b without its child x.
    WriteText("d/b/x", "");
    FolderContents contents;
    EXPECT_TRUE(GetFolderContentsAtPath(P("d").c_str(), contents));
    EXPECT_EQ(std::vector<LudraStr>(contents.begin(), contents.end()),
              (std::vector<LudraStr> {P("d/a").c_str(), P("d/b").c_str(), P("d/c").c_str()}));
    FolderContents none;
    EXPECT_TRUE(GetFolderContentsAtPath(P("missing").c_str(), none));
    EXPECT_TRUE(none.empty());
}

TEST_F(FileSystemTest, ApplicationFoldersAreMadeOnDemand)
{
    EXPECT_EQ(GetStreamingAssetsPath(), LudraStr((m_Root + "/app/Data/Raw").c_str()));
    const LudraStr persistent = GetPersistentDataPathApplicationSpecific();
    EXPECT_EQ(persistent, LudraStr((m_Root + "/Documents").c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(persistent.c_str()));

    // Missing parents are made too.
    EXPECT_TRUE(CreateDirectoryRecursive(LudraStr(P("x/y/z").c_str())));
    EXPECT_TRUE(std::filesystem::is_directory(P("x/y/z")));
    // A file where the folder should be.
    WriteText("tmp", "in the way");
    // With no folder possible, the path comes back empty rather than naming the file.
    EXPECT_EQ(GetTemporaryCachePathApplicationSpecific(), "");
    EXPECT_FALSE(CreateDirectoryRecursive(LudraStr(P("tmp").c_str())));
}
