// A capsule of the collider's radius and full height along one local axis
// (0 X, 1 Y, 2 Z); the kit's capsule lies along X and is turned onto it.
#pragma once

#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector2.h"

class CapsuleCollider final : public Collider
{
public:
    static constexpr int32_t kClassID = ClassID_CapsuleCollider;
    using Super = Collider;
    static const ObjectTransferRedirects<CapsuleCollider> kTransferRedirects;
    static void RegisterClass();

    CapsuleCollider(MemLabelId label, ObjectCreationMode mode) : Collider(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    void SmartReset() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void Create(const Rigidbody* ignoreBody) override;
    void ScaleChanged() override;
    void GetPositionAndRotation(const Transform& transform, Matrix4x4f& frame) const override;
    void TransformChanged(int flags) override;
    void FetchPoseFromTransform() override;
    AABB GetBounds() const override;

    void SetCenter(const Vector3f& centre);
    void SetRadius(float radius);
    void SetHeight(float height);
    const Vector3f& GetCenter() const { return m_Center; }
    float GetRadius() const { return m_Radius; }
    float GetHeight() const { return m_Height; }
    int32_t GetDirection() const { return m_Direction; }
    // The direction takes effect at the next creation.
    void SetDirectionForNextCreate(int32_t direction) { m_Direction = direction; }
    // x: the kit radius, y: the kit half height, each at least 1e-5 (half of it for y).
    Vector2f GetGlobalExtents(const Vector3f& scale = Vector3f(1, 1, 1)) const;
    Quaternionf GetLocalRotation() const;
    Matrix4x4f CalculateTransform() const;

private:
    float m_Radius = 0.5f;
    float m_Height = 1.0f;
    int32_t m_Direction = 1;
    Vector3f m_Center = Vector3f(0, 0, 0);
};

void RegisterClass_CapsuleCollider();
