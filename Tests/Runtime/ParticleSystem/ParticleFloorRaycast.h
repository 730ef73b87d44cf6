// A stand-in ray caster for particle collision: a floor at y = 0 under every
// ray that crosses it from above, reported as one collider (its own body);
// it remembers the particles whose rays it was asked and how.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Interfaces/IRaycast.h"

namespace particletest
{
class FloorRaycast : public IRaycast
{
public:
    explicit FloorRaycast(int32_t collider = 11, int32_t body = 12, bool record = false)
        : m_Collider(collider), m_Body(body), m_Record(record)
    {
    }
    Ludra::GameObject* RaycastGameObject(const Ray&, float, uint32_t) override { return nullptr; }
    int BatchIntersect(const dynamic_array<BatchedRaycast>& rays, dynamic_array<BatchedRaycastResult>& results,
                       uint32_t layerMask, bool staticOnly) override
    {
        ++calls;
        lastMask = layerMask;
        lastStaticOnly = staticOnly;
        int written = 0;
        for (size_t r = 0; r < rays.size(); ++r)
        {
            const BatchedRaycast& ray = rays[r];
            if (m_Record)
                asked.push_back(ray.userData);
            if (!(ray.start.y >= 0.0f && ray.end.y < 0.0f))
                continue;
            const float t = ray.start.y / (ray.start.y - ray.end.y);
            results.push_back(BatchedRaycastResult{int32_t(r), ray.start + (ray.end - ray.start) * t,
                                                   Vector3f(0.0f, 1.0f, 0.0f), m_Collider, m_Body});
            ++written;
        }
        return written;
    }
    bool Raycast(const Ray&, float, int, RaycastHit&) override { return false; }
    void RaycastAll(const Ray&, float, int, dynamic_array<RaycastHit>&) override {}
    Ludra::GameObject* GetGameObjectForRaycastHit(const RaycastHit&) override { return nullptr; }

    std::vector<uint32_t> asked;
    int calls = 0;
    uint32_t lastMask = 0;
    bool lastStaticOnly = false;

private:
    int32_t m_Collider;
    int32_t m_Body;
    bool m_Record;
};
}  // namespace particletest
