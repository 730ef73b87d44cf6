// A box of the collider's size around its centre, both in the collider's
// local unscaled space; the widget toolkit's touch targets are these.
#pragma once

#include "Runtime/Dynamics/Collider.h"

class BoxCollider final : public Collider
{
public:
    static constexpr int32_t kClassID = ClassID_BoxCollider;
    using Super = Collider;
    static const ObjectTransferRedirects<BoxCollider> kTransferRedirects;
    static void RegisterClass();

    BoxCollider(MemLabelId label, ObjectCreationMode mode) : Collider(label, mode) {}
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

    // Store when they differ; a shape present is refreshed either way.
    void SetCenter(const Vector3f& centre);
    void SetSize(const Vector3f& size);
    const Vector3f& GetCenter() const { return m_Center; }
    const Vector3f& GetSize() const { return m_Size; }
    // Half the size under the world scale times `scale`, each at least 2^-23.
    Vector3f GetGlobalExtents(const Vector3f& scale = Vector3f(1, 1, 1)) const;

private:
    Vector3f m_Center = Vector3f(0, 0, 0);
    Vector3f m_Size = Vector3f(1, 1, 1);
};

void RegisterClass_BoxCollider();
