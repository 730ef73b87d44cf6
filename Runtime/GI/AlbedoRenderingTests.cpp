#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/GI/AlbedoRendering.h"
#include "Runtime/GI/ChartMask.h"
#include "Runtime/GI/Enlighten/RadiosityDataManager.h"
#include "Runtime/GI/GIUtilities.h"
#include "Runtime/Shaders/Material.h"
#include "Tests/GITestSupport.h"

namespace
{
bool Same(const ColorRGBA32& a, const ColorRGBA32& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

TEST(GIAlbedo, ExtrapolateWeighsCoveredNeighboursByAlpha)
{
    const ColorRGBA32 src[3] = {ColorRGBA32(255, 0, 0, 255), ColorRGBA32(0, 0, 0, 0), ColorRGBA32(0, 0, 255, 51)};
    const int offsets[3] = {-1, 0, 1};
    ColorRGBA32 out(9, 9, 9, 9);
    Extrapolate(src + 1, &out, offsets, 3);
    EXPECT_TRUE(Same(out, ColorRGBA32(212, 0, 42, 153)));

    // Restricted to a chart: only the left neighbour shares the texel's chart.
    const uint32_t charts[3] = {4, 4, 5};
    Extrapolate(src + 1, &out, offsets, 3, charts + 1);
    EXPECT_TRUE(Same(out, ColorRGBA32(255, 0, 0, 255)));

    const ColorRGBA32 empty[3] = {};
    ColorRGBA32 kept(1, 2, 3, 4);
    Extrapolate(empty + 1, &kept, offsets, 3);
    EXPECT_TRUE(Same(kept, ColorRGBA32(1, 2, 3, 4))) << "no covered neighbour: the texel is left";
}

TEST(GIAlbedo, DownsampleAveragesEachBlockTruncated)
{
    ColorRGBA32 block[4] = {ColorRGBA32(10, 20, 30, 40), ColorRGBA32(11, 21, 31, 41), ColorRGBA32(12, 22, 32, 42),
                            ColorRGBA32(13, 23, 33, 43)};
    Downsample(block, 2, 2, 2);
    EXPECT_TRUE(Same(block[0], ColorRGBA32(11, 21, 31, 41)));
}

TEST(GIAlbedo, DilationFillsOnlyUncoveredTexels)
{
    // 3 × 2: covered texels pass unchanged; the gap takes its neighbours'
    // colour; a mask keeps chart 2 from bleeding into chart 1.
    ColorRGBA32 a[6] = {ColorRGBA32(200, 0, 0, 255), ColorRGBA32(0, 0, 0, 0), ColorRGBA32(0, 0, 200, 255),
                        ColorRGBA32(200, 0, 0, 255), ColorRGBA32(0, 0, 0, 0), ColorRGBA32(0, 0, 200, 255)};
    ColorRGBA32 b[6] = {};
    ColorRGBA32 *src = a, *dst = b;
    Dilate(&src, &dst, 3, 2, 3, nullptr);
    EXPECT_EQ(src, b);
    EXPECT_TRUE(Same(src[0], a[0]));
    EXPECT_TRUE(Same(src[1], ColorRGBA32(100, 0, 100, 255)));

    ChartMask* mask = ChartMask::Create(3, 2);
    const uint32_t charts[6] = {1, 1, 2, 1, 1, 2};
    std::memcpy(mask->data, charts, sizeof(charts));
    ColorRGBA32 c[6] = {};
    src = a, dst = c;
    Dilate(&src, &dst, 3, 2, 3, mask);
    EXPECT_TRUE(Same(src[1], ColorRGBA32(200, 0, 0, 255)));
    mask->Release();
}

using gitest::GITest;

TEST_F(GITest, AlbedoNeedsADeviceAndEmissionRecoloursOneObject)
{
    dynamic_array<AlbedoRendererObject> objects;
    ColorRGBA32 out[4];
    EXPECT_FALSE(RenderAlbedo(4, 4, objects, out, 1, 1, kGIRenderAlbedo, nullptr));
    EXPECT_TRUE(testlog::Contains("Error: Global Illumination requires a graphics device to render albedo."));

    GISystemFixture system = Plane(1, 2);
    system.instances = {Geo::GeoGuid {42, 0, 0, 0}};
    system.MakeFlatPlane();
    system.texelInstances[3] = -1;
    const Hash128 hash = WriteGISystem(m_Folder, system);
    RadiosityDataManager& data = Runtime().GetPrecomputedData();
    ASSERT_TRUE(data.AddRadiosityData(m_Folder.c_str(), hash));
    ASSERT_TRUE(data.AddAlbedoData(m_Folder.c_str(), hash));
    SystemCoreData* core = data.GetSystemData(hash);
    EXPECT_TRUE(FastUpdateEmissive(Geo::GeoGuid {42, 0, 0, 0}, core, ColorRGBAf(0.5f, 0.5f, 0.5f, 1)));
    const uint8_t* emission = core->GetEmissiveTextureDataReadOnly();
    EXPECT_EQ(emission[0], 55) << "0.5 reaches the kit as 0.2140";
    EXPECT_EQ(emission[3], 255);
    EXPECT_EQ(emission[12], 0) << "a texel of no object";
    EXPECT_FALSE(FastUpdateEmissive(Geo::GeoGuid {43, 0, 0, 0}, core, ColorRGBAf(1, 1, 1, 1)));
    EXPECT_FALSE(FastUpdateEmissive(Geo::GeoGuid {42, 0, 0, 0}, nullptr, ColorRGBAf(1, 1, 1, 1)));
}

TEST_F(GITest, EmissionIsBlackOverridesBothFlags)
{
    Ludra::Material* material = &Produce<Ludra::Material>();
    struct Case
    {
        uint32_t flags;
        bool realtime, baked;
    };
    for (const Case& c : {Case {1, true, false}, Case {2, false, true}, Case {3, true, true}, Case {7, false, false}})
    {
        material->SetLightmapFlags(c.flags);
        EXPECT_EQ(gi::HasRealtimeEmissive(*material), c.realtime) << c.flags;
        EXPECT_EQ(gi::HasBakedEmissive(*material), c.baked) << c.flags;
    }
}
}  // namespace
