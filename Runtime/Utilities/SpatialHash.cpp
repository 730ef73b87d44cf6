/*
 * Stores planes in a hash map under a 64-bit key made from a grid cell and the face a direction
 * points to. Replace() and Find() both go through ComputeKey(), so they must be given the same
 * cell size to meet at the same entry. The map reserves two key values; entries that land on them
 * go to two optional members, which Slot(), Replace() and size() handle apart from the map.
 */
#include "Runtime/Utilities/SpatialHash.h"

#include <cmath>
#include <cstring>

#include "Runtime/Utilities/MurmurHash2A.h"

namespace
{
constexpr uint64_t kSeed = 0xDEADBEEF186726FEull;

uint64_t HashCell(int32_t x, int32_t y, int32_t z)
{
    const int32_t cell[3] = {x, y, z};
    return MurmurHash64A(cell, sizeof(cell), kSeed);
}

// floor(value / size) as a 32-bit integer, if it is one.
bool CellCoordinate(float value, float size, int32_t& out)
{
    const float c = std::floor(value / size);
    // Negated so that NaN fails too. The upper bound is exclusive because float can't hold
    // 2147483647, and casting a value outside the range would be undefined.
    if (!(c >= -2147483648.0f && c < 2147483648.0f))
        return false;
    out = int32_t(c);
    return true;
}
}  // namespace

// The map needs its empty key before the first lookup or insert.
PlaneColliderCache_dense_hashmap::PlaneColliderCache_dense_hashmap()
    : m_EmptyKey(EmptyKey()), m_DeletedKey(DeletedKey())
{
    m_Map.set_empty_key(m_EmptyKey);
    m_Map.set_deleted_key(m_DeletedKey);
}

// No position names this cell, as the largest float below 2147483648 is 2147483520; only another
// cell with an equal key gets here.
uint64_t PlaneColliderCache_dense_hashmap::EmptyKey()
{
    return HashCell(2147483647, 2147483647, 2147483647);
}

uint64_t PlaneColliderCache_dense_hashmap::DeletedKey()
{
    return HashCell(0, 0, 0);
}

// Ties go to x, then y: (1, 1, 1) gives 0. Zero counts as negative, so a zero direction gives 1.
uint32_t PlaneColliderCache_dense_hashmap::FaceIndex(const float d[3])
{
    const float ax = std::fabs(d[0]), ay = std::fabs(d[1]), az = std::fabs(d[2]);
    if (ax >= ay && ax >= az)
        return d[0] > 0.0f ? 0u : 1u;
    if (ay >= az)
        return d[1] > 0.0f ? 2u : 3u;
    return d[2] > 0.0f ? 4u : 5u;
}

bool PlaneColliderCache_dense_hashmap::ComputeKey(const float p[3], const float d[3], float cellSize, uint64_t& key)
{
    int32_t x, y, z;
    if (!CellCoordinate(p[0], cellSize, x) || !CellCoordinate(p[1], 4.0f * cellSize, y) ||
        !CellCoordinate(p[2], cellSize, z))
        return false;
    // The XOR changes only the low three bits, so the six faces of a cell get six different keys.
    key = HashCell(x, y, z) ^ uint64_t(FaceIndex(d));
    return true;
}

// An insert may move the map's entries, so use the pointer before the next one.
PlaneColliderCache_dense_hashmap::PlaneData* PlaneColliderCache_dense_hashmap::Slot(uint64_t key)
{
    if (key == m_EmptyKey)
        return m_EmptyKeyEntry ? &*m_EmptyKeyEntry : nullptr;
    if (key == m_DeletedKey)
        return m_DeletedKeyEntry ? &*m_DeletedKeyEntry : nullptr;
    auto it = m_Map.find(key);
    return it != m_Map.end() ? &it->second : nullptr;
}

const PlaneColliderCache_dense_hashmap::PlaneData* PlaneColliderCache_dense_hashmap::Slot(uint64_t key) const
{
    return const_cast<PlaneColliderCache_dense_hashmap*>(this)->Slot(key);
}

bool PlaneColliderCache_dense_hashmap::Replace(const float position[3], const float direction[3],
                                               const float plane[4], int32_t value1, int32_t value2,
                                               float cellSize)
{
    uint64_t key;
    if (!ComputeKey(position, direction, cellSize, key))
        return false;
    PlaneData data;
    std::memcpy(data.plane, plane, sizeof(data.plane));
    data.value1 = value1;
    data.value2 = value2;
    if (key == m_EmptyKey)
        m_EmptyKeyEntry = data;
    else if (key == m_DeletedKey)
        m_DeletedKeyEntry = data;
    else
        m_Map[key] = data;
    return true;
}

// When it returns false the outputs keep their old values.
bool PlaneColliderCache_dense_hashmap::Find(const float position[3], const float direction[3], float plane[4],
                                            int32_t& value1, int32_t& value2, float cellSize) const
{
    uint64_t key;
    if (!ComputeKey(position, direction, cellSize, key))
        return false;
    const PlaneData* data = Slot(key);
    if (data == nullptr)
        return false;
    std::memcpy(plane, data->plane, sizeof(data->plane));
    value1 = data->value1;
    value2 = data->value2;
    return true;
}

size_t PlaneColliderCache_dense_hashmap::size() const
{
    return m_Map.size() + (m_EmptyKeyEntry ? 1 : 0) + (m_DeletedKeyEntry ? 1 : 0);
}
