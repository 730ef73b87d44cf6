// A terrain in the wind in the real player, on the recording device and on
// Mesa's OpenGL ES 3 (frame 120 against its golden): a
// written level (both byte orders) with a 129 x 129 hill, two texture
// layers, grass billboards, waving grass and a mesh detail, and a
// directional wind zone; the camera draws the near patches with the
// terrain's splat material (the diffuse set), the far ones with its base-map
// material, and each kind of detail with its own detail material.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/ScreenHarness/ScreenLog.h"

namespace
{
const char* const kGrassScene =
    "object 1 GameObject\nset active 1\nref component 2\nref component 3\n"
    "object 2 Transform\nset position 64 20 -10\nset rotation 0.2588190 0 0 0.9659258\n"
    "object 3 Camera\n"
    "object 4 GameObject\nset name Hill\nset active 1\nref component 5\nref component 6\n"
    "object 5 Transform\n"
    "object 6 Terrain\nref terrainData 7\nset materialType 1\n"
    "object 7 TerrainData\nset name Hill\nset heightmap hill 3 1 10 1\n"
    "set layer 8 8 0 0 0\nref layerTexture 30\nset layer 4 4 0 0 0\nref layerTexture 31\n"
    "set detailPrototype 1 2 1 2\nref detailTexture 30\nset detailMode 0\n"
    "set detailPrototype 1 2 1 2\nref detailTexture 31\nset detailMode 2\n"
    "set detailMeshPrototype 0.5 1 0.5 1\nref detailObject 40\n"
    "set detailPatch 0 1\nset detailPatch 1 1\nset detailPatch 2 1\n"
    "object 8 GameObject\nset name Wind\nset active 1\nref component 9\nref component 10\n"
    "object 9 Transform\n"
    "object 10 WindZone\nset windMain 1\n"
    "object 20 Material\nset name Ground\nref shader 21\n"
    "object 21 Shader\nset sample Texture\n"
    "object 30 Texture2D\nset stripe 4 60 200 40 255 90 220 60 255\n"
    "object 31 Texture2D\nset stripe 4 120 100 60 255 140 120 80 255\n"
    "object 40 GameObject\nset name Stone\nref component 41\nref component 42\nref component 43\n"
    "object 41 Transform\n"
    "object 42 MeshFilter\nref mesh 44\n"
    "object 43 MeshRenderer\nref material 20\n"
    "object 44 Mesh\nset name Quad\nset vertices -1 0 0 1 0 0 1 1 0 -1 1 0\n"
    "set normals 0 0 -1 0 0 -1 0 0 -1 0 0 -1\nset uv 0 0 1 0 1 1 0 1\nset triangles 0 1 2 0 2 3\n";

int CountDrawsWith(const char* part)
{
    int count = 0;
    for (int i = 0; i < DrawCalls().Count(); ++i)
        if (std::string(DrawCalls().Text(i)).find(part) != std::string::npos)
            ++count;
    return count;
}

ScreenHarness& PrepareGrass(ScreenGraphics graphics, bool bigEndian)
{
    ScreenHarnessOptions options;
    options.graphics = graphics;
    options.player.bigEndian = bigEndian;
    options.mappedShaders = {"Detail Billboard", "Detail Vertexlit", "Detail Waving",
                             "Terrain Diffuse", "Terrain Diffuse AddPass", "Diffuse"};
    // Mesa's software rasteriser takes seconds a frame for the waving grass
    // multisampled; the grass does not need the sampled edges.
    options.qualitySettings = "set antiAliasing 0";
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Build(kGrassScene);
    harness.Launch();
    return harness;
}

int RunGrassOnMesa()
{
    ScreenHarness& harness = PrepareGrass(ScreenGraphics::Gles3, false);
    harness.RunUntil([&] { return harness.Frame() >= 120; }, "frame 120", 240);
    harness.Check(DrawCalls().Count() == 0, "no draw calls logged on Mesa");
    harness.MatchesGolden("terrain-grass");
    return harness.Finish();
}

int RunGrass(bool bigEndian)
{
    ScreenHarness& harness = PrepareGrass(ScreenGraphics::Recording, bigEndian);
    harness.RunFrames(3);
    harness.Check(CountDrawsWith("Nature/Terrain/Diffuse") > 0, "patch draws with the splat material");
    harness.Check(CountDrawsWith("Hidden/TerrainEngine/Details/BillboardWavingDoublePass") > 0, "grass billboards");
    harness.Check(CountDrawsWith("Hidden/TerrainEngine/Details/WavingDoublePass") > 0, "waving grass");
    harness.Check(CountDrawsWith("Hidden/TerrainEngine/Details/Vertexlit") > 0, "the mesh detail");
    if (harness.Failures() != 0)
        DrawCalls().Print();
    return harness.Finish();
}
}  // namespace

TEST(TerrainScene, HeadlessPlayerDrawsGrassInTheWind)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (bool bigEndian : {false, true})
        EXPECT_EXIT(std::exit(RunGrass(bigEndian)), ::testing::ExitedWithCode(0), "") << (bigEndian ? "big" : "little");
}

TEST(TerrainScene, GrassInTheWindDrawsItsGoldenOnMesa)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunGrassOnMesa()), ::testing::ExitedWithCode(0), "");
}
