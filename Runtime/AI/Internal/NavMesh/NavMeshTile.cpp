/*
 * Sizes, byte-swaps and checks navigation tile blobs in place, without allocating. The size sum,
 * the section swap and the validator share one layout (header, vertices, polygons, detail meshes,
 * detail vertices, detail triangles, tree nodes), which has to match what the tile writer appends.
 * For a blob in the other byte order the header is swapped first, because the section swap reads
 * its counts natively; validation then works on the native result. Swap and validator both compare
 * the blob's size with those counts before stepping into a section, and the later index checks
 * rely on that.
 */
#include "Runtime/AI/Internal/NavMesh/NavMeshTile.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace
{
void Swap16(unsigned char* p)
{
    std::swap(p[0], p[1]);
}
void Swap32(unsigned char* p)
{
    std::swap(p[0], p[3]);
    std::swap(p[1], p[2]);
}
uint32_t Read32(const unsigned char* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
// Works on a value rather than on the blob, so a header's order can be tested before a byte of it
// changes: 0x11223344 becomes 0x44332211.
uint32_t Reversed32(uint32_t v)
{
    return (v >> 24) | ((v >> 8) & 0xff00u) | ((v << 8) & 0xff0000u) | (v << 24);
}

bool ReadHeader(const unsigned char* data, int dataSize, dtMeshHeader& header)
{
    if (data == nullptr || dataSize < int(sizeof(dtMeshHeader)))
        return false;
    // Copied out instead of cast, so this read puts no alignment demand on the blob.
    std::memcpy(&header, data, sizeof(header));
    return true;
}
} // namespace

uint64_t dtTileDataSize(const dtMeshHeader& h)
{
    if (h.vertCount < 0 || h.polyCount < 0 || h.detailMeshCount < 0 || h.detailVertCount < 0 ||
        h.detailTriCount < 0 || h.bvNodeCount < 0)
        return 0;
    // Summed in 64 bits, so even the largest 32-bit counts cannot wrap to a small size. The header
    // alone gives 72, which leaves 0 free to mean a bad count.
    return sizeof(dtMeshHeader) + 12ull * uint64_t(h.vertCount) + 32ull * uint64_t(h.polyCount) +
           12ull * uint64_t(h.detailMeshCount) + 12ull * uint64_t(h.detailVertCount) +
           8ull * uint64_t(h.detailTriCount) + 16ull * uint64_t(h.bvNodeCount);
}

dtStatus dtNavMeshHeaderSwapEndian(unsigned char* data, int dataSize)
{
    if (data == nullptr || dataSize < int(sizeof(dtMeshHeader)))
        return DT_FAILURE | DT_INVALID_PARAM;
    const uint32_t magic = Read32(data);
    const uint32_t version = Read32(data + 4);
    // Either order is accepted because the swap runs both ways: a loader turns a foreign header
    // native, the tile writer turns a native one foreign. A second call undoes the first.
    const bool native = magic == DT_NAVMESH_MAGIC && version == uint32_t(DT_NAVMESH_VERSION);
    const bool swapped = Reversed32(magic) == DT_NAVMESH_MAGIC && Reversed32(version) == uint32_t(DT_NAVMESH_VERSION);
    if (!native && !swapped)
        return DT_FAILURE;
    for (int i = 0; i < 18; ++i)
        Swap32(data + i * 4);
    return DT_SUCCESS;
}

dtStatus dtNavMeshDataSwapEndian(unsigned char* data, int dataSize)
{
    dtMeshHeader h;
    if (!ReadHeader(data, dataSize, h))
        return DT_FAILURE | DT_INVALID_PARAM;
    // A header still in the other order stops here, so the sections are not walked with
    // byte-reversed counts.
    if (h.magic != DT_NAVMESH_MAGIC)
        return DT_FAILURE | DT_WRONG_MAGIC;
    if (h.version != DT_NAVMESH_VERSION)
        return DT_FAILURE | DT_WRONG_VERSION;
    const uint64_t size = dtTileDataSize(h);
    if (size == 0 || size != uint64_t(dataSize))
        return DT_FAILURE | DT_INVALID_PARAM;

    // p is not checked again: the exact size match above makes the strides below end at the blob's
    // last byte.
    unsigned char* p = data + sizeof(dtMeshHeader);
    for (int i = 0; i < h.vertCount * 3; ++i, p += 4)
        Swap32(p);
    for (int i = 0; i < h.polyCount; ++i, p += sizeof(dtPoly))
    {
        // Vertex indices and neighbour codes are twelve adjacent 16-bit values, which puts flags
        // at offset 24. The single-byte fields after it have no order to swap.
        for (int k = 0; k < 2 * DT_VERTS_PER_POLYGON; ++k)
            Swap16(p + k * 2);
        Swap32(p + 24);
    }
    for (int i = 0; i < h.detailMeshCount; ++i, p += sizeof(dtPolyDetail))
    {
        Swap32(p);
        Swap32(p + 4);
        Swap16(p + 8);
        Swap16(p + 10);
    }
    for (int i = 0; i < h.detailVertCount * 3; ++i, p += 4)
        Swap32(p);
    for (int i = 0; i < h.detailTriCount * 4; ++i, p += 2)
        Swap16(p);
    for (int i = 0; i < h.bvNodeCount; ++i, p += sizeof(dtBVNode))
    {
        for (int k = 0; k < 6; ++k)
            Swap16(p + k * 2);
        Swap32(p + 12);
    }
    return DT_SUCCESS;
}

namespace
{
// Views count records at p and moves p past them, so calls must follow the blob's order. The
// header and the record sizes are multiples of 4, so a blob starting on a 4-byte boundary keeps
// each section on one.
template <class T>
const T* Section(const unsigned char*& p, int count)
{
    const T* s = reinterpret_cast<const T*>(p);
    p += sizeof(T) * size_t(count);
    return s;
}

bool ValidPolygons(const dtMeshHeader& h, const dtPoly* polys)
{
    for (int i = 0; i < h.polyCount; ++i)
    {
        const dtPoly& poly = polys[i];
        if (poly.vertCount < 3 || poly.vertCount > DT_VERTS_PER_POLYGON || poly.area >= DT_MAX_AREAS)
            return false;
        // Just the first vertCount slots are checked; the remaining ones may hold anything.
        for (int k = 0; k < poly.vertCount; ++k)
        {
            if (poly.verts[k] >= h.vertCount)
                return false;
            const uint16_t code = poly.neis[k];
            // Border codes carry a side from 0 to 7, so 0x8009 is refused. Other codes are a
            // polygon index plus one, with 0 for no neighbour, hence polyCount itself is allowed.
            if (code & DT_EXT_LINK)
            {
                if ((code & ~DT_EXT_LINK) > 7)
                    return false;
            }
            else if (code > h.polyCount)
                return false;
        }
    }
    return true;
}

bool ValidDetails(const dtMeshHeader& h, const dtPoly* polys, const dtPolyDetail* details, const dtDetailTri* tris)
{
    for (int i = 0; i < h.detailMeshCount; ++i)
    {
        const dtPolyDetail& pd = details[i];
        // Widened to 64 bits so that a base near the top of the 32-bit range cannot wrap to a
        // small sum and pass.
        if (uint64_t(pd.vertBase) + pd.vertCount > uint64_t(h.detailVertCount) ||
            uint64_t(pd.triBase) + pd.triCount > uint64_t(h.detailTriCount))
            return false;
        // Indices count the polygon's corners first, then the mesh's extra vertices. A quad
        // without extras has limit 4: 0 to 3 pass, 4 is refused.
        const int limit = polys[i].vertCount + pd.vertCount;
        for (int t = 0; t < pd.triCount; ++t)
        {
            const dtDetailTri& tri = tris[pd.triBase + t];
            if (tri.v[0] >= limit || tri.v[1] >= limit || tri.v[2] >= limit)
                return false;
        }
    }
    return true;
}

// A skip is at least 1 and may land one past the last node but no further, so a walk that follows
// it moves forward and ends. With 7 nodes, -3 at node 4 reaches 7 and passes; at node 5 it reaches
// 8 and fails.
bool ValidTree(const dtMeshHeader& h, const dtBVNode* nodes)
{
    for (int i = 0; i < h.bvNodeCount; ++i)
    {
        const int32_t index = nodes[i].i;
        if (index >= 0)
        {
            if (index >= h.polyCount)
                return false;
        }
        else if (index < -h.bvNodeCount || int64_t(i) - index > int64_t(h.bvNodeCount))
            return false;
    }
    return true;
}

bool ValidFloats(const float* v, int count)
{
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(v[i]))
            return false;
    return true;
}
} // namespace

dtStatus dtValidateTileData(const unsigned char* data, int dataSize)
{
    dtMeshHeader h;
    if (!ReadHeader(data, dataSize, h))
        return DT_FAILURE | DT_INVALID_PARAM;
    if (h.magic != DT_NAVMESH_MAGIC)
        return DT_FAILURE | DT_WRONG_MAGIC;
    if (h.version != DT_NAVMESH_VERSION)
        return DT_FAILURE | DT_WRONG_VERSION;
    const uint64_t size = dtTileDataSize(h);
    if (size == 0)
        return DT_FAILURE | DT_INVALID_PARAM;
    // A size its counts do not give is a plain failure, as the loading error's code shows it.
    if (size != uint64_t(dataSize))
        return DT_FAILURE;
    // Polygon references hold 16 bits of index; detail meshes are one per polygon or absent.
    if (h.polyCount > 0xffff || h.vertCount > 0xffff ||
        (h.detailMeshCount != 0 && h.detailMeshCount != h.polyCount))
        return DT_FAILURE | DT_INVALID_PARAM;
    if (!ValidFloats(h.bmin, 3) || !ValidFloats(h.bmax, 3) || !std::isfinite(h.bvQuantFactor))
        return DT_FAILURE | DT_INVALID_PARAM;

    const unsigned char* p = data + sizeof(dtMeshHeader);
    const float* verts = Section<float>(p, h.vertCount * 3);
    const dtPoly* polys = Section<dtPoly>(p, h.polyCount);
    const dtPolyDetail* details = Section<dtPolyDetail>(p, h.detailMeshCount);
    const float* detailVerts = Section<float>(p, h.detailVertCount * 3);
    const dtDetailTri* tris = Section<dtDetailTri>(p, h.detailTriCount);
    const dtBVNode* nodes = Section<dtBVNode>(p, h.bvNodeCount);
    if (!ValidFloats(verts, h.vertCount * 3) || !ValidFloats(detailVerts, h.detailVertCount * 3))
        return DT_FAILURE | DT_INVALID_PARAM;
    // Order matters: ValidDetails reads polys[i].vertCount, which ValidPolygons has checked by
    // then, and the count rule above guarantees a polygon for each detail mesh.
    if (!ValidPolygons(h, polys) || !ValidDetails(h, polys, details, tris) || !ValidTree(h, nodes))
        return DT_FAILURE | DT_INVALID_PARAM;
    return DT_SUCCESS;
}
