#include "Runtime/Dynamics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>

#include "Runtime/Animation/Animator.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/KitConversions.h"
#include "Runtime/Dynamics/PhysicsFlags.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/WheelCollider.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Utilities/LogAssert.h"

// Invariants: the actor's user data is this body; the actor is in the scene
// exactly while m_InScene; the interpolation node exists only while the
// body interpolates and is in the scene; the depth-list node is linked only
// while the body is in the scene.

namespace
{
void OnBodyTransformChanged(Object* receiver, int, MessageData& data)
{
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    if (manager != nullptr && !manager->GetBodyTransformMessageEnabled())
        return;
    static_cast<Rigidbody*>(receiver)->TransformChanged(data.GetInt());
}

void OnBodyAnimatorMove(Object* receiver, int, MessageData& data)
{
    // The sender reads didApply back: the record is its to change.
    if (auto* motion = static_cast<RootMotionData*>(const_cast<void*>(data.GetPointer())))
        static_cast<Rigidbody*>(receiver)->ApplyRootMotionBuiltin(*motion);
}

// The kit's test of a usable rotation: finite and of unit length.
bool IsSaneRotation(const Quaternionf& q)
{
    if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w))
        return false;
    return std::fabs(SqrMagnitude(q) - 1.0f) < 1e-4f;
}

// What a script's force mode becomes: the kit mode and the factor on the vector.
PxForceMode::Enum ForceModeFor(int mode, float mass, float& factor)
{
    factor = 1.0f;
    switch (mode)
    {
        case 1: return PxForceMode::eIMPULSE;
        case 2: factor = mass; return PxForceMode::eIMPULSE;
        case 5: factor = mass; return PxForceMode::eFORCE;
        default: return PxForceMode::eFORCE;
    }
}
PxForceMode::Enum TorqueModeFor(int mode)
{
    switch (mode)
    {
        case 1: return PxForceMode::eIMPULSE;
        case 2: return PxForceMode::eVELOCITY_CHANGE;
        case 5: return PxForceMode::eACCELERATION;
        default: return PxForceMode::eFORCE;
    }
}

int TransformDepth(const Transform& transform)
{
    int depth = 0;
    for (const Transform* parent = transform.GetParent(); parent != nullptr; parent = parent->GetParent())
        ++depth;
    return depth;
}

void BroadcastForceRecreate(GameObject& gameObject)
{
    Transform* transform = gameObject.QueryComponentTransform();
    if (transform == nullptr)
        return;
    MessageData data;
    transform->BroadcastMessageAny(kForceRecreateCollider, data);
}

// A stored number a file gave: the default unless finite.
float FiniteOr(float value, float fallback)
{
    return std::isfinite(value) ? value : fallback;
}
}  // namespace

void Rigidbody::RegisterClass()
{
    RegisterObjectClass<Rigidbody>("Rigidbody", false);
}

void Rigidbody::InitializeClass()
{
    GameObject::RegisterMessageHandler(kClassID, kTransformChanged, &OnBodyTransformChanged, kMessageParameterInt);
    GameObject::RegisterMessageHandler(kClassID, kAnimatorMoveBuiltin, &OnBodyAnimatorMove,
                                       kMessageParameterRootMotion);
}

void RegisterClass_Rigidbody()
{
    RegisterInitializeClassCallback(ClassID_Rigidbody, &Rigidbody::RegisterClass, &Rigidbody::InitializeClass,
                                    nullptr, nullptr);
}

Rigidbody::Rigidbody(MemLabelId label, ObjectCreationMode mode) : Super(label, mode), m_SortedNode(this) {}

Rigidbody::~Rigidbody()
{
    CleanupInternal(false);
}

template <class TransferFunction>
void Rigidbody::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Mass, "m_Mass", kSimpleEditorMask);
    transfer.Transfer(m_Drag, "m_Drag", kSimpleEditorMask);
    transfer.Transfer(m_AngularDrag, "m_AngularDrag", kSimpleEditorMask);
    transfer.Transfer(m_UseGravity, "m_UseGravity", kSimpleEditorMask);
    transfer.Transfer(m_IsKinematic, "m_IsKinematic");
    transfer.Transfer(m_Interpolate, "m_Interpolate");
    transfer.Align();
    if constexpr (std::is_same_v<TransferFunction, SafeBinaryRead>)
    {
        if (transfer.IsOldVersion(1))
        {
            bool freezeRotation = false;
            transfer.Transfer(freezeRotation, "m_FreezeRotation");
            m_Constraints = freezeRotation ? kFreezeAllRotations : 0;
            transfer.Transfer(m_CollisionDetection, "m_CollisionDetection");
            return;
        }
    }
    transfer.Transfer(m_Constraints, "m_Constraints", TransferMetaFlags(0x400001));
    transfer.Transfer(m_CollisionDetection, "m_CollisionDetection");
}
const ObjectTransferRedirects<Rigidbody> Rigidbody::kTransferRedirects;

void Rigidbody::CheckConsistency()
{
    Super::CheckConsistency();
    // One nan spreads through every body it touches: files give defaults.
    m_Mass = FiniteOr(m_Mass, 1.0f);
    m_Drag = FiniteOr(m_Drag, 0.0f);
    m_AngularDrag = FiniteOr(m_AngularDrag, 0.05f);
    if (!(m_Mass > kMinMass))
        m_Mass = kMinMass;
    m_Mass = std::min(m_Mass, kMaxMass);
    if (m_Interpolate > 2)
        m_Interpolate = 0;
}

void Rigidbody::Reset()
{
    Super::Reset();
    if (m_Actor == nullptr)
    {
        m_Mass = 1.0f;
        m_Drag = 0.0f;
        m_AngularDrag = 0.05f;
        m_UseGravity = true;
        m_IsKinematic = false;
        m_Constraints = 0;
        m_CollisionDetection = 0;
        m_Interpolate = 0;
        m_DetectCollisions = true;
        return;
    }
    SetMass(1.0f);
    SetAngularDrag(0.05f);
    SetDrag(0.0f);
    SetConstraints(0);
    SetIsKinematic(false);
    SetUseGravity(true);
    SetCollisionDetectionMode(0);
    SetInterpolation(0);
}

// --- Actor life ---

void Rigidbody::Create(bool addToScene)
{
    if (m_Actor != nullptr && m_InScene == addToScene)
        return;
    PxPhysics* physics = PhysicsManager::GetDynamicsSDK();
    PxScene* scene = PhysicsManager::GetDynamicsScene();
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    if (physics == nullptr || scene == nullptr || manager == nullptr)
        return;
    PxRigidDynamic* actor = physics->createRigidDynamic(PxTransform());
    if (actor == nullptr)
        return;
    actor->setSolverIterationCounts(uint32_t(manager->GetSolverIterationCount()), 1);
    actor->setSleepThreshold(manager->GetSleepThreshold());
    actor->userData = this;
    if (m_Actor == nullptr)
    {
        m_InScene = addToScene;
        m_Actor = actor;
        actor->setMassSpaceInertiaTensor(PxVec3{1, 1, 1});
        actor->setMass(m_Mass);
        actor->setLinearDamping(m_Drag);
        actor->setAngularDamping(m_AngularDrag);
        actor->setActorFlag(PxActorFlag::eDISABLE_GRAVITY, !m_UseGravity);
        actor->setRigidDynamicFlag(PxRigidDynamicFlag::eKINEMATIC, m_IsKinematic);
    }
    else
    {
        const PxTransform cmass = m_Actor->getCMassLocalPose();
        const PxVec3 inertia = m_Actor->getMassSpaceInertiaTensor();
        const Vector3f linear = FromKit(m_Actor->getLinearVelocity());
        const Vector3f angular = FromKit(m_Actor->getAngularVelocity());
        uint32_t positionIterations = 0, velocityIterations = 0;
        m_Actor->getSolverIterationCounts(positionIterations, velocityIterations);
        const float sleep = m_Actor->getSleepThreshold();
        CleanupInternal(true);
        m_InScene = addToScene;
        m_Actor = actor;
        if (!m_AutomaticInertia)
        {
            SetCenterOfMass(FromKit(cmass.p));
            SetInertiaTensorRotation(FromKit(cmass.q));
            SetInertiaTensor(FromKit(inertia));
        }
        SetVelocity(linear);
        SetAngularVelocity(angular);
        actor->setSolverIterationCounts(positionIterations, 1);
        actor->setSleepThreshold(sleep);
        SetIsKinematic(m_IsKinematic);
        SetMass(m_Mass);
        actor->setLinearDamping(m_Drag);
        actor->setAngularDamping(m_AngularDrag);
        SetUseGravity(m_UseGravity);
        m_AppliedCollisionDetection = -1;
        SetCollisionDetectionMode(m_CollisionDetection);
        m_AppliedDetectCollisions = !m_DetectCollisions;
        SetDetectCollisions(m_DetectCollisions);
        const int32_t constraints = m_Constraints;
        m_Constraints = ~constraints;
        SetConstraints(constraints);
    }
    if (addToScene)
    {
        scene->addActor(*actor);
        SupportedMessagesDidChange(GetGameObjectPtr() != nullptr ? int32_t(GetGameObject().GetSupportedMessages()) : 0);
    }
    UpdateInterpolationNode();
}

template <class Function>
void Rigidbody::ForEachAttachedCollider(Function function) const
{
    if (m_Actor == nullptr)
        return;
    // Copied first: the function may take shapes off the actor.
    std::vector<Collider*> colliders;
    colliders.reserve(m_Actor->getNbShapes());
    for (uint32_t i = 0; i < m_Actor->getNbShapes(); ++i)
        colliders.push_back(static_cast<Collider*>(m_Actor->getShape(i)->userData));
    for (Collider* collider : colliders)
        function(*collider);
}

void Rigidbody::CleanupInternal(bool recreateColliders)
{
    if (m_Actor != nullptr)
    {
        // The wheels first: the last of them frees the vehicle.
        std::vector<WheelCollider*> wheels;
        if (m_Vehicle != nullptr)
        {
            for (uint32_t i = 0; i < m_Vehicle->mWheelsSimData.getNbWheels(); ++i)
            {
                if (auto* wheel = static_cast<WheelCollider*>(m_Vehicle->mWheelsDynData.getUserData(i)))
                    wheels.push_back(wheel);
            }
            for (WheelCollider* wheel : wheels)
                wheel->Cleanup();
        }
        std::vector<Collider*> colliders;
        ForEachAttachedCollider([&](Collider& collider) {
            colliders.push_back(&collider);
            collider.Cleanup();
        });
        PxScene* scene = m_Actor->getScene();
        if (scene != nullptr)
            scene->removeActor(*m_Actor);
        // A kit shut down first took its actors with it.
        if (PhysicsManager::GetDynamicsSDK() != nullptr)
            m_Actor->release();
        m_Actor = nullptr;
        m_InScene = false;
        if (recreateColliders)
        {
            for (Collider* collider : colliders)
                collider->RecreateCollider(this);
            for (WheelCollider* wheel : wheels)
                wheel->RecreateCollider(this);
        }
        if (m_Interpolation != nullptr)
        {
            m_Interpolation->node.RemoveFromList();
            delete m_Interpolation;
            m_Interpolation = nullptr;
        }
        m_AppliedCollisionDetection = m_CollisionDetection;
        m_AppliedDetectCollisions = m_DetectCollisions;
    }
    m_SortedNode.RemoveFromList();
}

void Rigidbody::MainThreadCleanup()
{
    CleanupInternal(false);
    Super::MainThreadCleanup();
}

void Rigidbody::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    if (GetGameObjectPtr() == nullptr)
        return;
    Create(IsActive());
    if ((mode & 1) == 0)
        ApplyStoredSettings();
    UpdateInterpolationNode();
    if (IsActive())
        FetchPoseFromTransform();
    if (!m_IsKinematic)
        m_KinematicTargetFromTransform = false;
    if ((mode & 8) != 0)
        BroadcastForceRecreate(GetGameObject());
    UpdateSortedBody();
}

void Rigidbody::ApplyStoredSettings()
{
    if (m_Actor == nullptr)
        return;
    SetIsKinematic(m_IsKinematic);
    SetMass(m_Mass);
    SetDrag(m_Drag);
    SetAngularDrag(m_AngularDrag);
    SetUseGravity(m_UseGravity);
    SetCollisionDetectionMode(m_CollisionDetection);
    SetDetectCollisions(m_DetectCollisions);
    const int32_t constraints = m_Constraints;
    m_Constraints = ~constraints;
    SetConstraints(constraints);
}

void Rigidbody::Deactivate(DeactivateOperation operation)
{
    if (operation != kWillDestroyGameObjectDeactivate)
        Create(false);
    m_SortedNode.RemoveFromList();
    Super::Deactivate(operation);
}

void Rigidbody::UpdateInterpolationNode()
{
    if (m_Interpolate == 0 || !m_InScene)
    {
        if (m_Interpolation != nullptr)
        {
            m_Interpolation->node.RemoveFromList();
            delete m_Interpolation;
            m_Interpolation = nullptr;
        }
        return;
    }
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (m_Interpolation == nullptr && manager != nullptr)
    {
        m_Interpolation = new RigidbodyInterpolationInfo(this);
        manager->AddInterpolation(*m_Interpolation);
    }
}

void Rigidbody::UpdateSortedBody()
{
    m_SortedNode.RemoveFromList();
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (!m_InScene || manager == nullptr || GetGameObjectPtr() == nullptr)
        return;
    const Transform* transform = GetGameObject().QueryComponentTransform();
    if (transform != nullptr)
        manager->AddBody(TransformDepth(*transform), m_SortedNode);
}

void Rigidbody::SupportedMessagesDidChange(int32_t mask)
{
    if (m_Actor == nullptr)
        return;
    uint32_t bits = 0;
    if ((mask & 1) != 0)
        bits = 0x21C00;
    else if ((mask & 2) != 0)
        bits = 0x21400;
    for (uint32_t i = 0; i < m_Actor->getNbShapes(); ++i)
    {
        PxShape& shape = *m_Actor->getShape(i);
        PxFilterData data = shape.getSimulationFilterData();
        data.word0 = (data.word0 & 0xFF) | bits;
        shape.setSimulationFilterData(data);
    }
}

// --- Settings ---

void Rigidbody::SetMass(float mass)
{
    if (!std::isfinite(mass))
    {
        ErrorStringObject("Mass must be a finite number.", GetInstanceID());
        return;
    }
    m_Mass = std::clamp(mass, kMinMass, kMaxMass);
    if (m_Actor == nullptr)
        return;
    if (m_AutomaticInertia)
        UpdateMassDistribution();
    else
        m_Actor->setMass(m_Mass);
    RetuneVehicle();
}

float Rigidbody::GetMass() const
{
    return m_Actor != nullptr ? m_Actor->getMass() : m_Mass;
}

void Rigidbody::SetDrag(float drag)
{
    if (!std::isfinite(drag))
    {
        ErrorStringObject("Drag must be a finite number.", GetInstanceID());
        return;
    }
    m_Drag = drag;
    if (m_Actor != nullptr)
        m_Actor->setLinearDamping(drag);
}

float Rigidbody::GetDrag() const
{
    return m_Actor != nullptr ? m_Actor->getLinearDamping() : m_Drag;
}

void Rigidbody::SetAngularDrag(float drag)
{
    if (!std::isfinite(drag))
    {
        ErrorStringObject("Angular drag must be a finite number.", GetInstanceID());
        return;
    }
    m_AngularDrag = drag;
    if (m_Actor != nullptr)
        m_Actor->setAngularDamping(drag);
}

float Rigidbody::GetAngularDrag() const
{
    return m_Actor != nullptr ? m_Actor->getAngularDamping() : m_AngularDrag;
}

void Rigidbody::SetUseGravity(bool use)
{
    if (m_Actor != nullptr)
    {
        if (use && m_Actor->getScene() != nullptr && !m_IsKinematic)
            m_Actor->wakeUp();
        m_Actor->setActorFlag(PxActorFlag::eDISABLE_GRAVITY, !use);
    }
    m_UseGravity = use;
}

void Rigidbody::SetIsKinematic(bool kinematic)
{
    m_IsKinematic = kinematic;
    if (m_Actor == nullptr)
        return;
    const bool actorKinematic = (m_Actor->getRigidDynamicFlags() & PxRigidDynamicFlag::eKINEMATIC) != 0;
    if (actorKinematic == kinematic)
        return;
    if (kinematic)
    {
        m_Actor->setRigidDynamicFlag(PxRigidDynamicFlag::eKINEMATIC, true);
        if (m_InScene)
            BroadcastForceRecreate(GetGameObject());
    }
    else
    {
        if (m_InScene)
            BroadcastForceRecreate(GetGameObject());
        m_Actor->setRigidDynamicFlag(PxRigidDynamicFlag::eKINEMATIC, false);
    }
    UpdateInterpolationNode();
    SetConstraints(m_Constraints);
    UpdateMassDistribution();
    m_IsKinematic = (m_Actor->getRigidDynamicFlags() & PxRigidDynamicFlag::eKINEMATIC) != 0;
    m_KinematicTargetFromTransform = false;
    if (!m_IsKinematic)
        WakeUp();
}

void Rigidbody::SetInterpolation(int mode)
{
    m_Interpolate = uint8_t(std::clamp(mode, 0, 2));
    UpdateInterpolationNode();
}

void Rigidbody::SetConstraints(int32_t constraints)
{
    if (constraints == m_Constraints)
        return;
    const bool removed = (m_Constraints & ~constraints) != 0;
    m_Constraints = constraints;
    if (m_Actor == nullptr)
        return;
    if (removed && m_Actor->getScene() != nullptr && !m_IsKinematic)
        m_Actor->wakeUp();
    UpdateMassDistribution();
}

void Rigidbody::SetCollisionDetectionMode(int mode)
{
    if (mode == m_AppliedCollisionDetection)
        return;
    m_CollisionDetection = mode;
    m_AppliedCollisionDetection = mode;
    ForEachAttachedCollider([](Collider& collider) { collider.ReCreate(); });
}

void Rigidbody::SetDetectCollisions(bool detect)
{
    if (detect == m_AppliedDetectCollisions)
        return;
    m_DetectCollisions = detect;
    m_AppliedDetectCollisions = detect;
    ForEachAttachedCollider([](Collider& collider) { collider.ReCreate(); });
}

// --- Velocities and mass ---

void Rigidbody::SetVelocity(const Vector3f& velocity)
{
    if (m_Actor == nullptr)
        return;
    if (!IsFinite(velocity))
    {
        ErrorStringObject("Velocity must be finite.", GetInstanceID());
        return;
    }
    Vector3f v = velocity;
    if ((m_Constraints & kFreezePositionX) != 0)
        v.x = 0;
    if ((m_Constraints & kFreezePositionY) != 0)
        v.y = 0;
    if ((m_Constraints & kFreezePositionZ) != 0)
        v.z = 0;
    m_Actor->setLinearVelocity(ToKit(v), true);
}

Vector3f Rigidbody::GetVelocity() const
{
    return m_Actor != nullptr ? FromKit(m_Actor->getLinearVelocity()) : Vector3f(0, 0, 0);
}

void Rigidbody::SetAngularVelocity(const Vector3f& velocity)
{
    if (m_Actor == nullptr)
        return;
    if (!IsFinite(velocity))
    {
        ErrorStringObject("Angular velocity must be finite.", GetInstanceID());
        return;
    }
    Vector3f v = velocity;
    if ((m_Constraints & kFreezeRotationX) != 0)
        v.x = 0;
    if ((m_Constraints & kFreezeRotationY) != 0)
        v.y = 0;
    if ((m_Constraints & kFreezeRotationZ) != 0)
        v.z = 0;
    m_Actor->setAngularVelocity(ToKit(v), true);
}

Vector3f Rigidbody::GetAngularVelocity() const
{
    return m_Actor != nullptr ? FromKit(m_Actor->getAngularVelocity()) : Vector3f(0, 0, 0);
}

void Rigidbody::SetCenterOfMass(const Vector3f& centre)
{
    if (!IsFinite(centre))
    {
        ErrorStringObject("Center of mass must be finite.", GetInstanceID());
        return;
    }
    if (m_Actor == nullptr)
        return;
    PxTransform pose = m_Actor->getCMassLocalPose();
    pose.p = ToKit(centre);
    m_Actor->setCMassLocalPose(pose);
    m_AutomaticInertia = false;
    RetuneVehicle();
}

Vector3f Rigidbody::GetCenterOfMass() const
{
    return m_Actor != nullptr ? FromKit(m_Actor->getCMassLocalPose().p) : Vector3f(0, 0, 0);
}

void Rigidbody::SetInertiaTensorRotation(const Quaternionf& rotation)
{
    m_AutomaticInertia = false;
    if (m_Actor == nullptr || !IsSaneRotation(rotation))
        return;
    PxTransform pose = m_Actor->getCMassLocalPose();
    pose.q = ToKit(rotation);
    m_Actor->setCMassLocalPose(pose);
    RetuneVehicle();
}

void Rigidbody::SetInertiaTensor(const Vector3f& tensor)
{
    m_AutomaticInertia = false;
    constexpr float kSmallest = 1.1920929e-7f;
    if (!(tensor.x > kSmallest && tensor.y > kSmallest && tensor.z > kSmallest) || !IsFinite(tensor))
    {
        ErrorStringObject("Inertia tensor must be larger then zero in all coordinates.", GetInstanceID());
        return;
    }
    if (m_Actor != nullptr)
        m_Actor->setMassSpaceInertiaTensor(ToKit(tensor));
}

Vector3f Rigidbody::GetInertiaTensor() const
{
    return m_Actor != nullptr ? FromKit(m_Actor->getMassSpaceInertiaTensor()) : Vector3f(1, 1, 1);
}

void Rigidbody::UpdateMassDistribution()
{
    if (m_Actor == nullptr)
        return;
    if (m_IsKinematic)
    {
        m_Actor->setMass(m_Mass);
        return;
    }
    if (!m_AutomaticInertia)
    {
        RetuneVehicle();
        return;
    }
    bool anySolid = false;
    for (uint32_t i = 0; i < m_Actor->getNbShapes() && !anySolid; ++i)
        anySolid = (m_Actor->getShape(i)->getFlags() & PxShapeFlag::eTRIGGER_SHAPE) == 0;
    if (!anySolid || !PxRigidBodyExt::setMassAndUpdateInertia(*m_Actor, m_Mass))
    {
        m_Actor->setMass(m_Mass);
        PxTransform pose = m_Actor->getCMassLocalPose();
        pose.p = PxVec3{0, 0, 0};
        m_Actor->setCMassLocalPose(pose);
        m_Actor->setMassSpaceInertiaTensor(PxVec3{1, 1, 1});
    }
    RetuneVehicle();
    if (m_Constraints != 0)
        ApplyConstraints();
}

void Rigidbody::SetVehicle(PxVehicleNoDrive* vehicle, PxWheelQueryResult* results, int index)
{
    m_Vehicle = vehicle;
    m_WheelQueryResults = results;
    m_VehicleIndex = index;
}

void Rigidbody::ForgetVehicle()
{
    FreeWheelQueryResults(m_WheelQueryResults);
    SetVehicle(nullptr, nullptr, -1);
}

void Rigidbody::RetuneVehicle()
{
    if (m_Vehicle != nullptr)
        WheelCollider::UpdateVehicleSpringCMOffsetsAndMasses(*this, *m_Vehicle, m_Mass);
}

void Rigidbody::ApplyConstraints()
{
    if (m_Actor == nullptr || GetGameObjectPtr() == nullptr)
        return;
    const Transform& transform = *GetGameObject().QueryComponentTransform();
    const PxTransform cmass = m_Actor->getCMassLocalPose();
    const PxTransform pose = m_Actor->getGlobalPose();
    const Vector3f cp = FromKit(cmass.p);
    const Quaternionf q = FromKit(pose.q);
    Vector3f centre = FromKit(pose.p) + RotateVectorByQuat(q, cp);
    const Vector3f fromTransform = transform.GetPosition() + RotateVectorByQuat(transform.GetRotation(), cp);
    Vector3f v = FromKit(m_Actor->getLinearVelocity());
    static constexpr int32_t kPositionFlags[3] = {kFreezePositionX, kFreezePositionY, kFreezePositionZ};
    for (int axis = 0; axis < 3; ++axis)
    {
        if ((m_Constraints & kPositionFlags[axis]) != 0)
        {
            centre[axis] = fromTransform[axis];
            v[axis] = 0;
        }
    }
    if (!m_IsKinematic)
        m_Actor->setLinearVelocity(ToKit(v), false);
    if ((m_Constraints & kFreezeAllRotations) != 0)
    {
        const Quaternionf massFrame = q * FromKit(cmass.q);
        Vector3f w = RotateVectorByQuat(Conjugate(massFrame), FromKit(m_Actor->getAngularVelocity()));
        Vector3f inertia = FromKit(m_Actor->getMassSpaceInertiaTensor());
        static constexpr int32_t kRotationFlags[3] = {kFreezeRotationX, kFreezeRotationY, kFreezeRotationZ};
        bool changed = false;
        for (int axis = 0; axis < 3; ++axis)
        {
            if ((m_Constraints & kRotationFlags[axis]) != 0 && inertia[axis] > 0)
            {
                inertia[axis] = 0;
                w[axis] = 0;
                changed = true;
            }
        }
        if (changed)
        {
            m_Actor->setMassSpaceInertiaTensor(ToKit(inertia));
            if (!m_IsKinematic)
                m_Actor->setAngularVelocity(ToKit(RotateVectorByQuat(massFrame, w)), true);
        }
    }
    PxTransform target = pose;
    target.p = ToKit(centre - RotateVectorByQuat(q, cp));
    m_Actor->setGlobalPose(target, false);
}

// --- Forces ---

bool Rigidbody::CanPushForces(const Vector3f& vector) const
{
    if (m_Actor == nullptr || !m_InScene)
        return false;
    if (vector.x == 0 && vector.y == 0 && vector.z == 0)
        return false;
    return (m_Actor->getRigidDynamicFlags() & PxRigidDynamicFlag::eKINEMATIC) == 0;
}

void Rigidbody::AddForce(const Vector3f& force, int mode)
{
    if (!CanPushForces(force))
        return;
    float factor;
    const PxForceMode::Enum kitMode = ForceModeFor(mode, m_Mass, factor);
    m_Actor->addForce(ToKit(force * factor), kitMode, true);
}

void Rigidbody::AddRelativeForce(const Vector3f& force, int mode)
{
    if (!CanPushForces(force))
        return;
    float factor;
    const PxForceMode::Enum kitMode = ForceModeFor(mode, m_Mass, factor);
    PxRigidBodyExt::addLocalForceAtLocalPos(*m_Actor, ToKit(force * factor), m_Actor->getCMassLocalPose().p, kitMode,
                                            true);
}

void Rigidbody::AddTorque(const Vector3f& torque, int mode)
{
    if (!CanPushForces(torque))
        return;
    m_Actor->addTorque(ToKit(torque), TorqueModeFor(mode), true);
}

void Rigidbody::AddRelativeTorque(const Vector3f& torque, int mode)
{
    if (!CanPushForces(torque))
        return;
    const Vector3f world = RotateVectorByQuat(FromKit(m_Actor->getGlobalPose().q), torque);
    m_Actor->addTorque(ToKit(world), TorqueModeFor(mode), true);
}

// --- Poses ---

// The pending kinematic target, or the actor's pose when none is pending.
PxTransform Rigidbody::CurrentTarget() const
{
    PxTransform target;
    if (!m_Actor->getKinematicTarget(target))
        target = m_Actor->getGlobalPose();
    return target;
}

void Rigidbody::Teleport(const PxTransform& pose, bool positionChanged)
{
    if (m_IsKinematic)
    {
        PxTransform target = CurrentTarget();
        if (positionChanged)
            target.p = pose.p;
        else
            target.q = pose.q;
        if (m_InScene)
            m_Actor->setKinematicTarget(target);
        m_KinematicTargetFromTransform = false;
    }
    else if (m_Interpolation != nullptr)
        m_Interpolation->disabled = 1;
    m_Actor->setGlobalPose(pose, true);
}

void Rigidbody::SetPosition(const Vector3f& position)
{
    if (m_Actor == nullptr)
        return;
    if (!IsFinite(position))
    {
        ErrorStringObject("Position must be finite.", GetInstanceID());
        return;
    }
    PxTransform pose = m_Actor->getGlobalPose();
    pose.p = ToKit(position);
    Teleport(pose, true);
}

Vector3f Rigidbody::GetPosition() const
{
    return m_Actor != nullptr ? FromKit(m_Actor->getGlobalPose().p) : Vector3f(0, 0, 0);
}

bool Rigidbody::RefuseRotation(const Quaternionf& rotation) const
{
    if (IsSaneRotation(rotation))
        return false;
    ErrorStringObject("Rotation quaternions must be unit length.", GetInstanceID());
    return true;
}

void Rigidbody::SetRotation(const Quaternionf& rotation)
{
    if (m_Actor == nullptr || RefuseRotation(rotation))
        return;
    PxTransform pose = m_Actor->getGlobalPose();
    pose.q = ToKit(rotation);
    Teleport(pose, false);
}

Quaternionf Rigidbody::GetRotation() const
{
    return m_Actor != nullptr ? FromKit(m_Actor->getGlobalPose().q) : Quaternionf(0, 0, 0, 1);
}

void Rigidbody::MoveRotation(const Quaternionf& rotation)
{
    if (m_Actor == nullptr || RefuseRotation(rotation))
        return;
    if (m_IsKinematic)
    {
        PxTransform target = CurrentTarget();
        target.q = ToKit(rotation);
        if (m_InScene)
            m_Actor->setKinematicTarget(target);
        m_KinematicTargetFromTransform = false;
        return;
    }
    PxTransform pose = m_Actor->getGlobalPose();
    pose.q = ToKit(rotation);
    m_Actor->setGlobalPose(pose, true);
}

void Rigidbody::ApplyRootMotionBuiltin(RootMotionData& motion)
{
    if (m_Actor == nullptr || motion.didApply)
        return;
    if (m_IsKinematic)
    {
        SetPosition(GetPosition() + motion.deltaPosition);
        SetRotation(motion.targetRotation);
    }
    else
    {
        const TimeManager* time = GetTimeManagerPtr();
        const Vector3f desired = motion.deltaPosition * (time != nullptr ? time->GetInvDeltaTime() : 1.0f);
        const Quaternionf rotation = GetRotation();
        const Quaternionf toBody = Conjugate(rotation);
        const Vector3f current = RotateVectorByQuat(toBody, GetVelocity());
        const Vector3f wanted = RotateVectorByQuat(toBody, desired);
        const float weight = motion.gravityWeight;
        const Vector3f local(wanted.x, weight * current.y + (1.0f - weight) * wanted.y, wanted.z);
        PxScene* scene = m_Actor->getScene();
        if (scene != nullptr && (m_Actor->getActorFlags() & PxActorFlag::eDISABLE_GRAVITY) == 0)
            AddForce(FromKit(scene->getGravity()) * -(1.0f - weight), 0);
        SetVelocity(RotateVectorByQuat(rotation, local));
        MoveRotation(motion.targetRotation);
    }
    motion.didApply = true;
}

void Rigidbody::WakeUp()
{
    if (m_Actor != nullptr && m_Actor->getScene() != nullptr && !m_IsKinematic)
        m_Actor->wakeUp();
}

bool Rigidbody::IsSleeping() const
{
    return m_Actor == nullptr || m_Actor->isSleeping();
}

void Rigidbody::FetchPoseFromTransform()
{
    if (m_Actor == nullptr || GetGameObjectPtr() == nullptr)
        return;
    const Transform& transform = *GetGameObject().QueryComponentTransform();
    PxTransform pose;
    pose.p = ToKit(transform.GetPosition());
    pose.q = ToKit(transform.GetRotation());
    if (m_IsKinematic && m_InScene)
    {
        m_Actor->setKinematicTarget(pose);
        m_KinematicTargetFromTransform = true;
    }
    m_Actor->setGlobalPose(pose, true);
}

void Rigidbody::TransformChanged(int mask)
{
    if (m_Actor == nullptr)
        return;
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    if (manager != nullptr && !manager->GetTransformMessageEnabled() && !m_IsKinematic && !m_Actor->isSleeping())
        return;
    const Transform& transform = *GetGameObject().QueryComponentTransform();
    const bool full = ((mask & kPositionChanged) != 0 && (mask & kRotationChanged) != 0) ||
                      (mask & kScaleChanged) != 0;
    PxTransform pose = m_Actor->getGlobalPose();
    if (full)
    {
        pose.p = ToKit(transform.GetPosition());
        pose.q = ToKit(transform.GetRotation());
    }
    else if ((mask & kRotationChanged) != 0)
        pose.q = ToKit(transform.GetRotation());
    else if ((mask & kPositionChanged) != 0)
        pose.p = ToKit(transform.GetPosition());
    else
        return;
    if (!m_IsKinematic)
    {
        m_Actor->setGlobalPose(pose, true);
        if (m_Interpolation != nullptr)
            m_Interpolation->disabled = 1;
        return;
    }
    constexpr int kTargetOnly = 16;
    if ((mask & kTargetOnly) == 0)
        m_Actor->setGlobalPose(pose, true);
    if (m_InScene)
    {
        PxTransform target = CurrentTarget();
        if (full)
            target = pose;
        else if ((mask & kRotationChanged) != 0)
            target.q = pose.q;
        else
            target.p = pose.p;
        m_Actor->setKinematicTarget(target);
    }
    m_KinematicTargetFromTransform = true;
}
