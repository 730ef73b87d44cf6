// Feeds damaged tile blobs to the byte-order conversion and to the
// navigation mesh (first byte: bit 0 converts from the other byte order
// first, bits 1-3 the tile's layer), then asks what an added tile offers:
// nearest polygons, box queries and the links of every polygon. A blob that
// fails a check adds nothing, so nothing may read past it.
#include <cstdint>
#include <cstring>
#include <vector>

#include "Runtime/AI/Internal/NavMesh/NavMesh.h"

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
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 20))
        return 0;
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
