// Feeds damaged tile blobs to the byte-order conversion and to the
// navigation mesh (first byte: bit 0 converts from the other byte order
// first, bits 1-3 the tile's layer), then asks what an added tile offers:
// nearest polygons, box queries, paths, rays and walls. A blob that fails a
// check adds nothing, so nothing may read past it. With bit 4 set the bytes
// are a damaged height mesh instead (counts, then vertices, indices and
// tree nodes), which the height query must leave out or search safely.
#include <cstdint>
#include <cstring>
#include <vector>

#include "Runtime/AI/Internal/HeightMesh/HeightMeshQuery.h"
#include "Runtime/AI/Internal/NavMesh/NavMesh.h"
#include "Runtime/AI/Internal/NavMesh/NavMeshQuery.h"

namespace
{
class CountPolygons : public dtQueryCallback
{
public:
    void processPolygons(const dtMeshTile*, const dtPolyRef*, const dtPoly**, int count) override { total += count; }
    int total = 0;
};

void Walk(const dtNavMesh& mesh, const dtMeshTile* tile)
{
    const dtMeshHeader* header = tile->header;
    const dtPolyRef base = mesh.getPolyRefBase(tile);
    for (int i = 0; i < header->polyCount && i < 4096; ++i)
    {
        float verts[DT_VERTS_PER_POLYGON * 3];
        dtPolyRef neighbours[DT_VERTS_PER_POLYGON * 4];
        mesh.getPolyGeometry(base | dtPolyRef(i), verts, neighbours, 4);
    }
    float centre[3];
    for (int k = 0; k < 3; ++k)
        centre[k] = (header->bmin[k] + header->bmax[k]) * 0.5f;
    const float ext[3] = {2, 2, 2};
    float nearest[3];
    mesh.findNearestPoly(centre, ext, nearest);
    CountPolygons count;
    mesh.queryPolygons(centre, ext, &count);

    dtNavMeshQuery query;
    if (dtStatusFailed(query.initPools(&mesh, 64)))
        return;
    dtQueryFilter filter;
    dtPolyRef first = 0, last = 0;
    const float far[3] = {header->bmax[0], header->bmax[1], header->bmax[2]};
    query.findNearestPoly(header->bmin, ext, &filter, &first, nullptr);
    query.findNearestPoly(far, ext, &filter, &last, nullptr);
    if (first == 0 || last == 0)
        return;
    if (dtStatusInProgress(query.initSlicedFindPath(first, last, header->bmin, far, &filter)))
        query.updateSlicedFindPath(64, nullptr);
    int n = 0;
    dtPolyRef path[32];
    if (dtStatusSucceed(query.finalizeSlicedFindPath(&n)))
        query.getPath(path, &n, 32);
    float corners[8 * 3];
    int ncorners = 0;
    if (n > 0)
        query.findStraightPath(header->bmin, far, path, n, corners, nullptr, nullptr, &ncorners, 8);
    dtRaycastHit hit;
    query.raycast(first, header->bmin, far, &filter, &hit, path, &n, 32);
    float result[3];
    query.moveAlongSurface(first, header->bmin, far, &filter, result, path, &n, 32);
    float segments[16 * 6];
    dtPolyRef refs[16];
    query.getPolyWallSegments(first, &filter, segments, refs, &n, 16);
    query.findLocalNeighbourhood(first, header->bmin, 2.0f, &filter, path, refs, &n, 16);
}

template <class T>
void Take(const uint8_t*& p, const uint8_t* end, T& value)
{
    value = T();
    if (size_t(end - p) >= sizeof(T))
    {
        std::memcpy(&value, p, sizeof(T));
        p += sizeof(T);
    }
}

void HeightMesh(const uint8_t* p, const uint8_t* end)
{
    uint8_t nv = 0, ni = 0, nn = 0;
    Take(p, end, nv);
    Take(p, end, ni);
    Take(p, end, nn);
    HeightMeshData mesh[1];
    mesh[0].m_Vertices.resize(nv);
    for (Vector3f& v : mesh[0].m_Vertices)
        for (int k = 0; k < 3; ++k)
            Take(p, end, v[k]);
    mesh[0].m_Indices.resize(ni);
    for (int32_t& i : mesh[0].m_Indices)
        Take(p, end, i);
    mesh[0].m_Nodes.resize(nn);
    for (HeightMeshBVNode& node : mesh[0].m_Nodes)
    {
        for (int k = 0; k < 3; ++k)
            Take(p, end, node.min[k]);
        for (int k = 0; k < 3; ++k)
            Take(p, end, node.max[k]);
        Take(p, end, node.i);
        Take(p, end, node.n);
    }
    mesh[0].m_Bounds = AABB(Vector3f(0, 0, 0), Vector3f(1e6f, 1e6f, 1e6f));
    HeightMeshQuery query;
    query.Init(0.5f, 0.25f);
    query.AddHeightData(0, mesh, 1, nullptr, 0);
    for (const Vector3f& v : mesh[0].m_Vertices)
    {
        Vector3f probe = v;
        query.SetPositionHeight(probe);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 20))
        return 0;
    if (data[0] & 0x10)
    {
        HeightMesh(data + 1, data + size);
        return 0;
    }
    // Tiles are read in place as 32-bit values: the blob gets aligned storage,
    // as the asset's byte arrays have.
    std::vector<uint32_t> storage((size - 1 + 3) / 4 + 1);
    unsigned char* blob = reinterpret_cast<unsigned char*>(storage.data());
    std::memcpy(blob, data + 1, size - 1);
    const int blobSize = int(size - 1);
    if (data[0] & 1)
    {
        if (dtStatusSucceed(dtNavMeshHeaderSwapEndian(blob, blobSize)))
            dtNavMeshDataSwapEndian(blob, blobSize);
    }
    dtNavMesh mesh;
    dtNavMeshParams params = {4.0f, 2.0f, 0.5f, 0.5f, 0.25f};
    if (dtStatusFailed(mesh.init(params)))
        return 0;
    dtTileRef ref = 0;
    const int layer = (data[0] >> 1) & 7;
    if (dtStatusSucceed(mesh.addTile(blob, blobSize, 0, layer, &ref)))
    {
        Walk(mesh, mesh.getTileByRef(ref));
        const float a[3] = {0, 0, 0}, b[3] = {1, 0, 1};
        dtOffMeshConnectionParams p = {};
        std::memcpy(p.startPos, a, sizeof(a));
        std::memcpy(p.endPos, b, sizeof(b));
        p.radius = 0.5f;
        p.bidirectional = 1;
        const dtPolyRef c = mesh.addOffMeshConnection(p);
        mesh.removeTile(ref, nullptr, nullptr);
        mesh.removeOffMeshConnection(c);
    }
    return 0;
}
