/*
 * Tests the area table and the settings object, both directly and through stored data of older
 * shapes. Small structs write the old layouts, and the real classes read them back through a type
 * tree. The scene tests watch the manager's layer count as settings wake, take over data and are
 * destroyed. Each test destroys the settings it makes, because one left alive would raise the live
 * count and keep the next from loading.
 */
#include "Runtime/AI/NavMeshSettings.h"

#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Serialize/Persistent/AwakeFromLoadQueue.h"
#include "Tests/Runtime/AI/NavigationSceneTestSupport.h"
#include "Tests/Runtime/Serialize/TransferTestSupport.h"

using namespace navtest;

namespace
{
using NavMeshSettingsTest = NavigationTest;

// A table stored with fewer areas, the first named as it once was.
struct ShortAreas
{
    std::vector<NavMeshAreaData> areas;
    // Matches the name the real class is registered under, so the stored tree looks like one
    // written by NavMeshAreas.
    static const char* GetTypeString() { return "NavMeshAreas"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(areas, "areas");
    }
};

// Settings of the first format, naming an old navigation mesh.
struct SettingsV1
{
    PPtr<::Object> old;
    static const char* GetTypeString() { return "NavMeshSettings"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(old, "m_NavMesh");
    }
};

// The reader's version check looks at the root of the type tree. With 1 stored there,
// NavMeshSettings takes its branch for the old m_NavMesh field.
void StoreSettingsRootAsVersion(TypeTree& tree, int version)
{
    tree.GetNodeMutable(tree.Root()).m_Version = int16_t(version);
}
} // namespace

TEST_F(NavMeshSettingsTest, AreasHaveTheirDefaultsAndBoundedCosts)
{
    NavMeshAreas& areas = *GetNavMeshAreasPtr();
    areas.Reset();
    EXPECT_EQ(areas.GetAreaName(0), "Walkable");
    EXPECT_EQ(areas.GetAreaName(1), "Not Walkable");
    EXPECT_EQ(areas.GetAreaName(2), "Jump");
    EXPECT_EQ(areas.GetAreaCost(0), 1.0f);
    EXPECT_EQ(areas.GetAreaCost(1), 1.0f);
    EXPECT_EQ(areas.GetAreaCost(2), 2.0f);
    // Area 31 is the last valid index and 32 the first invalid one, so the two checks below pin
    // the bound from both sides.
    areas.SetAreaCost(31, 7.0f);
    EXPECT_EQ(areas.GetAreaCost(31), 7.0f);
    EXPECT_EQ(areas.GetAreaCost(32), 0.0f);
    EXPECT_TRUE(testlog::Contains("Index out of bounds"));
    // This table comes from the manager context and was not made here, so the cost of 7 on area 31
    // is put back to 1.
    areas.Reset();
}

TEST_F(NavMeshSettingsTest, AStoredTableRenamesDefaultAndKeepsAreasItLacks)
{
    NavMeshAreas* areas = MakeObject<NavMeshAreas>();
    areas->Reset();
    // A cost other than the default 1 lets the check after the read tell a kept value from a reset
    // one.
    areas->SetAreaCost(5, 9.0f);
    ShortAreas stored;
    // Two stored entries against 32 in memory: areas 0 and 1 are overwritten, while 2 and 5 must
    // keep what they had.
    stored.areas.resize(2);
    stored.areas[0].name = "Default";
    stored.areas[0].cost = 3.0f;
    stored.areas[1].name = "Water";
    stored.areas[1].cost = 4.0f;
    transfertest::SafeReadThroughTree(stored, *areas, [](TypeTree&) {});
    EXPECT_EQ(areas->GetAreaName(0), "Walkable");
    EXPECT_EQ(areas->GetAreaCost(0), 3.0f);
    EXPECT_EQ(areas->GetAreaName(1), "Water");
    EXPECT_EQ(areas->GetAreaCost(5), 9.0f);
    EXPECT_EQ(areas->GetAreaName(2), "Jump");
    DestroyObjectHighLevel(areas);
}

TEST_F(NavMeshSettingsTest, TheScenesSettingsLoadTheirDataOnceAndCleanUpWithout)
{
    // A layer is loaded through the manager first, so the null mesh below shows that waking
    // without data cleared it.
    ASSERT_EQ(Load(Data()), 1);
    NavMeshSettings* settings = MakeObject<NavMeshSettings>();
    // Without data the scene has no navigation.
    settings->AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(Manager().GetInternalNavMesh(), nullptr);

    NavMeshData& data = Data();
    settings->SetNavMeshData(&data);
    settings->AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(Manager().GetLayerCount(), 1);
    // Waking has already recorded the data under this level name, so this call returns early and
    // the count stays at 1.
    settings->LoadNavMeshData(PlayerGetLoadedLevelName(), data);
    EXPECT_EQ(Manager().GetLayerCount(), 1);

    // A second live settings object loads nothing when it wakes.
    NavMeshSettings* second = MakeObject<NavMeshSettings>();
    second->SetNavMeshData(&Data());
    second->AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(Manager().GetLayerCount(), 1);
    DestroyObjectHighLevel(second);

    DestroyObjectHighLevel(settings);
    EXPECT_EQ(Manager().GetInternalNavMesh(), nullptr);
    // Zero shows that both settings objects gave back their count exactly once.
    EXPECT_EQ(NavMeshSettings::GetLiveCount(), 0);
}

TEST_F(NavMeshSettingsTest, AnAdditiveLevelsDataBecomesALayerOfTheScene)
{
    NavMeshSettings* scene = MakeObject<NavMeshSettings>();
    scene->SetNavMeshData(&Data());
    scene->AwakeFromLoad(kDefaultAwakeFromLoad);
    ASSERT_EQ(Manager().GetLayerCount(), 1);

    NavMeshSettings* added = MakeObject<NavMeshSettings>();
    added->SetNavMeshData(&Data());
    // The hook destroys the added settings, so the id is kept to check that afterwards without
    // touching the pointer.
    const int32_t addedID = added->GetInstanceID();
    AwakeFromLoadQueue queue(kMemTempAlloc);
    queue.Add(*added);
    // A plain load is not this hook's business.
    PostLoadLevelAdditiveStatic("Assets/Extra.level", queue, 0);
    EXPECT_EQ(Manager().GetLayerCount(), 1);
    // The same call with 1 moves the added data to the scene's settings, as layer 2 under the
    // level's path.
    PostLoadLevelAdditiveStatic("Assets/Extra.level", queue, 1);
    EXPECT_EQ(Manager().GetLayerCount(), 2);
    EXPECT_EQ(scene->GetLoadedLevels().at("Assets/Extra.level"), 2);
    EXPECT_EQ(Object::IDToPointer(addedID), nullptr);

    // The added level's layer is recorded in the scene's settings, so destroying this one object
    // releases both layers.
    DestroyObjectHighLevel(scene);
    EXPECT_EQ(Manager().GetLayerCount(), 0);
}

TEST_F(NavMeshSettingsTest, AnOldFormatReferenceAsksForARebake)
{
    SettingsV1 old;
    // The reference must not be null, since a null one is read without logging anything.
    old.old = MakeObject<NavMeshObsolete>();
    NavMeshSettings* settings = MakeObject<NavMeshSettings>();
    transfertest::SafeReadThroughTree(old, *settings, [](TypeTree& t) { StoreSettingsRootAsVersion(t, 1); });
    EXPECT_TRUE(testlog::Contains("NavMesh asset format has changed. Please rebake the NavMesh data."));
    EXPECT_EQ(settings->GetNavMeshData(), nullptr);
    DestroyObjectHighLevel(settings);
    // Reading the reference does not take ownership, so the test destroys the old object itself.
    DestroyObjectHighLevel(static_cast<::Object*>(old.old));
}
