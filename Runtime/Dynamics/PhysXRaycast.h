// The engine-wide ray-cast interface over the physics manager's queries, and
// the batched casts that cull with one overlap query per batch.
#pragma once

#include "Runtime/Interfaces/IRaycast.h"

class PhysXRaycast final : public IRaycast
{
public:
    // Creates the object and installs it; CleanupClass deletes it and installs null.
    static void InitializeClass();
    static void CleanupClass();

    Ludra::GameObject* RaycastGameObject(const Ray& ray, float distance, uint32_t layerMask) override;
    int BatchIntersect(const dynamic_array<BatchedRaycast>& rays, dynamic_array<BatchedRaycastResult>& results,
                       uint32_t layerMask, bool staticOnly) override;
    bool Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit) override;
    void RaycastAll(const Ray& ray, float maxDistance, int layerMask, dynamic_array<RaycastHit>& hits) override;
    Ludra::GameObject* GetGameObjectForRaycastHit(const RaycastHit& hit) override;
};
