#include "Classes/Ludra/FrameImageFile.h"

#include <cstring>

#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageFiles/ImageConversion.h"
#include "Runtime/Graphics/TextureFormat.h"

bool WriteFramePNG(const std::string& path, const uint8_t* rgba, int width, int height, std::string& error)
{
    if (rgba == nullptr || width <= 0 || height <= 0)
    {
        error = "no frame was presented";
        return false;
    }
    // Images keep their bottom row first; the frame arrives top row first.
    Image image(width, height, kTexFormatRGB24);
    if (image.GetImageData() == nullptr)
    {
        error = "the frame is too large";
        return false;
    }
    for (int y = 0; y < height; ++y)
    {
        const uint8_t* from = rgba + size_t(height - 1 - y) * size_t(width) * 4;
        uint8_t* to = image.GetRowPtr(y);
        for (int x = 0; x < width; ++x)
            std::memcpy(to + x * 3, from + x * 4, 3);
    }
    if (!ConvertImageToPNGFile(image, path.c_str()))
    {
        error = "the file cannot be written";
        return false;
    }
    return true;
}
