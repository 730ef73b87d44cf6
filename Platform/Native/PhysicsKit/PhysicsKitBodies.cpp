// Dynamic actors: their Bullet bodies, forces, velocities, sleep and mass.

#include "Platform/Native/PhysicsKit/PhysicsKit.h"

#include "Platform/Native/PhysicsKit/PhysicsKitInternal.h"
#include "Platform/Native/PhysicsKit/PhysicsKitMath.h"
#include "Platform/Native/PhysicsKit/PhysicsKitState.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <thread>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <LinearMath/btConvexHull.h>

using namespace pxkit;

// --- Dynamic actors ---

namespace pxkit
{
// The compound's children: every simulation shape at its pose relative to
// the centre of mass. The body re-enters the world so that its pairs are
// made anew for the new children.
void RebuildBody(PxRigidDynamic& actor)
{
    // Callers run this after a change to the shapes or to cmass. The body takes over the new
    // compound, while the child shapes still belong to their PxShape states.
    PxBodyState& body = PxKitAccess::Body(actor);
    // The false argument turns off Bullet's tree over the children. The shape count only reserves
    // room, since shapes that do not simulate are skipped below.
    auto* compound = new btCompoundShape(false, int(actor.getNbShapes()));
    // Shape poses are in the actor frame, but Bullet places children relative to the centre of
    // mass. With cmass at (0,1,0) and no rotation, a shape at (0,3,0) becomes a child at (0,2,0).
    const PxTransform toBody = Inverse(body.cmass);
    btCollisionShape* only = nullptr;
    for (uint32_t i = 0; i < actor.getNbShapes(); ++i)
    {
        PxShapeState& state = PxKitAccess::State(*actor.getShape(i));
        if (!state.Simulates())
            continue;
        const btTransform child = ToBullet(PxTransformMultiply(toBody, state.localPose));
        compound->addChildShape(child, state.bulletShape);
        // A child within about 1e-6 of the centre and practically unrotated can stand in for the
        // compound. Each later child overwrites this value, so it means something only when the
        // compound ends up with exactly one child.
        only = child.getOrigin().length2() < 1e-12f && child.getRotation().getW() > 1 - 1e-7f ? state.bulletShape
                                                                                              : nullptr;
    }
    PxScene* scene = actor.getScene();
    // The body leaves the world while its old shape is still alive, because the world's cached
    // pairs and contacts refer to that shape.
    if (scene != nullptr)
        PxKitAccess::Scene(*scene).world.removeRigidBody(body.body);
    // One shape at the centre of mass is the body's shape itself: no
    // compound to dispatch through.
    btCollisionShape* shape = &body.empty;
    if (compound->getNumChildShapes() == 1 && only != nullptr)
        shape = only;
    else if (compound->getNumChildShapes() > 0)
        shape = compound;
    // The body must point at its new shape before the old compound is deleted. The new compound is
    // kept in body.compound even when the body uses the single shape or the empty one, so the next
    // rebuild frees it.
    body.body->setCollisionShape(shape);
    delete body.compound;
    body.compound = compound;
    if (scene != nullptr)
    {
        PxKitAccess::Scene(*scene).world.addRigidBody(body.body);
        // Entering a world can hand the body that world's gravity, so a body with gravity disabled
        // has it cleared again after the add.
        if ((body.actorFlags & PxActorFlag::eDISABLE_GRAVITY) != 0)
            body.body->setGravity(btVector3(0, 0, 0));
    }
}
}  // namespace pxkit

namespace pxkit
{
// A shape leaving or changing: its pairs end now. Trigger pairs tell the
// callback at the next fetch, with the removal flag when it went.
void ForgetTouches(PxScene& scene, const PxShape& shape)
{
    // This reads the states of both shapes in a record, so it must run while the leaving shape and
    // its partners still exist.
    PxSceneState& state = PxKitAccess::Scene(scene);
    bool changed = false;
    for (const TouchRecord& touch : state.touching)
    {
        if (touch.shapes[0] != &shape && touch.shapes[1] != &shape)
            continue;
        // Set ahead of the trigger test, because solid contact records are also dropped below.
        // They just produce no trigger event.
        changed = true;
        if (!touch.trigger)
            continue;
        PxTriggerPair pair;
        const bool firstIsTrigger = PxKitAccess::State(*touch.shapes[0]).IsTrigger();
        pair.triggerShape = firstIsTrigger ? touch.shapes[0] : touch.shapes[1];
        pair.otherShape = firstIsTrigger ? touch.shapes[1] : touch.shapes[0];
        pair.status = PxPairFlag::eNOTIFY_TOUCH_LOST;
        // The flag tells the callback which side of the pair went away, the trigger or the shape
        // that was inside it.
        pair.flags = pair.triggerShape == &shape ? PxTriggerPairFlag::eREMOVED_SHAPE_TRIGGER
                                                 : PxTriggerPairFlag::eREMOVED_SHAPE_OTHER;
        state.removedTriggers.push_back(pair);
    }
    if (!changed)
        return;
    state.touching.erase(
        std::remove_if(state.touching.begin(), state.touching.end(),
                       [&](const TouchRecord& t) { return t.shapes[0] == &shape || t.shapes[1] == &shape; }),
        state.touching.end());
    // The index stores positions in the touching array, and erasing shifts the later ones. If
    // record 1 of four goes, records 2 and 3 become 1 and 2, so the whole index is built again.
    state.touchingIndex.Clear();
    for (uint32_t i = 0; i < state.touching.size(); ++i)
        state.touchingIndex.Add(state.touching[i].shapes[0], state.touching[i].shapes[1], i);
}
}  // namespace pxkit

namespace
{

// The low bit is 0 for a static actor and 1 otherwise, so the shader cannot tell kinematic from
// dynamic here. The shape must already have an actor.
PxFilterObjectAttributes AttributesOf(const PxShapeState& shape)
{
    PxFilterObjectAttributes attributes;
    attributes.bits = (shape.IsTrigger() ? kPxFilterObjectFlagTrigger : 0u) |
                      (shape.actor->getType() == PxActorType::eRIGID_STATIC ? 0u : 1u);
    return attributes;
}

}  // namespace

namespace pxkit
{
// The shader's verdict on a shape pair: false when suppressed, else its flags.
bool PairFlagsOf(const PxSceneState& scene, const PxShapeState& a, const PxShapeState& b, uint16_t& pairFlags)
{
    const bool trigger = a.IsTrigger() || b.IsTrigger();
    // These defaults are what the caller gets when no shader is set. With a shader they are only
    // the starting value, which it may change. One trigger in the pair is enough to leave out
    // contact solving.
    pairFlags = trigger ? uint16_t(PxPairFlag::eNOTIFY_TOUCH_FOUND | PxPairFlag::eNOTIFY_TOUCH_LOST)
                        : uint16_t(PxPairFlag::eSOLVE_CONTACT | PxPairFlag::eDETECT_DISCRETE_CONTACT);
    if (scene.filterShader == nullptr)
        return true;
    const uint16_t verdict =
        scene.filterShader(AttributesOf(a), a.simulation, AttributesOf(b), b.simulation, pairFlags, nullptr, 0);
    // Kill and suppress are treated alike: either bit rejects the pair. The caller should use
    // pairFlags only when the result is true.
    return (verdict & (PxFilterFlag::eKILL | PxFilterFlag::eSUPPRESS)) == 0;
}
}  // namespace pxkit

namespace
{

// A static actor has no dynamic side and so answers false, which lets callers pass any rigid
// actor.
bool IsKinematicActor(const PxRigidActor& actor)
{
    const PxRigidDynamic* dynamic = actor.isRigidDynamic();
    return dynamic != nullptr && PxKitAccess::Body(*dynamic).Kinematic();
}

// Any of the body's simulation shapes that the shader lets meet the shape.
bool AnyChildPairPasses(const PxSceneState& scene, const PxRigidActor& body, const PxShapeState& other)
{
    // Only the yes or no matters here, so the flags are thrown away. The loop stops at the first
    // child that passes.
    uint16_t flags;
    for (uint32_t i = 0; i < body.getNbShapes(); ++i)
    {
        const PxShapeState& child = PxKitAccess::State(*body.getShape(i));
        if (child.Simulates() && PairFlagsOf(scene, child, other, flags))
            return true;
    }
    return false;
}

}  // namespace

namespace pxkit
{
// The kit shape of a contact's side: the compound's child, or the shape object's.
PxShape* ShapeOfContact(const btCollisionObject& object, int childIndex)
{
    // Objects that stand for one shape carry the PxShape directly. Bodies carry their actor
    // instead, so their shape has to be found through the Bullet collision shape.
    if (object.getUserIndex() == kShapeObject)
        return static_cast<PxShape*>(object.getUserPointer());
    const btCollisionShape* shape = object.getCollisionShape();
    // RebuildBody gives a body with one centred shape that shape itself, without a compound, so
    // the PxShape is read straight from it and the child index does not matter.
    if (!shape->isCompound())
        return static_cast<PxShape*>(shape->getUserPointer());
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    // Without a usable index, such as -1, the child is certain only when there is just one. With
    // several the answer is null, which callers must handle.
    if (childIndex < 0 || childIndex >= compound->getNumChildShapes())
        return compound->getNumChildShapes() == 1 ? static_cast<PxShape*>(compound->getChildShape(0)->getUserPointer())
                                                  : nullptr;
    return static_cast<PxShape*>(compound->getChildShape(childIndex)->getUserPointer());
}
}  // namespace pxkit

// Bullet asks this for each overlapping pair of bounds. Objects are either whole bodies or single
// shapes, which gives three cases: two bodies, a body and a shape, and two shapes. A body passes
// if any one of its children passes, so single child pairs may still need filtering after this.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const
{
    const auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    const bool aBody = a->getUserIndex() == kBodyObject;
    const bool bBody = b->getUserIndex() == kBodyObject;
    if (aBody && bBody)
    {
        const auto& actorA = *static_cast<const PxRigidActor*>(a->getUserPointer());
        const auto& actorB = *static_cast<const PxRigidActor*>(b->getUserPointer());
        // Two kinematic bodies do not react to each other, so the pair is dropped before the
        // shader is asked.
        if (IsKinematicActor(actorA) && IsKinematicActor(actorB))
            return false;
        // Every simulating child of one body is tried against the other's children. In the worst
        // case, 3 shapes against 4 take 12 shader calls before the pair is rejected.
        for (uint32_t i = 0; i < actorA.getNbShapes(); ++i)
        {
            const PxShapeState& child = PxKitAccess::State(*actorA.getShape(i));
            if (child.Simulates() && AnyChildPairPasses(*scene, actorB, child))
                return true;
        }
        return false;
    }
    if (aBody || bBody)
    {
        const auto& body = *static_cast<const PxRigidActor*>((aBody ? a : b)->getUserPointer());
        const PxShapeState& other = PxKitAccess::State(*static_cast<const PxShape*>((aBody ? b : a)->getUserPointer()));
        // A body must not meet the triggers attached to its own actor.
        if (other.actor == &body)
            return false;
        // The separate shape is accepted only as a static solid or as a trigger. Solid shapes of
        // moving actors take part through their body instead.
        const bool staticSolid = other.actor->getType() == PxActorType::eRIGID_STATIC && other.Simulates();
        if (!staticSolid && !other.IsTrigger())
            return false;
        // A kinematic actor does not touch the static world.
        if (staticSolid && IsKinematicActor(body))
            return false;
        return AnyChildPairPasses(*scene, body, other);
    }
    const PxShapeState& sa = PxKitAccess::State(*static_cast<const PxShape*>(a->getUserPointer()));
    const PxShapeState& sb = PxKitAccess::State(*static_cast<const PxShape*>(b->getUserPointer()));
    // Exactly one of the two must be a trigger, and they must belong to different actors. Two
    // triggers, or two solids outside bodies, are never paired.
    if (sa.actor == sb.actor || sa.IsTrigger() == sb.IsTrigger())
        return false;
    // A trigger of a moving actor against a static simulation shape.
    const PxShapeState& trigger = sa.IsTrigger() ? sa : sb;
    const PxShapeState& other = sa.IsTrigger() ? sb : sa;
    // A moving solid meets triggers through its body in the case above, so here only a static
    // solid is left to match. A static trigger against a static solid is refused.
    if (trigger.actor->getType() == PxActorType::eRIGID_STATIC ||
        other.actor->getType() != PxActorType::eRIGID_STATIC || !other.Simulates())
        return false;
    uint16_t flags;
    return PairFlagsOf(*scene, trigger, other, flags);
}

PxRigidDynamic::PxRigidDynamic(PxPhysics& physics, const PxTransform& pose)
    : PxRigidActor(physics, PxActorType::eRIGID_DYNAMIC, pose)
{
}

PxRigidDynamic* PxPhysics::createRigidDynamic(const PxTransform& pose)
{
    Record("createRigidDynamic %.9g %.9g %.9g", pose.p.x, pose.p.y, pose.p.z);
    // Both blocks are requested before either object is constructed, so if one request fails there
    // is only raw memory to give back and no destructor to run.
    void* memory = Allocate(sizeof(PxRigidDynamic));
    void* bodyMemory = Allocate(sizeof(PxBodyState));
    if (memory == nullptr || bodyMemory == nullptr)
    {
        Free(memory);
        Free(bodyMemory);
        return nullptr;
    }
    auto* actor = new (memory) PxRigidDynamic(*this, pose);
    actor->m_Body = new (bodyMemory) PxBodyState();
    PxBodyState& body = *actor->m_Body;
    // There is no motion state, so poses are written to the body directly. The body starts with
    // the empty shape until RebuildBody gives it real ones.
    btRigidBody::btRigidBodyConstructionInfo info(body.mass, nullptr, &body.empty, btVector3(1, 1, 1));
    info.m_linearSleepingThreshold = std::sqrt(2.0f * body.sleepThreshold);
    info.m_angularSleepingThreshold = std::sqrt(2.0f * body.sleepThreshold);
    body.body = new btRigidBody(info);
    // The filter and ShapeOfContact read these two together: the index says what kind of object
    // this is, and so which type the user pointer may be cast to.
    body.body->setUserPointer(actor);
    body.body->setUserIndex(kBodyObject);
    body.body->setWorldTransform(ToBullet(pose));
    // The interpolation transform is set as well, so that it starts at the same pose as the body.
    body.body->setInterpolationWorldTransform(ToBullet(pose));
    // Damping is ours (applied before each step): Bullet's clamps at 1.
    body.body->setDamping(0, 0);
    body.compound = nullptr;
    return actor;
}

namespace
{
// Mass and inertia stay in PxBodyState while the actor is kinematic and Bullet holds zeros. That
// is why setMass and the getters work in either mode, and why leaving kinematic mode brings the
// real values back.
void ApplyMassProperties(PxBodyState& body)
{
    if (body.Kinematic())
        body.body->setMassProps(0, btVector3(0, 0, 0));
    else
        body.body->setMassProps(body.mass, ToBullet(body.inertia));
    // Bullet keeps a separate inverse inertia in world axes, which setMassProps does not refresh.
    body.body->updateInertiaTensor();
}
}  // namespace

void PxRigidDynamic::setMass(float mass)
{
    Record("setMass %.9g", mass);
    m_Body->mass = mass;
    ApplyMassProperties(*m_Body);
}
float PxRigidDynamic::getMass() const
{
    return m_Body->mass;
}
void PxRigidDynamic::setMassSpaceInertiaTensor(const PxVec3& inertia)
{
    Record("setMassSpaceInertiaTensor %.9g %.9g %.9g", inertia.x, inertia.y, inertia.z);
    m_Body->inertia = inertia;
    ApplyMassProperties(*m_Body);
}
PxVec3 PxRigidDynamic::getMassSpaceInertiaTensor() const
{
    return m_Body->inertia;
}
void PxRigidDynamic::setCMassLocalPose(const PxTransform& pose)
{
    Record("setCMassLocalPose %.9g %.9g %.9g", pose.p.x, pose.p.y, pose.p.z);
    // The actor frame stays where it is; the body frame moves under it.
    const PxTransform actorPose = getGlobalPose();
    // The velocities are saved here and written back last, so the move and the trip out of and
    // into the world leave them as they were.
    const btVector3 linear = m_Body->body->getLinearVelocity();
    const btVector3 angular = m_Body->body->getAngularVelocity();
    m_Body->cmass = pose;
    // These comparisons are exact, so a pose that is off by rounding counts as displaced, as does
    // the equal rotation with w of -1.
    m_Body->cmassAtActor = pose.p.x == 0 && pose.p.y == 0 && pose.p.z == 0 && pose.q.x == 0 && pose.q.y == 0 &&
                           pose.q.z == 0 && pose.q.w == 1;
    const btTransform frame = ToBullet(PxTransformMultiply(actorPose, pose));
    m_Body->body->setWorldTransform(frame);
    m_Body->body->setInterpolationWorldTransform(frame);
    RebuildBody(*this);
    m_Body->body->setLinearVelocity(linear);
    m_Body->body->setAngularVelocity(angular);
}
PxTransform PxRigidDynamic::getCMassLocalPose() const
{
    return m_Body->cmass;
}
void PxRigidDynamic::setLinearDamping(float damping)
{
    Record("setLinearDamping %.9g", damping);
    m_Body->linearDamping = damping;
}
float PxRigidDynamic::getLinearDamping() const
{
    return m_Body->linearDamping;
}
void PxRigidDynamic::setAngularDamping(float damping)
{
    Record("setAngularDamping %.9g", damping);
    m_Body->angularDamping = damping;
}
float PxRigidDynamic::getAngularDamping() const
{
    return m_Body->angularDamping;
}
void PxRigidDynamic::setLinearVelocity(const PxVec3& velocity, bool autowake)
{
    Record("setLinearVelocity %.9g %.9g %.9g", velocity.x, velocity.y, velocity.z);
    m_Body->body->setLinearVelocity(ToBullet(velocity));
    // The velocity is stored in any case. Waking is limited to non-kinematic actors in a scene.
    if (autowake && getScene() != nullptr && !m_Body->Kinematic())
        m_Body->body->activate(true);
}
PxVec3 PxRigidDynamic::getLinearVelocity() const
{
    return FromBullet(m_Body->body->getLinearVelocity());
}
void PxRigidDynamic::setAngularVelocity(const PxVec3& velocity, bool autowake)
{
    Record("setAngularVelocity %.9g %.9g %.9g", velocity.x, velocity.y, velocity.z);
    m_Body->body->setAngularVelocity(ToBullet(velocity));
    if (autowake && getScene() != nullptr && !m_Body->Kinematic())
        m_Body->body->activate(true);
}
PxVec3 PxRigidDynamic::getAngularVelocity() const
{
    return FromBullet(m_Body->body->getAngularVelocity());
}

void PxRigidDynamic::addForce(const PxVec3& force, PxForceMode::Enum mode, bool autowake)
{
    Record("addForce %.9g %.9g %.9g mode %d", force.x, force.y, force.z, int(mode));
    // The call is recorded even when it is ignored. Outside a scene no force is kept for later.
    if (m_Body->Kinematic() || getScene() == nullptr)
        return;
    btRigidBody& body = *m_Body->body;
    const btVector3 value = ToBullet(force);
    // With mass 2 and a value of 10 along x, an impulse adds 5 to the speed and a velocity change
    // adds 10. Acceleration applies a force of 20 and the default a force of 10, both of which
    // Bullet collects until the step.
    switch (mode)
    {
    case PxForceMode::eIMPULSE:
        body.applyCentralImpulse(value);
        break;
    case PxForceMode::eVELOCITY_CHANGE:
        body.setLinearVelocity(body.getLinearVelocity() + value);
        break;
    case PxForceMode::eACCELERATION:
        // Bullet divides force by mass when it integrates, so multiplying here makes the resulting
        // acceleration independent of mass.
        body.applyCentralForce(value * m_Body->mass);
        break;
    default:
        body.applyCentralForce(value);
        break;
    }
    if (autowake)
        body.activate(true);
}

void PxRigidDynamic::addTorque(const PxVec3& torque, PxForceMode::Enum mode, bool autowake)
{
    Record("addTorque %.9g %.9g %.9g mode %d", torque.x, torque.y, torque.z, int(mode));
    if (m_Body->Kinematic() || getScene() == nullptr)
        return;
    btRigidBody& body = *m_Body->body;
    const btVector3 value = ToBullet(torque);
    switch (mode)
    {
    case PxForceMode::eIMPULSE:
        body.applyTorqueImpulse(value);
        break;
    case PxForceMode::eVELOCITY_CHANGE:
        body.setAngularVelocity(body.getAngularVelocity() + value);
        break;
    case PxForceMode::eACCELERATION:
    {
        // The world inertia times the acceleration.
        const btMatrix3x3 basis = body.getWorldTransform().getBasis();
        // A vector times a matrix multiplies by the transpose, which for a rotation is the
        // inverse. This brings the world value into the body axes, where the inertia is diagonal.
        const btVector3 local = value * basis;
        const btVector3 inertial(local.x() * m_Body->inertia.x, local.y() * m_Body->inertia.y,
                                 local.z() * m_Body->inertia.z);
        // The scaled value is turned back to world axes. With inertia (1,2,3) and an acceleration
        // of 4 about the body's y axis, the torque is 8 about that axis.
        body.applyTorque(basis * inertial);
        break;
    }
    default:
        body.applyTorque(value);
        break;
    }
    if (autowake)
        body.activate(true);
}

void PxRigidDynamic::setActorFlag(PxActorFlag::Enum flag, bool value)
{
    Record("setActorFlag 0x%x %d", unsigned(flag), value ? 1 : 0);
    m_Body->actorFlags = value ? uint8_t(m_Body->actorFlags | flag) : uint8_t(m_Body->actorFlags & ~flag);
    if (flag != PxActorFlag::eDISABLE_GRAVITY)
        return;
    btRigidBody& body = *m_Body->body;
    // The Bullet flag stops a later entry into a world from assigning that world's gravity, while
    // setGravity below changes the body right now. Both are needed.
    body.setFlags(value ? (body.getFlags() | BT_DISABLE_WORLD_GRAVITY) : (body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY));
    const PxVec3 gravity = getScene() != nullptr ? getScene()->getGravity() : PxVec3{};
    body.setGravity(value ? btVector3(0, 0, 0) : ToBullet(gravity));
}
uint8_t PxRigidDynamic::getActorFlags() const
{
    return m_Body->actorFlags;
}

void PxRigidDynamic::setRigidDynamicFlag(PxRigidDynamicFlag::Enum flag, bool value)
{
    Record("setRigidDynamicFlag 0x%x %d", unsigned(flag), value ? 1 : 0);
    const bool was = m_Body->Kinematic();
    m_Body->dynamicFlags = value ? uint8_t(m_Body->dynamicFlags | flag) : uint8_t(m_Body->dynamicFlags & ~flag);
    // Everything below is only for an actual switch into or out of kinematic mode. Repeating a
    // value or changing another flag ends here.
    if (was == m_Body->Kinematic())
        return;
    btRigidBody& body = *m_Body->body;
    PxScene* scene = getScene();
    // Bullet chooses a body's collision group when it is added, from its static and kinematic
    // flags. The body therefore leaves first and returns once the flags have changed.
    if (scene != nullptr)
        PxKitAccess::Scene(*scene).world.removeRigidBody(&body);
    if (m_Body->Kinematic())
    {
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        // The ordinary state change cannot leave DISABLE_DEACTIVATION, so both branches use the
        // forced form. Kinematic bodies stay awake this way.
        body.forceActivationState(DISABLE_DEACTIVATION);
    }
    else
    {
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        body.forceActivationState(ACTIVE_TAG);
        // A target from the kinematic period must not come back if the actor is made kinematic
        // again.
        m_Body->hasTarget = false;
    }
    // This has to come before the add, because setMassProps also sets or clears Bullet's static
    // flag, depending on whether the mass is zero.
    ApplyMassProperties(*m_Body);
    if (scene != nullptr)
    {
        PxKitAccess::Scene(*scene).world.addRigidBody(&body);
        if ((m_Body->actorFlags & PxActorFlag::eDISABLE_GRAVITY) != 0)
            body.setGravity(btVector3(0, 0, 0));
    }
}
uint8_t PxRigidDynamic::getRigidDynamicFlags() const
{
    return m_Body->dynamicFlags;
}

void PxRigidDynamic::setRigidBodyFlag(PxRigidBodyFlag::Enum flag, bool value)
{
    Record("setRigidBodyFlag 0x%x %d", unsigned(flag), value ? 1 : 0);
    m_Body->bodyFlags = value ? uint8_t(m_Body->bodyFlags | flag) : uint8_t(m_Body->bodyFlags & ~flag);
}
uint8_t PxRigidDynamic::getRigidBodyFlags() const
{
    return m_Body->bodyFlags;
}

void PxRigidDynamic::setKinematicTarget(const PxTransform& target)
{
    Record("setKinematicTarget %.9g %.9g %.9g", target.p.x, target.p.y, target.p.z);
    // Targets for an actor that is not kinematic are dropped, not remembered for a later switch.
    if (!m_Body->Kinematic())
        return;
    m_Body->target = target;
    m_Body->hasTarget = true;
}
bool PxRigidDynamic::getKinematicTarget(PxTransform& target) const
{
    // On false the caller's target is left untouched.
    if (!m_Body->Kinematic() || !m_Body->hasTarget)
        return false;
    target = m_Body->target;
    return true;
}

void PxRigidDynamic::setSleepThreshold(float threshold)
{
    Record("setSleepThreshold %.9g", threshold);
    m_Body->sleepThreshold = threshold;
    // Bullet asks for speeds: those of that energy per unit mass.
    const float speed = std::sqrt(2.0f * std::max(threshold, 0.0f));
    m_Body->body->setSleepingThresholds(speed, speed);
}
float PxRigidDynamic::getSleepThreshold() const
{
    return m_Body->sleepThreshold;
}
void PxRigidDynamic::setSolverIterationCounts(uint32_t positionIterations, uint32_t velocityIterations)
{
    Record("setSolverIterationCounts %u %u", positionIterations, velocityIterations);
    // Counts are held within 1 to 255 so 0 becomes 1 and 300 becomes 255. The getter returns the
    // clamped values.
    m_Body->positionIterations = std::clamp(positionIterations, 1u, 255u);
    m_Body->velocityIterations = std::clamp(velocityIterations, 1u, 255u);
}
void PxRigidDynamic::getSolverIterationCounts(uint32_t& positionIterations, uint32_t& velocityIterations) const
{
    positionIterations = m_Body->positionIterations;
    velocityIterations = m_Body->velocityIterations;
}
bool PxRigidDynamic::isSleeping() const
{
    // An actor outside any scene counts as asleep. A body that merely wants to deactivate is still
    // awake.
    return getScene() == nullptr || m_Body->body->getActivationState() == ISLAND_SLEEPING;
}
void PxRigidDynamic::wakeUp()
{
    Record("wakeUp");
    if (getScene() != nullptr && !m_Body->Kinematic())
        m_Body->body->activate(true);
}
void PxRigidDynamic::putToSleep()
{
    Record("putToSleep");
    if (m_Body->Kinematic())
        return;
    // The velocities are cleared first, so a later wake does not resume the old motion.
    m_Body->body->setLinearVelocity(btVector3(0, 0, 0));
    m_Body->body->setAngularVelocity(btVector3(0, 0, 0));
    m_Body->body->forceActivationState(ISLAND_SLEEPING);
}

// --- Mass properties ---

namespace
{
// One shape's share of the actor's mass properties. Density is left out, so shapes can be summed
// before the total mass is spread over them.
struct ShapeMass
{
    float volume;
    PxVec3 centre;        // in the actor frame
    btMatrix3x3 inertia;  // per unit density, about the centre, in the actor frame
};

// Fills out and returns true only for a shape with positive volume. On false, out is not written.
bool MassOfShape(const PxShapeState& state, ShapeMass& out)
{
    float volume = 0;
    btVector3 unitInertia(0, 0, 0);  // per unit mass, in the shape frame
    switch (state.type)
    {
    case PxGeometryType::eBOX:
    {
        const PxVec3& h = state.box.halfExtents;
        // For half extents (1,2,3) the volume is 48 and the unit inertia about x is (4 + 9) / 3,
        // or 4.33.
        volume = 8.0f * h.x * h.y * h.z;
        unitInertia = btVector3(h.y * h.y + h.z * h.z, h.x * h.x + h.z * h.z, h.x * h.x + h.y * h.y) / 3.0f;
        break;
    }
    case PxGeometryType::eSPHERE:
    {
        const float r = state.sphere.radius;
        // Radius 1 gives a volume of about 4.19 and a unit inertia of 0.4 about every axis.
        volume = 4.0f / 3.0f * float(M_PI) * r * r * r;
        unitInertia = btVector3(1, 1, 1) * (0.4f * r * r);
        break;
    }
    default:
    {
        // Capsules and meshes: Bullet's inertia of the shape and the
        // volume of its bounds, close enough for the kit's purposes.
        btVector3 low, high;
        // An identity transform gives the bounds in the shape's own frame. The local pose is
        // applied once, at the end.
        btTransform identity;
        identity.setIdentity();
        state.bulletShape->getAabb(identity, low, high);
        const btVector3 size = high - low;
        volume = float(size.x() * size.y() * size.z());
        if (state.type == PxGeometryType::eCAPSULE)
        {
            const float r = state.capsule.radius, h = state.capsule.halfHeight;
            // A cylinder plus two half spheres replaces the volume of the bounds. Radius 0.5 and
            // half height 1 give about 2.09.
            volume = float(M_PI) * r * r * (2.0f * h + 4.0f / 3.0f * r);
        }
        // Triangle meshes and height fields are treated as a solid box as large as their bounds.
        // It is the box formula above with full sizes: (2,4,6) gives (16 + 36) / 12, or 4.33 about
        // x.
        if (state.type != PxGeometryType::eTRIANGLEMESH && state.type != PxGeometryType::eHEIGHTFIELD)
            state.bulletShape->calculateLocalInertia(1.0f, unitInertia);
        else
            unitInertia =
                btVector3(size.y() * size.y() + size.z() * size.z(), size.x() * size.x() + size.z() * size.z(),
                          size.x() * size.x() + size.y() * size.y()) /
                12.0f;
        break;
    }
    }
    // Written as a negation so that a NaN volume is refused along with zero and negative ones.
    if (!(volume > 0))
        return false;
    const btMatrix3x3 rotation(
        btQuaternion(state.localPose.q.x, state.localPose.q.y, state.localPose.q.z, state.localPose.q.w));
    btMatrix3x3 diagonal;
    diagonal.setValue(unitInertia.x() * volume, 0, 0, 0, unitInertia.y() * volume, 0, 0, 0, unitInertia.z() * volume);
    out.volume = volume;
    out.centre = state.localPose.p;
    // Turns the diagonal inertia from shape axes to actor axes. The result is still about the
    // shape's own centre, and the caller moves it.
    out.inertia = rotation * diagonal * rotation.transpose();
    return true;
}
}  // namespace

// Treats all counted shapes as one solid of even density with the given total mass. Returns false
// and leaves the actor's mass properties alone when no counted shape has volume, as with an actor
// without shapes.
bool PxRigidBodyExt::setMassAndUpdateInertia(PxRigidDynamic& actor, float mass, const PxVec3*, bool includeNonSimShapes)
{
    Record("setMassAndUpdateInertia %.9g", mass);
    float volume = 0;
    PxVec3 centre;
    std::vector<ShapeMass> parts;
    for (uint32_t i = 0; i < actor.getNbShapes(); ++i)
    {
        const PxShapeState& state = PxKitAccess::State(*actor.getShape(i));
        if (!state.Simulates() && !includeNonSimShapes)
            continue;
        ShapeMass part;
        if (!MassOfShape(state, part))
            continue;
        parts.push_back(part);
        volume += part.volume;
        // A sum of centres weighted by volume, which is divided by the total volume further down.
        centre = Add(centre, Scale(part.centre, part.volume));
    }
    const bool recorded = gRecorder != nullptr;
    PxCallRecorder recorder = gRecorder;
    // One line for the whole call.
    if (recorded)
        gRecorder = nullptr;
    bool done = false;
    if (volume > 0)
    {
        centre = Scale(centre, 1.0f / volume);
        // Two unit cubes at x = 0 and x = 2 with mass 4 have volume 2, density 2 and their centre
        // at x = 1. Inertia comes to 0.67 about x and 4.67 about y, where each cube's distance of
        // 1 is added.
        const float density = mass / volume;
        btMatrix3x3 total;
        total.setValue(0, 0, 0, 0, 0, 0, 0, 0, 0);
        for (const ShapeMass& part : parts)
        {
            // Moved to the common centre (parallel axes).
            const btVector3 d = ToBullet(Sub(part.centre, centre));
            const float m = part.volume;
            btMatrix3x3 shift;
            shift.setValue(d.y() * d.y() + d.z() * d.z(), -d.x() * d.y(), -d.x() * d.z(), -d.x() * d.y(),
                           d.x() * d.x() + d.z() * d.z(), -d.y() * d.z(), -d.x() * d.z(), -d.y() * d.z(),
                           d.x() * d.x() + d.y() * d.y());
            for (int r = 0; r < 3; ++r)
                total[r] += (part.inertia[r] + shift[r] * m) * density;
        }
        btMatrix3x3 axes;
        axes.setIdentity();
        btMatrix3x3 diagonal = total;
        // This leaves the principal moments on the diagonal and puts the rotation from principal
        // to actor axes in axes. That rotation becomes the orientation of the mass frame, so three
        // numbers are enough for the inertia.
        diagonal.diagonalize(axes, 1e-5f, 32);
        btQuaternion q;
        axes.getRotation(q);
        PxTransform cmass;
        cmass.q = PxQuat{float(q.x()), float(q.y()), float(q.z()), float(q.w())};
        cmass.p = centre;
        // The inertia goes in last because setting it also refreshes the world inertia from the
        // body's rotation, which setCMassLocalPose has just changed. That call also rebuilds the
        // compound around the new centre.
        actor.setMass(mass);
        actor.setCMassLocalPose(cmass);
        // Rounding in the diagonalisation can leave a tiny negative moment, which is raised to
        // zero.
        actor.setMassSpaceInertiaTensor(PxVec3{std::max(float(diagonal[0][0]), 0.0f),
                                               std::max(float(diagonal[1][1]), 0.0f),
                                               std::max(float(diagonal[2][2]), 0.0f)});
        done = true;
    }
    // The recorder is put back on both paths, or later calls would go unrecorded.
    gRecorder = recorder;
    return done;
}

void PxRigidBodyExt::addLocalForceAtLocalPos(PxRigidDynamic& actor, const PxVec3& force, const PxVec3& position,
                                             PxForceMode::Enum mode, bool autowake)
{
    Record("addLocalForceAtLocalPos %.9g %.9g %.9g at %.9g %.9g %.9g mode %d", force.x, force.y, force.z, position.x,
           position.y, position.z, int(mode));
    const PxTransform pose = actor.getGlobalPose();
    const PxVec3 worldForce = Rotate(pose.q, force);
    const PxVec3 worldPoint = PxTransformMultiply(pose, PxTransform{PxQuat{}, position}).p;
    const PxVec3 centre = PxTransformMultiply(pose, actor.getCMassLocalPose()).p;
    // The lever arm runs from the centre of mass, not the actor's origin. With both at the world
    // origin and unrotated, a force of (0,10,0) at (1,0,0) gives a torque of (0,0,10).
    const PxVec3 torque = Cross(Sub(worldPoint, centre), worldForce);
    const bool recorded = gRecorder != nullptr;
    PxCallRecorder recorder = gRecorder;
    // The recorder is silent during the two calls below, because the line above already stands for
    // them.
    if (recorded)
        gRecorder = nullptr;
    actor.addForce(worldForce, mode, autowake);
    // A force whose line passes through the centre of mass has no turning effect, so the torque
    // call is skipped.
    if (Dot(torque, torque) > 0)
        actor.addTorque(torque, mode, autowake);
    gRecorder = recorder;
}
