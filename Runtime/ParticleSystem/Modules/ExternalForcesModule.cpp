/*
 * Turns wind zones into velocity changes in two stages. AllocateAndCache copies what it needs from
 * each zone, in world space, into a temporary block owned by the particle state; Update then reads
 * only that block, moves it into the particles' space and applies a directional or radial push.
 * FreeCache has to follow the last Update, and an empty cache simply means no wind.
 */
#include "Runtime/ParticleSystem/Modules/ExternalForcesModule.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Geometry/Sphere.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Wind/WindManager.h"
#include "Runtime/Wind/WindZone.h"

ExternalForcesModule::ExternalForcesModule() : ParticleSystemModule(false), m_Multiplier(1.0f)
{
}

// Three cosines of different speeds are summed so that the pulse doesn't repeat quickly. They are
// all 1 at time 0 or frequency 0, where main 2 and magnitude 1 give 2 * (1 + 0.999) = 3.998.
// Magnitude 0 returns main unchanged.
float ExternalForcesModule::PulseStrength(float main, float pulseMagnitude, float pulseFrequency, float time)
{
    const float a = time * 3.1415927f * pulseFrequency;
    return main * (1.0f + pulseMagnitude * 0.333f * (std::cos(a) + std::cos(0.375f * a) + std::cos(0.05f * a)));
}

void ExternalForcesModule::AllocateAndCache(const ParticleSystemReadOnlyState&, ParticleSystemState& state,
                                            float timeSinceLevelLoad) const
{
    // Releases the block of an earlier call, which would leak when the pointer is replaced below.
    FreeCache(state);
    WindManager::WindZoneList& zones = WindManager::GetInstance().GetList();
    const size_t count = zones.size_slow();
    if (count == 0)
        return;
    auto* records = static_cast<ParticleSystemExternalCachedForce*>(malloc_internal(
        count * sizeof(ParticleSystemExternalCachedForce), 16, kMemTempAlloc, 0, __FILE__, __LINE__));
    // When the allocation fails the cache stays empty, so Update does nothing.
    if (records == nullptr)
        return;
    size_t k = 0;
    for (ListNode<WindZone>& node : zones)
    {
        const WindZone& zone = *node;
        const Transform* transform = zone.QueryComponent<Transform>();
        // A zone without a transform acts from the origin along +z.
        const Matrix4x4f localToWorld =
            transform != nullptr ? transform->GetLocalToWorldMatrix() : Matrix4x4f::identity;
        ParticleSystemExternalCachedForce& r = records[k++];
        r.position = localToWorld.GetPosition();
        // The axis is not normalized: the scale of the zone's transform stays in its length and
        // multiplies a directional push.
        r.direction = localToWorld.GetAxisZ();
        r.mode = zone.m_Mode;
        r.radius = zone.m_Radius;
        // The pulse is sampled once here, so updates that share this cache see the same strength.
        r.strength =
            PulseStrength(zone.m_WindMain, zone.m_WindPulseMagnitude, zone.m_WindPulseFrequency, timeSinceLevelLoad);
    }
    state.externalForcesCache.data = records;
    state.externalForcesCache.count = uint32_t(count);
}

// May be called again or on an empty cache, since the pointer is cleared after the release.
void ExternalForcesModule::FreeCache(ParticleSystemState& state)
{
    if (state.externalForcesCache.data != nullptr)
        free_alloc_internal(state.externalForcesCache.data, kMemTempAlloc);
    state.externalForcesCache.data = nullptr;
    state.externalForcesCache.count = 0;
}

void ExternalForcesModule::ApplyDirectionalForce(ParticleSystemParticles& ps, size_t fromIndex, size_t toIndex,
                                                 const Vector3f& direction, float strength, float dt)
{
    const Vector3f push = direction * strength * dt;
    for (size_t i = fromIndex; i < toIndex; ++i)
        ps.velocity[i] += push;
}

// The pull is strongest near the centre and falls to 0 at the radius as 1 - (dist / radius)^2. At
// 2 of 4 units that is 0.75 of the strength.
void ExternalForcesModule::ApplyRadialForce(ParticleSystemParticles& ps, size_t fromIndex, size_t toIndex,
                                            const Vector3f& centre, float radius, float strength, float dt)
{
    for (size_t i = fromIndex; i < toIndex; ++i)
    {
        const Vector3f d = centre - ps.position[i];
        const float dist = Magnitude(d);
        // A particle at the centre has no direction to go; zero avoids dividing by a length of
        // about 0.
        const Vector3f direction = dist > Vector3f::epsilon ? d / dist : Vector3f::zero;
        float f = dist / radius;
        // Limiting the ratio to 1 stops the pull from turning into a push beyond the radius. The
        // test is false for NaN, which a radius of 0 gives at the centre.
        f = f >= 0.0f ? std::min(1.0f, f) : 0.0f;
        ps.velocity[i] += direction * (strength * (1.0f - f * f) * dt);
    }
}

void ExternalForcesModule::Update(const ParticleSystemReadOnlyState& roState, const ParticleSystemState& state,
                                  ParticleSystemParticles& ps, size_t fromIndex, size_t toIndex, float dt) const
{
    if (state.externalForcesCache.count == 0 || fromIndex >= toIndex)
        return;
    Matrix4x4f m = Matrix4x4f::identity;
    // The records are in world space. Particles that move with the transform are stored in its
    // local space, so zones are brought there through the inverse matrix.
    if (roState.moveWithTransform)
        InvertMatrix4x4_General3D(state.localToWorld.GetPtr(), m.GetPtr());
    const AABB box(state.bounds);
    for (uint32_t k = 0; k < state.externalForcesCache.count; ++k)
    {
        const ParticleSystemExternalCachedForce& r = state.externalForcesCache.data[k];
        const float s = r.strength * m_Multiplier;
        if (r.mode == 0)
        {
            ApplyDirectionalForce(ps, fromIndex, toIndex, m.MultiplyVector3(r.direction), s, dt);
        }
        else if (r.mode == 1)
        {
            const Vector3f centre = m.MultiplyPoint3(r.position);
            // A sphere that misses the bounds is skipped without visiting the particles. This
            // relies on state.bounds enclosing them: a particle outside the box could miss a pull
            // it should get.
            if (IntersectAABBSphere(box, Sphere(centre, r.radius)))
                ApplyRadialForce(ps, fromIndex, toIndex, centre, r.radius, s, dt);
        }
    }
}
