// The base of every 2D collider: its geometry as Box2D fixtures on the body
// of the rigid body on its game object or the nearest ancestor, or on the
// world's ground body. It rebuilds them when its geometry, trigger flag,
// transform or body changes, and answers point tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"

class b2Body;
class b2Fixture;
class b2Shape;
class Effector2D;
class PhysicsMaterial2D;
class Rigidbody2D;

enum ShapeStatus2D : uint8_t
{
    kShapeOK = 0,
    kShapeRejected = 1,  // the last build made no fixture
    kShapePiecesDropped = 2,  // some convex pieces of a polygon were refused
};

class Collider2D : public Behaviour
{
public:
    static constexpr int32_t kClassID = ClassID_Collider2D;
    using Super = Behaviour;
    static const ObjectTransferRedirects<Collider2D> kTransferRedirects;
    static void RegisterClass();
    static void InitializeClass();

    // A pair ordered so the lower instance identifier comes first; the key
    // of the listener's records and the manager's ignored pairs.
    using ColliderPair = std::pair<Collider2D*, Collider2D*>;
    static ColliderPair MakeColliderPair(Collider2D* a, Collider2D* b);
    // The two instance identifiers mixed, so a map's order is the same in
    // every run; the sentinel keys (null, all ones) hash without a read.
    struct ColliderPairHashFunctor
    {
        size_t operator()(const ColliderPair& pair) const;
    };
    static ColliderPair EmptyColliderPair() { return ColliderPair(nullptr, nullptr); }
    static ColliderPair DeletedColliderPair();

    Collider2D(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    ~Collider2D() override;
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    void Deactivate(DeactivateOperation operation) override;
    void AddToManager() override;
    void RemoveFromManager() override;
    // Builds the shapes on the chosen body, not on ignore.
    virtual void CreateInternal(Rigidbody2D* ignore) = 0;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void RecreateCollider(bool keepContacts, Rigidbody2D* ignore);
    void Cleanup(bool keepContacts);
    void SetIsTrigger(bool trigger);
    bool GetIsTrigger() const { return m_IsTrigger; }
    void SetOffset(const Vector2f& offset);
    const Vector2f& GetOffset() const { return m_Offset; }
    PPtr<PhysicsMaterial2D> GetMaterial() const { return m_Material; }
    void SetMaterial(PPtr<PhysicsMaterial2D> material) { m_Material = material; }
    bool GetUsedByEffector() const { return m_UsedByEffector; }
    Effector2D* GetEffector() const { return m_Effector; }
    void SetUsedByEffector(bool used);
    // The game object's first effector, or null.
    void FindEffector();
    void ForgetEffector(const Effector2D& effector);

    b2Body* GetBody() const;
    // The body's rigid body unless the fixtures sit on a static body.
    Rigidbody2D* GetRigidbody() const;
    const dynamic_array<b2Fixture*>& GetFixtures() const { return m_Fixtures; }
    uint8_t GetShapeStatus() const { return m_ShapeStatus; }
    bool OverlapPoint(const Vector2f& point) const;
    void RecalculateContacts();
    void TransformChanged(int mask);
    // The z of the collider's own transform.
    float GetDepth() const;

    // The body the fixtures go on and the map from the collider's local plane into its frame.
    void CalculateColliderTransformation(b2Body** body, Matrix4x4f& matrix, Rigidbody2D* ignore) const;

protected:
    // One fixture per shape, or the definition's own shape for an empty list.
    void FinalizeCreate(const Matrix4x4f& matrix, b2Body* body, const b2Shape* const* shapes, int shapeCount);
    bool CanCreate() const;

    PPtr<PhysicsMaterial2D> m_Material;
    bool m_IsTrigger = false;
    bool m_UsedByEffector = false;
    Vector2f m_Offset;
    dynamic_array<b2Fixture*> m_Fixtures;
    Matrix4x4f m_ColliderTransformation = Matrix4x4f::MakeIdentity();
    Vector3f m_RigidbodyScale = Vector3f(1, 1, 1);
    Effector2D* m_Effector = nullptr;
    uint8_t m_ShapeStatus = kShapeOK;
};

// Outside input: a non-finite value takes the fallback.
float FiniteOr(float value, float fallback);
// The same, and a finite value clamped to [low, high].
float ClampedOr(float value, float fallback, float low, float high);
Vector2f FiniteOr(const Vector2f& value, const Vector2f& fallback);

void RegisterClass_Collider2D();
