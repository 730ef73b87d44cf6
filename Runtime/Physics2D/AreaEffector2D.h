// An effector that pushes every body touching its colliders with one force
// of fixed direction, at the body's centre of mass or at the touching shape,
// and slows it with optional drag.
#pragma once

#include <cstdint>

#include "Runtime/Math/Random/Rand.h"
#include "Runtime/Physics2D/Effector2D.h"

class AreaEffector2D final : public Effector2D
{
public:
    static constexpr int32_t kClassID = ClassID_AreaEffector2D;
    using Super = Effector2D;
    static const ObjectTransferRedirects<AreaEffector2D> kTransferRedirects;
    static void RegisterClass();
    static void InitializeClass();

    AreaEffector2D(MemLabelId label, ObjectCreationMode mode) : Effector2D(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void CheckConsistency() override;
    void Reset() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void BeginContactCallback(EffectorContact&) override {}
    void PreSolveContactCallback(EffectorContact&) override {}
    // One draw a call: every contact of a step gets the same magnitude.
    void ContactUpdateCallback(float dt) override;
    bool UseContactUpdate() const override { return true; }
    bool DesignedForTrigger() const override { return true; }
    bool DesignedForNonTrigger() const override { return false; }

    void SetUseGlobalAngle(bool global) { m_UseGlobalAngle = global; }
    void SetForceAngle(float degrees) { m_ForceAngle = degrees; }
    void SetForceMagnitude(float magnitude) { m_ForceMagnitude = magnitude; }
    void SetForceVariation(float variation) { m_ForceVariation = variation; }
    void SetDrag(float drag) { m_Drag = drag; }
    void SetAngularDrag(float drag) { m_AngularDrag = drag; }
    // 0 the body's centre of mass, 1 the touching shape's box centre.
    void SetForceTarget(int target) { m_ForceTarget = uint8_t(target); }
    const Rand& GetRandom() const { return m_Random; }

private:
    bool m_UseGlobalAngle = false;
    float m_ForceAngle = 0;
    float m_ForceMagnitude = 10;
    float m_ForceVariation = 0;
    float m_Drag = 0;
    float m_AngularDrag = 0;
    uint8_t m_ForceTarget = 0;
    // Not stored: restarts only with a new component.
    Rand m_Random = Rand(0);
};

void RegisterClass_AreaEffector2D();
