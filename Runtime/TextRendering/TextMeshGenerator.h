// Text laid out into meshes and kept in a process-wide cache, so a text
// drawn every frame with the same settings is laid out once. An entry lives
// until five frames pass without use, or until the cache is flushed (a
// font atlas rebuilt, the device's resources made again, a level loaded).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"

class Mesh;
namespace UI
{
struct UIVertex;
}

namespace TextRenderingPrivate
{
class Font;
class NativeTextGenerator;

// A lookup with this anchor takes an entry of any anchor and alignment.
constexpr int kAnyTextAnchor = 9;

class TextMeshGenerator
{
public:
    // The entry of the text laid out with the settings; valid for the rest
    // of the frame unless the cache is flushed. A null font is the built-in
    // "Arial.ttf"; null when there is none.
    static TextMeshGenerator* Get(const std::u16string& text, Font* font, int anchor, int alignment, float wrapWidth,
                                  float tabSize, float lineSpacing, bool richText, bool pixelCorrect,
                                  ColorRGBA32 color, int fontSize, int fontStyle);
    // Destroys the entries not used for more than five frames.
    static void GarbageCollect();
    static void Flush();
    static size_t GetCacheSize();

    ~TextMeshGenerator();
    TextMeshGenerator(const TextMeshGenerator&) = delete;
    TextMeshGenerator& operator=(const TextMeshGenerator&) = delete;

    // Where the text's origin goes in the rectangle.
    Vector2f GetTextOffset(const Rectf& rect) const;
    Vector2f GetCursorPosition(const Rectf& rect, int index) const;
    int GetCursorIndexAtPosition(const Rectf& rect, const Vector2f& point) const;

    Mesh* GetMesh() const { return m_Mesh; }
    const Rectf& GetRect() const { return m_Rect; }
    const std::vector<Vector2f>& GetCursorPositions() const { return m_CursorPositions; }
    int GetAnchor() const { return m_Anchor; }
    int GetAlignment() const { return m_Alignment; }
    bool GetPixelCorrect() const { return m_PixelCorrect; }
    int GetLastUsedFrame() const { return m_LastUsedFrame; }

private:
    TextMeshGenerator() = default;
    void Generate(Font& font);
    void SetMeshData(const NativeTextGenerator& generator, const std::vector<UI::UIVertex>& vertices);

    PPtr<Font> m_Font;
    std::u16string m_Text;
    int m_Anchor = 0;
    int m_Alignment = 0;
    float m_WrapWidth = 0;
    float m_TabSize = 4;
    float m_LineSpacing = 1;
    bool m_RichText = true;
    bool m_PixelCorrect = false;
    ColorRGBA32 m_Color;
    int m_FontSize = 0;
    int m_FontStyle = 0;

    Mesh* m_Mesh = nullptr;
    int32_t m_MeshID = 0;
    Rectf m_Rect = Rectf(0, 0, 0, 0);
    std::vector<Vector2f> m_CursorPositions;
    int m_LastUsedFrame = 0;
};
}  // namespace TextRenderingPrivate
