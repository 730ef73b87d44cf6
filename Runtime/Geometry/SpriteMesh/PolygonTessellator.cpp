#include "Runtime/Geometry/SpriteMesh/PolygonTessellator.h"

#include <GL/glu.h>

#include <cstdint>

namespace
{
// The tessellator hands each vertex back by its data pointer: here the
// vertex's index in the output, carried in the pointer.
void* IndexData(size_t index)
{
    return reinterpret_cast<void*>(static_cast<intptr_t>(index));
}

int DataIndex(void* data)
{
    return static_cast<int>(reinterpret_cast<intptr_t>(data));
}

extern "C" {
// With an edge-flag callback the tessellator emits separate triangles only.
void GLAPIENTRY TessBegin(GLenum, void*) {}
void GLAPIENTRY TessEnd(void*) {}
void GLAPIENTRY TessEdgeFlag(GLboolean, void*) {}

void GLAPIENTRY TessVertex(void* vertex, void* user)
{
    static_cast<PolygonTessellator::Output*>(user)->triangles->push_back(DataIndex(vertex));
}

void GLAPIENTRY TessCombine(GLdouble coords[3], void*[4], GLfloat[4], void** out, void* user)
{
    PolygonTessellator::Output& output = *static_cast<PolygonTessellator::Output*>(user);
    output.vertices->push_back(Vector2f(float(coords[0]), float(coords[1])));
    *out = IndexData(output.vertices->size() - 1);
}

void GLAPIENTRY TessError(GLenum, void* user)
{
    static_cast<PolygonTessellator::Output*>(user)->failed = true;
}
}

using TessCallback = void(GLAPIENTRY*)();
}  // namespace

void PolygonTessellator::AddContour(const Vector2f* points, size_t count)
{
    if (count != 0)
        m_Contours.emplace_back(points, points + count);
}

bool PolygonTessellator::Tessellate()
{
    m_Vertices.clear();
    m_Triangles.clear();
    GLUtesselator* tess = gluNewTess();
    if (tess == nullptr)
        return false;
    Output output{&m_Vertices, &m_Triangles, false};
    gluTessCallback(tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<TessCallback>(&TessBegin));
    gluTessCallback(tess, GLU_TESS_END_DATA, reinterpret_cast<TessCallback>(&TessEnd));
    gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<TessCallback>(&TessEdgeFlag));
    gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<TessCallback>(&TessVertex));
    gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<TessCallback>(&TessCombine));
    gluTessCallback(tess, GLU_TESS_ERROR_DATA, reinterpret_cast<TessCallback>(&TessError));
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
    gluTessNormal(tess, 0, 0, 1);
    // The coordinates must stay where they are until the polygon ends.
    size_t total = 0;
    for (const std::vector<Vector2f>& contour : m_Contours)
        total += contour.size();
    std::vector<GLdouble> coords(total * 3);
    m_Vertices.reserve(total);
    gluTessBeginPolygon(tess, &output);
    for (const std::vector<Vector2f>& contour : m_Contours)
    {
        gluTessBeginContour(tess);
        for (const Vector2f& p : contour)
        {
            const size_t index = m_Vertices.size();
            GLdouble* at = &coords[index * 3];
            at[0] = p.x;
            at[1] = p.y;
            at[2] = 0;
            m_Vertices.push_back(p);
            gluTessVertex(tess, at, IndexData(index));
        }
        gluTessEndContour(tess);
    }
    gluTessEndPolygon(tess);
    gluDeleteTess(tess);
    if (output.failed || m_Triangles.size() % 3 != 0)
    {
        m_Vertices.clear();
        m_Triangles.clear();
        return false;
    }
    return true;
}
