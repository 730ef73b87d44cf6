/*
 * Keeps twist and swing limits in degrees and pushes them in radians to a six-axis kit joint.
 * CheckConsistency brings stored numbers into range; Create makes the kit joint, locks its three
 * translations and then sends the settings through the public setters, so later changes take the
 * same path. The setters store their value even without a kit joint and touch the kit only while
 * m_Joint exists. The kit holds one limit pair for the twist and one cone for both swings, so the
 * setters read the present one, change their part and write it back.
 */
#include "Runtime/Dynamics/CharacterJoint.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"

namespace
{
// A nan fails both comparisons and comes out unchanged, so numbers from a file need FiniteOrZero
// before they get here.
float Clamped(float v, float low, float high)
{
    return std::min(std::max(v, low), high);
}
// The kit's swing half angle of a stored limit: between 3 and 177 degrees.
float KitSwingAngle(const SoftJointLimit& limit)
{
    // A stored 0 becomes 3 degrees and a stored 180 becomes 177. For the 0, ApplySwing locks the
    // axis afterwards.
    return JointRadians(Clamped(limit.limit, 3.0f, 177.0f));
}
}  // namespace

void ApplyTwistOrder(SoftJointLimit& low, SoftJointLimit& high)
{
    low.limit = Clamped(low.limit, -180.0f, 180.0f);
    high.limit = Clamped(high.limit, -180.0f, 180.0f);
    // Only the angles change places; bounce and contact distance stay with their side. Low 50 and
    // high 20 become 20 and 50; low 200 is first cut to 180, so with high -30 the pair ends as -30
    // and 180.
    if (high.limit < low.limit)
        std::swap(low.limit, high.limit);
}

void ConvertOldLimitPair(const SoftJointLimit_Ludra4& a, const SoftJointLimit_Ludra4& b, SoftJointLimit& outA,
                         SoftJointLimit& outB, SoftJointLimitSpring& spring)
{
    // One spring now serves both sides: old springs of 10 and 0 give 10 for the pair, and the
    // damper is chosen separately in the same way.
    spring.spring = std::max(a.spring, b.spring);
    spring.damper = std::max(a.damper, b.damper);
    // The old form had no contact distance. The 0 counts as unset in ApplySwing, which then
    // derives one from the cone.
    outA = SoftJointLimit{a.limit, a.bounciness, 0};
    outB = SoftJointLimit{b.limit, b.bounciness, 0};
}

void SanitizeLimit(SoftJointLimit& limit)
{
    limit.limit = FiniteOrZero(limit.limit);
    limit.bounciness = FiniteOrZero(limit.bounciness);
    limit.contactDistance = FiniteOrZero(limit.contactDistance);
}

void SanitizeSpring(SoftJointLimitSpring& spring)
{
    spring.spring = std::max(FiniteOrZero(spring.spring), 0.0f);
    spring.damper = std::max(FiniteOrZero(spring.damper), 0.0f);
}

void ConsistentAngularLimits(SoftJointLimit& low, SoftJointLimit& high, SoftJointLimit& swing1, SoftJointLimit& swing2)
{
    ApplyTwistOrder(low, high);
    swing1.limit = Clamped(swing1.limit, 0.0f, 180.0f);
    swing2.limit = Clamped(swing2.limit, 0.0f, 180.0f);
}

void ConsistentProjection(float& distance, float& angle)
{
    distance = std::max(FiniteOrZero(distance), 0.0f);
    angle = Clamped(FiniteOrZero(angle), 0.0f, 180.0f);
}

PxJointAngularLimitPair KitTwistRange(const SoftJointLimit& low, const SoftJointLimit& high)
{
    // Low -180 and high 70 give -177 and 70 degrees, about -3.089 and 1.222 radians. The stored
    // limits keep their full values; only the kit sees the narrower range.
    const float lower = std::max(JointRadians(low.limit), JointRadians(-177.0f));
    const float upper = std::min(JointRadians(high.limit), JointRadians(177.0f));
    return PxJointAngularLimitPair(lower, upper);
}

void CharacterJoint::RegisterClass()
{
    RegisterObjectClass<CharacterJoint>("CharacterJoint", false);
}

void RegisterClass_CharacterJoint()
{
    RegisterInitializeClassCallback(ClassID_CharacterJoint, &CharacterJoint::RegisterClass, nullptr, nullptr,
                                    nullptr);
}

template <class TransferFunction>
void CharacterJoint::Transfer(TransferFunction& transfer)
{
    // Version 2 moved spring and damper out of the four limits into one spring for the twist and
    // one for the swing.
    transfer.SetVersion(2);
    TransferHead(transfer, JointHead::kFull);
    transfer.Transfer(m_SwingAxis, "m_SwingAxis");
    bool old = false;
    // The version is asked only of SafeBinaryRead, so old data is converted on that path alone;
    // the other transfers use the present layout.
    if constexpr (std::is_same_v<TransferFunction, SafeBinaryRead>)
        old = transfer.IsOldVersion(1);
    if (old)
    {
        // The present values are filled in first, so a field that the old data lacks keeps what
        // the joint already had.
        SoftJointLimit_Ludra4 low{m_LowTwistLimit.limit, m_LowTwistLimit.bounciness, 0, 0};
        SoftJointLimit_Ludra4 high{m_HighTwistLimit.limit, m_HighTwistLimit.bounciness, 0, 0};
        SoftJointLimit_Ludra4 swing1{m_Swing1Limit.limit, m_Swing1Limit.bounciness, 0, 0};
        SoftJointLimit_Ludra4 swing2{m_Swing2Limit.limit, m_Swing2Limit.bounciness, 0, 0};
        transfer.Transfer(low, "m_LowTwistLimit");
        transfer.Transfer(high, "m_HighTwistLimit");
        transfer.Transfer(swing1, "m_Swing1Limit");
        transfer.Transfer(swing2, "m_Swing2Limit");
        // Converts only after all four limits are read, since each spring comes from two of them.
        ConvertOldLimitPair(low, high, m_LowTwistLimit, m_HighTwistLimit, m_TwistLimitSpring);
        ConvertOldLimitPair(swing1, swing2, m_Swing1Limit, m_Swing2Limit, m_SwingLimitSpring);
    }
    else
    {
        transfer.Transfer(m_TwistLimitSpring, "m_TwistLimitSpring");
        transfer.Transfer(m_LowTwistLimit, "m_LowTwistLimit");
        transfer.Transfer(m_HighTwistLimit, "m_HighTwistLimit");
        transfer.Transfer(m_SwingLimitSpring, "m_SwingLimitSpring");
        transfer.Transfer(m_Swing1Limit, "m_Swing1Limit");
        transfer.Transfer(m_Swing2Limit, "m_Swing2Limit");
    }
    transfer.Transfer(m_EnableProjection, "m_EnableProjection");
    // Pads the stream after the single bool before the floats that follow.
    transfer.Align();
    transfer.Transfer(m_ProjectionDistance, "m_ProjectionDistance");
    transfer.Transfer(m_ProjectionAngle, "m_ProjectionAngle");
    TransferTail(transfer);
}
const ObjectTransferRedirects<CharacterJoint> CharacterJoint::kTransferRedirects;

void CharacterJoint::Reset()
{
    Super::Reset();
    m_TwistLimitSpring = SoftJointLimitSpring();
    // The field initialisers leave every limit at 0, which would lock twist and swing. A reset
    // joint instead twists from -20 to 70 degrees and swings 40 degrees each way.
    m_LowTwistLimit = SoftJointLimit{-20, 0, 0};
    m_HighTwistLimit = SoftJointLimit{70, 0, 0};
    m_SwingLimitSpring = SoftJointLimitSpring();
    m_Swing1Limit = SoftJointLimit{40, 0, 0};
    m_Swing2Limit = SoftJointLimit{40, 0, 0};
    m_ProjectionDistance = 0.1f;
    m_ProjectionAngle = 180;
}

void CharacterJoint::CheckConsistency()
{
    Super::CheckConsistency();
    // Runs before the range checks below, because a nan would pass through the clamps and would
    // also make the comparison of the twist order meaningless.
    for (SoftJointLimit* limit : {&m_LowTwistLimit, &m_HighTwistLimit, &m_Swing1Limit, &m_Swing2Limit})
        SanitizeLimit(*limit);
    SanitizeSpring(m_TwistLimitSpring);
    SanitizeSpring(m_SwingLimitSpring);
    // One bad component discards the whole axis for the default y axis.
    if (!IsFiniteVector(m_SwingAxis))
        m_SwingAxis = Vector3f(0, 1, 0);
    ConsistentProjection(m_ProjectionDistance, m_ProjectionAngle);
    ConsistentAngularLimits(m_LowTwistLimit, m_HighTwistLimit, m_Swing1Limit, m_Swing2Limit);
}

void CharacterJoint::CalculateGlobalHingeSpace(Vector3f& anchor, Vector3f& axis, Vector3f& normal) const
{
    FinishHingeSpace(PrimaryAxis(), m_SwingAxis, false, anchor, axis, normal);
}

void CharacterJoint::SetSwingAxis(const Vector3f& axis)
{
    StoreNormalAxis(m_SwingAxis, axis);
}

// Both bounds come from the stored pair, which the twist order keeps
// ordered: a bound taken from the kit could be past the new other one, and
// the kit refuses a reversed range.
void CharacterJoint::ApplyTwist(bool lowSide)
{
    const SoftJointLimit& side = lowSide ? m_LowTwistLimit : m_HighTwistLimit;
    // Starts from the kit's present pair so that the stiffness and damping written by
    // SetTwistLimitSpring survive.
    PxJointAngularLimitPair pair = Kit()->getTwistLimit();
    const PxJointAngularLimitPair range = KitTwistRange(m_LowTwistLimit, m_HighTwistLimit);
    pair.lower = range.lower;
    pair.upper = range.upper;
    // The pair has a single bounce for both ends, so the side applied last decides it.
    pair.restitution = side.bounciness;
    pair.contactDistance = AngularContactDistance(side.contactDistance, pair.lower, pair.upper, false);
    // An earlier call may have left the twist locked, so it is made limited again before the range
    // is written.
    Kit()->setMotion(PxD6Axis::eTWIST, PxD6Motion::eLIMITED);
    Kit()->setTwistLimit(pair);
    // No freedom is left when both ends meet: a low and a high limit of 30 lock the twist at that
    // angle.
    if (pair.lower == pair.upper)
        Kit()->setMotion(PxD6Axis::eTWIST, PxD6Motion::eLOCKED);
}

void CharacterJoint::ApplySwing(bool firstSide)
{
    const SoftJointLimit& side = firstSide ? m_Swing1Limit : m_Swing2Limit;
    // Both swings share this cone. Only the angle of the side being applied is replaced; the other
    // angle and the spring stay as the kit has them.
    PxJointLimitCone cone = Kit()->getSwingLimit();
    (firstSide ? cone.yAngle : cone.zAngle) = KitSwingAngle(side);
    cone.restitution = side.bounciness;
    cone.contactDistance = side.contactDistance > 0 ? JointRadians(side.contactDistance)
                                                    : std::min(0.1f, 0.49f * std::min(cone.yAngle, cone.zAngle));
    cone.contactDistance = std::max(cone.contactDistance, 0.2f);
    const PxD6Axis::Enum axis = firstSide ? PxD6Axis::eSWING1 : PxD6Axis::eSWING2;
    Kit()->setMotion(axis, PxD6Motion::eLIMITED);
    Kit()->setSwingLimit(cone);
    // Tests the stored limit and not the cone's angle, which never goes below 3 degrees and so
    // cannot show that no swing is wanted.
    if (side.limit == 0)
        Kit()->setMotion(axis, PxD6Motion::eLOCKED);
}

void CharacterJoint::SetLowTwistLimit(const SoftJointLimit& limit)
{
    m_LowTwistLimit = limit;
    // A low limit set past the high one changes both stored limits: with high at 70, setting low
    // to 90 leaves low 70 and high 90. That is why ApplyTwist writes both ends whichever side was
    // set.
    ApplyTwistOrder(m_LowTwistLimit, m_HighTwistLimit);
    if (m_Joint != nullptr)
        ApplyTwist(true);
}

void CharacterJoint::SetHighTwistLimit(const SoftJointLimit& limit)
{
    m_HighTwistLimit = limit;
    ApplyTwistOrder(m_LowTwistLimit, m_HighTwistLimit);
    if (m_Joint != nullptr)
        ApplyTwist(false);
}

void CharacterJoint::SetSwing1Limit(const SoftJointLimit& limit)
{
    m_Swing1Limit = limit;
    m_Swing1Limit.limit = Clamped(limit.limit, 0.0f, 180.0f);
    if (m_Joint != nullptr)
        ApplySwing(true);
}

void CharacterJoint::SetSwing2Limit(const SoftJointLimit& limit)
{
    m_Swing2Limit = limit;
    m_Swing2Limit.limit = Clamped(limit.limit, 0.0f, 180.0f);
    if (m_Joint != nullptr)
        ApplySwing(false);
}

void CharacterJoint::SetTwistLimitSpring(const SoftJointLimitSpring& spring)
{
    m_TwistLimitSpring = SoftJointLimitSpring{std::max(spring.spring, 0.0f), std::max(spring.damper, 0.0f)};
    if (m_Joint == nullptr)
        return;
    // Changes only the spring values and the contact distance; the range is the one the limits
    // last wrote, so during creation the limits must go first.
    PxJointAngularLimitPair pair = Kit()->getTwistLimit();
    pair.stiffness = m_TwistLimitSpring.spring;
    pair.damping = m_TwistLimitSpring.damper;
    pair.contactDistance = AngularContactDistance(m_LowTwistLimit.contactDistance, pair.lower, pair.upper, false);
    Kit()->setTwistLimit(pair);
}

void CharacterJoint::SetSwingLimitSpring(const SoftJointLimitSpring& spring)
{
    m_SwingLimitSpring = SoftJointLimitSpring{std::max(spring.spring, 0.0f), std::max(spring.damper, 0.0f)};
    if (m_Joint == nullptr)
        return;
    PxJointLimitCone cone = Kit()->getSwingLimit();
    cone.stiffness = m_SwingLimitSpring.spring;
    cone.damping = m_SwingLimitSpring.damper;
    Kit()->setSwingLimit(cone);
}

void CharacterJoint::SetEnableProjection(bool value)
{
    m_EnableProjection = value;
    if (m_Joint != nullptr)
        m_Joint->setConstraintFlag(PxConstraintFlag::ePROJECTION, value);
}

void CharacterJoint::Create()
{
    PxPhysics* physics = PhysicsManager::GetDynamicsSDK();
    // The kit joint is made once. A further call on a live joint keeps it and applies all settings
    // again; without the SDK nothing is made and the stored settings wait.
    if (m_Joint == nullptr && physics != nullptr)
        m_Joint = PxD6JointCreate(*physics, OwnActor(), PxTransform(), ConnectedActorForCreation(), PxTransform());
    if (m_Joint == nullptr)
        return;
    PxD6Joint& d6 = *Kit();
    // Locking the three translations holds the two bodies together at the anchor, which leaves
    // rotation as the only motion.
    d6.setMotion(PxD6Axis::eX, PxD6Motion::eLOCKED);
    d6.setMotion(PxD6Axis::eY, PxD6Motion::eLOCKED);
    d6.setMotion(PxD6Axis::eZ, PxD6Motion::eLOCKED);
    d6.setMotion(PxD6Axis::eTWIST, PxD6Motion::eLIMITED);
    d6.setMotion(PxD6Axis::eSWING1, PxD6Motion::eLIMITED);
    d6.setMotion(PxD6Axis::eSWING2, PxD6Motion::eLIMITED);
    d6.setProjectionLinearTolerance(m_ProjectionDistance);
    d6.setProjectionAngularTolerance(JointRadians(m_ProjectionAngle));
    SetEnableProjection(m_EnableProjection);
    // The order matters: the high twist limit goes second and so gives the pair its bounce, and
    // the springs follow the limits because the twist spring works out its contact distance from
    // the range just set.
    SetLowTwistLimit(m_LowTwistLimit);
    SetHighTwistLimit(m_HighTwistLimit);
    SetSwing1Limit(m_Swing1Limit);
    SetSwing2Limit(m_Swing2Limit);
    SetTwistLimitSpring(m_TwistLimitSpring);
    SetSwingLimitSpring(m_SwingLimitSpring);
    FinalizeCreate(false);
}
