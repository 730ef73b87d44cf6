// Merging of duplicate vertices of a position array (collision meshes weld
// before they are built).
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Mesh/BoneInfluence.h"
#include "Runtime/Math/Vector3.h"

// Vertices with exactly equal positions (and, with influences, first weights
// within 0.000001 and equal bone indices) become one, the first of them.
// Returns false and changes nothing when no vertex merges; otherwise cuts
// the arrays to the kept vertices, rewrites every triangle index and fills
// remap (input vertex -> kept vertex). Indices not below the vertex count
// are left as they are.
bool WeldVertexArray(std::vector<Vector3f>& positions, std::vector<BoneInfluence>* influences,
                     std::vector<uint16_t>& triangles, std::vector<uint16_t>& remap);
bool WeldVertexArray(std::vector<Vector3f>& positions, std::vector<uint16_t>& triangles,
                     std::vector<uint16_t>& remap);
