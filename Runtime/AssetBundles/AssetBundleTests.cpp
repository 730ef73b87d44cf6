/*
 * Checks how container keys are found by name, how preload slices and scene names are read from a
 * bundle, how the registry answers by bundle name and by scene, and which prefix a first file name
 * gives. The bundles are built in memory by filling the container directly, so these tests open no
 * archive. Ids are handed out from 100 upward, which lets the expected results be written as plain
 * numbers. The registry outlives a single test, so the test that uses it takes its bundles out
 * again before it destroys them.
 */
#include "Runtime/AssetBundles/AssetBundle.h"

#include <gtest/gtest.h>

#include "Runtime/AssetBundles/AssetBundleManager.h"
#include "Runtime/Player/LevelLoading.h"
#include "Tests/Runtime/AssetBundles/AssetBundleTestSupport.h"

using namespace bundletest;

namespace
{
// Ids follow the order of the argument, not that of the container, so the two agree only while
// callers pass the keys already sorted. The caller destroys the bundle.
AssetBundle* MakeBundle(const std::vector<std::string>& keys)
{
    auto* bundle = static_cast<AssetBundle*>(Object::Produce(ClassID_AssetBundle, 0, kMemBaseObject, kCreateAndRegister));
    int32_t id = 100;
    for (const std::string& key : keys)
        bundle->m_Container.emplace(key, AssetBundle::AssetInfo{0, 0, {id++}});
    return bundle;
}

// An empty range gives an empty list, so a name that matches nothing is compared like any other
// result.
std::vector<int32_t> Found(const AssetBundle& bundle, const std::string& name)
{
    std::vector<int32_t> ids;
    const AssetBundle::Range range = bundle.GetPathRange(name);
    for (auto it = range.first; it != range.second; ++it)
        ids.push_back(it->second.asset.instanceID);
    return ids;
}

class AssetBundleNamesTest : public BundleTest
{
};

TEST_F(AssetBundleNamesTest, NamesFindKeysByFullPathOrFileName)
{
    // Keys sort: assets/a/login.prefab (100), assets/b/login.prefab (101),
    // assets/login.prefab (102), icons/sword (103), icons/sword.png (104).
    AssetBundle* bundle = MakeBundle(
        {"assets/a/login.prefab", "assets/b/login.prefab", "assets/login.prefab", "icons/sword", "icons/sword.png"});
    // The container accepts equal keys, which is why a name yields a range and not a single entry.
    bundle->m_Container.emplace("icons/sword.png", AssetBundle::AssetInfo{0, 0, {105}});
    const struct
    {
        const char* name;
        std::vector<int32_t> ids;
    } cases[] = {
        {"Icons\\Sword.PNG", {104, 105}},  // '\' and upper case folded; equal keys in stored order
        {"sword.png", {104, 105}},
        {"sword", {103}},                  // without extension the first key by its bare name
        {"Login", {100}},                  // the first key with that file name
        {"login.txt", {}},                 // an extension is compared
        {"icons/swor", {}},                // a path must be a whole key
        {"assets/b/login.prefab", {101}},
    };
    for (const auto& item : cases)
        EXPECT_EQ(Found(*bundle, item.name), item.ids) << item.name;
    // "icons/sword" is itself a key; the form without that key finds nothing.
    AssetBundle* other = MakeBundle({"icons/sword.png"});
    EXPECT_TRUE(Found(*other, "icons/sword").empty());
    // Each MakeBundle call starts at 100 again, so this 100 is the png entry of the second bundle,
    // not a login prefab.
    EXPECT_EQ(Found(*other, "sword"), std::vector<int32_t>{100});
    DestroySingleObject(bundle);
    DestroySingleObject(other);
}

TEST_F(AssetBundleNamesTest, PreloadSlicesAndSceneNames)
{
    AssetBundle* bundle = MakeBundle({"assets/levels/level1.unity", "assets/ui/a.prefab"});
    bundle->m_PreloadTable = {{7}, {8}, {9}};
    // The key under levels sorts before the one under ui, so begin() is id 100 and the next entry
    // is id 101.
    auto first = bundle->m_Container.begin();
    first->second.preloadIndex = 1;
    first->second.preloadSize = 2;
    std::next(first)->second.preloadIndex = 2;
    std::next(first)->second.preloadSize = 40;  // runs past the table: cut there
    std::vector<int32_t> out;
    EXPECT_TRUE(bundle->GetPreloadData(100, out));
    EXPECT_TRUE(bundle->GetPreloadData(101, out));
    EXPECT_FALSE(bundle->GetPreloadData(555, out));
    // The first slice starts at 1 and takes 8 and 9; the second starts at 2, where only 9 is left.
    // The unknown id 555 adds nothing, and slices are appended without dropping duplicates.
    EXPECT_EQ(out, (std::vector<int32_t>{8, 9, 9}));

    std::vector<std::string> scenes;
    GetAllSceneNamesFromAssetBundle(*bundle, scenes);
    // Without the streamed scene flag a bundle gives no scene names, even though one of its keys
    // ends in .unity. With the flag set the extension no longer matters, so the prefab is listed
    // as "a" too.
    EXPECT_TRUE(scenes.empty());
    bundle->m_IsStreamedSceneAssetBundle = true;
    GetAllSceneNamesFromAssetBundle(*bundle, scenes);
    EXPECT_EQ(scenes, (std::vector<std::string>{"level1", "a"}));
    DestroySingleObject(bundle);
}

// The two lookups settle a clash in opposite ways: a later bundle takes over the name, while a
// scene stays with the bundle that brought it first.
TEST_F(AssetBundleNamesTest, TheRegistryKeepsOneBundlePerNameAndTheFirstBundlePerScene)
{
    AssetBundleManager& manager = GetAssetBundleManager();
    AssetBundle* first = MakeBundle({"assets/level2.unity"});
    AssetBundle* second = MakeBundle({"assets/level2.unity"});
    AssetBundle* unnamed = MakeBundle({});
    first->m_AssetBundleName = second->m_AssetBundleName = "ui";
    first->m_IsStreamedSceneAssetBundle = second->m_IsStreamedSceneAssetBundle = true;
    // Other bundles may already be registered, so the count is compared with its value beforehand.
    // It rises by one for three registrations: two share a name and one has none.
    const size_t named = manager.GetNamedCount();
    manager.RegisterAssetBundle(*first);
    manager.RegisterAssetBundle(*second);
    manager.RegisterAssetBundle(*unnamed);
    EXPECT_EQ(manager.GetNamedCount(), named + 1);
    EXPECT_EQ(manager.FindByName("ui"), second);
    EXPECT_EQ(manager.FindByScene("level2"), first);
    EXPECT_TRUE(testlog::Contains("Level 'level2' is already registered with another AssetBundle"));
    EXPECT_EQ(manager.GetAssetBundleScenePath("level2"), "archive:/BuildPlayer-level2");
    EXPECT_EQ(manager.GetAssetBundleScenePath("nowhere"), "");
    // Level loading by name finds the bundle's scene.
    std::string levelPath, assetPath;
    int index = 0;
    ASSERT_TRUE(GetLevelAndAssetPath("level2", -1, levelPath, assetPath, index));
    EXPECT_EQ(levelPath, "archive:/BuildPlayer-level2");
    EXPECT_EQ(assetPath, "archive:/BuildPlayer-level2.sharedAssets");
    manager.UnloadAssetBundle(*second);
    // The earlier bundle does not get the name back when the one that replaced it is unloaded.
    EXPECT_EQ(manager.FindByName("ui"), nullptr);
    EXPECT_EQ(manager.FindByScene("level2"), first);  // the second never held it
    // This bundle lost its name entry long ago, yet unloading it must still clear its scene entry.
    manager.UnloadAssetBundle(*first);
    manager.UnloadAssetBundle(*unnamed);
    EXPECT_EQ(manager.FindByScene("level2"), nullptr);
    // The registry holds plain pointers, so the bundles are destroyed only after they have been
    // unloaded from it.
    for (AssetBundle* bundle : {first, second, unnamed})
        DestroySingleObject(bundle);
}

TEST_F(AssetBundleNamesTest, BundlePrefixesFollowTheFirstFilesName)
{
    const struct
    {
        const char* first;
        const char* prefix;
    } cases[] = {
        {"CAB-0a1b", "archive:/CAB-0a1b/"},
        {"CustomAssetBundle-9", "archive:/CustomAssetBundle-9/"},
        {"BuildPlayer-level1.assets", "archive:/BuildPlayer-level1/"},
        {"other", "archive:/"},
    };
    for (const auto& item : cases)
        EXPECT_EQ(GetAbsoluteAssetBundlePrefix(item.first), item.prefix) << item.first;
    EXPECT_TRUE(IsSerializedFileAssetFilePath("archive:/CAB-0a1b/CAB-0a1b"));
    EXPECT_TRUE(IsSerializedFileAssetFilePath("a/b.sharedAssets"));
    EXPECT_FALSE(IsSerializedFileAssetFilePath("archive:/CAB-0a1b/CAB-0a1b.resS"));
}
}  // namespace
