/*
 * Checks the quality levels from their defaults through clamping, preference, applying and
 * storage. Each test takes a manager from Make, edits its list in place, runs the step under test
 * and reads the result back through the getters. Current data is written and read directly or
 * through a real file and the loader, while older layouts are imitated by OldLevel and
 * OldQualityFile and read through their type trees. Several tests touch shared state, namely
 * player preferences, the texture limit, the screen manager and the static fields of OldLevel, and
 * put it back before they end.
 */
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "PlatformDependent/CommonApple/PlayerPrefs.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/File/AsyncReadManagerThreaded.h"
#include "Runtime/Graphics/LOD/LODGroupManager.h"
#include "Runtime/Graphics/QualitySettings/QualitySettings.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Serialize/Persistent/PathNamePersistentManager.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/VirtualFileSystem/VirtualFileSystem.h"
#include "Tests/Runtime/Camera/CameraTestSupport.h"
#include "Tests/Runtime/Serialize/TransferTestSupport.h"
#include "tools/assetwriter/AssetWriter/SerializedFileWriter.h"

namespace
{
class QualitySettingsTest : public cameratest::CameraTest
{
protected:
    // Reset gives every test the same start, six default levels with index 5. The object is also
    // entered in the fixture's m_Objects, unlike the one the loader creates in a later test, which
    // that test destroys itself.
    QualitySettings& Make()
    {
        auto* quality = Produce<QualitySettings>();
        quality->Reset();
        m_Objects.push_back(quality);
        return *quality;
    }
};

TEST_F(QualitySettingsTest, SixDefaultLevelsAndAnEmptyListBecomesGood)
{
    QualitySettings& quality = Make();
    ASSERT_EQ(quality.GetQualitySettings().size(), 6u);
    EXPECT_EQ(quality.GetCurrentIndex(), 5);
    EXPECT_EQ(quality.GetCurrent().name, "Fantastic");
    EXPECT_EQ(quality.GetCurrent().particleRaycastBudget, 4096);
    // The default table has no column for the cascade splits, so this value shows that the member
    // initializers of QualitySetting survive.
    EXPECT_FLOAT_EQ(quality.GetQualitySettings()[0].shadowCascade4Split.z, 7.0f / 15.0f);

    quality.GetQualitySettingsForEditing().clear();
    // The index is still 5 from Make. The pass first adds the one level and then clamps 5 to 0, so
    // both repairs are seen here.
    quality.CheckConsistency();
    ASSERT_EQ(quality.GetQualitySettings().size(), 1u);
    EXPECT_EQ(quality.GetCurrentIndex(), 0);
    const QualitySetting& good = quality.GetCurrent();
    EXPECT_EQ(good.name, "Good");
    EXPECT_EQ(good.pixelLightCount, 2);
    EXPECT_EQ(good.shadowCascades, 2);
    EXPECT_EQ(good.vSyncCount, 1);
    EXPECT_EQ(good.lodBias, 1.0f);
    EXPECT_TRUE(good.softVegetation);
    EXPECT_EQ(quality.GetCurrentRenderOptions(), QualitySettings::kRenderOptionSoftVegetation);
}

// Puts out-of-range numbers into the list and runs only the consistency pass. One stored number
// goes into three fields to show that they are limited differently: 9 becomes 8 samples but 4
// cascades, and 0 stays 0 samples but becomes 1 cascade.
TEST_F(QualitySettingsTest, StoredValuesAreClamped)
{
    struct Case
    {
        int32_t stored, antiAliasing, countsAfter;
    };
    // Anti-aliasing becomes a sample count; cascades and blend weights 1, 2 or 4.
    const Case cases[] = {{3, 2, 2}, {6, 4, 4}, {9, 8, 4}, {1, 0, 1}, {0, 0, 1}, {7, 4, 4}};
    QualitySettings& quality = Make();
    for (const Case& c : cases)
    {
        // The reference stays valid through CheckConsistency, which adds an entry only when the
        // list is empty.
        QualitySetting& level = quality.GetQualitySettingsForEditing()[0];
        level.antiAliasing = c.stored;
        level.shadowCascades = c.stored;
        level.blendWeights = c.stored;
        quality.CheckConsistency();
        EXPECT_EQ(level.antiAliasing, c.antiAliasing) << c.stored;
        EXPECT_EQ(level.shadowCascades, c.countsAfter) << c.stored;
        EXPECT_EQ(level.blendWeights, c.countsAfter) << c.stored;
    }
    QualitySetting& level = quality.GetQualitySettingsForEditing()[1];
    // NaN checks the negated comparison, which treats it like a negative distance; a plain "less
    // than 0" test would let it through.
    level.shadowDistance = std::numeric_limits<float>::quiet_NaN();
    level.lodBias = -2.0f;
    level.vSyncCount = 9;
    level.maximumLODLevel = -1;
    quality.CheckConsistency();
    EXPECT_EQ(level.shadowDistance, 0.0f);
    EXPECT_EQ(level.lodBias, 0.0f);
    EXPECT_EQ(level.vSyncCount, 2);
    EXPECT_EQ(level.maximumLODLevel, 0);
    // This goes to the current level, index 5, not to the entry edited above, and the getter reads
    // that same current level.
    quality.SetShadowDistance(-5.0f);
    EXPECT_EQ(quality.GetShadowDistanceForRendering(), 0.0f);
}

// Each AwakeFromLoad reads the preference anew. 17 and -3 lie outside the six levels and end at 5
// and 0, while 2 is taken as it is.
TEST_F(QualitySettingsTest, ThePreferenceChoosesTheLevelWithinTheList)
{
    QualitySettings& quality = Make();
    // The 2 has to come last: it leaves the index at 2, which the check after the deletion
    // expects.
    for (int stored : {17, -3, 2})
    {
        PlayerPrefs::SetInt(QualitySettings::kPreferenceKey, stored);
        quality.AwakeFromLoad(kDefaultAwakeFromLoad);
        EXPECT_EQ(quality.GetCurrentIndex(), stored < 0 ? 0 : stored > 5 ? 5 : stored) << stored;
    }
    // Removing the key makes GetInt fall back to the current index, and also keeps the preference
    // from reaching other tests.
    PlayerPrefs::DeleteKey(QualitySettings::kPreferenceKey);
    quality.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(quality.GetCurrentIndex(), 2);  // the stored index stays without a preference
}

// Covers both halves of ApplySettings: first the limits pushed without a screen, then the surface
// request, which depends on the earlier level as well as the new one.
TEST_F(QualitySettingsTest, ApplyingPushesLimitsAndOnlySurfaceChangesAreExpensive)
{
    QualitySettings& quality = Make();
    std::vector<QualitySetting>& levels = quality.GetQualitySettingsForEditing();
    levels[0].textureQuality = 2;
    levels[0].maximumLODLevel = 0;
    // This has to be set before the level is chosen, because ApplySettings reads it only when it
    // runs. The level's own 0 is then raised to 2.
    quality.SetStrippedMaximumLODLevel(2);
    quality.SetCurrentIndex(0, false);
    EXPECT_EQ(Texture::GetMasterTextureLimit(), 2);
    EXPECT_EQ(quality.GetAppliedMaximumLODLevel(), 2);  // the player always plays
    if (LODGroupManager* lods = GetLODGroupManagerPtr())
    {
        EXPECT_EQ(lods->GetMaximumLODLevel(), 2);
    }
    EXPECT_FLOAT_EQ(quality.GetAppliedLODBias(), 0.3f);

    InitScreenManager();
    ScreenManager& screen = GetScreenManager();
    // Starts the second half with no resolution request waiting, so that any request seen later
    // comes from a level change.
    screen.SetRequestedResolution();
    // The width alone tells whether a request waits: -1 means none. The other three results only
    // fill the parameters.
    auto pendingWidth = [&screen] {
        int w, h, f, r;
        screen.GetPendingResolutionRequest(w, h, f, r);
        return w;
    };
    // Levels 3 and 4 differ in more than the bias: make them differ only there first.
    levels[4] = levels[3];
    levels[4].lodBias = 5.0f;
    // Moves to level 3 without the expensive step, so that the next call compares 3 with 4. Coming
    // straight from level 0, it would compare the vertical sync counts 0 and 1 and make a request.
    quality.SetCurrentIndex(3, false);
    quality.SetCurrentIndex(4, true);
    EXPECT_EQ(pendingWidth(), -1);
    EXPECT_FLOAT_EQ(quality.GetAppliedLODBias(), 5.0f);
    // Level 4 was copied before this edit and keeps 0 samples, so going from 4 back to 3 is a
    // change from 0 to 4 and must make a request.
    levels[3].antiAliasing = 4;
    quality.SetCurrentIndex(3, true);
    EXPECT_NE(pendingWidth(), -1);
    screen.SetRequestedResolution();
    ReleaseScreenManager();
    // The texture limit is static and outlives the manager, so the 2 pushed above would otherwise
    // reach later tests.
    Texture::SetMasterTextureLimit(0, false);
}

// A settings file whose level list is empty, read by the loader: the
// consistency pass gives it the one "Good" level before it awakes, so the
// current level and the shadow distance name a level of the list.
TEST_F(QualitySettingsTest, AFileWithoutLevelsLoadsWithTheGoodLevel)
{
    QualitySettings& stored = Make();
    // CheckConsistency is deliberately not called here, so the bytes hold an empty list and the
    // repair has to happen during loading.
    stored.GetQualitySettingsForEditing().clear();
    const std::vector<uint8_t> bytes = transfertest::Write(stored);
    SerializedFileWriter writer;
    writer.AddType(QualitySettings::kClassID, nullptr);
    writer.AddObject(1, QualitySettings::kClassID, QualitySettings::kClassID, bytes.data(), bytes.size());
    // The loader's files and reads, and the folder, for this test alone.
    struct Files
    {
        // mkdtemp replaces the six X characters inside this string, which therefore has to be a
        // writable buffer holding the full template.
        std::string folder = ::testing::TempDir() + "ludra-quality-XXXXXX";
        Files()
        {
            // The cleared name serves as the failure mark: the assertion after the struct stops
            // the test on it, and the destructor then removes nothing.
            if (mkdtemp(folder.data()) == nullptr)
                folder.clear();
            // The file system starts before the read manager and is shut down after it. As this is
            // tied to the object's lifetime, the cleanup also runs when an assertion leaves the
            // test early.
            FileSystem::Start();
            InitializeAsyncReadManager();
        }
        ~Files()
        {
            CleanupAsyncReadManager();
            FileSystem::Shutdown();
            // With an error code remove_all reports a failure instead of throwing, which matters
            // inside a destructor.
            std::error_code error;
            if (!folder.empty())
                std::filesystem::remove_all(folder, error);
        }
    } files;
    ASSERT_FALSE(files.folder.empty());
    const std::string path = files.folder + "/globalgamemanagers";
    SerializedFileWriteOptions options;
    // No type tree was given to AddType above, so none is written. The record must then have the
    // current layout, which transfertest::Write produced.
    options.typeTrees = false;
    ASSERT_TRUE(writer.WriteToFile(path.c_str(), options));

    PathNamePersistentManager manager(0, 2);
    // The 1 is the file ID given to AddObject. The cast gives null when nothing was loaded or the
    // object has another type, and the assertion stops the test there.
    auto* loaded =
        dynamic_cast<QualitySettings*>(ResolvePPtrInstanceID(manager.GetInstanceIDFromPathAndFileID(path.c_str(), 1)));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetQualitySettings().size(), 1u);
    // A failed EXPECT does not end the test, so this guard keeps GetCurrent away from an empty
    // list while the object is still destroyed below.
    if (loaded->GetQualitySettings().size() == 1)
    {
        EXPECT_EQ(loaded->GetCurrentIndex(), 0);
        EXPECT_EQ(loaded->GetCurrent().name, "Good");
        loaded->SetShadowDistance(40.0f);
        EXPECT_EQ(loaded->GetShadowDistanceForRendering(), 40.0f);
    }
    // The loader created this object, so it is not in m_Objects and has to be destroyed here.
    DestroySingleObject(loaded);
}

TEST_F(QualitySettingsTest, StoredFormRoundTrips)
{
    QualitySettings& quality = Make();
    quality.GetQualitySettingsForEditing()[2].name = "Mine";
    quality.GetQualitySettingsForEditing()[2].vSyncCount = 2;
    // This is the last field stored, so it comes back right only if everything before it was read
    // in step with how it was written.
    quality.SetStrippedMaximumLODLevel(3);
    const std::vector<uint8_t> bytes = transfertest::Write(quality);
    QualitySettings& other = Make();
    // Without this the defaults of the second manager could hide a list that was never read.
    other.GetQualitySettingsForEditing().clear();
    transfertest::Read(other, bytes);
    ASSERT_EQ(other.GetQualitySettings().size(), 6u);
    EXPECT_EQ(other.GetQualitySettings()[2].name, "Mine");
    EXPECT_EQ(other.GetQualitySettings()[2].vSyncCount, 2);
    EXPECT_EQ(other.GetStrippedMaximumLODLevel(), 3);
}
// A level record as older files wrote it: version 1 kept a "syncToVBL"
// switch (or, older still, nothing) where "vSyncCount" is now.
struct OldLevel
{
    // Chooses what stands in the place of the sync field: kNoField writes nothing, kSyncOff and
    // kSyncOn write the switch, and kCount writes "vSyncCount" as version 2 does.
    enum Sync
    {
        kNoField,
        kSyncOff,
        kSyncOn,
        kCount
    };
    QualitySetting level;
    // For every record of a file: a type tree describes an array's elements
    // from a default one.
    static inline int version = 2;
    // Shared by all records, so it must be set before a file is written and put back to kCount
    // afterwards.
    static inline Sync sync = kCount;

    // Gives the name of the present type, so that the written tree describes these records as
    // QualitySetting.
    static const char* GetTypeString() { return "QualitySetting"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(version);
        QualitySetting& q = level;
        transfer.Transfer(q.name, "name");
        transfer.Align();
        transfer.Transfer(q.pixelLightCount, "pixelLightCount");
        transfer.Transfer(q.shadows, "shadows");
        transfer.Transfer(q.shadowResolution, "shadowResolution");
        transfer.Transfer(q.shadowProjection, "shadowProjection");
        transfer.Transfer(q.shadowCascades, "shadowCascades");
        transfer.Transfer(q.shadowDistance, "shadowDistance");
        transfer.Transfer(q.shadowCascade2Split, "shadowCascade2Split");
        transfer.Transfer(q.shadowCascade4Split, "shadowCascade4Split");
        transfer.Transfer(q.blendWeights, "blendWeights");
        transfer.Transfer(q.textureQuality, "textureQuality");
        transfer.Transfer(q.anisotropicTextures, "anisotropicTextures");
        transfer.Transfer(q.antiAliasing, "antiAliasing");
        transfer.Transfer(q.softParticles, "softParticles");
        transfer.Transfer(q.softVegetation, "softVegetation");
        transfer.Transfer(q.realtimeReflectionProbes, "realtimeReflectionProbes");
        transfer.Transfer(q.billboardsFaceCameraPosition, "billboardsFaceCameraPosition");
        transfer.Align();
        // The switch comes from the shared setting, not from the record, so the vSyncCount held in
        // the level is not written in the older forms.
        bool on = sync == kSyncOn;
        if (sync == kCount)
            transfer.Transfer(q.vSyncCount, "vSyncCount");
        else if (sync != kNoField)
            transfer.Transfer(on, "syncToVBL");
        transfer.Transfer(q.lodBias, "lodBias");
        transfer.Transfer(q.maximumLODLevel, "maximumLODLevel");
        transfer.Transfer(q.particleRaycastBudget, "particleRaycastBudget");
        transfer.Align();
    }
};

// The manager as versions 2 to 4 wrote it: version 4 kept a list and the
// per-platform default levels, versions 3 and below six fields named after
// the levels.
struct OldQualityFile
{
    int version = 4;
    // The current index differs from mobileDefault on purpose: reading must end at 1, which shows
    // that the mobile default replaced the stored 0.
    int32_t current = 0;
    int32_t mobileDefault = 1;
    std::vector<OldLevel> levels;

    static const char* GetTypeString() { return "QualitySettings"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        static const char* const kNames[] = {"Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic"};
        transfer.SetVersion(version);
        transfer.Transfer(current, "m_CurrentQuality");
        // Version 4 writes the list as one field, however long it is. Below that, each level goes
        // out under its own name, and anything past six is left out.
        if (version >= 4)
            transfer.Transfer(levels, "m_QualitySettings");
        else
            for (size_t i = 0; i < levels.size() && i < 6; ++i)
                transfer.Transfer(levels[i], kNames[i]);
        // None of these equals the mobile default of 1, so taking the index from the wrong
        // platform field would show in the test.
        int32_t standalone = 4, webPlayer = 4, editor = 5;
        transfer.Transfer(standalone, "m_DefaultStandaloneQuality");
        transfer.Transfer(webPlayer, "m_DefaultWebPlayerQuality");
        transfer.Transfer(mobileDefault, "m_DefaultMobileQuality");
        transfer.Transfer(editor, "m_EditorQuality");
        int32_t stripped = 0;
        transfer.Transfer(stripped, "m_StrippedMaximumLODLevel");
    }
};

// Writes each old layout, reads it into a manager that already holds the defaults, and checks the
// first level and the index. The cases pair the file's version with the level's version, since the
// two are converted separately.
TEST_F(QualitySettingsTest, OlderFilesReadThroughTheirTypeTrees)
{
    struct Case
    {
        // The versions to write come first, then the sync form and the number of levels; the
        // members after them are what the manager must hold once it has read the file.
        int fileVersion, levelVersion;
        OldLevel::Sync sync;
        size_t levels;
        // Expected of the first level and the manager.
        const char* firstName;
        int32_t vSyncCount, shadowProjection, current;
    };
    const Case cases[] = {
        // Six levels get the standard names back; the mobile default is the current level.
        {4, 2, OldLevel::kCount, 6, "Fastest", 2, 1, 1},
        {4, 2, OldLevel::kCount, 2, "Old 0", 2, 1, 1},
        // Level records of version 1: the switch, or nothing, decides.
        {4, 1, OldLevel::kSyncOn, 2, "Old 0", 1, 1, 1},
        {4, 1, OldLevel::kSyncOff, 2, "Old 0", 0, 1, 1},
        {4, 1, OldLevel::kNoField, 2, "Old 0", 0, 1, 1},
        // Six named fields replace the list; below version 3 the projection is 0.
        {3, 2, OldLevel::kCount, 6, "Fastest", 2, 1, 1},
        {2, 2, OldLevel::kCount, 6, "Fastest", 2, 0, 1},
        {2, 1, OldLevel::kSyncOn, 6, "Fastest", 1, 0, 1},
    };
    for (const Case& c : cases)
    {
        OldQualityFile file;
        file.version = c.fileVersion;
        OldLevel::version = c.levelVersion;
        OldLevel::sync = c.sync;
        for (size_t i = 0; i < c.levels; ++i)
        {
            OldLevel old;
            old.level.name = "Old " + std::to_string(i);
            // In the version 2 records this 2 must come back. In the version 1 records it is not
            // written, so the result can only come from the switch: 1 when on, 0 when off or
            // absent.
            old.level.vSyncCount = 2;
            // No default level has 7 pixel lights, so finding 7 proves that the record was read.
            // The projection is left at its initial 1, which makes the 0 expected below version 3
            // a visible change.
            old.level.pixelLightCount = 7;
            file.levels.push_back(old);
        }
        QualitySettings& quality = Make();
        quality.GetQualitySettingsForEditing()[0].vSyncCount = 1;  // a default the old record must replace
        // The empty function leaves the type tree as written; the old layout comes from
        // OldQualityFile and OldLevel alone.
        cameratest::SafeReadThroughTree(file, quality, [](TypeTree&) {});
        // Names the failing case by its inputs: "4/1/2/2" is file version 4, level version 1,
        // kSyncOn and two levels.
        const std::string label = std::to_string(c.fileVersion) + "/" + std::to_string(c.levelVersion) + "/" +
                                  std::to_string(int(c.sync)) + "/" + std::to_string(c.levels);
        // A version 4 list keeps its own length, so two levels stay two, while the named fields
        // always give six. Stopping here also protects the access to the first entry below.
        ASSERT_EQ(quality.GetQualitySettings().size(), c.fileVersion >= 4 ? c.levels : 6u) << label;
        const QualitySetting& first = quality.GetQualitySettings()[0];
        EXPECT_EQ(first.name, c.firstName) << label;
        EXPECT_EQ(first.pixelLightCount, 7) << label;
        EXPECT_EQ(first.vSyncCount, c.vSyncCount) << label;
        EXPECT_EQ(first.shadowProjection, c.shadowProjection) << label;
        EXPECT_EQ(quality.GetCurrentIndex(), c.current) << label;
    }
    // These are static and would otherwise keep the last case's values, version 1 with the switch
    // on.
    OldLevel::version = 2;
    OldLevel::sync = OldLevel::kCount;
}
}  // namespace
