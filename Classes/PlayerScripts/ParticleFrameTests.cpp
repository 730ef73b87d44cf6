// A particle system end to end: a level the content builder describes, a
// looping system at the origin in front of an orthographic camera, its
// renderer drawing white quads; after 60 frames of the headless player on
// Mesa the frame shows particles inside the emitter's screen box and the
// background far from it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Platform/Native/UIKit/Host.h"
#include "Platform/Native/UIKit/UIKit.h"
#include "Tests/ScreenHarness/ScreenHarness.h"

namespace particleframe
{
constexpr int kScreenWidth = 480;
constexpr int kScreenHeight = 320;

// The camera (size 5) shows 10 units over the screen's height, 32 pixels a
// unit. Particles start at the origin with size 1 and drift 0.5 units a
// second for at most a second: all of them stay within 1.5 units, 48 pixels,
// of the screen's centre.
const char* const kScene =
    "object 1 GameObject\nset active 1\nref component 2\nref component 3\n"
    "object 2 Transform\nset position 0 0 -10\n"
    "object 3 Camera\nset orthographic 1\nset backgroundColor 0 0 0.5 1\n"
    "object 4 GameObject\nset name Sparks\nset active 1\nref component 5\nref component 6\nref component 7\n"
    "object 5 Transform\n"
    "object 6 ParticleSystem\nset looping 1\nset playOnAwake 1\nset startLifetime 1\nset startSpeed 0.5\n"
    "set startSize 1\nset rate 30\nset module ShapeModule 0\n"
    "object 7 ParticleSystemRenderer\nref material 8\n"
    "object 8 Material\nset name Sparks\nset color _Color 1 1 1 1\nref shader 9\n"
    "object 9 Shader\nset sample Text\n";

int RunSparks(ScreenGraphics graphics)
{
    ScreenHarnessOptions options;
    options.graphics = graphics;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Build(kScene);
    harness.Launch();
    harness.RunFrames(60);
    const HeadlessHost::Frame* frame = harness.Host().GetFrame(UIScreen::MainScreen());
    harness.Check(frame != nullptr && frame->width == kScreenWidth && frame->height == kScreenHeight,
                  "a frame of the screen's size was presented");
    if (frame != nullptr && frame->width == kScreenWidth && frame->height == kScreenHeight)
    {
        int inside = 0;
        int outside = 0;
        for (int y = 0; y < frame->height; ++y)
            for (int x = 0; x < frame->width; ++x)
            {
                const uint8_t* p = &frame->rgba[(size_t(y) * size_t(frame->width) + size_t(x)) * 4];
                // Particles are white over the dark blue background.
                const bool lit = p[0] > 128 && p[1] > 128;
                const bool near = std::abs(x - kScreenWidth / 2) <= 48 && std::abs(y - kScreenHeight / 2) <= 48;
                (near ? inside : outside) += lit ? 1 : 0;
            }
        char what[96];
        std::snprintf(what, sizeof what, "particles in the emitter's screen box (%d lit pixels)", inside);
        harness.Check(inside > 0, what);
        std::snprintf(what, sizeof what, "nothing lit far from the emitter (%d lit pixels)", outside);
        harness.Check(outside == 0, what);
    }
    return harness.Finish();
}
}  // namespace particleframe

TEST(ParticleFrame, ALoopingSystemOfABuiltLevelDrawsAroundItsEmitterOnMesa)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (ScreenGraphics graphics : {ScreenGraphics::Gles3, ScreenGraphics::Gles2})
        EXPECT_EXIT(std::exit(particleframe::RunSparks(graphics)), ::testing::ExitedWithCode(0), "")
            << (graphics == ScreenGraphics::Gles3 ? "OpenGL ES 3" : "OpenGL ES 2");
}
