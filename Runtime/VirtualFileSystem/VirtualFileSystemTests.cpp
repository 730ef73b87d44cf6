#include "Runtime/VirtualFileSystem/VirtualFileSystem.h"

#include "Runtime/VirtualFileSystem/LocalFileSystemiPhone.h"
#include "Runtime/VirtualFileSystem/MemoryFileSystem/MemoryFileSystem.h"
#include "Tests/Runtime/VirtualFileSystem/FileSystemTestFixture.h"

#include <cstring>

namespace
{
// Claims paths that start with its prefix and serves nothing itself: it hands
// every entry on to the local handler, so that routing can be observed.
class PrefixHandler : public FileSystemHandler
{
public:
    explicit PrefixHandler(const char* prefix) : m_Prefix(prefix) {}

    bool CanHandle(const char* path) const override
    {
        ++canHandleCalls;
        return std::strncmp(path, m_Prefix, std::strlen(m_Prefix)) == 0;
    }
    LudraStr ToAbsolute(const char* path) const override { return LudraStr(path); }
    bool IsAbsoluteFilePath(const char* path) const override { return CanHandle(path); }
    void InitializeFileEntry(FileEntryData& entry) override
    {
        lastInitializedPath = entry.path;
        entry.handler = this;
        entry.accessor = this;
    }
    void DestroyFileEntry(FileEntryData&) override {}
    const char* Name() const override { return "Prefix"; }
    bool Open(FileEntryData&, FilePermission, FileAutoBehavior) override { return false; }
    bool Read(FileEntryData&, UInt64, UInt64, void*, UInt64*) override { return false; }
    bool Read(FileEntryData&, UInt64, void*, UInt64*) override { return false; }
    bool Write(FileEntryData&, UInt64, UInt64, const void*, UInt64*) override { return false; }
    bool Write(FileEntryData&, UInt64, const void*, UInt64*) override { return false; }
    bool Close(FileEntryData&) override { return true; }
    bool Seek(FileEntryData&, UInt64, FileOrigin) override { return false; }
    UInt64 Position(FileEntryData&) override { return 0; }
    bool SetLength(FileEntryData&, UInt64) override { return false; }
    UInt64 Size(FileEntryData&) override { return 0; }
    bool IsDir(const FileEntryData&) override { return false; }
    bool CreateAsDir(const FileEntryData&) override { return false; }
    bool Delete(const FileEntryData&, bool) override { return false; }
    bool Enumerate(const char*, FileEntryInfoArray&, bool, void**, uint32_t) override { return false; }
    bool Exists(const FileEntryData&) override { return false; }

    mutable int canHandleCalls = 0;
    std::string lastInitializedPath;

private:
    const char* m_Prefix;
};
}

TEST_F(FileSystemTest, HandlerMountedTwiceIsAskedTwiceAndOneUnmountRemovesBoth)
{
    PrefixHandler handler("never:");
    FileSystem& fs = GetFileSystem();
    fs.MountHandler(&handler);
    fs.MountHandler(&handler);
    fs.MountHandler(nullptr);
    EXPECT_EQ(fs.MountedHandlers().size(), 2u);

    EXPECT_EQ(fs.GetHandlerForPath("/x"), &fs.LocalFileSystem());
    EXPECT_EQ(handler.canHandleCalls, 2);

    fs.UnmountHandler(&handler);
    EXPECT_TRUE(fs.MountedHandlers().empty());
    handler.canHandleCalls = 0;
    fs.GetHandlerForPath("/x");
    EXPECT_EQ(handler.canHandleCalls, 0);
}

TEST_F(FileSystemTest, LaterMountedHandlerWinsAndUnmountKeepsOrder)
{
    PrefixHandler first("p:");
    PrefixHandler second("p:");
    PrefixHandler other("q:");
    FileSystem& fs = GetFileSystem();
    fs.MountHandler(&first);
    fs.MountHandler(&other);
    fs.MountHandler(&second);
    EXPECT_EQ(fs.GetHandlerForPath("p:a"), &second);
    fs.UnmountHandler(&second);
    EXPECT_EQ(fs.GetHandlerForPath("p:a"), &first);
    EXPECT_EQ(fs.MountedHandlers(), (std::vector<FileSystemHandler*> {&first, &other}));
    fs.UnmountHandler(&first);
    fs.UnmountHandler(&other);
}

TEST_F(FileSystemTest, ToAbsoluteKeepsHandledPathsAndJoinsOthersToCurrentDirectory)
{
    PrefixHandler handler("pre:");
    GetFileSystem().MountHandler(&handler);
    EXPECT_EQ(GetFileSystem().ToAbsolute("pre:x/y"), "pre:x/y");
    EXPECT_EQ(GetFileSystem().ToAbsolute("x/y"), LudraStr(P("x/y").c_str()));
    EXPECT_EQ(GetFileSystem().ToAbsolute("/abs"), "/abs");
    EXPECT_TRUE(GetFileSystem().IsAbsoluteFilePath("pre:z"));
    EXPECT_FALSE(GetFileSystem().IsAbsoluteFilePath("z"));
    GetFileSystem().UnmountHandler(&handler);
}

TEST_F(FileSystemTest, EntryStoresSlashesButIsRoutedOnTheGivenPath)
{
    PrefixHandler handler("a\\");
    GetFileSystem().MountHandler(&handler);
    FileSystemEntry entry("a\\b");
    EXPECT_STREQ(entry.Path(), "a/b");
    EXPECT_EQ(entry.Handler(), &handler);
    EXPECT_EQ(handler.lastInitializedPath, "a/b");
    GetFileSystem().UnmountHandler(&handler);
}

TEST_F(FileSystemTest, FilenameIsTheLastComponent)
{
    for (const char* path : {"dir/file", "dir\\file", "file"})
    {
        FileEntryData data;
        ASSERT_TRUE(data.SetPath(path));
        // The entry converts separators; the raw text is checked through the handler.
        EXPECT_STREQ(FileSystemEntry(path).Filename(), "file") << path;
        EXPECT_STREQ(GetFileSystem().LocalFileSystem().Filename(data), "file") << path;
    }
}

TEST_F(FileSystemTest, OverlongPathIsRefusedWithAnErrorInsteadOfCut)
{
    std::string path = P(std::string(kMaxPathLength, 'x'));
    FileSystemEntry entry(path.c_str());
    EXPECT_EQ(entry.Handler(), nullptr);
    EXPECT_STREQ(entry.Path(), "");
    EXPECT_EQ(entry.Data().lastError, kFileErrorPathTooLong);
    EXPECT_FALSE(entry.Exists());
    EXPECT_FALSE(entry.CreateAsDir());
    EXPECT_EQ(filetest::CountLogged("Path is too long"), 1);

    FileAccessor accessor;
    EXPECT_FALSE(accessor.Open(path.c_str(), kWritePermission, kFileAutoBehaviorNone));

    // Exactly the longest storable path is accepted.
    std::string longest = std::string("/") + std::string(kMaxPathLength - 1, 'y');
    EXPECT_NE(FileSystemEntry(longest.c_str()).Handler(), nullptr);
}

TEST_F(FileSystemTest, CopyToReplacesAnExistingDirectoryEntirely)
{
    WriteText("src/a.txt", "alpha");
    WriteText("src/sub/b.txt", "beta");
    WriteText("dst/old.txt", "old");
    FileSystemEntry source(P("src").c_str());
    FileSystemEntry destination(P("dst").c_str());
    ASSERT_TRUE(source.CopyTo(destination));
    EXPECT_EQ(ReadText("dst/a.txt"), "alpha");
    EXPECT_EQ(ReadText("dst/sub/b.txt"), "beta");
    EXPECT_FALSE(std::filesystem::exists(P("dst/old.txt")));
}

TEST_F(FileSystemTest, CopyToOfAnUnreadableSourceKeepsTheDestination)
{
    WriteText("keep.txt", "precious");
    FileSystemEntry missing(P("missing.txt").c_str());
    FileSystemEntry destination(P("keep.txt").c_str());
    EXPECT_FALSE(missing.CopyTo(destination));
    EXPECT_EQ(ReadText("keep.txt"), "precious");
}

TEST_F(FileSystemTest, CopyToAcrossHandlersStreamsTheBytes)
{
    MemoryFileSystem* memory = GetFileSystem().MountMemoryFileSystem();
    static char bytes[] = "in memory";
    memory->CreateFileFromData("mem:/f.bin", bytes, 9, false);
    WriteText("empty.txt", "");

    ASSERT_TRUE(FileSystemEntry("mem:/f.bin").CopyTo(FileSystemEntry(P("out.bin").c_str())));
    EXPECT_EQ(ReadText("out.bin"), "in memory");

    ASSERT_TRUE(FileSystemEntry(P("empty.txt").c_str()).CopyTo(FileSystemEntry("mem:/empty")));
    EXPECT_TRUE(FileSystemEntry("mem:/empty").Exists());
    EXPECT_EQ(FileSystemEntry("mem:/empty").Size(), 0u);
}

TEST_F(FileSystemTest, MoveRenamesLocallyAndCopiesAcrossHandlers)
{
    WriteText("m.txt", "moved");
    ASSERT_TRUE(FileSystemEntry(P("m.txt").c_str()).Move(FileSystemEntry(P("n.txt").c_str())));
    EXPECT_FALSE(std::filesystem::exists(P("m.txt")));
    EXPECT_EQ(ReadText("n.txt"), "moved");

    GetFileSystem().MountMemoryFileSystem();
    ASSERT_TRUE(FileSystemEntry(P("n.txt").c_str()).Move(FileSystemEntry("mem:/n.txt")));
    EXPECT_FALSE(std::filesystem::exists(P("n.txt")));
    EXPECT_EQ(FileSystemEntry("mem:/n.txt").Size(), 5u);
}

TEST_F(FileSystemTest, CreatePathBuildsTheChainAndReportsWhetherItStands)
{
    EXPECT_TRUE(GetFileSystem().CreatePath(P("a/b/c").c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(P("a/b/c")));
    // Existing directories count as created.
    EXPECT_TRUE(GetFileSystem().CreatePath(P("a/b/c").c_str()));
    EXPECT_TRUE(GetFileSystem().CreatePath(P("a/b/d").c_str()));

    WriteText("file", "x");
    EXPECT_FALSE(GetFileSystem().CreatePath(P("file/sub").c_str()));

    GetFileSystem().MountMemoryFileSystem();
    EXPECT_TRUE(GetFileSystem().CreatePath("mem:/x/y"));
    EXPECT_TRUE(FileSystemEntry("mem:/x/y").FolderExists());
}

TEST_F(FileSystemTest, DeletingTheLastMemoryFileUnmountsTheMemoryHandler)
{
    MemoryFileSystem* memory = GetFileSystem().MountMemoryFileSystem();
    EXPECT_EQ(GetFileSystem().MountMemoryFileSystem(), memory);
    EXPECT_EQ(GetFileSystem().MountedHandlers().size(), 1u);
    static char bytes[] = "abc";
    memory->CreateFileFromData("mem:/one", bytes, 3, false);
    EXPECT_EQ(FileSystemEntry("mem:/one").Handler(), memory);

    EXPECT_TRUE(GetFileSystem().Delete("mem:/one", false));
    EXPECT_FALSE(GetFileSystem().IsMounted(memory));
    EXPECT_EQ(FileSystemEntry("mem:/one").Handler(), &GetFileSystem().LocalFileSystem());
}

TEST_F(FileSystemTest, OnlyPathsStartingWithTheMemoryPrefixGoToMemory)
{
    MemoryFileSystem* memory = GetFileSystem().MountMemoryFileSystem();
    EXPECT_EQ(GetFileSystem().GetHandlerForPath("mem:/a"), memory);
    EXPECT_EQ(GetFileSystem().GetHandlerForPath("mem:a"), memory);
    EXPECT_EQ(GetFileSystem().GetHandlerForPath("/data/mem:/a"), &GetFileSystem().LocalFileSystem());
    EXPECT_EQ(GetFileSystem().GetHandlerForPath("xmem:/a"), &GetFileSystem().LocalFileSystem());
}

TEST_F(FileSystemTest, AccessorThatWasNeverOpenedClosesWithTrue)
{
    FileAccessor accessor;
    EXPECT_TRUE(accessor.Close());
    UInt64 count = 7;
    char byte;
    EXPECT_FALSE(accessor.Read(1, &byte, &count));
    EXPECT_EQ(accessor.Size(), 0u);
}

TEST(FileEnumerationFlags, EachBitDropsItsCase)
{
    struct Case
    {
        const char* path;
        bool directory;
        bool hidden;
        uint32_t flags;
        bool dropped;
    };
    const Case cases[] = {
        {"/d/file", false, false, 0, false},
        {"/d/file", false, false, kFileEnumSkipFiles, true},
        {"/d/file", false, false, kFileEnumSkipDirectories, false},
        {"/d/dir", true, false, kFileEnumSkipDirectories, true},
        {"/d/.h", false, true, kFileEnumSkipFiles, false},
        {"/d/.h", false, true, kFileEnumSkipHiddenFiles, true},
        {"/d/.hd", true, true, kFileEnumSkipHiddenFiles, false},
        {"/d/.hd", true, true, kFileEnumSkipHiddenDirectories, true},
        {"/d/.dot", false, false, kFileEnumSkipDotNames, true},
        {"/d/dot", false, false, kFileEnumSkipDotNames, false},
    };
    for (const Case& c : cases)
    {
        FileEntryInfo info {};
        std::strcpy(info.path, c.path);
        info.isDirectory = c.directory;
        info.isHidden = c.hidden;
        EXPECT_EQ(IsFileEntryDroppedByFlags(info, c.flags), c.dropped) << c.path << " " << c.flags;
    }
}
