// A box of the collider's size around its offset, in the collider's local
// plane; the widget toolkit's 2D touch targets are these.
#pragma once

#include "Runtime/Physics2D/Collider2D.h"

class BoxCollider2D final : public Collider2D
{
public:
    static constexpr int32_t kClassID = ClassID_BoxCollider2D;
    using Super = Collider2D;
    static const ObjectTransferRedirects<BoxCollider2D> kTransferRedirects;
    static void RegisterClass();

    BoxCollider2D(MemLabelId label, ObjectCreationMode mode) : Collider2D(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void CheckConsistency() override;
    void Reset() override;
    void SmartReset() override;
    void CreateInternal(Rigidbody2D* ignore) override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Each component at least 0.0001; rebuilds when it changed.
    void SetSize(const Vector2f& size);
    const Vector2f& GetSize() const { return m_Size; }

private:
    Vector2f m_Size = Vector2f(1, 1);
};

void RegisterClass_BoxCollider2D();
