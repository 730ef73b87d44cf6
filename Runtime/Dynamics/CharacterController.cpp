/*
 * Moves a character as a kit capsule controller, whose own shape stands in as the collider's
 * shape. Create fills a descriptor from the settings and asks the shared manager for a controller,
 * so the manager has to exist first. Move sweeps the controller through the scene, sends the
 * touches gathered by the shared hit report, then writes the reached position to the Transform.
 * TransformChanged carries data the other way, and a flag keeps a move's own write from coming
 * back as a teleport. Root motion enters through a message handler that adds gravity and ends in
 * Move.
 */
#include "Runtime/Dynamics/CharacterController.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>

#include "Runtime/Animation/Animator.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Utilities/LogAssert.h"

// Invariants: the controller exists only while the component is active,
// enabled and its settings are valid; the collider's shape is then the first
// shape of the controller's actor, whose user data is this component.

namespace
{
// Shared by all controllers; while it is null, Create makes nothing.
PxControllerManager* gControllerManager = nullptr;
// Turns a touch record into the script object sent with the message; without a maker the message
// carries null.
ControllerColliderHitMaker gHitMaker = nullptr;
// Off while a move writes its own position to the Transform.
bool gControllerTransformMessages = true;

float LargestHorizontal(const Vector3f& s)
{
    return std::max(std::fabs(s.x), std::fabs(s.z));
}

// What a move may touch: not its own shape, not shapes of its own Transform
// or below, nothing of a layer its own ignores.
class ControllerContactFilter final : public PxQueryFilterCallback
{
public:
    explicit ControllerContactFilter(const CharacterController& controller) : m_Controller(controller) {}
    PxQueryHitType::Enum preFilter(const PxFilterData& data, const PxShape* shape, const PxRigidActor*,
                                   uint16_t&) override
    {
        if (shape == nullptr)
            return PxQueryHitType::eBLOCK;
        // The sweep starts where the controller's own shape already is, so without this test the
        // character would block itself.
        if (shape == m_Controller.GetShape())
            return PxQueryHitType::eNONE;
        const PhysicsManager& manager = GetPhysicsManager();
        const PxFilterData other = shape->getQueryFilterData();
        // The low eight bits of word0 are used as the layer. The second test compares the complete
        // filter data, which catches pairs ignored individually although their layers may meet.
        if (manager.GetIgnoreCollision(int(data.word0 & 0xFF), int(other.word0 & 0xFF)) ||
            manager.GetIgnoreCollision(data, other))
            return PxQueryHitType::eNONE;
        // The collider's pointer is stored in two halves, in word1 and word3 of its filter data.
        const Collider* collider = WordsToPointer(other.word1, other.word3);
        if (collider != nullptr && collider->GetGameObjectPtr() != nullptr)
        {
            const Transform* own = m_Controller.GetGameObject().QueryComponentTransform();
            // Climbs from the touched collider to the root. A collider on a grandchild of the
            // character reaches the character's Transform after two steps and is skipped, while
            // one on a parent of the character never does and still blocks.
            for (const Transform* t = collider->GetGameObject().QueryComponentTransform(); t != nullptr;
                 t = t->GetParent())
            {
                if (t == own)
                    return PxQueryHitType::eNONE;
            }
        }
        return PxQueryHitType::eBLOCK;
    }
    // Move sets only the prefilter flag, so its queries don't ask for this; the interface requires
    // an implementation.
    PxQueryHitType::Enum postFilter(const PxFilterData&, const PxQueryHit&) override { return PxQueryHitType::eBLOCK; }

private:
    const CharacterController& m_Controller;
};

// Two controllers meet unless their layers or their shapes ignore each other.
class ControllerFilterCallback final : public PxControllerFilterCallback
{
public:
    bool filter(const PxController& a, const PxController& b) override
    {
        const auto* first = static_cast<const CharacterController*>(a.userData);
        const auto* second = static_cast<const CharacterController*>(b.userData);
        // A controller without a component has no layer to compare, so the pair is allowed to
        // meet.
        if (first == nullptr || second == nullptr)
            return true;
        const PhysicsManager& manager = GetPhysicsManager();
        if (manager.GetIgnoreCollision(int(first->GetGameObject().GetLayer()), int(second->GetGameObject().GetLayer())))
            return false;
        const PxShape* shapeA = a.getActor()->getShape(0);
        const PxShape* shapeB = b.getActor()->getShape(0);
        return !manager.GetIgnoreCollision(shapeA->getQueryFilterData(), shapeB->getQueryFilterData());
    }
};

// The touches of the move under way, for the controllers whose game
// objects handle the message.
class ControllerHitReport final : public PxUserControllerHitReport
{
public:
    void onShapeHit(const PxControllerShapeHit& hit) override
    {
        Add(hit, hit.shape != nullptr ? static_cast<Collider*>(hit.shape->userData) : nullptr);
    }
    void onControllersHit(const PxControllersHit& hit) override
    {
        Add(hit, hit.other != nullptr ? static_cast<CharacterController*>(hit.other->userData) : nullptr);
    }
    void onObstacleHit(const PxControllerObstacleHit&) override {}
    // Filled while the kit's move runs and emptied by Move, which swaps it out before sending
    // anything.
    std::vector<ControllerColliderHitRecord> hits;

private:
    void Add(const PxControllerHit& hit, Collider* collider)
    {
        auto* controller = static_cast<CharacterController*>(hit.controller->userData);
        // Touches nobody listens for are dropped here, which keeps the list empty for most of the
        // work when no handler exists.
        if (controller == nullptr || collider == nullptr ||
            !controller->GetGameObject().WillHandleMessage(kControllerColliderHit))
            return;
        ControllerColliderHitRecord record;
        record.controller = controller;
        record.collider = collider;
        record.point = Vector3f(float(hit.worldPos.x), float(hit.worldPos.y), float(hit.worldPos.z));
        record.normal = Vector3f(hit.worldNormal.x, hit.worldNormal.y, hit.worldNormal.z);
        record.moveDirection = Vector3f(hit.dir.x, hit.dir.y, hit.dir.z);
        record.moveLength = hit.length;
        hits.push_back(record);
    }
};

ControllerHitReport gHitReport;
ControllerFilterCallback gControllerFilter;

// Registered under this class's id in InitializeClass, which is why the receiver can be cast
// without a check.
void OnAnimatorMoveBuiltin(Object* receiver, int, MessageData& data)
{
    // The sender reads didApply back: the record is its to change.
    if (auto* motion = static_cast<RootMotionData*>(const_cast<void*>(data.GetPointer())))
        static_cast<CharacterController*>(receiver)->ApplyRootMotionBuiltin(*motion);
}
}  // namespace

void SetControllerColliderHitMaker(ControllerColliderHitMaker maker)
{
    gHitMaker = maker;
}

ControllerColliderHitMaker GetControllerColliderHitMaker()
{
    return gHitMaker;
}

void CharacterController::RegisterClass()
{
    RegisterObjectClass<CharacterController>("CharacterController", false);
}

void CharacterController::InitializeClass()
{
    GameObject::RegisterMessageHandler(kClassID, kAnimatorMoveBuiltin, &OnAnimatorMoveBuiltin,
                                       kMessageParameterRootMotion);
}

void RegisterClass_CharacterController()
{
    RegisterInitializeClassCallback(ClassID_CharacterController, &CharacterController::RegisterClass,
                                    &CharacterController::InitializeClass, nullptr, nullptr);
}

void CharacterController::CreateControllerManager(PxScene& scene)
{
    // A second call keeps the existing manager; UpdateControllerManager is the way to switch to
    // another scene.
    if (gControllerManager == nullptr)
        gControllerManager = PxCreateControllerManager(scene);
}

void CharacterController::UpdateControllerManager(PxScene* scene)
{
    if (gControllerManager == nullptr || scene == nullptr)
        return;
    gControllerManager->release();
    gControllerManager = PxCreateControllerManager(*scene);
}

void CharacterController::CleanupControllerManager()
{
    if (gControllerManager != nullptr)
        gControllerManager->release();
    gControllerManager = nullptr;
}

CharacterController::~CharacterController()
{
    // Virtual dispatch doesn't reach derived classes from a destructor; the qualified name says so
    // openly. The base destructor then finds m_Shape null.
    CharacterController::Cleanup();
}

template <class TransferFunction>
void CharacterController::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Height, "m_Height", TransferMetaFlags(2048));
    transfer.Transfer(m_Radius, "m_Radius", TransferMetaFlags(2048));
    transfer.Transfer(m_SlopeLimit, "m_SlopeLimit", TransferMetaFlags(2048));
    transfer.Transfer(m_StepOffset, "m_StepOffset", TransferMetaFlags(2048));
    transfer.Transfer(m_SkinWidth, "m_SkinWidth", TransferMetaFlags(2048));
    transfer.Transfer(m_MinMoveDistance, "m_MinMoveDistance");
    transfer.Transfer(m_Center, "m_Center", TransferMetaFlags(0x200000));
    // The clamp has to follow the reads above, as it works on the loaded value: an old 60 becomes
    // 45, while 30 stays.
    if constexpr (std::is_same_v<TransferFunction, SafeBinaryRead>)
    {
        // The first version allowed steeper slopes than a controller climbs.
        if ((transfer.IsOldVersion(1) || transfer.IsOldVersion(0)) && m_SlopeLimit > 45.0f)
            m_SlopeLimit = 45.0f;
    }
}
const ObjectTransferRedirects<CharacterController> CharacterController::kTransferRedirects;

// Writes the fields only and leaves a live controller as it is, unlike SmartReset, whose setters
// push their values on.
void CharacterController::Reset()
{
    Super::Reset();
    m_Height = 2.0f;
    m_Radius = 0.3f;
    m_SlopeLimit = 45.0f;
    m_StepOffset = 0.3f;
    m_SkinWidth = 0.08f;
    m_MinMoveDistance = 0.001f;
    m_Center = Vector3f(0, 0, 0);
}

void CharacterController::SmartReset()
{
    Super::SmartReset();
    AABB bounds;
    if (GetGameObjectPtr() != nullptr && CalculateLocalAABB(GetGameObject(), bounds))
    {
        // Measures from the local origin to the far side of the bounds, because the centre isn't
        // moved here. A box centred at (0, 1, 0) with extents (0.5, 1, 0.5) gives radius 0.5 and
        // height 4, reaching from -2 to 2 and so covering the box.
        const Vector3f& c = bounds.m_Center;
        const Vector3f& e = bounds.m_Extent;
        SetRadius(std::max(c.x + e.x, c.z + e.z));
        SetHeight(2 * (c.y + e.y));
    }
    else
    {
        SetRadius(0.5f);
        SetHeight(2.0f);
    }
}

void CharacterController::AwakeFromLoad(AwakeFromLoadMode mode)
{
    // A file's nan would reach the kit's descriptor and the Transform.
    for (float* v : {&m_Height, &m_Radius, &m_SlopeLimit, &m_StepOffset, &m_SkinWidth, &m_MinMoveDistance})
    {
        if (!std::isfinite(*v))
            *v = 0;
    }
    if (!IsFinite(m_Center))
        m_Center = Vector3f(0, 0, 0);
    m_IsTrigger = false;
    // Create removes any earlier controller itself, so loading again replaces the controller
    // rather than adding a second one.
    if (GetGameObjectPtr() != nullptr && IsActive())
        Create(nullptr);
    Super::AwakeFromLoad(mode);
}

void CharacterController::SetIsTrigger(bool trigger)
{
    if (trigger)
        ErrorStringObject("A Character Controller cannot be a trigger.", GetInstanceID());
    m_IsTrigger = false;
}

// x is the radius and y the full length of the straight part between the round ends, not half of
// it as in CapsuleCollider. Radius 0.3 and height 2 at unit scale give (0.3, 1.4). Both are at
// least 1e-5, even for a height smaller than the diameter.
Vector2f CharacterController::GetGlobalExtents() const
{
    const Vector3f s = GetGameObject().QueryComponentTransform()->GetWorldScaleLossy();
    const float horizontal = LargestHorizontal(s);
    const float radius = std::max(1e-5f, m_Radius * horizontal);
    const float height = std::max(1e-5f, std::max(1e-5f, std::fabs(m_Height * s.y)) - 2 * m_Radius * horizontal);
    return Vector2f(radius, height);
}

PxExtendedVec3 CharacterController::CentreInWorld() const
{
    const Vector3f p = GetGameObject().QueryComponentTransform()->TransformPoint(m_Center);
    return PxExtendedVec3{p.x, p.y, p.z};
}

void CharacterController::Create(const Rigidbody*)
{
    PxMaterial* material = PhysicsManager::GetDefaultPxMaterial();
    const Vector2f extents = GetGlobalExtents();
    PxCapsuleControllerDesc desc;
    desc.position = CentreInWorld();
    desc.upDirection = PxVec3{0, 1, 0};
    // The kit takes the slope limit as a cosine: 45 degrees gives about 0.707 and 90 gives 0.
    // Steeper angles would turn negative and are held at 0.
    desc.slopeLimit = std::max(0.0f, std::cos(m_SlopeLimit * 2.0f * 3.1415927f / 360.0f));
    desc.contactOffset = m_SkinWidth;
    desc.stepOffset = m_StepOffset;
    desc.density = 10;
    desc.scaleCoeff = 0.8f;
    desc.volumeGrowth = 1.5f;
    desc.radius = extents.x;
    desc.height = extents.y;
    desc.climbingMode = PxCapsuleClimbingMode::eCONSTRAINED;
    desc.material = material;
    desc.reportCallback = &gHitReport;
    desc.userData = this;
    // The old controller goes before the checks below, so a missing manager or refused settings
    // leave none, not one with outdated settings.
    CharacterController::Cleanup();
    if (gControllerManager == nullptr || PhysicsManager::GetDynamicsSDK() == nullptr)
        return;
    if (!desc.isValid())
    {
        ErrorStringObject("CharacterController settings are invalid.", GetInstanceID());
        return;
    }
    m_Controller = gControllerManager->createController(desc);
    if (m_Controller == nullptr)
        return;
    // The shape belongs to the controller and goes away with it, which is why Cleanup only clears
    // this pointer. The user data lets touch reports find the component from the shape.
    m_Shape = m_Controller->getActor()->getShape(0);
    m_Shape->userData = this;
    SetupLayer();
    // The fresh shape knows nothing of an earlier SetDetectCollisions call, so the kept choice is
    // applied again.
    SetDisableCollision(!m_DetectCollisions);
}

void CharacterController::Cleanup()
{
    // Releasing the manager also releases its controllers, so once it is gone there is nothing
    // left to release here. The pointers are cleared in either case.
    if (m_Controller != nullptr && PhysicsManager::GetDynamicsSDK() != nullptr && gControllerManager != nullptr)
        m_Controller->release();
    m_Controller = nullptr;
    m_Shape = nullptr;
}

// Both numbers are sent together because the straight length depends on the radius as well as the
// height.
void CharacterController::PushExtents()
{
    if (m_Controller == nullptr)
        return;
    const Vector2f extents = GetGlobalExtents();
    m_Controller->setRadius(extents.x);
    m_Controller->setHeight(extents.y);
}

void CharacterController::ScaleChanged()
{
    PushExtents();
}

void CharacterController::TransformChanged(int flags)
{
    // Set to false around the position write in Move. Without this test each move would set the
    // controller's position again and wipe the fall speed it has built up.
    if (!gControllerTransformMessages || m_Controller == nullptr)
        return;
    if ((flags & 0x8) != 0)
        PushExtents();
    if ((flags & 0x1) != 0)
    {
        // A Transform moved from elsewhere places the controller there directly, without a sweep,
        // and the character starts falling anew.
        m_Controller->setPosition(CentreInWorld());
        m_FallSpeed = 0;
    }
}

AABB CharacterController::GetBounds() const
{
    if (m_Shape == nullptr)
        return Super::GetBounds();
    const Vector2f extents = GetGlobalExtents();
    const PxExtendedVec3 c = CentreInWorld();
    const Vector3f centre(float(c.x), float(c.y), float(c.z));
    // The controller stays upright along Y, so rotation plays no part. Half the straight length
    // plus one round end gives the vertical extent: 1.4 * 0.5 + 0.3 = 1 for a character of height
    // 2.
    return AABB(centre, Vector3f(extents.x, extents.y * 0.5f + extents.x, extents.x));
}

void CharacterController::SetRadius(float radius)
{
    m_Radius = radius;
    PushExtents();
}

void CharacterController::SetHeight(float height)
{
    m_Height = height;
    PushExtents();
}

void CharacterController::SetSlopeLimit(float degrees)
{
    m_SlopeLimit = degrees;
    // The same conversion as in Create, so a limit set later means the same as one set before: 60
    // degrees gives 0.5.
    if (m_Controller != nullptr)
        m_Controller->setSlopeLimit(std::max(0.0f, std::cos(degrees * 2.0f * 3.1415927f / 360.0f)));
}

void CharacterController::SetStepOffset(float offset)
{
    m_StepOffset = offset;
    if (m_Controller != nullptr)
        m_Controller->setStepOffset(offset);
}

void CharacterController::SetCenter(const Vector3f& centre)
{
    if (!IsFinite(centre))
        return;
    m_Center = centre;
    // Only the controller shifts; the Transform stays where it is.
    if (m_Controller != nullptr)
        m_Controller->setPosition(CentreInWorld());
}

void CharacterController::SetDetectCollisions(bool detect)
{
    // Kept even when there is no shape yet, since Create reads it.
    m_DetectCollisions = detect;
    SetDisableCollision(!detect);
}

// Returns the kit's collision flags, or 0 without a controller. Handlers run in the middle of this
// method and may move, disable or change the character, so the state used after them is read
// afresh.
int CharacterController::Move(const Vector3f& displacement)
{
    if (m_Controller == nullptr)
        return 0;
    const PxExtendedVec3 before = m_Controller->getPosition();
    // The kit keeps nearby geometry from the previous move; dropping it makes this sweep see the
    // scene as it is now.
    m_Controller->invalidateCache();
    // The character's own filter data arrives as the first argument of preFilter, which takes the
    // layer from it.
    const PxFilterData data = m_Shape->getQueryFilterData();
    ControllerContactFilter contactFilter(*this);
    PxControllerFilters filters(&data, &contactFilter, &gControllerFilter);
    // Without the prefilter flag ControllerContactFilter would not be asked, and the sweep could
    // hit the character's own shape.
    filters.mFilterFlags = PxQueryFlag::eSTATIC | PxQueryFlag::eDYNAMIC | PxQueryFlag::ePREFILTER;

    PhysicsManager& manager = GetPhysicsManager();
    const double now = manager.GetPhysicsTime();
    // The first move has no earlier time and passes 0, as does a second move at the same physics
    // time.
    const float elapsed = m_LastMoveTime > 0 ? float(now - m_LastMoveTime) : 0.0f;
    m_LastMoveTime = now;
    const int flags = m_Controller->move(PxVec3{displacement.x, displacement.y, displacement.z}, m_MinMoveDistance,
                                         elapsed, filters);

    // A handler's own move records into the emptied list and delivers its own touches.
    std::vector<ControllerColliderHitRecord> hits;
    hits.swap(gHitReport.hits);
    {
        // The records hold plain pointers while handlers run between them, so the scope spans the
        // whole loop, not a single message.
        ImmediateDestructionScope deferred(true);
        for (const ControllerColliderHitRecord& hit : hits)
        {
            MessageData message;
            message.SetScriptObject(gHitMaker != nullptr ? gHitMaker(hit) : nullptr);
            GetGameObject().SendMessageAny(kControllerColliderHit, message);
            // A handler can cause Cleanup, for instance by switching the component off. With no
            // controller left there is no position to read, so velocity, stored flags and
            // Transform keep their earlier values.
            if (m_Controller == nullptr)
                return flags;
        }
    }
    m_CollisionFlags = flags;
    // Landing ends the fall, so gravity doesn't keep adding up while the character stands; an
    // upward speed is left alone.
    if ((flags & PxControllerCollisionFlag::eCOLLISION_DOWN) != 0 && m_FallSpeed < 0)
        m_FallSpeed = 0;
    const PxExtendedVec3 after = m_Controller->getPosition();
    const float inverseDelta = GetTimeManagerPtr() != nullptr ? GetTimeManager().GetInvDeltaTime() : 0.0f;
    // This is the movement achieved, not the one asked for: pushing straight into a wall gives
    // about 0. A step of 0.1 at an inverse delta of 50 gives 5, and without a time manager the
    // velocity is 0.
    m_Velocity = Vector3f(float(after.x - before.x), float(after.y - before.y), float(after.z - before.z)) * inverseDelta;
    gControllerTransformMessages = false;
    // The controller reports the capsule's centre, so m_Center is handed over for the Transform to
    // be placed at its own origin.
    GetGameObject().QueryComponentTransform()->SetPositionWithLocalOffset(
        Vector3f(float(after.x), float(after.y), float(after.z)), m_Center);
    gControllerTransformMessages = true;
    return flags;
}

// Root motion moves the controller, with the fall speed gathered under
// gravity standing in for the weighted part of its height change.
void CharacterController::ApplyRootMotionBuiltin(RootMotionData& motion)
{
    if (!GetEnabled())
        return;
    const float dt = GetTimeManagerPtr() != nullptr ? GetTimeManager().GetDeltaTime() : 0.0f;
    // Gravity is added before the move, so the first frame already falls: -9.81 over 0.02 seconds
    // gives a speed of about -0.196.
    m_FallSpeed += dt * GetPhysicsManager().GetGravity().y;
    const float weight = std::min(std::max(motion.gravityWeight, 0.0f), 1.0f);
    Vector3f displacement = motion.deltaPosition;
    // Weight 1 uses the fall alone and weight 0 the animation's height change alone. With dt 0.02,
    // fall speed -1, an animated rise of 0.1 and weight 0.25 the result is -0.005 + 0.075 = 0.07.
    displacement.y = dt * m_FallSpeed * weight + motion.deltaPosition.y * (1 - weight);
    Move(displacement);
    GetGameObject().QueryComponentTransform()->SetRotation(motion.targetRotation);
    motion.didApply = true;
}
