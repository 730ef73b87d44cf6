/*
 * Keeps a hinge's limits, motor and spring, and mirrors them into a kit joint whose kind depends
 * on the spring flag. Create picks the kind, replays the stored settings through the public
 * setters and hands over to FinalizeCreate. Each setter stores its value first and touches the kit
 * only when the present joint can take it, so settings made without a joint wait for the next
 * Create. Motor and spring together release the joint, whichever setter brings that about.
 */
#include "Runtime/Dynamics/HingeJoint.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"

void HingeJoint::RegisterClass()
{
    RegisterObjectClass<HingeJoint>("HingeJoint", false);
}

void RegisterClass_HingeJoint()
{
    RegisterInitializeClassCallback(ClassID_HingeJoint, &HingeJoint::RegisterClass, nullptr, nullptr, nullptr);
}

template <class TransferFunction>
void HingeJoint::Transfer(TransferFunction& transfer)
{
    TransferHead(transfer, JointHead::kFull);
    transfer.Transfer(m_UseSpring, "m_UseSpring");
    transfer.Align();
    transfer.Transfer(m_Spring, "m_Spring");
    transfer.Transfer(m_UseMotor, "m_UseMotor");
    transfer.Align();
    transfer.Transfer(m_Motor, "m_Motor");
    transfer.Transfer(m_UseLimits, "m_UseLimits");
    transfer.Align();
    transfer.Transfer(m_Limits, "m_Limits");
    TransferTail(transfer);
}
const ObjectTransferRedirects<HingeJoint> HingeJoint::kTransferRedirects;

void HingeJoint::CheckConsistency()
{
    Super::CheckConsistency();
    for (float* v : {&m_Limits.min, &m_Limits.max, &m_Limits.minBounce, &m_Limits.maxBounce, &m_Limits.contactDistance,
                     &m_Spring.spring, &m_Spring.damper, &m_Spring.targetPosition, &m_Motor.targetVelocity,
                     &m_Motor.force})
        *v = FiniteOrZero(*v);
    // Half a turn either way already reaches every angle.
    m_Spring.targetPosition = std::min(std::max(m_Spring.targetPosition, -180.0f), 180.0f);
}

// False also when there is no joint, so callers test m_Joint before they take false to mean
// revolute.
bool HingeJoint::IsD6() const
{
    return m_Joint != nullptr && m_Joint->getConcreteType() == PxJointConcreteType::eD6;
}

void HingeJoint::SetUseLimits(bool value)
{
    m_UseLimits = value;
    if (m_Joint == nullptr)
        return;
    if (IsD6())
        static_cast<PxD6Joint*>(m_Joint)->setMotion(PxD6Axis::eTWIST, value ? PxD6Motion::eLIMITED : PxD6Motion::eFREE);
    else
        static_cast<PxRevoluteJoint*>(m_Joint)->setRevoluteJointFlag(PxRevoluteJointFlag::eLIMIT_ENABLED, value);
}

void HingeJoint::SetUseMotor(bool value)
{
    m_UseMotor = value;
    if (m_UseMotor && m_UseSpring)
    {
        Cleanup();
        return;
    }
    // Only the revolute joint has this drive flag; on the six-axis joint the value is just stored.
    if (m_Joint != nullptr && !IsD6())
        static_cast<PxRevoluteJoint*>(m_Joint)->setRevoluteJointFlag(PxRevoluteJointFlag::eDRIVE_ENABLED, value);
}

void HingeJoint::SetUseSpring(bool value)
{
    m_UseSpring = value;
    if (m_UseMotor && m_UseSpring)
    {
        Cleanup();
        return;
    }
    // The two kinds cannot be converted into each other, so a mismatch goes to Create, which
    // releases the joint and builds the other kind. Create calls this setter too, but the kinds
    // match by then and it does not recurse.
    if (m_Joint != nullptr && IsD6() != m_UseSpring)
        Create();
}

void HingeJoint::SetLimits(const JointLimits& limits)
{
    m_Limits = limits;
    if (m_Joint != nullptr && m_UseLimits)
        ApplyLimits();
}

void HingeJoint::ApplyLimits()
{
    // The clamp acts on copies, so GetLimits still returns the given angles. With min -30 and max
    // 90, lo is about -0.52 and hi about 1.57 radians, and the pair below runs from -1.57 to 0.52.
    const float lo = JointRadians(std::min(std::max(m_Limits.min, -177.0f), 177.0f));
    const float hi = JointRadians(std::min(std::max(m_Limits.max, -177.0f), 177.0f));
    // The kit turns the other way: the range is negated and exchanged.
    PxJointAngularLimitPair pair(-hi, -lo);
    pair.restitution = 0;
    pair.bounceThreshold = 0.5f;
    pair.stiffness = 0;
    pair.damping = 0;
    pair.contactDistance = AngularContactDistance(m_Limits.contactDistance, pair.lower, pair.upper, true);
    if (IsD6())
    {
        auto* d6 = static_cast<PxD6Joint*>(m_Joint);
        // Equal limits may have left the axis locked earlier, so it is set to limited again before
        // the new range is examined.
        d6->setMotion(PxD6Axis::eTWIST, PxD6Motion::eLIMITED);
        d6->setTwistLimit(pair);
        if (m_Limits.min == m_Limits.max)
            d6->setMotion(PxD6Axis::eTWIST, PxD6Motion::eLOCKED);
    }
    else
        static_cast<PxRevoluteJoint*>(m_Joint)->setLimit(pair);
}

void HingeJoint::SetMotor(const JointMotor& motor)
{
    m_Motor = motor;
    if (m_UseMotor && m_UseSpring)
    {
        Cleanup();
        return;
    }
    // The motor's values reach the kit only while the motor is in use; otherwise they stay stored
    // until Create passes them on.
    if (m_Joint == nullptr || !m_UseMotor || IsD6())
        return;
    auto* revolute = static_cast<PxRevoluteJoint*>(m_Joint);
    revolute->setDriveVelocity(JointRadians(m_Motor.targetVelocity));
    revolute->setDriveForceLimit(m_Motor.force);
    revolute->setRevoluteJointFlag(PxRevoluteJointFlag::eDRIVE_FREESPIN, m_Motor.freeSpin != 0);
}

void HingeJoint::SetSpring(const JointSpring& spring)
{
    m_Spring = spring;
    if (m_UseMotor && m_UseSpring)
    {
        Cleanup();
        return;
    }
    if (m_Joint == nullptr || !m_UseSpring || !IsD6())
        return;
    auto* d6 = static_cast<PxD6Joint*>(m_Joint);
    d6->setDrive(PxD6Drive::eTWIST, PxD6JointDrive(m_Spring.spring, m_Spring.damper, kPxMaxFloat, false));
    // A unit quaternion holds half the angle: a target of 90 degrees about the twist axis, x,
    // gives (0.707, 0, 0, 0.707).
    const float half = JointRadians(m_Spring.targetPosition) * 0.5f;
    PxTransform target;
    target.q = PxQuat{std::sin(half), 0, 0, std::cos(half)};
    d6->setDrivePosition(target);
}

void HingeJoint::Create()
{
    if (m_UseMotor && m_UseSpring)
    {
        Cleanup();
        return;
    }
    // A joint of the wrong kind must go first, because the block below builds one only when
    // m_Joint is null.
    if (m_Joint != nullptr && IsD6() != m_UseSpring)
        Cleanup();
    PxPhysics* physics = PhysicsManager::GetDynamicsSDK();
    if (m_Joint == nullptr && physics != nullptr)
    {
        if (m_UseSpring)
        {
            PxD6Joint* d6 = PxD6JointCreate(*physics, OwnActor(), PxTransform(), ConnectedActorForCreation(),
                                            PxTransform());
            if (d6 != nullptr)
            {
                d6->setMotion(PxD6Axis::eX, PxD6Motion::eLOCKED);
                d6->setMotion(PxD6Axis::eY, PxD6Motion::eLOCKED);
                d6->setMotion(PxD6Axis::eZ, PxD6Motion::eLOCKED);
                d6->setMotion(PxD6Axis::eTWIST, m_UseLimits ? PxD6Motion::eLIMITED : PxD6Motion::eFREE);
                d6->setMotion(PxD6Axis::eSWING1, PxD6Motion::eLOCKED);
                d6->setMotion(PxD6Axis::eSWING2, PxD6Motion::eLOCKED);
            }
            m_Joint = d6;
        }
        else
            m_Joint = PxRevoluteJointCreate(*physics, OwnActor(), PxTransform(), ConnectedActorForCreation(),
                                            PxTransform());
    }
    if (m_Joint == nullptr)
        return;
    // The setters assign the members to themselves here and serve only to push them into the kit.
    // SetUseLimits must come before SetLimits: it makes the twist limited, and SetLimits may then
    // lock it when min equals max.
    SetUseLimits(m_UseLimits);
    SetLimits(m_Limits);
    SetUseMotor(m_UseMotor);
    SetMotor(m_Motor);
    SetUseSpring(m_UseSpring);
    SetSpring(m_Spring);
    FinalizeCreate(false);
}
