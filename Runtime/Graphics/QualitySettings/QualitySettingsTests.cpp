#include <cmath>
#include <limits>

#include "PlatformDependent/CommonApple/PlayerPrefs.h"
#include "Runtime/Graphics/LOD/LODGroupManager.h"
#include "Runtime/Graphics/QualitySettings/QualitySettings.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Graphics/Texture.h"
#include "Tests/CameraTestSupport.h"
#include "Tests/TransferTestSupport.h"

namespace
{
class QualitySettingsTest : public cameratest::CameraTest
{
protected:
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
    EXPECT_FLOAT_EQ(quality.GetQualitySettings()[0].shadowCascade4Split.z, 7.0f / 15.0f);

    quality.GetQualitySettingsForEditing().clear();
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
    level.shadowDistance = std::numeric_limits<float>::quiet_NaN();
    level.lodBias = -2.0f;
    level.vSyncCount = 9;
    level.maximumLODLevel = -1;
    quality.CheckConsistency();
    EXPECT_EQ(level.shadowDistance, 0.0f);
    EXPECT_EQ(level.lodBias, 0.0f);
    EXPECT_EQ(level.vSyncCount, 2);
    EXPECT_EQ(level.maximumLODLevel, 0);
    quality.SetShadowDistance(-5.0f);
    EXPECT_EQ(quality.GetShadowDistanceForRendering(), 0.0f);
}

TEST_F(QualitySettingsTest, ThePreferenceChoosesTheLevelWithinTheList)
{
    QualitySettings& quality = Make();
    for (int stored : {17, -3, 2})
    {
        PlayerPrefs::SetInt(QualitySettings::kPreferenceKey, stored);
        quality.AwakeFromLoad(kDefaultAwakeFromLoad);
        EXPECT_EQ(quality.GetCurrentIndex(), stored < 0 ? 0 : stored > 5 ? 5 : stored) << stored;
    }
    PlayerPrefs::DeleteKey(QualitySettings::kPreferenceKey);
    quality.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(quality.GetCurrentIndex(), 2);  // the stored index stays without a preference
}

TEST_F(QualitySettingsTest, ApplyingPushesLimitsAndOnlySurfaceChangesAreExpensive)
{
    QualitySettings& quality = Make();
    std::vector<QualitySetting>& levels = quality.GetQualitySettingsForEditing();
    levels[0].textureQuality = 2;
    levels[0].maximumLODLevel = 0;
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
    screen.SetRequestedResolution();
    auto pendingWidth = [&screen] {
        int w, h, f, r;
        screen.GetPendingResolutionRequest(w, h, f, r);
        return w;
    };
    // Levels 3 and 4 differ in more than the bias: make them differ only there first.
    levels[4] = levels[3];
    levels[4].lodBias = 5.0f;
    quality.SetCurrentIndex(3, false);
    quality.SetCurrentIndex(4, true);
    EXPECT_EQ(pendingWidth(), -1);
    EXPECT_FLOAT_EQ(quality.GetAppliedLODBias(), 5.0f);
    levels[3].antiAliasing = 4;
    quality.SetCurrentIndex(3, true);
    EXPECT_NE(pendingWidth(), -1);
    screen.SetRequestedResolution();
    ReleaseScreenManager();
    Texture::SetMasterTextureLimit(0, false);
}

TEST_F(QualitySettingsTest, StoredFormRoundTrips)
{
    QualitySettings& quality = Make();
    quality.GetQualitySettingsForEditing()[2].name = "Mine";
    quality.GetQualitySettingsForEditing()[2].vSyncCount = 2;
    quality.SetStrippedMaximumLODLevel(3);
    const std::vector<uint8_t> bytes = transfertest::Write(quality);
    QualitySettings& other = Make();
    other.GetQualitySettingsForEditing().clear();
    transfertest::Read(other, bytes);
    ASSERT_EQ(other.GetQualitySettings().size(), 6u);
    EXPECT_EQ(other.GetQualitySettings()[2].name, "Mine");
    EXPECT_EQ(other.GetQualitySettings()[2].vSyncCount, 2);
    EXPECT_EQ(other.GetStrippedMaximumLODLevel(), 3);
}
}  // namespace
