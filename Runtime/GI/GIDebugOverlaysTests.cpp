/*
 * Checks the GI debug overlay and the runtime views behind it, from plain placement arithmetic up
 * to recorded draw calls. The fixture writes a small GI scene to m_Folder, fills the scene mapping
 * and loads it; tests then ask the runtime for a view by the system's input hash, or let the
 * shared OverlayManager select an object and cache its view. Overlay drawing is judged from the
 * draw log of the recording device. Tests that set a selection through SetInstance or cycling
 * clear it at their end, since the manager sits behind a static pointer.
 */
#include <gtest/gtest.h>

#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"
#include "Runtime/GI/GIDebugOverlays.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Graphics/Mesh/Asset/MeshVertexFormat.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Runtime/GI/GITestSupport.h"

namespace
{
using gitest::GITest;

TEST(GIDebugOverlays, TheViewFitsTheWindowKeepingItsAspect)
{
    // With 5 pixels kept free on each side, 790 x 590 remain. Width limits the scale: 790 / 64 is
    // about 12.3 against 590 / 32 = 18.4, so the view is 790 wide and 790 / 2 = 395 high. The box
    // is one pixel larger on each side.
    const GIOverlayRects rects = ComputeGIOverlayRects(Rectf(0, 0, 800, 600), 64, 32);
    EXPECT_EQ(rects.view, RectInt(5, 5, 790, 395));
    EXPECT_EQ(rects.box, RectInt(4, 4, 792, 397));
    // Here the height limits the scale: 590 high at an aspect of 1:2 gives a width of 295, and x
    // becomes 100 + 5.
    const GIOverlayRects tall = ComputeGIOverlayRects(Rectf(100, 0, 800, 600), 16, 32);
    EXPECT_EQ(tall.view, RectInt(105, 5, 295, 590)) << "height-bound, offset by the window's x";
}

// Loads a scene of one system shared by two objects, the least with which cycling can be told from
// standing still.
class GIDebugViewTest : public GITest
{
protected:
    // One system of `points` input points and two objects in the mapping.
    Hash128 LoadSystem(int points)
    {
        GISystemFixture system = Plane(1);
        system.points.resize(size_t(points), Enlighten::PointSample {{0, 0, 0}, {0, 1, 0}});
        const Hash128 hash = WriteGISystem(m_Folder, system);
        dynamic_array<EnlightenRendererInformation> renderers;
        for (int i = 0; i < 2; ++i)
        {
            // The mapping takes any Object as the renderer, so a plain texture will do; the
            // terrain test later passes the first one off as a terrain.
            EnlightenRendererInformation info;
            info.renderer = &Produce<Texture2D>();
            renderers.push_back(info);
        }
        dynamic_array<EnlightenSystemInformation> systems(1, EnlightenSystemInformation());
        // Both renderers belong to the one system, so the overlay's instance list has two entries
        // with the same system hash.
        systems[0].rendererSize = 2;
        // Two different hashes: the one made from the guid is the key by which tests ask the
        // runtime for the system, the one returned by WriteGISystem names the written radiosity
        // data.
        systems[0].inputSystemHash = GuidToHash128(system.guid);
        systems[0].radiositySystemHash = hash;
        dynamic_array<EnlightenSystemAtlasInformation> atlases(1, EnlightenSystemAtlasInformation());
        atlases[0].atlasSize = 4;
        m_Settings->GetEnlightenSceneMappingMutable().SetData(renderers, systems, atlases,
                                                              dynamic_array<EnlightenTerrainChunksInformation>());
        // The files and the mapping are both in place before the load.
        Runtime().LoadRuntimeData(m_Folder.c_str());
        return systems[0].inputSystemHash;
    }
};

TEST_F(GIDebugViewTest, LitPointsMakeAViewOfOneRowMoreThanTheyFill)
{
    // Ten points in rows of three fill 10 / 3 = 3 rows, and one more makes 4: twelve texels, two
    // of them left over.
    const Hash128 system = LoadSystem(10);
    // The white ambient has to be set before its hash is computed and handed over, and the frames
    // solved after that, or the points would have no light to show.
    m_Render->SetAmbientMode(RenderSettings::kAmbientFlat);
    m_Render->SetAmbientColors(ColorRGBAf(1, 1, 1, 1), ColorRGBAf(), ColorRGBAf());
    Runtime().UpdateEnvironmentLighting(ComputeEnvironmentLightingHash());
    SolveFrames();
    EXPECT_EQ(Runtime().GetNumLitDusterPoints(system), 10);
    Texture2D* view = Runtime().CreateRuntimeTexture(system, kGITextureTypeLitDusterPoints);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetDataWidth(), 3);
    EXPECT_EQ(view->GetDataHeight(), 4);
    ColorRGBA32 pixels[12];
    ASSERT_TRUE(view->GetPixels(0, 0, 3, 4, 0, pixels, 0));
    // Index 9 is column 0 of row 3, the tenth point.
    EXPECT_EQ(pixels[9].r, 255) << "the last point, lit white";
    EXPECT_EQ(pixels[10].a + pixels[11].a, 0) << "the two texels past the points are black";
    DestroySingleObject(view);

    int w = 0, h = 0;
    // These two types have no size to report. An unknown system answers -1, which keeps it apart
    // from a known system with no lit points.
    for (int type : {5, 6})
        EXPECT_FALSE(Runtime().GetRuntimeTextureSize(system, type, w, h)) << type;
    EXPECT_EQ(Runtime().GetNumLitDusterPoints(Hash128()), -1);
}

TEST_F(GIDebugViewTest, TheOverlayCyclesAndKeepsAnUnchangedView)
{
    const Hash128 system = LoadSystem(1);
    OverlayManager& overlays = OverlayManager::Get();
    // Index 0 of two entries: a step of -1 wraps to 1, and a step of 1 wraps back to 0.
    overlays.DoCycleSkipInstances(-1);
    EXPECT_EQ(overlays.GetCurrentIndex(), 1) << "one back from the first is the last";
    overlays.DoCycleSkipInstances(1);
    EXPECT_EQ(overlays.GetCurrentIndex(), 0);
    ASSERT_NE(overlays.GetInstance(), nullptr);

    overlays.SetTextureType(kGITextureTypeAlbedo);
    overlays.UpdateCachedTexture();
    const Texture2D* first = overlays.GetCachedTexture();
    ASSERT_NE(first, nullptr);
    // The pointers are compared, not the texels, so this shows that the cached texture was kept
    // instead of being built again.
    overlays.UpdateCachedTexture();
    EXPECT_EQ(overlays.GetCachedTexture(), first) << "the same hash keeps the same texture";
    // The cache relies on this hash: it must repeat while nothing is solved in between and differ
    // from one view type to the next.
    EXPECT_EQ(Runtime().GetRuntimeTextureHash(system, kGITextureTypeAlbedo),
              Runtime().GetRuntimeTextureHash(system, kGITextureTypeAlbedo));
    EXPECT_NE(Runtime().GetRuntimeTextureHash(system, kGITextureTypeAlbedo),
              Runtime().GetRuntimeTextureHash(system, kGITextureTypeIrradiance));
    // The selection is taken back before the fixture's objects go, and the update lets the manager
    // act on the empty selection.
    overlays.SetInstance(nullptr, Hash128());
    overlays.UpdateCachedTexture();
}

// A selected terrain gets the box around its world bounds and its GI proxy
// mesh drawn as its realtime lightmap coordinates over the view.
TEST_F(GIDebugViewTest, ASelectedTerrainIsBoxedAndItsProxyLaidOverTheView)
{
    Shader::InitializeClass();
    Ludra::Material::InitializeClass();
    ScriptMapper& mapper = Produce<ScriptMapper>();
    // The context holds one mapper for the whole process, so the previous one is kept and put back
    // at the end.
    Object* previousMapper = GetManagerPtrFromContext(ManagerContext::kScriptMapper);
    SetManagerPtrInContext(ManagerContext::kScriptMapper, &mapper);
    // Minimal one-pass shaders under the names the overlay needs to find; the recorded draws
    // depend on the names, not on what the shaders compute.
    for (const char* name : {"Unlit/Color", "Hidden/GIDebug/TextureUV", "Hidden/GIDebug/UV1sAsPositions"})
    {
        Shader& shader = Produce<Shader>();
        ASSERT_TRUE(shader.SetScript(std::string("Shader \"") + name + "\" { SubShader { Pass { } } }"));
        mapper.AddShader(&shader, name);
    }
    const Hash128 system = LoadSystem(1);
    gitest::FakeTerrains terrains;
    // The terrain must be an object of the loaded mapping, so the first renderer is taken and
    // FakeTerrains is told to treat it as one.
    const EnlightenRendererInformation& record = m_Settings->GetEnlightenSceneMapping().GetRenderers()[0];
    terrains.terrain = record.renderer;
    terrains.bounds = AABB(Vector3f(0, 0, 0), Vector3f(2, 1, 2));
    Mesh& proxy = Produce<Mesh>();
    const Vector3f positions[4] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}};
    // Two triangles over the four corners. This exact index order is what identifies the proxy's
    // draw in the log below.
    const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    proxy.SetVertices(positions, 4);
    proxy.SetIndices(indices, 6, 0, kPrimitiveTriangles);
    terrains.proxyMesh = &proxy;

    OverlayManager& overlays = OverlayManager::Get();
    overlays.SetInstance(terrains.terrain, system);
    overlays.SetTextureType(kGITextureTypeAlbedo);
    auto& device = static_cast<RecordingGfxDevice&>(GetGfxDevice());
    // Cleared right before rendering, so that the counts below cover the overlay's draws alone.
    device.ClearLog();
    overlays.RenderOverlays();
    size_t boxEdges = 0, proxyDraws = 0;
    for (const RecordedDraw& draw : device.GetDraws())
    {
        // Counts line ranges, not single lines: one for each of the two rings and one for each of
        // the four vertical edges make 6.
        for (const DrawBuffersRange& range : draw.ranges)
            boxEdges += range.topology == kPrimitiveLines || range.topology == kPrimitiveLineStrip ? 1 : 0;
        proxyDraws += draw.indices == std::vector<uint16_t>{0, 1, 2, 2, 1, 3} ? 1 : 0;
    }
    EXPECT_EQ(boxEdges, 6u) << "the bottom and top rings and the four vertical edges";
    EXPECT_EQ(proxyDraws, 1u);
    overlays.SetInstance(nullptr, Hash128());
    overlays.UpdateCachedTexture();
    SetManagerPtrInContext(ManagerContext::kScriptMapper, previousMapper);
    DestroyMeshVertexFormatManager();
}

TEST_F(GITest, ATerrainsChunksAreViewedAsOneTexture)
{
    // A terrain of 2 x 2 chunk systems of 16 x 16 texels, tiled in one atlas of 32.
    std::vector<GISystemFixture> chunks;
    // Ids 1 to 4 become chunks at x, y offsets (0, 0), (16, 0), (0, 16) and (16, 16), in that
    // order.
    for (uint32_t id = 1; id <= 4; ++id)
        chunks.push_back(Plane(id, 16));
    const std::vector<Hash128> hashes =
        MapSystems(chunks, {{0, 0, 0}, {0, 16, 0}, {0, 0, 16}, {0, 16, 16}}, 32, 2, 2);
    Runtime().LoadRuntimeData(m_Folder.c_str());
    m_Render->SetAmbientMode(RenderSettings::kAmbientFlat);
    m_Render->SetAmbientColors(ColorRGBAf(0.5f, 0.5f, 0.5f, 1), ColorRGBAf(), ColorRGBAf());
    Runtime().UpdateEnvironmentLighting(ComputeEnvironmentLightingHash());
    SolveFrames();
    // The input hash of the first chunk stands for the whole terrain when a view is asked for.
    const Hash128 terrain = GuidToHash128(chunks[0].guid);

    // Irradiance from the atlas: neighbouring chunks share their border texels.
    Texture2D* irradiance = Runtime().CreateRuntimeTexture(terrain, kGITextureTypeIrradiance);
    // Two chunks of 16 with one shared texel between them span 16 + 16 - 1 = 31, so (30, 30) is
    // the last texel of the view. It must equal the atlas texel at the same place.
    ASSERT_NE(irradiance, nullptr);
    EXPECT_EQ(irradiance->GetDataWidth(), 31);
    EXPECT_EQ(irradiance->GetDataHeight(), 31);
    ColorRGBA32 corner, inAtlas;
    ASSERT_TRUE(irradiance->GetPixels(30, 30, 1, 1, 0, &corner, 0));
    ASSERT_TRUE(Runtime().GetSystemTexture(terrain, 0)->GetPixels(30, 30, 1, 1, 0, &inAtlas, 0));
    EXPECT_EQ(corner, inAtlas);
    EXPECT_GT(corner.a, 0) << "the last chunk's texel, lit";
    DestroySingleObject(irradiance);

    // Albedo: each chunk's own texels side by side, placed by its lightmap offset.
    RadiosityDataManager& data = Runtime().GetPrecomputedData();
    // Four bytes a texel, of which only the first, red, is written: 40, 80, 120 and 160 for the
    // four chunks, so a red value tells which chunk a texel came from.
    for (size_t k = 0; k < hashes.size(); ++k)
    {
        ASSERT_NE(data.GetSystemData(hashes[k]), nullptr) << k;
        uint8_t* texels = data.GetSystemData(hashes[k])->GetAlbedoTextureData();
        ASSERT_NE(texels, nullptr) << k;
        for (int i = 0; i < 16 * 16; ++i)
            texels[4 * i] = uint8_t(40 * (k + 1));
    }
    Texture2D* albedo = Runtime().CreateRuntimeTexture(terrain, kGITextureTypeAlbedo);
    ASSERT_NE(albedo, nullptr);
    EXPECT_EQ(albedo->GetDataWidth(), 32);
    EXPECT_EQ(albedo->GetDataHeight(), 32);
    // One sample inside each chunk, then (16, 15) on the seam: the first column of the second
    // chunk in its last row, hence 80. An offset wrong by one texel would show there. No border is
    // shared in this view, so it is the full 32 wide.
    const int samples[][3] = {{3, 3, 40}, {20, 3, 80}, {3, 20, 120}, {20, 20, 160}, {16, 15, 80}};
    for (const auto& at : samples)
    {
        ColorRGBA32 texel;
        ASSERT_TRUE(albedo->GetPixels(at[0], at[1], 1, 1, 0, &texel, 0));
        EXPECT_EQ(int(texel.r), at[2]) << at[0] << ", " << at[1];
    }
    DestroySingleObject(albedo);
}

}  // namespace
