/*
 * Runs the realtime runtime against tiny scenes and checks its counters, its log lines and the
 * texels it solves. A typical test maps systems into a folder, loads them, sends the environment,
 * solves some frames and reads the irradiance texture back; mapping must come before loading, and
 * the environment before solving. The kit's update manager can outlast a single test, so tests
 * that depend on a fresh one call Prepare or Clear themselves. Others work directly on the data
 * manager, the cube map allocator or the thread group.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Runtime/GI/Enlighten/AtlasedSystem.h"
#include "Runtime/GI/Enlighten/HLRTThreadGroup.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureSettings.h"
#include "Tests/Runtime/GI/GITestSupport.h"

namespace
{
using gitest::GITest;

// Covers the three pure functions of the settings: callback flags, light filter and thread count.
// No scene is loaded.
TEST_F(GITest, FlagsFiltersAndThreadCountsFollowTheSettings)
{
    GISettings& gi = m_Settings->GetGISettingsMutable();
    EXPECT_EQ(Runtime().GetCallbackFlags(), 120u) << "every per-frame step while the world plays";
    gi.m_EnableRealtimeLightmaps = false;
    EXPECT_EQ(Runtime().GetCallbackFlags(), 0u);

    struct FilterCase
    {
        bool baked, realtime;
        int32_t filter;
    };
    for (const FilterCase& c : {FilterCase {false, true, 7}, FilterCase {true, true, 4}, FilterCase {true, false, 0}})
    {
        gi.m_EnableBakedLightmaps = c.baked;
        gi.m_EnableRealtimeLightmaps = c.realtime;
        EXPECT_EQ(Runtime().GetLightsTypeFilter(), c.filter) << c.baked << c.realtime;
    }

    struct ThreadCase
    {
        int processors, usage, threads;
    };
    // The cases cover an exact result (4 at 25 % is 1), rounding down to 0 and lifting to 1 (2 at
    // 25 %), a plain share (8 at 50 % is 4), and shares outside 0 to 100: 150 % is held to all 8
    // processors and -5 % to the minimum of 1.
    for (const ThreadCase& c : {ThreadCase {4, 25, 1}, ThreadCase {2, 25, 1}, ThreadCase {8, 50, 4},
                                ThreadCase {8, 150, 8}, ThreadCase {8, -5, 1}})
    {
        m_Settings->SetRuntimeCPUUsage(c.usage);
        EXPECT_EQ(EnlightenRuntimeManager::ComputeThreadCount(c.processors), c.threads) << c.processors << "@" << c.usage;
    }
    SetManagerPtrInContext(ManagerContext::kLightmapSettings, nullptr);
    // The last usage set was -5, which would give 1 thread. Getting 8 * 0.25 = 2 shows that the
    // default was used and not the old setting.
    EXPECT_EQ(EnlightenRuntimeManager::ComputeThreadCount(8), 2) << "no settings count as 25 %";
    // Put back, as later code reads the settings through this pointer.
    SetManagerPtrInContext(ManagerContext::kLightmapSettings, m_Settings);
}

TEST_F(GITest, TwoSystemsInOneAtlasShareARecordAndSolveIntoIt)
{
    // Two 4-texel-wide systems side by side in an 8 by 8 atlas, the second one starting at column
    // 4.
    const std::vector<Hash128> hashes = MapSystems({Plane(1), Plane(2)}, {{0, 0, 0}, {0, 4, 0}}, 8);
    // The kit is made once and kept across scenes; made afresh here so the
    // test runs alike whatever ran before it in the process.
    ASSERT_TRUE(Runtime().Prepare());
    EXPECT_TRUE(testlog::Contains("Setting up 1 worker threads for Enlighten."));
    Runtime().LoadRuntimeData(m_Folder.c_str());
    EXPECT_EQ(Runtime().GetLoadedSystems().size(), 2u);
    EXPECT_EQ(Runtime().GetSystemCount(), 2u);
    EXPECT_EQ(Runtime().GetAtlasRecordCount(), 1u) << "one record for the atlas both systems write";

    // A white flat environment lights the upward planes.
    m_Render->SetAmbientMode(RenderSettings::kAmbientFlat);
    m_Render->SetAmbientColors(ColorRGBAf(1, 1, 1, 1), ColorRGBAf(0, 0, 0, 1), ColorRGBAf(0, 0, 0, 1));
    m_Render->SetAmbientIntensity(1.0f);
    Runtime().UpdateEnvironmentLighting(ComputeEnvironmentLightingHash());
    // Resolution 8 gives 8 * 8 * 96 bytes.
    EXPECT_EQ(Runtime().GetEnvironmentBufferSize(), 6144u);
    SolveFrames();
    Texture2D* irradiance = Runtime().GetSystemTexture(GuidToHash128(Geo::GeoGuid {2, 0, 0, 0}), 0);
    ASSERT_NE(irradiance, nullptr);
    // The same pointer for both GUIDs: the systems share the texture itself, not just equal
    // contents.
    EXPECT_EQ(irradiance, Runtime().GetSystemTexture(GuidToHash128(Geo::GeoGuid {1, 0, 0, 0}), 0));
    ColorRGBA32 pixels[64];
    ASSERT_TRUE(irradiance->GetPixels(0, 0, 8, 8, 0, pixels, 0));
    // Both halves lit alike: irradiance 1 (white sky, bounce scale 1) in RGBM range 5.
    for (int i : {0, 3, 4, 7, 27, 31})
    {
        // RGBM keeps the multiplier in alpha: 1 / 5 * 255 = 51. The colour is then 1 / (5 * 0.2) =
        // 1, stored as 255. Indices 0, 3 and 27 lie in the first system's columns, and 4, 7 and 31
        // in the second's.
        EXPECT_EQ(pixels[i].a, 51) << i;
        EXPECT_EQ(pixels[i].r, 255) << i;
    }
    // Index 63 is row 7, column 7; the systems fill rows 0 to 3 only.
    EXPECT_EQ(pixels[63].a, 0) << "the atlas's lower half holds no system";
    EXPECT_GT(Runtime().GetOutputVersion(), 0);
    EXPECT_EQ(Runtime().GetSystemTexture(GuidToHash128(Geo::GeoGuid {1, 0, 0, 0}), 1), nullptr)
        << "no directional output: slot 1 reaches the lightmap settings as black";
    EXPECT_EQ(m_Settings->GetRealtimeLightmapTextures(0).directionality,
              LightmapSettings::GetTextureIDOrBlackFallback(nullptr));

    // Realtime off: every system is removed, and the record is freed the frame after.
    m_Settings->GetGISettingsMutable().m_EnableRealtimeLightmaps = false;
    Runtime().PostUpdate();
    // The first PostUpdate only queues the removals. The flush makes the kit carry them out, so
    // that the second PostUpdate can find the record unused and free it.
    Runtime().GetUpdateManager()->FlushCommands();
    EXPECT_EQ(Runtime().GetLoadedSystems().size(), 0u);
    Runtime().PostUpdate();
    EXPECT_EQ(Runtime().GetAtlasRecordCount(), 0u);
    (void)hashes;
}

// Scene clean-up keeps the kit's update manager, so each later scene of a
// run must be solved with its own settings, not what an earlier one left in
// the kit: the first turns the bounce off, the second has the kit's own
// starting values.
TEST_F(GITest, EachSceneOfARunIsSolvedWithItsOwnSettings)
{
    m_Render->SetAmbientMode(RenderSettings::kAmbientFlat);
    m_Render->SetAmbientColors(ColorRGBAf(1, 1, 1, 1), ColorRGBAf(0, 0, 0, 1), ColorRGBAf(0, 0, 0, 1));
    m_Render->SetAmbientIntensity(1.0f);
    struct SceneCase
    {
        float bounce;
        uint8_t alpha;  // RGBM range 5: irradiance 1 times the bounce scale
    };
    // Expected alphas are bounce / 5 * 255: 0 gives 0, 0.9 gives 45.9, rounded to 46, and 1 gives
    // 51. The 0.9 case is the telling one: the reset worker properties already hold 0.9, so a
    // plain comparison sees no change in the bounce while the kit still has 0 from the scene
    // before.
    for (const SceneCase& scene : {SceneCase {0.0f, 0}, SceneCase {0.9f, 46}, SceneCase {1.0f, 51}})
    {
        // Empties the scene before the next one is mapped, but leaves the kit's update manager and
        // whatever settings it was last sent.
        GISceneManager::Get()->Clear();
        m_Settings->GetGISettingsMutable().m_BounceScale = scene.bounce;
        MapSystems({Plane(1)}, {{0, 0, 0}}, 4);
        Runtime().LoadRuntimeData(m_Folder.c_str());
        Runtime().UpdateEnvironmentLighting(ComputeEnvironmentLightingHash());
        SolveFrames();
        Texture2D* irradiance = Runtime().GetSystemTexture(GuidToHash128(Geo::GeoGuid {1, 0, 0, 0}), 0);
        ASSERT_NE(irradiance, nullptr) << scene.bounce;
        ColorRGBA32 texel;
        // Reads the single texel at (1, 1), inside the 4 by 4 system.
        ASSERT_TRUE(irradiance->GetPixels(1, 1, 1, 1, 0, &texel, 0));
        EXPECT_EQ(texel.a, scene.alpha) << "bounce " << scene.bounce;
    }
}

// Works on the data manager directly at first, so that each loading step can fail by itself, then
// repeats the failure through the runtime's own load.
TEST_F(GITest, MissingOrShortFilesLoadNothingOfTheirSystem)
{
    GISystemFixture noNormals = Plane(1);
    noNormals.writeNormalTexture = false;
    const std::vector<Hash128> hashes = MapSystems({noNormals, Plane(2)}, {{0, 0, 0}, {0, 4, 0}}, 8);
    RadiosityDataManager& data = Runtime().GetPrecomputedData();
    EXPECT_TRUE(data.AddInputWorkspace(m_Folder.c_str(), hashes[0]));
    EXPECT_FALSE(data.AddRadiosityData(m_Folder.c_str(), hashes[0]));
    EXPECT_EQ(data.GetSystemData(hashes[0]), nullptr) << "the whole entry goes, input workspace and all";
    EXPECT_TRUE(testlog::Contains("Failed opening GI file: '" + GIHashFilePath(hashes[0], "rnt") + "'."));
    // Adding albedo succeeds because it makes a new entry. The null input workspace below proves
    // that nothing of the failed entry was left to build on.
    EXPECT_TRUE(data.AddAlbedoData(m_Folder.c_str(), hashes[0]));
    ASSERT_NE(data.GetSystemData(hashes[0]), nullptr);
    EXPECT_EQ(data.GetSystemData(hashes[0])->inputWorkspace, nullptr) << "a fresh entry";

    // A normal texture shorter than its header promises.
    const std::string rnt = m_Folder + "/" + GIHashFilePath(hashes[1], "rnt");
    // Leaves 20 bytes. The file still opens, so this reaches the read error, which has another
    // message than the missing file above.
    std::filesystem::resize_file(rnt, 8 + 4 * 3);
    testlog::Clear();
    EXPECT_FALSE(data.AddRadiosityData(m_Folder.c_str(), hashes[1]));
    EXPECT_TRUE(testlog::Contains("Failed reading from: '" + GIHashFilePath(hashes[1], "rnt") + "'."));

    // Under an archive the file is looked for in its "Lightmaps" folder first.
    testlog::Clear();
    FileAccessor file;
    EXPECT_FALSE(OpenFileForReading(file, "archive:/bundle/scenes/GI/level", "ab/missing.rnt"));
    // Exactly one message, although two places are tried: the miss in the first folder is not
    // reported by itself.
    EXPECT_EQ(testlog::Count("Failed opening GI file: 'ab/missing.rnt'."), 1);

    // Loading logs a summary for the system that failed, and loads the other.
    testlog::Clear();
    // Drops the entries made by hand above, so the load starts from nothing.
    data.Clear();
    Runtime().LoadRuntimeData(m_Folder.c_str());
    // Both systems fail by now, the first for its missing normal texture and the second for the
    // file cut short above. That makes two summaries and no loaded system.
    EXPECT_EQ(testlog::Count("Failed loading system data for hash: 0x"), 2);
    EXPECT_EQ(Runtime().GetLoadedSystems().size(), 0u);
}

TEST_F(GITest, ASystemOfAnotherEnvironmentResolutionIsRefusedEveryFrame)
{
    GISystemFixture wrong = Plane(1);
    // The runtime's environment resolution is 8, so a system built for 4 does not fit.
    wrong.environmentResolution = 4;
    MapSystems({wrong}, {{0, 0, 0}}, 4);
    Runtime().LoadRuntimeData(m_Folder.c_str());
    Runtime().PostUpdate();
    Runtime().PostUpdate();
    // One refusal from the load and one from each of the two PostUpdate calls. A refused system is
    // not entered in the loaded set, so the repair finds it absent and tries again every frame.
    EXPECT_EQ(testlog::Count("Error adding system: Environment resolution is not matching."), 3);
    EXPECT_EQ(Runtime().GetLoadedSystems().size(), 0u);
}

TEST_F(GITest, ASecondLoadOfTheSameDataKeepsTheKitsSystems)
{
    MapSystems({Plane(1)}, {{0, 0, 0}}, 4);
    Runtime().LoadRuntimeData(m_Folder.c_str());
    Runtime().UpdateEnvironmentLighting(ComputeEnvironmentLightingHash());
    const Hash128 environment = Runtime().GetEnvironmentHash();
    // The hash has to be valid here, or finding it invalid after the second load would prove
    // nothing.
    ASSERT_TRUE(environment.IsValid());
    Runtime().LoadRuntimeData(m_Folder.c_str());
    EXPECT_EQ(Runtime().GetLoadedSystems().size(), 1u);
    EXPECT_FALSE(Runtime().GetEnvironmentHash().IsValid()) << "the environment goes again next frame";

    // A system the kit already holds under its GUID is removed, flushed, then added.
    Runtime().Clear();
    MapSystems({Plane(1)}, {{0, 0, 0}}, 4);
    Runtime().LoadRuntimeData(m_Folder.c_str());
    // HasSystem tells what the kit has carried out, not what is queued, so the queue is flushed
    // before asking.
    Runtime().GetUpdateManager()->FlushCommands();
    EXPECT_TRUE(Runtime().GetUpdateManager()->HasSystem(Geo::GeoGuid {1, 0, 0, 0}));
}

TEST_F(GITest, TheEnvironmentGoesAndComesWithItsHash)
{
    MapSystems({Plane(1)}, {{0, 0, 0}}, 4);
    Runtime().LoadRuntimeData(m_Folder.c_str());
    m_Render->SetAmbientMode(RenderSettings::kAmbientFlat);
    m_Render->SetAmbientColors(ColorRGBAf(0.5f, 0.5f, 0.5f, 1), ColorRGBAf(), ColorRGBAf());
    Runtime().UpdateEnvironmentLighting(ComputeEnvironmentLightingHash());
    SolveFrames();
    Texture2D* irradiance = Runtime().GetSystemTexture(GuidToHash128(Geo::GeoGuid {1, 0, 0, 0}), 0);
    ASSERT_NE(irradiance, nullptr);
    ColorRGBA32 lit;
    ASSERT_TRUE(irradiance->GetPixels(1, 1, 1, 1, 0, &lit, 0));
    // Only lit or unlit matters here; exact values are checked by the tests with a white sky.
    EXPECT_GT(lit.a, 0);

    // A zero hash removes the environment and asks for a full solve.
    Runtime().UpdateEnvironmentLighting(Hash128());
    EXPECT_FALSE(Runtime().GetEnvironmentHash().IsValid());
    SolveFrames();
    ColorRGBA32 dark;
    // Read through the pointer taken before the removal: the atlas texture stays and is solved
    // again in place, so its alpha drops to 0.
    ASSERT_TRUE(irradiance->GetPixels(1, 1, 1, 1, 0, &dark, 0));
    EXPECT_EQ(dark.a, 0);
}

TEST_F(GITest, ChangingTheCPUShareRecreatesTheKitAndSendsEverythingAgain)
{
    MapSystems({Plane(1)}, {{0, 0, 0}}, 4);
    Runtime().LoadRuntimeData(m_Folder.c_str());
    Runtime().PostUpdate();
    EXPECT_EQ(Runtime().GetThreadCount(), 1);
    // Gives the runtime a valid environment hash, so that its absence after the change shows a
    // reset.
    Runtime().UpdateEnvironmentLighting(ComputeEnvironmentLightingHash());
    m_Settings->SetRuntimeCPUUsage(50);
    testlog::Clear();
    Runtime().PostUpdate();
    // With four processors, for example, 25 % gives 1 thread and 50 % gives 2. PostUpdate notices
    // the difference and remakes the kit.
    EXPECT_EQ(Runtime().GetThreadCount(), 2);
    EXPECT_TRUE(testlog::Contains("Setting up 2 worker threads for Enlighten."));
    EXPECT_FALSE(Runtime().GetEnvironmentHash().IsValid()) << "lights and environment go again";
    // Sent again within the same PostUpdate, from data still in memory; the test does not load the
    // folder a second time.
    EXPECT_EQ(Runtime().GetLoadedSystems().size(), 1u) << "the systems were sent again";
    Runtime().GetUpdateManager()->FlushCommands();
    EXPECT_TRUE(Runtime().GetUpdateManager()->HasSystem(Geo::GeoGuid {1, 0, 0, 0}));
}

// Checks that Clear leaves nothing of the scene behind in the records, the atlases or the kit.
TEST_F(GITest, ClearResetsTheRuntime)
{
    MapSystems({Plane(1)}, {{0, 0, 0}}, 4);
    Runtime().LoadRuntimeData(m_Folder.c_str());
    SolveFrames();
    Runtime().Clear();
    EXPECT_EQ(Runtime().GetLoadedSystems().size(), 0u);
    EXPECT_EQ(Runtime().GetAtlasRecordCount(), 0u);
    EXPECT_EQ(Runtime().GetOutputVersion(), 0);
    EXPECT_EQ(Runtime().GetEnvironmentGuid(), Geo::GeoGuid::Invalid);
    // 0.9 is the kit's own starting value, not one taken from the scene's settings.
    EXPECT_EQ(Runtime().GetWorkerProperties().m_BounceScale, 0.9f);
    // No flush is needed before asking, because Clear flushes its removals itself.
    // GetUpdateManager returns the manager that Clear kept.
    EXPECT_FALSE(Runtime().GetUpdateManager()->HasSystem(Geo::GeoGuid {1, 0, 0, 0}));
    EXPECT_FALSE(Runtime().ScheduleMaterialUpdate(12345)) << "a renderer in no system";
}

TEST_F(GITest, OutputTypesPastTheSecondWriteTheIrradianceSlot)
{
    MapSystems({Plane(1)}, {{0, 0, 0}}, 4);
    const Geo::GeoGuid guid {1, 0, 0, 0};
    DynamicOutputTextures* record = nullptr;
    // The first request makes the atlas record, and each successful request takes a reference on
    // it.
    uint8_t* irradiance = Runtime().GetSystemTexturePointer(guid, record, 0);
    ASSERT_NE(irradiance, nullptr);
    for (int type : {2, 3, 4})
    {
        DynamicOutputTextures* same = nullptr;
        EXPECT_EQ(Runtime().GetSystemTexturePointer(guid, same, type), irradiance) << type;
        EXPECT_EQ(same, record);
    }
    // One reference for type 0 and one each for types 2, 3 and 4, though all four got the same
    // pointer.
    EXPECT_EQ(record->referenceCount.load(), 4);
    EXPECT_TRUE(record->textures[1].IsNull());
    uint8_t* second = Runtime().GetSystemTexturePointer(guid, record, 1);
    EXPECT_NE(second, irradiance);
    EXPECT_FALSE(record->textures[2].IsNull()) << "the second output brings the directionality texture";
    // A row of the 4-texel atlas at 4 bytes a texel.
    EXPECT_EQ(Runtime().GetSystemTexturePitch(guid, 0), 16);
    // Starts out non-null, so the null found afterwards must have been written by the call.
    DynamicOutputTextures* none = record;
    EXPECT_EQ(Runtime().GetSystemTexturePointer(Geo::GeoGuid {9, 0, 0, 0}, none, 0), nullptr);
    EXPECT_EQ(none, nullptr) << "a system of no atlas";
}

// A system placed outside its atlas gets no pointer and keeps no reference:
// the atlas record can go when the systems that hold it do.
TEST_F(GITest, ASystemPlacedOutsideItsAtlasKeepsNoReference)
{
    // The system starts at column 8 of an atlas only 4 wide.
    MapSystems({Plane(1)}, {{0, 8, 0}}, 4);
    DynamicOutputTextures* record = nullptr;
    // Called twice because the paths differ: the first call has to make the record, while the
    // second finds it there. Neither may leave the count above 0.
    for (int call = 0; call < 2; ++call)
    {
        EXPECT_EQ(Runtime().GetSystemTexturePointer(Geo::GeoGuid {1, 0, 0, 0}, record, 0), nullptr);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->referenceCount.load(), 0) << call;
    }
}

// Not even the files' data may be kept: both the data manager and the loaded set have to be empty.
TEST_F(GITest, WithRealtimeOffALoadLoadsNothing)
{
    MapSystems({Plane(1)}, {{0, 0, 0}}, 4);
    m_Settings->GetGISettingsMutable().m_EnableRealtimeLightmaps = false;
    Runtime().LoadRuntimeData(m_Folder.c_str());
    EXPECT_EQ(Runtime().GetPrecomputedData().GetSystemHashes().size(), 0u);
    EXPECT_EQ(Runtime().GetLoadedSystems().size(), 0u);
}

// The kit's dynamic cube maps are engine cube maps (RGBA32 with mip maps)
// whose faces the kit writes in place; its other texture kinds have no
// engine form.
TEST_F(GITest, DynamicCubeMapsAreEngineCubeMapsWrittenInPlace)
{
    LudraGPUTextureAllocator allocator;
    EXPECT_EQ(allocator.Create(4, 4, Enlighten::kGpuTextureRgba8), nullptr);
    EXPECT_EQ(allocator.CreateRenderable(4, 4, Enlighten::kGpuTextureRgba8), nullptr);
    EXPECT_EQ(allocator.Create3D(4, 4, 4, Enlighten::kGpuTextureRgba8), nullptr);
    Enlighten::IGpuTexture* texture = allocator.CreateCubeMap(16, Enlighten::kGpuTextureRgba8);
    ASSERT_NE(texture, nullptr);
    Enlighten::IGpuTextureUpdater* updater = texture->GetUpdater();
    ASSERT_NE(updater, nullptr);
    // 16 texels of 4 bytes make a row of 64, and the sizes 16, 8, 4, 2 and 1 make the five mip
    // levels.
    EXPECT_EQ(updater->GetRowPitch(), 64);
    EXPECT_EQ(updater->GetSlicePitch(), -1);
    EXPECT_EQ(updater->GetNumMipLevels(), 5);
    EXPECT_TRUE(updater->IsFormat(Enlighten::kGpuTextureRgba8));
    EXPECT_FALSE(updater->IsFormat(Enlighten::kGpuTextureRgba16f));
    Cubemap* cube = static_cast<LudraGPUCubeMapTextureUpdater*>(updater)->GetCubemap();
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(std::string(cube->GetName()), "Ludra GI cubemap");
    EXPECT_EQ(cube->GetHideFlags(), 61);
    EXPECT_EQ(cube->GetSettings().m_FilterMode, int(kTexFilterTrilinear));
    EXPECT_EQ(cube->GetUsageMode(), 2);

    // A texel the kit writes into face 2 is the cube map's.
    auto* face = static_cast<uint8_t*>(updater->GetCpuAccessiblePointer(2));
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face[0], 0) << "zero-filled";
    face[0] = 200;
    updater->Update();
    ColorRGBA32 texel;
    ASSERT_TRUE(cube->GetPixels(0, 0, 1, 1, 0, &texel, 2));
    EXPECT_EQ(texel.r, 200);
    // Faces are numbered 0 to 5, so 6 is the first one out of range.
    EXPECT_EQ(updater->GetCpuAccessiblePointer(6), nullptr);
    // The ID is taken before the release, as the cube map's pointer must not be used afterwards;
    // looking the ID up is how its destruction can be checked.
    const int32_t id = cube->GetInstanceID();
    texture->Release();
    EXPECT_EQ(Object::IDToPointer(id), nullptr) << "the cube map goes with its texture";

    testlog::Clear();
    // A size of zero yields null and a logged error, not an empty texture.
    EXPECT_EQ(allocator.CreateCubeMap(0, Enlighten::kGpuTextureRgba8), nullptr);
    EXPECT_TRUE(testlog::Contains("Error allocating texture for dynamic cubemap."));
}

// Takes a group through start, work, stop and a second start, counting how often each task ran.
TEST(HLRTThreadGroup, RunsOneTaskPerWorkerAndRestartsAfterShutdown)
{
    HLRTThreadGroup* group = HLRTThreadGroup::Create(3);
    ASSERT_TRUE(group->Init());
    EXPECT_EQ(group->GetRunningThreadCount(), 3);
    int ran[3] = {0, 0, 0};
    Enlighten::TaskProcessor tasks[3];
    // Each task adds to the slot of its own index, so the workers never write the same element and
    // need no lock. The lambda captures nothing and gets the array through its context pointer.
    for (int i = 0; i < 3; ++i)
        tasks[i] = Enlighten::TaskProcessor {[](void* c, int index, int) { static_cast<int*>(c)[index] += 1; }, ran,
                                             i, 3};
    group->Run(tasks, L"test");
    group->Run(tasks, L"test");
    // Two runs of three tasks. The counts are read straight after Run, which therefore has to
    // return only once its tasks are done.
    EXPECT_EQ(ran[0] + ran[1] + ran[2], 6);
    group->Shutdown();
    EXPECT_EQ(group->GetRunningThreadCount(), 0);
    // Stopped, the group runs what it is handed on the caller.
    group->Run(tasks, L"test");
    // Three more on top of 6, although no worker thread is running.
    EXPECT_EQ(ran[0] + ran[1] + ran[2], 9);
    ASSERT_TRUE(group->Init());
    EXPECT_EQ(group->GetRunningThreadCount(), 3);
    group->Run(tasks, L"test");
    // Four runs in all, two before the stop, one while stopped and one after the restart, each
    // running task 2 exactly once.
    EXPECT_EQ(ran[2], 4);
    // Given up through Release, the same way the runtime lets go of a group it could not hand
    // over.
    group->Release();
}
}  // namespace
