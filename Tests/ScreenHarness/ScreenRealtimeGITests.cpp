// Realtime GI in the real player on Mesa: a floor and a wall, each a GI
// system of its own side by side in one atlas, lit only by what the kit
// solves from the sun and the flat ambient. The scene loads with realtime
// GI off (the stored settings turn it off); the test turns it on, maps the
// two renderers to their systems and loads the systems' blocks from a GI
// folder it writes. Frame 30 against its golden; then the sun turns red, and
// once the kit has solved again the frame against a second golden.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Graphics/Renderer/MeshRenderer.h"
#include "Runtime/GI/Enlighten/EnlightenRuntimeManager.h"
#include "Runtime/GI/Enlighten/HLRTThreadGroup.h"
#include "Runtime/Graphics/BakedLighting/LightmapSettings.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "tools/assetwriter/AssetWriter/GIDataWriter.h"

namespace
{
// A camera 5 units in front of the wall's foot looks down at the floor from
// 20 degrees; the sun shines along (0, -0.77, 0.64), so the floor (normal up)
// takes more of it than the wall (facing the camera). Both use the realtime
// lightmap of index 0; their halves of it are set by the test.
const char* const kGIScene =
    "object 1 GameObject\nset active 1\nref component 2\nref component 3\n"
    "object 2 Transform\nset position 0 2.5 -5.5\nset rotation 0.1736482 0 0 0.9848078\n"
    "object 3 Camera\nset backgroundColor 0.05 0.05 0.1 1\n"
    "object 4 GameObject\nset name Sun\nset active 1\nref component 5\nref component 6\n"
    "object 5 Transform\nset rotation 0.4226183 0 0 0.9063078\n"
    "object 6 Light\nset type 1\nset color 1 1 1 1\nset intensity 1\n"
    "object 8 LightmapSettings\nset lightmapsMode 0\n"
    "object 10 GameObject\nset name Floor\nset active 1\nref component 11\nref component 12\nref component 13\n"
    "object 11 Transform\n"
    "object 12 MeshFilter\nref mesh 30\n"
    "object 13 MeshRenderer\nref material 40\nset lightmapIndex 65535 0\n"
    "object 14 GameObject\nset name Wall\nset active 1\nref component 15\nref component 16\nref component 17\n"
    "object 15 Transform\n"
    "object 16 MeshFilter\nref mesh 31\n"
    "object 17 MeshRenderer\nref material 41\nset lightmapIndex 65535 0\n"
    "object 30 Mesh\nset name Floor\nset vertices -2 0 -2 2 0 -2 2 0 2 -2 0 2\n"
    "set normals 0 1 0 0 1 0 0 1 0 0 1 0\nset uv 0 0 1 0 1 1 0 1\nset triangles 0 2 1 0 3 2\n"
    "object 31 Mesh\nset name Wall\nset vertices -2 0 2 2 0 2 2 3 2 -2 3 2\n"
    "set normals 0 0 -1 0 0 -1 0 0 -1 0 0 -1\nset uv 0 0 1 0 1 1 0 1\nset triangles 0 2 1 0 3 2\n"
    "object 40 Material\nset name Floor\nset color _Color 0.9 0.9 0.9 1\nref shader 42\n"
    "object 41 Material\nset name Wall\nset color _Color 1 0.6 0.3 1\nref shader 42\n"
    "object 42 Shader\nset sample Realtime GI\n";

constexpr int kSystemSize = 8;
constexpr int kAtlasSize = 16;

// A system of kSystemSize² output texels whose samples all face `normal`.
GISystemFixture System(uint32_t id, const float normal[3])
{
    GISystemFixture system;
    system.guid = Geo::GeoGuid {id, 0, 0, 0};
    system.outputWidth = system.outputHeight = kSystemSize;
    system.albedoWidth = system.albedoHeight = kSystemSize;
    system.MakeFlatPlane();
    for (Enlighten::RadSample& sample : system.samples)
        std::memcpy(sample.normal, normal, sizeof(sample.normal));
    for (Enlighten::PointSample& point : system.points)
        std::memcpy(point.normal, normal, sizeof(point.normal));
    return system;
}

MeshRenderer* RendererNamed(const char* name)
{
    std::vector<Object*> renderers;
    Object::FindObjectsOfType(ClassID_MeshRenderer, &renderers);
    for (Object* object : renderers)
    {
        auto* renderer = static_cast<MeshRenderer*>(object);
        if (renderer->GetGameObjectPtr() != nullptr && std::strcmp(renderer->GetGameObject().GetName(), name) == 0)
            return renderer;
    }
    return nullptr;
}

// Realtime GI on: the floor's system in the atlas's left half, the wall's in
// its right, each renderer filling its own system; the blocks go into a GI
// folder beside the data, which the runtime then loads.
bool TurnRealtimeGIOn(ScreenHarness& harness)
{
    LightmapSettings* settings = GetLightmapSettingsPtr();
    EnlightenRuntimeManager* runtime = EnlightenRuntimeManager::Get();
    MeshRenderer* renderers[2] = {RendererNamed("Floor"), RendererNamed("Wall")};
    harness.Check(settings != nullptr && runtime != nullptr && renderers[0] != nullptr && renderers[1] != nullptr,
                  "the scene's lightmap settings, the GI runtime and both renderers");
    if (settings == nullptr || runtime == nullptr || renderers[0] == nullptr || renderers[1] == nullptr)
        return false;
    // A flat blue-grey ambient: the environment the kit lights with beside the sun.
    RenderSettings& render = GetRenderSettings();
    render.SetAmbientMode(RenderSettings::kAmbientFlat);
    render.SetAmbientColors(ColorRGBAf(0.1f, 0.12f, 0.2f, 1), ColorRGBAf(0, 0, 0, 1), ColorRGBAf(0, 0, 0, 1));
    GISettings& gi = settings->GetGISettingsMutable();
    gi.m_EnableRealtimeLightmaps = true;
    gi.m_EnableBakedLightmaps = false;

    const std::string folder = harness.OutputFolder() + "/GI/scene";
    const float up[3] = {0, 1, 0}, towardsCamera[3] = {0, 0, -1};
    const GISystemFixture systems[2] = {System(1, up), System(2, towardsCamera)};
    dynamic_array<EnlightenRendererInformation> infos;
    dynamic_array<EnlightenSystemInformation> placed;
    for (int i = 0; i < 2; ++i)
    {
        EnlightenRendererInformation renderer;
        renderer.renderer = renderers[i];
        renderer.systemId = i;
        renderer.instanceHash.bytes[0] = uint8_t(0x10 + i);
        infos.push_back(renderer);
        EnlightenSystemInformation system;
        system.rendererIndex = uint32_t(i);
        system.rendererSize = 1;
        system.atlasOffsetX = i * kSystemSize;
        system.inputSystemHash = GuidToHash128(systems[i].guid);
        system.radiositySystemHash = WriteGISystem(folder, systems[i]);
        placed.push_back(system);
        renderers[i]->SetLightmapSTNoDirty(Vector4f(0.5f, 0.5f, 0.5f * i, 0.0f), kDynamicLightmap);
    }
    EnlightenSystemAtlasInformation atlas;
    atlas.atlasSize = kAtlasSize;
    atlas.atlasHash.bytes[0] = 0xA0;
    dynamic_array<EnlightenSystemAtlasInformation> atlases;
    atlases.push_back(atlas);
    harness.Check(settings->GetEnlightenSceneMappingMutable().SetData(infos, placed, atlases,
                                                                   dynamic_array<EnlightenTerrainChunksInformation>()),
                  "the scene mapping");
    runtime->LoadRuntimeData(folder.c_str());
    harness.Check(runtime->GetLoadedSystems().size() == 2, "both systems loaded");
    return runtime->GetLoadedSystems().size() == 2;
}

// The atlas texel at the floor's middle (RGBM).
ColorRGBA32 FloorTexel()
{
    ColorRGBA32 texel(0, 0, 0, 0);
    EnlightenRuntimeManager* runtime = EnlightenRuntimeManager::Get();
    Texture2D* atlas = runtime != nullptr ? runtime->GetSystemTexture(GuidToHash128(Geo::GeoGuid {1, 0, 0, 0}), 0)
                                          : nullptr;
    if (atlas != nullptr)
        atlas->GetPixels(kSystemSize / 2, kSystemSize / 2, 1, 1, 0, &texel, 0);
    return texel;
}

Light* Sun()
{
    std::vector<Object*> lights;
    Object::FindObjectsOfType(ClassID_Light, &lights);
    return lights.size() == 1 ? static_cast<Light*>(lights[0]) : nullptr;
}

int RunRealtimeGIScene()
{
    ScreenHarnessOptions options;
    options.graphics = ScreenGraphics::Gles3;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Build(kGIScene);
    harness.Launch();
    if (TurnRealtimeGIOn(harness))
    {
        harness.RunUntil([&] { return harness.Frame() >= 30; }, "frame 30", 60);
        harness.Check(FloorTexel().a > 0, "the floor's irradiance solved");
        harness.MatchesGolden("realtime-gi");

        const ColorRGBA32 white = FloorTexel();
        Light* sun = Sun();
        harness.Check(sun != nullptr, "the sun");
        if (sun != nullptr)
            sun->SetColor(ColorRGBAf(1, 0, 0, 1));
        // Each frame waits for the kit's worker to finish what it was sent.
        harness.RunUntil(
            [&] {
                EnlightenRuntimeManager::Get()->GetUpdateManager()->FlushCommands();
                const ColorRGBA32 now = FloorTexel();
                return now.g != white.g || now.b != white.b;
            },
            "the irradiance atlas solved for the red sun", 60);
        harness.RunFrames(1);
        harness.MatchesGolden("realtime-gi-red");
    }
    return harness.Finish();
}

TEST(ScreenHarness, RealtimeGIFollowsALight)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunRealtimeGIScene()), ::testing::ExitedWithCode(0), "");
}
}  // namespace
