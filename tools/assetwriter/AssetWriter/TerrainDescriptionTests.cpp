/*
 * Checks the terrain setters and the heightmap tables, mostly by a round trip: a description is
 * written to a temporary folder and read back through a persistent manager. The tests register the
 * setters first, since the description text is understood through them. One test loads on a second
 * thread and follows the half-loaded object until the main thread finishes it. Others give broken
 * descriptions and expect a refusal, in places with the exact message. Loaded objects are
 * destroyed at the end of the tests that track them.
 */
#include "tools/assetwriter/AssetWriter/TerrainDescription.h"

#include <atomic>
#include <sstream>
#include <vector>
#include <string>

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Serialize/Persistent/LoadProgress.h"
#include "Runtime/Serialize/Persistent/PathNamePersistentManager.h"
#include "Runtime/Terrain/SpeedTreeWind.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/Tree.h"
#include "Runtime/Threads/Thread.h"
#include "Tests/Runtime/Serialize/Persistent/PersistentTestSupport.h"
#include "tools/assetwriter/AssetWriter/DataDescription.h"
#include "tools/assetwriter/AssetWriter/TextureDescription.h"

namespace
{
// Before the test environment registers every class.
const bool gTerrainInstalled =
    (RegisterClass_TerrainData(), RegisterClass_Tree(), RegisterClass_SpeedTreeWindAsset(), true);
}  // namespace

// One spike on an odd sample: the coarse patches that skip it are off by its
// height there; the level-0 patches draw it exactly.
TEST(TerrainDescriptionTest, EachPatchErrorIsItsLevelsLargestDistanceToTheSamples)
{
    std::vector<int16_t> heights(33 * 33, 0);
    // Sample x = 5, y = 7 at half of full height. Both coordinates are odd, so the root patch,
    // which uses every second sample, has no corner there.
    heights[size_t(5) * 33 + 7] = 16383;
    std::vector<float> errors, minMax;
    ComputeHeightmapTables(1, heights, 10.0f, errors, minMax);
    // One level means four fine patches and the root, with two min/max numbers each.
    ASSERT_EQ(errors.size(), 5u);
    ASSERT_EQ(minMax.size(), 10u);
    for (int patch = 0; patch < 4; ++patch)
        EXPECT_EQ(errors[size_t(patch)], 0.0f) << patch;
    // The root's cell runs from (4, 6) to (6, 8), and the spike lies in the middle of its diagonal
    // between two zero corners. The surface there is 0, so the whole 16383 is the error: 5 units
    // at a scale of 10.
    EXPECT_NEAR(errors[4], 16383 * 10.0f / 32766, 1e-5f);
    EXPECT_NEAR(minMax[1], 0.5f, 1e-4f);  // patch (0, 0) of level 0 holds the spike
    EXPECT_EQ(minMax[3], 0.0f);           // patch (1, 0) does not
    EXPECT_NEAR(minMax[9], 0.5f, 1e-4f);  // the root
    // A plane is drawn at every level to within the samples' rounding.
    const std::vector<int16_t> slope = MakeHeightmapSamples("slope", 2);
    ComputeHeightmapTables(2, slope, 100.0f, errors, minMax);
    // A sample and the surface drawn between rounded samples can each be off by half a step,
    // together no more than one step of 100 / 32766.
    for (float error : errors)
        EXPECT_LT(error, 100.0f / 32766);
    // The root comes last, and the slope reaches full height at its far edge.
    EXPECT_EQ(minMax.back(), 1.0f);
    EXPECT_TRUE(MakeHeightmapSamples("cliff", 1).empty());
}

TEST(TerrainDescriptionTest, TerrainDataReadsBackFromBothByteOrders)
{
    // Reads the flag whose initialiser registered the classes this file needs.
    ASSERT_TRUE(gTerrainInstalled);
    RegisterTerrainDescriptionSetters();
    persistenttest::TempFolder folder;
    // The thickness stands after the heightmap because it is refused while there are no samples.
    // The numbers differ within each value, so swapped fields would show up below.
    const std::string terrain =
        "object 7 TerrainData\nset name Hill\nset heightmap hill 1 2 50 3\nset thickness 4\n"
        "set baseMapResolution 256\nset layer 10 12 1 2 0.5\nset tree 0.5 0 0.25 1 2 0\nset detailPrototype 1 2 3 4\n"
        "set detailPatch 0 9\n";
    // The same object text goes into two files that differ only in byte order, so one set of
    // expectations serves both.
    std::istringstream description("file little\n" + terrain + "file big\nbyteorder big\n" + terrain);
    DataDescriptionResult result;
    ASSERT_TRUE(WriteDataFolderFromDescription(description, folder.Path(""), result)) << result.error;
    for (const char* name : {"little", "big"})
    {
        TerrainData* data = persistenttest::ReadBackObject<TerrainData>(folder.Path(name), name, 7);
        ASSERT_NE(data, nullptr) << name;
        const Heightmap& h = data->GetHeightmap();
        EXPECT_EQ(h.GetWidth(), 33) << name;
        EXPECT_EQ(h.GetThickness(), 4) << name;
        EXPECT_EQ(h.GetScale().z, 3) << name;
        // Sample (16, 16) is the middle of the 33 by 33 grid, where the hill reaches full height.
        EXPECT_EQ(h.GetHeights()[size_t(16) * 33 + 16], 32766) << name;
        EXPECT_EQ(h.GetPrecomputedError().size(), 5u) << name;
        EXPECT_EQ(data->GetSplatDatabase().GetBaseMapResolution(), 256) << name;
        EXPECT_EQ(data->GetSplatDatabase().GetSplatPrototypes().at(0).tileSize.y, 12) << name;
        EXPECT_EQ(data->GetTreeDatabase().GetInstances().at(0).heightScale, 2) << name;
        EXPECT_EQ(data->GetDetailDatabase().GetPatches().at(0).numberOfObjects.at(0), 9) << name;
        EXPECT_EQ(data->GetDetailDatabase().GetDetailPrototypes().at(0).maxHeight, 4) << name;
    }
    // An unknown formula, a level count above 8, three samples where zero levels need 17 * 17 =
    // 289, and a thickness without a heightmap.
    for (const char* refused : {"set heightmap cliff 1 1 1 1\n", "set heightmap hill 9 1 1 1\n",
                                "set heights 0 1 1 1 1 2 3\n", "set thickness 2\n"})
    {
        std::istringstream bad(std::string("file f\nobject 7 TerrainData\n") + refused);
        DataDescriptionResult refusal;
        EXPECT_FALSE(CheckDataDescription(bad, refusal)) << refused;
    }
}

// A level's terrain names tree prefabs of an asset file as the loader reads
// them: through the level's external list, in both byte orders.
// The detail atlas can be packed on the loading thread: the data names each
// texture prototype's texture, in prototype order (none for a mesh one).
TEST(TerrainDescriptionTest, DetailTexturesAreListedForTheLoadingThreadsAtlas)
{
    RegisterTerrainDescriptionSetters();
    persistenttest::TempFolder folder;
    // A mesh prototype stands between two texture prototypes. Texture 31 must pass over it to the
    // third prototype, and its place in the preload list must stay empty.
    std::istringstream description(
        "file level\nobject 7 TerrainData\nset detailPrototype 1 2 1 2\nref detailTexture 30\n"
        "set detailMeshPrototype 1 2 1 2\nset detailPrototype 1 2 1 2\nref detailTexture 31\n"
        "object 30 Texture2D\nset name Short\nobject 31 Texture2D\nset name Tall\n");
    DataDescriptionResult result;
    ASSERT_TRUE(WriteDataFolderFromDescription(description, folder.Path(""), result)) << result.error;
    PathNamePersistentManager manager(0, 2);
    const std::string level = folder.Path("level");
    auto* data = dynamic_cast<TerrainData*>(
        ResolvePPtrInstanceID(manager.GetInstanceIDFromPathAndFileID(level.c_str(), 7)));
    ASSERT_NE(data, nullptr);
    DetailDatabase& details = data->GetDetailDatabase();
    const std::vector<PPtr<Texture2D>>& preload = details.GetPreloadTextureAtlasData();
    ASSERT_EQ(preload.size(), 3u);
    EXPECT_EQ(preload[0].GetInstanceID(), manager.GetInstanceIDFromPathAndFileID(level.c_str(), 30));
    // The mesh prototype's entry keeps its place, so the index of the next texture still matches
    // its prototype.
    EXPECT_EQ(preload[1].GetInstanceID(), 0);
    EXPECT_EQ(preload[2].GetInstanceID(), manager.GetInstanceIDFromPathAndFileID(level.c_str(), 31));
    EXPECT_EQ(preload[2].GetInstanceID(), details.GetDetailPrototypes()[2].prototypeTexture.GetInstanceID());
    // The data's awake loaded the textures it names.
    for (const PPtr<Texture2D>& texture : {preload[0], preload[2]})
        if (Object* loaded = ResolvePPtrInstanceID(texture.GetInstanceID()))
            DestroySingleObject(loaded);
    DestroySingleObject(data);
}

namespace
{
// Passed to the loading thread by pointer, so it must live until that thread has ended. The result
// starts at -1, which cannot be mistaken for the 0 the test expects of a finished load.
struct TerrainLoad
{
    PersistentManager* manager;
    const char* path;
    // Atomic because the load reports its progress here from another thread.
    std::atomic<float> value{0};
    int result = -1;
};

// Thread entry: runs the whole load and leaves its outcome in the job. The return value carries
// nothing.
void* LoadTerrainOnThread(void* data)
{
    auto* job = static_cast<TerrainLoad*>(data);
    LoadProgress progress;
    progress.progress = &job->value;
    job->result = job->manager->LoadFileCompletelyThreaded(job->path, nullptr, nullptr, -1, false, progress);
    return nullptr;
}
}  // namespace

// Loaded on a loading thread, a terrain data's base map and detail atlas are
// made there from the textures read before it, and the main thread's awake
// registers and uploads them.
TEST(TerrainDescriptionTest, ALoadingThreadMakesTheBaseMapAndTheDetailAtlas)
{
    RegisterTerrainDescriptionSetters();
    // The "solid" field of the textures comes from the texture setters, so both sets are needed.
    RegisterTextureDescriptionSetters();
    persistenttest::TempFolder folder;
    // The alpha map is 16 by 16 like the alphamap resolution, with only red at 255, which gives
    // the single layer full weight. The base map can then be predicted from the layer's colour
    // alone.
    std::istringstream description(
        "file level\nobject 7 TerrainData\nset heightmap flat 0 1 1 1\nset alphamapResolution 16\n"
        "set baseMapResolution 16\nset layer 4 4 0 0 0.5\nref layerTexture 2\nref alphaTexture 3\n"
        "set detailPrototype 1 2 1 2\nref detailTexture 4\n"
        "object 2 Texture2D\nset solid 4 4 200 100 50 255\n"
        "object 3 Texture2D\nset solid 16 16 255 0 0 0\n"
        "object 4 Texture2D\nset solid 4 4 20 200 20 255\n");
    DataDescriptionResult result;
    ASSERT_TRUE(WriteDataFolderFromDescription(description, folder.Path(""), result)) << result.error;
    PathNamePersistentManager manager(0, 2);
    const std::string level = folder.Path("level");
    TerrainLoad job{&manager, level.c_str()};
    Thread thread;
    ASSERT_TRUE(thread.Run(&LoadTerrainOnThread, &job));
    // Waiting here makes job.result readable without a lock and keeps the job alive while the
    // thread uses it.
    thread.WaitForExit(false);
    ASSERT_EQ(job.result, 0);
    const int32_t id = manager.GetInstanceIDFromPathAndFileID(level.c_str(), 7);
    // The object exists but is not integrated yet, so it is fetched from the manager's partly
    // loaded objects instead of being resolved by its identifier.
    auto* pending = dynamic_cast<TerrainData*>(manager.GetPartiallyLoadedObject(id));
    ASSERT_NE(pending, nullptr);
    Texture2D* computed = pending->GetSplatDatabase().GetBasemap();
    EXPECT_EQ(computed, nullptr);  // made, not yet registered
    // Not dirty although no base map is handed out yet: the pixels have been made and need no
    // second computation.
    EXPECT_FALSE(pending->GetSplatDatabase().IsBasemapDirty());
    Texture2D* atlas = pending->GetDetailDatabase().GetAtlas();
    ASSERT_NE(atlas, nullptr);
    // Identifier 0 shows that the atlas was created but not registered; after integration the same
    // atlas must have one.
    EXPECT_EQ(atlas->GetInstanceID(), 0);

    // The main thread's half of the load, which has to come after the loading thread has ended.
    manager.LoadAndIntegrateAllPreallocatedObjects();
    auto* data = dynamic_cast<TerrainData*>(ResolvePPtrInstanceID(id));
    // Integration must finish the very object the thread loaded, not read a second copy.
    ASSERT_EQ(data, pending);
    Texture2D* base = data->GetSplatDatabase().GetBasemap();
    ASSERT_NE(base, nullptr);
    std::vector<ColorRGBA32> texels(size_t(base->GetDataWidth()) * size_t(base->GetDataHeight()));
    ASSERT_TRUE(base->GetPixels32(0, texels.data(), int(texels.size())));
    // 200 * 255 is 51000, and shifting right by 8 gives 199, one less than the layer's red of 200.
    EXPECT_EQ(texels[5].r, (200 * 255) >> 8);  // the one layer at full weight
    // The same pointer as before: the main thread keeps the atlas made by the loading thread.
    EXPECT_EQ(data->GetDetailDatabase().GetAtlas(), atlas);
    EXPECT_NE(atlas->GetInstanceID(), 0);
    std::vector<int32_t> loaded{id};
    for (int64_t file : {2, 3, 4})
        loaded.push_back(manager.GetInstanceIDFromPathAndFileID(level.c_str(), file));
    // Looked up by identifier, so an object that is not in memory is simply passed over.
    for (int32_t object : loaded)
        if (Object* o = Object::IDToPointer(object))
            DestroySingleObject(o);
}

TEST(TerrainDescriptionTest, TreePrototypesNamePrefabsOfAnotherFile)
{
    RegisterTerrainDescriptionSetters();
    for (const char* order : {"", "byteorder big\n"})
    {
        persistenttest::TempFolder folder;
        // External files count from 1 in the order of their rows: 1 is Library/shared and 2 is
        // trees.assets. Both hold an object 3, so a mixed-up file number would give the wrong name
        // instead of no object. A plain 5 names an object of the level itself.
        std::istringstream description(std::string("file level\n") + order +
                                       "external Library/shared\nexternal trees.assets\n"
                                       "object 7 TerrainData\nref treePrototype 2:3\nref treePrototype 5\n"
                                       "ref treePrototype 1:3\nobject 5 GameObject\nset name Local\n"
                                       "file trees.assets\n" +
                                       order + "object 3 GameObject\nset name Fir\nfile shared\n" + order +
                                       "object 3 GameObject\nset name Oak\n");
        DataDescriptionResult result;
        ASSERT_TRUE(WriteDataFolderFromDescription(description, folder.Path(""), result)) << result.error;
        PathNamePersistentManager manager(0, 2);
        // The level stores the external names as written in the description; the remaps lead them
        // to the files in the temporary folder.
        manager.SetPathRemap("trees.assets", folder.Path("trees.assets").c_str());
        manager.SetPathRemap("Library/shared", folder.Path("shared").c_str());
        auto* data = dynamic_cast<TerrainData*>(
            ResolvePPtrInstanceID(manager.GetInstanceIDFromPathAndFileID(folder.Path("level").c_str(), 7)));
        ASSERT_NE(data, nullptr) << order;
        const std::vector<TreePrototype>& prototypes = data->GetTreeDatabase().GetTreePrototypes();
        ASSERT_EQ(prototypes.size(), 3u) << order;
        std::vector<std::string> names;
        std::vector<Object*> loaded{data};
        for (const TreePrototype& prototype : prototypes)
        {
            Ludra::GameObject* prefab = prototype.prefab;
            // A missing prefab becomes "none", so the comparison below reports it without a crash.
            names.push_back(prefab != nullptr ? prefab->GetName() : "none");
            loaded.push_back(prefab);
        }
        EXPECT_EQ(names, (std::vector<std::string>{"Fir", "Local", "Oak"})) << order;
        // The reference read from the level and a lookup by external name must lead to the same
        // identifier.
        EXPECT_EQ(prototypes[0].prefab.GetInstanceID(), manager.GetInstanceIDFromPathAndFileID("trees.assets", 3));
        // Destroyed before the other byte order is tried, so that pass loads its own objects.
        for (Object* object : loaded)
            if (object != nullptr)
                DestroySingleObject(object);
    }
    // The external line must name a described file (not a bundle) that has the object.
    struct Case
    {
        const char* text;
        const char* error;
    };
    // Each text breaks one rule: an object the other file lacks, an external name that is not
    // described or is a bundle, no external row at all, identifier 0, a class the field cannot
    // hold, and a reference out of a bundle. The case with identifier 0 describes no file "b"
    // either, yet the message speaks of the identifier.
    const Case cases[] = {
        {"file a\nexternal b\nobject 1 TerrainData\nref treePrototype 1:3\nfile b\nobject 2 GameObject\n",
         "line 4: expected the local identifier of an object of \"b\" in \"ref treePrototype 1:3\""},
        {"file a\nexternal c\nobject 1 TerrainData\nref treePrototype 1:2\nfile b\nobject 2 GameObject\n",
         "line 4: expected an external line naming a file of the description (\"c\" is none) in \"ref "
         "treePrototype 1:2\""},
        {"file a\nexternal b\nobject 1 TerrainData\nref treePrototype 1:2\nbundle b\nobject 2 GameObject\n",
         "line 4: expected an external line naming a file of the description (\"b\" is none) in \"ref "
         "treePrototype 1:2\""},
        {"file a\nobject 1 TerrainData\nref treePrototype 1:2\nfile b\nobject 2 GameObject\n",
         "line 3: expected a local identifier, or n:<local identifier> of the file's n-th external file in \"ref "
         "treePrototype 1:2\""},
        {"file a\nexternal b\nobject 1 TerrainData\nref treePrototype 1:0\n",
         "line 4: expected a local identifier in \"ref treePrototype 1:0\""},
        {"file a\nexternal b\nobject 1 TerrainData\nref treePrototype 1:2\nfile b\nobject 2 Transform\n",
         "line 4: expected an object the field can hold in \"ref treePrototype 1:2\""},
        {"bundle u\nexternal b\nobject 2 TerrainData\nref treePrototype 1:2\nfile b\nobject 2 GameObject\n",
         "line 4: expected a local identifier of the file (a bundle's references, and components and parents, stay "
         "within their file) in \"ref treePrototype 1:2\""},
    };
    for (const Case& c : cases)
    {
        std::istringstream text(c.text);
        DataDescriptionResult refusal;
        EXPECT_FALSE(CheckDataDescription(text, refusal)) << c.text;
        // The whole message is compared, so changing its wording means changing these texts.
        EXPECT_EQ(refusal.error, c.error);
    }
}

// A tree prefab's Tree names its SpeedTree wind asset; nothing else will do.
TEST(TerrainDescriptionTest, ATreeNamesItsWindAsset)
{
    RegisterTerrainDescriptionSetters();
    persistenttest::TempFolder folder;
    std::istringstream description("file trees\nobject 1 Tree\nref speedTreeWindAsset 2\nobject 2 SpeedTreeWindAsset\n");
    DataDescriptionResult result;
    ASSERT_TRUE(WriteDataFolderFromDescription(description, folder.Path(""), result)) << result.error;
    PathNamePersistentManager manager(0, 2);
    const std::string path = folder.Path("trees");
    auto* tree = dynamic_cast<Tree*>(ResolvePPtrInstanceID(manager.GetInstanceIDFromPathAndFileID(path.c_str(), 1)));
    ASSERT_NE(tree, nullptr);
    // Comparing identifiers first shows that the reference itself was stored correctly, apart from
    // whether its object can be loaded.
    EXPECT_EQ(tree->GetSpeedTreeWindAsset().GetInstanceID(), manager.GetInstanceIDFromPathAndFileID(path.c_str(), 2));
    // Turning the reference into a pointer resolves the asset. The pointer is kept because the
    // tree is destroyed before it.
    Object* asset = tree->GetSpeedTreeWindAsset();
    EXPECT_NE(asset, nullptr);
    DestroySingleObject(tree);
    if (asset != nullptr)
        DestroySingleObject(asset);
    // The same text with a GameObject as target, which the setter's exact class check turns down.
    std::istringstream refused("file trees\nobject 1 Tree\nref speedTreeWindAsset 2\nobject 2 GameObject\n");
    EXPECT_FALSE(CheckDataDescription(refused, result));
    EXPECT_EQ(result.error, "line 3: expected an object the field can hold in \"ref speedTreeWindAsset 2\"");
}
