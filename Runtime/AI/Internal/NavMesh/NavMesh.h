// The run-time navigation mesh: tiles read in place from their blobs,
// addressed by layer and tile cell, the links between polygons built as
// tiles come and go, and the off-mesh connections between two points of
// the mesh. Every polygon and connection has a 64-bit reference (index,
// type, tile slot, salt) that stays checkable after it is gone.
//
// Invariants: a used tile slot has a header; freeing a slot raises its salt
// (16 bits, never 0), so old references stop resolving. Tiles, links and
// connections live in free lists whose arrays move when they grow: a
// pointer to one is good only until the next operation that adds one.
// Links of a tile exist in pairs with their back links, so removing a tile
// leaves no link to it behind.
#pragma once

#include <cstdint>

#include "Runtime/AI/Internal/NavMesh/NavMeshTile.h"

static const int DT_MAX_TILES_PER_CELL = 32;
static const uint32_t DT_POLYTYPE_GROUND = 0;
static const uint32_t DT_POLYTYPE_OFFMESH_CONNECTION = 1;

enum dtTileFlags
{
    // The mesh owns the blob and frees it when the tile goes.
    DT_TILE_FREE_DATA = 0x01,
};

struct dtNavMeshParams
{
    float tileSize;
    float walkableHeight;
    float walkableRadius;
    float walkableClimb;
    float cellSize;
};

struct dtLink
{
    dtPolyRef ref;
    int next;
    uint8_t edge;
    uint8_t side;
    uint8_t bmin;
    uint8_t bmax;
};

struct dtMeshTile
{
    int layer;
    uint32_t salt;
    dtMeshHeader* header;
    int* links;
    float* verts;
    dtPoly* polys;
    dtPolyDetail* detailMeshes;
    float* detailVerts;
    dtDetailTri* detailTris;
    dtBVNode* bvTree;
    unsigned char* data;
    int dataSize;
    int flags;
    int next;
};

struct dtOffMeshConnectionEnd
{
    float pos[3];
    float mapped[3];
    int tx, ty;
    uint8_t connected;
};

struct dtOffMeshConnection
{
    dtOffMeshConnectionEnd endPoints[2];
    float radius;
    float costModifier;
    uint8_t bidirectional;
    uint32_t flags;
    uint8_t area;
    uint16_t linkType;
    uint32_t userId;
    int firstLink;
    uint32_t salt;
    int next;
    // Set while the slot holds a connection (a free slot's references fail).
    uint8_t used;
};

// A live ground polygon (tile and poly set) or a live connection
// (connection set), with its flags; all null and no flags for neither.
struct dtResolvedPoly
{
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    const dtOffMeshConnection* connection = nullptr;
    uint32_t flags = 0;
    bool ok() const { return tile != nullptr || connection != nullptr; }
};

struct dtOffMeshConnectionParams
{
    float startPos[3];
    float endPos[3];
    float radius;
    float costModifier;
    uint8_t bidirectional;
    uint32_t flags;
    uint8_t area;
    uint16_t linkType;
    uint32_t userId;
};

// The detail mesh of a polygon, or null for a tile without detail meshes.
inline const dtPolyDetail* dtGetPolyDetail(const dtMeshTile* tile, const dtPoly* poly)
{
    return tile->header->detailMeshCount != 0 ? &tile->detailMeshes[poly - tile->polys] : nullptr;
}
// A detail triangle's vertex: below the polygon's vertex count a polygon
// vertex, above it one of the polygon's own detail vertices.
inline const float* dtGetDetailVertex(const dtMeshTile* tile, const dtPoly* poly, const dtPolyDetail* pd, int index)
{
    if (index < poly->vertCount)
        return &tile->verts[poly->verts[index] * 3];
    return &tile->detailVerts[(pd->vertBase + uint32_t(index - poly->vertCount)) * 3];
}

class dtQueryCallback
{
public:
    virtual ~dtQueryCallback() = default;
    virtual void processPolygons(const dtMeshTile* tile, const dtPolyRef* refs, const dtPoly** polys, int count) = 0;
};

// An array of elements chained through their next fields when free.
template <class T>
struct dtFreeList
{
    int head = -1;
    int capacity = 0;
    T* items = nullptr;
};

class dtNavMesh
{
public:
    dtNavMesh();
    ~dtNavMesh();
    dtNavMesh(const dtNavMesh&) = delete;
    dtNavMesh& operator=(const dtNavMesh&) = delete;

    dtStatus init(const dtNavMeshParams& params);
    const dtNavMeshParams* getParams() const { return &m_params; }

    // The blob must stay alive and unchanged while the tile is in the mesh
    // (unless flags say the mesh owns it); it is checked whole before use.
    dtStatus addTile(unsigned char* data, int dataSize, int flags, int layer, dtTileRef* result);
    dtStatus removeTile(dtTileRef ref, unsigned char** data, int* dataSize);

    const dtMeshTile* getTileAt(int layer, int x, int y) const;
    dtTileRef getTileRefAt(int layer, int x, int y) const;
    int getTilesAt(int x, int y, const dtMeshTile** tiles, int maxTiles) const;
    int getNeighbourTilesAt(int x, int y, int side, const dtMeshTile** tiles, int maxTiles) const;
    const dtMeshTile* getTileByRef(dtTileRef ref) const;
    dtPolyRef getPolyRefBase(const dtMeshTile* tile) const;
    dtTileRef getTileRef(const dtMeshTile* tile) const { return getPolyRefBase(tile); }
    void calcTileLoc(const float* pos, int* tx, int* ty) const;
    int getMaxTiles() const { return m_tiles.capacity; }
    const dtMeshTile* getTile(int i) const { return &m_tiles.items[i]; }
    int getTileCount() const { return m_tileCount; }

    dtStatus getTileAndPolyByRef(dtPolyRef ref, const dtMeshTile** tile, const dtPoly** poly) const;
    bool isValidPolyRef(dtPolyRef ref) const;
    // What a reference names, looked up once.
    dtResolvedPoly resolvePolyRef(dtPolyRef ref) const
    {
        dtResolvedPoly p;
        if (decodePolyIdType(ref) == DT_POLYTYPE_OFFMESH_CONNECTION)
        {
            p.connection = connectionForRef(ref);
            if (p.connection != nullptr)
                p.flags = p.connection->flags;
        }
        else if ((p.tile = tileForRef(ref)) != nullptr)
        {
            p.poly = &p.tile->polys[decodePolyIdIndex(ref)];
            p.flags = p.poly->flags;
        }
        return p;
    }
    // The same for a reference that resolved since the mesh last changed
    // (its connection stamp has not moved since): nothing is checked.
    dtResolvedPoly resolveKnownPolyRef(dtPolyRef ref) const
    {
        dtResolvedPoly p;
        if (decodePolyIdType(ref) == DT_POLYTYPE_OFFMESH_CONNECTION)
        {
            p.connection = &m_connections.items[decodePolyIdIndex(ref)];
            p.flags = p.connection->flags;
        }
        else
        {
            p.tile = &m_tiles.items[decodePolyIdTile(ref)];
            p.poly = &p.tile->polys[decodePolyIdIndex(ref)];
            p.flags = p.poly->flags;
        }
        return p;
    }
    // The index of the first link of a polygon or connection, -1 for none.
    int getFirstLink(dtPolyRef ref) const;
    const dtLink& getLink(int index) const { return m_links.items[index]; }
    uint32_t getPolyFlags(dtPolyRef ref) const;
    uint8_t getPolyArea(dtPolyRef ref) const;
    void getPolyFlagsAndArea(dtPolyRef ref, uint32_t* flags, uint8_t* area) const;
    // Vertices (3 floats each) of a ground polygon and, when asked, per edge
    // the neighbours' references in perEdge slots each. Returns the vertex count.
    int getPolyGeometry(dtPolyRef ref, float* verts, dtPolyRef* neighbours, int perEdge) const;

    dtStatus queryPolygons(const float* centre, const float* halfExtents, dtQueryCallback* callback) const;
    void queryPolygonsInTile(const dtMeshTile* tile, const float* centre, const float* halfExtents,
                             dtQueryCallback* callback) const;
    dtPolyRef findNearestPoly(const float* centre, const float* halfExtents, float* nearest) const;
    void closestPointOnPolyInTile(const dtMeshTile* tile, const dtPoly* poly, const float* pos,
                                  float* closest) const;

    dtPolyRef addOffMeshConnection(const dtOffMeshConnectionParams& params);
    dtStatus removeOffMeshConnection(dtPolyRef ref);
    const dtOffMeshConnection* getOffMeshConnection(dtPolyRef ref) const;
    dtStatus getOffMeshConnectionEndPoints(dtPolyRef prevRef, dtPolyRef connectionRef, float* startPos,
                                           float* endPos) const;
    dtStatus setOffMeshConnectionCostModifier(dtPolyRef ref, float cost);
    dtStatus setOffMeshConnectionFlags(dtPolyRef ref, uint32_t flags);
    dtStatus getOffMeshConnectionUserId(dtPolyRef ref, uint32_t* userId) const;
    // Moves whenever off-mesh connections are added, removed or changed;
    // never 0. Paths made before it moved may cross a connection that is
    // gone or costs otherwise. Tile changes leave it: a reference into a
    // removed tile stops resolving by its salt.
    uint32_t getConnectionStamp() const { return m_connectionStamp; }
    // Moves whenever a tile or a connection is added or removed, that is
    // whenever a reference may stop resolving or links change; never 0. A
    // search in slices looks its nodes up again once it moved.
    uint32_t getStructureStamp() const { return m_structureStamp; }

    static dtPolyRef encodePolyId(uint32_t salt, uint32_t tile, uint32_t type, uint32_t index)
    {
        return (dtPolyRef(salt) << 48) | (dtPolyRef(tile) << 20) | (dtPolyRef(type) << 16) | dtPolyRef(index);
    }
    static void decodePolyId(dtPolyRef ref, uint32_t& salt, uint32_t& tile, uint32_t& type, uint32_t& index)
    {
        salt = uint32_t(ref >> 48) & 0xffff;
        tile = uint32_t(ref >> 20) & 0xfffffff;
        type = uint32_t(ref >> 16) & 0xf;
        index = uint32_t(ref) & 0xffff;
    }
    static uint32_t decodePolyIdType(dtPolyRef ref) { return uint32_t(ref >> 16) & 0xf; }
    static uint32_t decodePolyIdIndex(dtPolyRef ref) { return uint32_t(ref) & 0xffff; }
    static uint32_t decodePolyIdTile(dtPolyRef ref) { return uint32_t(ref >> 20) & 0xfffffff; }
    static uint32_t decodePolyIdSalt(dtPolyRef ref) { return uint32_t(ref >> 48) & 0xffff; }

private:
    // Inline: every step of a path search looks up references.
    dtMeshTile* tileForRef(dtPolyRef ref) const
    {
        uint32_t salt, it, type, ip;
        decodePolyId(ref, salt, it, type, ip);
        if (ref == 0 || type != DT_POLYTYPE_GROUND || int(it) >= m_tiles.capacity)
            return nullptr;
        dtMeshTile* tile = &m_tiles.items[it];
        if (tile->salt != salt || tile->header == nullptr || int(ip) >= tile->header->polyCount)
            return nullptr;
        return tile;
    }
    dtOffMeshConnection* connectionForRef(dtPolyRef ref) const
    {
        uint32_t salt, it, type, ip;
        decodePolyId(ref, salt, it, type, ip);
        if (ref == 0 || type != DT_POLYTYPE_OFFMESH_CONNECTION || int(ip) >= m_connections.capacity)
            return nullptr;
        dtOffMeshConnection* connection = &m_connections.items[ip];
        if (connection->salt != salt || !connection->used)
            return nullptr;
        return connection;
    }
    dtPolyRef connectionRef(int slot) const;
    int allocLink();
    void freeLink(int index);
    bool addLinkFront(int* first, dtPolyRef ref, uint8_t edge, uint8_t side, uint8_t bmin, uint8_t bmax);
    int* firstLinkOf(dtPolyRef ref) const;

    bool connectIntLinks(dtMeshTile* tile);
    bool connectExtLinks(dtMeshTile* tile, dtMeshTile* target, int side);
    int findConnectingPolys(const float* points, int count, const dtMeshTile* tile, int side, dtPolyRef* refs,
                            float* ranges, int maxPolys) const;
    int getPolyEdgeDetailPoints(const dtMeshTile* tile, const dtPoly* poly, int edge, float* points,
                                int maxPoints) const;
    void unconnectLinks(dtMeshTile* tile);
    void removeLinkBetween(dtPolyRef from, dtPolyRef to);
    void removeLinksTo(int* first, dtPolyRef base);
    void removeAllLinksTo(const dtMeshTile* tile, dtPolyRef base);
    bool connectOffMeshConnectionsToTile(const dtMeshTile* tile);
    void unconnectOffMeshConnectionsToTile(const dtMeshTile* tile);
    bool connectOffMeshConnection(int slot);
    void unconnectOffMeshConnection(int slot);
    void releaseTile(dtMeshTile* tile, unsigned char** data, int* dataSize);
    static void advanceStamp(uint32_t& stamp);

    dtNavMeshParams m_params;
    int* m_posLookup;
    int m_tileLutMask;
    dtFreeList<dtMeshTile> m_tiles;
    int m_tileCount;
    dtFreeList<dtLink> m_links;
    dtFreeList<dtOffMeshConnection> m_connections;
    int m_firstConnection;
    uint32_t m_connectionStamp;
    uint32_t m_structureStamp;
    int m_tileMinX, m_tileMinY, m_tileMaxX, m_tileMaxY;
};

dtNavMesh* dtAllocNavMesh();
void dtFreeNavMesh(dtNavMesh* mesh);
