// Triangulates closed 2D contours under the non-zero (or odd) winding rule:
// our small adapter over the GLU tessellator (the algorithm the sprite
// meshes' libtess2 derives from). Triangles come out counter-clockwise (y
// up); crossings get vertices of their own. It can also hand out convex
// polygons of a bounded size, as libtess2's polygon output does: the
// triangles merged greedily with their neighbours while the piece stays
// convex.
#pragma once

#include <cstddef>
#include <vector>

#include "Runtime/Math/Vector2.h"

class PolygonTessellator
{
public:
    enum class WindingRule
    {
        kNonZero,
        kOdd,  // a contour inside another is a hole
    };

    void SetWindingRule(WindingRule rule) { m_Winding = rule; }
    void AddContour(const Vector2f* points, size_t count);
    // False when the tessellator reports an error (nothing is output then).
    bool Tessellate();
    // Tessellate, then merge into counter-clockwise convex polygons of at
    // most maxVertices (3 or more) each.
    bool TessellatePolygons(int maxVertices);
    // Vertex indices of each polygon, after TessellatePolygons.
    const std::vector<std::vector<int>>& GetPolygons() const { return m_Polygons; }
    const std::vector<Vector2f>& GetVertices() const { return m_Vertices; }
    // Three vertex indices a triangle.
    const std::vector<int>& GetTriangles() const { return m_Triangles; }

    // What the tessellator's callbacks fill; public for them alone.
    struct Output
    {
        std::vector<Vector2f>* vertices;
        std::vector<int>* triangles;
        bool failed;
    };

private:
    std::vector<std::vector<Vector2f>> m_Contours;
    std::vector<Vector2f> m_Vertices;
    std::vector<int> m_Triangles;
    std::vector<std::vector<int>> m_Polygons;
    WindingRule m_Winding = WindingRule::kNonZero;
};
