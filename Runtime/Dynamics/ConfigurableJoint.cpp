/*
 * Keeps the settings of a configurable joint and writes them to a kit D6 joint. Loaded data passes
 * through Transfer, which converts the older limit layout, and CheckConsistency, which replaces
 * values the kit would refuse. Create makes the kit joint if there is none, then runs SetupD6 for
 * motions, limits and drives and FinalizeCreateD6 for the base's part. Setters that end in Changed
 * repeat those two steps on an existing joint; without one, the values wait in the fields until
 * Create.
 */
#include "Runtime/Dynamics/ConfigurableJoint.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Dynamics/KitConversions.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"

namespace
{
float Bounded(float v, float low, float high)
{
    return std::min(std::max(v, low), high);
}

// Bit 1 of the mode lets the spring through and bit 2 the damper, so mode 1 with spring 50 and
// damper 5 gives the kit 50 and 0, and mode 3 gives both. The last argument makes the drive act as
// a force, not as an acceleration.
PxD6JointDrive KitDrive(const JointDrive& drive)
{
    return PxD6JointDrive((drive.mode & 1) != 0 ? drive.positionSpring : 0.0f,
                          (drive.mode & 2) != 0 ? drive.positionDamper : 0.0f, drive.maximumForce, false);
}

void SanitizeDrive(JointDrive& drive)
{
    // Non-finite numbers become 0 first, then negatives are raised to 0.
    drive.positionSpring = std::max(FiniteOrZero(drive.positionSpring), 0.0f);
    drive.positionDamper = std::max(FiniteOrZero(drive.positionDamper), 0.0f);
    // Written as a negated comparison so that nan is caught along with negative limits; both come
    // to mean the largest force.
    if (!(drive.maximumForce >= 0))
        drive.maximumForce = kPxMaxFloat;
}
}  // namespace

template <class TransferFunction>
void JointDrive::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(mode, "mode");
    transfer.Transfer(positionSpring, "positionSpring");
    transfer.Transfer(positionDamper, "positionDamper");
    transfer.Transfer(maximumForce, "maximumForce");
    // The stored version is asked for in the safe read alone, so other transfer types do not
    // compile this part. It must follow the reads above, since it tests the loaded mode and
    // replaces the loaded force.
    if constexpr (std::is_same_v<TransferFunction, SafeBinaryRead>)
    {
        // The first version's position drive had no force limit.
        if (transfer.IsOldVersion(1) && mode == 1)
            maximumForce = kPxMaxFloat;
    }
}

void ConfigurableJoint::RegisterClass()
{
    RegisterObjectClass<ConfigurableJoint>("ConfigurableJoint", false);
}

void RegisterClass_ConfigurableJoint()
{
    RegisterInitializeClassCallback(ClassID_ConfigurableJoint, &ConfigurableJoint::RegisterClass, []() {}, nullptr,
                                    []() {});
}

template <class TransferFunction>
void ConfigurableJoint::Transfer(TransferFunction& transfer)
{
    // Version 2 keeps springs apart from limits. Version 1 data had them together and takes the
    // branch for old data below.
    transfer.SetVersion(2);
    TransferHead(transfer, JointHead::kFull);
    transfer.Transfer(m_SecondaryAxis, "m_SecondaryAxis");
    transfer.Transfer(m_XMotion, "m_XMotion");
    transfer.Transfer(m_YMotion, "m_YMotion");
    transfer.Transfer(m_ZMotion, "m_ZMotion");
    transfer.Transfer(m_AngularXMotion, "m_AngularXMotion");
    transfer.Transfer(m_AngularYMotion, "m_AngularYMotion");
    transfer.Transfer(m_AngularZMotion, "m_AngularZMotion");
    bool old = false;
    if constexpr (std::is_same_v<TransferFunction, SafeBinaryRead>)
        old = transfer.IsOldVersion(1);
    if (old)
    {
        // Seeds an old-style limit with the object's current limit and bounciness, and 0 for its
        // other two numbers, before the stored values are read over it.
        auto from = [](const SoftJointLimit& limit) { return SoftJointLimit_Ludra4{limit.limit, limit.bounciness, 0, 0}; };
        SoftJointLimit_Ludra4 linear = from(m_LinearLimit);
        SoftJointLimit_Ludra4 low = from(m_LowAngularXLimit);
        SoftJointLimit_Ludra4 high = from(m_HighAngularXLimit);
        SoftJointLimit_Ludra4 y = from(m_AngularYLimit);
        SoftJointLimit_Ludra4 z = from(m_AngularZLimit);
        // The old records use the same field names as the new ones, but with the older struct
        // type.
        transfer.Transfer(linear, "m_LinearLimit");
        transfer.Transfer(low, "m_LowAngularXLimit");
        transfer.Transfer(high, "m_HighAngularXLimit");
        transfer.Transfer(y, "m_AngularYLimit");
        transfer.Transfer(z, "m_AngularZLimit");
        SoftJointLimit unused;
        // The linear limit has no partner, so it is passed as both halves of the pair and the
        // second result is dropped.
        ConvertOldLimitPair(linear, linear, m_LinearLimit, unused, m_LinearLimitSpring);
        // Two old limits feed one spring here: low and high share the X spring, and Y and Z share
        // the YZ spring below.
        ConvertOldLimitPair(low, high, m_LowAngularXLimit, m_HighAngularXLimit, m_AngularXLimitSpring);
        ConvertOldLimitPair(y, z, m_AngularYLimit, m_AngularZLimit, m_AngularYZLimitSpring);
    }
    else
    {
        transfer.Transfer(m_LinearLimitSpring, "m_LinearLimitSpring");
        transfer.Transfer(m_LinearLimit, "m_LinearLimit");
        transfer.Transfer(m_AngularXLimitSpring, "m_AngularXLimitSpring");
        transfer.Transfer(m_LowAngularXLimit, "m_LowAngularXLimit");
        transfer.Transfer(m_HighAngularXLimit, "m_HighAngularXLimit");
        transfer.Transfer(m_AngularYZLimitSpring, "m_AngularYZLimitSpring");
        transfer.Transfer(m_AngularYLimit, "m_AngularYLimit");
        transfer.Transfer(m_AngularZLimit, "m_AngularZLimit");
    }
    transfer.Transfer(m_TargetPosition, "m_TargetPosition");
    transfer.Transfer(m_TargetVelocity, "m_TargetVelocity");
    transfer.Transfer(m_XDrive, "m_XDrive");
    transfer.Transfer(m_YDrive, "m_YDrive");
    transfer.Transfer(m_ZDrive, "m_ZDrive");
    transfer.Transfer(m_TargetRotation, "m_TargetRotation");
    transfer.Transfer(m_TargetAngularVelocity, "m_TargetAngularVelocity");
    transfer.Transfer(m_RotationDriveMode, "m_RotationDriveMode");
    transfer.Transfer(m_AngularXDrive, "m_AngularXDrive");
    transfer.Transfer(m_AngularYZDrive, "m_AngularYZDrive");
    transfer.Transfer(m_SlerpDrive, "m_SlerpDrive");
    transfer.Transfer(m_ProjectionMode, "m_ProjectionMode");
    transfer.Transfer(m_ProjectionDistance, "m_ProjectionDistance");
    transfer.Transfer(m_ProjectionAngle, "m_ProjectionAngle");
    transfer.Transfer(m_ConfiguredInWorldSpace, "m_ConfiguredInWorldSpace");
    transfer.Transfer(m_SwapBodies, "m_SwapBodies");
    // The bools before this take single bytes, so the stream is brought back to its alignment
    // before the base's tail.
    transfer.Align();
    TransferTail(transfer);
}
const ObjectTransferRedirects<ConfigurableJoint> ConfigurableJoint::kTransferRedirects;

// Indices 0 to 2 are linear x, y, z and 3 to 5 angular x, y, z, the same order as in SetMotion.
// Any other index answers 0, which is the kit's locked motion.
int ConfigurableJoint::GetMotion(int axis) const
{
    const int32_t motions[6] = {m_XMotion, m_YMotion, m_ZMotion, m_AngularXMotion, m_AngularYMotion, m_AngularZMotion};
    return axis >= 0 && axis < 6 ? motions[axis] : 0;
}

// The order is x, y, z, angular x, angular yz, slerp. A reference has to refer to something, so an
// index out of range gives the x drive, whereas SetDrive ignores such an index.
const JointDrive& ConfigurableJoint::GetDrive(int index) const
{
    const JointDrive* drives[6] = {&m_XDrive, &m_YDrive, &m_ZDrive, &m_AngularXDrive, &m_AngularYZDrive, &m_SlerpDrive};
    return *drives[index >= 0 && index < 6 ? index : 0];
}

void ConfigurableJoint::Reset()
{
    Super::Reset();
    m_SecondaryAxis = Vector3f(0, 1, 0);
    // 2 is the kit's free motion, so a reset joint restrains no axis until a motion is changed.
    m_XMotion = m_YMotion = m_ZMotion = 2;
    m_AngularXMotion = m_AngularYMotion = m_AngularZMotion = 2;
    m_LinearLimitSpring = m_AngularXLimitSpring = m_AngularYZLimitSpring = SoftJointLimitSpring();
    m_LinearLimit = m_LowAngularXLimit = m_HighAngularXLimit = m_AngularYLimit = m_AngularZLimit = SoftJointLimit();
    m_TargetPosition = m_TargetVelocity = m_TargetAngularVelocity = Vector3f(0, 0, 0);
    m_XDrive = m_YDrive = m_ZDrive = m_AngularXDrive = m_AngularYZDrive = m_SlerpDrive = JointDrive();
    // The identity rotation, with w last.
    m_TargetRotation = Quaternionf(0, 0, 0, 1);
    m_RotationDriveMode = 0;
    m_ProjectionMode = 0;
    m_ProjectionDistance = 0.1f;
    m_ProjectionAngle = 180;
    m_ConfiguredInWorldSpace = false;
    m_SwapBodies = false;
}

// Besides the limits' own rules, stored values the kit would refuse (a
// motion outside its three, non-finite numbers, negative drive values, a
// rotation that is not a unit quaternion) read as the nearest it takes.
void ConfigurableJoint::CheckConsistency()
{
    Super::CheckConsistency();
    for (int32_t* motion : {&m_XMotion, &m_YMotion, &m_ZMotion, &m_AngularXMotion, &m_AngularYMotion,
                            &m_AngularZMotion})
    {
        // A bad motion becomes free and is not clamped to the nearest number: -1 turns into 2, not
        // 0. SetupD6 casts these numbers straight to the kit's enum, so they have to be 0, 1 or 2.
        if (*motion < 0 || *motion > 2)
            *motion = 2;
    }
    for (SoftJointLimit* limit : {&m_LinearLimit, &m_LowAngularXLimit, &m_HighAngularXLimit, &m_AngularYLimit,
                                  &m_AngularZLimit})
        SanitizeLimit(*limit);
    for (SoftJointLimitSpring* spring : {&m_LinearLimitSpring, &m_AngularXLimitSpring, &m_AngularYZLimitSpring})
        SanitizeSpring(*spring);
    for (JointDrive* drive : {&m_XDrive, &m_YDrive, &m_ZDrive, &m_AngularXDrive, &m_AngularYZDrive, &m_SlerpDrive})
        SanitizeDrive(*drive);
    // The loop compares addresses to choose the fallback. An axis needs a direction and gets (0,
    // 1, 0), while targets fall back to zero.
    for (Vector3f* v : {&m_SecondaryAxis, &m_TargetPosition, &m_TargetVelocity, &m_TargetAngularVelocity})
    {
        if (!IsFiniteVector(*v))
            *v = v == &m_SecondaryAxis ? Vector3f(0, 1, 0) : Vector3f(0, 0, 0);
    }
    // q refers to the member assigned below. The new value is complete before the assignment, so
    // reading through it is fine.
    const Quaternionf& q = m_TargetRotation;
    const bool finite = std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
    m_TargetRotation = finite ? NormalizeSafe(q) : Quaternionf(0, 0, 0, 1);
    ConsistentProjection(m_ProjectionDistance, m_ProjectionAngle);
    // Runs after SanitizeLimit. A negative distance becomes 0, which SetupD6 treats as no travel
    // at all.
    m_LinearLimit.limit = std::max(m_LinearLimit.limit, 0.0f);
    ConsistentAngularLimits(m_LowAngularXLimit, m_HighAngularXLimit, m_AngularYLimit, m_AngularZLimit);
}

void ConfigurableJoint::CalculateGlobalHingeSpace(Vector3f& anchor, Vector3f& axis, Vector3f& normal) const
{
    FinishHingeSpace(PrimaryAxis(), m_SecondaryAxis, m_ConfiguredInWorldSpace, anchor, axis, normal);
}

void ConfigurableJoint::SetSecondaryAxis(const Vector3f& axis)
{
    StoreNormalAxis(m_SecondaryAxis, axis);
}

// Writes all settings on each call, so a change to one field needs no tracking. The kit joint must
// exist, and both callers check m_Joint first. Some limits are clamped in the fields themselves,
// so a call can change what the component reports.
void ConfigurableJoint::SetupD6()
{
    PxD6Joint& d6 = *Kit();
    const auto motion = [](int32_t value) { return PxD6Motion::Enum(value); };
    // Motions come first because the limits below may turn a limited axis into a locked one.
    // Starting from the stored motions each time also makes an axis limited again once its limit
    // is no longer 0.
    d6.setMotion(PxD6Axis::eX, motion(m_XMotion));
    d6.setMotion(PxD6Axis::eY, motion(m_YMotion));
    d6.setMotion(PxD6Axis::eZ, motion(m_ZMotion));
    // The kit turns around x as twist, around y as swing 1 and around z as swing 2, so the angular
    // motions are not passed in x, y, z order.
    d6.setMotion(PxD6Axis::eSWING1, motion(m_AngularYMotion));
    d6.setMotion(PxD6Axis::eSWING2, motion(m_AngularZMotion));
    d6.setMotion(PxD6Axis::eTWIST, motion(m_AngularXMotion));

    // SetLinearLimit stores the distance as given, so negatives are raised to 0 here before the
    // test below.
    m_LinearLimit.limit = std::max(m_LinearLimit.limit, 0.0f);
    if (m_LinearLimit.limit == 0)
    {
        const PxD6Axis::Enum axes[3] = {PxD6Axis::eX, PxD6Axis::eY, PxD6Axis::eZ};
        for (PxD6Axis::Enum axis : axes)
        {
            // With no distance to travel, limited axes are locked and free ones stay free. The
            // motion is read back from the kit, where it was set above.
            if (d6.getMotion(axis) == PxD6Motion::eLIMITED)
                d6.setMotion(axis, PxD6Motion::eLOCKED);
        }
    }
    else
    {
        PxJointLinearLimit linear(m_LinearLimit.limit);
        linear.restitution = m_LinearLimit.bounciness;
        linear.bounceThreshold = 0;
        linear.stiffness = m_LinearLimitSpring.spring;
        linear.damping = m_LinearLimitSpring.damper;
        linear.contactDistance = std::max(m_LinearLimit.contactDistance > 0 ? m_LinearLimit.contactDistance : 0.01f,
                                          0.2f);
        d6.setLinearLimit(linear);
    }

    // The stored angles may span 0 to 180 degrees, but the kit's cone needs angles strictly
    // between 0 and 180, so it gets 3 to 177. A stored 0 gives a cone of 3 degrees, about 0.052
    // radians, and the checks after setSwingLimit lock that axis instead.
    m_AngularYLimit.limit = Bounded(m_AngularYLimit.limit, 0.0f, 180.0f);
    m_AngularZLimit.limit = Bounded(m_AngularZLimit.limit, 0.0f, 180.0f);
    PxJointLimitCone cone(JointRadians(Bounded(m_AngularYLimit.limit, 3.0f, 177.0f)),
                          JointRadians(Bounded(m_AngularZLimit.limit, 3.0f, 177.0f)));
    // The cone has one restitution for both swings, and it is taken from the Y limit.
    cone.restitution = m_AngularYLimit.bounciness;
    cone.bounceThreshold = 0.5f;
    cone.stiffness = m_AngularYZLimitSpring.spring;
    cone.damping = m_AngularYZLimitSpring.damper;
    cone.contactDistance = m_AngularYLimit.contactDistance > 0
                               ? JointRadians(m_AngularYLimit.contactDistance)
                               : std::min(0.1f, 0.49f * std::min(cone.yAngle, cone.zAngle));
    cone.contactDistance = std::max(cone.contactDistance, 0.2f);
    d6.setSwingLimit(cone);
    // Tests the stored limit, because the cone's own angle is never below 3 degrees.
    if (m_AngularYLimit.limit == 0 && m_AngularYMotion == PxD6Motion::eLIMITED)
        d6.setMotion(PxD6Axis::eSWING1, PxD6Motion::eLOCKED);
    if (m_AngularZLimit.limit == 0 && m_AngularZMotion == PxD6Motion::eLIMITED)
        d6.setMotion(PxD6Axis::eSWING2, PxD6Motion::eLOCKED);

    // Works on the stored limits before they are turned into the kit's range, so both stay in
    // agreement.
    ApplyTwistOrder(m_LowAngularXLimit, m_HighAngularXLimit);
    PxJointAngularLimitPair twist = KitTwistRange(m_LowAngularXLimit, m_HighAngularXLimit);
    twist.restitution = m_LowAngularXLimit.bounciness;
    twist.bounceThreshold = 0.5f;
    twist.stiffness = m_AngularXLimitSpring.spring;
    twist.damping = m_AngularXLimitSpring.damper;
    twist.contactDistance = AngularContactDistance(m_LowAngularXLimit.contactDistance, twist.lower, twist.upper, true);
    d6.setTwistLimit(twist);
    // Equal limits leave no room to turn, so a limited twist is locked. Low and high both at 30,
    // for example, lock it; a free twist is left free.
    if (m_LowAngularXLimit.limit == m_HighAngularXLimit.limit && m_AngularXMotion == PxD6Motion::eLIMITED)
        d6.setMotion(PxD6Axis::eTWIST, PxD6Motion::eLOCKED);

    d6.setDrive(PxD6Drive::eX, KitDrive(m_XDrive));
    d6.setDrive(PxD6Drive::eY, KitDrive(m_YDrive));
    d6.setDrive(PxD6Drive::eZ, KitDrive(m_ZDrive));
    // The drives of the other mode stay as they were.
    if (m_RotationDriveMode != 0)
        d6.setDrive(PxD6Drive::eSLERP, KitDrive(m_SlerpDrive));
    else
    {
        d6.setDrive(PxD6Drive::eTWIST, KitDrive(m_AngularXDrive));
        d6.setDrive(PxD6Drive::eSWING, KitDrive(m_AngularYZDrive));
    }
    // The kit transform takes the rotation first and the position second.
    d6.setDrivePosition(PxTransform{ToKit(m_TargetRotation), ToKit(m_TargetPosition)});
    d6.setDriveVelocity(ToKit(m_TargetVelocity), ToKit(m_TargetAngularVelocity));
    d6.setProjectionLinearTolerance(m_ProjectionDistance);
    // The angle is stored in degrees: the reset value of 180 becomes about 3.14.
    d6.setProjectionAngularTolerance(JointRadians(m_ProjectionAngle));
    // Mode 1 alone turns projection on; any other value clears the flag, so a later change of mode
    // also switches it off.
    d6.setConstraintFlag(PxConstraintFlag::ePROJECTION, m_ProjectionMode == 1);
}

// With the bodies swapped the base puts the own body in slot 1, and the
// frames are built for that slot whenever they are built: a pass that keeps
// the frames leaves them as they are.
void ConfigurableJoint::FinalizeCreateD6()
{
    FinalizeCreate(m_SwapBodies);
}

void ConfigurableJoint::Create()
{
    PxPhysics* physics = PhysicsManager::GetDynamicsSDK();
    // An existing joint is kept, so calling Create again just applies the settings anew. Both
    // frames start out as default transforms.
    if (m_Joint == nullptr && physics != nullptr)
        m_Joint = PxD6JointCreate(*physics, OwnActor(), PxTransform(), ConnectedActorForCreation(), PxTransform());
    // Reached with null when there is no physics SDK or the kit made no joint; the settings then
    // stay in the fields.
    if (m_Joint == nullptr)
        return;
    SetupD6();
    FinalizeCreateD6();
}

// Does nothing without a kit joint, which lets setters be called before Create.
void ConfigurableJoint::Changed()
{
    if (m_Joint != nullptr)
    {
        SetupD6();
        FinalizeCreateD6();
    }
}

void ConfigurableJoint::SetMotion(int axis, int motion)
{
    int32_t* motions[6] = {&m_XMotion, &m_YMotion, &m_ZMotion, &m_AngularXMotion, &m_AngularYMotion,
                           &m_AngularZMotion};
    // A bad axis or motion leaves the joint untouched: motion 3 is ignored here, while the same
    // number in loaded data is turned into free by CheckConsistency.
    if (axis < 0 || axis > 5 || motion < 0 || motion > 2)
        return;
    *motions[axis] = motion;
    Changed();
}

void ConfigurableJoint::SetLinearLimit(const SoftJointLimit& limit)
{
    // Stored unclamped. With a kit joint present, Changed leads to SetupD6, which turns a limit of
    // -2 into 0 in the field.
    m_LinearLimit = limit;
    Changed();
}

void ConfigurableJoint::SetAngularXLimits(const SoftJointLimit& low, const SoftJointLimit& high)
{
    m_LowAngularXLimit = low;
    m_HighAngularXLimit = high;
    // SetupD6 does this as well, but Changed skips it while there is no kit joint, and the stored
    // pair should be settled even then.
    ApplyTwistOrder(m_LowAngularXLimit, m_HighAngularXLimit);
    Changed();
}

void ConfigurableJoint::SetAngularYZLimits(const SoftJointLimit& y, const SoftJointLimit& z)
{
    // The range of 0 to 180 degrees is applied in SetupD6, so 200 becomes 180 once a kit joint
    // exists.
    m_AngularYLimit = y;
    m_AngularZLimit = z;
    Changed();
}

void ConfigurableJoint::SetLimitSprings(const SoftJointLimitSpring& linear, const SoftJointLimitSpring& angularX,
                                        const SoftJointLimitSpring& angularYZ)
{
    m_LinearLimitSpring = linear;
    m_AngularXLimitSpring = angularX;
    m_AngularYZLimitSpring = angularYZ;
    // Cleaned here because SetupD6 copies spring and damper to the kit without checking them.
    for (SoftJointLimitSpring* spring : {&m_LinearLimitSpring, &m_AngularXLimitSpring, &m_AngularYZLimitSpring})
        SanitizeSpring(*spring);
    Changed();
}

void ConfigurableJoint::SetDrive(int index, const JointDrive& drive)
{
    JointDrive* drives[6] = {&m_XDrive, &m_YDrive, &m_ZDrive, &m_AngularXDrive, &m_AngularYZDrive, &m_SlerpDrive};
    if (index < 0 || index > 5)
        return;
    *drives[index] = drive;
    // KitDrive passes the numbers on unchecked, so negative and nan values have to be removed
    // before Changed.
    SanitizeDrive(*drives[index]);
    Changed();
}

void ConfigurableJoint::SetRotationDriveMode(int mode)
{
    // 0 selects the separate twist and swing drives, and any other number the slerp drive.
    m_RotationDriveMode = mode;
    Changed();
}

void ConfigurableJoint::SetTargets(const Vector3f& position, const Vector3f& velocity, const Quaternionf& rotation,
                                   const Vector3f& angularVelocity)
{
    m_TargetPosition = position;
    m_TargetVelocity = velocity;
    // The kit expects a unit quaternion as the drive's rotation: (0, 0, 0, 2) is stored as (0, 0,
    // 0, 1).
    m_TargetRotation = NormalizeSafe(rotation);
    m_TargetAngularVelocity = angularVelocity;
    Changed();
}

void ConfigurableJoint::SetProjection(int mode, float distance, float angle)
{
    m_ProjectionMode = mode;
    m_ProjectionDistance = distance;
    m_ProjectionAngle = angle;
    // Applied to the fields at once, so they are consistent even when no kit joint exists yet.
    ConsistentProjection(m_ProjectionDistance, m_ProjectionAngle);
    Changed();
}

void ConfigurableJoint::SetConfiguredInWorldSpace(bool value)
{
    m_ConfiguredInWorldSpace = value;
    // The flag affects the hinge space and not the limits or drives, so a live joint has its
    // frames set up again without a pass through SetupD6.
    if (IsLive())
        SetupAxes(kJointFrames);
}

void ConfigurableJoint::SetSwapBodies(bool value)
{
    m_SwapBodies = value;
    // Leads to FinalizeCreateD6, which hands the new flag to the base.
    Changed();
}
