#include "tools/assetwriter/AssetWriter/TextureDescription.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Graphics/TextureSettings.h"
#include "tools/assetwriter/AssetWriter/DataDescription.h"

namespace
{
constexpr int kSoftSize = 32;

// Full in the middle, falling smoothly to nothing at the midpoints of the
// border texels, so that a clamped lookup outside the cone reads zero.
bool MakeSoftFalloff(Texture2D& texture)
{
    if (!texture.InitTexture(kSoftSize, kSoftSize, kTexFormatAlpha8, Texture2D::kMipmapMask, 1))
        return false;
    uint8_t* texels = texture.GetWritableImageData(0);
    if (texels == nullptr)
        return false;
    const float centre = 0.5f * float(kSoftSize - 1);
    for (int y = 0; y < kSoftSize; ++y)
        for (int x = 0; x < kSoftSize; ++x)
        {
            const float dx = (float(x) - centre) / centre;
            const float dy = (float(y) - centre) / centre;
            const float fall = std::max(0.0f, 1.0f - (dx * dx + dy * dy));
            texels[y * kSoftSize + x] = uint8_t(std::lround(255.0f * fall * fall));
        }
    texture.RebuildMipMap();
    texture.GetSettingsForLoad().m_WrapMode = kTexWrapClamp;
    return true;
}

bool SetBuiltinTexture(Object& object, const std::string& value)
{
    return MakeBuiltinTexture(static_cast<Texture2D&>(object), value.c_str());
}

// `count` sizes, each 1 to `largest`, then r g b a (each 0 to 255), and
// nothing after them.
bool ReadSizesAndTexel(const std::string& value, int count, int largest, int* sizes, uint8_t texel[4])
{
    std::istringstream in(value);
    for (int i = 0; i < count; ++i)
        if (!(in >> sizes[i]) || sizes[i] < 1 || sizes[i] > largest)
            return false;
    int rgba[4];
    if (!(in >> rgba[0] >> rgba[1] >> rgba[2] >> rgba[3]) || !(in >> std::ws).eof())
        return false;
    for (int c = 0; c < 4; ++c)
    {
        if (rgba[c] < 0 || rgba[c] > 255)
            return false;
        texel[c] = uint8_t(rgba[c]);
    }
    return true;
}

// The texture as an RGBA32 image of the size without mipmaps; its texels
// to fill, or null where it could not be made.
uint8_t* NewRGBA32(Texture2D& texture, int width, int height)
{
    if (!texture.InitTexture(width, height, kTexFormatRGBA32, 0, 1))
        return nullptr;
    return texture.GetWritableImageData(0);
}

// "<size> r g b a": every texel of the six faces one colour.
bool SetCubemapColor(Object& object, const std::string& value)
{
    int size = 0;
    uint8_t texel[4];
    if (!ReadSizesAndTexel(value, 1, 1024, &size, texel))
        return false;
    Cubemap& cube = static_cast<Cubemap&>(object);
    if (!cube.InitTexture(size, size, kTexFormatRGBA32, 0, 6))
        return false;
    for (int face = 0; face < 6; ++face)
    {
        uint8_t* texels = cube.GetWritableImageData(face);
        if (texels == nullptr)
            return false;
        for (int i = 0; i < size * size; ++i)
            std::memcpy(texels + 4 * i, texel, 4);
    }
    return true;
}

// "<width> <height> r g b a": an RGBA32 texture of one colour, without
// mipmaps.
bool SetTextureSolid(Object& object, const std::string& value)
{
    int size[2] = {0, 0};
    uint8_t texel[4];
    if (!ReadSizesAndTexel(value, 2, 4096, size, texel))
        return false;
    const int width = size[0];
    const int height = size[1];
    uint8_t* texels = NewRGBA32(static_cast<Texture2D&>(object), width, height);
    if (texels == nullptr)
        return false;
    for (int i = 0; i < width * height; ++i)
        std::memcpy(texels + 4 * i, texel, 4);
    return true;
}

// "<size> r g b a r g b a": a square RGBA32 frame without mipmaps, its
// interior of the first colour and its one-texel edge of the second (the
// GUI skin's backgrounds, drawn as nine-slices).
bool SetTextureFrame(Object& object, const std::string& value)
{
    std::istringstream in(value);
    int size = 0;
    int channels[8];
    if (!(in >> size) || size < 3 || size > 256)
        return false;
    for (int& channel : channels)
        if (!(in >> channel) || channel < 0 || channel > 255)
            return false;
    if (!(in >> std::ws).eof())
        return false;
    uint8_t* texels = NewRGBA32(static_cast<Texture2D&>(object), size, size);
    if (texels == nullptr)
        return false;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const bool edge = x == 0 || y == 0 || x == size - 1 || y == size - 1;
            const int* colour = channels + (edge ? 4 : 0);
            for (int c = 0; c < 4; ++c)
                texels[4 * (y * size + x) + c] = uint8_t(colour[c]);
        }
    return true;
}

// "<cell> r g b a [r g b a ...]": square cells of one colour each, side by
// side from the left, as an RGBA32 texture without mipmaps (one atlas's
// sprites of distinct colours).
bool SetTextureStripe(Object& object, const std::string& value)
{
    std::istringstream in(value);
    int cell = 0;
    if (!(in >> cell) || cell < 1 || cell > 256)
        return false;
    std::vector<uint8_t> colours;
    int channel = 0;
    while (in >> channel)
    {
        if (channel < 0 || channel > 255)
            return false;
        colours.push_back(uint8_t(channel));
    }
    if (!in.eof() || colours.empty() || colours.size() % 4 != 0 || colours.size() > 4 * 64)
        return false;
    const int width = cell * int(colours.size() / 4);
    uint8_t* texels = NewRGBA32(static_cast<Texture2D&>(object), width, cell);
    if (texels == nullptr)
        return false;
    for (int y = 0; y < cell; ++y)
        for (int x = 0; x < width; ++x)
            std::memcpy(texels + 4 * (y * width + x), &colours[size_t(4 * (x / cell))], 4);
    return true;
}

// "<scale> r g b a": the ten digits 0 to 9 side by side, each a 3 x 5
// picture of texels scale x scale in a cell of 5 x 7 (one such texel of
// clear edge all round), in the colour given on a clear ground, as an RGBA32
// texture without mipmaps: digit d's picture lies at x = (5d + 1) x scale,
// y = scale, 3 x scale wide and 5 x scale high, top row up.
bool SetTextureDigits(Object& object, const std::string& value)
{
    static const char* const kDigits[10][5] = {
        {"###", "#.#", "#.#", "#.#", "###"}, {".#.", "##.", ".#.", ".#.", "###"}, {"###", "..#", "###", "#..", "###"},
        {"###", "..#", "###", "..#", "###"}, {"#.#", "#.#", "###", "..#", "..#"}, {"###", "#..", "###", "..#", "###"},
        {"###", "#..", "###", "#.#", "###"}, {"###", "..#", "..#", "..#", "..#"}, {"###", "#.#", "###", "#.#", "###"},
        {"###", "#.#", "###", "..#", "###"},
    };
    int scale = 0;
    uint8_t colour[4];
    if (!ReadSizesAndTexel(value, 1, 16, &scale, colour))
        return false;
    const int width = 10 * 5 * scale, height = 7 * scale;
    uint8_t* texels = NewRGBA32(static_cast<Texture2D&>(object), width, height);
    if (texels == nullptr)
        return false;
    std::memset(texels, 0, size_t(4) * size_t(width) * size_t(height));
    for (int d = 0; d < 10; ++d)
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 3; ++col)
            {
                if (kDigits[d][row][col] != '#')
                    continue;
                // The texture's rows run upwards: the picture's top row is
                // the cell's highest.
                const int x0 = (5 * d + 1 + col) * scale, y0 = (1 + 4 - row) * scale;
                for (int y = y0; y < y0 + scale; ++y)
                    for (int x = x0; x < x0 + scale; ++x)
                        std::memcpy(texels + 4 * (y * width + x), colour, 4);
            }
    return true;
}

// The pictures of the figures' atlases, each in a square cell of the unit
// (x right, y up, as the texture's rows run from its first), facing right.
struct Disc
{
    float x, y, rx, ry;
    bool Covers(float u, float v) const
    {
        const float dx = (u - x) / rx, dy = (v - y) / ry;
        return dx * dx + dy * dy <= 1.0f;
    }
};
struct Box
{
    float left, bottom, right, top;
    bool Covers(float u, float v) const { return u >= left && u <= right && v >= bottom && v <= top; }
};
struct Picture
{
    const char* name;
    std::vector<Disc> discs;
    std::vector<Box> boxes;
    bool Covers(float u, float v) const
    {
        return std::any_of(discs.begin(), discs.end(), [&](const Disc& d) { return d.Covers(u, v); }) ||
               std::any_of(boxes.begin(), boxes.end(), [&](const Box& b) { return b.Covers(u, v); });
    }
};
const std::vector<Picture>& Pictures()
{
    static const std::vector<Picture> pictures = {
        // Standing on the cell's floor: head, body, arms and legs.
        {"person",
         {{0.5f, 0.8f, 0.12f, 0.12f}},
         {{0.34f, 0.36f, 0.66f, 0.66f},
          {0.22f, 0.4f, 0.34f, 0.64f},
          {0.66f, 0.4f, 0.78f, 0.64f},
          {0.36f, 0.04f, 0.47f, 0.36f},
          {0.53f, 0.04f, 0.64f, 0.36f}}},
        // On four legs: body, head, tail.
        {"beast",
         {{0.48f, 0.42f, 0.32f, 0.15f}, {0.82f, 0.56f, 0.11f, 0.11f}},
         {{0.22f, 0.04f, 0.3f, 0.32f},
          {0.34f, 0.04f, 0.42f, 0.32f},
          {0.56f, 0.04f, 0.64f, 0.32f},
          {0.68f, 0.04f, 0.76f, 0.32f},
          {0.06f, 0.44f, 0.18f, 0.5f}}},
        // In the air: body, wing and head.
        {"bird", {{0.5f, 0.5f, 0.24f, 0.14f}, {0.42f, 0.64f, 0.2f, 0.09f}, {0.74f, 0.6f, 0.09f, 0.09f}}, {}},
        // A round spot: sparks, shadows.
        {"disc", {{0.5f, 0.5f, 0.45f, 0.45f}}, {}},
        // A chest opening in three frames: shut, its lid raised off the body,
        // its lid up with the light inside showing.
        {"chest0", {}, {{0.14f, 0.1f, 0.86f, 0.52f}, {0.12f, 0.52f, 0.88f, 0.68f}}},
        {"chest1", {}, {{0.14f, 0.1f, 0.86f, 0.52f}, {0.12f, 0.62f, 0.88f, 0.76f}}},
        {"chest2", {{0.5f, 0.62f, 0.3f, 0.1f}}, {{0.14f, 0.1f, 0.86f, 0.52f}, {0.12f, 0.8f, 0.88f, 0.92f}}},
    };
    return pictures;
}

// The digits "digit0" to "digit9" drawn from the seven bars of a display
// (top, upper right, lower right, bottom, lower left, upper left, middle),
// for numbers drawn as pictures.
const std::vector<Picture>& DigitPictures()
{
    static const std::vector<Picture> digits = [] {
        const Box bars[7] = {{0.22f, 0.8f, 0.78f, 0.92f}, {0.64f, 0.5f, 0.78f, 0.92f}, {0.64f, 0.08f, 0.78f, 0.5f},
                             {0.22f, 0.08f, 0.78f, 0.2f}, {0.22f, 0.08f, 0.36f, 0.5f}, {0.22f, 0.5f, 0.36f, 0.92f},
                             {0.22f, 0.44f, 0.78f, 0.56f}};
        static const char* const names[10] = {"digit0", "digit1", "digit2", "digit3", "digit4",
                                              "digit5", "digit6", "digit7", "digit8", "digit9"};
        const char* lit[10] = {"abcdef", "bc", "abdeg", "abcdg", "bcfg", "acdfg", "acdefg", "abc", "abcdefg", "abcdfg"};
        std::vector<Picture> made;
        for (int d = 0; d < 10; ++d)
        {
            Picture digit{names[d], {}, {}};
            for (const char* bar = lit[d]; *bar != 0; ++bar)
                digit.boxes.push_back(bars[*bar - 'a']);
            made.push_back(digit);
        }
        return made;
    }();
    return digits;
}

const Picture* FindPicture(const std::string& name)
{
    for (const std::vector<Picture>* set : {&Pictures(), &DigitPictures()})
        for (const Picture& picture : *set)
            if (name == picture.name)
                return &picture;
    return nullptr;
}

// "<cell> <picture> r g b a [<picture> r g b a ...]": square cells side by
// side from the left, each a picture in its colour over transparency, as an
// RGBA32 texture without mipmaps (a figures' atlas).
bool SetTextureFigures(Object& object, const std::string& value)
{
    std::istringstream in(value);
    int cell = 0;
    if (!(in >> cell) || cell < 4 || cell > 256)
        return false;
    std::vector<const Picture*> pictures;
    std::vector<uint8_t> colours;
    std::string name;
    while (in >> name)
    {
        const Picture* found = FindPicture(name);
        int rgba[4];
        if (found == nullptr || !(in >> rgba[0] >> rgba[1] >> rgba[2] >> rgba[3]))
            return false;
        for (int c : rgba)
        {
            if (c < 0 || c > 255)
                return false;
            colours.push_back(uint8_t(c));
        }
        pictures.push_back(found);
    }
    if (!in.eof() || pictures.empty() || pictures.size() > 64)
        return false;
    const int width = cell * int(pictures.size());
    Texture2D& texture = static_cast<Texture2D&>(object);
    if (!texture.InitTexture(width, cell, kTexFormatRGBA32, 0, 1))
        return false;
    uint8_t* texels = texture.GetWritableImageData(0);
    if (texels == nullptr)
        return false;
    for (int y = 0; y < cell; ++y)
        for (int x = 0; x < width; ++x)
        {
            const size_t k = size_t(x / cell);
            const float u = (float(x % cell) + 0.5f) / float(cell), v = (float(y) + 0.5f) / float(cell);
            uint8_t* texel = texels + 4 * (size_t(y) * size_t(width) + size_t(x));
            if (pictures[k]->Covers(u, v))
                std::memcpy(texel, &colours[4 * k], 4);
            else
                std::memset(texel, 0, 4);
        }
    return true;
}
}  // namespace

bool MakeBuiltinTexture(Texture2D& texture, const char* resourceName)
{
    if (std::strcmp(resourceName, "Arial.ttf") == 0)
    {
        // The built-in font's atlas: the font sizes and fills it when it loads.
        if (!texture.InitTexture(1, 1, kTexFormatAlpha8, 0, 1) || texture.GetWritableImageData(0) == nullptr)
            return false;
        texture.GetWritableImageData(0)[0] = 0;
        texture.SetName("Font Texture");
        return true;
    }
    if (std::strcmp(resourceName, "Soft.psd") != 0 || !MakeSoftFalloff(texture))
        return false;
    texture.SetName("Soft");
    return true;
}

void RegisterTextureDescriptionSetters()
{
    SetDescriptionFieldSetter("Texture2D", "builtin", &SetBuiltinTexture);
    SetDescriptionFieldSetter("Texture2D", "solid", &SetTextureSolid);
    SetDescriptionFieldSetter("Texture2D", "stripe", &SetTextureStripe);
    SetDescriptionFieldSetter("Texture2D", "digits", &SetTextureDigits);
    SetDescriptionFieldSetter("Texture2D", "frame", &SetTextureFrame);
    SetDescriptionFieldSetter("Texture2D", "figures", &SetTextureFigures);
    SetDescriptionFieldSetter("Cubemap", "color", &SetCubemapColor);
}
