/*
 * Reads rich-text tags out of a UTF-16 text and tracks the format they put in force.
 * GetFormatString scans the text once and records an opening or closing change per tag, with its
 * position and the number of characters to skip. It keeps the list only if the tags nest properly.
 * FormatStack then takes those changes in order: an opening one adds a copy of the current format
 * with its own part altered, and a closing one returns to the format before.
 */
#include "Runtime/TextRendering/TextFormatting.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace TextRenderingPrivate
{
namespace
{
// Index = tag identifier; 6 to 9 are a quad's attributes.
constexpr std::string_view kFormattingTagStrings[] = {"b", "i", "color", "size", "material",
                                                       "quad", "x", "y", "width", "height"};
// The values index both kFormattingTagStrings and kTagFlags, so all three must keep the same
// order.
enum TagID
{
    kTagBold,
    kTagItalic,
    kTagColor,
    kTagSize,
    kTagMaterial,
    kTagQuad,
    kTagX,
    kTagY,
    kTagWidth,
    kTagHeight,
    kTagCount
};
// Zero for the four attributes that only fill a quad's rectangle. The quad's own flag is
// kFormatImage, and its colour, size and material attributes add theirs while they are parsed.
constexpr int kTagFlags[kTagCount] = {kFormatBold, kFormatItalic, kFormatColor, kFormatSize, kFormatMaterial,
                                      kFormatImage, 0, 0, 0, 0};

struct NamedColor
{
    std::string_view name;
    uint32_t rgba;
};
// Packed as red, green, blue, alpha from the highest byte down. Names must be in lower case,
// because the comparison lowers only the text.
constexpr NamedColor kFormattingHTMLColors[] = {
    {"red", 0xff0000ff},       {"cyan", 0x00ffffff},   {"blue", 0x0000ffff},    {"darkblue", 0x0000a0ff},
    {"lightblue", 0xadd8e6ff}, {"purple", 0x800080ff}, {"yellow", 0xffff00ff},  {"lime", 0x00ff00ff},
    {"fuchsia", 0xff00ffff},   {"white", 0xffffffff},  {"silver", 0xc0c0c0ff},  {"grey", 0x808080ff},
    {"black", 0x000000ff},     {"orange", 0xffa500ff}, {"brown", 0xa52a2aff},   {"maroon", 0x800000ff},
    {"green", 0x008000ff},     {"olive", 0x808000ff},  {"navy", 0x000080ff},    {"teal", 0x008080ff},
    {"aqua", 0x00ffffff},      {"magenta", 0xff00ffff},
};

// Leaves every character outside A to Z as it is, so matching does not depend on the locale.
char16_t LowerASCII(char16_t c)
{
    return c >= 'A' && c <= 'Z' ? char16_t(c + 32) : c;
}

// The name at text[pos…], letters compared without case.
bool NameAt(std::u16string_view text, size_t pos, std::string_view name)
{
    // Checked before any character is read, so a name cut off by the end of the text does not
    // match.
    if (pos + name.size() > text.size())
        return false;
    for (size_t k = 0; k < name.size(); ++k)
        if (LowerASCII(text[pos + k]) != char16_t(name[k]))
            return false;
    return true;
}

struct Tag
{
    int id = -1;
    bool closing = false;
    // Index of the character right after the name: ">", "=" or, for a quad, a space. In
    // "<size=20>" at 0 it is 5.
    size_t afterName = 0;
};

// Recognises a tag only by its name and the character after it; whether a ">" follows a value is
// not checked here. pos must lie inside the text, since text[pos] is read first.
bool GetTag(std::u16string_view text, size_t pos, Tag& tag)
{
    if (text[pos] != '<' || pos + 1 >= text.size())
        return false;
    size_t p = pos + 1;
    tag.closing = text[p] == '/';
    if (tag.closing)
        ++p;
    for (int id = 0; id < kTagCount; ++id)
    {
        const std::string_view name = kFormattingTagStrings[id];
        // A name that reaches the end of the text has no character after it and cannot be a tag.
        if (!NameAt(text, p, name) || p + name.size() >= text.size())
            continue;
        const char16_t next = text[p + name.size()];
        // This test separates names with a common start: "b" matches in "<br>" too, but "r"
        // follows. A value after "=" is accepted only when opening, and only a quad may go on with
        // a space.
        if (next == '>' || (next == '=' && !tag.closing) || (id == kTagQuad && next == ' '))
        {
            tag.id = id;
            tag.afterName = p + name.size();
            return true;
        }
    }
    return false;
}

// The value after "=" at pos, up to ">" (and, in a quad, a space) or the
// end; end is where it stopped. Quotes around it are dropped.
std::u16string_view GetParameter(std::u16string_view text, size_t pos, bool inQuad, size_t& end)
{
    // Without a "=", end stays on the character after the name, so the caller still gets the right
    // length for a tag like "<color>".
    end = pos;
    if (pos >= text.size() || text[pos] != '=')
        return {};
    size_t p = pos + 1;
    while (p < text.size() && text[p] != '>' && !(inQuad && text[p] == ' '))
        ++p;
    end = p;
    std::u16string_view value = text.substr(pos + 1, p - pos - 1);
    // Quotes go only as a matching pair with at least one character between them, so '1' becomes
    // 1.
    if (value.size() > 2 && value.front() == value.back() && (value.front() == '\'' || value.front() == '"'))
        value = value.substr(1, value.size() - 2);
    return value;
}

// Saturates instead of overflowing: tags may come from other players' text.
int ParseInt(std::u16string_view value)
{
    size_t p = 0;
    bool negative = false;
    if (p < value.size() && (value[p] == '-' || value[p] == '+'))
        negative = value[p++] == '-';
    int64_t result = 0;
    // Capping at 2^31 on each digit keeps the next multiplication by ten well inside 64 bits. The
    // cap is one above the largest int, so that the smallest int can still be reached after
    // negation. Reading stops at the first character that is not a digit, and a value without
    // digits gives 0.
    for (; p < value.size() && value[p] >= '0' && value[p] <= '9'; ++p)
        result = std::min<int64_t>(result * 10 + (value[p] - '0'), int64_t(std::numeric_limits<int>::max()) + 1);
    if (negative)
        result = -result;
    return int(std::clamp<int64_t>(result, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

float ParseFloat(std::u16string_view value)
{
    // strtof needs a terminated narrow string, which a UTF-16 view is not. A character outside
    // ASCII becomes "?", which ends the number there.
    std::string ascii;
    for (char16_t c : value)
        ascii.push_back(c < 128 ? char(c) : '?');
    return std::strtof(ascii.c_str(), nullptr);
}

int ClampSize(double size)
{
    // Written as a negation so that NaN also ends as 0. The upper limit is tested before the
    // conversion to int, which a huge double would overflow.
    if (!(size > 0))
        return 0;
    return size >= kMaxFormatSize ? kMaxFormatSize : int(size);
}

int HexDigit(char16_t c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = LowerASCII(c);
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Reads a quad's attributes in whatever order they come, up to ">" or the end of the text, and
// leaves end there. Attributes not given keep the defaults of the change.
void ParseImageParameters(std::u16string_view text, size_t pos, TextFormatChange& change, size_t& end)
{
    while (pos < text.size() && text[pos] != '>')
    {
        int id = -1;
        for (int candidate : {kTagColor, kTagSize, kTagMaterial, kTagX, kTagY, kTagWidth, kTagHeight})
        {
            const std::string_view name = kFormattingTagStrings[candidate];
            if (NameAt(text, pos, name) && pos + name.size() < text.size() && text[pos + name.size()] == '=')
            {
                id = candidate;
                break;
            }
        }
        // Spaces and unknown words are passed one character at a time until a known name with "="
        // begins.
        if (id < 0)
        {
            ++pos;
            continue;
        }
        size_t valueEnd = 0;
        const std::u16string_view value =
            GetParameter(text, pos + kFormattingTagStrings[id].size(), true, valueEnd);
        switch (id)
        {
            case kTagColor:
                change.color = ParseHTMLColor(value);
                change.flags |= kFormatColor;
                break;
            case kTagSize:
                // Taken as written: the scale that GetFormatString applies to a size tag is not
                // applied here.
                change.size = ClampSize(ParseInt(value));
                change.flags |= kFormatSize;
                break;
            case kTagMaterial:
                change.material = ParseInt(value);
                change.flags |= kFormatMaterial;
                break;
            case kTagX: change.imageRect.x = ParseFloat(value); break;
            case kTagY: change.imageRect.y = ParseFloat(value); break;
            case kTagWidth: change.imageRect.width = ParseFloat(value); break;
            default: change.imageRect.height = ParseFloat(value); break;
        }
        // Continues at the space or ">" that ended the value, so text inside a value is not read
        // as another attribute.
        pos = valueEnd;
    }
    end = pos;
}

// Matches each closing change with the latest one still open. In "<b><i>x</b></i>" the "</b>"
// meets an open "i" and fails. It compares tags and not flags, because a quad's flags vary with
// its attributes.
bool NestsProperly(const std::vector<TextFormatChange>& changes)
{
    std::vector<int> open;
    for (const TextFormatChange& change : changes)
    {
        if ((change.flags & kFormatPop) == 0)
            open.push_back(change.tag);
        else if (open.empty() || open.back() != change.tag)
            return false;
        else
            open.pop_back();
    }
    return open.empty();
}
}  // namespace

ColorRGBA32 ParseHTMLColor(std::u16string_view text)
{
    const ColorRGBA32 white(255, 255, 255, 255);
    if (!text.empty() && text[0] == '#')
    {
        std::u16string digits(text.substr(1));
        // The short forms repeat each digit: "#f00" becomes "ff0000", and a fourth digit gives the
        // alpha.
        if (digits.size() == 3 || digits.size() == 4)
        {
            std::u16string doubled;
            for (char16_t c : digits)
                doubled.append(2, c);
            digits = doubled;
        }
        if (digits.size() != 6 && digits.size() != 8)
            return white;
        // Six digits fill only the first three bytes, so alpha keeps its 255.
        uint8_t bytes[4] = {255, 255, 255, 255};
        for (size_t k = 0; k < digits.size(); k += 2)
        {
            const int high = HexDigit(digits[k]);
            const int low = HexDigit(digits[k + 1]);
            if (high < 0 || low < 0)
                return white;
            bytes[k / 2] = uint8_t(high * 16 + low);
        }
        return ColorRGBA32(bytes[0], bytes[1], bytes[2], bytes[3]);
    }
    for (const NamedColor& named : kFormattingHTMLColors)
        if (text.size() == named.name.size() && NameAt(text, 0, named.name))
            return ColorRGBA32(uint8_t(named.rgba >> 24), uint8_t(named.rgba >> 16), uint8_t(named.rgba >> 8),
                               uint8_t(named.rgba));
    return white;
}

void FormatStack::Push(const TextFormatChange& change)
{
    if (change.flags & kFormatPop)
    {
        // The lowest entry is the text's base format and stays, so back() below always has
        // something to copy.
        if (m_Formats.size() > 1)
            m_Formats.pop_back();
        // A closing change says nothing about what to restore; the entry beneath already holds it.
        // This relies on the proper nesting that GetFormatString checks.
        return;
    }
    // Starting from the current format lets tags combine: italic inside bold gives style 1 | 2 =
    // 3.
    TextFormat format = m_Formats.back();
    if (change.flags & kFormatBold)
        format.style |= 1;
    if (change.flags & kFormatItalic)
        format.style |= 2;
    if (change.flags & kFormatColor)
        format.color = change.color;
    if (change.flags & kFormatSize)
        format.size = change.size;
    if (change.flags & kFormatMaterial)
        format.material = change.material;
    m_Formats.push_back(format);
}

void GetFormatString(std::u16string_view text, std::vector<TextFormatChange>& changes, float scale)
{
    // The caller's list is replaced, so one vector can serve many texts. Changes come out in the
    // order of their positions.
    changes.clear();
    for (size_t pos = 0; pos < text.size(); ++pos)
    {
        Tag tag;
        if (!GetTag(text, pos, tag))
            continue;
        TextFormatChange change;
        change.startPosition = int(pos);
        change.tag = tag.id;
        size_t end = tag.afterName;
        if (tag.closing)
            change.flags = kFormatPop | kTagFlags[tag.id];
        else
        {
            change.flags = kTagFlags[tag.id];
            switch (tag.id)
            {
                // end is passed both as the start and as the result. The start is a copy, so
                // writing the result does not disturb the reading.
                case kTagColor: change.color = ParseHTMLColor(GetParameter(text, end, false, end)); break;
                case kTagSize:
                    // Rounds to the nearest size, halves up: scale 0.625 with size 20 gives 12.5
                    // and then 13. The product is taken in double, so a saturated value still
                    // reaches ClampSize in order.
                    change.size = ClampSize(std::floor(double(scale) * ParseInt(GetParameter(text, end, false, end)) + 0.5));
                    break;
                case kTagMaterial: change.material = ParseInt(GetParameter(text, end, false, end)); break;
                case kTagQuad: ParseImageParameters(text, end, change, end); break;
                default: break;
            }
        }
        // end is on the ">", and the one added counts it: "</b>" at 7 has its ">" at 10, which
        // makes 4.
        change.skipCount = int(end - pos + 1);
        changes.push_back(change);
        if (!tag.closing && tag.id == kTagQuad)
        {
            // A quad has no closing tag in the text, so a copy with the same tag and position
            // closes it at once. Without it the quad would count as unclosed and the whole list
            // would be dropped.
            TextFormatChange closing = change;
            closing.flags |= kFormatPop;
            closing.skipCount = 0;
            changes.push_back(closing);
        }
        // The tag's characters hold no further tag.
        pos = std::min(end, text.size() - 1);
    }
    // All or nothing: one badly nested tag empties the list, and the layout then shows every tag
    // as plain text.
    if (!NestsProperly(changes))
        changes.clear();
}
}  // namespace TextRenderingPrivate
