// The component base of every 3D collider: one kit shape while its game
// object is active and the collider enabled, on the actor of the rigid body
// on its game object or the nearest ancestor, or else on a static actor of
// its own. It sets the shape's flags, filter words and material and follows
// transform, layer and scale changes; subclasses supply the geometry and its
// pose offset.
#pragma once

#include <cstdint>
#include <vector>

#include "Platform/Native/PhysicsKit/PhysicsKit.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Matrix4x4.h"

class PhysicMaterial;
class Rigidbody;
class Transform;

class Collider : public Component
{
public:
    static constexpr int32_t kClassID = ClassID_Collider;
    using Super = Component;
    static void RegisterClass();
    static void InitializeClass();

    // Set by colliders themselves on a transform change their own centre or size made.
    static constexpr int kChangedByCollider = int(0x80000000u);

    Collider(MemLabelId label, ObjectCreationMode mode);
    ~Collider() override;
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void SupportedMessagesDidChange(int32_t mask) override;
    void Deactivate(DeactivateOperation operation) override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static const ObjectTransferRedirects<Collider> kTransferRedirects;

    virtual void SetEnabled(bool enabled);
    virtual bool SupportsMaterial() const { return true; }
    virtual bool SupportsTrigger() const { return true; }
    virtual void SetIsTrigger(bool trigger);
    virtual bool GetIsTrigger() const { return m_IsTrigger; }
    // The body whose actor carries the shape; null without a shape or on a static actor.
    virtual Rigidbody* GetRigidbody() const;
    virtual AABB GetBounds() const;
    // Makes the geometry and calls FinalizeCreate.
    virtual void Create(const Rigidbody* ignoreBody) = 0;
    virtual void ScaleChanged() = 0;
    virtual void Cleanup();
    // Cleanup, and the physics reports forget the collider.
    void ReleaseShape();
    virtual void ReCreate();
    virtual void CreatePhysXObjIfNeeded();
    virtual void GetPositionAndRotation(const Transform& transform, Matrix4x4f& frame) const;
    virtual void TransformChanged(int flags);
    virtual void FetchPoseFromTransform();

    bool GetEnabled() const { return m_Enabled; }
    PxShape* GetShape() const { return m_Shape; }
    float GetContactOffset() const { return m_ContactOffset; }

    void SetMaterial(PPtr<PhysicMaterial> material);
    PPtr<PhysicMaterial> GetMaterial() const { return m_Material; }
    // The kit material of the collider's material, or null.
    PxMaterial* GetPxMaterial() const;

    void SetupLayer();
    void SetDisableCollision(bool disable);
    bool ShouldIgnoreCollision(const Collider& other) const;
    void CreateWithoutIgnoreAttach();
    // Tells the attached body its shapes changed.
    void RigidbodyMassDistributionChanged();
    // The active body on the game object or the nearest ancestor, other than the ignored one.
    Rigidbody* FindNewAttachedRigidbody(const Rigidbody* ignoreBody) const;
    // Used by a body going away: attach higher up, or become static.
    void RecreateCollider(const Rigidbody* ignoreBody);
    // The collider's frame relative to the body's transform; false (logged) on invalid numbers.
    bool GetRelativePositionAndRotation(const Transform& bodyTransform, Matrix4x4f& frame) const;
    static void SetShapeLocalPoseAndWakeUpActor(PxShape& shape, PxRigidActor& actor, const Matrix4x4f& frame);

protected:
    // Places a new shape of the geometry on the collider's own static actor.
    void FinalizeCreate(const PxGeometry& geometry, const Rigidbody* ignoreBody);
    PxShape* CreateShapeInternal(const PxGeometry& geometry, PxRigidActor& actor, int collisionDetectionMode,
                                 bool disableCollision);
    // The world frame shifted by a local centre.
    void GetPositionAndRotationUtility(const Transform& transform, const Vector3f& centre, Matrix4x4f& frame) const;
    void FetchPoseFromTransformUtility(const Vector3f& centre);
    // A primitive's answer to a transform change: a scale change resizes the
    // shape; a shape on a body is re-posed relative to it, and a shape on the
    // collider's own static actor follows the pose.
    void RefreshShapeAfterTransformChange(int flags);
    // Stores a finite centre into stored and moves a present shape to it.
    void SetCenterOf(Vector3f& stored, const Vector3f& centre);
    // Sets the actor's pose from the frame; false (logged) for infinite or nan numbers.
    bool SetActorPoseFromFrame(const Matrix4x4f& frame);
    // Logs the relative-frame error for invalid numbers: nothing of them reaches the kit.
    bool RefuseInvalidNumbers(bool valid) const;
    uint8_t ShapeFlagsFor(const PxShape& shape) const;

    PPtr<PhysicMaterial> m_Material;
    PxShape* m_Shape = nullptr;
    bool m_IsTrigger = false;
    bool m_Enabled = true;
    std::vector<Collider*> m_IgnoreList;  // sorted
    float m_ContactOffset;
};

// The frame as a kit pose; false when any number is infinite or nan.
bool FrameToPose(const Matrix4x4f& frame, PxTransform& pose);
bool IsFinite(const Vector3f& v);

void RegisterClass_Collider();
