/*
 * Keeps a collider component and its kit shape in step: it creates the shape, fills in flags,
 * pose, material and filter words, and removes it again. FinalizeCreate attaches the shape either
 * to the actor of the nearest active body up the hierarchy or to a static actor made for this
 * collider alone. Null user data marks the collider's own static actor, and cleanup, message
 * handling and pose updates all branch on that. Engine messages about layer, transform and forced
 * rebuilds enter through small handlers that call the matching methods.
 */
#include "Runtime/Dynamics/Collider.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Dynamics/PhysicsFlags.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Utilities/LogAssert.h"

// Invariant: a shape exists only while the game object is active, the
// collider enabled and the kit running; its user data is the collider, and
// its filter words carry the layer, the collider and what the scripts of the
// game object (or of the body's) asked to hear. A shape on a body's actor
// sits at the collider's frame relative to the body's transform.

namespace
{
// Set in word2 of the filter data for a shape on a static actor, where a dynamic actor's shape
// carries 0x2.
constexpr uint32_t kStaticActorBit = 0x1;

void OnLayerChanged(Object* receiver, int, MessageData&)
{
    static_cast<Collider*>(receiver)->SetupLayer();
}
void OnForceRecreate(Object* receiver, int, MessageData&)
{
    static_cast<Collider*>(receiver)->CreateWithoutIgnoreAttach();
}
void OnTransformChanged(Object* receiver, int, MessageData& data)
{
    // The step writes simulated poses back with collider messages off.
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    // With no manager the change is still passed on.
    if (manager != nullptr && !manager->GetTransformMessageEnabled())
        return;
    static_cast<Collider*>(receiver)->TransformChanged(data.GetInt());
}

// Bits 8 and up of word0: the pair reports the scripts of the game object want.
uint32_t NotificationBits(uint32_t supportedMessages)
{
    // The first bit wins when both are set, because its pairs cover the second's as well: 0x21C00
    // is 0x21400 plus 0x800 for persisting touches. The low 8 bits stay 0, which leaves room for
    // the layer.
    if ((supportedMessages & 0x1) != 0)
        return 0x21C00;  // touch found, persists, lost, contact points
    if ((supportedMessages & 0x2) != 0)
        return 0x21400;  // touch found, lost, contact points
    return 0;
}

bool IsFiniteNumber(float value)
{
    return std::isfinite(value);
}
}  // namespace

bool IsFinite(const Vector3f& v)
{
    return IsFiniteNumber(v.x) && IsFiniteNumber(v.y) && IsFiniteNumber(v.z);
}

// Turns a frame into a kit pose, or returns false and leaves the pose untouched if a checked
// number is infinite or NaN. Elements 3, 7 and 11 form the bottom row under the axes and do not
// enter the pose. The frame should carry no scale, since the rotation is read straight from its
// axes.
bool FrameToPose(const Matrix4x4f& frame, PxTransform& pose)
{
    static constexpr int kChecked[] = {0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, 15};
    for (int i : kChecked)
    {
        if (!IsFiniteNumber(frame.m_Data[i]))
            return false;
    }
    Quaternionf q;
    MatrixToQuaternion(frame, q);
    pose.q = PxQuat{q.x, q.y, q.z, q.w};
    pose.p = PxVec3{frame.m_Data[12], frame.m_Data[13], frame.m_Data[14]};
    return true;
}

void Collider::RegisterClass()
{
    RegisterObjectClass<Collider>("Collider", true);
}

void Collider::InitializeClass()
{
    GameObject::RegisterMessageHandler(ClassID_Collider, kLayerChanged, &OnLayerChanged, 0);
    GameObject::RegisterMessageHandler(ClassID_Collider, kForceRecreateCollider, &OnForceRecreate, 0);
    // The int parameter holds the change flags that OnTransformChanged reads.
    GameObject::RegisterMessageHandler(ClassID_Collider, kTransformChanged, &OnTransformChanged, kMessageParameterInt);
}

void RegisterClass_Collider()
{
    RegisterInitializeClassCallback(ClassID_Collider, &Collider::RegisterClass, &Collider::InitializeClass, nullptr,
                                    nullptr);
}

Collider::Collider(MemLabelId label, ObjectCreationMode mode) : Super(label, mode)
{
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    // Taken over at construction and handed to the kit when a shape is created; 0 if there is no
    // manager yet.
    m_ContactOffset = manager != nullptr ? manager->GetDefaultContactOffset() : 0.0f;
}

Collider::~Collider()
{
    // The shape's user data points at this object, so the shape must not outlive it. Derived parts
    // are already gone here, hence the call qualified to this class.
    Collider::Cleanup();
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->ForgetCollider(*this);
}

template <class TransferFunction>
void Collider::Transfer(TransferFunction& transfer)
{
    // Reading and writing run through this same function, so the order and the two conditions fix
    // the stored layout. A type that changed its answer between write and read would shift the
    // fields that follow.
    Super::Transfer(transfer);
    if (SupportsMaterial())
        transfer.Transfer(m_Material, "m_Material", kSimpleEditorMask);
    if (SupportsTrigger())
        transfer.Transfer(m_IsTrigger, "m_IsTrigger", kSimpleEditorMask);
    transfer.Transfer(m_Enabled, "m_Enabled", TransferMetaFlags(0x101));
    transfer.Align();
}
const ObjectTransferRedirects<Collider> Collider::kTransferRedirects;
// The template is defined in this source file, so each transfer type used elsewhere needs an
// instantiation here to link.
template void Collider::Transfer(StreamedBinaryWrite<false>&);
template void Collider::Transfer(StreamedBinaryRead<false>&);
template void Collider::Transfer(RemapPPtrTransfer&);
template void Collider::Transfer(ProxyTransfer&);
template void Collider::Transfer(StreamedBinaryRead<true>&);
template void Collider::Transfer(SafeBinaryRead&);

// Brings the shape in line with freshly loaded fields. A shape that exists is updated in place, a
// missing one is created, and an inactive or disabled collider loses its shape.
void Collider::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    if (GetGameObjectPtr() != nullptr && IsActive() && m_Enabled)
    {
        if (m_Shape != nullptr)
        {
            // Loading writes the fields without their setters, so they are applied to the existing
            // shape here. The test is needed because SetMaterial logs an error for types that have
            // no material.
            if (SupportsMaterial())
                SetMaterial(m_Material);
            SetIsTrigger(m_IsTrigger);
        }
        CreatePhysXObjIfNeeded();
        RigidbodyMassDistributionChanged();
    }
    else
        ReleaseShape();
}

// Drops the shape and dissolves the ignore relations, so ignored pairs do not survive a
// deactivation.
void Collider::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    ReleaseShape();
    for (Collider* other : m_IgnoreList)
    {
        auto& list = other->m_IgnoreList;
        // Ignore lists are sorted by pointer. Erasing at the found position keeps the other list
        // sorted, which ShouldIgnoreCollision relies on.
        const auto found = std::lower_bound(list.begin(), list.end(), this);
        if (found != list.end() && *found == this)
            list.erase(found);
    }
    m_IgnoreList.clear();
}

void Collider::SetEnabled(bool enabled)
{
    if (enabled == m_Enabled)
        return;
    // Stored before the calls below, because CreatePhysXObjIfNeeded reads it: after disabling, the
    // shape is released and none is created.
    m_Enabled = enabled;
    ReleaseShape();
    CreatePhysXObjIfNeeded();
}

// Works out the shape's flags from the trigger setting, the geometry and the kind of actor. The
// shape must already be attached, since its actor is asked whether it is a moving body.
uint8_t Collider::ShapeFlagsFor(const PxShape& shape) const
{
    const uint8_t flags = shape.getFlags();
    // The mask clears the simulation, query and trigger bits and keeps the higher ones, such as
    // visualization. Flags 0xB become 0xE. The kit does not allow a shape to be both simulated and
    // a trigger.
    if (m_IsTrigger)
        return uint8_t((flags & 0xF8) | PxShapeFlag::eSCENE_QUERY_SHAPE | PxShapeFlag::eTRIGGER_SHAPE);
    uint8_t solid = uint8_t((flags | PxShapeFlag::eSCENE_QUERY_SHAPE) & ~PxShapeFlag::eTRIGGER_SHAPE);
    // Triangle meshes and height fields do not simulate on a moving body.
    const PxGeometryType::Enum type = shape.getGeometryType();
    const PxRigidDynamic* body = shape.getActor()->isRigidDynamic();
    // A kinematic body does not count as moving, so a mesh or height field on it keeps its
    // simulation flag.
    const bool moving = body != nullptr && (body->getRigidDynamicFlags() & PxRigidDynamicFlag::eKINEMATIC) == 0;
    if (moving && (type == PxGeometryType::eTRIANGLEMESH || type == PxGeometryType::eHEIGHTFIELD))
        solid &= uint8_t(~PxShapeFlag::eSIMULATION_SHAPE);
    else
        solid |= PxShapeFlag::eSIMULATION_SHAPE;
    return solid;
}

// A trigger is not simulated, so switching may change what the body's mass distribution is made
// of; that is why it is refreshed afterwards.
void Collider::SetIsTrigger(bool trigger)
{
    m_IsTrigger = trigger;
    if (m_Shape != nullptr)
        m_Shape->setFlags(ShapeFlagsFor(*m_Shape));
    RigidbodyMassDistributionChanged();
}

AABB Collider::GetBounds() const
{
    if (m_Shape != nullptr)
    {
        // The shape's pose is relative to its actor, so the actor's pose goes on the left. The
        // inflation of 1 leaves the box at its exact size, and a box from (0,0,0) to (2,4,6) comes
        // back as centre (1,2,3) and extents (1,2,3).
        const PxTransform pose = PxTransformMultiply(m_Shape->getActor()->getGlobalPose(), m_Shape->getLocalPose());
        const PxBounds3 b = PxGeometryQuery::getWorldBounds(*m_Shape, pose, 1.0f);
        const Vector3f min(b.minimum.x, b.minimum.y, b.minimum.z);
        const Vector3f max(b.maximum.x, b.maximum.y, b.maximum.z);
        return AABB((min + max) * 0.5f, (max - min) * 0.5f);
    }
    // Without a shape the result is an empty box at the object's position, or at the origin if
    // there is no game object.
    const Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObject().QueryComponentTransform() : nullptr;
    return AABB(transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0), Vector3f(0, 0, 0));
}

// Removes the shape from the kit without telling the manager. It may be called when no shape
// exists.
void Collider::Cleanup()
{
    // A kit shut down first took its actors with it.
    if (m_Shape == nullptr || PhysicsManager::GetDynamicsSDK() == nullptr)
    {
        m_Shape = nullptr;
        return;
    }
    PxRigidActor* actor = m_Shape->getActor();
    // User data is set on a body's actor, which belongs to the body and may carry other shapes, so
    // just this shape is detached.
    if (actor->userData != nullptr)
        actor->detachShape(*m_Shape, true);
    else
        actor->release();  // the collider's own static actor, with its shape
    m_Shape = nullptr;
}

// Used when the collider really loses its shape, so the manager is told to forget it too. ReCreate
// goes through Cleanup alone and leaves the manager's records as they are.
void Collider::ReleaseShape()
{
    Cleanup();
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->ForgetCollider(*this);
}

// Replaces an existing shape and does nothing without one, so it cannot bring a disabled collider
// to life.
void Collider::ReCreate()
{
    if (m_Shape == nullptr)
        return;
    Cleanup();
    Create(nullptr);
}

void Collider::CreatePhysXObjIfNeeded()
{
    if (m_Shape == nullptr && GetGameObjectPtr() != nullptr && IsActive() && m_Enabled)
        Create(nullptr);
}

// Unlike CreatePhysXObjIfNeeded, this goes on to Create even when a shape exists.
void Collider::CreateWithoutIgnoreAttach()
{
    if (IsActive() && m_Enabled)
        Create(nullptr);
}

// Returns the body the shape is attached to now, which may differ from what
// FindNewAttachedRigidbody finds after a change of parent. The cast needs a dynamic actor's user
// data to be its Rigidbody.
Rigidbody* Collider::GetRigidbody() const
{
    if (m_Shape == nullptr)
        return nullptr;
    const PxRigidActor* actor = m_Shape->getActor();
    return actor->isRigidDynamic() != nullptr ? static_cast<Rigidbody*>(actor->userData) : nullptr;
}

// Walks from the collider's own object up to the root and takes the nearest body on an active
// object. If the parent's body is the ignored one, a body on the grandparent can still be found.
Rigidbody* Collider::FindNewAttachedRigidbody(const Rigidbody* ignoreBody) const
{
    if (GetGameObjectPtr() == nullptr)
        return nullptr;
    for (const Transform* transform = GetGameObject().QueryComponentTransform(); transform != nullptr;
         transform = transform->GetParent())
    {
        GameObject& owner = transform->GetGameObject();
        auto* body = static_cast<Rigidbody*>(owner.QueryComponentExactTypeImplementation(ClassID_Rigidbody));
        if (body != nullptr && owner.IsActive() && body != ignoreBody)
            return body;
    }
    return nullptr;
}

// The ignored body is handed on to Create, so the collider can be rebuilt while that body is still
// on its object but must not be chosen.
void Collider::RecreateCollider(const Rigidbody* ignoreBody)
{
    if (GetGameObjectPtr() != nullptr && IsActive() && m_Enabled)
        Create(ignoreBody);
}

// Does nothing for a collider on a static actor or without a shape.
void Collider::RigidbodyMassDistributionChanged()
{
    if (Rigidbody* body = GetRigidbody())
        body->UpdateMassDistribution();
}

bool Collider::GetRelativePositionAndRotation(const Transform& bodyTransform, Matrix4x4f& frame) const
{
    Matrix4x4f world;
    GetPositionAndRotation(*GetGameObject().QueryComponentTransform(), world);
    // The body's matrix is used without scale, so the offset stays in world units. A collider at
    // (0,3,0) under an unrotated body at (0,2,0) gets (0,1,0) whatever the body's scale.
    MultiplyMatrices3x4(bodyTransform.GetWorldToLocalMatrixNoScale(), world, frame);
    PxTransform pose;
    // The pose is worked out just to test the numbers; the caller gets the frame and false if it
    // is unusable.
    return RefuseInvalidNumbers(FrameToPose(frame, pose));
}

void Collider::SetShapeLocalPoseAndWakeUpActor(PxShape& shape, PxRigidActor& actor, const Matrix4x4f& frame)
{
    PxTransform pose;
    if (!FrameToPose(frame, pose))
        return;
    shape.setLocalPose(pose);
    PxRigidDynamic* body = actor.isRigidDynamic();
    // Moving a shape does not wake its body. The kit permits wakeUp just for a body that is in a
    // scene and not kinematic, hence the checks.
    if (body != nullptr && body->getScene() != nullptr &&
        (body->getRigidDynamicFlags() & PxRigidDynamicFlag::eKINEMATIC) == 0)
        body->wakeUp();
}

void Collider::GetPositionAndRotation(const Transform& transform, Matrix4x4f& frame) const
{
    frame.SetTR(transform.GetPosition(), transform.GetRotation());
}

// Variant for shapes with a centre offset: the centre goes from local to world space, and the
// rotation is the transform's own.
void Collider::GetPositionAndRotationUtility(const Transform& transform, const Vector3f& centre,
                                             Matrix4x4f& frame) const
{
    frame.SetTR(transform.TransformPoint(centre), transform.GetRotation());
}

// Hands its argument back, so it can wrap a check inside a condition and log on failure.
bool Collider::RefuseInvalidNumbers(bool valid) const
{
    if (!valid)
        ErrorStringObject("Infinity or nan floating point numbers appear when calculating matrices for collider.",
                          GetInstanceID());
    return valid;
}

// Moves the whole actor, so it is meant for the collider's own static actor; on a body it would
// drag the body along. A valid frame returns true even when there is no shape to move.
bool Collider::SetActorPoseFromFrame(const Matrix4x4f& frame)
{
    PxTransform pose;
    if (!RefuseInvalidNumbers(FrameToPose(frame, pose)))
        return false;
    if (m_Shape != nullptr)
        m_Shape->getActor()->setGlobalPose(pose, true);
    return true;
}

void Collider::FetchPoseFromTransform()
{
    Matrix4x4f frame;
    GetPositionAndRotation(*GetGameObject().QueryComponentTransform(), frame);
    SetActorPoseFromFrame(frame);
}

void Collider::FetchPoseFromTransformUtility(const Vector3f& centre)
{
    Matrix4x4f frame;
    GetPositionAndRotationUtility(*GetGameObject().QueryComponentTransform(), centre, frame);
    SetActorPoseFromFrame(frame);
}

// Handles just a change of parent. Moving to another parent under the same body finds the same
// Rigidbody and keeps the shape.
void Collider::TransformChanged(int flags)
{
    // A new parent may bring another body.
    if (m_Shape != nullptr && (flags & kParentingChanged) != 0 &&
        GetRigidbody() != FindNewAttachedRigidbody(nullptr))
        ReCreate();
}

void Collider::RefreshShapeAfterTransformChange(int flags)
{
    if (m_Shape == nullptr)
        return;
    // Scale is handled first, so the mass update further down works with the resized geometry.
    if ((flags & 0x8) != 0)
        ScaleChanged();
    if (Rigidbody* body = GetRigidbody())
    {
        Matrix4x4f frame;
        if (GetRelativePositionAndRotation(*body->GetGameObject().QueryComponentTransform(), frame))
            SetShapeLocalPoseAndWakeUpActor(*m_Shape, *m_Shape->getActor(), frame);
        // A collider on the body's own object moves along with it, so a plain move leaves the mass
        // distribution alone. A scale change or a change made through the collider still needs the
        // update, as does any change on a child object.
        const bool onBodyObject = body->GetGameObjectPtr() == GetGameObjectPtr();
        if (!onBodyObject || (flags & (0x8 | kChangedByCollider)) != 0)
            RigidbodyMassDistributionChanged();
        return;
    }
    // Null user data means the static actor is this collider's own and may be moved.
    if (m_Shape->getActor()->userData == nullptr)
        FetchPoseFromTransform();
}

// Invalid input is refused before it is stored, so the old centre stays. The transform
// notification is sent even for an equal centre, provided there is a shape.
void Collider::SetCenterOf(Vector3f& stored, const Vector3f& centre)
{
    if (!RefuseInvalidNumbers(IsFinite(centre)))
        return;
    if (centre != stored)
        stored = centre;
    if (m_Shape != nullptr)
        TransformChanged(kColliderSetterMoved);
}

// Attaches a shape of the given geometry to a body's actor or to a new static one. Without a
// running kit and scene it returns silently, and m_Shape stays as it was.
void Collider::FinalizeCreate(const PxGeometry& geometry, const Rigidbody* ignoreBody)
{
    PxPhysics* physics = PhysicsManager::GetDynamicsSDK();
    PxScene* scene = PhysicsManager::GetDynamicsScene();
    if (physics == nullptr || scene == nullptr)
        return;
    if (Rigidbody* body = FindNewAttachedRigidbody(ignoreBody))
    {
        // Asks the body for its actor first, since colliders may be created before their body has
        // one.
        body->Create(true);
        PxRigidDynamic* actor = body->GetActor();
        if (actor == nullptr)
        {
            ErrorStringObject(
                "Could not create actor. Maybe you are using too many colliders or rigidbodies in your scene?",
                GetInstanceID());
            return;
        }
        // Modes 1 and 2 turn continuous detection on for the body; other modes turn it off again.
        const int mode = body->GetCollisionDetectionMode();
        actor->setRigidBodyFlag(PxRigidBodyFlag::eENABLE_CCD, mode == 1 || mode == 2);
        PxShape* shape = CreateShapeInternal(geometry, *actor, mode, !body->GetDetectCollisions());
        if (shape == nullptr)
            return;
        Matrix4x4f frame;
        if (GetRelativePositionAndRotation(*body->GetGameObject().QueryComponentTransform(), frame))
        {
            PxTransform pose;
            FrameToPose(frame, pose);
            shape->setLocalPose(pose);
        }
        body->SupportedMessagesDidChange(int32_t(body->GetGameObject().GetSupportedMessages()));
        // Triggers and meshes on a moving body are not simulated and so do not lead to a new
        // inertia here. The shape's flags were settled in CreateShapeInternal, which has to run
        // before this test.
        if (body->GetAutomaticInertia() && (shape->getFlags() & PxShapeFlag::eSIMULATION_SHAPE) != 0 &&
            (actor->getRigidDynamicFlags() & PxRigidDynamicFlag::eKINEMATIC) == 0)
            PxRigidBodyExt::setMassAndUpdateInertia(*actor, body->GetMass());
        return;
    }
    // The frame is checked before anything reaches the kit: a static actor
    // left at the identity pose would stand at the origin, where rays and
    // bodies would meet a collider that is not there.
    Matrix4x4f frame;
    GetPositionAndRotation(*GetGameObject().QueryComponentTransform(), frame);
    PxTransform pose;
    if (!RefuseInvalidNumbers(FrameToPose(frame, pose)))
        return;
    PxRigidStatic* actor = physics->createRigidStatic(PxTransform());
    if (actor == nullptr)
    {
        ErrorStringObject("Could not create actor. Maybe you are using too many colliders or rigidbodies in your scene?",
                          GetInstanceID());
        return;
    }
    // Marks the actor as owned by this collider, which Cleanup, GetRigidbody's callers and the
    // message update depend on.
    actor->userData = nullptr;
    if (CreateShapeInternal(geometry, *actor, 0, false) == nullptr)
    {
        actor->release();
        ErrorStringObject("Could not create actor. Maybe you are using too many colliders or rigidbodies in your scene?",
                          GetInstanceID());
        return;
    }
    // Needs m_Shape to reach the actor, so it follows the shape's creation. It comes before
    // addActor, so the actor enters the scene at its proper place.
    FetchPoseFromTransform();
    scene->addActor(*actor);
    SupportedMessagesDidChange(int32_t(GetGameObject().GetSupportedMessages()));
}

PxShape* Collider::CreateShapeInternal(const PxGeometry& geometry, PxRigidActor& actor, int collisionDetectionMode,
                                       bool disableCollision)
{
    // The collider's own material comes first, then the default; without either no shape can be
    // made and the caller gets null.
    PxMaterial* material = GetPxMaterial();
    if (material == nullptr)
        material = PhysicsManager::GetDefaultPxMaterial();
    if (material == nullptr)
        return nullptr;
    PhysicsManager::GetDynamicsSDK()->getFoundation().setErrorLevel(PxErrorCode::eMASK_ALL);
    PxShape* shape = actor.createShape(geometry, *material,
                                       PxShapeFlag::eSIMULATION_SHAPE | PxShapeFlag::eSCENE_QUERY_SHAPE |
                                           PxShapeFlag::eVISUALIZATION);
    if (shape == nullptr)
        return nullptr;
    // Set at once, because SetDisableCollision below works through m_Shape.
    m_Shape = shape;
    shape->userData = this;
    shape->setFlags(ShapeFlagsFor(*shape));

    PxFilterData simulation;
    // On a body, messages wanted by either object's scripts count. Layer 5 with message bit 0x1
    // gives word0 = 0x21C05.
    uint32_t supported = GetGameObject().GetSupportedMessages();
    if (actor.isRigidDynamic() != nullptr)
        supported |= static_cast<Rigidbody*>(actor.userData)->GetGameObject().GetSupportedMessages();
    simulation.word0 = (GetGameObject().GetLayer() & 0xFF) | NotificationBits(supported);
    SelfPointerToWords(this, simulation.word1, simulation.word3);
    // word2 holds the actor kind and detection mode: 0x1 for static, 0x2 for dynamic, 0x6 for
    // dynamic in mode 1 and 0xE in mode 2.
    const bool dynamic = actor.getType() == PxActorType::eRIGID_DYNAMIC;
    simulation.word2 = dynamic ? 0x2 : kStaticActorBit;
    if (collisionDetectionMode == 1)
        simulation.word2 |= 0x4;
    else if (collisionDetectionMode == 2)
        simulation.word2 |= 0xC;
    // Scene queries get the same layer and collider pointer, but no actor kind or detection mode.
    PxFilterData query = simulation;
    query.word2 = 0;
    shape->setSimulationFilterData(simulation);
    shape->setQueryFilterData(query);
    shape->setRestOffset(0);
    shape->setContactOffset(m_ContactOffset);
    // Comes after the filter data is set, since it reads that data back and changes one bit.
    SetDisableCollision(disableCollision);
    return shape;
}

void Collider::SupportedMessagesDidChange(int32_t mask)
{
    // Shapes on a body hear through the body.
    if (m_Shape == nullptr || m_Shape->getActor()->userData != nullptr)
        return;
    PxFilterData simulation = m_Shape->getSimulationFilterData();
    // Keeps the layer in the low 8 bits and replaces the rest: 0x21C05 with mask 0x2 becomes
    // 0x21405, and with mask 0 just 5.
    simulation.word0 = (simulation.word0 & 0xFF) | NotificationBits(uint32_t(mask));
    m_Shape->setSimulationFilterData(simulation);
}

void Collider::SetMaterial(PPtr<PhysicMaterial> material)
{
    if (!SupportsMaterial())
        ErrorStringObject(std::string("Setting the Material property is not supported for Colliders of type ") +
                              GetClassName() + ".",
                          GetInstanceID());
    if (m_Material != material)
        m_Material = material;
    if (m_Shape == nullptr)
        return;
    // An unset material falls back to the default, so clearing the property takes effect on a live
    // shape too. If both are missing, the shape keeps the material it has.
    PxMaterial* kitMaterial = GetPxMaterial();
    if (kitMaterial == nullptr)
        kitMaterial = PhysicsManager::GetDefaultPxMaterial();
    if (kitMaterial != nullptr)
        m_Shape->setMaterials(&kitMaterial, 1);
}

PxMaterial* Collider::GetPxMaterial() const
{
    const PhysicMaterial* material = m_Material;
    return material != nullptr ? material->GetPxMaterial() : nullptr;
}

// Updates the layer in place, with no rebuild of the shape.
void Collider::SetupLayer()
{
    if (m_Shape == nullptr)
        return;
    PxFilterData simulation = m_Shape->getSimulationFilterData();
    PxFilterData query = m_Shape->getQueryFilterData();
    // Just the layer byte changes, so 0x21C05 moved to layer 9 becomes 0x21C09. Simulation and
    // query data share the result, so contacts and rays see the same layer.
    const uint32_t word0 = (simulation.word0 & ~0xFFu) | (GetGameObject().GetLayer() & 0xFF);
    simulation.word0 = query.word0 = word0;
    SelfPointerToWords(this, simulation.word1, simulation.word3);
    SelfPointerToWords(this, query.word1, query.word3);
    m_Shape->setSimulationFilterData(simulation);
    m_Shape->setQueryFilterData(query);
}

// Touches the simulation data alone, so scene queries still find the shape while its collisions
// are off.
void Collider::SetDisableCollision(bool disable)
{
    if (m_Shape == nullptr)
        return;
    PxFilterData simulation = m_Shape->getSimulationFilterData();
    simulation.word2 = disable ? (simulation.word2 | kCollisionDisabledBit) : (simulation.word2 & ~kCollisionDisabledBit);
    m_Shape->setSimulationFilterData(simulation);
}

bool Collider::ShouldIgnoreCollision(const Collider& other) const
{
    // A binary search, so it depends on the list being sorted by pointer. The cast just matches
    // the element type; the collider is not changed.
    return std::binary_search(m_IgnoreList.begin(), m_IgnoreList.end(), const_cast<Collider*>(&other));
}
