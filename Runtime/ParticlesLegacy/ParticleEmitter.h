// The legacy emitter: owns one game object's particles, emits them on a
// timer and drives its companions (animator, world collider, renderer) once
// a frame, in that order. The concrete emitters decide where particles start.
#pragma once

#include <cstdint>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Containers/LinkedList.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/ParticlesLegacy/ParticleStruct.h"

class ParticleEmitter : public Component
{
public:
    static constexpr int32_t kClassID = ClassID_ParticleEmitter;
    using Super = Component;
    static void RegisterClass() { RegisterObjectClass<ParticleEmitter>("ParticleEmitter", true); }
    static void InitializeClass();
    static void CleanupClass();

    ParticleEmitter(MemLabelId label, ObjectCreationMode mode);
    ~ParticleEmitter() override;
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Deactivate(DeactivateOperation operation) override;

    // The frame's update of every listed emitter (nothing below a frame
    // delta of 0.0001).
    static void UpdateAllParticleSystems();
    static void UpdateAllParticleSystems(float dt);
    void UpdateParticleSystem(float dt);
    void TimedEmit(float dt);
    void Emit(unsigned count, float invDeltaTime);
    void ClearParticles();
    void ResetEmitterPos();
    bool IsListed() const { return m_EmittersListNode.IsInList(); }

    ParticleArray& GetParticles() { return m_Particles; }
    const PrivateParticleInfo& GetPrivateInfo() const { return m_PrivateInfo; }

    float& MinSize() { return m_MinSize; }
    float& MaxSize() { return m_MaxSize; }
    float& MinEnergy() { return m_MinEnergy; }
    float& MaxEnergy() { return m_MaxEnergy; }
    float& MinEmission() { return m_MinEmission; }
    float& MaxEmission() { return m_MaxEmission; }
    float& EmitterVelocityScale() { return m_EmitterVelocityScale; }
    Vector3f& WorldVelocity() { return m_WorldVelocity; }
    Vector3f& LocalVelocity() { return m_LocalVelocity; }
    Vector3f& TangentVelocity() { return m_TangentVelocity; }
    Vector3f& RndVelocity() { return m_RndVelocity; }
    bool& UseWorldSpace() { return m_UseWorldSpace; }
    bool& RndRotation() { return m_RndRotation; }
    float& RndAngularVelocity() { return m_RndAngularVelocity; }
    float& AngularVelocity() { return m_AngularVelocity; }
    bool& Enabled() { return m_Enabled; }
    bool& EmitFlag() { return m_Emit; }
    bool& OneShot() { return m_OneShot; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static const ObjectTransferRedirects<ParticleEmitter> kTransferRedirects;

protected:
    // Initialises records firstIndex ... size - 1 and grows the info's bounds.
    virtual void SetupParticles(ParticleArray& particles, const Vector3f& velocityOffset,
                                const Matrix3x3f& localRotation, int firstIndex) = 0;
    void InitParticleEnergy(Rand& rand, Particle& p, float dt) const;
    // The tail every concrete setup shares: the random ball velocity first,
    // then (after any velocity of the emitter's own) rotation, angular
    // velocity, colour and size.
    void AddRandomVelocity(Rand& rand, Particle& p, const Matrix3x3f& localRotation) const;
    void FinishParticle(Rand& rand, Particle& p) const;
    void CalcOffsets(Vector3f& velocityOffset, Matrix3x3f& localRotation, float invDeltaTime);
    void UpdateManagerState(bool updating);
    static float FrameDelta();

    Vector3f m_EmitterPos;
    Vector3f m_PrevEmitterPos;
    ParticleArray m_Particles{kMemParticles};
    PrivateParticleInfo m_PrivateInfo;
    float m_EmissionFrac = 0.0f;
    float m_MinSize = 0.1f;
    float m_MaxSize = 0.1f;
    float m_MinEnergy = 3.0f;
    float m_MaxEnergy = 3.0f;
    float m_MinEmission = 50.0f;
    float m_MaxEmission = 50.0f;
    float m_EmitterVelocityScale = 0.05f;
    Vector3f m_WorldVelocity;
    Vector3f m_LocalVelocity;
    Vector3f m_TangentVelocity;
    Vector3f m_RndVelocity;
    bool m_UseWorldSpace = true;
    bool m_RndRotation = false;
    float m_RndAngularVelocity = 0.0f;
    float m_AngularVelocity = 0.0f;
    bool m_Enabled = true;
    bool m_Emit = true;
    bool m_OneShot = false;
    bool m_FirstFrame = true;
    ListNode<ParticleEmitter> m_EmittersListNode{this};
};

// Point on the unit sphere and in the unit ball, two and three draws.
Vector3f RandomPointOnUnitSphere(Rand& r);
Vector3f RandomPointInUnitBall(Rand& r);

void RegisterClass_ParticleEmitter();
