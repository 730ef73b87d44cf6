// Lays a UTF-16 text out with one font: a quad per character, words wrapped
// inside a box, lines aligned, tabs stepped, rich-text tags applied. One
// generator serves one layout: construct, Setup, ProcessString, then read
// the outputs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/TextRendering/TextFormatting.h"
#include "Runtime/UI/UIVertex.h"

namespace TextRenderingPrivate
{
class Font;

// 16-bit indices bound a text: 4 vertices a character and one quad more for
// the closing line break.
constexpr int kMaxTextCharacters = 16382;

enum TextAlignment
{
    kAlignLeft = 0,
    kAlignCenter = 1,
    kAlignRight = 2,
};

struct TextGenerationParams
{
    ColorRGBA32 color = ColorRGBA32(255, 255, 255, 255);
    int fontSize = 0;  // 0: the font's own
    Vector2f extents = Vector2f(0, 0);  // a width of 0 or less never wraps
    bool richText = false;
    unsigned int style = 0;
    float lineSpacing = 1.0f;
    int alignment = kAlignLeft;
    int tabSize = 4;  // in spaces
    bool pixelCorrect = false;
    float scale = 1.0f;  // of the font size and of every size tag
    bool generateOutOfBounds = false;
};

class NativeTextGenerator
{
public:
    NativeTextGenerator(std::u16string_view text, Font& font, const TextGenerationParams& params,
                        std::vector<UI::UIVertex>& vertices);

    // False when the box is lower than one line.
    bool Setup();
    // False when the text did not fit the box.
    bool ProcessString();
    Rectf GetBounds() const;

    int GetCharacterCount() const { return m_CharCount; }
    int GetMaterialCount() const { return m_MaterialCount; }
    int GetVerticesWritten() const { return m_VerticesWritten; }
    int GetWorkingSize() const { return m_WorkingSize; }
    float GetLineHeight() const { return m_LineHeight; }
    const std::vector<uint16_t>& GetIndices(int material) const { return m_Indices[material]; }
    std::vector<uint16_t>& GetIndices(int material) { return m_Indices[material]; }
    // One entry per character and one for the closing line break.
    const std::vector<Vector2f>& GetCursorPositions() const { return m_CharPositions; }
    const std::vector<float>& GetCharacterWidths() const { return m_CharWidths; }
    const std::vector<int>& GetLineStarts() const { return m_LineStarts; }
    const std::vector<float>& GetLineHeights() const { return m_LineHeights; }

private:
    void ProcessFormatForPosition();
    bool InsertCharacter(char16_t c);
    void InsertSpace();
    bool InsertTab();
    bool InsertLineBreak();
    // Ends the line at the current position; cursor positions take the
    // ascent shift only when moveCursors is set.
    bool EndLine(bool moveCursors);
    void FixLineOffset(float width, int first, int count);
    void Offset(const Vector2f& offset, int first, int count, bool moveCursors);
    float GetFontAscentForSize(float lineHeight) const;
    float LineHeightForSize(int size) const;
    float Snap(float v) const;
    int SizeInForce() const;
    unsigned int StyleInForce() const;
    void WriteInvisibleQuad(int index);
    void AddQuadIndices(int firstVertex, int material);
    void StopAt(int index);

    std::u16string m_Text;
    Font& m_Font;
    TextGenerationParams m_Params;
    std::vector<UI::UIVertex>& m_Vertices;
    int m_WorkingSize = 0;
    float m_TabWidth = 0;

    std::vector<TextFormatChange> m_Format;
    size_t m_FormatIndex = 0;
    FormatStack m_FormatStack;
    int m_CharIndex = 0;
    int m_CharCount = 0;
    int m_PrevChar = -1;
    Vector3f m_Pen;
    int m_LineStart = 0;
    int m_WordStart = 0;
    float m_LineHeight = 0;
    float m_BaseLineHeight = 0;
    float m_LineWidth = 0;
    float m_WordWidth = 0;
    float m_WidthBeforeSpaces = 0;
    float m_WordStartX = 0;
    float m_PendingSpaceWidth = 0;
    int m_PendingSpaceCount = 0;
    float m_MaxLineWidth = 0;
    bool m_Fits = true;
    bool m_SetUp = false;
    int m_MaterialCount = 1;
    int m_VerticesWritten = 0;
    std::vector<uint16_t> m_Indices[kMaxTextMaterials];
    std::vector<float> m_CharLineHeights;
    std::vector<Vector2f> m_CharPositions;
    std::vector<float> m_CharWidths;
    std::vector<int> m_LineStarts;
    std::vector<float> m_LineHeights;
};

// Where a text's origin goes in a box of extents with the anchor (0 upper
// left … 8 lower right) and pivot; heightDifference is the box height less
// the text's.
Vector3f GetTextOffset(const Vector2f& extents, float heightDifference, int anchor, const Vector2f& pivot, bool snap);

// UTF-8 to UTF-16, each invalid or cut-off sequence as U+FFFD.
std::u16string DecodeUTF8Lenient(std::string_view utf8);
}  // namespace TextRenderingPrivate
