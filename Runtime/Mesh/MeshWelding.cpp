/*
 * Merges vertices with equal positions, and matching influences when given, by looking each one up
 * in a hash table of those already kept. The arrays are compacted in place, remap records where
 * each old vertex went, and the triangles are rewritten through it at the end.
 */
#include "Runtime/Mesh/MeshWelding.h"

#include <cmath>
#include <cstring>

namespace
{
uint32_t Bits(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

uint32_t HashPosition(const Vector3f& p, uint32_t mask)
{
    uint32_t h = (Bits(p.x) + 11u * Bits(p.y) - 17u * Bits(p.z)) & 0x7FFFFFFFu;
    return (h ^ (h >> 12) ^ (h >> 22)) & mask;
}

bool SameInfluence(const BoneInfluence& a, const BoneInfluence& b)
{
    if (std::fabs(a.weight[0] - b.weight[0]) > 0.000001f)
        return false;
    for (int k = 0; k < 4; ++k)
        if (a.boneIndex[k] != b.boneIndex[k])
            return false;
    return true;
}
}  // namespace

bool WeldVertexArray(std::vector<Vector3f>& positions, std::vector<BoneInfluence>* influences,
                     std::vector<uint16_t>& triangles, std::vector<uint16_t>& remap)
{
    const size_t count = positions.size();
    if (influences != nullptr && influences->size() != count)
        influences = nullptr;  // influences that do not match the vertices are not compared
    // A power of two lets buckets - 1 act as the hash mask: 5 vertices give 8 buckets and mask 7.
    // No vertices still give one bucket.
    size_t buckets = 1;
    while (buckets < count)
        buckets <<= 1;
    std::vector<int32_t> heads(buckets, -1);
    std::vector<int32_t> next(count, -1);
    remap.assign(count, 0);
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i)
    {
        const Vector3f p = positions[i];
        const uint32_t h = HashPosition(p, uint32_t(buckets - 1));
        int32_t match = -1;
        // Chains hold indices into the compacted front of the array, so a match is already a new
        // index.
        for (int32_t k = heads[h]; k != -1; k = next[size_t(k)])
        {
            const Vector3f& q = positions[size_t(k)];
            if (q.x == p.x && q.y == p.y && q.z == p.z &&
                (influences == nullptr || SameInfluence((*influences)[size_t(k)], (*influences)[i])))
            {
                match = k;
                break;
            }
        }
        if (match != -1)
        {
            remap[i] = uint16_t(match);
            continue;
        }
        // kept never exceeds i, so this overwrites no vertex that is still to be read.
        positions[kept] = p;
        if (influences != nullptr)
            (*influences)[kept] = (*influences)[i];
        remap[i] = uint16_t(kept);
        next[kept] = heads[h];
        heads[h] = int32_t(kept);
        ++kept;
    }
    // Nothing merged: remap is the identity and the triangles need no change.
    if (kept == count)
        return false;
    positions.resize(kept);
    if (influences != nullptr)
        influences->resize(kept);
    // Positions A, B, A give remap 0, 1, 0, so triangle 0, 1, 2 becomes 0, 1, 0. Indices at or
    // past the old count stay as they are.
    for (uint16_t& t : triangles)
        if (t < count)
            t = remap[t];
    return true;
}

bool WeldVertexArray(std::vector<Vector3f>& positions, std::vector<uint16_t>& triangles, std::vector<uint16_t>& remap)
{
    return WeldVertexArray(positions, nullptr, triangles, remap);
}
