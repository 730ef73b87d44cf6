// An effector that attracts or repels the bodies touching its colliders
// from a point, with a falloff over distance and optional drag.
#pragma once

#include <cstdint>

#include "Runtime/Math/Random/Rand.h"
#include "Runtime/Physics2D/Effector2D.h"

class PointEffector2D final : public Effector2D
{
public:
    static constexpr int32_t kClassID = ClassID_PointEffector2D;
    using Super = Effector2D;
    static const ObjectTransferRedirects<PointEffector2D> kTransferRedirects;
    static void RegisterClass();

    // How the force falls off with the scaled distance q (at least 1).
    enum ForceMode : uint8_t
    {
        kConstant = 0,
        kInverseLinear = 1,   // m / q
        kInverseSquared = 2,  // m / q²
    };

    PointEffector2D(MemLabelId label, ObjectCreationMode mode) : Effector2D(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void CheckConsistency() override;
    void Reset() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void BeginContactCallback(EffectorContact&) override {}
    void PreSolveContactCallback(EffectorContact&) override {}
    void ContactUpdateCallback(float dt) override;
    bool UseContactUpdate() const override { return true; }
    bool DesignedForTrigger() const override { return true; }
    bool DesignedForNonTrigger() const override { return false; }

    void SetForceMagnitude(float magnitude) { m_ForceMagnitude = magnitude; }
    void SetForceVariation(float variation) { m_ForceVariation = variation; }
    void SetDistanceScale(float scale) { m_DistanceScale = scale; }
    void SetDrag(float drag) { m_Drag = drag; }
    void SetAngularDrag(float drag) { m_AngularDrag = drag; }
    // 0 the effector's body, 1 its collider's shape.
    void SetForceSource(int source) { m_ForceSource = uint8_t(source); }
    // 0 the other body's centre of mass, 1 its collider's shape.
    void SetForceTarget(int target) { m_ForceTarget = uint8_t(target); }
    void SetForceMode(int mode) { m_ForceMode = uint8_t(mode); }

private:
    float m_ForceMagnitude = -10;
    float m_ForceVariation = 0;
    float m_DistanceScale = 1;
    float m_Drag = 0;
    float m_AngularDrag = 0;
    uint8_t m_ForceSource = 0;
    uint8_t m_ForceTarget = 0;
    uint8_t m_ForceMode = kConstant;
    // Not stored: restarts only with a new component.
    Rand m_Random = Rand(0);
};

void RegisterClass_PointEffector2D();
