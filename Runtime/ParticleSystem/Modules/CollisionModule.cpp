/*
 * Collides particles with user-placed planes or with the world and turns the hits into bounces,
 * lifetime loss, sub-emitter records and messages. Update first finds at most one plane per
 * particle, by distance test, raycast or cached lookup, and stores it in a CollisionInfo parallel
 * to the particle arrays; a second pass then responds to those planes and removes dead particles.
 * Plane mode needs AllocateAndCache beforehand. Events gather in one of two arrays, which must be
 * sorted and swapped before SendCollisionEvents delivers them. The ray budget and cursor in the
 * state spread raycasts over successive calls.
 */
#include "Runtime/ParticleSystem/Modules/CollisionModule.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Interfaces/IRaycast.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/ParticleSystem/Modules/SubModule.h"

namespace
{
// World hits are put this far in front of the surface, so the next step's
// ray starts outside it.
constexpr float kWorldHitOffset = 0.00001f;

// NaN reads as the lower bound.
float ClampOrLow(float v, float lo, float hi)
{
    return !(v >= lo) ? lo : (v > hi ? hi : v);
}

Vector3f TotalVelocity(const ParticleSystemParticles& ps, size_t i)
{
    return ps.velocity[i] + ps.moduleVelocity[i];
}

// The point and normal are in simulation space, which is local when the system moves with its
// transform. An instance ID of 0 marks a user-placed plane.
struct CollisionResult
{
    Vector3f hit;
    Vector3f normal;
    int32_t colliderInstanceID;
    int32_t rigidBodyOrColliderInstanceID;
};

// Mirrors the overshoot and the velocity at the plane, scales both by the dampen complement, then
// removes part of the normal component. With normal (0, 1, 0), velocity (3, -4, 0), dampen 0 and
// bounce 0.5, the mirrored (3, 4, 0) becomes (3, 2, 0). Bounce 1 keeps the full normal part, and
// bounce 2 doubles it because the complement is then -1.
void CalculateCollisionResponse(const ParticleSystemReadOnlyState& ro, ParticleSystemState& state,
                                ParticleSystemParticles& ps, size_t i, const ParticleSystemCollisionParameters& params,
                                const Vector3f& position, const Vector3f& v, const CollisionResult& result)
{
    const float B = params.bounceComplement;
    const float D = params.dampenComplement;
    const Vector3f& n = result.normal;
    const Vector3f& h = result.hit;

    const Vector3f d = position - h;
    const Vector3f mirrored = d - 2.0f * Dot(d, n) * n;
    const Vector3f s = D * mirrored;
    ps.position[i] = h + s - B * Dot(s, n) * n;

    const Vector3f reflected = v - 2.0f * Dot(v, n) * n;
    const Vector3f sv = D * reflected;
    const Vector3f out = sv - B * Dot(sv, n) * n;
    // The response was computed for the total velocity, so the module part is taken out again
    // before storing.
    ps.velocity[i] = out - ps.moduleVelocity[i];

    const ParticleSystemFrameTable<ParticleSystemSubEmitterData>& subs = state.collisionSubEmitters;
    for (uint32_t k = 0; k < subs.count; ++k)
    {
        // Recorded after the bounce, so the sub-emitter sees the particle's new position and
        // velocity, but before the lifetime is reduced.
        ParticleSystemEmissionState emission;
        SubModule::RecordEmit(emission, subs.data[k], ro, state, ps, kParticleSystemSubTypeCollision, int(k), i, 0.0f,
                              0.0001f, 1.0f);
    }

    // The loss is a share of the starting lifetime and not of what remains: 0.25 with a starting
    // lifetime of 4 costs 1 per hit.
    ps.lifetime[i] -= params.energyLoss * ps.startLifetime[i];

    if (ps.GetUsesCollisionEvents() && result.colliderInstanceID != 0)
    {
        // Events carry the velocity from before the bounce, and go out in world space even for a
        // system simulated locally.
        Vector3f eh = h, en = n, ev = v;
        if (ro.moveWithTransform)
        {
            eh = state.localToWorld.MultiplyPoint3(h);
            en = state.localToWorld.MultiplyVector3(n);
            ev = state.localToWorld.MultiplyVector3(v);
        }
        ps.collisionEvents.AddEvent(
            ParticleCollisionEvent(eh, en, ev, result.colliderInstanceID, result.rigidBodyOrColliderInstanceID));
    }
}

// Gives every particle from fromIndex on the first plane it touches, in the order of the cache.
void PlaneCollision(const ParticleSystemState& state, const ParticleSystemParticles& ps,
                    const ParticleSystemCollisionParameters& params, CollisionInfo& info, size_t fromIndex)
{
    const size_t n = ps.array_size();
    // Entries below fromIndex stay uninitialized. The loops that read them have to begin at the
    // same index.
    info.colliders.resize_uninitialized(n);
    const Plane* planes = state.collisionCache.data;
    // A missing plane array counts as no planes; the loop still runs, because each entry needs its
    // reset.
    const uint32_t count = planes != nullptr ? state.collisionCache.count : 0;
    for (size_t i = fromIndex; i < n; ++i)
    {
        ColliderInfo& c = info.colliders[i];
        c.Reset(false);
        for (uint32_t k = 0; k < count; ++k)
        {
            // The distance is signed, so a particle that has already passed behind the plane
            // matches as well.
            if (planes[k].GetDistanceToPoint(ps.position[i]) <= params.particleRadius)
            {
                c.plane = planes[k];
                c.colliderInstanceID = 0;
                c.rigidBodyOrColliderInstanceID = 0;
                ++info.planeHitCount;
                break;
            }
        }
    }
}

// The hot loops below spell vector arithmetic out per component: every
// particle without a ray of its own passes through them.
void ReadCache(const ParticleSystemReadOnlyState& ro, const ParticleSystemState& state,
               const ParticleSystemParticles& ps, const ParticleSystemCollisionParameters& params,
               CollisionInfo& info, size_t from, size_t to, float dt)
{
    const PlaneColliderCache_dense_hashmap& cache = *params.planeCache;
    for (size_t i = from; i < to; ++i)
    {
        ColliderInfo& c = info.colliders[i];
        c.Reset(false);
        const Vector3f& p = ps.position[i];
        const Vector3f& u = ps.velocity[i];
        const Vector3f& m = ps.moduleVelocity[i];
        float prev[3] = {p.x - (u.x + m.x) * dt, p.y - (u.y + m.y) * dt, p.z - (u.z + m.z) * dt};
        float position[3] = {p.x, p.y, p.z};
        // WorldCollision stores its rays in world space, so the lookup path has to be converted
        // before it is compared with them.
        if (ro.moveWithTransform)
        {
            const Vector3f wp = state.localToWorld.MultiplyPoint3(Vector3f(prev[0], prev[1], prev[2]));
            const Vector3f wq = state.localToWorld.MultiplyPoint3(p);
            prev[0] = wp.x, prev[1] = wp.y, prev[2] = wp.z;
            position[0] = wq.x, position[1] = wq.y, position[2] = wq.z;
        }
        const float direction[3] = {position[0] - prev[0], position[1] - prev[1], position[2] - prev[2]};
        float plane[4];
        int32_t collider, body;
        if (cache.Find(prev, direction, plane, collider, body, params.voxelSize))
        {
            c.plane.normal.x = plane[0];
            c.plane.normal.y = plane[1];
            c.plane.normal.z = plane[2];
            c.plane.distance = plane[3];
            c.colliderInstanceID = collider;
            c.rigidBodyOrColliderInstanceID = body;
        }
    }
}

// Fills one collider entry per particle. Without a cache each particle gets a ray over its last
// step; with one, a window as large as the budget gets rays and the particles on either side use
// the cache.
void WorldCollision(const ParticleSystemReadOnlyState& ro, const ParticleSystemState& state,
                    const ParticleSystemParticles& ps, const ParticleSystemCollisionParameters& params,
                    uint32_t collidesWith, CollisionInfo& info, size_t fromIndex, float dt)
{
    const size_t n = ps.array_size();
    const bool cached = params.planeCache != nullptr;
    size_t start = fromIndex, end = n;
    if (cached)
    {
        // With 100 particles, fromIndex 0, rayStart 40 and a budget of 30, particles 40 to 69 are
        // cast and the other 70 are looked up. A negative budget counts as zero, and both ends
        // stay within the particle count.
        start = std::min<size_t>(params.rayStart, n);
        end = std::min<size_t>(size_t(params.rayStart) + size_t(std::max(params.rayBudget, 0)), n);
    }
    info.rayCount = uint32_t(end - start);
    info.cacheLookupCount = uint32_t((start - fromIndex) + (n - end));
    info.colliders.resize_uninitialized(n);

    if (start != end)
    {
        dynamic_array<BatchedRaycast> rays(kMemTempAlloc);
        dynamic_array<BatchedRaycastResult> results(kMemTempAlloc);
        rays.resize_uninitialized(end - start);
        results.reserve(end - start);
        // Rays meant for the cache have a fixed length of four voxels, so 2 units for a voxel size
        // of 0.5, whatever the step was. Their plane may lie beyond the particle, and the response
        // pass checks for that.
        const float cachedLength = std::max(params.voxelSize, 4.0f * params.voxelSize);
        for (size_t i = start; i < end; ++i)
        {
            BatchedRaycast& ray = rays[i - start];
            // Results name a ray by its position in the batch; this leads back to the particle.
            ray.userData = uint32_t(i);
            const Vector3f position = ps.position[i];
            ray.start = position - TotalVelocity(ps, i) * dt;
            if (!cached)
                ray.end = position;
            else
            {
                const Vector3f d = position - ray.start;
                const float length = Magnitude(d);
                // A particle at rest has no direction to extend, and dividing by its zero length
                // must be avoided.
                ray.end = length > 0.0f ? ray.start + d * (cachedLength / length) : ray.start;
            }
            // The array was not initialized, and rays that hit nothing write no result, so the
            // reset has to come first.
            info.colliders[i].Reset(!cached);
        }
        if (ro.moveWithTransform)
        {
            for (BatchedRaycast& ray : rays)
            {
                ray.start = state.localToWorld.MultiplyPoint3(ray.start);
                ray.end = state.localToWorld.MultiplyPoint3(ray.end);
            }
        }
        const int hits = params.raycaster->BatchIntersect(rays, results, collidesWith, cached);
        // The loop trusts neither number alone: the smaller of the reported hits and the array's
        // size bounds it, and a negative report means none.
        const size_t written = std::min<size_t>(results.size(), size_t(std::max(hits, 0)));
        for (size_t r = 0; r < written; ++r)
        {
            BatchedRaycastResult& hit = results[r];
            // A result naming no ray of this batch is dropped.
            if (hit.index < 0 || size_t(hit.index) >= rays.size())
            {
                hit.index = -1;
                continue;
            }
            if (ro.moveWithTransform)
            {
                hit.point = state.worldToLocal.MultiplyPoint3(hit.point);
                hit.normal = state.worldToLocal.MultiplyVector3(hit.normal);
            }
            ColliderInfo& c = info.colliders[rays[size_t(hit.index)].userData];
            // The distance is chosen so that points on the surface give zero. Normal (0, 1, 0) and
            // hit point (5, 2, 0) give -2.
            c.plane = Plane(hit.normal, -Dot(hit.normal, hit.point));
            c.colliderInstanceID = hit.colliderInstanceID;
            c.rigidBodyOrColliderInstanceID = hit.bodyInstanceID;
        }
        if (cached)
        {
            for (size_t r = 0; r < written; ++r)
            {
                // The loop above has set dropped results to -1, and they must not reach the cache.
                const BatchedRaycastResult& hit = results[r];
                if (hit.index < 0)
                    continue;
                const BatchedRaycast& ray = rays[size_t(hit.index)];
                const ColliderInfo& c = info.colliders[ray.userData];
                // The key is the world-space ray as it was cast. A ray without a hit makes no call
                // here.
                params.planeCache->Replace(ray.start, ray.end - ray.start, c.plane, c.colliderInstanceID,
                                           c.rigidBodyOrColliderInstanceID, params.voxelSize);
            }
        }
    }
    // Lookups follow the stores above, so they can find planes that this call's own rays have just
    // added. Without a cache both ranges are empty and params.planeCache is not dereferenced.
    if (start != fromIndex)
        ReadCache(ro, state, ps, params, info, fromIndex, start, dt);
    if (end != n)
        ReadCache(ro, state, ps, params, info, end, n, dt);
}

// Computes the contact point for each entry that holds a plane and applies the response. The index
// advances inside the body, because a slot whose particle was killed has to be visited again.
void PerformPlaneCollisions(bool world, const ParticleSystemReadOnlyState& ro, ParticleSystemState& state,
                            ParticleSystemParticles& ps, const ParticleSystemCollisionParameters& params,
                            CollisionInfo& info, size_t fromIndex, float dt)
{
    const float offset = world ? kWorldHitOffset : params.particleRadius;
    for (size_t i = fromIndex; i < ps.array_size();)
    {
        const ColliderInfo& c = info.colliders[i];
        if (c.IsEmpty())
        {
            ++i;
            continue;
        }
        const Vector3f& p = ps.position[i];
        const Vector3f& u = ps.velocity[i];
        const Vector3f& m = ps.moduleVelocity[i];
        const float vx = u.x + m.x, vy = u.y + m.y, vz = u.z + m.z;
        const Vector3f& n = c.plane.normal;
        const float d = c.plane.distance;
        Vector3f hit;
        if (world)
        {
            const float sx = vx * dt, sy = vy * dt, sz = vz * dt;
            const float qx = p.x - sx, qy = p.y - sy, qz = p.z - sz;
            // The path of this step is q + s * t with t from 0 to 1, and a negative value here
            // means it heads into the surface. A cached plane needs that heading, while a fresh
            // ray has already hit.
            const float denom = n.x * sx + n.y * sy + n.z * sz;
            // A path along the surface gives no crossing point, fresh ray or not.
            if (!(denom < 0.0f || c.freshRay) || denom == 0.0f)
            {
                ++i;
                continue;
            }
            // With normal (0, 1, 0), distance 0, y = -1 now and a step of -4, the path began at 3,
            // so t = 3 / 4 and the crossing is at y = 0. The small offset is then added along the
            // normal.
            const float t = -(n.x * qx + n.y * qy + n.z * qz + d) / denom;
            // A cached plane may be far from the path, so the crossing has to fall within this
            // very step.
            if (!c.freshRay && (t < 0.0f || t > 1.0f))
            {
                ++i;
                continue;
            }
            hit = Vector3f(qx + sx * t + n.x * offset, qy + sy * t + n.y * offset, qz + sz * t + n.z * offset);
        }
        else
        {
            const float dist = n.x * p.x + n.y * p.y + n.z * p.z + d;
            const float denom = n.x * vx + n.y * vy + n.z * vz;
            if (dist > params.particleRadius || denom == 0.0f)
            {
                ++i;
                continue;
            }
            // Finds the time at which the particle's centre is one radius from the plane. At
            // distance 0.1 with radius 0.5 and a speed of -4 along the normal, t is -0.1, a move
            // backwards that puts the centre at 0.5.
            const float t = -(dist - params.particleRadius) / denom;
            hit = Vector3f(p.x + vx * t, p.y + vy * t, p.z + vz * t);
        }
        // p refers into the particle array, which the response overwrites, so the old position is
        // handed over as a copy.
        const Vector3f position = p;
        const Vector3f v(vx, vy, vz);
        CalculateCollisionResponse(
            ro, state, ps, i, params, position, v,
            CollisionResult{hit, n, c.colliderInstanceID, c.rigidBodyOrColliderInstanceID});
        // The speed is measured after the bounce. The comparison is strict, so a minimum of 0
        // removes no particle for being slow.
        if (ps.lifetime[i] < 0.0f || SqrMagnitude(TotalVelocity(ps, i)) < params.minKillSpeedSqr)
        {
            // The last entry is copied before the kill, while array_size still counts it, to keep
            // the colliders in step when the last particle fills slot i. The index stays put so
            // that this particle is handled too.
            info.colliders[i] = info.colliders[ps.array_size() - 1];
            SubModule::KillParticle(ro, state, ps, i);
            continue;
        }
        ++i;
    }
}
}  // namespace

// ---------------------------------------------------------------- events

void CollisionEvents::Clear()
{
    events[0].clear();
    events[1].clear();
}

void CollisionEvents::SwapCollisionEventArrays()
{
    // The index alternates between 0 and 1. Only the newly current array is emptied; the one just
    // filled stays for SendCollisionEvents, which reads the other side.
    current = (current + 1) % 2;
    events[current].clear();
}

void CollisionEvents::SortCollisionEventThreadArray()
{
    // Sorting brings events of the same body together, which delivery relies on because it
    // compares with the last body only: 7, 3, 7 unsorted would notify 7 twice. It acts on the
    // current array and so belongs before the swap.
    dynamic_array<ParticleCollisionEvent>& a = events[current];
    std::sort(a.begin(), a.end(), [](const ParticleCollisionEvent& x, const ParticleCollisionEvent& y)
              { return x.rigidBodyOrColliderInstanceID < y.rigidBodyOrColliderInstanceID; });
}

namespace
{
// Returns null when the ID no longer leads to an object or leads to something that is not a
// component.
GameObject* LiveGameObjectOf(int32_t componentID)
{
    Object* object = Object::IDToPointer(componentID);
    if (object == nullptr || !object->IsDerivedFrom(ClassID_Component))
        return nullptr;
    return static_cast<Component*>(object)->GetGameObjectPtr();
}
}  // namespace

void CollisionEvents::SendCollisionEvents(Component& system)
{
    // A handler may destroy the system, and with it this store: the events
    // leave it first, and the system is looked up again after each message.
    dynamic_array<ParticleCollisionEvent> delivered(kMemDynamicArray);
    // The swap leaves the stored array empty, so a second call without new events sends nothing.
    delivered.swap(events[current ^ 1]);
    const int32_t systemID = system.GetInstanceID();
    int32_t remembered = -1;
    for (const ParticleCollisionEvent& e : delivered)
    {
        // However many events a body has, one pair of messages goes out for it: first to the
        // system's object, then to the other one.
        const int32_t id = e.rigidBodyOrColliderInstanceID;
        if (id == remembered)
            continue;
        GameObject* self = LiveGameObjectOf(systemID);
        if (self == nullptr)
            return;
        GameObject* other = LiveGameObjectOf(id);
        if (other == nullptr)
            continue;
        remembered = id;
        // The ID is taken before the first message, because the handler may destroy the other
        // object and the pointer could not be used afterwards.
        const int32_t otherID = other->GetInstanceID();
        self->SendMessage(kParticleCollisionEvent, other, ClassID_GameObject);
        self = LiveGameObjectOf(systemID);
        if (self == nullptr)
            return;
        other = static_cast<GameObject*>(Object::IDToPointer(otherID));
        if (other != nullptr)
            other->SendMessage(kParticleCollisionEvent, self, ClassID_GameObject);
    }
}

// ---------------------------------------------------------------- module

CollisionModule::CollisionModule() : ParticleSystemModule(false)
{
}

CollisionModule::~CollisionModule() = default;

void CollisionModule::CheckConsistency()
{
    // Update works with one minus these values. The ranges keep the dampen complement between 0
    // and 1 and the bounce complement between -1 and 1.
    m_Dampen = ClampOrLow(m_Dampen, 0.0f, 1.0f);
    m_Bounce = ClampOrLow(m_Bounce, 0.0f, 2.0f);
    m_EnergyLossOnCollision = ClampOrLow(m_EnergyLossOnCollision, 0.0f, 1.0f);
    // The radius places plane hits: it must be finite.
    m_ParticleRadius = ClampOrLow(m_ParticleRadius, 0.01f, 3.40282347e+38f);
    if (std::isnan(m_MinKillSpeed))
        m_MinKillSpeed = 0.0f;
    // Cells divide by the voxel size.
    if (!(m_VoxelSize > 0.0001f) || !std::isfinite(m_VoxelSize))
        m_VoxelSize = 0.0001f;
}

// Turns the referenced transforms into planes in simulation space, each with the transform's up
// axis as its normal, and hands the array to the state, which holds it until FreeCache.
void CollisionModule::AllocateAndCache(const ParticleSystemReadOnlyState& ro, ParticleSystemState& state) const
{
    // Releasing the previous array first means repeated calls do not leak.
    FreeCache(state);
    Transform* transforms[kMaxPlanes];
    uint32_t count = 0;
    for (const PPtr<Transform>& reference : m_Planes)
    {
        // References that resolve to nothing are skipped, so the remaining planes lie without
        // gaps.
        if (Transform* t = reference)
            transforms[count++] = t;
    }
    if (count == 0)
        return;
    auto* planes = static_cast<ParticleSystemCollisionCacheEntry*>(
        malloc_internal(count * sizeof(ParticleSystemCollisionCacheEntry), 16, kMemTempAlloc, 0, __FILE__, __LINE__));
    if (planes == nullptr)
        return;
    const Matrix4x4f& m = ro.moveWithTransform ? state.worldToLocal : Matrix4x4f::identity;
    for (uint32_t k = 0; k < count; ++k)
    {
        const Transform& t = *transforms[k];
        const Vector3f n = m.MultiplyVector3(RotateVectorByQuat(t.GetRotation(), Vector3f(0.0f, 1.0f, 0.0f)));
        const Vector3f p = m.MultiplyPoint3(t.GetPosition());
        float inverseLength = 1.0f;
        const Vector3f unit = NormalizeRobust(n, inverseLength);
        planes[k].normal = unit;
        // The matrix can scale the normal, so the distance needs the same factor. For n = (0, 2,
        // 0) and p = (0, 3, 0) the factor is 0.5 and the distance -3.
        planes[k].distance = -Dot(n, p) * inverseLength;
    }
    state.collisionCache.data = planes;
    state.collisionCache.count = count;
}

// Clears the pointer and count after freeing, so another call does nothing and PlaneCollision
// finds no planes. The label has to match the one used for allocation.
void CollisionModule::FreeCache(ParticleSystemState& state)
{
    if (state.collisionCache.data != nullptr)
        free_alloc_internal(state.collisionCache.data, kMemTempAlloc);
    state.collisionCache.data = nullptr;
    state.collisionCache.count = 0;
}

// Runs one collision step for the particles from fromIndex on: gather the settings, find planes,
// advance the ray bookkeeping, then respond.
void CollisionModule::Update(const ParticleSystemReadOnlyState& ro, ParticleSystemState& state,
                             ParticleSystemParticles& ps, size_t fromIndex, float dt)
{
    const size_t n = ps.array_size();
    if (n <= fromIndex)
        return;
    // Must precede the response, which asks this flag before it adds an event.
    ps.SetUsesCollisionEvents(m_CollisionMessages);

    ParticleSystemCollisionParameters params;
    params.bounceComplement = 1.0f - m_Bounce;
    params.energyLoss = m_EnergyLossOnCollision;
    params.minKillSpeedSqr = m_MinKillSpeed * m_MinKillSpeed;
    params.particleRadius = m_ParticleRadius;
    params.dampenComplement = 1.0f - m_Dampen;
    // Quality 0 passes no cache, and WorldCollision takes that as the order to cast a ray for each
    // particle, regardless of the budget.
    params.planeCache = m_Quality >= 1 ? &m_PlaneCache : nullptr;
    params.raycaster = GetRaycastInterface();
    params.rayBudget = state.rayBudget;
    // A cursor at or past the end starts over at fromIndex, so successive calls cycle through the
    // particles.
    params.rayStart = state.rayCursor < n ? std::max<uint32_t>(state.rayCursor, uint32_t(fromIndex))
                                          : uint32_t(fromIndex);
    params.voxelSize = m_VoxelSize;

    CollisionInfo info;
    if (m_Type != kPlaneCollision)
    {
        if (params.raycaster != nullptr)
            WorldCollision(ro, state, ps, params, m_CollidesWith.m_Bits, info, fromIndex, dt);
    }
    else
        PlaneCollision(state, ps, params, info, fromIndex);

    // The next call continues where this window ended: start 40 and budget 30 give 70. The sum is
    // formed in 64 bits, so it does not overflow before the cast.
    state.rayCursor = uint32_t(int64_t(params.rayBudget) + int64_t(params.rayStart));
    // What the rays used is taken off the budget, stopping at 0: 100 uncached rays against a
    // budget of 30 leave 0, not -70.
    state.rayBudget = int64_t(info.rayCount) < int64_t(params.rayBudget) ? params.rayBudget - int32_t(info.rayCount)
                                                                          : 0;

    // When nothing was cast, looked up or touched, there is no plane to respond to, and without a
    // raycaster the collider array has not been filled at all.
    if (info.rayCount + info.cacheLookupCount + info.planeHitCount != 0)
    {
        PerformPlaneCollisions(m_Type != kPlaneCollision, ro, state, ps, params, info, fromIndex, dt);
        if (ps.GetUsesCollisionEvents())
            ps.collisionEvents.SortCollisionEventThreadArray();
    }
}
