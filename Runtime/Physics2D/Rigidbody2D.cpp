/*
 * Ties a game object to a Box2D body, keeping settings, colliders, joints and pose in step.
 * AwakeFromLoad creates the body from the stored fields and Cleanup takes it apart in a fixed
 * order, moving colliders to another body where possible. The setters store a value first and then
 * pass it to the body if there is one, so they also work while the object is inactive. Transform
 * messages move the body through TransformChanged, and m_MovementState remembers the last pose and
 * any pending move so that the two sides do not disturb each other.
 */
#include "Runtime/Physics2D/Rigidbody2D.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Animation/Animator.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Physics2D/Box2DAdapter.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Joint2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"

// Invariant: the body exists while the game object is active; it is then in
// exactly one of the manager's depth lists.

namespace
{
constexpr float kRadiansToDegrees = 57.29578f;

// The joint components on a body, collected first: cleaning one up unlinks it.
void AttachedJoints(const b2Body& body, dynamic_array<Joint2D*>& joints)
{
    for (const b2JointEdge* edge = const_cast<b2Body&>(body).GetJointList(); edge != nullptr; edge = edge->next)
    {
        // A joint without user data has no component behind it and is skipped.
        if (auto* joint = reinterpret_cast<Joint2D*>(edge->joint->GetUserData().pointer))
            joints.push_back(joint);
    }
}

void OnTransformChanged2D(Object* receiver, int, MessageData& data)
{
    // Without a manager the message still goes through; it is dropped here only when a manager has
    // body messages turned off.
    const Physics2DManager* manager = GetPhysicsManager2D();
    if (manager != nullptr && !manager->GetBodyTransformMessageEnabled())
        return;
    static_cast<Rigidbody2D*>(receiver)->TransformChanged(data.GetInt());
}

void OnAnimatorMoveBuiltin(Object* receiver, int, MessageData& data)
{
    // The sender reads didApply back: the record is its to change.
    if (auto* motion = static_cast<RootMotionData*>(const_cast<void*>(data.GetPointer())))
        static_cast<Rigidbody2D*>(receiver)->ApplyRootMotionBuiltin(*motion);
}

// A non-finite value gives the fallback, a negative one gives 0, and anything above 1000000 is cut
// to that limit.
float Drag(float value, float fallback)
{
    if (!std::isfinite(value))
        return fallback;
    return value < 0 ? 0.0f : std::min(value, 1000000.0f);
}
}  // namespace

// Returns the turn about the z axis in radians, leaving out any tilt about x and y. A quarter turn
// has z = w = 0.7071, so atan2 gives pi/4 and the result is pi/2. The result can lie outside -pi
// to pi, so differences between angles need wrapping.
float ZAngle(const Quaternionf& q)
{
    return 2.0f * std::atan2(q.z, q.w);
}

// --- Movement state ---

void RigidbodyMovementState2D::SetInterpolationState()
{
    // The present pose becomes the start of the next interpolation. The flag is cleared again by a
    // new body, by changed settings and by a teleport.
    previous = current;
    interpolationValid = true;
}

// Ends a pending linear move by giving the body its configured damping back. The drag is read at
// this moment, so a value changed during the move takes effect here.
void RigidbodyMovementState2D::ResetLinearMoveState()
{
    if (!linearMovePending)
        return;
    linearMovePending = false;
    if (b2Body* b = body->GetBody())
        b->SetLinearDamping(body->GetLinearDrag());
}

// Ends a pending turn by restoring the velocity and damping from before it. The flag is cleared
// before the body is looked at, so the move also ends when the body is gone.
void RigidbodyMovementState2D::ResetAngularMoveState()
{
    if (!angularMovePending)
        return;
    angularMovePending = false;
    b2Body* b = body->GetBody();
    if (b == nullptr || b->GetType() == b2_staticBody)
        return;
    b->SetAngularVelocity(savedAngularVelocity);
    if (savedAngularVelocity != 0)
        b->SetAwake(true);
    b->SetAngularDamping(body->GetAngularDrag());
}

// Turns the body by giving it the angular velocity that covers the remaining angle in one fixed
// step. ResetAngularMoveState must follow to undo this.
void RigidbodyMovementState2D::SetAngularMoveState(float targetAngle)
{
    b2Body* b = body->GetBody();
    if (b == nullptr)
        return;
    // Sine and cosine wrap the difference into -pi to pi, so the body takes the short way round.
    // From 350 to 10 degrees the difference is -340, but delta is +20.
    const float difference = targetAngle - b->GetAngle();
    const float delta = std::atan2(std::sin(difference), std::cos(difference));
    // Only the first of several calls saves the velocity. A later one would otherwise save the
    // speed of the move itself and restore that at the end.
    if (!angularMovePending)
        savedAngularVelocity = b->GetAngularVelocity();
    if (b->GetType() != b2_staticBody)
    {
        const float velocity = delta / GetTimeManager().GetFixedDeltaTime();
        b->SetAngularVelocity(velocity);
        if (velocity != 0)
            b->SetAwake(true);
    }
    // Damping would slow the body during the step and leave it short of the target angle.
    b->SetAngularDamping(0);
    angularMovePending = true;
}

// --- Registration and storage ---

void Rigidbody2D::RegisterClass()
{
    RegisterObjectClass<Rigidbody2D>("Rigidbody2D", false);
}

void Rigidbody2D::InitializeClass()
{
    GameObject::RegisterMessageHandler(kClassID, kTransformChanged, &OnTransformChanged2D, kMessageParameterInt);
    GameObject::RegisterMessageHandler(kClassID, kAnimatorMoveBuiltin, &OnAnimatorMoveBuiltin,
                                       kMessageParameterRootMotion);
}

void RegisterClass_Rigidbody2D()
{
    RegisterInitializeClassCallback(ClassID_Rigidbody2D, &Rigidbody2D::RegisterClass, &Rigidbody2D::InitializeClass,
                                    nullptr, nullptr);
}

Rigidbody2D::Rigidbody2D(MemLabelId label, ObjectCreationMode mode)
    : Super(label, mode), m_DepthNode(this), m_MovementState(this)
{
}

// The list nodes are members of this object, so they are unlinked before the memory goes;
// otherwise the lists would keep dangling nodes.
Rigidbody2D::~Rigidbody2D()
{
    m_DepthNode.RemoveFromList();
    m_MovementState.node.RemoveFromList();
}

void Rigidbody2D::MainThreadCleanup()
{
    // Runs before the base class cleanup, while the game object can still be asked for its state.
    Cleanup(kWillDestroyGameObjectDeactivate);
    Super::MainThreadCleanup();
}

template <class TransferFunction>
void Rigidbody2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Mass, "m_Mass");
    transfer.Transfer(m_LinearDrag, "m_LinearDrag");
    transfer.Transfer(m_AngularDrag, "m_AngularDrag");
    transfer.Transfer(m_GravityScale, "m_GravityScale");
    transfer.Transfer(m_FixedAngle, "m_FixedAngle");
    transfer.Transfer(m_IsKinematic, "m_IsKinematic");
    transfer.Transfer(m_Interpolate, "m_Interpolate");
    transfer.Transfer(m_SleepingMode, "m_SleepingMode");
    transfer.Transfer(m_CollisionDetection, "m_CollisionDetection");
    transfer.Align();
}
const ObjectTransferRedirects<Rigidbody2D> Rigidbody2D::kTransferRedirects;

void Rigidbody2D::Reset()
{
    Super::Reset();
    m_Mass = 1.0f;
    m_LinearDrag = 0;
    m_AngularDrag = 0.05f;
    m_GravityScale = 1.0f;
    m_FixedAngle = false;
    m_IsKinematic = false;
    m_Interpolate = 0;
    m_SleepingMode = kStartAwake2D;
    m_CollisionDetection = 0;
}

void Rigidbody2D::CheckConsistency()
{
    Super::CheckConsistency();
    m_Mass = ClampedOr(m_Mass, 1.0f, 0.0001f, 1000000.0f);
    m_LinearDrag = Drag(m_LinearDrag, 0);
    // The fallbacks equal the values set by Reset, so a damaged field loads as its default.
    m_AngularDrag = Drag(m_AngularDrag, 0.05f);
    m_GravityScale = ClampedOr(m_GravityScale, 1.0f, -1000000.0f, 1000000.0f);
    if (m_Interpolate > 2)
        m_Interpolate = 0;
    if (m_SleepingMode > 2)
        m_SleepingMode = kStartAwake2D;
    if (m_CollisionDetection > 1)
        m_CollisionDetection = 0;
}

// --- Life cycle ---

void Rigidbody2D::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    if (IsActive() && m_Body == nullptr)
        Create();
    // After a load or a creation, Create has just read these fields. Any other awake may bring
    // changed values that an existing body has not seen yet.
    if ((mode & (kDidLoadFromDisk | kInstantiateOrCreateFromCodeAwakeFromLoad)) == 0)
        ApplySettings();
    // Created from code or activated again: the colliders move onto the new
    // body whichever of them the activation woke first. Activation has a bit
    // of its own here (8), apart from the creation bit.
    if ((mode & (kInstantiateOrCreateFromCodeAwakeFromLoad | kActivateAwakeFromLoad)) != 0)
        InformCollidersOfNewBody();
}

// Pushes all stored settings to the existing body. Mass and drags are brought into range again
// first, as the fields may have changed since the last check.
void Rigidbody2D::ApplySettings()
{
    if (m_Body == nullptr)
        return;
    m_Mass = ClampedOr(m_Mass, 1.0f, 0.0001f, 1000000.0f);
    ResetMassData2D(*m_Body);
    m_LinearDrag = Drag(m_LinearDrag, 0);
    m_AngularDrag = Drag(m_AngularDrag, 0.05f);
    // A pending move has its own damping in force. The new drag is already stored, and the reset
    // at the end of the move applies it.
    if (!m_MovementState.linearMovePending)
        m_Body->SetLinearDamping(m_LinearDrag);
    if (!m_MovementState.angularMovePending)
        m_Body->SetAngularDamping(m_AngularDrag);
    SetGravityScale(m_GravityScale);
    // This also wakes the body, and for a kinematic body without a pending turn it stops the
    // motion.
    SetIsKinematic(m_IsKinematic);
    SetFixedRotation2D(*m_Body, m_FixedAngle);
    m_MovementState.interpolationValid = false;
    m_Body->SetBullet(m_CollisionDetection == 1);
    SetSleepMode(RigidbodySleepMode2D(m_SleepingMode));
}

// Does nothing when a body already exists or there is no physics world. The stored settings go
// into the definition, so the body has them from the start.
void Rigidbody2D::Create()
{
    b2World* world = GetPhysicsWorld2D();
    if (m_Body != nullptr || world == nullptr)
        return;
    b2BodyDef definition;
    definition.type = m_IsKinematic ? b2_kinematicBody : b2_dynamicBody;
    definition.allowSleep = m_SleepingMode != kNeverSleep2D;
    definition.awake = m_SleepingMode != kStartAsleep2D;
    definition.fixedRotation = m_FixedAngle;
    definition.bullet = m_CollisionDetection == 1;
    definition.linearDamping = m_LinearDrag;
    definition.angularDamping = m_AngularDrag;
    definition.gravityScale = m_GravityScale;
    // The back link from the Box2D body to this component.
    definition.userData.pointer = reinterpret_cast<uintptr_t>(this);
    if (IsActive())
    {
        const Transform& transform = *GetGameObject().QueryComponentTransform();
        const Vector3f position = transform.GetPosition();
        const Quaternionf rotation = transform.GetRotation();
        definition.position.Set(position.x, position.y);
        definition.angle = ZAngle(rotation);
        // The full 3D pose is kept, although the body takes only x, y and the z angle.
        // TransformChanged later compares new positions with lastWritten.
        m_MovementState.lastWritten = RigidbodyPose2D{position, rotation};
        m_MovementState.current = m_MovementState.lastWritten;
    }
    // Box2D would take a non-finite pose into its broad-phase.
    if (!std::isfinite(definition.position.x) || !std::isfinite(definition.position.y) ||
        !std::isfinite(definition.angle))
    {
        definition.position.SetZero();
        definition.angle = 0;
    }
    m_Body = world->CreateBody(&definition);
    ResetMassData2D(*m_Body);
    m_MovementState.interpolationValid = false;
    if (Physics2DManager* manager = GetPhysicsManager2D())
        manager->AddRigidbodyUpdates(*this);
}

void Rigidbody2D::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    Cleanup(operation);
}

// Order matters here: colliders move on first, then collisions and joints are released, then
// leftover fixtures, and the body goes last. Each of these steps still needs a live body.
void Rigidbody2D::Cleanup(DeactivateOperation operation)
{
    if (m_Body == nullptr)
        return;
    if (m_Body->GetFixtureList() != nullptr)
    {
        // The colliders are collected before the loop, because recreating or cleaning one changes
        // the body's fixture list.
        dynamic_array<Collider2D*> colliders(kMemTempAlloc);
        GetAttachedColliders(colliders);
        // Colliders move on only when the game object stays alive and active, as when just this
        // component is removed. Otherwise they are merely cleaned up.
        const bool moveOn = GetGameObjectPtr() != nullptr && GetGameObject().IsActive() && !GetGameObject().IsDestroying();
        for (Collider2D* collider : colliders)
        {
            // Passing this body as the one to ignore keeps the collider from attaching itself
            // again to the body about to be destroyed.
            if (moveOn)
                collider->RecreateCollider(false, this);
            else
                collider->Cleanup(false);
        }
    }
    Physics2DManager* manager = GetPhysicsManager2D();
    if (manager != nullptr)
        manager->DestroyRigidbodyCollisions(*this);
    // Joints drop theirs before Box2D would free them with the body.
    dynamic_array<Joint2D*> joints(kMemTempAlloc);
    AttachedJoints(*m_Body, joints);
    for (Joint2D* joint : joints)
        joint->Cleanup(operation != kNormalDeactivate);
    // Fixtures of colliders that could not move on die with the body.
    for (b2Fixture* fixture = m_Body->GetFixtureList(); fixture != nullptr; fixture = m_Body->GetFixtureList())
    {
        // Each pass has to remove the fixture at the head, since the loop fetches the head anew
        // instead of following a next pointer that the cleanup may have freed.
        if (Collider2D* collider = FixtureCollider(fixture))
            collider->Cleanup(false);
        else
            m_Body->DestroyFixture(fixture);
    }
    // Without a world there is nothing to call, and the pointer is simply dropped below.
    if (b2World* world = GetPhysicsWorld2D())
        world->DestroyBody(m_Body);
    m_Body = nullptr;
    // The nodes must leave the lists in either case; without a manager they are unlinked directly.
    if (manager != nullptr)
        manager->RemoveRigidbodyUpdates(*this);
    else
    {
        m_DepthNode.RemoveFromList();
        m_MovementState.node.RemoveFromList();
    }
}

void Rigidbody2D::RecreateJoints()
{
    if (m_Body == nullptr)
        return;
    dynamic_array<Joint2D*> joints(kMemTempAlloc);
    AttachedJoints(*m_Body, joints);
    // Outside play mode the joints are told so through the argument. The list was copied first
    // because recreating a joint changes the body's own joint list.
    for (Joint2D* joint : joints)
        joint->ReCreate(!IsWorldPlaying());
}

// --- Queries of the body ---

bool Rigidbody2D::IsSleeping() const
{
    return m_Body != nullptr && !m_Body->IsAwake();
}

bool Rigidbody2D::GetSimulated() const
{
    return m_Body != nullptr && m_Body->IsEnabled();
}

Vector2f Rigidbody2D::GetVelocity() const
{
    return m_Body != nullptr ? FromB2(m_Body->GetLinearVelocity()) : Vector2f(0, 0);
}

float Rigidbody2D::GetAngularVelocity() const
{
    if (m_Body == nullptr)
        return 0;
    // During a pending turn the body spins at a temporary speed that only serves to reach the
    // target. Callers get the velocity that will be restored afterwards, in degrees per second.
    if (m_MovementState.angularMovePending)
        return m_MovementState.savedAngularVelocity * kRadiansToDegrees;
    return m_Body->GetAngularVelocity() * kRadiansToDegrees;
}

// Appends each attached collider once and returns how many were added; entries already in the
// array stay.
int Rigidbody2D::GetAttachedColliders(dynamic_array<Collider2D*>& colliders) const
{
    if (m_Body == nullptr)
        return 0;
    dynamic_array<Collider2D*> found(kMemTempAlloc);
    for (b2Fixture* fixture = m_Body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
    {
        if (Collider2D* collider = FixtureCollider(fixture))
            found.push_back(collider);
    }
    // A collider made of several pieces has several fixtures and would appear once for each.
    // Sorting by address brings the repeats together for unique: fixtures of A, B, A give A and B
    // and a result of 2. The order therefore carries no meaning.
    std::sort(found.begin(), found.end());
    Collider2D** last = std::unique(found.begin(), found.end());
    for (Collider2D** it = found.begin(); it != last; ++it)
        colliders.push_back(*it);
    return int(last - found.begin());
}

void Rigidbody2D::InformCollidersOfNewBody()
{
    if (GetGameObjectPtr() == nullptr)
        return;
    dynamic_array<Ludra::Component*> colliders(kMemTempAlloc);
    GetComponentsInChildren(GetGameObject(), false, ClassID_Collider2D, colliders);
    for (Ludra::Component* component : colliders)
    {
        Collider2D& collider = static_cast<Collider2D&>(*component);
        // No body is ignored here, so each enabled collider looks for its body afresh and can find
        // the new one. Disabled colliders are passed over.
        if (collider.GetEnabled())
            collider.RecreateCollider(false, nullptr);
    }
}

// Puts the body at the origin and at rest, then rebuilds the joints because the body has moved
// under them. Static bodies have no velocity to clear.
void Rigidbody2D::CorrectBodyState()
{
    if (m_Body == nullptr)
        return;
    m_Body->SetTransform(b2Vec2(0, 0), 0);
    if (m_Body->GetType() != b2_staticBody)
    {
        m_Body->SetLinearVelocity(b2Vec2(0, 0));
        m_Body->SetAngularVelocity(0);
    }
    RecreateJoints();
}

// Finds the nearest usable body, starting at the object itself and going up through its parents. A
// body on an inactive object or equal to ignore is passed over, and the search goes on above it.
// Returns null when none is found.
Rigidbody2D* Rigidbody2D::FindRigidbody(const Ludra::GameObject* go, const Rigidbody2D* ignore)
{
    auto usable = [ignore](const Ludra::GameObject& object) -> Rigidbody2D* {
        auto* body = static_cast<Rigidbody2D*>(object.QueryComponentExactTypeImplementation(ClassID_Rigidbody2D));
        return body != nullptr && body != ignore && object.IsActive() ? body : nullptr;
    };
    if (go == nullptr)
        return nullptr;
    if (Rigidbody2D* own = usable(*go))
        return own;
    const Transform* transform = go->QueryComponentTransform();
    for (const Transform* parent = transform != nullptr ? transform->GetParent() : nullptr; parent != nullptr;
         parent = parent->GetParent())
    {
        if (parent->GetGameObjectPtr() == nullptr)
            continue;
        if (Rigidbody2D* found = usable(parent->GetGameObject()))
            return found;
    }
    return nullptr;
}

// --- Settings and forces ---

void Rigidbody2D::SetMass(float mass)
{
    // The fallback is the present mass, so a refused value changes nothing, whereas loading falls
    // back to 1.
    m_Mass = ClampedOr(mass, m_Mass, 0.0001f, 1000000.0f);
    if (m_Body != nullptr)
        ResetMassData2D(*m_Body);
}

void Rigidbody2D::SetFixedAngle(bool fixed)
{
    m_FixedAngle = fixed;
    if (m_Body != nullptr)
        SetFixedRotation2D(*m_Body, fixed);
}

void Rigidbody2D::SetGravityScale(float scale)
{
    // A NaN scale would make the body's pose NaN in the next step, and the
    // write-back would put it at the origin every step: it is refused.
    if (std::isnan(scale))
        return;
    // NaN has been turned away above, so clamp gets an ordered value; an infinite scale becomes
    // plus or minus 1000000.
    m_GravityScale = std::clamp(scale, -1000000.0f, 1000000.0f);
    if (m_Body == nullptr)
        return;
    m_Body->SetGravityScale(m_GravityScale);
    // A sleeping body would not notice that gravity now pulls on it. At scale 0 there is no new
    // pull to wake it for.
    if (m_GravityScale != 0)
        m_Body->SetAwake(true);
}

void Rigidbody2D::SetIsKinematic(bool kinematic)
{
    m_IsKinematic = kinematic;
    if (m_Body == nullptr)
        return;
    SetBodyType2D(*m_Body, kinematic ? b2_kinematicBody : b2_dynamicBody);
    m_Body->SetAwake(true);
    if (!kinematic)
        return;
    // A pending turn needs its present velocity to reach the target. Zeroing the saved velocity
    // instead means the body stops turning when the move ends.
    if (m_MovementState.angularMovePending)
    {
        m_MovementState.savedAngularVelocity = 0;
        return;
    }
    m_Body->SetLinearVelocity(b2Vec2(0, 0));
    m_Body->SetAngularVelocity(0);
}

void Rigidbody2D::SetSleepMode(RigidbodySleepMode2D mode)
{
    m_SleepingMode = mode > 2 ? kStartAwake2D : mode;
    if (m_Body == nullptr)
        return;
    // The two start modes differ only when Create builds the body; here they both just allow
    // sleep. A body that may never sleep is woken at once.
    m_Body->SetSleepingAllowed(m_SleepingMode != kNeverSleep2D);
    if (m_SleepingMode == kNeverSleep2D)
        m_Body->SetAwake(true);
}

void Rigidbody2D::AddForce(const Vector2f& force, ForceMode2D mode)
{
    // Forces act on dynamic bodies only. A non-finite component is refused, as it would spread
    // into the velocity and then the pose.
    if (m_Body == nullptr || m_Body->GetType() != b2_dynamicBody || !std::isfinite(force.x) || !std::isfinite(force.y))
        return;
    if (mode == kImpulse2D)
        m_Body->ApplyLinearImpulseToCenter(ToB2(force), true);
    else
        m_Body->ApplyForceToCenter(ToB2(force), true);
}

void Rigidbody2D::AddRelativeForce(const Vector2f& force, ForceMode2D mode)
{
    if (m_Body == nullptr)
        return;
    const float angle = m_Body->GetAngle();
    const float s = std::sin(angle);
    const float c = std::cos(angle);
    // Rotates the force from the body's frame into world space. At an angle of 90 degrees (1, 0)
    // becomes (0, 1). AddForce makes the remaining checks.
    AddForce(Vector2f(c * force.x - s * force.y, s * force.x + c * force.y), mode);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode)
{
    if (m_Body == nullptr || m_Body->GetType() != b2_dynamicBody || !std::isfinite(torque))
        return;
    if (mode == kImpulse2D)
        m_Body->ApplyAngularImpulse(torque, true);
    else
        m_Body->ApplyTorque(torque, true);
}

// --- Following the transform ---

void Rigidbody2D::TransformChanged(int mask)
{
    if (m_Body == nullptr)
        return;
    const Physics2DManager* manager = GetPhysicsManager2D();
    const bool messagesEnabled = manager == nullptr || manager->GetTransformMessageEnabled();
    // With transform messages off, changes are ignored while the pose is being written to the
    // transform, and also while a dynamic body is awake and the simulation leads. A sleeping or
    // kinematic body still follows its transform.
    if (!messagesEnabled &&
        (m_MovementState.writingTransform || (m_Body->GetType() == b2_dynamicBody && m_Body->IsAwake())))
        return;
    // Handled before the early return below, so the manager's lists are refreshed even when
    // neither position nor rotation changed.
    if ((mask & 0x20) != 0)
    {
        if (Physics2DManager* writable = GetPhysicsManager2D())
            writable->AddRigidbodyUpdates(*this);
    }
    const bool positionChanged = (mask & 0x1) != 0;
    const bool rotationChanged = (mask & 0x2) != 0;
    const Transform& transform = *GetGameObject().QueryComponentTransform();
    const Vector3f position = transform.GetPosition();
    bool teleport = false;
    if (positionChanged)
    {
        const Vector3f& written = m_MovementState.lastWritten.position;
        const bool near = std::fabs(position.x - written.x) <= 0.0001f && std::fabs(position.y - written.y) <= 0.0001f;
        // While interpolating in mode 1, a position within 0.0001 of the last written one is no
        // teleport. With a written x of 5, an x of 5.00005 leaves the body alone and 5.01 moves
        // it. In all other cases a changed position counts as a teleport.
        teleport = !(m_MovementState.interpolationValid && m_Interpolate == 1 && near);
    }
    if (!positionChanged && !rotationChanged)
    {
        if ((mask & 0x8) != 0)
            RecreateJoints();
        return;
    }
    const Quaternionf rotation = transform.GetRotation();
    m_MovementState.lastWritten = RigidbodyPose2D{position, rotation};
    // The part that did not change is taken from the body, because an interpolated transform can
    // differ from the body's real pose.
    b2Vec2 bodyPosition = m_Body->GetPosition();
    float angle = m_Body->GetAngle();
    if (positionChanged)
        bodyPosition.Set(position.x, position.y);
    if (rotationChanged)
        angle = ZAngle(rotation);
    // A non-finite pose is not passed on, and the body stays where it is.
    if ((rotationChanged || teleport) && std::isfinite(bodyPosition.x) && std::isfinite(bodyPosition.y) &&
        std::isfinite(angle))
    {
        m_Body->SetTransform(bodyPosition, angle);
        m_Body->SetAwake(true);
        m_MovementState.current = m_MovementState.lastWritten;
    }
    // A pose set from outside overrides moves in progress: interpolation from the old place would
    // drag the object back across the gap, and a pending move would go on towards an outdated
    // target.
    if (messagesEnabled)
    {
        if (teleport)
            m_MovementState.interpolationValid = false;
        if (positionChanged && m_MovementState.linearMovePending)
            m_MovementState.ResetLinearMoveState();
        if (rotationChanged)
            m_MovementState.ResetAngularMoveState();
    }
    // The joints are rebuilt after the body has its new pose, so they attach to where it is now.
    RecreateJoints();
}

void Rigidbody2D::ApplyRootMotionBuiltin(RootMotionData& data)
{
    // Motion that has already been applied is not applied a second time.
    if (m_Body == nullptr || data.didApply)
        return;
    const Transform& transform = *GetGameObject().QueryComponentTransform();
    const Quaternionf rotation = transform.GetRotation();
    // The message carries the animation's world rotation: its turn from the
    // present one is the delta whose twist the body takes.
    const float turn = ZAngle(data.targetRotation * Conjugate(rotation));
    const float target = m_Body->GetAngle() + turn;
    // A kinematic body is placed directly. A dynamic one gets velocities instead, so that the
    // solver can still stop it at contacts.
    if (m_IsKinematic)
    {
        const b2Vec2 position = m_Body->GetPosition() + b2Vec2(data.deltaPosition.x, data.deltaPosition.y);
        if (std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(target))
            m_Body->SetTransform(position, target);
    }
    else
    {
        const float dt = GetTimeManager().GetDeltaTime();
        const float w = data.gravityWeight;
        // A zero frame time would divide by zero, so the motion then counts as none.
        const Vector3f move = dt > 0 ? data.deltaPosition * (1.0f / dt) : Vector3f(0, 0, 0);
        const b2Vec2 v = m_Body->GetLinearVelocity();
        const Vector3f localMove = RotateVectorByQuat(Conjugate(rotation), move);
        const Vector3f localVelocity = RotateVectorByQuat(Conjugate(rotation), Vector3f(v.x, v.y, 0));
        // The weight blends only the vertical axis of the object's own frame: 0 takes the
        // animation's speed and 1 keeps the body's, so it goes on falling. With w = 0.25, an
        // animated 2 and a present -4 give 0.75 * 2 - 0.25 * 4 = 0.5.
        const Vector3f local(localMove.x, (1 - w) * localMove.y + w * localVelocity.y, localMove.z);
        const Vector3f world = RotateVectorByQuat(rotation, local);
        if (m_GravityScale > 0)
        {
            if (const b2World* box2DWorld = GetPhysicsWorld2D())
            {
                const b2Vec2 gravity = box2DWorld->GetGravity();
                // Cancels the share of gravity that the animation replaces. With mass 2, gravity
                // scale 1 and w = 0.25 the factor is -1.5, so a gravity of -9.81 is met by an
                // upward force of 14.715.
                const float scale = -(1 - w) * m_GravityScale * m_Mass;
                AddForce(Vector2f(gravity.x * scale, gravity.y * scale), kForce2D);
            }
        }
        if (std::isfinite(world.x) && std::isfinite(world.y))
        {
            m_Body->SetLinearVelocity(b2Vec2(world.x, world.y));
            if (world.x != 0 || world.y != 0)
                m_Body->SetAwake(true);
        }
        // The turn runs as a pending move over a fixed step, and the body's own angular velocity
        // is kept to be restored afterwards.
        if (std::isfinite(target))
            m_MovementState.SetAngularMoveState(target);
    }
    m_Body->SetAwake(true);
    data.didApply = true;
}
