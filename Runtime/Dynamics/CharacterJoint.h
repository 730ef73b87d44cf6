// The ball-and-socket joint of limbs: no relative translation, a twist about
// the joint axis between a low and a high angle, and a swing of the axis
// inside an elliptical cone about the swing axis and the third axis. It
// runs on the kit's six-axis joint.
#pragma once

#include "Runtime/Dynamics/Joint.h"

// An angle in degrees (a distance for a linear limit), its bounce, and the
// distance inside the limit where the kit starts to act (degrees).
struct SoftJointLimit
{
    float limit = 0;
    float bounciness = 0;
    float contactDistance = 0;

    static const char* GetTypeString() { return "SoftJointLimit"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(limit, "limit");
        transfer.Transfer(bounciness, "bounciness");
        transfer.Transfer(contactDistance, "contactDistance");
    }
};

// What makes a limit soft.
struct SoftJointLimitSpring
{
    float spring = 0;
    float damper = 0;

    static const char* GetTypeString() { return "SoftJointLimitSpring"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(spring, "spring");
        transfer.Transfer(damper, "damper");
    }
};

// The older limit that carried its own spring: read from old files only.
struct SoftJointLimit_Ludra4
{
    float limit = 0;
    float bounciness = 0;
    float spring = 0;
    float damper = 0;

    static const char* GetTypeString() { return "SoftJointLimit"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(limit, "limit");
        transfer.Transfer(bounciness, "bounciness");
        transfer.Transfer(spring, "spring");
        transfer.Transfer(damper, "damper");
    }
};

// Both limits within [-180, 180] and the high one not below the low one
// (their angles exchanged if it was).
void ApplyTwistOrder(SoftJointLimit& low, SoftJointLimit& high);
// Old limits as new ones: the pair shares the larger spring and damper.
void ConvertOldLimitPair(const SoftJointLimit_Ludra4& a, const SoftJointLimit_Ludra4& b, SoftJointLimit& outA,
                         SoftJointLimit& outB, SoftJointLimitSpring& spring);
// Non-finite numbers become 0, negative springs and dampers too.
void SanitizeLimit(SoftJointLimit& limit);
void SanitizeSpring(SoftJointLimitSpring& spring);
// The twist order, and both swing limits within [0, 180].
void ConsistentAngularLimits(SoftJointLimit& low, SoftJointLimit& high, SoftJointLimit& swing1, SoftJointLimit& swing2);
// A projection distance of at least 0 and an angle within [0, 180]: the kit
// refuses any other tolerance and would keep its old one.
void ConsistentProjection(float& distance, float& angle);
// The kit's twist range of two stored limits: within ±177 degrees.
PxJointAngularLimitPair KitTwistRange(const SoftJointLimit& low, const SoftJointLimit& high);

class CharacterJoint final : public Joint
{
public:
    static constexpr int32_t kClassID = ClassID_CharacterJoint;
    using Super = Joint;
    static const ObjectTransferRedirects<CharacterJoint> kTransferRedirects;
    static void RegisterClass();

    CharacterJoint(MemLabelId label, ObjectCreationMode mode) : Joint(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void CheckConsistency() override;
    void Reset() override;
    void CalculateGlobalHingeSpace(Vector3f& anchor, Vector3f& axis, Vector3f& normal) const override;
    void Create() override;
    virtual void SetSwingAxis(const Vector3f& axis);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void SetLowTwistLimit(const SoftJointLimit& limit);
    void SetHighTwistLimit(const SoftJointLimit& limit);
    void SetSwing1Limit(const SoftJointLimit& limit);
    void SetSwing2Limit(const SoftJointLimit& limit);
    void SetTwistLimitSpring(const SoftJointLimitSpring& spring);
    void SetSwingLimitSpring(const SoftJointLimitSpring& spring);
    void SetEnableProjection(bool value);
    const Vector3f& GetSwingAxis() const { return m_SwingAxis; }
    const SoftJointLimit& GetLowTwistLimit() const { return m_LowTwistLimit; }
    const SoftJointLimit& GetHighTwistLimit() const { return m_HighTwistLimit; }
    const SoftJointLimit& GetSwing1Limit() const { return m_Swing1Limit; }
    const SoftJointLimit& GetSwing2Limit() const { return m_Swing2Limit; }
    const SoftJointLimitSpring& GetTwistLimitSpring() const { return m_TwistLimitSpring; }
    const SoftJointLimitSpring& GetSwingLimitSpring() const { return m_SwingLimitSpring; }

private:
    PxD6Joint* Kit() const { return static_cast<PxD6Joint*>(m_Joint); }
    void ApplyTwist(bool lowSide);
    void ApplySwing(bool firstSide);

    Vector3f m_SwingAxis = Vector3f(0, 1, 0);
    SoftJointLimitSpring m_TwistLimitSpring;
    SoftJointLimit m_LowTwistLimit;
    SoftJointLimit m_HighTwistLimit;
    SoftJointLimitSpring m_SwingLimitSpring;
    SoftJointLimit m_Swing1Limit;
    SoftJointLimit m_Swing2Limit;
    bool m_EnableProjection = false;
    float m_ProjectionDistance = 0;
    float m_ProjectionAngle = 0;
};

void RegisterClass_CharacterJoint();
