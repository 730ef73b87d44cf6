/*
 * Checks the shadow code by the values it returns, without reading back a pixel: keyword bits,
 * cascade borders, map sizes, sort order and the contents of the map cache. The first fixture sets
 * a baseline in which soft shadows are allowed; its tests then change the quality level or the
 * global gGraphicsCaps, which the tested functions read, and compare results. The cache test has
 * its own fixture, which also brings up the render buffer manager, since the cache returns its
 * maps to that pool. Within a test the order of statements matters: a setting made for one check
 * stays in force until it is overwritten.
 */
#include "Runtime/Camera/Shadows.h"

#include <algorithm>
#include <vector>

#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Tests/Runtime/Camera/CameraTestSupport.h"

namespace
{
// A camera test with quality settings installed and a device that can draw shadows.
class ShadowsTest : public cameratest::CameraTest
{
protected:
    // The base SetUp runs first, and the values set here are the baseline the tests start from:
    // shadow level 2 admits soft shadows and a distance above zero leaves something to draw.
    // Level() can be used here because quality is a member, built together with the fixture.
    void SetUp() override
    {
        CameraTest::SetUp();
        Level().shadows = 2;
        Level().shadowDistance = 50.0f;
        cameratest::EnableShadowRenderingCaps();
        gGraphicsCaps.disableSoftShadows = false;
    }
    QualitySetting& Level() { return quality.Level(); }
    cameratest::QualityScope quality;
};

// Bits 5..12 of the keyword set: off, depth, screen, cube, soft, split spheres, native, single cascade.
uint32_t ShadowBits(const Vendra::ShaderPassContext& context)
{
    // The shift brings the first shadow keyword to bit 0 and the mask drops every keyword after
    // the eighth, so a comparison covers the whole group and also catches a bit that should have
    // been cleared.
    return (context.keywords.words[0] >> kKeywordShadowsOff) & 0xFFu;
}
constexpr uint32_t kOff = 1, kDepth = 2, kScreen = 4, kCube = 8, kSoft = 16, kSplit = 32, kNative = 64,
                   kSingle = 128;

TEST_F(ShadowsTest, ShadowKeywordsFollowTheLightTheSamplingAndTheDevice)
{
    const struct
    {
        int lightType;
        int shadowType;
        bool screenSpace;
        bool allowSoft;
        // The quality level's shadowProjection: the directional rows expect split spheres with 1
        // and none with 0. The spot and point rows use 1 as well and expect no split bit, so the
        // light type matters too.
        int projection;
        bool nativeMaps;
        uint32_t expected;
    } cases[] = {
        // A soft point light never samples natively.
        {Light::kPoint, 2, false, true, 1, true, kCube | kSoft},
        {Light::kPoint, 2, false, false, 1, true, kCube},
        {Light::kSpot, 1, false, true, 1, true, kDepth | kNative},
        {Light::kSpot, 1, false, true, 1, false, kDepth},
        {Light::kDirectional, 1, false, false, 1, true, kDepth | kNative | kSplit},
        // The close fit has no split spheres.
        {Light::kDirectional, 2, true, true, 0, false, kScreen | kSoft},
        // Without a screen-space collection pass the collected map is sampled natively.
        {Light::kDirectional, 1, true, true, 1, true, kScreen | kNative | kSplit},
    };
    for (const auto& c : cases)
    {
        Level().shadowProjection = c.projection;
        gGraphicsCaps.hasNativeShadowSamplers = c.nativeMaps;
        Vendra::ShaderPassContext context;
        // Starts from SHADOWS_OFF alone, so the case also shows that choosing a shadow turns that
        // keyword off. The single-cascade bit is then set by hand; it must survive the call, which
        // is why kSingle is added to each expected value. The first row gives 8 + 16 + 128 = 152.
        SetNoShadowsKeywords(context);
        context.keywords.Enable(kKeywordShadowsSingleCascade);
        SetShadowsKeywords(context, c.lightType, c.shadowType, c.screenSpace, c.allowSoft);
        EXPECT_EQ(ShadowBits(context), c.expected | kSingle) << c.lightType << " " << c.shadowType;
    }
}

TEST_F(ShadowsTest, ShadowsNeedTheDeviceTheQualityLevelAndWhenAskedADistance)
{
    EXPECT_TRUE(ShouldUseShadows(true));
    EXPECT_TRUE(GetSoftShadowsEnabled());
    Level().shadowDistance = 0.0f;
    EXPECT_TRUE(ShouldUseShadows(false));
    EXPECT_FALSE(ShouldUseShadows(true));
    EXPECT_FALSE(GetSoftShadowsEnabled());
    Level().shadowDistance = 50.0f;
    Level().shadows = 1;
    EXPECT_TRUE(ShouldUseShadows(true));
    EXPECT_FALSE(GetSoftShadowsEnabled());
    // Back to the level that admits soft shadows, so the next false can only come from the device
    // flag.
    Level().shadows = 2;
    gGraphicsCaps.disableSoftShadows = true;
    EXPECT_FALSE(GetSoftShadowsEnabled());
    // The OpenGL ES devices draw no shadows at all.
    gGraphicsCaps.useShadowRenderingFlag = false;
    EXPECT_FALSE(ShouldUseShadows(false));
    // Restored before the cube map capability is taken away; otherwise the last check would pass
    // because of the flag alone.
    gGraphicsCaps.useShadowRenderingFlag = true;
    gGraphicsCaps.hasRenderToCubemap = false;
    EXPECT_FALSE(ShouldUseShadows(false));
}

TEST_F(ShadowsTest, CascadeBordersComeFromTheQualityLevelsSplits)
{
    Level().shadowCascade2Split = 0.25f;
    Level().shadowCascade4Split = Vector3f(0.1f, 0.3f, 0.6f);
    float distances[5];
    float percentages[5];
    // A split is a fraction of the range added to the near plane: with a range of 100, 0.1 gives 1
    // + 10 = 11 and 0.6 gives 61. Four cascades have five borders, hence the array size. Inner
    // borders are compared with a tolerance, the last percentage exactly.
    CalculatePSSMDistances(1.0f, 101.0f, 4, distances, percentages);
    const float four[5] = {1.0f, 11.0f, 31.0f, 61.0f, 101.0f};
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(distances[i], four[i], 1e-4f) << i;
    EXPECT_EQ(percentages[4], 1.0f);
    // The same range with two cascades uses the other split: 1 + 0.25 x 100 = 26.
    CalculatePSSMDistances(1.0f, 101.0f, 2, distances, percentages);
    EXPECT_NEAR(distances[1], 26.0f, 1e-4f);
    EXPECT_EQ(distances[2], 101.0f);
    CalculatePSSMDistances(1.0f, 101.0f, 1, distances, percentages);
    EXPECT_EQ(distances[0], 1.0f);
    EXPECT_EQ(distances[1], 101.0f);
    EXPECT_EQ(percentages[1], 1.0f);

    // The atlas lays out 1, 2 or 4 cascades; anything else takes the next lower.
    const int usable[][2] = {{-1, 1}, {0, 1}, {1, 1}, {2, 2}, {3, 2}, {4, 4}, {9, 4}};
    for (const auto& u : usable)
        EXPECT_EQ(GetUsableShadowCascadeCount(u[0]), u[1]) << u[0];
}

TEST_F(ShadowsTest, MapSizesFollowTheViewTheLightsRectangleTheResolutionAndTheDevice)
{
    gGraphicsCaps.maxRenderTextureSize = 8192;
    gGraphicsCaps.maxCubeMapSize = 8192;
    // A quarter of the view's width and half its height, as fractions: 256 x 384 pixels of the
    // 1024 x 768 view used below.
    const Rectf quarter(0.0f, 0.0f, 0.25f, 0.5f);
    const struct
    {
        int lightType;
        float memoryMB;
        // Each step halves the size: 4096 at shift 0 becomes 2048 at 1 and 512 at 3.
        int shift;
        int expected;
    } cases[] = {
        // 1024 x 3.8 = 3891, the next power of two 4096.
        {Light::kDirectional, 512.0f, 0, 4096},
        {Light::kDirectional, 256.0f, 0, 2048},
        {Light::kDirectional, 512.0f, 1, 2048},
        {Light::kDirectional, 512.0f, 3, 512},
        // A spot light covers 256 x 384 pixels: twice the larger side, 768 -> 1024.
        {Light::kSpot, 512.0f, 0, 1024},
        {Light::kSpot, 256.0f, 0, 1024},
        {Light::kSpot, 256.0f, 3, 128},
        // A point light takes the larger side itself: 384 -> 512.
        {Light::kPoint, 512.0f, 0, 512},
        {Light::kPoint, 256.0f, 0, 512},
        {Light::kPoint, 512.0f, 3, 64},
        {Light::kArea, 512.0f, 0, 128},
    };
    for (const auto& c : cases)
    {
        gGraphicsCaps.videoMemoryMB = c.memoryMB;
        EXPECT_EQ(CalculateShadowMapSize(c.lightType, 1024.0f, 768.0f, quarter, c.shift), c.expected)
            << c.lightType << " " << c.memoryMB << " " << c.shift;
    }
    // The device's limits, and the floor for a light that covers nothing.
    gGraphicsCaps.videoMemoryMB = 512.0f;
    // The limits now fall below the sizes found above: the directional 4096 is cut to 1024 and,
    // with the cube limit, the point light's 512 to 256. The floors differ by type: 16 for the
    // spot light, 32 for the directional one, which a shift of 3 does not lower.
    gGraphicsCaps.maxRenderTextureSize = 1024;
    EXPECT_EQ(CalculateShadowMapSize(Light::kDirectional, 1024.0f, 768.0f, quarter, 0), 1024);
    gGraphicsCaps.maxCubeMapSize = 256;
    EXPECT_EQ(CalculateShadowMapSize(Light::kPoint, 1024.0f, 768.0f, quarter, 0), 256);
    EXPECT_EQ(CalculateShadowMapSize(Light::kSpot, 1024.0f, 768.0f, Rectf(0, 0, 0, 0), 0), 16);
    EXPECT_EQ(CalculateShadowMapSize(Light::kDirectional, 2.0f, 2.0f, quarter, 3), 32);

    // 16 MB leaves a budget of 4.8 MB: 4 colour and 2 depth bytes a texel
    // fit at 1024 x 512 (3 MB) and 512 x 512, not at 1024 x 1024 (6 MB).
    gGraphicsCaps.videoMemoryMB = 16.0f;
    int width = 2048;
    int height = 1024;
    FitShadowMapToMemoryBudget(width, height, 0, false);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 512);
    // At 6 bytes a texel the square map goes from 24 MB to 6 MB to 1.5 MB, so it is halved twice;
    // the 2048 x 1024 map above started at 12 MB and needed one step.
    width = height = 2048;
    FitShadowMapToMemoryBudget(width, height, 0, false);
    EXPECT_EQ(width, 512);
    EXPECT_EQ(height, 512);
}

TEST_F(ShadowsTest, CastersSortOneSidedFirstThenByMaterialMeshAndDepth)
{
    // Depth is clamped to 0..1 and scaled to 14 bits, so values beyond the far end share the last
    // key. 0.5 x 16383 = 8191.5 is cut to 8191, not rounded.
    EXPECT_EQ(MakeCasterDepthKey(1.5f), 0x3FFFu);
    EXPECT_EQ(MakeCasterDepthKey(1.0f), 0x3FFFu);
    EXPECT_EQ(MakeCasterDepthKey(-0.5f), 0u);
    EXPECT_EQ(MakeCasterDepthKey(0.5f), 8191u);

    std::vector<CompactCasterSortData> parts(6);
    MakeCasterSortKeys(0.9f, 1, 7, true, parts[0]);
    MakeCasterSortKeys(0.9f, 1, 7, false, parts[1]);
    MakeCasterSortKeys(0.2f, 1, 7, false, parts[2]);
    MakeCasterSortKeys(0.1f, 2, 7, false, parts[3]);
    MakeCasterSortKeys(0.1f, 1, 0xFFFFFFFFu, false, parts[4]);  // the hash's top bit is not two-sided
    MakeCasterSortKeys(2.0f, 0, 3, false, parts[5]);
    // The index plays no part in the comparison; it only identifies each part after sorting. All
    // six key pairs differ, so the result does not depend on how std::sort treats equal elements.
    for (int i = 0; i < 6; ++i)
        parts[size_t(i)].casterIndex = i;
    std::sort(parts.begin(), parts.end(), CompactShadowCasterKeySorter());
    std::vector<int> order;
    for (const CompactCasterSortData& part : parts)
        order.push_back(part.casterIndex);
    // Part 5 leads by its material 3 despite the greatest depth. Parts 2 and 1 share material and
    // mesh and go front to back, and part 3 follows with the higher mesh id though it is nearer.
    // Part 4 has the largest one-sided hash, and part 0 comes last as the two-sided one.
    EXPECT_EQ(order, (std::vector<int> {5, 2, 1, 3, 4, 0}));
}

class ShadowMapCacheTest : public cameratest::RecordingDeviceTest
{
protected:
    void SetUp() override
    {
        RecordingDeviceTest::SetUp();
        gGraphicsCaps.hasRenderToTexture = true;
        gGraphicsCaps.npotRT = 2;
        gGraphicsCaps.maxRenderTextureSize = 2048;
        for (bool& supported : gGraphicsCaps.supportsRenderTextureFormat)
            supported = true;
        RenderBufferManager::InitRenderBufferManager();
    }
    void ReleaseDeviceResources() override
    {
        // The pool is emptied through the manager, so this must come before the manager itself is
        // taken down.
        GetRenderBufferManager().Cleanup();
        RenderBufferManager::CleanupRenderBufferManager();
    }
    // The arguments are the same on every call, so a map returned to the pool fits the next
    // request; the end of the cache test relies on this.
    RenderTexture* Map() { return GetRenderBufferManager().GetTempBuffer(64, 64, 1, 1, 0, 1, 1); }
};

TEST_F(ShadowMapCacheTest, EntriesStayUntilClearedAndTheFirstStoreOfALightWins)
{
    ShadowMapCache* cache = CreateShadowMapCache();
    Light& light = MakeComponent<Light>();
    ShadowCameraData data;
    data.cascadeCount = 2;
    data.splitDistances[1] = 7.0f;
    Matrix4x4f matrices[4];
    matrices[0].SetScale(Vector3f(2, 2, 2));
    // Both maps are held at once, so they are different textures and the checks can tell which one
    // the cache kept.
    RenderTexture* first = Map();
    RenderTexture* second = Map();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    StoreShadowMapInCache(cache, data, &light, first, matrices);
    // Changing the record between the stores makes an overwrite visible. It also shows that the
    // entry holds its own copy of the cascade data, as it still reads 2 afterwards.
    data.cascadeCount = 4;
    StoreShadowMapInCache(cache, data, &light, second, matrices);
    const ShadowMapInfo* found = FindShadowMapInCache(cache, &light);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->texture, first);
    EXPECT_EQ(found->cascadeCount, 2);
    EXPECT_EQ(found->splitDistances[1], 7.0f);
    EXPECT_EQ(found->shadowMatrices[0].Get(1, 1), 2.0f);
    // No light looks up instance id 0.
    EXPECT_EQ(FindShadowMapInCache(cache, nullptr), nullptr);
    // The refused store left second with the test; this one hands it over under the null light.
    // The cache then holds two maps, which is why clearing it raises the free count by exactly 2.
    StoreShadowMapInCache(cache, data, nullptr, second, matrices);
    EXPECT_EQ(FindShadowMapInCache(cache, nullptr)->texture, second);

    const size_t freeBefore = GetRenderBufferManager().GetFreeCount();
    ClearShadowMapCache(cache);
    EXPECT_EQ(FindShadowMapInCache(cache, &light), nullptr);
    EXPECT_EQ(FindShadowMapInCache(cache, nullptr), nullptr);
    EXPECT_EQ(GetRenderBufferManager().GetFreeCount(), freeBefore + 2);
    // The next request of the same kind gets a pooled texture back.
    RenderTexture* again = Map();
    EXPECT_TRUE(again == first || again == second);
    // This map was requested directly and is in no cache entry, so the test has to return it
    // itself. The cache is already empty when destroyed, which matters because destroying it
    // releases no textures.
    GetRenderBufferManager().ReleaseTempBuffer(again);
    DestroyShadowMapCache(cache);
    DestroyShadowMapCache(nullptr);
}
}  // namespace
