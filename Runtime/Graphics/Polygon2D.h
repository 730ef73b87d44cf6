// The outline of a 2D polygon shape as a list of closed paths in local units
// (the last point joins the first). A new or reset polygon is one 2 x 2
// square around the origin; a polygon can also take a sprite's alpha outline.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Math/Vector2.h"

class Sprite;

class Polygon2D
{
public:
    using Path = dynamic_array<Vector2f>;

    Polygon2D();
    void Reset();
    int GetPathCount() const { return static_cast<int>(m_Paths.size()); }
    void SetPathCount(int count);
    const Path& GetPath(int index) const { return m_Paths[static_cast<size_t>(index)]; }
    // Index 0 of a polygon without paths makes the first path; any other index
    // outside the paths is refused (logged) and nothing changes.
    void SetPath(int index, const Path& path);
    size_t GetTotalPointCount() const;
    // The sprite's alpha outlines (extrusion 0), moved by the offset. A sprite
    // whose pixels cannot be read leaves no paths.
    void GenerateFrom(Sprite* sprite, const Vector2f& offset, float detail, uint8_t alphaTolerance,
                      bool holeDetection);

private:
    std::vector<Path> m_Paths;
};
