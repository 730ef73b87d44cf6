// A circle of the collider's radius around its offset, scaled by the larger
// of the transform's planar scales.
#pragma once

#include "Runtime/Physics2D/Collider2D.h"

class CircleCollider2D final : public Collider2D
{
public:
    static constexpr int32_t kClassID = ClassID_CircleCollider2D;
    using Super = Collider2D;
    static const ObjectTransferRedirects<CircleCollider2D> kTransferRedirects;
    static void RegisterClass();

    CircleCollider2D(MemLabelId label, ObjectCreationMode mode) : Collider2D(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void CheckConsistency() override;
    void Reset() override;
    void SmartReset() override;
    void CreateInternal(Rigidbody2D* ignore) override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void SetRadius(float radius);
    float GetRadius() const { return m_Radius; }

private:
    float m_Radius = 0.5f;
};

void RegisterClass_CircleCollider2D();
