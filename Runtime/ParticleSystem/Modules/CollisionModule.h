// Particles bouncing off up to six planes or off the physics scene's
// colliders: a hit puts the particle back in front of the surface, reflects
// and damps its velocity, takes lifetime away, may kill it and fires the
// collision sub-emitters; world hits may be recorded for scripts.
//
// World collision is rationed: a frame's rays are shared between systems,
// and a plane cache that outlives the frame answers for particles that get
// no ray.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Geometry/Plane.h"
#include "Runtime/ParticleSystem/ParticleSystemParticle.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Runtime/Utilities/BitField.h"
#include "Runtime/Utilities/SpatialHash.h"

class IRaycast;

// The state's per-frame plane list holds these.
struct ParticleSystemCollisionCacheEntry : Plane
{
};

// What one call of Update collides with.
struct ParticleSystemCollisionParameters
{
    float bounceComplement;
    float energyLoss;
    float minKillSpeedSqr;
    float particleRadius;
    float dampenComplement;
    PlaneColliderCache_dense_hashmap* planeCache;
    IRaycast* raycaster;
    int32_t rayBudget;
    uint32_t rayStart;
    float voxelSize;
};

// A surface a particle may hit this step.
struct ColliderInfo
{
    Plane plane;
    bool freshRay;
    int32_t colliderInstanceID;
    int32_t rigidBodyOrColliderInstanceID;

    static constexpr float kEmpty = 3.40282347e+38f;
    bool IsEmpty() const { return plane.distance == kEmpty; }
    void Reset(bool fresh)
    {
        // Member by member: this runs for every particle of world collision.
        plane.normal.x = plane.normal.y = plane.normal.z = 0.0f;
        plane.distance = kEmpty;
        freshRay = fresh;
        colliderInstanceID = -1;
        rigidBodyOrColliderInstanceID = -1;
    }
};

struct CollisionInfo
{
    uint32_t rayCount = 0;
    uint32_t cacheLookupCount = 0;
    uint32_t planeHitCount = 0;
    dynamic_array<ColliderInfo> colliders{kMemTempAlloc};
};

class CollisionModule : public ParticleSystemModule
{
public:
    static constexpr int kMaxPlanes = 6;
    enum
    {
        kPlaneCollision = 0,
        kWorldCollision = 1
    };

    CollisionModule();
    ~CollisionModule() override;

    // Main thread, phase 0: this frame's planes into the state's list.
    void AllocateAndCache(const ParticleSystemReadOnlyState& roState, ParticleSystemState& state) const;
    static void FreeCache(ParticleSystemState& state);
    // Job, phase 1: collides the particles from `fromIndex` on after a step of dt.
    void Update(const ParticleSystemReadOnlyState& roState, ParticleSystemState& state, ParticleSystemParticles& ps,
                size_t fromIndex, float dt);
    void CheckConsistency();

    int32_t& Type() { return m_Type; }
    float& Dampen() { return m_Dampen; }
    float& Bounce() { return m_Bounce; }
    float& EnergyLossOnCollision() { return m_EnergyLossOnCollision; }
    float& MinKillSpeed() { return m_MinKillSpeed; }
    float& ParticleRadius() { return m_ParticleRadius; }
    BitField& CollidesWith() { return m_CollidesWith; }
    int32_t& Quality() { return m_Quality; }
    int32_t GetQuality() const { return m_Quality; }
    int32_t GetType() const { return m_Type; }
    float& VoxelSize() { return m_VoxelSize; }
    bool& CollisionMessages() { return m_CollisionMessages; }
    bool GetCollisionMessages() const { return m_CollisionMessages; }
    PPtr<Transform>& PlaneReference(int slot) { return m_Planes[slot]; }
    PlaneColliderCache_dense_hashmap& GetPlaneCache() { return m_PlaneCache; }

    static const char* GetTypeString() { return "CollisionModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        static const char* const kNames[kMaxPlanes] = {"plane0", "plane1", "plane2", "plane3", "plane4", "plane5"};
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(m_Type, "type");
        for (int i = 0; i < kMaxPlanes; ++i)
            transfer.Transfer(m_Planes[i], kNames[i]);
        transfer.Transfer(m_Dampen, "dampen");
        transfer.Transfer(m_Bounce, "bounce");
        transfer.Transfer(m_EnergyLossOnCollision, "energyLossOnCollision");
        transfer.Transfer(m_MinKillSpeed, "minKillSpeed");
        transfer.Transfer(m_ParticleRadius, "particleRadius");
        transfer.Align();
        transfer.Transfer(m_CollidesWith, "collidesWith");
        transfer.Transfer(m_Quality, "quality");
        transfer.Align();
        transfer.Transfer(m_VoxelSize, "voxelSize");
        transfer.Transfer(m_CollisionMessages, "collisionMessages");
    }

private:
    PlaneColliderCache_dense_hashmap m_PlaneCache;
    int32_t m_Type = kPlaneCollision;
    float m_Dampen = 0.0f;
    float m_Bounce = 1.0f;
    float m_EnergyLossOnCollision = 0.0f;
    float m_MinKillSpeed = 0.0f;
    float m_ParticleRadius = 0.01f;
    BitField m_CollidesWith{0xFFFFFFFFu};
    int32_t m_Quality = 0;
    float m_VoxelSize = 0.5f;
    bool m_CollisionMessages = false;
    PPtr<Transform> m_Planes[kMaxPlanes];
};
