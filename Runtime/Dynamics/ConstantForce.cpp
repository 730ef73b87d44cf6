/*
 * Applies four stored vectors to the rigid body on the same game object in each fixed step.
 * AddToManager puts the behaviour's list node into the fixed-update manager and RemoveFromManager
 * takes that node out again. No body is cached: FixedUpdate looks it up and reads the vectors
 * anew, so a value from a setter counts from the next step.
 */
#include "Runtime/Dynamics/ConstantForce.h"

#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Utilities/LogAssert.h"

void ConstantForce::RegisterClass()
{
    RegisterObjectClass<ConstantForce>("ConstantForce", false);
}

void RegisterClass_ConstantForce()
{
    RegisterInitializeClassCallback(ClassID_ConstantForce, &ConstantForce::RegisterClass, nullptr, nullptr, nullptr);
}

template <class TransferFunction>
void ConstantForce::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Force, "m_Force", TransferMetaFlags(0x200000));
    transfer.Transfer(m_RelativeForce, "m_RelativeForce", TransferMetaFlags(0x200000));
    transfer.Transfer(m_Torque, "m_Torque", TransferMetaFlags(0x200000));
    transfer.Transfer(m_RelativeTorque, "m_RelativeTorque", TransferMetaFlags(0x200000));
}
const ObjectTransferRedirects<ConstantForce> ConstantForce::kTransferRedirects;

void ConstantForce::Reset()
{
    Super::Reset();
    m_Force = m_RelativeForce = m_Torque = m_RelativeTorque = Vector3f(0, 0, 0);
}

void ConstantForce::CheckConsistency()
{
    Super::CheckConsistency();
    // A file's non-finite vector would spread through every body it touches.
    for (Vector3f* v : {&m_Force, &m_RelativeForce, &m_Torque, &m_RelativeTorque})
    {
        // One bad component discards the whole vector: (nan, 5, 0) becomes (0, 0, 0), not (0, 5,
        // 0).
        if (!IsFinite(*v))
            *v = Vector3f(0, 0, 0);
    }
}

void ConstantForce::AddToManager()
{
    GetFixedBehaviourManager().AddBehaviour(m_FixedUpdateNode, -1);
}

void ConstantForce::RemoveFromManager()
{
    BaseBehaviourManager::RemoveBehaviour(m_FixedUpdateNode);
}

void ConstantForce::FixedUpdate()
{
    auto* body = static_cast<Rigidbody*>(GetGameObject().QueryComponentExactTypeImplementation(ClassID_Rigidbody));
    // The behaviour stays registered without a body, so the error is logged again in each step
    // until one is added.
    if (body == nullptr)
    {
        ErrorStringObject("ConstantForce requires a Rigidbody component, but non is present.", GetInstanceID());
        return;
    }
    body->AddForce(m_Force, 0);
    body->AddRelativeForce(m_RelativeForce, 0);
    body->AddTorque(m_Torque, 0);
    body->AddRelativeTorque(m_RelativeTorque, 0);
}
