// The component that makes its game object's colliders move under
// simulation: one dynamic kit actor carrying the shapes of the colliders on
// its game object and below. It keeps the stored settings, pushes them into
// the actor, applies forces, keeps a kinematic body on its transform, and
// takes part in the manager's step (pose write-back by depth, interpolation).
#pragma once

#include <cstdint>

#include "Platform/Native/PhysicsKit/PhysicsKit.h"
#include "Platform/Native/PhysicsKit/PhysicsKitVehicle.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Containers/LinkedList.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

class Rigidbody;
struct RootMotionData;

// Between steps: the pose a body had before the last step, for interpolation.
struct RigidbodyInterpolationInfo
{
    explicit RigidbodyInterpolationInfo(Rigidbody* owner) : body(owner), node(this) {}
    Vector3f position = Vector3f(0, 0, 0);
    Quaternionf rotation = Quaternionf(0, 0, 0, 1);
    Rigidbody* body;
    // Raised when a script set the pose: not interpolated until the next step.
    int disabled = 1;
    ListNode<RigidbodyInterpolationInfo> node;
};

// Freeze flags of `m_Constraints`.
enum RigidbodyConstraints : int32_t
{
    kFreezePositionX = 2,
    kFreezePositionY = 4,
    kFreezePositionZ = 8,
    kFreezeRotationX = 16,
    kFreezeRotationY = 32,
    kFreezeRotationZ = 64,
    kFreezeAllRotations = 112,
};

class Rigidbody final : public Ludra::Component
{
public:
    static constexpr int32_t kClassID = ClassID_Rigidbody;
    using Super = Ludra::Component;
    static const ObjectTransferRedirects<Rigidbody> kTransferRedirects;
    static void RegisterClass();
    static void InitializeClass();

    static constexpr float kMinMass = 1e-7f;
    static constexpr float kMaxMass = 1e9f;

    Rigidbody(MemLabelId label, ObjectCreationMode mode);
    ~Rigidbody() override;
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void MainThreadCleanup() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void SupportedMessagesDidChange(int32_t mask) override;
    void Deactivate(DeactivateOperation operation) override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Builds or rebuilds the actor, in the scene or out of it.
    void Create(bool addToScene);
    PxRigidDynamic* GetActor() const { return m_Actor; }
    bool IsInScene() const { return m_InScene; }

    // Non-finite values from scripts are refused with the setter's error.
    void SetMass(float mass);
    float GetMass() const;
    void SetDrag(float drag);
    float GetDrag() const;
    void SetAngularDrag(float drag);
    float GetAngularDrag() const;
    void SetUseGravity(bool use);
    bool GetUseGravity() const { return m_UseGravity; }
    void SetIsKinematic(bool kinematic);
    bool GetIsKinematic() const { return m_IsKinematic; }
    void SetInterpolation(int mode);
    int GetInterpolation() const { return m_Interpolate; }
    void SetConstraints(int32_t constraints);
    int32_t GetConstraints() const { return m_Constraints; }
    void SetCollisionDetectionMode(int mode);
    int GetCollisionDetectionMode() const { return m_CollisionDetection; }
    void SetDetectCollisions(bool detect);
    bool GetDetectCollisions() const { return m_DetectCollisions; }

    void SetVelocity(const Vector3f& velocity);
    Vector3f GetVelocity() const;
    void SetAngularVelocity(const Vector3f& velocity);
    Vector3f GetAngularVelocity() const;
    void SetCenterOfMass(const Vector3f& centre);
    Vector3f GetCenterOfMass() const;
    void SetInertiaTensorRotation(const Quaternionf& rotation);
    void SetInertiaTensor(const Vector3f& tensor);
    Vector3f GetInertiaTensor() const;
    bool GetAutomaticInertia() const { return m_AutomaticInertia; }

    // Force modes 0..5 as scripts number them.
    void AddForce(const Vector3f& force, int mode = 0);
    void AddRelativeForce(const Vector3f& force, int mode = 0);
    void AddTorque(const Vector3f& torque, int mode = 0);
    void AddRelativeTorque(const Vector3f& torque, int mode = 0);

    void SetPosition(const Vector3f& position);
    Vector3f GetPosition() const;
    void SetRotation(const Quaternionf& rotation);
    Quaternionf GetRotation() const;
    void MoveRotation(const Quaternionf& rotation);

    void WakeUp();
    bool IsSleeping() const;
    void UpdateMassDistribution();
    void ApplyConstraints();
    void FetchPoseFromTransform();
    void TransformChanged(int mask);
    // The animator's root motion: a kinematic body is moved there; a dynamic
    // one takes the motion as its velocity, with as much of gravity's share
    // on its own up axis as the motion's gravity weight says.
    void ApplyRootMotionBuiltin(RootMotionData& motion);

    // The kit vehicle of the wheel colliders on this body, kept by them: the
    // vehicle, its wheels' query results and its index in the registry (-1: none).
    PxVehicleNoDrive* GetVehicle() const { return m_Vehicle; }
    PxWheelQueryResult* GetWheelQueryResults() const { return m_WheelQueryResults; }
    int GetVehicleIndex() const { return m_VehicleIndex; }
    void SetVehicle(PxVehicleNoDrive* vehicle, PxWheelQueryResult* results, int index);
    void SetVehicleIndex(int index) { m_VehicleIndex = index; }
    // The registry freed the vehicle with the scene: its results go too.
    void ForgetVehicle();
    // Sprung masses and wheel offsets again after a change of mass or centre.
    void RetuneVehicle();

    // Set while a kinematic body follows its transform: no write-back then.
    bool GetKinematicTargetFromTransform() const { return m_KinematicTargetFromTransform; }
    RigidbodyInterpolationInfo* GetInterpolationInfo() const { return m_Interpolation; }
    ListNode<Rigidbody>& GetSortedNode() { return m_SortedNode; }

private:
    void CleanupInternal(bool recreateColliders);
    void UpdateInterpolationNode();
    void UpdateSortedBody();
    void ApplyStoredSettings();
    // Every collider whose shape sits on the actor.
    template <class Function>
    void ForEachAttachedCollider(Function function) const;
    bool CanPushForces(const Vector3f& vector) const;
    PxTransform CurrentTarget() const;
    // Moves the actor at once; a kinematic body's target takes the changed part.
    void Teleport(const PxTransform& pose, bool positionChanged);
    bool RefuseRotation(const Quaternionf& rotation) const;

    float m_Mass = 1.0f;
    float m_Drag = 0.0f;
    float m_AngularDrag = 0.05f;
    bool m_UseGravity = true;
    bool m_IsKinematic = false;
    uint8_t m_Interpolate = 0;
    int32_t m_Constraints = 0;
    int32_t m_CollisionDetection = 0;

    PxRigidDynamic* m_Actor = nullptr;
    bool m_InScene = false;
    bool m_AutomaticInertia = true;
    bool m_DetectCollisions = true;
    int32_t m_AppliedCollisionDetection = 0;
    bool m_AppliedDetectCollisions = true;
    bool m_KinematicTargetFromTransform = false;
    RigidbodyInterpolationInfo* m_Interpolation = nullptr;
    ListNode<Rigidbody> m_SortedNode;
    PxVehicleNoDrive* m_Vehicle = nullptr;
    PxWheelQueryResult* m_WheelQueryResults = nullptr;
    int m_VehicleIndex = -1;
};

void RegisterClass_Rigidbody();
