// The editable polygon mesh on which a tile is carved: convex hulls are
// subtracted from its polygons, the rest is split into convex pieces of at
// most six vertices, welded, cleaned of slivers and linked again. Works in
// the carver's tile-local coordinates; every area and convexity test is in
// the ground (x-z) plane. Lives for one carve on one thread (temporaries).
//
// Vertex and polygon indices are 16 bits: once either pool would pass 65535
// the mesh stops growing and reports it (Overflowed), and its contents no
// longer describe the cut.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Allocator/AllocatorLabels.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Geometry/Plane.h"
#include "Runtime/Math/Vector3.h"

// xz-area(a, b, c): positive for three consecutive corners of a convex
// navigation polygon.
inline float XZArea(const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    return (b.z - a.z) * (c.x - a.x) - (b.x - a.x) * (c.z - a.z);
}

// Finds or adds points in a vertex pool within a tolerance, through a
// spatial hash of N buckets (a power of two) over cells ten tolerances wide.
template <int N>
class VertexWelder
{
    static_assert((N & (N - 1)) == 0, "the bucket count is a power of two");

public:
    VertexWelder(dynamic_array<Vector3f>& vertices, float tolerance)
        : m_Tolerance(tolerance), m_Vertices(&vertices), m_Next(kMemTempAlloc)
    {
        Clear();
    }
    void Clear()
    {
        m_Next.clear();
        for (int& b : m_Buckets)
            b = -1;
    }
    // Starts over on another pool with another tolerance.
    void Reset(dynamic_array<Vector3f>& vertices, float tolerance)
    {
        m_Vertices = &vertices;
        m_Tolerance = tolerance;
        Clear();
    }
    int Push(const Vector3f& p)
    {
        const int index = int(m_Vertices->size());
        m_Vertices->push_back(p);
        const uint32_t bucket = Bucket(Cell(p.x), Cell(p.y), Cell(p.z));
        m_Next.push_back(m_Buckets[bucket]);
        m_Buckets[bucket] = index;
        return index;
    }
    int AddUnique(const Vector3f& p)
    {
        const float t = m_Tolerance;
        const float t2 = t * t;
        const int x0 = Cell(p.x - t), x1 = Cell(p.x + t);
        const int y0 = Cell(p.y - t), y1 = Cell(p.y + t);
        const int z0 = Cell(p.z - t), z1 = Cell(p.z + t);
        for (int iz = z0; iz <= z1; ++iz)
            for (int iy = y0; iy <= y1; ++iy)
                for (int ix = x0; ix <= x1; ++ix)
                    for (int i = m_Buckets[Bucket(ix, iy, iz)]; i != -1; i = m_Next[i])
                    {
                        const Vector3f d = (*m_Vertices)[i] - p;
                        if (Dot(d, d) < t2)
                            return i;
                    }
        return Push(p);
    }

private:
    int Cell(float v) const
    {
        // Far-out or unusable values share the outermost cells instead of overflowing.
        const float c = v / (10.0f * m_Tolerance);
        if (!(c > -1e9f))
            return c != c ? 0 : -1000000000;
        return c < 1e9f ? int(c) : 1000000000;
    }
    static uint32_t Bucket(int ix, int iy, int iz)
    {
        return (uint32_t(ix) * 0x8DA6B343u + uint32_t(iy) * 0xD8163841u + uint32_t(iz) * 0xCB1AB31Fu) & (N - 1);
    }

    float m_Tolerance;
    dynamic_array<Vector3f>* m_Vertices;
    dynamic_array<int> m_Next;
    int m_Buckets[N];
};

class DynamicMesh
{
public:
    static const int kMaxVertsPerPoly = 6;
    static const int kMaxIndices = 0xffff;

    struct Poly
    {
        uint16_t m_Neighbours[kMaxVertsPerPoly];
        uint16_t m_Vertices[kMaxVertsPerPoly];
        uint8_t m_VertexCount;
        uint8_t m_New;
    };

    struct Edge
    {
        uint16_t a, b;
        uint16_t poly[2];
        uint16_t polyEdge[2];
    };

    struct DetailHull
    {
        dynamic_array<Plane> planes{kMemTempAlloc};
        dynamic_array<int> polys{kMemTempAlloc};
    };

    typedef dynamic_array<Vector3f> Polygon;

    explicit DynamicMesh(float epsilon);
    DynamicMesh(const DynamicMesh&) = delete;
    DynamicMesh& operator=(const DynamicMesh&) = delete;

    void Reserve(int vertexCount, int polygonCount);
    void AddVertex(const Vector3f& v);
    void AddPolygon(const uint16_t* indices, int data, int vertexCount);
    void AddPolygon(const Polygon& points, int data, uint8_t isNew);

    // True when some polygon was cut by some hull.
    bool ClipPolys(const std::vector<DetailHull>& hulls);
    void FindNeighbors();

    int PolyCount() const { return int(m_Polys.size()); }
    int VertCount() const { return int(m_Vertices.size()); }
    const Poly& GetPoly(int i) const { return m_Polys[i]; }
    int GetData(int i) const { return m_Data[i]; }
    const Vector3f& GetVertex(int i) const { return m_Vertices[i]; }
    void SetVertexHeight(int i, float y) { m_Vertices[i].y = y; }
    bool Overflowed() const { return m_Overflowed; }

    // The part of a convex polygon inside a convex hull (planes point out).
    // Per output vertex, the edge ending there: an input edge index, or a
    // plane index | 0x80 for an edge on that plane.
    void Intersection(Polygon& out, const Polygon& in, const Plane* planes, int planeCount,
                      dynamic_array<int>& edgeFlags) const;
    // The polygon minus its inside part, as triangles.
    void Subtract(std::vector<Polygon>& result, const Polygon& poly, const Polygon& inside,
                  const dynamic_array<int>& edgeFlags, const Plane* planes) const;
    static bool MergePolygons(Polygon& out, const Polygon& a, const Polygon& b);
    static void MergePolygons(std::vector<Polygon>& polys);

private:
    void FromPoly(Polygon& out, const Poly& poly) const;
    void CreatePolygon(const uint16_t* indices, int count, int data, uint8_t isNew);
    void RemovePolyAt(int i);
    void CollapseEdge(uint16_t from, uint16_t to);
    void CollapsePolygonUnordered(int i);
    void RemoveDegeneratePolygons();
    void RemoveDegenerateEdges();
    void RemoveUnusedVertices();
    void BuildEdgeConnections(dynamic_array<Edge>& edges) const;
    void ConnectPolygons();

    // Scratch of Intersection, kept between calls.
    mutable Polygon m_Clipped{kMemTempAlloc};
    mutable dynamic_array<int> m_ClippedFlags{kMemTempAlloc};
    mutable dynamic_array<float> m_Distances{kMemTempAlloc};
    dynamic_array<Poly> m_Polys{kMemTempAlloc};
    dynamic_array<Vector3f> m_Vertices{kMemTempAlloc};
    dynamic_array<int> m_Data{kMemTempAlloc};
    VertexWelder<2048> m_Welder;
    float m_Epsilon;
    bool m_Overflowed = false;
};
