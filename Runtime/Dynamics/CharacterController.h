// A collider that moves its game object as an upright capsule: Move slides
// it along geometry, up steps and within a slope limit, without forces,
// through one kit controller made by the scene's controller manager. After
// a move the new position goes to the Transform and every touched collider
// hears "OnControllerColliderHit".
#pragma once

#include "Platform/Native/PhysicsKit/PhysicsKitController.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Math/Vector2.h"

class CharacterController;
struct RootMotionData;


// One touch of a move, in the order scripts receive its values.
struct ControllerColliderHitRecord
{
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;
    Vector3f point = Vector3f(0, 0, 0);
    Vector3f normal = Vector3f(0, 0, 0);
    Vector3f moveDirection = Vector3f(0, 0, 0);
    float moveLength = 0;
};
// Makes the script object of a touch; set by the script bindings (none: the
// message carries no object).
using ControllerColliderHitMaker = ScriptingObject* (*)(const ControllerColliderHitRecord& hit);
void SetControllerColliderHitMaker(ControllerColliderHitMaker maker);
ControllerColliderHitMaker GetControllerColliderHitMaker();

class CharacterController final : public Collider
{
public:
    static constexpr int32_t kClassID = ClassID_CharacterController;
    using Super = Collider;
    static const ObjectTransferRedirects<CharacterController> kTransferRedirects;
    static void RegisterClass();
    static void InitializeClass();

    // The scene's one controller manager: made with the scene, made anew
    // with a new scene, released with the kit.
    static void CreateControllerManager(PxScene& scene);
    static void UpdateControllerManager(PxScene* scene);
    static void CleanupControllerManager();

    CharacterController(MemLabelId label, ObjectCreationMode mode) : Collider(label, mode) {}
    ~CharacterController() override;
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    void SmartReset() override;
    bool SupportsMaterial() const override { return false; }
    bool SupportsTrigger() const override { return false; }
    void SetIsTrigger(bool trigger) override;
    AABB GetBounds() const override;
    void Create(const Rigidbody* ignoreBody) override;
    void ScaleChanged() override;
    void Cleanup() override;
    void TransformChanged(int flags) override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // The kit's collision flags (1 sides, 2 above, 4 below); 0 without a controller.
    int Move(const Vector3f& displacement);
    void SetRadius(float radius);
    void SetHeight(float height);
    void SetSlopeLimit(float degrees);
    void SetStepOffset(float offset);
    void SetCenter(const Vector3f& centre);
    void SetDetectCollisions(bool detect);
    float GetRadius() const { return m_Radius; }
    float GetHeight() const { return m_Height; }
    float GetSlopeLimit() const { return m_SlopeLimit; }
    float GetStepOffset() const { return m_StepOffset; }
    float GetSkinWidth() const { return m_SkinWidth; }
    float GetMinMoveDistance() const { return m_MinMoveDistance; }
    const Vector3f& GetCenter() const { return m_Center; }
    // x: the kit radius, y: the kit's cylinder height, each at least 1e-5.
    Vector2f GetGlobalExtents() const;
    int GetCollisionFlags() const { return m_CollisionFlags; }
    const Vector3f& GetVelocity() const { return m_Velocity; }
    float GetFallSpeed() const { return m_FallSpeed; }
    void SetFallSpeed(float speed) { m_FallSpeed = speed; }
    PxController* GetController() const { return m_Controller; }
    // The animator's root motion: a move, the fall under gravity as weighted, the turn.
    void ApplyRootMotionBuiltin(RootMotionData& motion);

private:
    PxExtendedVec3 CentreInWorld() const;
    void PushExtents();

    float m_Height = 2.0f;
    float m_Radius = 0.3f;
    float m_SlopeLimit = 45.0f;
    float m_StepOffset = 0.3f;
    float m_SkinWidth = 0.08f;
    float m_MinMoveDistance = 0.001f;
    Vector3f m_Center = Vector3f(0, 0, 0);

    PxController* m_Controller = nullptr;
    bool m_DetectCollisions = true;
    float m_FallSpeed = 0;
    Vector3f m_Velocity = Vector3f(0, 0, 0);
    int m_CollisionFlags = 0;
    double m_LastMoveTime = 0;
};

void RegisterClass_CharacterController();
