/*
 * Pins down the texel arithmetic and the object handling behind GI albedo and emission. The first
 * tests call the pixel helpers on tiny hand-made arrays and compare exact bytes, so a change in
 * rounding or alpha weighting shows up at once. The GITest cases use the runtime fixture: they
 * load a written system and recolour one instance in it, render a terrain into a recording device,
 * and turn terrain chunks into texture tiling. The last one checks which material flags select
 * realtime or baked emission.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"
#include "Runtime/GI/AlbedoRendering.h"
#include "Runtime/GI/ChartMask.h"
#include "Runtime/GI/Enlighten/RadiosityDataManager.h"
#include "Runtime/GI/GIUtilities.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Graphics/Mesh/Asset/MeshVertexFormat.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Runtime/GI/GITestSupport.h"

namespace
{
// Alpha is compared as well, because the helpers read it as coverage and the tests expect exact
// values for it.
bool Same(const ColorRGBA32& a, const ColorRGBA32& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

TEST(GIAlbedo, ExtrapolateWeighsCoveredNeighboursByAlpha)
{
    const ColorRGBA32 src[3] = {ColorRGBA32(255, 0, 0, 255), ColorRGBA32(0, 0, 0, 0), ColorRGBA32(0, 0, 255, 51)};
    // Offsets count from the texel passed in, so the calls start at the middle one and -1 and 1
    // stay inside the array.
    const int offsets[3] = {-1, 0, 1};
    ColorRGBA32 out(9, 9, 9, 9);
    Extrapolate(src + 1, &out, offsets, 3);
    // Red is 255 × 255 / (255 + 51) = 212.5, cut to 212; blue is 255 × 51 / 306 = 42.5, cut to 42.
    // Alpha is the plain mean of the two covered neighbours, 306 / 2 = 153: the centre, with alpha
    // 0, adds nothing to the sum or to the divisor.
    EXPECT_TRUE(Same(out, ColorRGBA32(212, 0, 42, 153)));

    // Restricted to a chart: only the left neighbour shares the texel's chart.
    const uint32_t charts[3] = {4, 4, 5};
    // The chart pointer is advanced like the source pointer, since the same offsets index both
    // arrays.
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
    // Red sums to 10 + 11 + 12 + 13 = 46, and 46 / 4 = 11.5 becomes 11, where rounding to nearest
    // would give 12.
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
    // The pass swaps the caller's pointers, so the filled buffer is now src; code that went on
    // reading a would see the input.
    EXPECT_EQ(src, b);
    EXPECT_TRUE(Same(src[0], a[0]));
    // Red and blue stand on either side in equal number and fully opaque, so each 200 is halved to
    // 100 and alpha stays 255.
    EXPECT_TRUE(Same(src[1], ColorRGBA32(100, 0, 100, 255)));

    ChartMask* mask = ChartMask::Create(3, 2);
    const uint32_t charts[6] = {1, 1, 2, 1, 1, 2};
    std::memcpy(mask->data, charts, sizeof(charts));
    ColorRGBA32 c[6] = {};
    // The first call left src at b, so both pointers are set again before a serves as input a
    // second time.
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
    // The message shows which refusal was hit; the empty object list alone would not tell that
    // from the false result.
    EXPECT_TRUE(testlog::Contains("Error: Global Illumination requires a graphics device to render albedo."));

    GISystemFixture system = Plane(1, 2);
    system.instances = {Geo::GeoGuid {42, 0, 0, 0}};
    system.MakeFlatPlane();
    // Texel 3 belongs to no instance. At four bytes a texel its colour starts at byte 12, which is
    // read back below.
    system.texelInstances[3] = -1;
    const Hash128 hash = WriteGISystem(m_Folder, system);
    RadiosityDataManager& data = Runtime().GetPrecomputedData();
    ASSERT_TRUE(data.AddRadiosityData(m_Folder.c_str(), hash));
    ASSERT_TRUE(data.AddAlbedoData(m_Folder.c_str(), hash));
    SystemCoreData* core = data.GetSystemData(hash);
    EXPECT_TRUE(FastUpdateEmissive(Geo::GeoGuid {42, 0, 0, 0}, core, ColorRGBAf(0.5f, 0.5f, 0.5f, 1)));
    const uint8_t* emission = core->GetEmissiveTextureDataReadOnly();
    // The colour is converted from gamma to linear before it is stored: 0.5 becomes 0.2140, and
    // 0.2140 × 255 = 54.6 rounds to 55.
    EXPECT_EQ(emission[0], 55) << "0.5 reaches the kit as 0.2140";
    EXPECT_EQ(emission[3], 255);
    EXPECT_EQ(emission[12], 0) << "a texel of no object";
    // Instance 43 is not in the system, so the call must report failure; the next line asks the
    // same of missing system data.
    EXPECT_FALSE(FastUpdateEmissive(Geo::GeoGuid {43, 0, 0, 0}, core, ColorRGBAf(1, 1, 1, 1)));
    EXPECT_FALSE(FastUpdateEmissive(Geo::GeoGuid {42, 0, 0, 0}, nullptr, ColorRGBAf(1, 1, 1, 1)));
}

// A terrain draws its base material's meta pass over its GI proxy mesh,
// tiled by the object's texture scale and offset while it draws, twice (the
// second time in wireframe), and the shared material's tiling goes back.
TEST_F(GITest, ATerrainDrawsItsBaseMaterialOverItsProxyMesh)
{
    Shader::InitializeClass();
    Ludra::Material::InitializeClass();
    Shader& shader = Produce<Shader>();
    // The second pass carries the Meta tag, so the shader offers both an ordinary pass and the one
    // that GI rendering looks for.
    ASSERT_TRUE(shader.SetScript("Shader \"Terrain/Base\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} } "
                                 "SubShader { Pass { } Pass { Tags { \"LightMode\" = \"Meta\" } } } }"));
    Ludra::Material* base = Ludra::Material::CreateMaterial(shader, 0);
    m_Objects.push_back(base);
    base->SetLightmapFlags(1);  // realtime emissive
    gitest::FakeTerrains terrains;
    terrains.terrain = &Produce<Texture2D>();
    terrains.baseMaterial = base;
    // The proxy: a quad of two triangles over four vertices.
    Mesh& proxy = Produce<Mesh>();
    const Vector3f positions[4] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}};
    const Vector2f uvs[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    proxy.SetVertices(positions, 4);
    proxy.SetUv(0, uvs, 4);
    proxy.SetIndices(indices, 6, 0, kPrimitiveTriangles);
    terrains.proxyMesh = &proxy;
    RenderBufferManager::InitRenderBufferManager();
    // The cast is unchecked: this test is valid only while the fixture runs on the recording
    // device.
    auto& device = static_cast<RecordingGfxDevice&>(GetGfxDevice());

    dynamic_array<AlbedoRendererObject> objects;
    AlbedoRendererObject chunk;
    chunk.instanceID = terrains.terrain->GetInstanceID();
    chunk.textureScale = Vector2f(0.5f, 0.5f);
    chunk.textureOffset = Vector2f(0.5f, 0.0f);
    objects.push_back(chunk);
    ColorRGBA32 out[4];
    // Emptied just before the render, so that the count below covers this call alone.
    device.ClearLog();
    RenderEmissive(4, 4, objects, out, 1, 1, kGIRenderRealtimeEmission, nullptr);
    size_t proxyDraws = 0;
    // A draw is recognised by its index list, which matches the proxy quad's two triangles
    // exactly; other draws in the log do not disturb the count.
    for (const RecordedDraw& draw : device.GetDraws())
        proxyDraws += draw.indices == std::vector<uint16_t>{0, 1, 2, 2, 1, 3} ? 1 : 0;
    EXPECT_EQ(proxyDraws, 2u);
    // The chunk drew with scale and offset 0.5, so finding 1 and 0 here proves that the shared
    // material was restored and not left tiled for its other users.
    const auto tiling = base->GetSavedProperties().m_TexEnvs.find(Vendra::FastPropertyName("_MainTex"));
    ASSERT_NE(tiling, base->GetSavedProperties().m_TexEnvs.end());
    EXPECT_EQ(tiling->second.m_Scale, Vector2f(1.0f, 1.0f));
    EXPECT_EQ(tiling->second.m_Offset, Vector2f(0.0f, 0.0f));

    // Without its base material a terrain draws nothing.
    terrains.baseMaterial = nullptr;
    device.ClearLog();
    RenderEmissive(4, 4, objects, out, 1, 1, kGIRenderRealtimeEmission, nullptr);
    EXPECT_TRUE(device.GetDraws().empty());
    // Cleanup goes through the manager itself, so it has to run before the next line tears that
    // manager down.
    GetRenderBufferManager().Cleanup();
    RenderBufferManager::CleanupRenderBufferManager();
    DestroyMeshVertexFormatManager();
}

// The objects of a system come in the mapping's order, placed in the
// system's lightmap; a chunk of a 2 x 2 terrain tiles its quarter of the
// base texture into its part of the terrain's realtime lightmap.
TEST_F(GITest, ATerrainChunkTilesItsPartOfTheTerrain)
{
    gitest::FakeTerrains terrains;
    terrains.terrain = &Produce<Texture2D>();
    terrains.chunkDynamicUVST = Vector4f(0.5f, 0.5f, 0.5f, 0.0f);
    Object* other = &Produce<Texture2D>();
    dynamic_array<EnlightenRendererInformation> renderers(2, EnlightenRendererInformation());
    renderers[0].renderer = terrains.terrain;
    renderers[0].dynamicLightmapSTInSystem = Vector4f(1, 1, 0, 0);
    renderers[1].renderer = other;
    renderers[1].dynamicLightmapSTInSystem = Vector4f(0.25f, 0.5f, 0.125f, 0.0f);
    dynamic_array<EnlightenSystemInformation> systems(5, EnlightenSystemInformation());
    // One system per chunk of the 2 × 2 terrain. All four keep the default rendererIndex and so
    // share the terrain's record; the first hash byte, 1 to 4, tells them apart.
    for (uint32_t i = 0; i < 4; ++i)
    {
        systems[i].rendererSize = 1;
        systems[i].inputSystemHash.bytes[0] = uint8_t(1 + i);
    }
    // The fifth system points at the second renderer, the one that is no terrain, with a hash byte
    // outside the chunks' range.
    systems[4].rendererIndex = 1;
    systems[4].rendererSize = 1;
    systems[4].inputSystemHash.bytes[0] = 9;
    dynamic_array<EnlightenSystemAtlasInformation> atlases(1, EnlightenSystemAtlasInformation());
    dynamic_array<EnlightenTerrainChunksInformation> chunks(1, EnlightenTerrainChunksInformation());
    chunks[0].numChunksInX = chunks[0].numChunksInY = 2;
    EnlightenSceneMapping mapping;
    ASSERT_TRUE(mapping.SetData(renderers, systems, atlases, chunks));

    dynamic_array<AlbedoRendererObject> objects;
    // Chunk 3 is the last of the four, at column 1 and row 1: each chunk spans 1 / 2 of the
    // texture, so scale and offset are both 0.5 on each axis. The terrain's own placement is the
    // identity, which lets the chunk's lightmap part come through unchanged.
    CollectAlbedoObjects(mapping, systems[3].inputSystemHash, objects);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0].instanceID, terrains.terrain->GetInstanceID());
    EXPECT_EQ(objects[0].textureScale, Vector2f(0.5f, 0.5f));
    EXPECT_EQ(objects[0].textureOffset, Vector2f(0.5f, 0.5f));
    EXPECT_EQ(objects[0].lightmapST, Vector4f(0.5f, 0.5f, 0.5f, 0.0f));

    objects.clear();
    CollectAlbedoObjects(mapping, systems[4].inputSystemHash, objects);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0].textureScale, Vector2f(1.0f, 1.0f));
    EXPECT_EQ(objects[0].lightmapST, Vector4f(0.25f, 0.5f, 0.125f, 0.0f)) << "not a terrain: its record's own";
}

TEST_F(GITest, EmissionIsBlackOverridesBothFlags)
{
    Ludra::Material* material = &Produce<Ludra::Material>();
    struct Case
    {
        uint32_t flags;
        bool realtime, baked;
    };
    // Bit 1 gives realtime and bit 2 baked emission, and 3 gives both. In 7 = 4 + 2 + 1 the bit of
    // value 4 switches both off although their bits are set.
    for (const Case& c : {Case {1, true, false}, Case {2, false, true}, Case {3, true, true}, Case {7, false, false}})
    {
        material->SetLightmapFlags(c.flags);
        EXPECT_EQ(gi::HasRealtimeEmissive(*material), c.realtime) << c.flags;
        EXPECT_EQ(gi::HasBakedEmissive(*material), c.baked) << c.flags;
    }
}
}  // namespace
