// The legacy emitter's companion that ages, colours, pushes, turns, moves
// and grows its particles each frame, and can destroy the game object once
// they are gone.
#pragma once

#include <cstdint>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/ParticlesLegacy/ParticleStruct.h"

class ParticleAnimator : public Component
{
public:
    static constexpr int32_t kClassID = ClassID_ParticleAnimator;
    using Super = Component;
    static void RegisterClass() { RegisterObjectClass<ParticleAnimator>("ParticleAnimator", false); }
    static void InitializeClass();
    static void CleanupClass();

    ParticleAnimator(MemLabelId label, ObjectCreationMode mode);
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }

    void UpdateAnimator(ParticleArray& particles, PrivateParticleInfo& info, float dt);
    bool WillAutoDestructIfNoParticles(const PrivateParticleInfo& info) const;
    // The loops UpdateParticles can run: the widest the processor has, the
    // four-lane one, or the plain loop (one particle and every feature's test
    // at a time) that the others match bit for bit.
    enum class Loop
    {
        kWidest,
        kFourLane,
        kOneAtATime
    };
    void UpdateParticles(ParticleArray& particles, PrivateParticleInfo& info, float dt,
                         Loop loop = Loop::kWidest) const;

    Vector3f& WorldRotationAxis() { return m_WorldRotationAxis; }
    Vector3f& LocalRotationAxis() { return m_LocalRotationAxis; }
    Vector3f& RndForce() { return m_RndForce; }
    Vector3f& Force() { return m_Force; }
    float& Damping() { return m_Damping; }
    float& SizeGrow() { return m_SizeGrow; }
    ColorRGBA32& ColorAnimation(int key) { return m_ColorAnimation[key]; }
    int32_t& Autodestruct() { return m_Autodestruct; }
    bool& DoesAnimateColor() { return m_DoesAnimateColor; }
    bool& StopSimulation() { return m_StopSimulation; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static const ObjectTransferRedirects<ParticleAnimator> kTransferRedirects;

private:
    Vector3f m_WorldRotationAxis;
    Vector3f m_LocalRotationAxis;
    Vector3f m_RndForce;
    Vector3f m_Force;
    float m_Damping = 1.0f;
    float m_SizeGrow = 0.0f;
    ColorRGBA32 m_ColorAnimation[5] = {{255, 255, 255, 10},
                                       {255, 255, 255, 180},
                                       {255, 255, 255, 255},
                                       {255, 255, 255, 180},
                                       {255, 255, 255, 10}};
    // 0 off, 1 armed, 2 armed and particles have existed.
    int32_t m_Autodestruct = 0;
    bool m_DoesAnimateColor = true;
    bool m_StopSimulation = false;
    // The colours of the keys' blends (4 spans of 256 weights) and the keys
    // they were made from.
    const ColorRGBA32* ColorTable() const;
    mutable ColorRGBA32 m_ColorTable[4 * 256];
    mutable ColorRGBA32 m_ColorTableKeys[5];
    mutable bool m_ColorTableValid = false;
};

void RegisterClass_ParticleAnimator();
