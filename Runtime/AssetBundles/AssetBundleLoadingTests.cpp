/*
 * Builds small bundles with a writer, feeds them through a web stream and checks what extraction,
 * asset lookup, unloading and the download cache leave behind. The usual path is builder, stream,
 * ExtractAssetBundle, then loads by name and UnloadAssetBundle. The bundle manager, the bundle
 * file system, the persistent manager and the log are shared by the tests, so a test takes down
 * what it mounted before it ends. Where a bundle was made, it is unloaded first and the stream
 * released after it.
 */
#include "Runtime/AssetBundles/AssetBundleLoading.h"

#include <gtest/gtest.h>

#include <filesystem>
#include "PlatformDependent/CommonApple/DeviceSettings.h"
#include "Runtime/AssetBundles/AssetBundleManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/VirtualFileSystem/AssetBundleFileSystem/AssetBundleFileSystem.h"
#include "Runtime/WebStream/CachingManager.h"
#include "Runtime/WebStream/FileStream.h"
#include "Tests/Runtime/AssetBundles/AssetBundleTestSupport.h"
#include "tools/assetwriter/AssetWriter/AssetBundleWriter.h"
#include "tools/assetwriter/AssetWriter/WebStreamWriter.h"

using namespace bundletest;

namespace
{
// Besides the shared bundle setup, the fixture holds the identifiers of the last bundle built, so
// a test that needs two different bundles at once must copy them.
class AssetBundleLoadingTest : public BundleTest
{
protected:
    // A bundle "icons" with the prefab Assets/Icons/Sword.prefab (a game
    // object with a child).
    BundleFileBuilder IconsBundle()
    {
        BundleFileBuilder builder;
        m_Sword = builder.AddGameObject("Sword");
        // Sword has to be added before Blade, because its identifier is passed here as the parent.
        m_Blade = builder.AddGameObject("Blade", m_Sword);
        builder.AddAsset("Assets/Icons/Sword.prefab", m_Sword);
        builder.SetMainAsset("Assets/Icons/Sword.prefab");
        builder.Bundle().name = "icons";
        return builder;
    }

    // Local identifiers inside the written file, not instance identifiers. They are zero until
    // IconsBundle runs, and every call overwrites them.
    int64_t m_Sword = 0;
    int64_t m_Blade = 0;
};

TEST_F(AssetBundleLoadingTest, ADownloadedBundleMountsItsFilesAndLoadsAssetsByShortName)
{
    // The flag does double duty: it selects how the archive is packed and, further down, whether
    // the unload destroys the loaded objects. The compressed pass covers destruction, the stored
    // pass covers objects that outlive their bundle.
    for (const bool compressed : {true, false})
    {
        SCOPED_TRACE(compressed ? "compressed" : "stored");
        BundleFileBuilder builder = IconsBundle();
        const std::string main = AssetBundleMainFileName("icons");
        // The second file holds 5000 bytes of plain data, so the archive has one entry that must
        // be mounted without being opened as a serialized file.
        LudraWebStream* stream = Download(builder, {{main + ".resS", std::vector<uint8_t>(5000, 7)}}, compressed);
        AssetBundle* bundle = ExtractAssetBundle(stream, "http://127.0.0.1/icons", true);
        ASSERT_NE(bundle, nullptr) << (testlog::Lines().empty() ? "" : testlog::Lines().back());
        // Extracting again gives the same bundle.
        EXPECT_EQ(ExtractAssetBundle(stream, "http://127.0.0.1/icons", true), bundle);
        EXPECT_EQ(GetAssetBundleManager().FindByName("icons"), bundle);

        // Only the main file is a serialized file; both are mounted.
        const std::string prefix = "archive:/" + main + "/";
        EXPECT_TRUE(m_Persistent->IsStreamLoaded((prefix + main).c_str()));
        EXPECT_FALSE(m_Persistent->IsStreamLoaded((prefix + main + ".resS").c_str()));
        // The mounted path is an alias: it resolves to the place where the stream keeps the bytes
        // in memory, under a folder named after the main file.
        EXPECT_EQ(std::string(GetAssetBundleFileSystem().FindRealPath((prefix + main).c_str()).c_str()),
                  "mem:/" + main + "/" + main);
        EXPECT_FALSE(GetAssetBundleFileSystem().FindRealPath((prefix + main + ".resS").c_str()).empty());

        // The asset was registered as Assets/Icons/Sword.prefab. The lookup has to succeed without
        // the folder, without the extension and in another letter case.
        Object* sword = LoadNamedObjectFromAssetBundle(*bundle, "sword", ClassID_GameObject);
        ASSERT_NE(sword, nullptr);
        EXPECT_STREQ(sword->GetName(), "Sword");
        // The full path with backslashes must reach the same object, and the base class as filter
        // accepts it because a game object derives from it.
        EXPECT_EQ(LoadNamedObjectFromAssetBundle(*bundle, "Assets\\Icons\\Sword.prefab", ClassID_Object), sword);
        // The name matches but the class does not. A game object is no Transform, so the filter
        // leaves nothing.
        EXPECT_EQ(LoadNamedObjectFromAssetBundle(*bundle, "sword", ClassID_Transform), nullptr);
        std::vector<Object*> all;
        LoadAssetWithSubAssetFromAssetBundle(*bundle, "", ClassID_GameObject, all);
        // Blade is a game object in the same file, but it was never added as an asset, so listing
        // the bundle's assets must return Sword alone.
        EXPECT_EQ(all, std::vector<Object*>{sword});

        // Everything is loaded already: a background load has nothing to do.
        LoadAssetBundleOperation* operation = LoadAssetBundleOperation::LoadAssetBundle(*bundle, "sword", false);
        EXPECT_TRUE(operation->IsDone());
        operation->Release();

        // Both identifiers are read before the unload, since the bundle object is destroyed by it
        // and the sword may be too. Afterwards only the numbers can be used.
        const int32_t bundleID = bundle->GetInstanceID();
        const int32_t swordID = sword->GetInstanceID();
        UnloadAssetBundle(*bundle, compressed);
        EXPECT_EQ(GetAssetBundleManager().FindByName("icons"), nullptr);
        EXPECT_FALSE(m_Persistent->IsStreamLoaded((prefix + main).c_str()));
        EXPECT_TRUE(GetAssetBundleFileSystem().FindRealPath((prefix + main).c_str()).empty());
        // Unloading everything destroys the loaded objects; else they stay.
        EXPECT_EQ(Object::IDToPointer(swordID) != nullptr, !compressed);
        // The log is emptied first, so the message found below can only come from the second
        // unload.
        testlog::Clear();
        UnloadAssetBundleByInstanceID(bundleID, true);
        EXPECT_TRUE(testlog::Contains("Resource file has already been unloaded."));
        // Detached from its file, a kept object lives on.
        if (Object* kept = Object::IDToPointer(swordID))
        {
            EXPECT_STREQ(kept->GetName(), "Sword");
        }
        stream->Release();
    }
}

// Both streams come from one builder and so carry the same file names. The clash is about files,
// which is why the different names "one" and "two" do not help.
TEST_F(AssetBundleLoadingTest, ASecondDownloadOfOpenFilesIsRefusedAndTheFirstStays)
{
    BundleFileBuilder builder = IconsBundle();
    LudraWebStream* first = Download(builder);
    LudraWebStream* second = Download(builder);
    AssetBundle* bundle = ExtractAssetBundle(first, "one", true);
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(ExtractAssetBundle(second, "two", true), nullptr);
    EXPECT_TRUE(testlog::Contains(
        "The AssetBundle 'two' can't be loaded because another AssetBundle with the same files are already loaded"));
    // The refused extraction must not take down mounts that belong to the first bundle, so an
    // asset is loaded from it after the failure.
    EXPECT_NE(LoadNamedObjectFromAssetBundle(*bundle, "sword", ClassID_GameObject), nullptr);
    UnloadAssetBundle(*bundle, true);
    first->Release();
    second->Release();
}

// Three refusals are covered: a bundle object that fails the compatibility check, an archive
// without any bundle in it, and no stream at all.
TEST_F(AssetBundleLoadingTest, RefusedArchivesLogTheirReason)
{
    {
        // A bundle object written without m_RuntimeCompatibility (version 2).
        BundleFileBuilder builder = IconsBundle();
        builder.Bundle().version = 2;
        LudraWebStream* stream = Download(builder);
        EXPECT_EQ(ExtractAssetBundle(stream, "old", true), nullptr);
        EXPECT_TRUE(testlog::Contains("The AssetBundle 'old' could not be loaded because it is not compatible with "
                                      "this newer version of the Ludra runtime. Rebuild the AssetBundle to fix this "
                                      "error."));
        // A bundle that fails its check must not stay in the name index, where a later lookup
        // would return a pointer to it.
        EXPECT_EQ(GetAssetBundleManager().FindByName("icons"), nullptr);
        stream->Release();
    }
    {
        testlog::Clear();
        WebStreamOptions options;
        WebStreamResult archive;
        // The archive itself is well formed and unpacks normally. It is refused only because its
        // single entry, three bytes of text, is not a bundle.
        ASSERT_TRUE(WriteWebStream({{"readme.txt", {1, 2, 3}}}, options, archive));
        LudraWebStream* stream = new LudraWebStream(std::string(), Hash128(), 0);
        stream->Retain();
        stream->FeedDownloadData(archive.bytes.data(), archive.bytes.size(), true);
        // The data is unpacked on another thread, so the test waits here before it looks for files
        // in the stream.
        stream->WaitForThreadDecompression();
        EXPECT_EQ(ExtractAssetBundle(stream, "plain", true), nullptr);
        EXPECT_TRUE(testlog::Contains("The ludra3d file is not a valid AssetBundle."));
        stream->Release();
    }
    EXPECT_EQ(ExtractAssetBundle(nullptr, "none", true), nullptr);
}

// Checks the order that CollectPreloadData gives a list: script classes in front, the rest by
// their place in the file.
TEST_F(AssetBundleLoadingTest, PreloadListsComeScriptsFirstThenByFileAndLocalIdentifier)
{
    BundleFileBuilder builder;
    const int64_t root = builder.AddGameObject("Root");
    const int64_t script = builder.AddScript("Game.dll", "game.ui", "View");
    builder.AddBehaviour(root, script, {});
    builder.AddGameObject("Child", root);
    builder.AddAsset("Assets/UI/Root.prefab", root);
    builder.Bundle().name = "ui";
    LudraWebStream* stream = Download(builder);
    // Without its script class the behaviour cannot be read, but the bundle
    // object and the order can.
    AssetBundle* bundle = ExtractAssetBundle(stream, "ui", true);
    ASSERT_NE(bundle, nullptr);
    const AssetBundle::Range range = bundle->GetPathRange("root");
    ASSERT_NE(range.first, range.second);
    std::vector<int32_t> list;
    bundle->AppendPreloadSlice(range.first->second, list);
    // At least three entries are needed: the script, plus two others so that the loop below
    // compares one pair or more.
    ASSERT_GT(list.size(), 2u);
    // Reversing the stored list keeps the test from passing merely because the writer already
    // emitted the expected order.
    std::reverse(list.begin(), list.end());
    // With no dependencies the list is only sorted, not extended with objects from other bundles.
    GetAssetBundleManager().CollectPreloadData({}, list, false);
    EXPECT_EQ(m_Persistent->GetSerializedClassID(list.front()), ClassID_KeltoScript);
    // Starts at 2 because entry 0 is the script, which stands first whatever its local identifier
    // is. With four entries the pairs compared are (1, 2) and (2, 3). The strict comparison also
    // rules out duplicates.
    for (size_t i = 2; i < list.size(); ++i)
    {
        SerializedObjectIdentifier a, b;
        ASSERT_TRUE(m_Persistent->InstanceIDToSerializedObjectIdentifier(list[i - 1], a));
        ASSERT_TRUE(m_Persistent->InstanceIDToSerializedObjectIdentifier(list[i], b));
        EXPECT_LT(a.localIdentifierInFile, b.localIdentifierInFile);
    }
    // A copy is filtered, so the full list is still there to name the one script expected.
    std::vector<int32_t> scripts = list;
    GetAssetBundleManager().CollectPreloadData({}, scripts, true);
    EXPECT_EQ(scripts, std::vector<int32_t>{list.front()});
    UnloadAssetBundle(*bundle, true);
    stream->Release();
}
TEST_F(AssetBundleLoadingTest, AStreamedLevelPublishesItsCompleteFilesByName)
{
    BundleFileBuilder builder = IconsBundle();
    const std::string main = AssetBundleMainFileName("icons");
    LudraWebStream* stream = Download(builder, {{"level.resS", std::vector<uint8_t>(300, 1)}}, true, true);
    // The main file is open under its bare name here, without the archive prefix that an extracted
    // bundle's files get.
    EXPECT_TRUE(m_Persistent->IsStreamLoaded(main.c_str()));
    EXPECT_EQ(std::string(GetAssetBundleFileSystem().FindRealPath("level.resS").c_str()), "mem:/" + main + "/level.resS");
    EXPECT_EQ(stream->GetLevelsComplete(), 1);
    // No AssetBundle was extracted, so there is no bundle to unload. The stream and the path are
    // removed by hand, before the web stream that holds the bytes is released.
    m_Persistent->UnloadStream(main.c_str(), true);
    GetAssetBundleFileSystem().RemovePath("level.resS");
    stream->Release();
}
TEST_F(AssetBundleLoadingTest, ABundleFromTheDownloadCacheKeepsItsItemWhileLoaded)
{
    // mkdtemp writes the generated name over the X characters, so it needs a modifiable buffer and
    // not a literal.
    std::string pattern = ::testing::TempDir() + "ludra_bundle_cache_XXXXXX";
    const std::string root = mkdtemp(pattern.data());
    // Redirected before the caching manager is used below, so that the cache works inside the
    // temporary folder.
    SetShellDataRoot(root);
    BundleFileBuilder builder = IconsBundle();
    dynamic_array<uint8_t> file(kMemTempAlloc);
    std::string error;
    ASSERT_TRUE(builder.Write(file, SerializedFileWriteOptions(), error)) << error;
    WebStreamResult archive;
    ASSERT_TRUE(WriteWebStream({{AssetBundleMainFileName("icons"), std::vector<uint8_t>(file.begin(), file.end())}},
                               WebStreamOptions(), archive));
    // The cache must be ready before the stream is made, or the download might not be stored in
    // it.
    GetCachingManager().GetCurrentCache().WaitUntilReady();
    auto* stream = new LudraWebStream("http://127.0.0.1/icons.assetbundle", Hash128(), archive.expectedCRC);
    stream->Retain();
    stream->FeedDownloadData(archive.bytes.data(), archive.bytes.size(), true);
    stream->WaitForThreadDecompression();
    ASSERT_FALSE(stream->IsFailed()) << stream->GetError();
    // Guards the point of the test: with the files held in memory, the bundle would still load but
    // no cache item would be exercised.
    ASSERT_EQ(stream->GetFileStream()->GetType(), FileStream::kCompressedDiskCache);
    AssetBundle* bundle = ExtractAssetBundle(stream, "cached", true);
    ASSERT_NE(bundle, nullptr);
    EXPECT_NE(LoadNamedObjectFromAssetBundle(*bundle, "sword", ClassID_GameObject), nullptr);
    Cache& cache = GetCachingManager().GetCurrentCache();
    const std::string item = cache.GetFolder(Cache::URLToPath("icons.assetbundle", Hash128()), false);
    ASSERT_TRUE(std::filesystem::exists(item));
    // Asking for more room than there can be tries every item: the loaded
    // bundle's stays.
    EXPECT_FALSE(cache.FreeSpace(UINT64_MAX));
    EXPECT_TRUE(std::filesystem::exists(item));
    UnloadAssetBundle(*bundle, true);
    stream->Release();

    // Read back from the item without downloading: the same prefab loads, the
    // item is held meanwhile and freed once the bundle is unloaded.
    bundle = LoadAssetBundleFromCache("http://other.example/x/icons.assetbundle?v=2", Hash128(), true);
    // Host, folder and query differ from the download. The item is found all the same, because it
    // is keyed by the last path component, icons.assetbundle, and the version hash.
    ASSERT_NE(bundle, nullptr);
    Object* sword = LoadNamedObjectFromAssetBundle(*bundle, "sword", ClassID_GameObject);
    ASSERT_NE(sword, nullptr);
    EXPECT_STREQ(sword->GetName(), "Sword");
    // The lock file marks the item as in use. The web stream is already released, so it is the
    // loaded bundle that holds it.
    EXPECT_TRUE(std::filesystem::exists(item + "/__lock"));
    EXPECT_FALSE(cache.FreeSpace(UINT64_MAX));
    EXPECT_TRUE(std::filesystem::exists(item));
    UnloadAssetBundle(*bundle, true);
    // The call still returns false, as that much room cannot exist, but with the bundle unloaded
    // the attempt now deletes the item.
    EXPECT_FALSE(cache.FreeSpace(UINT64_MAX));
    EXPECT_FALSE(std::filesystem::exists(item));
    EXPECT_EQ(LoadAssetBundleFromCache("http://127.0.0.1/icons.assetbundle", Hash128(), true), nullptr);
    // The manager is disposed of while its folder still exists. Only then is the root reset and
    // the folder deleted.
    GetCachingManager().Dispose();
    SetShellDataRoot(std::string());
    std::filesystem::remove_all(root);
}
}  // namespace
