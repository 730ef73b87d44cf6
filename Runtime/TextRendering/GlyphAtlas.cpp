#include "Runtime/TextRendering/GlyphAtlas.h"

#include <algorithm>
#include <cstdint>

#include "Runtime/Utilities/LogAssert.h"

namespace TextRenderingPrivate
{
namespace
{
// factor x size, held within int for any size a script or a file gives.
int CellSpan(int factor, int size)
{
    return int(std::clamp<int64_t>(int64_t(factor) * size, 0, int64_t(1) << 30));
}
}  // namespace

int NextPowerOfTwo(int value)
{
    int power = 1;
    while (power < value && power < (1 << 30))
        power <<= 1;
    return power;
}

void GlyphAtlas::ResetPackingData()
{
    m_FreePositions.clear();
    m_UsedRects.clear();
    m_NextPosition = m_FreePositions.insert(TexturePosition{0, 0}).first;
}

bool GlyphAtlas::IsRectFree(const IntRect& r) const
{
    if (r.x < 0 || r.y < 0 || r.x + r.width > m_PackingCellSize || r.y + r.height > m_PackingCellSize)
        return false;
    // Newest first: the rectangles packed last lie next to the corners tried next.
    for (auto used = m_UsedRects.rbegin(); used != m_UsedRects.rend(); ++used)
        if (r.x < used->x + used->width && used->x < r.x + r.width && r.y < used->y + used->height &&
            used->y < r.y + r.height)
            return false;
    return true;
}

bool GlyphAtlas::Place(int width, int height, int& atlasX, int& atlasY)
{
    for (;;)
    {
        const bool fromFirst = m_NextPosition == m_FreePositions.begin();
        for (auto it = m_NextPosition; it != m_FreePositions.end(); ++it)
        {
            IntRect rect{it->x, it->y, width, height};
            if (!IsRectFree(rect))
                continue;
            // Pushed left, then up, a pixel at a time while it stays free and
            // does not reach the cell's first column or row: it stops at the
            // nearest packed rectangle in its way, found at once.
            if (rect.x >= 2)
            {
                int stop = 1;
                for (const IntRect& used : m_UsedRects)
                    if (used.y < rect.y + rect.height && rect.y < used.y + used.height &&
                        used.x + used.width <= rect.x)
                        stop = std::max(stop, used.x + used.width);
                rect.x = stop;
            }
            if (rect.y >= 2)
            {
                int stop = 1;
                for (const IntRect& used : m_UsedRects)
                    if (used.x < rect.x + rect.width && rect.x < used.x + used.width &&
                        used.y + used.height <= rect.y)
                        stop = std::max(stop, used.y + used.height);
                rect.y = stop;
            }
            m_UsedRects.push_back(rect);
            m_NextPosition = m_FreePositions.erase(it);
            m_FreePositions.insert(TexturePosition{rect.x + rect.width, rect.y});
            m_FreePositions.insert(TexturePosition{rect.x, rect.y + rect.height});
            const int cellX = m_PackingCellSize * m_PackingCellIndex % m_TextureWidth;
            const int cellY = m_PackingCellSize * (m_PackingCellSize * m_PackingCellIndex / m_TextureWidth);
            atlasX = cellX + rect.x;
            atlasY = cellY + rect.y;
            return true;
        }
        if (!fromFirst)
        {
            m_NextPosition = m_FreePositions.begin();
            continue;
        }
        const int cells = (m_TextureWidth / m_PackingCellSize) * (m_TextureHeight / m_PackingCellSize);
        if (m_PackingCellIndex + 1 >= cells)
            return false;
        ++m_PackingCellIndex;
        ResetPackingData();
    }
}

void GlyphAtlas::Grow(int largestSize)
{
    if (m_TextureWidth < m_TextureHeight)
        m_TextureWidth *= 2;
    else
        m_TextureHeight *= 2;
    m_PackingCellSize = std::min(m_TextureWidth, std::max(m_PackingCellSize, NextPowerOfTwo(CellSpan(4, largestSize))));
}

bool GlyphAtlas::CheckSize(int deviceMaxTextureSize)
{
    const int limit = std::min(deviceMaxTextureSize, kMaxAtlasSide);
    if (m_TextureWidth > limit || m_TextureHeight > limit)
    {
        ErrorString("Failed to generate dynamic font texture, because all the needed characters do not fit onto a "
                    "single texture. Try using less text or a smaller font size.");
        m_TextureWidth = limit;
        m_TextureHeight = limit;
        return false;
    }
    return true;
}

void GlyphAtlas::StartEmpty(int fontSize)
{
    ResetPackingData();
    m_PackingCellIndex = 0;
    m_PackingCellSize = std::min(m_TextureWidth, std::max(m_PackingCellSize, NextPowerOfTwo(CellSpan(8, fontSize))));
}
}  // namespace TextRenderingPrivate
