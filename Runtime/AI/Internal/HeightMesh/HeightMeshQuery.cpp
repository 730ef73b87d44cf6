/*
 * Finds the ground height under a position by looking down from a point raised by the vertical
 * range. Height data is registered per layer, with unsound meshes left out at that moment, so the
 * searches can index the arrays without checks. A lookup takes the highest surface below the
 * raised point from the meshes and from the terrains separately, then keeps the one nearer to that
 * point. Mesh triangles are measured over a small square around the point rather than at a single
 * spot.
 */
#include "Runtime/AI/Internal/HeightMesh/HeightMeshQuery.h"

#include <cmath>
#include <limits>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Interfaces/ITerrainManager.h"

namespace
{
const float kNegativeInfinity = -std::numeric_limits<float>::infinity();

// Clips a convex polygon (x and z) to normal . p + offset >= 0.
int ClipPoly(const Vector3f* in, int n, Vector3f* out, float nx, float nz, float offset)
{
    int m = 0;
    // j trails i by one and starts at the last vertex, so each pass handles the edge from j to i,
    // including the closing one.
    for (int i = 0, j = n - 1; i < n; j = i++)
    {
        const float dv = nx * in[i].x + nz * in[i].z + offset;
        const float dp = nx * in[j].x + nz * in[j].z + offset;
        // Only a strict change of side crosses: a vertex on the line is kept
        // once, so a triangle touching the square at a point or along an
        // edge leaves fewer than three vertices.
        if ((dp > 0.0f && dv < 0.0f) || (dp < 0.0f && dv > 0.0f))
        {
            // The signs differ strictly, so the divisor is never zero. With dp = 2 and dv = -1, s
            // is 2/3 of the way from j to i, and y is interpolated too, which keeps the new vertex
            // on the surface.
            const float s = dp / (dp - dv);
            out[m++] = Vector3f(in[j].x + (in[i].x - in[j].x) * s, in[j].y + (in[i].y - in[j].y) * s,
                                in[j].z + (in[i].z - in[j].z) * s);
        }
        if (dv >= 0.0f)
            out[m++] = in[i];
    }
    return m;
}

// Boxes that merely touch count as overlapping. A lower bound of minus infinity rules nothing out,
// which is how a search starts before any height is known.
bool Overlaps(const Vector3f& mn, const Vector3f& mx, const Vector3f& bmin, const Vector3f& bmax)
{
    return !(mn.x > bmax.x || mx.x < bmin.x || mn.y > bmax.y || mx.y < bmin.y || mn.z > bmax.z || mx.z < bmin.z);
}

// Both comparisons are strict: a surface level with the probe or above it is ignored, and best
// only ever rises. The indices are used unchecked because AddHeightData admits only sound meshes.
void TestTriangle(const HeightMeshData& mesh, int triangle, const Vector3f& probe, float r, float& best)
{
    const int32_t* idx = &mesh.m_Indices[size_t(triangle) * 3];
    float h;
    if (ClosestHeightPointTriangle(probe, r, mesh.m_Vertices[size_t(idx[0])], mesh.m_Vertices[size_t(idx[1])],
                                   mesh.m_Vertices[size_t(idx[2])], h) &&
        best < h && h < probe.y)
        best = h;
}
} // namespace

bool IsHeightMeshSound(const HeightMeshData& mesh)
{
    if (mesh.m_Indices.size() % 3 != 0)
        return false;
    const size_t vertexCount = mesh.m_Vertices.size();
    for (int32_t index : mesh.m_Indices)
        if (index < 0 || size_t(index) >= vertexCount)
            return false;
    // 64-bit sums keep a large start plus count from overflowing and slipping past the comparison.
    const int64_t triangles = int64_t(mesh.m_Indices.size() / 3);
    const int64_t nodes = int64_t(mesh.m_Nodes.size());
    for (int64_t k = 0; k < nodes; ++k)
    {
        const HeightMeshBVNode& node = mesh.m_Nodes[size_t(k)];
        if (node.i >= 0)
        {
            if (node.n < 0 || int64_t(node.i) + node.n > triangles)
                return false;
        }
        else if (k - int64_t(node.i) > nodes)
            return false;
    }
    return true;
}

// Cuts the triangle to the square of half-width r around the probe in x and z, and returns the
// highest point of what is left. The probe's y plays no part here; the caller compares heights. On
// false, height is not written.
bool ClosestHeightPointTriangle(const Vector3f& probe, float r, const Vector3f& a, const Vector3f& b,
                                const Vector3f& c, float& height)
{
    // Each clip of a convex polygon adds at most one vertex, so the counts go from 3 to at most 4,
    // 5, 6 and 7. The buffers alternate, and the third result must fit small while the fourth must
    // fit large.
    Vector3f small[6];
    Vector3f large[7];
    const Vector3f tri[3] = {a, b, c};
    // With probe.x = 5 and r = 0.5 this keeps x >= 4.5, and the next call keeps x <= 5.5; the last
    // two do the same for z.
    int n = ClipPoly(tri, 3, small, 1.0f, 0.0f, -(probe.x - r));
    if (n < 3)
        return false;
    n = ClipPoly(small, n, large, -1.0f, 0.0f, probe.x + r);
    if (n < 3)
        return false;
    n = ClipPoly(large, n, small, 0.0f, 1.0f, -(probe.z - r));
    if (n < 3)
        return false;
    n = ClipPoly(small, n, large, 0.0f, -1.0f, probe.z + r);
    if (n < 3)
        return false;
    // The piece is flat, so its highest point is one of its vertices.
    float h = large[0].y;
    for (int i = 1; i < n; ++i)
        h = large[i].y > h ? large[i].y : h;
    height = h;
    return true;
}

HeightMeshQuery::HeightMeshQuery() : m_VerticalRange(0.0f), m_HorizontalRadius(0.001f)
{
}

HeightMeshQuery::~HeightMeshQuery() = default;

void HeightMeshQuery::Init(float verticalRange, float horizontalRadius)
{
    m_VerticalRange = verticalRange;
    // A square of zero width would clip a level triangle to fewer than three vertices and no
    // ground would be found. Written this way, NaN also falls back to the minimum.
    m_HorizontalRadius = horizontalRadius > 0.001f ? horizontalRadius : 0.001f;
}

// Keeps pointers to the meshes and heightmaps, so the caller must hold both arrays alive and
// unchanged until the layer is removed or replaced; soundness is checked only here. Returns how
// many meshes were left out.
int HeightMeshQuery::AddHeightData(int layer, const HeightMeshData* meshes, int meshCount,
                                   const HeightmapData* heightmaps, int heightmapCount)
{
    HeightData data;
    int leftOut = 0;
    for (int i = 0; i < meshCount; ++i)
    {
        if (IsHeightMeshSound(meshes[i]))
            data.meshes.push_back(&meshes[i]);
        else
            ++leftOut;
    }
    data.heightmaps = heightmaps;
    data.heightmapCount = heightmapCount > 0 ? heightmapCount : 0;
    // Replaces whatever the layer held before. With neither meshes nor heightmaps given, an
    // existing entry stays as it was.
    if (meshCount > 0 || data.heightmapCount > 0)
        m_HeightData[layer] = data;
    return leftOut;
}

void HeightMeshQuery::RemoveHeightData(int layer)
{
    m_HeightData.erase(layer);
}

// Leaves the position untouched when it returns false.
bool HeightMeshQuery::SetPositionHeight(Vector3f& position) const
{
    if (m_HeightData.empty())
        return false;
    const Vector3f probe(position.x, position.y + m_VerticalRange, position.z);
    float g = 0.0f, t = 0.0f;
    const bool foundGeometry = GetGeometryHeight(probe, g);
    const bool foundTerrain = GetTerrainHeight(probe, t);
    float height;
    // Both heights lie below the probe, so the nearer is the higher. From y = 1 with a range of 2
    // the probe is at 3: a mesh at 0.5 is 2.5 away and terrain at 1.2 is 1.8 away, so 1.2 wins. A
    // tie goes to the terrain.
    if (foundGeometry && foundTerrain)
        height = std::fabs(probe.y - g) < std::fabs(probe.y - t) ? g : t;
    else if (foundGeometry)
        height = g;
    else if (foundTerrain)
        height = t;
    else
        return false;
    position.y = height;
    return true;
}

bool HeightMeshQuery::GetGeometryHeight(const Vector3f& probe, float& height) const
{
    const float r = m_HorizontalRadius;
    float best = kNegativeInfinity;
    for (const auto& entry : m_HeightData)
    {
        for (const HeightMeshData* mesh : entry.second.meshes)
        {
            // The box reaches from the best height so far up to the probe, so a mesh lying wholly
            // below ground already found is skipped. best carries over between meshes and layers.
            const Vector3f bmin(probe.x - r, best, probe.z - r);
            const Vector3f bmax(probe.x + r, probe.y, probe.z + r);
            const AABB& bounds = mesh->m_Bounds;
            if (!Overlaps(bounds.m_Center - bounds.m_Extent, bounds.m_Center + bounds.m_Extent, bmin, bmax))
                continue;
            if (mesh->m_Nodes.empty())
            {
                const int triangles = int(mesh->m_Indices.size() / 3);
                for (int k = 0; k < triangles; ++k)
                    TestTriangle(*mesh, k, probe, r, best);
                continue;
            }
            const int count = int(mesh->m_Nodes.size());
            int i = 0;
            // Walks the tree without a stack, by index. A leaf or an overlapped node moves on to
            // the next one, while a missed inner node jumps its subtree: node 2 with i = -5 goes
            // on to 7. A leaf steps by one even when missed, because its i is a triangle number.
            while (i < count)
            {
                const HeightMeshBVNode& node = mesh->m_Nodes[size_t(i)];
                // Rebuilt for each node because best may have risen in the leaf before, which lets
                // more subtrees be skipped.
                const Vector3f nmin(probe.x - r, best, probe.z - r);
                const bool overlap = Overlaps(node.min, node.max, nmin, bmax);
                const bool isLeaf = node.i >= 0;
                if (isLeaf && overlap)
                    for (int k = 0; k < node.n; ++k)
                        TestTriangle(*mesh, node.i + k, probe, r, best);
                if (overlap || isLeaf)
                    ++i;
                else
                    i += -node.i;
            }
        }
    }
    if (best == kNegativeInfinity)
    {
        height = probe.y;
        return false;
    }
    height = best;
    return true;
}

bool HeightMeshQuery::GetTerrainHeight(const Vector3f& probe, float& height) const
{
    // Set first so that every false return leaves the probe's own height in the output.
    height = probe.y;
    ITerrainManager* terrains = GetITerrainManager();
    if (terrains == nullptr || m_HeightData.empty())
        return false;
    float best = kNegativeInfinity;
    for (const auto& entry : m_HeightData)
    {
        const HeightData& data = entry.second;
        for (int i = 0; i < data.heightmapCount; ++i)
        {
            const HeightmapData& heightmap = data.heightmaps[i];
            // Only a terrain already loaded: jobs never load objects.
            const int32_t id = heightmap.terrainData.GetInstanceID();
            const Object* terrainData = id != 0 ? Object::IDToPointer(id) : nullptr;
            float h;
            // h is read only after the call has returned true. The highest surface strictly below
            // the probe wins, the same rule as for triangles, which is what makes the two results
            // comparable in SetPositionHeight.
            if (terrains->GetInterpolatedHeight(terrainData, heightmap.position, probe, h) && best < h && h < probe.y)
                best = h;
        }
    }
    if (best == kNegativeInfinity)
        return false;
    height = best;
    return true;
}
