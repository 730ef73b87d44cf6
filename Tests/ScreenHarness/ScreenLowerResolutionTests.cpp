// A rendering resolution below the screen's in the real player on Mesa: the
// engine draws at the requested size and the target reaches the whole
// screen through the screen manager's blit texture, drawn by the engine.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "PlatformDependent/iPhonePlayer/LibEntryPoints.h"
#include "PlatformDependent/iPhonePlayer/LibEntryPointsGLES.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/Graphics/LowerResBlitTexture.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Tests/ScreenHarness/ScreenHarness.h"

namespace
{
// A camera and nothing to draw: each pixel of the screen should show the clear colour.
const char* const kBackground = "object 1 GameObject\nset active 1\nref component 2\nref component 3\n"
                                "object 2 Transform\nset position 0 0 -10\n"
                                "object 3 Camera\nset backgroundColor 0.2 0.4 0.6 1\n";

int RunHalfResolution()
{
    ScreenHarnessOptions options;
    options.graphics = ScreenGraphics::Gles3;
    options.blitCopy = true;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Build(kBackground);
    harness.Launch();
    harness.RunFrames(2);
    GetScreenManager().RequestResolution(240, 160, true, -1);
    // Taken after the request and before the next frame, so that blits of the first frames do not
    // count as the one waited for.
    const int blits = LudraBlitToSystemFBCount();
    harness.RunUntil([&] { return LudraBlitToSystemFBCount() > blits; }, "a blit of the target", 10);
    harness.RunFrames(1);
    unsigned width = 0;
    unsigned height = 0;
    LudraGetRenderingResolution(&width, &height);
    harness.Check(width == 240 && height == 160, "the engine renders at 240 x 160");

    LowerResBlitTexture* blit = GetScreenManager().GetBlitTexture();
    harness.Check(blit->GetDataWidth() == 240 && blit->GetDataHeight() == 160, "blit texture has the target's size");
    // 1/240 is about 0.0041667 and 1/160 is 0.00625. The screen's own size would give half of
    // each, far outside the tolerance.
    harness.Check(std::abs(blit->GetTexelSizeX() - 1.0f / 240) < 1e-7f && std::abs(blit->GetTexelSizeY() - 1.0f / 160) < 1e-7f,
                  "blit texture has the target's texel size");
    harness.Check(blit->GetHideFlags() == 61, "blit texture hidden and never saved");
    harness.Check(TextureIdMap::QueryNativeTexture(blit->GetTextureID()) != 0, "blit texture stands for a device texture");
    const Rectf window = GetRenderManager().GetWindowRect();
    harness.Check(window.width == 240 && window.height == 160, "the engine's window is the target's again");

    // The background reaches every corner of the screen.
    const HeadlessHost::Frame* frame = harness.Host().GetFrame(UIScreen::MainScreen());
    harness.Check(frame != nullptr && frame->width == 480 && frame->height == 320, "a 480 x 320 frame");
    // A failed check does not stop the run, so a missing frame must be caught here before its
    // pixels are read. The points below also count on this size.
    if (frame == nullptr || frame->width != 480 || frame->height != 320)
        return harness.Finish();
    // The four corners and the middle: a picture left at 240 x 160 could not cover all the corners
    // of the larger screen.
    for (const auto& [x, y] : {std::pair {0, 0}, std::pair {479, 0}, std::pair {0, 319}, std::pair {479, 319}, std::pair {240, 160}})
    {
        // Four bytes a pixel, row after row: (479, 319) gives 4 * (319 * 480 + 479) = 614396, the
        // last pixel of the 614400 bytes.
        const uint8_t* p = &frame->rgba[size_t(4 * (y * frame->width + x))];
        const std::string seen = std::to_string(p[0]) + " " + std::to_string(p[1]) + " " + std::to_string(p[2]);
        // The clear colour 0.2, 0.4, 0.6 times 255 is 51, 102, 153; a difference of 2 is allowed
        // for rounding.
        harness.Check(std::abs(p[0] - 51) <= 2 && std::abs(p[1] - 102) <= 2 && std::abs(p[2] - 153) <= 2,
                      ("background at " + std::to_string(x) + "," + std::to_string(y) + " (seen " + seen + ")").c_str());
    }
    return harness.Finish();
}

TEST(ScreenHarness, AHalfResolutionTargetIsDrawnOverTheWholeScreen)
{
    // The child starts the program anew, so the changed resolution does not reach other tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunHalfResolution()), ::testing::ExitedWithCode(0), "");
}
}  // namespace
