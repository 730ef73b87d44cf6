/*
 * Moves upright capsules by sweeping them through the scene and keeps a kinematic actor in step
 * with each. The manager builds a controller with its actor and shape, then lists it; that list
 * also tells a move which actors belong to other controllers. A move works on a local Mover, whose
 * sweeps ask MoveFilter what may block, and writes position, kinematic target and hit reports only
 * once the sweeps are done. Controllers and managers live in memory from PxPhysics, so their
 * release runs the destructor and frees that memory by hand.
 */
#include "Platform/Native/PhysicsKit/PhysicsKitController.h"

#include "Platform/Native/PhysicsKit/PhysicsKitMath.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

// Invariants: a controller's actor is kinematic, in its manager's scene, and
// carries exactly the controller's capsule shape turned upright; the
// controller's position is the capsule's centre, which the actor follows
// (at once for a teleport, as its kinematic target after a move).

struct PxControllerManagerState
{
    // Kept apart from the scene: a manager may go after its scene did.
    PxPhysics* physics = nullptr;
    // In order of creation; getController indexes it, and a release closes the gap, so later
    // controllers move down by one index.
    std::vector<PxController*> controllers;
};

// Reaches private members for the code outside the two classes: the constructor of PxController,
// and the manager's list and physics.
struct PxControllerAccess
{
    static PxController* Make(PxPhysics& physics)
    {
        // Raw memory and placement new keep the object on the physics allocator; it has to go back
        // through Free, not delete. The fields hold their defaults until createController fills
        // them in.
        void* memory = physics.Allocate(sizeof(PxController));
        return memory != nullptr ? new (memory) PxController() : nullptr;
    }
    static PxControllerManager* Owner(const PxController& controller) { return controller.m_Manager; }
    static std::vector<PxController*>& All(PxControllerManager& manager) { return manager.m_State->controllers; }
    static PxPhysics& Physics(const PxControllerManager& manager) { return *manager.m_State->physics; }
};

namespace
{
using pxmath::Length;
// Sweeps and poses work in float, so the double position is narrowed here, and after a move it
// holds what the float result can express.
PxVec3 Point(const PxExtendedVec3& p)
{
    return {float(p.x), float(p.y), float(p.z)};
}

// The rotation that turns the x axis (a kit capsule's) onto the unit up direction.
PxQuat Upright(const PxVec3& up)
{
    const PxVec3 x{1, 0, 0};
    // Near -1 the up direction is opposite to x: the cross product and 1 + d both vanish and could
    // not be normalised, so a half turn about z is returned instead.
    const float d = pxmath::Dot(x, up);
    if (d < -0.999999f)
        return PxQuat{0, 0, 1, 0};
    const PxVec3 axis{x.y * up.z - x.z * up.y, x.z * up.x - x.x * up.z, x.x * up.y - x.y * up.x};
    // The cross product with 1 + d as w, once normalised, is the rotation by the angle between the
    // two vectors. For up (0, 1, 0), d is 0 and the axis (0, 0, 1), giving (0, 0, 0.707, 0.707), a
    // quarter turn about z.
    PxQuat q{axis.x, axis.y, axis.z, 1 + d};
    const float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return PxQuat{q.x / n, q.y / n, q.z / n, q.w / n};
}

// The controller's view of the scene: never its own actor or a trigger,
// another controller only as the controller filter allows, the rest as the
// caller's query filter says.
class MoveFilter final : public PxQueryFilterCallback
{
public:
    // Holds references only, so the filters and the list must outlive it; move keeps it for a
    // single call.
    MoveFilter(PxController& self, const PxControllerFilters& filters, std::vector<PxController*>& all)
        : m_Self(self), m_Filters(filters), m_All(all)
    {
    }
    PxQueryHitType::Enum preFilter(const PxFilterData& data, const PxShape* shape, const PxRigidActor* actor,
                                   uint16_t& flags) override
    {
        // The sweep starts inside the controller's own capsule, which would block it at once if it
        // were not left out.
        if (actor == m_Self.getActor() || (shape->getFlags() & PxShapeFlag::eTRIGGER_SHAPE) != 0)
            return PxQueryHitType::eNONE;
        // Controllers are settled here and do not reach the caller's query callback; without a
        // controller callback they block.
        if (PxController* other = ControllerOf(actor))
        {
            if (m_Filters.mCCTFilterCallback != nullptr && !m_Filters.mCCTFilterCallback->filter(m_Self, *other))
                return PxQueryHitType::eNONE;
            return PxQueryHitType::eBLOCK;
        }
        // The caller's callback is asked only if the caller's own flags include ePREFILTER,
        // although move sets that bit on the query regardless.
        if (m_Filters.mFilterCallback == nullptr || (m_Filters.mFilterFlags & PxQueryFlag::ePREFILTER) == 0)
            return PxQueryHitType::eBLOCK;
        const PxQueryHitType::Enum type = m_Filters.mFilterCallback->preFilter(data, shape, actor, flags);
        // A touch counts as a block too, since a sweep of the move uses nothing but the blocking
        // hit.
        return type == PxQueryHitType::eNONE ? type : PxQueryHitType::eBLOCK;
    }
    PxQueryHitType::Enum postFilter(const PxFilterData&, const PxQueryHit&) override { return PxQueryHitType::eBLOCK; }
    // Null for an actor that is no controller's. preFilter and Record both ask it, so a hit is
    // filtered and reported as the same kind.
    PxController* ControllerOf(const PxRigidActor* actor) const
    {
        for (PxController* controller : m_All)
        {
            if (controller->getActor() == actor)
                return controller;
        }
        return nullptr;
    }

private:
    PxController& m_Self;
    const PxControllerFilters& m_Filters;
    std::vector<PxController*>& m_All;
};

// One move's sweeps and what they met, each shape or controller once.
struct Mover
{
    // move fills these members by position in an aggregate initialiser, so their order must match
    // it.
    PxController& controller;
    PxScene& scene;
    MoveFilter& filter;
    PxQueryFilterData query;
    // The capsule's centre as the move proceeds; the controller's own position stays as it was
    // until the end of move.
    PxVec3 position;
    std::vector<PxControllerShapeHit> shapeHits;
    std::vector<PxControllersHit> controllerHits;

    // How far the capsule goes along the unit direction, at most distance,
    // keeping the contact offset; the surface met, if any.
    float Sweep(const PxVec3& direction, float distance, PxSweepHit& met, bool& hit)
    {
        const float skin = controller.getContactOffset();
        const PxCapsuleGeometry capsule(controller.getRadius(), controller.getHeight() * 0.5f);
        PxTransform pose;
        // The upright turn lives in the shape's local pose, so the swept capsule takes its
        // rotation from there.
        pose.q = controller.getActor()->getShape(0)->getLocalPose().q;
        pose.p = position;
        PxSweepBuffer buffer;
        // Reaches further by the contact offset, to find surfaces the capsule would end up too
        // close to. met is filled only when hit is true.
        hit = scene.sweep(capsule, pose, direction, distance + skin, buffer, PxHitFlag::ePOSITION | PxHitFlag::eNORMAL,
                          query, &filter) &&
              buffer.hasBlock;
        if (!hit)
            return distance;
        met = buffer.block;
        // With an offset of 0.1 and a distance of 1, a surface met at 0.5 allows 0.4 and one at
        // 1.05 allows 0.95. One at 0.05 allows 0: the capsule is not pushed back.
        return std::min(distance, std::max(0.0f, met.distance - skin));
    }
    void Record(const PxSweepHit& met, const PxVec3& direction, float length)
    {
        PxControllerHit hit;
        hit.controller = &controller;
        hit.worldPos = PxExtendedVec3{met.position.x, met.position.y, met.position.z};
        hit.worldNormal = met.normal;
        hit.dir = direction;
        // The length this part of the move asked for, not how far it got.
        hit.length = length;
        if (PxController* other = filter.ControllerOf(met.actor))
        {
            // The first touch wins: a controller met again in a later pass keeps the position and
            // normal of its first hit.
            for (const PxControllersHit& seen : controllerHits)
            {
                if (seen.other == other)
                    return;
            }
            PxControllersHit entry;
            static_cast<PxControllerHit&>(entry) = hit;
            entry.other = other;
            controllerHits.push_back(entry);
            return;
        }
        for (const PxControllerShapeHit& seen : shapeHits)
        {
            // Compared by shape, not actor, so two shapes of one body give two entries.
            if (seen.shape == met.shape)
                return;
        }
        PxControllerShapeHit entry;
        static_cast<PxControllerHit&>(entry) = hit;
        entry.shape = met.shape;
        entry.actor = met.actor;
        entry.triangleIndex = met.faceIndex;
        shapeHits.push_back(entry);
    }
    // Straight along the unit direction; true when something stopped it.
    bool Straight(const PxVec3& direction, float distance, float& moved)
    {
        PxSweepHit met;
        bool hit = false;
        moved = Sweep(direction, distance, met, hit);
        position = pxmath::Add(position, pxmath::Scale(direction, moved));
        if (hit)
            Record(met, direction, distance);
        return hit;
    }
};
}  // namespace

bool PxCapsuleControllerDesc::isValid() const
{
    // Infinity would pass the comparisons below, so these are tested for being finite first.
    for (float v : {slopeLimit, contactOffset, stepOffset, radius, height, upDirection.x, upDirection.y, upDirection.z})
    {
        if (!std::isfinite(v))
            return false;
    }
    // The step may be no higher than the whole capsule: with radius 0.4 and height 1 that is 1.8.
    // The up direction need not be of unit length, but must be long enough to normalise.
    return scaleCoeff >= 0 && volumeGrowth >= 1 && density >= 0 && slopeLimit >= 0 && stepOffset >= 0 &&
           contactOffset > 0 && material != nullptr && radius > 0 && height > 0 &&
           stepOffset <= height + 2 * radius && std::isfinite(position.x) && std::isfinite(position.y) &&
           std::isfinite(position.z) && Length(upDirection) > 0.5f;
}

PxControllerManager* PxCreateControllerManager(PxScene& scene, bool)
{
    PxPhysics& physics = scene.getPhysics();
    void* memory = physics.Allocate(sizeof(PxControllerManager));
    if (memory == nullptr)
        return nullptr;
    auto* manager = new (memory) PxControllerManager(scene);
    manager->m_State = new PxControllerManagerState();
    // Kept in the state because release takes the physics from here rather than from the scene.
    manager->m_State->physics = &physics;
    return manager;
}

PxController* PxControllerManager::createController(const PxCapsuleControllerDesc& desc)
{
    PxPhysics& physics = m_Scene->getPhysics();
    if (!desc.isValid())
    {
        physics.getFoundation().report(PxErrorCode::eINVALID_PARAMETER,
                                       "PxControllerManager::createController: descriptor invalid", __FILE__,
                                       __LINE__);
        return nullptr;
    }
    PxController* controller = PxControllerAccess::Make(physics);
    if (controller == nullptr)
        return nullptr;
    controller->m_Manager = this;
    const float up = Length(desc.upDirection);
    // Stored at unit length, which the projections in move and Upright rely on: (0, 2, 0) becomes
    // (0, 1, 0).
    controller->m_Up = pxmath::Scale(desc.upDirection, 1.0f / up);
    controller->m_Position = desc.position;
    controller->m_SlopeLimit = desc.slopeLimit;
    controller->m_ContactOffset = desc.contactOffset;
    controller->m_StepOffset = desc.stepOffset;
    controller->m_Radius = desc.radius;
    controller->m_Height = desc.height;
    controller->m_Report = desc.reportCallback;
    controller->userData = desc.userData;
    PxTransform pose;
    pose.p = Point(desc.position);
    controller->m_Actor = physics.createRigidDynamic(pose);
    if (controller->m_Actor == nullptr)
    {
        // The controller is not in the list yet, so destroying it and freeing its memory undoes
        // everything done so far.
        controller->~PxController();
        physics.Free(controller);
        return nullptr;
    }
    // Kinematic before it joins the scene, so forces do not get to move it.
    controller->m_Actor->setRigidDynamicFlag(PxRigidDynamicFlag::eKINEMATIC, true);
    controller->m_Shape = controller->m_Actor->createShape(
        PxCapsuleGeometry(desc.radius, desc.height * 0.5f), *desc.material,
        PxShapeFlag::eSIMULATION_SHAPE | PxShapeFlag::eSCENE_QUERY_SHAPE);
    PxTransform upright;
    // The turn goes on the shape and leaves the actor's rotation alone; later moves and teleports
    // change only the actor's position.
    upright.q = Upright(controller->m_Up);
    controller->m_Shape->setLocalPose(upright);
    controller->m_Shape->setContactOffset(desc.contactOffset);
    m_Scene->addActor(*controller->m_Actor);
    m_State->controllers.push_back(controller);
    return controller;
}

uint32_t PxControllerManager::getNbControllers() const
{
    return uint32_t(m_State->controllers.size());
}

PxController* PxControllerManager::getController(uint32_t index) const
{
    return index < m_State->controllers.size() ? m_State->controllers[index] : nullptr;
}

void PxControllerManager::release()
{
    // Each release takes its controller out of this list, so the loop takes the last one until
    // none is left. It must run while m_State exists, because the controllers reach the list
    // through their manager.
    while (!m_State->controllers.empty())
        m_State->controllers.back()->release();
    // Taken out before the state is deleted, as the last line still needs it.
    PxPhysics& physics = *m_State->physics;
    delete m_State;
    this->~PxControllerManager();
    physics.Free(this);
}

void PxController::release()
{
    auto& all = PxControllerAccess::All(*m_Manager);
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    // Fetched while m_Manager can still be read; the destructor ends the object before its memory
    // is freed.
    PxPhysics& physics = PxControllerAccess::Physics(*m_Manager);
    if (m_Actor != nullptr)
        m_Actor->release();
    this->~PxController();
    physics.Free(this);
}

bool PxController::setPosition(const PxExtendedVec3& position)
{
    // A refused position leaves both controller and actor where they were.
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z))
        return false;
    m_Position = position;
    PxTransform pose = m_Actor->getGlobalPose();
    // Only the position changes. No sweep runs, so nothing on the way stops the capsule or is
    // reported.
    pose.p = Point(position);
    m_Actor->setGlobalPose(pose);
    return true;
}

bool PxController::UpdateShape()
{
    // The centre stays where it is, so height grows both ways: from 1 to 2 each end moves out by
    // 0.5.
    m_Shape->setGeometry(PxCapsuleGeometry(m_Radius, m_Height * 0.5f));
    return true;
}

bool PxController::setRadius(float radius)
{
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    if (!(radius > 0) || !std::isfinite(radius))
        return false;
    m_Radius = radius;
    return UpdateShape();
}

bool PxController::setHeight(float height)
{
    if (!(height > 0) || !std::isfinite(height))
        return false;
    m_Height = height;
    return UpdateShape();
}

// Three passes as a climbing capsule takes them: up by the upward part and
// the step offset, along the sideways part sliding on what it meets (a
// slope past the limit acts as a wall), then down by the downward part and
// whatever of the step it took.
uint8_t PxController::move(const PxVec3& displacement, float minDistance, float, const PxControllerFilters& filters,
                           const PxObstacleContext*)
{
    // The negation also catches NaN. Returning here leaves the position, the kinematic target and
    // the hit report untouched.
    if (!(Length(displacement) >= minDistance) || !std::isfinite(Length(displacement)))
        return 0;
    MoveFilter filter(*this, filters, PxControllerAccess::All(*m_Manager));
    Mover mover{*this, m_Manager->getScene(), filter, PxQueryFilterData(), Point(m_Position), {}, {}};
    if (filters.mFilterData != nullptr)
        mover.query.data = *filters.mFilterData;
    // Of the caller's flags only the static and dynamic choice is kept. ePREFILTER is forced on
    // because the exclusion of the own actor and of triggers depends on MoveFilter being asked.
    mover.query.flags = uint16_t((filters.mFilterFlags & (PxQueryFlag::eSTATIC | PxQueryFlag::eDYNAMIC)) |
                                 PxQueryFlag::ePREFILTER);

    uint8_t flags = 0;
    // Signed: with up along y, (0.3, -0.1, 0) splits into upward -0.1 and side (0.3, 0, 0).
    const float upward = pxmath::Dot(displacement, m_Up);
    PxVec3 side = pxmath::Add(displacement, pxmath::Scale(m_Up, -upward));
    const float sideLength = Length(side);
    // Without sideways travel there is no step to climb, so a capsule that only rises or falls is
    // not lifted first.
    const float step = sideLength > 1e-6f ? m_StepOffset : 0.0f;

    float climbed = 0;
    const float rise = std::max(upward, 0.0f) + step;
    if (rise > 0)
    {
        float moved = 0;
        // Straight must stay first in the condition, since it does the climbing even when upward
        // is not positive. The flag is for a cut in the asked-for rise only: with upward 0.2 and
        // step 0.5, stopping at 0.5 sets nothing and leaves 0.3 climbed, stopping at 0.1 sets it
        // and leaves 0.
        if (mover.Straight(m_Up, rise, moved) && upward > 0 && moved < upward)
            flags |= PxControllerCollisionFlag::eCOLLISION_UP;
        climbed = std::max(0.0f, moved - std::max(upward, 0.0f));
    }

    // Each hit bends what is left along the surface and tries again; the limit of 8 ends the loop
    // in a corner that keeps turning it back.
    for (int pass = 0; pass < 8 && Length(side) > 1e-6f; ++pass)
    {
        const float length = Length(side);
        const PxVec3 direction = pxmath::Scale(side, 1.0f / length);
        float moved = 0;
        PxSweepHit met;
        bool hit = false;
        moved = mover.Sweep(direction, length, met, hit);
        mover.position = pxmath::Add(mover.position, pxmath::Scale(direction, moved));
        // Nothing in the way: the whole remainder has been travelled.
        if (!hit)
            break;
        mover.Record(met, direction, length);
        flags |= PxControllerCollisionFlag::eCOLLISION_SIDES;
        PxVec3 normal = met.normal;
        // The dot product is the cosine of the slope. At the default 0.707, about 45°, a 30° slope
        // (0.866) passes and a 60° one (0.5) is treated as a wall.
        if (pxmath::Dot(normal, m_Up) < m_SlopeLimit)
        {
            // Too steep to climb: only its sideways part pushes back.
            normal = pxmath::Add(normal, pxmath::Scale(m_Up, -pxmath::Dot(normal, m_Up)));
            const float n = Length(normal);
            // No sideways part, as with a ceiling facing straight down: there is no direction to
            // slide along, and normalising would divide by almost nothing.
            if (n < 1e-6f)
                break;
            normal = pxmath::Scale(normal, 1.0f / n);
        }
        side = pxmath::Scale(direction, length - moved);
        // Takes out the part that runs into the surface. With (0.6, 0, 0) left and a wall normal
        // of (-0.707, 0, 0.707), the dot product is -0.424 and (0.3, 0, 0.3) remains; a head-on
        // wall leaves nothing and ends the loop.
        side = pxmath::Add(side, pxmath::Scale(normal, -pxmath::Dot(side, normal)));
        // What is left of the sideways part stays sideways.
        side = pxmath::Add(side, pxmath::Scale(m_Up, -pxmath::Dot(side, m_Up)));
    }

    // Gives back the climbed height with the downward part: 0.1 down after a full climb of 0.5
    // sweeps 0.6. Over a step the sweep stops early, and that is how the capsule ends up higher.
    const float fall = std::max(-upward, 0.0f) + climbed;
    if (fall > 0)
    {
        float moved = 0;
        if (mover.Straight(pxmath::Scale(m_Up, -1.0f), fall, moved))
            flags |= PxControllerCollisionFlag::eCOLLISION_DOWN;
    }

    m_Position = PxExtendedVec3{mover.position.x, mover.position.y, mover.position.z};
    PxTransform target = m_Actor->getGlobalPose();
    target.p = mover.position;
    // getPosition gives the new place from here on, while the actor travels to it in the next
    // simulation step and so pushes bodies on its way.
    m_Actor->setKinematicTarget(target);
    if (m_Report != nullptr)
    {
        // Reported last, so a callback already sees the final position; shapes come before
        // controllers, each in the order they were met.
        for (const PxControllerShapeHit& hit : mover.shapeHits)
            m_Report->onShapeHit(hit);
        for (const PxControllersHit& hit : mover.controllerHits)
            m_Report->onControllersHit(hit);
    }
    return flags;
}
