// The sample scene's three kinds of draw on the Metal device over our
// substitute: a lit mesh and text through the shaders' Metal programs, and
// a fixed-function material through the programs the device generates. The
// substitute rasterises nothing, so what is checked is what the encoders were
// told in frame 3, against Tests/golden/metal/sample-scene-frame3.txt, and
// that the recording device draws as many times in that frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Tests/ScreenHarness/ScreenHarness.h"

namespace
{
// A camera 3 units in front of three quads lit by a directional light: the
// lit one in the middle, a fixed-function one at the left, the text one
// (a glyph coverage texture) at the right, in front of the others.
const char* const kSampleScene =
    "object 1 GameObject\nset active 1\nref component 2\nref component 3\n"
    "object 2 Transform\nset position 0 0 -3\n"
    "object 3 Camera\n"
    "object 4 GameObject\nset active 1\nref component 5\nref component 6\n"
    "object 5 Transform\nset rotation 0 0.5 0 0.8660254\n"
    "object 6 Light\nset type 1\nset color 1 1 1 1\nset intensity 1\n"
    "object 10 Mesh\nset name Quad\nset vertices -0.5 -0.5 0 0.5 -0.5 0 0.5 0.5 0 -0.5 0.5 0\n"
    "set normals 0 0 -1 0 0 -1 0 0 -1 0 0 -1\nset uv 0 0 1 0 1 1 0 1\nset triangles 0 1 2 0 2 3\n"
    "object 11 Texture2D\nset name Stripes\nset image "
    "89504e470d0a1a0a0000000d494844520000001000000010080200000090916836000000394944415478da63f87042038e341604c0"
    "112e7106925403b90c24a9866a205e35480349aa513410e97b06925443359014b20ca3f13028e20100552a7c106df633d200000000"
    "49454e44ae426082\n"
    "object 20 GameObject\nset name Lit\nset active 1\nref component 21\nref component 22\nref component 23\n"
    "object 21 Transform\n"
    "object 22 MeshFilter\nref mesh 10\n"
    "object 23 MeshRenderer\nref material 24\n"
    "object 24 Material\nset name Sample Lit\nset color _Color 0.9 0.6 0.3 1\nref shader 25\n"
    "object 25 Shader\nset sample Lit\n"
    "object 30 GameObject\nset name Fixed\nset active 1\nref component 31\nref component 32\nref component 33\n"
    "object 31 Transform\nset position -1.2 0 0\n"
    "object 32 MeshFilter\nref mesh 10\n"
    "object 33 MeshRenderer\nref material 34\n"
    "object 34 Material\nset name Sample Fixed\nset color _Color 0.4 0.8 0.6 1\nref shader 35\nref texture 11\n"
    "object 35 Shader\nset sample Fixed\n"
    "object 40 GameObject\nset name Text\nset active 1\nref component 41\nref component 42\nref component 43\n"
    "object 41 Transform\nset position 1.2 0 -0.1\n"
    "object 42 MeshFilter\nref mesh 10\n"
    "object 43 MeshRenderer\nref material 44\n"
    "object 44 Material\nset name Sample Text\nset color _Color 1 1 1 1\nref shader 45\nref texture 11\n"
    "object 45 Shader\nset sample Text\n";

constexpr int kFrame = 3;
const char* const kGolden = "metal/sample-scene-frame3.txt";

int DrawsIn(const std::vector<std::string>& lines)
{
    int draws = 0;
    for (const std::string& line : lines)
        draws += line.rfind("drawPrimitives ", 0) == 0 || line.rfind("drawIndexedPrimitives ", 0) == 0 ? 1 : 0;
    return draws;
}

ScreenHarness& StartScene(ScreenGraphics graphics)
{
    ScreenHarnessOptions options;
    options.graphics = graphics;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Build(kSampleScene);
    harness.Launch();
    harness.RunUntil([&] { return harness.Frame() >= kFrame; }, "frame 3", 10);
    return harness;
}

int RunOnMetal()
{
    ScreenHarness& harness = StartScene(ScreenGraphics::Metal);
    const std::vector<std::string> log = harness.MetalCommands(kFrame);
    harness.Check(DrawsIn(log) == 3, "frame 3 draws the three quads");
    harness.MatchesGoldenText(log, kGolden);
    return harness.Finish();
}

// The recording device draws the same scene as many times in that frame.
int RunOnRecording()
{
    ScreenHarness& harness = StartScene(ScreenGraphics::Recording);
    int draws = 0;
    for (int i = 0; i < DrawCalls().Count(); ++i)
        draws += DrawCalls().Frame(i) == kFrame ? 1 : 0;
    const int golden = DrawsIn(ScreenHarness::GoldenText(kGolden));
    harness.Check(golden > 0 && draws == golden, "the recording device draws as often as the golden log");
    if (draws != golden)
        DrawCalls().Print();
    return harness.Finish();
}

TEST(ScreenHarness, MetalSubstituteDrawsTheSampleScene)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunOnMetal()), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(std::exit(RunOnRecording()), ::testing::ExitedWithCode(0), "");
}
}  // namespace
