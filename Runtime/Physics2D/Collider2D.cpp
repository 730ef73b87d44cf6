/*
 * Keeps a collider's Box2D fixtures in step with its component state. Setters, loading and
 * transform messages lead to RecreateCollider, which tears down through Cleanup and builds through
 * the subclass's CreateInternal. The subclass asks CalculateColliderTransformation for the body
 * and matrix, then passes its shapes to FinalizeCreate. The matrix and scale saved there let
 * TransformChanged skip a rebuild when the collider has not moved relative to its body.
 */
#include "Runtime/Physics2D/Collider2D.h"

#include <cmath>

#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Containers/HashFunctions.h"
#include "Runtime/Physics2D/Box2DAdapter.h"
#include "Runtime/Physics2D/Effector2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"

// Invariant: fixtures exist only while the collider is enabled in an active
// game object; all sit on one body, and each one's user data is the collider.

namespace
{
void OnTransformChanged(Object* receiver, int, MessageData& data)
{
    // The manager writes simulated poses with collider messages off.
    const Physics2DManager* manager = GetPhysicsManager2D();
    if (manager != nullptr && !manager->GetTransformMessageEnabled())
        return;
    Collider2D& collider = *static_cast<Collider2D*>(receiver);
    if (collider.IsActiveAndEnabled())
        collider.TransformChanged(data.GetInt());
}

void OnLayerChanged(Object* receiver, int, MessageData&)
{
    static_cast<Collider2D*>(receiver)->RecalculateContacts();
}

void OnDidAddComponent(Object* receiver, int, MessageData& data)
{
    const Object* added = data.GetObject();
    if (added != nullptr && added->IsDerivedFrom(ClassID_Effector2D))
        static_cast<Collider2D*>(receiver)->FindEffector();
}

void OnDidRemoveComponent(Object* receiver, int, MessageData& data)
{
    const Object* removed = data.GetObject();
    if (removed != nullptr && removed->IsDerivedFrom(ClassID_Effector2D))
        static_cast<Collider2D*>(receiver)->ForgetEffector(*static_cast<const Effector2D*>(removed));
}

// Rz(angle) as a matrix.
Matrix4x4f ZRotation(float angle)
{
    Matrix4x4f m;
    // A quaternion holds half the angle, so a quarter turn is about (0, 0, 0.707, 0.707).
    m.SetTR(Vector3f(0, 0, 0), Quaternionf(0, 0, std::sin(0.5f * angle), std::cos(0.5f * angle)));
    return m;
}

// A rigid body colliders may use: exactly class 50, not ignored, active, with a body.
Rigidbody2D* UsableRigidbody(const Ludra::GameObject& go, const Rigidbody2D* ignore)
{
    auto* body = static_cast<Rigidbody2D*>(go.QueryComponentExactTypeImplementation(ClassID_Rigidbody2D));
    if (body == nullptr || body == ignore || !go.IsActive() || body->GetBody() == nullptr)
        return nullptr;
    return body;
}
}  // namespace

float FiniteOr(float value, float fallback)
{
    return std::isfinite(value) ? value : fallback;
}

float ClampedOr(float value, float fallback, float low, float high)
{
    if (!std::isfinite(value))
        return fallback;
    return value < low ? low : (value > high ? high : value);
}

Vector2f FiniteOr(const Vector2f& value, const Vector2f& fallback)
{
    // One bad component discards both: (3, infinity) with a zero fallback gives (0, 0), not (3,
    // 0).
    return std::isfinite(value.x) && std::isfinite(value.y) ? value : fallback;
}

Collider2D::ColliderPair Collider2D::MakeColliderPair(Collider2D* a, Collider2D* b)
{
    // Identifiers 7 and 3 give the collider with 3 first whichever way round they are passed, so
    // both orders reach the same record. A lone null goes second.
    if (b != nullptr && (a == nullptr || b->GetInstanceID() < a->GetInstanceID()))
        return ColliderPair(b, a);
    return ColliderPair(a, b);
}

Collider2D::ColliderPair Collider2D::DeletedColliderPair()
{
    // No collider can sit at the all-ones address, so this key can't equal a real pair, nor the
    // empty key of two nulls.
    Collider2D* const allOnes = reinterpret_cast<Collider2D*>(~uintptr_t(0));
    return ColliderPair(allOnes, allOnes);
}

// Hashing a real pair reads both colliders, so a pair has to leave its map before either collider
// is freed.
size_t Collider2D::ColliderPairHashFunctor::operator()(const ColliderPair& pair) const
{
    Collider2D* const allOnes = reinterpret_cast<Collider2D*>(~uintptr_t(0));
    auto id = [allOnes](const Collider2D* c) {
        return c == nullptr || c == allOnes ? 0u : uint32_t(c->GetInstanceID());
    };
    return ColliderPairHash(int(id(pair.first)), int(id(pair.second)));
}

void Collider2D::RegisterClass()
{
    RegisterObjectClass<Collider2D>("Collider2D", true);
}

void Collider2D::InitializeClass()
{
    GameObject::RegisterMessageHandler(ClassID_Collider2D, kTransformChanged, &OnTransformChanged,
                                       kMessageParameterInt);
    GameObject::RegisterMessageHandler(ClassID_Collider2D, kLayerChanged, &OnLayerChanged, 0);
    GameObject::RegisterMessageHandler(ClassID_Collider2D, kDidAddComponent, &OnDidAddComponent, ClassID_Component);
    GameObject::RegisterMessageHandler(ClassID_Collider2D, kDidRemoveComponent, &OnDidRemoveComponent,
                                       ClassID_Component);
}

void RegisterClass_Collider2D()
{
    RegisterInitializeClassCallback(ClassID_Collider2D, &Collider2D::RegisterClass, &Collider2D::InitializeClass,
                                    nullptr, nullptr);
}

Collider2D::~Collider2D()
{
    Cleanup(false);
    // A collider destroyed without a deactivation leaves no record behind:
    // a later rehash of the listener's map would read it.
    if (Physics2DManager* manager = GetPhysicsManager2D())
    {
        manager->DestroyColliderCollisions(*this);
        manager->DestroyColliderIgnoreCollisions(*this);
    }
}

template <class TransferFunction>
void Collider2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Material, "m_Material");
    transfer.Transfer(m_IsTrigger, "m_IsTrigger");
    transfer.Transfer(m_UsedByEffector, "m_UsedByEffector");
    // The two flags take a byte each, so the stream is padded before the floats that follow.
    transfer.Align();
    transfer.Transfer(m_Offset, "m_Offset");
    if constexpr (TransferFunction::kIsReading)
        m_Offset = FiniteOr(m_Offset, Vector2f(0, 0));
}
const ObjectTransferRedirects<Collider2D> Collider2D::kTransferRedirects;
// The template's body is visible only in this source file, while subclasses elsewhere call it
// through Super::Transfer. A transfer type without an instantiation here would fail to link.
template void Collider2D::Transfer(StreamedBinaryWrite<false>&);
template void Collider2D::Transfer(StreamedBinaryRead<false>&);
template void Collider2D::Transfer(RemapPPtrTransfer&);
template void Collider2D::Transfer(ProxyTransfer&);
template void Collider2D::Transfer(StreamedBinaryRead<true>&);
template void Collider2D::Transfer(SafeBinaryRead&);

// The fields are set directly, without the rebuild the setters do, so a caller that wants matching
// fixtures has to recreate the collider afterwards.
void Collider2D::Reset()
{
    Super::Reset();
    m_Material = PPtr<PhysicsMaterial2D>();
    m_IsTrigger = false;
    m_UsedByEffector = false;
    m_Offset = Vector2f(0, 0);
}

void Collider2D::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    if (GetGameObjectPtr() == nullptr || !GetGameObject().IsActive())
        return;
    // Animation wakes an object whose stored fields it wrote with mode 16: the
    // shape follows them and the pair records stay, as after any other edit.
    constexpr AwakeFromLoadMode kAnimatedFields = 16;
    // Mode 16 passes true and keeps the contact records; a default load passes false and drops
    // them. Modes outside the test leave the fixtures alone and only look the effector up again.
    if (mode == kDefaultAwakeFromLoad || (mode & (kInstantiateOrCreateFromCodeAwakeFromLoad | kAnimatedFields)) != 0)
        RecreateCollider((mode & kAnimatedFields) != 0, nullptr);
    FindEffector();
}

void Collider2D::FindEffector()
{
    // The pointer is not owned. The handlers for added and removed components keep it current, so
    // it must not outlive the effector's removal message.
    m_Effector = GetGameObjectPtr() != nullptr ? GetGameObject().QueryComponent<Effector2D>() : nullptr;
}

void Collider2D::ForgetEffector(const Effector2D& effector)
{
    // Only this collider's own effector going clears the pointer, and another
    // effector of the game object takes over: clearing it whenever any
    // effector goes would leave the one still there acting on nothing until
    // the collider is loaded again.
    if (m_Effector != &effector)
        return;
    m_Effector = nullptr;
    if (GetGameObjectPtr() != nullptr && !GetGameObject().IsDestroying())
    {
        const GameObject& go = GetGameObject();
        // The leaving effector may still be in the component list, so it is skipped by address. A
        // plain query for the first effector could hand the same one back.
        for (int i = 0; i < go.GetComponentCount(); ++i)
        {
            Component* component = go.GetComponentPtrAtIndex(i);
            if (component != &effector && component != nullptr && component->IsDerivedFrom(ClassID_Effector2D))
            {
                m_Effector = static_cast<Effector2D*>(component);
                break;
            }
        }
    }
}

void Collider2D::SetUsedByEffector(bool used)
{
    if (used == m_UsedByEffector)
        return;
    m_UsedByEffector = used;
    // The fixtures themselves don't depend on this flag, so refiltering the contacts is enough and
    // no rebuild is needed.
    RecalculateContacts();
}

void Collider2D::AddToManager()
{
    // AwakeFromLoad may have built the fixtures already. FinalizeCreate appends to the list, so
    // building again would leave every shape on the body twice.
    if (m_Fixtures.empty())
        CreateInternal(nullptr);
}

void Collider2D::RemoveFromManager()
{
    Cleanup(false);
}

// Goes further than RemoveFromManager: the collision records and the ignored pairs are dropped
// too, so an ignored pair does not outlast a deactivation.
void Collider2D::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    // The fixtures go before the records. Destroying a fixture in Box2D ends its touching contacts
    // and reports that to the contact listener, so the records are dropped only once no more such
    // reports can come.
    Cleanup(false);
    if (Physics2DManager* manager = GetPhysicsManager2D())
    {
        manager->DestroyColliderCollisions(*this);
        manager->DestroyColliderIgnoreCollisions(*this);
    }
}

bool Collider2D::CanCreate() const
{
    return GetGameObjectPtr() != nullptr && GetGameObject().IsActive() && GetEnabled() &&
           GetPhysicsWorld2D() != nullptr;
}

// Ends with fixtures only if the object is active and the collider enabled. In the other cases
// keepContacts has no effect and the contacts are marked as gone. A rigid body passed as ignore is
// skipped when the new body is chosen.
void Collider2D::RecreateCollider(bool keepContacts, Rigidbody2D* ignore)
{
    if (GetGameObjectPtr() == nullptr || !GetGameObject().IsActive())
    {
        Cleanup(false);
        return;
    }
    const bool enabled = GetEnabled();
    Cleanup(enabled && keepContacts);
    if (enabled)
        CreateInternal(ignore);
}

void Collider2D::Cleanup(bool keepContacts)
{
    if (!m_Fixtures.empty())
    {
        // The records are marked while the fixtures still exist, so that the mark is in place when
        // destroying them ends the contacts.
        if (Physics2DManager* manager = GetPhysicsManager2D())
            manager->SetColliderCollisions(*this, keepContacts ? Collision2D::kContactRecreated : Collision2D::kContactNone);
        // A Box2D world frees its fixtures when it is destroyed. Without a world the pointers are
        // stale, so they are dropped without being read.
        if (GetPhysicsWorld2D() != nullptr)
        {
            for (b2Fixture* fixture : m_Fixtures)
                DestroyFixture2D(*fixture->GetBody(), fixture);
        }
        m_Fixtures.clear();
    }
    // The status is cleared here and not in CreateInternal, so a rejection recorded by a build
    // stays readable until the next cleanup.
    m_ShapeStatus = kShapeOK;
    m_ColliderTransformation.SetIdentity();
}

void Collider2D::SetIsTrigger(bool trigger)
{
    if (trigger == m_IsTrigger)
        return;
    m_IsTrigger = trigger;
    RecreateCollider(true, nullptr);
}

void Collider2D::SetOffset(const Vector2f& offset)
{
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y))
        return;
    const Vector2f d = offset - m_Offset;
    // Squared lengths are compared to avoid a square root. A change this small is not stored
    // either, so m_Offset keeps matching the offset the fixtures were built with.
    if (d.x * d.x + d.y * d.y <= Vector2f::epsilon * Vector2f::epsilon)
        return;
    m_Offset = offset;
    RecreateCollider(true, nullptr);
}

b2Body* Collider2D::GetBody() const
{
    // All fixtures sit on one body, so the first one answers for the rest.
    return m_Fixtures.empty() ? nullptr : m_Fixtures[0]->GetBody();
}

Rigidbody2D* Collider2D::GetRigidbody() const
{
    const b2Body* body = GetBody();
    if (body == nullptr || body->GetType() == b2_staticBody)
        return nullptr;
    return BodyRigidbody(body);
}

float Collider2D::GetDepth() const
{
    const Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObject().QueryComponentTransform() : nullptr;
    return transform != nullptr ? transform->GetPosition().z : 0.0f;
}

bool Collider2D::OverlapPoint(const Vector2f& point) const
{
    if (GetGameObjectPtr() == nullptr || !GetGameObject().IsActive() || m_Fixtures.empty() ||
        !std::isfinite(point.x) || !std::isfinite(point.y))
        return false;
    // The test uses the body's Box2D pose and not the Transform, so a move that has not reached
    // the body yet is not seen. Edge and chain shapes have no inside, and Box2D answers false for
    // them.
    for (const b2Fixture* fixture : m_Fixtures)
    {
        if (fixture->GetShape()->TestPoint(fixture->GetBody()->GetTransform(), ToB2(point)))
            return true;
    }
    return false;
}

// Refilter makes Box2D run its collision filter again on existing contacts and look for new pairs,
// without touching the shapes. With no fixtures this does nothing.
void Collider2D::RecalculateContacts()
{
    for (b2Fixture* fixture : m_Fixtures)
        fixture->Refilter();
}

// Needs a game object with a transform, which callers check first. The body is the object's own,
// else the nearest usable ancestor's, else the ground body. The matrix keeps whatever the body's
// pose can't express, such as scale.
void Collider2D::CalculateColliderTransformation(b2Body** body, Matrix4x4f& matrix, Rigidbody2D* ignore) const
{
    const Transform& transform = *GetGameObject().QueryComponentTransform();
    const Matrix4x4f world = transform.GetLocalToWorldMatrix();
    if (Rigidbody2D* own = UsableRigidbody(GetGameObject(), ignore))
    {
        Matrix4x4f local = world;
        // Elements 12 to 14 are the translation. The body already carries position and z rotation,
        // so both are taken out: an object at (5, 3), turned 90 degrees and scaled by 2, leaves
        // just the scale of 2.
        local[12] = local[13] = local[14] = 0;
        MultiplyMatrices3x4(ZRotation(-ZAngle(transform.GetRotation())), local, matrix);
        *body = own->GetBody();
        return;
    }
    for (const Transform* parent = transform.GetParent(); parent != nullptr; parent = parent->GetParent())
    {
        if (parent->GetGameObjectPtr() == nullptr)
            continue;
        if (Rigidbody2D* ancestor = UsableRigidbody(parent->GetGameObject(), ignore))
        {
            const Quaternionf twist = Quaternionf(0, 0, std::sin(0.5f * ZAngle(parent->GetRotation())),
                                                  std::cos(0.5f * ZAngle(parent->GetRotation())));
            Matrix4x4f inverse;
            // Only the ancestor's position and z rotation are undone; its scale stays in the
            // matrix, since a Box2D body has none. With an ancestor at the origin turned 90
            // degrees, a child at world (0, 2) maps to (2, 0).
            inverse.SetTRInverse(parent->GetPosition(), twist);
            MultiplyMatrices3x4(inverse, world, matrix);
            *body = ancestor->GetBody();
            return;
        }
    }
    matrix = world;
    *body = GetPhysicsGroundBody2D();
}

void Collider2D::FinalizeCreate(const Matrix4x4f& matrix, b2Body* body, const b2Shape* const* shapes, int shapeCount)
{
    if (!CanCreate() || body == nullptr)
        return;
    float friction = 0.4f;
    float restitution = 0;
    // The collider's own material comes first, then the default from the settings, then friction
    // 0.4 and no bounce. The values are copied into the fixtures, so SetMaterial alone does not
    // change those already built.
    const PhysicsMaterial2D* material = m_Material;
    if (material == nullptr)
    {
        if (const Physics2DSettings* settings = GetPhysics2DSettingsPtr())
            material = settings->GetDefaultMaterial();
    }
    if (material != nullptr)
    {
        friction = material->GetFriction();
        restitution = material->GetBounciness();
    }
    b2FixtureDef definition;
    definition.friction = friction;
    definition.restitution = restitution;
    definition.isSensor = m_IsTrigger;
    // Code that holds only a fixture finds its collider through this pointer. It stays valid
    // because the destructor removes the fixtures first.
    definition.userData.pointer = reinterpret_cast<uintptr_t>(this);
    for (int i = 0; i < shapeCount; ++i)
    {
        definition.shape = shapes[i];
        m_Fixtures.push_back(CreateFixture2D(*body, definition));
    }
    // Saved as the state the fixtures were built from, for TransformChanged to compare against.
    // Colliders on a static body use a scale of one, and TransformChanged applies the same rule.
    m_ColliderTransformation = matrix;
    const Rigidbody2D* rigidbody = body->GetType() != b2_staticBody ? BodyRigidbody(body) : nullptr;
    m_RigidbodyScale = rigidbody != nullptr ? rigidbody->GetGameObject().QueryComponentTransform()->GetLocalScale()
                                            : Vector3f(1, 1, 1);
}

void Collider2D::TransformChanged(int mask)
{
    if (GetGameObjectPtr() == nullptr || !GetGameObject().IsActive())
        return;
    if ((mask & 0x20) != 0)
    {
        // A different rigid body means the fixtures sit on the wrong body, so they are rebuilt at
        // once, even if the matrix would come out the same.
        if (GetRigidbody() != Rigidbody2D::FindRigidbody(GetGameObjectPtr(), nullptr))
        {
            RecreateCollider(true, nullptr);
            return;
        }
    }
    b2Body* body = nullptr;
    Matrix4x4f matrix;
    CalculateColliderTransformation(&body, matrix, nullptr);
    const Rigidbody2D* rigidbody = body != nullptr && body->GetType() != b2_staticBody ? BodyRigidbody(body) : nullptr;
    const Vector3f scale =
        rigidbody != nullptr ? rigidbody->GetGameObject().QueryComponentTransform()->GetLocalScale() : Vector3f(1, 1, 1);
    const Vector3f d = scale - m_RigidbodyScale;
    // Moving an object that has its own rigid body leaves the matrix as it was, so nothing is
    // rebuilt. Moving a collider on the ground body changes its world matrix and gets past this
    // test.
    if (Dot(d, d) <= Vector3f::epsilon * Vector3f::epsilon && CompareApproximately(matrix, m_ColliderTransformation))
        return;
    if ((mask & (0x1 | 0x2 | 0x8)) != 0)
        RecreateCollider(true, nullptr);
}
