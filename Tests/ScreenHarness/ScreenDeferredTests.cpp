// The two deferred paths in the real player on Mesa's ES3, with the device's
// loops switched on: three cubes on a ground, lit by a reddish and a bluish
// point light (volumes away from the camera) and a spot light from above,
// drawn once by deferred shading and once by the light pre-pass. Frame 10 of
// each against its golden.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Tests/ScreenHarness/ScreenHarness.h"

namespace screendeferred
{
// The camera (object 3) comes in front of this.
const char* const kScene =
    "object 1 GameObject\nset active 1\nref component 2\nref component 3\n"
    "object 2 Transform\nset position 0 3 -7\nset rotation 0.1736482 0 0 0.9848078\n"
    "object 10 GameObject\nset name Ground\nset active 1\nref component 11\nref component 12\nref component 13\n"
    "object 11 Transform\n"
    "object 12 MeshFilter\nref mesh 50\n"
    "object 13 MeshRenderer\nref material 52\n"
    "object 14 GameObject\nset name Left\nset active 1\nref component 15\nref component 16\nref component 17\n"
    "object 15 Transform\nset position -1.8 0.5 1\nset rotation 0 0.2588190 0 0.9659258\n"
    "object 16 MeshFilter\nref mesh 51\n"
    "object 17 MeshRenderer\nref material 53\n"
    "object 18 GameObject\nset name Middle\nset active 1\nref component 19\nref component 20\nref component 21\n"
    "object 19 Transform\nset position 0 0.5 2\n"
    "object 20 MeshFilter\nref mesh 51\n"
    "object 21 MeshRenderer\nref material 53\n"
    "object 22 GameObject\nset name Right\nset active 1\nref component 23\nref component 24\nref component 25\n"
    "object 23 Transform\nset position 1.8 0.5 1\nset rotation 0 -0.2588190 0 0.9659258\n"
    "object 24 MeshFilter\nref mesh 51\n"
    "object 25 MeshRenderer\nref material 53\n"
    "object 30 GameObject\nset name Red\nset active 1\nref component 31\nref component 32\n"
    "object 31 Transform\nset position -2.2 1.2 -0.3\n"
    "object 32 Light\nset type 2\nset color 1 0.35 0.2 1\nset intensity 1\nset range 4\n"
    "object 33 GameObject\nset name Blue\nset active 1\nref component 34\nref component 35\n"
    "object 34 Transform\nset position 2.2 1.2 -0.3\n"
    "object 35 Light\nset type 2\nset color 0.25 0.45 1 1\nset intensity 1\nset range 4\n"
    "object 36 GameObject\nset name Spot\nset active 1\nref component 37\nref component 38\n"
    "object 37 Transform\nset position 0 4.5 2\nset rotation 0.7071068 0 0 0.7071068\n"
    "object 38 Light\nset type 0\nset color 1 1 0.8 1\nset intensity 1\nset range 8\nset spotAngle 40\n"
    "object 50 Mesh\nset name Ground\nset vertices -6 0 -4 6 0 -4 6 0 8 -6 0 8\n"
    "set normals 0 1 0 0 1 0 0 1 0 0 1 0\nset triangles 0 2 1 0 3 2\n"
    "object 51 Mesh\nset builtin Cube.fbx\n"
    "object 52 Material\nset name Ground\nset color _Color 0.7 0.7 0.7 1\nref shader 54\n"
    "object 53 Material\nset name Cube\nset color _Color 0.9 0.9 0.9 1\nref shader 54\n"
    "object 54 Shader\nset sample Deferred\n";

// Plays the scene to frame 10 and compares that frame with the golden. The result is Finish's exit
// code: 0 when the golden matched and the engine raised no unannounced error, otherwise 1.
int RunScene(int renderingPath, const char* golden)
{
    ScreenHarnessOptions options;
    options.graphics = ScreenGraphics::Gles3;
    // Prepare turns this into a graphics start-up callback, and Launch adds the two paths'
    // lighting shaders to the data, so it has to be set before Prepare reads the options.
    options.deferredPaths = true;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    // kScene's first object already refers to component 3, so the camera has to be defined here
    // under that number. No "file" or "bundle" line comes first, so one Build takes the joined
    // text as the first scene.
    const std::string scene = "object 3 Camera\nset renderingPath " + std::to_string(renderingPath) +
                              "\nset backgroundColor 0.05 0.05 0.15 1\nset clipPlanes 0.3 30\n" + kScene;
    harness.Build(scene.c_str());
    harness.Launch();
    // Frames run one at a time, so the wait ends on the frame where the count first reads 10 and
    // the golden sees that frame. If 30 counted frames are not enough, a failure is recorded and
    // the run goes on to Finish.
    harness.RunUntil([&] { return harness.Frame() >= 10; }, "frame 10", 30);
    harness.MatchesGolden(golden);
    return harness.Finish();
}
}  // namespace screendeferred

// Each path gets a process of its own, because the harness keeps its failures, logs and running
// player in static storage.
TEST(ScreenHarness, DeferredAndPrePassPathsDraw)
{
    // The threadsafe style starts the test program afresh for the child instead of only forking
    // it, so the player starts without state or threads left by the parent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // std::exit makes RunScene's result the child's exit status, which has to be 0. The empty
    // pattern accepts whatever the child printed to stderr.
    EXPECT_EXIT(std::exit(screendeferred::RunScene(3, "deferred-shading")), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(std::exit(screendeferred::RunScene(2, "light-prepass")), ::testing::ExitedWithCode(0), "");
}
