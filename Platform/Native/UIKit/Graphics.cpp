/*
 * Measures text by a fixed rule per character and looks up images by name, without drawing
 * anything. Images live in one table for the whole process, filled by RegisterImage and by
 * ImageNamed, which falls back to a PNG file in the application folder and keeps what it finds.
 * Each access to the table takes its mutex. The stretching methods copy an image and leave the one
 * in the table as it was.
 */
#include "Platform/Native/UIKit/Graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>

#include "PlatformDependent/CommonApple/DeviceSettings.h"

// --- Text ---

namespace
{
// Bytes of the UTF-8 character that starts with this byte (a stray
// continuation byte counts as one character).
size_t CharacterBytes(unsigned char lead)
{
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}
}  // namespace

CGSize MeasureText(const std::string& utf8, float fontSize, CGSize constraint)
{
    const float lineHeight = 1.2f * fontSize;
    float widest = 0;
    float line = 0;
    int lines = 1;
    // The index moves by whole characters. A character cut off at the end of the text carries it
    // past the size, which ends the loop.
    for (size_t i = 0; i < utf8.size();)
    {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        i += CharacterBytes(lead);
        if (lead == '\n')
        {
            widest = std::max(widest, line);
            line = 0;
            ++lines;
            continue;
        }
        const float advance = (lead < 0x80 ? 0.6f : 1.0f) * fontSize;
        // The test for line > 0 lets a character wider than the constraint have a line to itself
        // instead of breaking before it. At size 10 and width 20, "abcdef" reaches 18 after three
        // letters, the fourth would make 24, so it starts line two.
        if (constraint.width > 0 && line > 0 && line + advance > constraint.width)
        {
            widest = std::max(widest, line);
            line = 0;
            ++lines;
        }
        line += advance;
    }
    widest = std::max(widest, line);
    if (constraint.height > 0 && lineHeight > 0)
        lines = std::max(1, std::min(lines, int(std::floor(constraint.height / lineHeight))));
    if (utf8.empty())
        return {0, lineHeight};
    return {widest, lines * lineHeight};
}

// --- Images ---

namespace
{
struct ImageTable
{
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<UIImage>> images;
};

ImageTable& Images()
{
    // Never deleted, so the table stays usable while other static objects are destroyed at exit.
    static ImageTable* table = new ImageTable();
    return *table;
}

bool HasExtension(const std::string& name)
{
    const size_t slash = name.rfind('/');
    const size_t dot = name.rfind('.');
    // A dot in a folder name does not count: "Kit.bundle/tab" has no extension,
    // "Kit.bundle/tab.png" has one.
    return dot != std::string::npos && (slash == std::string::npos || dot > slash);
}

// The picture size a PNG file's header gives, or none for a file that is
// missing or no PNG. Only the application's own files are read.
std::optional<CGSize> PngFileSize(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    char head[24];
    // A file shorter than 24 bytes fails this read and counts as no PNG.
    if (!file.read(head, sizeof head))
        return std::nullopt;
    return PngPictureSize(std::string_view(head, sizeof head));
}
}  // namespace

std::shared_ptr<UIImage> UIImage::ImageNamed(const std::string& name)
{
    if (name.empty())
        return nullptr;
    ImageTable& table = Images();
    // Held through the file read as well, so two threads asking for the same new name end up with
    // one shared image.
    std::lock_guard<std::mutex> lock(table.mutex);
    auto found = table.images.find(name);
    if (found == table.images.end() && !HasExtension(name))
        found = table.images.find(name + ".png");
    if (found != table.images.end())
        return found->second;
    // Else the application folder's PNG file of that name, at scale 1; the
    // table keeps it. Names stay inside the folder.
    const std::string file = HasExtension(name) ? name : name + ".png";
    // Refuses any name containing "..", even inside a longer file name.
    if (file.front() == '/' || file.find("..") != std::string::npos)
        return nullptr;
    const std::optional<CGSize> size = PngFileSize(std::string(LudraApplicationDir()) + "/" + file);
    // A miss is not remembered, so a file that appears later is found by the next call.
    if (!size)
        return nullptr;
    auto image = std::make_shared<UIImage>(file, *size, 1.0f);
    // Stored under the name with its extension, so "tab" and "tab.png" lead to the same object.
    table.images[file] = image;
    return image;
}

std::optional<CGSize> PngPictureSize(std::string_view bytes)
{
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The length test comes first because the later reads go up to byte 23. The chunk name sits at
    // offset 12, after the 8 signature bytes and a 4-byte chunk length.
    if (bytes.size() < 24 || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0 ||
        bytes.substr(12, 4) != "IHDR")
        return std::nullopt;
    const auto* head = reinterpret_cast<const unsigned char*>(bytes.data());
    // PNG numbers are stored with the highest byte first: 00 00 00 15 in hexadecimal is 21. The
    // casts keep the shift by 24 in unsigned arithmetic.
    auto word = [head](int at) {
        return uint32_t(head[at]) << 24 | uint32_t(head[at + 1]) << 16 | uint32_t(head[at + 2]) << 8 |
               uint32_t(head[at + 3]);
    };
    const uint32_t width = word(16);
    const uint32_t height = word(20);
    if (width == 0 || height == 0 || width > 0x7FFFFFFFu || height > 0x7FFFFFFFu)
        return std::nullopt;
    return CGSize{float(width), float(height)};
}

void UIImage::RegisterImage(const std::string& name, CGSize size, float scale)
{
    ImageTable& table = Images();
    std::lock_guard<std::mutex> lock(table.mutex);
    // Replaces an entry of the same name; callers that already hold the old image keep it.
    table.images[name] = std::make_shared<UIImage>(name, size, scale);
}

void UIImage::ForgetImages()
{
    ImageTable& table = Images();
    std::lock_guard<std::mutex> lock(table.mutex);
    table.images.clear();
}

std::shared_ptr<UIImage> UIImage::WithSize(CGSize size, float scale)
{
    return std::make_shared<UIImage>(std::string(), size, scale);
}

std::shared_ptr<UIImage> UIImage::StretchableImage(int leftCapWidth, int topCapHeight) const
{
    auto image = std::make_shared<UIImage>(*this);
    image->m_LeftCap = leftCapWidth;
    image->m_TopCap = topCapHeight;
    // The platform's stretchable image repeats the one column and row after the caps.
    const float right = leftCapWidth > 0 ? m_Size.width - float(leftCapWidth) - 1 : 0;
    const float bottom = topCapHeight > 0 ? m_Size.height - float(topCapHeight) - 1 : 0;
    // A width of 22 with a left cap of 6 leaves 22 - 6 - 1 = 15 on the right. A cap of 0 gives no
    // inset on either side of that axis, and caps larger than the image are held at 0 instead of
    // going negative.
    image->m_CapInsets = {float(topCapHeight), float(leftCapWidth), std::max(0.0f, bottom), std::max(0.0f, right)};
    return image;
}

std::shared_ptr<UIImage> UIImage::ResizableImage(const UIEdgeInsets& capInsets) const
{
    auto image = std::make_shared<UIImage>(*this);
    image->m_CapInsets = capInsets;
    // The integer caps drop a fraction that m_CapInsets keeps: a left inset of 6.5 gives a cap of
    // 6.
    image->m_LeftCap = int(capInsets.left);
    image->m_TopCap = int(capInsets.top);
    return image;
}
