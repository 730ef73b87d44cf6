// Where a dynamic font's glyphs go in its single-channel atlas: the atlas is
// cut into square cells filled one after another in row order, and glyph
// rectangles are packed inside the current cell from candidate corners,
// nearest the cell's origin first.
#pragma once

#include <set>
#include <vector>

namespace TextRenderingPrivate
{
struct TexturePosition
{
    int x = 0;
    int y = 0;
};
// By x + y, then the smaller x.
struct TexturePositionOrder
{
    bool operator()(const TexturePosition& a, const TexturePosition& b) const
    {
        return a.x + a.y != b.x + b.y ? a.x + a.y < b.x + b.y : a.x < b.x;
    }
};

struct IntRect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The largest atlas side, whatever the device allows.
inline constexpr int kMaxAtlasSide = 4096;

class GlyphAtlas
{
public:
    GlyphAtlas() { ResetPackingData(); }

    int GetWidth() const { return m_TextureWidth; }
    int GetHeight() const { return m_TextureHeight; }
    int GetCellSize() const { return m_PackingCellSize; }
    int GetCellIndex() const { return m_PackingCellIndex; }

    // Room for a width x height rectangle: its top-left corner in the atlas;
    // false when neither the current cell nor any later one has room.
    bool Place(int width, int height, int& atlasX, int& atlasY);
    // Doubles the smaller side (the height when they are equal); the cell
    // grows to hold glyphs of the largest size.
    void Grow(int largestSize);
    // Starts an empty atlas for glyphs of the font's size. False, with the
    // atlas-size error logged and both sides clamped to the limit (the
    // packing state left as it was), when a side exceeds the device's
    // maximum or kMaxAtlasSide.
    bool Reset(int fontSize, int deviceMaxTextureSize)
    {
        if (!CheckSize(deviceMaxTextureSize))
            return false;
        StartEmpty(fontSize);
        return true;
    }
    // The size check of Reset alone.
    bool CheckSize(int deviceMaxTextureSize);
    // The packing part of Reset alone: the first cell, sized for the font.
    void StartEmpty(int fontSize);

    void ResetPackingData();
    // Inside the cell and clear of every packed rectangle.
    bool IsRectFree(const IntRect& rect) const;

private:
    using Positions = std::set<TexturePosition, TexturePositionOrder>;
    int m_TextureWidth = 256;
    int m_TextureHeight = 256;
    int m_PackingCellSize = 1;
    int m_PackingCellIndex = 0;
    Positions m_FreePositions;
    Positions::iterator m_NextPosition;
    std::vector<IntRect> m_UsedRects;
};

// The smallest power of two at or above the value (1 for values below 2).
int NextPowerOfTwo(int value);
}  // namespace TextRenderingPrivate
