/*
 * Checks which moves are refused and which go through, that folder lookups come back empty without
 * a file system, and how clock ticks turn into nanoseconds.
 */
#include "Runtime/File/FileUtilities.h"

#include "Runtime/File/ApplicationSpecificPersistentDataPath.h"
#include "Runtime/VirtualFileSystem/VirtualFileSystem.h"

#include "Runtime/Profiler/TimeHelper.h"
#include "Tests/Runtime/VirtualFileSystem/FileSystemTestFixture.h"

TEST_F(FileSystemTest, MoveFileOrDirectoryChecksTheDestinationFirst)
{
    WriteText("src.txt", "data");
    WriteText("dir/inside.txt", "x");
    // Into a folder that does not exist: the source is untouched.
    EXPECT_FALSE(MoveFileOrDirectory(P("src.txt").c_str(), P("nowhere/dst.txt").c_str()));
    EXPECT_EQ(ReadText("src.txt"), "data");
    // Onto an existing directory.
    EXPECT_FALSE(MoveFileOrDirectory(P("src.txt").c_str(), P("dir").c_str()));
    EXPECT_TRUE(MoveFileOrDirectory(P("src.txt").c_str(), P("dir/moved.txt").c_str()));
    EXPECT_EQ(ReadText("dir/moved.txt"), "data");
    // A change of letter case alone is always attempted.
    EXPECT_TRUE(MoveFileOrDirectory(P("dir").c_str(), P("DIR").c_str()));
    EXPECT_EQ(ReadText("DIR/moved.txt"), "data");
    EXPECT_EQ(GetApplicationFolder(), LudraStr((m_Root + "/app").c_str()));
    EXPECT_EQ(GetStreamingAssetsPath(), LudraStr((m_Root + "/app/Data/Raw").c_str()));
}

TEST(ApplicationFolders, EmptyWhileNoFileSystemRuns)
{
    // An ASSERT, since the empty paths below are expected only while no file system exists. This
    // is a plain TEST with no fixture to start one.
    ASSERT_EQ(GetFileSystemPtr(), nullptr);
    EXPECT_EQ(GetApplicationFolder(), LudraStr());
    EXPECT_EQ(GetAppDataPath(), LudraStr());
    EXPECT_EQ(GetStreamingAssetsPath(), LudraStr());
}

TEST(TimeHelper, TicksScaleByTheTimeBase)
{
    // 3 ticks * 125 / 3 gives 125 nanoseconds; the next line checks that a tick count beyond 32
    // bits is not cut off.
    EXPECT_EQ(TicksToNanoseconds(3, 125, 3), 125u);
    EXPECT_EQ(TicksToNanoseconds(1ull << 40, 1, 1), 1ull << 40);
    EXPECT_EQ(GetProfileTime(42), 42u);
}
