/*
 * Turns a rendered frame into a pass or fail against a stored PNG. CheckRoadFrame gathers its
 * inputs from the environment and hands them to CheckGoldenFrame, which either rewrites the golden
 * or reads it, measures the gap with CompareFrames, judges it with WithinGoldenTolerance and, on a
 * mismatch, saves the evidence in the output folder. Failures travel as text, in an error string
 * or a check's message. Nothing is kept in memory between calls; what links one run to the next is
 * the PNG and driver text an update leaves on disk.
 */
#include "Tests/ScreenHarness/GoldenFrames.h"

#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

// `rgba` must hold width * height * 4 bytes with no padding between rows; row order is carried
// over as it is. Pixel 2 is read from bytes 8 to 10 and written to bytes 6 to 8, and byte 11, its
// alpha, is dropped.
FrameImage FrameFromRGBA(const uint8_t* rgba, int width, int height)
{
    FrameImage image;
    image.width = width;
    image.height = height;
    const size_t pixels = size_t(width) * size_t(height);
    image.rgb.resize(pixels * 3);
    for (size_t i = 0; i < pixels; ++i)
        for (int c = 0; c < 3; ++c)
            image.rgb[i * 3 + c] = rgba[i * 4 + c];
    return image;
}

bool ReadFrameImage(const std::string& path, FrameImage& image, std::string& error)
{
    png_image png = {};
    // libpng's simplified API rejects a png_image whose version is not set.
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&png, path.c_str()) == 0)
    {
        error = "cannot read " + path + ": " + png.message;
        return false;
    }
    // Chosen after the header is read, so that libpng converts grey, palette or 16-bit files to
    // 8-bit RGB. PNG_IMAGE_SIZE below depends on it, so it has to precede the sizing of the
    // buffer.
    png.format = PNG_FORMAT_RGB;
    image.width = int(png.width);
    image.height = int(png.height);
    // Zeroed because libpng, given no background colour, composes transparent pixels onto what the
    // buffer already holds: they come out over black.
    image.rgb.assign(PNG_IMAGE_SIZE(png), 0);
    if (png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr) == 0)
    {
        error = "cannot read " + path + ": " + png.message;
        png_image_free(&png);
        return false;
    }
    return true;
}

bool WriteFrameImage(const std::string& path, const FrameImage& image, std::string& error)
{
    png_image png = {};
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(image.width);
    png.height = png_uint_32(image.height);
    png.format = PNG_FORMAT_RGB;
    // The row stride of 0 means tightly packed rows, width * 3 bytes apart, which is how
    // FrameImage stores them.
    const bool written = png_image_write_to_file(&png, path.c_str(), 0, image.rgb.data(), 0, nullptr) != 0;
    if (!written)
        error = "cannot write " + path + ": " + png.message;
    png_image_free(&png);
    return written;
}

// When the sizes differ the counts stay 0 and look like a perfect match, so sizesDiffer has to be
// tested before the other fields are used.
FrameDifference CompareFrames(const FrameImage& actual, const FrameImage& golden)
{
    FrameDifference difference;
    if (actual.width != golden.width || actual.height != golden.height ||
        actual.rgb.size() != golden.rgb.size())
    {
        difference.sizesDiffer = true;
        return difference;
    }
    difference.pixels = int64_t(actual.width) * actual.height;
    for (size_t i = 0; i < actual.rgb.size(); i += 3)
    {
        // A pixel counts once, by its worst channel: channels off by 1, 5 and 3 add one to
        // pixelsBeyondTwo and offer 5 to largest.
        int worst = 0;
        for (int c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(int(actual.rgb[i + c]) - int(golden.rgb[i + c])));
        difference.pixelsBeyondTwo += worst > 2 ? 1 : 0;
        difference.largest = std::max(difference.largest, worst);
    }
    return difference;
}

// Multiplying instead of dividing keeps the share exact in integers. Of 10000 pixels, 10 beyond 2
// pass (10000 <= 10000) and 11 fail. Below 1000 pixels a single one beyond 2 already fails: in a 4
// x 4 frame, 1000 > 16.
bool WithinGoldenTolerance(const FrameDifference& difference)
{
    // At most one pixel in a thousand beyond 2, none beyond 16.
    return !difference.sizesDiffer && difference.largest <= 16 &&
           difference.pixelsBeyondTwo * 1000 <= difference.pixels;
}

// Covers the overlap of the two images, from the top left corner. Each source is indexed with its
// own width, so rows stay aligned even when the widths differ.
FrameImage DifferenceImage(const FrameImage& actual, const FrameImage& golden)
{
    FrameImage image;
    image.width = std::min(actual.width, golden.width);
    image.height = std::min(actual.height, golden.height);
    image.rgb.assign(size_t(image.width) * image.height * 3, 0);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            for (int c = 0; c < 3; ++c)
            {
                const int a = actual.rgb[(size_t(y) * actual.width + x) * 3 + c];
                const int g = golden.rgb[(size_t(y) * golden.width + x) * 3 + c];
                // The clamp comes before the narrowing: a difference of 16 gives 256, which as a
                // uint8_t would wrap to 0 and show as black.
                image.rgb[(size_t(y) * image.width + x) * 3 + c] = uint8_t(std::min(255, std::abs(a - g) * 16));
            }
    return image;
}

std::string DescribeDifference(const FrameDifference& difference)
{
    if (difference.sizesDiffer)
        return "the frame and the golden differ in size";
    std::ostringstream text;
    text << difference.pixelsBeyondTwo << " of " << difference.pixels
         << " pixels differ by more than 2 (at most 1 in 1000 may), the largest difference is " << difference.largest
         << " (at most 16)";
    return text.str();
}

std::string MesaVersionOf(const std::string& versionText)
{
    const size_t at = versionText.find("Mesa ");
    if (at == std::string::npos)
        return versionText;
    // The search starts behind "Mesa " (5 characters) so that its own space does not end the
    // match. "Mesa 22.3.6 (build)" stops at the space after the 6; with no later space or bracket
    // the rest of the text is taken.
    const size_t end = versionText.find_first_of(" (", at + 5);
    return versionText.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

bool IsGoldenName(const std::string& name)
{
    // all_of is true for an empty range, hence the separate test for an empty name. The
    // spelled-out ranges do not depend on the locale, as isalnum would.
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

namespace
{
// A file that cannot be opened reads as empty text. Trailing newlines go because an update ends
// the driver text with one, which would otherwise make it differ from the driver it is compared
// with.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}
}  // namespace

GoldenCheck CheckGoldenFrame(const FrameImage& frame, const std::string& name, const std::string& goldenFolder,
                             const std::string& outputFolder, const std::string& driver, bool update)
{
    GoldenCheck check;
    // Tested before the name becomes part of a path, so a refused name causes no read or write, in
    // update mode either.
    if (!IsGoldenName(name))
    {
        check.message = "\"" + name + "\" is not a golden name (letters, digits, '-' and '_')";
        return check;
    }
    const std::string golden = goldenFolder + "/" + name + ".png";
    const std::string driverFile = goldenFolder + "/" + name + ".txt";
    std::string error;
    if (update)
    {
        std::ofstream text(driverFile, std::ios::trunc);
        text << driver << "\n";
        // If the driver file could not be opened, && stops here and the existing golden PNG is
        // left as it was.
        check.matched = text.good() && WriteFrameImage(golden, frame, error);
        check.message = check.matched ? "wrote the golden " + golden : error;
        return check;
    }
    FrameImage expected;
    if (!ReadFrameImage(golden, expected, error))
    {
        check.message = error + " (LUDRA_UPDATE_GOLDEN=1 writes it)";
        return check;
    }
    const FrameDifference difference = CompareFrames(frame, expected);
    if (WithinGoldenTolerance(difference))
    {
        check.matched = true;
        return check;
    }
    const std::string actualFile = outputFolder + "/" + name + ".actual.png";
    const std::string differenceFile = outputFolder + "/" + name + ".difference.png";
    std::string written = "; wrote " + actualFile + " and " + differenceFile;
    // Frames of different sizes get no difference image, and the message then names just the
    // actual frame. A failed write puts its reason in place of the file names; the mismatch is
    // reported all the same.
    if (!WriteFrameImage(actualFile, frame, error) ||
        (!difference.sizesDiffer && !WriteFrameImage(differenceFile, DifferenceImage(frame, expected), error)))
        written = "; " + error;
    else if (difference.sizesDiffer)
        written = "; wrote " + actualFile;
    // The driver plays no part in the verdict. It is named on a mismatch because another Mesa
    // version may rasterise differently.
    const std::string drawnBy = ReadText(driverFile);
    check.message = "the frame does not match the golden " + golden + ": " + DescribeDifference(difference) + written +
                    (drawnBy == driver ? "" : " (the golden was drawn by " + drawnBy + ", this frame by " + driver + ")");
    return check;
}

RoadFrameCheck CheckRoadFrame(const char* frameVariable, const std::string& name)
{
    RoadFrameCheck road;
    const char* path = std::getenv(frameVariable);
    const char* goldens = std::getenv("LUDRA_GOLDEN_FOLDER");
    if (path == nullptr || goldens == nullptr)
    {
        road.skipped = true;
        road.check.message = std::string(frameVariable) + " and LUDRA_GOLDEN_FOLDER name no frame";
        return road;
    }
    FrameImage frame;
    // A frame that was named but cannot be read is a failure, not a skip: skipped and matched both
    // stay false, and the reason is already in the check's message.
    if (!ReadFrameImage(path, frame, road.check.message))
        return road;
    const char* driver = std::getenv("LUDRA_FRAME_DRIVER");
    const char* update = std::getenv("LUDRA_UPDATE_GOLDEN");
    const std::string file = path;
    // "/tmp/run/frame.png" sends the failure images to "/tmp/run"; a bare "frame.png" sends them
    // to ".".
    const size_t slash = file.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "" : file.substr(0, slash);
    // Just the exact text "1" rewrites the golden; "0" or "true" still compares. An unset driver
    // is passed on as empty text.
    road.check = CheckGoldenFrame(frame, name, goldens, folder.empty() ? "." : folder, driver != nullptr ? driver : "",
                                  update != nullptr && std::string(update) == "1");
    return road;
}
