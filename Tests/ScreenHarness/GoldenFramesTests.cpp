/*
 * Exercises the golden check at two levels: the tolerance on frames built in memory, then the full
 * cycle through PNG files in a temporary folder. The second test depends on its order, since it
 * first checks with no golden, then writes one, matches it, and finally breaks the match to read
 * back the images written for the failure.
 */
#include "Tests/ScreenHarness/GoldenFrames.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace
{
FrameImage Flat(int width, int height, uint8_t value)
{
    FrameImage image;
    image.width = width;
    image.height = height;
    image.rgb.assign(size_t(width) * height * 3, value);
    return image;
}
}  // namespace

// 100 x 100 pixels: at most 10 may be beyond 2, none beyond 16.
TEST(GoldenFrames, TheToleranceAllowsATenthOfAPercentBeyondTwoAndNothingBeyondSixteen)
{
    struct Case
    {
        int pixels;      // pixels changed
        int by;          // in their green channel, by this much
        bool within;
    };
    // The cases sit on either side of each limit: every pixel off by exactly 2, the full 10 pixels
    // at exactly 16, then one pixel too many (11 x 1000 > 10000) and one step too far (17).
    const Case cases[] = {
        {10000, 2, true}, {10, 16, true}, {11, 3, false}, {1, 17, false}, {0, 0, true},
    };
    const FrameImage golden = Flat(100, 100, 100);
    for (const Case& c : cases)
    {
        FrameImage actual = golden;
        for (int i = 0; i < c.pixels; ++i)
            actual.rgb[size_t(i) * 3 + 1] = uint8_t(100 + c.by);
        const FrameDifference difference = CompareFrames(actual, golden);
        EXPECT_EQ(WithinGoldenTolerance(difference), c.within) << c.pixels << " by " << c.by;
        EXPECT_EQ(difference.largest, c.pixels > 0 ? c.by : 0);
    }
    // One row fewer fails on size alone, although all the pixels present are equal.
    EXPECT_FALSE(WithinGoldenTolerance(CompareFrames(Flat(100, 99, 100), golden)));
}

TEST(GoldenFrames, AMismatchWritesTheFrameAndItsDifferenceAndAnUpdateWritesTheGolden)
{
    // The process id keeps test processes running at the same time out of each other's folder.
    const std::string folder = ::testing::TempDir() + "/golden-" + std::to_string(getpid());
    std::filesystem::create_directories(folder + "/out");
    const FrameImage frame = Flat(4, 4, 50);
    GoldenCheck check = CheckGoldenFrame(frame, "flat", folder, folder + "/out", "Mesa 1.0", false);
    EXPECT_FALSE(check.matched);
    EXPECT_NE(check.message.find("LUDRA_UPDATE_GOLDEN=1 writes it"), std::string::npos) << check.message;
    ASSERT_TRUE(CheckGoldenFrame(frame, "flat", folder, folder + "/out", "Mesa 1.0", true).matched);
    EXPECT_TRUE(CheckGoldenFrame(frame, "flat", folder, folder + "/out", "Mesa 1.0", false).matched);

    FrameImage brighter = frame;
    // One channel of one pixel goes from 50 to 70. That breaks both limits: 20 is above 16, and 1
    // pixel of 16 is more than one in a thousand.
    brighter.rgb[0] = 70;
    // The new driver text differs from the "Mesa 1.0" stored by the update, which is what makes
    // the message name both.
    check = CheckGoldenFrame(brighter, "flat", folder, folder + "/out", "Mesa 2.0", false);
    EXPECT_FALSE(check.matched);
    EXPECT_NE(check.message.find("the largest difference is 20"), std::string::npos) << check.message;
    EXPECT_NE(check.message.find("(the golden was drawn by Mesa 1.0, this frame by Mesa 2.0)"), std::string::npos);
    FrameImage written, difference;
    std::string error;
    ASSERT_TRUE(ReadFrameImage(folder + "/out/flat.actual.png", written, error)) << error;
    EXPECT_EQ(written.rgb, brighter.rgb);
    ASSERT_TRUE(ReadFrameImage(folder + "/out/flat.difference.png", difference, error)) << error;
    EXPECT_EQ(difference.rgb[0], 255);  // 20 x 16, clamped
    EXPECT_EQ(difference.rgb[1], 0);
    // A name never leaves the golden folder.
    EXPECT_FALSE(CheckGoldenFrame(frame, "../flat", folder, folder, "Mesa 1.0", true).matched);
    EXPECT_EQ(MesaVersionOf("OpenGL ES 3.2 Mesa 22.3.6"), "Mesa 22.3.6");
    std::filesystem::remove_all(folder);
}
