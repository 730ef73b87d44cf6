/*
 * Exercises the in-memory file system mostly through FileAccessor and FileSystemEntry, as other
 * code would use it, and calls the handler directly where it needs CreateFileFromData, KeyForPath
 * or Enumerate. The fixture mounts the file system before each test; Put writes a whole file and
 * List turns a listing into plain strings for comparison. The last test leaves the file system out
 * and runs threads against the block data itself.
 */
#include "Runtime/VirtualFileSystem/MemoryFileSystem/MemoryFileSystem.h"

#include <algorithm>
#include <cstring>
#include <thread>

#include "Runtime/VirtualFileSystem/MemoryFileSystem/MemoryFile.h"
#include "Tests/Runtime/VirtualFileSystem/FileSystemTestFixture.h"

namespace
{
class MemoryFileSystemTest : public FileSystemTest
{
protected:
    void SetUp() override
    {
        FileSystemTest::SetUp();
        memory = GetFileSystem().MountMemoryFileSystem();
    }

    // The accessor closes as it goes out of scope, which the tests rely on: while the node is
    // still being written, opening it again would fail. A failed ASSERT here leaves only this
    // helper, not the test that called it.
    void Put(const char* path, const std::string& text)
    {
        FileAccessor file;
        ASSERT_TRUE(file.Open(path, kWritePermission, kFileAutoBehaviorNone));
        UInt64 written = 0;
        ASSERT_TRUE(file.Write(text.size(), text.data(), &written));
    }

    std::vector<std::string> List(const char* path, bool recursive, uint32_t flags = 0)
    {
        FileEntryInfoArray items;
        // EXPECT rather than ASSERT, because the fatal form returns without a value and so cannot
        // be used in a function with a result.
        EXPECT_TRUE(memory->Enumerate(path, items, recursive, nullptr, flags));
        std::vector<std::string> paths;
        for (const FileEntryInfo& item : items)
            paths.push_back(item.path);
        return paths;
    }

    MemoryFileSystem* memory = nullptr;
};
}

TEST_F(MemoryFileSystemTest, NamesAreCaseFoldedAndParentsAreNotMade)
{
    // Static because the file system wraps these bytes without copying them, and they must outlive
    // the node. The size of 7 leaves out the terminating zero.
    static char bytes[] = "payload";
    ASSERT_TRUE(memory->CreateFileFromData("mem:/A/B.bin", bytes, 7, false));
    FileAccessor file;
    ASSERT_TRUE(file.Open("mem:/a/b.bin", kReadPermission, kFileAutoBehaviorNone));
    char buffer[8] = {};
    UInt64 count = 0;
    EXPECT_TRUE(file.Read(7, buffer, &count));
    EXPECT_EQ(std::string(buffer, count), "payload");
    // Creating "a/b.bin" adds just that one key, so its directory is not found.
    EXPECT_FALSE(FileSystemEntry("mem:/a").Exists());
    EXPECT_TRUE(FileSystemEntry("mem:data").Handler() == memory);
    EXPECT_EQ(memory->KeyForPath("mem:/Data/X"), memory->KeyForPath("mem:data/x"));
}

TEST_F(MemoryFileSystemTest, ReadersShareAWriterExcludesWritersAndReaders)
{
    Put("mem:/f", "0123456789");
    FileAccessor reader1, reader2, writer, writer2, lateReader;
    EXPECT_TRUE(reader1.Open("mem:/f", kReadPermission, kFileAutoBehaviorNone));
    EXPECT_TRUE(reader2.Open("mem:/f", kReadPermission, kFileAutoBehaviorNone));
    // Allowed although two readers are open: only a node in the writing state refuses a writer.
    // Read-write access also leaves the contents in place, unlike kWritePermission.
    EXPECT_TRUE(writer.Open("mem:/f", kReadWritePermission, kFileAutoBehaviorNone));
    EXPECT_TRUE(FileSystemEntry("mem:/f").IsLocked());
    EXPECT_FALSE(writer2.Open("mem:/f", kWritePermission, kFileAutoBehaviorNone));
    EXPECT_FALSE(lateReader.Open("mem:/f", kReadPermission, kFileAutoBehaviorNone));

    // Idle again once the last holder has closed.
    EXPECT_TRUE(writer.Close());
    // With the writer gone, the readers' references still keep the node in the writing state; it
    // becomes idle at the second of these closes.
    EXPECT_TRUE(reader1.Close());
    EXPECT_TRUE(reader2.Close());
    EXPECT_FALSE(FileSystemEntry("mem:/f").IsLocked());
    FileAccessor again;
    EXPECT_TRUE(again.Open("mem:/f", kWritePermission, kFileAutoBehaviorNone));
    // Opening with kWritePermission cuts the ten old bytes to none.
    EXPECT_EQ(again.Size(), 0u);
}

TEST_F(MemoryFileSystemTest, AppendAndSeek)
{
    Put("mem:/ten", "0123456789");
    FileAccessor file;
    ASSERT_TRUE(file.Open("mem:/ten", kAppendPermission, kFileAutoBehaviorNone));
    // Append opens with the position at the end, so the next write lands at offset 10 and the file
    // grows to 11 bytes.
    EXPECT_EQ(file.Position(), 10u);
    UInt64 written = 0;
    ASSERT_TRUE(file.Write(1, "X", &written));
    EXPECT_EQ(file.Size(), 11u);

    FileAccessor reader;
    ASSERT_TRUE(file.Close());
    ASSERT_TRUE(reader.Open("mem:/ten", kReadPermission, kFileAutoBehaviorNone));
    // From the end, the offset counts backwards: 11 - 3 = 8.
    EXPECT_TRUE(reader.Seek(3, kFileOriginEnd));
    EXPECT_EQ(reader.Position(), 8u);
    // Offset 12 is past the 11 bytes, so the seek fails and must leave the position at 8.
    EXPECT_FALSE(reader.Seek(12, kFileOriginBegin));
    EXPECT_EQ(reader.Position(), 8u);
    EXPECT_TRUE(reader.Seek(2, kFileOriginCurrent));
    EXPECT_EQ(reader.Position(), 10u);
    // A reader may not write.
    EXPECT_FALSE(reader.Write(1, "y", &written));
}

TEST_F(MemoryFileSystemTest, MultiBlockFileTruncatedKeepsItsFirstBytes)
{
    // With the default block size of 4096 this takes three blocks. The pattern repeats every 26
    // bytes, which does not divide 4096, so each block starts on a different letter and swapped
    // blocks would show.
    std::string data(10000, '\0');
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>('a' + i % 26);
    Put("mem:/big", data);
    FileSystemEntry entry("mem:/big");
    EXPECT_EQ(entry.Size(), 10000u);

    FileAccessor file;
    ASSERT_TRUE(file.Open("mem:/big", kReadWritePermission, kFileAutoBehaviorNone));
    std::string back(10000, '\0');
    UInt64 count = 0;
    ASSERT_TRUE(file.Read(0, 10000, back.data(), &count));
    EXPECT_EQ(back, data);

    // The new end lies inside the second block, which covers bytes 4096 to 8191.
    ASSERT_TRUE(entry.Handler()->SetLength(file.Data(), 5000));
    char buffer[100];
    ASSERT_TRUE(file.Read(4950, 100, buffer, &count));
    // Only 5000 - 4950 bytes are left. A read cut short by the end of the file still succeeds and
    // reports the smaller count.
    EXPECT_EQ(count, 50u);
    EXPECT_EQ(std::string(buffer, 50), data.substr(4950, 50));

    // Writing into the middle keeps the blocks after it.
    ASSERT_TRUE(file.Write(10, 3, "XYZ", &count));
    ASSERT_TRUE(file.Read(4990, 10, buffer, &count));
    EXPECT_EQ(std::string(buffer, 10), data.substr(4990, 10));

    // A gap written past the end reads as zeros.
    ASSERT_TRUE(file.Write(9000, 1, "!", &count));
    // Offset 6000 held letters before the cut and falls in the same block as the last byte kept,
    // so zeros here prove that old bytes do not come back when the file grows again.
    ASSERT_TRUE(file.Read(6000, 4, buffer, &count));
    EXPECT_EQ(std::string(buffer, 4), std::string(4, '\0'));
}

TEST_F(MemoryFileSystemTest, RecursiveDeleteKeepsSiblingsWithASharedPrefix)
{
    // Directories are made explicitly, since Put creates no parents, and without a node for "a"
    // there would be nothing to delete.
    for (const char* dir : {"mem:/a", "mem:/a/y"})
        ASSERT_TRUE(FileSystemEntry(dir).CreateAsDir());
    Put("mem:/a/x", "1");
    Put("mem:/a/y/z", "2");
    Put("mem:/ab", "3");
    // The two siblings sort on either side of the run of "a/" keys: "-" comes before "/" and "b"
    // after it. Together they check both ends of the range that Delete clears.
    Put("mem:/a-b", "4");

    // A directory with contents is refused as a whole, so its files must still be there.
    EXPECT_FALSE(FileSystemEntry("mem:/a").Delete(false));
    EXPECT_TRUE(FileSystemEntry("mem:/a/x").Exists());
    EXPECT_TRUE(FileSystemEntry("mem:/a").Delete(true));
    EXPECT_FALSE(FileSystemEntry("mem:/a/x").Exists());
    EXPECT_FALSE(FileSystemEntry("mem:/a/y/z").Exists());
    EXPECT_TRUE(FileSystemEntry("mem:/ab").Exists());
    EXPECT_TRUE(FileSystemEntry("mem:/a-b").Exists());
    // The root cannot be deleted, not even recursively.
    EXPECT_FALSE(FileSystemEntry("mem:/").Delete(true));
    EXPECT_FALSE(FileSystemEntry("mem:/nothing").Delete(true));
}

TEST_F(MemoryFileSystemTest, EnumerateListsChildrenOnly)
{
    ASSERT_TRUE(FileSystemEntry("mem:/a").CreateAsDir());
    ASSERT_TRUE(FileSystemEntry("mem:/a/d").CreateAsDir());
    Put("mem:/a/x", "1");
    Put("mem:/a/d/deep", "1");
    Put("mem:/ab", "2");

    // "a/d/deep" lies one level too deep and "ab" merely shares the first letter, so neither is
    // listed.
    EXPECT_EQ(List("mem:/a", false), (std::vector<std::string> {"mem:/a/d", "mem:/a/x"}));
    // A trailing slash on the path makes no difference.
    EXPECT_EQ(List("mem:/a/", true), (std::vector<std::string> {"mem:/a/d", "mem:/a/d/deep", "mem:/a/x"}));
    EXPECT_EQ(List("a", false), (std::vector<std::string> {"a/d", "a/x"}));
    EXPECT_EQ(List("mem:/", false), (std::vector<std::string> {"mem:/a", "mem:/ab"}));

    FileEntryInfoArray items;
    EXPECT_FALSE(memory->Enumerate("mem:/missing", items, false, nullptr, 0));
    // The failed call before this added nothing, so the same array can be reused and must hold
    // just the one file.
    ASSERT_TRUE(memory->Enumerate("mem:/a", items, false, nullptr, kFileEnumSkipDirectories));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_STREQ(items[0].path, "mem:/a/x");
}

// A recursive listing is the map walked in key order, each node judged on
// its own: a name with a character sorting before "/" comes between a
// directory and its contents, and a directory the flags drop still has its
// contents listed.
TEST_F(MemoryFileSystemTest, RecursiveListingIsInKeyOrderAndFiltersNodeByNode)
{
    ASSERT_TRUE(FileSystemEntry("mem:/a").CreateAsDir());
    ASSERT_TRUE(FileSystemEntry("mem:/a/d").CreateAsDir());
    Put("mem:/a/d/deep", "1");
    Put("mem:/a/d!x", "2");
    Put("mem:/a/x", "3");

    const struct
    {
        uint32_t flags;
        std::vector<std::string> paths;
    } cases[] = {
        {0, {"mem:/a/d", "mem:/a/d!x", "mem:/a/d/deep", "mem:/a/x"}},
        {kFileEnumSkipDirectories, {"mem:/a/d!x", "mem:/a/d/deep", "mem:/a/x"}},
    };
    // The flags go into the failure message because both cases share this one check.
    for (const auto& c : cases)
        EXPECT_EQ(List("mem:/a", true, c.flags), c.paths) << "flags " << c.flags;
}

TEST_F(MemoryFileSystemTest, WriteIntoACallersBufferStopsAtItsEndAndSaysSo)
{
    // Seven letters and the terminating zero fill all eight bytes, and the file covers the zero as
    // well.
    static char buffer[8] = "abcdefg";
    ASSERT_TRUE(memory->CreateFileFromData("mem:/fixed", buffer, 8, false));
    FileAccessor file;
    ASSERT_TRUE(file.Open("mem:/fixed", kReadWritePermission, kFileAutoBehaviorNone));
    // A value no write here could report, so a count that was never set would be noticed.
    UInt64 written = 99;
    // Only offsets 6 and 7 are left in the borrowed buffer, which cannot grow. "WX" is stored, the
    // count says 2, and the result is false because the write was incomplete.
    EXPECT_FALSE(file.Write(6, 4, "WXYZ", &written));
    EXPECT_EQ(written, 2u);
    // The terminating zero has been overwritten by now, so both strings are built with an explicit
    // length.
    EXPECT_EQ(std::string(buffer, 8), std::string("abcdefWX", 8));
    EXPECT_FALSE(file.Write(8, 1, "!", &written));
    EXPECT_EQ(written, 0u);
    EXPECT_TRUE(file.Write(0, 2, "AB", &written));
    EXPECT_EQ(file.Size(), 8u);
}

TEST_F(MemoryFileSystemTest, OwnedDataIsFreedAndDeletedOpenFileStaysReadable)
{
    // Allocated under kMemFile because the file system frees an owned buffer under that label.
    void* owned = malloc_internal(4, 16, kMemFile, 0, "", __LINE__);
    std::memcpy(owned, "own!", 4);
    ASSERT_TRUE(memory->CreateFileFromData("mem:/owned", owned, 4, true));
    Put("mem:/other", "keep");

    FileAccessor reader;
    ASSERT_TRUE(reader.Open("mem:/owned", kReadPermission, kFileAutoBehaviorNone));
    // Delete drops the node and its reference, while the open reader holds one of its own; the
    // bytes must last until that reader closes.
    EXPECT_TRUE(FileSystemEntry("mem:/owned").Delete(false));
    char bytes[4];
    UInt64 count = 0;
    EXPECT_TRUE(reader.Read(0, 4, bytes, &count));
    EXPECT_EQ(std::string(bytes, 4), "own!");
    EXPECT_TRUE(GetFileSystem().IsMounted(memory));
}

TEST_F(MemoryFileSystemTest, CreateAsFileAndDirRefuseExistingNodes)
{
    FileSystemEntry file("mem:/new");
    EXPECT_TRUE(file.Handler()->CreateAsFile(file.Data()));
    EXPECT_FALSE(file.Handler()->CreateAsFile(file.Data()));
    // A name can be taken once, whatever its kind: the file blocks a directory of the same name.
    EXPECT_FALSE(file.CreateAsDir());
    EXPECT_FALSE(file.IsDir());
    FileSystemEntry dir("mem:/dir");
    EXPECT_TRUE(dir.CreateAsDir());
    EXPECT_TRUE(dir.FolderExists());
    FileAccessor writer;
    // A directory has no data to write to, so this fails, while the read below opens it as an
    // empty file.
    EXPECT_FALSE(writer.Open("mem:/dir", kWritePermission, kFileAutoBehaviorNone));
    FileAccessor reader;
    EXPECT_TRUE(reader.Open("mem:/dir", kReadPermission, kFileAutoBehaviorNone));
    EXPECT_EQ(reader.Size(), 0u);
    LudraStr parent;
    FileSystemEntry child("mem:/dir/c");
    // The child itself was never created; Parent only needs the node of "mem:/dir".
    EXPECT_TRUE(child.Handler()->Parent(child.Data(), parent));
    EXPECT_EQ(parent, "mem:/dir");
}

TEST(MemoryFileData, ConcurrentReadersAndAWriterSeeWholeBlocks)
{
    MultiBlocksMemoryFileData* data = NewMultiBlocksMemoryFileData(kMemFile);
    // Every byte is the same from the start, so a reader that runs before the first write also
    // sees a uniform block.
    std::vector<uint8_t> pattern(4096 * 3, 7);
    data->Write(0, pattern.size(), pattern.data());
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        // Thread 0 rewrites the middle block with one repeated value per round, from 0 to 199, and
        // the other three read it. A mixed block would mean that a read had overlapped a write, so
        // each call must hold the data's lock for its whole copy.
        threads.emplace_back([data, t] {
            std::vector<uint8_t> block(4096);
            for (int i = 0; i < 200; ++i)
            {
                if (t == 0)
                {
                    std::fill(block.begin(), block.end(), static_cast<uint8_t>(i));
                    data->Write(4096, block.size(), block.data());
                }
                else
                {
                    data->Read(4096, block.size(), block.data());
                    EXPECT_TRUE(std::all_of(block.begin(), block.end(), [&](uint8_t b) { return b == block[0]; }));
                }
            }
        });
    }
    // All threads use the raw pointer without a reference of their own, so they must end before
    // the single reference is released.
    for (std::thread& thread : threads)
        thread.join();
    // The writes stayed within the three blocks, so the size is unchanged.
    EXPECT_EQ(data->Size(), pattern.size());
    data->ReleaseData();
}
