// A behaviour that pushes its game object's rigid body in every fixed step
// with four fixed vectors: a force and a torque in world space, and a force
// and a torque in the body's own frame.
#pragma once

#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Math/Vector3.h"

class ConstantForce final : public Behaviour
{
public:
    static constexpr int32_t kClassID = ClassID_ConstantForce;
    using Super = Behaviour;
    static const ObjectTransferRedirects<ConstantForce> kTransferRedirects;
    static void RegisterClass();

    ConstantForce(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode), m_FixedUpdateNode(this) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void Reset() override;
    void CheckConsistency() override;
    void FixedUpdate() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void SetForce(const Vector3f& v) { m_Force = v; }
    void SetRelativeForce(const Vector3f& v) { m_RelativeForce = v; }
    void SetTorque(const Vector3f& v) { m_Torque = v; }
    void SetRelativeTorque(const Vector3f& v) { m_RelativeTorque = v; }
    const Vector3f& GetForce() const { return m_Force; }
    const Vector3f& GetRelativeForce() const { return m_RelativeForce; }
    const Vector3f& GetTorque() const { return m_Torque; }
    const Vector3f& GetRelativeTorque() const { return m_RelativeTorque; }

private:
    Vector3f m_Force = Vector3f(0, 0, 0);
    Vector3f m_RelativeForce = Vector3f(0, 0, 0);
    Vector3f m_Torque = Vector3f(0, 0, 0);
    Vector3f m_RelativeTorque = Vector3f(0, 0, 0);
    BehaviourListNode m_FixedUpdateNode;
};

void RegisterClass_ConstantForce();
