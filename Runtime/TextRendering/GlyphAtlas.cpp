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
struct Span
{
    int start;
    int length;
};
Span AlongX(const IntRect& r)
{
    return {r.x, r.width};
}
Span AlongY(const IntRect& r)
{
    return {r.y, r.height};
}
// Where a free rectangle sliding towards 0 on one axis stops: at the far
// edge of the nearest packed rectangle before it that shares some of the
// other axis, at 1 at the least.
template <Span (*along)(const IntRect&), Span (*across)(const IntRect&)>
int SlideStop(const std::vector<IntRect>& used, const IntRect& r)
{
    const Span a = along(r);
    const Span c = across(r);
    int stop = 1;
    for (const IntRect& u : used)
    {
        const Span ua = along(u);
        const Span uc = across(u);
        if (uc.start < c.start + c.length && c.start < uc.start + uc.length && ua.start + ua.length <= a.start)
            stop = std::max(stop, ua.start + ua.length);
    }
    return stop;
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
                rect.x = SlideStop<&AlongX, &AlongY>(m_UsedRects, rect);
            if (rect.y >= 2)
                rect.y = SlideStop<&AlongY, &AlongX>(m_UsedRects, rect);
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
