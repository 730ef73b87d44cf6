// A cache of collision planes by region of space and direction of travel:
// particles crossing the same cell the same way reuse a plane that an earlier
// ray found instead of casting again. Cells are four times as tall as they
// are wide.
//
// The foundation knows no vector or plane types, so positions, directions and
// planes pass as floats; the templates take any vector with x, y, z and any
// plane with a normal and a distance.
#pragma once

#include <cstdint>
#include <optional>
#include <type_traits>

#include "Runtime/Containers/DenseHashMap.h"
#include "Runtime/Containers/HashFunctions.h"

class PlaneColliderCache_dense_hashmap
{
public:
    // A plane (normal x, y, z, distance) and the two values stored with it.
    struct PlaneData
    {
        float plane[4];
        int32_t value1;
        int32_t value2;
    };

    PlaneColliderCache_dense_hashmap();

    // False only when the position's cell can't be named (a coordinate that
    // is not finite or leaves the 32-bit range); nothing is stored then.
    bool Replace(const float position[3], const float direction[3], const float plane[4], int32_t value1,
                 int32_t value2, float cellSize);
    bool Find(const float position[3], const float direction[3], float plane[4], int32_t& value1, int32_t& value2,
              float cellSize) const;

    template <class Vector, class Plane>
        requires std::is_class_v<Vector>
    bool Replace(const Vector& position, const Vector& direction, const Plane& plane, int32_t value1,
                 int32_t value2, float cellSize)
    {
        const float p[3] = {position.x, position.y, position.z};
        const float d[3] = {direction.x, direction.y, direction.z};
        const float q[4] = {plane.normal.x, plane.normal.y, plane.normal.z, plane.distance};
        return Replace(p, d, q, value1, value2, cellSize);
    }
    template <class Vector, class Plane>
        requires std::is_class_v<Vector>
    bool Find(const Vector& position, const Vector& direction, Plane& plane, int32_t& value1, int32_t& value2,
              float cellSize) const
    {
        const float p[3] = {position.x, position.y, position.z};
        const float d[3] = {direction.x, direction.y, direction.z};
        float q[4];
        if (!Find(p, d, q, value1, value2, cellSize))
            return false;
        plane.normal.x = q[0];
        plane.normal.y = q[1];
        plane.normal.z = q[2];
        plane.distance = q[3];
        return true;
    }

    // 0/1 for +x/-x, 2/3 for +y/-y, 4/5 for +z/-z, by the largest component.
    static uint32_t FaceIndex(const float direction[3]);
    // The entry key of a position and direction; false when the cell can't
    // be named.
    static bool ComputeKey(const float position[3], const float direction[3], float cellSize, uint64_t& key);
    static uint64_t EmptyKey();
    static uint64_t DeletedKey();

    size_t size() const;

private:
    PlaneData* Slot(uint64_t key);
    const PlaneData* Slot(uint64_t key) const;

    uint64_t m_EmptyKey;
    uint64_t m_DeletedKey;
    dense_hash_map<uint64_t, PlaneData, UInt64HashFunctor> m_Map;
    // The map can't hold its own empty and deleted keys, but a cell may hash
    // to either (cell 0, 0, 0 travelling +x is the deleted key): those two
    // entries live here.
    std::optional<PlaneData> m_EmptyKeyEntry;
    std::optional<PlaneData> m_DeletedKeyEntry;
};
