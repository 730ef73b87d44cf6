#include "Runtime/Dynamics/FixedJoint.h"

#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Dynamics/PhysicsManager.h"

void FixedJoint::RegisterClass()
{
    RegisterObjectClass<FixedJoint>("FixedJoint", false);
}

void RegisterClass_FixedJoint()
{
    RegisterInitializeClassCallback(ClassID_FixedJoint, &FixedJoint::RegisterClass, nullptr, nullptr, nullptr);
}

// The anchor, axis and connected anchor are not stored: they keep the
// constructor's values, so the bodies' origins are the anchor points.
template <class TransferFunction>
void FixedJoint::Transfer(TransferFunction& transfer)
{
    TransferHead(transfer, JointHead::kConnectedOnly);
    TransferTail(transfer);
}
const ObjectTransferRedirects<FixedJoint> FixedJoint::kTransferRedirects;

void FixedJoint::Reset()
{
    Super::Reset();
    m_Anchor = Vector3f(0, 0, 0);
}

void FixedJoint::Create()
{
    PxPhysics* physics = PhysicsManager::GetDynamicsSDK();
    if (m_Joint == nullptr && physics != nullptr)
        m_Joint = PxFixedJointCreate(*physics, OwnActor(), PxTransform(), ConnectedActorForCreation(), PxTransform());
    FinalizeCreate(false);
}
