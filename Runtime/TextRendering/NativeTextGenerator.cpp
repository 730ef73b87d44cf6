/*
 * Lays out a run of text as one quad per character, with wrapping, tabs, inline images, alignment
 * and kerning. Setup reads the rich-text changes, caches glyphs and sizes the arrays.
 * ProcessString then walks the characters once, applying format changes before each one, and
 * writes a line at x 0 before shifting it for ascent and alignment when it ends. Arrays and
 * vertices share the character's index, so text that draws nothing still owns a slot, and one
 * extra slot stands for the end of the text. GetBounds is meaningful after ProcessString. Two free
 * functions decode UTF-8 and turn an anchor and pivot into an offset.
 */
#include "Runtime/TextRendering/NativeTextGenerator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"

namespace TextRenderingPrivate
{
namespace
{
// Rounds to the nearest whole number, halves upwards, so 12.5 gives 13. The result is never
// negative.
int RoundHalfUp(double v)
{
    // The negated test also catches NaN, which compares false with everything and so becomes 0.
    const double rounded = std::floor(v + 0.5);
    if (!(rounded > 0))
        return 0;
    // Converting a double beyond int's range is undefined, so large values stop at the int
    // maximum.
    return rounded >= double(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max() : int(rounded);
}

// The format at the bottom of the stack, in force wherever no tag applies. Its size already
// includes the scale.
TextFormat BaseFormat(const TextGenerationParams& params, int workingSize)
{
    TextFormat format;
    format.style = params.style;
    format.color = params.color;
    format.size = workingSize;
    format.material = 0;
    return format;
}

// A fontSize of 0 selects the font's own size. Size 14 at scale 1.5 gives 21.
int WorkingSize(const Font& font, const TextGenerationParams& params)
{
    const int size = params.fontSize != 0 ? params.fontSize : font.GetFontSize();
    return RoundHalfUp(double(size) * double(params.scale));
}
}  // namespace

// The initialiser of m_FormatStack reads m_WorkingSize, and members are initialised in declaration
// order, so the class must declare m_WorkingSize first.
NativeTextGenerator::NativeTextGenerator(std::u16string_view text, Font& font, const TextGenerationParams& params,
                                         std::vector<UI::UIVertex>& vertices)
    : m_Text(text),
      m_Font(font),
      m_Params(params),
      m_Vertices(vertices),
      m_WorkingSize(WorkingSize(font, params)),
      m_FormatStack(BaseFormat(params, m_WorkingSize))
{
}

// Rounds halves upwards for negative values too: 2.5 becomes 3 and -2.5 becomes -2. Without
// pixelCorrect the value passes unchanged.
float NativeTextGenerator::Snap(float v) const
{
    return m_Params.pixelCorrect ? std::floor(v + 0.5f) : v;
}

// A size of 0 on the top format means the working size.
int NativeTextGenerator::SizeInForce() const
{
    const int size = m_FormatStack.Top().size;
    return size != 0 ? size : m_WorkingSize;
}

// A fixed font has one size and style: asking it for others only earns a
// complaint per glyph.
unsigned int NativeTextGenerator::StyleInForce() const
{
    return m_Font.IsDynamic() ? m_FormatStack.Top().style : 0;
}

// Scales the font's line spacing in proportion to the size: spacing 20 at font size 16 gives 30
// for size 24. The lineSpacing factor goes in before rounding, so the result stays on whole pixels
// when pixelCorrect is set.
float NativeTextGenerator::LineHeightForSize(int size) const
{
    const float spacing = m_Font.GetLineSpacing();
    const int fontSize = m_Font.GetFontSize();
    const float h = size == 0 || fontSize == 0 ? spacing : spacing * float(size) / float(fontSize);
    return Snap(h * m_Params.lineSpacing);
}

// Prepares everything ProcessString relies on and returns whether a line of the base height fits
// the box. The format changes must be parsed and corrected first, because both glyph caching and
// the base line height depend on them.
bool NativeTextGenerator::Setup()
{
    m_SetUp = true;
    if (m_Params.richText)
        GetFormatString(m_Text, m_Format, m_Params.scale);

    int smallestSize = m_WorkingSize;
    for (TextFormatChange& change : m_Format)
    {
        // Closing changes take no part in the smallest size, since they bring in no size of their
        // own here.
        const bool opening = (change.flags & kFormatPop) == 0;
        // Every size change, a quad's too, counts at the generator's scale.
        if ((change.flags & kFormatSize) && opening)
        {
            // The product is clamped as a double before the conversion, so a huge size or scale
            // cannot overflow int.
            const double scaled =
                change.size != 0 ? double(m_Params.scale) * double(change.size) : double(m_WorkingSize);
            smallestSize = std::min(smallestSize, int(std::clamp(scaled, 0.0, double(kMaxFormatSize) * 64)));
        }
        if (change.flags & (kFormatMaterial | kFormatImage))
        {
            // The material later selects an entry of m_Indices, so an index out of range falls
            // back to 0. Opening and closing changes are both corrected, but the closing one does
            // so silently, which keeps a tag pair to one warning.
            if (change.material < 0 || change.material >= kMaxTextMaterials)
            {
                if (opening)
                    WarningString(Format("Only %d materials are allowed per TextMesh.", kMaxTextMaterials).c_str());
                change.material = 0;
            }
            m_MaterialCount = std::max(m_MaterialCount, change.material + 1);
        }
    }

    m_CharCount = int(m_Text.size());
    // Vertex indices are 16 bits wide, and each character plus the end slot takes four vertices.
    // 16382 characters need 65532 vertices and pass; 16383 need 65536 and are cut.
    if (4 * m_Text.size() + 4 >= 65536)
    {
        ErrorString("String too long for TextMeshGenerator. Cutting off characters.");
        m_CharCount = kMaxTextCharacters;
    }

    if (m_Font.IsDynamic())
    {
        // Caching may rebuild the atlas, which regenerates text meshes and
        // calls scripts: nothing may be destroyed under our feet meanwhile.
        ImmediateDestructionScope deferred(true);
        // The space is cached on its own because its width is measured below for the tab stops,
        // even when the text contains no space.
        const uint16_t space = ' ';
        m_Font.CacheFontForText(&space, 1, m_WorkingSize, m_Params.style);
        m_Font.CacheFontForText(reinterpret_cast<const uint16_t*>(m_Text.data()), m_CharCount, m_WorkingSize,
                                m_Params.style, &m_Format);
    }

    const unsigned int spaceStyle = m_Font.IsDynamic() ? m_Params.style : 0;
    // A font that reports no width for the space gets 4, so that tabs keep a usable width.
    float spaceAdvance = m_Font.GetCharacterWidth(' ', m_WorkingSize, spaceStyle);
    if (spaceAdvance == 0)
        spaceAdvance = 4;
    // Truncated to a whole number: 3 spaces of 4.5 give a tab width of 13.
    const float tabWidth = std::trunc(float(m_Params.tabSize) * spaceAdvance);
    // A tab of no width would step to no stop at all.
    m_TabWidth = tabWidth >= 1 ? tabWidth : 1;

    // The base height comes from the smallest size in use, and each line starts from it and grows
    // to what its characters need. A line entirely in small text can therefore be lower than one
    // at the working size.
    const int m = std::min(m_WorkingSize, smallestSize);
    const float spacing = m_Font.GetLineSpacing();
    const int fontSize = m_Font.GetFontSize();
    m_BaseLineHeight = (m == 0 || fontSize == 0 ? spacing : spacing * float(m) / float(fontSize)) * m_Params.lineSpacing;
    m_BaseLineHeight = Snap(m_BaseLineHeight);
    m_LineHeight = m_BaseLineHeight;

    // The extra position is the end of the text, where ProcessString places its closing line
    // break.
    const size_t positions = size_t(m_CharCount) + 1;
    m_CharPositions.assign(positions, Vector2f(0, 0));
    m_CharWidths.assign(positions, 0.0f);
    m_CharLineHeights.assign(positions, 0.0f);
    m_Vertices.resize(positions * 4);
    m_Pen = Vector3f(0, 0, 0);
    m_Fits = m_Params.extents.y >= m_BaseLineHeight;
    return m_Fits;
}

// Puts the four corners on the pen, so the quad has no area, and adds no indices for it. The slot
// still has to be filled, because vertices are found by character index and Offset moves them
// along with their line.
void NativeTextGenerator::WriteInvisibleQuad(int index)
{
    const ColorRGBA32 color = m_FormatStack.Top().color;
    for (int k = 0; k < 4; ++k)
    {
        UI::UIVertex& v = m_Vertices[size_t(index) * 4 + size_t(k)];
        v.position = m_Pen;
        v.color = color;
        v.uv0 = Vector2f(0, 0);
    }
    m_VerticesWritten = std::max(m_VerticesWritten, index * 4 + 4);
}

// Splits a quad into two triangles that share the corners 0 and 2. A first vertex of 8 gives 9,
// 10, 8 and 10, 11, 8.
void NativeTextGenerator::AddQuadIndices(int firstVertex, int material)
{
    const uint16_t b = uint16_t(firstVertex);
    m_Indices[material].insert(m_Indices[material].end(),
                               {uint16_t(b + 1), uint16_t(b + 2), b, uint16_t(b + 2), uint16_t(b + 3), b});
}

// Applies the changes that start at or before the current character and steps over their tag text.
// Skipping moves m_CharIndex, so adjacent tags are consumed in one call: with tags of three
// characters at 0 and 3, the index ends at 6. On return m_CharIndex may equal m_CharCount, which
// is still a valid slot.
void NativeTextGenerator::ProcessFormatForPosition()
{
    while (m_FormatIndex < m_Format.size() && m_Format[m_FormatIndex].startPosition <= m_CharIndex)
    {
        const TextFormatChange& change = m_Format[m_FormatIndex];
        const int end = m_CharIndex + change.skipCount;
        // Tag characters keep their slots, with no width and an invisible quad at the pen, so
        // positions still line up with the source text.
        for (int k = m_CharIndex; k < std::min(end, m_CharCount); ++k)
        {
            m_CharPositions[size_t(k)] = Vector2f(m_Pen.x, m_Pen.y);
            m_CharWidths[size_t(k)] = 0;
            WriteInvisibleQuad(k);
            m_CharLineHeights[size_t(k)] = m_LineHeight;
        }
        if (end > m_CharCount)
        {
            // A tag cut off by the length limit.
            m_CharIndex = m_CharCount;
            // The change itself is not applied. ProcessString goes on at the end slot and closes
            // the line, so that slot needs a height.
            m_CharLineHeights[size_t(m_CharIndex)] = m_LineHeight;
            return;
        }
        m_CharIndex = end;
        m_FormatStack.Push(change);
        // The image borrows the slot of the tag's last character, at m_CharIndex - 1, so there
        // must be at least one character before the index.
        if ((change.flags & kFormatImage) && (change.flags & kFormatPop) == 0 && m_CharIndex > 0)
        {
            const TextFormat& format = m_FormatStack.Top();
            const float ascent = m_Font.GetAscent();
            const int fontSize = m_Font.GetFontSize();
            // The image is as high as the ascent at the size in force, and its width follows the
            // proportions of imageRect. Ascent 16 at twice the font size gives a height of 32, and
            // a rectangle of 0.5 by 0.25 then gives a width of 64.
            const float h = fontSize != 0 ? ascent * float(SizeInForce()) / float(fontSize) : ascent;
            const Rectf& image = change.imageRect;
            float w = std::isfinite(image.height) && image.height != 0 ? h * image.width / image.height : 0.0f;
            if (!std::isfinite(w))
                w = 0;
            const int base = (m_CharIndex - 1) * 4;
            const float x = m_Pen.x;
            const float y = m_Pen.y;
            // y grows downwards. The bottom edge lies one font ascent below the pen, and a taller
            // image extends upwards from there until the end of the line shifts it down.
            const Vector3f corners[4] = {Vector3f(x, y + ascent - h, m_Pen.z), Vector3f(x + w, y + ascent - h, m_Pen.z),
                                         Vector3f(x + w, y + ascent, m_Pen.z), Vector3f(x, y + ascent, m_Pen.z)};
            const Vector2f uvs[4] = {Vector2f(image.x, image.y + image.height),
                                     Vector2f(image.x + image.width, image.y + image.height),
                                     Vector2f(image.x + image.width, image.y), Vector2f(image.x, image.y)};
            for (int k = 0; k < 4; ++k)
            {
                UI::UIVertex& v = m_Vertices[size_t(base + k)];
                v.position = corners[k];
                v.uv0 = uvs[k];
                v.color = format.color;
            }
            // Replaces nothing in the index list, since the invisible quad written for this slot
            // added no indices.
            AddQuadIndices(base, format.material);
            m_Pen.x += m_Params.pixelCorrect ? std::floor(w + 0.5f) : w;
            m_LineWidth = m_Pen.x;
            m_LineHeight = std::max(m_LineHeight, h);
        }
        ++m_FormatIndex;
    }
    // Recorded after the changes, so the character about to be placed gets the height of its own
    // format.
    m_CharLineHeights[size_t(m_CharIndex)] = LineHeightForSize(m_FormatStack.Top().size);
}

// Gives the slots from first to the end slot, inclusive, the pen position and no width, so the
// arrays hold sensible values after an early stop.
void NativeTextGenerator::StopAt(int first)
{
    for (int k = first; k <= m_CharCount; ++k)
    {
        m_CharPositions[size_t(k)] = Vector2f(m_Pen.x, m_Pen.y);
        m_CharWidths[size_t(k)] = 0;
    }
}

// Returns whether the text fitted. The loop runs one step past the last character, where a made-up
// line break closes the last line by the same path as a real one.
bool NativeTextGenerator::ProcessString()
{
    if (!m_SetUp)
        Setup();
    m_CharIndex = 0;
    while (m_CharIndex <= m_CharCount)
    {
        ProcessFormatForPosition();
        const int i = m_CharIndex;
        const char16_t c = i < m_CharCount ? m_Text[size_t(i)] : u'\n';
        m_CharPositions[size_t(i)] = Vector2f(m_Pen.x, m_Pen.y);
        m_CharWidths[size_t(i)] = 0;
        if (c == '\t')
        {
            if (!InsertTab())
            {
                StopAt(i + 1);
                return false;
            }
        }
        else if (c == ' ')
            InsertSpace();
        else if (c == '\n')
        {
            if (!InsertLineBreak())
            {
                // EndLine reports whether another line would fit. After the end slot no line
                // follows, so its failure there does not count against the text.
                m_Fits = m_Fits && i == m_CharCount;
                if (!m_Params.generateOutOfBounds)
                {
                    StopAt(i + 1);
                    return m_Fits;
                }
            }
        }
        else if (!InsertCharacter(c))
        {
            // The rejected character is included, because InsertCharacter had already recorded a
            // width for it.
            StopAt(i);
            return false;
        }
        ++m_CharIndex;
    }
    return m_Fits;
}

// Places one glyph at the pen and wraps the line first if the glyph would pass the box's width.
// Returns false when the wrapped line would not fit the height and text out of bounds is not
// wanted; the character then has no quad, but the line before it is finished and recorded.
bool NativeTextGenerator::InsertCharacter(char16_t c)
{
    const int i = m_CharIndex;
    const int size = m_Font.IsDynamic() ? SizeInForce() : 0;
    const unsigned int style = StyleInForce();
    Rectf vert, uv;
    bool flipped = false;
    m_Font.GetCharacterRenderInfo(c, size, style, vert, uv, flipped);
    float advance = m_Font.GetCharacterWidth(c, size, style);
    if (m_Params.pixelCorrect)
    {
        advance = Snap(advance);
        vert = Rectf(Snap(vert.x), Snap(vert.y), Snap(vert.width), Snap(vert.height));
    }
    m_CharWidths[size_t(i)] = advance;

    float kerning = 0;
    // Kerning is scaled from the font's size to the working size: -2 at size 16 becomes -3 at 24.
    // It moves the pen before the wrap test, which therefore sees the kerned position.
    if (m_PrevChar >= 0 && m_Font.HasKerningPairs() && m_Font.GetKerningPair(uint16_t(m_PrevChar), c, kerning))
    {
        const int fontSize = m_Font.GetFontSize();
        if (m_WorkingSize != 0 && fontSize != 0)
            kerning = kerning * float(m_WorkingSize) / float(fontSize);
        m_Pen.x += Snap(kerning);
    }

    // The quad goes in once the wrap test knows the character stays.
    const float x = m_Pen.x;
    const float y = m_Pen.y;
    const Vector3f corners[4] = {Vector3f(x + vert.x, y - vert.y, m_Pen.z),
                                 Vector3f(x + vert.x + vert.width, y - vert.y, m_Pen.z),
                                 Vector3f(x + vert.x + vert.width, y - vert.y - vert.height, m_Pen.z),
                                 Vector3f(x + vert.x, y - vert.y - vert.height, m_Pen.z)};
    Vector2f uvs[4] = {Vector2f(uv.x, uv.y + uv.height), Vector2f(uv.x + uv.width, uv.y + uv.height),
                       Vector2f(uv.x + uv.width, uv.y), Vector2f(uv.x, uv.y)};
    // Swapping two opposite corners exchanges the u and v directions, which suits a glyph stored
    // transposed in the atlas.
    if (flipped)
        std::swap(uvs[0], uvs[2]);
    const TextFormat& format = m_FormatStack.Top();
    auto commit = [&] {
        for (int k = 0; k < 4; ++k)
        {
            UI::UIVertex& v = m_Vertices[size_t(i) * 4 + size_t(k)];
            v.position = corners[k];
            v.uv0 = uvs[k];
            v.color = format.color;
        }
        m_VerticesWritten = std::max(m_VerticesWritten, i * 4 + 4);
        AddQuadIndices(i * 4, format.material);
    };

    m_LineHeight = std::max(m_LineHeight, m_CharLineHeights[size_t(i)]);
    // The greatest character height in an inclusive range, or 0 when the range is empty.
    auto highest = [&](int from, int to) {
        float h = 0;
        for (int k = from; k <= to; ++k)
            h = std::max(h, m_CharLineHeights[size_t(k)]);
        return h;
    };

    // A width of 0 or less turns wrapping off. The test uses the advance, not the glyph's drawn
    // width.
    if (m_Params.extents.x > 0 && m_Pen.x + advance > m_Params.extents.x)
    {
        if (m_WordStart == m_LineStart)
        {
            // No break point on the line: the break goes before c.
            m_WordStart = i;
            m_WordWidth = 0;
            m_WidthBeforeSpaces = m_WordStartX = m_Pen.x;
        }
        // The line being finished is measured without the word that moves down, so a tall word
        // does not stretch the line it leaves. When nothing lies before the break, the first
        // slot's height stands in for an empty range.
        float finished = m_WordStart > m_LineStart ? highest(m_LineStart, m_WordStart - 1)
                                                   : m_CharLineHeights[size_t(m_LineStart)];
        const float next = std::max(m_BaseLineHeight, highest(m_WordStart, i));
        bool ends = false;
        // Both the finished line and the next must fit: at y 0 with two heights of 20, a box of 30
        // fails.
        if (m_Pen.y + finished + next > m_Params.extents.y)
        {
            m_Fits = false;
            if (!m_Params.generateOutOfBounds)
            {
                ends = true;
                // The text stops here, so the last word stays on this line and its height counts
                // after all.
                finished = std::max(finished, highest(m_WordStart, i - 1));
            }
        }
        const int last = ends ? i - 1 : m_WordStart - 1;
        const float ascent = GetFontAscentForSize(finished);
        if (ascent != 0)
            Offset(Vector2f(0, ascent), m_LineStart, last - m_LineStart + 1, true);
        m_LineStarts.push_back(m_LineStart);
        m_LineHeights.push_back(finished);
        if (ends)
        {
            // Trailing spaces are left out of both the width and the range, so they do not affect
            // the alignment.
            FixLineOffset(m_Pen.x - m_PendingSpaceWidth, m_LineStart, i - m_LineStart - m_PendingSpaceCount);
            m_MaxLineWidth = std::max(m_MaxLineWidth, m_Pen.x);
            m_Pen.y += finished;
            return false;
        }
        // Written before the shifts below, so that the quad of c moves down together with the rest
        // of its word.
        commit();
        FixLineOffset(m_WidthBeforeSpaces, m_LineStart, m_WordStart - m_LineStart);
        m_MaxLineWidth = std::max(m_MaxLineWidth, m_WordStartX);
        m_Pen.y += finished;
        // Carries the word to the start of the next line. If it began at x 80 with the pen at 110
        // and the finished line is 20 high, its quads move by (-80, 20) and the pen ends at 30.
        Offset(Vector2f(-m_WordStartX, finished), m_WordStart, i - m_WordStart + 1, true);
        m_Pen.x -= m_WordStartX;
        m_LineWidth = m_WordWidth;
        // The word now opens the line, so m_WordStart equals m_LineStart. If the same word
        // overflows again, it is broken before the character that does not fit.
        m_LineStart = m_WordStart;
        m_WordStartX = 0;
        m_LineHeight = next;
    }
    else
        commit();

    m_Pen.x += advance;
    m_WordWidth += advance;
    // Spaces join the line width once a character follows them, so spaces at the end of a line do
    // not count towards alignment.
    m_LineWidth += advance + m_PendingSpaceWidth;
    m_PendingSpaceWidth = 0;
    m_PendingSpaceCount = 0;
    m_PrevChar = c;
    return true;
}

// Makes no wrap test, so spaces may run past the box; the next character triggers the wrap. The
// width before the spaces is kept at the first space of a run: with the pen at 20, two spaces of 5
// leave 20 there and 10 pending.
void NativeTextGenerator::InsertSpace()
{
    const int i = m_CharIndex;
    const float advance = m_Font.GetCharacterWidth(' ', m_Font.IsDynamic() ? SizeInForce() : 0, StyleInForce());
    WriteInvisibleQuad(i);
    m_CharWidths[size_t(i)] = advance;
    if (m_PendingSpaceCount == 0)
        m_WidthBeforeSpaces = m_Pen.x;
    m_PendingSpaceWidth += advance;
    m_PendingSpaceCount += 1;
    m_WordStart = i + 1;
    m_WordWidth = 0;
    m_Pen.x += advance;
    m_WordStartX = m_Pen.x;
}

bool NativeTextGenerator::InsertTab()
{
    const int i = m_CharIndex;
    if (m_PendingSpaceCount == 0)
        m_WidthBeforeSpaces = m_Pen.x;
    // The tab stop is an absolute position that already covers any spaces before it, so they must
    // not be added to the line width again.
    m_PendingSpaceWidth = 0;
    m_PendingSpaceCount = 0;
    // The next stop strictly after the pen: with a tab width of 16, x 10 goes to 16 and x 16 goes
    // to 32.
    const float stop = (std::floor(m_Pen.x / m_TabWidth) + 1) * m_TabWidth;
    if (m_Params.extents.x <= 0 || stop <= m_Params.extents.x)
    {
        m_Pen.x = m_LineWidth = stop;
        WriteInvisibleQuad(i);
        m_WordStart = i + 1;
        m_WordWidth = 0;
        m_WordStartX = m_Pen.x;
        return true;
    }
    // A tab past the box ends the line and takes no room.
    WriteInvisibleQuad(i);
    if (EndLine(true))
        return true;
    m_Fits = false;
    return m_Params.generateOutOfBounds;
}

// Passes false so that the ascent shift moves the quads but leaves the recorded character
// positions where they were. Lines ended by a tab or by wrapping move both.
bool NativeTextGenerator::InsertLineBreak()
{
    WriteInvisibleQuad(m_CharIndex);
    return EndLine(false);
}

// Aligns and records the line up to and including the current character, then starts the next.
// Returns whether another line of this character's height fits. If it does not and text out of
// bounds is not wanted, it returns before the reset, with the pen's y already below the finished
// line.
bool NativeTextGenerator::EndLine(bool moveCursors)
{
    const int i = m_CharIndex;
    FixLineOffset(m_LineWidth, m_LineStart, i - m_LineStart + 1);
    const float ascent = GetFontAscentForSize(m_LineHeight);
    if (ascent != 0)
        Offset(Vector2f(0, ascent), m_LineStart, i - m_LineStart + 1, moveCursors);
    m_LineStarts.push_back(m_LineStart);
    m_LineHeights.push_back(m_LineHeight);
    m_MaxLineWidth = std::max(m_MaxLineWidth, m_LineWidth);
    m_Pen.y += m_LineHeight;
    const bool fits = !(m_Pen.y + m_CharLineHeights[size_t(i)] > m_Params.extents.y);
    if (!fits && !m_Params.generateOutOfBounds)
        return false;
    m_LineHeight = m_BaseLineHeight;
    m_Pen.x = 0;
    m_LineWidth = 0;
    m_PendingSpaceWidth = 0;
    m_PendingSpaceCount = 0;
    // m_WordStartX may keep an old value here: while both starts are equal, InsertCharacter sets
    // it anew before using it.
    m_WordStart = m_LineStart = i + 1;
    return fits;
}

// Lines are laid out from x 0, so centring moves them left by half the width and right alignment
// by the full width. The recorded positions always move along.
void NativeTextGenerator::FixLineOffset(float width, int first, int count)
{
    float dx = 0;
    if (m_Params.alignment == kAlignCenter)
        dx = m_Params.pixelCorrect ? std::floor(-width / 2 + 0.5f) : -width / 2;
    else if (m_Params.alignment == kAlignRight)
        dx = -width;
    if (dx != 0)
        Offset(Vector2f(dx, 0), first, count, true);
}

// Shifts the quads of a range of characters, limited to the slots that exist including the end
// slot. A count of 0 or less does nothing. The pen is not touched, so callers that need it moved
// do so themselves.
void NativeTextGenerator::Offset(const Vector2f& offset, int first, int count, bool moveCursors)
{
    first = std::max(first, 0);
    count = std::min(count, m_CharCount + 1 - first);
    for (int k = first; k < first + count; ++k)
    {
        for (int v = 0; v < 4; ++v)
        {
            Vector3f& p = m_Vertices[size_t(k) * 4 + size_t(v)].position;
            p.x += offset.x;
            p.y += offset.y;
        }
        if (moveCursors)
        {
            m_CharPositions[size_t(k)].x += offset.x;
            m_CharPositions[size_t(k)].y += offset.y;
        }
    }
}

// How far a line must move down beyond the ascent of the font's own size. A fixed font uses the
// height above the base line height. A dynamic font turns the height back into a size: ascent 12,
// font size 16 and size 24 give 12 x (1.5 - 1) = 6. Smaller sizes give a negative shift.
float NativeTextGenerator::GetFontAscentForSize(float lineHeight) const
{
    if (!m_Font.IsDynamic())
        return lineHeight - m_BaseLineHeight;
    const int fontSize = m_Font.GetFontSize();
    if (fontSize == 0 || m_Font.GetLineSpacing() == 0)
        return 0;
    const float spacing = m_Params.lineSpacing != 0 ? lineHeight / m_Params.lineSpacing : 0;
    const float size = m_Font.GetFontSizeFromSpacing(spacing);
    return Snap(m_Font.GetAscent() * (size / float(fontSize) - 1));
}

// The height is the pen's y, which has advanced by the height of each finished line. The left edge
// depends on the alignment, because aligned lines extend to the left of x 0.
Rectf NativeTextGenerator::GetBounds() const
{
    const float w = Snap(m_MaxLineWidth);
    float x = 0;
    if (m_Params.alignment == kAlignCenter)
        x = m_Params.pixelCorrect ? -std::floor(w / 2 + 0.5f) : -w / 2;
    else if (m_Params.alignment == kAlignRight)
        x = -w;
    return Rectf(x, 0, w, m_Pen.y);
}

// Converts UTF-8 to UTF-16 and never fails: malformed bytes become U+FFFD and each round consumes
// at least one byte. No sequence yields more units than it has bytes, so the reserved size is
// enough.
std::u16string DecodeUTF8Lenient(std::string_view utf8)
{
    std::u16string out;
    out.reserve(utf8.size());
    const auto byte = [&](size_t k) { return uint8_t(utf8[k]); };
    size_t p = 0;
    while (p < utf8.size())
    {
        const uint8_t lead = byte(p);
        if (lead < 0x80)
        {
            out.push_back(char16_t(lead));
            ++p;
            continue;
        }
        int length = 0;
        uint32_t code = 0;
        uint8_t low = 0x80;
        uint8_t high = 0xBF;
        // Leads C0 and C1 could only start overlong forms. They, stray continuation bytes and
        // leads above F4 match no branch, keep length 0 and are replaced one byte at a time.
        if (lead >= 0xC2 && lead <= 0xDF)
        {
            length = 2;
            code = lead & 0x1F;
        }
        else if (lead >= 0xE0 && lead <= 0xEF)
        {
            length = 3;
            code = lead & 0x0F;
            if (lead == 0xE0)
                low = 0xA0;  // overlong
            else if (lead == 0xED)
                high = 0x9F;  // surrogates
        }
        else if (lead >= 0xF0 && lead <= 0xF4)
        {
            length = 4;
            code = lead & 0x07;
            // After F0 a lower second byte would be overlong, and after F4 a higher one would pass
            // U+10FFFF.
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        }
        size_t k = 1;
        bool ok = length != 0;
        for (; ok && k < size_t(length); ++k)
        {
            if (p + k >= utf8.size())
            {
                ok = false;
                break;
            }
            const uint8_t b = byte(p + k);
            // The narrowed range applies to the second byte alone; later ones take the full
            // continuation range.
            const uint8_t min = k == 1 ? low : 0x80;
            const uint8_t max = k == 1 ? high : 0xBF;
            if (b < min || b > max)
            {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits: E2 82 AC goes from 2 to 0x82 to 0x20AC.
            code = (code << 6) | (b & 0x3F);
        }
        if (!ok)
        {
            // The maximal valid prefix stands for one replacement.
            out.push_back(u'\uFFFD');
            // For E2 82 41 the loop stops at k = 2, so two bytes become one replacement and 41 is
            // then read as a letter of its own.
            p += std::max<size_t>(k, 1);
            continue;
        }
        if (code >= 0x10000)
        {
            // Forms a surrogate pair: U+1F600 leaves 0xF600, which gives D83D and DE00.
            code -= 0x10000;
            out.push_back(char16_t(0xD800 + (code >> 10)));
            out.push_back(char16_t(0xDC00 + (code & 0x3FF)));
        }
        else
            out.push_back(char16_t(code));
        p += size_t(length);
    }
    return out;
}

// Anchors 0 to 8 number a grid row by row, so 5 is the right column of the middle row; other
// values add no anchor offset. With extents (100, 40), height difference 10, anchor 4 and pivot
// (0.5, 0.5), the anchor gives (50, 5) and the result is (0, -15).
Vector3f GetTextOffset(const Vector2f& extents, float heightDifference, int anchor, const Vector2f& pivot, bool snap)
{
    float x = 0;
    float y = 0;
    if (anchor >= 0 && anchor <= 8)
    {
        const int column = anchor % 3;
        const int row = anchor / 3;
        x = column == 0 ? 0 : column == 1 ? extents.x / 2 : extents.x;
        y = row == 0 ? 0 : row == 1 ? heightDifference / 2 : heightDifference;
        if (snap)
        {
            x = std::floor(x + 0.5f);
            y = std::floor(y + 0.5f);
        }
    }
    // The pivot is subtracted after snapping, so its share is not rounded. Its y runs opposite to
    // the text's: a pivot.y of 1 leaves y unchanged.
    x -= pivot.x * extents.x;
    y -= (1 - pivot.y) * extents.y;
    return Vector3f(x, y, 0);
}
}  // namespace TextRenderingPrivate
