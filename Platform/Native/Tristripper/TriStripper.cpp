/*
 * Turns a triangle list into a single strip through meshoptimizer, taking the vertex count from
 * the highest index used.
 */
#include "Platform/Native/Tristripper/TriStripper.h"

#include <meshoptimizer.h>

#include <algorithm>

namespace tristripper
{
bool BuildStrips(const uint32_t* indices, size_t indexCount, std::vector<std::vector<uint32_t>>& strips)
{
    strips.clear();
    const size_t faces = indexCount / 3;
    if (indices == nullptr || faces == 0)
        return false;
    // Drops a trailing partial face: 8 indices give 2 faces, so 6 are used.
    const size_t used = faces * 3;
    const uint32_t vertexCount = *std::max_element(indices, indices + used) + 1;
    // Worst-case room, cut to the real length below.
    std::vector<uint32_t> strip(meshopt_stripifyBound(used));
    const size_t size = meshopt_stripify(strip.data(), indices, used, vertexCount, 0);
    if (size == 0)
        return false;
    strip.resize(size);
    strips.push_back(std::move(strip));
    return true;
}
}  // namespace tristripper
