/*
 * Cuts convex hulls out of a set of convex polygons and rebuilds their connectivity. Polygons are
 * added first, then ClipPolys replaces each one that a hull meets with the merged pieces around
 * the hull, and FindNeighbors closes the work by cleaning and linking. Polygons refer to a shared
 * vertex pool by index, and m_Polys and m_Data run in parallel, so whatever moves an entry in one
 * must move it in the other. Cleaning renumbers vertices and reorders polygons, so indices taken
 * before FindNeighbors do not hold after it.
 */
#include "Runtime/AI/Internal/Obstacles/DynamicMesh.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// Marks an edge flag as a plane number instead of an input edge number. Plane numbers must stay
// below 0x80, since stripping this bit has to give them back unchanged.
const int kPlaneFlag = 0x80;
// Cannot clash with a real polygon index: CreatePolygon stops at 65535 entries, so the highest
// index is 65534.
const uint16_t kNone = 0xffff;

int CyclicNext(int i, int n)
{
    return i + 1 < n ? i + 1 : 0;
}
int CyclicPrev(int i, int n)
{
    return i > 0 ? i - 1 : n - 1;
}

bool NonZeroTriangle(const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    // Only triangles with an exactly zero cross product are rejected here. Thin ones pass and are
    // dealt with in RemoveDegeneratePolygons, after welding.
    const Vector3f n = Cross(b - a, c - a);
    return n.x != 0.0f || n.y != 0.0f || n.z != 0.0f;
}
} // namespace

// The welder keeps a pointer to m_Vertices, so the pool has to be declared before it. The same
// epsilon serves as weld tolerance and as the distance at which a point counts as lying on a
// plane.
DynamicMesh::DynamicMesh(float epsilon) : m_Welder(m_Vertices, epsilon), m_Epsilon(epsilon) {}

void DynamicMesh::Reserve(int vertexCount, int polygonCount)
{
    // A negative count would turn into a huge size_t, so it is clamped to zero first.
    m_Vertices.reserve(size_t(std::max(vertexCount, 0)));
    m_Polys.reserve(size_t(std::max(polygonCount, 0)));
    m_Data.reserve(size_t(std::max(polygonCount, 0)));
}

void DynamicMesh::AddVertex(const Vector3f& v)
{
    if (m_Vertices.size() >= size_t(kMaxIndices))
    {
        m_Overflowed = true;
        return;
    }
    // Push adds the point even if an equal one exists. Each accepted vertex thus takes the next
    // index, and index lists prepared by the caller stay valid for AddPolygon.
    m_Welder.Push(v);
}

void DynamicMesh::CreatePolygon(const uint16_t* indices, int count, int data, uint8_t isNew)
{
    // The count is checked before anything is copied, because the vertex array in Poly has a fixed
    // size.
    if (m_Polys.size() >= size_t(kMaxIndices) || count > kMaxVertsPerPoly || count < 0)
    {
        m_Overflowed = true;
        return;
    }
    Poly poly;
    // A neighbour value of 0 means a border, so a new polygon starts out unconnected.
    std::fill(poly.m_Neighbours, poly.m_Neighbours + kMaxVertsPerPoly, uint16_t(0));
    std::fill(poly.m_Vertices, poly.m_Vertices + kMaxVertsPerPoly, uint16_t(0));
    std::copy(indices, indices + count, poly.m_Vertices);
    poly.m_VertexCount = uint8_t(count);
    poly.m_New = isNew;
    m_Polys.push_back(poly);
    m_Data.push_back(data);
}

void DynamicMesh::AddPolygon(const uint16_t* indices, int data, int vertexCount)
{
    CreatePolygon(indices, vertexCount, data, 0);
}

void DynamicMesh::AddPolygon(const Polygon& points, int data, uint8_t isNew)
{
    uint16_t indices[kMaxVertsPerPoly];
    const int count = int(std::min<size_t>(points.size(), size_t(kMaxVertsPerPoly)));
    for (int i = 0; i < count; ++i)
    {
        // The welder may only add below the 16-bit limit; past it the mesh is spoilt anyway.
        if (m_Vertices.size() >= size_t(kMaxIndices))
        {
            m_Overflowed = true;
            return;
        }
        indices[i] = uint16_t(m_Welder.AddUnique(points[i]));
    }
    // The true size is passed, not the clamped count: a polygon with more than six points is then
    // refused and flagged by CreatePolygon instead of being stored cut short.
    CreatePolygon(indices, int(points.size()), data, isNew);
}

void DynamicMesh::FromPoly(Polygon& out, const Poly& poly) const
{
    out.resize_uninitialized(poly.m_VertexCount);
    for (int i = 0; i < poly.m_VertexCount; ++i)
        out[i] = m_Vertices[poly.m_Vertices[i]];
}

void DynamicMesh::Intersection(Polygon& out, const Polygon& in, const Plane* planes, int planeCount,
                               dynamic_array<int>& edgeFlags) const
{
    // Clips the polygon against one plane after another, with each pass working on the result of
    // the last. Before the first cut, the edge ending at vertex i is input edge i.
    out = in;
    edgeFlags.resize_uninitialized(in.size());
    for (size_t i = 0; i < in.size(); ++i)
        edgeFlags[i] = int(i);

    Polygon& clipped = m_Clipped;
    dynamic_array<int>& clippedFlags = m_ClippedFlags;
    dynamic_array<float>& dist = m_Distances;
    for (int p = 0; p < planeCount; ++p)
    {
        const int n = int(out.size());
        dist.resize_uninitialized(size_t(n));
        float lo = std::numeric_limits<float>::infinity(), hi = -lo;
        for (int i = 0; i < n; ++i)
        {
            float d = planes[p].GetDistanceToPoint(out[i]);
            // Points within epsilon of the plane are treated as lying on it. They are kept as they
            // are, and no crossing point is created right beside an existing vertex.
            if (std::fabs(d) < m_Epsilon)
                d = 0.0f;
            dist[i] = d;
            lo = std::min(lo, d);
            hi = std::max(hi, d);
        }
        // Strictly inside this plane, so nothing changes. An empty polygon also leaves here, since
        // hi is still minus infinity.
        if (hi < 0.0f)
            continue;
        // A polygon that merely touches the plane from outside has lo equal to 0 and goes on, so
        // the result can shrink to one or two points.
        if (lo > 0.0f)
        {
            out.clear();
            edgeFlags.clear();
            return;
        }
        if (n <= 1)
            continue;
        clipped.clear();
        clippedFlags.clear();
        for (int cur = 0, prev = n - 1; cur < n; prev = cur++)
        {
            const float da = dist[prev], db = dist[cur];
            const Vector3f& a = out[prev];
            const Vector3f& b = out[cur];
            if ((da > 0.0f && db < 0.0f) || (da < 0.0f && db > 0.0f))
            {
                // The signs differ strictly, so the divisor is not zero. With da = -1 and db = 3,
                // t is 1/4, a quarter of the way from a to b.
                const float t = -da / (db - da);
                clipped.push_back(a + (b - a) * t);
                // Coming back inside (da > 0), the edge that ends at the crossing runs along the
                // plane; going out, it is still part of the input edge. Cutting the unit square
                // (0,0), (0,1), (1,1), (1,0) at x = 0.5 gives (0.5,0) with the plane flag, then
                // (0,0), (0,1) and (0.5,1) with flags 0, 1 and 2.
                clippedFlags.push_back(da > 0.0f ? (p | kPlaneFlag) : edgeFlags[cur]);
            }
            if (db <= 0.0f)
            {
                clipped.push_back(b);
                // If the way back inside hits a vertex exactly, no crossing point is made, so the
                // vertex itself ends the edge along the plane.
                clippedFlags.push_back(da > 0.0f && db == 0.0f ? (p | kPlaneFlag) : edgeFlags[cur]);
            }
        }
        out.swap(clipped);
        edgeFlags.swap(clippedFlags);
    }
}

// Edge flags name the edge that ends at a vertex, so edge e of the polygon
// runs from vertex e - 1 to vertex e throughout.
void DynamicMesh::Subtract(std::vector<Polygon>& result, const Polygon& poly, const Polygon& inside,
                           const dynamic_array<int>& edgeFlags, const Plane* planes) const
{
    result.clear();
    const int n = int(poly.size());
    const int m = int(inside.size());
    if (n < 3 || m == 0)
        return;
    // Marks the polygon edges that need no further triangle: first those that still bound the
    // inside part, later those already covered by a fan.
    dynamic_array<uint8_t> used(size_t(n), uint8_t(0), kMemTempAlloc);
    for (int k = 0; k < m; ++k)
        if (!(edgeFlags[k] & kPlaneFlag) && edgeFlags[k] >= 0 && edgeFlags[k] < n)
            used[edgeFlags[k]] = 1;

    auto emit = [&result](const Vector3f& a, const Vector3f& b, const Vector3f& c) {
        if (!NonZeroTriangle(a, b, c))
            return;
        Polygon tri(kMemTempAlloc);
        tri.push_back(a);
        tri.push_back(b);
        tri.push_back(c);
        result.push_back(std::move(tri));
    };

    // The hull touches the polygon in a single point, so the polygon is fanned around it. Edges
    // that contain the point give zero triangles, which emit drops.
    if (m == 1)
    {
        for (int e = 0; e < n; ++e)
            if (!used[e])
                emit(inside[0], poly[CyclicPrev(e, n)], poly[e]);
        return;
    }

    // For inside vertex k, A[k] is the polygon vertex chosen for the cut edge ending at k and B[k]
    // the one for the cut edge starting there; -1 means that edge is not on a plane or has nothing
    // beyond it.
    dynamic_array<int> A(size_t(m), -1, kMemTempAlloc);
    dynamic_array<int> B(size_t(m), -1, kMemTempAlloc);
    for (int k = 0; k < m; ++k)
    {
        if (!(edgeFlags[k] & kPlaneFlag))
            continue;
        const Plane& plane = planes[edgeFlags[k] & ~kPlaneFlag];
        const int j = CyclicPrev(k, m);
        int apex = -1;
        // Picks the polygon vertex farthest outside the plane. The comparison is strict, so the
        // lowest index wins a tie, and vertices within epsilon do not count.
        float best = m_Epsilon;
        for (int i = 0; i < n; ++i)
        {
            const float d = plane.GetDistanceToPoint(poly[i]);
            if (d > best)
            {
                best = d;
                apex = i;
            }
        }
        if (apex == -1)
            continue;
        A[k] = apex;
        B[j] = apex;
        // The inside edge is taken backwards, from k to j, because the triangle lies on its other
        // side; this keeps the winding of the polygon.
        emit(inside[k], inside[j], poly[apex]);
    }
    // Fills the gaps between neighbouring cut-edge triangles by fanning from inside vertex k over
    // the polygon edges from A[k] forward to B[k]. For a square hole in the middle of a square,
    // four cut-edge triangles and four fan triangles make up the ring.
    for (int k = 0; k < m; ++k)
    {
        if (A[k] != -1 && A[k] != B[k])
        {
            for (int a = A[k];;)
            {
                const int b = CyclicNext(a, n);
                // Stopping at a used edge prevents overlap and also ends the walk when B[k] is -1.
                // Each step marks an edge, so there are at most n steps.
                if (used[b])
                    break;
                emit(inside[k], poly[a], poly[b]);
                used[b] = 1;
                if (b == B[k])
                    break;
                a = b;
            }
        }
        // The same walk backwards, needed when A[k] is -1 or the forward walk stopped early. If
        // the forward walk reached B[k], the first edge tested here is already used.
        if (B[k] != -1 && B[k] != A[k])
        {
            for (int b = B[k];;)
            {
                if (used[b])
                    break;
                const int a = CyclicPrev(b, n);
                emit(inside[k], poly[a], poly[b]);
                used[b] = 1;
                if (a == A[k])
                    break;
                b = a;
            }
        }
    }
}

bool DynamicMesh::MergePolygons(Polygon& out, const Polygon& a, const Polygon& b)
{
    const int na = int(a.size()), nb = int(b.size());
    // The shared edge's two ends occur in both polygons, so the result has na + nb - 2 vertices.
    if (na < 3 || nb < 3 || na + nb - 2 > kMaxVertsPerPoly)
        return false;
    int ia = -1, ib = -1;
    for (int i = 0; i < na && ia == -1; ++i)
        for (int s = 1; s <= nb; ++s)
        {
            const int j = s % nb;
            // Both polygons wind the same way, so a shared edge runs in opposite directions in
            // them. Equality is enough because Subtract copies its corners from the same points.
            if (a[i] == b[j] && a[CyclicNext(i, na)] == b[CyclicPrev(j, nb)])
            {
                ia = i;
                ib = j;
                break;
            }
        }
    if (ia == -1)
        return false;
    // The two ends of the shared edge are the only corners the merge changes, so they are tested
    // before anything is built. Writing !(x > 0) also refuses NaN.
    if (!(XZArea(a[CyclicPrev(ia, na)], a[ia], b[CyclicNext(ib, nb)]) > 0.0f))
        return false;
    if (!(XZArea(b[(ib - 2 + 2 * nb) % nb], a[CyclicNext(ia, na)], a[(ia + 2) % na]) > 0.0f))
        return false;

    // Starts behind the shared edge in a and continues with b. For a = (0,0), (0,1), (1,1) and b =
    // (0,0), (1,1), (1,0), ia is 2 and ib is 1, giving (0,0), (0,1), (1,1), (1,0).
    Polygon merged(kMemTempAlloc);
    for (int k = 0; k < na - 1; ++k)
        merged.push_back(a[(ia + 1 + k) % na]);
    for (int k = 0; k < nb - 1; ++k)
        merged.push_back(b[(ib + k) % nb]);
    const int n = int(merged.size());
    // Stricter than the tests above: XZArea is twice the triangle's area, and a nearly straight
    // corner anywhere refuses the merge. Since out is written only afterwards, it is unchanged on
    // failure.
    for (int k = 0; k < n; ++k)
        if (!(XZArea(merged[CyclicPrev(k, n)], merged[k], merged[CyclicNext(k, n)]) > 0.01f))
            return false;
    out.swap(merged);
    return true;
}

void DynamicMesh::MergePolygons(std::vector<Polygon>& polys)
{
    Polygon merged(kMemTempAlloc);
    for (size_t d = 0; d < polys.size(); ++d)
    {
        Polygon cur = polys[d];
        // Going from the back makes erasing entry e harmless to the indices still to be visited.
        // It is a single greedy pass: a piece refused once is not tried again after cur has grown.
        for (size_t e = polys.size() - 1; e > d; --e)
        {
            if (MergePolygons(merged, cur, polys[e]))
            {
                cur.swap(merged);
                polys.erase(polys.begin() + std::ptrdiff_t(e));
            }
        }
        polys[d].swap(cur);
    }
}

bool DynamicMesh::ClipPolys(const std::vector<DetailHull>& hulls)
{
    bool changed = false;
    Polygon poly(kMemTempAlloc), inside(kMemTempAlloc);
    dynamic_array<int> flags(kMemTempAlloc);
    std::vector<Polygon> pieces;
    for (const DetailHull& hull : hulls)
    {
        // The count is fixed per hull, so pieces appended below are not cut again by the same
        // hull, while later hulls do see them.
        const int n = int(m_Polys.size());
        int removed = 0;
        for (int d = 0; d < n; ++d)
        {
            // A hull lists data values, not polygon indices; pieces inherit the value and so
            // remain targets for the hulls that follow.
            if (std::find(hull.polys.begin(), hull.polys.end(), m_Data[d]) == hull.polys.end())
                continue;
            FromPoly(poly, m_Polys[d]);
            Intersection(inside, poly, hull.planes.data(), int(hull.planes.size()), flags);
            if (inside.empty())
                continue;
            // A polygon wholly inside the hull has no edge on a plane, so no pieces come back and
            // it just disappears.
            Subtract(pieces, poly, inside, flags, hull.planes.data());
            MergePolygons(pieces);
            const int data = m_Data[d];
            // The freed slot takes the front polygon, and the dead entries gather in [0, removed).
            // Cutting B out of A, B, C moves A into B's slot and leaves slot 0 to be erased. As
            // removed never exceeds d, the moved polygon has already been visited.
            m_Polys[d] = m_Polys[removed];
            m_Data[d] = m_Data[removed];
            ++removed;
            for (const Polygon& piece : pieces)
                AddPolygon(piece, data, 1);
            changed = true;
        }
        if (removed > 0)
        {
            m_Polys.erase(m_Polys.begin(), m_Polys.begin() + removed);
            m_Data.erase(m_Data.begin(), m_Data.begin() + removed);
        }
    }
    return changed;
}

void DynamicMesh::RemovePolyAt(int i)
{
    // Fills the hole with the last polygon, so order is lost and a caller walking the list must
    // look at index i again.
    m_Polys[i] = m_Polys.back();
    m_Data[i] = m_Data.back();
    m_Polys.pop_back();
    m_Data.pop_back();
}

void DynamicMesh::CollapseEdge(uint16_t from, uint16_t to)
{
    // Renames the vertex in each polygon that uses it, so neighbours close the gap. This can leave
    // equal indices side by side, which RemoveDegenerateEdges clears up.
    for (Poly& poly : m_Polys)
        for (int k = 0; k < poly.m_VertexCount; ++k)
            if (poly.m_Vertices[k] == from)
                poly.m_Vertices[k] = to;
}

void DynamicMesh::CollapsePolygonUnordered(int i)
{
    // Works on copies, because CollapseEdge also rewrites the indices of polygon i itself. The
    // squared lengths are measured once and are not updated as edges vanish.
    uint16_t verts[kMaxVertsPerPoly];
    float lengths[kMaxVertsPerPoly];
    int n = m_Polys[i].m_VertexCount;
    for (int k = 0; k < n; ++k)
        verts[k] = m_Polys[i].m_Vertices[k];
    for (int k = 0; k < n; ++k)
        lengths[k] = SqrMagnitude(m_Vertices[verts[CyclicNext(k, n)]] - m_Vertices[verts[k]]);
    while (n > 2)
    {
        int shortest = 0;
        for (int k = 1; k < n; ++k)
            if (lengths[k] < lengths[shortest])
                shortest = k;
        const uint16_t from = verts[shortest];
        const uint16_t to = verts[CyclicNext(shortest, n)];
        CollapseEdge(from, to);
        // Drops the renamed vertex from the copies. If the shortest edge was the closing one,
        // nothing needs shifting and the last entry simply falls away.
        for (int k = shortest; k + 1 < n; ++k)
        {
            verts[k] = verts[k + 1];
            lengths[k] = lengths[k + 1];
        }
        --n;
    }
    RemovePolyAt(i);
}

void DynamicMesh::RemoveDegeneratePolygons()
{
    const float tiny = 0.01f * m_Epsilon;
    for (int i = 0; i < int(m_Polys.size());)
    {
        const Poly& poly = m_Polys[i];
        bool keep = false;
        if (poly.m_VertexCount > 2)
        {
            const Vector3f& v0 = m_Vertices[poly.m_Vertices[0]];
            float area = 0.0f, reach = 0.0f;
            for (int k = 1; k + 1 < poly.m_VertexCount; ++k)
                area += XZArea(v0, m_Vertices[poly.m_Vertices[k]], m_Vertices[poly.m_Vertices[k + 1]]);
            for (int k = 1; k < poly.m_VertexCount; ++k)
                reach = std::max(reach, SqrMagnitude(m_Vertices[poly.m_Vertices[k]] - v0));
            // The doubled area over the reach measures the width, which must exceed 0.01 epsilon;
            // squaring avoids a square root. With epsilon 1e-4, a triangle 1 long must be wider
            // than about 1e-6. The sign test is separate because squaring would let polygons with
            // reversed winding through.
            keep = area > 0.0f && area * area > tiny * tiny * reach;
        }
        if (keep)
            ++i;
        else
            CollapsePolygonUnordered(i);
    }
}

void DynamicMesh::RemoveDegenerateEdges()
{
    for (int i = 0; i < int(m_Polys.size());)
    {
        Poly& poly = m_Polys[i];
        for (int k = 0; k < poly.m_VertexCount && poly.m_VertexCount > 0;)
        {
            // k stays put after a removal, so longer runs of one index shrink to a single entry,
            // and the cyclic step also compares the last vertex with the first.
            if (poly.m_Vertices[k] == poly.m_Vertices[CyclicNext(k, poly.m_VertexCount)])
            {
                for (int j = k; j + 1 < poly.m_VertexCount; ++j)
                    poly.m_Vertices[j] = poly.m_Vertices[j + 1];
                --poly.m_VertexCount;
            }
            else
                ++k;
        }
        if (poly.m_VertexCount <= 2)
            RemovePolyAt(i);
        else
            ++i;
    }
}

void DynamicMesh::RemoveUnusedVertices()
{
    dynamic_array<int> remap(m_Vertices.size(), -1, kMemTempAlloc);
    dynamic_array<Vector3f> compact(kMemTempAlloc);
    // Vertices are renumbered in the order polygons first use them; those no polygon uses are not
    // copied.
    for (Poly& poly : m_Polys)
        for (int k = 0; k < poly.m_VertexCount; ++k)
        {
            int& to = remap[poly.m_Vertices[k]];
            if (to == -1)
            {
                to = int(compact.size());
                compact.push_back(m_Vertices[poly.m_Vertices[k]]);
            }
            poly.m_Vertices[k] = uint16_t(to);
        }
    m_Vertices.swap(compact);
    // The pool was renumbered: the welder's chains name old indices.
    m_Welder.Clear();
}

void DynamicMesh::BuildEdgeConnections(dynamic_array<Edge>& edges) const
{
    edges.clear();
    // Edges are chained by their lower vertex: first[a] is the newest edge starting at a, and next
    // runs parallel to edges.
    dynamic_array<int> first(m_Vertices.size(), -1, kMemTempAlloc);
    dynamic_array<int> next(kMemTempAlloc);
    for (size_t i = 0; i < m_Polys.size(); ++i)
    {
        const Poly& poly = m_Polys[i];
        for (int j = 0; j < poly.m_VertexCount; ++j)
        {
            const uint16_t a = poly.m_Vertices[j], b = poly.m_Vertices[CyclicNext(j, poly.m_VertexCount)];
            if (a < b)
            {
                Edge e;
                e.a = a;
                e.b = b;
                e.poly[0] = uint16_t(i);
                e.poly[1] = kNone;
                e.polyEdge[0] = uint16_t(j);
                e.polyEdge[1] = kNone;
                next.push_back(first[a]);
                first[a] = int(edges.size());
                edges.push_back(e);
            }
        }
    }
    // Neighbours run along a shared edge in opposite directions, so the first pass records the
    // rising one and this pass finds it from the falling one. It needs all rising edges in place.
    // A falling edge without a partner gets no record and stays a border.
    for (size_t i = 0; i < m_Polys.size(); ++i)
    {
        const Poly& poly = m_Polys[i];
        for (int j = 0; j < poly.m_VertexCount; ++j)
        {
            const uint16_t a = poly.m_Vertices[j], b = poly.m_Vertices[CyclicNext(j, poly.m_VertexCount)];
            if (a <= b)
                continue;
            for (int e = first[b]; e != -1; e = next[e])
            {
                Edge& edge = edges[e];
                // An edge holds two polygons at most: a further one finds the slot taken and stays
                // unlinked there, and a polygon is not linked to itself.
                if (edge.b == a && edge.poly[1] == kNone && edge.poly[0] != i)
                {
                    edge.poly[1] = uint16_t(i);
                    edge.polyEdge[1] = uint16_t(j);
                    break;
                }
            }
        }
    }
}

void DynamicMesh::ConnectPolygons()
{
    for (Poly& poly : m_Polys)
        std::fill(poly.m_Neighbours, poly.m_Neighbours + kMaxVertsPerPoly, uint16_t(0));
    dynamic_array<Edge> edges(kMemTempAlloc);
    BuildEdgeConnections(edges);
    for (const Edge& e : edges)
    {
        if (e.poly[1] == kNone)
            continue;
        // Stored as index plus one so that 0 can mean a border; the highest index, 65534, still
        // fits in 16 bits.
        m_Polys[e.poly[0]].m_Neighbours[e.polyEdge[0]] = uint16_t(e.poly[1] + 1);
        m_Polys[e.poly[1]].m_Neighbours[e.polyEdge[1]] = uint16_t(e.poly[0] + 1);
    }
}

void DynamicMesh::FindNeighbors()
{
    // The order matters: collapsing polygons creates repeated indices, removing those can delete
    // or move polygons, and links must be made last because they hold final polygon and edge
    // numbers.
    RemoveDegeneratePolygons();
    RemoveDegenerateEdges();
    RemoveUnusedVertices();
    ConnectPolygons();
}
