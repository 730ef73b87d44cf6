// Camera-facing ribbons in the real player on Mesa: a stored line across the
// top of the view and a trail behind an object that a legacy clip slides
// across the bottom; frame 60 against its golden.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Tests/ScreenHarness/ScreenHarness.h"

namespace
{
// An orthographic camera (size 5) 10 units back looks at the origin. The
// line runs red to yellow and thins from 0.6 to 0.1 units; the clip slides
// "Head" from x -4 to 4 in two seconds, and its trail of one second fades
// from white to clear behind it.
const char* const kRibbons =
    "object 1 GameObject\nset active 1\nref component 2\nref component 3\n"
    "object 2 Transform\nset position 0 0 -10\n"
    "object 3 Camera\nset orthographic 1\nset backgroundColor 0.05 0.05 0.2 1\n"
    "object 4 GameObject\nset name Ribbon\nset active 1\nref component 5\nref component 6\n"
    "object 5 Transform\n"
    "object 6 LineRenderer\nset positions -4 2 0 0 3 0 4 2 0\nset widths 0.6 0.1\n"
    "set colors 255 0 0 255 255 255 0 255\nref material 20\n"
    "object 7 GameObject\nset name Mover\nset active 1\nref component 8\nref component 9\n"
    "object 8 Transform\n"
    "object 9 Animation\nref clip 21\nset playAutomatically 1\nset wrapMode 2\n"
    "object 10 GameObject\nset name Head\nset active 1\nref component 11\nref component 12\n"
    "object 11 Transform\nref parent 8\nset position -4 -2 0\n"
    "object 12 TrailRenderer\nset time 1\nset minVertexDistance 0.05\nset widths 0.8 0\n"
    "set color 0 255 255 255 255\nset color 1 128 255 255 255\nset color 2 0 200 255 255\n"
    "set color 3 0 100 255 128\nset color 4 0 0 255 0\nref material 20\n"
    "object 20 Material\nset name Ribbons\nref shader 22\n"
    "object 21 AnimationClip\nset name Slide\nset legacy 1\nset wrapMode 2\n"
    "set positionKey Head 0 -4 -2 0\nset positionKey Head 2 4 -2 0\n"
    "object 22 Shader\nset sample Line\n";

int RunRibbons()
{
    ScreenHarnessOptions options;
    options.graphics = ScreenGraphics::Gles3;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Build(kRibbons);
    harness.Launch();
    harness.RunUntil([&] { return harness.Frame() >= 60; }, "frame 60", 120);
    harness.MatchesGolden("lines-trails");
    return harness.Finish();
}

TEST(ScreenHarness, ALineAndATrailBehindAClipDrawTheirGolden)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunRibbons()), ::testing::ExitedWithCode(0), "");
}
}  // namespace
