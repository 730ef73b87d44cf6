// Rich-text tags: the parser that turns "<b>", "<i>", "<color=…>",
// "<size=…>", "<material=…>" and "<quad …>" into format changes, and the
// stack of formats the layout keeps while it walks them.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"

namespace TextRenderingPrivate
{
enum TextFormatFlags
{
    kFormatBold = 1,
    kFormatItalic = 2,
    kFormatColor = 4,
    kFormatSize = 8,
    kFormatMaterial = 16,
    kFormatImage = 32,
    kFormatPop = 32768,
};

// Sizes from tags (after the scale) and from a quad's attribute stay in
// this range, since tags arrive in other players' text and a larger size
// only overflows the glyph atlas; 0 means the text's own size.
constexpr int kMaxFormatSize = 500;
constexpr int kMaxTextMaterials = 8;

// One tag, in text order.
struct TextFormatChange
{
    int startPosition = 0;  // the tag's "<"
    int skipCount = 0;      // "<" to ">" inclusive; 0 for a quad's closing half
    ColorRGBA32 color = ColorRGBA32(255, 255, 255, 255);
    int size = 0;
    int material = 0;
    Rectf imageRect = Rectf(0, 0, 1, 1);
    int flags = 0;
    int tag = 0;  // the tag's identifier, for the nesting check
};

struct TextFormat
{
    unsigned int style = 0;
    ColorRGBA32 color = ColorRGBA32(255, 255, 255, 255);
    int size = 0;  // 0: the text's own size
    int material = 0;
};

class FormatStack
{
public:
    explicit FormatStack(const TextFormat& base) { m_Formats.push_back(base); }
    const TextFormat& Top() const { return m_Formats.back(); }
    // A closing change pops; the base entry always stays.
    void Push(const TextFormatChange& change);

private:
    std::vector<TextFormat> m_Formats;
};

// Parses the tags of text into changes; sizes are multiplied by scale. A
// list whose tags do not nest is emptied, so the text shows as written.
void GetFormatString(std::u16string_view text, std::vector<TextFormatChange>& changes, float scale);

// "#rgb", "#rgba", "#rrggbb", "#rrggbbaa" or one of the named colours
// (case ignored); anything else is white.
ColorRGBA32 ParseHTMLColor(std::u16string_view text);
}  // namespace TextRenderingPrivate
