// The legacy particle record, the emitter's per-frame bookkeeping that its
// companions read, and the generators the legacy components share.
#pragma once

#include <cstdint>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Random/Rand.h"
#include "Runtime/Math/Vector3.h"

// Copied whole when particles are removed or sorted.
struct Particle
{
    Vector3f position;
    Vector3f velocity;
    float size;
    float rotation;         // radians
    float angularVelocity;  // radians per second
    float energy;           // seconds of life left
    float startEnergy;
    ColorRGBA32 color;
};

// Growing zero-fills the new records.
using ParticleArray = dynamic_array<Particle, 16>;

// No list holds more.
constexpr int kMaxLegacyParticles = 16250;

struct PrivateParticleInfo
{
    MinMaxAABB bounds;
    float maxEmitterParticleSize = 0.0f;
    float maxParticleSize = 0.0f;
    float maxEnergy = 0.0f;
    bool useWorldSpace = false;
    bool everEmitted = false;
    bool isEmitting = false;
};

// a x u + b x (1 - u) for one draw u.
inline float RandomRange(Rand& r, float a, float b)
{
    const float u = r.GetFloat();
    return a * u + b * (1.0f - u);
}

// The four shared generators and their level-load resets (seeds 5, 3, 4, 2).
Rand& EmitterRand();
Rand& EllipsoidEmitterRand();
Rand& MeshEmitterRand();
Rand& ParticleAnimRand();
void ResetRandSeedForEmitter();
void ResetEllipsoidEmitterRand();
void ResetRandSeedForMeshParticleEmitter();
void ResetRandSeed();
