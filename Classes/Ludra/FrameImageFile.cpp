#include "Classes/Ludra/FrameImageFile.h"

#include <cstdio>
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
    // The engine's encoder; the file is written here, since the front writes
    // the last frame after the engine (and its file system) has gone.
    dynamic_array<uint8_t> png;
    if (!ConvertImageToPNGBuffer(image, png))
    {
        error = "the frame cannot be encoded";
        return false;
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    const bool written = file != nullptr && std::fwrite(png.data(), 1, png.size(), file) == png.size();
    if (file != nullptr && std::fclose(file) != 0)
        return (error = "the file cannot be written"), false;
    if (!written)
        error = "the file cannot be written";
    return written;
}
