/*
 * Runs bundle downloads against a local HTTP server with the cache in a temporary folder, and
 * counts requests to tell a download from an answer out of the cache. The fixture points the data
 * root at that folder and waits for the cache before the test starts. The single test is one long
 * sequence in which later steps depend on what earlier ones left in the cache. Pump drives the
 * streams from the test's own thread until a download is done.
 */
#include "Runtime/AssetBundles/WWWCached.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "PlatformDependent/CommonApple/DeviceSettings.h"
#include "Runtime/AssetBundles/AssetBundleLoading.h"
#include "Runtime/WebStream/CachingManager.h"
#include "Runtime/WWW/WWWConnection.h"
#include "Tests/Runtime/AssetBundles/AssetBundleTestSupport.h"
#include "Tests/tools/fakeservers/HttpServer/HttpTestServer.h"

using namespace bundletest;

namespace
{
class WWWCachedTest : public BundleTest
{
protected:
    void SetUp() override
    {
        BundleTest::SetUp();
        std::string pattern = ::testing::TempDir() + "ludra_cached_www_XXXXXX";
        // mkdtemp replaces the X characters in place, so it needs the string's writable buffer,
        // and each run gets a folder of its own.
        m_Root = mkdtemp(pattern.data());
        SetShellDataRoot(m_Root);
        // The cache is made under the data root, so the root has to be set before this call.
        GetCachingManager().Reset();
        // The cache's index is built on another thread; waiting here keeps the test from racing
        // with it.
        GetCachingManager().GetCurrentCache().WaitUntilReady();
        InstallWWWConnections();
    }
    void TearDown() override
    {
        // Not Reset: a new cache's index thread could still be creating its
        // folders while the root is removed.
        GetCachingManager().Dispose();
        SetShellDataRoot(std::string());
        std::filesystem::remove_all(m_Root);
        BundleTest::TearDown();
    }

    static void Pump(WWW& www)
    {
        while (!www.IsDone())
        {
            UpdateAllLudraWebStreams();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A download can be done while its connection is still running, so the remaining ones are
        // driven to their end before the test goes on.
        while (GetRunningWWWConnectionCount() > 0)
            UpdateAllLudraWebStreams();
    }

    std::string m_Root;
};

TEST_F(WWWCachedTest, TheFirstLoadDownloadsIntoTheCacheTheSecondMakesNoRequest)
{
    BundleFileBuilder builder;
    const int64_t sword = builder.AddGameObject("Sword");
    builder.AddAsset("Assets/Icons/Sword.prefab", sword);
    builder.Bundle().name = "icons";
    dynamic_array<uint8_t> file(kMemTempAlloc);
    std::string error;
    ASSERT_TRUE(builder.Write(file, SerializedFileWriteOptions(), error)) << error;
    WebStreamResult archive;
    ASSERT_TRUE(WriteWebStream({{AssetBundleMainFileName("icons"), std::vector<uint8_t>(file.begin(), file.end())}},
                               WebStreamOptions(), archive));
    const std::string body(archive.bytes.begin(), archive.bytes.end());
    // Atomic because the server's handler may count on another thread while the test reads.
    std::atomic<int> requests{0};
    httptest::HttpTestServer server([&](const httptest::Request&) {
        ++requests;
        httptest::Reply reply;
        reply.body = body;
        reply.piece = 1024;
        return reply;
    });
    Hash128 version;
    // The two versions used here differ in this byte alone, 3 against 4, which is enough to make
    // them separate items.
    version.bytes[0] = 3;
    const std::string url = server.URL("/bundles/icons.assetbundle?session=7");

    WWWCached* first = WWWCached::Create(url, version, archive.expectedCRC);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetType(), WWW::kCachedDownload);
    EXPECT_FALSE(first->WasAnsweredFromCache());
    Pump(*first);
    ASSERT_EQ(first->GetError(), nullptr) << first->GetError();
    AssetBundle* bundle = ExtractAssetBundle(*first);
    ASSERT_NE(bundle, nullptr) << (testlog::Lines().empty() ? "" : testlog::Lines().back());
    // The asset was added as "Assets/Icons/Sword.prefab" and is found by its bare lower-case file
    // name.
    EXPECT_NE(LoadNamedObjectFromAssetBundle(*bundle, "sword", ClassID_GameObject), nullptr);
    EXPECT_EQ(requests.load(), 1);
    // The bundle has to be gone before the next step opens the same item from the cache.
    UnloadAssetBundle(*bundle, true);
    first->Release();

    // Same item, other folder and query: opened from the cache, no request.
    WWWCached* second = WWWCached::Create(server.URL("/elsewhere/icons.assetbundle"), version, archive.expectedCRC);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->WasAnsweredFromCache());
    EXPECT_TRUE(second->IsDone());
    EXPECT_EQ(second->GetError(), nullptr);
    bundle = ExtractAssetBundle(*second);
    ASSERT_NE(bundle, nullptr);
    Object* loaded = LoadNamedObjectFromAssetBundle(*bundle, "sword", ClassID_GameObject);
    ASSERT_NE(loaded, nullptr);
    EXPECT_STREQ(loaded->GetName(), "Sword");
    EXPECT_EQ(requests.load(), 1);
    UnloadAssetBundle(*bundle, true);
    // Unloaded meanwhile: the download has no bundle to hand out.
    EXPECT_EQ(second->GetAssetBundle(), nullptr);
    second->Release();

    // Released without asking for its bundle: the bundle goes with it, so the
    // files can be opened again.
    WWWCached* unused = WWWCached::Create(url, version, archive.expectedCRC);
    ASSERT_TRUE(unused != nullptr && unused->WasAnsweredFromCache());
    // GetAssetBundle was never called, so the destructor takes the branch that unloads the bundle.
    unused->Release();
    WWWCached* again = WWWCached::Create(url, version, archive.expectedCRC);
    ASSERT_TRUE(again != nullptr && again->WasAnsweredFromCache());
    bundle = ExtractAssetBundle(*again);
    ASSERT_NE(bundle, nullptr);
    UnloadAssetBundle(*bundle, true);
    again->Release();

    // Another version is another item: downloaded again.
    Hash128 newer;
    newer.bytes[0] = 4;
    WWWCached* other = WWWCached::Create(url, newer, archive.expectedCRC);
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(other->WasAnsweredFromCache());
    Pump(*other);
    // One request for each version: the three downloads answered from the cache in between added
    // none.
    EXPECT_EQ(requests.load(), 2);
    bundle = ExtractAssetBundle(*other);
    ASSERT_NE(bundle, nullptr);
    UnloadAssetBundle(*bundle, true);
    other->Release();
}
}  // namespace
