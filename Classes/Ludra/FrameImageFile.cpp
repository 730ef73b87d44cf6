#include "Classes/Ludra/FrameImageFile.h"

#include <png.h>

#include <cstdio>
#include <vector>

bool WriteFramePNG(const std::string& path, const uint8_t* rgba, int width, int height, std::string& error)
{
    if (rgba == nullptr || width <= 0 || height <= 0)
    {
        error = "no frame was presented";
        return false;
    }
    const size_t pixels = size_t(width) * size_t(height);
    std::vector<uint8_t> rgb(pixels * 3);
    for (size_t i = 0; i < pixels; ++i)
    {
        rgb[i * 3 + 0] = rgba[i * 4 + 0];
        rgb[i * 3 + 1] = rgba[i * 4 + 1];
        rgb[i * 3 + 2] = rgba[i * 4 + 2];
    }
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGB;
    const bool written = png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
    if (!written)
        error = image.message[0] != '\0' ? image.message : "the file cannot be written";
    png_image_free(&image);
    return written;
}
