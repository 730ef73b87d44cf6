// The particles of one store as parallel channels of equal length. Modules
// run tight loops over one or two channels; the optional channels (axis of
// rotation, rotational speed, the emission accumulators) cost nothing while
// they are off.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector3.h"

// One recorded collision: three vectors and two instance identifiers, in the
// order they are constructed from; the collision module gives them meaning.
struct ParticleCollisionEvent
{
    Vector3f intersection;
    Vector3f normal;
    Vector3f velocity;
    int32_t colliderInstanceID;
    int32_t rigidBodyOrColliderInstanceID;

    ParticleCollisionEvent(const Vector3f& i, const Vector3f& n, const Vector3f& v, int32_t collider, int32_t body)
        : intersection(i), normal(n), velocity(v), colliderInstanceID(collider), rigidBodyOrColliderInstanceID(body)
    {
    }
};

namespace Ludra
{
class Component;
}

// Two arrays of events: the running update writes the current one, the other
// holds the previous update's, which are the ones delivered.
struct CollisionEvents
{
    dynamic_array<ParticleCollisionEvent> events[2]{dynamic_array<ParticleCollisionEvent>(kMemDynamicArray),
                                                    dynamic_array<ParticleCollisionEvent>(kMemDynamicArray)};
    int current = 0;

    void Clear();
    void AddEvent(const ParticleCollisionEvent& event) { events[current].push_back(event); }
    // Flips the arrays and empties the one that becomes current.
    void SwapCollisionEventArrays();
    // By ascending rigid-body-or-collider ID, so each body hit is one run.
    void SortCollisionEventThreadArray();
    // Main thread: "OnParticleCollision" to the system's game object and the
    // one hit, once per body, for the array that is not current.
    void SendCollisionEvents(Ludra::Component& system);
    const dynamic_array<ParticleCollisionEvent>& GetCurrent() const { return events[current]; }
    const dynamic_array<ParticleCollisionEvent>& GetDelivered() const { return events[current ^ 1]; }
};

struct ParticleSystemParticles
{
    static constexpr int kMaxNumEmitAccumulators = 2;

    dynamic_array<Vector3f> position;
    dynamic_array<Vector3f> velocity;
    dynamic_array<Vector3f> moduleVelocity;
    dynamic_array<Vector3f> axisOfRotation;
    dynamic_array<float> rotation;
    dynamic_array<float> rotationalSpeed;
    dynamic_array<float> size;
    dynamic_array<ColorRGBA32> color;
    dynamic_array<uint32_t> randomSeed;
    dynamic_array<float> lifetime;
    dynamic_array<float> startLifetime;
    dynamic_array<float> emitAccumulator[kMaxNumEmitAccumulators];
    CollisionEvents collisionEvents;
    // The particles below uniformModuleVelocityCount hold
    // uniformModuleVelocity as their module velocity, as the last step that
    // gave every particle the same one stored it: a step with the same value
    // leaves them alone. Whatever writes a module velocity below the count
    // lowers it (ModuleVelocitiesWrittenFrom), as the store's own resizes,
    // moves and merges do.
    size_t uniformModuleVelocityCount = 0;
    Vector3f uniformModuleVelocity = Vector3f::zero;
    bool usesAxisOfRotation = false;
    bool usesRotationalSpeed = false;
    bool usesCollisionEvents = false;
    int32_t numEmitAccumulators = 0;

    // Bytes of one particle with every channel present.
    static size_t GetParticleSize() { return 21 * sizeof(float); }

    size_t array_size() const { return position.size(); }
    void ModuleVelocitiesWrittenFrom(size_t i)
    {
        if (i < uniformModuleVelocityCount)
            uniformModuleVelocityCount = i;
    }
    void array_resize(size_t n);
    void SetUsesAxisOfRotation();
    void SetUsesRotationalSpeed();
    void SetUsesCollisionEvents(bool on);
    bool GetUsesCollisionEvents() const { return usesCollisionEvents; }
    // Clamped to [0, 2]; lowering the count keeps the arrays.
    void SetUsesEmitAccumulator(int n);
    void element_assign(size_t dst, size_t src);
    void element_swap(size_t a, size_t b);
    // `this` already holds at least pos + src.array_size() particles.
    void array_merge_preallocated(const ParticleSystemParticles& src, size_t pos, bool withAxisOfRotation,
                                  bool withEmitAccumulators);
    // Points every present channel into `buffer` (at least n × 84 bytes, not
    // owned), in the order position, velocity, module velocity, rotation,
    // rotational speed, size, colour, seed, lifetime, start lifetime, axis of
    // rotation, accumulators; returns the floats used.
    size_t array_assign_external(void* buffer, size_t n);
    // The last particle moves into slot i.
    void KillParticle(size_t i)
    {
        const size_t last = array_size() - 1;
        element_assign(i, last);
        array_resize(last);
    }
};

// Per-particle values computed only for drawing; the arrays belong to whoever
// fills them.
struct ParticleSystemParticlesTempData
{
    ColorRGBA32* color = nullptr;
    float* size = nullptr;
    float* sheetIndex = nullptr;
    size_t particleCount = 0;

    void element_swap(size_t a, size_t b);
};
