// A joint that lets the two bodies turn about the joint axis only: limited
// to an angle range, driven by a motor towards a speed, or pulled by a
// spring towards an angle. Without the spring it runs on the kit's
// revolute joint, with it on a six-axis joint; motor and spring together
// leave it without a kit joint.
#pragma once

#include "Runtime/Dynamics/Joint.h"

// Angles in degrees; bounces are kept but the kit's limit does not bounce.
struct JointLimits
{
    float min = 0;
    float minBounce = 0;
    float minHardness = 0;  // not stored
    float max = 0;
    float maxBounce = 0;
    float maxHardness = 0;  // not stored
    float contactDistance = 0;

    static const char* GetTypeString() { return "JointLimits"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(min, "min");
        transfer.Transfer(max, "max");
        transfer.Transfer(minBounce, "minBounce");
        transfer.Transfer(maxBounce, "maxBounce");
        transfer.Transfer(contactDistance, "contactDistance");
    }
};

// Stiffness, damping and the target angle in degrees.
struct JointSpring
{
    float spring = 0;
    float damper = 0;
    float targetPosition = 0;

    static const char* GetTypeString() { return "JointSpring"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(spring, "spring");
        transfer.Transfer(damper, "damper");
        transfer.Transfer(targetPosition, "targetPosition");
    }
};

// The target speed in degrees a second, the largest force, and free spin
// (the motor only speeds up).
struct JointMotor
{
    float targetVelocity = 0;
    float force = 0;
    int32_t freeSpin = 0;

    static const char* GetTypeString() { return "JointMotor"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(targetVelocity, "targetVelocity");
        transfer.Transfer(force, "force");
        transfer.Transfer(freeSpin, "freeSpin");
    }
};

class HingeJoint final : public Joint
{
public:
    static constexpr int32_t kClassID = ClassID_HingeJoint;
    using Super = Joint;
    static const ObjectTransferRedirects<HingeJoint> kTransferRedirects;
    static void RegisterClass();

    HingeJoint(MemLabelId label, ObjectCreationMode mode) : Joint(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void CheckConsistency() override;
    void Create() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void SetUseLimits(bool value);
    void SetUseMotor(bool value);
    void SetUseSpring(bool value);
    void SetLimits(const JointLimits& limits);
    void SetMotor(const JointMotor& motor);
    void SetSpring(const JointSpring& spring);
    bool GetUseLimits() const { return m_UseLimits; }
    bool GetUseMotor() const { return m_UseMotor; }
    bool GetUseSpring() const { return m_UseSpring; }
    const JointLimits& GetLimits() const { return m_Limits; }
    const JointMotor& GetMotor() const { return m_Motor; }
    const JointSpring& GetSpring() const { return m_Spring; }

private:
    bool IsD6() const;
    void ApplyLimits();

    JointLimits m_Limits;
    JointSpring m_Spring;
    JointMotor m_Motor;
    bool m_UseLimits = false;
    bool m_UseMotor = false;
    bool m_UseSpring = false;
};

void RegisterClass_HingeJoint();
