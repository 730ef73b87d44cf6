/*
 * Feeds the stored contours to the GLU tessellator, whose callbacks append vertices and triangle
 * indices through an Output that points at the object's own vectors. TessellatePolygons runs that
 * step first, then joins triangles across shared edges while the result stays convex and within
 * the size limit. Vertices are referred to by index throughout, so the vertex vector may grow
 * during the run. The contours are kept afterwards, so a later call tessellates them again
 * together with any added since.
 */
#include "Runtime/Geometry/SpriteMesh/PolygonTessellator.h"

#include <GL/glu.h>

#include <cstdint>

namespace
{
// The tessellator hands each vertex back by its data pointer: here the
// vertex's index in the output, carried in the pointer.
void* IndexData(size_t index)
{
    // Index 0 turns into a null pointer; the value is just a number in transit and is not
    // dereferenced here.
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

// Three successive calls make one triangle, so appending is enough. Strips or fans would need the
// primitive type, which TessBegin ignores.
void GLAPIENTRY TessVertex(void* vertex, void* user)
{
    static_cast<PolygonTessellator::Output*>(user)->triangles->push_back(DataIndex(vertex));
}

// Called where edges cross or vertices coincide. The new point joins the output and its index goes
// back through out, to arrive later in TessVertex; the weights are unused because a vertex carries
// nothing but its position.
void GLAPIENTRY TessCombine(GLdouble coords[3], void*[4], GLfloat[4], void** out, void* user)
{
    PolygonTessellator::Output& output = *static_cast<PolygonTessellator::Output*>(user);
    output.vertices->push_back(Vector2f(float(coords[0]), float(coords[1])));
    *out = IndexData(output.vertices->size() - 1);
}

// GLU reports errors through this callback rather than a return value, so the flag is kept for
// Tessellate to read once the polygon has ended.
void GLAPIENTRY TessError(GLenum, void* user)
{
    static_cast<PolygonTessellator::Output*>(user)->failed = true;
}
}

using TessCallback = void(GLAPIENTRY*)();

// Walks the loop and requires every turn to be to the left: (0,0), (1,0), (1,1) gives a cross
// product of 1. Zero is accepted, so collinear vertices may remain, while a clockwise turn fails.
bool IsConvex(const std::vector<Vector2f>& vertices, const std::vector<int>& loop)
{
    const size_t n = loop.size();
    for (size_t i = 0; i < n; ++i)
    {
        const Vector2f& a = vertices[size_t(loop[i])];
        const Vector2f& b = vertices[size_t(loop[(i + 1) % n])];
        const Vector2f& c = vertices[size_t(loop[(i + 2) % n])];
        const float cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        if (cross < 0)
            return false;
    }
    return true;
}

// p and q share the edge p[a] -> p[a+1] as q[b+1] -> q[b]: p's loop from
// p[a+1] round to p[a], then q's vertices strictly between.
std::vector<int> Merge(const std::vector<int>& p, size_t a, const std::vector<int>& q, size_t b)
{
    // For example p = {0, 1, 2} with a = 1 and q = {2, 1, 3} with b = 0 share the edge 1-2 and
    // give {2, 0, 1, 3}. The two shared vertices are taken from p alone, hence the 2 subtracted
    // from the size.
    std::vector<int> merged;
    merged.reserve(p.size() + q.size() - 2);
    for (size_t i = 0; i < p.size(); ++i)
        merged.push_back(p[(a + 1 + i) % p.size()]);
    for (size_t i = 0; i + 2 < q.size(); ++i)
        merged.push_back(q[(b + 2 + i) % q.size()]);
    return merged;
}

// The index in q of the edge running v -> u, or q.size().
size_t FindReverseEdge(const std::vector<int>& q, int u, int v)
{
    // Pieces wound the same way run along a shared edge in opposite directions, so a neighbour is
    // found by looking for the edge reversed.
    for (size_t i = 0; i < q.size(); ++i)
    {
        if (q[i] == v && q[(i + 1) % q.size()] == u)
            return i;
    }
    return q.size();
}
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
    gluTessProperty(tess, GLU_TESS_WINDING_RULE,
                    m_Winding == WindingRule::kOdd ? GLU_TESS_WINDING_ODD : GLU_TESS_WINDING_NONZERO);
    // A fixed normal keeps the output counter-clockwise whatever the contours' direction;
    // otherwise GLU would derive one from the points and could face the other way.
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
            // The index also selects the slot in coords, so m_Vertices must hold nothing but the
            // points fed so far.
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

bool PolygonTessellator::TessellatePolygons(int maxVertices)
{
    // Cleared before tessellating, so a failure leaves no polygons from an earlier call.
    m_Polygons.clear();
    if (!Tessellate())
        return false;
    for (size_t i = 0; i < m_Triangles.size(); i += 3)
        m_Polygons.push_back({m_Triangles[i], m_Triangles[i + 1], m_Triangles[i + 2]});
    // Each piece takes in its neighbours in turn, as long as the union stays
    // convex and small enough; merged-away pieces are left empty.
    for (size_t i = 0; i < m_Polygons.size(); ++i)
    {
        bool merged = true;
        while (merged && !m_Polygons[i].empty())
        {
            // A merge changes the piece's edges and their positions, so the scan ends and restarts
            // from its first edge; the piece is finished when a full pass merges nothing.
            merged = false;
            std::vector<int>& piece = m_Polygons[i];
            for (size_t a = 0; a < piece.size() && !merged; ++a)
            {
                const int u = piece[a];
                const int v = piece[(a + 1) % piece.size()];
                for (size_t j = 0; j < m_Polygons.size() && !merged; ++j)
                {
                    std::vector<int>& other = m_Polygons[j];
                    // The sum less 2 is the size after merging: two triangles make a quad, 3 + 3 -
                    // 2 = 4, so a limit of 3 leaves the triangles as they are.
                    if (j == i || other.empty() || piece.size() + other.size() - 2 > size_t(maxVertices))
                        continue;
                    const size_t b = FindReverseEdge(other, u, v);
                    if (b == other.size())
                        continue;
                    std::vector<int> candidate = Merge(piece, a, other, b);
                    if (!IsConvex(m_Vertices, candidate))
                        continue;
                    piece = std::move(candidate);
                    // Emptied rather than erased, because erasing here would shift the elements
                    // that piece, other and the loop indices refer to.
                    other.clear();
                    merged = true;
                }
            }
        }
    }
    std::erase_if(m_Polygons, [](const std::vector<int>& polygon) { return polygon.empty(); });
    return true;
}
