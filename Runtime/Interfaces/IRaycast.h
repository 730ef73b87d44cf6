// The ray-cast interface of the physics module, with the batch helpers it
// carries itself.
#pragma once

#include <cstdint>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/Ray.h"

namespace Ludra
{
class GameObject;
}

// One request of a ray-cast batch.
struct BatchedRaycast
{
    uint32_t userData;  // not read here
    Vector3f start;
    Vector3f end;
};

class IRaycast
{
public:
    virtual ~IRaycast() = default;

    // The game object of the nearest hit along the ray (its direction of unit
    // length) within the distance, on the layers of the mask; null for a miss
    // or a hit without a game object.
    virtual Ludra::GameObject* RaycastGameObject(const Ray& ray, float distance, uint32_t layerMask) = 0;

    // The box around every request's start and end points; empty (inverted)
    // for an empty batch.
    static MinMaxAABB ComputeBatchAABB(const dynamic_array<BatchedRaycast>& batch);

    // Whether the ray's box touches or overlaps any of the `count` boxes.
    static bool IntersectAny(const BatchedRaycast& ray, const AABB* boxes, int count);
};

IRaycast* GetRaycastInterface();
void SetRaycastInterface(IRaycast* instance);
