#include "Classes/Ludra/FrameImageFile.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <string>
#include <vector>

namespace
{
std::string FramePath(const char* name)
{
    return ::testing::TempDir() + "/" + name + "-" + std::to_string(getpid()) + ".png";
}
}  // namespace

// The file holds the frame's rows in the frame's order, as 8-bit RGB with
// the alpha dropped.
TEST(FrameImageFile, WritesRowsTopFirstAsRgbWithoutAlpha)
{
    const uint8_t rgba[] = {
        255, 0, 0, 5,   0, 255, 0, 5,   0, 0, 255, 5,      // top row
        10, 20, 30, 0,  40, 50, 60, 128, 70, 80, 90, 255,  // bottom row
    };
    const std::string path = FramePath("frame");
    std::string error;
    ASSERT_TRUE(WriteFramePNG(path, rgba, 3, 2, error)) << error;

    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_file(&image, path.c_str()), 0) << image.message;
    EXPECT_EQ(image.format, png_uint_32(PNG_FORMAT_RGB));  // no alpha, no colour map, 8 bits
    EXPECT_EQ(image.width, 3u);
    EXPECT_EQ(image.height, 2u);
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    ASSERT_NE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr), 0) << image.message;
    const std::vector<uint8_t> expected = {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30, 40, 50, 60, 70, 80, 90};
    EXPECT_EQ(pixels, expected);
    std::remove(path.c_str());
}

TEST(FrameImageFile, RefusesAnEmptyFrameAndAnUnwritablePath)
{
    const uint8_t pixel[] = {1, 2, 3, 4};
    std::string error;
    EXPECT_FALSE(WriteFramePNG(FramePath("empty"), nullptr, 0, 0, error));
    EXPECT_EQ(error, "no frame was presented");
    error.clear();
    EXPECT_FALSE(WriteFramePNG("/nonexistent-folder/frame.png", pixel, 1, 1, error));
    EXPECT_FALSE(error.empty());
}

// The picture the player drew of the sample data's first level (the ctest
// "HeadlessPlayerDrawsTheSampleFrame" runs the player and names the PNG in
// LUDRA_SAMPLE_FRAME; without it this is skipped). The scene is described in
// tools/assetwriter/default-data.txt: the corners show the camera's default
// background, the centre the lit quad.
TEST(SampleDataFrame, CornersShowTheBackgroundAndTheCentreTheLitQuad)
{
    const char* path = std::getenv("LUDRA_SAMPLE_FRAME");
    if (path == nullptr)
        GTEST_SKIP() << "LUDRA_SAMPLE_FRAME names no frame";
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_file(&image, path), 0) << image.message;
    ASSERT_EQ(image.format, png_uint_32(PNG_FORMAT_RGB));
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    ASSERT_NE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr), 0) << image.message;
    const int width = int(image.width);
    const int height = int(image.height);
    auto pixel = [&](int x, int y) {
        const uint8_t* p = &pixels[(size_t(y) * width + x) * 3];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    const std::vector<int> background = {49, 77, 121};
    for (const auto& corner : {std::pair{0, 0}, std::pair{width - 1, 0}, std::pair{0, height - 1},
                               std::pair{width - 1, height - 1}})
        EXPECT_EQ(pixel(corner.first, corner.second), background) << corner.first << "," << corner.second;

    // _Color (0.9, 0.6, 0.3) x the light's colour (1, 1, 1) x intensity 1 x
    // cos 60 degrees between the quad's normal and the light.
    const float expected[3] = {0.9f * 0.5f * 255.0f, 0.6f * 0.5f * 255.0f, 0.3f * 0.5f * 255.0f};
    const std::vector<int> centre = pixel(width / 2, height / 2);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(centre[c], expected[c], 2.0f) << "channel " << c;
}
