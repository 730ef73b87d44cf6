// An open chain of segments, each a two-sided Box2D edge of the one body.
#pragma once

#include <vector>

#include "Runtime/Physics2D/Collider2D.h"

class EdgeCollider2D final : public Collider2D
{
public:
    static constexpr int32_t kClassID = ClassID_EdgeCollider2D;
    using Super = Collider2D;
    static const ObjectTransferRedirects<EdgeCollider2D> kTransferRedirects;
    static void RegisterClass();

    EdgeCollider2D(MemLabelId label, ObjectCreationMode mode) : Collider2D(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void Reset() override;
    void SmartReset() override;
    void CreateInternal(Rigidbody2D* ignore) override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // False, changing nothing, for fewer than two points.
    bool SetPoints(const Vector2f* points, size_t count);
    const std::vector<Vector2f>& GetPoints() const { return m_Points; }
    // The chain's vertices the last build kept, in the body's frame.
    const std::vector<Vector2f>& GetChain() const { return m_Chain; }

private:
    std::vector<Vector2f> m_Points;
    std::vector<Vector2f> m_Chain;
};

void RegisterClass_EdgeCollider2D();
