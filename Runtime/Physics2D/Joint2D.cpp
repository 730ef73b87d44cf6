/*
 * Keeps a Box2D joint in step with its component. Waking, joining the manager and changed settings
 * lead to ReCreate, which destroys the present joint and calls Create if the component is enabled
 * on an active object. FinalizeCreateJoint takes a joint definition, adds the two bodies and the
 * shared settings, and makes the joint; m_Joint stays null when that is refused. The anchored
 * variant stores its two anchors unscaled and scales them when asked for Box2D's local anchors.
 */
#include "Runtime/Physics2D/Joint2D.h"

#include <cmath>

#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Physics2D/Box2DAdapter.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
bool ActiveObject(const Ludra::Component* component)
{
    // Null counts as inactive, so an optional component can be passed without a test.
    return component != nullptr && component->GetGameObjectPtr() != nullptr && component->GetGameObject().IsActive();
}

Vector2f LossyScale(const Ludra::Component& component)
{
    const Vector3f scale = component.GetGameObject().QueryComponentTransform()->GetWorldScaleLossy();
    return Vector2f(scale.x, scale.y);
}
}  // namespace

// --- Joint2D ---

void Joint2D::RegisterClass()
{
    RegisterObjectClass<Joint2D>("Joint2D", true);
}

void Joint2D::InitializeClass()
{
    // Lets data stored under the older name fill m_EnableCollision. The entry belongs to the type
    // name Joint2D, which Transfer has to present when it reads the flag.
    RegisterAllowNameConversion("Joint2D", "m_CollideConnected", "m_EnableCollision");
}

void RegisterClass_Joint2D()
{
    RegisterInitializeClassCallback(ClassID_Joint2D, &Joint2D::RegisterClass, &Joint2D::InitializeClass, nullptr,
                                    nullptr);
}

Joint2D::~Joint2D()
{
    // The derived part is already gone here, so the call names this class's own version.
    Joint2D::Cleanup(true);
}

template <class TransferFunction>
void Joint2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (std::is_same_v<TransferFunction, SafeBinaryRead>)
    {
        // The flag's older name is registered for the base, whatever joint reads it.
        const char* own = transfer.GetRootTypeName();
        // A derived joint's own type name would not find the renamed field. The override covers
        // this one field and is put back at once, so that later fields are looked up under the
        // real type.
        transfer.OverrideRootTypeName("Joint2D");
        transfer.Transfer(m_EnableCollision, "m_EnableCollision");
        transfer.OverrideRootTypeName(own);
    }
    else
        transfer.Transfer(m_EnableCollision, "m_EnableCollision");
    transfer.Align();
    transfer.Transfer(m_ConnectedRigidBody, "m_ConnectedRigidBody");
}
const ObjectTransferRedirects<Joint2D> Joint2D::kTransferRedirects;
template void Joint2D::Transfer(StreamedBinaryWrite<false>&);
template void Joint2D::Transfer(StreamedBinaryRead<false>&);
template void Joint2D::Transfer(RemapPPtrTransfer&);
template void Joint2D::Transfer(ProxyTransfer&);
template void Joint2D::Transfer(StreamedBinaryRead<true>&);
template void Joint2D::Transfer(SafeBinaryRead&);

void Joint2D::Reset()
{
    Super::Reset();
    m_ConnectedRigidBody = PPtr<Rigidbody2D>();
    m_EnableCollision = false;
}

void Joint2D::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    // ReCreate and not Create: AddToManager may already have built a joint from the values held
    // before.
    if (mode == kDefaultAwakeFromLoad || (mode & kInstantiateOrCreateFromCodeAwakeFromLoad) != 0)
        ReCreate(false);
}

void Joint2D::AddToManager()
{
    ReCreate(false);
}

void Joint2D::RemoveFromManager()
{
    Cleanup(false);
}

void Joint2D::Deactivate(DeactivateOperation operation)
{
    Cleanup(operation != kNormalDeactivate);
    Super::Deactivate(operation);
}

void Joint2D::Cleanup(bool)
{
    if (m_Joint == nullptr)
        return;
    // Without a world there is nothing to destroy the joint with, and the pointer is just dropped.
    if (b2World* world = GetPhysicsWorld2D())
        world->DestroyJoint(m_Joint);
    // Makes a further call do nothing; RemoveFromManager, Deactivate and the destructor may all
    // come for the same joint.
    m_Joint = nullptr;
}

void Joint2D::ReCreate(bool destroying)
{
    // The old joint goes even if no new one may follow, so an inactive or disabled component ends
    // up with none.
    Cleanup(destroying);
    if (ActiveObject(this) && GetEnabled())
        Create();
}

void Joint2D::SettingsChanged()
{
    // With no joint there is nothing to rebuild; the changed field is read when one is next
    // created.
    if (m_Joint != nullptr)
        ReCreate(false);
}

void Joint2D::SetEnableCollision(bool enable)
{
    m_EnableCollision = enable;
    SettingsChanged();
}

void Joint2D::SetConnectedRigidBody(PPtr<Rigidbody2D> body)
{
    m_ConnectedRigidBody = body;
    // Tries even when m_Joint is null, unlike SettingsChanged: a joint refused because of its
    // former connected body may be possible with the new one.
    if (IsActiveAndEnabled())
        ReCreate(false);
}

bool Joint2D::CanCreate() const
{
    if (!ActiveObject(this) || GetPhysicsWorld2D() == nullptr)
        return false;
    const Rigidbody2D* connected = m_ConnectedRigidBody;
    // No connected body is allowed and stands for the ground; one that is set must be on an active
    // object.
    return connected == nullptr || ActiveObject(connected);
}

b2Body* Joint2D::FetchBodyA() const
{
    auto* own = static_cast<Rigidbody2D*>(GetGameObject().QueryComponentExactTypeImplementation(ClassID_Rigidbody2D));
    if (own == nullptr)
        return nullptr;
    // The joint may be set up before the rigidbody has its b2Body, so the body is asked for first.
    own->Create();
    return own->GetBody();
}

b2Body* Joint2D::FetchBodyB() const
{
    if (Rigidbody2D* connected = m_ConnectedRigidBody)
    {
        connected->Create();
        return connected->GetBody();
    }
    // Without a connected body the joint ties its own body to the world.
    return GetPhysicsGroundBody2D();
}

void Joint2D::FinalizeCreateJoint(b2JointDef& definition, JointKind2D kind)
{
    if (!ActiveObject(this))
        return;
    b2World* world = GetPhysicsWorld2D();
    b2Body* bodyA = FetchBodyA();
    b2Body* bodyB = FetchBodyB();
    if (bodyA == nullptr)
    {
        // Never to Box2D: a joint needs its own moving body.
        WarningStringObject("Cannot create 2D joint on '" + std::string(GetGameObject().GetName()) +
                                "' as it has no Rigidbody2D.\n",
                            GetInstanceID());
        return;
    }
    // Box2D asserts that a joint's bodies differ. They are equal when the connected body is the
    // object's own Rigidbody2D.
    if (bodyA == bodyB)
    {
        WarningStringObject("Cannot create 2D joint on '" + std::string(GetGameObject().GetName()) +
                                "' as it connects to itself.\n",
                            GetInstanceID());
        return;
    }
    if (world == nullptr || bodyB == nullptr)
        return;
    definition.bodyA = bodyA;
    definition.bodyB = bodyB;
    definition.collideConnected = m_EnableCollision;
    // Lets code that holds only the b2Joint get back to this component.
    definition.userData.pointer = reinterpret_cast<uintptr_t>(this);
    m_Joint = world->CreateJoint(&definition);
    m_JointKind = kind;
    // Creating a joint wakes nothing in Box2D, and sleeping bodies are not solved, so a resting
    // pair would not respond to the new joint.
    bodyA->SetAwake(true);
    bodyB->SetAwake(true);
}

// --- AnchoredJoint2D ---

void AnchoredJoint2D::RegisterClass()
{
    RegisterObjectClass<AnchoredJoint2D>("AnchoredJoint2D", true);
}

void RegisterClass_AnchoredJoint2D()
{
    RegisterInitializeClassCallback(ClassID_AnchoredJoint2D, &AnchoredJoint2D::RegisterClass, nullptr, nullptr,
                                    nullptr);
}

template <class TransferFunction>
void AnchoredJoint2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Anchor, "m_Anchor");
    transfer.Transfer(m_ConnectedAnchor, "m_ConnectedAnchor");
}
const ObjectTransferRedirects<AnchoredJoint2D> AnchoredJoint2D::kTransferRedirects;
template void AnchoredJoint2D::Transfer(StreamedBinaryWrite<false>&);
template void AnchoredJoint2D::Transfer(StreamedBinaryRead<false>&);
template void AnchoredJoint2D::Transfer(RemapPPtrTransfer&);
template void AnchoredJoint2D::Transfer(ProxyTransfer&);
template void AnchoredJoint2D::Transfer(StreamedBinaryRead<true>&);
template void AnchoredJoint2D::Transfer(SafeBinaryRead&);

void AnchoredJoint2D::Reset()
{
    Super::Reset();
    m_Anchor = Vector2f(0, 0);
    m_ConnectedAnchor = Vector2f(0, 0);
}

void AnchoredJoint2D::CheckConsistency()
{
    Super::CheckConsistency();
    // Loaded values don't pass through the setters, so they are mended here as well.
    m_Anchor = FiniteOr(m_Anchor, Vector2f(0, 0));
    m_ConnectedAnchor = FiniteOr(m_ConnectedAnchor, Vector2f(0, 0));
}

// A non-finite anchor is mended as the consistency check would: it never reaches Box2D.
void AnchoredJoint2D::SetAnchor(const Vector2f& anchor)
{
    m_Anchor = FiniteOr(anchor, Vector2f(0, 0));
    SettingsChanged();
}

void AnchoredJoint2D::SetConnectedAnchor(const Vector2f& anchor)
{
    m_ConnectedAnchor = FiniteOr(anchor, Vector2f(0, 0));
    SettingsChanged();
}

// Box2D bodies have no scale, so it is worked into the anchors: (0.5, 1) on an object scaled by
// (2, 3) becomes (1, 3).
void AnchoredJoint2D::ScaledAnchors(b2Vec2& localA, b2Vec2& localB) const
{
    const Vector2f own = LossyScale(*this);
    localA.Set(m_Anchor.x * own.x, m_Anchor.y * own.y);
    const Rigidbody2D* connected = m_ConnectedRigidBody;
    // Without a connected body the second anchor belongs to the ground body, which has no object
    // to scale it, and is used as it stands.
    const Vector2f other = connected != nullptr ? LossyScale(*connected) : Vector2f(1, 1);
    localB.Set(m_ConnectedAnchor.x * other.x, m_ConnectedAnchor.y * other.y);
}
