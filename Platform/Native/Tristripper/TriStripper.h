// Our stand-in for the triangle-strip builder: strips over the faces of a
// triangle list, built by meshoptimizer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tristripper
{
// Builds strips over indexCount / 3 faces. Returns false when the list has no
// whole face. The builder stitches everything into one strip with repeated
// indices (no restart index), so a success yields exactly one strip, whose
// expansion gives each face once with its winding.
bool BuildStrips(const uint32_t* indices, size_t indexCount, std::vector<std::vector<uint32_t>>& strips);
}  // namespace tristripper
