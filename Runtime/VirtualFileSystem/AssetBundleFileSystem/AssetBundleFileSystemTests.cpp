/*
 * Runs a redirector of its own, separate from the shared instance, against real files in the
 * fixture's temporary folder. The tests follow a virtual path through entry creation to the
 * handler that ends up serving it: the local one for mapped paths, the archive delegate for its
 * nodes. They also pin down when the redirector mounts and unmounts itself, which file names and
 * keys it refuses, and who owns the delegate and the storages.
 */
#include "Runtime/VirtualFileSystem/AssetBundleFileSystem/AssetBundleFileSystem.h"

#include <new>

#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveFileSystem.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveFileSystemStorage.h"
#include "Runtime/VirtualFileSystem/LocalFileSystemiPhone.h"
#include "Tests/Runtime/VirtualFileSystem/FileSystemTestFixture.h"

namespace
{
class AssetBundleFileSystemTest : public FileSystemTest
{
protected:
    void SetUp() override
    {
        FileSystemTest::SetUp();
        redirect = new AssetBundleFileSystem(kAssetBundleFileSystemRoot);
    }
    void TearDown() override
    {
        // Deleted before the base shuts the file system down, so that the destructor can still
        // unmount a redirector that a test left mounted.
        delete redirect;
        FileSystemTest::TearDown();
    }
    AssetBundleFileSystem* redirect = nullptr;
};
}

TEST_F(AssetBundleFileSystemTest, MappedVirtualPathReadsTheRealFileAndLastRemovalUnmounts)
{
    WriteText("cache/b1/f1", "bundle bytes");
    redirect->AddPath("archive:/b1/f1", P("cache/b1/f1").c_str());
    EXPECT_TRUE(GetFileSystem().IsMounted(redirect));

    // The rewrite happens while the entry is built, so the entry already shows the real path and
    // the local handler, with no trace of the redirector.
    FileSystemEntry entry("archive:/b1/f1");
    EXPECT_EQ(std::string(entry.Path()), P("cache/b1/f1"));
    EXPECT_EQ(entry.Handler(), &GetFileSystem().LocalFileSystem());
    EXPECT_EQ(entry.Size(), 12u);
    FileAccessor file;
    ASSERT_TRUE(file.Open("archive:/b1/f1", kReadPermission, kFileAutoBehaviorNone));
    char buffer[16] = {};
    UInt64 count = 0;
    ASSERT_TRUE(file.Read(12, buffer, &count));
    EXPECT_EQ(std::string(buffer, count), "bundle bytes");

    // Unmapped paths under the root fall to the local handler and are not found.
    FileSystemEntry other("archive:/b1/none");
    EXPECT_STREQ(other.Path(), "archive:/b1/none");
    EXPECT_FALSE(other.Exists());

    // An unknown key changes nothing: the mapping of f1 is still there and keeps the redirector
    // mounted. Removing f1 empties the map, and that unmounts it.
    redirect->RemovePath("archive:/never-added");
    EXPECT_TRUE(GetFileSystem().IsMounted(redirect));
    redirect->RemovePath("archive:/b1/f1");
    EXPECT_FALSE(GetFileSystem().IsMounted(redirect));
    EXPECT_FALSE(FileSystemEntry("archive:/b1/f1").Exists());

    // Mounting again puts it at the end of the list.
    GetFileSystem().MountMemoryFileSystem();
    redirect->AddPath("archive:/b1/f1", P("cache/b1/f1").c_str());
    EXPECT_EQ(GetFileSystem().MountedHandlers().back(), redirect);
    redirect->RemovePath("archive:/b1/f1");
}

TEST_F(AssetBundleFileSystemTest, KeysAreRelativeAndTheLastMappingWins)
{
    WriteText("one", "1");
    WriteText("two", "22");
    // This spelling lacks the root, yet its leading slashes are dropped and the key is "x/y", the
    // same one the later calls use. The file sizes 1 and 2 tell which mapping is in force.
    redirect->AddPath("//x/y", P("one").c_str());
    EXPECT_EQ(redirect->GetRelativeFileSystemPath("//x/y"), "x/y");
    EXPECT_EQ(redirect->GetRelativeFileSystemPath("archive://x/y"), "x/y");
    EXPECT_EQ(FileSystemEntry("archive:/x/y").Size(), 1u);
    redirect->AddPath("archive:/x/y", P("two").c_str());
    EXPECT_EQ(FileSystemEntry("archive:/x/y").Size(), 2u);
    EXPECT_EQ(redirect->ToAbsolute("x/y"), "archive:/x/y");
    EXPECT_EQ(redirect->ToAbsolute("archive:/q"), "archive:/q");
    // A single removal is enough to unmount, which shows that the two AddPath calls shared one
    // key.
    redirect->RemovePath("x/y");
    EXPECT_FALSE(redirect->IsMountedToGlobalFileSystem());
}

TEST_F(AssetBundleFileSystemTest, BundleFileNamesMustStayInsideTheBundle)
{
    WriteText("bundles/b/sub/ok.bin", "ok");
    const std::string folder = P("bundles/b");
    // The backslash becomes a slash, then the "." and the empty component are dropped, which
    // leaves "sub/ok.bin".
    EXPECT_TRUE(redirect->AddBundleFile("archive:/b/", folder.c_str(), "sub\\.//ok.bin"));
    EXPECT_EQ(std::string(redirect->FindRealPath("archive:/b/sub/ok.bin").c_str()), P("bundles/b/sub/ok.bin"));

    // Three names contain a ".." component, one of them only after its backslash is converted; one
    // is absolute and one is empty. Each logs one error, hence the count of 5 below.
    for (const char* bad : {"../escape", "sub/../../escape", "/etc/passwd", "", "..\\x"})
        EXPECT_FALSE(redirect->AddBundleFile("archive:/b/", folder.c_str(), bad)) << bad;
    EXPECT_EQ(filetest::CountLogged("is refused"), 5);
}

TEST_F(AssetBundleFileSystemTest, RedirectToAnotherVirtualPathIsNotFollowed)
{
    // The real path leads back to the redirector itself, so the local handler is put in its place
    // and looks for a file literally called "archive:/loop".
    redirect->AddPath("archive:/loop", "archive:/loop");
    FileSystemEntry entry("archive:/loop");
    EXPECT_EQ(entry.Handler(), &GetFileSystem().LocalFileSystem());
    EXPECT_FALSE(entry.Exists());
    redirect->RemovePath("archive:/loop");
}

TEST_F(AssetBundleFileSystemTest, RemovingArchivesDropsTheirItemsAndTheDelegate)
{
    // Without a delegate there is nothing to detach, and the call must neither crash nor mount
    // anything.
    redirect->RemoveArchive(nullptr);
    EXPECT_FALSE(redirect->IsMountedToGlobalFileSystem());

    ArchiveFileSystemStorage first("archive:/a/");
    // Added out of order on purpose: the enumeration at the end expects n1 first.
    first.AddNode({LudraStr("n2"), 0, 0, 0});
    first.AddNode({LudraStr("n1"), 0, 0, 0});
    ArchiveFileSystemStorage second("archive:/b/");
    second.AddNode({LudraStr("m"), 0, 0, 0});
    // Allocated this way because the redirector takes ownership and releases it with
    // free_alloc_internal under kMemFile; a plain new would not match.
    void* memory = malloc_internal(sizeof(ArchiveFileSystem), alignof(ArchiveFileSystem), kMemFile, 0, "", 0);
    ArchiveFileSystem* archive = new (memory) ArchiveFileSystem();
    archive->MountArchive(&first);
    archive->MountArchive(&second);
    redirect->SetArchiveFileSystem(archive);
    redirect->MountToGlobalFileSystem();

    EXPECT_TRUE(archive->HasItem("archive:/a/n1"));
    redirect->RemoveArchive(&first);
    EXPECT_FALSE(archive->HasItem("archive:/a/n1"));
    EXPECT_TRUE(archive->HasItem("archive:/b/m"));
    EXPECT_TRUE(redirect->IsMountedToGlobalFileSystem());
    // With the last archive gone and no mappings, this one call deletes the delegate and unmounts
    // the redirector. The archive pointer dangles from here on, so the checks go through redirect.
    redirect->RemoveArchive(&second);
    EXPECT_EQ(redirect->GetArchiveFileSystem(), nullptr);
    EXPECT_FALSE(redirect->IsMountedToGlobalFileSystem());

    FileEntryInfoArray items;
    // The storage still works after its removal, since the redirector never owned it.
    EXPECT_FALSE(first.Enumerate("", nullptr, 0));
    ASSERT_TRUE(first.Enumerate("n", &items, 0));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_STREQ(items[0].path, "n1");
}

TEST_F(AssetBundleFileSystemTest, UnmappedPathsGoToTheArchiveDelegateWhichServesItsNodes)
{
    // Two nodes stored one after the other in the archive file.
    WriteText("cache/pack.arc", "HEADfirst nodesecond");
    ArchiveFileSystemStorage storage("archive:/pack/", P("cache/pack.arc").c_str());
    // The text is "HEAD" in bytes 0 to 3, "first node" in 4 to 13 and "second" in 14 to 19, which
    // gives the offsets and sizes used here.
    storage.AddNode({LudraStr("one.bin"), 4, 10, 0});
    storage.AddNode({LudraStr("two.bin"), 14, 6, 0});
    void* memory = malloc_internal(sizeof(ArchiveFileSystem), alignof(ArchiveFileSystem), kMemFile, 0, "", 0);
    ArchiveFileSystem* archive = new (memory) ArchiveFileSystem();
    archive->MountArchive(&storage);
    redirect->SetArchiveFileSystem(archive);
    redirect->MountToGlobalFileSystem();

    {
        // Entries go before their handler does.
        FileSystemEntry entry("archive:/pack/one.bin");
        EXPECT_EQ(entry.Handler(), archive);
        EXPECT_TRUE(entry.Exists());
        EXPECT_EQ(entry.Size(), 10u);
        FileAccessor file;
        ASSERT_TRUE(file.Open("archive:/pack/one.bin", kReadPermission, kFileAutoBehaviorNone));
        char buffer[32] = {};
        UInt64 count = 0;
        // Asks for 32 bytes but gets 10: the read stops at the end of the node and does not run on
        // into "second".
        ASSERT_TRUE(file.Read(sizeof(buffer), buffer, &count));
        EXPECT_EQ(std::string(buffer, count), "first node");
        ASSERT_TRUE(file.Seek(6, kFileOriginBegin));
        ASSERT_TRUE(file.Read(sizeof(buffer), buffer, &count));
        EXPECT_EQ(std::string(buffer, count), "node");
        // One past the node's size of 10 is refused, although the archive file itself goes on.
        EXPECT_FALSE(file.Seek(11, kFileOriginBegin));
        // An offset from the end counts backwards here: 10 - 4 = 6, the same place as the seek to
        // 6 above.
        ASSERT_TRUE(file.Seek(4, kFileOriginEnd));
        ASSERT_TRUE(file.Read(sizeof(buffer), buffer, &count));
        EXPECT_EQ(std::string(buffer, count), "node");
        // The position is relative to the node, so byte 1 is the "i" of "first", which is byte 5
        // of the archive file.
        ASSERT_TRUE(file.Read(1, 5, buffer, &count));
        EXPECT_EQ(std::string(buffer, count), "irst ");
        EXPECT_FALSE(file.Write(1, "x", &count));

        FileEntryInfoArray items;
        // The prefix may end inside a name: "t" selects two.bin and leaves out one.bin. Results
        // carry the full virtual path.
        ASSERT_TRUE(archive->Enumerate("archive:/pack/t", items, false, nullptr, 0));
        ASSERT_EQ(items.size(), 1u);
        EXPECT_STREQ(items[0].path, "archive:/pack/two.bin");

        // A path the archive lacks falls to the local handler; a mapped path
        // still goes to its real file first.
        FileSystemEntry missing("archive:/pack/none");
        EXPECT_EQ(missing.Handler(), &GetFileSystem().LocalFileSystem());
        EXPECT_FALSE(missing.Exists());
        WriteText("real", "mapped");
        redirect->AddPath("archive:/pack/two.bin", P("real").c_str());
        EXPECT_EQ(FileSystemEntry("archive:/pack/two.bin").Size(), 6u);
        // Both "mapped" and "second" are 6 bytes long, so it is the handler that proves the
        // mapping won over the node.
        EXPECT_EQ(FileSystemEntry("archive:/pack/two.bin").Handler(), &GetFileSystem().LocalFileSystem());
        redirect->RemovePath("archive:/pack/two.bin");

        // An entry left open across its storage's unmounting reads nothing more.
        archive->UnmountArchive(&storage);
        // The storage was detached on the delegate directly, because RemoveArchive would also have
        // deleted the delegate that the open file still uses.
        EXPECT_FALSE(file.Read(0, 4, buffer, &count));
        EXPECT_EQ(count, 0u);
        file.Close();
    }
    // The storage is already detached, but the call still finds the delegate without archives and
    // deletes it.
    redirect->RemoveArchive(&storage);
    EXPECT_EQ(redirect->GetArchiveFileSystem(), nullptr);
    EXPECT_FALSE(redirect->IsMountedToGlobalFileSystem());
}

TEST_F(AssetBundleFileSystemTest, TheMapsReservedKeysAreNeverMapped)
{
    // The root itself is the map's empty key and "<>" its deleted key.
    WriteText("f", "x");
    for (const char* path : {"archive:/", "archive://", "", "archive:/<>", "<>"})
    {
        redirect->AddPath(path, P("f").c_str());
        // AddPath returns before it mounts, so a refused key leaves no mounted but empty
        // redirector behind.
        EXPECT_FALSE(redirect->IsMountedToGlobalFileSystem()) << path;
        EXPECT_TRUE(redirect->FindRealPath(path).empty()) << path;
        redirect->RemovePath(path);
    }
    // The name is refused on its own, although with the prefix the key would have been "b/<>".
    EXPECT_FALSE(redirect->AddBundleFile("archive:/b/", P("").c_str(), "<>"));
    EXPECT_TRUE(redirect->AddBundleFile("archive:/", P("").c_str(), "f"));
    EXPECT_EQ(FileSystemEntry("archive:/f").Size(), 1u);
    redirect->RemovePath("archive:/f");
    EXPECT_FALSE(redirect->IsMountedToGlobalFileSystem());
}
