/*
 * Turns a script's request for text into finished vertex, character and line records.
 * GetStringRenderInfo decodes the text, lays it out at one size or at those BestFitSearch
 * proposes, then moves the result to its anchor and flips it so that y grows upwards. Each attempt
 * writes into the same vertex array, so the attempt that runs last must be the one at the size to
 * keep.
 */
#include "Runtime/TextRendering/ScriptingTextGenerator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/NativeTextGenerator.h"

namespace TextRenderingPrivate
{
// Narrows the bounds by the outcome at m_Size and picks the next size between them. A fit becomes
// both the new lower bound and the best so far, so the best only grows from one fit to the next.
bool BestFitSearch::Next(bool fits)
{
    if (fits)
    {
        m_Low = m_Size;
        m_Best = m_Size;
    }
    else
        m_High = m_Size - 1;
    // Happens when the smallest size itself fails: with start and minimum 10, the top drops to 9.
    // Joining the bounds ends the search.
    if (m_High < m_Low)
        m_High = m_Low = m_Min;
    if (m_High == m_Low)
        return false;
    // In double: in float the sum rounds a whole half up to the next size.
    m_Size = m_Low + int(double(m_High - m_Low) / 2.0 + 0.99999994);
    return true;
}

void ScriptingTextGenerator::InitVerts(size_t count)
{
    UI::UIVertex initial;
    initial.normal = Vector3f(0, 0, -1);
    initial.color = ColorRGBA32(255, 255, 255, 255);
    initial.tangent = Vector4f(1, 0, 0, -1);
    vertices.assign(count, initial);
}

void ScriptingTextGenerator::InitCharAndLineInfo(size_t lineCount, size_t characterCount)
{
    lines.assign(lineCount, UILineInfo());
    characters.assign(characterCount, UICharInfo());
}

void ScriptingTextGenerator::GetStringRenderInfo(ScriptingTextGenerator& generator, std::string_view utf8, Font* font,
                                                 ColorRGBA32 color, int fontSize, float lineSpacing, int style,
                                                 bool richText, bool resizeTextForBestFit, int resizeTextMinSize,
                                                 int resizeTextMaxSize, int verticalOverflow, int horizontalOverflow,
                                                 bool updateBounds, int anchor, const Vector2f& extents,
                                                 const Vector2f& pivot, bool, bool generateOutOfBounds)
{
    // Cleared first, so that a return without a font leaves the object marked invalid; its other
    // fields keep their earlier contents.
    generator.valid = false;
    if (font == nullptr)
        return;
    // std::clamp below needs a lower bound that is not above the upper one.
    resizeTextMaxSize = std::max(resizeTextMaxSize, resizeTextMinSize);
    if (anchor < 0 || anchor > 8)
        anchor = 0;
    Vector2f box = extents;
    if (verticalOverflow == kWrapModeOverflow)
        box.y = std::numeric_limits<float>::max();
    if (horizontalOverflow == kWrapModeOverflow)
        box.x = std::numeric_limits<float>::max();
    int startSize = fontSize != 0 ? fontSize : font->GetFontSize();
    if (resizeTextForBestFit)
        startSize = std::clamp(startSize, resizeTextMinSize, resizeTextMaxSize);

    // Decoded once and shared by all attempts. UTF-16 never needs more units than the UTF-8 had
    // bytes, so the byte count bounds the vertices below.
    const std::u16string text = DecodeUTF8Lenient(utf8);
    // The layout never keeps more than its length limit.
    generator.InitVerts(std::min<size_t>(4 * utf8.size() + 4, 4 * size_t(kMaxTextCharacters) + 4));

    TextGenerationParams params;
    params.color = color;
    params.fontSize = startSize;
    params.extents = box;
    params.richText = richText;
    params.style = unsigned(style);
    params.lineSpacing = lineSpacing;
    // Anchors run row by row in threes, so the remainder is the column: 4, middle centre, gives 1
    // for centred lines.
    params.alignment = anchor % 3;
    params.tabSize = 4;
    params.pixelCorrect = true;
    params.generateOutOfBounds = generateOutOfBounds;

    std::optional<NativeTextGenerator> layout;
    int laidOutSize = 0;
    auto layOut = [&](int size) {
        // fontSize stays at startSize and the scale carries the tried size, so size tags shrink
        // along with the text: 25 tried from 40 gives 0.625. A start of 0 must not be divided by.
        params.scale = startSize != 0 ? float(size) / float(startSize) : 1.0f;
        layout.emplace(text, *font, params, generator.vertices);
        laidOutSize = size;
        return layout->Setup() && layout->ProcessString();
    };

    BestFitSearch search(startSize, resizeTextMinSize, resizeTextMaxSize);
    bool fits = layOut(search.GetSize());
    while (resizeTextForBestFit && search.Next(fits))
        fits = layOut(search.GetSize());
    // The last layout already stands when it was at the best size.
    if (resizeTextForBestFit && laidOutSize != search.GetBest())
        layOut(search.GetBest());
    generator.fontSizeUsedForBestFit = laidOutSize;

    const Rectf bounds = layout->GetBounds();
    // A single line taller than the box is not centred or bottom-aligned. It moves to the upper
    // row and keeps its column, so 4 becomes 1.
    if (layout->GetLineHeight() > box.y && anchor >= 3)
        anchor %= 3;
    generator.extents = Vector2f(horizontalOverflow == kWrapModeOverflow && updateBounds ? bounds.width : extents.x,
                                 verticalOverflow == kWrapModeOverflow && updateBounds ? bounds.height : extents.y);
    // Takes the height passed in and not box.y, which is the largest float when the text may
    // overflow vertically.
    const Vector3f offset = GetTextOffset(generator.extents, extents.y - bounds.height, anchor, pivot, true);

    for (UI::UIVertex& v : generator.vertices)
    {
        v.position.x += offset.x;
        // The layout's y grows downwards. The offset is added before the sign changes, here and
        // for the cursors below, so glyphs and cursors stay together.
        v.position.y = -(v.position.y + offset.y);
    }
    const std::vector<Vector2f>& positions = layout->GetCursorPositions();
    const std::vector<float>& widths = layout->GetCharacterWidths();
    const std::vector<int>& starts = layout->GetLineStarts();
    const std::vector<float>& heights = layout->GetLineHeights();
    generator.InitCharAndLineInfo(starts.size(), positions.size());
    for (size_t k = 0; k < positions.size(); ++k)
    {
        generator.characters[k].cursorPos = Vector2f(positions[k].x + offset.x, -(positions[k].y + offset.y));
        generator.characters[k].charWidth = widths[k];
    }
    for (size_t k = 0; k < starts.size(); ++k)
    {
        generator.lines[k].startCharIdx = starts[k];
        const float h = heights[k];
        // Converting a float outside the range of int32_t is undefined, so an infinite or huge
        // height, as an extreme line spacing can give, is stored as 0.
        generator.lines[k].height = std::isfinite(h) && std::fabs(h) < 2e9f ? int32_t(h) : 0;
    }
    generator.vertexCount = layout->GetVerticesWritten();
    generator.valid = true;
}
}  // namespace TextRenderingPrivate
