/*
 * Turns section arrays into a tile blob, and can fill those arrays with a square grid of quads.
 * The grid maker lays out vertices, polygons and detail triangles, sets bounds and quantisation
 * factor, and has the tree built last because the tree reads them. The writer takes the header's
 * counts from the array lengths and appends the sections in the order the reader walks them. For
 * the other byte order it runs the loader's two swaps in reverse.
 */
#include "Runtime/AI/Internal/NavMesh/NavMeshTileBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
template <class T>
void Append(std::vector<unsigned char>& out, const std::vector<T>& section)
{
    const size_t at = out.size();
    out.resize(at + sizeof(T) * section.size());
    // An empty vector may give a null data pointer, which memcpy must not receive even for zero
    // bytes.
    if (!section.empty())
        std::memcpy(out.data() + at, section.data(), sizeof(T) * section.size());
}

struct TreeItem
{
    uint16_t bmin[3];
    uint16_t bmax[3];
    int index;
};

// Serves all three axes, not just height. Clamping comes before the cast because converting an
// out-of-range float to uint16_t is undefined; the negated test also sends NaN to 0.
uint16_t QuantiseHeight(float v)
{
    if (!(v > 0.0f))
        return 0;
    if (v >= 65535.0f)
        return 65535;
    return uint16_t(v);
}

// Writes the subtree of items [imin, imax) depth first; the range must not be empty. n items give
// 2n - 1 nodes, so four polygons make seven: the root at 0 holds -7, its children at 1 and 4 hold
// -3 each.
void Subdivide(std::vector<TreeItem>& items, int imin, int imax, std::vector<dtBVNode>& nodes)
{
    const int count = imax - imin;
    // The slot is taken before the recursion so that a parent precedes its children. It is filled
    // by index at the end, since a push_back further down can move the array.
    const int at = int(nodes.size());
    nodes.push_back(dtBVNode());
    dtBVNode node = {};
    if (count == 1)
    {
        std::memcpy(node.bmin, items[imin].bmin, sizeof(node.bmin));
        std::memcpy(node.bmax, items[imin].bmax, sizeof(node.bmax));
        node.i = items[imin].index;
        nodes[at] = node;
        return;
    }
    for (int k = 0; k < 3; ++k)
    {
        node.bmin[k] = 0xffff;
        node.bmax[k] = 0;
    }
    for (int i = imin; i < imax; ++i)
        for (int k = 0; k < 3; ++k)
        {
            node.bmin[k] = std::min(node.bmin[k], items[i].bmin[k]);
            node.bmax[k] = std::max(node.bmax[k], items[i].bmax[k]);
        }
    // If the box has no span on any axis, x stays chosen and the sort below falls back to the
    // polygon index.
    int axis = 0;
    int longest = 0;
    for (int k = 0; k < 3; ++k)
    {
        const int span = node.bmax[k] - node.bmin[k];
        if (span > longest)
        {
            longest = span;
            axis = k;
        }
    }
    std::sort(items.begin() + imin, items.begin() + imax, [axis](const TreeItem& a, const TreeItem& b) {
        // min + max is twice the centre and orders the same without halving. The index breaks
        // ties, so equal input gives an equal tree however std::sort treats equal keys.
        const int ca = a.bmin[axis] + a.bmax[axis], cb = b.bmin[axis] + b.bmax[axis];
        return ca != cb ? ca < cb : a.index < b.index;
    });
    // count is at least 2 here, so neither half is empty: five items split into two and three.
    const int split = imin + count / 2;
    Subdivide(items, imin, split, nodes);
    Subdivide(items, split, imax, nodes);
    node.i = -(int(nodes.size()) - at);
    nodes[at] = node;
}
} // namespace

std::vector<unsigned char> dtWriteTileBlob(const dtTileSections& s, bool swapped)
{
    dtMeshHeader header = {};
    header.magic = DT_NAVMESH_MAGIC;
    header.version = DT_NAVMESH_VERSION;
    header.x = s.x;
    header.y = s.y;
    header.reserved = s.reserved;
    header.polyCount = int32_t(s.polys.size());
    // verts is a flat list of x, y, z, so three floats make one vertex.
    header.vertCount = int32_t(s.verts.size() / 3);
    header.detailMeshCount = int32_t(s.detailMeshes.size());
    header.detailVertCount = int32_t(s.detailVerts.size() / 3);
    header.detailTriCount = int32_t(s.detailTris.size());
    header.bvNodeCount = int32_t(s.bvTree.size());
    std::memcpy(header.bmin, s.bmin, sizeof(header.bmin));
    std::memcpy(header.bmax, s.bmax, sizeof(header.bmax));
    header.bvQuantFactor = s.bvQuantFactor;

    std::vector<unsigned char> out(sizeof(header));
    std::memcpy(out.data(), &header, sizeof(header));
    Append(out, s.verts);
    Append(out, s.polys);
    Append(out, s.detailMeshes);
    Append(out, s.detailVerts);
    Append(out, s.detailTris);
    Append(out, s.bvTree);
    if (swapped)
    {
        // Sections go first because their swap needs a header that still reads natively; with the
        // header turned first it would refuse and leave them unswapped.
        dtNavMeshDataSwapEndian(out.data(), int(out.size()));
        dtNavMeshHeaderSwapEndian(out.data(), int(out.size()));
    }
    return out;
}

// bmin, bvQuantFactor, verts and polys must be set beforehand, and each polygon's indices must lie
// inside verts.
void dtBuildTileTree(dtTileSections& s)
{
    s.bvTree.clear();
    if (s.polys.empty())
        return;
    std::vector<TreeItem> items(s.polys.size());
    for (size_t i = 0; i < s.polys.size(); ++i)
    {
        const dtPoly& poly = s.polys[i];
        float mn[3], mx[3];
        for (int k = 0; k < 3; ++k)
            mn[k] = mx[k] = s.verts[poly.verts[0] * 3 + k];
        for (int v = 1; v < poly.vertCount; ++v)
            for (int k = 0; k < 3; ++k)
            {
                mn[k] = std::min(mn[k], s.verts[poly.verts[v] * 3 + k]);
                mx[k] = std::max(mx[k], s.verts[poly.verts[v] * 3 + k]);
            }
        for (int k = 0; k < 3; ++k)
        {
            // The minimum rounds down and the maximum up, so rounding does not shrink the box
            // below the polygon. With factor 2 and a polygon from 0.6 to 1.3 past bmin, 1.2
            // becomes 1 and 2.6 becomes 3.
            items[i].bmin[k] = QuantiseHeight(std::floor((mn[k] - s.bmin[k]) * s.bvQuantFactor));
            items[i].bmax[k] = QuantiseHeight(std::ceil((mx[k] - s.bmin[k]) * s.bvQuantFactor));
        }
        items[i].index = int(i);
    }
    Subdivide(items, 0, int(items.size()), s.bvTree);
}

dtTileSections dtQuadGridSections(const dtQuadGridTile& d)
{
    dtTileSections s;
    const int n = d.cells;
    const float tileSize = float(n) * d.cellSize;
    const float x0 = float(d.tileX) * tileSize;
    const float z0 = float(d.tileY) * tileSize;
    s.x = d.tileX;
    s.y = d.tileY;
    // One quantised unit is one cell, so cellSize must not be 0.
    s.bvQuantFactor = 1.0f / d.cellSize;
    float ymin = 3.4e38f, ymax = -3.4e38f;
    // Rows run along x with n + 1 vertices each, which the corner formula below relies on.
    for (int iz = 0; iz <= n; ++iz)
        for (int ix = 0; ix <= n; ++ix)
        {
            const float x = x0 + float(ix) * d.cellSize;
            const float z = z0 + float(iz) * d.cellSize;
            const float y = d.height != nullptr ? d.height(x, z) : 0.0f;
            s.verts.insert(s.verts.end(), {x, y, z});
            ymin = std::min(ymin, y);
            ymax = std::max(ymax, y);
        }
    s.bmin[0] = x0;
    s.bmin[1] = ymin;
    s.bmin[2] = z0;
    s.bmax[0] = x0 + tileSize;
    s.bmax[1] = ymax;
    s.bmax[2] = z0 + tileSize;
    auto corner = [n](int ix, int iz) { return uint16_t(iz * (n + 1) + ix); };
    // Cell index plus one, since 0 means no neighbour: with n = 2, cell (1, 0) is polygon 1 and
    // its code is 2.
    auto inner = [n](int cx, int cz) { return uint16_t(cz * n + cx + 1); };
    const uint16_t west = d.borderLinks ? uint16_t(DT_EXT_LINK | 4) : 0;
    const uint16_t north = d.borderLinks ? uint16_t(DT_EXT_LINK | 2) : 0;
    const uint16_t east = d.borderLinks ? uint16_t(DT_EXT_LINK | 0) : 0;
    const uint16_t south = d.borderLinks ? uint16_t(DT_EXT_LINK | 6) : 0;
    for (int cz = 0; cz < n; ++cz)
        for (int cx = 0; cx < n; ++cx)
        {
            // The ground-plane winding the queries expect: (x, z), (x, z + 1), (x + 1, z + 1), (x + 1, z).
            dtPoly poly = {};
            poly.verts[0] = corner(cx, cz);
            poly.verts[1] = corner(cx, cz + 1);
            poly.verts[2] = corner(cx + 1, cz + 1);
            poly.verts[3] = corner(cx + 1, cz);
            // Edge k starts at corner k, so with this winding the edges face -x, +z, +x and -z in
            // turn, and the rim sides come in the order 4, 2, 0, 6.
            poly.neis[0] = cx > 0 ? inner(cx - 1, cz) : west;
            poly.neis[1] = cz + 1 < n ? inner(cx, cz + 1) : north;
            poly.neis[2] = cx + 1 < n ? inner(cx + 1, cz) : east;
            poly.neis[3] = cz > 0 ? inner(cx, cz - 1) : south;
            poly.flags = d.flags;
            poly.vertCount = 4;
            poly.area = d.area;
            s.polys.push_back(poly);
            dtPolyDetail detail = {};
            // Read before the two pushes, so it names this cell's first triangle. The vertex range
            // stays empty because the quad's corners suffice.
            detail.triBase = uint32_t(s.detailTris.size());
            detail.triCount = 2;
            s.detailMeshes.push_back(detail);
            // Two bits per edge, lowest first. 0x05 marks edges 0-1 and 1-2 and leaves the
            // diagonal 2-0 clear; in the next triangle the diagonal comes first, hence 0x14.
            s.detailTris.push_back(dtDetailTri{{0, 1, 2}, 0x05});
            s.detailTris.push_back(dtDetailTri{{0, 2, 3}, 0x14});
        }
    if (d.tree)
        dtBuildTileTree(s);
    return s;
}
