/*
 * Builds the index list of a render patch from three kinds of pieces that meet without
 * overlapping: slivers along stitched edges, corner blocks next to them, and the full-resolution
 * interior. GetIndexBuffer works out afresh for each call which pieces a mask needs.
 * GetOptimizedIndexStrip turns such a list into a strip on the first request for a mask and keeps
 * it in gStrips until shut-down.
 */
#include "Runtime/Terrain/TerrainIndexGenerator.h"

#include "Runtime/Mesh/Stripify.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

namespace
{
enum : int
{
    kMinusX = 1,
    kPlusX = 2,
    kPlusZ = 4,
    kMinusZ = 8
};

// x and z run from 0 to 16, so the largest index is 17 * 16 + 16 = 288, which also fits the 16-bit
// strips.
uint32_t V(int x, int z)
{
    return uint32_t(TerrainIndexGenerator::kPatchVertices * x + z);
}

struct Triangles
{
    std::vector<uint32_t>& out;
    void Add(uint32_t a, uint32_t b, uint32_t c)
    {
        out.push_back(a);
        out.push_back(b);
        out.push_back(c);
    }
};

// Three triangles per segment, fanning from the inner vertex at t + 1 to the
// edge vertices at t and t + 2 (edge coordinates 2 … 14).
void AddSlivers(Triangles& t, int edge)
{
    // Six segments cover 2 to 14; the two cells at either end belong to the corners. For −X and s
    // = 2 the edge runs from (0, 2) straight to (0, 4) and skips (0, 3), so three triangles fill
    // what takes four at full resolution.
    for (int s = 2; s <= 12; s += 2)
    {
        switch (edge)
        {
            case kMinusX:
                t.Add(V(1, s), V(0, s), V(1, s + 1));
                t.Add(V(0, s), V(0, s + 2), V(1, s + 1));
                t.Add(V(0, s + 2), V(1, s + 2), V(1, s + 1));
                break;
            case kPlusX:
                t.Add(V(15, s), V(15, s + 1), V(16, s));
                t.Add(V(16, s), V(15, s + 1), V(16, s + 2));
                t.Add(V(16, s + 2), V(15, s + 1), V(15, s + 2));
                break;
            case kPlusZ:
                t.Add(V(s, 16), V(s + 1, 15), V(s, 15));
                t.Add(V(s + 1, 15), V(s, 16), V(s + 2, 16));
                t.Add(V(s + 2, 16), V(s + 2, 15), V(s + 1, 15));
                break;
            default:
                t.Add(V(s, 0), V(s, 1), V(s + 1, 1));
                t.Add(V(s + 1, 1), V(s + 2, 0), V(s, 0));
                t.Add(V(s + 2, 0), V(s + 1, 1), V(s + 2, 1));
                break;
        }
    }
}

// The part of each corner's 2 x 2-cell block that the interior and the
// slivers leave open, as (x, z) vertex pairs: [corner][both edges stitched,
// X edge full, Z edge full][triangle]; three-triangle states end empty.
constexpr int8_t kCornerTriangles[4][3][4][6] = {
    {
        {{0, 14, 1, 15, 1, 14}, {1, 15, 2, 16, 2, 15}, {0, 16, 1, 15, 0, 14}, {2, 16, 1, 15, 0, 16}},
        {{0, 16, 1, 15, 0, 15}, {1, 15, 2, 16, 2, 15}, {2, 16, 1, 15, 0, 16}, {}},
        {{1, 15, 1, 14, 0, 14}, {0, 16, 1, 15, 0, 14}, {1, 15, 0, 16, 1, 16}, {}},
    },
    {
        {{15, 15, 16, 14, 15, 14}, {14, 16, 15, 15, 14, 15}, {15, 15, 16, 16, 16, 14}, {15, 15, 14, 16, 16, 16}},
        {{15, 15, 16, 16, 16, 15}, {14, 16, 15, 15, 14, 15}, {15, 15, 14, 16, 16, 16}, {}},
        {{15, 14, 15, 15, 16, 14}, {15, 15, 16, 16, 16, 14}, {16, 16, 15, 15, 15, 16}, {}},
    },
    {
        {{1, 1, 0, 2, 1, 2}, {2, 0, 1, 1, 2, 1}, {1, 1, 0, 0, 0, 2}, {1, 1, 2, 0, 0, 0}},
        {{1, 1, 0, 0, 0, 1}, {2, 0, 1, 1, 2, 1}, {1, 1, 2, 0, 0, 0}, {}},
        {{1, 2, 1, 1, 0, 2}, {1, 1, 0, 0, 0, 2}, {0, 0, 1, 1, 1, 0}, {}},
    },
    {
        {{16, 2, 15, 1, 15, 2}, {15, 1, 14, 0, 14, 1}, {16, 0, 15, 1, 16, 2}, {14, 0, 15, 1, 16, 0}},
        {{16, 0, 15, 1, 16, 1}, {15, 1, 14, 0, 14, 1}, {14, 0, 15, 1, 16, 0}, {}},
        {{15, 1, 15, 2, 16, 2}, {16, 0, 15, 1, 16, 2}, {15, 1, 16, 0, 15, 0}, {}},
    },
};

// Must not be called with both edges full: that case has no row in the table and would be taken
// for state 1.
void AddCorner(Triangles& t, int corner, bool xFull, bool zFull)
{
    const int state = !xFull && !zFull ? 0 : (xFull ? 1 : 2);
    for (const auto& triangle : kCornerTriangles[corner][state])
    {
        // The empty entry: its first two corners coincide.
        if (triangle[0] == triangle[2] && triangle[1] == triangle[3])
            continue;
        t.Add(V(triangle[0], triangle[1]), V(triangle[2], triangle[3]), V(triangle[4], triangle[5]));
    }
}

// Made at start-up, filled on first use, freed at shut-down.
std::vector<uint16_t>* gStrips = nullptr;

// Does nothing when the array exists, so start-up and each strip request can both call it.
void InitializeCachedStrip()
{
    if (gStrips == nullptr)
        gStrips = new std::vector<uint16_t>[16];
}

// References handed out by GetOptimizedIndexStrip end here. The null pointer lets a later request
// make a new array.
void DestroyCachedStrip()
{
    delete[] gStrips;
    gStrips = nullptr;
}

RegisterRuntimeInitializeAndCleanup gCachedStrip(&InitializeCachedStrip, &DestroyCachedStrip, 0);
}  // namespace

std::vector<uint32_t> TerrainIndexGenerator::GetIndexBuffer(int mask)
{
    std::vector<uint32_t> indices;
    indices.reserve(kIndexCapacity);
    Triangles t{indices};
    for (int edge : {kMinusX, kPlusX, kPlusZ, kMinusZ})
    {
        if ((mask & edge) == 0)
            AddSlivers(t, edge);
    }
    // The order must match the first index of kCornerTriangles: corner 0 is −X +Z, whose triangles
    // lie around vertex (0, 16).
    const int corners[4][2] = {{kMinusX, kPlusZ}, {kPlusX, kPlusZ}, {kMinusX, kMinusZ}, {kPlusX, kMinusZ}};
    for (int corner = 0; corner < 4; ++corner)
    {
        const bool xFull = (mask & corners[corner][0]) != 0, zFull = (mask & corners[corner][1]) != 0;
        // Between two full edges the interior reaches into the corner, and a corner block would
        // cover those cells twice.
        if (!(xFull && zFull))
            AddCorner(t, corner, xFull, zFull);
    }
    // A stitched edge gives up its outermost row of cells to slivers and corners. Mask 0 leaves 14
    // x 14 cells, or 392 triangles; with 72 from slivers and 16 from corners that makes 480.
    const int x0 = (mask & kMinusX) ? 0 : 1, x1 = (mask & kPlusX) ? 16 : 15;
    const int z0 = (mask & kMinusZ) ? 0 : 1, z1 = (mask & kPlusZ) ? 16 : 15;
    for (int z = z0; z < z1; ++z)
    {
        for (int x = x0; x < x1; ++x)
        {
            t.Add(V(x, z), V(x, z + 1), V(x + 1, z + 1));
            t.Add(V(x, z), V(x + 1, z + 1), V(x + 1, z));
        }
    }
    return indices;
}

const std::vector<uint16_t>& TerrainIndexGenerator::GetOptimizedIndexStrip(int mask)
{
    InitializeCachedStrip();
    std::vector<uint16_t>& strip = gStrips[mask & 15];
    // An empty strip means not made yet, as no mask has an empty list. Filling one never moves the
    // others, so references already handed out stay valid.
    if (strip.empty())
    {
        const std::vector<uint32_t> list = GetIndexBuffer(mask & 15);
        Stripify(list.data(), int32_t(list.size()), strip);
    }
    return strip;
}
