// The kit's six-axis joint almost as it is: each linear and angular axis
// locked, limited or free; a linear limit, a twist range and a swing cone
// with soft-limit springs; drives towards a target pose and velocities, per
// axis or through one spherical drive; projection; frames in world space;
// and the two bodies swapped in the kit joint.
#pragma once

#include "Runtime/Dynamics/CharacterJoint.h"
#include "Runtime/Math/Quaternion.h"

// Bit 0 of mode uses the spring as the drive's stiffness, bit 1 the damper
// as its damping.
struct JointDrive
{
    int32_t mode = 0;
    float positionSpring = 0;
    float positionDamper = 0;
    float maximumForce = 3.4028235e38f;

    static const char* GetTypeString() { return "JointDrive"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class ConfigurableJoint final : public Joint
{
public:
    static constexpr int32_t kClassID = ClassID_ConfigurableJoint;
    using Super = Joint;
    static const ObjectTransferRedirects<ConfigurableJoint> kTransferRedirects;
    static void RegisterClass();

    ConfigurableJoint(MemLabelId label, ObjectCreationMode mode) : Joint(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void CheckConsistency() override;
    void Reset() override;
    void CalculateGlobalHingeSpace(Vector3f& anchor, Vector3f& axis, Vector3f& normal) const override;
    void Create() override;
    virtual void SetSecondaryAxis(const Vector3f& axis);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Each stores its value and pushes every setting into a live joint.
    // Motions: 0 locked, 1 limited, 2 free; axes 0..2 linear, 3..5 angular.
    void SetMotion(int axis, int motion);
    void SetLinearLimit(const SoftJointLimit& limit);
    void SetAngularXLimits(const SoftJointLimit& low, const SoftJointLimit& high);
    void SetAngularYZLimits(const SoftJointLimit& y, const SoftJointLimit& z);
    void SetLimitSprings(const SoftJointLimitSpring& linear, const SoftJointLimitSpring& angularX,
                         const SoftJointLimitSpring& angularYZ);
    // Drives: 0..2 the linear ones, 3 angular x, 4 angular y-z, 5 slerp.
    void SetDrive(int index, const JointDrive& drive);
    void SetRotationDriveMode(int mode);
    void SetTargets(const Vector3f& position, const Vector3f& velocity, const Quaternionf& rotation,
                    const Vector3f& angularVelocity);
    void SetProjection(int mode, float distance, float angle);
    void SetConfiguredInWorldSpace(bool value);
    void SetSwapBodies(bool value);

    int GetMotion(int axis) const;
    const SoftJointLimit& GetLinearLimit() const { return m_LinearLimit; }
    const SoftJointLimit& GetLowAngularXLimit() const { return m_LowAngularXLimit; }
    const SoftJointLimit& GetHighAngularXLimit() const { return m_HighAngularXLimit; }
    const JointDrive& GetDrive(int index) const;
    const SoftJointLimitSpring& GetAngularXLimitSpring() const { return m_AngularXLimitSpring; }
    const SoftJointLimitSpring& GetAngularYZLimitSpring() const { return m_AngularYZLimitSpring; }
    const SoftJointLimitSpring& GetLinearLimitSpring() const { return m_LinearLimitSpring; }

protected:
    bool SwapsBodies() const override { return m_SwapBodies; }

private:
    PxD6Joint* Kit() const { return static_cast<PxD6Joint*>(m_Joint); }
    void SetupD6();
    // Create's tail: the base's with the bodies swapped when asked.
    void FinalizeCreateD6();
    void Changed();

    Vector3f m_SecondaryAxis = Vector3f(0, 1, 0);
    int32_t m_XMotion = 2;
    int32_t m_YMotion = 2;
    int32_t m_ZMotion = 2;
    int32_t m_AngularXMotion = 2;
    int32_t m_AngularYMotion = 2;
    int32_t m_AngularZMotion = 2;
    SoftJointLimitSpring m_LinearLimitSpring;
    SoftJointLimit m_LinearLimit;
    SoftJointLimitSpring m_AngularXLimitSpring;
    SoftJointLimit m_LowAngularXLimit;
    SoftJointLimit m_HighAngularXLimit;
    SoftJointLimitSpring m_AngularYZLimitSpring;
    SoftJointLimit m_AngularYLimit;
    SoftJointLimit m_AngularZLimit;
    Vector3f m_TargetPosition = Vector3f(0, 0, 0);
    Vector3f m_TargetVelocity = Vector3f(0, 0, 0);
    JointDrive m_XDrive;
    JointDrive m_YDrive;
    JointDrive m_ZDrive;
    Quaternionf m_TargetRotation = Quaternionf(0, 0, 0, 1);
    Vector3f m_TargetAngularVelocity = Vector3f(0, 0, 0);
    int32_t m_RotationDriveMode = 0;
    JointDrive m_AngularXDrive;
    JointDrive m_AngularYZDrive;
    JointDrive m_SlerpDrive;
    int32_t m_ProjectionMode = 0;
    float m_ProjectionDistance = 0.1f;
    float m_ProjectionAngle = 180;
    bool m_ConfiguredInWorldSpace = false;
    bool m_SwapBodies = false;
};

void RegisterClass_ConfigurableJoint();
