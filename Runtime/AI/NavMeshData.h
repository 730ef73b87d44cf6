// The baked navigation asset of a scene: tile blobs (read in place by the
// navigation mesh, so they stay alive and unchanged while loaded), the bake
// parameters every loaded data set shares, height meshes and terrains for
// exact ground heights, and the automatic off-mesh links.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/AI/Internal/HeightMesh/HeightMeshData.h"
#include "Runtime/AI/Internal/NavMesh/NavMeshTileBuilder.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Math/Vector3.h"

struct NavMeshTileData
{
    std::vector<uint8_t> m_MeshData;
    static const char* GetTypeString() { return "NavMeshTileData"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct NavMeshParams
{
    float tileSize = 0.0f;
    float walkableHeight = 0.0f;
    float walkableRadius = 0.0f;
    float walkableClimb = 0.0f;
    float cellSize = 0.0f;
    static const char* GetTypeString() { return "NavMeshParams"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// Equal when the first four differ by at most 1e-5; the cell size is not compared.
bool CompareNavMeshParams(const NavMeshParams& a, const NavMeshParams& b);

struct AutoOffMeshLinkData
{
    Vector3f m_Start;
    Vector3f m_End;
    float m_Radius = 0.0f;
    uint16_t m_LinkType = 0;
    uint8_t m_Area = 0;
    // Bit 0: the link can be used in both directions.
    uint8_t m_LinkDirection = 0;
    static const char* GetTypeString() { return "AutoOffMeshLinkData"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class NavMeshData : public NamedObject
{
public:
    static constexpr int32_t kClassID = ClassID_NavMeshData;
    using Super = NamedObject;
    static void RegisterClass() { RegisterObjectClass<NavMeshData>("NavMeshData", false); }

    NavMeshData(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    // The navigation mesh reads the blobs in place: every layer of this data
    // leaves the mesh first.
    void MainThreadCleanup() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static const ObjectTransferRedirects<NavMeshData> kTransferRedirects;

    std::vector<NavMeshTileData>& GetNavMeshTiles() { return m_NavMeshTiles; }
    const NavMeshParams& GetNavMeshParams() const { return m_NavMeshParams; }
    void SetNavMeshParams(const NavMeshParams& params) { m_NavMeshParams = params; }
    std::vector<HeightmapData>& GetHeightmaps() { return m_Heightmaps; }
    std::vector<HeightMeshData>& GetHeightMeshes() { return m_HeightMeshes; }
    std::vector<AutoOffMeshLinkData>& GetOffMeshLinks() { return m_OffMeshLinks; }

private:
    std::vector<NavMeshTileData> m_NavMeshTiles;
    NavMeshParams m_NavMeshParams;
    std::vector<HeightmapData> m_Heightmaps;
    std::vector<HeightMeshData> m_HeightMeshes;
    std::vector<AutoOffMeshLinkData> m_OffMeshLinks;
};

// For tools and tests: replaces the tiles with tiles x tiles quad-grid tiles
// made from the description (each with its own tile x and y), the blobs in
// the other byte order when swapped; the tile and cell size follow it.
void SetQuadGridTiles(NavMeshData& data, int tiles, dtQuadGridTile desc, bool swapped = false);

void RegisterClass_NavMeshData();
