// A component that pushes its game object's Rigidbody2D every fixed step: a
// world-space force, a force in the body's own frame and a torque.
#pragma once

#include "Runtime/Math/Vector2.h"
#include "Runtime/Physics2D/PhysicsUpdateBehaviour2D.h"

class ConstantForce2D final : public PhysicsUpdateBehaviour2D
{
public:
    static constexpr int32_t kClassID = ClassID_ConstantForce2D;
    using Super = PhysicsUpdateBehaviour2D;
    static const ObjectTransferRedirects<ConstantForce2D> kTransferRedirects;
    static void RegisterClass();

    ConstantForce2D(MemLabelId label, ObjectCreationMode mode) : PhysicsUpdateBehaviour2D(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void CheckConsistency() override;
    void Reset() override;
    // Force, relative force, then torque, every step, also when zero; only
    // on a component of exactly class Rigidbody2D.
    void FixedUpdate() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void SetForce(const Vector2f& force) { m_Force = force; }
    void SetRelativeForce(const Vector2f& force) { m_RelativeForce = force; }
    // Degree units.
    void SetTorque(float torque) { m_Torque = torque; }

private:
    Vector2f m_Force;
    Vector2f m_RelativeForce;
    float m_Torque = 0;
};

void RegisterClass_ConstantForce2D();
