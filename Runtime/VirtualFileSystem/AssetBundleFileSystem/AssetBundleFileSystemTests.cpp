#include "Runtime/VirtualFileSystem/AssetBundleFileSystem/AssetBundleFileSystem.h"

#include <new>

#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveFileSystem.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveFileSystemStorage.h"
#include "Tests/FileSystemTestFixture.h"
#include "Runtime/VirtualFileSystem/LocalFileSystemiPhone.h"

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
    redirect->AddPath("//x/y", P("one").c_str());
    EXPECT_EQ(redirect->GetRelativeFileSystemPath("//x/y"), "x/y");
    EXPECT_EQ(redirect->GetRelativeFileSystemPath("archive://x/y"), "x/y");
    EXPECT_EQ(FileSystemEntry("archive:/x/y").Size(), 1u);
    redirect->AddPath("archive:/x/y", P("two").c_str());
    EXPECT_EQ(FileSystemEntry("archive:/x/y").Size(), 2u);
    EXPECT_EQ(redirect->ToAbsolute("x/y"), "archive:/x/y");
    EXPECT_EQ(redirect->ToAbsolute("archive:/q"), "archive:/q");
    redirect->RemovePath("x/y");
    EXPECT_FALSE(redirect->IsMountedToGlobalFileSystem());
}

TEST_F(AssetBundleFileSystemTest, BundleFileNamesMustStayInsideTheBundle)
{
    WriteText("bundles/b/sub/ok.bin", "ok");
    const std::string folder = P("bundles/b");
    EXPECT_TRUE(redirect->AddBundleFile("archive:/b/", folder.c_str(), "sub\\.//ok.bin"));
    EXPECT_EQ(std::string(redirect->FindRealPath("archive:/b/sub/ok.bin").c_str()), P("bundles/b/sub/ok.bin"));

    for (const char* bad : {"../escape", "sub/../../escape", "/etc/passwd", "", "..\\x"})
        EXPECT_FALSE(redirect->AddBundleFile("archive:/b/", folder.c_str(), bad)) << bad;
    EXPECT_EQ(filetest::CountLogged("is refused"), 5);
}

TEST_F(AssetBundleFileSystemTest, RedirectToAnotherVirtualPathIsNotFollowed)
{
    redirect->AddPath("archive:/loop", "archive:/loop");
    FileSystemEntry entry("archive:/loop");
    EXPECT_EQ(entry.Handler(), &GetFileSystem().LocalFileSystem());
    EXPECT_FALSE(entry.Exists());
    redirect->RemovePath("archive:/loop");
}

TEST_F(AssetBundleFileSystemTest, RemovingArchivesDropsTheirItemsAndTheDelegate)
{
    redirect->RemoveArchive(nullptr);
    EXPECT_FALSE(redirect->IsMountedToGlobalFileSystem());

    ArchiveFileSystemStorage first("archive:/a/");
    first.AddNode({LudraStr("n2"), 0, 0, 0});
    first.AddNode({LudraStr("n1"), 0, 0, 0});
    ArchiveFileSystemStorage second("archive:/b/");
    second.AddNode({LudraStr("m"), 0, 0, 0});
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
    redirect->RemoveArchive(&second);
    EXPECT_EQ(redirect->GetArchiveFileSystem(), nullptr);
    EXPECT_FALSE(redirect->IsMountedToGlobalFileSystem());

    FileEntryInfoArray items;
    EXPECT_FALSE(first.Enumerate("", nullptr, 0));
    ASSERT_TRUE(first.Enumerate("n", &items, 0));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_STREQ(items[0].path, "n1");
}
