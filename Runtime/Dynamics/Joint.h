// The component base of the joints: it binds its game object's rigid body to
// a connected body, or to a point of the world without one, through one kit
// joint that a subclass chooses and creates. It turns the anchor and axis
// into the kit joint's two local frames, sets the break thresholds and the
// collision between the bodies, and goes when the kit reports a break.
#pragma once

#include <cstdint>

#include "Platform/Native/PhysicsKit/PhysicsKitJoints.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/Vector3.h"

class Rigidbody;
class Transform;

// Which head a subclass's stored form begins with.
enum class JointHead
{
    kFull,          // connected body, anchor, axis, auto-configuration, connected anchor
    kWithoutAxis,   // the same without the axis
    kConnectedOnly  // the connected body alone
};

// Bits of SetupAxes: which parts of the two local frames to rebuild.
enum : int
{
    kJointRotations = 1,
    kJointPositions = 2,
    kJointFrames = 3
};

class Joint : public Ludra::Component
{
public:
    static constexpr int32_t kClassID = ClassID_Joint;
    using Super = Ludra::Component;
    static void RegisterClass();

    Joint(MemLabelId label, ObjectCreationMode mode) : Super(label, mode) {}
    ~Joint() override;
    void MainThreadCleanup() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void Deactivate(DeactivateOperation operation) override;

    virtual void SetAxis(const Vector3f& axis);
    virtual void SetAnchor(const Vector3f& anchor);
    virtual void SetConnectedAnchor(const Vector3f& anchor);
    virtual void SetAutoConfigureConnectedAnchor(bool value);
    virtual void SetEnableCollision(bool value);
    // The anchor point, the joint axis and its normal in world space.
    virtual void CalculateGlobalHingeSpace(Vector3f& anchor, Vector3f& axis, Vector3f& normal) const;
    // Makes or keeps the kit joint and pushes every setting into it.
    virtual void Create() = 0;
    // Rebuilds the frames of a live joint on an active game object.
    virtual void ApplySetupAxesToDesc(int flags);

    // The own body is refused with an error; any call re-creates an active joint.
    void SetConnectedBody(PPtr<Rigidbody> body);
    PPtr<Rigidbody> GetConnectedBody() const { return m_ConnectedBody; }
    void SetBreakForce(float force);
    void SetBreakTorque(float torque);
    float GetBreakForce() const { return m_BreakForce; }
    float GetBreakTorque() const { return m_BreakTorque; }
    void SetEnablePreprocessing(bool value);
    bool GetEnablePreprocessing() const { return m_EnablePreprocessing; }
    bool GetEnableCollision() const { return m_EnableCollision; }
    const Vector3f& GetAxis() const { return m_Axis; }
    const Vector3f& GetAnchor() const { return m_Anchor; }
    const Vector3f& GetConnectedAnchor() const { return m_ConnectedAnchor; }
    bool GetAutoConfigureConnectedAnchor() const { return m_AutoConfigureConnectedAnchor; }
    // The kit joint's force and torque of the last step; zeros without one.
    void GetCurrentForces(Vector3f& force, Vector3f& torque) const;
    PxJoint* GetKitJoint() const { return m_Joint; }

protected:
    template <class TransferFunction>
    void TransferHead(TransferFunction& transfer, JointHead head);
    template <class TransferFunction>
    void TransferTail(TransferFunction& transfer);

    // True when the kit joint holds the own body as its actor 1: the own
    // frame then is the kit's frame 1.
    virtual bool SwapsBodies() const { return false; }
    // m_Axis, or the x axis for one of no length.
    Vector3f PrimaryAxis() const;
    // The hinge space of a primary axis and a normal (made orthonormal): the
    // anchor in world space, the directions too unless given in world space.
    void FinishHingeSpace(Vector3f a, Vector3f n, bool axesInWorld, Vector3f& anchor, Vector3f& axis,
                          Vector3f& normal) const;
    // Stores a subclass's second axis and turns a live joint's frames to it.
    void StoreNormalAxis(Vector3f& stored, const Vector3f& axis);
    // The game object's own body, or null.
    Rigidbody* GetOwnBody() const;
    // The connected body's kit actor as it is: null for the world.
    PxRigidActor* ConnectedActorForCreation() const;
    // The connected body's transform while that body is active: the frame
    // the connected anchor is in. Null means the world.
    const Transform* ConnectedTransform() const;
    PxRigidActor* OwnActor() const;
    // True with a kit joint on an active game object.
    bool IsLive() const;
    void SetupAxes(int flags);
    void FinalizeCreate(bool swap);
    void Cleanup();
    // Where the connected anchor is in the world; with auto-configuration it
    // is first rewritten from the anchor.
    Vector3f CalculateGlobalConnectedAnchor(bool autoConfigure);

    PPtr<Rigidbody> m_ConnectedBody;
    Vector3f m_Anchor = Vector3f(0, 0, 0);
    Vector3f m_Axis = Vector3f(1, 0, 0);
    bool m_AutoConfigureConnectedAnchor = true;
    Vector3f m_ConnectedAnchor = Vector3f(0, 0, 0);
    float m_BreakForce = kInfinity;
    float m_BreakTorque = kInfinity;
    bool m_EnableCollision = false;
    bool m_EnablePreprocessing = true;
    PxJoint* m_Joint = nullptr;
    bool m_FramesSetUp = false;

    static constexpr float kInfinity = __builtin_huge_valf();
};

// A file's nan or infinity as 0.
inline float FiniteOrZero(float value)
{
    return __builtin_isfinite(value) ? value : 0.0f;
}

// Degrees as the kit's radians.
inline float JointRadians(float degrees)
{
    return degrees / 360.0f * 2.0f * 3.1415927f;
}
// The kit's contact distance of an angular limit pair: the given one in
// radians (at most the range when clamped), else a tenth of a radian or less
// on a small range; never below 0.2 radians.
float AngularContactDistance(float givenDegrees, float lower, float upper, bool clampToRange);

void RegisterClass_Joint();
