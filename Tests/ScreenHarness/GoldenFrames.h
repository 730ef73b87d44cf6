// Golden frames: a frame the player presented on Mesa against a PNG of the
// project's under Tests/golden, within a tolerance of our own (every channel
// within 2 of the golden at 99.9 % of the pixels, within 16 everywhere).
// Frames and goldens are 8-bit RGB, rows top first; alpha is not compared.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct FrameImage
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
};

// The frame store's RGBA pixels as RGB.
FrameImage FrameFromRGBA(const uint8_t* rgba, int width, int height);
// False, with the reason, when the file is missing or not a PNG.
bool ReadFrameImage(const std::string& path, FrameImage& image, std::string& error);
bool WriteFrameImage(const std::string& path, const FrameImage& image, std::string& error);

struct FrameDifference
{
    bool sizesDiffer = false;
    int64_t pixels = 0;
    // Pixels with a channel more than 2 from the golden, and the largest
    // difference of any channel.
    int64_t pixelsBeyondTwo = 0;
    int largest = 0;
};
FrameDifference CompareFrames(const FrameImage& actual, const FrameImage& golden);
bool WithinGoldenTolerance(const FrameDifference& difference);
// Each channel's difference, times 16 (so that 2 shows as 32 and 16 and more
// as full), over black.
FrameImage DifferenceImage(const FrameImage& actual, const FrameImage& golden);
// One line for a failure: the sizes, or how many pixels and how far.
std::string DescribeDifference(const FrameDifference& difference);

// "Mesa 22.3.6" out of the driver's version text ("OpenGL ES 3.2 Mesa 22.3.6"),
// else the whole text.
std::string MesaVersionOf(const std::string& versionText);

// Where goldens live: "<source>/Tests/golden/<name>.png" and, beside it,
// "<name>.txt" with the driver that drew it. Names are plain: letters,
// digits, '-' and '_' only (anything else is refused, so that no name leaves
// the folder).
bool IsGoldenName(const std::string& name);

struct GoldenCheck
{
    bool matched = false;
    std::string message;  // why not, with the files written beside the test's output
};
// Compares frame with the golden `name`; on a mismatch writes
// "<outputFolder>/<name>.actual.png" and "<name>.difference.png". With
// update set, writes the frame and the driver text as the new golden instead.
GoldenCheck CheckGoldenFrame(const FrameImage& frame, const std::string& name, const std::string& goldenFolder,
                             const std::string& outputFolder, const std::string& driver, bool update);

// A headless road's frame against the golden `name`: the PNG is named by the
// environment variable `frameVariable`, the golden folder by
// LUDRA_GOLDEN_FOLDER, the driver that drew it by LUDRA_FRAME_DRIVER, and
// LUDRA_UPDATE_GOLDEN=1 rewrites the golden. Failures are written beside the
// frame. Skipped (with why) when either name is missing.
struct RoadFrameCheck
{
    bool skipped = false;
    GoldenCheck check;
};
RoadFrameCheck CheckRoadFrame(const char* frameVariable, const std::string& name);
