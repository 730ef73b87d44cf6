/*
 * Cuts obstacles out of one baked tile and writes what is left as a new tile blob.
 * CarveNavMeshTile validates the source, unpacks its detail triangles around the tile's centre,
 * turns each record into prisms over the polygons it touches and has DynamicMesh clip the polygons
 * with them. Heights and detail triangles for the cut polygons then come from the unpacked
 * surface, through QueryDetailBVTree and its callbacks. Coordinates stay relative to the centre
 * until the blob is written. The source blob must outlive the call, since SourceTile points into
 * it.
 */
#include "Runtime/AI/Internal/Obstacles/NavMeshTileCarving.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "Runtime/AI/Internal/NavMesh/NavMeshAlloc.h"
#include "Runtime/AI/Internal/NavMesh/NavMeshGeometry.h"
#include "Runtime/AI/Internal/NavMesh/NavMeshTile.h"
#include "Runtime/AI/Internal/Obstacles/CarveHull.h"
#include "Runtime/AI/Internal/Obstacles/DynamicMesh.h"
#include "Runtime/AI/Internal/Obstacles/ObstacleShapes.h"
#include "Runtime/Geometry/Intersection.h"

namespace
{
// Ranges into the arrays of DetailMesh. A polygon's vertices are its own corners first, then its
// extra detail vertices; a nodeCount of 0 means it has no tree and its triangles are scanned one
// by one.
struct DetailMeshPoly
{
    int vertBase, vertCount, triBase, triCount, nodeBase, nodeCount;
    // The bounds of all its vertices, as every record's overlap test asks.
    AABB bounds;
};

// Nodes lie depth first, a parent directly before its first child, so a query can walk the array
// without a stack.
struct DetailMeshBVNode
{
    Vector3f min, max;
    // A leaf's triangle number, or minus the nodes of an inner node's subtree.
    int index;
};

struct DetailMesh
{
    dynamic_array<Vector3f> vertices{kMemTempAlloc};
    dynamic_array<dtDetailTri> tris{kMemTempAlloc};
    dynamic_array<DetailMeshPoly> polys{kMemTempAlloc};
    dynamic_array<DetailMeshBVNode> nodes{kMemTempAlloc};

    // The triangle number counts over the whole mesh, while the corner indices stored in it count
    // from the polygon's vertBase.
    const Vector3f& TriVertex(const DetailMeshPoly& poly, int tri, int corner) const
    {
        return vertices[size_t(poly.vertBase + tris[size_t(tri)].v[corner])];
    }
};

// Triangles of one cut polygon, three indices each, counted from 0 in its own vertices. The
// polygon's corners are not included, so the writer has to shift the indices.
struct ClippedDetailMesh
{
    int poly = -1;
    dynamic_array<Vector3f> vertices{kMemTempAlloc};
    dynamic_array<uint16_t> indices{kMemTempAlloc};
};

class QueryDetailBVTreeCallback
{
public:
    virtual ~QueryDetailBVTreeCallback() = default;
    // Can be called several times per query with up to kBatch triangles, so an implementation has
    // to keep its state between calls. The triangle numbers are mesh-wide and the array is reused
    // after the call.
    virtual void process(const DetailMesh& mesh, const DetailMeshPoly& poly, const int* tris, int count) = 0;
};

const int kBatch = 32;

bool OverlapXZ(const Vector3f& amin, const Vector3f& amax, const Vector3f& bmin, const Vector3f& bmax)
{
    // Boxes that merely touch count as overlapping, and height is ignored.
    return !(amin.x > bmax.x || amax.x < bmin.x || amin.z > bmax.z || amax.z < bmin.z);
}

void QueryDetailBVTree(const DetailMesh& mesh, const DetailMeshPoly& poly, const Vector3f& bmin, const Vector3f& bmax,
                       QueryDetailBVTreeCallback& callback)
{
    int batch[kBatch];
    int n = 0;
    // Triangles are handed over in full batches and the rest at the end: 70 hits arrive as 32, 32
    // and 6.
    auto report = [&](int tri) {
        batch[n++] = tri;
        if (n == kBatch)
        {
            callback.process(mesh, poly, batch, n);
            n = 0;
        }
    };
    if (poly.nodeCount == 0)
    {
        for (int t = 0; t < poly.triCount; ++t)
            report(poly.triBase + t);
    }
    else
    {
        const int end = poly.nodeBase + poly.nodeCount;
        // A missed inner node is skipped with its whole subtree: an index of -5 moves on by five
        // nodes, the node itself included. A hit moves on by one, into its first child.
        for (int i = poly.nodeBase; i < end;)
        {
            const DetailMeshBVNode& node = mesh.nodes[size_t(i)];
            const bool overlap = OverlapXZ(node.min, node.max, bmin, bmax);
            if (node.index >= 0)
            {
                if (overlap)
                    report(poly.triBase + node.index);
                ++i;
            }
            else
                i += overlap ? 1 : -node.index;
        }
    }
    if (n > 0)
        callback.process(mesh, poly, batch, n);
}

struct BVItem
{
    Vector3f min, max;
    int index;
};

// Appends the tree over items[first, end), which must not be empty, and reorders the items on the
// way. Three items give five nodes: the root with -5, a leaf, an inner node with -3 and its two
// leaves.
void Subdivide(dynamic_array<DetailMeshBVNode>& nodes, BVItem* items, int first, int end)
{
    // Kept as a number, because the recursive calls push nodes and may move the array.
    const size_t at = nodes.size();
    DetailMeshBVNode node;
    node.min = items[first].min;
    node.max = items[first].max;
    for (int i = first + 1; i < end; ++i)
    {
        node.min = min(node.min, items[i].min);
        node.max = max(node.max, items[i].max);
    }
    node.index = 0;
    nodes.push_back(node);
    if (end - first == 1)
    {
        nodes[at].index = items[first].index;
        return;
    }
    const Vector3f e = node.max - node.min;
    // Splits along the longest side of the box; on a tie between x and z, x wins.
    int axis = 0;
    if (e.z > e.x && e.z > e.y)
        axis = 2;
    else if (e.x < e.y)
        axis = 1;
    std::sort(items + first, items + end, [axis](const BVItem& a, const BVItem& b) {
        // The sum of min and max is twice the centre, which sorts the same as the centre itself.
        return a.min[axis] + a.max[axis] < b.min[axis] + b.max[axis];
    });
    // With two or more items both halves get at least one, so the recursion ends.
    const int mid = first + (end - first) / 2;
    Subdivide(nodes, items, first, mid);
    Subdivide(nodes, items, mid, end);
    // Known only once both halves are in: the nodes added since this one, itself included.
    nodes[at].index = -int(nodes.size() - at);
}

// Clips each reported triangle to a hull and welds what is left.
class ClipCallback : public QueryDetailBVTreeCallback
{
public:
    // Planes and welder are kept by address and have to outlive the callback.
    ClipCallback(const Plane* planes, int planeCount, VertexWelder<64>& welder)
        : m_Planes(planes), m_PlaneCount(planeCount), m_Welder(welder)
    {
    }
    void process(const DetailMesh& mesh, const DetailMeshPoly& poly, const int* tris, int count) override
    {
        for (int i = 0; i < count; ++i)
        {
            m_Polygon.resize_uninitialized(3);
            for (int c = 0; c < 3; ++c)
                m_Polygon[c] = mesh.TriVertex(poly, tris[i], c);
            HullPolygonIntersection(m_Polygon, m_Planes, m_PlaneCount, m_Scratch);
            // Nothing of the triangle lies inside the hull, so it neither counts as a survivor nor
            // adds points.
            if (m_Polygon.empty())
                continue;
            ++m_Survivors;
            // The indices of this polygon start here. Without CollectFans they just pile up, and
            // the caller uses only the welded points.
            const int firstIndex = int(m_Indices.size());
            for (const Vector3f& v : m_Polygon)
                m_Indices.push_back(m_Welder.AddUnique(v));
            if (m_Fan)
                Fan(firstIndex);
        }
    }
    int Survivors() const { return m_Survivors; }
    void ResetSurvivors() { m_Survivors = 0; }
    // Fan-triangulates every clipped polygon into out (dropping triangles
    // with a repeated index).
    void CollectFans(dynamic_array<uint16_t>* out)
    {
        m_Fan = true;
        m_Out = out;
    }

private:
    void Fan(int firstIndex)
    {
        const int n = int(m_Indices.size()) - firstIndex;
        const int* idx = m_Indices.data() + firstIndex;
        // Indices 5, 6, 7, 8 become the triangles 5-6-7 and 5-7-8. Welding can merge neighbouring
        // corners into one index, and a triangle that repeats an index has no area.
        for (int k = 1; k + 1 < n; ++k)
        {
            const int a = idx[0], b = idx[k], c = idx[k + 1];
            if (a == b || b == c || a == c)
                continue;
            // Indices above 16 bits would be cut short here; CarveNavMeshTile gives up on a
            // polygon with that many vertices before it writes any of them.
            m_Out->push_back(uint16_t(a));
            m_Out->push_back(uint16_t(b));
            m_Out->push_back(uint16_t(c));
        }
        // The fan is out, so the list shrinks back for the next polygon.
        m_Indices.resize_uninitialized(size_t(firstIndex));
    }

    const Plane* m_Planes;
    int m_PlaneCount;
    VertexWelder<64>& m_Welder;
    CarvePolygon3D m_Polygon{kMemTempAlloc};
    CarvePolygon3D m_Scratch{kMemTempAlloc};
    dynamic_array<int> m_Indices{kMemTempAlloc};
    int m_Survivors = 0;
    bool m_Fan = false;
    dynamic_array<uint16_t>* m_Out = nullptr;
};

// Finds the surface height at a point: that of a triangle over or under it, else that of the
// nearest triangle edge in plan. If no triangle is reported, the point keeps its own height.
class PickHeightCallback : public QueryDetailBVTreeCallback
{
public:
    explicit PickHeightCallback(const Vector3f& p) : m_Point(p), m_Height(p.y) {}
    void process(const DetailMesh& mesh, const DetailMeshPoly& poly, const int* tris, int count) override
    {
        for (int i = 0; i < count; ++i)
        {
            const Vector3f& a = mesh.TriVertex(poly, tris[i], 0);
            const Vector3f& b = mesh.TriVertex(poly, tris[i], 1);
            const Vector3f& c = mesh.TriVertex(poly, tris[i], 2);
            float h;
            if (dtClosestHeightPointTriangle(m_Point.GetPtr(), a.GetPtr(), b.GetPtr(), c.GetPtr(), h))
            {
                m_Height = h;
                // Zero means a containing triangle was found, which switches the edge search off
                // for the rest of the query. If several contain the point, the last one reported
                // decides.
                m_Best = 0.0f;
                continue;
            }
            if (!(m_Best > 0.0f))
                continue;
            const Vector3f* corners[3] = {&a, &b, &c};
            for (int e = 0; e < 3; ++e)
            {
                const Vector3f& va = *corners[e];
                const Vector3f& vb = *corners[(e + 1) % 3];
                float t;
                const float d = dtDistancePtSegSqr2D(m_Point.GetPtr(), va.GetPtr(), vb.GetPtr(), t);
                if (d < m_Best)
                {
                    m_Best = d;
                    // Interpolates along the edge: from height 1 to 3 with t = 0.25 gives 1.5.
                    m_Height = va.y + (vb.y - va.y) * t;
                }
            }
        }
    }
    float Height() const { return m_Height; }

private:
    Vector3f m_Point;
    float m_Height;
    float m_Best = std::numeric_limits<float>::infinity();
};

// One infinite or NaN value would spread into the hull planes, so a record with any is left out as
// a whole while the others still cut.
bool FiniteRecord(const NavMeshCarveData& c)
{
    const Vector3f* v[] = {&c.center, &c.extents, &c.xAxis, &c.yAxis, &c.zAxis, &c.bounds.m_Min, &c.bounds.m_Max};
    for (const Vector3f* p : v)
        if (!std::isfinite(p->x) || !std::isfinite(p->y) || !std::isfinite(p->z))
            return false;
    return true;
}

void PolyBounds(const DetailMesh& mesh, const DetailMeshPoly& poly, Vector3f& bmin, Vector3f& bmax)
{
    // Starts inverted, so the first vertex sets both ends.
    bmin = Vector3f::infinityVec;
    bmax = -Vector3f::infinityVec;
    for (int v = 0; v < poly.vertCount; ++v)
    {
        bmin = min(bmin, mesh.vertices[size_t(poly.vertBase + v)]);
        bmax = max(bmax, mesh.vertices[size_t(poly.vertBase + v)]);
    }
}

struct SourceTile
{
    dtMeshHeader header;
    const float* verts;
    const dtPoly* polys;
    const dtPolyDetail* details;
    const float* detailVerts;
    const dtDetailTri* tris;
};

// Copies the header and points at the sections in place. The order, vertices, polygons, details,
// detail vertices, triangles, has to match the order in which CarveNavMeshTile writes them.
void ReadSource(SourceTile& s, const unsigned char* data)
{
    std::memcpy(&s.header, data, sizeof(dtMeshHeader));
    const unsigned char* p = data + sizeof(dtMeshHeader);
    s.verts = reinterpret_cast<const float*>(p);
    p += sizeof(float) * 3 * size_t(s.header.vertCount);
    s.polys = reinterpret_cast<const dtPoly*>(p);
    p += sizeof(dtPoly) * size_t(s.header.polyCount);
    s.details = reinterpret_cast<const dtPolyDetail*>(p);
    p += sizeof(dtPolyDetail) * size_t(s.header.detailMeshCount);
    s.detailVerts = reinterpret_cast<const float*>(p);
    p += sizeof(float) * 3 * size_t(s.header.detailVertCount);
    s.tris = reinterpret_cast<const dtDetailTri*>(p);
}

// Per-polygon detail meshes relative to the offset, with trees for the
// polygons of many triangles. A tile baked without detail meshes gets the
// polygons' own fans.
void UnpackDetailMesh(DetailMesh& mesh, const SourceTile& s, const Vector3f& offset)
{
    const bool hasDetail = s.header.detailMeshCount != 0;
    for (int i = 0; i < s.header.polyCount; ++i)
    {
        const dtPoly& poly = s.polys[i];
        DetailMeshPoly dp;
        dp.vertBase = int(mesh.vertices.size());
        dp.nodeBase = 0;
        dp.nodeCount = 0;
        // Corners go in first because triangle indices below the polygon's vertCount mean its
        // corners and higher ones its detail vertices.
        for (int v = 0; v < poly.vertCount; ++v)
            mesh.vertices.push_back(Vector3f(&s.verts[poly.verts[v] * 3]) - offset);
        if (hasDetail)
        {
            const dtPolyDetail& pd = s.details[i];
            for (uint32_t v = 0; v < pd.vertCount; ++v)
                mesh.vertices.push_back(Vector3f(&s.detailVerts[(pd.vertBase + v) * 3]) - offset);
            dp.vertCount = poly.vertCount + pd.vertCount;
            dp.triBase = int(pd.triBase);
            dp.triCount = pd.triCount;
        }
        else
        {
            dp.vertCount = poly.vertCount;
            // The fan triangles are appended further down in this same pass, so the current size
            // is where they will start. A polygon of 5 corners gets 3.
            dp.triBase = int(mesh.tris.size());
            dp.triCount = poly.vertCount - 2;
        }
        Vector3f bmin, bmax;
        PolyBounds(mesh, dp, bmin, bmax);
        dp.bounds = AABB(MinMaxAABB(bmin, bmax));
        mesh.polys.push_back(dp);
        if (!hasDetail)
            for (int k = 0; k + 2 < poly.vertCount; ++k)
            {
                dtDetailTri t;
                t.v[0] = 0;
                t.v[1] = uint16_t(k + 1);
                t.v[2] = uint16_t(k + 2);
                t.edgeFlags = 0;
                mesh.tris.push_back(t);
            }
    }
    // The baked triBase values index this copy directly. It must be filled before the trees are
    // built, as TriVertex reads it.
    if (hasDetail)
        mesh.tris.assign(s.tris, s.tris + s.header.detailTriCount);

    std::vector<BVItem> items;
    for (DetailMeshPoly& dp : mesh.polys)
    {
        // Up to six triangles are scanned without a tree; seven would already need 13 nodes.
        if (dp.triCount < 7)
            continue;
        items.resize(size_t(dp.triCount));
        for (int t = 0; t < dp.triCount; ++t)
        {
            BVItem& item = items[size_t(t)];
            item.min = Vector3f::infinityVec;
            item.max = -Vector3f::infinityVec;
            for (int c = 0; c < 3; ++c)
            {
                item.min = min(item.min, mesh.TriVertex(dp, dp.triBase + t, c));
                item.max = max(item.max, mesh.TriVertex(dp, dp.triBase + t, c));
            }
            // Relative to triBase, as the query adds the base back.
            item.index = t;
        }
        dp.nodeBase = int(mesh.nodes.size());
        Subdivide(mesh.nodes, items.data(), 0, dp.triCount);
        dp.nodeCount = int(mesh.nodes.size()) - dp.nodeBase;
    }
}

// Footprint prisms of one carve record, one per connected group of the
// polygons it touches.
void BuildDetailHulls(std::vector<DynamicMesh::DetailHull>& hulls, const DetailMesh& mesh, const SourceTile& s,
                      const NavMeshCarveData& carve, const Vector3f& offset, float agentHeight, float agentRadius)
{
    CarveHullPlanes planes(kMemTempAlloc);
    bool built = false;
    if (carve.shape == kObstacleShapeBox)
        built = CalculateBoxHull(planes, carve, offset, agentHeight, agentRadius);
    else if (carve.shape == kObstacleShapeCapsule)
        built = CalculateCapsuleHull(planes, carve, offset, agentHeight, agentRadius);
    // A shape that yields no hull cuts nothing.
    if (!built)
        return;

    // The record's world bounds, moved to tile space, widened by the agents' reach and lowered by
    // more than their height, so that floors an agent would stand on beneath the obstacle are
    // found too.
    Vector3f hmin = carve.bounds.m_Min - offset, hmax = carve.bounds.m_Max - offset;
    const float grow = 1.415f * agentRadius;
    hmin.x -= grow;
    hmin.z -= grow;
    hmax.x += grow;
    hmax.z += grow;
    hmin.y -= 1.415f * agentHeight;
    const AABB hullBox(MinMaxAABB(hmin, hmax));

    const int polyCount = s.header.polyCount;
    dynamic_array<uint8_t> touched(size_t(polyCount), uint8_t(0), kMemTempAlloc);
    for (int i = 0; i < polyCount; ++i)
        touched[size_t(i)] = IntersectAABBAABB(mesh.polys[size_t(i)].bounds, hullBox) ? 1 : 0;

    dynamic_array<uint8_t> claimed(size_t(polyCount), uint8_t(0), kMemTempAlloc);
    dynamic_array<int> island(kMemTempAlloc);
    dynamic_array<Vector3f> welded(kMemTempAlloc);
    VertexWelder<64> welder(welded, 0.01f);
    // Collects connected polygons breadth first, the list growing while it is read. Separate
    // groups get separate footprints: the points are flattened to the plane later, and two floors
    // above each other would otherwise merge into one outline.
    for (int start = 0; start < polyCount; ++start)
    {
        if (!touched[size_t(start)] || claimed[size_t(start)])
            continue;
        island.clear();
        island.push_back(start);
        claimed[size_t(start)] = 1;
        for (size_t at = 0; at < island.size(); ++at)
        {
            const dtPoly& poly = s.polys[island[at]];
            for (int e = 0; e < poly.vertCount; ++e)
            {
                const uint16_t nei = poly.neis[e];
                // Zero is an edge without a neighbour and the link bit marks one to another tile;
                // neither leads to a polygon here.
                if (nei == 0 || (nei & DT_EXT_LINK))
                    continue;
                // Neighbours are stored one higher than their number, so 1 means polygon 0.
                const int k = nei - 1;
                if (k < polyCount && touched[size_t(k)] && !claimed[size_t(k)])
                {
                    // Claimed when queued, not when visited, so a polygon reached from two sides
                    // is listed once.
                    claimed[size_t(k)] = 1;
                    island.push_back(k);
                }
            }
        }

        // Each group starts with no points, or the outline of the previous one would leak into it.
        welded.clear();
        welder.Reset(welded, 0.01f);
        ClipCallback clip(planes.data(), int(planes.size()), welder);
        DynamicMesh::DetailHull hull;
        for (int poly : island)
        {
            // Counted per polygon, so the hull lists only polygons of which some triangle really
            // reaches into the obstacle, not merely its box.
            clip.ResetSurvivors();
            QueryDetailBVTree(mesh, mesh.polys[size_t(poly)], hmin, hmax, clip);
            if (clip.Survivors() > 0)
                hull.polys.push_back(poly);
        }
        if (!welded.empty())
        {
            CarvePolygon2D points(kMemTempAlloc), footprint(kMemTempAlloc);
            points.resize_uninitialized(welded.size());
            for (size_t i = 0; i < welded.size(); ++i)
                points[i] = Vector2f(welded[i].x, welded[i].z);
            // The buffer has one place more than there are points and is then cut to the count
            // returned.
            footprint.resize_uninitialized(points.size() + 1);
            footprint.resize_uninitialized(
                size_t(CalculateConvexHull(footprint.data(), points.data(), int(points.size()))));
            SimplifyPolyline(footprint, 0.01f);
            // Fewer than three corners enclose no area, so this hull must not cut any polygon.
            if (footprint.size() < 3)
                hull.polys.clear();
            else
            {
                CarvePolygon2D widened(kMemTempAlloc);
                // Widened by slightly more than the 0.01 used for welding and simplifying the
                // outline.
                OffsetPolygon(widened, footprint, 0.011f);
                AppendVerticalPlanes(hull.planes, widened);
            }
        }
        else
            hull.polys.clear();
        hulls.push_back(std::move(hull));
    }
}

// The source polygon's detail triangles cut to the new polygon's edges.
void ClipDetailMesh(ClippedDetailMesh& out, const DetailMesh& mesh, const DynamicMesh& dyn, int polyIndex,
                    float epsilon)
{
    const DynamicMesh::Poly& poly = dyn.GetPoly(polyIndex);
    // The data of a polygon is the number of the baked polygon it was cut from.
    const DetailMeshPoly& source = mesh.polys[size_t(dyn.GetData(polyIndex))];
    CarvePolygon2D outline(kMemTempAlloc);
    Vector3f bmin = Vector3f::infinityVec, bmax = -Vector3f::infinityVec;
    for (int k = 0; k < poly.m_VertexCount; ++k)
    {
        const Vector3f& v = dyn.GetVertex(poly.m_Vertices[k]);
        outline.push_back(Vector2f(v.x, v.z));
        bmin = min(bmin, v);
        bmax = max(bmax, v);
    }
    // The margin lets the query report triangles that only graze the outline; the planes then do
    // the exact cut.
    bmin.x -= 2.0f * epsilon;
    bmin.z -= 2.0f * epsilon;
    bmax.x += 2.0f * epsilon;
    bmax.z += 2.0f * epsilon;
    CarveHullPlanes planes(kMemTempAlloc);
    AppendVerticalPlanes(planes, outline);

    out.poly = polyIndex;
    out.vertices.clear();
    out.indices.clear();
    VertexWelder<64> welder(out.vertices, epsilon);
    ClipCallback clip(planes.data(), int(planes.size()), welder);
    // Has to be set before the query, as fans are written while triangles are reported.
    clip.CollectFans(&out.indices);
    QueryDetailBVTree(mesh, source, bmin, bmax, clip);
}

// Says which tile border an edge lies on, or 0 for none. Both ends must be within 0.01 of the
// border and the edge must run in the matching direction: on the high x side z has to fall, which
// gives side 0, and an edge running the other way gets 0.
uint16_t BorderCode(const Vector3f& a, const Vector3f& b, const dtMeshHeader& h)
{
    const float dz = b.z - a.z, dx = b.x - a.x;
    auto near = [](float v, float edge) { return std::fabs(v - edge) < 0.01f; };
    if (dz < 0.0f && near(a.x, h.bmax[0]) && near(b.x, h.bmax[0]))
        return DT_EXT_LINK | 0;
    if (dx > 0.0f && near(a.z, h.bmax[2]) && near(b.z, h.bmax[2]))
        return DT_EXT_LINK | 2;
    if (dz > 0.0f && near(a.x, h.bmin[0]) && near(b.x, h.bmin[0]))
        return DT_EXT_LINK | 4;
    if (dx < 0.0f && near(a.z, h.bmin[2]) && near(b.z, h.bmin[2]))
        return DT_EXT_LINK | 6;
    return 0;
}

void StoreVec(float* out, const Vector3f& v)
{
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}
} // namespace

int CarveNavMeshTile(unsigned char** outData, int* outSize, const unsigned char* data, int dataSize, int carveCount,
                     const NavMeshCarveData* carves, float agentHeight, float agentRadius, float tileSize)
{
    *outData = nullptr;
    *outSize = 0;
    // Without obstacles the answer is to restore the baked tile, so no copy of it is made.
    if (carveCount <= 0)
        return kCarveNothing;
    if (data == nullptr || dataSize < int(sizeof(dtMeshHeader)))
        return kCarveBadData;
    uint32_t magic;
    int32_t version;
    std::memcpy(&magic, data, 4);
    std::memcpy(&version, data + 4, 4);
    if (magic != DT_NAVMESH_MAGIC || version != DT_NAVMESH_VERSION)
        return kCarveBadData;
    // The carver reads every section in place: only a blob the mesh itself
    // would take is read at all.
    if (dtStatusFailed(dtValidateTileData(data, dataSize)))
        return kCarveBadData;
    // The negated comparison also refuses NaN.
    if (!(tileSize > 0.0f) || !std::isfinite(tileSize) || !std::isfinite(agentHeight) || !std::isfinite(agentRadius))
        return kCarveBadData;

    SourceTile s;
    ReadSource(s, data);
    const dtMeshHeader& h = s.header;
    // Working around the centre keeps the numbers small, which leaves floats more precision for
    // tiles far from the origin.
    const Vector3f offset = (Vector3f(h.bmin) + Vector3f(h.bmax)) * 0.5f;
    // The weld distance grows with the tile: a size of 16 gives about 0.00098.
    const float epsilon = tileSize * (1.0f / 16384.0f);

    DetailMesh mesh;
    UnpackDetailMesh(mesh, s, offset);

    std::vector<DynamicMesh::DetailHull> hulls;
    for (int i = 0; i < carveCount; ++i)
        if (FiniteRecord(carves[i]))
            BuildDetailHulls(hulls, mesh, s, carves[i], offset, agentHeight, agentRadius);

    DynamicMesh dyn(epsilon);
    dyn.Reserve(h.vertCount, h.polyCount);
    for (int v = 0; v < h.vertCount; ++v)
        dyn.AddVertex(Vector3f(&s.verts[v * 3]) - offset);
    // The polygon's number goes along as its data, so each piece can still find its area, heights
    // and detail after the cut.
    for (int i = 0; i < h.polyCount; ++i)
        dyn.AddPolygon(s.polys[i].verts, i, s.polys[i].vertCount);
    // No polygon was clipped, so the baked tile is right as it is, unless the mesh ran out of room
    // on the way and the answer cannot be relied on.
    if (!dyn.ClipPolys(hulls))
        return dyn.Overflowed() ? kCarveFailed : kCarveNothing;
    if (dyn.Overflowed())
        return kCarveFailed;
    // Everything was cut away: success with a null blob, which leaves the tile's place empty.
    if (dyn.PolyCount() == 0)
        return kCarveCarved;

    // Heights of the cut's vertices from the old detail surface.
    {
        // Maps each vertex to the baked polygon whose surface gives its height. Vertices used only
        // by polygons that are not new stay at -1 and keep their height; where several new
        // polygons share one, the last decides.
        dynamic_array<int> sourceOf(size_t(dyn.VertCount()), -1, kMemTempAlloc);
        for (int i = 0; i < dyn.PolyCount(); ++i)
        {
            const DynamicMesh::Poly& poly = dyn.GetPoly(i);
            if (poly.m_New)
                for (int k = 0; k < poly.m_VertexCount; ++k)
                    sourceOf[poly.m_Vertices[k]] = dyn.GetData(i);
        }
        for (int v = 0; v < dyn.VertCount(); ++v)
        {
            if (sourceOf[size_t(v)] < 0)
                continue;
            const Vector3f p = dyn.GetVertex(v);
            PickHeightCallback pick(p);
            // Searches 0.1 to each side, so a vertex just off the surface still finds a nearby
            // edge.
            QueryDetailBVTree(mesh, mesh.polys[size_t(sourceOf[size_t(v)])], p - Vector3f(0.1f, 0.0f, 0.1f),
                              p + Vector3f(0.1f, 0.0f, 0.1f), pick);
            dyn.SetVertexHeight(v, pick.Height());
        }
    }
    dyn.FindNeighbors();
    const int polyCount = dyn.PolyCount();
    const int vertCount = dyn.VertCount();
    if (polyCount == 0)
        return kCarveCarved;

    // A polygon keeps its baked detail only when the cut left it whole.
    auto unchanged = [&](int i) {
        const DynamicMesh::Poly& poly = dyn.GetPoly(i);
        // The count is compared too, because a polygon not marked new may still differ in its
        // corners, and the baked triangles index those.
        return !poly.m_New && poly.m_VertexCount == s.polys[dyn.GetData(i)].vertCount;
    };
    std::vector<ClippedDetailMesh> clipped;
    dynamic_array<int> clippedOf(size_t(polyCount), -1, kMemTempAlloc);
    for (int i = 0; i < polyCount; ++i)
    {
        if (unchanged(i))
            continue;
        const DynamicMesh::Poly& poly = dyn.GetPoly(i);
        if (poly.m_VertexCount == mesh.polys[size_t(dyn.GetData(i))].vertCount)
            continue;
        // Place in clipped, or -1 for polygons that have no clipped mesh.
        clippedOf[size_t(i)] = int(clipped.size());
        clipped.emplace_back();
        ClipDetailMesh(clipped.back(), mesh, dyn, i, epsilon);
    }

    // The totals are 64 bits wide so that they cannot wrap before the limits are checked. The
    // three cases here must match those of the writing loop below, since they decide the size of
    // the blob.
    uint64_t detailVerts = 0, detailTris = 0;
    for (int i = 0; i < polyCount; ++i)
    {
        const DynamicMesh::Poly& poly = dyn.GetPoly(i);
        uint64_t nv = 0, nt;
        if (unchanged(i))
        {
            const int src = dyn.GetData(i);
            nv = h.detailMeshCount ? s.details[src].vertCount : 0;
            nt = uint64_t(mesh.polys[size_t(src)].triCount);
        }
        else if (clippedOf[size_t(i)] >= 0)
        {
            const ClippedDetailMesh& c = clipped[size_t(clippedOf[size_t(i)])];
            nv = c.vertices.size();
            nt = c.indices.size() / 3;
        }
        else
            nt = uint64_t(poly.m_VertexCount - 2);
        // Per-polygon counts and triangle corners are 16 bits.
        if (nv + poly.m_VertexCount > 0xffff || nt > 0xffff)
            return kCarveFailed;
        detailVerts += nv;
        detailTris += nt;
    }
    // Header, vertices, polygons, details, detail vertices and triangles. One quad without extra
    // detail takes 72 + 48 + 32 + 12 + 0 + 16 = 180 bytes.
    const uint64_t size = 72 + 12 * uint64_t(vertCount) + 32 * uint64_t(polyCount) + 12 * uint64_t(polyCount) +
                          12 * detailVerts + 8 * detailTris;
    if (size > uint64_t(std::numeric_limits<int>::max()) || detailVerts > 0x7fffffff || detailTris > 0x7fffffff)
        return kCarveFailed;
    unsigned char* blob = static_cast<unsigned char*>(dtAlloc(size_t(size)));
    if (blob == nullptr)
        return kCarveFailed;
    // Bytes that no later write reaches are zero, so equal carves give equal blobs.
    std::memset(blob, 0, size_t(size));

    // Starting from the baked header keeps the tile's place and bounds; only the counts change. No
    // tree is written, hence no nodes.
    dtMeshHeader header = h;
    header.polyCount = polyCount;
    header.vertCount = vertCount;
    header.detailMeshCount = polyCount;
    header.detailVertCount = int32_t(detailVerts);
    header.detailTriCount = int32_t(detailTris);
    header.bvNodeCount = 0;
    std::memcpy(blob, &header, sizeof(header));
    unsigned char* p = blob + sizeof(header);
    float* verts = reinterpret_cast<float*>(p);
    p += 12 * size_t(vertCount);
    dtPoly* polys = reinterpret_cast<dtPoly*>(p);
    p += 32 * size_t(polyCount);
    dtPolyDetail* details = reinterpret_cast<dtPolyDetail*>(p);
    p += 12 * size_t(polyCount);
    float* dverts = reinterpret_cast<float*>(p);
    p += 12 * size_t(detailVerts);
    dtDetailTri* dtris = reinterpret_cast<dtDetailTri*>(p);

    // Back to world coordinates. The border test and the edge flags below read these stored
    // values.
    for (int v = 0; v < vertCount; ++v)
        StoreVec(&verts[v * 3], dyn.GetVertex(v) + offset);
    for (int i = 0; i < polyCount; ++i)
    {
        const DynamicMesh::Poly& mp = dyn.GetPoly(i);
        dtPoly& poly = polys[i];
        for (int k = 0; k < DynamicMesh::kMaxVertsPerPoly; ++k)
        {
            poly.verts[k] = mp.m_Vertices[k];
            poly.neis[k] = mp.m_Neighbours[k];
        }
        poly.vertCount = mp.m_VertexCount;
        poly.area = s.polys[dyn.GetData(i)].area;
        // Flags are rebuilt from the area: area 3 gives 8, and areas from 32 up get none, as the
        // shift would leave the 32 bits.
        poly.flags = poly.area < 32 ? 1u << poly.area : 0u;
        for (int j = 0; j < mp.m_VertexCount; ++j)
        {
            // An edge shared inside the tile already has its neighbour; only open edges can lie on
            // a border.
            if (poly.neis[j] != 0)
                continue;
            const Vector3f a(&verts[poly.verts[j] * 3]);
            const Vector3f b(&verts[poly.verts[(j + 1) % mp.m_VertexCount] * 3]);
            poly.neis[j] = BorderCode(a, b, h);
        }
    }

    uint32_t vertBase = 0, triBase = 0;
    for (int i = 0; i < polyCount; ++i)
    {
        const DynamicMesh::Poly& mp = dyn.GetPoly(i);
        dtPolyDetail& pd = details[i];
        pd.vertBase = vertBase;
        pd.triBase = triBase;
        if (unchanged(i))
        {
            const int src = dyn.GetData(i);
            const DetailMeshPoly& dp = mesh.polys[size_t(src)];
            const uint32_t nv = h.detailMeshCount ? s.details[src].vertCount : 0;
            if (nv > 0)
                std::memcpy(&dverts[vertBase * 3], &s.detailVerts[s.details[src].vertBase * 3], 12 * size_t(nv));
            // Copied as they are: the corner count has not changed, so indices into corners and
            // detail vertices still fit.
            std::memcpy(&dtris[triBase], &mesh.tris[size_t(dp.triBase)], 8 * size_t(dp.triCount));
            pd.vertCount = uint16_t(nv);
            pd.triCount = uint16_t(dp.triCount);
        }
        else if (clippedOf[size_t(i)] >= 0)
        {
            const ClippedDetailMesh& c = clipped[size_t(clippedOf[size_t(i)])];
            const int nv = mp.m_VertexCount;
            Vector3f corners[DynamicMesh::kMaxVertsPerPoly];
            for (int k = 0; k < nv; ++k)
                corners[k] = Vector3f(&verts[mp.m_Vertices[k] * 3]);
            // One bit per polygon edge that the vertex lies on, within 0.01 in plan (the test is
            // on squared distance). A vertex in a corner has two bits.
            dynamic_array<uint8_t> masks(c.vertices.size(), uint8_t(0), kMemTempAlloc);
            for (size_t v = 0; v < c.vertices.size(); ++v)
            {
                const Vector3f world = c.vertices[v] + offset;
                StoreVec(&dverts[(vertBase + v) * 3], world);
                for (int j = 0; j < nv; ++j)
                {
                    float t;
                    if (dtDistancePtSegSqr2D(world.GetPtr(), corners[j].GetPtr(), corners[(j + 1) % nv].GetPtr(),
                                             t) < 0.0001f)
                        masks[v] |= uint8_t(1u << j);
                }
            }
            const size_t nt = c.indices.size() / 3;
            for (size_t t = 0; t < nt; ++t)
            {
                dtDetailTri& tri = dtris[triBase + t];
                const uint16_t* idx = &c.indices[t * 3];
                uint16_t flags = 0;
                // Both ends on the same polygon edge make this triangle side a border: masks 3 and
                // 2 share bit 1. Each side has its own flag, 1, 4 and 0x10, in the order of the
                // corners.
                if (masks[idx[0]] & masks[idx[1]])
                    flags |= 1;
                if (masks[idx[1]] & masks[idx[2]])
                    flags |= 4;
                if (masks[idx[2]] & masks[idx[0]])
                    flags |= 0x10;
                for (int k = 0; k < 3; ++k)
                    tri.v[k] = uint16_t(idx[k] + nv);
                tri.edgeFlags = flags;
            }
            pd.vertCount = uint16_t(c.vertices.size());
            pd.triCount = uint16_t(nt);
        }
        else
        {
            const int n = mp.m_VertexCount;
            // A plain fan over the corners, with no vertices of its own.
            pd.vertBase = 0;
            pd.vertCount = 0;
            pd.triCount = uint16_t(n - 2);
            for (int k = 0; k <= n - 3; ++k)
            {
                dtDetailTri& tri = dtris[triBase + uint32_t(k)];
                tri.v[0] = 0;
                tri.v[1] = uint16_t(k + 1);
                tri.v[2] = uint16_t(k + 2);
                // The side opposite corner 0 is always on the outline, the others only in the
                // first and last triangle. With five corners the flags are 5, 4 and 0x14.
                tri.edgeFlags = uint16_t(4 | (k == 0 ? 1 : 0) | (k == n - 3 ? 0x10 : 0));
            }
        }
        // Advances by what was stored, so each polygon's ranges begin where the last ones ended.
        vertBase += pd.vertCount;
        triBase += pd.triCount;
    }
    *outData = blob;
    *outSize = int(size);
    // The blob came from dtAlloc and now belongs to the caller, to hand on or to release with
    // dtFree.
    return kCarveCarved;
}
