// The sample data's frame as the engine's screenshot captures it, rendered
// 2 x 2 times and interleaved (the ctest SampleFrameScreenshotMatchesGolden
// plays the data as scripts/run --offline does, with --screenshot and
// --supersample 2, and names the PNG, the golden folder and the driver;
// without them this is skipped): the lit quad, the procedural checker at the
// top left and the stripes loaded from PNG bytes at the top right.
#include <gtest/gtest.h>

#include "Tests/ScreenHarness/GoldenFrames.h"

TEST(SampleScreenshot, TheSuperSampledSampleFrameMatchesItsGolden)
{
    const RoadFrameCheck road = CheckRoadFrame("LUDRA_SAMPLE_SCREENSHOT", "screenshot-2x");
    if (road.skipped)
        GTEST_SKIP() << road.check.message;
    EXPECT_TRUE(road.check.matched) << road.check.message;
}
