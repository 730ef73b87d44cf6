/*
 * Keeps a spring joint's settings and passes them to a physics distance joint. The fields are the
 * lasting copy: setters write them first and touch the joint only if it exists, and creation
 * pushes all of them at once. Loaded values pass through the consistency check, which replaces
 * non-finite numbers with the defaults that a reset gives.
 */
#include "Runtime/Dynamics/SpringJoint.h"

#include <cmath>

#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Dynamics/PhysicsManager.h"

void SpringJoint::RegisterClass()
{
    RegisterObjectClass<SpringJoint>("SpringJoint", false);
}

void RegisterClass_SpringJoint()
{
    RegisterInitializeClassCallback(ClassID_SpringJoint, &SpringJoint::RegisterClass, nullptr, nullptr, nullptr);
}

template <class TransferFunction>
void SpringJoint::Transfer(TransferFunction& transfer)
{
    // The shared joint fields surround this joint's own: the head comes first, without an axis,
    // and the tail last.
    TransferHead(transfer, JointHead::kWithoutAxis);
    transfer.Transfer(m_Spring, "m_Spring");
    transfer.Transfer(m_Damper, "m_Damper");
    transfer.Transfer(m_MinDistance, "m_MinDistance");
    transfer.Transfer(m_MaxDistance, "m_MaxDistance");
    TransferTail(transfer);
}
const ObjectTransferRedirects<SpringJoint> SpringJoint::kTransferRedirects;

void SpringJoint::Reset()
{
    Super::Reset();
    m_MinDistance = 0;
    m_MaxDistance = 0;
    m_Spring = 10;
    m_Damper = 0.2f;
}

void SpringJoint::CheckConsistency()
{
    // Infinity is replaced as well as nan, field by field, so one bad number leaves the other
    // settings alone.
    Super::CheckConsistency();
    // A file's nan takes the default; the kit refuses what is still out of its range.
    if (!std::isfinite(m_Spring))
        m_Spring = 10;
    if (!std::isfinite(m_Damper))
        m_Damper = 0.2f;
    if (!std::isfinite(m_MinDistance))
        m_MinDistance = 0;
    if (!std::isfinite(m_MaxDistance))
        m_MaxDistance = 0;
}

// The kit may refuse a band it passes through: the side that keeps it
// ordered goes first.
void SpringJoint::ApplyDistances()
{
    // Both callers that set a distance, and creation, make sure the joint exists before coming
    // here; there is no null test in this method.
    auto* distance = static_cast<PxDistanceJoint*>(m_Joint);
    if (distance->getMinDistance() < m_MaxDistance)
    {
        distance->setMinDistance(m_MinDistance);
        distance->setMaxDistance(m_MaxDistance);
    }
    else
    {
        distance->setMaxDistance(m_MaxDistance);
        distance->setMinDistance(m_MinDistance);
    }
}

void SpringJoint::Create()
{
    PxPhysics* physics = PhysicsManager::GetDynamicsSDK();
    // An existing joint is kept and only configured again, so a repeated call does not make a
    // second one. Without a physics SDK no joint is made and the method ends below.
    if (m_Joint == nullptr && physics != nullptr)
        m_Joint = PxDistanceJointCreate(*physics, OwnActor(), PxTransform(), ConnectedActorForCreation(),
                                        PxTransform());
    if (m_Joint == nullptr)
        return;
    auto* distance = static_cast<PxDistanceJoint*>(m_Joint);
    distance->setStiffness(m_Spring);
    distance->setDamping(m_Damper);
    ApplyDistances();
    // The distance joint ignores its limits and its spring until these flags are set. They are
    // added to the flags already present, so others stay as they were.
    distance->setDistanceJointFlags(uint16_t(distance->getDistanceJointFlags() |
                                             PxDistanceJointFlag::eMAX_DISTANCE_ENABLED |
                                             PxDistanceJointFlag::eMIN_DISTANCE_ENABLED |
                                             PxDistanceJointFlag::eSPRING_ENABLED));
    FinalizeCreate(false);
}

void SpringJoint::SetSpring(float spring)
{
    // Stored even without a joint, since creation reads the field.
    m_Spring = spring;
    if (m_Joint != nullptr)
        static_cast<PxDistanceJoint*>(m_Joint)->setStiffness(spring);
}

void SpringJoint::SetDamper(float damper)
{
    m_Damper = damper;
    if (m_Joint != nullptr)
        static_cast<PxDistanceJoint*>(m_Joint)->setDamping(damper);
}

void SpringJoint::SetMaxDistance(float distance)
{
    m_MaxDistance = distance;
    if (m_Joint != nullptr)
        ApplyDistances();
}

void SpringJoint::SetMinDistance(float distance)
{
    m_MinDistance = distance;
    if (m_Joint != nullptr)
        ApplyDistances();
}
