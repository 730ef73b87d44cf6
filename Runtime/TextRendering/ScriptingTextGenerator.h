// The native side of the script-facing text generator: a layout with best
// fit, overflow modes and anchoring in a box, kept as the vertex, character
// and line records scripts copy out.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/UI/UIVertex.h"

namespace TextRenderingPrivate
{
class Font;

struct UICharInfo
{
    Vector2f cursorPos;
    float charWidth = 0;
};
static_assert(sizeof(UICharInfo) == 12, "scripts read UICharInfo arrays as 12-byte records");

struct UILineInfo
{
    int32_t startCharIdx = 0;
    int32_t height = 0;
};
static_assert(sizeof(UILineInfo) == 8, "scripts read UILineInfo arrays as 8-byte records");

enum WrapMode
{
    kWrapModeWrap = 0,  // horizontal: wrap; vertical: truncate
    kWrapModeOverflow = 1,
};

// The sizes best fit lays out: a bisection between the bounds, from the
// starting size. When no size fits, the starting size stands.
class BestFitSearch
{
public:
    BestFitSearch(int start, int min, int max) : m_Size(start), m_Low(min), m_High(max), m_Best(start), m_Min(min) {}
    int GetSize() const { return m_Size; }
    int GetBest() const { return m_Best; }
    // Takes the outcome of a layout at GetSize(); false once the search is
    // over, with GetBest() the size to keep.
    bool Next(bool fits);

private:
    int m_Size;
    int m_Low;
    int m_High;
    int m_Best;
    int m_Min;
};

struct ScriptingTextGenerator
{
    std::vector<UI::UIVertex> vertices;
    std::vector<UICharInfo> characters;
    std::vector<UILineInfo> lines;
    bool valid = false;
    Vector2f extents = Vector2f(0, 0);
    int vertexCount = 0;
    int fontSizeUsedForBestFit = 0;

    // Every vertex at the origin with the canvas's normal, tangent and white.
    void InitVerts(size_t count);
    void InitCharAndLineInfo(size_t lineCount, size_t characterCount);

    // Lays UTF-8 text out (invalid sequences become U+FFFD); no font leaves
    // the generator invalid.
    static void GetStringRenderInfo(ScriptingTextGenerator& generator, std::string_view utf8, Font* font,
                                    ColorRGBA32 color, int fontSize, float lineSpacing, int style, bool richText,
                                    bool resizeTextForBestFit, int resizeTextMinSize, int resizeTextMaxSize,
                                    int verticalOverflow, int horizontalOverflow, bool updateBounds, int anchor,
                                    const Vector2f& extents, const Vector2f& pivot, bool alignByGeometry,
                                    bool generateOutOfBounds);
};
}  // namespace TextRenderingPrivate
