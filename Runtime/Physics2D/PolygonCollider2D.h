// One or more closed paths, concave or with holes (odd winding), split into
// convex Box2D polygons of at most 8 vertices by the tessellator.
#pragma once

#include <vector>

#include "Runtime/Physics2D/Collider2D.h"

struct b2Vec2;

class PolygonCollider2D final : public Collider2D
{
public:
    static constexpr int32_t kClassID = ClassID_PolygonCollider2D;
    using Super = Collider2D;
    static const ObjectTransferRedirects<PolygonCollider2D> kTransferRedirects;
    static void RegisterClass();
    static void InitializeClass();

    using Path = std::vector<Vector2f>;

    PolygonCollider2D(MemLabelId label, ObjectCreationMode mode) : Collider2D(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void Reset() override;
    void SmartReset() override;
    void CreateInternal(Rigidbody2D* ignore) override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // A regular polygon of `sides` points, the first at the top, clockwise.
    void CreatePrimitive(int sides, const Vector2f& scale, const Vector2f& offset, bool recreate);
    void SetPaths(const std::vector<Path>& paths, bool recreate);

    // True when Box2D takes the points as one convex polygon.
    static bool ValidatePolygonShape(const b2Vec2* points, int count);
    // Maps the path (plus offset) into out; see the cpp for the cut and void rules.
    static int TransformPoints(const Path& path, const Matrix4x4f& matrix, const Vector2f& offset, b2Vec2* out);

    // The stored form of the paths.
    struct StoredPaths
    {
        std::vector<Path> m_Paths;
        static const char* GetTypeString() { return "Polygon2D"; }
        template <class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(m_Paths, "m_Paths");
        }
    };

    // The stored paths, as in the file.
    const StoredPaths& GetPoly() const { return m_Points; }

private:
    bool TakeSpriteOutline();

    StoredPaths m_Points;
};

void RegisterClass_PolygonCollider2D();
