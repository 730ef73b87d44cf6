/*
 * Applies three stored values to the Rigidbody2D on the same game object at each fixed update and
 * keeps no other state. The setters store what they are given; CheckConsistency is where values
 * that are not finite fall back to zero.
 */
#include "Runtime/Physics2D/ConstantForce2D.h"

#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Physics2D/Box2DAdapter.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"

void ConstantForce2D::RegisterClass()
{
    RegisterObjectClass<ConstantForce2D>("ConstantForce2D", false);
}

void RegisterClass_ConstantForce2D()
{
    RegisterInitializeClassCallback(ClassID_ConstantForce2D, &ConstantForce2D::RegisterClass, nullptr, nullptr,
                                    nullptr);
}

template <class TransferFunction>
void ConstantForce2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The strings are the names the values are serialized under, so they must stay as they are
    // even if a member is renamed.
    transfer.Transfer(m_Force, "m_Force");
    transfer.Transfer(m_RelativeForce, "m_RelativeForce");
    transfer.Transfer(m_Torque, "m_Torque");
}
const ObjectTransferRedirects<ConstantForce2D> ConstantForce2D::kTransferRedirects;

void ConstantForce2D::Reset()
{
    Super::Reset();
    m_Force = Vector2f(0, 0);
    m_RelativeForce = Vector2f(0, 0);
    m_Torque = 0;
}

void ConstantForce2D::CheckConsistency()
{
    Super::CheckConsistency();
    m_Force = FiniteOr(m_Force, Vector2f(0, 0));
    m_RelativeForce = FiniteOr(m_RelativeForce, Vector2f(0, 0));
    m_Torque = FiniteOr(m_Torque, 0);
}

void ConstantForce2D::FixedUpdate()
{
    if (GetGameObjectPtr() == nullptr)
        return;
    // The exact-type query is what makes the static_cast valid.
    auto* body = static_cast<Rigidbody2D*>(GetGameObject().QueryComponentExactTypeImplementation(ClassID_Rigidbody2D));
    if (body == nullptr)
        return;
    body->AddForce(m_Force, kForce2D);
    body->AddRelativeForce(m_RelativeForce, kForce2D);
    // The torque is stored in degree units: 90 is applied as about 1.571.
    body->AddTorque(m_Torque * kDegreesToRadians, kForce2D);
}
