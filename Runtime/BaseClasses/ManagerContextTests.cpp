#include "Runtime/BaseClasses/TagManager.h"
#include "Tests/Runtime/BaseClasses/BaseClassesTestSupport.h"

using namespace testsupport;

namespace
{
// Every global manager class, as a file object, optionally without one.
void FillMainData(FakePersistentManager& persistent, int32_t missingClassID)
{
    int32_t next = 1;
    for (int slot = 0; slot < ManagerContext::kGlobalManagerCount; ++slot)
    {
        const int32_t classID = GetManagerContext().m_ManagerClassIDs[slot];
        if (classID != missingClassID)
            persistent.fileObjects[next++] = classID;
    }
}
}  // namespace

TEST(ManagerContext, SlotsCarryTheirClassIdentifiers)
{
    const int32_t expected[ManagerContext::kManagerCount] = {129, 13, 78, 11, 94, 116, 30, 5,  98, 55,  141, 47,
                                                              147, 149, 155, 126, 19, 300, 29, 104, 127, 157, 196};
    for (int slot = 0; slot < ManagerContext::kManagerCount; ++slot)
        EXPECT_EQ(GetManagerContext().m_ManagerClassIDs[slot], expected[slot]) << slot;
}

TEST(ManagerContext, MissingInputManagerStopsThePreload)
{
    FakePersistentManager persistent;
    FillMainData(persistent, ClassID_InputManager);
    EXPECT_EQ(PlayerLoadSettingsAndInput("mainData"), "Could..... not preload global game manager #1   i=1");
    EXPECT_NE(GetManagerFromContext(ManagerContext::kPlayerSettings), nullptr);
    EXPECT_EQ(persistent.locks, 0);
}

TEST(ManagerContext, MissingGlobalManagerIsCreatedFromCode)
{
    FakePersistentManager persistent;
    FillMainData(persistent, ClassID_AudioManager);
    Logged().clear();
    EXPECT_EQ(PlayerLoadGlobalManagers("mainData"), "");
    EXPECT_EQ(CountLogged("Loading manager failed, creating from code 11\n"), 1);
    EXPECT_EQ(CountLogged("Loading manager failed"), 1);
    Object* audio = GetManagerFromContext(ManagerContext::kAudioManager);
    ASSERT_NE(audio, nullptr);
    EXPECT_STREQ(audio->GetName(), "AudioManager");
    EXPECT_EQ(persistent.calls.back(), "DoneLoadingManagers");
    for (int slot = 0; slot < ManagerContext::kGlobalManagerCount; ++slot)
        EXPECT_TRUE(IsManagerContextAvailable(slot)) << slot;
    EXPECT_EQ(GetTagManager().GetInstanceID(), GetManagerFromContext(2)->GetInstanceID());

    // New objects now get identifiers below the managers'.
    EXPECT_LE(Make<GameObject>()->GetInstanceID(), -10002);

    // A destroyed manager empties its own slot.
    DestroySingleObject(GetTagManagerPtr());
    EXPECT_EQ(GetManagerFromContext(ManagerContext::kTagManager), nullptr);
    EXPECT_EQ(ResetManagerContextFromLoaded(), " Missing TagManager");
}

TEST(ManagerContext, LevelLoadCreatesMissingLevelManagers)
{
    for (int32_t classID : {29, 104, 127, 157})
        Object::Produce(classID, 0, kMemBaseObject, kCreateAndRegister);
    Object* extra = Object::Produce(104, 0, kMemBaseObject, kCreateAndRegister);
    Logged().clear();
    LoadManagersFromLoadedObjects();
    EXPECT_EQ(CountLogged("Multiple managers are loaded of type: RenderSettings"), 1);
    Object* navMeshSettings = GetManagerFromContext(ManagerContext::kNavMeshSettings);
    ASSERT_NE(navMeshSettings, nullptr);
    EXPECT_EQ(navMeshSettings->GetClassID(), 196);
    EXPECT_EQ(GetManagerFromContext(ManagerContext::kRenderSettings), extra);  // lowest identifier kept

    std::vector<int32_t> level;
    CollectLevelGameManagers(level, true);
    EXPECT_EQ(level.size(), 5u);
    DestroyLevelManagers();
    for (int slot = ManagerContext::kSceneSettings; slot < ManagerContext::kManagerCount; ++slot)
        EXPECT_FALSE(IsManagerContextAvailable(slot)) << slot;
}
