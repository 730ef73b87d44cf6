// The component that makes its game object a moving body of the 2D world:
// one dynamic or kinematic b2Body carrying the fixtures of the colliders on
// its game object and below. It keeps the stored settings, follows its
// transform, applies forces, and takes part in the manager's write-back and
// interpolation through its movement state.
#pragma once

#include <cstdint>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Containers/LinkedList.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"

class b2Body;
class Collider2D;
class Rigidbody2D;
struct RootMotionData;

enum RigidbodySleepMode2D : uint8_t
{
    kNeverSleep2D = 0,
    kStartAwake2D = 1,
    kStartAsleep2D = 2,
};

// 0 a force into the accumulators, 1 an impulse into the velocities.
enum ForceMode2D : int
{
    kForce2D = 0,
    kImpulse2D = 1,
};

struct RigidbodyPose2D
{
    Vector3f position = Vector3f(0, 0, 0);
    Quaternionf rotation = Quaternionf(0, 0, 0, 1);
};

// What the manager needs of a body between steps.
struct RigidbodyMovementState2D
{
    explicit RigidbodyMovementState2D(Rigidbody2D* owner) : node(this), body(owner) {}

    // The body's present angular velocity is kept while a turn is pending.
    void SetInterpolationState();
    void ResetLinearMoveState();
    void ResetAngularMoveState();
    // Turns the body to the target angle (radians) within one fixed step.
    void SetAngularMoveState(float targetAngle);

    ListNode<RigidbodyMovementState2D> node;
    Rigidbody2D* body;
    RigidbodyPose2D previous;
    RigidbodyPose2D lastWritten;
    RigidbodyPose2D current;
    float savedAngularVelocity = 0;
    bool writingTransform = false;
    bool interpolationValid = false;
    bool linearMovePending = false;
    bool angularMovePending = false;
};

class Rigidbody2D final : public Ludra::Component
{
public:
    static constexpr int32_t kClassID = ClassID_Rigidbody2D;
    using Super = Ludra::Component;
    static const ObjectTransferRedirects<Rigidbody2D> kTransferRedirects;
    static void RegisterClass();
    static void InitializeClass();

    Rigidbody2D(MemLabelId label, ObjectCreationMode mode);
    ~Rigidbody2D() override;
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void Deactivate(DeactivateOperation operation) override;
    void MainThreadCleanup() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void Create();
    void Cleanup(DeactivateOperation operation);
    b2Body* GetBody() const { return m_Body; }

    bool IsSleeping() const;
    bool GetSimulated() const;
    Vector2f GetVelocity() const;
    // Degrees per second.
    float GetAngularVelocity() const;
    void AddForce(const Vector2f& force, ForceMode2D mode);
    void AddRelativeForce(const Vector2f& force, ForceMode2D mode);
    // Box2D's radian units.
    void AddTorque(float torque, ForceMode2D mode);

    float GetMass() const { return m_Mass; }
    void SetMass(float mass);
    float GetLinearDrag() const { return m_LinearDrag; }
    float GetAngularDrag() const { return m_AngularDrag; }
    float GetGravityScale() const { return m_GravityScale; }
    void SetGravityScale(float scale);
    bool GetFixedAngle() const { return m_FixedAngle; }
    void SetFixedAngle(bool fixed);
    bool GetIsKinematic() const { return m_IsKinematic; }
    void SetIsKinematic(bool kinematic);
    int GetInterpolation() const { return m_Interpolate; }
    void SetInterpolation(int mode) { m_Interpolate = uint8_t(mode > 2 ? 0 : mode); }
    RigidbodySleepMode2D GetSleepMode() const { return RigidbodySleepMode2D(m_SleepingMode); }
    void SetSleepMode(RigidbodySleepMode2D mode);
    int GetCollisionDetection() const { return m_CollisionDetection; }

    // Mass overrides the body's mass update reads; no operation sets them yet.
    bool HasCustomCenterOfMass() const { return m_UseCustomCenterOfMass; }
    const Vector2f& GetCustomCenterOfMass() const { return m_CustomCenterOfMass; }
    bool HasCustomInertia() const { return m_UseCustomInertia; }
    float GetCustomInertia() const { return m_CustomInertia; }

    // The distinct colliders with fixtures on the body, appended; returns how many.
    int GetAttachedColliders(dynamic_array<Collider2D*>& colliders) const;
    void InformCollidersOfNewBody();
    // Every joint on the body re-created (destroying outside play).
    void RecreateJoints();
    // A non-finite pose: the origin, angle 0, no velocity.
    void CorrectBodyState();
    void TransformChanged(int mask);
    // An animator's root motion: the turn's twist about Z added to the body's
    // angle; for a dynamic body the move becomes its velocity (the vertical
    // part blended with the present one by the gravity weight).
    void ApplyRootMotionBuiltin(RootMotionData& data);

    // The body colliders of go attach to: go's own or the nearest active ancestor's, other than ignore.
    static Rigidbody2D* FindRigidbody(const Ludra::GameObject* go, const Rigidbody2D* ignore);

    RigidbodyMovementState2D& GetMovementState() { return m_MovementState; }
    ListNode<Rigidbody2D>& GetDepthNode() { return m_DepthNode; }

private:
    void ApplySettings();

    float m_Mass = 1.0f;
    float m_LinearDrag = 0.0f;
    float m_AngularDrag = 0.05f;
    float m_GravityScale = 1.0f;
    bool m_FixedAngle = false;
    bool m_IsKinematic = false;
    uint8_t m_Interpolate = 0;
    uint8_t m_SleepingMode = kStartAwake2D;
    uint8_t m_CollisionDetection = 0;

    bool m_UseCustomCenterOfMass = false;
    Vector2f m_CustomCenterOfMass;
    bool m_UseCustomInertia = false;
    float m_CustomInertia = 1.0f;
    b2Body* m_Body = nullptr;
    ListNode<Rigidbody2D> m_DepthNode;
    RigidbodyMovementState2D m_MovementState;
};

// The twist of q about Z, in radians: 2·atan2(q.z, q.w).
float ZAngle(const Quaternionf& q);

void RegisterClass_Rigidbody2D();
