// The five concrete 2D joints: each maps its settings onto one Box2D joint
// definition and hands it to the base's last step. The hinge and the slider
// remember their reference angle across re-creations.
#pragma once

#include "Runtime/Physics2D/Joint2D.h"

struct JointMotor2D
{
    float m_MotorSpeed = 0;  // degrees a second (the slider's too)
    float m_MaximumMotorForce = 10000;

    static const char* GetTypeString() { return "JointMotor2D"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void CheckConsistency();
};

struct JointAngleLimits2D
{
    float m_LowerAngle = 0;  // degrees
    float m_UpperAngle = 359;

    static const char* GetTypeString() { return "JointAngleLimits2D"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct JointTranslationLimits2D
{
    float m_LowerTranslation = 0;
    float m_UpperTranslation = 0;

    static const char* GetTypeString() { return "JointTranslationLimits2D"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// Version 2; the first version stored the axis as a vector (m_LocalAxis).
struct JointSuspension2D
{
    float m_DampingRatio = 0.7f;
    float m_Frequency = 2.0f;
    float m_Angle = 90;  // degrees

    static const char* GetTypeString() { return "JointSuspension2D"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// Rigid at m_Distance, or with m_MaxDistanceOnly a rope that may shorten.
class DistanceJoint2D final : public AnchoredJoint2D
{
public:
    static constexpr int32_t kClassID = ClassID_DistanceJoint2D;
    using Super = AnchoredJoint2D;
    static const ObjectTransferRedirects<DistanceJoint2D> kTransferRedirects;
    static void RegisterClass();

    DistanceJoint2D(MemLabelId label, ObjectCreationMode mode) : AnchoredJoint2D(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void CheckConsistency() override;
    void Reset() override;
    void Create() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    float GetDistance() const { return m_Distance; }
    void SetDistance(float distance);
    void SetMaxDistanceOnly(bool only);

private:
    float m_Distance = 1;
    bool m_MaxDistanceOnly = false;
};

// A spring towards m_Distance, its stiffness and damping from frequency and
// damping ratio with the bodies' masses at creation; frequency 0 is rigid.
class SpringJoint2D final : public AnchoredJoint2D
{
public:
    static constexpr int32_t kClassID = ClassID_SpringJoint2D;
    using Super = AnchoredJoint2D;
    static const ObjectTransferRedirects<SpringJoint2D> kTransferRedirects;
    static void RegisterClass();

    SpringJoint2D(MemLabelId label, ObjectCreationMode mode) : AnchoredJoint2D(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void CheckConsistency() override;
    void Reset() override;
    void Create() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void SetDistance(float distance);
    float GetDampingRatio() const { return m_DampingRatio; }
    void SetDampingRatio(float ratio);
    void SetFrequency(float frequency);

private:
    float m_Distance = 1;
    float m_DampingRatio = 0;
    float m_Frequency = 1;
};

// The hinge's and slider's memory of the bodies' relative turn: valid from
// the first cleanup of a live joint until a cleanup that destroys.
struct ReferenceAngle2D
{
    float angle = 0;  // radians
    bool valid = false;
};

class HingeJoint2D final : public AnchoredJoint2D
{
public:
    static constexpr int32_t kClassID = ClassID_HingeJoint2D;
    using Super = AnchoredJoint2D;
    static const ObjectTransferRedirects<HingeJoint2D> kTransferRedirects;
    static void RegisterClass();

    HingeJoint2D(MemLabelId label, ObjectCreationMode mode) : AnchoredJoint2D(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void CheckConsistency() override;
    void Reset() override;
    void Create() override;
    void Cleanup(bool destroying) override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void SetUseMotor(bool use);
    void SetMotor(const JointMotor2D& motor);
    void SetUseLimits(bool use);
    void SetLimits(const JointAngleLimits2D& limits);

private:
    bool m_UseMotor = false;
    JointMotor2D m_Motor;
    bool m_UseLimits = false;
    JointAngleLimits2D m_AngleLimits;
    ReferenceAngle2D m_Reference;
};

// Version 2; the first version's angle was 90° less.
class SliderJoint2D final : public AnchoredJoint2D
{
public:
    static constexpr int32_t kClassID = ClassID_SliderJoint2D;
    using Super = AnchoredJoint2D;
    static const ObjectTransferRedirects<SliderJoint2D> kTransferRedirects;
    static void RegisterClass();

    SliderJoint2D(MemLabelId label, ObjectCreationMode mode) : AnchoredJoint2D(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void CheckConsistency() override;
    void Reset() override;
    void Create() override;
    void Cleanup(bool destroying) override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    float GetAngle() const { return m_Angle; }
    void SetAngle(float degrees);
    void SetUseMotor(bool use);
    void SetMotor(const JointMotor2D& motor);
    void SetUseLimits(bool use);
    const JointTranslationLimits2D& GetLimits() const { return m_TranslationLimits; }
    void SetLimits(const JointTranslationLimits2D& limits);

private:
    float m_Angle = 0;
    bool m_UseMotor = false;
    JointMotor2D m_Motor;
    bool m_UseLimits = false;
    JointTranslationLimits2D m_TranslationLimits;
    ReferenceAngle2D m_Reference;
};

// A wheel on a suspension along an axis of body A; only ever between two bodies.
class WheelJoint2D final : public AnchoredJoint2D
{
public:
    static constexpr int32_t kClassID = ClassID_WheelJoint2D;
    using Super = AnchoredJoint2D;
    static const ObjectTransferRedirects<WheelJoint2D> kTransferRedirects;
    static void RegisterClass();

    WheelJoint2D(MemLabelId label, ObjectCreationMode mode) : AnchoredJoint2D(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void CheckConsistency() override;
    void Reset() override;
    void Create() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    const JointSuspension2D& GetSuspension() const { return m_Suspension; }
    void SetSuspension(const JointSuspension2D& suspension);
    void SetUseMotor(bool use);
    void SetMotor(const JointMotor2D& motor);

private:
    JointSuspension2D m_Suspension;
    bool m_UseMotor = false;
    JointMotor2D m_Motor;
};

void RegisterClass_Joints2D();
