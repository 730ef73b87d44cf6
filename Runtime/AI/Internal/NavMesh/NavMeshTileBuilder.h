// Writes tile blobs: from section arrays (what the bake and carving produce)
// and, for tools and tests, whole tiles of a square quad grid.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/AI/Internal/NavMesh/NavMeshTile.h"

struct dtTileSections
{
    int x = 0;
    int y = 0;
    int reserved = 0;
    float bmin[3] = {0, 0, 0};
    float bmax[3] = {0, 0, 0};
    float bvQuantFactor = 1.0f;
    std::vector<float> verts;
    std::vector<dtPoly> polys;
    std::vector<dtPolyDetail> detailMeshes;
    std::vector<float> detailVerts;
    std::vector<dtDetailTri> detailTris;
    std::vector<dtBVNode> bvTree;
};

// The blob of the sections in native byte order, or in the other one when swapped.
std::vector<unsigned char> dtWriteTileBlob(const dtTileSections& sections, bool swapped = false);
// A depth-first bounding-volume tree over the polygons of the sections
// (quantised by their factor against their minimum), replacing any tree.
void dtBuildTileTree(dtTileSections& sections);

// One tile of a grid of square cells, each cell a quad polygon split into two
// detail triangles. Corner heights come from height(worldX, worldZ). Edges on
// the tile's rim get 0x8000 | side when borderLinks is set, 0 otherwise.
struct dtQuadGridTile
{
    int tileX = 0;
    int tileY = 0;
    int cells = 2;
    float cellSize = 1.0f;
    uint32_t flags = 1;
    uint8_t area = 0;
    bool tree = true;
    bool borderLinks = true;
    float (*height)(float x, float z) = nullptr;
};
dtTileSections dtQuadGridSections(const dtQuadGridTile& desc);
