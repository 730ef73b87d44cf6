#include "Runtime/WebStream/CachingManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "PlatformDependent/CommonApple/DeviceSettings.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

namespace fs = std::filesystem;

namespace
{
class CachingManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = ::testing::TempDir() + "ludra_cache_XXXXXX";
        m_Root = mkdtemp(pattern.data());
    }
    void TearDown() override { fs::remove_all(m_Root); }

    // An item of `size` bytes last used `daysAgo` days ago.
    std::string Item(const std::string& name, int daysAgo, size_t size)
    {
        const std::string folder = m_Root + "/Shared/" + name;
        fs::create_directories(folder);
        std::ofstream(folder + "/data", std::ios::binary) << std::string(size, 'x');
        CachingManager::WriteInfoFile(folder, {"data"}, CachingManager::GenerateTimeStamp() - daysAgo * 86400);
        return folder;
    }

    std::string m_Root;
};

TEST_F(CachingManagerTest, ItemNamesIgnoreFoldersAndQueriesButNotTheVersion)
{
    const Hash128 zero;
    const std::string a = Cache::URLToPath("http://one.example/a/b/bundle.assetbundle?v=1", zero);
    EXPECT_EQ(a, Cache::URLToPath("https://two.example/other/bundle.assetbundle", zero));
    EXPECT_EQ(a.size(), 40u);
    EXPECT_EQ(a, GenerateHash("bundle.assetbundle", 18));
    Hash128 version;
    version.bytes[0] = 1;
    EXPECT_NE(a, Cache::URLToPath("http://one.example/bundle.assetbundle", version));
    // SHA-1 of "abc", lower case.
    EXPECT_EQ(GenerateHash("abc", 3), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

TEST_F(CachingManagerTest, TheIndexDeletesItemsIdleFor150DaysAndCountsTheRest)
{
    const std::string old = Item("old", 151, 100);
    const std::string kept = Item("kept", 149, 250);
    const std::string unknown = m_Root + "/Shared/noinfo";
    fs::create_directories(unknown);
    std::ofstream(unknown + "/data") << "12345";
    CachingManager manager(m_Root);
    manager.GetCurrentCache().WaitUntilReady();
    EXPECT_TRUE(manager.GetCurrentCache().IsReady());
    EXPECT_FALSE(fs::exists(old));
    EXPECT_TRUE(fs::exists(kept));
    EXPECT_TRUE(fs::exists(unknown));  // unreadable info: time 0, never expires
    // Sizes count every file, the info file included.
    EXPECT_EQ(manager.GetCurrentCache().GetUsedBytes(), fs::file_size(kept + "/data") + fs::file_size(kept + "/__info") + 5);
    std::ifstream info(m_Root + "/Shared/__info");
    long long expiration = 0;
    int version = 0;
    info >> expiration >> version;
    EXPECT_GT(expiration, CachingManager::GenerateTimeStamp());
    EXPECT_EQ(version, 1);
}

TEST_F(CachingManagerTest, FreeingSpaceGoesOldestFirstAndSkipsHeldAndUsedItems)
{
    Cache cache(m_Root, "Shared", 1000);
    const std::string oldest = Item("a", 10, 100);
    const std::string held = Item("b", 9, 100);
    const std::string used = Item("c", 8, 100);
    const std::string newer = Item("d", 7, 100);
    const std::string newest = Item("e", 6, 100);
    for (const std::string& folder : {oldest, held, used, newer, newest})
        cache.AddToCache(folder, 180);
    EXPECT_EQ(cache.GetUsedBytes(), 900u);
    CacheLockFile lock;
    ASSERT_TRUE(lock.Open(held + "/__lock"));
    cache.MarkInUse(used);
    EXPECT_TRUE(cache.FreeSpace(300));  // 100 free: two items must go
    EXPECT_FALSE(fs::exists(oldest));
    EXPECT_TRUE(fs::exists(held));
    EXPECT_TRUE(fs::exists(used));
    EXPECT_FALSE(fs::exists(newer));
    EXPECT_TRUE(fs::exists(newest));
    EXPECT_EQ(cache.GetUsedBytes(), 540u);
    // Nothing more can go but the newest: 1000 cannot be freed.
    EXPECT_FALSE(cache.FreeSpace(1000));
    EXPECT_FALSE(fs::exists(newest));
    EXPECT_TRUE(fs::exists(held));
    cache.DidUnload(used);
    lock.Close();
    EXPECT_TRUE(cache.FreeSpace(1000));

    // Used above the maximum leaves no room at all.
    Cache full(m_Root, "Full", 100);
    full.AddToCache(Item("f", 1, 10), 500);
    CacheLockFile fullLock;
    ASSERT_TRUE(fullLock.Open(m_Root + "/Shared/f/__lock"));
    EXPECT_FALSE(full.FreeSpace(1));
}

TEST_F(CachingManagerTest, InformationFilesAndTheTemporaryFolder)
{
    const std::string folder = m_Root + "/item";
    fs::create_directories(folder);
    EXPECT_GT(CachingManager::WriteInfoFile(folder, {"CAB-1", "CAB-1.resS"}, 1234), 0u);
    int32_t time = 0;
    std::vector<std::string> names;
    ASSERT_TRUE(CachingManager::ReadInfoFile(folder, &time, &names));
    EXPECT_EQ(time, 1234);
    EXPECT_EQ(names, (std::vector<std::string>{"CAB-1", "CAB-1.resS"}));
    const struct
    {
        const char* text;
        bool valid;
    } cases[] = {
        {"1\n5\n1\na\n", false},              // the marker must be negative
        {"-1\n5\n", false},                   // lines 2 and 3 must exist
        {"-1\n5\n0\n", false},                // no names when names are asked for
        {"-1\n5\n3\na\nb\n", false},          // fewer names than counted
        {"-1\n5\n1\na\nextra\n", true},       // names past the count are ignored
        {"-1\n5\n4000000000\na\n", false},    // a huge count sizes nothing
        {"-1\n5\n1\n../outside\n", false},    // names stay inside the item
        {"-1\n5\n1\n/etc/passwd\n", false},
    };
    for (const auto& item : cases)
    {
        std::ofstream(folder + "/__info", std::ios::binary | std::ios::trunc) << item.text;
        EXPECT_EQ(CachingManager::ReadInfoFile(folder, &time, &names), item.valid) << item.text;
    }

    CachingManager manager(m_Root);
    const std::string free = manager.GetTempFolder();
    const std::string busy = manager.GetTempFolder();
    ASSERT_FALSE(free.empty());
    ASSERT_NE(free, busy);
    CacheLockFile lock;
    ASSERT_TRUE(lock.Open(busy + "/__lock"));
    manager.ClearTempFolder();
    EXPECT_FALSE(fs::exists(free));
    EXPECT_TRUE(fs::exists(busy));
    EXPECT_TRUE(manager.MoveTempFolder(busy, m_Root + "/Shared/moved"));
    EXPECT_TRUE(fs::exists(m_Root + "/Shared/moved/__lock"));
}
}  // namespace

namespace
{
// Threads of this process named as the index thread is and not ended (a
// joined thread's entry may linger a moment, a zombie).
int IndexThreadsRunning()
{
    int running = 0;
    std::error_code error;
    for (const fs::directory_entry& task : fs::directory_iterator("/proc/self/task", error))
    {
        std::string name, line, state;
        std::getline(std::ifstream(task.path() / "comm"), name);
        for (std::ifstream status(task.path() / "status"); std::getline(status, line);)
            if (line.rfind("State:", 0) == 0)
                state = line;
        running += name == "ReadCacheIndex" && state.find('Z') == std::string::npos &&
                   state.find('X') == std::string::npos;
    }
    return running;
}
}  // namespace

// The engine's shutdown destroys the process-wide manager and joins its
// cache's index thread, which was left running past the engine (the thread
// sanitizer reported it leaked at exit); here it has a few hundred items
// to read still.
TEST_F(CachingManagerTest, TheEnginesShutdownJoinsTheProcessWideCachesIndexThread)
{
    for (int i = 0; i < 300; ++i)
        fs::create_directories(m_Root + "/Library/LudraCache/Shared/item" + std::to_string(i));
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            SetShellDataRoot(m_Root);
            const Cache& cache = GetCachingManager().GetCurrentCache();
            // Seen reading (on a loaded machine it may finish first: then
            // the test shows nothing, and must not wait for ever).
            while (IndexThreadsRunning() == 0 && !cache.IsReady())
                std::this_thread::yield();
            RegisterRuntimeInitializeAndCleanup::ExecuteCleanup();
            std::exit(IndexThreadsRunning());
        },
        ::testing::ExitedWithCode(0), "");
}
