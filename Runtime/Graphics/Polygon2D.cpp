/*
 * Holds a polygon's paths in m_Paths and lets them be reset, resized, replaced one at a time or
 * rebuilt from a sprite. Resizing the list can move or destroy paths, so a reference from GetPath
 * must not be kept across these calls.
 */
#include "Runtime/Graphics/Polygon2D.h"

#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Utilities/LogAssert.h"

Polygon2D::Polygon2D()
{
    Reset();
}

void Polygon2D::Reset()
{
    m_Paths.resize(1);
    Path& square = m_Paths[0];
    square.clear();
    square.reserve(4);
    square.push_back(Vector2f(-1, -1));
    square.push_back(Vector2f(-1, 1));
    square.push_back(Vector2f(1, 1));
    square.push_back(Vector2f(1, -1));
}

void Polygon2D::SetPathCount(int count)
{
    // Negative counts act as 0. Growing adds empty paths and keeps the present ones.
    m_Paths.resize(count > 0 ? static_cast<size_t>(count) : 0);
}

void Polygon2D::SetPath(int index, const Path& path)
{
    if (index == 0 && m_Paths.empty())
        m_Paths.resize(1);
    else if (index < 0 || index >= GetPathCount())
    {
        ErrorString("Failed setting path. Index is out of bounds.");
        return;
    }
    Path& target = m_Paths[static_cast<size_t>(index)];
    // The argument may be this very path, obtained from GetPath.
    if (&target != &path)
        target = path;
}

size_t Polygon2D::GetTotalPointCount() const
{
    size_t total = 0;
    for (const Path& path : m_Paths)
        total += path.size();
    return total;
}

void Polygon2D::GenerateFrom(Sprite* sprite, const Vector2f& offset, float detail, uint8_t alphaTolerance,
                             bool holeDetection)
{
    // Old paths go before the null check, so a null sprite leaves none.
    while (!m_Paths.empty())
        m_Paths.pop_back();
    if (sprite == nullptr)
        return;
    sprite->GenerateOutline(detail, alphaTolerance, holeDetection, m_Paths, 0);
    if (offset.x == 0 && offset.y == 0)
        return;
    for (Path& path : m_Paths)
        for (Vector2f& point : path)
            point = Vector2f(point.x + offset.x, point.y + offset.y);
}
