// Small hand-built navigation meshes for the navigation tests: quad-grid
// tiles added to a mesh that owns nothing, with the blobs kept alive here.
#pragma once

#include <cstring>
#include <list>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/AI/Internal/NavMesh/NavMesh.h"
#include "Runtime/AI/Internal/NavMesh/NavMeshQuery.h"
#include "Runtime/AI/Internal/NavMesh/NavMeshTileBuilder.h"

struct NavTestMesh
{
    // Tiles of cells × cells unit cells (cell size 1), walkable radius 0.5,
    // climb 0.5, height 2.
    explicit NavTestMesh(int cellsPerTile = 2, float cellSize = 1.0f) : cells(cellsPerTile), cell(cellSize)
    {
        dtNavMeshParams params = {};
        params.tileSize = float(cells) * cell;
        params.walkableHeight = 2.0f;
        params.walkableRadius = 0.5f;
        params.walkableClimb = 0.5f;
        params.cellSize = cell;
        mesh.init(params);
    }

    dtStatus Add(const dtTileSections& sections, int layer = 0, dtTileRef* ref = nullptr)
    {
        blobs.push_back(dtWriteTileBlob(sections));
        std::vector<unsigned char>& blob = blobs.back();
        return mesh.addTile(blob.data(), int(blob.size()), 0, layer, ref);
    }
    dtStatus AddGrid(int x, int y, int layer = 0, float (*height)(float, float) = nullptr, dtTileRef* ref = nullptr)
    {
        return Add(Grid(x, y, height), layer, ref);
    }
    dtTileSections Grid(int x, int y, float (*height)(float, float) = nullptr) const
    {
        dtQuadGridTile desc;
        desc.tileX = x;
        desc.tileY = y;
        desc.cells = cells;
        desc.cellSize = cell;
        desc.height = height;
        return dtQuadGridSections(desc);
    }
    // The ground polygon under (x, z) on layer 0.
    dtPolyRef PolyAt(float x, float z, float y = 0.0f) const
    {
        const float centre[3] = {x, y, z};
        const float ext[3] = {0.01f, 1.0f, 0.01f};
        float nearest[3];
        return mesh.findNearestPoly(centre, ext, nearest);
    }

    int cells;
    float cell;
    dtNavMesh mesh;
    std::list<std::vector<unsigned char>> blobs;
};

inline dtOffMeshConnectionParams NavTestConnection(const float* start, const float* end, bool bidirectional)
{
    dtOffMeshConnectionParams p = {};
    std::memcpy(p.startPos, start, sizeof(p.startPos));
    std::memcpy(p.endPos, end, sizeof(p.endPos));
    p.radius = 0.5f;
    p.costModifier = -1.0f;
    p.bidirectional = bidirectional ? 1 : 0;
    p.flags = 1;
    return p;
}

// A 4 x 2 grid of unit cells over two tiles, x 0..4 and z 0..2, with a query.
struct NavGridFixture : ::testing::Test
{
    NavGridFixture()
    {
        t.AddGrid(0, 0);
        t.AddGrid(1, 0);
        query.initPools(&t.mesh, 256);
    }
    NavTestMesh t;
    dtNavMeshQuery query;
    dtQueryFilter filter;
};
