// An effector that drives the bodies touching its colliders along the
// contact surface, like a conveyor, and can take friction and bounce off the
// contacts that begin on it.
#pragma once

#include <cstdint>

#include "Runtime/Math/Random/Rand.h"
#include "Runtime/Physics2D/Effector2D.h"

class SurfaceEffector2D final : public Effector2D
{
public:
    static constexpr int32_t kClassID = ClassID_SurfaceEffector2D;
    using Super = Effector2D;
    static const ObjectTransferRedirects<SurfaceEffector2D> kTransferRedirects;
    static void RegisterClass();

    SurfaceEffector2D(MemLabelId label, ObjectCreationMode mode) : Effector2D(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void CheckConsistency() override;
    void Reset() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Friction and restitution for the contact's whole life.
    void BeginContactCallback(EffectorContact& contact) override;
    void PreSolveContactCallback(EffectorContact&) override {}
    // One draw a contact; contacts without manifold points are skipped without one.
    void ContactUpdateCallback(float dt) override;
    bool UseContactUpdate() const override { return true; }
    bool DesignedForTrigger() const override { return false; }
    bool DesignedForNonTrigger() const override { return true; }

    void SetSpeed(float speed) { m_Speed = speed; }
    void SetSpeedVariation(float variation) { m_SpeedVariation = variation; }
    void SetForceScale(float scale) { m_ForceScale = scale; }
    void SetUseContactForce(bool use) { m_UseContactForce = use; }
    void SetUseFriction(bool use) { m_UseFriction = use; }
    void SetUseBounce(bool use) { m_UseBounce = use; }

private:
    float m_Speed = 1;
    float m_SpeedVariation = 0;
    float m_ForceScale = 0.1f;
    bool m_UseContactForce = false;
    bool m_UseFriction = true;
    bool m_UseBounce = true;
    // Not stored: restarts only with a new component.
    Rand m_Random = Rand(0);
};

void RegisterClass_SurfaceEffector2D();
