// The triangle indices of a 17 x 17-vertex render patch for each of the 16
// combinations of stitched edges (vertex v(x, z) = 17·x + z, the order
// Heightmap::FillPatchVertices writes). A stitched edge uses only every
// second edge vertex, matching a neighbour drawn one level coarser, so no
// crack opens between them. Edge mask bits: 0 −X (x = 0), 1 +X (x = 16),
// 2 +Z (z = 16), 3 −Z (z = 0); a set bit draws that edge at full resolution.
#pragma once

#include <cstdint>
#include <vector>

namespace TerrainIndexGenerator
{
inline constexpr int kPatchVertices = 17;
// Room enough for the largest list (1536 indices), so building never grows it.
inline constexpr int kIndexCapacity = 1734;

// The triangle list of a mask: the stitched edges' slivers (−X, +X, +Z, −Z),
// the corners between a stitched edge and its neighbours, then the
// interior row by row; every cell split along (x, z) → (x+1, z+1), all with
// the interior's winding.
std::vector<uint32_t> GetIndexBuffer(int mask);

// The list of mask & 15 as one strip, made once a process and kept.
const std::vector<uint16_t>& GetOptimizedIndexStrip(int mask);
}  // namespace TerrainIndexGenerator
