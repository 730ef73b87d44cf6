// A terrain drawn on Mesa's OpenGL ES 3 in the real player: a written
// 65 x 65 hill with two texture layers (an alpha map whose edge is the first
// layer and whose inside the second) under the diffuse splat shaders, seen
// at a slant so that its patches stand at several levels and meet stitched;
// frame 30 against its golden.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Tests/ScreenHarness/ScreenHarness.h"

namespace
{
const char* const kStitchedHillScene =
    "object 1 GameObject\nset active 1\nref component 2\nref component 3\n"
    "object 2 Transform\nset position 32 24 -18\nset rotation 0.2588190 0 0 0.9659258\n"
    "object 3 Camera\n"
    "object 4 GameObject\nset name Hill\nset active 1\nref component 5\nref component 6\n"
    "object 5 Transform\n"
    "object 6 Terrain\nref terrainData 7\nset materialType 1\n"
    "object 7 TerrainData\nset name Hill\nset heightmap hill 2 1 12 1\nset alphamapResolution 16\n"
    "set baseMapResolution 16\n"
    "set layer 8 8 0 0 0\nref layerTexture 30\nset layer 4 4 0 0 0\nref layerTexture 31\nref alphaTexture 32\n"
    "object 30 Texture2D\nset stripe 4 60 200 40 255 90 220 60 255\n"
    "object 31 Texture2D\nset stripe 4 150 110 60 255 200 170 90 255\n"
    "object 32 Texture2D\nset frame 16 0 255 0 0 255 0 0 0\n";

int RunStitchedHill()
{
    ScreenHarnessOptions options;
    options.graphics = ScreenGraphics::Gles3;
    // The detail shaders too: every camera's terrain entry makes its
    // detail materials, details or not.
    options.mappedShaders = {"Terrain Diffuse", "Terrain Diffuse AddPass", "Diffuse",
                             "Detail Billboard", "Detail Vertexlit", "Detail Waving"};
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Build(kStitchedHillScene);
    harness.Launch();
    harness.RunUntil([&] { return harness.Frame() >= 30; }, "frame 30", 60);
    harness.MatchesGolden("terrain-hill");
    return harness.Finish();
}
}  // namespace

TEST(TerrainRendererGLES, HillDrawsAsStitchedPatches)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunStitchedHill()), ::testing::ExitedWithCode(0), "");
}
