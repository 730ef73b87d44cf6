// The tile blob: a 72-byte header and six packed sections (vertices,
// polygons, detail meshes, detail vertices, detail triangles, tree nodes),
// read in place. Multi-byte values are in the reader's byte order; a blob
// stored in the other order is converted once on load.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/AI/Internal/NavMesh/NavMeshStatus.h"

static const int DT_VERTS_PER_POLYGON = 6;
static const uint32_t DT_NAVMESH_MAGIC = 'D' << 24 | 'N' << 16 | 'A' << 8 | 'V';
// 16: the only version read; blobs of other versions are refused whole.
static const int32_t DT_NAVMESH_VERSION = 16;
// Neighbour code of an edge on the tile border; the low 8 bits name the side.
static const uint16_t DT_EXT_LINK = 0x8000;
static const uint8_t DT_NULL_LINK_SIDE = 0xff;
static const int DT_MAX_AREAS = 32;

struct dtMeshHeader
{
    uint32_t magic;
    int32_t version;
    int32_t x;
    int32_t y;
    int32_t reserved;
    int32_t polyCount;
    int32_t vertCount;
    int32_t detailMeshCount;
    int32_t detailVertCount;
    int32_t detailTriCount;
    int32_t bvNodeCount;
    float bmin[3];
    float bmax[3];
    float bvQuantFactor;
};
static_assert(sizeof(dtMeshHeader) == 72, "the stored header is 72 bytes");

struct dtPoly
{
    uint16_t verts[DT_VERTS_PER_POLYGON];
    uint16_t neis[DT_VERTS_PER_POLYGON];
    uint32_t flags;
    uint8_t vertCount;
    uint8_t area;
    uint8_t unused[2];
};
static_assert(sizeof(dtPoly) == 32, "a stored polygon is 32 bytes");

struct dtPolyDetail
{
    uint32_t vertBase;
    uint32_t triBase;
    uint16_t vertCount;
    uint16_t triCount;
};
static_assert(sizeof(dtPolyDetail) == 12, "a stored detail mesh is 12 bytes");

// Three vertex indices and the edge flags (2 bits per edge, 1 = on the polygon boundary).
struct dtDetailTri
{
    uint16_t v[3];
    uint16_t edgeFlags;
};
static_assert(sizeof(dtDetailTri) == 8, "a stored detail triangle is 8 bytes");

struct dtBVNode
{
    uint16_t bmin[3];
    uint16_t bmax[3];
    // >= 0: leaf of that polygon; < 0: minus the nodes to skip past the subtree.
    int32_t i;
};
static_assert(sizeof(dtBVNode) == 16, "a stored tree node is 16 bytes");

// The blob size the header's counts give, or 0 when a count is negative.
uint64_t dtTileDataSize(const dtMeshHeader& header);

// Converts the 18 header fields of a blob stored in the other byte order;
// refused (failure) unless the blob holds a header whose magic and version
// read right in one of the two orders.
dtStatus dtNavMeshHeaderSwapEndian(unsigned char* data, int dataSize);
// Converts the sections after dtNavMeshHeaderSwapEndian. The header must
// read natively and the blob's size must match its counts before anything
// is touched.
dtStatus dtNavMeshDataSwapEndian(unsigned char* data, int dataSize);

// Every structural check of a blob that reads natively: magic, version,
// size, indices, counts, codes, areas, detail ranges, tree skips, finite
// bounds. DT_SUCCESS, or failure with the detail bit of the first fault.
dtStatus dtValidateTileData(const unsigned char* data, int dataSize);
