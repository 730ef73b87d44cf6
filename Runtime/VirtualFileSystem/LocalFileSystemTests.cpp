/*
 * Checks the local file handler against real files below the fixture's m_Root, partly through
 * FileAccessor and FileSystemEntry and partly by calling the handler directly. A test builds its
 * files with WriteText or std::filesystem, runs the call, then looks at the disk by a separate
 * route, so a wrong result can't hide behind the handler's own answer. The last test also changes
 * the working directory of the whole process and has to put it back.
 */
#include "Runtime/VirtualFileSystem/LocalFileSystemiPhone.h"

#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "Tests/Runtime/VirtualFileSystem/FileSystemTestFixture.h"

namespace
{
// Sorted, because the order in which a folder lists its entries is not fixed and the tests compare
// whole vectors.
std::vector<std::string> Paths(const FileEntryInfoArray& items)
{
    std::vector<std::string> paths;
    for (const FileEntryInfo& item : items)
        paths.push_back(item.path);
    std::sort(paths.begin(), paths.end());
    return paths;
}
}

TEST_F(FileSystemTest, LocalReadWriteOpenCreatesAndReadOpenFails)
{
    FileAccessor reader;
    EXPECT_FALSE(reader.Open(P("new.bin").c_str(), kReadPermission, kFileAutoBehaviorNone));
    FileAccessor readWrite;
    EXPECT_TRUE(readWrite.Open(P("new.bin").c_str(), kReadWritePermission, kFileAutoBehaviorNone));
    EXPECT_TRUE(std::filesystem::exists(P("new.bin")));
    FileAccessor bad;
    // The file exists by now, so this refusal comes from the permission value and not from a
    // missing file.
    EXPECT_FALSE(bad.Open(P("new.bin").c_str(), static_cast<FilePermission>(9), kFileAutoBehaviorNone));
}

TEST_F(FileSystemTest, LocalEndOfFileResults)
{
    WriteText("five.bin", "12345");
    FileAccessor file;
    ASSERT_TRUE(file.Open(P("five.bin").c_str(), kReadPermission, kFileAutoBehaviorNone));
    char buffer[8] = {};
    // Starts at a value no read here can give, so a call that leaves the count untouched is
    // noticed.
    UInt64 count = 99;
    // Asking for more than is left is no failure: 10 bytes wanted, 5 delivered, and the result is
    // still true.
    EXPECT_TRUE(file.Read(10, buffer, &count));
    EXPECT_EQ(count, 5u);
    // At the end: a sequential read fails, a positioned one succeeds with nothing.
    EXPECT_FALSE(file.Read(1, buffer, &count));
    EXPECT_EQ(count, 0u);
    EXPECT_TRUE(file.Read(5, 1, buffer, &count));
    EXPECT_EQ(count, 0u);
    // Positions count from zero, so two bytes from position 2 of "12345" are "34".
    EXPECT_TRUE(file.Read(2, 2, buffer, &count));
    EXPECT_EQ(std::string(buffer, 2), "34");
    EXPECT_EQ(file.Size(), 5u);
    EXPECT_TRUE(file.Seek(1, kFileOriginBegin));
    EXPECT_EQ(file.Position(), 1u);
}

TEST_F(FileSystemTest, LocalAppendWritesAtTheEndAndSetLengthTruncates)
{
    WriteText("log.txt", "abc");
    {
        // The inner scope ends the accessor's life before the text is read back, so the check
        // doesn't depend on data still held by an open file.
        FileAccessor file;
        ASSERT_TRUE(file.Open(P("log.txt").c_str(), kAppendPermission, kFileAutoBehaviorNone));
        UInt64 written = 0;
        EXPECT_TRUE(file.Write(3, "def", &written));
        EXPECT_EQ(written, 3u);
    }
    EXPECT_EQ(ReadText("log.txt"), "abcdef");
    FileSystemEntry entry(P("log.txt").c_str());
    // This entry was never opened here, so SetLength has to work from the path alone.
    EXPECT_TRUE(entry.Handler()->SetLength(entry.Data(), 2));
    EXPECT_EQ(ReadText("log.txt"), "ab");
}

// Creating over an existing file succeeds and empties it, so a caller that wants to keep the
// content must check for the file first.
TEST_F(FileSystemTest, LocalCreateAsFileTruncatesAnExistingFile)
{
    WriteText("t.txt", "content");
    FileSystemEntry entry(P("t.txt").c_str());
    EXPECT_TRUE(entry.Handler()->CreateAsFile(entry.Data()));
    EXPECT_EQ(entry.Size(), 0u);
}

TEST_F(FileSystemTest, LocalParent)
{
    struct Case
    {
        const char* path;
        bool result;
        const char* parent;
    };
    // A trailing slash is ignored, so "/a/b/" gives "/a". "/a" has a parent, though its text is
    // empty, while "a" has no separator and fails. Backslashes count as separators and come back
    // as slashes.
    const Case cases[] = {{"/a/b/", true, "/a"}, {"/a", true, ""}, {"a", false, ""}, {"x\\y\\z", true, "x/y"}};
    LocalFileSystemiPhone& local = GetFileSystem().LocalFileSystem();
    for (const Case& c : cases)
    {
        FileEntryData data;
        data.SetPath(c.path);
        LudraStr parent;
        EXPECT_EQ(local.Parent(data, parent), c.result) << c.path;
        // The output is compared after a success alone; what it holds after a failure is not laid
        // down here.
        if (c.result)
        {
            EXPECT_EQ(parent, c.parent) << c.path;
        }
    }
}

TEST_F(FileSystemTest, LocalRecursiveDeleteRemovesALinkButNotItsTarget)
{
    WriteText("target/keep.txt", "kept");
    WriteText("doomed/inner/file.txt", "gone");
    std::filesystem::create_directory_symlink(P("target"), P("doomed/link"));

    FileSystemEntry doomed(P("doomed").c_str());
    // The folder still has contents, so the plain delete must refuse and leave everything in place
    // for the recursive one.
    EXPECT_FALSE(doomed.Delete(false));
    EXPECT_TRUE(doomed.Delete(true));
    EXPECT_FALSE(std::filesystem::exists(P("doomed")));
    EXPECT_EQ(ReadText("target/keep.txt"), "kept");

    // A link to a folder deleted on its own is unlinked.
    std::filesystem::create_directory_symlink(P("target"), P("link2"));
    FileSystemEntry link(P("link2").c_str());
    // IsDir follows the link and IsSymLink looks at the link itself, so both are true. A recursive
    // delete that went by IsDir alone would walk into the target and empty it.
    EXPECT_TRUE(link.IsDir());
    EXPECT_TRUE(link.Handler()->IsSymLink(link.Data()));
    EXPECT_TRUE(link.Delete(true));
    EXPECT_TRUE(std::filesystem::exists(P("target/keep.txt")));
}

TEST_F(FileSystemTest, LocalEnumerateWithAndWithoutTrailingSlash)
{
    WriteText("dir/a.txt", "a");
    WriteText("dir/.hidden", "h");
    WriteText("dir/sub/b.txt", "b");

    FileEntryInfoArray plain;
    FileEntryInfoArray slashed;
    ASSERT_TRUE(GetFileSystem().Enumerate(P("dir").c_str(), plain, false, 0));
    ASSERT_TRUE(GetFileSystem().Enumerate(P("dir/").c_str(), slashed, false, 0));
    // With no flags, hidden files are listed, and a subfolder appears as an entry without its
    // contents. The trailing slash must not lead to a doubled separator in the paths.
    const std::vector<std::string> expected = {P("dir/.hidden"), P("dir/a.txt"), P("dir/sub")};
    EXPECT_EQ(Paths(plain), expected);
    EXPECT_EQ(Paths(slashed), expected);

    FileEntryInfoArray recursive;
    ASSERT_TRUE(GetFileSystem().Enumerate(P("dir").c_str(), recursive, true, kFileEnumSkipHiddenFiles));
    EXPECT_EQ(Paths(recursive), (std::vector<std::string> {P("dir/a.txt"), P("dir/sub"), P("dir/sub/b.txt")}));

    FileEntryInfoArray filesOnly;
    ASSERT_TRUE(GetFileSystem().Enumerate(P("dir").c_str(), filesOnly, true, kFileEnumSkipDirectories));
    // Skipping directories also keeps the recursion out of them: dir/sub/b.txt is absent although
    // recursive is true.
    EXPECT_EQ(Paths(filesOnly), (std::vector<std::string> {P("dir/.hidden"), P("dir/a.txt")}));

    FileEntryInfoArray none;
    EXPECT_FALSE(GetFileSystem().Enumerate(P("nothing").c_str(), none, false, 0));
}

TEST_F(FileSystemTest, LocalIsLockedSeesAnotherHoldersLock)
{
    WriteText("locked.bin", "x");
    FileSystemEntry entry(P("locked.bin").c_str());
    EXPECT_FALSE(entry.IsLocked());
    const int descriptor = open(P("locked.bin").c_str(), O_RDONLY);
    ASSERT_GE(descriptor, 0);
    // flock ties the lock to the open file description, so a second open of the same file
    // conflicts even within one process. That lets the test play the other holder by itself.
    ASSERT_EQ(flock(descriptor, LOCK_EX), 0);
    EXPECT_TRUE(entry.IsLocked());
    close(descriptor);
}

TEST_F(FileSystemTest, LocalFlagsAndFolders)
{
    WriteText("f.txt", "x");
    FileSystemEntry entry(P("f.txt").c_str());
    // Bit 0x2 doesn't select the backup flag, and a mask that selects nothing still counts as
    // success.
    EXPECT_TRUE(entry.SetFlags(0x2, 0));
    EXPECT_TRUE(entry.SetFlags(0x1, 0));
    EXPECT_TRUE(entry.SetFlags(0x8, 0x8));
    EXPECT_FALSE(FileSystemEntry(P("missing").c_str()).SetFlags(0x1, 1));

    LocalFileSystemiPhone& local = GetFileSystem().LocalFileSystem();
    const LudraStr config = local.GetUserConfigFolder();
    EXPECT_EQ(config, LudraStr((m_Root + "/.config/ludra3d").c_str()));
    // Checked after the call above, since GetUserConfigFolder itself makes the folder.
    EXPECT_TRUE(std::filesystem::is_directory(config.c_str()));
    EXPECT_EQ(local.GetApplicationFolder(), LudraStr((m_Root + "/app").c_str()));
    EXPECT_EQ(local.GetApplicationContentsPath(), LudraStr((m_Root + "/app/Data").c_str()));
    EXPECT_EQ(local.GetApplicationManagedPath(), LudraStr((m_Root + "/app/Data/Managed").c_str()));
    EXPECT_EQ(local.GetUserAppCacheFolder(), LudraStr((m_Root + "/Caches").c_str()));
}

TEST_F(FileSystemTest, LocalTargetOfALinkAndOfAFile)
{
    WriteText("real.txt", "r");
    std::filesystem::create_symlink(P("real.txt"), P("alias"));
    FileSystemEntry link(P("alias").c_str());
    FileSystemEntry target;
    ASSERT_TRUE(link.Handler()->Target(link.Data(), target));
    EXPECT_EQ(std::string(target.Path()), P("real.txt"));
    FileSystemEntry file(P("real.txt").c_str());
    // A plain file is its own target, and the call replaces what the link lookup left in the same
    // entry.
    ASSERT_TRUE(file.Handler()->Target(file.Data(), target));
    EXPECT_EQ(std::string(target.Path()), P("real.txt"));
}

TEST_F(FileSystemTest, LocalRelativeCurrentDirectoryIsKeptAbsolute)
{
    const FileSystem& files = GetFileSystem();
    // Relative to the current directory, as a working directory would be.
    files.SetCurrentDirectory(LudraStr("data/./sub"));
    EXPECT_EQ(std::string(files.CurrentDirectory().c_str()), m_Root + "/data/sub");
    EXPECT_EQ(std::string(files.ToAbsolute("mainData").c_str()), m_Root + "/data/sub/mainData");
    // Resolved against the directory set before: ".." from data/sub gives data.
    files.SetCurrentDirectory(LudraStr(".."));
    EXPECT_EQ(std::string(files.CurrentDirectory().c_str()), m_Root + "/data");

    // With none set yet: relative to the process's working directory.
    char working[kMaxPathBuffer];
    ASSERT_NE(getcwd(working, sizeof working), nullptr);
    ASSERT_EQ(chdir(m_Root.c_str()), 0);
    files.SetCurrentDirectory(LudraStr());
    files.SetCurrentDirectory(LudraStr("build/sample-data/Data"));
    const std::string current = files.CurrentDirectory().c_str();
    // The working directory belongs to the whole process, so it is restored before the checks.
    // This also proves the point of the test: the stored path must stay under m_Root after the
    // process has moved elsewhere.
    ASSERT_EQ(chdir(working), 0);
    EXPECT_EQ(current, m_Root + "/build/sample-data/Data");
    EXPECT_EQ(std::string(files.ToAbsolute("mainData").c_str()), m_Root + "/build/sample-data/Data/mainData");
}
