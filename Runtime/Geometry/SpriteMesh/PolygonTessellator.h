// Triangulates closed 2D contours under the non-zero winding rule: our small
// adapter over the GLU tessellator (the algorithm the sprite meshes' libtess2
// derives from). Triangles come out counter-clockwise (y up); crossings get
// vertices of their own.
#pragma once

#include <cstddef>
#include <vector>

#include "Runtime/Math/Vector2.h"

class PolygonTessellator
{
public:
    void AddContour(const Vector2f* points, size_t count);
    // False when the tessellator reports an error (nothing is output then).
    bool Tessellate();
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
};
