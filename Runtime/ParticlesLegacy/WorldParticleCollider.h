// The legacy emitter's companion that bounces its particles off the physics
// scene: one ray a moving particle a frame along the path it just travelled.
#pragma once

#include <cstdint>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/ParticlesLegacy/ParticleStruct.h"
#include "Runtime/Utilities/BitField.h"

class WorldParticleCollider : public Component
{
public:
    static constexpr int32_t kClassID = ClassID_WorldParticleCollider;
    using Super = Component;
    static void RegisterClass() { RegisterObjectClass<WorldParticleCollider>("WorldParticleCollider", false); }

    WorldParticleCollider(MemLabelId label, ObjectCreationMode mode);
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void Reset() override;

    // False when a collision message's handler destroyed the emitter, this
    // collider or their game object: the caller then stops touching them.
    bool UpdateParticleCollider(ParticleArray& particles, PrivateParticleInfo& info, float dt);

    float& MinKillVelocity() { return m_MinKillVelocity; }
    float& BounceFactor() { return m_BounceFactor; }
    float& CollisionEnergyLoss() { return m_CollisionEnergyLoss; }
    BitField& CollidesWith() { return m_CollidesWith; }
    bool& SendCollisionMessage() { return m_SendCollisionMessage; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static const ObjectTransferRedirects<WorldParticleCollider> kTransferRedirects;

private:
    float m_MinKillVelocity = 0.0f;
    float m_BounceFactor = 0.5f;
    float m_CollisionEnergyLoss = 0.0f;
    BitField m_CollidesWith{0xFFFFFFFFu};
    bool m_SendCollisionMessage = false;
};

void RegisterClass_WorldParticleCollider();
