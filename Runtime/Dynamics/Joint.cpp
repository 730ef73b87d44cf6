/*
 * Holds what the joint components share: the stored anchors, axes and thresholds, and the life of
 * the kit joint behind them. A subclass's Create makes the kit joint and calls FinalizeCreate,
 * which applies the common settings, brings the two actors up to date and builds the frames.
 * Setters store first and then push into the joint if there is one; anchor and axis changes go
 * through SetupAxes, which works out the joint space in world space and expresses it in each
 * body's frame. Cleanup undoes all this and is reached from deactivation, from destruction and
 * from loading into an inactive object.
 */
#include "Runtime/Dynamics/Joint.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Dynamics/KitConversions.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Utilities/LogAssert.h"

// Invariants: the kit joint's user data is this component; the kit joint
// exists only while the game object is active (and not for a hinge with
// both motor and spring); the frames-set-up flag is false without it.

namespace
{
// The unit rotation whose matrix has the columns x, y and x × y.
PxQuat FrameRotation(const Vector3f& x, const Vector3f& y)
{
    // x and y must already be unit length and at right angles, as FinishHingeSpace leaves them;
    // otherwise the matrix is no rotation. The elements are passed row by row, which puts each
    // axis in a column: x = (1, 0, 0) and y = (0, 1, 0) give the identity.
    const Vector3f z = Cross(x, y);
    const Matrix3x3f m(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    Quaternionf q;
    MatrixToQuaternion(m, q);
    return ToKit(NormalizeSafe(q));
}

// The stored thresholds may be infinite, but the kit is given the largest finite float instead.
float LargestFiniteOr(float value)
{
    return std::isinf(value) ? std::numeric_limits<float>::max() : value;
}

// Finite or +infinity (the stored "never breaks"); anything else becomes that:
// the kit refuses a negative or NaN threshold and would go on with the old
// one while the component showed the refused value.
float BreakThreshold(float value)
{
    return std::isnan(value) || value < 0 ? __builtin_huge_valf() : value;
}
}  // namespace

float AngularContactDistance(float givenDegrees, float lower, float upper, bool clampToRange)
{
    float distance;
    if (givenDegrees > 0)
    {
        distance = JointRadians(givenDegrees);
        if (clampToRange)
            distance = std::min(std::max(distance, 0.0f), upper - lower);
    }
    else
        distance = std::min(0.1f, 0.49f * (upper - lower));
    return std::max(distance, 0.2f);
}

void Joint::RegisterClass()
{
    RegisterObjectClass<Joint>("Joint", true);
}

void RegisterClass_Joint()
{
    RegisterInitializeClassCallback(ClassID_Joint, &Joint::RegisterClass, nullptr, nullptr, nullptr);
}

// Does nothing more if MainThreadCleanup or Deactivate has already released the joint, since
// Cleanup returns on a null m_Joint.
Joint::~Joint()
{
    Cleanup();
}

void Joint::MainThreadCleanup()
{
    Cleanup();
    Super::MainThreadCleanup();
}

// The order of the calls is the order of the fields in a binary stream, so moving one changes the
// data layout. The head kind selects the fields a subclass stores: the connected body alone,
// everything but the axis, or everything. Align pads after the single bool before the next vector.
template <class TransferFunction>
void Joint::TransferHead(TransferFunction& transfer, JointHead head)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_ConnectedBody, "m_ConnectedBody");
    if (head == JointHead::kConnectedOnly)
        return;
    transfer.Transfer(m_Anchor, "m_Anchor");
    if (head == JointHead::kFull)
        transfer.Transfer(m_Axis, "m_Axis");
    transfer.Transfer(m_AutoConfigureConnectedAnchor, "m_AutoConfigureConnectedAnchor");
    transfer.Align();
    transfer.Transfer(m_ConnectedAnchor, "m_ConnectedAnchor");
}

template <class TransferFunction>
void Joint::TransferTail(TransferFunction& transfer)
{
    transfer.Transfer(m_BreakForce, "m_BreakForce");
    transfer.Transfer(m_BreakTorque, "m_BreakTorque");
    transfer.Transfer(m_EnableCollision, "m_EnableCollision");
    transfer.Transfer(m_EnablePreprocessing, "m_EnablePreprocessing");
}

// The two templates are defined in this source file, so subclasses in other files link only
// against the versions instantiated here. A new transfer type has to be added to this list.
#define LUDRA_JOINT_TRANSFERS(Kind)                                      \
    template void Joint::TransferHead(Kind&, JointHead);                 \
    template void Joint::TransferTail(Kind&);
LUDRA_JOINT_TRANSFERS(StreamedBinaryWrite<false>)
LUDRA_JOINT_TRANSFERS(StreamedBinaryRead<false>)
LUDRA_JOINT_TRANSFERS(RemapPPtrTransfer)
LUDRA_JOINT_TRANSFERS(ProxyTransfer)
LUDRA_JOINT_TRANSFERS(StreamedBinaryRead<true>)
LUDRA_JOINT_TRANSFERS(SafeBinaryRead)
#undef LUDRA_JOINT_TRANSFERS

void Joint::Reset()
{
    // Puts the anchor at the top of the object's local bounds: a centre height of 0.5 and an
    // extent of 1 give (0, 1.5, 0). The x and z of the bounds' centre are not used. Without bounds
    // the anchor is the origin.
    Super::Reset();
    AABB bounds;
    if (GetGameObjectPtr() != nullptr && CalculateLocalAABB(GetGameObject(), bounds))
        m_Anchor = Vector3f(0, bounds.m_Center.y + bounds.m_Extent.y, 0);
    else
        m_Anchor = Vector3f(0, 0, 0);
    m_ConnectedAnchor = Vector3f(0, 0, 0);
    m_AutoConfigureConnectedAnchor = true;
    m_Axis = Vector3f(1, 0, 0);
}

void Joint::CheckConsistency()
{
    Super::CheckConsistency();
    // Loaded data does not pass through SetConnectedBody, so a link from the body to itself is
    // dropped here as well.
    if (GetGameObjectPtr() != nullptr && !m_ConnectedBody.IsNull() &&
        m_ConnectedBody == PPtr<Rigidbody>(GetOwnBody()))
        m_ConnectedBody = PPtr<Rigidbody>();
    // A file's nan would reach the kit's frames.
    if (!IsFiniteVector(m_Anchor))
        m_Anchor = Vector3f(0, 0, 0);
    if (!IsFiniteVector(m_Axis))
        m_Axis = Vector3f(1, 0, 0);
    if (!IsFiniteVector(m_ConnectedAnchor))
        m_ConnectedAnchor = Vector3f(0, 0, 0);
    m_BreakForce = BreakThreshold(m_BreakForce);
    m_BreakTorque = BreakThreshold(m_BreakTorque);
}

// Create may run on a joint that already exists; FinalizeCreate then reapplies the settings and
// changes the actors only where they differ.
void Joint::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    if (GetGameObjectPtr() != nullptr && IsActive())
        Create();
    else
        Cleanup();
}

void Joint::Deactivate(DeactivateOperation operation)
{
    Cleanup();
    Super::Deactivate(operation);
}

Rigidbody* Joint::GetOwnBody() const
{
    if (GetGameObjectPtr() == nullptr)
        return nullptr;
    return static_cast<Rigidbody*>(GetGameObject().QueryComponentExactTypeImplementation(ClassID_Rigidbody));
}

PxRigidActor* Joint::OwnActor() const
{
    Rigidbody* body = GetOwnBody();
    return body != nullptr ? body->GetActor() : nullptr;
}

// A null actor stands for the world in the kit. Whether the body is active is not asked here;
// FinalizeCreate asks, and swaps the actor for null if it is not.
PxRigidActor* Joint::ConnectedActorForCreation() const
{
    Rigidbody* body = m_ConnectedBody;
    return body != nullptr ? body->GetActor() : nullptr;
}

// Null means that the other side is the world. The conditions match those in FinalizeCreate, so
// that the frame built for that side fits the actor attached to it; change both together.
const Transform* Joint::ConnectedTransform() const
{
    Rigidbody* body = m_ConnectedBody;
    if (body == nullptr || body->GetGameObjectPtr() == nullptr || !body->IsActive())
        return nullptr;
    return body->GetGameObject().QueryComponentTransform();
}

bool Joint::IsLive() const
{
    return m_Joint != nullptr && GetGameObjectPtr() != nullptr && IsActive();
}

// A refused link to the own body leaves the old connection in place. Create runs in either case
// while the object is active, and an existing kit joint is given the new actor rather than being
// rebuilt.
void Joint::SetConnectedBody(PPtr<Rigidbody> body)
{
    if (body != m_ConnectedBody)
    {
        Rigidbody* target = body;
        if (target != nullptr && target == GetOwnBody())
            ErrorStringObject("It is illegal for a joint to connect a rigid body to itself.", GetInstanceID());
        else
            m_ConnectedBody = body;
    }
    if (GetGameObjectPtr() != nullptr && IsActive())
        Create();
}

// The axis is stored as given, of any length. PrimaryAxis replaces one that is almost zero and
// FinishHingeSpace normalises it, both only when the frames are computed.
void Joint::SetAxis(const Vector3f& axis)
{
    m_Axis = axis;
    ApplySetupAxesToDesc(kJointRotations);
}

void Joint::SetAnchor(const Vector3f& anchor)
{
    m_Anchor = anchor;
    ApplySetupAxesToDesc(kJointPositions);
}

// While the connected anchor is configured automatically, a live joint overwrites this value at
// once, because SetupAxes derives it again from the own anchor.
void Joint::SetConnectedAnchor(const Vector3f& anchor)
{
    m_ConnectedAnchor = anchor;
    ApplySetupAxesToDesc(kJointPositions);
}

// Switching this off keeps the anchor derived last, which was written into m_ConnectedAnchor and
// now serves as the fixed value.
void Joint::SetAutoConfigureConnectedAnchor(bool value)
{
    m_AutoConfigureConnectedAnchor = value;
    ApplySetupAxesToDesc(kJointFrames);
}

void Joint::SetEnableCollision(bool value)
{
    m_EnableCollision = value;
    if (m_Joint != nullptr)
        m_Joint->setConstraintFlag(PxConstraintFlag::eCOLLISION_ENABLED, value);
}

void Joint::SetEnablePreprocessing(bool value)
{
    m_EnablePreprocessing = value;
    if (m_Joint == nullptr)
        return;
    // The kit's flag means the opposite of the stored one, hence the negation. Without
    // preprocessing, the small threshold lets the solver drop constraint rows that could hardly
    // move the bodies.
    m_Joint->setConstraintFlag(PxConstraintFlag::eDISABLE_PREPROCESSING, !value);
    m_Joint->getConstraint()->setMinResponseThreshold(value ? 0.0f : 1e-8f);
}

void Joint::SetBreakForce(float force)
{
    m_BreakForce = BreakThreshold(force);
    // The kit takes both thresholds in one call, so the unchanged torque is passed along with the
    // force.
    if (m_Joint != nullptr)
        m_Joint->setBreakForce(LargestFiniteOr(m_BreakForce), LargestFiniteOr(m_BreakTorque));
}

void Joint::SetBreakTorque(float torque)
{
    m_BreakTorque = BreakThreshold(torque);
    if (m_Joint != nullptr)
        m_Joint->setBreakForce(LargestFiniteOr(m_BreakForce), LargestFiniteOr(m_BreakTorque));
}

void Joint::GetCurrentForces(Vector3f& force, Vector3f& torque) const
{
    force = torque = Vector3f(0, 0, 0);
    if (m_Joint == nullptr)
        return;
    PxVec3 linear, angular;
    m_Joint->getConstraint()->getForce(linear, angular);
    force = FromKit(linear);
    torque = FromKit(angular);
}

// The value must be stored before the frames are rebuilt, since a subclass's
// CalculateGlobalHingeSpace may read it.
void Joint::StoreNormalAxis(Vector3f& stored, const Vector3f& axis)
{
    stored = axis;
    if (IsLive())
        SetupAxes(kJointRotations);
}

void Joint::ApplySetupAxesToDesc(int flags)
{
    if (IsLive())
        SetupAxes(flags);
}

// --- Frames ---

Vector3f Joint::PrimaryAxis() const
{
    return SqrMagnitude(m_Axis) < Vector3f::epsilon ? Vector3f(1, 0, 0) : m_Axis;
}

// a and n are taken by value because OrthoNormalize changes them in place; a keeps its direction
// and n is turned to a right angle with it. The anchor is always local to the object, while
// axesInWorld says whether the two axes still need turning into world space.
void Joint::FinishHingeSpace(Vector3f a, Vector3f n, bool axesInWorld, Vector3f& anchor, Vector3f& axis,
                             Vector3f& normal) const
{
    OrthoNormalize(&a, &n);
    const Transform& transform = *GetGameObject().QueryComponentTransform();
    anchor = transform.TransformPoint(m_Anchor);
    axis = axesInWorld ? a : transform.TransformDirection(a);
    normal = axesInWorld ? n : transform.TransformDirection(n);
}

void Joint::CalculateGlobalHingeSpace(Vector3f& anchor, Vector3f& axis, Vector3f& normal) const
{
    const Vector3f a = PrimaryAxis();
    // Axis (1, 0, 0) and anchor (0, 1, 0) give the normal (0, 0, 1). With an anchor at the origin
    // or along the axis the product is zero, and the choice of normal is left to OrthoNormalize.
    FinishHingeSpace(a, Cross(a, m_Anchor), false, anchor, axis, normal);
}

// Returns a world point and, when configuring automatically, also updates m_ConnectedAnchor. That
// field is local to the connected body, or a world point without one. If the own anchor lies at
// (0, 3, 0) in the world and an unrotated, unscaled connected body at (0, 5, 0), it becomes (0,
// -2, 0).
Vector3f Joint::CalculateGlobalConnectedAnchor(bool autoConfigure)
{
    const Transform& own = *GetGameObject().QueryComponentTransform();
    const Transform* connected = ConnectedTransform();
    if (autoConfigure)
    {
        const Vector3f global = own.TransformPoint(m_Anchor);
        if (connected == nullptr)
        {
            m_ConnectedAnchor = global;
            return global;
        }
        m_ConnectedAnchor = connected->InverseTransformPoint(global);
    }
    return connected != nullptr ? connected->TransformPoint(m_ConnectedAnchor) : m_ConnectedAnchor;
}

// Needs a kit joint and a game object. Both frames are built from the same world axes, so the pose
// the bodies have at this moment becomes the joint's zero position; rebuilding the rotations later
// moves that zero.
void Joint::SetupAxes(int flags)
{
    Vector3f anchor, axis, normal;
    CalculateGlobalHingeSpace(anchor, axis, normal);
    const Vector3f connectedAnchor = CalculateGlobalConnectedAnchor(m_AutoConfigureConnectedAnchor);
    const Transform& own = *GetGameObject().QueryComponentTransform();

    const auto ownIndex = SwapsBodies() ? PxJointActorIndex::eACTOR1 : PxJointActorIndex::eACTOR0;
    const auto otherIndex = SwapsBodies() ? PxJointActorIndex::eACTOR0 : PxJointActorIndex::eACTOR1;

    // Starting from the present pose keeps the part that flags does not select, so moving an
    // anchor leaves the rotation alone.
    PxTransform frame = m_Joint->getLocalPose(ownIndex);
    // Kit frames have no scale: world offsets turned into the body's frame.
    if ((flags & kJointPositions) != 0)
        frame.p = ToKit(own.InverseTransformDirection(anchor - own.GetPosition()));
    if ((flags & kJointRotations) != 0)
        frame.q = FrameRotation(own.InverseTransformDirection(axis), own.InverseTransformDirection(normal));
    m_Joint->setLocalPose(ownIndex, frame);

    frame = m_Joint->getLocalPose(otherIndex);
    const Transform* connected = ConnectedTransform();
    if (connected != nullptr)
    {
        if ((flags & kJointPositions) != 0)
            frame.p = ToKit(connected->InverseTransformDirection(connectedAnchor - connected->GetPosition()));
        if ((flags & kJointRotations) != 0)
            frame.q = FrameRotation(connected->InverseTransformDirection(axis),
                                    connected->InverseTransformDirection(normal));
    }
    else
    {
        // With the world on this side there is no body frame to convert to, so the world values
        // are used directly.
        if ((flags & kJointPositions) != 0)
            frame.p = ToKit(connectedAnchor);
        if ((flags & kJointRotations) != 0)
            frame.q = FrameRotation(axis, normal);
    }
    m_Joint->setLocalPose(otherIndex, frame);
}

// --- Life ---

void Joint::FinalizeCreate(bool swap)
{
    // The joint is still null if there was no kit to create it with or the kit returned none. The
    // swap argument must agree with SwapsBodies, which SetupAxes consults, or frames and actors
    // would end up on opposite sides.
    if (m_Joint == nullptr)
        return;
    m_Joint->setBreakForce(LargestFiniteOr(m_BreakForce), LargestFiniteOr(m_BreakTorque));
    m_Joint->userData = this;
    SetEnablePreprocessing(m_EnablePreprocessing);
    m_Joint->setConstraintFlag(PxConstraintFlag::eCOLLISION_ENABLED, m_EnableCollision);

    Rigidbody* own = GetOwnBody();
    if (own != nullptr)
    {
        // The body may not have had its actor yet when the kit joint was created, so it is created
        // now and takes its pose from the transform before the actors are compared.
        own->Create(true);
        own->FetchPoseFromTransform();
    }
    PxRigidActor* actors[2] = {nullptr, nullptr};
    m_Joint->getActors(actors[0], actors[1]);
    // The own body takes slot 0, or slot 1 when swapped; the connected one takes the remaining
    // slot, 1 - ownSlot.
    const int ownSlot = swap ? 1 : 0;
    bool changed = false;
    PxRigidActor* ownActor = own != nullptr ? own->GetActor() : nullptr;
    if (actors[ownSlot] != ownActor)
    {
        actors[ownSlot] = ownActor;
        changed = true;
    }
    PxRigidActor* connectedActor = nullptr;
    Rigidbody* connected = m_ConnectedBody;
    if (connected != nullptr && connected->GetGameObjectPtr() != nullptr && connected->IsActive())
    {
        connected->Create(true);
        connected->FetchPoseFromTransform();
        connectedActor = connected->GetActor();
    }
    if (actors[1 - ownSlot] != connectedActor)
    {
        actors[1 - ownSlot] = connectedActor;
        changed = true;
    }
    // A local pose is relative to its actor, so new actors need new frames. If nothing changed,
    // the frames stay, and with them the relative pose the joint was set up in.
    if (changed)
    {
        m_Joint->setActors(actors[0], actors[1]);
        SetupAxes(kJointFrames);
    }
    // The actors given at creation may already be the right ones, in which case changed stays
    // false although the new joint still has the identity frames it was created with. This flag
    // makes sure they are built once.
    if (!m_FramesSetUp)
    {
        SetupAxes(kJointFrames);
        m_FramesSetUp = true;
    }
}

void Joint::Cleanup()
{
    if (m_Joint == nullptr)
        return;
    // A kit shut down first took its joints with it.
    if (PhysicsManager::GetDynamicsSDK() != nullptr)
        m_Joint->release();
    m_Joint = nullptr;
    // The next kit joint starts with identity frames, so FinalizeCreate has to build them again.
    m_FramesSetUp = false;
    // A sleeping body would stay where the joint had held it, so both are woken once the joint is
    // gone.
    if (Rigidbody* connected = m_ConnectedBody)
        connected->WakeUp();
    if (Rigidbody* own = GetOwnBody())
        own->WakeUp();
}
