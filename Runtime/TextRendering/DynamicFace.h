// One FreeType face over font file bytes the face keeps: its family and
// style, and the glyph bitmaps it rasterises for the atlas.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Math/Rect.h"

struct FT_FaceRec_;

namespace TextRenderingPrivate
{
// Style bits of a request and of a face.
enum : uint32_t
{
    kStyleBold = 1,
    kStyleItalic = 2,
};

// A rasterised glyph: tight 8-bit coverage, rows top to bottom.
struct GlyphBitmap
{
    int width = 0;
    int height = 0;
    // (left, top - ascent, width, -height) from the pen, in pixels.
    Rectf vert = Rectf(0, 0, 0, 0);
    int advance = 0;
    bool flipped = false;
    std::vector<uint8_t> pixels;
};

// Font files larger than this are refused before FreeType sees them.
inline constexpr size_t kMaxFontFileBytes = 64u << 20;
// No glyph is rasterised larger than the largest atlas side, whatever size
// a script or a file asks for.
inline constexpr int kMaxGlyphSize = 4096;
// The whole file, or nothing when it cannot be read or is larger than a font
// may be.
std::vector<uint8_t> ReadFontFile(const std::string& path);

// What a font file says of one of its faces (FreeType's style flags:
// italic 1, bold 2; its face flags, 1 meaning scalable).
struct FontFaceMetadata
{
    std::string family;
    std::string styleName;
    int styleFlags = 0;
    int faceFlags = 0;
    int faceCount = 0;
    // The weight class (100 thin to 900 black; 400 regular, 700 bold) where
    // the file tells it.
    int weight = 400;
};

class DynamicFace
{
public:
    // Null, with "Failed to load font from memory" logged, for bytes
    // FreeType cannot open (or more than kMaxFontFileBytes of them).
    static std::unique_ptr<DynamicFace> FromMemory(const uint8_t* bytes, size_t size);
    // Face `index` of a font file, read whole (at most kMaxFontFileBytes);
    // null, silently, when the file cannot be read or opened.
    static std::unique_ptr<DynamicFace> FromFile(const std::string& path, int index);
    // The file's face count and, when the face has a family name, its
    // names and flags; false for files FreeType cannot open.
    static bool ReadMetadata(const std::string& path, int index, FontFaceMetadata& out);
    ~DynamicFace();
    DynamicFace(const DynamicFace&) = delete;
    DynamicFace& operator=(const DynamicFace&) = delete;

    const std::string& GetFamilyName() const { return m_Family; }
    // kStyleBold and kStyleItalic as the face itself has them.
    uint32_t GetStyle() const { return m_Style; }
    bool HasCharacter(uint32_t character) const;
    // Ascent and line height in pixels at a pixel size.
    void GetMetrics(int size, float& ascent, float& lineSpacing) const;

    // The glyph at the size (pixels) and style; bold or italic the face lacks
    // is made by shearing and widening. False, and no bitmap, when the face
    // has no such glyph, the size is not within 1 to kMaxGlyphSize or
    // FreeType fails. Rendering modes: 0 and 3 unhinted,
    // 1 hinted, 2 one bit per pixel; any other logs "Unknown font rendering
    // mode." and renders one bit per pixel.
    bool Rasterize(uint32_t character, int size, uint32_t style, int renderingMode, float ascent,
                   GlyphBitmap& out) const;

private:
    DynamicFace() = default;
    static std::unique_ptr<DynamicFace> Open(std::vector<uint8_t> bytes, int index);
    std::vector<uint8_t> m_Bytes;  // FreeType reads the face from these for its lifetime
    FT_FaceRec_* m_Face = nullptr;
    std::string m_Family;
    uint32_t m_Style = 0;
    mutable int m_Size = 0;  // the pixel size last set on the face
};

// Turns a bitmap wider than tall a quarter turn, as the atlas stores it:
// source (column x, row y) of a W x H bitmap goes to row W - 1 - x, column
// H - 1 - y of the H-wide, W-tall result; the sides swap and flipped is set.
void OrientForAtlas(GlyphBitmap& glyph);
}  // namespace TextRenderingPrivate
