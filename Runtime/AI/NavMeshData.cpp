/*
 * Serializes the baked navigation asset and brings tile blobs into native byte order as they are
 * read. NavMeshData::Transfer hands its member arrays to the stream, which reaches the Transfer
 * template of each element type; reading and writing share these templates, so the call order is
 * the binary layout. The stream sees a tile as plain bytes and cannot swap its inner fields, so
 * NavMeshTileData does that itself after a read. The rest compares bake parameters, fills an asset
 * with generated tiles, and takes a dying asset out of the manager while its blobs still exist.
 */
#include "Runtime/AI/NavMeshData.h"

#include <cmath>

#include "Runtime/AI/Internal/NavMesh/NavMeshTile.h"
#include "Runtime/AI/NavMeshManager.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Serialize/TransferFunctions/TransferPPtr.h"
#include "Runtime/Utilities/LogAssert.h"

bool CompareNavMeshParams(const NavMeshParams& a, const NavMeshParams& b)
{
    // A NaN in one of these fields makes its comparison false, so such parameters match nothing,
    // not even themselves.
    return std::fabs(a.tileSize - b.tileSize) <= 1e-5f && std::fabs(a.walkableHeight - b.walkableHeight) <= 1e-5f &&
           std::fabs(a.walkableRadius - b.walkableRadius) <= 1e-5f &&
           std::fabs(a.walkableClimb - b.walkableClimb) <= 1e-5f;
}

template <class TransferFunction>
void NavMeshTileData::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_MeshData, "m_MeshData");
    // The blob may have any byte length, so the stream is aligned before the next field; reader
    // and writer must both do this to stay in step.
    transfer.Align();
    // Only a read can bring in foreign bytes, and an empty blob has no header to convert.
    if (!transfer.IsReading() || m_MeshData.empty())
        return;
    if (!(TransferFunction::kSwapsStream || transfer.ConvertEndianess()))
        return;
    // Stored for the other byte order: converted once here; a blob that does
    // not convert stays as it is and the navigation mesh refuses it.
    unsigned char* data = m_MeshData.data();
    const int size = int(m_MeshData.size());
    // The header goes first because the data pass takes its section counts from the header in
    // native order.
    if (dtStatusFailed(dtNavMeshHeaderSwapEndian(data, size)))
    {
        ErrorString("!dtNavMeshHeaderSwapEndian (&data[0])");
        return;
    }
    if (dtStatusFailed(dtNavMeshDataSwapEndian(data, size)))
        ErrorString("!dtNavMeshDataSwapEndian (&data[0], data.size ())");
}

template <class TransferFunction>
void NavMeshParams::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(tileSize, "tileSize");
    transfer.Transfer(walkableHeight, "walkableHeight");
    transfer.Transfer(walkableRadius, "walkableRadius");
    transfer.Transfer(walkableClimb, "walkableClimb");
    transfer.Transfer(cellSize, "cellSize");
}

template <class TransferFunction>
void AutoOffMeshLinkData::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Start, "m_Start");
    transfer.Transfer(m_End, "m_End");
    transfer.Transfer(m_Radius, "m_Radius");
    // These last three fields take 2 + 1 + 1 = 4 bytes, so the record ends on a 4-byte boundary
    // without an Align call.
    transfer.Transfer(m_LinkType, "m_LinkType");
    transfer.Transfer(m_Area, "m_Area");
    transfer.Transfer(m_LinkDirection, "m_LinkDirection");
}

template <class TransferFunction>
void HeightmapData::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(position, "position");
    transfer.Transfer(terrainData, "terrainData");
}

template <class TransferFunction>
void HeightMeshBVNode::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(min, "min");
    transfer.Transfer(max, "max");
    transfer.Transfer(i, "i");
    transfer.Transfer(n, "n");
}

template <class TransferFunction>
void HeightMeshData::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Vertices, "m_Vertices");
    transfer.Transfer(m_Indices, "m_Indices");
    transfer.Transfer(m_Bounds, "m_Bounds");
    transfer.Transfer(m_Nodes, "m_Nodes");
}

template <class TransferFunction>
void NavMeshData::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_NavMeshTiles, "m_NavMeshTiles");
    transfer.Transfer(m_NavMeshParams, "m_NavMeshParams");
    transfer.Transfer(m_Heightmaps, "m_Heightmaps");
    transfer.Transfer(m_HeightMeshes, "m_HeightMeshes");
    transfer.Transfer(m_OffMeshLinks, "m_OffMeshLinks");
}
const ObjectTransferRedirects<NavMeshData> NavMeshData::kTransferRedirects;
// Called directly as well as through the redirects, which may inline it.
template void NavMeshData::Transfer(StreamedBinaryWrite<false>&);
template void NavMeshData::Transfer(StreamedBinaryRead<false>&);
template void NavMeshData::Transfer(RemapPPtrTransfer&);
template void NavMeshData::Transfer(ProxyTransfer&);
template void NavMeshData::Transfer(StreamedBinaryRead<true>&);
template void NavMeshData::Transfer(SafeBinaryRead&);

void SetQuadGridTiles(NavMeshData& data, int tiles, dtQuadGridTile desc, bool swapped)
{
    // This destroys the old blobs, so the asset must not be loaded in the navigation mesh at this
    // point.
    data.GetNavMeshTiles().clear();
    for (int y = 0; y < tiles; ++y)
        for (int x = 0; x < tiles; ++x)
        {
            desc.tileX = x;
            desc.tileY = y;
            const std::vector<unsigned char> blob = dtWriteTileBlob(dtQuadGridSections(desc), swapped);
            data.GetNavMeshTiles().push_back(NavMeshTileData{std::vector<uint8_t>(blob.begin(), blob.end())});
        }
    // Starting from the current parameters keeps the walkable height, radius and climb as they
    // were.
    NavMeshParams params = data.GetNavMeshParams();
    // For example, 4 cells of 0.5 give a tile size of 2.
    params.tileSize = float(desc.cells) * desc.cellSize;
    params.cellSize = desc.cellSize;
    data.SetNavMeshParams(params);
}

void NavMeshData::MainThreadCleanup()
{
    // The pointer getter is used because there is no manager before its initialization or after
    // its cleanup.
    if (NavMeshManager* manager = GetNavMeshManagerPtr())
        manager->PurgeData(*this);
    // The base cleanup comes last, once no layer refers to this object.
    Super::MainThreadCleanup();
}

void RegisterClass_NavMeshData()
{
    RegisterInitializeClassCallback(ClassID_NavMeshData, &NavMeshData::RegisterClass, nullptr, nullptr, nullptr);
}
