// What every part of a particle system shares: the main settings the
// simulation only reads, the state that changes while the system runs, the
// emission accumulator and the base of the modules.
#pragma once

#include <cstdint>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"

struct ParticleSystemReadOnlyState
{
    float lengthInSec = 5.0f;
    float startDelay = 0.0f;
    float speed = 1.0f;
    uint32_t randomSeed = 0;
    bool looping = true;
    bool prewarm = false;
    bool playOnAwake = true;
    bool moveWithTransform = true;

    void CheckConsistency();

    // Stored inline at the component's level; the four bools fill a word.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(lengthInSec, "lengthInSec");
        transfer.Transfer(startDelay, "startDelay");
        transfer.Transfer(speed, "speed");
        transfer.Transfer(randomSeed, "randomSeed");
        transfer.Transfer(looping, "looping");
        transfer.Transfer(prewarm, "prewarm");
        transfer.Transfer(playOnAwake, "playOnAwake");
        transfer.Transfer(moveWithTransform, "moveWithTransform");
        CheckConsistency();
    }
};

struct ParticleSystemEmissionState
{
    // 1 / the continuous particles of the last emission call (1 below 0.0001).
    float spacing = 0.0f;
    // The fraction of a particle carried to the next call, in [0, 1).
    float accumulator = 0.0f;

    void Clear()
    {
        spacing = 0.0f;
        accumulator = 0.0f;
    }
};

// A wind zone as the external-forces module caches it for one frame.
struct ParticleSystemExternalCachedForce
{
    Vector3f position;
    Vector3f direction;
    int32_t mode;
    float radius;
    float strength;
};

// The tables and buffers that exist only within one frame update; the
// sub-emitter and collision modules fill their entries.
template <class T>
struct ParticleSystemFrameTable
{
    T* data = nullptr;
    uint32_t count = 0;
};

struct ParticleSystemSubEmitterData;
struct ParticleSystemCollisionCacheEntry;
struct SubEmitterEmitCommand;
// One remembered emission, from which the procedural path regenerates the
// particles it started.
struct ParticleSystemEmitReplay
{
    float time;             // system time at the end of the emitting step
    float aliveTime;        // time since that step
    float accumulator;      // emission accumulator after the emission
    float gap;              // time between two continuous particles
    uint32_t particleCount;
    uint32_t continuousCount;
};

struct ParticleSystemState
{
    float pendingTime = 0.0f;
    float delayRemaining = 0.0f;
    bool isPlaying = false;
    bool restartPending = true;
    bool emissionStopped = false;
    int32_t rayBudget = 0;
    uint32_t rayCursor = 0;
    bool isSubEmitter = false;
    bool recordsSubEmitterCommands = false;
    bool proceduralCapable = true;
    bool proceduralInvalidated = false;
    bool isCulled = false;
    double cullTime = 0.0;
    int32_t loopCount = 0;
    Matrix4x4f localToWorld = Matrix4x4f::identity;
    Matrix4x4f worldToLocal = Matrix4x4f::identity;
    Vector3f emitterVelocity = Vector3f::zero;
    Vector3f emitterScale = Vector3f::one;
    MinMaxAABB bounds;
    float systemTime = 0.0f;
    ParticleSystemFrameTable<ParticleSystemSubEmitterData> birthSubEmitters;
    ParticleSystemFrameTable<ParticleSystemSubEmitterData> collisionSubEmitters;
    ParticleSystemFrameTable<ParticleSystemSubEmitterData> deathSubEmitters;
    ParticleSystemFrameTable<ParticleSystemExternalCachedForce> externalForcesCache;
    ParticleSystemFrameTable<ParticleSystemCollisionCacheEntry> collisionCache;
    struct
    {
        SubEmitterEmitCommand* data = nullptr;
        int32_t count = 0;
        int32_t capacity = 0;
    } subEmitterCommands;
    dynamic_array<ParticleSystemEmitReplay> emitReplays;
    ParticleSystemEmissionState emissionState;

    ParticleSystemState();
    ~ParticleSystemState();
    ParticleSystemState(const ParticleSystemState&) = delete;
    ParticleSystemState& operator=(const ParticleSystemState&) = delete;

    // Advances the clock by one step: a looping cycle wraps once and counts
    // a loop, any other stops at its length.
    void Tick(const ParticleSystemReadOnlyState& roState, float dt);
    // Frees the frame's sub-emitter tables and command buffer.
    void ClearSubEmitterCommandBuffer();
    // Destroys a sub-emitter table's entries (their curves own keys) and
    // frees it.
    static void FreeSubEmitterTable(ParticleSystemFrameTable<ParticleSystemSubEmitterData>& table);

    // Nothing of the state is stored.
    template <class TransferFunction>
    void Transfer(TransferFunction&)
    {
    }
};

class ParticleSystemModule
{
public:
    explicit ParticleSystemModule(bool enabled) : m_Enabled(enabled) {}
    virtual ~ParticleSystemModule() = default;

    bool GetEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled) { m_Enabled = enabled; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Enabled, "enabled");
        transfer.Align();
    }

protected:
    bool m_Enabled;
};
