// A sphere of the collider's radius around its centre, scaled by the
// largest axis of the world scale.
#pragma once

#include "Runtime/Dynamics/Collider.h"

// Radius and centre are kept in the game object's local space; scaling happens on reading, so the
// stored values survive changes of scale.
class SphereCollider final : public Collider
{
public:
    static constexpr int32_t kClassID = ClassID_SphereCollider;
    using Super = Collider;
    static const ObjectTransferRedirects<SphereCollider> kTransferRedirects;
    static void RegisterClass();

    SphereCollider(MemLabelId label, ObjectCreationMode mode) : Collider(label, mode) {}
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
    // Non-finite values are refused and the old radius stays. A negative one is stored as given,
    // and the scaled radius uses its magnitude.
    void SetRadius(float radius);
    const Vector3f& GetCenter() const { return m_Center; }
    // The stored radius, without the world scale or the lower limit.
    float GetRadius() const { return m_Radius; }
    // At least 1e-5.
    float GetScaledRadius(const Vector3f& scale = Vector3f(1, 1, 1)) const;
    // The centre carried through the full world transform, read from the game object at each call.
    Vector3f GetGlobalCenter() const;

private:
    float m_Radius = 0.5f;
    Vector3f m_Center = Vector3f(0, 0, 0);
};

void RegisterClass_SphereCollider();
