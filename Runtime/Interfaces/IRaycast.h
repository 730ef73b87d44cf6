// The ray-cast interface of the physics module, with the batch helpers it
// carries itself, and the hit record both it and the script side use.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/Math/Vector2.h"

class Collider;
namespace Ludra
{
class GameObject;
}

// One hit of a ray cast. Scripts see the same bytes (arrays of hits are
// copied as one block): the first 40 bytes as the 32-bit layout has them and
// the collider at 40, which on this 64-bit host holds a pointer, so a hit is
// 48 bytes here rather than the 32-bit target's 44. Nothing stored or sent
// carries a hit.
struct RaycastHit
{
    Vector3f point;
    Vector3f normal;
    int32_t faceID;  // a mesh's triangle; -1 for every other shape
    float distance;  // along the unit direction
    Vector2f uv;
    Collider* collider;
};
static_assert(offsetof(RaycastHit, point) == 0);
static_assert(offsetof(RaycastHit, normal) == 12);
static_assert(offsetof(RaycastHit, faceID) == 24);
static_assert(offsetof(RaycastHit, distance) == 28);
static_assert(offsetof(RaycastHit, uv) == 32);
static_assert(offsetof(RaycastHit, collider) == 40);
static_assert(sizeof(RaycastHit) == 48);

// One request of a ray-cast batch.
struct BatchedRaycast
{
    uint32_t userData;  // not read here
    Vector3f start;
    Vector3f end;
};

// What a batched ray hit first.
struct BatchedRaycastResult
{
    int32_t index;  // of the ray in its batch
    Vector3f point;
    Vector3f normal;
    int32_t colliderInstanceID;
    int32_t bodyInstanceID;  // the collider's rigid body, or the collider itself without one
};

class IRaycast
{
public:
    virtual ~IRaycast() = default;

    // The game object of the nearest hit along the ray (its direction of unit
    // length) within the distance, on the layers of the mask; null for a miss
    // or a hit without a game object.
    virtual Ludra::GameObject* RaycastGameObject(const Ray& ray, float distance, uint32_t layerMask) = 0;
    // The closest hit of each ray of the batch that meets a shape of the
    // masked layers (triggers never count); returns how many results it wrote.
    virtual int BatchIntersect(const dynamic_array<BatchedRaycast>& rays, dynamic_array<BatchedRaycastResult>& results,
                               uint32_t layerMask, bool staticOnly) = 0;
    // The ray's direction is unit length; +infinity casts as far as floats go.
    virtual bool Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit) = 0;
    // Appends every hit, in the kit's order.
    virtual void RaycastAll(const Ray& ray, float maxDistance, int layerMask, dynamic_array<RaycastHit>& hits) = 0;
    // The hit collider's rigid body's game object, else the collider's; null without a collider.
    virtual Ludra::GameObject* GetGameObjectForRaycastHit(const RaycastHit& hit) = 0;

    // The box around every request's start and end points; empty (inverted)
    // for an empty batch.
    static MinMaxAABB ComputeBatchAABB(const dynamic_array<BatchedRaycast>& batch);

    // Whether the ray's box touches or overlaps any of the `count` boxes.
    static bool IntersectAny(const BatchedRaycast& ray, const AABB* boxes, int count);
};

IRaycast* GetRaycastInterface();
void SetRaycastInterface(IRaycast* instance);
