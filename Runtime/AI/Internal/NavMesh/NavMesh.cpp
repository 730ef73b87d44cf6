/*
 * Stores navigation mesh tiles, links their polygons into a graph and finds the polygons near a
 * point. Tiles, links and off-mesh connections live in growing arrays with free lists and are
 * named by slot index; references to tiles, polygons and connections add a salt, so one kept after
 * its slot was released no longer matches. A tile's cell is hashed to a chain of slots, which
 * spatial lookups walk. init must come before addTile, which links a new tile inside itself, to
 * its neighbours and to waiting connections; removal undoes those links before the slot is reused.
 */
#include "Runtime/AI/Internal/NavMesh/NavMesh.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

#include "Runtime/AI/Internal/NavMesh/NavMeshAlloc.h"
#include "Runtime/AI/Internal/NavMesh/NavMeshGeometry.h"

namespace
{
// Must stay a power of two: init makes the hash mask from it as 1024 - 1 = 1023.
const int kTileLutSize = 1024;
// Connection slots are named by the 16 index bits of a reference.
const int kMaxConnections = 0x10000;

int ComputeTileHash(int x, int y, int mask)
{
    // Unsigned arithmetic, so large products wrap and negative cells are well defined. With the
    // mask 1023, cell (1, 0) goes to bucket 835, (0, 1) to 65 and (1, 1) to 900. Different cells
    // can share a bucket, so lookups compare the coordinates again.
    const uint32_t h1 = 0x8da6b343u;
    const uint32_t h2 = 0xd8163841u;
    const uint32_t n = h1 * uint32_t(x) + h2 * uint32_t(y);
    return int(n & uint32_t(mask));
}

// Salts run from 1 to 65535 and then start again at 1. Zero is left out, as in InitNewItem, which
// keeps the reference of the first polygon in slot 0 apart from 0, the value for no polygon.
uint32_t NextSalt(uint32_t salt)
{
    salt = (salt + 1) & 0xffff;
    return salt == 0 ? 1 : salt;
}

void InitNewItem(dtMeshTile& tile)
{
    std::memset(&tile, 0, sizeof(tile));
    tile.salt = 1;
}
void InitNewItem(dtOffMeshConnection& connection)
{
    std::memset(&connection, 0, sizeof(connection));
    connection.salt = 1;
}
void InitNewItem(dtLink& link)
{
    std::memset(&link, 0, sizeof(link));
}

// Takes the head of the free list, growing it to twice its capacity (4 at
// first) when it is empty; -1 when it cannot grow.
template <class T>
int FreeListAlloc(dtFreeList<T>& list, int maxCapacity)
{
    if (list.head == -1)
    {
        const int oldCapacity = list.capacity;
        // Capacities run 4, 8, 16 and so on. Comparing with half the maximum keeps the doubling
        // from overflowing and ends exactly on the limit; once there, the new capacity equals the
        // old one and the call fails with the list unchanged.
        const int newCapacity = oldCapacity == 0 ? 4 : (oldCapacity > maxCapacity / 2 ? maxCapacity : oldCapacity * 2);
        if (newCapacity <= oldCapacity)
            return -1;
        // Growing may move the items, so a pointer or reference into the array must not be held
        // across an allocation from the same list; slot indices stay valid. list.items is replaced
        // only on success.
        T* items = static_cast<T*>(dtRealloc(list.items, sizeof(T) * size_t(newCapacity)));
        if (items == nullptr)
            return -1;
        list.items = items;
        // Only the added slots are set up, so items in use keep their contents and salts. Growing
        // from 4 to 8 chains 4, 5, 6, 7 and ends with -1.
        for (int i = oldCapacity; i < newCapacity; ++i)
        {
            InitNewItem(items[i]);
            items[i].next = i + 1 < newCapacity ? i + 1 : -1;
        }
        list.head = oldCapacity;
        list.capacity = newCapacity;
    }
    const int index = list.head;
    list.head = list.items[index].next;
    // Zero is not an end mark here (that is -1); whoever takes the slot must set next when it puts
    // the item into a list of its own.
    list.items[index].next = 0;
    return index;
}

// The slot released last is handed out first. This overwrites next, so the caller must already
// have unhooked the item from its own list and read next if it is still walking that list.
template <class T>
void FreeListRelease(dtFreeList<T>& list, int index)
{
    list.items[index].next = list.head;
    list.head = index;
}

// A border edge as a profile along the side's axis: (coordinate, height) pairs by rising coordinate.
int MakeDetailEdgeSlabs(const float* points, int count, int side, float* slabs)
{
    // Clearing bit 4 folds opposite sides together: 0 and 4 give 0 (the edge runs along z), 2 and
    // 6 give 2 (it runs along x). Diagonal sides get a profile of zeros, in which ProfilesTouch
    // finds no overlap, so no link is made across a corner.
    const int axis = side & ~4;
    for (int i = 0; i < count; ++i)
    {
        const float* p = &points[i * 3];
        if (axis == 0)
        {
            slabs[i * 2] = p[2];
            slabs[i * 2 + 1] = p[1];
        }
        else if (axis == 2)
        {
            slabs[i * 2] = p[0];
            slabs[i * 2 + 1] = p[1];
        }
        else
        {
            slabs[i * 2] = 0.0f;
            slabs[i * 2 + 1] = 0.0f;
        }
    }
    // Two tiles list a shared border in opposite directions. Turning falling profiles round lets
    // the callers compare them segment by segment and take the first and last points as the ends
    // of the range.
    if (count > 1 && !(slabs[0] < slabs[(count - 1) * 2]))
    {
        for (int i = 0, j = count - 1; i < j; ++i, --j)
        {
            std::swap(slabs[i * 2], slabs[j * 2]);
            std::swap(slabs[i * 2 + 1], slabs[j * 2 + 1]);
        }
    }
    return count;
}

// Linear height at u on the segment from a to b. A segment without length would divide by zero, so
// it gives the height of its first point.
float SlabHeightAt(const float* a, const float* b, float u)
{
    const float d = b[0] - a[0];
    if (d == 0.0f)
        return a[1];
    return a[1] + (b[1] - a[1]) * (u - a[0]) / d;
}

// Compares each segment of one profile with each of the other and is true as soon as one pair
// comes within the tolerance in height or crosses. Both profiles must have rising coordinates.
bool ProfilesTouch(const float* sa, int na, const float* sb, int nb, float tolerance)
{
    const float tolSqr = tolerance * tolerance;
    for (int i = 0; i + 1 < na; ++i)
    {
        const float* a0 = &sa[i * 2];
        const float* a1 = &sa[(i + 1) * 2];
        for (int j = 0; j + 1 < nb; ++j)
        {
            const float* b0 = &sb[j * 2];
            const float* b1 = &sb[(j + 1) * 2];
            // Each end is pulled in by 0.01, so edges that only meet at a corner, or overlap by
            // less than 0.02, do not count as shared.
            const float lo = std::max(a0[0], b0[0]) + 0.01f;
            const float hi = std::min(a1[0], b1[0]) - 0.01f;
            if (lo > hi)
                continue;
            // Height differences at both ends of the overlap. Opposite signs mean that the
            // segments cross between the ends, which counts even if both ends are further apart
            // than the tolerance.
            const float dmin = SlabHeightAt(b0, b1, lo) - SlabHeightAt(a0, a1, lo);
            const float dmax = SlabHeightAt(b0, b1, hi) - SlabHeightAt(a0, a1, hi);
            if (dmin * dmax < 0.0f || dmin * dmin <= tolSqr || dmax * dmax <= tolSqr)
                return true;
        }
    }
    return false;
}

// The coordinate that stays constant along a border: x for sides 0 and 4, z for sides 2 and 6.
// Diagonal sides give 0 for any point.
float FixedCoordinate(const float* p, int side)
{
    if (side == 0 || side == 4)
        return p[0];
    if (side == 2 || side == 6)
        return p[2];
    return 0.0f;
}

// Stores a position along an edge in one byte, rounded down: 0.25 becomes 63 and 0.75 becomes 191.
// Values outside 0 to 1 are clamped first, as the cast has no defined result for them.
uint8_t QuantiseEdgeParameter(float t)
{
    if (t < 0.0f)
        return 0;
    if (t > 1.0f)
        return 255;
    return uint8_t(t * 255.0f);
}

uint16_t QuantiseBound(float v)
{
    // Written as a negated test so that not a number also ends here instead of reaching the cast.
    if (!(v > 0.0f))
        return 0;
    if (v >= 65535.0f)
        return 65535;
    return uint16_t(v);
}

// Keeps the polygon whose surface is closest to the centre over all batches of one query. It holds
// the mesh by reference and the centre by pointer, so both must outlive it. With nothing found the
// reference stays 0 and the point stays at the origin.
class NearestQuery : public dtQueryCallback
{
public:
    NearestQuery(const dtNavMesh& mesh, const float* centre) : m_mesh(mesh), m_centre(centre) {}
    void processPolygons(const dtMeshTile* tile, const dtPolyRef* refs, const dtPoly** polys, int count) override
    {
        for (int i = 0; i < count; ++i)
        {
            float closest[3] = {0, 0, 0};
            // closestPointOnPolyInTile leaves its output untouched for a polygon without detail
            // data, so the point must have a value beforehand.
            dtVcopy(closest, m_centre);
            m_mesh.closestPointOnPolyInTile(tile, polys[i], m_centre, closest);
            const float d = dtVdistSqr(m_centre, closest);
            // Strictly less, so of polygons at the same distance the first one visited is kept.
            if (d < m_nearestDistanceSqr)
            {
                dtVcopy(m_nearestPoint, closest);
                m_nearestDistanceSqr = d;
                m_nearestRef = refs[i];
            }
        }
    }
    dtPolyRef nearestRef() const { return m_nearestRef; }
    const float* nearestPoint() const { return m_nearestPoint; }

private:
    const dtNavMesh& m_mesh;
    const float* m_centre;
    float m_nearestDistanceSqr = 3.4028235e38f;
    dtPolyRef m_nearestRef = 0;
    float m_nearestPoint[3] = {0, 0, 0};
};
} // namespace

// The object is built in memory from dtAlloc, so it has to go back through dtFreeNavMesh and not
// through delete. Returns null when the memory cannot be had; the mesh still needs init.
dtNavMesh* dtAllocNavMesh()
{
    void* memory = dtAlloc(sizeof(dtNavMesh));
    if (memory == nullptr)
        return nullptr;
    return new (memory) dtNavMesh;
}

void dtFreeNavMesh(dtNavMesh* mesh)
{
    if (mesh == nullptr)
        return;
    mesh->~dtNavMesh();
    dtFree(mesh);
}

// The cell bounds start inverted, with the minimum at the largest int and the maximum at the
// smallest, so the first tile sets them and queryPolygons visits no cell of an empty mesh.
dtNavMesh::dtNavMesh()
    : m_params(), m_posLookup(nullptr), m_tileLutMask(0), m_tileCount(0), m_firstConnection(-1),
      m_connectionStamp(1), m_structureStamp(1), m_tileMinX(0x7fffffff), m_tileMinY(0x7fffffff), m_tileMaxX(-0x7fffffff - 1),
      m_tileMaxY(-0x7fffffff - 1)
{
}

dtNavMesh::~dtNavMesh()
{
    // Walks the whole capacity, as used and free slots are mixed; a null header marks a free one.
    // Blobs added without DT_TILE_FREE_DATA belong to the caller and are left alone.
    for (int i = 0; i < m_tiles.capacity; ++i)
    {
        dtMeshTile& tile = m_tiles.items[i];
        if (tile.header == nullptr)
            continue;
        if (tile.flags & DT_TILE_FREE_DATA)
            dtFree(tile.data);
        dtFree(tile.links);
    }
    dtFree(m_posLookup);
    dtFree(m_tiles.items);
    dtFree(m_links.items);
    dtFree(m_connections.items);
}

// Call this before the first addTile: without the lookup table tiles are refused and cell lookups
// find nothing. A second call reuses the table and empties its chains.
dtStatus dtNavMesh::init(const dtNavMeshParams& params)
{
    m_params = params;
    if (m_posLookup == nullptr)
        m_posLookup = static_cast<int*>(dtAlloc(sizeof(int) * kTileLutSize));
    if (m_posLookup == nullptr)
        return DT_FAILURE | DT_OUT_OF_MEMORY;
    m_tileLutMask = kTileLutSize - 1;
    // Setting every byte to 0xff makes each int -1, the end mark of a chain.
    std::memset(m_posLookup, 0xff, sizeof(int) * kTileLutSize);
    return DT_SUCCESS;
}

void dtNavMesh::calcTileLoc(const float* pos, int* tx, int* ty) const
{
    // 2^24 cells either way. Clamping before the cast matters because converting a float outside
    // the int range is undefined, and it also keeps the cell loops of queryPolygons far from int
    // overflow.
    const float limit = 16777216.0f;
    for (int axis = 0; axis < 2; ++axis)
    {
        float v = pos[axis == 0 ? 0 : 2] / m_params.tileSize;
        // Not a number has no cell and no defined conversion: it counts as cell 0.
        if (std::isnan(v))
            v = 0.0f;
        // Flooring keeps cells the same size across zero: with a tile size of 10, x = -3 gives
        // -0.3 and so cell -1, where a bare cast would give 0.
        v = v < -limit ? -limit : (v > limit ? limit : v);
        (axis == 0 ? *tx : *ty) = int(std::floor(v));
    }
}

// The reference of a tile is that of its polygon 0. The polygon index takes the low 16 bits, so
// callers get any polygon of the tile by or-ing its index into this value.
dtPolyRef dtNavMesh::getPolyRefBase(const dtMeshTile* tile) const
{
    if (tile == nullptr)
        return 0;
    const uint32_t it = uint32_t(tile - m_tiles.items);
    return encodePolyId(tile->salt, it, 0, 0);
}

const dtMeshTile* dtNavMesh::getTileAt(int layer, int x, int y) const
{
    if (m_posLookup == nullptr)
        return nullptr;
    int i = m_posLookup[ComputeTileHash(x, y, m_tileLutMask)];
    while (i != -1)
    {
        const dtMeshTile& tile = m_tiles.items[i];
        // Other cells and other layers can be in the same chain, so all three values have to
        // match.
        if (tile.header != nullptr && tile.header->x == x && tile.header->y == y && tile.layer == layer)
            return &tile;
        i = tile.next;
    }
    return nullptr;
}

dtTileRef dtNavMesh::getTileRefAt(int layer, int x, int y) const
{
    return getPolyRefBase(getTileAt(layer, x, y));
}

// Collects the tiles of one cell from all layers. Those beyond maxTiles are dropped without
// notice, so the count never exceeds the array.
int dtNavMesh::getTilesAt(int x, int y, const dtMeshTile** tiles, int maxTiles) const
{
    int n = 0;
    if (m_posLookup == nullptr)
        return 0;
    int i = m_posLookup[ComputeTileHash(x, y, m_tileLutMask)];
    while (i != -1)
    {
        const dtMeshTile& tile = m_tiles.items[i];
        if (tile.header != nullptr && tile.header->x == x && tile.header->y == y && n < maxTiles)
            tiles[n++] = &tile;
        i = tile.next;
    }
    return n;
}

int dtNavMesh::getNeighbourTilesAt(int x, int y, int side, const dtMeshTile** tiles, int maxTiles) const
{
    // The sides go round the cell in steps of 45 degrees: 0 is +x, 2 is +y, 4 is -x, 6 is -y, and
    // the odd ones are the corners. The opposite of a side is therefore (side + 4) & 7.
    static const int kDx[8] = {1, 1, 0, -1, -1, -1, 0, 1};
    static const int kDy[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    // A stored tile at the edge of the int range has no neighbour past it.
    const int64_t nx = int64_t(x) + kDx[side & 7], ny = int64_t(y) + kDy[side & 7];
    if (nx < INT32_MIN || nx > INT32_MAX || ny < INT32_MIN || ny > INT32_MAX)
        return 0;
    return getTilesAt(int(nx), int(ny), tiles, maxTiles);
}

// Null for a slot beyond the array or a salt that no longer matches. The pointer is good until the
// next addTile, which may move the tile array.
const dtMeshTile* dtNavMesh::getTileByRef(dtTileRef ref) const
{
    if (ref == 0)
        return nullptr;
    const uint32_t tileIndex = decodePolyIdTile(ref);
    if (int(tileIndex) >= m_tiles.capacity)
        return nullptr;
    const dtMeshTile* tile = &m_tiles.items[tileIndex];
    if (tile->salt != decodePolyIdSalt(ref))
        return nullptr;
    return tile;
}

dtPolyRef dtNavMesh::connectionRef(int slot) const
{
    return encodePolyId(m_connections.items[slot].salt, 0, DT_POLYTYPE_OFFMESH_CONNECTION, uint32_t(slot));
}

// A connection reference succeeds with a null tile and a null polygon, since a connection lies in
// no tile. Callers must test the pointers even on success; on failure neither is written.
dtStatus dtNavMesh::getTileAndPolyByRef(dtPolyRef ref, const dtMeshTile** tile, const dtPoly** poly) const
{
    if (ref == 0)
        return DT_FAILURE;
    if (decodePolyIdType(ref) == DT_POLYTYPE_OFFMESH_CONNECTION)
    {
        *tile = nullptr;
        *poly = nullptr;
        return DT_SUCCESS;
    }
    dtMeshTile* found = tileForRef(ref);
    if (found == nullptr)
        return DT_FAILURE | DT_INVALID_PARAM;
    *tile = found;
    *poly = &found->polys[decodePolyIdIndex(ref)];
    return DT_SUCCESS;
}

bool dtNavMesh::isValidPolyRef(dtPolyRef ref) const
{
    if (decodePolyIdType(ref) == DT_POLYTYPE_OFFMESH_CONNECTION)
        return connectionForRef(ref) != nullptr;
    return tileForRef(ref) != nullptr;
}

// Finds the head of the link list for either kind of node, so the link code need not tell polygons
// from connections. The pointer leads into the tile's links array or the connection itself, not
// into m_links, so it stays valid while links are allocated.
int* dtNavMesh::firstLinkOf(dtPolyRef ref) const
{
    if (dtOffMeshConnection* connection = connectionForRef(ref))
        return &connection->firstLink;
    if (dtMeshTile* tile = tileForRef(ref))
        return &tile->links[decodePolyIdIndex(ref)];
    return nullptr;
}

// An unknown reference and a node without links both give -1.
int dtNavMesh::getFirstLink(dtPolyRef ref) const
{
    const int* first = firstLinkOf(ref);
    return first != nullptr ? *first : -1;
}

uint32_t dtNavMesh::getPolyFlags(dtPolyRef ref) const
{
    uint32_t flags = 0;
    uint8_t area = 0;
    getPolyFlagsAndArea(ref, &flags, &area);
    return flags;
}

uint8_t dtNavMesh::getPolyArea(dtPolyRef ref) const
{
    uint32_t flags = 0;
    uint8_t area = 0;
    getPolyFlagsAndArea(ref, &flags, &area);
    return area;
}

// Works for polygons and connections alike. A reference that matches neither leaves both results
// at 0, which is what getPolyFlags and getPolyArea then return.
void dtNavMesh::getPolyFlagsAndArea(dtPolyRef ref, uint32_t* flags, uint8_t* area) const
{
    *flags = 0;
    *area = 0;
    if (const dtOffMeshConnection* connection = connectionForRef(ref))
    {
        *flags = connection->flags;
        *area = connection->area;
    }
    else if (const dtMeshTile* tile = tileForRef(ref))
    {
        const dtPoly& poly = tile->polys[decodePolyIdIndex(ref)];
        *flags = poly.flags;
        *area = poly.area;
    }
}

// Returns the vertex count, or 0 for a reference that names no polygon. The caller provides room
// for three floats per vertex and, if neighbours are wanted, perEdge references per edge.
int dtNavMesh::getPolyGeometry(dtPolyRef ref, float* verts, dtPolyRef* neighbours, int perEdge) const
{
    const dtMeshTile* tile = tileForRef(ref);
    if (tile == nullptr)
        return 0;
    const uint32_t ip = decodePolyIdIndex(ref);
    const dtPoly& poly = tile->polys[ip];
    const int n = poly.vertCount;
    for (int i = 0; i < n; ++i)
        dtVcopy(&verts[i * 3], &tile->verts[poly.verts[i] * 3]);
    if (neighbours == nullptr || perEdge <= 0)
        return n;
    // Edge e owns the slots from e * perEdge on: with perEdge 2, edge 3 has slots 6 and 7. Zero
    // marks an unused slot, and neighbours beyond perEdge are dropped.
    std::memset(neighbours, 0, sizeof(dtPolyRef) * size_t(n * perEdge));
    for (int k = tile->links[ip]; k != -1; k = m_links.items[k].next)
    {
        const dtLink& link = m_links.items[k];
        // In a link to a connection, edge holds the connection's end (0 or 1) and not a polygon
        // edge, so it must not be sorted in here.
        if (decodePolyIdType(link.ref) == DT_POLYTYPE_OFFMESH_CONNECTION || link.edge >= n)
            continue;
        dtPolyRef* slots = &neighbours[link.edge * perEdge];
        for (int s = 0; s < perEdge; ++s)
        {
            if (slots[s] == 0)
            {
                slots[s] = link.ref;
                break;
            }
        }
    }
    return n;
}

int dtNavMesh::allocLink()
{
    return FreeListAlloc(m_links, 0x7fffffff);
}

void dtNavMesh::freeLink(int index)
{
    FreeListRelease(m_links, index);
}

// Puts a new link at the front of the list whose head is first. That head must lie outside
// m_links, as allocLink may move the array. On failure the list is unchanged.
bool dtNavMesh::addLinkFront(int* first, dtPolyRef ref, uint8_t edge, uint8_t side, uint8_t bmin, uint8_t bmax)
{
    const int index = allocLink();
    if (index == -1)
        return false;
    dtLink& link = m_links.items[index];
    link.ref = ref;
    link.edge = edge;
    link.side = side;
    link.bmin = bmin;
    link.bmax = bmax;
    link.next = *first;
    *first = index;
    return true;
}

bool dtNavMesh::connectIntLinks(dtMeshTile* tile)
{
    const int polyCount = tile->header->polyCount;
    if (polyCount == 0)
        return true;
    // One list head per polygon. A tile without polygons has returned above and keeps a null
    // pointer, which unconnectLinks and removeAllLinksTo check for.
    tile->links = static_cast<int*>(dtAlloc(sizeof(int) * size_t(polyCount)));
    if (tile->links == nullptr)
        return false;
    // Every head is set before the first link is made, so that if an allocation fails later,
    // releaseTile can walk the lists as they are.
    for (int i = 0; i < polyCount; ++i)
        tile->links[i] = -1;
    const dtPolyRef base = getPolyRefBase(tile);
    for (int i = 0; i < polyCount; ++i)
    {
        const dtPoly& poly = tile->polys[i];
        // Goes through the edges backwards because addLinkFront reverses the order: for a triangle
        // 2, 1, 0 are added and the list reads 0, 1, 2.
        for (int j = poly.vertCount - 1; j >= 0; --j)
        {
            // Zero is an edge with nothing behind it, DT_EXT_LINK marks a tile border that
            // connectExtLinks handles, and any other value is the neighbour's index in this tile
            // plus one.
            const uint16_t code = poly.neis[j];
            if (code == 0 || (code & DT_EXT_LINK))
                continue;
            if (!addLinkFront(&tile->links[i], base | dtPolyRef(code - 1), uint8_t(j), DT_NULL_LINK_SIDE, 0, 0))
                return false;
        }
    }
    return true;
}

// Gives the edge as a line of points from its first vertex to its second, including the detail
// vertices on it, so that borders can be compared by their true height. The two ends are always
// returned, so points must hold at least two.
int dtNavMesh::getPolyEdgeDetailPoints(const dtMeshTile* tile, const dtPoly* poly, int edge, float* points,
                                       int maxPoints) const
{
    const int kMax = 64;
    float ts[kMax];
    float pts[kMax * 3];
    const float* a = &tile->verts[poly->verts[edge] * 3];
    const float* b = &tile->verts[poly->verts[(edge + 1) % poly->vertCount] * 3];
    const float length = dtVdist2D(a, b);
    // An edge without length gets 0, which puts all detail vertices at t = 0, where they are
    // skipped as equal to the first end.
    const float inverse = length > 0.0f ? 1.0f / length : 0.0f;
    int n = 2;
    ts[0] = 0.0f;
    dtVcopy(&pts[0], a);
    ts[1] = 1.0f;
    dtVcopy(&pts[3], b);
    if (const dtPolyDetail* pd = dtGetPolyDetail(tile, poly))
    {
        for (int k = 0; k < pd->vertCount; ++k)
        {
            const float* v = &tile->detailVerts[(pd->vertBase + uint32_t(k)) * 3];
            float segT;
            // A squared distance seen from above: vertices within 0.01 of the edge belong to it,
            // whatever their height.
            if (dtDistancePtSegSqr2D(v, a, b, segT) >= 0.0001f)
                continue;
            const float t = dtVdist2D(a, v) * inverse;
            // Vertices at the ends would repeat a or b. Once 64 points are held, further ones are
            // left out so the local arrays cannot overflow.
            if (t < 0.0001f || t > 0.9999f || n >= kMax)
                continue;
            // Insertion by t keeps the points in order along the edge, as detail vertices can come
            // in any order. The last point has t = 1, so the loop stops before it at the latest.
            int at = 0;
            while (at < n && ts[at] < t)
                ++at;
            for (int m = n; m > at; --m)
            {
                ts[m] = ts[m - 1];
                dtVcopy(&pts[m * 3], &pts[(m - 1) * 3]);
            }
            ts[at] = t;
            dtVcopy(&pts[at * 3], v);
            ++n;
        }
    }
    // Too many points: drops the inner point closest to the line between its two neighbours, then
    // measures again, since the neighbours have changed. 20 points for a limit of 16 take four
    // rounds, and the shape suffers least.
    while (n > maxPoints && n > 2)
    {
        int best = 1;
        float bestDistance = 3.4028235e38f;
        for (int m = 1; m + 1 < n; ++m)
        {
            float t;
            const float d = dtDistancePtSegSqr(&pts[m * 3], &pts[(m - 1) * 3], &pts[(m + 1) * 3], t);
            if (d < bestDistance)
            {
                bestDistance = d;
                best = m;
            }
        }
        for (int m = best; m + 1 < n; ++m)
        {
            ts[m] = ts[m + 1];
            dtVcopy(&pts[m * 3], &pts[(m + 1) * 3]);
        }
        --n;
    }
    std::memcpy(points, pts, sizeof(float) * 3 * size_t(n));
    return n;
}

// Finds polygons of the tile whose border edges on the given side touch the edge in points. side
// is seen from this tile, so the caller passes the opposite of its own. points may hold 16 at
// most, the size of the local profile.
int dtNavMesh::findConnectingPolys(const float* points, int count, const dtMeshTile* tile, int side,
                                   dtPolyRef* refs, float* ranges, int maxPolys) const
{
    if (tile == nullptr || count < 2)
        return 0;
    const int kMaxEdgePoints = 16;
    float slabsA[kMaxEdgePoints * 2];
    const int na = MakeDetailEdgeSlabs(points, count, side, slabsA);
    const float fixed = FixedCoordinate(&points[0], side);
    const float tolerance = m_params.cellSize;
    const uint16_t code = uint16_t(DT_EXT_LINK | side);
    const dtPolyRef base = getPolyRefBase(tile);
    int n = 0;
    for (int i = 0; i < tile->header->polyCount; ++i)
    {
        const dtPoly* poly = &tile->polys[i];
        for (int j = 0; j < poly->vertCount; ++j)
        {
            if (poly->neis[j] != code)
                continue;
            const float* va = &tile->verts[poly->verts[j] * 3];
            // Both edges must lie on the same border line, to within 0.01, before their heights
            // are worth comparing.
            if (std::fabs(FixedCoordinate(va, side) - fixed) > 0.01f)
                continue;
            float edgePoints[kMaxEdgePoints * 3];
            const int ne = getPolyEdgeDetailPoints(tile, poly, j, edgePoints, kMaxEdgePoints);
            float slabsB[kMaxEdgePoints * 2];
            const int nb = MakeDetailEdgeSlabs(edgePoints, ne, side, slabsB);
            if (!ProfilesTouch(slabsA, na, slabsB, nb, tolerance))
                continue;
            if (n < maxPolys)
            {
                // The overlap in world coordinates along the border: edges from 0 to 6 and from 4
                // to 10 give 4 to 6. connectExtLinks turns it into a part of its own edge.
                ranges[n * 2] = std::max(slabsA[0], slabsB[0]);
                ranges[n * 2 + 1] = std::min(slabsA[(na - 1) * 2], slabsB[(nb - 1) * 2]);
                refs[n] = base | dtPolyRef(i);
                ++n;
            }
            // One touching edge is enough, so a polygon is reported once even if several of its
            // edges match.
            break;
        }
    }
    return n;
}

// Links border edges of tile to polygons of target, in that direction only; the caller runs it
// again with the tiles swapped. A side of -1 takes edges of any side. Tiles of different layers
// are not linked, which counts as success; false means that a link could not be allocated.
bool dtNavMesh::connectExtLinks(dtMeshTile* tile, dtMeshTile* target, int side)
{
    if (tile == nullptr || target == nullptr || tile->layer != target->layer)
        return true;
    for (int i = 0; i < tile->header->polyCount; ++i)
    {
        const dtPoly* poly = &tile->polys[i];
        for (int j = 0; j < poly->vertCount; ++j)
        {
            const uint16_t code = poly->neis[j];
            if (!(code & DT_EXT_LINK))
                continue;
            // The low byte of a border code is the side of the tile on which the edge lies.
            const int dir = code & 0xff;
            if (side != -1 && dir != side)
                continue;
            float points[16 * 3];
            const int count = getPolyEdgeDetailPoints(tile, poly, j, points, 16);
            dtPolyRef refs[4];
            float ranges[4 * 2];
            // The target sees the shared border from the other side: an edge on side 0 here has to
            // match side 4 there. At most four neighbours are taken per edge.
            const int found = findConnectingPolys(points, count, target, (dir + 4) & 7, refs, ranges, 4);
            for (int k = 0; k < found; ++k)
            {
                uint8_t bmin = 0, bmax = 255;
                const int axisSide = dir & ~4;
                if (axisSide == 0 || axisSide == 2)
                {
                    // The coordinate that varies along the edge: x (0) on sides 2 and 6, z (2) on
                    // sides 0 and 4.
                    const int axis = axisSide == 2 ? 0 : 2;
                    const float a = tile->verts[poly->verts[j] * 3 + axis];
                    const float b = tile->verts[poly->verts[(j + 1) % poly->vertCount] * 3 + axis];
                    if (b != a)
                    {
                        // The overlap as a fraction of the edge from vertex j to the next. For an
                        // edge from 0 to 10 and an overlap of 2.5 to 7.5 this is 0.25 and 0.75,
                        // stored as 63 and 191. An edge running the other way gives them swapped,
                        // hence the exchange below.
                        float t1 = (ranges[k * 2] - a) / (b - a);
                        float t2 = (ranges[k * 2 + 1] - a) / (b - a);
                        if (t1 > t2)
                            std::swap(t1, t2);
                        bmin = QuantiseEdgeParameter(t1);
                        bmax = QuantiseEdgeParameter(t2);
                    }
                }
                if (!addLinkFront(&tile->links[i], refs[k], uint8_t(j), uint8_t(dir), bmin, bmax))
                    return false;
            }
        }
    }
    return true;
}

// Removes the first link from one node to another and nothing in the other direction. If the node
// is unknown or has no such link, nothing happens, so callers may use it where a return link was
// never made.
void dtNavMesh::removeLinkBetween(dtPolyRef from, dtPolyRef to)
{
    int* first = firstLinkOf(from);
    if (first == nullptr)
        return;
    int prev = -1;
    for (int k = *first; k != -1; prev = k, k = m_links.items[k].next)
    {
        dtLink& link = m_links.items[k];
        if (link.ref != to)
            continue;
        if (prev == -1)
            *first = link.next;
        else
            m_links.items[prev].next = link.next;
        // For a connection, edge is the end that this link served. Marking that end open lets a
        // later tile take it again.
        if (dtOffMeshConnection* connection = connectionForRef(from))
            if (link.edge < 2)
                connection->endPoints[link.edge].connected = 0;
        freeLink(k);
        return;
    }
}

// Frees all links of the tile's polygons together with the links that lead back. Links into the
// tile that have no counterpart here, such as the far end of a one-way connection, are left to the
// steps that follow in releaseTile.
void dtNavMesh::unconnectLinks(dtMeshTile* tile)
{
    if (tile->links == nullptr)
        return;
    const dtPolyRef base = getPolyRefBase(tile);
    for (int i = 0; i < tile->header->polyCount; ++i)
    {
        int k = tile->links[i];
        // The list is taken off the polygon first, so removeLinkBetween cannot meet links that are
        // being freed.
        tile->links[i] = -1;
        while (k != -1)
        {
            // Read before freeLink, which reuses next for the free list.
            const int next = m_links.items[k].next;
            removeLinkBetween(m_links.items[k].ref, base | dtPolyRef(i));
            freeLink(k);
            k = next;
        }
    }
}

// Removes from one list all links into the tile with this base. Masking off the low 16 bits drops
// the polygon index, so one comparison covers every polygon of the tile.
void dtNavMesh::removeLinksTo(int* first, dtPolyRef base)
{
    int prev = -1;
    int k = *first;
    while (k != -1)
    {
        dtLink& link = m_links.items[k];
        const int next = link.next;
        const bool toTile = decodePolyIdType(link.ref) == DT_POLYTYPE_GROUND && (link.ref & ~dtPolyRef(0xffff)) == base;
        if (toTile)
        {
            if (prev == -1)
                *first = next;
            else
                m_links.items[prev].next = next;
            freeLink(k);
        }
        else
            prev = k;
        k = next;
    }
}

// Drops every link into a tile from its neighbours and the connections: a
// partly linked tile leaves no one-way link behind.
void dtNavMesh::removeAllLinksTo(const dtMeshTile* tile, dtPolyRef base)
{
    // Room for the tile's own cell and its eight neighbours; links between tiles reach no further,
    // so these cells are all that has to be searched.
    const dtMeshTile* near[DT_MAX_TILES_PER_CELL * 9];
    int n = getTilesAt(tile->header->x, tile->header->y, near, DT_MAX_TILES_PER_CELL);
    for (int side = 0; side < 8; ++side)
        n += getNeighbourTilesAt(tile->header->x, tile->header->y, side, near + n, DT_MAX_TILES_PER_CELL);
    for (int t = 0; t < n; ++t)
    {
        dtMeshTile* other = const_cast<dtMeshTile*>(near[t]);
        if (other == tile || other->links == nullptr)
            continue;
        for (int i = 0; i < other->header->polyCount; ++i)
            removeLinksTo(&other->links[i], base);
    }
    for (int c = m_firstConnection; c != -1; c = m_connections.items[c].next)
    {
        dtOffMeshConnection& connection = m_connections.items[c];
        // The ends are marked open while their links still exist, since removeLinksTo frees the
        // links that tell which end they served.
        for (int k = connection.firstLink; k != -1; k = m_links.items[k].next)
        {
            const dtLink& link = m_links.items[k];
            if ((link.ref & ~dtPolyRef(0xffff)) == base && link.edge < 2)
                connection.endPoints[link.edge].connected = 0;
        }
        removeLinksTo(&connection.firstLink, base);
    }
}

// Ties each open end to the nearest polygon within the walkable radius and climb. An end with no
// ground stays open and is no failure; false means only that a link could not be allocated. Ends
// already connected are skipped, so it can be called again when a tile arrives.
bool dtNavMesh::connectOffMeshConnection(int slot)
{
    dtOffMeshConnection* connection = &m_connections.items[slot];
    const dtPolyRef ref = connectionRef(slot);
    const float r = m_params.walkableRadius;
    const float climb = m_params.walkableClimb;
    const float ext[3] = {r, climb, r};
    bool linked = true;
    for (int end = 0; end < 2; ++end)
    {
        dtOffMeshConnectionEnd& point = connection->endPoints[end];
        if (point.connected)
            continue;
        float nearest[3];
        const dtPolyRef poly = findNearestPoly(point.pos, ext, nearest);
        if (poly == 0)
            continue;
        const float dx = nearest[0] - point.pos[0];
        const float dz = nearest[2] - point.pos[2];
        // The search box only has to overlap a polygon's bounds, so the point found may be too far
        // away. With a radius of 0.5, an offset of 0.4 in both x and z gives 0.32 > 0.25 and is
        // refused, though it lies inside the box.
        if (dx * dx + dz * dz > r * r || std::fabs(nearest[1] - point.pos[1]) > climb)
            continue;
        int* polyFirst = firstLinkOf(poly);
        if (polyFirst == nullptr)
            continue;
        dtVcopy(point.mapped, nearest);
        if (!addLinkFront(&connection->firstLink, poly, uint8_t(end), DT_NULL_LINK_SIDE, 0, 0))
            linked = false;
        // The connection always links to the polygon, but the polygon links back at end 1 only if
        // the connection is bidirectional. A one-way connection can thus be entered from its start
        // alone.
        if ((end == 0 || (connection->bidirectional & 1)) &&
            !addLinkFront(polyFirst, ref, uint8_t(end), DT_NULL_LINK_SIDE, 0, 0))
            linked = false;
        // Set even if a link is missing, because unconnectOffMeshConnectionsToTile skips open ends
        // and would otherwise leave the half-made link behind.
        point.connected = 1;
        if (!linked)
            return false;
    }
    return linked;
}

// Removes the links of both ends and those leading back from the polygons. The connection must
// still have its salt, as the links back are found by its reference.
void dtNavMesh::unconnectOffMeshConnection(int slot)
{
    dtOffMeshConnection& connection = m_connections.items[slot];
    const dtPolyRef ref = connectionRef(slot);
    int k = connection.firstLink;
    connection.firstLink = -1;
    while (k != -1)
    {
        const int next = m_links.items[k].next;
        removeLinkBetween(m_links.items[k].ref, ref);
        freeLink(k);
        k = next;
    }
    connection.endPoints[0].connected = 0;
    connection.endPoints[1].connected = 0;
}

// Retries connections with an open end in the tile's cell. The tile must already be in its hash
// chain and within the cell bounds, or findNearestPoly would not see its polygons.
bool dtNavMesh::connectOffMeshConnectionsToTile(const dtMeshTile* tile)
{
    for (int c = m_firstConnection; c != -1; c = m_connections.items[c].next)
    {
        const dtOffMeshConnection& connection = m_connections.items[c];
        bool wanted = false;
        for (int end = 0; end < 2; ++end)
        {
            const dtOffMeshConnectionEnd& point = connection.endPoints[end];
            if (!point.connected && point.tx == tile->header->x && point.ty == tile->header->y)
                wanted = true;
        }
        if (wanted && !connectOffMeshConnection(c))
            return false;
    }
    return true;
}

// Opens the ends that lie in the tile's cell and removes their links in both directions. The
// connections themselves stay and wait for another tile there.
void dtNavMesh::unconnectOffMeshConnectionsToTile(const dtMeshTile* tile)
{
    for (int c = m_firstConnection; c != -1; c = m_connections.items[c].next)
    {
        const dtPolyRef ref = connectionRef(c);
        for (int end = 0; end < 2; ++end)
        {
            dtOffMeshConnectionEnd& point = m_connections.items[c].endPoints[end];
            if (!point.connected || point.tx != tile->header->x || point.ty != tile->header->y)
                continue;
            // Starts from the head again after each removal, since the list has changed. It ends
            // when no link for this end is left, and each round takes one away.
            for (;;)
            {
                dtPolyRef poly = 0;
                for (int k = m_connections.items[c].firstLink; k != -1; k = m_links.items[k].next)
                {
                    if (m_links.items[k].edge == end)
                    {
                        poly = m_links.items[k].ref;
                        break;
                    }
                }
                if (poly == 0)
                    break;
                removeLinkBetween(ref, poly);
                removeLinkBetween(poly, ref);
            }
            point.connected = 0;
        }
    }
}

// Zero is skipped when the counter wraps, so a stamp kept elsewhere as 0 never equals a current
// one.
void dtNavMesh::advanceStamp(uint32_t& stamp)
{
    stamp++;
    if (stamp == 0)
        stamp = 1;
}

// Adds a tile that is read in place: the blob must stay where it is until the tile is removed.
// With DT_TILE_FREE_DATA the mesh frees it later, but after any failure it still belongs to the
// caller. All checks on the data come before a slot is taken, so a refused blob changes nothing.
dtStatus dtNavMesh::addTile(unsigned char* data, int dataSize, int flags, int layer, dtTileRef* result)
{
    if (data == nullptr || dataSize < int(sizeof(dtMeshHeader)) || m_posLookup == nullptr)
        return DT_FAILURE | DT_INVALID_PARAM;
    dtMeshHeader* header = reinterpret_cast<dtMeshHeader*>(data);
    if (header->magic != DT_NAVMESH_MAGIC)
        return DT_FAILURE | DT_WRONG_MAGIC;
    if (header->version != DT_NAVMESH_VERSION)
        return DT_FAILURE | DT_WRONG_VERSION;
    // A layer has at most one tile per cell; an old one must be removed before its replacement is
    // added.
    if (getTileAt(layer, header->x, header->y) != nullptr)
        return DT_FAILURE;
    // The sections are read in place as 32-bit values.
    if ((reinterpret_cast<uintptr_t>(data) & 3) != 0)
        return DT_FAILURE | DT_INVALID_PARAM;
    const dtStatus valid = dtValidateTileData(data, dataSize);
    if (dtStatusFailed(valid))
        return valid;

    const int slot = FreeListAlloc(m_tiles, 0x0fffffff);
    if (slot == -1)
        return DT_FAILURE | DT_OUT_OF_MEMORY;
    dtMeshTile* tile = &m_tiles.items[slot];
    // The tile enters its chain before it is linked, because the search for connection ends finds
    // tiles through the chain.
    const int h = ComputeTileHash(header->x, header->y, m_tileLutMask);
    tile->next = m_posLookup[h];
    m_posLookup[h] = slot;

    // The sections follow the header without gaps, in the order of the assignments below. Sizes
    // come from the header's counts, which dtValidateTileData has accepted by now.
    unsigned char* p = data + sizeof(dtMeshHeader);
    tile->header = header;
    tile->verts = reinterpret_cast<float*>(p);
    p += 12 * size_t(header->vertCount);
    tile->polys = reinterpret_cast<dtPoly*>(p);
    p += sizeof(dtPoly) * size_t(header->polyCount);
    tile->detailMeshes = reinterpret_cast<dtPolyDetail*>(p);
    p += sizeof(dtPolyDetail) * size_t(header->detailMeshCount);
    tile->detailVerts = reinterpret_cast<float*>(p);
    p += 12 * size_t(header->detailVertCount);
    tile->detailTris = reinterpret_cast<dtDetailTri*>(p);
    p += sizeof(dtDetailTri) * size_t(header->detailTriCount);
    // A null tree makes queryPolygonsInTile test every polygon instead.
    tile->bvTree = header->bvNodeCount != 0 ? reinterpret_cast<dtBVNode*>(p) : nullptr;
    tile->layer = layer;
    tile->data = data;
    tile->dataSize = dataSize;
    tile->flags = flags;
    tile->links = nullptr;
    // Widened before the connections look for polygons here, or a tile in a
    // new cell would never take the connection ends that wait for it.
    m_tileMinX = std::min(m_tileMinX, header->x);
    m_tileMinY = std::min(m_tileMinY, header->y);
    m_tileMaxX = std::max(m_tileMaxX, header->x);
    m_tileMaxY = std::max(m_tileMaxY, header->y);

    // Inner links come first, since this call also creates the list heads that connectExtLinks
    // writes to.
    bool linked = connectIntLinks(tile);
    const dtMeshTile* near[DT_MAX_TILES_PER_CELL];
    if (linked)
    {
        const int n = getTilesAt(header->x, header->y, near, DT_MAX_TILES_PER_CELL);
        for (int j = 0; j < n && linked; ++j)
        {
            dtMeshTile* other = const_cast<dtMeshTile*>(near[j]);
            if (other == tile)
                continue;
            linked = connectExtLinks(tile, other, -1) && connectExtLinks(other, tile, -1);
        }
    }
    for (int side = 0; side < 8 && linked; ++side)
    {
        const int n = getNeighbourTilesAt(header->x, header->y, side, near, DT_MAX_TILES_PER_CELL);
        for (int j = 0; j < n && linked; ++j)
        {
            dtMeshTile* other = const_cast<dtMeshTile*>(near[j]);
            // Once in each direction, with the side as each of the two tiles sees it.
            linked = connectExtLinks(tile, other, side) && connectExtLinks(other, tile, (side + 4) & 7);
        }
    }
    if (linked)
        linked = connectOffMeshConnectionsToTile(tile);
    if (!linked)
    {
        // Never a success with links missing: the tile goes as removeTile
        // would take it, and the blob stays the caller's.
        tile->flags &= ~DT_TILE_FREE_DATA;
        releaseTile(tile, nullptr, nullptr);
        return DT_FAILURE | DT_OUT_OF_MEMORY;
    }

    if (result != nullptr)
        *result = getPolyRefBase(tile);
    // Counted only now: the failure path above calls releaseTile directly, which leaves the count
    // to removeTile.
    m_tileCount++;
    advanceStamp(m_structureStamp);
    return DT_SUCCESS;
}

// Takes a tile out of the mesh and frees its slot, for removeTile and for a failed addTile.
// Everything that reads the header must run before the blob is freed, because the header lies
// inside it.
void dtNavMesh::releaseTile(dtMeshTile* tile, unsigned char** data, int* dataSize)
{
    const int slot = int(tile - m_tiles.items);
    const int h = ComputeTileHash(tile->header->x, tile->header->y, m_tileLutMask);
    int prev = -1;
    for (int i = m_posLookup[h]; i != -1; prev = i, i = m_tiles.items[i].next)
    {
        if (i != slot)
            continue;
        if (prev == -1)
            m_posLookup[h] = tile->next;
        else
            m_tiles.items[prev].next = tile->next;
        break;
    }
    // Taken while the old salt is in place, since the links to be removed carry it.
    const dtPolyRef base = getPolyRefBase(tile);
    unconnectLinks(tile);
    unconnectOffMeshConnectionsToTile(tile);
    removeAllLinksTo(tile, base);

    // A blob owned by the mesh is freed and reported as null with size 0; otherwise it is handed
    // back through data and dataSize, where given.
    if (tile->flags & DT_TILE_FREE_DATA)
    {
        dtFree(tile->data);
        if (data != nullptr)
            *data = nullptr;
        if (dataSize != nullptr)
            *dataSize = 0;
    }
    else
    {
        if (data != nullptr)
            *data = tile->data;
        if (dataSize != nullptr)
            *dataSize = tile->dataSize;
    }
    dtFree(tile->links);
    // InitNewItem would set the salt back to 1, so it is carried over the wipe and advanced.
    // References to the old tile then fail the salt check even when the slot is used again.
    const uint32_t salt = tile->salt;
    InitNewItem(*tile);
    tile->salt = NextSalt(salt);
    FreeListRelease(m_tiles, slot);
}

// Fails without any change when the reference is stale or its slot is empty. The cell bounds are
// not narrowed afterwards; queries just visit some empty cells.
dtStatus dtNavMesh::removeTile(dtTileRef ref, unsigned char** data, int* dataSize)
{
    if (ref == 0)
        return DT_FAILURE | DT_INVALID_PARAM;
    const uint32_t it = decodePolyIdTile(ref);
    if (int(it) >= m_tiles.capacity)
        return DT_FAILURE | DT_INVALID_PARAM;
    dtMeshTile* tile = &m_tiles.items[it];
    if (tile->salt != decodePolyIdSalt(ref) || tile->header == nullptr)
        return DT_FAILURE | DT_INVALID_PARAM;
    releaseTile(tile, data, dataSize);
    m_tileCount--;
    advanceStamp(m_structureStamp);
    return DT_SUCCESS;
}

// Nearest point over the polygon's detail triangles, so its height follows the surface and not the
// flat outline. Without detail data closest is not written, so callers set it first.
void dtNavMesh::closestPointOnPolyInTile(const dtMeshTile* tile, const dtPoly* poly, const float* pos,
                                         float* closest) const
{
    const dtPolyDetail* pd = dtGetPolyDetail(tile, poly);
    if (pd == nullptr)
        return;
    float best = 3.4028235e38f;
    for (int j = 0; j < pd->triCount; ++j)
    {
        const dtDetailTri& t = tile->detailTris[pd->triBase + uint32_t(j)];
        const float* v[3];
        for (int k = 0; k < 3; ++k)
            v[k] = dtGetDetailVertex(tile, poly, pd, t.v[k]);
        float pt[3];
        dtClosestPtPointTriangle(pt, pos, v[0], v[1], v[2]);
        const float d = dtVdistSqr(pos, pt);
        if (d < best)
        {
            dtVcopy(closest, pt);
            best = d;
        }
    }
}

// Hands the polygons whose bounds overlap the box to the callback in batches of up to 32. One
// query can call it several times, so a callback has to keep its result between calls.
void dtNavMesh::queryPolygonsInTile(const dtMeshTile* tile, const float* centre, const float* halfExtents,
                                    dtQueryCallback* callback) const
{
    const int kBatch = 32;
    dtPolyRef refs[kBatch];
    const dtPoly* polys[kBatch];
    int n = 0;
    const dtPolyRef base = getPolyRefBase(tile);
    float qmin[3], qmax[3];
    dtVsub(qmin, centre, halfExtents);
    dtVadd(qmax, centre, halfExtents);
    auto yield = [&](int index) {
        refs[n] = base | dtPolyRef(index);
        polys[n] = &tile->polys[index];
        if (++n == kBatch)
        {
            callback->processPolygons(tile, refs, polys, n);
            n = 0;
        }
    };
    const dtMeshHeader* header = tile->header;
    if (tile->bvTree != nullptr)
    {
        const float* tbmin = header->bmin;
        const float* tbmax = header->bmax;
        const float qfac = header->bvQuantFactor;
        uint16_t bmin[3], bmax[3];
        for (int k = 0; k < 3; ++k)
        {
            const float lo = std::min(std::max(qmin[k], tbmin[k]), tbmax[k]) - tbmin[k];
            const float hi = std::min(std::max(qmax[k], tbmin[k]), tbmax[k]) - tbmin[k];
            // The lower bound is rounded down to even and the upper one up to odd, so rounding can
            // only add candidates and never lose one. With a factor of 10, an offset of 0.57 gives
            // 5.7, which becomes 4 as a lower bound and 7 as an upper one.
            bmin[k] = uint16_t(QuantiseBound(qfac * lo) & 0xfffe);
            bmax[k] = uint16_t(QuantiseBound(qfac * hi + 1.0f) | 1);
        }
        const int end = header->bvNodeCount;
        int i = 0;
        while (i < end)
        {
            // The tree is a flat array in depth-first order. A node with i >= 0 is a leaf holding
            // a polygon index; a negative i is the size of the subtree, so -3 means three nodes to
            // step over.
            const dtBVNode& node = tile->bvTree[i];
            const bool overlap = dtOverlapQuantBounds(bmin, bmax, node.bmin, node.bmax);
            const bool isLeaf = node.i >= 0;
            if (isLeaf && overlap)
                yield(node.i);
            // Going on by one enters a subtree that overlaps or passes a leaf. Only an inner node
            // without overlap is jumped over with all its children.
            if (overlap || isLeaf)
                i++;
            else
                i += -node.i;
        }
    }
    else
    {
        for (int i = 0; i < header->polyCount; ++i)
        {
            const dtPoly& poly = tile->polys[i];
            float pmin[3], pmax[3];
            dtVcopy(pmin, &tile->verts[poly.verts[0] * 3]);
            dtVcopy(pmax, pmin);
            for (int k = 1; k < poly.vertCount; ++k)
            {
                dtVmin(pmin, &tile->verts[poly.verts[k] * 3]);
                dtVmax(pmax, &tile->verts[poly.verts[k] * 3]);
            }
            if (dtOverlapBounds(qmin, qmax, pmin, pmax))
                yield(i);
        }
    }
    // The last batch is rarely full and still has to be delivered.
    if (n > 0)
        callback->processPolygons(tile, refs, polys, n);
}

// Visits every tile, on any layer, in the cells that the box covers. Finding nothing is also a
// success, so callers learn the outcome from their callback.
dtStatus dtNavMesh::queryPolygons(const float* centre, const float* halfExtents, dtQueryCallback* callback) const
{
    float bmin[3], bmax[3];
    dtVsub(bmin, centre, halfExtents);
    dtVadd(bmax, centre, halfExtents);
    int minx, miny, maxx, maxy;
    calcTileLoc(bmin, &minx, &miny);
    calcTileLoc(bmax, &maxx, &maxy);
    // Cutting the range to the cells that have held tiles keeps a huge box from walking millions
    // of empty cells.
    minx = std::max(minx, m_tileMinX);
    miny = std::max(miny, m_tileMinY);
    maxx = std::min(maxx, m_tileMaxX);
    maxy = std::min(maxy, m_tileMaxY);
    const dtMeshTile* tiles[DT_MAX_TILES_PER_CELL];
    for (int y = miny; y <= maxy; ++y)
    {
        for (int x = minx; x <= maxx; ++x)
        {
            const int n = getTilesAt(x, y, tiles, DT_MAX_TILES_PER_CELL);
            for (int i = 0; i < n; ++i)
                queryPolygonsInTile(tiles[i], centre, halfExtents, callback);
        }
    }
    return DT_SUCCESS;
}

// Returns 0 when no polygon's bounds overlap the box; nearest is then the origin and must not be
// used. The point found can lie outside the box, so callers with a strict range check the distance
// themselves.
dtPolyRef dtNavMesh::findNearestPoly(const float* centre, const float* halfExtents, float* nearest) const
{
    NearestQuery query(*this, centre);
    queryPolygons(centre, halfExtents, &query);
    if (nearest != nullptr)
        dtVcopy(nearest, query.nearestPoint());
    return query.nearestRef();
}

// Returns the new connection's reference, or 0 if the mesh has no tiles, a position is not finite
// or no slot is free. Ends without ground do not make it fail.
dtPolyRef dtNavMesh::addOffMeshConnection(const dtOffMeshConnectionParams& params)
{
    if (m_tileCount == 0 || !dtIsFinite3(params.startPos) || !dtIsFinite3(params.endPos))
        return 0;
    const int slot = FreeListAlloc(m_connections, kMaxConnections);
    if (slot == -1)
        return 0;
    dtOffMeshConnection& connection = m_connections.items[slot];
    const uint32_t salt = connection.salt;
    // Wipes what the slot's last user left but keeps the salt, which has to go on counting for old
    // references to stay invalid.
    std::memset(&connection, 0, sizeof(connection));
    connection.salt = salt;
    connection.used = 1;
    connection.next = m_firstConnection;
    m_firstConnection = slot;
    dtVcopy(connection.endPoints[0].pos, params.startPos);
    dtVcopy(connection.endPoints[1].pos, params.endPos);
    connection.radius = params.radius;
    connection.costModifier = params.costModifier;
    connection.bidirectional = params.bidirectional;
    connection.flags = params.flags;
    connection.area = params.area;
    connection.linkType = params.linkType;
    connection.userId = params.userId;
    // The wipe left 0 here, which would name link slot 0; -1 is the empty list.
    connection.firstLink = -1;
    // Each end's cell is kept, so that adding or removing a tile there finds the ends it concerns.
    for (int end = 0; end < 2; ++end)
        calcTileLoc(connection.endPoints[end].pos, &connection.endPoints[end].tx, &connection.endPoints[end].ty);
    // Ends that find no polygon now stay open and are tried again by
    // connectOffMeshConnectionsToTile.
    connectOffMeshConnection(slot);
    advanceStamp(m_connectionStamp);
    advanceStamp(m_structureStamp);
    return connectionRef(slot);
}

dtStatus dtNavMesh::removeOffMeshConnection(dtPolyRef ref)
{
    dtOffMeshConnection* connection = connectionForRef(ref);
    if (connection == nullptr)
        return DT_FAILURE | DT_INVALID_PARAM;
    const int slot = int(decodePolyIdIndex(ref));
    // Comes before the salt changes below, because the polygons' links are found by the
    // connection's present reference.
    unconnectOffMeshConnection(slot);
    int prev = -1;
    for (int c = m_firstConnection; c != -1; prev = c, c = m_connections.items[c].next)
    {
        if (c != slot)
            continue;
        // next has to be read before FreeListRelease overwrites it with the free list's chain.
        if (prev == -1)
            m_firstConnection = connection->next;
        else
            m_connections.items[prev].next = connection->next;
        break;
    }
    connection->used = 0;
    connection->salt = NextSalt(connection->salt);
    FreeListRelease(m_connections, slot);
    advanceStamp(m_connectionStamp);
    advanceStamp(m_structureStamp);
    return DT_SUCCESS;
}

// Null if the reference is no longer valid. The pointer leads into the connection array and must
// not be kept across addOffMeshConnection, which may move it.
const dtOffMeshConnection* dtNavMesh::getOffMeshConnection(dtPolyRef ref) const
{
    return connectionForRef(ref);
}

// Gives the ends in the direction of travel for someone arriving from prevRef: through end 0 they
// come as stored, through end 1 swapped. It fails if no end is linked to that polygon. The
// positions are those given when the connection was added, not the mapped ground points.
dtStatus dtNavMesh::getOffMeshConnectionEndPoints(dtPolyRef prevRef, dtPolyRef connectionRefValue, float* startPos,
                                                  float* endPos) const
{
    const dtOffMeshConnection* connection = connectionForRef(connectionRefValue);
    if (connection == nullptr)
        return DT_FAILURE | DT_INVALID_PARAM;
    for (int k = connection->firstLink; k != -1; k = m_links.items[k].next)
    {
        const dtLink& link = m_links.items[k];
        if (link.ref != prevRef)
            continue;
        if (link.edge == 0)
        {
            dtVcopy(startPos, connection->endPoints[0].pos);
            dtVcopy(endPos, connection->endPoints[1].pos);
            return DT_SUCCESS;
        }
        if (link.edge == 1)
        {
            dtVcopy(startPos, connection->endPoints[1].pos);
            dtVcopy(endPos, connection->endPoints[0].pos);
            return DT_SUCCESS;
        }
        return DT_FAILURE;
    }
    return DT_FAILURE;
}

dtStatus dtNavMesh::setOffMeshConnectionCostModifier(dtPolyRef ref, float cost)
{
    dtOffMeshConnection* connection = connectionForRef(ref);
    if (connection == nullptr)
        return DT_FAILURE | DT_INVALID_PARAM;
    // Any negative value is stored as -1. Not a number fails the comparison too and is stored the
    // same way.
    connection->costModifier = cost >= 0.0f ? cost : -1.0f;
    advanceStamp(m_connectionStamp);
    return DT_SUCCESS;
}

// Like the cost, this advances only the connection stamp, since no node or link changes; adding or
// removing a connection advances the structure stamp as well.
dtStatus dtNavMesh::setOffMeshConnectionFlags(dtPolyRef ref, uint32_t flags)
{
    dtOffMeshConnection* connection = connectionForRef(ref);
    if (connection == nullptr)
        return DT_FAILURE | DT_INVALID_PARAM;
    connection->flags = flags;
    advanceStamp(m_connectionStamp);
    return DT_SUCCESS;
}

dtStatus dtNavMesh::getOffMeshConnectionUserId(dtPolyRef ref, uint32_t* userId) const
{
    const dtOffMeshConnection* connection = connectionForRef(ref);
    if (connection == nullptr)
        return DT_FAILURE | DT_INVALID_PARAM;
    *userId = connection->userId;
    return DT_SUCCESS;
}
