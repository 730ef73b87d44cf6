/*
 * Turns the settings of the five concrete 2D joint components into Box2D joint definitions. A
 * setter stores a bounded value and calls SettingsChanged, which rebuilds a live joint: Cleanup
 * destroys the old one and Create fills a fresh definition. Each Create stops early when CanCreate
 * refuses, takes the scaled anchors and hands over to FinalizeCreateJoint as its last step. Loaded
 * values arrive through Transfer without bounds, and CheckConsistency brings them into range.
 * Hinge and slider also carry the bodies' reference angle from one Box2D joint to the next, so
 * that a rebuild does not move the zero of their angle.
 */
#include "Runtime/Physics2D/Joints2D.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Physics2D/Box2DAdapter.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"

namespace
{
constexpr float kPi = 3.14159265f;
// The largest magnitude a setting may have; every clamp here uses it except those of the damping
// ratios, which end at 1.
constexpr float kBound = 1000000.0f;

// The current relative turn of the bodies, B's angle less A's.
float RelativeAngle(const b2Body* a, const b2Body* b)
{
    // In radians. A missing body gives 0, so a caller may pass what FetchBodyA and FetchBodyB
    // return unchecked.
    return a != nullptr && b != nullptr ? b->GetAngle() - a->GetAngle() : 0.0f;
}

// A remembered angle wins over the current pose. If a joint was made at 30 degrees between the
// bodies and B turned by 40 more while it was disabled, the new joint still gets 30 and not 70, so
// its limits mean the same as before.
float ReferenceOr(const ReferenceAngle2D& reference, const b2Body* a, const b2Body* b)
{
    return reference.valid ? reference.angle : RelativeAngle(a, b);
}

// Must run while the Box2D joint still exists. On destruction the angle is forgotten; with a live
// joint it is taken from there. With no joint and no destruction the earlier angle stays, which
// matters because ReCreate runs Cleanup even when there is nothing to destroy. The cast is
// unchecked, so Joint must be the Box2D class that the component's Create makes.
template <class Joint>
void Remember(ReferenceAngle2D& reference, b2Joint* joint, bool destroying)
{
    if (destroying)
        reference.valid = false;
    else if (joint != nullptr)
        reference = ReferenceAngle2D{static_cast<Joint*>(joint)->GetReferenceAngle(), true};
}

// Applied to the definition only: 90 and -90 go to Box2D as -90 and 90, while the component keeps
// its values as they were set.
void Ascending(float& low, float& high)
{
    if (low > high)
        std::swap(low, high);
}

// A rigid length between the anchors, or at most that length.
void SetLength(b2DistanceJointDef& definition, float length, bool atMost)
{
    // Equal minimum and maximum make Box2D hold the length rigidly. With atMost and a length of 2
    // the anchors may be anywhere from 0 to 2 apart. Stiffness 0 keeps the spring out of both
    // cases.
    definition.length = length;
    definition.minLength = atMost ? 0.0f : length;
    definition.maxLength = length;
    definition.stiffness = 0;
    definition.damping = 0;
}
}  // namespace

// --- Sub-structures ---

template <class TransferFunction>
void JointMotor2D::Transfer(TransferFunction& transfer)
{
    // The names and their order are the stored format. The speed is in degrees, and each Create
    // converts it to radians.
    transfer.Transfer(m_MotorSpeed, "m_MotorSpeed");
    transfer.Transfer(m_MaximumMotorForce, "m_MaximumMotorForce");
}

// The speed may be negative, to drive the other way, but the force may not. The second argument is
// the value to fall back on, here the default.
void JointMotor2D::CheckConsistency()
{
    m_MotorSpeed = ClampedOr(m_MotorSpeed, 0, -kBound, kBound);
    m_MaximumMotorForce = ClampedOr(m_MaximumMotorForce, 10000, 0, kBound);
}

template <class TransferFunction>
void JointAngleLimits2D::Transfer(TransferFunction& transfer)
{
    // The two are stored as given, even when the lower is above the upper.
    transfer.Transfer(m_LowerAngle, "m_LowerAngle");
    transfer.Transfer(m_UpperAngle, "m_UpperAngle");
}

template <class TransferFunction>
void JointTranslationLimits2D::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_LowerTranslation, "m_LowerTranslation");
    transfer.Transfer(m_UpperTranslation, "m_UpperTranslation");
}

template <class TransferFunction>
void JointSuspension2D::Transfer(TransferFunction& transfer)
{
    // Version 2 stores an angle where version 1 stored an axis vector.
    transfer.SetVersion(2);
    transfer.Transfer(m_DampingRatio, "m_DampingRatio");
    transfer.Transfer(m_Frequency, "m_Frequency");
    // Only the reader that follows a stored type tree can meet the old form, so the conversion is
    // compiled for it alone.
    if constexpr (std::is_same_v<TransferFunction, SafeBinaryRead>)
    {
        if (transfer.IsVersionSmallerOrEqual(1))
        {
            Vector2f axis(0, 0);
            transfer.Transfer(axis, "m_LocalAxis");
            // From axis to degrees: (0, 1) has an atan2 of pi / 2, and times 0.5 / pi * 360 that
            // is 90; (1, 0) gives 0. An axis that is not finite becomes the default of 90.
            m_Angle = std::isfinite(axis.x) && std::isfinite(axis.y)
                          ? std::atan2(axis.y, axis.x) * 0.5f / kPi * 360.0f
                          : 90.0f;
            // Leaves before the current field is transferred, so the converted angle stands.
            return;
        }
    }
    transfer.Transfer(m_Angle, "m_Angle");
}

// --- Distance ---

void DistanceJoint2D::RegisterClass()
{
    RegisterObjectClass<DistanceJoint2D>("DistanceJoint2D", false);
}

template <class TransferFunction>
void DistanceJoint2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Distance, "m_Distance");
    transfer.Transfer(m_MaxDistanceOnly, "m_MaxDistanceOnly");
    // Pads after the bool, as after the other bools in these layouts, so that what follows starts
    // aligned. Reading and writing must pad at the same places.
    transfer.Align();
}
const ObjectTransferRedirects<DistanceJoint2D> DistanceJoint2D::kTransferRedirects;

void DistanceJoint2D::Reset()
{
    Super::Reset();
    m_Distance = 1;
    m_MaxDistanceOnly = false;
}

void DistanceJoint2D::CheckConsistency()
{
    Super::CheckConsistency();
    // A stored distance falls back to the 1 that Reset gives; 0.001 is raised to 0.005.
    m_Distance = ClampedOr(m_Distance, 1, 0.005f, kBound);
}

void DistanceJoint2D::SetDistance(float distance)
{
    // Here the fallback is the current value, so an unusable argument leaves the setting as it
    // was. The other setters of single numbers do the same.
    m_Distance = ClampedOr(distance, m_Distance, 0.005f, kBound);
    SettingsChanged();
}

void DistanceJoint2D::SetMaxDistanceOnly(bool only)
{
    m_MaxDistanceOnly = only;
    SettingsChanged();
}

void DistanceJoint2D::Create()
{
    if (!CanCreate())
        return;
    b2DistanceJointDef definition;
    SetLength(definition, m_Distance, m_MaxDistanceOnly);
    ScaledAnchors(definition.localAnchorA, definition.localAnchorB);
    // Box2D has one joint type for both cases, so the kind passed here is the only thing that
    // tells a rope from a rigid distance.
    FinalizeCreateJoint(definition, m_MaxDistanceOnly ? kRopeJoint2D : kDistanceJoint2D);
}

// --- Spring ---

void SpringJoint2D::RegisterClass()
{
    RegisterObjectClass<SpringJoint2D>("SpringJoint2D", false);
}

template <class TransferFunction>
void SpringJoint2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Distance, "m_Distance");
    transfer.Transfer(m_DampingRatio, "m_DampingRatio");
    transfer.Transfer(m_Frequency, "m_Frequency");
}
const ObjectTransferRedirects<SpringJoint2D> SpringJoint2D::kTransferRedirects;

void SpringJoint2D::Reset()
{
    Super::Reset();
    m_Distance = 1;
    m_DampingRatio = 0;
    // A fresh spring is soft; a frequency of 0 would make it rigid.
    m_Frequency = 1;
}

void SpringJoint2D::CheckConsistency()
{
    Super::CheckConsistency();
    m_Distance = ClampedOr(m_Distance, 1, 0.005f, kBound);
    // From 0, no damping, to 1, critical damping.
    m_DampingRatio = ClampedOr(m_DampingRatio, 0, 0, 1);
    m_Frequency = ClampedOr(m_Frequency, 1, 0, kBound);
}

void SpringJoint2D::SetDistance(float distance)
{
    m_Distance = ClampedOr(distance, m_Distance, 0.005f, kBound);
    SettingsChanged();
}

void SpringJoint2D::SetDampingRatio(float ratio)
{
    m_DampingRatio = ClampedOr(ratio, m_DampingRatio, 0, 1);
    SettingsChanged();
}

void SpringJoint2D::SetFrequency(float frequency)
{
    // Zero is allowed and is a case of its own in Create.
    m_Frequency = ClampedOr(frequency, m_Frequency, 0, kBound);
    SettingsChanged();
}

void SpringJoint2D::Create()
{
    if (!CanCreate())
        return;
    b2DistanceJointDef definition;
    // Box2D 2.4.1 solves stiffness 0 between open limits as no spring at
    // all: frequency 0 is the rigid joint instead.
    SetLength(definition, m_Distance, false);
    if (m_Frequency > 0)
    {
        // The limits are opened so that only the spring acts; left equal, they would hold the
        // length rigidly whatever the stiffness.
        definition.minLength = 0;
        definition.maxLength = FLT_MAX;
        // The stiffness depends on the masses, so both bodies are needed before the joint exists.
        // Two bodies of 1 kg count as 0.5 kg together, and at frequency 1 the stiffness is 0.5 *
        // (2 * pi)^2, about 19.7. It is fixed at this moment: a later change of mass has no effect
        // on it until the joint is rebuilt. A missing body only skips the calculation, and the
        // definition still goes to FinalizeCreateJoint.
        const b2Body* a = FetchBodyA();
        const b2Body* b = FetchBodyB();
        if (a != nullptr && b != nullptr)
            b2LinearStiffness(definition.stiffness, definition.damping, m_Frequency, m_DampingRatio, a, b);
    }
    ScaledAnchors(definition.localAnchorA, definition.localAnchorB);
    FinalizeCreateJoint(definition, kDistanceJoint2D);
}

// --- Hinge ---

void HingeJoint2D::RegisterClass()
{
    RegisterObjectClass<HingeJoint2D>("HingeJoint2D", false);
}

// The reference angle is not part of the stored data, so a freshly loaded hinge measures it from
// the bodies at its first Create.
template <class TransferFunction>
void HingeJoint2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_UseMotor, "m_UseMotor");
    transfer.Align();
    transfer.Transfer(m_Motor, "m_Motor");
    transfer.Transfer(m_UseLimits, "m_UseLimits");
    transfer.Align();
    transfer.Transfer(m_AngleLimits, "m_AngleLimits");
}
const ObjectTransferRedirects<HingeJoint2D> HingeJoint2D::kTransferRedirects;

void HingeJoint2D::Reset()
{
    Super::Reset();
    m_UseMotor = false;
    m_Motor = JointMotor2D();
    m_UseLimits = false;
    m_AngleLimits = JointAngleLimits2D();
}

void HingeJoint2D::CheckConsistency()
{
    Super::CheckConsistency();
    m_Motor.CheckConsistency();
    m_AngleLimits.m_LowerAngle = ClampedOr(m_AngleLimits.m_LowerAngle, 0, -kBound, kBound);
    // The order of the limits is not enforced here; Create sorts them on the way to Box2D.
    m_AngleLimits.m_UpperAngle = ClampedOr(m_AngleLimits.m_UpperAngle, 359, -kBound, kBound);
}

void HingeJoint2D::SetUseMotor(bool use)
{
    m_UseMotor = use;
    SettingsChanged();
}

void HingeJoint2D::SetMotor(const JointMotor2D& motor)
{
    m_Motor = motor;
    m_Motor.CheckConsistency();
    SettingsChanged();
}

void HingeJoint2D::SetUseLimits(bool use)
{
    m_UseLimits = use;
    SettingsChanged();
}

void HingeJoint2D::SetLimits(const JointAngleLimits2D& limits)
{
    m_AngleLimits = limits;
    // Must come before the rebuild, which reads the stored limits. The old limits are already
    // overwritten, so an unusable one falls back to its default and not to its earlier value.
    CheckConsistency();
    SettingsChanged();
}

void HingeJoint2D::Create()
{
    if (!CanCreate())
        return;
    b2RevoluteJointDef definition;
    definition.enableMotor = m_UseMotor;
    // Box2D works in radians: a speed of 57.29578 becomes 1.
    definition.motorSpeed = m_Motor.m_MotorSpeed * kDegreesToRadians;
    definition.maxMotorTorque = m_Motor.m_MaximumMotorForce;
    definition.enableLimit = m_UseLimits;
    definition.lowerAngle = m_AngleLimits.m_LowerAngle * kDegreesToRadians;
    definition.upperAngle = m_AngleLimits.m_UpperAngle * kDegreesToRadians;
    Ascending(definition.lowerAngle, definition.upperAngle);
    // Limits are measured from this angle, so it has to survive rebuilds.
    definition.referenceAngle = ReferenceOr(m_Reference, FetchBodyA(), FetchBodyB());
    ScaledAnchors(definition.localAnchorA, definition.localAnchorB);
    FinalizeCreateJoint(definition, kRevoluteJoint2D);
}

// The angle is read first because the base destroys the joint that holds it.
void HingeJoint2D::Cleanup(bool destroying)
{
    Remember<b2RevoluteJoint>(m_Reference, GetJoint(), destroying);
    Super::Cleanup(destroying);
}

// --- Slider ---

void SliderJoint2D::RegisterClass()
{
    RegisterObjectClass<SliderJoint2D>("SliderJoint2D", false);
}

template <class TransferFunction>
void SliderJoint2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // Version 1 measured the angle from a direction 90 degrees away, which the end of this method
    // makes up for.
    transfer.SetVersion(2);
    transfer.Transfer(m_Angle, "m_Angle");
    transfer.Transfer(m_UseMotor, "m_UseMotor");
    transfer.Align();
    transfer.Transfer(m_Motor, "m_Motor");
    transfer.Transfer(m_UseLimits, "m_UseLimits");
    transfer.Align();
    transfer.Transfer(m_TranslationLimits, "m_TranslationLimits");
    if constexpr (std::is_same_v<TransferFunction, SafeBinaryRead>)
    {
        // A stored 0 becomes 90. The sum is not wrapped: 300 becomes 390, which is the same
        // direction and within the bounds.
        if (transfer.IsVersionSmallerOrEqual(1))
            m_Angle += 90;
    }
}
const ObjectTransferRedirects<SliderJoint2D> SliderJoint2D::kTransferRedirects;

void SliderJoint2D::Reset()
{
    Super::Reset();
    m_Angle = 0;
    m_UseMotor = false;
    m_Motor = JointMotor2D();
    m_UseLimits = false;
    m_TranslationLimits = JointTranslationLimits2D();
}

void SliderJoint2D::CheckConsistency()
{
    Super::CheckConsistency();
    m_Angle = ClampedOr(m_Angle, 0, -kBound, kBound);
    m_Motor.CheckConsistency();
    JointTranslationLimits2D& limits = m_TranslationLimits;
    limits.m_LowerTranslation = ClampedOr(limits.m_LowerTranslation, 0, -kBound, kBound);
    limits.m_UpperTranslation = ClampedOr(limits.m_UpperTranslation, 0, -kBound, kBound);
    // The upper limit is raised to the lower one, so (2, 1) becomes (2, 2). This comes after both
    // clamps, so that max compares two usable numbers.
    limits.m_UpperTranslation = std::max(limits.m_UpperTranslation, limits.m_LowerTranslation);
}

void SliderJoint2D::SetAngle(float degrees)
{
    m_Angle = ClampedOr(degrees, m_Angle, -kBound, kBound);
    SettingsChanged();
}

void SliderJoint2D::SetUseMotor(bool use)
{
    m_UseMotor = use;
    SettingsChanged();
}

void SliderJoint2D::SetMotor(const JointMotor2D& motor)
{
    m_Motor = motor;
    m_Motor.CheckConsistency();
    SettingsChanged();
}

void SliderJoint2D::SetUseLimits(bool use)
{
    m_UseLimits = use;
    SettingsChanged();
}

void SliderJoint2D::SetLimits(const JointTranslationLimits2D& limits)
{
    m_TranslationLimits = limits;
    // Mends the limits before the rebuild reads them, and puts them in order as well.
    CheckConsistency();
    SettingsChanged();
}

void SliderJoint2D::Create()
{
    if (!CanCreate())
        return;
    b2PrismaticJointDef definition;
    const float angle = m_Angle * kDegreesToRadians;
    // A unit axis in body A's own frame, so it turns with the body: 0 degrees is (1, 0) and 90 is
    // (0, 1).
    definition.localAxisA.Set(std::cos(angle), std::sin(angle));
    definition.referenceAngle = ReferenceOr(m_Reference, FetchBodyA(), FetchBodyB());
    definition.enableMotor = m_UseMotor;
    // The same conversion as for a hinge, though Box2D takes this as a linear speed: 57.29578
    // slides at 1 unit per second.
    definition.motorSpeed = m_Motor.m_MotorSpeed * kDegreesToRadians;
    definition.maxMotorForce = m_Motor.m_MaximumMotorForce;
    definition.enableLimit = m_UseLimits;
    definition.lowerTranslation = m_TranslationLimits.m_LowerTranslation;
    definition.upperTranslation = m_TranslationLimits.m_UpperTranslation;
    Ascending(definition.lowerTranslation, definition.upperTranslation);
    ScaledAnchors(definition.localAnchorA, definition.localAnchorB);
    FinalizeCreateJoint(definition, kPrismaticJoint2D);
}

// As with the hinge, the angle must be read before the base destroys the joint. The class named
// here must match the definition used in Create.
void SliderJoint2D::Cleanup(bool destroying)
{
    Remember<b2PrismaticJoint>(m_Reference, GetJoint(), destroying);
    Super::Cleanup(destroying);
}

// --- Wheel ---

void WheelJoint2D::RegisterClass()
{
    RegisterObjectClass<WheelJoint2D>("WheelJoint2D", false);
}

template <class TransferFunction>
void WheelJoint2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Suspension, "m_Suspension");
    transfer.Transfer(m_UseMotor, "m_UseMotor");
    transfer.Align();
    transfer.Transfer(m_Motor, "m_Motor");
}
const ObjectTransferRedirects<WheelJoint2D> WheelJoint2D::kTransferRedirects;

void WheelJoint2D::Reset()
{
    Super::Reset();
    // The suspension's own defaults match the fallbacks in CheckConsistency: damping ratio 0.7,
    // frequency 2, angle 90.
    m_Suspension = JointSuspension2D();
    m_UseMotor = false;
    m_Motor = JointMotor2D();
}

void WheelJoint2D::CheckConsistency()
{
    Super::CheckConsistency();
    m_Suspension.m_DampingRatio = ClampedOr(m_Suspension.m_DampingRatio, 0.7f, 0, 1);
    m_Suspension.m_Frequency = ClampedOr(m_Suspension.m_Frequency, 2, 0, kBound);
    m_Suspension.m_Angle = ClampedOr(m_Suspension.m_Angle, 90, -kBound, kBound);
    m_Motor.CheckConsistency();
}

void WheelJoint2D::SetSuspension(const JointSuspension2D& suspension)
{
    m_Suspension = suspension;
    // Bounds all three suspension values before the rebuild; an unusable one gets its default.
    CheckConsistency();
    SettingsChanged();
}

void WheelJoint2D::SetUseMotor(bool use)
{
    m_UseMotor = use;
    SettingsChanged();
}

void WheelJoint2D::SetMotor(const JointMotor2D& motor)
{
    m_Motor = motor;
    m_Motor.CheckConsistency();
    SettingsChanged();
}

void WheelJoint2D::Create()
{
    // Never to the ground: a wheel needs a connected body on an active object.
    const Rigidbody2D* connected = m_ConnectedRigidBody;
    // The connected body is tested first, so without one the method ends before CanCreate is asked
    // and nothing is logged.
    if (connected == nullptr || !CanCreate())
        return;
    b2WheelJointDef definition;
    definition.enableMotor = m_UseMotor;
    definition.motorSpeed = m_Motor.m_MotorSpeed * kDegreesToRadians;
    definition.maxMotorTorque = m_Motor.m_MaximumMotorForce;
    const b2Body* a = FetchBodyA();
    const b2Body* b = FetchBodyB();
    // Frequency 0 gives stiffness 0, which for a wheel means no spring along the axis, not a rigid
    // joint as in SpringJoint2D. As there, the masses count at the moment of creation.
    if (a != nullptr && b != nullptr)
        b2LinearStiffness(definition.stiffness, definition.damping, m_Suspension.m_Frequency,
                          m_Suspension.m_DampingRatio, a, b);
    // 90 degrees gives pi / 2 and so the axis (0, 1) in body A's frame. A wheel turns freely and
    // its definition has no reference angle, so this class needs no Cleanup of its own.
    const float angle = m_Suspension.m_Angle / 360.0f * 2.0f * kPi;
    definition.localAxisA.Set(std::cos(angle), std::sin(angle));
    ScaledAnchors(definition.localAnchorA, definition.localAnchorB);
    FinalizeCreateJoint(definition, kWheelJoint2D);
}

// Covers just the five concrete joints; the two base classes have registration functions of their
// own, declared in Joint2D.h.
void RegisterClass_Joints2D()
{
    RegisterInitializeClassCallback(ClassID_SpringJoint2D, &SpringJoint2D::RegisterClass, nullptr, nullptr, nullptr);
    RegisterInitializeClassCallback(ClassID_DistanceJoint2D, &DistanceJoint2D::RegisterClass, nullptr, nullptr,
                                    nullptr);
    RegisterInitializeClassCallback(ClassID_HingeJoint2D, &HingeJoint2D::RegisterClass, nullptr, nullptr, nullptr);
    RegisterInitializeClassCallback(ClassID_SliderJoint2D, &SliderJoint2D::RegisterClass, nullptr, nullptr, nullptr);
    RegisterInitializeClassCallback(ClassID_WheelJoint2D, &WheelJoint2D::RegisterClass, nullptr, nullptr, nullptr);
}
